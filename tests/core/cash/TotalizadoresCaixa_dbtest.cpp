// The cash flow of a period on a real database: the totals of the cash-movement
// window for everybody and for one operator, and the lists of its other pages.
// One fixture of two days of movements and sales, with rows just outside the
// period and rows that must never count.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/cash/ConsultasCaixa.h"
#include "core/cash/TotalizadoresCaixa.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <gtest/gtest.h>

// Makes GoogleTest show a QString as readable text in failures. It stands outside the unnamed
// namespace because GoogleTest finds it by argument-dependent lookup, which searches the namespace
// of QString, the global one.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Days 1 and 2 are the period under test; the days next to it hold large amounts such as 999 and
// 1000, so a filter that is off by one day shows at once.
const QDate kDia1(2026, 3, 10);
const QDate kDia2(2026, 3, 11);
const QDate kAntes(2026, 3, 9);
const QDate kDepois(2026, 3, 12);
// The demo shop's users: 001 and 002.
const QString kJose = QStringLiteral("JOSÉ CARLOS PEREIRA");
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA");

class TotalizadoresCaixaTest : public TTesteBanco
{
protected:
    TotalizadoresCaixaTest() { m_demo = true; }

    // The tipo goes to TIPO_DOCUMENTO and the especie to TIPO_ENTRADA_SAIDA. The operator is
    // stored by name here, while a sale stores a user code. For an instalment receipt the document
    // is the instalment's number, such as "P1".
    static void Caixa(const QDate &data, const char *hora, const char *tipo, const char *especie,
                      double valor, const QString &responsavel, const char *documento = "S/N")
    {
        ExecutaSQL("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, N_DOCUMENTO, "
                   "TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) "
                   "VALUES (:data, :hora, :valor, :doc, :tipo, :resp, '', '1', :especie)",
                   {{"data", data},
                    {"hora", QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm:ss"))},
                    {"valor", valor},
                    {"doc", QString::fromUtf8(documento)},
                    {"tipo", QString::fromUtf8(tipo)},
                    {"resp", responsavel},
                    {"especie", QString::fromUtf8(especie)}});
    }

    // The ID is given by the caller, so each sale of a test needs its own.
    static void Venda(int id, const char *numero, const QDate &data, const char *status,
                      const char *funcionario, double total)
    {
        ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA, HORA_VENDA, STATUS, COD_FUNC, "
                   "VAL_TOTAL, SUB_TOTAL) VALUES (:id, :n, :data, '10:00:00', :status, :func, "
                   ":total, :total)",
                   {{"id", id},
                    {"n", QString::fromLatin1(numero)},
                    {"data", data},
                    {"status", QString::fromLatin1(status)},
                    {"func", QString::fromLatin1(funcionario)},
                    {"total", total}});
    }

    static void Pagamento(const char *venda, const char *forma, double valor, const char *status = "F")
    {
        ExecutaSQL("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO, "
                   "NUMERO_CAIXA, STATUS) VALUES (:n, :valor, :forma, 1, :status)",
                   {{"n", QString::fromLatin1(venda)},
                    {"valor", valor},
                    {"forma", QString::fromLatin1(forma)},
                    {"status", QString::fromLatin1(status)}});
    }

    // The type is a parameter because an accepted answer can also belong to a cancellation, which
    // must not count as an accepted sale.
    static void Sat(const char *venda, const char *status, const char *tipo)
    {
        ExecutaSQL("INSERT INTO NFC_E (N_VENDA, STATUS, TIPO) VALUES (:n, :status, :tipo)",
                   {{"n", QString::fromLatin1(venda)},
                    {"status", QString::fromLatin1(status)},
                    {"tipo", QString::fromLatin1(tipo)}});
    }

