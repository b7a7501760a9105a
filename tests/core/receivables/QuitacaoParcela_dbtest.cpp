// Payments on instalments against a real database: the rows a payment writes
// (payment, instalment totals, cash movement), partial and spread payments with
// the paid sweep, a deleted payment taking away only its own cash movement, a
// failure half-way leaving nothing, and the cash totals agreeing with the rows.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/cash/TotalizadoresCaixa.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/ModelosReceber.h"
#include "core/receivables/QuitacaoParcela.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives payments through the same functions from start to end: a sale is inserted, its
// instalments are looked up by search, a payment is recorded on them, and the tables are read
// back. Three places must stay in step after each payment or deletion: the payment rows, the paid
// amount and status on the instalment, and the cash movements. The helpers insert sales, build
// payments and read an instalment's state, and a shared check compares cash totals with payment
// rows. Sales within a test share the tables, so the expected totals add up across them.
const QDateTime kAgora(QDate(2026, 3, 2), QTime(10, 15, 0));
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA");

class QuitacaoParcelaTest : public TTesteBanco
{
protected:
    QuitacaoParcelaTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // Must precede the payments, so that code asking the application clock for the time gets
        // the fixed one. Qt's own currentDate() is not affected.
        DefinirRelogio(kAgora);
        modulo = std::make_unique<Tdm>();
        // The code is what the payment row stores in FORMA_PAGAMENTO; the description appears in
        // TIPO_ENTRADA_SAIDA of the cash movement.
        dinheiro = {QStringLiteral("01"), QStringLiteral("DINHEIRO")};
        debito = {QStringLiteral("04"), QStringLiteral("CARTÃO DE DÉBITO")};
    }
    void TearDown() override
    {
        // Undoes the fixed time from SetUp with an empty value. The clock is set through a free
        // function and is not tied to the life of this fixture.
        DefinirRelogio({});
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // A store-credit sale of `valores.size()` instalments for `cliente`, due
    // monthly from `primeiro`; codes k + "1" + "26" + id, as the till makes them.
    static void Venda(int id, const QString &cliente, const QVector<double> &valores,
                      const QDate &primeiro)
    {
        const QString numero = QString::number(id);
        ExecutaSQL(QStringLiteral("INSERT INTO VENDA (N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, "
                                  "SUB_TOTAL, CREDITO_LOJA) VALUES (:n, :c, :d, 0, 0, 0)"),
                   {{"n", numero}, {"c", cliente}, {"d", primeiro.addMonths(-1)}});
        // k starts at 1 as in the stored ID_PARCELA, hence valores[k - 1] and k - 1 months after
        // the first date. VALOR_PAGO and STATUS are left out, so a new instalment takes the
        // table's own values, which the tests expect to read as nothing paid and "A".
        for (int k = 1; k <= valores.size(); ++k)
            ExecutaSQL(QStringLiteral(
                           "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, "
                           "VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, EAN13) VALUES (:v, "
                           ":p, :k, :t, :valor, :venc, :c, :ean)"),
                       {{"v", numero},
                        {"p", Codigo(k, id)},
                        {"k", k},
                        {"t", int(valores.size())},
                        {"valor", valores[k - 1]},
                        {"venc", primeiro.addMonths(k - 1)},
                        {"c", cliente},
                        {"ean", QStringLiteral("1%1").arg(Codigo(k, id).toLongLong(), 11, 10,
                                                          QLatin1Char('0'))
                                    + QLatin1Char('0')}});
    }
    // Instalment 1 of sale 7 gives 11267. The insert and the lookups share this function, so both
    // change together.
    static QString Codigo(int k, int venda)
    {
        return QString::number(k) + QStringLiteral("126") + QString::number(venda);
    }

    // The listed row of instalment `codigo`, as the window marks it.
    static TParcela Marcada(const QString &codigo)
    {
        // Reads the database again on each call, so a second payment on the same instalment starts
        // from what the first one left. The search by code can return other instalments as well,
        // hence the exact comparison in the loop.
        TPesquisaParcelas p;
        p.Filtro = frCodigoParcela;
        p.Texto = codigo;
        for (const TLinhaReceber &l : PesquisaParcelas(p, kAgora.date()))
            if (l.N_PARCELA == codigo)
                return ParcelaDaLinha(l);
        // ADD_FAILURE records the failure and goes on, which works in a function that returns a
        // value; the fatal macros need a void one. The caller then gets an empty instalment.
        ADD_FAILURE() << "instalment " << codigo.toStdString() << " not listed";
        return {};
    }

    // The amount is the whole sum handed over, interest included: 34.39 with 1.05 of interest
    // settles an instalment of 33.34.
    TPagamentoParcelas Pagamento(double valor, const TFormaPagamento &forma, double desconto = 0,
                                 double juros = 0) const
    {
        TPagamentoParcelas p;
        p.Forma = forma;
        p.Valor = valor;
        p.Desconto = desconto;
        p.Juros = juros;
        p.DataPagamento = kAgora;
        p.Observacao = QStringLiteral("balcão");
        return p;
    }

    struct TEstado
    {
        double pago = 0, desconto = 0, acrescimo = 0;
        QString status;
        bool comData = false;
    };
    // Reads the row straight from the table and not through the search, so the checks do not
    // depend on the query code.
    static TEstado Estado(const QString &codigo)
    {
        TConsulta c(QStringLiteral("SELECT VALOR_PAGO, VALOR_DESCONTO, VALOR_ACRESCIMO, STATUS, "
                                   "DATA_HORA_PAGAMENTO FROM PARCELA WHERE N_PARCELA = :p"));
        c.Param(QStringLiteral("p"), codigo).Executa();
        // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(c.Proximo());
        return {c.Campo(0).toDouble(), c.Campo(1).toDouble(), c.Campo(2).toDouble(),
                c.Campo(3).toString(), !c.Campo(4).isNull()};
    }
    static double Soma(const QString &sql) { return ConsultaValor(sql).toDouble(); }
    // The cash totals of today agree with the rows behind them.
    static void TotaisConferem(double esperado)
    {
        // Uses the real current day, not kAgora, so the cash rows must carry the real day to be
        // counted. The last check joins on ID_CAIXA and cannot run once a test has dropped that
        // column; its LEFT JOIN keeps payments with no movement, so they count as errors too.
        TFiltroCaixa filtro{QDate::currentDate(), QDate::currentDate()};
        const TTotaisCaixa t = CalculaTotaisCaixa(dmConexao().Conexao(), filtro);
        EXPECT_DOUBLE_EQ(t.TotalRecebimentos, esperado);
        // Sums the whole table, so the expected amount covers all sales of the test. COALESCE
        // turns the null sum of an empty table into zero.
        EXPECT_DOUBLE_EQ(Soma(QStringLiteral("SELECT COALESCE(SUM(VALOR_PAGAMENTO), 0) FROM CAIXA "
                                             "WHERE TIPO_DOCUMENTO = 'PARCELA'")),
                         esperado);
        EXPECT_DOUBLE_EQ(Soma(QStringLiteral("SELECT COALESCE(SUM(VALOR_PAGO), 0) FROM "
                                             "PAGAMENTO_PARCELA")),
                         esperado);
        // Each payment owns one movement of its amount.
        EXPECT_EQ(
            ConsultaValor(
                QStringLiteral("SELECT COUNT(*) FROM PAGAMENTO_PARCELA PG LEFT JOIN CAIXA C ON "
                               "C.ID = PG.ID_CAIXA WHERE C.ID IS NULL OR C.VALOR_PAGAMENTO <> "
                               "PG.VALOR_PAGO OR C.N_DOCUMENTO <> PG.N_PARCELA"))
                .toInt(),
            0);
    }

    // Created after the base SetUp and released before the base TearDown, so it lives strictly
    // inside the base fixture's setup.
    std::unique_ptr<Tdm> modulo;
    TFormaPagamento dinheiro, debito;
};

} // namespace

