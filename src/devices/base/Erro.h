#pragma once
// The program's error type: a message meant for the operator, as Delphi's
// Exception carried. Handlers catch it and show "Motivo: " + Mensagem().
#include <QString>
#include <stdexcept>

class EErro : public std::runtime_error
{
public:
    explicit EErro(const QString &mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &Mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// A database statement failed; the text is the database's own.
class EErroBanco : public EErro
{
public:
    using EErro::EErro;
};

// The text of any exception, for "Motivo: " lines.
QString TextoErro(const std::exception &e);
