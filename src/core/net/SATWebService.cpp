/*
 * Asks the tax authority for the batches one SAT device sent in a period, and turns the answer
 * into a TRetornoConsultaLotes. Executar drives the whole exchange: it checks the address, has
 * Envelope write the SOAP request, has Envia post it with libcurl, and hands the body to
 * LeResposta. The reading helpers pass one QXmlStreamReader along; each is entered on a start
 * element and leaves the reader on the matching end. Errors are raised as EErro on the way, and
 * Executar turns them into FErro and a false result.
 */
#include "core/net/SATWebService.h"

#include "devices/base/Erro.h"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace {

// These three namespaces are used for writing only. The readers below compare local names, so the
// prefixes in the answer do not matter.
const QString kNsSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
const QString kNsServico = QStringLiteral("http://www.fazenda.sp.gov.br/sat/wsdl/CfeConsultaLotes");
const QString kNsSat = QStringLiteral("http://www.fazenda.sp.gov.br/sat");
// SOAP 1.2 carries the action as a parameter of Content-Type, where SOAP 1.1 had a SOAPAction
// header of its own.
const char kTipoConteudo[] = "Content-Type: application/soap+xml; charset=utf-8; "
                             "action=\"http://www.fazenda.sp.gov.br/sat/wsdl/CfeConsultar\"";
// The moments of the consultation and of the answer.
const QString kFormatoConsulta = QStringLiteral("ddMMyyyyHHmmss");
// Day first when sent, year first when received: 31 January 2024, 15:30:00 goes out as
// 31012024153000 and comes back as 20240131153000.
const QString kFormatoRetorno = QStringLiteral("yyyyMMddHHmmss");
// An answer larger than this is no batch list.
constexpr qsizetype kMaximoResposta = 64 * 1024 * 1024;

