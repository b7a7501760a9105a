/*
 * Sends e-mail over SMTP with libcurl, either on the caller's thread (Enviar) or on a thread of
 * its own (EnviarEmSegundoPlano). Both first turn the settings and message into a TEmailPronto, so
 * bad addresses and unreadable attachments fail before any connection, and then hand it to
 * Transmite, which repeats Tenta while a retry is allowed. curl's debug callback reports the
 * progress steps and the last server reply. A background send shares a TEnvio with its owner: its
 * lock guards the cancellation, the open sockets and the pointer back to the component, and
 * results return through the owner's event loop.
 */
#include "core/net/ComponenteEmail.h"

#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// TTentativa sizes its buffer by curl's constant; this stops the build if that constant changes.
static_assert(CURL_ERROR_SIZE == 256, "TTentativa::ErroCurl holds curl's error text");

// Done once per process, at the first component created, and so before a send can start.
void IniciaCurl()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// ---------------------------------------------------------------------------
// The message, built before connecting.

struct TAnexoPronto
{
    QByteArray Disposicao; // the Content-Disposition header, with the file's name
    QByteArray Tipo;
    QByteArray Dados;
};

// Everything one send needs, already encoded as bytes. It holds its own data, attachments
// included, so the background thread can use it while the component's Mensagem is changed.
struct TEmailPronto
{
    QByteArray Url;
    QByteArray Remetente;        // envelope
    QList<QByteArray> Enderecos; // envelope: every To and Cc
    QList<QByteArray> Cabecalhos;
    QByteArray TipoCorpo;
    QByteArray Corpo;
    QList<TAnexoPronto> Anexos;
};

// An address alone ("nome@dominio"), in ASCII, with nothing a header or a
// command could be split by.
bool EnderecoValido(const QString &endereco)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*$)"));
    return re.match(endereco).hasMatch();
}

// Trims each entry and drops the blank ones, so an empty result means "none given"; the first
// malformed address raises. Prepara relies on this for the optional Reply-To.
QStringList Enderecos(const QStringList &lista)
{
    QStringList enderecos;
    for (const QString &item : lista) {
        const QString endereco = item.trimmed();
        if (endereco.isEmpty())
            continue;
        if (!EnderecoValido(endereco))
            throw EErro(QStringLiteral("Endereço de e-mail inválido: %1").arg(endereco));
        enderecos << endereco;
    }
    return enderecos;
}

// A header's text on one line: a line break in it would start a header of its own.
QString UmaLinha(const QString &texto)
{
    QString linha = texto;
    for (QChar &c : linha)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    return linha.trimmed();
}

