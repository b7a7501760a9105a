/*
 * Takes a sale's fiscal document through issuing, resending and cancelling, runs the device's
 * end-to-end test, and reports each step to a panel. Issuing and resending share one sequence:
 * adjust the device, probe it, reconcile when it answers, build the document, then send it or save
 * it for later. The built or loaded document lives in the emitter and is not handed from step to
 * step, so the order of calls matters. A send or a cancellation is registered as pending under a
 * reserved session number, and its answer is stored against that record before acceptance is
 * looked at. Cancelling has no save-for-later path: it needs the device unless the sale has no
 * active document.
 */
#include "core/fiscal/EmissaoFiscal.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/fiscal/CancelamentoVenda.h"
#include "core/fiscal/ConciliacaoFiscal.h"
#include "core/fiscal/NFCe.h"
#include "core/fiscal/VendaFiscal.h"
#include "core/printing/CaminhoPapel.h"
#include "core/printing/PapelVenda.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/UVenda.h"
#include "devices/base/Erro.h"

namespace {

const QString kVerificando = QStringLiteral("Verificando Conexão com Aparelho SAT ..");
const QString kNaoEncontrado = QStringLiteral("Aparelho SAT não encontrado ..");

// The sale's accepted document that is not cancelled, as NFC_E has it.
struct TDocumentoAtivo
{
    bool Existe = false;
    QString Numero;
    QString Chave;
    QString Arquivo;
    QDate Data;
    QTime Hora;
    QByteArray Xml;
};

// Picks the newest matching row by ID, so a refused attempt recorded later does not hide an
// accepted document: with row 10 at status 6000 and row 12 refused, row 10 is returned. Without a
// match Existe stays false and the other fields stay empty, so callers test Existe first.
TDocumentoAtivo DocumentoAtivo(const QString &numeroVenda)
{
    TConsulta c(QStringLiteral(
        "SELECT FIRST 1 NUMERO_NFC_E, CHAVE, ARQUIVO, DATA, HORA, XML FROM NFC_E "
        "WHERE N_VENDA = :venda AND TIPO = 'V' AND STATUS = '6000' AND SITUACAO = 'A' "
        "ORDER BY ID DESC"));
    c.Param(QStringLiteral("venda"), numeroVenda).Executa();
    TDocumentoAtivo d;
    if (c.Proximo()) {
        d.Existe = true;
        d.Numero = c.Campo(0).toString();
        d.Chave = c.Campo(1).toString();
        d.Arquivo = c.Campo(2).toString();
        d.Data = c.Campo(3).toDate();
        d.Hora = c.Campo(4).toTime();
        // The column is read as text and encoded as UTF-8 because the emitter takes the document
        // as bytes.
        d.Xml = c.Campo(5).toString().toUtf8();
    }
    return d;
}

// Callers compare the result with "F"; any other text, an empty one included, counts as a sale
// that is not finished.
QString StatusVenda(const QString &numeroVenda)
{
    return ConsultaValor(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :venda"),
                         {{"venda", numeroVenda}})
        .toString();
}

} // namespace

// Queries the database on every call, which lets ReenviarNFCe see a row that a reconciliation has
// just written.
bool VendaPossuiDocumentoFiscal(const QString &numeroVenda)
{
    return DocumentoAtivo(numeroVenda).Existe;
}

// Both arguments are kept as references, so the emitter and the panel must outlive this object.
TEmissaoFiscal::TEmissaoFiscal(TEmissorFiscal &emissor, TPainelEmissaoFiscal &painel)
    : m_emissor(emissor),
      m_painel(painel)
{}

// An exception from the query counts as "not available": r keeps its default Aceito of false, so a
// missing device leads the issuing actions to save the document instead of aborting them.
bool TEmissaoFiscal::Disponivel()
{
    m_painel.Linha(kVerificando, clfProgresso);
    TRespostaFiscal r;
    try {
        r = m_emissor.Consulta();
    } catch (const std::exception &e) {
        r.Mensagem = TextoErro(e);
    }
    if (!r.Aceito)
        m_painel.Linha(kNaoEncontrado, clfErro);
    return r.Aceito;
}

// Failures are shown to the operator and go no further, so the action that called this carries on
// even when the documents could not be checked.
void TEmissaoFiscal::Concilia()
{
    try {
        const TResultadoConciliacao r = ConciliaDocumentosFiscais(m_emissor, Hoje());
        const QString texto = TextoConciliacao(r);
        // An empty text means there is nothing to tell and no window opens. Text with no recovered
        // document is shown as a warning, with at least one as information.
        if (!texto.isEmpty())
            MensagemStatusModal(r.Recuperados.isEmpty() ? tmWarning : tmInformation,
                                QStringLiteral("AVISO"), texto);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("AVISO"),
                            QStringLiteral("ERRO AO CONFERIR OS DOCUMENTOS DO APARELHO SAT !\r\n")
                                + TextoMotivo(TextoErro(e)));
    }
}