TEST_F(QuitacaoParcelaTest, UmPagamentoGravaALinhaOsTotaisDaParcelaEOMovimentoDeCaixa)
{
    Venda(7, QStringLiteral("1004"), {33.34, 33.33, 33.33}, QDate(2026, 2, 27));
    // 33.34 plus 1.05 of interest is exactly the 34.39 paid, so the instalment closes, and its
    // VALOR_PAGO holds the full 34.39 with the interest in it.
    GravaPagamentoParcelas({Marcada(Codigo(1, 7))}, Pagamento(34.39, dinheiro, 0, 1.05), kMaria);

    TConsulta pg(
        QStringLiteral("SELECT N_PARCELA, FORMA_PAGAMENTO, VALOR_PAGO, NUMERO_CAIXA, "
                       "DATA_PAGAMENTO, OBSERVACAO, STATUS, ID_CAIXA FROM PAGAMENTO_PARCELA"));
    pg.Executa();
    ASSERT_TRUE(pg.Proximo());
    EXPECT_EQ(pg.Campo(0).toString(), Codigo(1, 7));
    EXPECT_EQ(pg.Campo(1).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(pg.Campo(2).toDouble(), 34.39);
    EXPECT_EQ(pg.Campo(3).toInt(), 1);
    EXPECT_EQ(pg.Campo(4).toDateTime(), kAgora);
    EXPECT_EQ(pg.Campo(5).toString(), QStringLiteral("balcão"));
    EXPECT_EQ(pg.Campo(6).toString(), QStringLiteral("F"));
    // Read before the next Proximo(), which moves the cursor off this row. The id leads to the
    // movement checked below.
    const int idCaixa = pg.Campo(7).toInt();
    // No second row: one instalment paid once gives one payment.
    EXPECT_FALSE(pg.Proximo());

    const TEstado e = Estado(Codigo(1, 7));
    EXPECT_EQ(e.status, QStringLiteral("F"));
    EXPECT_TRUE(e.comData);
    EXPECT_DOUBLE_EQ(e.pago, 34.39);
    EXPECT_DOUBLE_EQ(e.acrescimo, 1.05);
    // The payment must not touch the other instalments of the sale.
    EXPECT_EQ(Estado(Codigo(2, 7)).status, QStringLiteral("A"));

    TConsulta caixa(
        QStringLiteral("SELECT VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, "
                       "OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA FROM CAIXA WHERE ID = :id"));
    caixa.Param(QStringLiteral("id"), idCaixa).Executa();
    ASSERT_TRUE(caixa.Proximo());
    EXPECT_DOUBLE_EQ(caixa.Campo(0).toDouble(), 34.39);
    EXPECT_EQ(caixa.Campo(1).toString(), Codigo(1, 7));
    EXPECT_EQ(caixa.Campo(2).toString(), QStringLiteral("PARCELA"));
    EXPECT_EQ(caixa.Campo(3).toString(), kMaria);
    EXPECT_EQ(caixa.Campo(4).toString(), QStringLiteral("VENDA 7 (PARCELA - 1/3)"));
    EXPECT_EQ(caixa.Campo(5).toString(), QStringLiteral("1"));
    EXPECT_EQ(caixa.Campo(6).toString(), QStringLiteral("DINHEIRO"));

    TotaisConferem(34.39);
    const TTotaisCaixa t =
        CalculaTotaisCaixa(dmConexao().Conexao(), {QDate::currentDate(), QDate::currentDate()});
    EXPECT_DOUBLE_EQ(t.RecebimentosDinheiro, 34.39);
    ASSERT_EQ(t.RecebimentosPorTipo.size(), 1);
}

TEST_F(QuitacaoParcelaTest, ParcialDepoisORestoEmVariasParcelasQuitaPelaVarredura)
{
    Venda(8, QStringLiteral("1004"), {50, 50, 50}, QDate(2026, 3, 10));
    // 20 of 50 leaves the instalment open, and the payment date on it stays empty until it is
    // closed.
    GravaPagamentoParcelas({Marcada(Codigo(1, 8))}, Pagamento(20, dinheiro), kMaria);
    TEstado e = Estado(Codigo(1, 8));
    EXPECT_EQ(e.status, QStringLiteral("A"));
    EXPECT_FALSE(e.comData);
    EXPECT_DOUBLE_EQ(e.pago, 20);

    // The rest of the first and the whole second, by card: the first is not
    // paid "in full" by this payment, so the sweep marks it.
    GravaPagamentoParcelas({Marcada(Codigo(2, 8)), Marcada(Codigo(1, 8))}, Pagamento(80, debito),
                           kMaria);
    for (int k : {1, 2}) {
        e = Estado(Codigo(k, 8));
        EXPECT_EQ(e.status, QStringLiteral("F")) << k;
        EXPECT_TRUE(e.comData) << k;
        // The first reaches 50 as 20 + 30, the second in one payment of 50; together the two
        // payments make the 100 checked below.
        EXPECT_DOUBLE_EQ(e.pago, 50) << k;
    }
    EXPECT_EQ(Estado(Codigo(3, 8)).status, QStringLiteral("A"));
    TotaisConferem(100);

    // A spread smaller than what the first owes: a partial payment on it, and
    // only the shares of discount and interest on the later one.
    Venda(9, QStringLiteral("1004"), {40, 40}, QDate(2026, 3, 10));
    // The 10 goes entirely to the first instalment, which owes 40. The discount of 2 and the
    // interest of 4 are split between the two equal instalments, 1 and 2 each.
    GravaPagamentoParcelas({Marcada(Codigo(1, 9)), Marcada(Codigo(2, 9))},
                           Pagamento(10, dinheiro, 2, 4), kMaria);
    e = Estado(Codigo(1, 9));
    EXPECT_DOUBLE_EQ(e.pago, 10);
    EXPECT_DOUBLE_EQ(e.desconto, 1);
    EXPECT_DOUBLE_EQ(e.acrescimo, 2);
    e = Estado(Codigo(2, 9));
    EXPECT_DOUBLE_EQ(e.pago, 0);
    EXPECT_DOUBLE_EQ(e.desconto, 1);
    EXPECT_DOUBLE_EQ(e.acrescimo, 2);
    // An instalment that receives no money gets no payment row, even though its discount and
    // interest changed.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTO_PARCELA WHERE N_PARCELA "
                                           "= :p"),
                            {{"p", Codigo(2, 9)}})
                  .toInt(),
              0);
    // The 100 from sale 8 plus the 10 just paid.
    TotaisConferem(110);
}

