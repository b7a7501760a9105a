/*
 * Fills two hooks of the main window with sale windows; the first captures `principal` by
 * reference, so `principal` must outlive it.
 */
#include "sale/LigacaoVenda.h"

#include "app/TfrmPrincipal.h"
#include "sale/uPDV.h"
#include "sale/uSenhaFiscal.h"

void LigaJanelasVenda(TfrmPrincipal &principal)
{
    principal.Ganchos.AbrirPDV = [&principal]() {
        TfrmPDV pdv(&principal);
        pdv.exec();
    };
    principal.Ganchos.AbrirAutorizacaoGaveta = []() { TfrmSenhaFiscal::Solicitar(afAbrirGaveta); };
}
