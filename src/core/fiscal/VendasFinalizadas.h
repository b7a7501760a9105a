#pragma once
// The finished-sale console's data: the stored sales of a day or of a number
// prefix with their document rows, their lines and payments, the state shown
// for each, and which after-sale action each one refuses.
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// One row of the sale view: a sale joined with one of its document rows (a
// sale is listed once per row; without any row, once with the document
// fields empty).
struct TVendaFinalizada
{
    QString N_VENDA;
    QString COD_CLI;
    QString NOME_RAZAO;
    QString COD_FUNC;
    double SUB_TOTAL = 0;
    QDate DATA_VENDA;
    double DESCONTO = 0;
    QString CPF_CLIENTE;
    double VAL_TOTAL = 0;
    double DINHEIRO = 0;
    double CHEQUE = 0;
    double TICKET = 0;
    double CARTAO_CREDITO = 0;
    double CARTAO_DEBITO = 0;
    QString STATUS_VENDA;
    double VALOR_TROCA = 0;
    double ACRESCIMO = 0;
    QString N_DEVOLUCAO;
    QString N_PRE_VENDA;
    QTime HORA_VENDA;
    double CREDITO_LOJA = 0;
    double OUTROS = 0;
    QString NUMERO_NFC_E;
    QString NUMERO_SESSAO;
    QString CHAVE;
    QTime HORA;
    QString STATUS; // the document row's status; empty without a row
    QString ARQUIVO;
    QDate DATA;
    QString TIPO;
    QString FUNCIONARIO;
    QString ADMINISTRADOR;
    QString VENDEDOR;
    // Filled by the listings: the sale has a cancellation row ("7000").
    bool DocumentoCancelado = false;
};

// Every sale of `dia` with its sale document rows (never its cancellation
// rows), the latest first. Raises EErroBanco.
std::vector<TVendaFinalizada> VendasDoDia(const QDate &dia);
// The sales whose number starts with `inicio` and that have at least one sale
// document row, the latest first. Raises EErroBanco.
std::vector<TVendaFinalizada> VendasPorNumero(const QString &inicio);

// A line of the sale (ITEM_VENDA).
struct TItemVendaFinalizada
{
    int ID = 0;
    int ID_ITEM = 0;
    QString N_VENDA;
    QString EAN13;
    QString COD_PROD;
    QString DESC_PROD;
    double QTDE = 0;
    double VAL_PROD = 0;
    double TOTAL_PROD = 0;
    double DESCONTO = 0;
    QString STATUS;
    QString UND;
    QDate DATA_CADASTRO;
    double ACRESCIMO = 0;
    double VALOR_ORIGINAL = 0;
};
// Raises EErroBanco.
std::vector<TItemVendaFinalizada> ItensVendaFinalizada(const QString &numeroVenda);

// A stored payment line with its method's description.
struct TPagamentoVendaFinalizada
{
    QString FORMA_PAGAMENTO;
    QString DESCRICAO;
    double VALOR_PAGO = 0;
};
// Raises EErroBanco.
std::vector<TPagamentoVendaFinalizada> PagamentosVendaFinalizada(const QString &numeroVenda);

// What the sale's own document rows say (all of them, however old).
struct TDocumentosDaVenda
{
    bool Enviado = false;   // a row with status "6000"
    bool Cancelado = false; // a row with status "7000"
};
// Raises EErroBanco.
TDocumentosDaVenda DocumentosDaVenda(const QString &numeroVenda);

// The icon of a row.
enum class TSituacaoVendaFinalizada {
    Enviada,
    Cancelada,
    ComErro,
    Nenhuma
};
TSituacaoVendaFinalizada SituacaoVendaFinalizada(const TVendaFinalizada &venda);

// The console's actions; each refuses some rows.
enum class TAcaoVendaFinalizada {
    ImprimirSAT,   // "Imprimir SAT"
    GerarPDF,      // "Gerar PDF SAT"
    Cancelar,      // "Cancelar Cupom"
    Enviar,        // "Enviar Cupom"
    ImprimirCupom, // "Imprimir Cupom"
    Email,         // "SAT por E-mail"
};

// The alert that refuses `acao` on `venda` (nullptr: nothing selected), or
// nothing when the action may go on. `documentos` are the sale's rows.
std::optional<QString> RecusaAcao(TAcaoVendaFinalizada acao, const TVendaFinalizada *venda,
                                  const TDocumentosDaVenda &documentos);

// "Vendas Finalizadas (" + the count in two digits + ")", "Venda Finalizadas (0)"
// when empty.
QString TextoQuantidadeVendas(int quantidade);
