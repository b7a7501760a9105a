#pragma once
// Fields typed in one case whatever the keyboard gives: the validator turns
// every letter typed, pasted or set into upper (or lower) case.
#include <QValidator>

class TValidadorCaixa : public QValidator
{
public:
    enum TCaixa {
        cxMaiusculas,
        cxMinusculas
    };

    explicit TValidadorCaixa(TCaixa caixa, QObject *parent = nullptr)
        : QValidator(parent),
          m_caixa(caixa)
    {}

    State validate(QString &texto, int &) const override
    {
        fixup(texto);
        return Acceptable;
    }
    void fixup(QString &texto) const override
    {
        texto = m_caixa == cxMaiusculas ? texto.toUpper() : texto.toLower();
    }

private:
    TCaixa m_caixa;
};
