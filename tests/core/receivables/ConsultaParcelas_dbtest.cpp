// What the receivables window reads, against a real database: the search by
// each filter and status, with and without the due-date range; the three
// totals, which keep to the range even when the list does not; a customer's
// balance; marking; and the instalments falling due today.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/ModelosReceber.h"

#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

// Runs the receivables queries over one fixed set of sales and compares the codes, their order and
// the sums. SetUp inserts three sales with their instalments, and the tests pass a fixed "today"
// to the queries, so lateness does not depend on the day of the run. The expected figures are
// worked out by hand from those rows, so changing one row in SetUp alters the results of several
// tests. The marking test also feeds the listed rows into the model and a selection that keeps the
// running total.
const QDate kHoje(2026, 3, 2);

class ConsultaParcelasTest : public TTesteBanco
{
protected:
    // Set in the constructor so that it is in place before SetUp runs. No customer is inserted
    // here: 1002 to 1004, their names and the credit of 300 must already be in the database.
    ConsultaParcelasTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        // 501: ANA (1002), two instalments, the first paid; 502: MÁRCIA (1004),
        // one late, one due today, one far ahead; 503: JOÃO (1003), cancelled.
        Venda(QStringLiteral("501"), QStringLiteral("1002"));
        Parcela(QStringLiteral("501"), QStringLiteral("11501"), 1, 2, 100, QDate(2026, 2, 1), 100,
                "F");
        Parcela(QStringLiteral("501"), QStringLiteral("21501"), 2, 2, 100, QDate(2026, 3, 1), 30,
                "A");
        Venda(QStringLiteral("502"), QStringLiteral("1004"));
        Parcela(QStringLiteral("502"), QStringLiteral("11502"), 1, 3, 40, QDate(2026, 2, 20), 0,
                "A");
        // Partly paid: 40 less 10 leaves 30, the amount the totals, the marking and the due-today
        // tests count for it.
        Parcela(QStringLiteral("502"), QStringLiteral("21502"), 2, 3, 40, kHoje, 10, "A");
        Parcela(QStringLiteral("502"), QStringLiteral("31502"), 3, 3, 40, QDate(2026, 9, 20), 0,
                "A");
        Venda(QStringLiteral("503"), QStringLiteral("1003"));
        // Due today like 21502, so only the status "C" can keep it out of the day's list.
        Parcela(QStringLiteral("503"), QStringLiteral("11503"), 1, 1, 70, kHoje, 0, "C");
    }
    void TearDown() override
    {
        // Fixture members are destroyed only after TearDown returns, so the module is released by
        // hand before the base class undoes its own setup.
        modulo.reset();
        TTesteBanco::TearDown();
    }

    static void Venda(const QString &numero, const QString &cliente)
    {
        ExecutaSQL(
            QStringLiteral("INSERT INTO VENDA (N_VENDA, COD_CLI, DATA_VENDA) VALUES (:n, :c, "
                           "'2026-01-10')"),
            {{"n", numero}, {"c", cliente}});
    }
    // Inserts through a SELECT on the sale, which supplies the customer. The sale must exist
    // first: without it the SELECT yields no row and nothing is inserted, with no error. The
    // barcode is "1", the code padded to 11 digits and "7", so 21502 gives 1000000215027.
    static void Parcela(const QString &venda, const QString &codigo, int k, int n, double valor,
                        const QDate &vencimento, double pago, const char *status)
    {
        ExecutaSQL(
            QStringLiteral("INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, "
                           "VALOR_PARCELA, VALOR_PAGO, DATA_VENCIMENTO, STATUS, COD_CLIENTE, "
                           "EAN13) SELECT :v, :p, :k, :n, :valor, :pago, :venc, :s, COD_CLI, "
                           ":ean FROM VENDA WHERE N_VENDA = :v2"),
            {{"v", venda},
             {"p", codigo},
             {"k", k},
             {"n", n},
             {"valor", valor},
             {"pago", pago},
             {"venc", vencimento},
             {"s", QString::fromLatin1(status)},
             {"ean",
              QStringLiteral("1") + codigo.rightJustified(11, QLatin1Char('0')) + QLatin1Char('7')},
             {"v2", venda}});
    }

    // Keeps the order of the result, so comparing the lists checks the sorting as well as the
    // rows.
    static QStringList Codigos(const TPesquisaParcelas &p)
    {
        QStringList codigos;
        for (const TLinhaReceber &l : PesquisaParcelas(p, kHoje))
            codigos << l.N_PARCELA;
        return codigos;
    }

    // Fills the range from 31 January to 1 April 2026 but leaves UsarDataVencimento alone. The
    // list ignores the dates until a test turns that on; the totals use them at once.
    static TPesquisaParcelas Pesquisa(TFiltroParcela filtro, const QString &texto,
                                      TStatusPesquisaParcela status = TStatusPesquisaParcela::Todas)
    {
        TPesquisaParcelas p;
        p.Filtro = filtro;
        p.Texto = texto;
        p.Status = status;
        p.Inicio = kHoje.addDays(-30);
        p.Fim = kHoje.addDays(30);
        return p;
    }

    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(ConsultaParcelasTest, PesquisaPorFiltroStatusEDatas)
{
    using S = TStatusPesquisaParcela;
    struct Caso
    {
        const char *nome;
        TPesquisaParcelas pesquisa;
        QStringList codigos;
    };
    TPesquisaParcelas comDatas = Pesquisa(frCliente, QString());
    comDatas.UsarDataVencimento = true;
    // The later start drops 11501, due on 1 February, and the end on 1 April drops 31502.
    comDatas.Inicio = QDate(2026, 2, 10);
    // The barcode case uses the one of 21502, yet 21501 is expected too: its barcode differs only
    // in the twelfth digit.
    const Caso casos[] = {
        {"todas, a venda mais nova primeiro; a cancelada nunca",
         Pesquisa(frCliente, QString()),
         {"11502", "21502", "31502", "11501", "21501"}},
        {"cliente", Pesquisa(frCliente, QStringLiteral("MÁRCIA")), {"11502", "21502", "31502"}},
        {"cliente com aspas e curinga é texto",
         Pesquisa(frCliente, QStringLiteral("D'OLIVEIRA")),
         {}},
        {"número da venda", Pesquisa(frNumeroVenda, QStringLiteral("501")), {"11501", "21501"}},
        {"código da parcela",
         Pesquisa(frCodigoParcela, QStringLiteral("2150")),
         {"21502", "21501"}},
        {"código de barras de 13 lidos do carnê",
         Pesquisa(frCodigoBarras, QStringLiteral("1000000215027")),
         {"21502", "21501"}},
        {"código de barras de outro tamanho lista todas com código",
         Pesquisa(frCodigoBarras, QStringLiteral("215")),
         {"11502", "21502", "31502", "11501", "21501"}},
        {"em aberto",
         Pesquisa(frCliente, QString(), S::EmAberto),
         {"11502", "21502", "31502", "21501"}},
        {"pago", Pesquisa(frCliente, QString(), S::Pago), {"11501"}},
        {"atrasado: aberto e vencido antes de hoje",
         Pesquisa(frCliente, QString(), S::Atrasado),
         {"11502", "21501"}},
        {"com as datas de vencimento", comDatas, {"11502", "21502", "21501"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Codigos(c.pesquisa), c.codigos);
    }

    const std::vector<TLinhaReceber> linhas =
        PesquisaParcelas(Pesquisa(frCliente, QString()), kHoje);
    // Ends the test when the count is wrong, as the indexes below would read past the end.
    ASSERT_EQ(linhas.size(), 5u);
    EXPECT_EQ(linhas[0].DIAS_ATRASO, 10); // 20/02 to 02/03
    EXPECT_EQ(linhas[1].DIAS_ATRASO, 0);  // due today
    EXPECT_EQ(linhas[3].DIAS_ATRASO, 0);  // paid
    EXPECT_EQ(linhas[4].DIAS_ATRASO, 1);
    EXPECT_EQ(linhas[0].NOME_RAZAO, QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    EXPECT_EQ(linhas[0].PARCELA(), QStringLiteral("1 / 3"));
    EXPECT_DOUBLE_EQ(linhas[0].CREDITO, 300);
}

TEST_F(ConsultaParcelasTest, TotaisSeguemAsDatasMesmoQuandoAListaNao)
{
    TPesquisaParcelas p = Pesquisa(frCliente, QString());
    TTotaisReceber t = TotaisParcelas(p, kHoje);
    // Open within the range: 70 (21501) + 40 (11502) + 30 (21502); the one in
    // September is outside. Late: 70 + 40. Paid: 100 + 30 + 10.
    EXPECT_DOUBLE_EQ(t.EmAberto, 140);
    EXPECT_DOUBLE_EQ(t.EmAtraso, 110);
    EXPECT_DOUBLE_EQ(t.Pago, 140);

    p.Status = TStatusPesquisaParcela::Atrasado;
    // The status narrows the totals as well: 70 of 21501 plus 40 of 11502, without the 30 due
    // today.
    EXPECT_DOUBLE_EQ(TotaisParcelas(p, kHoje).EmAberto, 110);

    p = Pesquisa(frCliente, QStringLiteral("ANA"));
    t = TotaisParcelas(p, kHoje);
    EXPECT_DOUBLE_EQ(t.EmAberto, 70);
    EXPECT_DOUBLE_EQ(t.Pago, 130);

    p.Inicio = QDate(2026, 4, 1);
    p.Fim = QDate(2026, 12, 31);
    // ANA has nothing due in this range, and sums over no rows must come back as zero.
    t = TotaisParcelas(p, kHoje);
    EXPECT_EQ(t.EmAberto, 0);
    EXPECT_EQ(t.Pago, 0);
}

TEST_F(ConsultaParcelasTest, SaldoDoClienteEMarcacao)
{
    // MÁRCIA: 300 of credit, 120 open (payments that carry "F" do not lower it).
    const TSaldoCliente s = SaldoCliente(QStringLiteral("1004"), 300);
    // The 10 in VALOR_PAGO of 21502 does not count here: three times 40 is open, and 300 - 120
    // leaves 180.
    EXPECT_DOUBLE_EQ(s.EmAberto, 120);
    EXPECT_DOUBLE_EQ(s.Disponivel, 180);
    // Payment rows that carry "A" (written elsewhere) lower it: the customer's
    // own only.
    for (const auto &[parcela, valor, status] :
         {std::tuple{"21502", 15.0, "A"}, std::tuple{"11502", 7.0, "F"},
          std::tuple{"21501", 5.0, "A"}})
        ExecutaSQL(QStringLiteral("INSERT INTO PAGAMENTO_PARCELA (N_PARCELA, FORMA_PAGAMENTO, "
                                  "VALOR_PAGO, STATUS) VALUES (:p, '01', :v, :s)"),
                   {{"p", QString::fromLatin1(parcela)},
                    {"v", valor},
                    {"s", QString::fromLatin1(status)}});
    // Only the 15 counts: the 7 carries "F" and the 5 is on an instalment of ANA, so 120 - 15 =
    // 105.
    const TSaldoCliente comAbertos = SaldoCliente(QStringLiteral("1004"), 300);
    EXPECT_DOUBLE_EQ(comAbertos.EmAberto, 105);
    EXPECT_DOUBLE_EQ(comAbertos.Disponivel, 195);

    TModeloParcelas lista;
    // The row numbers below rely on the search order: 0 to 2 are MÁRCIA's, 3 and 4 are ANA's.
    lista.Define(PesquisaParcelas(Pesquisa(frCliente, QString()), kHoje));
    TSelecaoParcelas selecao;
    EXPECT_EQ(lista.AlteraMarca(0, true, selecao), rmMarcada);
    EXPECT_EQ(lista.AlteraMarca(1, true, selecao), rmMarcada);
    // This row also belongs to the other customer, so the answer shows that being paid takes
    // precedence over the customer check.
    EXPECT_EQ(lista.AlteraMarca(3, true, selecao), rmQuitada);      // 11501, paid
    EXPECT_EQ(lista.AlteraMarca(4, true, selecao), rmOutroCliente); // ANA's
    EXPECT_EQ(lista.data(lista.index(4, TModeloParcelas::cpMarca), Qt::CheckStateRole),
              Qt::Unchecked);
    EXPECT_EQ(selecao.Quantidade(), 2);
    EXPECT_DOUBLE_EQ(selecao.TotalSelecionado(), 70); // 40 + (40 - 10)
    EXPECT_EQ(lista.AlteraMarca(0, false, selecao), rmDesmarcada);
    EXPECT_DOUBLE_EQ(selecao.TotalSelecionado(), 30);

    // "Marcar Todos" stops at the second customer; the rows before stay marked.
    EXPECT_EQ(lista.MarcaTodas(true, selecao), rmOutroCliente);
    EXPECT_EQ(selecao.Quantidade(), 3);
    EXPECT_DOUBLE_EQ(selecao.TotalSelecionado(), 110);
    EXPECT_EQ(lista.MarcaTodas(false, selecao), rmDesmarcada);
    EXPECT_TRUE(selecao.Vazia());
    EXPECT_EQ(MensagemMarcacao(rmOutroCliente),
              QStringLiteral("FORAM SELECIONADAS PARCELAS COM DIFERENTES CLIENTES, VERIFIQUE !"));
}

TEST_F(ConsultaParcelasTest, VencimentosDoDia)
{
    const std::vector<TLinhaReceber> hoje = ParcelasVencendo(kHoje);
    ASSERT_EQ(hoje.size(), 1u); // the cancelled one is not listed
    EXPECT_EQ(hoje[0].N_PARCELA, QStringLiteral("21502"));
    EXPECT_EQ(hoje[0].NOME_RAZAO, QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    // Counts what is still owed, 40 - 10, and not the face value.
    EXPECT_DOUBLE_EQ(TotalVencendo(kHoje), 30);
    EXPECT_TRUE(ParcelasVencendo(kHoje.addDays(1)).empty());
    EXPECT_EQ(TotalVencendo(kHoje.addDays(1)), 0);
}
