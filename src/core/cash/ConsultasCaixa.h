#pragma once
// The lists of the cash-movement window: one function per list, each returning
// the statement and its bound parameters. The window runs them on its own
// connection into a grid model; filter values never enter the SQL text.
#include "core/cash/TotalizadoresCaixa.h" // TFiltroCaixa

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <utility>

class QSqlQueryModel;
class TConsulta;

struct TConsultaCaixa
{
    QString Sql;
    QList<std::pair<QString, QVariant>> Parametros; // names without the colon

    // Binds every parameter on a prepared statement of Sql.
    void Vincula(TConsulta &consulta) const;
    // Runs on `banco` and loads every row into `modelo`. Raises EErroBanco.
    void Abre(QSqlQueryModel &modelo, QSqlDatabase banco) const;
};

// `inicio` + the period on `colunaData` + the operator on `colunaOperador` (left
// out with "Todos") + `fim`, which goes on with "AND ..." or "GROUP BY/ORDER BY".
// Parameters DATA_INICIAL, DATA_FINAL and OPERADOR.
TConsultaCaixa ConsultaFiltradaCaixa(const QString &inicio, const QString &colunaData,
                                     const QString &colunaOperador, const TFiltroCaixa &filtro,
                                     const QString &fim = {});

// CAIXA rows of the period and operator (RESPONSAVEL), newest first (highest ID):
// ID, DATA_ENTRADA, HORA_ENTRADA, DATA_HORA (timestamp of both), VALOR_PAGAMENTO,
// N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, NUMERO_CAIXA,
// TIPO_ENTRADA_SAIDA.
TConsultaCaixa ConsultaMovimentosCaixa(const TFiltroCaixa &filtro);

// The operator list: every distinct RESPONSAVEL of CAIXA (all dates), by name.
// Column RESPONSAVEL; the window puts "Todos" in front.
TConsultaCaixa ConsultaOperadoresCaixa();

// "Vendas Detalhadas": finished sales of the period, highest sale number first:
// N_VENDA, DATA_VENDA, HORA_VENDA, CPF_CLIENTE, SUB_TOTAL, VAL_TOTAL, ACRESCIMO,
// DESCONTO, NOME (the user of COD_FUNC; empty when none, listed only with "Todos").
TConsultaCaixa ConsultaVendasDetalhadas(const TFiltroCaixa &filtro);
// Lines of one sale by ID_ITEM: ID_ITEM, COD_PROD, EAN13, DESC_PROD, QTDE, UND,
// VAL_PROD, ACRESCIMO, DESCONTO, TOTAL_PROD.
TConsultaCaixa ConsultaItensVenda(const QString &nVenda);
// Payments of one sale by line id: ID, FORMA_PAGAMENTO, DESCRICAO (method),
// VALOR_PAGO.
TConsultaCaixa ConsultaPagamentosVenda(const QString &nVenda);

// "Recebimento (Parcelas)": instalments with a "PARCELA" CAIXA row of the period
// and operator whose N_DOCUMENTO is the instalment number, one row each, newest
// movement first: ID, N_VENDA, N_PARCELA, VALOR_PARCELA, COD_CLIENTE,
// DATA_VENCIMENTO, NOME_RAZAO.
TConsultaCaixa ConsultaParcelasRecebidas(const TFiltroCaixa &filtro);
// Payments of one instalment paid within the period, newest first: ID, N_PARCELA,
// DESCRICAO (method), VALOR_PAGO, DATA_PAGAMENTO.
TConsultaCaixa ConsultaPagamentosParcela(const QString &nParcela, const TFiltroCaixa &filtro);
// Instalment receipts by kind (TIPO_ENTRADA_SAIDA of "PARCELA" rows), largest sum
// first: DESCRICAO, TOTAL.
TConsultaCaixa ConsultaRecebimentosPorTipo(const TFiltroCaixa &filtro);

// Finished payment lines of the period's sales whose COD_FUNC is a user, summed
// per code (FORMA_PAGAMENTO, TOTAL): what the sales by method and the cash
// sales are made from. Read from RESUMO_PAGAMENTO (kept by triggers).
TConsultaCaixa ConsultaPagamentosPorCodigo(const TFiltroCaixa &filtro);
// Sales by payment method (the sums above by method), largest sum first:
// DESCRICAO, TOTAL.
TConsultaCaixa ConsultaVendasPorForma(const TFiltroCaixa &filtro);

// "Log de Orçamentos": LOG rows of the period whose ACAO starts with "OR",
// operator on USUARIO, newest first: ID, DATA, HORA, ID_REGISTRO, ACAO, USUARIO.
TConsultaCaixa ConsultaLogOrcamentos(const TFiltroCaixa &filtro);

// "Produtos Vendidos": finished lines of finished sales of the period, by
// description: COD_PROD, EAN13, DESC_PROD, VAL_PROD, UND, QTDE, DESCONTO,
// TOTAL_PROD (the last three summed). Read from RESUMO_PRODUTO (kept by
// triggers).
TConsultaCaixa ConsultaProdutosVendidos(const TFiltroCaixa &filtro);
