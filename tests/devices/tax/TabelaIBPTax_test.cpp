// The IBPT table file reader: the published layouts it must take, and the
// broken files it must refuse whole.
#include "devices/tax/TabelaIBPTax.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Names 13 columns. The reader finds the fields by these names, so a file may order them
// differently.
const QByteArray kCabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
    "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";

// Builds a row of 13 fields to match kCabecalho, with `ex` empty and `tipo` 0. The description
// goes in as it is: a caller that wants a ';' inside it must add the quotes, otherwise the row
// gets one field more.
QByteArray Linha(const QByteArray &codigo, const QByteArray &descricao,
                 const QByteArray &taxas = "13.45;15.45;18.00;0.00")
{
    return codigo + ";;0;" + descricao + ";" + taxas
           + ";01/01/2026;30/06/2026;AB12CD;26.1.A;IBPT\r\n";
}

} // namespace

TEST(TabelaIBPTax, LeOsLayoutsPublicados)
{
    // UTF-8 with a BOM, quoted descriptions holding ';' and quotes, a comma as the
    // decimal separator on one line, a blank line at the end.
    const QByteArray utf8 =
        "\xEF\xBB\xBF" + kCabecalho
        + Linha("22030000", "\"Cervejas de malte; em garrafas \"\"long neck\"\"\"")
        + Linha("04011010", "Leite UHT com teor de gordura não superior a 1%", "2,8;9,82;7;0")
        + "\r\n";
    TTabelaIBPTax t;
    ASSERT_TRUE(t.AbrirConteudo(utf8)) << t.Erro().toStdString();
    // Two records from three lines after the header: the blank one at the end is neither a record
    // nor an error.
    ASSERT_EQ(t.Quantidade(), 2);
    EXPECT_EQ(t.Versao(), QStringLiteral("26.1.A"));
    EXPECT_EQ(t.Chave(), QStringLiteral("AB12CD"));
    EXPECT_EQ(t.Fonte(), QStringLiteral("IBPT"));
    EXPECT_EQ(t.VigenciaInicio(), QDate(2026, 1, 1));
    EXPECT_EQ(t.VigenciaFim(), QDate(2026, 6, 30));
    const TRegistroIBPT &cerveja = t.Registros()[0];
    EXPECT_EQ(cerveja.Codigo, QStringLiteral("22030000"));
    // The ';' inside the quotes stays part of the text, and each doubled quote becomes a single
    // one.
    EXPECT_EQ(cerveja.Descricao, QStringLiteral("Cervejas de malte; em garrafas \"long neck\""));
    EXPECT_DOUBLE_EQ(cerveja.NacionalFederal, 13.45);
    EXPECT_DOUBLE_EQ(cerveja.ImportadosFederal, 15.45);
    EXPECT_DOUBLE_EQ(cerveja.Estadual, 18.0);
    EXPECT_DOUBLE_EQ(cerveja.Municipal, 0.0);
    EXPECT_EQ(t.Registros()[1].Descricao,
              QStringLiteral("Leite UHT com teor de gordura não superior a 1%"));
    EXPECT_DOUBLE_EQ(t.Registros()[1].NacionalFederal, 2.8);

    // The last line without its line end, and a last empty field.
    ASSERT_TRUE(
        t.AbrirConteudo(kCabecalho + Linha("22030000", "Cervejas").replace("IBPT\r\n", "")));
    // Cutting "IBPT" and the line end leaves the row ending in ';', so it still has 13 fields with
    // the last one empty. The count also shows that a new load replaces the two records read
    // before.
    ASSERT_EQ(t.Quantidade(), 1);
    EXPECT_TRUE(t.Fonte().isEmpty());

    // Windows-1252 ("ç", "ã" and the en dash of 0x96), Unix line ends, the
    // columns in another order than usual.
    const QByteArray latin1 = "versao;chave;codigo;ex;tipo;descricao;nacionalfederal;"
                              "importadosfederal;estadual;municipal;"
                              "vigenciainicio;vigenciafim\n"
                              "1.0;XY;19053100;;0;\"Bolachas e biscoitos \x96 a\xe7\xfa\x63\x61r e "
                              "lim\xe3o\";4.2;6.0;18;0;"
                              "01/07/2026;31/12/2026\n";
    // A lone 0xE7 is not valid UTF-8, so the text must be taken as Windows-1252, where 0x96 is the
    // en dash. The "ca" of the word is written as \x63\x61 because both letters are hex digits and
    // would otherwise be read as part of the escape before them. There is no `fonte` column at
    // all, which leaves Fonte() empty.
    ASSERT_TRUE(t.AbrirConteudo(latin1)) << t.Erro().toStdString();
    ASSERT_EQ(t.Quantidade(), 1);
    EXPECT_EQ(t.Registros()[0].Descricao, QStringLiteral("Bolachas e biscoitos – açúcar e limão"));
    EXPECT_EQ(t.Versao(), QStringLiteral("1.0"));
    EXPECT_EQ(t.Chave(), QStringLiteral("XY"));
    EXPECT_TRUE(t.Fonte().isEmpty());
}

