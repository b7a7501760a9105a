#pragma once
// Rows drawn alternately white (the first, third, ...) and light grey, with
// black text, over any model; a selected row keeps the grid's own colours.
#include <QColor>
#include <QIdentityProxyModel>
#include <QSet>

class TModeloZebrado : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    static QColor CorLinhaPar() { return QColor(243, 242, 241); }
    // Columns whose text is centred.
    QSet<int> ColunasCentralizadas;

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (papel == Qt::BackgroundRole)
            return indice.row() % 2 == 0 ? QColor(Qt::white) : CorLinhaPar();
        if (papel == Qt::ForegroundRole)
            return QColor(Qt::black);
        if (papel == Qt::TextAlignmentRole && ColunasCentralizadas.contains(indice.column()))
            return int(Qt::AlignCenter);
        return QIdentityProxyModel::data(indice, papel);
    }
};