// Leaves the finished document inside the emitter, where EnviaVenda or GuardaParaEnvio picks it
// up. On false the document is incomplete and the operator has already been told which product is
// to blame, so callers must stop without sending or saving.
bool TEmissaoFiscal::Monta(const TVendaFiscal &venda)
{
    Tdm &modulo = dm();
    TAmbienteDocumento ambiente;
    // Hands the document builder a tax lookup without tying it to the data module; the table and
    // the three values come back through the reference parameters.
    ambiente.ConsultaImposto = [&modulo](const QString &ncm, QString &tabela, double &municipal,
                                         double &estadual, double &federal) {
        return modulo.doConsultaImpostoLeiTransparencia(ncm, tabela, municipal, estadual, federal);
    };
    ambiente.CorrigeTributacao = CorrigeTributacao;
    ambiente.ExibirInformacaoAdicionalProduto =
        modulo.Le(Chaves::Geral::EXIBIR_INFORMACAO_ADICIONAL_PRODUTO);
    ambiente.MensagemRodape = modulo.Le(Chaves::Impressao::MENSAGEM_RODAPE);
    const TResultadoDocumento r = m_emissor.MontaVenda(venda, ambiente);
    if (r.Completo)
        return true;
    MensagemStatusModal(
        tmErro, QStringLiteral("ERRO NA TRIBUTAÇÃO DO PRODUTO"),
        QStringLiteral("OS CÓDIGO FISCAIS DO PRODUTO ") + r.ProdutoIncompleto
            + QStringLiteral(" ESTÃO INCOMPLETOS.\r\nNÃO É POSSÍVEL EMITIR O CUPOM FISCAL !"));
    return false;
}

// Expects Monta to have succeeded just before, since it sends whatever document the emitter holds.
// A refusal is a normal result, returned as false; exceptions pass through to the caller.
bool TEmissaoFiscal::Transmite(const QString &numero)
{
    m_painel.Linha(QStringLiteral("Transmitindo Cupom Fiscal Eletrônico ..."), clfProgresso);
    // The call is on record before the device sees it: should the program stop
    // before the answer is stored, the next reconciliation asks for it again.
    const int pendente =
        RegistraChamadaPendente(m_emissor.ReservaSessao(), numero, QStringLiteral("V"));
    // The reserved number belongs to the next device call, so no other call to the device may come
    // between the reservation and this send, or the pending record would carry the wrong session.
    const TRespostaFiscal r = m_emissor.EnviaVenda();
    m_painel.Progresso(60);
    const TNFCe nfce = NFCeDaResposta(r, numero);
    // Runs before acceptance is tested, so a refusal is stored as well; `pendente` ties the answer
    // to the record made before the call.
    GravarNFCe(&nfce, pendente);
    if (r.Aceito)
        m_painel.Linha(
            QStringLiteral("Cupom Fiscal Eletrônico gerado e transmitido com sucesso ..."),
            clfSucesso);
    else
        m_painel.Linha(QStringLiteral("Erro: ") + r.Mensagem, clfErro);
    // Only a bool is returned, so the text is kept here for ReenviarNFCe to show in its error
    // window.
    m_ultimaMensagem = r.Mensagem;
    return r.Aceito;
}

// `emissao` is true for a first issue and false for a resend. Printing errors end here as a red
// line, so the caller still reports the sale as finished.
void TEmissaoFiscal::ImprimeDocumento(bool emissao)
{
    Tdm &modulo = dm();
    TConfigImpressao *config = modulo.ConfigImpressao.get();
    if (!config || !config->FImpressoraAtiva)
        return;
    try {
        modulo.AjustaImpressora();
        // The tests run left to right, so the question appears only when the printer status is
        // good and the setting is on. With the setting off the method returns without asking or
        // printing.
        if (!config->FStatusImpressora || !modulo.Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO)
            || !MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                    QStringLiteral("DESEJA IMPRIMIR O CUPOM FISCAL ?")))
            return;
        m_painel.Linha(QStringLiteral("Imprimindo Extrato do Cupom Fiscal Eletrônico ..."),
                       clfSucesso);
        // On a first issue the barcodes are shown only when FImpressoraESCPOS is 1; on a resend
        // they are shown whatever that setting holds.
        m_emissor.Imprime(config->FImprimeDANFECompleto ? efCompleto : efResumido,
                          emissao ? config->FImpressoraESCPOS == 1 : true);
    } catch (const std::exception &e) {
        // The document is recorded; the extrato can be printed again later.
        m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
    }
}

