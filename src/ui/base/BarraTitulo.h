#pragma once
// The title bar of the till's small borderless dialogs: a coloured strip with the
// heading on the left and an "X" on the right that closes the window, and the
// style-sheet lines those dialogs share.
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QToolButton;

struct TBarraTitulo
{
    QFrame *pnlTitulo = nullptr;
    QLabel *lblTitulo = nullptr;
    QToolButton *btnFechar = nullptr; // nullptr for a bar without the "X"
};

// Builds the bar as a child of `janela` (objects pnlTitulo, lblTitulo and
// btnFechar); the caller puts pnlTitulo at the top of its layout. The "X" takes
// no focus and closes the window through close(), so a window that asks before
// closing still asks. Without `comFechar` the heading stands alone, with wider
// margins in place of the button.
TBarraTitulo CriaBarraTitulo(QDialog *janela, const QString &titulo, bool comFechar = true);

// The common part of those dialogs' style sheet: white window with a thin dark
// border (the window found by its object name, so set that first), the bar in
// `corTitulo`, heading and "X" in bold white. Each dialog appends its own lines.
QString EstiloBarraTitulo(const QDialog *janela, const QString &corTitulo = QStringLiteral("#1f3a5f"));
