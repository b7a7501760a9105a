// The arithmetic of a payment on marked instalments: the interest for the days
// late, the open amount, and what each instalment gets from one payment.
#include "core/receivables/QuitacaoParcela.h"

#include <gtest/gtest.h>

namespace {

// The instalment number is the first character of the code read as a digit, so "21265" gives 2 and
// "101265" gives 1. The sale number is the code with a "V" in front.
TParcela Parcela(int id, const QString &codigo, double valor, double pago = 0, double desconto = 0,
                 double acrescimo = 0)
{
    TParcela p;
    p.FIDParcela = id;
    p.FCodigoParcela = codigo;
    p.FNumeroVenda = QStringLiteral("V") + codigo;
    p.FValorParcela = valor;
    p.FValorPago = pago;
    p.FValorDesconto = desconto;
    p.FValorAcrescimo = acrescimo;
    p.FCodigoCliente = QStringLiteral("1004");
    p.FNumeroParcela = codigo.left(1).toInt();
    p.FTotalParcela = 3;
    return p;
}

TPagamentoParcelas Pagamento(double valor, double desconto = 0, double juros = 0)
{
    TPagamentoParcelas p;
    p.Valor = valor;
    p.Desconto = desconto;
    p.Juros = juros;
    return p;
}

} // namespace

TEST(JurosParcela, DiasDeAtrasoContadosDaMeiaNoiteDoVencimento)
{
    // Half past nine is well into the day, so the cases also check that the time of day adds
    // nothing: due today stays 0 days late, due yesterday is 1.
    const QDateTime agora(QDate(2026, 3, 2), QTime(9, 30));
    struct Caso
    {
        const char *nome;
        QVector<QDate> vencimentos;
        int dias;
    };
    // February 2026 has 28 days, so 27 February to 2 March makes 3. In "somadas" the dates give 3
    // + 1 + 0 = 4: the one still to come, 10 March, counts as zero and does not take 8 days off
    // the others.
    const Caso casos[] = {
        {"vence hoje", {QDate(2026, 3, 2)}, 0},
        {"venceu ontem", {QDate(2026, 3, 1)}, 1},
        {"três dias, atravessando o fim de fevereiro", {QDate(2026, 2, 27)}, 3},
        {"vence amanhã", {QDate(2026, 3, 3)}, 0},
        {"somadas", {QDate(2026, 2, 27), QDate(2026, 3, 1), QDate(2026, 3, 10)}, 4},
        {"um ano", {QDate(2025, 3, 2)}, 365},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(DiasEmAtraso(c.vencimentos, agora), c.dias);
    }
}

TEST(JurosParcela, TaxaVezesDiasEOTextoDoRotulo)
{
    const QDateTime agora(QDate(2026, 3, 2), QTime(18, 0));
    // The daily rate is multiplied by the days late: 0.35 x 3 = 1.05. The label shows the rate
    // with a decimal comma and adds the day count.
    const TJurosAtraso tres = JurosAtraso(0.35, {QDate(2026, 2, 27)}, agora);
    EXPECT_EQ(tres.Dias, 3);
    EXPECT_DOUBLE_EQ(tres.Juros, 1.05);
    EXPECT_EQ(
        tres.Texto,
        QStringLiteral("Valor de Juros cobrado ao dia ( R$ 0,35 ) - Total de 3 dias em atraso"));

    // With no day late the label keeps the rate but drops the "Total de" part.
    const TJurosAtraso emDia = JurosAtraso(0.35, {QDate(2026, 3, 2)}, agora);
    EXPECT_EQ(emDia.Juros, 0);
    EXPECT_EQ(emDia.Texto, QStringLiteral("Valor de Juros cobrado ao dia ( R$ 0,35 )"));

    // A zero rate empties the label altogether, even though 1 January is 60 days before this date.
    const TJurosAtraso semTaxa = JurosAtraso(0, {QDate(2026, 1, 1)}, agora);
    EXPECT_EQ(semTaxa.Juros, 0);
    EXPECT_TRUE(semTaxa.Texto.isEmpty());
}

TEST(QuitacaoParcela, ValorEmAbertoDaSelecao)
{
    // 100 - 40 + 2 (surcharge) and 50 - 0 - 5 (discount).
    EXPECT_DOUBLE_EQ(ValorSelecionado({Parcela(1, QStringLiteral("1"), 100, 40, 0, 2),
                                       Parcela(2, QStringLiteral("2"), 50, 0, 5, 0)}),
                     107.0);
    // An empty selection is valid input and adds up to zero.
    EXPECT_DOUBLE_EQ(ValorSelecionado({}), 0);
}