    // The caller numbers the lines, so a test can store them in another order than the one it
    // expects to read. TOTAL_PROD is derived: 2 x 20 with a discount of 1 gives 39.
    static void Item(const char *venda, int idItem, const char *codigo, const char *descricao,
                     double qtde, double preco, double desconto = 0, const char *status = "F")
    {
        ExecutaSQL("INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, UND, "
                   "QTDE, VAL_PROD, TOTAL_PROD, DESCONTO, STATUS) VALUES (:item, :n, :ean, :cod, "
                   ":desc, 'UN', :qtde, :preco, :total, :desconto, :status)",
                   {{"item", idItem},
                    {"n", QString::fromLatin1(venda)},
                    {"ean", QStringLiteral("789000000") + QString::fromLatin1(codigo)},
                    {"cod", QString::fromLatin1(codigo)},
                    {"desc", QString::fromUtf8(descricao)},
                    {"qtde", qtde},
                    {"preco", preco},
                    {"total", qtde * preco - desconto},
                    {"desconto", desconto},
                    {"status", QString::fromLatin1(status)}});
    }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // A fatal failure in the base SetUp only returns from that method, so without this test
        // the inserts below would run without a usable database.
        if (HasFatalFailure())
            return;
        // Two openings on day 1, supplies in cash and cheque, withdrawals in
        // both, reversals in both kinds, instalment receipts, and movements of
        // the days around the period.
        Caixa(kAntes, "08:00:00", "ABERTURA", "DINHEIRO", 999, kJose);
        // The two openings give an initial balance of 150 for everybody, 100 for José and 50 for
        // Maria.
        Caixa(kDia1, "08:00:00", "ABERTURA", "DINHEIRO", 100, kJose);
        Caixa(kDia1, "08:05:00", "ABERTURA", "DINHEIRO", 50, kMaria);
        Caixa(kDia1, "09:00:00", "SUPRIMENTO", "DINHEIRO", 30, kJose);
        Caixa(kDia1, "09:30:00", "SUPRIMENTO", "CHEQUE", 200, kMaria);
        // P1 is received in two parts, 60 by Maria here and 15 by José the day after, which lets
        // the tests check that an instalment is listed once but summed in full.
        Caixa(kDia1, "11:00:00", "PARCELA", "DINHEIRO", 60, kMaria, "P1");
        Caixa(kDia2, "10:00:00", "SANGRIA", "DINHEIRO", 40, kJose);
        Caixa(kDia2, "10:10:00", "SANGRIA", "CHEQUE", 25, kMaria);
        // Of the two reversals, the expected totals hold the 10 of this one; the 7 of the next
        // appears in none of them.
        Caixa(kDia2, "10:20:00", "ESTORNO", "CHEQUE", 10, kJose);
        Caixa(kDia2, "10:30:00", "ESTORNO", "DINHEIRO", 7, kJose);
        Caixa(kDia2, "11:00:00", "PARCELA", "CARTÃO DE DÉBITO", 45.5, kJose, "P2");
        Caixa(kDia2, "12:00:00", "PARCELA", "DINHEIRO", 15, kJose, "P1");
        // Maria's, and the one movement of that day: José sells on it but has no cash movement,
        // which is the case "vendas sem movimento" below.
        Caixa(kDepois, "09:00:00", "SANGRIA", "DINHEIRO", 888, kMaria);

