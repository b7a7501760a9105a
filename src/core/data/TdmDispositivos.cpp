// The devices the data module configures from the settings before each use: the
// receipt printer and the extrato it prints, the drawer, the SAT component.
#include "core/data/Tdm.h"

#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/printing/AjustaImpressora.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/sat/ExtratoSATESCPOS.h"
#include "devices/sat/ExtratoSATRelatorio.h"
#include "devices/sat/TComponenteSAT.h"

#include <QDate>

// ---------------------------------------------------------------------------
// Receipt printer

void Tdm::AjustaImpressora()
{
    try {
        // Switched off before the settings are checked, so a missing record or a system printer
        // leaves it off as well.
        ImpressoraPOS->Desativar();
        if (!ConfigImpressao)
            throw EErro(QStringLiteral("A CONFIGURAÇÃO DA IMPRESSORA NÃO FOI ENCONTRADA !"));
        TConfigImpressao &config = *ConfigImpressao;
        config.FStatusImpressora = 1;
        if (config.FImpressoraESCPOS != 1) {
            // A system printer, driven through report templates: the receipt
            // printer stays off and the fiscal extrato is the report's.
            AplicarConfiguracaoExtrato(*ExtratoSATRelatorio, config);
            // Only a raw pointer is handed over; the module keeps ownership of the extrato.
            ComponenteSAT->Extrato = ExtratoSATRelatorio.get();
            return;
        }
        // The extrato prints through this same printer object, so the port, columns and model set
        // below hold for fiscal receipts too.
        ExtratoSATESCPOS->PosPrinter = ImpressoraPOS.get();
        ComponenteSAT->Extrato = ExtratoSATESCPOS.get();
        ImpressoraPOS->SetPorta(config.FPorta);
        ImpressoraPOS->SetLarguraLinhaCodigoBarra(config.FLarguraLinhaCodigoBarra);
        ImpressoraPOS->SetColunas(config.FColunas);
        ImpressoraPOS->SetModelo(config.FModeloImpressora);
        ImpressoraPOS->SetLinhasEntreCupons(config.FLinhasEntreCupons);
        ImpressoraPOS->SetEspacoEntreLinhas(config.FEspacoEntreLinhas);
        // Unlike the values above, this one comes from the settings file and not from the loaded
        // record, so an edit there counts at the next print.
        ImpressoraPOS->SetLarguraQRCode(Le(Chaves::Impressao::LARGURA_QRCODE));
        // Activated last, once every setting is in place.
        ImpressoraPOS->Ativar();
    } catch (const std::exception &e) {
        // Whatever was caught leaves as EErro, so callers have one type to handle; the
        // missing-record error above takes this path too.
        throw EErro(TextoErro(e));
    }
}

// ---------------------------------------------------------------------------
// Cash drawer

bool Tdm::AjustaGaveta()
{
    try {
        // A drawer that was never set up has no model in the settings file at all
        // (the catalogue's default 0 is a real model, so ask with -1).
        const TChaveInteiro &modelo = Chaves::Gaveta::MODELO;
        // A missing key gives -1 and ends here without a message, while a stored 0 goes on as
        // model 0.
        if (LeInteger(QLatin1StringView(modelo.Secao), QLatin1StringView(modelo.Campo), -1) == -1)
            return false;
        const QString porta = Le(Chaves::Gaveta::PORTA);
        // A port of blanks counts as not configured. The trimming serves this test only; SetPorta
        // gets the text as stored.
        if (porta.trimmed().isEmpty())
            return false;

        ImpressoraPOSGaveta->Desativar();
        ImpressoraPOSGaveta->SetModelo(Le(modelo));
        ImpressoraPOSGaveta->SetPorta(porta);
        ImpressoraPOSGaveta->Ativar();
        return true;
    } catch (const std::exception &e) {
        // The reason is shown here, so a caller that gets false has nothing left to report.
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONFIGURAR GAVETA !"),
                                                TextoMotivo(TextoErro(e)));
        return false;
    }
}

void Tdm::AbreGaveta()
{
    // False means either no drawer is configured or the user has already seen the error, so a
    // second message would be noise.
    if (!AjustaGaveta())
        return;
    try {
        ImpressoraPOSGaveta->AbrirGaveta(1);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ABRIR GAVETA"),
                            TextoMotivo(TextoErro(e)));
    }
}

// ---------------------------------------------------------------------------
// SAT device

void Tdm::LigaCallbacksSAT()
{
    // The secrets are read from the settings record at every use, so a change
    // saved by the settings window reaches the next call.
    ComponenteSAT->OnGetcodigoDeAtivacao = [this] {
        // Without a settings record the component gets empty text instead of a null dereference.
        // The lambda holds this, which is sound because the module owns the component.
        return ConfigSAT ? ConfigSAT->FCodicoAtivacao : QString();
    };
    ComponenteSAT->OnGetsignAC = [this] { return ConfigSAT ? ConfigSAT->FAssinatura : QString(); };
    ComponenteSAT->OnGravarLog = [this](const QString &linha) {
        // A log that cannot be written must not fail the device call.
        try {
            GravaLogSistema(linha);
        } catch (const std::exception &) {
        }
    };
}