TEST(QuitacaoParcela, UmaParcela)
{
    struct Caso
    {
        const char *nome;
        TParcela parcela;
        TPagamentoParcelas pagamento;
        bool quitada;
    };
    // An instalment is settled when payment plus discount reaches what is open plus interest. "com
    // juros" owes 33.34 + 1.05 = 34.39, so paying only 33.34 leaves it open; "com desconto"
    // reaches 33.34 with 30 + 3.34. The last case takes the stored discount and surcharge into
    // account: 100 - 10 + 4 = 94.
    const Caso casos[] = {
        {"exata", Parcela(1, "1", 33.34), Pagamento(33.34), true},
        {"parcial", Parcela(1, "1", 33.34), Pagamento(20), false},
        {"o resto de uma parcial", Parcela(1, "1", 33.34, 20), Pagamento(13.34), true},
        {"com juros", Parcela(1, "1", 33.34), Pagamento(34.39, 0, 1.05), true},
        {"juros não pagos", Parcela(1, "1", 33.34), Pagamento(33.34, 0, 1.05), false},
        {"com desconto", Parcela(1, "1", 33.34), Pagamento(30, 3.34), true},
        {"acima do devido", Parcela(1, "1", 33.34), Pagamento(50), true},
        {"desconto e juros já gravados", Parcela(1, "1", 100, 0, 10, 4), Pagamento(94), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto plano = PlanoPagamento({c.parcela}, c.pagamento);
        // Stops the test here if the plan is empty, because the checks below index its first
        // entry.
        ASSERT_EQ(plano.size(), 1u);
        EXPECT_TRUE(plano[0].ComPagamento);
        EXPECT_DOUBLE_EQ(plano[0].Valor, c.pagamento.Valor); // the whole amount
        // For a single instalment the flag is true and the plan carries just this payment's
        // discount and interest. In the last case both are 0 although the instalment already holds
        // 10 and 4.
        EXPECT_TRUE(plano[0].SomaDescontoAcrescimo);
        EXPECT_DOUBLE_EQ(plano[0].Desconto, c.pagamento.Desconto);
        EXPECT_DOUBLE_EQ(plano[0].Acrescimo, c.pagamento.Juros);
        EXPECT_EQ(plano[0].Quitada, c.quitada);
    }
}

// The selection is deliberately out of order. Its open amounts are 50, 50 and 50 - 20 = 30, which
// makes 130, and the plan has to come back sorted by code with the 30 first.
TEST(QuitacaoParcela, VariasParcelasNaOrdemDosCodigosAteOFimDoDinheiro)
{
    // Codes compared as text: "10..." comes before "2...", case ignored.
    const std::vector<TParcela> selecao{Parcela(3, "21265", 50), Parcela(1, "11265", 50),
                                        Parcela(2, "101265", 50, 20)};
    struct Esperado
    {
        const char *codigo;
        bool comPagamento;
        double valor;
        bool quitada;
    };
    struct Caso
    {
        const char *nome;
        TPagamentoParcelas pagamento;
        std::vector<Esperado> esperado;
        double desconto, acrescimo; // each one's share (plus what it held)
    };
    // Money goes to each instalment in turn until it runs out; one that gets nothing stays in the
    // plan with ComPagamento false. Of 140, the last takes 140 - 30 - 50 = 60. With discount 3 and
    // interest 6, each share is 1 and 2, so the amounts due become 31, 51 and 51, and the last
    // gets only 130 - 31 - 51 = 48 and stays open.
    const Caso casos[] = {
        {"tudo",
         Pagamento(130),
         {{"101265", true, 30, true}, {"11265", true, 50, true}, {"21265", true, 50, true}},
         0,
         0},
        {"menos que a primeira",
         Pagamento(10),
         {{"101265", true, 10, false}, {"11265", false, 0, false}, {"21265", false, 0, false}},
         0,
         0},
        {"acaba exatamente na segunda",
         Pagamento(80),
         {{"101265", true, 30, true}, {"11265", true, 50, true}, {"21265", false, 0, false}},
         0,
         0},
        {"sobra fica na última",
         Pagamento(140),
         {{"101265", true, 30, true}, {"11265", true, 50, true}, {"21265", true, 60, true}},
         0,
         0},
        {"desconto e juros divididos",
         Pagamento(130, 3, 6),
         {{"101265", true, 31, true}, {"11265", true, 51, true}, {"21265", true, 48, false}},
         1,
         2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto plano = PlanoPagamento(selecao, c.pagamento);
        ASSERT_EQ(plano.size(), c.esperado.size());
        for (size_t i = 0; i < plano.size(); ++i) {
            SCOPED_TRACE(c.esperado[i].codigo);
            EXPECT_EQ(plano[i].CodigoParcela, QLatin1String(c.esperado[i].codigo));
            EXPECT_EQ(plano[i].ComPagamento, c.esperado[i].comPagamento);
            EXPECT_DOUBLE_EQ(plano[i].Valor, c.esperado[i].valor);
            EXPECT_EQ(plano[i].Quitada, c.esperado[i].quitada);
            // Unlike the single-instalment plan, the flag is false here, as Desconto and Acrescimo
            // are each instalment's resulting totals and not amounts still to be added.
            EXPECT_FALSE(plano[i].SomaDescontoAcrescimo);
            EXPECT_DOUBLE_EQ(plano[i].Desconto, c.desconto);
            EXPECT_DOUBLE_EQ(plano[i].Acrescimo, c.acrescimo);
        }
    }
}

TEST(QuitacaoParcela, ObservacaoDoMovimentoDeCaixa)
{
    EXPECT_EQ(ObservacaoCaixaParcela(QStringLiteral("1265"), 2, 3),
              QStringLiteral("VENDA 1265 (PARCELA - 2/3)"));
}
