/*
 * Finds and totals payment lines and supplies the grid cells of both sets: text for display, right
 * alignment for money, an empty value for other roles. The rows live in the base template, which
 * announces their changes; here they are only read. The method descriptions are the one thing
 * changed here, and their change is announced on the spot.
 */
#include "core/sale/ConjuntosPagamento.h"

#include "devices/base/Formatacao.h"

int TcdsPagamentoVenda::Localiza(const QString &forma) const
{
    // Compares the text exactly, so "1" does not find "01".
    for (int i = 0; i < Quantidade(); ++i)
        if (m_linhas[static_cast<size_t>(i)].FORMA_PAGAMENTO == forma)
            return i;
    return -1;
}

double TcdsPagamentoVenda::TotalPagamento() const
{
    double total = 0;
    for (const TPagamentoVenda &l : m_linhas)
        total += l.VALOR_PAGO;
    return total;
}

void TcdsPagamentoVenda::DefinirDescricoes(const QMap<QString, QString> &descricoes)
{
    m_descricoes = descricoes;
    // Only column 0 shows descriptions, so only it is refreshed. With no rows the last index would
    // be row -1, hence the test.
    if (!m_linhas.empty())
        emit dataChanged(index(0, 0), index(Quantidade() - 1, 0));
}

int TcdsPagamentoVenda::columnCount(const QModelIndex &pai) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return pai.isValid() ? 0 : 2;
}

QVariant TcdsPagamentoVenda::data(const QModelIndex &indice, int papel) const
{
    // Linha uses at(), which throws for a row past the end; a stale index gets an empty value
    // instead.
    if (!indice.isValid() || indice.row() >= Quantidade())
        return {};
    const TPagamentoVenda &l = Linha(indice.row());
    if (papel == Qt::DisplayRole) {
        if (indice.column() == 0) {
            const QString d = Descricao(l.FORMA_PAGAMENTO);
            // A method without a description shows its code.
            return d.isEmpty() ? l.FORMA_PAGAMENTO : d;
        }
        return FormatFloat(QStringLiteral("##,##0.00"), l.VALOR_PAGO);
    }
    if (papel == Qt::TextAlignmentRole && indice.column() == 1)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TcdsPagamentoVenda::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    return secao == 0 ? QStringLiteral("FORMA DE PAGAMENTO") : QStringLiteral("VALOR PAGO");
}

int TcdsParcela::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 4;
}

QVariant TcdsParcela::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= Quantidade())
        return {};
    const TLinhaParcela &l = Linha(indice.row());
    if (papel == Qt::DisplayRole) {
        switch (indice.column()) {
        // The second of five instalments reads "2/5".
        case 0: return QStringLiteral("%1/%2").arg(l.ID_PARCELA).arg(l.TOTAL_PARCELA);
        case 1: return l.N_PARCELA;
        case 2: return l.DATA_VENCIMENTO.toString(QStringLiteral("dd/MM/yyyy"));
        // Column 3, the amount.
        default: return FormatFloat(QStringLiteral("##,##0.00"), l.VALOR_PARCELA);
        }
    }
    if (papel == Qt::TextAlignmentRole && indice.column() == 3)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TcdsParcela::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    static const char *const titulos[] = {"PARCELA", "CÓDIGO", "VENCIMENTO", "VALOR"};
    // A section above 3 takes the last title rather than reading past the array; fromUtf8 is
    // needed for the accent in "CÓDIGO".
    return QString::fromUtf8(titulos[secao < 4 ? secao : 3]);
}