TEST_F(QuitacaoParcelaTest, PagamentoExcluidoReabreAParcelaETiraSoOSeuMovimento)
{
    Venda(10, QStringLiteral("1004"), {60, 60}, QDate(2026, 3, 10));
    const QString codigo = Codigo(1, 10);
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(25, dinheiro), kMaria);
    // 25 + 35 = 60 closes the instalment. The different amounts and forms let the test tell later
    // which payment and which movement was removed.
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(35, debito), kMaria);
    ASSERT_EQ(Estado(codigo).status, QStringLiteral("F"));
    TotaisConferem(60);

    std::vector<TPagamentoParcela> pagamentos = PagamentosParcela(codigo);
    ASSERT_EQ(pagamentos.size(), 2u);
    // Picks the payment by amount, so the test does not depend on the order of the list. Comparing
    // doubles with == is fine here because 35 is represented exactly.
    const auto segundo =
        std::find_if(pagamentos.begin(), pagamentos.end(),
                     [](const TPagamentoParcela &p) { return p.VALOR_PAGO == 35; });
    // Must be an ASSERT: going on would dereference the end iterator.
    ASSERT_NE(segundo, pagamentos.end());
    EXPECT_EQ(segundo->DESCRICAO, QStringLiteral("CARTÃO DE DÉBITO"));
    ExcluiPagamentoParcela(segundo->ID);

    // Back to the state after the first payment: 60 - 35 = 25 paid, open again and with the date
    // cleared.
    TEstado e = Estado(codigo);
    EXPECT_EQ(e.status, QStringLiteral("A"));
    EXPECT_FALSE(e.comData);
    EXPECT_DOUBLE_EQ(e.pago, 25);
    TotaisConferem(25);
    // Only one movement is left, and it must be the cash one; the card movement went with its
    // payment.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT TIPO_ENTRADA_SAIDA FROM CAIXA WHERE "
                                           "TIPO_DOCUMENTO = 'PARCELA'"))
                  .toString(),
              QStringLiteral("DINHEIRO"));

    // Paid again: the instalment is closed and the totals follow.
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(35, dinheiro), kMaria);
    EXPECT_EQ(Estado(codigo).status, QStringLiteral("F"));
    TotaisConferem(60);

    // Deleting the only payment of a paid instalment opens it with nothing paid.
    const QString outra = Codigo(2, 10);
    GravaPagamentoParcelas({Marcada(outra)}, Pagamento(60, dinheiro), kMaria);
    ExcluiPagamentoParcela(PagamentosParcela(outra).front().ID);
    e = Estado(outra);
    EXPECT_EQ(e.status, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(e.pago, 0);
    // What remains is the 60 paid on the first instalment, untouched by the deletion on the
    // second.
    TotaisConferem(60);
}

