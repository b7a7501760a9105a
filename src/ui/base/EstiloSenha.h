#pragma once
// Password fields that show '*' for every character, on every platform style.
#include <QProxyStyle>

class QLineEdit;

class TEstiloSenha : public QProxyStyle
{
public:
    int styleHint(StyleHint dica, const QStyleOption *opcao, const QWidget *widget,
                  QStyleHintReturn *retorno) const override;
};

// Makes `campo` a password field drawn with TEstiloSenha. The style belongs to
// `dono` (the window), so it outlives the field.
void MascaraSenha(QLineEdit *campo, QObject *dono);