// Printable ASCII only, from space to "~". Control characters fail as well, which sends such a
// text to the encoded forms.
bool AsciiImprimivel(const QString &texto)
{
    for (QChar c : texto)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 encoded words (UTF-8, base64), each within 75 characters and never
// splitting a character, folded onto continuation lines.
QByteArray PalavrasCodificadas(const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    QList<QByteArray> palavras;
    qsizetype inicio = 0;
    while (inicio < utf8.size()) {
        // With "=?UTF-8?B?" and "?=" a word reaches 72 characters, under the limit of 75.
        qsizetype fim = qMin(inicio + 45, utf8.size()); // 45 bytes: 60 base64 characters
        // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where one
        // starts. Fifty "ã" are 100 bytes: byte 45 is the second half of a letter, so the words
        // carry 44, 44 and 12 bytes. It moves back three bytes at most, so the loop always
        // advances.
        while (fim < utf8.size() && (uchar(utf8[fim]) & 0xc0) == 0x80)
            --fim;
        palavras << "=?UTF-8?B?" + utf8.mid(inicio, fim - inicio).toBase64() + "?=";
        inicio = fim;
    }
    // A line break followed by a space continues the same header; without the space the next word
    // would be read as a new one.
    return palavras.join("\r\n ");
}

QByteArray TextoDeCabecalho(const QString &texto)
{
    const QString linha = UmaLinha(texto);
    return AsciiImprimivel(linha) ? linha.toLatin1() : PalavrasCodificadas(linha);
}

// "Nome <endereco>", the name quoted or encoded as it needs.
QByteArray Caixa(const QString &nome, const QString &endereco)
{
    const QString linha = UmaLinha(nome);
    if (linha.isEmpty())
        return endereco.toLatin1();
    QByteArray exibido;
    if (AsciiImprimivel(linha)) {
        QString citado = linha;
        // Backslashes are doubled first; done second, this would also double those just added
        // before the quotes. Loja "Sul" becomes "Loja \"Sul\"".
        citado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        exibido = '"' + citado.toLatin1() + '"';
    } else {
        // Left without quotes, because an encoded word inside a quoted string is not decoded.
        exibido = PalavrasCodificadas(linha);
    }
    return exibido + " <" + endereco.toLatin1() + '>';
}

QByteArray Data(const QDateTime &momento)
{
    const int deslocamento = momento.offsetFromUtc() / 60;
    // The sign is written apart, so the hours and minutes come from the absolute value: -180
    // minutes gives 300 and then "-0300"; 330 gives 530 and "+0530".
    const int absoluto = qAbs(deslocamento);
    // The C locale gives the English day and month names the header format requires, whatever the
    // system's language.
    return QLocale::c().toString(momento, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
           + (deslocamento < 0 ? '-' : '+')
           + QByteArray::number(absoluto / 60 * 100 + absoluto % 60).rightJustified(4, '0');
}

// Text parts travel with CRLF line ends.
QByteArray LinhasCRLF(const QString &texto)
{
    QString corpo = texto;
    // Everything is reduced to "\n" first, so that an existing "\r\n" does not end up with two
    // "\r". "a\r\nb\rc" becomes "a\r\nb\r\nc".
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    corpo.replace(u'\n', QStringLiteral("\r\n"));
    return corpo.toUtf8();
}

QByteArray TipoDoAnexo(const QString &arquivo)
{
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    if (sufixo == u"xml")
        return "application/xml";
    if (sufixo == u"pdf")
        return "application/pdf";
    return "application/octet-stream";
}

// The file's name as a parameter: quoted when plain ASCII, else in RFC 2231's
// UTF-8 form.
QByteArray Disposicao(const QString &nome)
{
    if (AsciiImprimivel(nome)) {
        QString citado = nome;
        citado.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return "Content-Disposition: attachment; filename=\"" + citado.toLatin1() + '"';
    }
    // The characters listed stay as they are; the others become UTF-8 bytes in hexadecimal, so
    // "não.xml" is sent as "n%C3%A3o.xml".
    return "Content-Disposition: attachment; filename*=UTF-8''"
           + QUrl::toPercentEncoding(nome, "!#$&+-.^_`|~");
}

QByteArray Url(const TServidorEmail &servidor)
{
    // smtps starts TLS before the first SMTP line; smtp starts in plain text and moves to TLS with
    // STARTTLS when Tenta asks for it. SSLTLS picks between them by port: 465 is implicit, any
    // other uses STARTTLS.
    const bool implicito =
        servidor.Seguranca == TSegurancaEmail::SSL
        || (servidor.Seguranca == TSegurancaEmail::SSLTLS && servidor.Porta == 465);
    QUrl url;
    url.setScheme(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(servidor.Host.trimmed(), QUrl::StrictMode);
    url.setPort(servidor.Porta);
    if (!url.isValid() || url.host().isEmpty())
        throw EErro(
            QStringLiteral("Endereço do servidor de e-mail inválido: %1").arg(servidor.Host));
    return url.toString(QUrl::FullyEncoded).toLatin1();
}

// Checks and encodes everything without touching the network, raising EErro at the first problem.
// Both ways of sending depend on this: what it returns is sent unchanged on every attempt.
TEmailPronto Prepara(const TServidorEmail &servidor, const TMensagemEmail &mensagem)
{
    if (servidor.Host.trimmed().isEmpty())
        throw EErro(QStringLiteral("O servidor de e-mail (SMTP) não foi informado."));
    if (servidor.Porta <= 0 || servidor.Porta > 65535)
        throw EErro(
            QStringLiteral("A porta do servidor de e-mail não foi informada ou é inválida."));
    TEmailPronto email;
    email.Url = Url(servidor);

    const QString remetente = mensagem.Remetente.trimmed();
    if (remetente.isEmpty())
        throw EErro(QStringLiteral("O e-mail do remetente não foi informado."));
    // The sender is known not to be blank and an invalid one raises, so `de` holds exactly one
    // address and first() below is valid.
    const QStringList de = Enderecos({remetente});
    const QStringList para = Enderecos(mensagem.Destinatarios);
    const QStringList copias = Enderecos(mensagem.Copias);
    const QStringList responder = Enderecos({mensagem.ResponderPara});
    if (para.isEmpty() && copias.isEmpty())
        throw EErro(QStringLiteral("Nenhum destinatário foi informado para o e-mail."));

    // Every attachment read now, so that a file that cannot be read stops the
    // send before anything reaches the server.
    for (const QString &caminho : mensagem.Anexos) {
        QFile arquivo(caminho);
        TAnexoPronto anexo;
        if (arquivo.open(QIODevice::ReadOnly))
            anexo.Dados = arquivo.readAll();
        // Both checks are needed: the first catches a file that did not open, the second one that
        // failed while being read. The file is left open until here because isOpen() is part of
        // the test.
        if (!arquivo.isOpen() || arquivo.error() != QFileDevice::NoError)
            throw EErro(QStringLiteral("Não foi possível ler o anexo %1: %2")
                            .arg(caminho, arquivo.errorString()));
        anexo.Tipo = TipoDoAnexo(caminho);
        anexo.Disposicao = Disposicao(QFileInfo(caminho).fileName());
        email.Anexos << anexo;
    }

    email.Remetente = '<' + de.first().toLatin1() + '>';
    // The envelope decides who receives the message; the To and Cc headers are only what the
    // reader sees. Copies must therefore be listed here too.
    for (const QString &endereco : para + copias)
        email.Enderecos << '<' + endereco.toLatin1() + '>';

    const QString dominio = de.first().section(u'@', 1);
    email.Cabecalhos << "Date: " + Data(Agora())
                     << "From: " + Caixa(mensagem.NomeRemetente, de.first());
    if (!para.isEmpty())
        email.Cabecalhos << "To: " + para.join(QStringLiteral(", ")).toLatin1();
    if (!copias.isEmpty())
        email.Cabecalhos << "Cc: " + copias.join(QStringLiteral(", ")).toLatin1();
    if (!responder.isEmpty())
        email.Cabecalhos << "Reply-To: " + responder.first().toLatin1();
    // The identifier joins a fresh UUID to the sender's domain. It is made once per message, so a
    // retry carries the same one.
    email.Cabecalhos << "Subject: " + TextoDeCabecalho(mensagem.Assunto)
                     << "Message-ID: <"
                            + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@'
                            + dominio.toLatin1() + '>';

    email.TipoCorpo = mensagem.HTML ? "text/html; charset=UTF-8" : "text/plain; charset=UTF-8";
    email.Corpo = LinhasCRLF(mensagem.Corpo);
    return email;
}

// ---------------------------------------------------------------------------
// The conversation with the server.

struct TEtapaDoComando
{
    // Compared as a prefix of the outgoing line, so it must match curl's spelling, with the space,
    // colon or line end included.
    const char *comando; // what curl sends, up to the argument
    TEtapaEmail etapa;
};

// STARTTLS belongs to the greeting; the second EHLO after it is the same step.
const TEtapaDoComando kEtapas[] = {
    {"EHLO ", TEtapaEmail::Cabecalho},
    {"HELO ", TEtapaEmail::Cabecalho},
    {"AUTH ", TEtapaEmail::Login},
    {"MAIL FROM:", TEtapaEmail::InicioEnvios},
    {"RCPT TO:", TEtapaEmail::Destinatarios},
    {"DATA\r\n", TEtapaEmail::Dados},
    {"QUIT\r\n", TEtapaEmail::Logout},
};

// What the debug callback sees of one attempt. The lines curl sends are only
// matched against the commands above: never kept, since the login's lines
// carry the credentials.
struct TTentativa
{
    // Receives each step as its command goes out. It runs inside curl's call, on the thread that
    // is sending.
    std::function<void(TEtapaEmail)> Avanca;
    QString UltimaResposta;
    // Set when QUIT is sent; from then on replies are ignored.
    bool Saindo = false;
    // Set when the DATA command is sent, and read by Transmite to rule out a retry.
    bool EnviouDados = false;
    char ErroCurl[CURL_ERROR_SIZE] = {};
};

// Called by curl for each piece of the conversation. Outgoing commands drive the progress steps
// and the two flags; incoming lines supply the reply quoted in error texts. Other kinds of data,
// such as the message body, are ignored.
int Rastreia(CURL *, curl_infotype tipo, char *dados, size_t tamanho, void *destino)
{
    auto &t = *static_cast<TTentativa *>(destino);
    // A view over curl's buffer without a copy, valid only during this call, so nothing may keep
    // it.
    const QByteArray linhas = QByteArray::fromRawData(dados, qsizetype(tamanho));
    if (tipo == CURLINFO_HEADER_OUT) {
        for (const TEtapaDoComando &e : kEtapas) {
            if (!linhas.startsWith(e.comando))
                continue;
            t.Saindo |= e.etapa == TEtapaEmail::Logout;
            t.EnviouDados |= e.etapa == TEtapaEmail::Dados;
            t.Avanca(e.etapa);
        }
    } else if (tipo == CURLINFO_HEADER_IN && !t.Saindo) {
        // The reply to QUIT says nothing of what failed before it; a 334 is a
        // login challenge.
        for (const QByteArray &bruta : linhas.split('\n')) {
            const QByteArray linha = bruta.trimmed();
            const auto digito = [&](int i) { return linha[i] >= '0' && linha[i] <= '9'; };
            const bool temCodigo = linha.size() >= 3 && digito(0) && digito(1) && digito(2);
            if (temCodigo && !linha.startsWith("334"))
                t.UltimaResposta = QString::fromUtf8(linha);
        }
    }
    return 0;
}

// Owns a curl list and frees it at the end of its scope. curl keeps only the pointer to such a
// list, so it must outlive the transfer. Copying this struct would free the same list twice.
struct TListaCurl
{
    curl_slist *Lista = nullptr;
    ~TListaCurl() { curl_slist_free_all(Lista); }
    void Acrescenta(const QByteArray &item) { Lista = curl_slist_append(Lista, item.constData()); }
};

// Cancels a transfer from another thread: the waiting loop is woken and stops,
// and the connection is cut, since curl would otherwise say QUIT on it and
// wait for the server's answer as long as the time limit allows.
struct TCancelamento
{
    std::mutex Trava;
    // Set only while Tenta's loop runs, and changed under the lock, so that Cancela never wakes a
    // handle already released.
    CURLM *Multi = nullptr;
    // The sockets open for the transfer. They are opened and closed under the
    // lock, so that a number is never cut after the system gave it to another file.
    std::vector<curl_socket_t> Soquetes;
    // Never goes back to false: an attempt started after a cancellation stops at its first pass
    // through the loop.
    bool Cancelado = false;

    void Cancela()
    {
        std::lock_guard<std::mutex> trava(Trava);
        Cancelado = true;
        // The sockets are shut down, not closed: curl still owns them and closes each through
        // FechaSoquete.
        for (curl_socket_t s : Soquetes)
            ::shutdown(s, SHUT_RDWR);
        if (Multi)
            curl_multi_wakeup(Multi);
    }
    bool CanceladoAgora()
    {
        std::lock_guard<std::mutex> trava(Trava);
        return Cancelado;
    }
};

// curl asks here for each socket it needs, which is how Cancela knows what to cut. After a
// cancellation no new one is given out, and curl treats that as a failed connection.
curl_socket_t AbreSoquete(void *dados, curlsocktype, curl_sockaddr *endereco)
{
    auto &c = *static_cast<TCancelamento *>(dados);
    std::lock_guard<std::mutex> trava(c.Trava);
    if (c.Cancelado)
        return CURL_SOCKET_BAD;
    const curl_socket_t s =
        ::socket(endereco->family, endereco->socktype | SOCK_CLOEXEC, endereco->protocol);
    if (s != CURL_SOCKET_BAD)
        c.Soquetes.push_back(s);
    return s;
}

// Takes the number off the list and closes it under one lock, so Cancela sees the socket either
// open and listed or not at all.
int FechaSoquete(void *dados, curl_socket_t s)
{
    auto &c = *static_cast<TCancelamento *>(dados);
    std::lock_guard<std::mutex> trava(c.Trava);
    c.Soquetes.erase(std::remove(c.Soquetes.begin(), c.Soquetes.end(), s), c.Soquetes.end());
    return ::close(s);
}

// One connection: the whole conversation, the result curl gives.
CURLcode Tenta(const TServidorEmail &servidor, const TEmailPronto &email, TTentativa &tentativa,
               TCancelamento *cancelamento)
{
    CURL *c = curl_easy_init();
    CURLM *multi = curl_multi_init();
    // Either handle may be the null one; both cleanup functions accept that.
    if (!c || !multi) {
        curl_easy_cleanup(c);
        curl_multi_cleanup(multi);
        return CURLE_OUT_OF_MEMORY;
    }
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_URL, email.Url.constData());
    if (servidor.Seguranca != TSegurancaEmail::Nenhuma)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = QFile::encodeName(servidor.ArquivoCA);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    // Set apart from the URL, so that they never show in one.
    QByteArray usuario = servidor.Usuario.toUtf8();
    QByteArray senha = servidor.Senha.toUtf8();
    // With no user name curl gets no credentials, and the message is sent without a login.
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    }
    // curl has its own copy by now, so this wipes just the local one.
    senha.fill('\0');

    const long limiteMs = qMax(1, servidor.TempoLimiteMs);
    // curl takes these limits in whole seconds, so the value is rounded up: 1500 ms gives 2, and 1
    // ms gives 1. Rounding down could give 0, which has another meaning to curl.
    const long limiteS = (limiteMs + 999) / 1000;
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limiteMs);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limiteS);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limiteS);
    // The connection ends with the send, so that QUIT goes out while this
    // handle still watches.
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, tentativa.ErroCurl);
    // Needed for Rastreia to be called at all; with a debug function set, the text goes there and
    // not to the standard error output.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Rastreia);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &tentativa);

    curl_easy_setopt(c, CURLOPT_MAIL_FROM, email.Remetente.constData());
    // Declared in this function's scope, like the header list below, so that both live until after
    // the handle is released.
    TListaCurl destinatarios;
    for (const QByteArray &endereco : email.Enderecos)
        destinatarios.Acrescenta(endereco);
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, destinatarios.Lista);
    TListaCurl cabecalhos;
    for (const QByteArray &cabecalho : email.Cabecalhos)
        cabecalhos.Acrescenta(cabecalho);
    // For a message sent as MIME over SMTP, curl writes these as the mail's own headers.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, cabecalhos.Lista);

    curl_mime *mime = curl_mime_init(c);
    curl_mimepart *corpo = curl_mime_addpart(mime);
    curl_mime_data(corpo, email.Corpo.constData(), size_t(email.Corpo.size()));
    curl_mime_type(corpo, email.TipoCorpo.constData());
    curl_mime_encoder(corpo, "quoted-printable");
    for (const TAnexoPronto &anexo : email.Anexos) {
        curl_mimepart *parte = curl_mime_addpart(mime);
        curl_mime_data(parte, anexo.Dados.constData(), size_t(anexo.Dados.size()));
        curl_mime_type(parte, anexo.Tipo.constData());
        curl_mime_encoder(parte, "base64");
        // The final 1 hands the list over to the part, which frees it; it must not be freed here
        // as well.
        curl_mime_headers(parte, curl_slist_append(nullptr, anexo.Disposicao.constData()), 1);
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime);

    if (cancelamento) {
        curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, AbreSoquete);
        curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, cancelamento);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETFUNCTION, FechaSoquete);
        curl_easy_setopt(c, CURLOPT_CLOSESOCKETDATA, cancelamento);
    }

    CURLcode resultado = CURLE_OK;
    // The multi interface is used for a single transfer because its wait can be interrupted from
    // another thread, which curl_easy_perform does not offer.
    curl_multi_add_handle(multi, c);
    if (cancelamento) {
        std::lock_guard<std::mutex> trava(cancelamento->Trava);
        cancelamento->Multi = multi;
    }
    for (int ativos = 1; ativos > 0;) {
        // Checked before each step, so a cancellation that came before Multi was published, and
        // therefore woke nothing, is still noticed.
        if (cancelamento && cancelamento->CanceladoAgora()) {
            resultado = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (curl_multi_perform(multi, &ativos) != CURLM_OK) {
            resultado = CURLE_FAILED_INIT;
            break;
        }
        // Waits up to a second for network activity or for Cancela's wake-up, instead of spinning.
        if (ativos > 0)
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int restantes = 0;
    // The transfer's own result arrives as a message of the multi handle. It is taken only if the
    // loop ended normally, so that a cancellation keeps its code.
    while (CURLMsg *m = curl_multi_info_read(multi, &restantes))
        if (m->msg == CURLMSG_DONE && resultado == CURLE_OK)
            resultado = m->data.result;
    if (cancelamento) {
        std::lock_guard<std::mutex> trava(cancelamento->Trava);
        cancelamento->Multi = nullptr;
    }
    // The order matters: the easy handle leaves the multi before being released, and the MIME
    // tree, which it refers to, is freed last. Releasing the handles can still call FechaSoquete,
    // so `cancelamento` must be alive here.
    curl_multi_remove_handle(multi, c);
    curl_easy_cleanup(c);
    curl_multi_cleanup(multi);
    curl_mime_free(mime);
    return resultado;
}

// The failures worth another attempt: the server was not found or reached, or the connection broke
// or went silent. A refused login or a certificate problem would only fail again.
bool FalhaDeConexao(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        return true;
    default:
        return false;
    }
}

