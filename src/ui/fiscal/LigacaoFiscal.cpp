#include "ui/fiscal/LigacaoFiscal.h"

#include "core/data/Tdm.h"
#include "ui/app/TfrmPrincipal.h"

void LigaJanelasFiscal(TfrmPrincipal &principal)
{
    // The main window's creation asks how long the SAT device has gone
    // without transmitting (only when the shop has one).
    principal.Ganchos.DiasSemEnviarSAT = []() { return dm().verificarDiasSemEnviar(); };
}
