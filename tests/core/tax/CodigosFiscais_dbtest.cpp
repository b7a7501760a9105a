// The searches over the fiscal code tables, the lists of situation codes and
// the rule that decides when a product's tax data must be corrected.
#include "BancoTeste.h"
#include "core/data/CadeiaDados.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/tax/CodigosFiscais.h"
#include "core/tax/TributacaoProduto.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests a small, known set of fiscal rows to search. The expected lists are exact, so a
// row added here whose code or description matches one of the searched texts also has to be added
// to that case.
class CodigosFiscaisTest : public TTesteBanco
{
protected:
    // The base fixture goes first because the inserts below need its database. TearDown runs in
    // the reverse order, so the module is gone before the database is taken down.
    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        // A small fixture: what each search must and must not find.
        for (const auto &[codigo, descricao] :
             {std::pair{"5102", "Venda de mercadoria adquirida ou recebida de terceiros"},
              std::pair{"5405", "Venda de mercadoria com ST, na condição de substituído"},
              std::pair{"6102", "Venda de mercadoria a outro estado"},
              std::pair{"5929", "Lançamento de operação 100% já registrada em ECF"},
              std::pair{"5949", "Outra saída de mercadoria não especificada (d'Oeste)"}})
            ExecutaSQL(QStringLiteral("INSERT INTO CFOP (CODIGO, DESCRICAO) VALUES (:c, :d)"),
                       {{"c", QString::fromUtf8(codigo)}, {"d", QString::fromUtf8(descricao)}});
        // 22030000 and 22030001 differ only in the eighth digit, which makes the cut at seven
        // characters visible. Their descriptions also differ in case, so one search for CERVEJAS
        // has to find both.
        for (const auto &[codigo, descricao] :
             {std::pair{"22030000", "Cervejas de malte"},
              std::pair{"22021000", "Águas minerais com açúcar"},
              std::pair{"19053100", "Bolachas e biscoitos adicionados de edulcorante"},
              std::pair{"22030001", "CERVEJAS ESPECIAIS"}})
            ExecutaSQL(QStringLiteral("INSERT INTO NCM (CODIGO, DESCRICAO) VALUES (:c, :d)"),
                       {{"c", QString::fromUtf8(codigo)}, {"d", QString::fromUtf8(descricao)}});
        // Two CEST rows share the NCM 22030000, since one NCM may belong to several CESTs. The
        // third has a different NCM, which lets a search by NCM single it out.
        for (const auto &[cest, ncm, descricao] :
             {std::tuple{"0302100", "22030000", "Cerveja em garrafa"},
              std::tuple{"0302200", "22030000", "Chope"},
              std::tuple{"1700100", "19053100", "Biscoitos e bolachas"}})
            ExecutaSQL(
                QStringLiteral("INSERT INTO CEST (CEST, NCM, DESCRICAO) VALUES (:c, :n, :d)"),
                {{"c", QString::fromUtf8(cest)},
                 {"n", QString::fromUtf8(ncm)},
                 {"d", QString::fromUtf8(descricao)}});
    }
    void TearDown() override
    {
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // Runs the search and then reads the codes from the dataset kept for that table. They are
    // collected in row order, so comparing with a list checks the order of the results as well as
    // their contents. The code column is CEST in one table and CODIGO in the other two.
    static QStringList Achados(TTabelaFiscal tabela, const QString &texto)
    {
        PesquisaCodigoFiscal(tabela, texto);
        TCadeiaDados &cadeia = CadeiaFiscal(tabela);
        const QString coluna =
            tabela == TTabelaFiscal::CEST ? QStringLiteral("CEST") : QStringLiteral("CODIGO");
        QStringList codigos;
        for (int i = 0; i < cadeia.Linhas(); ++i)
            codigos << cadeia.Valor(i, coluna).toString();
        return codigos;
    }

    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(CodigosFiscaisTest, PesquisasPorCodigoOuDescricao)
{
    struct TCaso
    {
        // Selects both the search to run and the column that Achados reads back.
        TTabelaFiscal tabela;
        const char *texto;
        QStringList esperado;
    };
    // The match may fall anywhere in the code: 02 finds 5102 and 6102. With 2203000X the code part
    // is cut to 2203000, which is inside both beer codes, although no description holds the full
    // text. If the underscore in 5_02 acted as a wildcard, 5102 would be found; the empty list
    // shows that it is taken literally.
    const TCaso casos[] = {
        // Code: the first seven characters; description: the whole text, any case.
        {TTabelaFiscal::CFOP, "510", {"5102"}},
        {TTabelaFiscal::CFOP, "VENDA DE MERCADORIA", {"5102", "5405", "6102"}},
        {TTabelaFiscal::CFOP, "SUBSTITUÍDO", {"5405"}},
        {TTabelaFiscal::CFOP, "02", {"5102", "6102"}},
        // '%', '_' and an apostrophe are text, not wildcards or quotes.
        {TTabelaFiscal::CFOP, "100%", {"5929"}},
        {TTabelaFiscal::CFOP, "D'OESTE", {"5949"}},
        {TTabelaFiscal::CFOP, "5_02", {}},
        // Eight characters: codes containing the first seven, descriptions all eight.
        {TTabelaFiscal::NCM, "22030000", {"22030000", "22030001"}},
        {TTabelaFiscal::NCM, "2203000X", {"22030000", "22030001"}},
        {TTabelaFiscal::NCM, "CERVEJAS", {"22030000", "22030001"}},
        {TTabelaFiscal::NCM, "ÁGUAS MINERAIS COM AÇÚCAR", {"22021000"}},
        {TTabelaFiscal::NCM, "VINHO", {}},
        // CEST: the CEST, the NCM or the description.
        {TTabelaFiscal::CEST, "0302", {"0302100", "0302200"}},
        {TTabelaFiscal::CEST, "19053100", {"1700100"}},
        {TTabelaFiscal::CEST, "chope", {"0302200"}},
    };
    for (const TCaso &c : casos) {
        // Names the searched text in a failure, as the cases share one assertion.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Achados(c.tabela, QString::fromUtf8(c.texto)), c.esperado);
    }
    // The whole table when the text is cleared; closed after the window.
    EXPECT_EQ(Achados(TTabelaFiscal::NCM, QString()).size(),
              ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM NCM")).toInt());
    // Ending the search closes the dataset, and a closed dataset must still answer Linhas() with
    // zero.
    EncerraPesquisaCodigoFiscal(TTabelaFiscal::NCM);
    EXPECT_FALSE(CadeiaFiscal(TTabelaFiscal::NCM).Aberta());
    EXPECT_EQ(CadeiaFiscal(TTabelaFiscal::NCM).Linhas(), 0);
}

TEST_F(CodigosFiscaisTest, ListasDeSituacaoComRotulo)
{
    ExecutaSQL(QStringLiteral(
        "INSERT INTO CSOSN (CODIGO, DESCRICAO) VALUES ('102', 'Sem permissão de crédito')"));
    // 1020 begins with 102, so a search by prefix or by content could stop at the wrong row. Both
    // rows go in before the lists are opened, so that the opened list holds them.
    ExecutaSQL(QStringLiteral("INSERT INTO CSOSN (CODIGO, DESCRICAO) VALUES ('1020', 'Outro')"));
    AbreListasSituacao();
    TCadeiaDados &csosn = CadeiaSituacao(TListaSituacao::CSOSN);
    ASSERT_TRUE(csosn.Aberta());
    const int linha = LinhaDoCodigo(csosn, QStringLiteral("102"));
    // The code was not found if this is negative, and the test stops here rather than read a row
    // at -1.
    ASSERT_GE(linha, 0);
    EXPECT_EQ(csosn.Valor(linha, QStringLiteral("ROTULO")).toString(),
              QStringLiteral("102 - Sem permissão de crédito"));
    // Exact match only.
    EXPECT_EQ(LinhaDoCodigo(csosn, QStringLiteral("10")), -1);
    EXPECT_EQ(LinhaDoCodigo(csosn, QString()), -1);
    // Nothing was inserted for these three, so only their being open is checked: one call opens
    // all the lists.
    for (TListaSituacao l : {TListaSituacao::Origem, TListaSituacao::PIS, TListaSituacao::COFINS})
        EXPECT_TRUE(CadeiaSituacao(l).Aberta());
}

TEST(TributacaoProduto, SoOCestPodeFaltar)
{
    // One value is empty, the CEST, and the product still counts as complete. This is the base
    // that the loop below spoils one field at a time.
    const TTributacaoProduto completa{"CERVEJA", "22030000", "5405", "", "500", "04", "04", "0"};
    EXPECT_FALSE(TributacaoIncompleta(completa));
    // Pointers to members let one loop blank each required field in turn, giving six fields by two
    // blank values, or twelve cases. A new required field needs an entry here to be covered.
    QString TTributacaoProduto::*obrigatorios[] = {
        &TTributacaoProduto::NCM, &TTributacaoProduto::CFOP,   &TTributacaoProduto::CSOSN,
        &TTributacaoProduto::PIS, &TTributacaoProduto::COFINS, &TTributacaoProduto::ORIGEM};
    for (auto campo : obrigatorios) {
        // Spaces alone count as missing, so a plain test for an empty string would not be enough.
        for (const char *valor : {"", "  "}) {
            // A fresh copy each time leaves exactly one field blank, so the result can only come
            // from that field.
            TTributacaoProduto t = completa;
            t.*campo = QString::fromLatin1(valor);
            EXPECT_TRUE(TributacaoIncompleta(t));
        }
    }
}
