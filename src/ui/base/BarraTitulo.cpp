/*
 * Builds a title strip as child widgets of a dialog, and the style text that colours them. The two
 * functions meet only through object names: the selectors in the style text look for the names set
 * on the widgets, so a rename has to be made in both places.
 */
#include "ui/base/BarraTitulo.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

TBarraTitulo CriaBarraTitulo(QDialog *janela, const QString &titulo, bool comFechar)
{
    TBarraTitulo barra;
    barra.pnlTitulo = new QFrame(janela);
    barra.pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    barra.lblTitulo = new QLabel(titulo, barra.pnlTitulo);
    barra.lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    auto *linha = new QHBoxLayout(barra.pnlTitulo);
    // The early return leaves btnFechar at nullptr, so a caller that passes false must not use
    // that pointer.
    if (!comFechar) {
        linha->setContentsMargins(16, 10, 16, 10);
        linha->addWidget(barra.lblTitulo);
        return barra;
    }
    barra.btnFechar = new QToolButton(barra.pnlTitulo);
    barra.btnFechar->setObjectName(QStringLiteral("btnFechar"));
    barra.btnFechar->setText(QStringLiteral("X"));
    barra.btnFechar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(barra.btnFechar, &QToolButton::clicked, janela, &QDialog::close);
    linha->setContentsMargins(16, 8, 8, 8);
    // Stretch 1 gives the heading all the spare width, which keeps the button at the right edge.
    linha->addWidget(barra.lblTitulo, 1);
    linha->addWidget(barra.btnFechar);
    return barra;
}

QString EstiloBarraTitulo(const QDialog *janela, const QString &corTitulo)
{
    // The object name is read once, at the call; renaming the window later leaves its own rule
    // without a match.
    return QStringLiteral("QDialog#%1 { background: #ffffff; border: 1px solid #10203a; }"
                          "QFrame#pnlTitulo { background: %2; }"
                          "QLabel#lblTitulo { color: white; font: bold 16pt \"Arial\"; }"
                          "QToolButton#btnFechar { color: white; font: bold 14pt \"Arial\"; border: none; }")
        .arg(janela->objectName(), corTitulo);
}
