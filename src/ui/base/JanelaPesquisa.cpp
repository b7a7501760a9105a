/*
 * Lays out a search dialog and lets the arrow keys move through its grid while the typing focus
 * stays in the search field. The builder returns the controls in a struct, and the key helper
 * takes that same struct back together with the key event and the focused widget. No signal is
 * connected here, so the buttons and the field do nothing until the window wires them.
 */
#include "ui/base/JanelaPesquisa.h"

#include "ui/base/BarraTitulo.h"

#include <QAbstractItemModel>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TControlesPesquisa MontaJanelaPesquisa(QDialog *janela, const QString &cabecalho,
                                       const QString &dica, const QString &nomeGrade)
{
    janela->setStyleSheet(
        EstiloBarraTitulo(janela)
        + QStringLiteral(
            "QLabel#lblPesquisa { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
            "QLineEdit#edtPesquisa { font: bold 14pt \"Arial\"; padding: 3px; }"
            "QTableView { font: 11pt \"Arial\"; }"
            "QPushButton { font: bold 10pt \"Arial\"; min-height: 32px; padding: 0 16px; }"));
    TControlesPesquisa c;
    // No "X" is asked for, so the bottom button is the only btnFechar this function puts in the
    // window.
    const TBarraTitulo barra = CriaBarraTitulo(janela, cabecalho, false);
    c.lblTitulo = barra.lblTitulo;

    auto *lblPesquisa = new QLabel(QStringLiteral("Pesquisar:"), janela);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    c.edtPesquisa = new QLineEdit(janela);
    c.edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    c.edtPesquisa->setPlaceholderText(dica);

    c.grade = new QTableView(janela);
    c.grade->setObjectName(nomeGrade);
    c.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    c.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    c.grade->setSelectionMode(QAbstractItemView::SingleSelection);

    c.btnSelecionar = new QPushButton(QStringLiteral("Selecionar (F5)"), janela);
    c.btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    c.btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), janela);
    c.btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {c.btnSelecionar, c.btnFechar}) {
        b->setAutoDefault(false);
        // A click leaves the focus in the search field, which SetasPercorremGrade needs in order
        // to act on the next arrow key.
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addWidget(lblPesquisa);
    conteudo->addWidget(c.edtPesquisa);
    // The grid takes the spare height when the window grows.
    conteudo->addWidget(c.grade, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(c.btnSelecionar);
    botoes->addWidget(c.btnFechar);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(janela);
    // Zero margins let the title strip touch the window's edges; the inner layout brings its own
    // margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    return c;
}

bool SetasPercorremGrade(const QKeyEvent *evento, const QWidget *foco, const TControlesPesquisa &c)
{
    if ((evento->key() != Qt::Key_Down && evento->key() != Qt::Key_Up) || foco != c.edtPesquisa)
        return false;
    // A grid without a model counts as having no rows.
    const int linhas = c.grade->model() ? c.grade->model()->rowCount() : 0;
    // With no rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (linhas > 0) {
        // With no current row the start is -1, so Down gives 0, and Up gives -2, clamped to 0. In
        // a grid of 5 rows, Down on row 4 gives 5, clamped back to 4: the walk stops at the ends
        // and does not wrap.
        const int atual = c.grade->currentIndex().isValid() ? c.grade->currentIndex().row() : -1;
        c.grade->selectRow(
            std::clamp(atual + (evento->key() == Qt::Key_Down ? 1 : -1), 0, linhas - 1));
    }
    // True even when there was no row to select, so the caller can treat the key as used.
    return true;
}