QString Motivo(CURLcode codigo, const TServidorEmail &servidor)
{
    const QString local = QStringLiteral("%1:%2").arg(servidor.Host.trimmed()).arg(servidor.Porta);
    switch (codigo) {
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("O servidor recusou o usuário ou a senha.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Não foi possível encontrar o servidor de e-mail %1.").arg(local);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Não foi possível conectar ao servidor de e-mail %1.").arg(local);
    case CURLE_OPERATION_TIMEDOUT:
        // The limit is shown in seconds with a decimal comma and no trailing zeros: 30000 ms reads
        // "30 s" and 1500 ms "1,5 s".
        return QStringLiteral(
                   "O servidor de e-mail %1 não respondeu dentro do tempo limite (%2 s).")
            .arg(local)
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                     .toString(servidor.TempoLimiteMs / 1000.0, 'g', 6));
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("O certificado do servidor de e-mail %1 não é confiável.").arg(local);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Não foi possível estabelecer a conexão segura com o servidor de "
                              "e-mail %1.")
            .arg(local);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("O servidor de e-mail %1 não oferece conexão segura (STARTTLS).")
            .arg(local);
    default:
        return QStringLiteral("Não foi possível enviar o e-mail pelo servidor %1.").arg(local);
    }
}

// Joins the explanation for the user, curl's detail and the last reply. The password is masked
// before the user name, since masking a name contained in it would keep the password from being
// found.
QString TextoFalha(CURLcode codigo, const TTentativa &tentativa, const TServidorEmail &servidor)
{
    QString texto = Motivo(codigo, servidor) + u' '
                    + (tentativa.ErroCurl[0] ? QString::fromUtf8(tentativa.ErroCurl)
                                             : QString::fromUtf8(curl_easy_strerror(codigo)));
    if (!tentativa.UltimaResposta.isEmpty())
        texto += QStringLiteral(" (resposta do servidor: %1)").arg(tentativa.UltimaResposta);
    // A server may echo the user name in a reply (a name of one or two letters
    // would mask half the text, and hides nothing).
    if (!servidor.Senha.isEmpty())
        texto.replace(servidor.Senha, QStringLiteral("****"));
    if (servidor.Usuario.size() >= 3)
        texto.replace(servidor.Usuario, QStringLiteral("****"));
    return texto;
}

