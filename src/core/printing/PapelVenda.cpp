/*
 * Sends the paper of a sale either as tagged lines to the receipt printer or as a report to a
 * named printer. The customer, company data and footer are gathered first and are the same for
 * both roads, which differ only in how they lay them out. Booklets skip that choice and go to the
 * preview or the report printer.
 */
#include "core/printing/PapelVenda.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/printing/CaminhoPapel.h"
#include "core/printing/RelatorioVenda.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/UVenda.h"
#include "devices/posprinter/TImpressoraPOS.h"

void ImprimirDocumentoVenda(const TTVenda &venda, TTipoImpressaoVenda tipo, bool reimpressao,
                            const QString &impressora)
{
    // Left before any customer query or settings read.
    if (!ImpressoraAtiva())
        return;
    Tdm &modulo = dm();
    // Without a company record the header fields are simply empty.
    const TConfigEmpresa empresa = modulo.ConfigEmpresa ? *modulo.ConfigEmpresa : TConfigEmpresa{};
    const TClienteImpressao cliente = LeClienteImpressao(venda.FCodigoCliente);
    const QString rodape =
        modulo.Le(tipo == ivVenda ? Chaves::Impressao::MENSAGEM_RODAPE
                                  : Chaves::Impressao::MENSAGEM_RODAPE_ORCAMENTO);
    const QString site = modulo.Le(Chaves::Impressao::SITE_FABRICANTE);

    if (CaminhoPapel() == TCaminhoPapel::ImpressoraRecibos) {
        // The configured setup comes first, so that the replacement port below is not overwritten
        // by it.
        modulo.AjustaImpressora();
        TImpressoraPOS &pos = *modulo.ImpressoraPOS;
        if (!impressora.isEmpty()) {
            // The port is changed while the device is inactive, and activating it again opens the
            // new one.
            pos.Desativar();
            pos.SetPorta(impressora);
            pos.Ativar();
        }
        pos.Buffer.append(
            LinhasImpressaoVenda(venda, tipo, reimpressao, empresa, cliente, rodape, site));
        pos.ImprimirBuffer();
        return;
    }
    RelatorioVenda(venda, tipo, reimpressao, empresa, cliente, rodape, site)
        ->ImprimirEm(impressora.isEmpty() ? ImpressoraRelatorios() : impressora);
}

namespace {

// A booklet goes to the preview or, without a dialog, to the report printer.
void SaidaCarne(const TRelatorio &relatorio, bool visualizar)
{
    if (visualizar)
        relatorio.Visualizar();
    else
        relatorio.ImprimirEm(ImpressoraRelatorios());
}

QString Estabelecimento(const Tdm &modulo)
{
    return modulo.ConfigEmpresa ? modulo.ConfigEmpresa->FRazaoSocial : QString();
}

} // namespace

void ImprimirCarne(const std::vector<TLinhaParcela> &parcelas, const QString &nomeCliente,
                   bool visualizar)
{
    Tdm &modulo = dm();
    // Logged before the booklet is built, so the entry stays even if the report or the printer
    // then raises.
    modulo.GravaLog(QStringLiteral("IMPRIMIR - CARNÊ"), QStringLiteral("0"));
    SaidaCarne(*RelatorioCarne(parcelas, Estabelecimento(modulo), nomeCliente), visualizar);
}

void ImprimirCarneReimpressao(const std::vector<std::pair<TLinhaParcela, QString>> &parcelas,
                              bool visualizar)
{
    Tdm &modulo = dm();
    modulo.GravaLog(QStringLiteral("IMPRIMIR - CARNÊ"), QStringLiteral("0"));
    SaidaCarne(*RelatorioCarneReimpressao(parcelas, Estabelecimento(modulo)), visualizar);
}
