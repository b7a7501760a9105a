// The product lookup's search on a small catalogue: each filter and check-box
// combination, the same rows through the index as through the plain statement,
// the index following changes of the catalogue, the limit, the report rows, the
// row colours and the line a picked row makes.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/sale/PesquisaEstoque.h"
#include "core/sale/UItemVenda.h"
#include "core/sale/UVenda.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// Makes a failed comparison of code lists show each code as readable text.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// One catalogue row, which SetUp splits over two tables: the stock quantity goes to ESTOQUE, the
// rest to PRODUTO, and the barcode links the two.
struct TProdutoFixo
{
    const char *ean;
    // Kept as text, because codes may hold letters and even a quote, as in "S01" and "D'AG".
    const char *codigo;
    const char *descricao;
    const char *tipo;
    // Zero for "103" alone, which has stock and a matching description, so only this flag can keep
    // it out of the lookup.
    int ativo;
    double qtde;
    double minimo;
};

// Codes tell the rows apart in the expectations.
const TProdutoFixo kCatalogo[] = {
    {"7891000000011", "101", "ARROZ BRANCO TIPO 1 5KG", "PRODUTO", 1, 10, 5},
    {"7891000000028", "102", "ARROZ INTEGRAL 1KG", "PRODUTO", 1, 3, 5},
    {"7891000000035", "1012", "ARROZ PARBOILIZADO", "PRODUTO", 1, 0, 2},
    {"7891000000042", "210", "FEIJÃO CARIOCA 1KG", "PRODUTO", 1, -2, 0},
    {"7891000000059", "S01", "INSTALAÇÃO DE PRATELEIRA", "SERVIÇO", 1, 0, 0},
    {"7891000000066", "103", "ARROZ ANTIGO", "PRODUTO", 0, 10, 0},
    {"7891000000073", "1212", "BANANA NANICA KG", "PRODUTO", 1, 8, 0},
    {"7891000000080", "D'AG", "D'AGUA SALGADINHO 50% OFF", "PRODUTO", 1, 5, 0},
    {"7891000000097", "104", "Açúcar cristal 1kg", "PRODUTO", 1, 20, 0},
    // A word longer than the index keeps.
    {"7891000000103", "105", "MASSA ESPAGUETEALDENTE", "PRODUTO", 1, 1, 0},
};

class PesquisaEstoqueTest : public TTesteBanco
{
protected:
    void SetUp() override
    {
        // GoogleTest calls only the overriding SetUp, so the base class's preparation has to be
        // called by hand, and before the first statement is run.
        TTesteBanco::SetUp();
        // The group goes in first because the products below refer to it by its code '1'.
        ExecutaSQL("INSERT INTO GRUPO (COD_GRUPO, DESC_GRUPO) VALUES ('1', 'MERCEARIA')");
        for (const TProdutoFixo &p : kCatalogo) {
            ExecutaSQL("INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, UND_VENDA, "
                       "COD_GRUPO, TIPO_PROD, ATIVO, ESTOQUE_MINIMO) VALUES (:ean, :cod, :desc, "
                       ":desc, 'UN', '1', :tipo, :ativo, :minimo)",
                       {{"ean", p.ean},
                        {"cod", p.codigo},
                        {"desc", QString::fromUtf8(p.descricao)},
                        {"tipo", QString::fromUtf8(p.tipo)},
                        {"ativo", p.ativo},
                        {"minimo", p.minimo}});
            // Cost and price are the same for every product; the test of the picked row relies on
            // 1.5 and 4.99. Nothing here writes PRODUTO_SUFIXO, although later tests count its
            // rows: the index has to follow from plain inserts into PRODUTO.
            ExecutaSQL("INSERT INTO ESTOQUE (EAN13, QTDE, VAL_CUSTO, VAL_VENDA) VALUES (:ean, "
                       ":qtde, 1.5, 4.99)",
                       {{"ean", p.ean}, {"qtde", p.qtde}});
        }
    }

    // Sorting takes the order of the rows out of the comparison. It sorts as text, so "1012" comes
    // before "102". Repeated codes are kept, so a product returned twice makes a test fail.
    static QStringList Codigos(const std::vector<TLinhaEstoque> &linhas)
    {
        QStringList codigos;
        for (const TLinhaEstoque &l : linhas)
            codigos << l.COD_PROD;
        codigos.sort();
        return codigos;
    }
};

