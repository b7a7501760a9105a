// Pre-sales on a real database: the search of each option, loading one into
// the till's sale session (lines, customer code, refusals) and its preview text
// against a reference file.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/sale/PreVenda.h"
#include "core/sale/SessaoVenda.h"

#include <QFile>
#include <gtest/gtest.h>

// Checks how stored pre-sales are found, turned into an open sale and laid out as preview text,
// against rows that the fixture writes itself. Before a test body runs, SetUp fixes the clock,
// creates the Tdm and inserts the same five headers and four lines. A test then gets a TPreVenda
// through the search and hands it to CarregaPreVenda with a callback that has to open the sale,
// and reads the result from the TSessaoVenda. The preview needs only the number. The expected
// values depend on these fixture rows, so changing one means going through the tests again.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// The dates of the stored pre-sales are counted from this moment. kHoje is initialised from
// kAgora, so it must stay below it: objects of one source file are initialised in the order they
// are defined.
const QDateTime kAgora(QDate(2026, 3, 14), QTime(11, 0, 0));
const QDate kHoje = kAgora.date();

// Five pre-sales, the demo shop's taken out: open today (2002, with the lines
// loaded below, and 2105), open yesterday (2001), finished today (2003),
// cancelled three days ago (2004).
class PreVendaTest : public TTesteBanco
{
public:
    // Set in the constructor because GoogleTest constructs the fixture before it calls SetUp, so
    // the flag is already in place when TTesteBanco::SetUp runs.
    PreVendaTest() { m_demo = true; }
    std::unique_ptr<Tdm> modulo;