        // 100426: José, cash and credit card, accepted by the SAT.
        Venda(1, "100426", kDia1, "F", "001", 80);
        Pagamento("100426", "01", 50);
        Pagamento("100426", "03", 30);
        Sat("100426", "6000", "V");
        // 100526: Maria, cash under the usual code and under a code without the
        // leading zero; refused by the SAT.
        Venda(2, "100526", kDia2, "F", "002", 42.3);
        Pagamento("100526", "01", 40);
        // Counts in the cash from sales (50 + 40 + 2.3 = 92.3) but not in the list by payment
        // form, which shows 90, nor in the sales total, which is the sum of that list.
        Pagamento("100526", "1", 2.3);
        Sat("100526", "7000", "V");
        // 100626: a sale whose COD_FUNC is nobody's; never in the totals.
        Venda(3, "100626", kDia2, "F", "999", 500);
        Pagamento("100626", "01", 500);
        Sat("100626", "6000", "V");
        // 100726: cancelled, Maria.
        Venda(4, "100726", kDia1, "C", "002", 33);
        // The payment is cancelled with the sale, so the 33 appears as cancelled sales and not as
        // cash.
        Pagamento("100726", "01", 33, "C");
        // 100826: José, debit card plus a cancelled payment line; its only
        // accepted SAT answer is a cancellation.
        Venda(5, "100826", kDia2, "F", "001", 20);
        Pagamento("100826", "04", 20);
        Pagamento("100826", "01", 5, "C");
        // Accepted but of type "C", so the 20 stays out of the SAT total, which is 80 + 10 = 90.
        Sat("100826", "6000", "C");
        // 100926: the day after, José.
        Venda(6, "100926", kDepois, "F", "001", 1000);
        Pagamento("100926", "01", 1000);
        Sat("100926", "6000", "V");
        // 1001026: José, cheque, two accepted answers for one sale.
        Venda(7, "1001026", kDia1, "F", "001", 10);
        Pagamento("1001026", "02", 10);
        // The sale must be added once: the SAT total would be 100 instead of 90 if each accepted
        // answer brought its 10.
        Sat("1001026", "6000", "V");
        Sat("1001026", "6000", "V");
    }

    TTotaisCaixa Totais(const QDate &inicial, const QDate &final, const QString &operador)
    {
        return CalculaTotaisCaixa(conexao->Conexao(), TFiltroCaixa{inicial, final, operador});
    }

    // There is one model for the whole fixture: each call replaces the rows of the one before, so
    // read a list fully before opening the next.
    QSqlQueryModel &Abre(const TConsultaCaixa &consulta)
    {
        consulta.Abre(m_modelo, conexao->Conexao());
        return m_modelo;
    }

    // One column of every row of the open list, as text.
    QStringList Coluna(const char *nome) const
    {
        // Values are compared as text: a whole amount reads "40", a broken one "45.5", and a null
        // becomes an empty string.
        QStringList valores;
        // On a driver that does not report the result size, QSqlQueryModel counts just the rows
        // fetched so far, 255 at first; the lists of these tests stay far below that.
        for (int i = 0; i < m_modelo.rowCount(); ++i)
            valores << m_modelo.record(i).value(QString::fromLatin1(nome)).toString();
        return valores;
    }

    QSqlQueryModel m_modelo;
};

// Writes a list as "DINHEIRO=90.00; CHEQUE=10.00". The order is kept, so comparing two such texts
// checks the order of the entries as well as their totals.
QString Lista(const QVector<TTotalizador> &lista)
{
    QStringList partes;
    for (const TTotalizador &t : lista)
        partes << t.DESCRICAO + QLatin1Char('=') + QString::number(t.TOTAL, 'f', 2);
    return partes.join(QStringLiteral("; "));
}

// One case of the totals test. The numbers are matched by position, so a new total needs a place
// in valores, in the list of names above it and in both arrays of the test.
struct TEsperado
{
    const char *nome;
    QString operador;
    QDate inicial, final;
    // False when the CAIXA table has no row for the period and operator; the other expected values
    // are then empty or zero, even if there were sales.
    bool comMovimento;
    const char *vendasPorForma;
    const char *recebimentosPorTipo;
    // SaldoInicial, TotalSuprimentos, SuprimentoDinheiro, SuprimentoCheque,
    // RetiradaDinheiro, RetiradaCheque, TotalEstorno, TotalRecebimentos,
    // RecebimentosDinheiro, VendasDinheiro, TotalVendas, TotalSAT,
    // VendasCanceladas, TotalDinheiro, TotalEntradas, TotalRetiradas, SaldoFinal
    double valores[17];
};

} // namespace