// libcurl wants its global set-up done once per process; the flag keeps it to one run however many
// objects are built, from whichever threads.
void IniciaCurl()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The IBGE code of the states whose authority answers this consultation.
QString CodigoUF(const QString &uf)
{
    // Blanks and case are ignored, so " sp " passes. Any other state raises EErro while the
    // envelope is being written, before a connection is opened.
    if (uf.trimmed().compare(QLatin1StringView("SP"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("35");
    throw EErro(QStringLiteral("A consulta de lotes do SAT só é atendida pelo SEFAZ de SP (UF "
                               "informada: %1).")
                    .arg(uf));
}

// Where GuardaResposta collects the body. Excedeu tells Envia that the size limit stopped the
// transfer, since libcurl reports every refused write with the same code.
struct TRespostaRecebida
{
    QByteArray Dados;
    bool Excedeu = false;
};

// libcurl calls this once for each piece that arrives, so the pieces are appended. Returning a
// count other than the one received makes it abort the transfer with CURLE_WRITE_ERROR.
size_t GuardaResposta(char *dados, size_t tamanho, size_t itens, void *destino)
{
    auto &r = *static_cast<TRespostaRecebida *>(destino);
    const size_t total = tamanho * itens;
    // Tested before appending, so Dados never passes the limit; a body of exactly 64 MB is still
    // taken.
    if (r.Dados.size() + qsizetype(total) > kMaximoResposta) {
        r.Excedeu = true;
        return 0;
    }
    r.Dados.append(dados, qsizetype(total));
    return total;
}

// The reader's own message may end in a full stop; it is cut because the position follows it and
// the callers' sentences bring their own.
QString ErroXml(const QXmlStreamReader &r)
{
    QString erro = r.errorString();
    if (erro.endsWith(u'.'))
        erro.chop(1);
    return QStringLiteral("%1 (linha %2, coluna %3)")
        .arg(erro)
        .arg(r.lineNumber())
        .arg(r.columnNumber());
}

// The text pieces inside the current element, children included, each trimmed.
QStringList TextosDoElemento(QXmlStreamReader &r)
{
    QStringList textos;
    // The reader already stands inside the element, hence 1. For <Code><Value>x</Value></Code> the
    // level goes 1, 2, 1, 0 and the result is "x". A parse error makes atEnd() true, which ends
    // the loop too.
    int nivel = 1;
    while (nivel > 0 && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement:
            ++nivel;
            break;
        case QXmlStreamReader::EndElement:
            --nivel;
            break;
        case QXmlStreamReader::Characters:
            if (const QString t = r.text().toString().trimmed(); !t.isEmpty())
                textos << t;
            break;
        default:
            break;
        }
    }
    return textos;
}

// A text that does not fit the format gives an invalid QDateTime and no error, so the rest of the
// batch is still read.
QDateTime LeMomento(QXmlStreamReader &r)
{
    return QDateTime::fromString(r.readElementText().trimmed(), kFormatoRetorno);
}

// Each branch must consume its child up to the end tag, as readElementText and skipCurrentElement
// do; otherwise the loop would take the child's end for the end of the receipt. After a parse
// error the loop simply stops with what was read, and the callers higher up test hasError().
TCFeLote LeCFe(QXmlStreamReader &r)
{
    TCFeLote cfe;
    while (r.readNextStartElement()) {
        const QStringView nome = r.name();
        if (nome == u"Chave")
            cfe.Chave = r.readElementText().trimmed();
        else if (nome == u"nCupom")
            cfe.nCupom = r.readElementText().trimmed();
        else if (nome == u"Situacao")
            cfe.Situacao = r.readElementText().trimmed();
        else if (nome == u"cfeErros" || nome == u"Erros")
            cfe.Erros = TextosDoElemento(r).join(QStringLiteral("; "));
        else
            r.skipCurrentElement();
    }
    return cfe;
}

// Works as LeCFe does: unknown children are skipped whole, fields that are absent keep their
// defaults, and of a repeated field the last one stays.
TLoteCFe LeLote(QXmlStreamReader &r)
{
    TLoteCFe lote;
    while (r.readNextStartElement()) {
        const QStringView nome = r.name();
        if (nome == u"NRec")
            lote.NRec = r.readElementText().trimmed();
        else if (nome == u"dhEnvioLote")
            lote.dhEnvioLote = LeMomento(r);
        else if (nome == u"dhProcessamento")
            lote.dhProcessamento = LeMomento(r);
        else if (nome == u"TipoLote")
            lote.TipoLote = r.readElementText().trimmed();
        else if (nome == u"Origem")
            lote.Origem = r.readElementText().trimmed();
        else if (nome == u"SituacaoLote")
            lote.SituacaoLote = r.readElementText().trimmed();
        else if (nome == u"InfCfe") {
            // InfCfe is only a wrapper: this inner loop ends on its end tag, and the outer loop
            // then goes on with the batch's next field.
            while (r.readNextStartElement()) {
                if (r.name() == u"Cfe")
                    lote.InfCFe << LeCFe(r);
                else
                    r.skipCurrentElement();
            }
        } else {
            r.skipCurrentElement();
        }
    }
    return lote;
}

// `r` stands on resLote's start.
void LeResLote(QXmlStreamReader &r, TRetornoConsultaLotes &retorno)
{
    // Fills the caller's object and reports nothing itself; after a parse error `retorno` may be
    // half filled, so the caller must test hasError() before using it.
    while (r.readNextStartElement()) {
        const QStringView nome = r.name();
        if (nome == u"infContribuinte") {
            while (r.readNextStartElement()) {
                if (r.name() == u"CNPJ")
                    retorno.CNPJ = r.readElementText().trimmed();
                else if (r.name() == u"xNome")
                    retorno.xNome = r.readElementText().trimmed();
                else
                    r.skipCurrentElement();
            }
        } else if (nome == u"Mensagem") {
            retorno.Mensagem = r.readElementText().trimmed();
        } else if (nome == u"Lote") {
            retorno.Lote << LeLote(r);
        } else {
            r.skipCurrentElement(); // the authority's signature
        }
    }
}

// The result carried as text (escaped or in CDATA), read on its own.
TRetornoConsultaLotes LeResultadoEmTexto(const QString &texto)
{
    QXmlStreamReader r(texto);
    TRetornoConsultaLotes retorno;
    bool achou = false;
    if (r.readNextStartElement() && r.name() == u"resLote") {
        achou = true;
        LeResLote(r, retorno);
    }
    // Tested before `achou`, so that broken XML is reported with its position and not as a missing
    // list. It also keeps a list cut off halfway from being returned as if complete.
    if (r.hasError())
        throw EErro(QStringLiteral("O resultado da consulta enviado pelo SEFAZ não é um XML "
                                   "válido: %1.")
                        .arg(ErroXml(r)));
    if (!achou)
        throw EErro(QStringLiteral("O resultado da consulta enviado pelo SEFAZ não traz a lista "
                                   "de lotes (resLote)."));
    return retorno;
}

// `r` stands on the fault's start: SOAP 1.2 (Code/Value, Reason/Text) or 1.1
// (faultcode, faultstring).
QString LeFalha(QXmlStreamReader &r)
{
    // Only the first text inside the code is kept, which leaves out a SOAP 1.2 subcode; value(0)
    // gives an empty string when there is none. All the reason's texts are joined, as SOAP 1.2
    // allows one per language.
    QString codigo;
    QStringList motivos;
    while (r.readNextStartElement()) {
        const QStringView nome = r.name();
        if (nome == u"Code" || nome == u"faultcode")
            codigo = TextosDoElemento(r).value(0);
        else if (nome == u"Reason" || nome == u"faultstring")
            motivos << TextosDoElemento(r);
        else
            r.skipCurrentElement();
    }
    QString texto = motivos.join(QStringLiteral(" "));
    if (texto.isEmpty())
        texto = QStringLiteral("sem motivo informado");
    // Code "soap:Sender" and reason "Schema inválido" give "Schema inválido (soap:Sender)". The
    // two-argument arg() replaces both marks in one pass, so a "%2" inside the server's text is
    // left alone.
    return codigo.isEmpty() ? texto : QStringLiteral("%1 (%2)").arg(texto, codigo);
}

// Shared by the two roads a fault can take: with an error status, through FalhaSoap, and with
// status 200, through LeResposta.
QString TextoRecusa(const QString &falha)
{
    return QStringLiteral("O SEFAZ recusou a consulta de lotes: %1").arg(falha);
}

// The fault's text when `resposta` is a SOAP fault; empty otherwise.
QString FalhaSoap(const QByteArray &resposta)
{
    // The body of an HTTP error may be an HTML page or nothing at all. A parse error then just
    // ends the loop and gives an empty text, and Executar falls back to the status number.
    QXmlStreamReader r(resposta);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Fault")
            return LeFalha(r);
    return {};
}

} // namespace

TSATWebService::TSATWebService()
{
    IniciaCurl();
}

TSATWebService::~TSATWebService() = default;

QByteArray TSATWebService::Envelope() const
{
    // The inner document is written first, on its own, because it travels as the text of
    // cfeDadosMsg: there writeTextElement escapes it, turning "<consLote" into "&lt;consLote".
    QString consulta;
    {
        QXmlStreamWriter w(&consulta);
        w.writeStartElement(QStringLiteral("consLote"));
        w.writeDefaultNamespace(kNsSat);
        w.writeAttribute(QStringLiteral("versao"), VersaoLayout);
        // Nine digits with leading zeros: 12345 becomes 000012345, and a negative number counts as
        // 0.
        w.writeTextElement(QStringLiteral("nserieSAT"),
                           QStringLiteral("%1").arg(qMax(0, NumeroSerie), 9, 10, QLatin1Char('0')));
        w.writeTextElement(QStringLiteral("dhInicial"), DataInicial.toString(kFormatoConsulta));
        w.writeTextElement(QStringLiteral("dhFinal"), DataFinal.toString(kFormatoConsulta));
        w.writeTextElement(QStringLiteral("chaveSeguranca"), ChaveSeguranca);
        w.writeEndElement();
    }

    QByteArray envelope;
    // Writing to a byte array gives UTF-8, which is the charset announced in kTipoConteudo.
    QXmlStreamWriter w(&envelope);
    w.writeStartDocument();
    // Declared before any element is open, so it lands on Envelope; Header and Body then reuse the
    // soap12 prefix. The default namespaces further down are written after their start element and
    // so belong to that element.
    w.writeNamespace(kNsSoap12, QStringLiteral("soap12"));
    w.writeStartElement(kNsSoap12, QStringLiteral("Envelope"));
    w.writeStartElement(kNsSoap12, QStringLiteral("Header"));
    w.writeStartElement(QStringLiteral("cfeCabecMsg"));
    w.writeDefaultNamespace(kNsServico);
    w.writeTextElement(QStringLiteral("cUF"), CodigoUF(UF));
    w.writeTextElement(QStringLiteral("versaoDados"), VersaoLayout);
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(kNsSoap12, QStringLiteral("Body"));
    w.writeStartElement(QStringLiteral("CfeConsultarLotes"));
    w.writeDefaultNamespace(kNsServico);
    // The consultation goes as text: the service takes a string.
    w.writeTextElement(QStringLiteral("cfeDadosMsg"), consulta);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return envelope;
}

bool TSATWebService::Executar()
{
    // Cleared first, so that a failed call does not leave the result or the message of an earlier
    // one behind.
    FRetorno = {};
    FErro.clear();
    try {
        const QUrl url(Url.trimmed(), QUrl::StrictMode);
        if (Url.trimmed().isEmpty())
            throw EErro(QStringLiteral("O endereço do serviço de consulta de lotes do SEFAZ não "
                                       "foi informado."));
        // Checked before the envelope is built, because the request carries the security key in
        // plain text and relies on TLS to hide it.
        if (!url.isValid() || url.host().isEmpty()
            || url.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) != 0)
            throw EErro(QStringLiteral("O endereço do serviço de consulta de lotes do SEFAZ deve "
                                       "ser https (a chave de segurança segue na consulta): %1")
                            .arg(Url.trimmed()));
        const QByteArray envelope = Envelope();
        QByteArray resposta;
        long codigoHttp = 0;
        Envia(envelope, resposta, codigoHttp);
        if (codigoHttp != 200) {
            // A SOAP 1.2 fault comes with an error status.
            if (const QString falha = FalhaSoap(resposta); !falha.isEmpty())
                throw EErro(TextoRecusa(falha));
            throw EErro(QStringLiteral("O SEFAZ respondeu à consulta de lotes com o erro HTTP %1.")
                            .arg(codigoHttp));
        }
        FRetorno = LeResposta(resposta);
        return true;
    } catch (const std::exception &e) {
        // Result and message exclude each other: on failure the result is empty. The message may
        // quote the server's words, so SemChave masks the key in it.
        FRetorno = {};
        FErro = SemChave(TextoErro(e));
        return false;
    }
}

