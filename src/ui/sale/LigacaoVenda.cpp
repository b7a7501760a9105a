#include "ui/sale/LigacaoVenda.h"

#include "core/data/Tdm.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/sale/TfrmProcura_Estoque.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

void LigaJanelasVenda(TfrmPrincipal &principal)
{
    principal.Ganchos.AbrirPDV = [&principal]() {
        TfrmPDV pdv(&principal);
        pdv.exec();
    };
    // The product lookup: for the till (its letter, F2, a double click, the
    // auxiliary menu) or on its own from the main menu.
    TfrmPDV::Ganchos().AbrirProcuraProduto = [&principal](TfrmPDV *pdv, const QString &texto) {
        TfrmProcura_Estoque procura(pdv, pdv ? static_cast<QWidget *>(pdv) : &principal);
        procura.FTextoDigitado = texto;
        procura.exec();
    };
    principal.Ganchos.AbrirProcuraEstoque = [&principal]() {
        TfrmProcura_Estoque procura(nullptr, &principal);
        procura.exec();
    };
    principal.Ganchos.AbrirAutorizacaoGaveta = []() {
        if (TfrmSenhaFiscal::Solicitar(afAbrirGaveta))
            dm().AbreGaveta();
    };
}
