/*
 * Answers from the data module's printer settings, read afresh at each call, so a changed setting
 * counts from the next question.
 */
#include "core/printing/CaminhoPapel.h"

#include "core/data/Tdm.h"

TCaminhoPapel CaminhoPapel()
{
    const Tdm &modulo = dm();
    return modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraESCPOS == 1
               ? TCaminhoPapel::ImpressoraRecibos
               : TCaminhoPapel::Relatorio;
}

bool ImpressoraAtiva()
{
    const Tdm &modulo = dm();
    return modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva;
}

QString ImpressoraRelatorios()
{
    const Tdm &modulo = dm();
    QString porta = modulo.ConfigImpressao ? modulo.ConfigImpressao->FPorta : QString();
    // Works on a copy and ignores case: "raw:Caixa1" gives "Caixa1".
    porta.remove(QStringLiteral("RAW:"), Qt::CaseInsensitive);
    return porta;
}