TEST_F(TotalizadoresCaixaTest, TotaisDoPeriodoPorOperador)
{
    // Entries are opening + supplies + receipts + sales, and the final balance is entries less
    // withdrawals: for everybody 150 + 230 + 120.5 + 150 = 650.5, less 75 = 575.5. Cash takes the
    // cash part of each: for José 50 + 100 + 30 + 15 - (40 + 10) = 145. It can be negative, as on
    // day 2 alone: 15 - 50 = -35. Both lists run from the largest total to the smallest.
    const TEsperado casos[] = {
        // Cash: 90 + 2,30 (code "1") + 150 + 30 + 75 - (40 + 10).
        {"todos", QStringLiteral("Todos"), kDia1, kDia2, true,
         "DINHEIRO=90.00; CARTÃO DE CRÉDITO=30.00; CARTÃO DE DÉBITO=20.00; CHEQUE=10.00",
         "DINHEIRO=75.00; CARTÃO DE DÉBITO=45.50",
         {150, 230, 30, 200, 40, 25, 10, 120.5, 75, 92.3, 150, 90, 33, 297.3, 650.5, 75, 575.5}},
        {"jose", kJose, kDia1, kDia2, true,
         "DINHEIRO=50.00; CARTÃO DE CRÉDITO=30.00; CARTÃO DE DÉBITO=20.00; CHEQUE=10.00",
         "CARTÃO DE DÉBITO=45.50; DINHEIRO=15.00",
         {100, 30, 30, 0, 40, 0, 10, 60.5, 15, 50, 110, 90, 0, 145, 300.5, 50, 250.5}},
        // The cheque supply raises supplies and entries, not the cash.
        {"maria", kMaria, kDia1, kDia2, true, "DINHEIRO=40.00", "DINHEIRO=60.00",
         {50, 200, 0, 200, 0, 25, 0, 60, 60, 42.3, 40, 0, 33, 152.3, 350, 25, 325}},
        // Day 2 alone: no opening, José's receipts and withdrawals.
        {"jose dia 2", kJose, kDia2, kDia2, true,
         "CARTÃO DE DÉBITO=20.00", "CARTÃO DE DÉBITO=45.50; DINHEIRO=15.00",
         {0, 0, 0, 0, 40, 0, 10, 60.5, 15, 0, 20, 0, 0, -35, 80.5, 50, 30.5}},
        // José sold on the day after but moved no cash then: all zero.
        {"vendas sem movimento", kJose, kDepois, kDepois, false, "", "",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"operador sem nada", QStringLiteral("FULANO"), kDia1, kDia2, false, "", "",
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const TEsperado &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The whole calculation runs once per case, and each field of its result is then checked
        // by itself.
        const TTotaisCaixa t = Totais(caso.inicial, caso.final, caso.operador);
        EXPECT_EQ(t.ComMovimento, caso.comMovimento);
        EXPECT_EQ(Lista(t.VendasPorForma), QString::fromUtf8(caso.vendasPorForma));
        EXPECT_EQ(Lista(t.RecebimentosPorTipo), QString::fromUtf8(caso.recebimentosPorTipo));
        // Same order as valores and as the names below; the three are read with one index.
        const double obtidos[17] = {t.SaldoInicial,      t.TotalSuprimentos,     t.SuprimentoDinheiro,
                                    t.SuprimentoCheque,  t.RetiradaDinheiro,     t.RetiradaCheque,
                                    t.TotalEstorno,      t.TotalRecebimentos,    t.RecebimentosDinheiro,
                                    t.VendasDinheiro,    t.TotalVendas,          t.TotalSAT,
                                    t.VendasCanceladas,  t.TotalDinheiro,        t.TotalEntradas,
                                    t.TotalRetiradas,    t.SaldoFinal};
        const char *const nomes[17] = {"SaldoInicial",      "TotalSuprimentos", "SuprimentoDinheiro",
                                       "SuprimentoCheque",  "RetiradaDinheiro", "RetiradaCheque",
                                       "TotalEstorno",      "TotalRecebimentos", "RecebimentosDinheiro",
                                       "VendasDinheiro",    "TotalVendas",      "TotalSAT",
                                       "VendasCanceladas",  "TotalDinheiro",    "TotalEntradas",
                                       "TotalRetiradas",    "SaldoFinal"};
        // EXPECT_DOUBLE_EQ allows the last few bits to differ, which sums such as 50 + 40 + 2.3
        // need; the name tells which total failed.
        for (int i = 0; i < 17; ++i)
            EXPECT_DOUBLE_EQ(obtidos[i], caso.valores[i]) << nomes[i];
    }
}

TEST_F(TotalizadoresCaixaTest, ListaDeVendasPorFormaIgualAosTotais)
{
    // The window may bind the list straight to a grid; it must say what the
    // totals say, without the payment under the unnamed code "1".
    for (const QString &operador : {QStringLiteral("Todos"), kJose, kMaria}) {
        SCOPED_TRACE(operador.toStdString());
        const TFiltroCaixa filtro{kDia1, kDia2, operador};
        // The list query is read row by row into the type the totals use, so both sides go through
        // the same Lista and differ only if order, names or amounts do.
        Abre(ConsultaVendasPorForma(filtro));
        QVector<TTotalizador> lista;
        for (int i = 0; i < m_modelo.rowCount(); ++i)
            lista.append({m_modelo.record(i).value("DESCRICAO").toString(),
                          m_modelo.record(i).value("TOTAL").toDouble()});
        EXPECT_EQ(Lista(lista), Lista(CalculaTotaisCaixa(conexao->Conexao(), filtro).VendasPorForma));
    }
}

TEST_F(TotalizadoresCaixaTest, MovimentosDoPeriodoMaisNovosPrimeiro)
{
    Abre(ConsultaMovimentosCaixa({kDia1, kDia2, QStringLiteral("Todos")}));
    // Five movements on day 1 and six on day 2. It is an ASSERT because first(), last() and
    // record(0) below need rows to read.
    ASSERT_EQ(m_modelo.rowCount(), 11);
    EXPECT_EQ(Coluna("TIPO_DOCUMENTO").first(), QStringLiteral("PARCELA"));
    EXPECT_EQ(Coluna("TIPO_DOCUMENTO").last(), QStringLiteral("ABERTURA"));
    // DATA_HORA joins the separate date and time columns of the movement; the newest one is the
    // receipt of P1 at noon on day 2.
    EXPECT_EQ(m_modelo.record(0).value("DATA_HORA").toDateTime(), QDateTime(kDia2, QTime(12, 0)));
    // SetUp stores the movements in order of time, so falling IDs mean newest first.
    QStringList ids = Coluna("ID");
    for (int i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i - 1].toInt(), ids[i].toInt());

    // Maria's four movements of the period; her withdrawal of the day after stays out.
    Abre(ConsultaMovimentosCaixa({kDia1, kDia2, kMaria}));
    EXPECT_EQ(Coluna("TIPO_DOCUMENTO"),
              QStringList({"SANGRIA", "PARCELA", "SUPRIMENTO", "ABERTURA"}));

    // Takes no period: it lists who has movements at all, each name once although José and Maria
    // have several.
    Abre(ConsultaOperadoresCaixa());
    EXPECT_EQ(Coluna("RESPONSAVEL"), QStringList({kJose, kMaria}));
}

