/*
 * Fills a list from one constant table and turns a click or Enter on a row into the matching
 * action of the till. The row number is the only link between list and table: the constructor adds
 * the rows in table order and Executa indexes the table with the same number. Mouse and keyboard
 * both end in Executa, which triggers the action or closes the menu.
 */
#include "ui/sale/TfrmMenuAuxiliar.h"

#include "ui/base/BarraTitulo.h"
#include "ui/sale/uPDV.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// The entries in order and the till action each runs (none: close the menu).
struct TEntradaMenu
{
    const char *texto;
    // Points to a member of TfrmPDV, not to an action: Executa resolves it against m_pdv at the
    // moment of the choice, so the table needs no till to exist.
    QAction *TfrmPDV::*acao;
};

const TEntradaMenu kEntradas[] = {
    {"Fluxo de Caixa", &TfrmPDV::actFechamentoCaixa},
    {"Suprimento / Sangria", &TfrmPDV::actSuprimento},
    {"Consultar Vendas", &TfrmPDV::actConsultarVendas},
    {"Consultar Estoque", &TfrmPDV::actConsultarEstoque},
    {"Configurações PDV", &TfrmPDV::actConfiguracaoPDV},
    {"Fechar", nullptr},
};

} // namespace

TfrmMenuAuxiliar::TfrmMenuAuxiliar(TfrmPDV &pdv) : TFormBase(&pdv), m_pdv(pdv)
{
    setObjectName(QStringLiteral("frmMenuAuxiliar"));
    setWindowTitle(QStringLiteral("Formulário :- Menu Auxiliar"));
    resize(420, 400);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QListWidget { font: bold 14pt \"Arial\"; border: none; }"
        "QListWidget::item { padding: 10px; border-bottom: 1px solid #d6d6d6; }"
        "QListWidget::item:selected { background: #d9e6f5; color: #1f3a5f; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("MENU AUXILIAR"));
    lblTitulo = barra.lblTitulo;
    btnFechar = barra.btnFechar;

    tvMenuAuxiliar = new QListWidget(this);
    tvMenuAuxiliar->setObjectName(QStringLiteral("tvMenuAuxiliar"));
    for (const TEntradaMenu &entrada : kEntradas)
        tvMenuAuxiliar->addItem(QString::fromUtf8(entrada.texto));
    // With a current row from the start, Enter works before any arrow key or click.
    tvMenuAuxiliar->setCurrentRow(0);
    connect(tvMenuAuxiliar, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Executa(tvMenuAuxiliar->row(item)); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra.pnlTitulo);
    layout->addWidget(tvMenuAuxiliar, 1);
    tvMenuAuxiliar->setFocus();
}

bool TfrmMenuAuxiliar::TeclaPressionada(QKeyEvent *evento)
{
    const int tecla = evento->key();
    // Shift and the keypad flag are not tested, so the keypad's Enter also runs the row.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == tvMenuAuxiliar
        && !(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        Executa(tvMenuAuxiliar->currentRow());
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmMenuAuxiliar::Executa(int linha)
{
    // A list without a current row gives -1, which stops here; with six entries, 0 to 5 pass.
    if (linha < 0 || linha >= int(std::size(kEntradas)))
        return;
    const TEntradaMenu &entrada = kEntradas[linha];
    if (!entrada.acao) {
        close();
        return;
    }
    // The till's action decides what happens (its window may not be there yet).
    if (QAction *acao = m_pdv.*entrada.acao)
        acao->trigger();
}
