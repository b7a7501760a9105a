#include "ui/receivables/LigacaoReceber.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/base/Janelas.h"
#include "ui/receivables/TfrmAvisoVencimento.h"
#include "ui/receivables/TfrmBaixaParcela.h"
#include "ui/sale/uPDV.h"

void LigaJanelasReceber(TfrmPrincipal &principal)
{
    // The main menu's "Contas à Receber (F7)" (which checks the setting) and the
    // till's F10 (enabled by it).
    principal.Ganchos.AbrirBaixaParcela = [&principal]() {
        TfrmBaixaParcela janela(&principal);
        janela.exec();
    };
    TfrmPDV::Ganchos().AbrirParcela = [&principal]() {
        TfrmBaixaParcela janela(JanelaAtiva(&principal));
        janela.exec();
    };
    // At start-up, when instalments fall due today.
    principal.Ganchos.AbrirAvisoVencimento = [&principal]() {
        TfrmAvisoVencimento janela(&principal);
        janela.exec();
    };
}