// Returns normally for any completed HTTP exchange, error statuses included, because the body of
// an error may hold a fault that Executar wants to read. When the transfer itself fails it raises
// EErro and leaves the output parameters untouched.
void TSATWebService::Envia(const QByteArray &envelope, QByteArray &resposta, long &codigoHttp)
{
    // Owned by a unique_ptr, as the header list is below, so both are released on the throwing
    // roads as well.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> sessao(curl_easy_init(), curl_easy_cleanup);
    if (!sessao)
        throw EErro(QStringLiteral("Não foi possível iniciar a consulta ao SEFAZ."));
    CURL *c = sessao.get();
    curl_slist *cabecalhos = nullptr;
    cabecalhos = curl_slist_append(cabecalhos, kTipoConteudo);
    cabecalhos = curl_slist_append(cabecalhos, "Accept: application/soap+xml, text/xml");
    // A header with no value removes the one libcurl would add for larger bodies, and with it the
    // wait for the server's "100 Continue".
    cabecalhos = curl_slist_append(cabecalhos, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> guardaCabecalhos(
        cabecalhos, curl_slist_free_all);

    char erroCurl[CURL_ERROR_SIZE] = {};
    TRespostaRecebida recebida;
    const QByteArray url = Url.trimmed().toUtf8();
    const QByteArray ca = QFile::encodeName(ArquivoCA);
    // At least one second: libcurl reads a 0 as its own long default for connecting and as no
    // limit at all for the low-speed test.
    const long prazo = qMax(1, TempoLimiteSegundos);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    // Keeps libcurl from using signals for its time limits, which does not go together with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ArquivoCA.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and does not copy the body, so `envelope` must stay alive and
    // unchanged until curl_easy_perform returns.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, envelope.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(envelope.size()));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, prazo);
    // The limit applies to connecting and then to silence: the transfer ends when less than 1 byte
    // per second arrives for `prazo` seconds. An answer that keeps flowing may therefore take
    // longer in total. Both cases end as CURLE_OPERATION_TIMEDOUT.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, prazo);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erroCurl);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, GuardaResposta);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recebida);

    const CURLcode resultado = curl_easy_perform(c);
    if (resultado != CURLE_OK) {
        // The buffer was zeroed beforehand, so an empty first byte means libcurl left no detail
        // and the general text of the code is used.
        const QString motivo = erroCurl[0] ? QString::fromUtf8(erroCurl)
                                           : QString::fromUtf8(curl_easy_strerror(resultado));
        switch (resultado) {
        case CURLE_OPERATION_TIMEDOUT:
            throw EErro(QStringLiteral("O SEFAZ não respondeu à consulta de lotes no tempo "
                                       "limite de %1 s (%2).")
                            .arg(prazo)
                            .arg(motivo));
        // The certificate is checked during the TLS handshake, before the request body is sent,
        // which is why the message can say that nothing went out.
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            throw EErro(QStringLiteral("O certificado do servidor do SEFAZ não é confiável; a "
                                       "consulta não foi enviada (%1).")
                            .arg(motivo));
        case CURLE_WRITE_ERROR:
            // Only the size limit gets this message; any other write error falls through to the
            // general one.
            if (recebida.Excedeu)
                throw EErro(QStringLiteral("A resposta do SEFAZ passou de %1 MB e foi recusada.")
                                .arg(kMaximoResposta / (1024 * 1024)));
            [[fallthrough]];
        default:
            throw EErro(QStringLiteral("Não foi possível consultar os lotes no SEFAZ (%1): %2")
                            .arg(QString::fromUtf8(url), motivo));
        }
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &codigoHttp);
    resposta = std::move(recebida.Dados);
}

// Looks for the first Fault or CfeConsultarLotesResult at any depth, so the elements wrapped
// around them do not matter.
TRetornoConsultaLotes TSATWebService::LeResposta(const QByteArray &resposta)
{
    QXmlStreamReader r(resposta);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == u"Fault")
            throw EErro(TextoRecusa(LeFalha(r)));
        if (r.name() != u"CfeConsultarLotesResult")
            continue;
        // Usually text; a result written as elements is read in place.
        QString texto;
        TRetornoConsultaLotes retorno;
        bool emElementos = false;
        // Only ever goes down: LeResLote and skipCurrentElement consume the end tags of the
        // children, so the first end tag seen here is that of the result itself.
        int nivel = 1;
        while (nivel > 0 && !r.atEnd()) {
            const QXmlStreamReader::TokenType t = r.readNext();
            if (t == QXmlStreamReader::Characters) {
                // Appended, since the reader may deliver one text in several pieces, for instance
                // around a CDATA section.
                texto += r.text();
            } else if (t == QXmlStreamReader::StartElement && r.name() == u"resLote") {
                emElementos = true;
                LeResLote(r, retorno);
            } else if (t == QXmlStreamReader::StartElement) {
                r.skipCurrentElement();
            } else if (t == QXmlStreamReader::EndElement) {
                --nivel;
            }
        }
        // Leaves for the error test after the loop, so an answer cut off midway is reported and
        // its partial list dropped.
        if (r.hasError())
            break;
        return emElementos ? retorno : LeResultadoEmTexto(texto);
    }
    if (r.hasError())
        throw EErro(QStringLiteral("A resposta do SEFAZ não é um XML válido: %1.").arg(ErroXml(r)));
    throw EErro(QStringLiteral("A resposta do SEFAZ não traz o resultado da consulta de lotes."));
}

QString TSATWebService::SemChave(QString texto) const
{
    // A key of one or two letters would mask half the text, and hides nothing.
    if (ChaveSeguranca.size() < 3)
        return texto;
    // A server that repeats the request may give it back as XML text.
    QString escapada = ChaveSeguranca;
    // The ampersand goes first; done later, it would escape the one in "&lt;" again. A key "a&b<c"
    // becomes "a&amp;b&lt;c".
    escapada.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    // Escaping ">" is optional in XML text, so the key is looked for as it stands, with "&" and
    // "<" escaped, and with ">" escaped as well.
    for (const QString &forma :
         {ChaveSeguranca, escapada, QString(escapada).replace(u'>', QStringLiteral("&gt;"))})
        texto.replace(forma, QStringLiteral("****"));
    return texto;
}