// The whole send: every attempt, each step announced once. Raises EErro.
void Transmite(const TServidorEmail &servidor, const TEmailPronto &email,
               const std::function<void(TEtapaEmail)> &avisa, TCancelamento *cancelamento)
{
    std::set<TEtapaEmail> anunciadas;
    const auto avanca = [&](TEtapaEmail etapa) {
        // The set outlives the attempts, so a second connection does not announce its greeting or
        // login again.
        if (anunciadas.insert(etapa).second)
            avisa(etapa);
    };
    avanca(TEtapaEmail::Inicio);
    const int tentativas = qMax(1, servidor.Tentativas);
    for (int i = 1;; ++i) {
        // Fresh for each attempt: a reply or flag from the previous connection must not influence
        // this one.
        TTentativa tentativa;
        tentativa.Avanca = avanca;
        const CURLcode resultado = Tenta(servidor, email, tentativa, cancelamento);
        if (resultado == CURLE_OK) {
            avanca(TEtapaEmail::Concluido);
            return;
        }
        if (resultado == CURLE_ABORTED_BY_CALLBACK)
            throw EErro(QStringLiteral("O envio do e-mail foi cancelado."));
        // Once the message went out, the server may have taken it: sending it
        // again could deliver it twice.
        if (i >= tentativas || !FalhaDeConexao(resultado) || tentativa.EnviouDados)
            throw EErro(TextoFalha(resultado, tentativa, servidor));
    }
}

} // namespace

