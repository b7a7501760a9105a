#pragma once
// The operator's message of the EErro that `acao` raises; empty when it raises none.
#include "devices/base/Erro.h"

#include <QString>
#include <functional>

inline QString ErroDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const EErro &e) {
        return e.Mensagem();
    }
    return {};
}
