#pragma once
// The finished-sale console's three grids over the core's rows: the sales with
// their state icon, the sale's lines and its payments.
#include "core/fiscal/VendasFinalizadas.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <vector>

// The icons of the legend and of the sales grid.
QIcon IconeSituacaoVenda(TSituacaoVendaFinalizada situacao);

template <typename TLinha> class TModeloLinhas : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Define(std::vector<TLinha> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }
    const std::vector<TLinha> &Linhas() const { return m_linhas; }
    const TLinha *Linha(int i) const
    {
        return i >= 0 && i < int(m_linhas.size()) ? &m_linhas[size_t(i)] : nullptr;
    }
    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(m_linhas.size());
    }

protected:
    std::vector<TLinha> m_linhas;
};

// Columns: icon, "NÚMERO CF-e", "VENDA", "VALOR TOTAL", "DATA", "HORA".
class TModeloVendasFinalizadas : public TModeloLinhas<TVendaFinalizada>
{
public:
    using TModeloLinhas::TModeloLinhas;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// Columns: "CÓD. PROD.", "EAN", "PRODUTO", "QTDE", "UND", "VALOR", "SUB-TOTAL".
class TModeloItensVendaFinalizada : public TModeloLinhas<TItemVendaFinalizada>
{
public:
    using TModeloLinhas::TModeloLinhas;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// Columns: "FORMA DE PAGAMENTO", "VALOR PAGO".
class TModeloPagamentosVendaFinalizada : public TModeloLinhas<TPagamentoVendaFinalizada>
{
public:
    using TModeloLinhas::TModeloLinhas;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
