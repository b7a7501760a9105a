#pragma once
// The cash register's movements, written in one place: every CAIXA row goes
// through the cash stored procedure here. An opening, a supply or a withdrawal
// is one flow (the row, its paper on the road the printer settings choose, the
// observers, the drawer when its setting says so, the log row); an instalment
// receipt is its row; a supply or withdrawal may be deleted, nothing else. The closing report's
// paper and the check whether the register was opened on a day live here too,
// so every window of the cash register (and the till) reads its fields, calls
// here and shows what comes back.
#include "core/cash/TotalizadoresCaixa.h"
#include "core/printing/CaminhoPapel.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>
#include <optional>

// ---------------------------------------------------------------------------
// Is the register open?

// The opening row of a day in CAIXA.
struct TAberturaCaixa
{
    int ID = 0;
    QDate DATA_ENTRADA;
    QTime HORA_ENTRADA;
    double VALOR_PAGAMENTO = 0;
};

// The first "ABERTURA" row (lowest ID) dated `data`; nothing when the register
// was not opened that day. Raises EErroBanco.
std::optional<TAberturaCaixa> AberturaCaixa(const QDate &data);

// The same for callers that only show a failure: a database error shows "ERRO AO
// VERIFICAR ABERTURA DE CAIXA" and gives false. `abertura`, when given, gets the
// row (an empty one when there is none).
bool CaixaAberto(const QDate &data, TAberturaCaixa *abertura = nullptr);

// ---------------------------------------------------------------------------
// Movements

// A supply ("SUPRIMENTO") or a withdrawal ("SANGRIA"): the row's TIPO_DOCUMENTO
// and the paper's title.
enum class TOperacaoCaixa {
    Suprimento,
    Sangria
};

// Opens the register with `valor` in cash, by `responsavel` (the user whose
// password was typed): the "ABERTURA" row; with `imprimir` and the printer on,
// the paper "ABERTURA DE CAIXA" (`antesDoPapel` runs on the receipt-printer road
// once the printer was set up); the observers; the drawer with
// GAVETA/CONTROLA_GAVETA and ABRIR_ABERTURA_FLUXO_CAIXA; the log row "CAIXA -
// ABERTURA DE CAIXA". Each step raises; the row stays when a later step fails.
void AbreCaixa(double valor, const QString &responsavel, const QString &observacao, bool imprimir,
               const TAntesDoPapel &antesDoPapel = {});

// A supply or a withdrawal in `especie` ("DINHEIRO" or "CHEQUE"): the row, the
// paper and the observers as above, the drawer with GAVETA/CONTROLA_GAVETA and
// ABRIR_OPERACAO_SUPRIMENTO_SANGRIA, the log row "CAIXA - INCLUIR(SUPRIMENTO/
// SANGRIA)".
void RegistraOperacaoCaixa(TOperacaoCaixa operacao, double valor, const QString &responsavel,
                           const QString &especie, const QString &observacao, bool imprimir,
                           const TAntesDoPapel &antesDoPapel = {});

// The row of an instalment payment, on `banco` inside the payment's
// transaction: "PARCELA", N_DOCUMENTO the instalment's number and
// TIPO_ENTRADA_SAIDA the payment method's description, which the cash flow's
// receipts are read from. The row only: no paper, drawer or log. Gives the
// row's ID, which the payment keeps. Raises EErroBanco.
int RegistraRecebimentoParcela(QSqlDatabase banco, const QString &nParcela, double valor,
                               const QString &responsavel, const QString &formaPagamento,
                               const QString &observacao = {});
// Takes away the "PARCELA" row `id` (a deleted payment's), on `banco`; a row of
// another kind is left alone. Raises EErroBanco.
void ExcluiRecebimentoParcela(QSqlDatabase banco, int id);

// Whether a row of kind `tipoDocumento` may be deleted: supplies and withdrawals
// only (an opening, an instalment receipt or a refund belongs to its own flow).
bool MovimentoExcluivel(const QString &tipoDocumento);

// Deletes the supply or withdrawal `id`, its log row "CAIXA - EXCLUSÃO(SUPRIMENTO/
// SANGRIA)" first. A row of another kind is refused with EErro "SÓ É POSSÍVEL
// EXCLUIR MOVIMENTAÇÕES DE SUPRIMENTO E SANGRIA !" and nothing is written; a row
// that is no longer there is left at that. Raises EErroBanco.
void ExcluiSuprimentoSangria(int id);

// ---------------------------------------------------------------------------
// Closing report

// The closing report of the period `filtro` with `totais`, in the name of
// `responsavel`: with the printer on, on the receipt printer (after it was set
// up and `antesDoPapel`; only when the period sold something, as the report
// starts from the sales by payment method) or the report on the report road's
// printer; then the drawer with GAVETA/CONTROLA_GAVETA and
// ABRIR_APOS_IMPRIMIR_TOTALIZADORES, and the log row "CAIXA - CUPOM(FECHAMENTO)".
void ImprimeFechamentoCaixa(const QString &responsavel, const TFiltroCaixa &filtro,
                            const TTotaisCaixa &totais, const TAntesDoPapel &antesDoPapel = {});

// ---------------------------------------------------------------------------
// Observers

// Told of every opening, supply and withdrawal once its row was written and its
// paper step done (whether or not any paper was asked for): the till's receipt
// view shows the same management report.
class TObservadorMovimentoCaixa
{
public:
    virtual ~TObservadorMovimentoCaixa() = default;
    // `titulo` "ABERTURA DE CAIXA", "SUPRIMENTO" or "SANGRIA"; `valor` the amount
    // as the paper prints it ("##,##0.00"); `especie` empty for an opening.
    virtual void MovimentoRegistrado(const QString &titulo, const QString &valor,
                                     const QString &responsavel, const QString &especie,
                                     const QString &observacao) = 0;
};

// Adds `observador` (not owned; once only) until it is removed.
void RegistraObservadorCaixa(TObservadorMovimentoCaixa *observador);
void RemoveObservadorCaixa(TObservadorMovimentoCaixa *observador);
