#pragma once
// Messages of a benchmark program: nobody is there to answer them.
#include "core/base/Mensagens.h"

#include <cstdio>

// A benchmark has nobody to answer a message: it goes to the error output.
class TMensagensNaSaida : public TApresentadorMensagens
{
public:
    void Mensagem(TTipoMensagem, const QString &titulo, const QString &texto, int) override
    {
        fprintf(stderr, "%s: %s\n", qPrintable(titulo), qPrintable(texto));
    }
    bool Pergunta(TTipoMensagem, const QString &, const QString &, TTipoBotao padrao, int) override
    {
        return padrao == tbSim;
    }
    void MostraEspera(const QString &) override {}
    void FechaEspera() override {}
    void CaixaSimples(const QString &texto) override { fprintf(stderr, "%s\n", qPrintable(texto)); }
};
