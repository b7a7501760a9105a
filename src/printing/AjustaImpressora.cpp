// Applying the printer configuration to the receipt printer before a print.
#include "app/ChavesConfiguracao.h"
#include "app/Erro.h"
#include "app/Tdm.h"
#include "components/posprinter/TImpressoraPOS.h"
#include "components/sat/ExtratoSATESCPOS.h"
#include "components/sat/ExtratoSATRelatorio.h"
#include "components/sat/TComponenteSAT.h"

void Tdm::AjustaImpressora()
{
    try {
        ImpressoraPOS->Desativar();
        if (!ConfigImpressao)
            throw EErro(QStringLiteral("A CONFIGURAÇÃO DA IMPRESSORA NÃO FOI ENCONTRADA !"));
        TConfigImpressao &config = *ConfigImpressao;
        config.FStatusImpressora = 1;
        if (config.FImpressoraESCPOS != 1) {
            // A system printer, driven through report templates: the receipt
            // printer stays off and the fiscal extrato is the report's.
            ExtratoSATRelatorio->AplicarConfiguracao(config);
            ComponenteSAT->Extrato = ExtratoSATRelatorio.get();
            return;
        }
        ExtratoSATESCPOS->PosPrinter = ImpressoraPOS.get();
        ComponenteSAT->Extrato = ExtratoSATESCPOS.get();
        ImpressoraPOS->SetPorta(config.FPorta);
        ImpressoraPOS->SetLarguraLinhaCodigoBarra(config.FLarguraLinhaCodigoBarra);
        ImpressoraPOS->SetColunas(config.FColunas);
        ImpressoraPOS->SetModelo(config.FModeloImpressora);
        ImpressoraPOS->SetLinhasEntreCupons(config.FLinhasEntreCupons);
        ImpressoraPOS->SetEspacoEntreLinhas(config.FEspacoEntreLinhas);
        ImpressoraPOS->SetLarguraQRCode(Le(Chaves::Impressao::LARGURA_QRCODE));
        ImpressoraPOS->Ativar();
    } catch (const std::exception &e) {
        throw EErro(TextoErro(e));
    }
}