    void SetUp() override
    {
        // The base class goes first, because the inserts below need its database; the clock is
        // fixed before the Tdm is created and before any sale can ask for the date.
        TTesteBanco::SetUp();
        DefinirRelogio(kAgora);
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado.FCodUser = QStringLiteral("002");
        // A stored sale of today, so the first sale of the day asks nothing.
        ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA) VALUES (1, '100000126', :d)",
                   {{"d", kHoje}});
        // Both tables are emptied so that the tests can compare whole result lists; a leftover row
        // would show up in the searches with an empty text.
        ExecutaSQL("DELETE FROM ITEM_PRE_VENDA");
        ExecutaSQL("DELETE FROM PRE_VENDA");
        PreVenda(1, "2001", kHoje.addDays(-1), QTime(16, 45), "A", "1003", "PADARIA D'OURO",
                 "JOSÉ CARLOS PEREIRA", 7.99);
        // The header total is the sum of the stored line totals further down: 5.97 + 21.00 + 22.70
        // = 49.67.
        PreVenda(2, "2002", kHoje, QTime(9, 15, 30), "A", "1002", "ANA PAULA RODRIGUES",
                 "MARIA APARECIDA DA SILVA", 49.67, "O-77");
        // The percent sign in this name, like the apostrophe in D'OURO, is there for the searches
        // that type those characters.
        PreVenda(3, "2003", kHoje, QTime(10, 0), "F", "1004", "MERCADO 100% BOM",
                 "JOSÉ CARLOS PEREIRA", 12.50);
        PreVenda(4, "2004", kHoje.addDays(-3), QTime(8, 5), "C", "1005", "ANA MARIA COSTA",
                 "MARIA APARECIDA DA SILVA", 3.00);
        // The number 2105 is the one without "00" in it and the one with "21", which lets the
        // number searches tell it from the rest.
        PreVenda(5, "2105", kHoje, QTime(10, 40), "A", "001", "CONSUMIDOR", "JOSÉ CARLOS PEREIRA",
                 1.00);
        // 2002: a product of the shop, whose code and receipt text the line takes;
        // an EAN-13 the shop does not have; an inactive product, sold by weight.
        ExecutaSQL(
            "INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, UND_VENDA, ATIVO) "
            "VALUES ('7890000000017', '901', 'QUEIJO PRATO', 'QUEIJO PRATO CUPOM', 'KG', 0)");
        Item(10, "2002", "7898024006244", "ARROZ 5KG PEDIDO BALCAO", 3, "UN", 1.99, 5.97);
        Item(11, "2002", "7890000000000", "PRODUTO SEM CADASTRO NO PDV", 2, "UN", 10.50, 21.00);
        // 0.455 x 49.90 is 22.7045, while the stored total is 22.70. The difference shows whether
        // a loaded line takes the stored total or works it out again.
        Item(12, "2002", "7890000000017", "QUEIJO PRATO FATIADO KG", 0.455, "KG", 49.90, 22.70);
        // Gives the finished pre-sale a line, so its refusal cannot be put down to having nothing
        // to load.
        Item(13, "2003", "7898024006244", "ARROZ 5KG", 1, "UN", 12.50, 12.50);
        // Drops whatever was recorded during the preparation, so a test sees only the messages of
        // its own calls.
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        // The Tdm goes before the base class is torn down, the reverse of SetUp. The empty time at
        // the end replaces kAgora, so the fixed moment does not carry over into the next test.
        modulo.reset();
        TTesteBanco::TearDown();
        DefinirRelogio({});
    }

    // Stores one header. The employee code 002 and the terminal BALCAO01 are the same for all
    // rows, whatever employee name is passed. The texts go through fromUtf8 because the names
    // contain accented letters.
    static void PreVenda(int id, const char *numero, const QDate &data, const QTime &hora,
                         const char *status, const char *codCliente, const char *cliente,
                         const char *funcionario, double total, const char *orcamento = "")
    {
        ExecutaSQL("INSERT INTO PRE_VENDA (ID, N_PRE_VENDA, DATA_PRE_VENDA, HORA_PRE_VENDA, "
                   "COD_FUNC, NOME_FUNC, COD_CLIENTE, NOME_CLIENTE, VALOR_TOTAL, N_ORCAMENTO, "
                   "TERMINAL, STATUS) VALUES (:id, :n, :d, :h, '002', :func, :cod, :cli, :total, "
                   ":orc, 'BALCAO01', :status)",
                   {{"id", id},
                    {"n", QString::fromUtf8(numero)},
                    {"d", data},
                    {"h", hora},
                    {"func", QString::fromUtf8(funcionario)},
                    {"cod", QString::fromUtf8(codCliente)},
                    {"cli", QString::fromUtf8(cliente)},
                    {"total", total},
                    {"orc", QString::fromUtf8(orcamento)},
                    {"status", QString::fromUtf8(status)}});
    }

    // Stores one active line. The total is a parameter and is not calculated, so it may differ
    // from quantity times price, and no product code is written: a code on a loaded line must
    // therefore come from PRODUTO.
    static void Item(int id, const char *numero, const char *ean, const char *descricao,
                     double qtde, const char *und, double unitario, double total)
    {
        ExecutaSQL("INSERT INTO ITEM_PRE_VENDA (ID, N_PRE_VENDA, EAN13, DESC_PROD, QTDE, UND, "
                   "VALOR_UNITARIO, VALOR_TOTAL_PROD, STATUS) VALUES (:id, :n, :ean, :desc, :qtde, "
                   ":und, :unit, :total, 'A')",
                   {{"id", id},
                    {"n", QString::fromUtf8(numero)},
                    {"ean", QString::fromUtf8(ean)},
                    {"desc", QString::fromUtf8(descricao)},
                    {"qtde", qtde},
                    {"und", QString::fromUtf8(und)},
                    {"unit", unitario},
                    {"total", total}});
    }

    // Keeps the order of the list, so comparing the result checks the sorting as well as the rows
    // found.
    static QStringList Numeros(const std::vector<TPreVenda> &lista)
    {
        QStringList n;
        for (const TPreVenda &p : lista)
            n << p.N_PRE_VENDA;
        return n;
    }

    // The search also finds the text inside longer numbers, so the exact number is picked out
    // here. If it is missing, ADD_FAILURE marks the test as failed without stopping it, and the
    // caller goes on with a default TPreVenda.
    static TPreVenda Busca(const QString &numero)
    {
        for (const TPreVenda &p : PesquisaPreVendas(TOpcaoPesquisaPreVenda::NumeroPreVenda, numero))
            if (p.N_PRE_VENDA == numero)
                return p;
        ADD_FAILURE() << "pré-venda " << numero.toStdString() << " não encontrada";
        return {};
    }

    // Reads the table directly, so the check does not depend on the search under test.
    static QString StatusPreVenda(const QString &numero)
    {
        return ConsultaValor("SELECT STATUS FROM PRE_VENDA WHERE N_PRE_VENDA = :n", {{"n", numero}})
            .toString();
    }
};

} // namespace

