// The IBPT import on a real database: what replaces the rows, what leaves them
// alone, and the lookup the issuing uses afterwards.
#include "BancoTeste.h"
#include "TabelaIBPTTeste.h"
#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/tax/ImportacaoIBPT.h"
#include "devices/base/Erro.h"

#include <gtest/gtest.h>

namespace {

// Starts each test from a database with demo IBPT rows, a fixed clock and an empty message list.
// The tests then compare the table with linhasDemo to tell a replaced table from one left alone.
class ImportacaoIBPTTest : public TTesteBanco
{
protected:
    // Set in the constructor so that it is already true when TTesteBanco::SetUp runs.
    ImportacaoIBPTTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        // The import stamps its rows with this time, which lets a test compare DATA_ATUALIZACAO to
        // the second.
        DefinirRelogio(QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
        // Whatever was recorded during the setup is dropped, as the tests count messages from
        // zero.
        mensagens->Mensagens.clear();
        linhasDemo = ContaLinhas();
        // With no demo rows, the checks that they survived would prove nothing.
        ASSERT_GT(linhasDemo, 0);
    }
    void TearDown() override
    {
        // The module goes before the database it works on, the reverse of SetUp.
        modulo.reset();
        DefinirRelogio({});
        TTesteBanco::TearDown();
    }

    static int ContaLinhas()
    {
        return ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT")).toInt();
    }

    // Each call uses the same path, so a path returned earlier then leads to the newer contents.
    // Import one file before writing the next.
    QString Arquivo(const QByteArray &conteudo) const
    {
        const QString caminho = pasta->Caminho(QStringLiteral("importar.csv"));
        GravaArquivo(caminho, conteudo);
        return caminho;
    }

    // The demo rows are still there, untouched.
    void DemoIntacta() const
    {
        // The total alone would miss rows swapped for the same number of others. Counting those
        // with the DEMO01 key as well shows that every row left is a demo row.
        EXPECT_EQ(ContaLinhas(), linhasDemo);
        EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM IBPT WHERE CHAVE = 'DEMO01'"))
                      .toInt(),
                  linhasDemo);
    }

    std::unique_ptr<Tdm> modulo;
    int linhasDemo = 0;
};

} // namespace

