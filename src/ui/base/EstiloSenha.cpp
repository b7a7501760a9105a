/*
 * Changes the character a password field shows by answering one style hint and handing the other
 * hints to the proxied style.
 */
#include "ui/base/EstiloSenha.h"

#include <QLineEdit>

int TEstiloSenha::styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                            QStyleHintReturn *retorno) const
{
    if (dica == SH_LineEdit_PasswordCharacter)
        return '*';
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
}

void MascaraSenha(QLineEdit *campo, QObject *dono)
{
    auto *estilo = new TEstiloSenha;
    // setStyle() takes no ownership, so this parent is what frees the style.
    estilo->setParent(dono);
    campo->setStyle(estilo);
    campo->setEchoMode(QLineEdit::Password);
}
