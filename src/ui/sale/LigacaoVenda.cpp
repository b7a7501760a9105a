#include "ui/sale/LigacaoVenda.h"

#include "core/data/Tdm.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/sale/TfrmProcuraPreVenda.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

void LigaJanelasVenda(TfrmPrincipal &principal)
{
    principal.Ganchos.AbrirPDV = [&principal]() {
        TfrmPDV pdv(&principal);
        pdv.exec();
    };
    principal.Ganchos.AbrirAutorizacaoGaveta = []() {
        if (TfrmSenhaFiscal::Solicitar(afAbrirGaveta))
            dm().AbreGaveta();
    };
    // F9 on the till: the pre-sale search, loading into that till.
    TfrmPDV::Ganchos().AbrirPreVenda = [](TfrmPDV &pdv) {
        TfrmProcuraPreVenda procura(pdv, &pdv);
        procura.exec();
    };
}
