// The tax authority's batch consultation against an HTTPS peer on loopback:
// what the request carries, how the answer is read, and every way it fails.
#include "ServidorSOAPTeste.h"
#include "core/fiscal/ConsultaLoteCupom.h"
#include "core/net/SATWebService.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <map>

namespace {

using TModo = TServidorSOAPTeste::TModo;

// A key with characters XML must escape, so that one sent or echoed raw shows.
const QString kChave = QStringLiteral("7f3c2a90-b&1e-<4d>-9a0c-ção");

// Gives the service a full set of valid settings aimed at the test's own server. Tests that need
// something different change single fields after this call, since calling it later would put these
// values back.
void Configura(TSATWebService &ws, const TServidorSOAPTeste &servidor)
{
    ws.VersaoLayout = QStringLiteral("0.08");
    // Shorter than nine digits, so the zeros added on the left show in the request: 1234 goes out
    // as 000001234.
    ws.NumeroSerie = 1234;
    // Day and month differ and the hours are the two ends of a day, so a swapped or dropped part
    // shows: this moment goes out as 01032024000000.
    ws.DataInicial = QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0));
    ws.DataFinal = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
    ws.ChaveSeguranca = kChave;
    ws.Url = servidor.Url();
    ws.ArquivoCA = servidor.ArquivoCA();
    ws.TempoLimiteSegundos = 10;
}

// "namespace|element" -> text of every element with text of an XML document;
// the attributes as "element@attribute".
std::map<QString, QString> Campos(const QString &xml)
{
    // A repeated element overwrites the earlier one, so this suits only documents whose leaf names
    // are unique, as the request's are. An element consLote with versao="0.08" gives the key
    // "namespace|consLote@versao"; the attribute's own namespace is left out.
    std::map<QString, QString> campos;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString nome = r.namespaceUri().toString() + u'|' + r.name().toString();
        for (const QXmlStreamAttribute &a : r.attributes())
            campos[nome + u'@' + a.name().toString()] = a.value().toString();
        // Elements that hold other elements must be passed over, because readElementText puts the
        // reader in error when it meets a child element. A new container in the request has to be
        // added to this list.
        if (r.name() == u"Envelope" || r.name() == u"Header" || r.name() == u"Body"
            || r.name() == u"cfeCabecMsg" || r.name() == u"CfeConsultarLotes"
            || r.name() == u"consLote")
            continue;
        // Leaves the reader on the closing tag, so the loop goes on with the next element. Escapes
        // are undone here, which is why the text of cfeDadosMsg comes out as XML that can be given
        // to this function again.
        campos[nome] = r.readElementText();
    }
    // An error also makes atEnd true, so a malformed document ends the loop and is reported here.
    // The fields read until then are still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return campos;
}

// Each prefix ends in the separator used by Campos, so adding an element name gives a whole key of
// the map.
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope|");
const QString kServico = QStringLiteral("http://www.fazenda.sp.gov.br/sat/wsdl/CfeConsultaLotes|");
const QString kSat = QStringLiteral("http://www.fazenda.sp.gov.br/sat|");

} // namespace

