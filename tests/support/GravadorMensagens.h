/*
 * Takes the operator's place in tests: constructing the recorder installs it as the program's
 * message presenter, and destroying it installs null. In between, messages, questions and plain
 * boxes land in one list in the order they were shown, while wait texts go to a list of their own.
 */
#pragma once
// Keeps every message the program shows and answers its questions from a script.
#include "core/base/Mensagens.h"

#include <QList>
#include <QStringList>

struct TMensagemGravada
{
    TTipoMensagem Tipo;
    QString Titulo;
    QString Texto;
    bool Pergunta = false;
    bool Simples = false; // the plain message box
};

class TGravadorMensagens : public TApresentadorMensagens
{
public:
    TGravadorMensagens() { DefinirApresentadorMensagens(this); }
    ~TGravadorMensagens() override { DefinirApresentadorMensagens(nullptr); }

    void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto, int) override
    {
        Mensagens.append({tipo, titulo, texto});
    }
    bool Pergunta(TTipoMensagem tipo, const QString &titulo, const QString &texto, TTipoBotao padrao,
                  int) override
    {
        Mensagens.append({tipo, titulo, texto, true});
        // Answers are taken from the front: {true, false} says yes to the first question and no to
        // the second. Once they run out, the default button decides, giving true just for tbSim.
        if (Respostas.isEmpty())
            return padrao == tbSim;
        return Respostas.takeFirst();
    }
    void MostraEspera(const QString &texto) override
    {
        Esperas << texto;
        EsperaAberta = true;
    }
    void FechaEspera() override { EsperaAberta = false; }
    void CaixaSimples(const QString &texto) override
    {
        Mensagens.append({tmInformation, QString(), texto, false, true});
    }

    QStringList Titulos() const
    {
        QStringList t;
        for (const auto &m : Mensagens)
            t << m.Titulo;
        return t;
    }

    QList<TMensagemGravada> Mensagens;
    QList<bool> Respostas;
    QStringList Esperas;
    bool EsperaAberta = false; // the wait window, as the program left it
};