// Translates the number stored in the settings; any value other than 1, 2 or 3 selects a
// connection without TLS.
TSegurancaEmail SegurancaDoModo(int autenticacao)
{
    switch (autenticacao) {
    case 1:
        return TSegurancaEmail::SSL;
    case 2:
        return TSegurancaEmail::TLS;
    case 3:
        return TSegurancaEmail::SSLTLS;
    default:
        return TSegurancaEmail::Nenhuma;
    }
}

// The running background send, shared by its thread and its owner.
struct TComponenteEmail::TEnvio : TCancelamento
{
    TComponenteEmail *Dono = nullptr; // cleared by the owner's destructor

    // Runs `acao` on the owner, in its thread, unless it is gone by then.
    void NoDono(std::function<void(TComponenteEmail &)> acao)
    {
        // Held while the call is queued, so that the owner's destructor cannot clear Dono between
        // the test and its use.
        std::lock_guard<std::mutex> trava(Trava);
        if (!Dono)
            return;
        // A call queued for an object that is destroyed is dropped with it.
        QMetaObject::invokeMethod(
            Dono, [dono = Dono, acao = std::move(acao)] { acao(*dono); }, Qt::QueuedConnection);
    }
};

TComponenteEmail::TComponenteEmail(QObject *parent) : QObject(parent)
{
    IniciaCurl();
}

