/*
 * Runs the acquirer search with no filter or with two LIKE patterns, leaving the rows in the
 * caller's `cadeia`.
 */
#include "core/sale/ConsultaCredenciadora.h"

#include "core/data/CadeiaDados.h"

void PesquisaCredenciadoras(TCadeiaDados &cadeia, const QString &texto)
{
    const QString sql = QStringLiteral("SELECT ID, CODIGO, DESCRICAO FROM CREDENCIADORA_CARTAO ");
    const QString ordem = QStringLiteral("ORDER BY CODIGO");
    // Typing 12345678 looks for %1234567% in CODIGO and for %12345678% in DESCRICAO.
    if (texto.isEmpty())
        cadeia.Abrir({}, sql + ordem);
    else
        cadeia.Abrir({{"valor1", QStringLiteral("%") + texto.left(7) + QStringLiteral("%")},
                      {"valor2", QStringLiteral("%") + texto + QStringLiteral("%")}},
                     sql + QStringLiteral("WHERE CODIGO LIKE :valor1 OR DESCRICAO LIKE :valor2 ")
                         + ordem);
}