// Used after a refused send, so the customer can still get a receipt, printed from the sale object
// and not from the emitter's document. Its errors become a red line and do not disturb the rest of
// the action.
void TEmissaoFiscal::OfereceReciboNaoFiscal(const TTVenda &venda)
{
    if (!ImpressoraAtiva())
        return;
    Tdm &modulo = dm();
    try {
        modulo.AjustaImpressora();
        if (!modulo.ConfigImpressao || !modulo.ConfigImpressao->FStatusImpressora
            || !modulo.Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO)
            || !MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                    QStringLiteral("DESEJA IMPRIMIR O CUPOM ?")))
            return;
        m_painel.Linha(QStringLiteral("Imprimindo Extrato do Cupom ..."), clfSucesso);
        ImprimirDocumentoVenda(venda, ivVenda, true);
    } catch (const std::exception &e) {
        m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
    }
}

void TEmissaoFiscal::EnviarNFCe(const TTVenda &venda)
{
    try {
        m_painel.Progresso(0);
        m_emissor.Ajusta();
        // Probed once and remembered: the same answer decides both whether to reconcile and
        // whether the document is sent or only saved, so the two choices cannot disagree.
        const bool disponivel = Disponivel();
        m_painel.Progresso(20);
        if (disponivel)
            Concilia();

        m_painel.Linha(QStringLiteral("Gerando XML .."), clfProgresso);
        // The item lines come from the session's view, so this must run while the till still holds
        // the sale. A false result ends the action with the progress left at 20.
        if (!Monta(VendaFiscalDaSessao(venda, dm().Cadeia(QStringLiteral("ItemVendaCompleto")))))
            return;
        m_painel.Progresso(40);

        if (!disponivel) {
            m_painel.Linha(QStringLiteral("Gravando XML Cupom Fiscal Eletrônico ..."),
                           clfProgresso);
            // No session is reserved and no answer is stored on this path, because no sale call
            // reaches the device; the saved file is the result.
            m_emissor.GuardaParaEnvio();
            m_painel.Progresso(100);
            return;
        }
        if (Transmite(venda.FNumeroVenda)) {
            m_painel.Progresso(80);
            ImprimeDocumento(true);
            m_painel.Linha(QStringLiteral("Venda finalizada com sucesso ..."), clfSucesso);
        } else {
            OfereceReciboNaoFiscal(venda);
            // Gives the operator a second to read the last line before the progress reaches 100.
            m_painel.Pausa(1000);
        }
        m_painel.Progresso(100);
    } catch (const std::exception &e) {
        // The sale is stored: it stays without a document, to be sent again
        // from the finished-sale console.
        m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
        m_painel.Pausa(1000);
    }
}

void TEmissaoFiscal::ReenviarNFCe(const QString &numeroVenda)
{
    m_painel.Progresso(0);
    // Checked before the device is touched, so an unfinished or unknown sale causes no device call
    // and no record.
    if (StatusVenda(numeroVenda) != QLatin1String("F")) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("A VENDA %1 NÃO ESTÁ FINALIZADA: NÃO É POSSÍVEL EMITIR O CUPOM FISCAL !")
                .arg(numeroVenda));
        return;
    }
    m_emissor.Ajusta();
    const bool disponivel = Disponivel();
    m_painel.Progresso(20);
    if (disponivel) {
        Concilia();
        // What the reconciliation found may be this very sale's document.
        if (VendaPossuiDocumentoFiscal(numeroVenda)) {
            m_painel.Linha(QStringLiteral("Venda finalizada com sucesso ..."), clfSucesso);
            MensagemStatusModal(
                tmInformation, QStringLiteral("AVISO"),
                QStringLiteral("A VENDA %1 JÁ POSSUI CUPOM FISCAL EMITIDO !").arg(numeroVenda));
            return;
        }
    }

    m_painel.Linha(QStringLiteral("Gerando XML .."), clfProgresso);
    // Unlike EnviarNFCe, this builds from the stored sale by its number, so it does not depend on
    // what the till has open.
    if (!Monta(VendaFiscalGravada(numeroVenda)))
        return;
    m_painel.Progresso(40);
    if (!disponivel) {
        m_painel.Linha(QStringLiteral("Gravando XML Cupom Fiscal Eletrônico ..."), clfProgresso);
        m_emissor.GuardaParaEnvio();
        m_painel.Progresso(100);
        return;
    }
    if (Transmite(numeroVenda)) {
        m_painel.Progresso(80);
        ImprimeDocumento(false);
        m_painel.Linha(QStringLiteral("Venda finalizada com sucesso ..."), clfSucesso);
        m_painel.Progresso(100);
        return;
    }
    m_painel.Pausa(1000);
    m_painel.Progresso(100);
    // Shown after the pause and the final progress, since the window holds the action until the
    // operator answers; the receipt is offered only after that.
    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GERAR CUPOM FISCAL"),
                        TextoMotivo(m_ultimaMensagem));
    // The receipt needs a full sale object, which this action was not given, so it is loaded here.
    // When loading yields null, no receipt is offered.
    if (const std::unique_ptr<TTVenda> venda = CarregarObjetoVenda(numeroVenda))
        OfereceReciboNaoFiscal(*venda);
}

