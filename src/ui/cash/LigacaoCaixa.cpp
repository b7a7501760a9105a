#include "ui/cash/LigacaoCaixa.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "ui/sale/uPDV.h"

#include <QApplication>

void LigaJanelasCaixa(TfrmPrincipal &principal)
{
    // From the main menu: its action checks the access; at the first show, a day
    // without an opening goes straight here.
    principal.Ganchos.AbrirFechamentoCaixa = [&principal]() {
        TfrmFechamento_Caixa janela(&principal);
        janela.exec();
    };
    // From the till's auxiliary menu: the till checks the access and its own
    // state, and frees itself afterwards once today's register is open.
    TGanchosPDV &pdv = TfrmPDV::Ganchos();
    pdv.AbrirFechamentoCaixa = []() {
        TfrmFechamento_Caixa janela(QApplication::activeWindow());
        janela.exec();
    };
    pdv.AbrirSuprimento = []() {
        TfrmSuprimento janela(QApplication::activeWindow());
        janela.exec();
    };
}