// The defaults leave nothing out: zero balances and services are shown, and a limit of 100 is far
// above the ten products of the catalogue.
TCriterioEstoque Criterio(TFiltroPesquisaEstoque filtro, const QString &texto, bool zero = true,
                          bool servicos = true, int limite = 100)
{
    TCriterioEstoque c;
    c.Filtro = filtro;
    c.Texto = texto;
    c.SaldoZero = zero;
    c.Servicos = servicos;
    c.Limite = limite;
    return c;
}

} // namespace

TEST_F(PesquisaEstoqueTest, FiltrosECaixasDeMarcarDaoAsLinhasEsperadas)
{
    // The nine active products. The length of this list is compared with TotalCadastradoEstoque at
    // the end, which therefore must not count the inactive one.
    const QString todos = "101,102,1012,104,105,1212,210,D'AG,S01";
    struct
    {
        TFiltroPesquisaEstoque filtro;
        // A text counts only from three characters for the description, two for the code and four
        // for the barcode. Below that it is ignored and all the rows allowed by the check boxes
        // come back, so "ar" gives the full list but "arr" gives three rows.
        const char *texto;
        // With zero off, products at or below zero go, here "1012" with 0 and "210" with -2. The
        // service "S01" stays despite its zero stock, since only the second box hides services.
        bool zero, servicos;
        const char *esperado; // sorted codes
    } const casos[] = {
        // Short texts add no condition; inactive products never show.
        {fpDescricao, "a", true, true, "101,102,1012,104,105,1212,210,D'AG,S01"},
        {fpDescricao, "ar", true, true, "101,102,1012,104,105,1212,210,D'AG,S01"},
        {fpDescricao, "arr", true, true, "101,102,1012"},
        {fpDescricao, "ARROZ I", true, true, "102"},
        {fpDescricao, "arroz", false, true, "101,102"},
        // Upper and lower case and accents as typed.
        {fpDescricao, "AÇÚ", true, true, "104"},
        {fpDescricao, "ção", true, true, "S01"},
        {fpDescricao, "feijao", true, true, ""},
        // Typed quotes and wildcards are plain text.
        {fpDescricao, "d'a", true, true, "D'AG"},
        {fpDescricao, "50%", true, true, "D'AG"},
        {fpDescricao, "%%%", true, true, ""},
        {fpDescricao, "xyz", true, true, ""},
        // Across words, a word's middle, blanks.
        {fpDescricao, "oz br", true, true, "101"},
        {fpDescricao, "z b", true, true, "101"},
        {fpDescricao, "rroz integ", true, true, "102"},
        {fpDescricao, "ARROZ  INTEGRAL", true, true, ""},
        {fpDescricao, "cristal 1", true, true, "104"},
        {fpDescricao, "tipo 1 5", true, true, "101"},
        {fpDescricao, "NANA", true, true, "1212"},
        {fpDescricao, "   ", true, true, ""},
        {fpDescricao, "ESPAGUETEALDENTE", true, true, "105"},
        {fpDescricao, "SPAGUETEALDENTEX", true, true, ""},
        // The two check boxes.
        {fpDescricao, "", false, true, "101,102,104,105,1212,D'AG,S01"},
        {fpDescricao, "", true, false, "101,102,1012,104,105,1212,210,D'AG"},
        {fpDescricao, "", false, false, "101,102,104,105,1212,D'AG"},
        {fpDescricao, "LA", false, false, "101,102,104,105,1212,D'AG"},
        // Product code: two characters or more; "1212" holds "12" twice and shows once.
        {fpCodigoProduto, "1", true, true, "101,102,1012,104,105,1212,210,D'AG,S01"},
        {fpCodigoProduto, "10", true, true, "101,1012,102,104,105,210"},
        {fpCodigoProduto, "12", true, true, "1012,1212"},
        {fpCodigoProduto, "d'", true, true, "D'AG"},
        {fpCodigoProduto, "10", false, false, "101,102,104,105"},
        {fpCodigoProduto, "01", true, false, "101,1012"},
        {fpCodigoProduto, "ABCDEFGHIJKLMNOP", true, true, ""},
        // Barcode: four characters or more.
        {fpCodigoBarras, "789", true, true, "101,102,1012,104,105,1212,210,D'AG,S01"},
        {fpCodigoBarras, "0000", true, true, "101,102,1012,104,105,1212,210,D'AG,S01"},
        {fpCodigoBarras, "00059", true, true, "S01"},
        {fpCodigoBarras, "00059", true, false, ""},
        {fpCodigoBarras, "7891000000035", false, true, ""},
    };
    for (const auto &caso : casos) {
        const TCriterioEstoque c =
            Criterio(caso.filtro, QString::fromUtf8(caso.texto), caso.zero, caso.servicos);
        // Without SkipEmptyParts, a case that expects no rows would turn into a list with one
        // empty code.
        QStringList esperado = QString::fromUtf8(caso.esperado).split(',', Qt::SkipEmptyParts);
        // The lists above are not all in text order, "101,102,1012" for one, so they are sorted in
        // the same way as the results.
        esperado.sort();
        SCOPED_TRACE(testing::Message() << int(caso.filtro) << " '" << caso.texto << "' zero "
                                        << caso.zero << " servicos " << caso.servicos);
        // The index keeps only 13 characters of a word, so it can only propose candidates for
        // longer texts. "SPAGUETEALDENTEX" agrees with a stored piece in its first 13 characters
        // and must still find nothing, which needs a comparison with the full description.
        EXPECT_EQ(Codigos(PesquisaEstoque(c)), esperado);
        // The plain statement has to give the same written list, so a difference between the two
        // ways shows up as a failure of one of them.
        EXPECT_EQ(Codigos(PesquisaEstoqueSimples(c)), esperado);
    }
    EXPECT_EQ(todos.split(',').size(), TotalCadastradoEstoque());
}