TEST_F(PreVendaTest, CadaOpcaoDePesquisaListaDaMaisNovaParaAMaisAntiga)
{
    // The initial list needs both conditions: 2001 is open but from yesterday, and 2003 is from
    // today but finished, so neither appears.
    EXPECT_EQ(Numeros(PesquisaInicialPreVendas()), QStringList({"2105", "2002"}));

    using O = TOpcaoPesquisaPreVenda;
    // The expected order is that of falling number, which here is also falling ID, and not that of
    // the date: 2004 is three days old and still comes before 2003 of today.
    const QStringList todas{"2105", "2004", "2003", "2002", "2001"};
    // The start and end dates are given only for the date option; the other options get null
    // dates, which must not narrow the result.
    const struct
    {
        O opcao;
        const char *texto;
        QDate inicio, fim;
        QStringList esperadas;
    } casos[] = {
        // An empty text: every pre-sale, of any state and date.
        {O::NumeroPreVenda, "", {}, {}, todas},
        {O::Cliente, "", {}, {}, todas},
        {O::Funcionario, "", {}, {}, todas},
        // The text anywhere in the column.
        {O::NumeroPreVenda, "00", {}, {}, {"2004", "2003", "2002", "2001"}},
        {O::NumeroPreVenda, "3", {}, {}, {"2003"}},
        {O::NumeroPreVenda, "21", {}, {}, {"2105"}},
        {O::Cliente, "ana", {}, {}, {"2004", "2002"}},
        {O::Cliente, "RODRIGUES", {}, {}, {"2002"}},
        {O::Funcionario, "maria", {}, {}, {"2004", "2002"}},
        {O::Funcionario, "JOSÉ", {}, {}, {"2105", "2003", "2001"}},
        // Typed text is a value: quotes and wildcards are plain characters.
        {O::Cliente, "D'OURO", {}, {}, {"2001"}},
        {O::Cliente, "100%", {}, {}, {"2003"}},
        {O::Cliente, "%", {}, {}, {"2003"}},
        {O::Cliente, "_", {}, {}, {}},
        {O::Cliente, "' OR '1'='1", {}, {}, {}},
        {O::NumeroPreVenda, "20%", {}, {}, {}},
        // Dates: both ends included; the text does not count.
        {O::Data, "", kHoje.addDays(-1), kHoje, {"2105", "2003", "2002", "2001"}},
        {O::Data, "2002", kHoje.addDays(-3), kHoje.addDays(-3), {"2004"}},
        {O::Data, "", kHoje.addDays(-3), kHoje.addDays(-2), {"2004"}},
        {O::Data, "", kHoje, kHoje.addDays(-1), {}},
    };
    // EXPECT lets the remaining cases run after a failure, and the option and text added to the
    // message tell which case it was.
    for (const auto &c : casos)
        EXPECT_EQ(Numeros(PesquisaPreVendas(c.opcao, QString::fromUtf8(c.texto), c.inicio, c.fim)),
                  c.esperadas)
            << int(c.opcao) << " '" << c.texto << "'";

    // Every column of a row.
    const TPreVenda p = Busca(QStringLiteral("2002"));
    // The values are the arguments of the second PreVenda call in SetUp, except COD_FUNC and
    // TERMINAL, which the helper writes as constants. The 30 seconds in the time show that it is
    // not cut to minutes.
    EXPECT_EQ(p.ID, 2);
    EXPECT_EQ(p.DATA_PRE_VENDA, kHoje);
    EXPECT_EQ(p.HORA_PRE_VENDA, QTime(9, 15, 30));
    EXPECT_EQ(p.COD_FUNC, QStringLiteral("002"));
    EXPECT_EQ(p.COD_CLIENTE, QStringLiteral("1002"));
    EXPECT_EQ(p.NOME_CLIENTE, QStringLiteral("ANA PAULA RODRIGUES"));
    EXPECT_EQ(p.NOME_FUNC, QStringLiteral("MARIA APARECIDA DA SILVA"));
    EXPECT_DOUBLE_EQ(p.VALOR_TOTAL, 49.67);
    EXPECT_EQ(p.STATUS, QStringLiteral("A"));
    EXPECT_EQ(p.N_ORCAMENTO, QStringLiteral("O-77"));
    EXPECT_EQ(p.TERMINAL, QStringLiteral("BALCAO01"));
}

