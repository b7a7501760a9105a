/*
 * Creates push buttons with auto-default switched off, since a QDialog would otherwise let Enter
 * press one of them while the focus is in a field.
 */
#include "ui/base/BotoesGravarFechar.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *LinhaGravarFechar(QWidget *janela, QPushButton *&btnGravar, QPushButton *&btnFechar)
{
    btnGravar = new QPushButton(QStringLiteral("Gravar (F5)"), janela);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), janela);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *botao : {btnGravar, btnFechar})
        botao->setAutoDefault(false);
    // The row has no parent yet: it belongs to the caller until it is added to a layout, while the
    // buttons already belong to `janela`.
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    return botoes;
}

QPushButton *BotaoSemFoco(const QString &texto, const char *nome, QWidget *pai)
{
    auto *botao = new QPushButton(texto, pai);
    botao->setObjectName(QString::fromLatin1(nome));
    botao->setAutoDefault(false);
    botao->setFocusPolicy(Qt::NoFocus);
    return botao;
}