TEST_F(PesquisaEstoqueTest, OLimiteCortaSoLinhasQueBatem)
{
    for (TFiltroPesquisaEstoque filtro : {fpDescricao, fpCodigoProduto, fpCodigoBarras}) {
        // Each text matches more than two active products: three for "ARROZ", six for "10" and all
        // nine for "78910". The limit of 2 therefore really cuts.
        const QString texto = filtro == fpDescricao     ? QStringLiteral("ARROZ")
                              : filtro == fpCodigoProduto ? QStringLiteral("10")
                                                          : QStringLiteral("78910");
        const auto linhas = PesquisaEstoque(Criterio(filtro, texto, true, true, 2));
        // Exactly two rows are needed. A limit applied to candidates before the other conditions
        // could let an inactive product such as "103" take a place and return too few.
        ASSERT_EQ(linhas.size(), 2u) << int(filtro);
        for (const TLinhaEstoque &l : linhas) {
            const QString campo = filtro == fpDescricao       ? l.DESC_PROD
                                  : filtro == fpCodigoProduto ? l.COD_PROD
                                                              : l.EAN13;
            // Each row that survives the cut must contain the text in the field that was searched.
            EXPECT_TRUE(campo.contains(texto, Qt::CaseInsensitive)) << campo.toStdString();
        }
        // A limit of zero means no rows, not an unlimited search.
        EXPECT_TRUE(PesquisaEstoque(Criterio(filtro, texto, true, true, 0)).empty());
    }
}

