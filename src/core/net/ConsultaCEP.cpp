/*
 * Looks up a Brazilian postal code (CEP) at an HTTPS service and turns the JSON answer into a list
 * of addresses. A lookup checks its input and settings, sends one GET and waits for the reply or
 * the time limit; the result comes back as a signal, Concluida or Falhou. One lookup is in flight
 * at a time: starting another drops the previous one, which then signals nothing. The blocking
 * form wraps the same path in a local event loop and turns a failure into an exception.
 */
#include "core/net/ConsultaCEP.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>
#include <QUrl>

namespace {

// An answer larger than this is no address list.
constexpr qint64 kMaximoResposta = 1024 * 1024;

// A missing field, or one that is not a string, gives an empty text rather than an error.
QString Texto(const QJsonObject &o, const char *campo)
{
    const QJsonValue v = o.value(QLatin1StringView(campo));
    return v.isString() ? v.toString().trimmed() : QString();
}

// {"erro": true}, as the service says it does not know the CEP (some answer
// the text "true").
bool Desconhecido(const QJsonObject &o)
{
    // toBool() is true only for a JSON boolean and toString() is empty for anything but a string,
    // so an absent "erro" counts as known.
    const QJsonValue erro = o.value(QLatin1StringView("erro"));
    return erro.toBool()
           || erro.toString().compare(QLatin1StringView("true"), Qt::CaseInsensitive) == 0;
}

// Only the presence of "cep" is required; the other fields may be missing and are then left empty.
TEnderecoCEP Endereco(const QJsonObject &o)
{
    if (!o.contains(QLatin1StringView("cep")))
        throw EErro(QStringLiteral("A resposta do serviço de CEP não traz endereços."));
    return {Texto(o, "cep"),    Texto(o, "logradouro"), Texto(o, "complemento"),
            Texto(o, "bairro"), Texto(o, "localidade"), Texto(o, "uf")};
}

} // namespace

TConsultaCEP::TConsultaCEP(QObject *parent)
    : QObject(parent),
      Url(QString::fromUtf8(Chaves::CEP::URL.Padrao)),
      TempoLimiteSegundos(Chaves::CEP::TEMPO_LIMITE_SEGUNDOS.Padrao),
      m_rede(new QNetworkAccessManager(this)),
      m_prazo(new QTimer(this))
{
    m_prazo->setSingleShot(true);
    connect(m_prazo, &QTimer::timeout, this, [this] {
        if (!m_resposta)
            return;
        // Set before abort(), which emits finished at once: RespostaRecebida reads the flag to
        // tell a timeout from other errors.
        m_tempoEsgotado = true;
        m_resposta->abort();
    });
}

TConsultaCEP::~TConsultaCEP()
{
    Cancelar();
}

void TConsultaCEP::LeConfiguracao()
{
    Url = dm().Le(Chaves::CEP::URL).trimmed();
    TempoLimiteSegundos = dm().Le(Chaves::CEP::TEMPO_LIMITE_SEGUNDOS);
    ArquivoCA = dm().Le(Chaves::CEP::CERTIFICADO_CA).trimmed();
}

QString TConsultaCEP::Digitos(const QString &cep)
{
    // Punctuation and spaces are dropped: "01310-100" gives "01310100", while "1310-100" has seven
    // digits and gives an empty string.
    QString digitos;
    for (QChar c : cep)
        if (c.isDigit())
            digitos += c;
    return digitos.size() == 8 ? digitos : QString();
}

void TConsultaCEP::Cancelar()
{
    // Invalidates a failure still queued by FalhaAdiada, which carries the number it was created
    // with.
    ++m_geracao;
    m_prazo->stop();
    if (QNetworkReply *resposta = std::exchange(m_resposta, nullptr)) {
        // Disconnected first, since abort() emits finished and would otherwise run
        // RespostaRecebida for a cancelled lookup.
        resposta->disconnect(this);
        resposta->abort();
        resposta->deleteLater();
    }
}

// Reports the failure from the event loop, after Consultar has returned. Consulta depends on this:
// a signal emitted at once would call quit() before its loop started, and exec() would then keep
// waiting.
void TConsultaCEP::FalhaAdiada(const QString &motivo)
{
    // A lookup started or cancelled in between takes its place.
    QTimer::singleShot(0, this, [this, motivo, geracao = m_geracao] {
        if (geracao == m_geracao)
            emit Falhou(motivo);
    });
}

