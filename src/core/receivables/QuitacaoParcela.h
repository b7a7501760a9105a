#pragma once
// A payment on the instalments marked in the receivables window: the interest
// for the days late, what each instalment gets, and the one transaction that
// writes the payment rows, the instalments' running totals and the cash
// movements, so that a failure (or the program killed half-way) leaves the
// instalments and the cash register as they were. Deleting a payment is here
// too.
#include "core/config/ConfigRegistros.h"
#include "core/receivables/uParcela.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <vector>

// What the marked instalments still owe before interest: the sum of
// VALOR_PARCELA - VALOR_PAGO, plus their surcharges, minus their discounts, with
// the values read when each was marked.
double ValorSelecionado(const std::vector<TParcela> &selecao);

// The late interest of a payment.
struct TJurosAtraso
{
    double Taxa = 0;  // per day, in money
    int Dias = 0;     // summed over the instalments
    double Juros = 0; // Taxa x Dias
    // The dialog's label; empty when no interest is charged (rate 0).
    QString Texto;
};

// GERAL/VALOR_JUROS_POR_DIA as a decimal with a comma; unreadable text is 0.
double TaxaJurosPorDia();
// The whole days between each due date (at midnight) before `agora` and
// `agora`, summed: due today adds 0, due yesterday 1.
int DiasEmAtraso(const QVector<QDate> &vencimentos, const QDateTime &agora);
// The interest of instalments due on `vencimentos` at `taxa` a day.
TJurosAtraso JurosAtraso(double taxa, const QVector<QDate> &vencimentos, const QDateTime &agora);

// What the operator confirms in the payment dialog.
struct TPagamentoParcelas
{
    TFormaPagamento Forma; // INDICE_SAT for the payment row, the description for the cash
    double Valor = 0;      // the amount received
    double Desconto = 0;
    double Juros = 0;
    QDateTime DataPagamento;
    QString Observacao;
};

// What a payment does to one instalment, in the order it is written.
struct TAplicacaoPagamento
{
    int IDParcela = 0;
    QString CodigoParcela;
    QString NumeroVenda;
    int NumeroParcela = 0;
    int TotalParcela = 0;
    // The payment row and the cash movement; none when the money ran out before
    // this instalment (it only gets its discount and surcharge).
    bool ComPagamento = true;
    double Valor = 0;
    // Added to the stored values (one instalment) or replacing them (several:
    // they already hold the stored values).
    bool SomaDescontoAcrescimo = false;
    double Desconto = 0;
    double Acrescimo = 0;
    bool Quitada = false;
};

// The plan of `pagamento` over `selecao`: one instalment takes the whole amount
// and is paid once it covers what it owes; several are paid in the order of
// their codes (as text, ignoring case), each taking what it owes, with an equal
// share of the discount and the interest, until the money runs out. Money left
// after the last one goes to the last one, so the cash register counts every
// real received.
std::vector<TAplicacaoPagamento> PlanoPagamento(const std::vector<TParcela> &selecao,
                                                const TPagamentoParcelas &pagamento);

// The receipt text of a payment's cash movement: "VENDA <n> (PARCELA - k/n)".
QString ObservacaoCaixaParcela(const QString &numeroVenda, int numeroParcela, int totalParcela);

// Records `pagamento` on `selecao` in one transaction on the main connection:
// per instalment its PAGAMENTO_PARCELA row, its running totals and its cash
// movement in the name of `responsavel`; then every instalment whose payments
// cover it is marked paid. Raises EErroBanco, and then nothing was written.
void GravaPagamentoParcelas(const std::vector<TParcela> &selecao,
                            const TPagamentoParcelas &pagamento, const QString &responsavel);

// Marks paid ("F", paid now) every open instalment of the table whose payments
// reach what it owes, on `banco` inside its transaction.
void QuitaParcelasPendentes(QSqlDatabase banco, const QDateTime &agora);

// Deletes payment `idPagamento` in one transaction: its instalment is open again
// with VALOR_PAGO lowered by it (the discount and surcharge it brought stay),
// the row goes, and so does its own cash movement. A payment that is no longer
// there is left at that. Raises EErroBanco.
void ExcluiPagamentoParcela(int idPagamento);