TEST_F(QuitacaoParcelaTest, PagamentoSemLigacaoAoCaixaLevaOMovimentoDaMesmaParcelaEValor)
{
    // A payment written before payments knew their movement: two identical
    // movements of that instalment, one already owned by a linked payment.
    Venda(11, QStringLiteral("1004"), {40}, QDate(2026, 3, 10));
    const QString codigo = Codigo(1, 11);
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(20, dinheiro), kMaria);
    // Adds a movement with the same instalment and amount as the one the payment above created, so
    // those two values alone cannot tell them apart.
    ExecutaSQL(
        QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(20, :p, 'PARCELA', 'X', '', 1, 'DINHEIRO')"),
        {{"p", codigo}});
    ExecutaSQL(
        QStringLiteral("INSERT INTO PAGAMENTO_PARCELA (N_PARCELA, FORMA_PAGAMENTO, VALOR_PAGO, "
                       "NUMERO_CAIXA, DATA_PAGAMENTO, STATUS) VALUES (:p, '01', 20, 1, "
                       "CURRENT_TIMESTAMP, 'F')"),
        {{"p", codigo}});
    // Brings the instalment to the 40 that two payments of 20 make, since the second was inserted
    // by hand.
    ExecutaSQL(
        QStringLiteral("UPDATE PARCELA SET VALOR_PAGO = 40, STATUS = 'F' WHERE N_PARCELA = :p"),
        {{"p", codigo}});
    // The payment without a link is the one inserted by hand; the other got its ID_CAIXA when it
    // was recorded.
    const int antigo =
        ConsultaValor(QStringLiteral("SELECT ID FROM PAGAMENTO_PARCELA WHERE ID_CAIXA "
                                     "IS NULL"))
            .toInt();
    ExcluiPagamentoParcela(antigo);
    // The sums alone would be 20 whichever movement went. The join in this check is what shows
    // that the linked payment still has its own.
    TotaisConferem(20);
}

