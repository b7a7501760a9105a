#pragma once
// What the payment screen does to the till's current sale, without the window:
// the ten payment methods, a payment entered (amount credited, change, one line
// per method), a line removed, the store-credit limit, the instalments and their
// barcodes, and the checks before the sale is marked finished.
//
// Nothing here writes to the database; the payment lines and the instalments go
// into the two in-memory sets the sale storage sends with the sale.
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/UVenda.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The walk-in customer: no store credit, no instalments.
inline const QString kClienteConsumidor = QStringLiteral("001");
// The store-credit method.
inline constexpr int kCodigoCreditoLoja = 5;

// ---------------------------------------------------------------------------
// Payment methods

// One of the ten methods the screen takes: its code, list text ("01 - DINHEIRO")
// and the sale's running total it feeds.
struct TFormaPagamentoVenda
{
    int Codigo;
    const char *Texto; // UTF-8
    double TTVenda::*Total;
};

// The ten methods, in list order.
const std::vector<TFormaPagamentoVenda> &FormasPagamentoVenda();
// Their list texts, in order.
QStringList TextosFormasPagamento();
// The method of `codigo`, or nullptr for any other number.
const TFormaPagamentoVenda *FormaPagamentoVenda(int codigo);
// The code as the tables keep it: two digits, "01" ... "99".
QString CodigoFormaPagamento(int codigo);
// The code of a list entry: the number before " - "; -1 when there is no " - "
// or what stands before it is not a number.
int doRetornaIndice(const QString &aTexto);

// ---------------------------------------------------------------------------
// Payments

// What one entry did.
struct TEntradaPagamento
{
    bool Adicionada = false; // false when the amount or the sale total was not above zero
    double Credito = 0;      // the amount credited to the method
    double Troco = 0;        // the change (amount tendered above the remainder)
    double Restante = 0;     // the unpaid remainder afterwards
};

// Credits `valor` tendered in method `codigo` (one of the ten) to `venda`: at
// most the unpaid remainder goes to the method's total and to the method's one
// line in `pagamentos`, the rest is change. Does nothing unless `valor` and the
// sale total are both above zero.
TEntradaPagamento AdicionaFormaPagamento(TTVenda &venda, TcdsPagamentoVenda &pagamentos,
                                         int codigo, double valor, int numeroCaixa);

// Removes payment line `indice`: the method's total in the sale goes to zero.
// Returns the line's VALOR_PAGO (0 when there is no such line).
double RemoveFormaPagamento(TTVenda &venda, TcdsPagamentoVenda &pagamentos, int indice);

// ---------------------------------------------------------------------------
// Sale-level discount and surcharge

// The texts of the kind list, in order.
QStringList TiposDescontoAcrescimo();
// Whether the kind text means a surcharge ("Acresc. em Dinheiro" or "Acresc. em
// Percentual"); any other text is a discount.
bool EhAcrescimoVenda(const QString &OpcaoDesconto);
// The sale operation a kind text chooses.
TTipoCalculo TipoCalculoVenda(const QString &OpcaoDesconto);

// ---------------------------------------------------------------------------
// Store credit

// The credit a customer may still use, when its limit is enforced.
struct TCreditoCliente
{
    bool Bloqueado = false; // BLOQUEAR_CLIENTE = 1
    double Limite = 0;      // CREDITO
    double Aberto = 0;      // every open instalment, at its full value
    double Disponivel() const { return Limite - Aberto; }
};

// Reads the customer's row and its open instalments. Raises EErroBanco.
TCreditoCliente CreditoCliente(const QString &codigoCliente);
// "O CLIENTE SÓ POSSUI R$ 50,00 DISPONÍVEL PARA COMPRAS NO CREDIÁRIO !"
QString TextoCreditoInsuficiente(double disponivel);

// ---------------------------------------------------------------------------
// Instalments

enum TModoVencimento {
    mvACadaDias, // every N days from the first due date
    mvDiaFixo    // day D of each month, from the first due date's month
};

// The due dates of `quantidade` instalments. With mvDiaFixo a day the month
// lacks falls on the month's last day.
QList<QDate> DatasVencimento(int quantidade, const QDate &primeira, TModoVencimento modo,
                             int diasOuDia);

// The instalment number: k, the till number, the year's last two digits and the
// sale id, written one after the other.
QString NumeroParcela(int k, int numeroCaixa, int ano, int idVenda);

// The instalment barcode of `Id` (a number): at least 11 digits, zero-padded,
// after a "1", with the EAN-13 check digit. Raises EErro when `Id` is not a number.
QString GerarCodigoBarra(const QString &Id);

// What GerarParcela refuses, or an empty text.
QString RecusaParcelamento(const QString &codigoCliente, double valor, double totalVenda,
                           int quantidade);

struct TParcelamento
{
    int Quantidade = 0;
    QDate PrimeiroVencimento;
    double Valor = 0;
    TModoVencimento Modo = mvACadaDias;
    int DiasOuDia = 30;
    QString NumeroVenda;
    int NumeroCaixa = 0;
    int Ano = 0;
    int IdVenda = 0;
    QString CodigoCliente;
};

// The longest N_PARCELA the table holds.
inline constexpr int kTamanhoNumeroParcela = 10;

// The text to show when the numbers of `p` would not fit N_PARCELA, or an empty
// text. (Ten digits run out with ten or more instalments of a sale id of six
// digits, or of five at a till numbered 10 or above.)
QString RecusaNumeroParcela(const TParcelamento &p);

// The instalments, ID_PARCELA 1 ... n, each worth Valor / n (2 decimals, no
// adjustment of the last one). A barcode that cannot be made is reported to
// `falhaCodigo` with the error text and left empty.
std::vector<TLinhaParcela> GerarParcelas(const TParcelamento &p,
                                    const std::function<void(const QString &)> &falhaCodigo = {});


// ---------------------------------------------------------------------------
// Finishing

enum TRecusaFinalizacao {
    rfNenhuma,
    rfSemPagamento,    // no payment line
    rfSemParcelas,     // store credit without instalments
    rfSomaDiferente,   // the lines do not add up to the sale total
    rfRestante         // an unpaid remainder is left
};

struct TVerificacaoFinalizacao
{
    TRecusaFinalizacao Recusa = rfNenhuma;
    QString Texto;
};

// The checks before the sale is marked finished, in order; the first that fails.
TVerificacaoFinalizacao VerificaFinalizacao(TTVenda &venda, const TcdsPagamentoVenda &pagamentos,
                                            const TcdsParcela &parcelas);

// Why the customer's document is refused: empty for an empty document, a valid
// CPF (11 positions) or a valid CNPJ (more than 11), ".", "/" and "-" ignored.
struct TRecusaDocumento
{
    QString Titulo;
    QString Texto;
    bool Recusado() const { return !Texto.isEmpty(); }
};
TRecusaDocumento RecusaDocumento(const QString &documento);
