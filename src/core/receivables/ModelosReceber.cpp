/*
 * Presents the receivables rows to Qt's grids: each model turns a row's struct into text,
 * alignment and, in some lists, colours for the role a view asks for. The rows come from the base
 * TConjuntoMemoria, and the models only differ in columns and presentation. The receivables list
 * also changes state: its marks go through a TSelecaoParcelas, which may refuse, and the row is
 * updated only after it accepts. Column order is repeated in columnCount, data, the alignment
 * tests and the titles, so a new or moved column must be changed in all of them.
 */
#include "core/receivables/ModelosReceber.h"

#include "core/base/Arredondamento.h"
#include "devices/base/Formatacao.h"

#include <QColor>

namespace {

// In the mask, 0 is a digit always shown and # one shown only when needed, so zero still has a
// whole digit and two decimals.
QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

// In these masks "nn" is the minutes, "mm" being the month. An invalid moment, such as that of an
// instalment without a payment date, gives an empty cell.
QString DataHora(const QDateTime &momento)
{
    return momento.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), momento)
                             : QString();
}

// Shared by the receivables list and the payment dialog's list, so late rows look the same in
// both.
const QColor kVermelhoAtraso(0xFF, 0x9F, 0x9F);

// The alignment role is handed over as an int. AlignVCenter is added because the value replaces
// the view's whole default, and a horizontal flag alone would lose the vertical centring.
QVariant Alinhamento(bool direita)
{
    return int((direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// Serves the headerData of all the models. Vertical headers get nothing, so rows show no numbers,
// and value() gives an empty string for a section beyond the list.
QVariant Titulo(const QStringList &titulos, int secao, Qt::Orientation orientacao, int papel)
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return {};
    return titulos.value(secao);
}

} // namespace

// Changes one mark in both places that hold it, the selection and the row. A row that doesn't
// exist answers rmDesmarcada and a paid one rmQuitada, both without touching the selection.
TResultadoMarcacao TModeloParcelas::AlteraMarca(int linha, bool marcar, TSelecaoParcelas &selecao)
{
    if (!LinhaEm(linha))
        return rmDesmarcada;
    TLinhaReceber &l = m_linhas[size_t(linha)];
    if (l.Quitada())
        return rmQuitada;
    TResultadoMarcacao r = rmDesmarcada;
    if (marcar) {
        // The selection is asked first; when it refuses, the row keeps its old mark and the reason
        // goes back to the caller. Setting SELECIONADO earlier would show a tick the selection
        // doesn't hold.
        r = selecao.Marca(l);
        if (r != rmMarcada)
            return r;
    } else {
        selecao.Desmarca(l.ID);
    }
    l.SELECIONADO = marcar;
    // Only the mark's cell is announced, as no other column depends on SELECIONADO.
    emit dataChanged(index(linha, cpMarca), index(linha, cpMarca));
    return r;
}

// Goes row by row through AlteraMarca, so the selection's rules hold here too. If rows 0 and 1 are
// of one customer and row 2 of another, 0 and 1 stay marked, and the answer is rmOutroCliente.
TResultadoMarcacao TModeloParcelas::MarcaTodas(bool marcar, TSelecaoParcelas &selecao)
{
    for (int i = 0; i < Quantidade(); ++i) {
        const TLinhaReceber &l = Linha(i);
        // Rows already in the wanted state are passed over, so they aren't handed to the selection
        // a second time.
        if (l.Quitada() || l.SELECIONADO == marcar)
            continue;
        const TResultadoMarcacao r = AlteraMarca(i, marcar, selecao);
        if (r == rmOutroCliente)
            return r;
    }
    // Tells what was asked, not whether a row changed: an empty list or one with only paid rows
    // also answers rmMarcada when marking.
    return marcar ? rmMarcada : rmDesmarcada;
}

int TModeloParcelas::columnCount(const QModelIndex &pai) const
{
    // A table's cells have no children, so a valid parent has no columns; the other models do the
    // same. cpQuantidade closes the enum and so counts its columns.
    return pai.isValid() ? 0 : cpQuantidade;
}

Qt::ItemFlags TModeloParcelas::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    // Lets the view offer a tick box in this column; the mark itself changes through AlteraMarca,
    // which needs the selection.
    if (indice.column() == cpMarca)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TModeloParcelas::data(const QModelIndex &indice, int papel) const
{
    const TLinhaReceber *l = LinhaEm(indice.row());
    if (!l)
        return {};
    const int coluna = indice.column();
    switch (papel) {
    case Qt::CheckStateRole:
        return coluna == cpMarca ? QVariant(l->SELECIONADO ? Qt::Checked : Qt::Unchecked)
                                 : QVariant();
    case Qt::BackgroundRole:
        // The column isn't tested, so the whole row is coloured. DIAS_ATRASO was worked out when
        // the search ran, with the day given to it.
        return l->DIAS_ATRASO > 0 && l->Aberta() ? QVariant(kVermelhoAtraso) : QVariant();
    case Qt::DecorationRole:
        if (coluna != cpStatus)
            return {};
        // Green for paid and amber for open; another status gets no colour, though the tooltip
        // below calls whatever isn't paid "EM ABERTO".
        return l->Quitada()  ? QColor(0x2E, 0x9E, 0x4F)
               : l->Aberta() ? QColor(0xE8, 0xA3, 0x17)
                             : QVariant();
    case Qt::ToolTipRole:
        return coluna == cpStatus
                   ? (l->Quitada() ? QStringLiteral("PAGA") : QStringLiteral("EM ABERTO"))
                   : QVariant();
    case Qt::TextAlignmentRole:
        // Relies on the four amount columns being neighbours in TColuna, from cpValorParcela to
        // cpValorPago.
        return Alinhamento(coluna >= cpValorParcela && coluna <= cpValorPago);
    case Qt::DisplayRole:
        break;
    default:
        return {};
    }
    // Reached for DisplayRole alone. cpMarca and cpStatus fall to the default and have no text:
    // one shows its box and the other its colour.
    switch (coluna) {
    case cpCliente:
        return l->NOME_RAZAO;
    case cpVencimento:
        return DataTexto(l->DATA_VENCIMENTO);
    case cpAtraso:
        return FormatFloat(QStringLiteral("#0 dias"), l->DIAS_ATRASO);
    case cpCodigo:
        return l->N_PARCELA;
    case cpParcela:
        return l->PARCELA();
    case cpValorParcela:
        return Dinheiro(l->VALOR_PARCELA);
    case cpDesconto:
        return Dinheiro(l->VALOR_DESCONTO);
    case cpAcrescimo:
        return Dinheiro(l->VALOR_ACRESCIMO);
    case cpValorPago:
        return Dinheiro(l->VALOR_PAGO);
    case cpDataPagamento:
        return DataHora(l->DATA_HORA_PAGAMENTO);
    default:
        return {};
    }
}

QVariant TModeloParcelas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Built once, on the first call, in the order of TColuna; the empty title is the status
    // column's.
    static const QStringList titulos{
        QStringLiteral("[X]"),        QString(),
        QStringLiteral("CLIENTE"),    QStringLiteral("VENCIMENTO"),
        QStringLiteral("ATRASO"),     QStringLiteral("CÓD.PARCELA"),
        QStringLiteral("PARCELA"),    QStringLiteral("VALOR  PARCELA"),
        QStringLiteral("DESCONTO"),   QStringLiteral("ACRÉSCIMO"),
        QStringLiteral("VALOR PAGO"), QStringLiteral("DATA/HORA PAGAMENTO")};
    return Titulo(titulos, secao, orientacao, papel);
}