TEST_F(QuitacaoParcelaTest, BancoAnteriorALigacaoAoCaixaPagaEExclui)
{
    // A database made before payments kept their cash row.
    ExecutaSQL(QStringLiteral("ALTER TABLE PAGAMENTO_PARCELA DROP ID_CAIXA"));
    Venda(13, QStringLiteral("1004"), {50}, QDate(2026, 3, 10));
    const QString codigo = Codigo(1, 13);
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(20, dinheiro), kMaria);
    // 20 and 30 differ on purpose: with no link, the movement to remove has to be found by
    // instalment and amount.
    GravaPagamentoParcelas({Marcada(codigo)}, Pagamento(30, debito), kMaria);
    EXPECT_EQ(Estado(codigo).status, QStringLiteral("F"));
    const auto pagamentos = PagamentosParcela(codigo);
    ASSERT_EQ(pagamentos.size(), 2u);
    const auto cartao = std::find_if(pagamentos.begin(), pagamentos.end(),
                                     [](const TPagamentoParcela &p) { return p.VALOR_PAGO == 30; });
    ExcluiPagamentoParcela(cartao->ID);
    EXPECT_EQ(Estado(codigo).status, QStringLiteral("A"));
    // Queries the cash table directly, because TotaisConferem joins on the dropped column.
    EXPECT_DOUBLE_EQ(Soma(QStringLiteral("SELECT SUM(VALOR_PAGAMENTO) FROM CAIXA WHERE "
                                         "TIPO_DOCUMENTO = 'PARCELA'")),
                     20);
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT TIPO_ENTRADA_SAIDA FROM CAIXA WHERE "
                                           "TIPO_DOCUMENTO = 'PARCELA'"))
                  .toString(),
              QStringLiteral("DINHEIRO"));
}

