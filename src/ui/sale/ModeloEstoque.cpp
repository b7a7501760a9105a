/*
 * Feeds the product grid from stock rows held in memory and lets the sale price of a single row be
 * changed. The views ask data for colour, alignment, text or a sort value, and the role decides
 * which form of the same row they get. LiberaEdicaoPreco sets the row that flags and setData both
 * test, so call it before an edit starts; the new price goes into the row in memory.
 */
#include "ui/sale/ModeloEstoque.h"

#include "devices/base/Formatacao.h"

#include <QColor>

int TModeloEstoque::columnCount(const QModelIndex &pai) const
{
    // The grid is flat: a valid parent is a cell, and cells have no children.
    return pai.isValid() ? 0 : cQuantidade;
}

QVariant TModeloEstoque::data(const QModelIndex &indice, int papel) const
{
    const TLinhaEstoque *l = LinhaEm(indice.row());
    if (!l)
        return {};
    const int coluna = indice.column();
    if (papel == Qt::BackgroundRole) {
        const QString cor = CorLinhaEstoque(*l);
        // CorLinhaEstoque gives the hex digits without the "#"; an empty result leaves the view's
        // own background.
        return cor.isEmpty() ? QVariant() : QVariant(QColor(QLatin1Char('#') + cor));
    }
    if (papel == Qt::ForegroundRole)
        return QColor(Qt::black);
    if (papel == Qt::TextAlignmentRole) {
        if (coluna == cEstoqueAtual || coluna == cEstoqueMinimo || coluna == cValorCusto
            || coluna == cValorVenda)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    if (papel == Qt::EditRole && coluna == cValorVenda)
        return FormatFloat(QStringLiteral("##0.00"), l->VAL_VENDA); // typed over as text
    const bool ordem = papel == PapelOrdem;
    if (papel != Qt::DisplayRole && papel != Qt::EditRole && !ordem)
        return {};
    // Sorting needs the raw number: as text "10,000" would come before "9,000".
    const auto numero = [ordem](double v, const char *formato) -> QVariant {
        return ordem ? QVariant(v) : QVariant(FormatFloat(QString::fromLatin1(formato), v));
    };
    switch (coluna) {
    case cCodigo:
        return l->COD_PROD;
    case cCodigoBarra:
        return l->EAN13;
    case cDescricao:
        return l->DESC_PROD;
    case cEstoqueAtual:
        return numero(l->QTDE, "#,##0.000");
    case cEstoqueMinimo:
        return numero(l->ESTOQUE_MINIMO, "#,##0.000");
    case cUnidade:
        return l->UND_VENDA;
    case cValorCusto:
        return numero(l->VAL_CUSTO, "#,##0.00");
    case cValorVenda:
        return numero(l->VAL_VENDA, "#,##0.00");
    case cGrupo:
        return l->DESC_GRUPO;
    default:
        return {};
    }
}

bool TModeloEstoque::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::EditRole || indice.column() != cValorVenda || indice.row() != m_linhaEditavel)
        return false;
    bool ok = false;
    // An editor hands over text, read with the comma decimal; other values convert directly. Zero
    // is accepted, a negative price is not.
    const double preco = valor.typeId() == QMetaType::QString ? LeDecimal(valor.toString(), &ok)
                                                               : valor.toDouble(&ok);
    if (!ok || preco < 0)
        return false;
    // The row is changed as a copy, so the new price reaches the model through Substituir.
    TLinhaEstoque l = Linha(indice.row());
    l.VAL_VENDA = preco;
    Substituir(indice.row(), l);
    return true;
}

Qt::ItemFlags TModeloEstoque::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = TConjuntoMemoria::flags(indice);
    if (indice.column() == cValorVenda && indice.row() == m_linhaEditavel)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TModeloEstoque::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Same order as TColuna: a new column needs its title here, since cQuantidade bounds the
    // index.
    static const char *const titulos[] = {"CÓDIGO",       "CÓDIGO DE BARRA", "DESCRICÃO DO PRODUTO",
                                          "ESTOQ. ATUAL", "ESTOQ. MÍN.",     "UND",
                                          "VALOR DE CUSTO", "VAL. DE VENDA", "GRUPO"};
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0 || secao >= cQuantidade)
        return {};
    return QString::fromUtf8(titulos[secao]);
}
