/*
 * Carries out the operator's action on a stored sale: print again, preview, or update the
 * customer's document. The fiscal paths share one order: the emissor is adjusted,
 * CarregaDocumentoVendaFinalizada loads the document into it, and the extrato is then produced
 * from what is loaded. The plain receipt bypasses the emissor and is built from the sale that
 * CarregarObjetoVenda returns.
 */
#include "core/fiscal/AcoesVendaFinalizada.h"

#include "core/base/Mensagens.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/fiscal/EmissorFiscal.h"
#include "core/fiscal/VendasFinalizadas.h"
#include "core/printing/CaminhoPapel.h"
#include "core/printing/PapelVenda.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/UVenda.h"
#include "devices/base/Erro.h"

#include <QFileInfo>

namespace {

void ImprimeReciboNovamente(const QString &numeroVenda)
{
    const std::unique_ptr<TTVenda> venda = CarregarObjetoVenda(numeroVenda);
    if (!venda)
        throw EErro(QStringLiteral("A venda %1 não foi encontrada.").arg(numeroVenda));
    ImprimirDocumentoVenda(*venda, ivVenda, true);
}

TExtratoFiscal ExtratoConfigurado()
{
    // The settings record may be absent; the null pointer then selects the summary extrato.
    const TConfigImpressao *config = dm().ConfigImpressao.get();
    return config && config->FImprimeDANFECompleto ? efCompleto : efResumido;
}

} // namespace

void CarregaDocumentoVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor)
{
    QByteArray xml;
    // While the file exists, xml stays empty and the emissor gets the path alone. An empty ARQUIVO
    // counts as a file that does not exist, so it also leads to the recorded XML.
    if (!QFileInfo::exists(venda.ARQUIVO)) {
        xml = ConsultaValor(QStringLiteral("SELECT FIRST 1 XML FROM NFC_E WHERE N_VENDA = :venda "
                                           "AND CHAVE = :chave AND XML IS NOT NULL"),
                            {{"venda", venda.N_VENDA}, {"chave", venda.CHAVE}})
                  .toString()
                  .toUtf8();
        // No row and an empty XML both arrive here as empty text, so one test covers them.
        if (xml.isEmpty())
            throw EErro(QStringLiteral("O arquivo do cupom fiscal não foi encontrado: %1")
                            .arg(venda.ARQUIVO));
    }
    emissor.CarregaDocumento(venda.ARQUIVO, xml);
}

void ReimprimirVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor)
{
    Tdm &modulo = dm();
    modulo.GravaLog(QStringLiteral("REIMPRESSÃO - VENDA"), venda.N_VENDA);
    modulo.AjustaImpressora();
    // A finished sale with an empty STATUS has no extrato to load, so it leaves here, before the
    // emissor is touched.
    if (venda.STATUS.isEmpty() && venda.STATUS_VENDA == QLatin1StringView("F")) {
        ImprimeReciboNovamente(venda.N_VENDA);
        return;
    }
    if (!ImpressoraAtiva()) {
        MensagemStatusModal(tmInformation, QStringLiteral("IMPRESSORA NÃO DETECTADA !"),
                            QStringLiteral("SE PERSISTIR O ERRO REINCIE O SISTEMA."));
        return;
    }
    emissor.Ajusta();
    CarregaDocumentoVendaFinalizada(venda, emissor);
    const TConfigImpressao *config = modulo.ConfigImpressao.get();
    // Without a settings record the second argument is false, just as when FImpressoraESCPOS holds
    // a value other than 1.
    emissor.Imprime(ExtratoConfigurado(), config && config->FImpressoraESCPOS == 1);
}

void ReimprimirCupomVendaFinalizada(const TVendaFinalizada &venda)
{
    if (!ImpressoraAtiva())
        return;
    dm().AjustaImpressora();
    ImprimeReciboNovamente(venda.N_VENDA);
}

void VisualizarExtratoVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor)
{
    emissor.Ajusta();
    CarregaDocumentoVendaFinalizada(venda, emissor);
    emissor.VisualizaExtrato(ExtratoConfigurado());
}

void GravaDocumentoCliente(const QString &numeroVenda, const QString &documento)
{
    // An empty document is bound as a null of string type, so the column becomes NULL and does not
    // hold an empty string.
    ExecutaSQL(QStringLiteral("UPDATE VENDA SET CPF_CLIENTE = :documento WHERE N_VENDA = :venda"),
               {{"documento", documento.isEmpty() ? QVariant(QMetaType::fromType<QString>())
                                                  : QVariant(documento)},
                {"venda", numeroVenda}});
}