TEST_F(QuitacaoParcelaTest, FalhaNoMeioDoPagamentoNaoDeixaNada)
{
    Venda(12, QStringLiteral("1004"), {30, 30, 30}, QDate(2026, 3, 10));
    // Recorded before the trigger exists, so it succeeds on its own and must survive the failure
    // below.
    GravaPagamentoParcelas({Marcada(Codigo(3, 12))}, Pagamento(10, dinheiro), kMaria);
    // The database refuses the payment row of the second instalment.
    ExecutaSQL(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // The exception has to exist before the trigger that raises it. The code is put into the text
    // with arg() because a CREATE TRIGGER statement takes no bound parameters.
    ExecutaSQL(
        QStringLiteral("CREATE TRIGGER TR_TESTE FOR PAGAMENTO_PARCELA BEFORE INSERT AS BEGIN "
                       "IF (NEW.N_PARCELA = '%1') THEN EXCEPTION E_TESTE; END")
            .arg(Codigo(2, 12)));
    // 80 is exactly what the three owe, 30 + 30 + 20, so the refused second instalment has a share
    // to write. The error must reach the caller as EErroBanco.
    EXPECT_THROW(GravaPagamentoParcelas(
                     {Marcada(Codigo(1, 12)), Marcada(Codigo(2, 12)), Marcada(Codigo(3, 12))},
                     Pagamento(80, dinheiro), kMaria),
                 EErroBanco);
    // The first instalment was not refused itself, so zero paid on it shows that the payment is
    // written as a whole or not at all.
    for (int k : {1, 2})
        EXPECT_DOUBLE_EQ(Estado(Codigo(k, 12)).pago, 0) << k;
    EXPECT_DOUBLE_EQ(Estado(Codigo(3, 12)).pago, 10);
    // Only the earlier 10 is left, in the cash movements and in the payment rows alike.
    TotaisConferem(10);
}

TEST_F(QuitacaoParcelaTest, TaxaDeJurosLidaDaConfiguracao)
{
    // The setting is text with a decimal comma, so "0,35" must read as 0.35. Text that is not a
    // number gives a rate of zero and no error.
    const std::pair<const char *, double> casos[] = {
        {"0,35", 0.35}, {"1,5", 1.5}, {"0,00", 0}, {"abc", 0}, {"", 0}};
    for (const auto &[texto, taxa] : casos) {
        // Each rate is written through the module and read back at once, so TaxaJurosPorDia must
        // see a changed setting on its next call.
        modulo->Grava(Chaves::Geral::VALOR_JUROS_POR_DIA, QString::fromUtf8(texto));
        EXPECT_DOUBLE_EQ(TaxaJurosPorDia(), taxa) << texto;
    }
}
