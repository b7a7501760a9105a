/*
 * Lays out a small fixed-size dialog that shows the support phone and e-mail, taken from the
 * program's support functions when the dialog is built. Having no system frame, it draws its own
 * title band with a close button. Both buttons end the dialog through reject, so the caller's exec
 * returns the same result whichever is used.
 */
#include "ui/app/TfrmSobre.h"

#include "core/program/Suporte.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Suporte"));
    // Removing the frame also removes the system's close button and title bar; the band below
    // stands in for them.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(440, 250);
    // Rules are matched by object name, so the names set below must stay in step. The title stays
    // white although the plain QLabel rule comes last, because a selector with a name outranks one
    // with only a type.
    setStyleSheet(QStringLiteral(
        "QDialog#frmSobre { background-color: #ffffff; border: 2px solid #1f3a5f; }"
        "QWidget#pnlTitulo { background-color: #1f3a5f; }"
        "QLabel#lblTitulo { color: #ffffff; }"
        "QToolButton#btnFecharTopo { color: #ffffff; background: transparent; border: none;"
        " font: bold 14pt 'Arial'; }"
        "QToolButton#btnFecharTopo:hover { background-color: #c0392b; }"
        "QLabel { color: #1f3a5f; }"));

    QFont fonteTitulo(QStringLiteral("Arial"));
    fonteTitulo.setPointSize(16);
    fonteTitulo.setBold(true);
    QFont fonteContato(QStringLiteral("Arial"));
    fonteContato.setPointSize(13);
    fonteContato.setBold(true);

    auto *faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pnlTitulo"));
    // Makes the plain widget paint the background given by the style sheet.
    faixa->setAttribute(Qt::WA_StyledBackground);
    lblTitulo = new QLabel(QStringLiteral("SUPORTE TÉCNICO"), faixa);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(fonteTitulo);
    btnFecharTopo = new QToolButton(faixa);
    btnFecharTopo->setObjectName(QStringLiteral("btnFecharTopo"));
    btnFecharTopo->setText(QStringLiteral("✕"));
    btnFecharTopo->setFixedSize(36, 36);
    btnFecharTopo->setCursor(Qt::PointingHandCursor);
    auto *linhaTitulo = new QHBoxLayout(faixa);
    linhaTitulo->setContentsMargins(16, 6, 6, 6);
    linhaTitulo->addWidget(lblTitulo, 1);
    linhaTitulo->addWidget(btnFecharTopo, 0, Qt::AlignTop);

    lblTelefone = new QLabel(QStringLiteral("Telefone: ") + TelefoneSuporte(), this);
    lblTelefone->setObjectName(QStringLiteral("lblTelefone"));
    lblTelefone->setFont(fonteContato);
    lblTelefone->setAlignment(Qt::AlignCenter);
    lblEmail = new QLabel(QStringLiteral("E-mail: ") + EmailSuporte(), this);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    lblEmail->setFont(fonteContato);
    lblEmail->setAlignment(Qt::AlignCenter);
    // Lets the user select the address with the mouse and copy it.
    lblEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setMinimumSize(160, 36);
    QFont fonteBotao(QStringLiteral("Arial"));
    fonteBotao.setPointSize(11);
    fonteBotao.setBold(true);
    btnFechar->setFont(fonteBotao);
    btnFechar->setCursor(Qt::PointingHandCursor);

    auto *coluna = new QVBoxLayout(this);
    // The 2-pixel side and top margins match the border width, so the title band does not cover
    // the border.
    coluna->setContentsMargins(2, 2, 2, 14);
    coluna->setSpacing(12);
    coluna->addWidget(faixa);
    // Equal stretches above and below keep the two contact lines centred between the band and the
    // button.
    coluna->addStretch();
    coluna->addWidget(lblTelefone);
    coluna->addWidget(lblEmail);
    coluna->addStretch();
    coluna->addWidget(btnFechar, 0, Qt::AlignHCenter);

    // QDialog already calls reject on Escape, which is why the caption can promise that key
    // without a shortcut here.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnFecharTopo, &QToolButton::clicked, this, &QDialog::reject);
}