TEST_F(TotalizadoresCaixaTest, VendasDetalhadasComLinhasEPagamentos)
{
    // Finished sales only; the longer number is the higher; the sale of nobody
    // shows with "Todos" only.
    Abre(ConsultaVendasDetalhadas({kDia1, kDia2, QStringLiteral("Todos")}));
    // Sorted by number and not by text or date: as text, descending, "1001026" would come last,
    // and it is a sale of day 1 listed before one of day 2. The cancelled 100726 and the later
    // 100926 are missing.
    EXPECT_EQ(Coluna("N_VENDA"), QStringList({"1001026", "100826", "100626", "100526", "100426"}));
    // The empty name belongs to 100626: its code matches no user, and the sale must still be
    // listed.
    EXPECT_EQ(Coluna("NOME"), QStringList({kJose, kJose, QString(), kMaria, kJose}));
    Abre(ConsultaVendasDetalhadas({kDia1, kDia2, kJose}));
    // Choosing an operator removes the sale of nobody along with Maria's.
    EXPECT_EQ(Coluna("N_VENDA"), QStringList({"1001026", "100826", "100426"}));

    Item("100426", 2, "2", "FEIJÃO", 1, 8);
    Item("100426", 1, "1", "ARROZ", 2, 20);
    Abre(ConsultaItensVenda(QStringLiteral("100426")));
    EXPECT_EQ(Coluna("DESC_PROD"), QStringList({"ARROZ", "FEIJÃO"}));
    EXPECT_EQ(Coluna("TOTAL_PROD"), QStringList({"40", "8"}));

    Abre(ConsultaPagamentosVenda(QStringLiteral("100426")));
    // The payment rows hold codes; the list must turn 01 and 03 into their descriptions.
    EXPECT_EQ(Coluna("DESCRICAO"), QStringList({"DINHEIRO", "CARTÃO DE CRÉDITO"}));
    EXPECT_EQ(Coluna("VALOR_PAGO"), QStringList({"50", "30"}));
}