TEST(TabelaIBPTax, RecusaOArquivoInteiroEDizALinha)
{
    struct TCaso
    {
        const char *nome;
        QByteArray conteudo;
        const char *trechoErro;
    };
    const QByteArray boa = Linha("22030000", "Cervejas");
    const TCaso casos[] = {
        {"coluna a mais", kCabecalho + boa + Linha("22041000", "Vinhos;espumantes"),
         "linha 3: 14 colunas, esperadas 13"},
        {"coluna a menos", kCabecalho + boa + "22041000;;0;Vinhos;1;2;3\r\n", "linha 3: 7 colunas"},
        {"alíquota que não é número", kCabecalho + Linha("22030000", "Cervejas", "13.45;x;18;0"),
         "alíquota \"x\" (importadosfederal)"},
        {"alíquota vazia", kCabecalho + Linha("22030000", "Cervejas", "13.45;15;18;"),
         "alíquota \"\" (municipal)"},
        {"dois separadores", kCabecalho + Linha("22030000", "Cervejas", "1.3.4;15;18;0"),
         "não é um número"},
        {"aspas sem fechar",
         kCabecalho + boa + "22041000;;0;\"Vinhos;1;2;3;4;01/01/2026;30/06/2026;A;B;C\r\n",
         "linha 3: aspas abertas"},
        {"data inválida", kCabecalho + "22030000;;0;C;1;2;3;4;31/02/2026;30/06/2026;A;B;C\r\n",
         "não é uma data"},
        {"sem cabeçalho", boa + boa, "cabeçalho sem a coluna \"codigo\""},
        {"vazio", QByteArray(), "arquivo vazio"},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        TTabelaIBPTax t;
        // A good table is loaded first, so that the count of 1 at the end of the loop proves that
        // a refused file leaves the old records in place.
        ASSERT_TRUE(t.AbrirConteudo(kCabecalho + boa));
        EXPECT_FALSE(t.AbrirConteudo(c.conteudo, QStringLiteral("TabelaIBPT.csv")));
        // The name passed as the second argument opens the message, so the user can tell which
        // file was refused.
        EXPECT_TRUE(t.Erro().startsWith(QStringLiteral("TabelaIBPT.csv: ")));
        EXPECT_TRUE(t.Erro().contains(QString::fromUtf8(c.trechoErro))) << t.Erro().toStdString();
        // What was read before stays.
        EXPECT_EQ(t.Quantidade(), 1);
    }
}

TEST(TabelaIBPTax, ArquivoQueNaoExisteNaoAbre)
{
    QTemporaryDir pasta;
    TTabelaIBPTax t;
    // The folder exists but is empty, so opening fails because of the file itself, and the error
    // must name it.
    EXPECT_FALSE(t.AbrirTabela(pasta.filePath(QStringLiteral("TabelaIBPT.csv"))));
    EXPECT_TRUE(t.Erro().contains(QStringLiteral("TabelaIBPT.csv")));
}