// The back office changes the catalogue: the index follows each change, and a
// product's index holds exactly its own pieces.
TEST_F(PesquisaEstoqueTest, OIndiceAcompanhaAsMudancasDoCatalogo)
{
    const auto codigos = [](TFiltroPesquisaEstoque f, const QString &t) {
        return Codigos(PesquisaEstoque(Criterio(f, t)));
    };
    // Changes all three indexed fields in one statement, so the old pieces of each must go and the
    // new ones must come.
    ExecutaSQL("UPDATE PRODUTO SET DESC_PROD = 'MACARRÃO ESPAGUETE 500G', COD_PROD = '555', "
               "EAN13 = '7899999999994' WHERE COD_PROD = '101'");
    // Stock is tied to its product by barcode, so this row has to follow the new barcode or the
    // product would be left without its stock.
    ExecutaSQL("UPDATE ESTOQUE SET EAN13 = '7899999999994' WHERE EAN13 = '7891000000011'");
    // Only the old description "ARROZ BRANCO" had this text, so a piece left over in the index
    // would show here.
    EXPECT_EQ(codigos(fpDescricao, "arroz b"), QStringList());
    EXPECT_EQ(codigos(fpDescricao, "macarrão"), QStringList{"555"});
    // Product "555" is found through the middle of its new word, macARRão, beside the two rice
    // products still active.
    EXPECT_EQ(codigos(fpDescricao, "ARR"), (QStringList{"1012", "102", "555"}));
    EXPECT_EQ(codigos(fpCodigoProduto, "55"), QStringList{"555"});
    // The old code "101" is gone, but "1012" contains the same digits and must still be found.
    EXPECT_EQ(codigos(fpCodigoProduto, "101"), QStringList{"1012"});
    EXPECT_EQ(codigos(fpCodigoBarras, "99999"), QStringList{"555"});
    EXPECT_EQ(codigos(fpCodigoBarras, "00011"), QStringList());

    // A change of price or stock leaves the index alone; a product that goes
    // takes its endings along.
    const int antes = ConsultaValor("SELECT COUNT(*) FROM PRODUTO_SUFIXO").toInt();
    ExecutaSQL("UPDATE PRODUTO SET ESTOQUE_MINIMO = 7 WHERE COD_PROD = '555'");
    // The minimum stock is not an indexed field, so the number of pieces in the table stays the
    // same.
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM PRODUTO_SUFIXO").toInt(), antes);
    // The id is read before the delete because the pieces are stored under it, and afterwards the
    // code no longer leads to it.
    const int id = ConsultaValor("SELECT ID FROM PRODUTO WHERE COD_PROD = '555'").toInt();
    ExecutaSQL("DELETE FROM PRODUTO WHERE ID = :id", {{"id", id}});
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM PRODUTO_SUFIXO WHERE ID_PRODUTO = :id",
                            {{"id", id}})
                  .toInt(),
              0);

    // Each product's endings: of every upper-case word of the description (its
    // first 13 characters), of the code from two characters and of the barcode
    // from four, each once.
    TConsulta produtos("SELECT ID, DESC_PROD, COD_PROD, EAN13 FROM PRODUTO");
    produtos.Executa();
    while (produtos.Proximo()) {
        // A set, because an ending shared by two words is stored once. "BANANA NANICA KG" gives 6
        // + 6 + 2 endings, but "A" ends both long words, so 13 are expected.
        QSet<QString> finais;
        for (const QString &palavra :
             produtos.Campo(1).toString().toUpper().split(' ', Qt::SkipEmptyParts))
            for (int i = 0; i < palavra.size(); ++i)
                finais.insert(palavra.mid(i, 13));
        const QVariant idProduto = produtos.Campo(0);
        // Counts the stored pieces of one kind for the current product: "D" for description words,
        // "P" for word pairs, "C" for the code and "B" for the barcode. Only the counts are
        // compared here, while the searches above check the contents.
        const auto quantos = [&idProduto](const char *campo) {
            return ConsultaValor("SELECT COUNT(*) FROM PRODUTO_SUFIXO WHERE ID_PRODUTO = :id AND "
                                 "CAMPO = :campo",
                                 {{"id", idProduto}, {"campo", campo}})
                .toInt();
        };
        EXPECT_EQ(quantos("D"), finais.size()) << produtos.Campo(1).toString().toStdString();
        // Two words in a row: the first's last one to four characters, a blank, the
        // second, at most 13 characters.
        QSet<QString> pares;
        const QStringList palavras =
            produtos.Campo(1).toString().toUpper().split(' ', Qt::SkipEmptyParts);
        // "ARROZ INTEGRAL 1KG" gives "Z INTEGRAL" to "RROZ INTEGRAL" and "L 1KG" to "GRAL 1KG",
        // eight pairs in all. These pieces let a text that runs across a blank, such as "rroz
        // integ", be found through the index. The last word starts no pair.
        for (int k = 0; k + 1 < palavras.size(); ++k)
            for (int l = 1; l <= std::min<int>(4, palavras[k].size()); ++l)
                pares.insert((palavras[k].right(l) + ' ' + palavras[k + 1]).left(13));
        EXPECT_EQ(quantos("P"), pares.size()) << produtos.Campo(1).toString().toStdString();
        // Endings of one code all differ in length, so none repeat: "1212" gives "1212", "212" and
        // "12", which is 4 - 1. The lower bound of zero covers codes too short to have any.
        EXPECT_EQ(quantos("C"), std::max<int>(0, produtos.Campo(2).toString().size() - 1));
        // The shortest ending has four digits, so a barcode of 13 gives 13 - 3 = 10.
        EXPECT_EQ(quantos("B"), std::max<int>(0, produtos.Campo(3).toString().size() - 3));
    }
}

// A database made before the index came: the plain statement answers.
TEST_F(PesquisaEstoqueTest, BancoSemOIndicePesquisaPeloComandoSimples)
{
    // The order runs from the trigger through the procedures to the table, so that nothing is
    // dropped while something that may depend on it is still there.
    for (const char *sql : {"DROP TRIGGER TR_PRODUTO_PESQUISA", "DROP PROCEDURE PRODUTO_PESQUISA_CODIGO",
                            "DROP PROCEDURE PRODUTO_PESQUISA_DESCRICAO",
                            "DROP PROCEDURE PRODUTO_PESQUISA_SUFIXO", "DROP TABLE PRODUTO_SUFIXO"})
        ExecutaSQL(sql);
    // This calls the normal search, not PesquisaEstoqueSimples, so the switch to the plain
    // statement has to happen inside it and callers need not know whether the index exists.
    EXPECT_EQ(Codigos(PesquisaEstoque(Criterio(fpDescricao, "arroz"))),
              (QStringList{"101", "1012", "102"}));
    EXPECT_EQ(Codigos(PesquisaEstoque(Criterio(fpCodigoProduto, "12"))),
              (QStringList{"1012", "1212"}));
}

