#include "ui/cash/LigacaoCaixa.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/base/Janelas.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "ui/sale/uPDV.h"

#include <QAction>

namespace {

// The cash-register window over `pai`; an opening made there frees the main
// menu's till action, whichever window it was opened from.
void AbreFechamentoCaixa(TfrmPrincipal &principal, QWidget *pai)
{
    TfrmFechamento_Caixa janela(pai);
    janela.AoAbrirCaixa = [&principal]() { principal.actPDV->setEnabled(true); };
    janela.exec();
}

} // namespace

void LigaJanelasCaixa(TfrmPrincipal &principal)
{
    // From the main menu: its action checks the access; at the first show, a day
    // without an opening goes straight here.
    principal.Ganchos.AbrirFechamentoCaixa = [&principal]() {
        AbreFechamentoCaixa(principal, &principal);
    };
    // From the till's auxiliary menu: the till checks the access and its own
    // state, and frees itself afterwards once today's register is open.
    TGanchosPDV &pdv = TfrmPDV::Ganchos();
    pdv.AbrirFechamentoCaixa = [&principal]() {
        AbreFechamentoCaixa(principal, JanelaAtiva(&principal));
    };
    pdv.AbrirSuprimento = [&principal]() {
        TfrmSuprimento janela(JanelaAtiva(&principal));
        janela.exec();
    };
}