// Splits on whether the sale has an active document. Without one the cancellation is a database
// matter only; with one the device must accept it first, and only then is the sale itself marked
// as cancelled.
void TEmissaoFiscal::CancelarNFCe(const QString &numeroVenda, const QString &codigoAdmin)
{
    m_painel.Progresso(0);
    const TDocumentoAtivo documento = DocumentoAtivo(numeroVenda);
    if (!documento.Existe) {
        // Only a sale stored without an accepted document (refused answers
        // leave rows that are no document).
        if (StatusVenda(numeroVenda) != QLatin1String("F")) {
            MensagemStatusModal(
                tmErro, QStringLiteral("ALERTA"),
                QStringLiteral("A VENDA %1 NÃO PODE SER CANCELADA: ELA NÃO ESTÁ FINALIZADA !")
                    .arg(numeroVenda));
            return;
        }
        m_painel.Linha(QStringLiteral("Validando Dados .."), clfProgresso);
        CancelarVendaSemCupom(numeroVenda, codigoAdmin);
        m_painel.Linha(QStringLiteral("Cancelando Venda .."), clfSucesso);
        m_painel.Progresso(100);
        dm().GravaLog(QStringLiteral("CANCELAR - Venda Sem Cupom"), numeroVenda);
        MensagemStatusModal(tmSucesso, QStringLiteral("AVISO"),
                            QStringLiteral("VENDA CANCELADA COM SUCESSO !"));
        return;
    }

    m_emissor.Ajusta();
    m_painel.Linha(kVerificando, clfProgresso);
    // Makes the same query as Disponivel, but keeps the answer because its message goes into the
    // error raised below.
    TRespostaFiscal consulta;
    try {
        consulta = m_emissor.Consulta();
    } catch (const std::exception &e) {
        consulta.Mensagem = TextoErro(e);
    }
    if (!consulta.Aceito) {
        m_painel.Linha(kNaoEncontrado, clfErro);
        // Raised before any pending call is registered, so an unreachable device leaves the sale
        // and its document as they were.
        throw EErro(QStringLiteral("Erro ao cancelar Cupom Fiscal Eletrônico:") + QLatin1Char('\r')
                    + consulta.Mensagem);
    }
    m_painel.Progresso(20);
    Concilia();

    m_painel.Linha(QStringLiteral("Validando Dados .."), clfProgresso);
    // The rule is the device's: the document's own emission against the
    // device's clock (each falls back to the till's record and clock).
    QDateTime emissao = m_emissor.EmissaoDocumento(documento.Xml);
    // The DATA and HORA columns stand in when the XML gives no valid moment.
    if (!emissao.isValid())
        emissao = QDateTime(documento.Data, documento.Hora);
    QDateTime agora = m_emissor.Relogio();
    if (!agora.isValid())
        agora = Agora();
    // Whole minutes are compared, by integer division. For an emission at 14:00:00, 14:29:59 gives
    // 1799 / 60 = 29 and passes, while 14:30:00 gives 1800 / 60 = 30 and is refused. The date test
    // also refuses a document from 23:50 at 00:05 the next day, though only 15 minutes have
    // passed.
    if (agora.date() != emissao.date() || emissao.secsTo(agora) / 60 >= 30) {
        m_painel.Linha(QStringLiteral("Erro: CF-e com mais de 30 minutos ... "), clfErro);
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("NÃO É POSSÍVEL CANCELAR CUPOM FISCAL COM MAIS DE 30 MINUTOS APÓS "
                           "EMISSÃO !"));
        return;
    }
    m_painel.Progresso(40);

    m_painel.Linha(QStringLiteral("Carregando Cupom Fiscal Eletrônico de Venda .."), clfProgresso);
    m_emissor.Ajusta();
    // Must come after Concilia, which works through the same emitter and can replace the document
    // it holds; the cancellation below is made for whichever document is loaded here.
    m_emissor.CarregaDocumento(documento.Arquivo, documento.Xml);
    m_painel.Progresso(60);

    m_painel.Linha(QStringLiteral("Transmitindo Cupom Fiscal Eletrônico de Cancelamento .."),
                   clfProgresso);
    // Type "C" marks the pending call as a cancellation, and the supervisor's code is stored with
    // it before the device is asked.
    const int pendente = RegistraChamadaPendente(m_emissor.ReservaSessao(), numeroVenda,
                                                 QStringLiteral("C"), codigoAdmin);
    const TRespostaFiscal r = m_emissor.CancelaDocumento();
    const TNFCe nfce = NFCeDaResposta(r, numeroVenda);
    // Stored whether accepted or refused, and ahead of the sale's own update, so the device's
    // answer is on record even if that update fails.
    GravarNFCeCancelamento(&nfce, pendente);
    m_painel.Progresso(80);

    if (!r.Aceito) {
        m_painel.Linha(QStringLiteral("Erro: ") + r.Mensagem, clfErro);
        MensagemStatusModal(tmErro, QStringLiteral("ERRO NA TENTATIVA DE CANCELAMENTO"),
                            QStringLiteral("Motivo:  \r\n") + r.Mensagem);
        return;
    }
    m_painel.Linha(QStringLiteral("Cupom Fiscal Eletrônico transmitido com sucesso .."),
                   clfSucesso);
    try {
        // The first number and key are those of the sale document; r.Numero is the number of the
        // cancellation document.
        RegistraVendaCancelada(numeroVenda, documento.Numero, documento.Chave,
                               QString::number(r.Numero), codigoAdmin);
    } catch (const std::exception &e) {
        // Rolled back; the device has cancelled the document already: the
        // cancellation row is recorded, and the reconciliation finishes the sale.
        m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
        MensagemStatusModal(tmErro, QStringLiteral("ERRO NA TENTATIVA DE CANCELAMENTO"),
                            TextoMotivo(TextoErro(e)));
        return;
    }
    m_painel.Progresso(100);

    Tdm &modulo = dm();
    if (modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva
        && modulo.Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO)
        && MensagemConfimation(
            tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
            QStringLiteral("DESEJA IMPRIMIR O CUPOM FISCAL DE CANCELAMENTO ?"))) {
        // Has its own handler because the cancellation is complete by now: a printer failure shows
        // a line, and the log entry and success message still follow.
        try {
            modulo.AjustaImpressora();
            m_emissor.Imprime(efCancelamento, false);
        } catch (const std::exception &e) {
            m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
        }
    }
    modulo.GravaLog(QStringLiteral("CANCELAR - CF-e"), numeroVenda);
    MensagemStatusModal(tmSucesso, QStringLiteral("AVISO"),
                        QStringLiteral("VENDA E CUPOM FISCAL CANCELADOS COM SUCESSO !"));
}

