// Applying the printer configuration to the receipt printer before a print.
#include "core/printing/AjustaImpressora.h"

#include "core/base/PastaPrograma.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/sat/ExtratoSATESCPOS.h"
#include "devices/sat/ExtratoSATRelatorio.h"
#include "devices/sat/TComponenteSAT.h"

void AplicarConfiguracaoExtrato(TExtratoSATRelatorio &extrato, const TConfigImpressao &config)
{
    extrato.NomeImpressora = config.FPorta;
    extrato.LarguraPapel = config.FLarguraExtrato > 0 ? config.FLarguraExtrato : 80;
    extrato.MargemTopo = config.FMargemTopo;
    extrato.MargemRodape = config.FMargemRodape;
    extrato.MargemEsquerda = config.FMargemEsquerda;
    extrato.MargemDireita = config.FMargemDireita;
    extrato.MostrarPreview = config.FPreviewExtrato != 0;
    extrato.PastaDocumentos = PastaPrograma();
}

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
            AplicarConfiguracaoExtrato(*ExtratoSATRelatorio, config);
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
