// Applying the printer configuration to the receipt printer before a print.
#include "app/ChavesConfiguracao.h"
#include "app/Erro.h"
#include "app/Tdm.h"
#include "components/posprinter/TImpressoraPOS.h"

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
            // printer stays off. (The fiscal receipt's report settings join here.)
            return;
        }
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
