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
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnGravar);
    botoes->addWidget(btnFechar);
    return botoes;
}