TEST_F(TotalizadoresCaixaTest, ProdutosVendidosAgrupadosEFiltrados)
{
    // Adds up with José's other rice at the same price: quantity 2 + 1 = 3, discount 1 + 0.5 =
    // 1.5, total 39 + 19.5 = 58.5.
    Item("100426", 1, "1", "ARROZ", 2, 20, 1);   // José
    Item("100426", 2, "2", "FEIJÃO", 1, 8);
    Item("100426", 3, "1", "ARROZ", 9, 20, 0, "C"); // cancelled line
    Item("1001026", 1, "1", "ARROZ", 1, 20, 0.5);   // José, same product and price
    // The same product at 19 instead of 20; grouping without the price would merge it into the
    // 58.5.
    Item("100526", 1, "1", "ARROZ", 1, 19);        // Maria, other price: own row
    Item("100526", 2, "3", "MACARRÃO", 3, 4.5);
    Item("100626", 1, "2", "FEIJÃO", 10, 8);       // sale of nobody
    // The line itself is finished, so it is the status of the sale that must keep these 50 out.
    Item("100726", 1, "2", "FEIJÃO", 50, 8);       // cancelled sale
    Item("100926", 1, "3", "MACARRÃO", 70, 4.5);     // day after

    struct
    {
        QString operador;
        QStringList linhas; // DESC_PROD VAL_PROD QTDE DESCONTO TOTAL_PROD
    } const casos[] = {
        {QStringLiteral("Todos"),
         {"ARROZ 19 1 0 19", "ARROZ 20 3 1.5 58.5", "FEIJÃO 8 11 0 88", "MACARRÃO 4.5 3 0 13.5"}},
        {kJose, {"ARROZ 20 3 1.5 58.5", "FEIJÃO 8 1 0 8"}},
        {kMaria, {"ARROZ 19 1 0 19", "MACARRÃO 4.5 3 0 13.5"}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.operador.toStdString());
        Abre(ConsultaProdutosVendidos({kDia1, kDia2, caso.operador}));
        QStringList linhas;
        for (int i = 0; i < m_modelo.rowCount(); ++i) {
            const QSqlRecord r = m_modelo.record(i);
            // Five columns put into one text per row, which keeps the expected rows short; numbers
            // print without trailing zeros, as in "4.5 3 0 13.5".
            linhas << QStringList{r.value("DESC_PROD").toString(), r.value("VAL_PROD").toString(),
                                  r.value("QTDE").toString(), r.value("DESCONTO").toString(),
                                  r.value("TOTAL_PROD").toString()}
                          .join(' ');
        }
        // The order counts too: by description, then by price, so rice at 19 comes before rice at
        // 20.
        EXPECT_EQ(linhas, caso.linhas);
    }
}

