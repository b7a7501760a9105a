/*
 * Copies a sale item's tax fields out of a data set row and tells whether a required one is
 * missing.
 */
#include "core/tax/TributacaoProduto.h"

#include "core/data/CadeiaDados.h"

TTributacaoProduto TributacaoDaLinha(const TCadeiaDados &itens, int linha)
{
    auto campo = [&](const char *nome) {
        return itens.Valor(linha, QString::fromLatin1(nome)).toString();
    };
    TTributacaoProduto t;
    t.DESC_PROD = campo("DESC_PROD");
    t.NCM = campo("NCM");
    t.CFOP = campo("CFOP");
    t.CEST = campo("CEST");
    t.CSOSN = campo("CSOSN");
    t.PIS = campo("PIS");
    t.COFINS = campo("COFINS");
    t.ORIGEM = campo("ORIGEM");
    return t;
}

bool TributacaoIncompleta(const TTributacaoProduto &t)
{
    // DESC_PROD is not tested, and a code of spaces alone counts as missing.
    for (const QString *v : {&t.NCM, &t.CFOP, &t.CSOSN, &t.PIS, &t.COFINS, &t.ORIGEM})
        if (v->trimmed().isEmpty())
            return true;
    return false;
}
