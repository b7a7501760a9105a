#pragma once
// The finished-sale console's three grids over the core's rows (read-only sets): the sales with
// their state icon, the sale's lines and its payments.
#include "core/fiscal/VendasFinalizadas.h"
#include "core/sale/ConjuntosPagamento.h"

#include <QIcon>
#include <vector>

// The icons of the legend and of the sales grid.
QIcon IconeSituacaoVenda(TSituacaoVendaFinalizada situacao);

// Columns: icon, "NÚMERO CF-e", "VENDA", "VALOR TOTAL", "DATA", "HORA".
class TModeloVendasFinalizadas : public TConjuntoMemoria<TVendaFinalizada>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// Columns: "CÓD. PROD.", "EAN", "PRODUTO", "QTDE", "UND", "VALOR", "SUB-TOTAL".
class TModeloItensVendaFinalizada : public TConjuntoMemoria<TItemVendaFinalizada>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// Columns: "FORMA DE PAGAMENTO", "VALOR PAGO".
class TModeloPagamentosVendaFinalizada : public TConjuntoMemoria<TPagamentoVendaFinalizada>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