void TConsultaCEP::Consultar(const QString &cep)
{
    Cancelar();
    m_tempoEsgotado = false;
    m_excedeu = false;
    m_erroCertificado.clear();

    const QString digitos = Digitos(cep);
    if (digitos.isEmpty()) {
        FalhaAdiada(QStringLiteral("O CEP deve ter 8 dígitos (informado: %1).").arg(cep.trimmed()));
        return;
    }
    QString base = Url.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + u'/' + digitos + QStringLiteral("/json/"), QUrl::StrictMode);
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty()
        || url.scheme().compare(QLatin1StringView("https"), Qt::CaseInsensitive) != 0) {
        FalhaAdiada(QStringLiteral("O endereço do serviço de CEP deve ser https: %1").arg(base));
        return;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!ArquivoCA.isEmpty()) {
        const QList<QSslCertificate> certificados = QSslCertificate::fromPath(ArquivoCA, QSsl::Pem);
        if (certificados.isEmpty()) {
            FalhaAdiada(QStringLiteral("O arquivo de certificados do serviço de CEP não pôde ser "
                                       "lido: %1")
                            .arg(ArquivoCA));
            return;
        }
        // Replaces the default authorities instead of adding to them: with ArquivoCA set, only its
        // certificates are accepted as roots.
        tls.setCaCertificates(certificados);
    }

    QNetworkRequest pedido(url);
    pedido.setSslConfiguration(tls);
    pedido.setRawHeader("Accept", "application/json");
    // Redirects are followed, but not from https down to http.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                        QNetworkRequest::NoLessSafeRedirectPolicy);
    m_resposta = m_rede->get(pedido);
    // Only records the reasons for the message; the errors are not ignored, so the handshake still
    // fails.
    connect(m_resposta, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &erros) {
        QStringList textos;
        for (const QSslError &e : erros)
            textos << e.errorString();
        m_erroCertificado = textos.join(QStringLiteral("; "));
    });
    connect(m_resposta, &QNetworkReply::downloadProgress, this, [this](qint64 recebido, qint64) {
        if (recebido > kMaximoResposta && m_resposta) {
            m_excedeu = true;
            m_resposta->abort();
        }
    });
    connect(m_resposta, &QNetworkReply::finished, this, &TConsultaCEP::RespostaRecebida);
    // Covers the whole lookup, as progress does not restart it. Zero or a negative setting becomes
    // 1 s.
    m_prazo->start(qMax(1, TempoLimiteSegundos) * 1000);
}

void TConsultaCEP::RespostaRecebida()
{
    m_prazo->stop();
    // Cleared before any signal goes out, so a slot that starts a new lookup does not cancel this
    // finished reply.
    QNetworkReply *resposta = std::exchange(m_resposta, nullptr);
    if (!resposta)
        return;
    resposta->deleteLater();

    const QVariant status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    QString motivo;
    // The order matters: the specific causes come first, because an abort of our own or an HTTP
    // error status also sets error() and would end up as the generic message.
    if (m_tempoEsgotado)
        motivo = QStringLiteral("O serviço de CEP não respondeu no tempo limite de %1 s.")
                     .arg(qMax(1, TempoLimiteSegundos));
    else if (m_excedeu)
        motivo = QStringLiteral("A resposta do serviço de CEP passou de %1 KB e foi recusada.")
                     .arg(kMaximoResposta / 1024);
    else if (!m_erroCertificado.isEmpty()
             || resposta->error() == QNetworkReply::SslHandshakeFailedError)
        motivo =
            QStringLiteral("O certificado do serviço de CEP não é confiável; a consulta não "
                           "foi feita (%1).")
                .arg(m_erroCertificado.isEmpty() ? resposta->errorString() : m_erroCertificado);
    else if (status.isValid() && status.toInt() != 200)
        motivo =
            QStringLiteral("O serviço de CEP respondeu com o erro HTTP %1.").arg(status.toInt());
    else if (resposta->error() != QNetworkReply::NoError)
        motivo = QStringLiteral("Não foi possível consultar o CEP em %1: %2")
                     .arg(resposta->url().host(), resposta->errorString());
    if (!motivo.isEmpty()) {
        emit Falhou(motivo);
        return;
    }
    QList<TEnderecoCEP> enderecos;
    // LeResposta reports bad content by raising; here that becomes Falhou, as for network
    // failures.
    try {
        enderecos = LeResposta(resposta->readAll());
    } catch (const std::exception &e) {
        emit Falhou(TextoErro(e));
        return;
    }
    emit Concluida(enderecos);
}

QList<TEnderecoCEP> TConsultaCEP::Consulta(const QString &cep)
{
    QEventLoop laco;
    QList<TEnderecoCEP> enderecos;
    QString motivo;
    bool falhou = false;
    const QMetaObject::Connection concluida =
        connect(this, &TConsultaCEP::Concluida, &laco, [&](const QList<TEnderecoCEP> &l) {
            enderecos = l;
            laco.quit();
        });
    const QMetaObject::Connection falha =
        connect(this, &TConsultaCEP::Falhou, &laco, [&](const QString &m) {
            motivo = m;
            falhou = true;
            laco.quit();
        });
    // Both signals are connected before this call, and the loop runs until one of them arrives.
    Consultar(cep);
    laco.exec();
    // The lambdas refer to this function's locals, so they must not outlive the call.
    disconnect(concluida);
    disconnect(falha);
    if (falhou)
        throw EErro(motivo);
    return enderecos;
}

// Accepts a single object or an array of them. An unknown CEP or an empty array gives an empty
// list, not an error; one malformed element rejects the whole answer.
QList<TEnderecoCEP> TConsultaCEP::LeResposta(const QByteArray &json)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EErro(QStringLiteral("A resposta do serviço de CEP não é um JSON válido: %1 "
                                   "(posição %2).")
                        .arg(erro.errorString())
                        .arg(erro.offset));
    QList<TEnderecoCEP> enderecos;
    if (doc.isObject()) {
        if (!Desconhecido(doc.object()))
            enderecos << Endereco(doc.object());
        return enderecos;
    }
    if (!doc.isArray())
        throw EErro(QStringLiteral("A resposta do serviço de CEP não traz endereços."));
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            throw EErro(QStringLiteral("A resposta do serviço de CEP não traz endereços."));
        if (!Desconhecido(v.toObject()))
            enderecos << Endereco(v.toObject());
    }
    return enderecos;
}