// ---------------------------------------------------------------------------

int TModeloPagamentosParcela::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 4;
}

QVariant TModeloPagamentosParcela::data(const QModelIndex &indice, int papel) const
{
    const TPagamentoParcela *p = LinhaEm(indice.row());
    if (!p)
        return {};
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column() == 1);
    if (papel != Qt::DisplayRole)
        return {};
    // Columns are plain numbers here: the 4 in columnCount, the right-aligned column 1 and the
    // titles below follow the same order.
    switch (indice.column()) {
    case 0:
        return p->DESCRICAO;
    case 1:
        return Dinheiro(p->VALOR_PAGO);
    case 2:
        return DataHora(p->DATA_PAGAMENTO);
    case 3:
        return p->OBSERVACAO;
    default:
        return {};
    }
}

QVariant TModeloPagamentosParcela::headerData(int secao, Qt::Orientation orientacao,
                                              int papel) const
{
    static const QStringList titulos{
        QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("VALOR PAGO"),
        QStringLiteral("DATA DO PAGAMENTO"), QStringLiteral("OBSERVAÇÃO")};
    return Titulo(titulos, secao, orientacao, papel);
}

// ---------------------------------------------------------------------------

double TModeloParcelasMarcadas::TotalValorParcela() const
{
    double total = 0;
    for (const TLinhaReceber &l : m_linhas)
        total += l.VALOR_PARCELA;
    // Rounded once, after the sum, to remove what binary fractions leave behind: 0.1 + 0.2 is held
    // as 0.30000000000000004 and comes out as 0.30.
    return ArredondaABNT(total, 2);
}

int TModeloParcelasMarcadas::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 7;
}

