#pragma once
// The product lookup's grid over the core's stock rows: the columns in the
// lookup's order ("VALOR DE CUSTO" is there, for the window to hide), each row
// in its colour, and the sale price of one row editable while the operator
// changes it (F1). An edited price stays in these rows only.
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/PesquisaEstoque.h"

class TModeloEstoque : public TConjuntoMemoria<TLinhaEstoque>
{
public:
    enum TColuna { cCodigo, cCodigoBarra, cDescricao, cEstoqueAtual, cEstoqueMinimo, cUnidade,
                   cValorCusto, cValorVenda, cGrupo, cQuantidade };

    // Values as they sort: numbers as numbers.
    static constexpr int PapelOrdem = Qt::UserRole + 1;

    using TConjuntoMemoria::TConjuntoMemoria;

    // Row `linha`'s sale price may be edited (-1: none).
    void LiberaEdicaoPreco(int linha) { m_linhaEditavel = linha; }

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    int m_linhaEditavel = -1;
};