TEST_F(TotalizadoresCaixaTest, ParcelasRecebidasEPagamentos)
{
    // The instalment numbers are those in N_DOCUMENTO of the movements from SetUp. P1 is worth 75,
    // the 60 and 15 received; P3 has no movement and must not be listed.
    ExecutaSQL("INSERT INTO PARCELA (ID, N_VENDA, N_PARCELA, VALOR_PARCELA, COD_CLIENTE, "
               "DATA_VENCIMENTO) VALUES (1, '100426', 'P1', 75, '001', '2026-04-10')");
    ExecutaSQL("INSERT INTO PARCELA (ID, N_VENDA, N_PARCELA, VALOR_PARCELA, COD_CLIENTE, "
               "DATA_VENCIMENTO) VALUES (2, '100426', 'P2', 45.5, '001', '2026-05-10')");
    ExecutaSQL("INSERT INTO PARCELA (ID, N_VENDA, N_PARCELA, VALOR_PARCELA, COD_CLIENTE, "
               "DATA_VENCIMENTO) VALUES (3, '100426', 'P3', 10, '001', '2026-06-10')");
    // Stores a payment of an instalment with date and time in one column, unlike the movements,
    // which keep them apart. No operator is stored with it.
    const auto pagamento = [](const char *parcela, double valor, const QDateTime &quando) {
        ExecutaSQL("INSERT INTO PAGAMENTO_PARCELA (N_PARCELA, FORMA_PAGAMENTO, VALOR_PAGO, "
                   "DATA_PAGAMENTO) VALUES (:p, '01', :v, :d)",
                   {{"p", QString::fromLatin1(parcela)}, {"v", valor}, {"d", quando}});
    };
    pagamento("P1", 60, QDateTime(kDia1, QTime(11, 0)));
    // A bound that compares with midnight at the start of the final day would lose this payment.
    pagamento("P1", 15, QDateTime(kDia2, QTime(23, 59, 30))); // late on the final day
    // Exactly midnight, so the end of the period must exclude the first instant of the next day.
    pagamento("P1", 5, QDateTime(kDepois, QTime(0, 0)));      // the day after

    // P1 has two receipts in the period and shows once, placed by the newest;
    // P3 has none.
    Abre(ConsultaParcelasRecebidas({kDia1, kDia2, QStringLiteral("Todos")}));
    // P2 has no payment row here and is listed all the same, so the list follows the cash
    // movements. P1 comes first because its newest movement is at 12:00 on day 2, an hour after
    // that of P2.
    EXPECT_EQ(Coluna("N_PARCELA"), QStringList({"P1", "P2"}));
    // The name comes from the client behind COD_CLIENTE; the test asks that one was found, not
    // which.
    EXPECT_FALSE(Coluna("NOME_RAZAO").first().isEmpty());
    // On day 1 Maria received the first part of P1, so it is listed for her although José received
    // the rest.
    Abre(ConsultaParcelasRecebidas({kDia1, kDia1, kMaria}));
    EXPECT_EQ(Coluna("N_PARCELA"), QStringList({"P1"}));
    Abre(ConsultaParcelasRecebidas({kDia1, kDia2, QStringLiteral("FULANO")}));
    EXPECT_EQ(m_modelo.rowCount(), 0);

    Abre(ConsultaPagamentosParcela(QStringLiteral("P1"), {kDia1, kDia2, QStringLiteral("Todos")}));
    // Newest first, and without the 5 paid at midnight after the period.
    EXPECT_EQ(Coluna("VALOR_PAGO"), QStringList({"15", "60"}));
    EXPECT_EQ(Coluna("DESCRICAO"), QStringList({"DINHEIRO", "DINHEIRO"}));

    Abre(ConsultaRecebimentosPorTipo({kDia1, kDia2, QStringLiteral("Todos")}));
    EXPECT_EQ(Coluna("DESCRICAO"), QStringList({"DINHEIRO", "CARTÃO DE DÉBITO"}));
    // Taken from the movements: 60 + 15 in cash, and the 45.5 of P2, which is known only there.
    // These are the receipts by type that the totals test expects for everybody.
    EXPECT_EQ(Coluna("TOTAL"), QStringList({"75", "45.5"}));
}