// Clears Dono so that no further call is queued, cancels the transfer and waits for the thread.
// The inner block releases the lock before Cancela takes it again, as this mutex cannot be locked
// twice by one thread, and the join happens without it because the thread may still need it in
// NoDono.
TComponenteEmail::~TComponenteEmail()
{
    if (FEnvio) {
        {
            std::lock_guard<std::mutex> trava(FEnvio->Trava);
            FEnvio->Dono = nullptr;
        }
        FEnvio->Cancela();
    }
    if (FThread.joinable())
        FThread.join();
}

void TComponenteEmail::Limpar()
{
    Servidor = TServidorEmail();
    Mensagem = TMensagemEmail();
}

// Blocks until the message is accepted or the send fails, and raises EErro on failure. Etapa is
// emitted directly during the call, and no cancellation is available.
void TComponenteEmail::Enviar()
{
    const TEmailPronto email = Prepara(Servidor, Mensagem);
    Transmite(
        Servidor, email, [this](TEtapaEmail etapa) { emit Etapa(etapa); }, nullptr);
}

// Stays true after the transfer ends, until the queued final call has joined the thread; the
// owner's thread must therefore be processing events.
bool TComponenteEmail::Enviando() const
{
    return FThread.joinable();
}

// Raises only when another send is still running. Other outcomes, a failed preparation included,
// arrive later through Concluido.
void TComponenteEmail::EnviarEmSegundoPlano()
{
    if (Enviando())
        throw EErro(QStringLiteral("Já há um e-mail sendo enviado."));
    TEmailPronto email;
    try {
        email = Prepara(Servidor, Mensagem);
    } catch (const EErro &e) {
        // Queued rather than emitted here, so that the caller receives Concluido after this method
        // has returned, as with a real send.
        QMetaObject::invokeMethod(
            this, [this, erro = e.Mensagem()] { emit Concluido(false, erro); },
            Qt::QueuedConnection);
        return;
    }
    auto envio = std::make_shared<TEnvio>();
    envio->Dono = this;
    FEnvio = envio;
    // Works on copies of the settings and the prepared message, and shares ownership of `envio`,
    // so it never reads the component directly.
    FThread = std::thread([envio, servidor = Servidor, email = std::move(email)] {
        const auto avisa = [&](TEtapaEmail etapa) {
            envio->NoDono([etapa](TComponenteEmail &dono) { emit dono.Etapa(etapa); });
        };
        bool ok = true;
        QString erro;
        try {
            Transmite(servidor, email, avisa, envio.get());
        } catch (const std::exception &e) {
            // An exception leaving the thread's function would end the program, so the failure is
            // carried back as text.
            ok = false;
            erro = TextoErro(e);
        }
        envio->NoDono([ok, erro](TComponenteEmail &dono) {
            // This is the thread's last word: it is ending, if not gone.
            dono.FThread.join();
            // Released together with the thread before the signal, so that a slot connected to
            // Concluido finds Enviando() false and may start the next send.
            dono.FEnvio.reset();
            emit dono.Concluido(ok, erro);
        });
    });
}

