#include "ui/fiscal/LigacaoFiscal.h"

#include "core/data/Tdm.h"
#include "core/fiscal/EmissaoFiscal.h"
#include "core/fiscal/EmissorSAT.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/fiscal/TfrmConsLoteCupom.h"
#include "ui/fiscal/TfrmConsultaVendaFinalizada.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/sale/uSenhaFiscal.h"
#include "ui/sale/uPDV.h"

#include <QApplication>

namespace {

// The start-up reconciliation reports nothing line by line.
class TPainelMudo : public TPainelEmissaoFiscal
{
    void Linha(const QString &, TCorLinhaFiscal) override {}
    void Progresso(int) override {}
    void Pausa(int) override {}
};

} // namespace

void LigaJanelasFiscal(TfrmPrincipal &principal)
{
    // The main window's creation asks how long the SAT device has gone
    // without transmitting (only when the shop has one).
    principal.Ganchos.DiasSemEnviarSAT = []() { return dm().verificarDiasSemEnviar(); };
    // ... and, before that, records what the device accepted and the database
    // missed (a program stopped between the two), telling the operator.
    principal.Ganchos.ConciliaDocumentosFiscais = []() {
        TEmissorSAT emissor;
        TPainelMudo painel;
        emissor.Ajusta();
        TEmissaoFiscal(emissor, painel).Concilia();
    };
    // "CF-e no SEFAZ": how the authority processed the device's batches.
    principal.Ganchos.AbrirConsLoteCupom = [&principal]() {
        TfrmConsLoteCupom janela(&principal);
        janela.exec();
    };
    TfrmPDV::Ganchos().EmitirCupomFiscal = [](const TTVenda &venda) {
        EmitirCupomFiscal(venda, QApplication::activeWindow());
    };
    // The till's "Consultar Vendas": the finished-sale console.
    TfrmPDV::Ganchos().AbrirConsultaVendas = [] {
        AbrirConsultaVendaFinalizada(QApplication::activeWindow());
    };
    // The supervisor window lets cancellations through while the console is open.
    TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = [] {
        return TfrmConsultaVendaFinalizada::Instancia() != nullptr;
    };
}
