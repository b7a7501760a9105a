/*
 * Collects the messages one by one; fb_interpret moves `vetor` forward and returns 0 after the
 * last.
 */
#include "core/data/StatusFirebird.h"

QString TextoStatusFirebird(const ISC_STATUS *status, const QString &separador)
{
    QString texto;
    char linha[1024];
    const ISC_STATUS *vetor = status;
    while (fb_interpret(linha, sizeof linha, &vetor)) {
        if (!texto.isEmpty())
            texto += separador;
        texto += QString::fromUtf8(linha);
    }
    return texto;
}