// Builds the server settings from the stored configuration. Fields not set here keep the defaults
// of TServidorEmail.
TServidorEmail TComponenteEmail::ServidorDaConfiguracao(const TConfigEmail &config)
{
    TServidorEmail servidor;
    servidor.Host = config.FSMTP.trimmed();
    // Text that is not a number becomes 0, which Prepara later refuses with its message about the
    // port.
    servidor.Porta = config.FPorta.trimmed().toInt();
    servidor.Usuario = config.FUsuario.trimmed();
    // Not trimmed, unlike the other texts, since a space may belong to the password.
    servidor.Senha = config.FSenha;
    servidor.Seguranca = SegurancaDoModo(config.FAutenticacao);
    // Stored in seconds and used in milliseconds: 30 gives 30000, while zero or a negative value
    // becomes 1000.
    servidor.TempoLimiteMs = qMax(1, dm().Le(Chaves::Email::TEMPO_LIMITE_SEGUNDOS)) * 1000;
    servidor.ArquivoCA = dm().Le(Chaves::Email::CERTIFICADO_CA).trimmed();
    return servidor;
}

// Fills in the sender, recipients, subject and format; the body and attachments are left for the
// caller. Addresses are only separated here and are validated by Prepara.
TMensagemEmail TComponenteEmail::MensagemDaConfiguracao(const TConfigEmail &config)
{
    TMensagemEmail mensagem;
    mensagem.Remetente = config.FEmailRementente.trimmed();
    mensagem.NomeRemetente = config.FNomeRemetente.trimmed();
    static const QRegularExpression separador(QStringLiteral("[;,]"));
    // Both ";" and "," separate recipients, and blank pieces are dropped: "a; b,,c" gives three
    // entries.
    for (const QString &endereco : config.FEmailDestinatario.split(separador, Qt::SkipEmptyParts))
        if (!endereco.trimmed().isEmpty())
            mensagem.Destinatarios << endereco.trimmed();
    mensagem.Assunto = config.FAssunto;
    mensagem.HTML = config.FCorpoHTML != 0;
    return mensagem;
}
