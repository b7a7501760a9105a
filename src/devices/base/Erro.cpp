/*
 * Picks an exception's text: EErro's own QString, otherwise what() in the local encoding.
 */
#include "devices/base/Erro.h"

QString TextoErro(const std::exception &e)
{
    if (auto *erro = dynamic_cast<const EErro *>(&e))
        return erro->Mensagem();
    return QString::fromLocal8Bit(e.what());
}