TEST_F(TotalizadoresCaixaTest, LogDeOrcamentos)
{
    // The user ID is the same in every row, so a filter by operator can only work through the name
    // in USUARIO.
    const auto log = [](const QDate &data, const char *hora, const char *acao, const QString &usuario) {
        ExecutaSQL("INSERT INTO LOG (ID_USUARIO, USUARIO, ACAO, ID_REGISTRO, DATA, HORA) "
                   "VALUES ('1', :u, :a, '7', :d, :h)",
                   {{"u", usuario},
                    {"a", QString::fromUtf8(acao)},
                    {"d", data},
                    {"h", QTime::fromString(QString::fromLatin1(hora), QStringLiteral("hh:mm:ss"))}});
    };
    log(kDia1, "09:00:00", "ORÇAMENTO - INCLUSÃO", kJose);
    log(kDia2, "08:00:00", "ORÇAMENTO - IMPRESSÃO", kMaria);
    // The newest quote entry of the period, an hour after Maria's, so the lists below must start
    // with it.
    log(kDia2, "09:00:00", "ORÇAMENTO - EXCLUSÃO", kJose);
    log(kDia2, "10:00:00", "CAIXA - ABERTURA DE CAIXA", kJose); // not a quote
    log(kDia2, "11:00:00", "VENDA - ORÇAMENTO IMPORTADO", kJose); // "OR" not at the start
    log(kDepois, "09:00:00", "ORÇAMENTO - INCLUSÃO", kJose);

    Abre(ConsultaLogOrcamentos({kDia1, kDia2, QStringLiteral("Todos")}));
    // Newest first by date and then time; the entry of the day after is left out although its
    // action fits.
    EXPECT_EQ(Coluna("ACAO"), QStringList({"ORÇAMENTO - EXCLUSÃO", "ORÇAMENTO - IMPRESSÃO",
                                           "ORÇAMENTO - INCLUSÃO"}));
    Abre(ConsultaLogOrcamentos({kDia1, kDia2, kJose}));
    // Maria's printing disappears and the order of José's two entries stays.
    EXPECT_EQ(Coluna("ACAO"), QStringList({"ORÇAMENTO - EXCLUSÃO", "ORÇAMENTO - INCLUSÃO"}));
}

TEST_F(TotalizadoresCaixaTest, ErroDoBancoViraEErroBanco)
{
    // A table the statement needs is gone: the database's text comes through.
    ExecutaSQL("DROP TABLE USUARIO");
    // Another exception type would not be caught here and would fail the test by itself. FAIL()
    // reports and leaves the test, so a missing exception cannot pass unnoticed.
    try {
        // This period has cash movements, so the calculation goes on to the statements that need
        // USUARIO and fails there; the result is not used.
        Totais(kDia1, kDia2, QStringLiteral("Todos"));
        FAIL() << "no error";
    } catch (const EErroBanco &e) {
        // The name of the missing table can only come from the database's own text, which shows
        // that Mensagem() carries it.
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("USUARIO"))) << e.Mensagem().toStdString();
    }
    // Without any movement nothing past the CAIXA rows is read.
    EXPECT_FALSE(Totais(kDepois.addDays(1), kDepois.addDays(1), QStringLiteral("Todos")).ComMovimento);
}