// Sends two consultations through one object and one server. The first is followed from the
// settings to the request and from the answer to the batches; the second changes only the serial
// number.
TEST(SATWebService, ConsultaLevaOQueFoiConfiguradoELeOsLotes)
{
    TServidorSOAPTeste servidor(TModo::Resposta);
    TSATWebService ws;
    Configura(ws, servidor);
    ASSERT_TRUE(ws.Executar()) << ws.Erro().toStdString();
    EXPECT_TRUE(ws.Erro().isEmpty());

    ASSERT_EQ(servidor.Pedidos(), 1);
    // Requests are numbered from 1, so this is the first one and the second consultation below
    // reads number 2.
    const QString cabecalhos = servidor.Cabecalhos(1);
    EXPECT_TRUE(
        cabecalhos.startsWith(QStringLiteral("POST /CfeConsultarLotes/CfeConsultarLotes.asmx\n")))
        << cabecalhos.toStdString();
    EXPECT_TRUE(cabecalhos.contains(
        QStringLiteral("Content-Type: application/soap+xml; charset=utf-8; "
                       "action=\"http://www.fazenda.sp.gov.br/sat/wsdl/CfeConsultar\"\n")))
        << cabecalhos.toStdString();

    // The envelope: SOAP 1.2, the header with SP's code and the layout version,
    // the consultation as the text of cfeDadosMsg.
    QXmlStreamReader raiz(servidor.Pedido(1));
    // Campos skips Envelope and so records nothing about it. The root's namespace, which tells
    // SOAP 1.2 from 1.1, has to be read separately.
    ASSERT_TRUE(raiz.readNextStartElement());
    EXPECT_EQ(raiz.namespaceUri().toString() + u'|' + raiz.name().toString(),
              kSoap12 + QStringLiteral("Envelope"));
    const std::map<QString, QString> envelope = Campos(QString::fromUtf8(servidor.Pedido(1)));
    EXPECT_EQ(envelope.at(kServico + QStringLiteral("cUF")), QStringLiteral("35"));
    EXPECT_EQ(envelope.at(kServico + QStringLiteral("versaoDados")), QStringLiteral("0.08"));
    // Checked before the text is used, since at() throws on a missing key. A map holds a key once
    // at most, so this proves presence, not that the element was sent a single time.
    ASSERT_EQ(envelope.count(kServico + QStringLiteral("cfeDadosMsg")), 1u);
    // The second layer: the text taken from the envelope is a document of its own, with its own
    // namespace.
    const std::map<QString, QString> consulta =
        Campos(envelope.at(kServico + QStringLiteral("cfeDadosMsg")));
    EXPECT_EQ(consulta.at(kSat + QStringLiteral("consLote@versao")), QStringLiteral("0.08"));
    EXPECT_EQ(consulta.at(kSat + QStringLiteral("nserieSAT")), QStringLiteral("000001234"));
    EXPECT_EQ(consulta.at(kSat + QStringLiteral("dhInicial")), QStringLiteral("01032024000000"));
    EXPECT_EQ(consulta.at(kSat + QStringLiteral("dhFinal")), QStringLiteral("31032024235959"));
    // The key crossed two documents, the consultation and the envelope that carries it as text. It
    // only comes back equal, with its &, < and accents, if both levels were written properly.
    EXPECT_EQ(consulta.at(kSat + QStringLiteral("chaveSeguranca")).toStdString(),
              kChave.toStdString());

    // The answer: two batches, their moments and CF-e, the errors of the rejected one.
    const TRetornoConsultaLotes &r = ws.Retorno();
    EXPECT_EQ(r.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_TRUE(r.Mensagem.isEmpty());
    // Stops the test here if the count is wrong, because the lines below index the list.
    ASSERT_EQ(r.Lote.size(), 2);
    const TLoteCFe &primeiro = r.Lote[0];
    EXPECT_EQ(primeiro.NRec, QStringLiteral("352403000012345000001"));
    EXPECT_EQ(primeiro.dhEnvioLote, QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    EXPECT_EQ(primeiro.dhProcessamento, QDateTime(QDate(2024, 3, 15), QTime(14, 35, 12)));
    EXPECT_EQ(primeiro.SituacaoLote, QStringLiteral("Processado com Sucesso"));
    ASSERT_EQ(primeiro.InfCFe.size(), 2);
    EXPECT_EQ(primeiro.InfCFe[0].Chave,
              QStringLiteral("CFe35240311222333000181590001234560000100012345"));
    EXPECT_EQ(primeiro.InfCFe[0].nCupom, QStringLiteral("10"));
    EXPECT_EQ(primeiro.InfCFe[0].Situacao, QStringLiteral("Processado com Sucesso"));
    EXPECT_TRUE(primeiro.InfCFe[0].Erros.isEmpty());
    EXPECT_EQ(primeiro.InfCFe[1].nCupom, QStringLiteral("100"));
    EXPECT_EQ(primeiro.InfCFe[1].Situacao, QStringLiteral("Rejeitado"));
    // Both errors of one CF-e arrive in a single text, each as code and description, joined by ";
    // ".
    EXPECT_EQ(primeiro.InfCFe[1].Erros.toStdString(),
              "1234 - Valor total do CF-e difere do somatório dos itens; "
              "1999 - Rejeição: erro não catalogado");
    ASSERT_EQ(r.Lote[1].InfCFe.size(), 1);
    EXPECT_EQ(r.Lote[1].InfCFe[0].nCupom, QStringLiteral("9"));
    EXPECT_EQ(r.Lote[1].dhEnvioLote, QDateTime(QDate(2024, 3, 16), QTime(9, 0, 0)));

    // A serial number typed with letters is read as 0 by the window and goes
    // out with nine zeros.
    ws.NumeroSerie = LeNumeroSerie(QStringLiteral("12AB"));
    // The same object is used again without calling Configura, so the other settings must survive
    // a consultation.
    ASSERT_TRUE(ws.Executar()) << ws.Erro().toStdString();
    ASSERT_EQ(servidor.Pedidos(), 2);
    // The text is copied out in this statement, since the map returned by Campos is gone at its
    // end.
    const QString dados =
        Campos(QString::fromUtf8(servidor.Pedido(2))).at(kServico + QStringLiteral("cfeDadosMsg"));
    EXPECT_EQ(Campos(dados).at(kSat + QStringLiteral("nserieSAT")), QStringLiteral("000000000"));
}

// No batch in the period, or the authority's word on why there is none: a
// consultation that worked, with nothing to list.
TEST(SATWebService, RespostaSemLotes)
{
    const struct
    {
        const char *arquivo;
        const char *mensagem;
    } casos[] = {{"sem_lotes.xml", ""}, {"chave_invalida.xml", "Chave de Segurança inválida"}};
    // Server and client are new in each round, so no batch or message can be left over from the
    // case before.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        TServidorSOAPTeste servidor(TModo::Resposta, QString::fromLatin1(c.arquivo));
        TSATWebService ws;
        Configura(ws, servidor);
        // The authority's refusal of the key counts as success here: the reason is found in
        // Mensagem and not in Erro.
        ASSERT_TRUE(ws.Executar()) << ws.Erro().toStdString();
        EXPECT_TRUE(ws.Retorno().Lote.isEmpty());
        EXPECT_EQ(ws.Retorno().Mensagem.toStdString(), c.mensagem);
    }
}

// Each failure of the service comes back as a clear reason, the answer empty
// and the key nowhere in the text (the fault repeats the request, key included).
TEST(SATWebService, FalhasDoServicoTrazemMotivoSemAChave)
{
    // Each reason is only the start of the expected text, so details that follow it, such as the
    // parser's own words, are not fixed here.
    const struct
    {
        TModo modo;
        const char *motivo;
    } casos[] = {
        {TModo::Falha, "O SEFAZ recusou a consulta de lotes: Erro ao processar a consulta"},
        {TModo::Http500, "O SEFAZ respondeu à consulta de lotes com o erro HTTP 500."},
        {TModo::Malformado, "A resposta do SEFAZ não é um XML válido"},
        {TModo::Lento, "O SEFAZ não respondeu à consulta de lotes no tempo limite de 1 s"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.motivo);
        TServidorSOAPTeste servidor(c.modo);
        TSATWebService ws;
        Configura(ws, servidor);
        // Replaces the 10 seconds set by Configura, so it must come after it. It keeps the slow
        // case short and is the "1 s" in that case's message.
        ws.TempoLimiteSegundos = 1;
        EXPECT_FALSE(ws.Executar());
        EXPECT_TRUE(ws.Erro().startsWith(QString::fromUtf8(c.motivo))) << ws.Erro().toStdString();
        // Looks for the first stretch of the key only. It has no character that XML escapes, so it
        // is found whether the key was repeated raw or escaped.
        EXPECT_FALSE(ws.Erro().contains(QStringLiteral("7f3c2a90"))) << ws.Erro().toStdString();
        EXPECT_TRUE(ws.Retorno().Lote.isEmpty());
        // One request for each failure, the timeout included: the consultation reached the server
        // and was not tried again.
        EXPECT_EQ(servidor.Pedidos(), 1);
    }
}

// The key is never sent where it could be read or to a server not trusted.
TEST(SATWebService, EnderecoSemHttpsOuCertificadoNaoConfiavelNaoEnviamAConsulta)
{
    // Shared by all the cases, so the single count after the loop covers every one of them.
    TServidorSOAPTeste servidor(TModo::Resposta);
    const QString porta = servidor.Url().section(u':', 2, 2).section(u'/', 0, 0);
    const struct
    {
        QString url;
        bool comCA;
        const char *motivo;
    } casos[] = {
        {QString(servidor.Url()).replace(QStringLiteral("https:"), QStringLiteral("http:")), true,
         "O endereço do serviço de consulta de lotes do SEFAZ deve ser https"},
        {QStringLiteral("127.0.0.1:") + porta, true,
         "O endereço do serviço de consulta de lotes do SEFAZ deve ser https"},
        {QStringLiteral("  "), true,
         "O endereço do serviço de consulta de lotes do SEFAZ não foi informado."},
        // The system's certificates do not know the peer's.
        {servidor.Url(), false, "O certificado do servidor do SEFAZ não é confiável"},
        // The certificate names 127.0.0.1 only.
        {QString(servidor.Url()).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost")),
         true, "O certificado do servidor do SEFAZ não é confiável"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.url.toStdString());
        TSATWebService ws;
        Configura(ws, servidor);
        ws.Url = c.url;
        // Without the test's own authority file the peer's certificate has nothing to vouch for
        // it, although the address is right.
        if (!c.comCA)
            ws.ArquivoCA.clear();
        EXPECT_FALSE(ws.Executar());
        EXPECT_TRUE(ws.Erro().startsWith(QString::fromUtf8(c.motivo))) << ws.Erro().toStdString();
    }
    // Stays at zero for refused addresses and for failed certificate checks alike, so the refusal
    // comes before the request is sent.
    EXPECT_EQ(servidor.Pedidos(), 0);
}

// Answers read on their own: a result written as elements, a SOAP 1.1 fault,
// an envelope without the result and a result that is not XML.
TEST(SATWebService, LeRespostasEmOutrasFormas)
{
    // The result holds real child elements instead of escaped text, and they have no namespace.
    // The batch also lacks its dates and the CF-e its key, so absent fields are tried too.
    const QByteArray elementos =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<CfeConsultarLotesResponse><CfeConsultarLotesResult><resLote><Lote><NRec>77</NRec>"
        "<InfCfe><Cfe><nCupom>5</nCupom><Situacao>Rejeitado</Situacao><Erros>sem "
        "itens</Erros></Cfe>"
        "</InfCfe></Lote></resLote></CfeConsultarLotesResult></CfeConsultarLotesResponse>"
        "</s:Body></s:Envelope>";
    const TRetornoConsultaLotes r = TSATWebService::LeResposta(elementos);
    ASSERT_EQ(r.Lote.size(), 1);
    EXPECT_EQ(r.Lote[0].NRec, QStringLiteral("77"));
    // A date that is not in the answer stays an invalid QDateTime and does not make the reading
    // fail.
    EXPECT_FALSE(r.Lote[0].dhEnvioLote.isValid());
    ASSERT_EQ(r.Lote[0].InfCFe.size(), 1);
    EXPECT_EQ(r.Lote[0].InfCFe[0].Erros, QStringLiteral("sem itens"));

    // In the third case the envelope itself is well formed. Only its text, once unescaped to
    // <resLote><Lote>, lacks the closing tags, so the reason must speak of the result and not of
    // the answer.
    const struct
    {
        const char *resposta;
        const char *motivo;
    } casos[] = {
        {"<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
         "<faultcode>s:Client</faultcode><faultstring>Versão inválida</faultstring></s:Fault>"
         "</s:Body></s:Envelope>",
         "O SEFAZ recusou a consulta de lotes: Versão inválida (s:Client)"},
        {"<Envelope><Body><OutraResposta/></Body></Envelope>",
         "A resposta do SEFAZ não traz o resultado da consulta de lotes."},
        {"<Envelope><Body><CfeConsultarLotesResult>&lt;resLote&gt;&lt;Lote&gt;"
         "</CfeConsultarLotesResult></Body></Envelope>",
         "O resultado da consulta enviado pelo SEFAZ não é um XML válido"},
        {"<Envelope><Body><CfeConsultarLotesResult>&lt;outro/&gt;</CfeConsultarLotesResult>"
         "</Body></Envelope>",
         "O resultado da consulta enviado pelo SEFAZ não traz a lista de lotes (resLote)."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.resposta);
        try {
            // Called directly, the reader reports a failure by throwing, where Executar returns
            // false and fills Erro.
            TSATWebService::LeResposta(QByteArray(c.resposta));
            // Reached only when nothing was thrown; without it an answer accepted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << "sem erro";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.motivo)))
                << e.what();
        }
    }
}
