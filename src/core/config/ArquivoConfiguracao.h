#pragma once
// The settings file String_Conexao.ini, read and written with the rules of the
// Windows profile files ("private profile" INI) that the till always used:
//
// - [Secao] headers and Chave=Valor lines; section and key names are matched
//   without regard to case, and the first matching section and the first
//   matching key in it win;
// - whitespace around names and values is ignored, a value between matching
//   double or single quotes loses them, and values are cut to 2047 characters;
// - every other line (comments, blank lines, garbage) is ignored on read and
//   kept byte for byte on write.
//
// Nothing is cached: each call opens the file, does its one read or write and
// closes it, so an edit by another program is seen by the next call. Reads never
// fail (the default comes back); a write that cannot be done raises
// EErroConfiguracao and leaves the file as it was. Writes replace the file
// atomically, so a crash never leaves it cut short.
//
// The file may be UTF-8 (with or without BOM) or Windows-1252/Latin-1 from old
// Windows tools: valid UTF-8 is read as UTF-8, anything else as Windows-1252.
// A write keeps the file's encoding; a Windows-1252 file whose new line holds a
// character it cannot represent is converted to UTF-8 as a whole.
#include <QString>
#include <QStringList>

#include <stdexcept>

class EErroConfiguracao : public std::runtime_error
{
public:
    explicit EErroConfiguracao(const QString &caminho);

    QString Caminho() const { return FCaminho; }
    // The message as text to show ("Unable to write to <path>").
    QString Mensagem() const;

private:
    QString FCaminho;
};

class TArquivoConfiguracao
{
public:
    explicit TArquivoConfiguracao(const QString &caminho);

    QString Caminho() const { return FCaminho; }

    bool LeBoolean(const QString &Secao, const QString &Campo, bool Padrao) const;
    int LeInteger(const QString &Secao, const QString &Campo, int Padrao) const;
    QString LeString(const QString &Secao, const QString &Campo, const QString &Padrao) const;

    void GravaBoolean(const QString &Secao, const QString &Campo, bool Valor);
    void GravaInteger(const QString &Secao, const QString &Campo, int Valor);
    void GravaString(const QString &Secao, const QString &Campo, const QString &Valor);

    bool ExisteChave(const QString &Secao, const QString &Campo) const;
    // Section names in file order, each once (as first spelt in the file).
    QStringList LeSecoes() const;
    // Key names of the first section named Secao, each once, in file order.
    QStringList LeChaves(const QString &Secao) const;

    // Longest value a read returns, in UTF-16 code units.
    static constexpr int TamanhoMaximoValor = 2047;

private:
    QString FCaminho;
};
