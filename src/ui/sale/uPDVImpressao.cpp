// The till's paper without fiscal value: the receipt of a sale and the quote.
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "core/printing/ImpressaoVenda.h"
#include "core/printing/RelatorioVenda.h"
#include "ui/printing/uImpressao.h"
#include "ui/sale/uPDV.h"

namespace {

// Prints `venda` as a receipt or a quote on whichever road the printer settings
// choose. `impressora`, when not empty, replaces the configured printer.
void ImprimeDocumentoVenda(const TTVenda &venda, TTipoImpressaoVenda tipo, bool reimpressao,
                           const QString &impressora)
{
    Tdm &modulo = dm();
    // A missing company configuration becomes an empty one, so the layouts below can always take
    // it by reference.
    const TConfigEmpresa empresa = modulo.ConfigEmpresa ? *modulo.ConfigEmpresa : TConfigEmpresa{};
    const TClienteImpressao cliente = LeClienteImpressao(venda.FCodigoCliente);
    const QString rodape = modulo.Le(tipo == ivVenda ? Chaves::Impressao::MENSAGEM_RODAPE
                                                     : Chaves::Impressao::MENSAGEM_RODAPE_ORCAMENTO);
    const QString site = modulo.Le(Chaves::Impressao::SITE_FABRICANTE);

    // Only the value 1 with a loaded configuration chooses the ESC/POS road. Anything else,
    // including no configuration at all, prints through the report.
    if (modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraESCPOS == 1) {
        // Has to come before the port is replaced: it applies the configured settings, so running
        // it afterwards would undo the override.
        modulo.AjustaImpressora();
        TImpressoraPOS &pos = *modulo.ImpressoraPOS;
        if (!impressora.isEmpty()) {
            // Stays on this port until the next print adjusts the printer again.
            pos.Desativar();
            // The port is changed while the printer is inactive, and Ativar then starts it on the
            // new one.
            pos.SetPorta(impressora);
            pos.Ativar();
        }
        pos.Buffer.append(
            LinhasImpressaoVenda(venda, tipo, reimpressao, empresa, cliente, rodape, site));
        pos.ImprimirBuffer();
        return;
    }

    const auto relatorio =
        RelatorioVenda(venda, tipo, reimpressao, empresa, cliente, rodape, site);
    const QString porta = modulo.ConfigImpressao ? modulo.ConfigImpressao->FPorta : QString();
    // A printer named by the caller wins over the configured port. With neither, the report
    // receives an empty name.
    relatorio->ImprimirEm(impressora.isEmpty() ? porta : impressora);
}

} // namespace

// The parameter hides the form's own Venda(), so the sale printed is the one passed in, not
// necessarily the current one. Without an active printer it returns silently.
void TfrmPDV::ImprimirVenda(const TTVenda &Venda, bool Reimpresao)
{
    if (!FImpressao || !FImpressao->FImpressoraAtiva)
        return;
    ImprimeDocumentoVenda(Venda, ivVenda, Reimpresao, QString());
}

// An empty aImpressora means the configured printer. Quotes are never marked as reprints.
void TfrmPDV::ImprimirOrcamento(const TTVenda &Venda, const QString &aImpressora)
{
    if (!FImpressao || !FImpressao->FImpressoraAtiva)
        return;
    ImprimeDocumentoVenda(Venda, ivOrcamento, false, aImpressora);
}

void TfrmPDV::EnviarImpressaoSimples()
{
    Tdm &modulo = dm();
    const bool ativa = modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva;
    const QString titulo = QStringLiteral("CONFIRMAÇÃO");
    // The question comes last in the condition, so the operator is not asked when the setting is
    // off or the printer is inactive.
    if (modulo.Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO) && ativa
        && MensagemConfimation(tmConfirmation, titulo,
                                                   QStringLiteral("DESEJA IMPRIMIR A VENDA?")))
        ImprimirVenda(*FVenda, false);
    // Independent of the first question: a "no" there does not suppress this one. The second copy
    // is printed with the reprint flag false, exactly like the first.
    if (modulo.Le(Chaves::Impressao::SOLICITAR_IMPRESSAO_SEGUNDA_VIA) && ativa
        && MensagemConfimation(
            tmConfirmation, titulo, QStringLiteral("DESEJA IMPRIMIR SEGUNDA VIA DA VENDA ?")))
        ImprimirVenda(*FVenda, false);
}