void Tdm::AjustaComponenteSAT()
{
    TComponenteSAT &sat = *ComponenteSAT;
    try {
        // Shut down while the old model and DLL name are still set; only then are they cleared.
        // Since the reset comes before the checks, a rejected configuration cannot leave the
        // previous device's settings behind.
        sat.DesInicializar();
        sat.Modelo = satNenhum;
        sat.NomeDLL.clear();
        sat.Config.Clear();
        sat.ConfigArquivos.Clear();
        // Any sale or cancellation held in the component is discarded, so call this method before
        // filling a document, not after.
        sat.CFe = TCFe();
        sat.CFeCanc = TCFeCanc();
        sat.Ambiente = AmbienteDispositivos();

        if (!ConfigSAT)
            throw EErro(QStringLiteral("A CONFIGURAÇÃO DO SAT NÃO FOI ENCONTRADA !"));
        if (!ConfigEmpresa)
            throw EErro(QStringLiteral("A CONFIGURAÇÃO DA EMPRESA NÃO FOI ENCONTRADA !"));
        const TConfigSAT &config = *ConfigSAT;
        const TConfigEmpresa &empresa = *ConfigEmpresa;

        // Checked before the cast so that only values within the enumeration's bounds become a
        // model. The message counts from one: a rejected 99 is reported as 100.
        if (config.FModeloSAT < satNenhum || config.FModeloSAT > mfe_Integrador_XML)
            throw EErro(QStringLiteral("Modelo de SAT inválido: %1").arg(config.FModeloSAT + 1));
        sat.Modelo = static_cast<TModeloSAT>(config.FModeloSAT);
        sat.NomeDLL = config.FNomeDll;

        TConfigComponenteSAT &c = sat.Config;
        c.ide_CNPJ = config.FCNPJSoftwareHouse;
        c.ide_numeroCaixa = config.FNumeroCaixa;
        c.emit_CNPJ = empresa.FCNPJ;
        c.emit_IE = empresa.FInscricaoEstadual;
        // A blank municipal registration is not copied, so the field stays as Config.Clear left
        // it.
        if (!empresa.FInscricaoMunicipal.trimmed().isEmpty())
            c.emit_IM = empresa.FInscricaoMunicipal;
        c.emit_cRegTrib = StrToRegTrib(empresa.FCRT);
        c.emit_indRatISSQN = StrToIndRatISSQN(empresa.FISSQN);
        c.emit_cRegTribISSQN = StrToRegTribISSQN(empresa.FRegimeISSQN);
        c.PaginaDeCodigo = 0;
        c.EhUTF8 = true;
        bool ok = false;
        const double versao = LeDecimal(config.FVersaoNFCe, &ok);
        // The layout version is stored as text. Text that is no number stops the setup here, and
        // the message quotes it so the user can find the entry.
        if (!ok)
            throw EErro(QStringLiteral("VERSÃO DO LAYOUT DO SAT INVÁLIDA: \"%1\"")
                            .arg(config.FVersaoNFCe));
        c.infCFe_versaoDadosEnt = versao;

        TConfigArquivosSAT &arquivos = sat.ConfigArquivos;
        arquivos.SalvarCFe = true;
        arquivos.SalvarCFeCanc = true;
        arquivos.SalvarEnvio = true;
        arquivos.SepararPorCNPJ = false;
        arquivos.PastaCFeCancelamento = config.FPastaCancelamento;
        arquivos.PastaEnvio = config.FPastaEnvio;
        arquivos.PastaCFeVenda = config.FPastaVenda;
        arquivos.SepararPorMes = true;

        // Reached only with a complete configuration; each error raised above skips it and leaves
        // the component uninitialised.
        sat.Inicializar();
        sat.InicializaCFe();
        sat.IdentacaoXML = 3;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro,
                                                QStringLiteral("ERRO AO CONFIGURAR PARÂMETROS DO SAT !"),
                                                TextoMotivo(TextoErro(e)));
    }
}

int Tdm::verificarDiasSemEnviar()
{
    try {
        // Returning from this call does not prove success, because it shows its errors and does
        // not raise them. A failed setup surfaces in the status query below.
        AjustaComponenteSAT();
        const TRespostaSAT &resposta = ComponenteSAT->ConsultarStatusOperacional();
        // Status is read only after this code; any other one is raised with the device's own text.
        if (resposta.codigoDeRetorno != 10000)
            throw EErro(resposta.mensagemRetorno);
        // Last transmission on the 1st at 23:50 and device clock on the 2nd at 00:10 give 1,
        // though only 20 minutes passed; two times on the same date give 0. Both come from the
        // device's status, so the computer's clock plays no part.
        const TStatusSAT &status = ComponenteSAT->Status;
        // Only the dates count: a transmission late yesterday is one day ago.
        return int(status.DH_ULTIMA.date().daysTo(status.DH_ATUAL.date()));
    } catch (const std::exception &e) {
        throw EErro(TextoErro(e));
    }
}