void TEmissaoFiscal::TesteFimAFimImpressao()
{
    try {
        m_painel.Progresso(0);
        // A printer that cannot be set up is only reported, so the device can still be tested
        // without one.
        try {
            dm().AjustaImpressora();
        } catch (const std::exception &e) {
            m_painel.Linha(QStringLiteral("Erro: ") + TextoErro(e), clfErro);
        }
        m_emissor.Ajusta();
        // The result is not used: a failed probe shows its red line, and the test is attempted all
        // the same.
        Disponivel();
        m_painel.Progresso(20);
        m_painel.Linha(QStringLiteral("Gerando XML de Teste .."), clfProgresso);
        m_painel.Progresso(40);
        m_painel.Linha(QStringLiteral("Enviando Cupom Fiscal Eletrônico de Teste .."),
                       clfProgresso);
        const TRespostaFiscal r = m_emissor.TesteFimAFim();
        m_painel.Progresso(80);
        if (r.Aceito) {
            m_painel.Linha(
                QStringLiteral(
                    "Cupom Fiscal Eletrônico de Teste gerado e transmitido com sucesso ..."),
                clfSucesso);
            // Prints straight away, without the confirmation the sale actions ask for, and only
            // when the test was accepted.
            m_emissor.Imprime(efCompleto, false);
        } else {
            m_painel.Linha(QStringLiteral("Erro: ") + r.Mensagem, clfErro);
        }
        m_painel.Progresso(100);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("ERRO AO ENVIAR TESTE FIM A FIM !\r\n") + TextoErro(e));
    }
}