TEST_F(ImportacaoIBPTTest, ArquivoBomSubstituiAsLinhasEContaAsAntigas)
{
    TImportacaoIBPT importacao;
    int eventos = 0;
    // The import calls this while it works; here it only counts the calls.
    importacao.ProcessaEventos = [&] { ++eventos; };
    // One row in a single-byte encoding: \xe0 is the letter à in Windows-1252 and is not valid
    // UTF-8 before a space. It is added to the second file below.
    const QByteArray latin1 =
        "22030000;;0;\"Cerveja de malte \xe0 base de cevada\";13.45;15.45;23.00;0.50;"
        "01/01/2026;30/06/2026;TESTE1;26.1.A;IBPT\r\n";
    const TResultadoImportacaoIBPT r = importacao.Importa(Arquivo(TabelaIBPTTeste(1100)));
    EXPECT_TRUE(r.Substituida);
    // The count reported is that of the rows that were there before, not of rows with matching
    // codes: the whole table is replaced.
    EXPECT_EQ(r.Excluidos, linhasDemo);
    EXPECT_EQ(r.Inseridos, 1100);
    EXPECT_EQ(ContaLinhas(), 1100);
    // Stops the test before the lines below index a message that may not exist.
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmSucesso);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral(
                  "ATUALIZAÇÃO FINALIZADA COM SUCESSO !\r\nTOTAL DE REGISTROS INSERIDOS: 1100\r\n"
                  "TOTAL DE REGISTROS EXCLUÍDOS: %1")
                  .arg(linhasDemo));
    // The wait window: the start, then every 250 rows and the last one, not every row.
    EXPECT_EQ(mensagens->Esperas,
              (QStringList{QStringLiteral("Iniciando atualização Tabela IBPT ..."),
                           QStringLiteral("Atualizando Tabela IBPT 250 de 1100 ..."),
                           QStringLiteral("Atualizando Tabela IBPT 500 de 1100 ..."),
                           QStringLiteral("Atualizando Tabela IBPT 750 de 1100 ..."),
                           QStringLiteral("Atualizando Tabela IBPT 1000 de 1100 ..."),
                           QStringLiteral("Atualizando Tabela IBPT 1100 de 1100 ...")}));
    // At least one call for each of the five progress texts above, at 250, 500, 750, 1000 and
    // 1100. The exact number is left open.
    EXPECT_GE(eventos, 5);

    // A stored row as the file had it.
    TConsulta c(QStringLiteral("SELECT * FROM IBPT WHERE NCM = '10000007'"));
    // The generated file numbers its rows from the NCM, so 10000007 is product 7. Its description
    // has a semicolon inside, which must not split the column.
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Campo("DESCRICAO").toString(),
              QStringLiteral("Produto de teste nº 7; açúcar e café"));
    EXPECT_EQ(c.Campo("VERSAO").toString(), QStringLiteral("26.1.A"));
    EXPECT_EQ(c.Campo("CHAVE").toString(), QStringLiteral("TESTE1"));
    EXPECT_EQ(c.Campo("DATA_INICIO").toString(), QStringLiteral("01/01/2026"));
    EXPECT_EQ(c.Campo("DATA_FIM").toString(), QStringLiteral("30/06/2026"));
    // Each rate is checked against its own column with a different value, so two swapped columns
    // would show.
    EXPECT_DOUBLE_EQ(c.Campo("ALIQFEDNACIONAL").toDouble(), 1.07);
    EXPECT_DOUBLE_EQ(c.Campo("ALIQFEDIMPORTADO").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(c.Campo("ALIQESTADUAL").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(c.Campo("ALIQMUNICIPAL").toDouble(), 1.0);
    EXPECT_EQ(c.Campo("DATA_ATUALIZACAO").toDateTime(),
              QDateTime(QDate(2026, 3, 2), QTime(9, 15, 30)));
    // The caption follows the imported data: its date is the DATA_FIM of the rows just stored.
    EXPECT_EQ(LegendaBotaoIBPT(),
              QStringLiteral("Atualizar tabela do IBPT\nVigente até: 30/06/2026"));

    // A Windows-1252 file: the accents arrive as they were meant; into a table
    // that is now 1100 rows, the count of the rows it replaced.
    QByteArray cp1252 = TabelaIBPTTeste(1001)
                            .replace("açúcar e café", "a\xe7\xfa\x63\x61r e caf\xe9")
                            .replace("nº", "n\xba")
                        + latin1;
    // Cleared so that messages of the first import do not mix with those of the second.
    mensagens->Mensagens.clear();
    const TResultadoImportacaoIBPT r2 = importacao.Importa(Arquivo(cp1252));
    EXPECT_TRUE(r2.Substituida);
    // The rows replaced now are the 1100 of the first import, no longer the demo ones.
    EXPECT_EQ(r2.Excluidos, 1100);
    // The 1001 generated rows plus the single beer row added at the end.
    EXPECT_EQ(r2.Inseridos, 1002);
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT DESCRICAO FROM IBPT WHERE NCM = '22030000'"))
                  .toString(),
              QStringLiteral("Cerveja de malte à base de cevada"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT DESCRICAO FROM IBPT WHERE NCM = '10000001'"))
                  .toString(),
              QStringLiteral("Produto de teste nº 1; açúcar e café"));
}

TEST_F(ImportacaoIBPTTest, ArquivoPequenoNaoMudaNada)
{
    // The limit lies between the first and the last case: 1000 records are refused and 1001
    // accepted.
    struct TCaso
    {
        int registros;
        bool substitui;
    };
    // The accepted size comes last because it replaces the table; the two small files before it
    // therefore meet the demo rows.
    for (const TCaso caso : {TCaso{1000, false}, TCaso{1, false}, TCaso{1001, true}}) {
        SCOPED_TRACE(caso.registros);
        mensagens->Mensagens.clear();
        // Read again for each case, since the cases share one database.
        const int antes = ContaLinhas();
        TImportacaoIBPT importacao;
        const TResultadoImportacaoIBPT r =
            importacao.Importa(Arquivo(TabelaIBPTTeste(caso.registros)));
        // A file that is too small is reported only through Substituida: there is no exception and
        // no message.
        EXPECT_EQ(r.Substituida, caso.substitui);
        EXPECT_EQ(ContaLinhas(), caso.substitui ? caso.registros : antes);
        // Too small a file ends silently.
        EXPECT_EQ(mensagens->Mensagens.size(), caso.substitui ? 1 : 0);
    }
}

TEST_F(ImportacaoIBPTTest, PrimeiraImportacaoNumaTabelaVaziaExcluiZero)
{
    ExecutaSQL(QStringLiteral("DELETE FROM IBPT"));
    // With no rows there is no end date to show, and the caption is empty.
    EXPECT_TRUE(LegendaBotaoIBPT().isEmpty());
    TImportacaoIBPT importacao;
    const TResultadoImportacaoIBPT r = importacao.Importa(Arquivo(TabelaIBPTTeste(1001)));
    EXPECT_TRUE(r.Substituida);
    EXPECT_EQ(r.Excluidos, 0);
    // value(0) gives a default message when the list is empty, so a missing message fails the
    // check instead of reading out of range.
    EXPECT_TRUE(mensagens->Mensagens.value(0).Texto.endsWith(
        QStringLiteral("TOTAL DE REGISTROS EXCLUÍDOS: 0")));
}

TEST_F(ImportacaoIBPTTest, ArquivoDefeituosoNaoAbreEMantemAsLinhas)
{
    struct TCaso
    {
        const char *nome;
        QByteArray extra;
        const char *motivo;
    };
    // An unclosed quote, a description split by an unquoted semicolon (14 columns instead of 13)
    // and a rate with a percent sign. Each reason must name the line, and the last also the
    // column.
    const TCaso casos[] = {
        {"linha quebrada",
         "22030000;;0;\"Cerveja;13.45;15.45;23.00;0.00;01/01/2026;30/06/2026;X;1;F\r\n",
         "linha 1502: aspas abertas"},
        {"colunas a mais",
         "22030000;;0;Cerveja;de malte;13.45;15.45;23.00;0.00;01/01/2026;30/06/2026;X;1;F\r\n",
         "linha 1502: 14 colunas, esperadas 13"},
        {"alíquota não numérica",
         "22030000;;0;Cerveja;13,45%;15.45;23.00;0.00;01/01/2026;30/06/2026;X;1;F\r\n",
         "linha 1502: alíquota \"13,45%\" (nacionalfederal) não é um número"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        mensagens->Mensagens.clear();
        TImportacaoIBPT importacao;
        try {
            // 1500 good rows put the file well above the minimum size, so it cannot be turned away
            // silently before the fault is found.
            importacao.Importa(Arquivo(TabelaIBPTTeste(1500, "TESTE1", caso.extra)));
            ADD_FAILURE() << "o arquivo foi aceito";
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(
                QStringLiteral("Arquivo de tabela IBPT não pode ser aberto!\r\n")));
            EXPECT_TRUE(e.Mensagem().contains(QString::fromUtf8(caso.motivo)))
                << e.Mensagem().toStdString();
        }
        // A file that cannot be read is reported by the exception alone, leaving the caller to
        // show it. A message here as well would tell the user twice.
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        DemoIntacta();
    }
    TImportacaoIBPT importacao;
    // A path that does not exist ends in the same type of exception as a faulty file.
    EXPECT_THROW(importacao.Importa(pasta->Caminho(QStringLiteral("nao-existe.csv"))), EErro);
    DemoIntacta();
}

TEST_F(ImportacaoIBPTTest, ErroDoBancoNoMeioDesfazTudo)
{
    // The database refuses one row of the middle of the file.
    ExecutaSQL(QStringLiteral("CREATE EXCEPTION E_TESTE_IBPT 'linha recusada pelo teste'"));
    // Product 900 of 1200 is refused, so many good rows have gone in by then. They have to be
    // undone together with the removal of the old ones.
    ExecutaSQL(QStringLiteral("CREATE TRIGGER TR_TESTE_IBPT FOR IBPT BEFORE INSERT AS BEGIN "
                              "IF (NEW.NCM = '10000900') THEN EXCEPTION E_TESTE_IBPT; END"));
    TImportacaoIBPT importacao;
    const TResultadoImportacaoIBPT r = importacao.Importa(Arquivo(TabelaIBPTTeste(1200)));
    // Unlike a faulty file, a database error does not reach the caller as an exception: the import
    // shows the message itself and returns with Substituida false.
    EXPECT_FALSE(r.Substituida);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO ATUALIZAR TABELA IBPT"));
    // The fixed opening is followed by the database's own text, which is where the words of the
    // test exception must appear.
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
    EXPECT_TRUE(
        mensagens->Mensagens[0].Texto.contains(QStringLiteral("linha recusada pelo teste")));
    DemoIntacta();
}

TEST_F(ImportacaoIBPTTest, ConsultaDoImpostoPeloNCMExato)
{
    // Starting values that no demo row holds. They show that a successful lookup writes all four,
    // including a municipal rate that really is zero.
    QString tabela = QStringLiteral("antes");
    double municipal = -1, estadual = -1, federal = -1;
    // A demo NCM: its key and three rates.
    ASSERT_TRUE(dm().doConsultaImpostoLeiTransparencia(QStringLiteral("04011010"), tabela,
                                                       municipal, estadual, federal));
    EXPECT_EQ(tabela, QStringLiteral("DEMO01"));
    EXPECT_DOUBLE_EQ(federal, 2.8);
    EXPECT_DOUBLE_EQ(estadual, 7.0);
    EXPECT_DOUBLE_EQ(municipal, 0.0);

    // Punctuation, blanks or an unknown code: not found, the values untouched.
    for (const char *ncm : {"0401.10.10", " 04011010", "04011010 ", "99999999", ""}) {
        SCOPED_TRACE(ncm);
        tabela = QStringLiteral("antes");
        // Reset for each code, so that a value written by one failed lookup cannot pass for
        // another's.
        municipal = estadual = federal = -1;
        EXPECT_FALSE(dm().doConsultaImpostoLeiTransparencia(QString::fromLatin1(ncm), tabela,
                                                            municipal, estadual, federal));
        EXPECT_EQ(tabela, QStringLiteral("antes"));
        EXPECT_EQ(federal, -1);
        EXPECT_EQ(estadual, -1);
        EXPECT_EQ(municipal, -1);
    }
    // An unknown code is an ordinary answer and shows no message.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // A database that cannot answer (the table is gone): the message, and not found.
    ExecutaSQL(QStringLiteral("DROP TABLE IBPT"));
    // The return value is the same as for an unknown code; only the message tells the two apart.
    EXPECT_FALSE(dm().doConsultaImpostoLeiTransparencia(QStringLiteral("04011010"), tabela,
                                                        municipal, estadual, federal));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO CONSULTAR ALÍQUOTA"));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
}