TEST_F(PreVendaTest, CarregaAsLinhasNaVendaComOCodigoDoClienteENaoONome)
{
    TSessaoVenda sessao;
    int inicios = 0;
    QStringList mostradas;
    // CarregaPreVenda does not open the sale by itself here: the first callback does, and the
    // second is told of each line as it is loaded. ASSERT stops the test on a refusal, as the
    // checks below would index into an empty list.
    ASSERT_TRUE(CarregaPreVenda(
        sessao, Busca(QStringLiteral("2002")),
        [&] {
            ++inicios;
            sessao.IniciarVenda();
        },
        [&](const TItemVenda &item) { mostradas << item.FDescricaoProduto; }));
    EXPECT_EQ(inicios, 1);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    const TTVenda &v = sessao.Venda();
    EXPECT_TRUE(sessao.Aberta());
    EXPECT_EQ(v.FNumeroPreVenda, QStringLiteral("2002"));
    EXPECT_EQ(v.FCodigoCliente, QStringLiteral("1002"));
    // The pre-sale was stored for ANA PAULA RODRIGUES, but only her code 1002 reaches the sale;
    // the name stays that of the default customer.
    EXPECT_EQ(v.FNomeCliente, QStringLiteral("CONSUMIDOR"));
    EXPECT_TRUE(v.FCpfCnpjCliente.isEmpty());
    ASSERT_EQ(v.QtdeItemLista(), 3);
    // The callback sees the lines in stored order, with the description written on the pre-sale
    // and not the one in the product table.
    EXPECT_EQ(mostradas, QStringList({"ARROZ 5KG PEDIDO BALCAO", "PRODUTO SEM CADASTRO NO PDV",
                                      "QUEIJO PRATO FATIADO KG"}));

    // The last field is the text expected from TextoUnitarioPreVenda: a whole quantity without
    // decimals, a broken one with three, the price with two, and a decimal comma.
    const struct
    {
        const char *ean, *descricao, *und;
        double qtde, unitario;
        const char *codigo, *cupom, *unidadeTexto;
    } esperadas[] = {
        // A product of the shop: its code and receipt text.
        {"7898024006244", "ARROZ 5KG PEDIDO BALCAO", "UN", 3, 1.99, "003",
         "ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", "3 x 1,99"},
        // No product with that EAN-13, and an inactive one: neither.
        {"7890000000000", "PRODUTO SEM CADASTRO NO PDV", "UN", 2, 10.50, "", "", "2 x 10,50"},
        {"7890000000017", "QUEIJO PRATO FATIADO KG", "KG", 0.455, 49.90, "", "", "0,455 x 49,90"},
    };
    for (int i = 0; i < 3; ++i) {
        const TItemVenda &item = *v.Itens()[size_t(i)];
        const auto &e = esperadas[i];
        SCOPED_TRACE(e.descricao);
        // Lines are numbered from 1 by their place in the sale; the database IDs 10 to 12 are not
        // carried over.
        EXPECT_EQ(item.FIdItem, i + 1);
        EXPECT_EQ(item.FNVenda, v.FNumeroVenda);
        EXPECT_EQ(item.FEan13, QString::fromUtf8(e.ean));
        EXPECT_EQ(item.FDescricaoProduto, QString::fromUtf8(e.descricao));
        EXPECT_EQ(item.FUnidade, QString::fromUtf8(e.und));
        EXPECT_DOUBLE_EQ(item.FQtde, e.qtde);
        EXPECT_DOUBLE_EQ(item.FValorProduto, e.unitario);
        // The product, not rounded (0,455 x 49,90 = 22,7045).
        EXPECT_DOUBLE_EQ(item.FValorTotalProduto, e.qtde * e.unitario);
        EXPECT_EQ(item.FCodigoProduto, QString::fromUtf8(e.codigo));
        EXPECT_EQ(item.FDescricaoCupom, QString::fromUtf8(e.cupom));
        // The cost is zero even for the first line, whose product does exist in the shop.
        EXPECT_EQ(item.FValorCusto, 0);
        EXPECT_EQ(item.FStatusProduto, QStringLiteral("A"));
        EXPECT_EQ(TextoUnitarioPreVenda(item.FQtde, item.FValorProduto),
                  QString::fromUtf8(e.unidadeTexto));
    }
    EXPECT_DOUBLE_EQ(v.Itens()[0]->FValorTotalProduto, 5.97);
    EXPECT_NE(v.Itens()[2]->FValorTotalProduto, 22.70);
    // The lines add up to 5.97 + 21.00 + 22.7045 = 49.6745, so the sale total is rounded to cents
    // although the third line is not.
    EXPECT_DOUBLE_EQ(v.FTotal, 49.67);
}

