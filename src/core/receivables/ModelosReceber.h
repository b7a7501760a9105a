#pragma once
// The lists of the receivables as tables for their grids: the instalments a
// search found (with the marks), an instalment's payments, the sale behind it,
// the instalments of a payment, and the instalments due today.
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/SelecaoParcelas.h"
#include "core/sale/ConjuntosPagamento.h"

// The receivables list: the rows of a search, with "[X]" the marks.
// Columns: "[X]", the status, "CLIENTE", "VENCIMENTO", "ATRASO", "CÓD.PARCELA",
// "PARCELA", "VALOR  PARCELA", "DESCONTO", "ACRÉSCIMO", "VALOR PAGO",
// "DATA/HORA PAGAMENTO". An open row due before today has a red background.
class TModeloParcelas : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    enum TColuna {
        cpMarca,
        cpStatus,
        cpCliente,
        cpVencimento,
        cpAtraso,
        cpCodigo,
        cpParcela,
        cpValorParcela,
        cpDesconto,
        cpAcrescimo,
        cpValorPago,
        cpDataPagamento,
        cpQuantidade
    };

    // Sets or clears the mark of row `linha` through `selecao` (which refuses
    // paid rows and a second customer).
    TResultadoMarcacao AlteraMarca(int linha, bool marcar, TSelecaoParcelas &selecao);
    // "Marcar Todos": marks every open row from the first, stopping at a
    // second customer (the rows marked before stay); unticked, unmarks every
    // open row.
    TResultadoMarcacao MarcaTodas(bool marcar, TSelecaoParcelas &selecao);

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
};

// "Valores Pagos": "FORMA DE PAGAMENTO", "VALOR PAGO", "DATA DO PAGAMENTO",
// "OBSERVAÇÃO".
class TModeloPagamentosParcela : public TConjuntoMemoria<TPagamentoParcela>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// The payment dialog's list of the marked instalments: "Nº VENDA",
// "VENCIMENTO", "CÓD. PARCELA", "PARCELA", "QTDE PARCELAS", "VALOR PARCELA",
// "VALOR PAGO"; late rows red.
class TModeloParcelasMarcadas : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    // The day rows due before it are late.
    void DefinirHoje(const QDate &hoje) { m_hoje = hoje; }
    double TotalValorParcela() const;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    QDate m_hoje;
};

// The due-today list: "DATA VENCIMENTO", "CÓD. CLIENTE", "CLIENTE", "PARCELA",
// "TOTAL", "VALOR PAGO", "VALOR PARCELA".
// "Informações da Venda": "CÓD.", "DESCRIÇÃO", "QTDE", "UND", "VALOR UNIT.",
// "ACRÉSC.", "DESC.", "TOTAL".
class TModeloItensVendaParcela : public TConjuntoMemoria<TItemVendaParcela>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

class TModeloVencimentos : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
