/*
 * Supplies what the finished-sale tables show: the sales with a status badge, the items of a sale
 * and its payments. In each model, data finds the record of the row through LinhaEm and answers by
 * role and column, while headerData passes its fixed titles to Cabecalho. Column numbers are the
 * link between these methods: columnCount, the titles, the switch in data and the alignment must
 * change together. The models only format for display and change nothing in the records.
 */
#include "ui/fiscal/ModelosVendaFinalizada.h"

#include "devices/base/Formatacao.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Money text with two decimals, shared by the three models so amounts look the same in each table.
QString Valor(double v)
{
    return FormatFloat(QStringLiteral("#,##0.00"), v);
}

// Answers only for the text of horizontal headers within the list. Example: with two titles,
// sections 0 and 1 give text and section 2 an empty value, so no index runs past the end.
QVariant Cabecalho(const QStringList &titulos, int secao, Qt::Orientation orientacao, int papel)
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0
        || secao >= titulos.size())
        return {};
    return titulos[secao];
}

// Right-aligns the columns listed and returns an empty value for the others, which leaves them to
// the view's default alignment.
QVariant Alinhamento(int coluna, std::initializer_list<int> direita)
{
    for (int c : direita)
        if (c == coluna)
            return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

} // namespace

// Draws the badge in code, on a transparent 32 x 32 image. The switch picks the background first,
// and the symbol is then drawn over the circle in white.
QIcon IconeSituacaoVenda(TSituacaoVendaFinalizada situacao)
{
    // A round badge: a tick on green, a bar on grey, a cross on red.
    QPixmap imagem(32, 32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fundo;
    switch (situacao) {
    case TSituacaoVendaFinalizada::Enviada:
        fundo = QColor(0x1e, 0x8e, 0x3e);
        break;
    case TSituacaoVendaFinalizada::Cancelada:
        fundo = QColor(0x6b, 0x6b, 0x6b);
        break;
    case TSituacaoVendaFinalizada::ComErro:
        fundo = QColor(0xc6, 0x28, 0x28);
        break;
    // Returns before anything is drawn: a null icon, so the cell stays empty.
    case TSituacaoVendaFinalizada::Nenhuma:
        return {};
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fundo);
    p.drawEllipse(2, 2, 28, 28);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (situacao == TSituacaoVendaFinalizada::Enviada)
        p.drawPolyline(QPolygon({QPoint(9, 17), QPoint(14, 22), QPoint(23, 10)}));
    else if (situacao == TSituacaoVendaFinalizada::Cancelada)
        p.drawLine(9, 16, 23, 16);
    else {
        // Only ComErro gets here, since Nenhuma has already returned; the two diagonals form the
        // cross.
        p.drawLine(10, 10, 22, 22);
        p.drawLine(22, 10, 10, 22);
    }
    return QIcon(imagem);
}

// Zero under a valid parent, because a table has no child rows. The 6 must match the titles and
// the columns handled in data.
int TModeloVendasFinalizadas::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 6;
}

// Column 0 has only the badge, so it falls to the default when text is asked for. The total is
// right-aligned and the other columns are centred.
QVariant TModeloVendasFinalizadas::data(const QModelIndex &indice, int papel) const
{
    // A row without a record yields null and every role is then answered with an empty value.
    const TVendaFinalizada *v = LinhaEm(indice.row());
    if (!v)
        return {};
    // The status is worked out from the record and the badge painted at each request; nothing is
    // cached here.
    if (papel == Qt::DecorationRole && indice.column() == 0)
        return IconeSituacaoVenda(SituacaoVendaFinalizada(*v));
    if (papel == Qt::TextAlignmentRole)
        return indice.column() == 3 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                    : QVariant(int(Qt::AlignCenter));
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 1:
        return v->NUMERO_NFC_E;
    case 2:
        return v->N_VENDA;
    case 3:
        return Valor(v->VAL_TOTAL);
    case 4:
        return DataTexto(v->DATA_VENDA);
    case 5:
        return HoraTexto(v->HORA_VENDA);
    default:
        return {};
    }
}

QVariant TModeloVendasFinalizadas::headerData(int secao, Qt::Orientation orientacao,
                                              int papel) const
{
    // Built once, on first use. The first title is empty because that column holds the badge.
    static const QStringList titulos{QString(),
                                     QStringLiteral("NÚMERO CF-e"),
                                     QStringLiteral("VENDA"),
                                     QStringLiteral("VALOR TOTAL"),
                                     QStringLiteral("DATA"),
                                     QStringLiteral("HORA")};
    return Cabecalho(titulos, secao, orientacao, papel);
}

int TModeloItensVendaFinalizada::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 7;
}

QVariant TModeloItensVendaFinalizada::data(const QModelIndex &indice, int papel) const
{
    const TItemVendaFinalizada *i = LinhaEm(indice.row());
    if (!i)
        return {};
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column(), {3, 5, 6});
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0:
        return i->COD_PROD;
    case 1:
        return i->EAN13;
    case 2:
        return i->DESC_PROD;
    case 3:
        // Quantities take three decimals, unlike the two used for money, so a quantity such as
        // 0.125 is not rounded.
        return FormatFloat(QStringLiteral("#,##0.000"), i->QTDE);
    case 4:
        return i->UND;
    case 5:
        return Valor(i->VAL_PROD);
    case 6:
        return Valor(i->TOTAL_PROD);
    default:
        return {};
    }
}

QVariant TModeloItensVendaFinalizada::headerData(int secao, Qt::Orientation orientacao,
                                                 int papel) const
{
    static const QStringList titulos{QStringLiteral("CÓD. PROD."), QStringLiteral("EAN"),
                                     QStringLiteral("PRODUTO"),    QStringLiteral("QTDE"),
                                     QStringLiteral("UND"),        QStringLiteral("VALOR"),
                                     QStringLiteral("SUB-TOTAL")};
    return Cabecalho(titulos, secao, orientacao, papel);
}

int TModeloPagamentosVendaFinalizada::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 2;
}

QVariant TModeloPagamentosVendaFinalizada::data(const QModelIndex &indice, int papel) const
{
    const TPagamentoVendaFinalizada *p = LinhaEm(indice.row());
    if (!p)
        return {};
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column(), {1});
    if (papel != Qt::DisplayRole)
        return {};
    // A payment without a description shows its FORMA_PAGAMENTO instead, so the row is not left
    // without a name when that is filled.
    if (indice.column() == 0)
        return p->DESCRICAO.isEmpty() ? p->FORMA_PAGAMENTO : p->DESCRICAO;
    return indice.column() == 1 ? QVariant(Valor(p->VALOR_PAGO)) : QVariant();
}

QVariant TModeloPagamentosVendaFinalizada::headerData(int secao, Qt::Orientation orientacao,
                                                      int papel) const
{
    // Two titles for the two columns of columnCount; Cabecalho gives nothing beyond them.
    static const QStringList titulos{QStringLiteral("FORMA DE PAGAMENTO"),
                                     QStringLiteral("VALOR PAGO")};
    return Cabecalho(titulos, secao, orientacao, papel);
}