TEST_F(PreVendaTest, FinalizadaCanceladaOuCaixaQueNaoAbreNaoCarregam)
{
    for (const char *numero : {"2003", "2004"}) {
        TSessaoVenda sessao;
        int inicios = 0;
        // The callback only counts. That it never runs shows that the status is checked before the
        // sale is opened, so a refused pre-sale leaves no empty sale behind.
        EXPECT_FALSE(CarregaPreVenda(sessao, Busca(QString::fromUtf8(numero)), [&] { ++inicios; }))
            << numero;
        EXPECT_EQ(inicios, 0) << numero;
        EXPECT_EQ(sessao.Status(), spFechado) << numero;
    }
    // The sale did not open (a blocked till): nothing is loaded.
    TSessaoVenda bloqueada;
    bloqueada.Bloquear();
    // This time the pre-sale is a good one and the callback does call IniciarVenda, but the
    // session is blocked. The load must look at whether the sale really opened; otherwise lines
    // and number would end up in a sale that does not exist.
    EXPECT_FALSE(CarregaPreVenda(bloqueada, Busca(QStringLiteral("2002")),
                                 [&] { bloqueada.IniciarVenda(); }));
    EXPECT_EQ(bloqueada.Venda().QtdeItemLista(), 0);
    EXPECT_TRUE(bloqueada.Venda().FNumeroPreVenda.isEmpty());
}

TEST_F(PreVendaTest, CancelarAVendaDeixaAPreVendaAbertaParaCarregarDeNovo)
{
    TSessaoVenda sessao;
    const TPreVenda p = Busca(QStringLiteral("2002"));
    ASSERT_TRUE(CarregaPreVenda(sessao, p, [&] { sessao.IniciarVenda(); }));
    sessao.CancelarVenda();
    EXPECT_TRUE(sessao.Venda().FNumeroPreVenda.isEmpty());
    // Read from the tables after a load and a cancel: neither step may have changed the status of
    // the header or of its three lines, or the pre-sale could not be fetched a second time.
    EXPECT_EQ(StatusPreVenda(QStringLiteral("2002")), QStringLiteral("A"));
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM ITEM_PRE_VENDA WHERE N_PRE_VENDA = '2002' AND "
                            "STATUS = 'A'")
                  .toInt(),
              3);
    // Loads from the same copy of the header, read before the first load. A count of 3 and not 6
    // shows that the lines of the cancelled sale are gone.
    ASSERT_TRUE(CarregaPreVenda(sessao, p, [&] { sessao.IniciarVenda(); }));
    EXPECT_EQ(sessao.Venda().QtdeItemLista(), 3);
    EXPECT_EQ(sessao.Venda().FNumeroPreVenda, QStringLiteral("2002"));
}

TEST_F(PreVendaTest, PreVisualizacaoConfereComOTextoDeReferencia)
{
    // One line each, its alignment first: e (left), c (centred), d (right).
    QString texto;
    // Any alignment other than centred or right is written as e. Each line ends in a line feed,
    // the last one too, so the reference file must end with one.
    for (const TLinhaPreVisualizacao &l : PreVisualizarPreVenda(QStringLiteral("2002")))
        texto += QLatin1String(l.Alinhamento == taCentro    ? "c|"
                               : l.Alinhamento == taDireita ? "d|"
                                                            : "e|")
                 + l.Texto + QLatin1Char('\n');
    // PDV_FIXTURES must be a string literal, because it is joined to the path at compile time. The
    // file is opened without text mode and compared byte by byte, so it has to be UTF-8 with plain
    // line feeds.
    QFile referencia(QStringLiteral(PDV_FIXTURES "/prevenda/previsualizacao.txt"));
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    EXPECT_EQ(texto.toUtf8(), referencia.readAll());

    // The state line of the others; nothing for a number that does not exist.
    const struct
    {
        const char *numero, *status;
    } estados[] = {{"2001", "Status: EM ABERTO"},
                   {"2003", "Status: FINALIZADO"},
                   {"2004", "Status: CANCELADO"}};
    for (const auto &e : estados) {
        const auto linhas = PreVisualizarPreVenda(QString::fromUtf8(e.numero));
        // Guards the index below: the status is the seventh line, and a shorter preview would
        // otherwise be read past its end.
        ASSERT_GT(linhas.size(), 6u);
        EXPECT_EQ(linhas[6].Texto, QString::fromUtf8(e.status)) << e.numero;
    }
    EXPECT_TRUE(PreVisualizarPreVenda(QStringLiteral("9999")).empty());
}