QVariant TModeloParcelasMarcadas::data(const QModelIndex &indice, int papel) const
{
    const TLinhaReceber *l = LinhaEm(indice.row());
    if (!l)
        return {};
    // Compares the dates instead of reading DIAS_ATRASO, which ParcelasMarcadas leaves at 0. Until
    // DefinirHoje is given a valid day no row is red, and a row due on that very day isn't late.
    if (papel == Qt::BackgroundRole)
        return m_hoje.isValid() && l->DATA_VENCIMENTO < m_hoje ? QVariant(kVermelhoAtraso)
                                                               : QVariant();
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column() >= 5);
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0:
        return l->N_VENDA;
    case 1:
        return DataTexto(l->DATA_VENCIMENTO);
    case 2:
        return l->N_PARCELA;
    // The instalment's number and the count go out as integers in two columns, not as the "k / n"
    // text of PARCELA().
    case 3:
        return l->ID_PARCELA;
    case 4:
        return l->TOTAL_PARCELA;
    case 5:
        return FormatFloat(QStringLiteral("R$ ##,##0.00"), l->VALOR_PARCELA);
    case 6:
        return FormatFloat(QStringLiteral("R$ ##,##0.00"), l->VALOR_PAGO);
    default:
        return {};
    }
}

QVariant TModeloParcelasMarcadas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    static const QStringList titulos{
        QStringLiteral("Nº VENDA"),      QStringLiteral("VENCIMENTO"),
        QStringLiteral("CÓD. PARCELA"),  QStringLiteral("PARCELA"),
        QStringLiteral("QTDE PARCELAS"), QStringLiteral("VALOR PARCELA"),
        QStringLiteral("VALOR PAGO")};
    return Titulo(titulos, secao, orientacao, papel);
}

// ---------------------------------------------------------------------------

int TModeloItensVendaParcela::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 8;
}

QVariant TModeloItensVendaParcela::data(const QModelIndex &indice, int papel) const
{
    const TItemVendaParcela *i = LinhaEm(indice.row());
    if (!i)
        return {};
    // Right-aligns the quantity (2) and the amounts (4 to 7); the unit in column 3 stays on the
    // left between them.
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column() == 2 || indice.column() >= 4);
    if (papel != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
    case 0:
        return i->COD_PROD;
    case 1:
        return i->DESC_PROD;
    case 2:
        // Quantities have three decimals, unlike the amounts' two, so 1.5 keeps its thousandths.
        return FormatFloat(QStringLiteral("#,##0.000"), i->QTDE);
    case 3:
        return i->UND;
    case 4:
        return Dinheiro(i->VAL_PROD);
    case 5:
        return Dinheiro(i->ACRESCIMO);
    case 6:
        return Dinheiro(i->DESCONTO);
    case 7:
        return Dinheiro(i->TOTAL_PROD);
    default:
        return {};
    }
}

QVariant TModeloItensVendaParcela::headerData(int secao, Qt::Orientation orientacao,
                                              int papel) const
{
    static const QStringList titulos{QStringLiteral("CÓD."),        QStringLiteral("DESCRIÇÃO"),
                                     QStringLiteral("QTDE"),        QStringLiteral("UND"),
                                     QStringLiteral("VALOR UNIT."), QStringLiteral("ACRÉSC."),
                                     QStringLiteral("DESC."),       QStringLiteral("TOTAL")};
    return Titulo(titulos, secao, orientacao, papel);
}

// ---------------------------------------------------------------------------

int TModeloVencimentos::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : 7;
}

QVariant TModeloVencimentos::data(const QModelIndex &indice, int papel) const
{
    const TLinhaReceber *l = LinhaEm(indice.row());
    if (!l)
        return {};
    if (papel == Qt::TextAlignmentRole)
        return Alinhamento(indice.column() >= 5);
    if (papel != Qt::DisplayRole)
        return {};
    // COD_CLI and NOME_RAZAO are among the few fields ParcelasVencendo fills beyond the
    // instalment's own. The paid value comes before the instalment's value here, the reverse of
    // the payment dialog's list, and the titles follow that order.
    switch (indice.column()) {
    case 0:
        return DataTexto(l->DATA_VENCIMENTO);
    case 1:
        return l->COD_CLI;
    case 2:
        return l->NOME_RAZAO;
    case 3:
        return l->ID_PARCELA;
    case 4:
        return l->TOTAL_PARCELA;
    case 5:
        return Dinheiro(l->VALOR_PAGO);
    case 6:
        return Dinheiro(l->VALOR_PARCELA);
    default:
        return {};
    }
}

QVariant TModeloVencimentos::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    static const QStringList titulos{
        QStringLiteral("DATA VENCIMENTO"), QStringLiteral("CÓD. CLIENTE"),
        QStringLiteral("CLIENTE"),         QStringLiteral("PARCELA"),
        QStringLiteral("TOTAL"),           QStringLiteral("VALOR PAGO"),
        QStringLiteral("VALOR PARCELA")};
    return Titulo(titulos, secao, orientacao, papel);
}