TEST_F(PesquisaEstoqueTest, RelatorioSemSaldoZeroEALinhaEscolhida)
{
    // Without a text the report takes each row with a balance above zero, even the inactive "103".
    // The service and the products with 0 and -2 are left out.
    EXPECT_EQ(Codigos(EstoqueComSaldo(QString())),
              (QStringList{"101", "102", "103", "104", "105", "1212", "D'AG"}));
    // With a text the inactive "103" is no longer listed, although its description begins with
    // "ARROZ" and its stock is 10.
    EXPECT_EQ(Codigos(EstoqueComSaldo("ARROZ")), (QStringList{"101", "102"}));
    EXPECT_EQ(Codigos(EstoqueComSaldo("arroz i")), QStringList{"102"});
    // Unlike the lookup, the report compares the description from its beginning, so a piece from
    // the middle of a word finds nothing. A complete barcode works as well, as the next check
    // shows.
    EXPECT_EQ(Codigos(EstoqueComSaldo("RROZ")), QStringList());
    EXPECT_EQ(Codigos(EstoqueComSaldo("7891000000073")), QStringList{"1212"});

    auto linhas = PesquisaEstoque(Criterio(fpCodigoProduto, "1212"));
    ASSERT_EQ(linhas.size(), 1u);
    linhas[0].VAL_VENDA = 3.79; // edited with F1 in the lookup
    TTVenda venda;
    venda.FNumeroVenda = "000123";
    const auto item = LinhaDoEstoque(linhas[0], venda);
    // The sale has no lines yet, so the new one gets number 1.
    EXPECT_EQ(item->FIdItem, 1);
    EXPECT_EQ(item->FNVenda, "000123");
    EXPECT_EQ(item->FEan13, "7891000000073");
    EXPECT_EQ(item->FCodigoProduto, "1212");
    EXPECT_EQ(item->FDescricaoProduto, "BANANA NANICA KG");
    // Both descriptions are equal only because SetUp stores the same text in DESC_PROD and
    // DESC_CUPOM.
    EXPECT_EQ(item->FDescricaoCupom, "BANANA NANICA KG");
    EXPECT_EQ(item->FUnidade, "UN");
    // The price comes from the row in memory, where it was changed to 3.79, and is not read again
    // from the database.
    EXPECT_DOUBLE_EQ(item->FValorProduto, 3.79);
    EXPECT_DOUBLE_EQ(item->FValorCusto, 1.5);
    // The stored price stays.
    EXPECT_DOUBLE_EQ(
        ConsultaValor("SELECT VAL_VENDA FROM ESTOQUE WHERE EAN13 = '7891000000073'").toDouble(),
        4.99);
}

// A service has its own colour whatever its stock. A product is coloured only when its rounded
// quantity is below its minimum: one colour if something is left, as with 3 of 5, and another at
// zero or less. Zero with a minimum of zero is not below it and stays plain, and so does 5 of 5.
TEST(CorLinhaEstoque, ServicoVenceDepoisSaldoAbaixoDoMinimo)
{
    struct
    {
        const char *tipo;
        double qtde, minimo;
        const char *cor;
    } const casos[] = {
        {"PRODUTO", 10, 5, ""},        {"PRODUTO", 3, 5, "DFCD45"},  {"PRODUTO", 0, 5, "FF9F80"},
        {"PRODUTO", -2, 0, "FF9F80"},  {"PRODUTO", 0, 0, ""},        {"PRODUTO", 5, 5, ""},
        {"SERVIÇO", 0, 5, "A8DBA8"},   {"SERVIÇO", 10, 0, "A8DBA8"},
        // Whole numbers: 4.6 counts as 5, 0.4 as 0.
        {"PRODUTO", 4.6, 5, ""},       {"PRODUTO", 0.4, 1, "FF9F80"},
    };
    // The row is built by hand with just the three fields that decide the colour, so no database
    // is needed. An empty result means the row keeps its normal colour.
    for (const auto &c : casos) {
        TLinhaEstoque l;
        l.TIPO_PROD = QString::fromUtf8(c.tipo);
        l.QTDE = c.qtde;
        l.ESTOQUE_MINIMO = c.minimo;
        EXPECT_EQ(CorLinhaEstoque(l), QString::fromLatin1(c.cor)) << c.tipo << ' ' << c.qtde;
    }
}
