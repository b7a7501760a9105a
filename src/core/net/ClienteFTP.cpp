/*
 * Downloads files over FTP with one libcurl easy handle that lives from Conectar to Desconectar
 * and keeps the login between transfers. Conectar builds the handle and proves the login with a
 * request that has no body; Baixar then works only while FConectado is set. Each request goes
 * through Executa, which clears the error text and last reply that TextoFalha later turns into a
 * message. Transfere points the handle at a local file for one request and puts the neutral
 * settings back afterwards.
 */
#include "core/net/ClienteFTP.h"

#include "devices/base/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {

// The header declares the buffer with a plain 256, without including curl's header; this stops the
// build if curl ever needs another size.
static_assert(CURL_ERROR_SIZE == 256, "FErroCurl holds curl's error text");

// curl's global setup is done once for the process however many clients are created; call_once
// also makes threads that arrive together wait for it.
void IniciaCurl()
{
    static std::once_flag iniciado;
    std::call_once(iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL *Sessao(void *curl)
{
    return static_cast<CURL *>(curl);
}

// The server's reply lines reach the header callback; on a request without a
// body curl adds lines of its own ("Content-Length: …"), which have no code.
size_t GuardaResposta(char *dados, size_t tamanho, size_t itens, void *destino)
{
    // The data has no terminating zero, so its length must come from the two sizes.
    const size_t total = tamanho * itens;
    const QString linha = QString::fromUtf8(dados, qsizetype(total)).trimmed();
    // Keeps "226 Transfer complete" and "230-Welcome" but not "Content-Length: 10". Each match
    // replaces the one before, so the last reply remains.
    const bool temCodigo = linha.size() >= 3 && linha[0].isDigit() && linha[1].isDigit()
                           && linha[2].isDigit()
                           && (linha.size() == 3 || linha[3] == u' ' || linha[3] == u'-');
    if (temCodigo)
        *static_cast<QString *>(destino) = linha;
    // Returned for skipped lines too: any other count makes curl abort the transfer.
    return total;
}

// What EscreveArquivo needs for one transfer: the file, the byte it resumes from and the text of a
// disk error, which curl's own result code cannot carry.
struct TArquivoDestino
{
    QFile Arquivo;
    qint64 Inicio = 0;
    QString Erro;
};

// Opened at the first byte, so that a file missing on the server leaves no
// empty file behind.
size_t EscreveArquivo(char *dados, size_t tamanho, size_t itens, void *destino)
{
    auto &d = *static_cast<TArquivoDestino *>(destino);
    const qint64 total = qint64(tamanho * itens);
    if (!d.Arquivo.isOpen()) {
        // Append keeps the bytes already on disk when resuming. From zero, Truncate discards an
        // old copy, which matters when Baixar starts over on a longer local file.
        const QIODevice::OpenMode modo =
            d.Inicio > 0 ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
        if (!d.Arquivo.open(modo)) {
            d.Erro = d.Arquivo.errorString();
            return 0;
        }
    }
    // A short write, as on a full disk, counts as a failure. Returning 0 makes curl stop with
    // CURLE_WRITE_ERROR.
    if (d.Arquivo.write(dados, total) != total) {
        d.Erro = d.Arquivo.errorString();
        return 0;
    }
    return size_t(total);
}

// The sink for whatever arrives outside Transfere; with no write function set, curl would print it
// to standard output.
size_t Descarta(char *, size_t tamanho, size_t itens, void *)
{
    return tamanho * itens;
}

} // namespace

TClienteFTP::TClienteFTP()
{
    IniciaCurl();
}

TClienteFTP::~TClienteFTP()
{
    Desconectar();
}

void TClienteFTP::Configurar(const TConfigFTP &config)
{
    FConfig = config;
}

bool TClienteFTP::Conectado() const
{
    return FConectado;
}

// Can be called repeatedly or without a connection: the handle is freed only if there is one, and
// the pointer is cleared so that it is not freed twice.
void TClienteFTP::Desconectar()
{
    if (FCurl)
        curl_easy_cleanup(Sessao(FCurl)); // says QUIT on a live connection
    FCurl = nullptr;
    FConectado = false;
}

// Options set here stay on the handle for every later request. curl copies the strings it is
// given, which is why temporaries may be passed and the password copy wiped right after.
void TClienteFTP::PreparaSessao()
{
    CURL *c = curl_easy_init();
    if (!c)
        throw EErro(QStringLiteral("Não foi possível iniciar a sessão FTP."));
    FCurl = c;
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    // Requires TLS on both the control and the data connection: if the server refuses it, the
    // request fails instead of going on in plain text.
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!FConfig.ArquivoCA.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(FConfig.ArquivoCA).constData());
    // Set apart from the URL, so that they never show in one.
    const QByteArray usuario = FConfig.Usuario.toUtf8();
    QByteArray senha = FConfig.Senha.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
    senha.fill('\0');
    // Passive (no CURLOPT_FTPPORT), binary, and the path sent as given.
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    // Zero would not mean "at once": for this option curl takes it as its own default, and for the
    // low-speed time as no check at all. Hence the minimum of 1 here and below.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(1, FConfig.TempoLimiteConexaoMs)));
    const long parada = qMax(1, FConfig.TempoLimiteParadaS);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, parada);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, parada);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, FErroCurl);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, GuardaResposta);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &FUltimaResposta);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Descarta);
}

QString TClienteFTP::Url(const QString &caminho) const
{
    QUrl base;
    base.setScheme(QStringLiteral("ftp"));
    base.setHost(FConfig.Host.trimmed(), QUrl::StrictMode);
    base.setPort(FConfig.Porta);
    if (!base.isValid() || base.host().isEmpty())
        throw EErro(QStringLiteral("Endereço do servidor FTP inválido: %1").arg(FConfig.Host));
    QString url = base.toString(QUrl::FullyEncoded) + u'/';
    QString resto = caminho;
    // With the path sent as given, "%2F" makes it start at the server's root
    // rather than at the login folder.
    if (resto.startsWith(u'/')) {
        url += QStringLiteral("%2F");
        resto.remove(0, 1);
    }
    // Each part is encoded alone, so that the slashes remain separators while a space or "#" in a
    // name is escaped. "/dir/a b.txt" ends as "%2Fdir/a%20b.txt" after the host; an empty path
    // gives just the host and "/".
    QStringList partes;
    for (const QString &parte : resto.split(u'/'))
        partes << QString::fromLatin1(QUrl::toPercentEncoding(parte));
    return url + partes.join(u'/');
}

int TClienteFTP::Executa(const QString &url)
{
    // Both texts are cleared first, so that TextoFalha cannot report what an earlier request left
    // behind.
    FUltimaResposta.clear();
    FErroCurl[0] = '\0';
    curl_easy_setopt(Sessao(FCurl), CURLOPT_URL, url.toUtf8().constData());
    return curl_easy_perform(Sessao(FCurl));
}

// The password is masked before the user name. With user "loja" and password "loja123", the other
// order would leave "****123", in which the password is no longer found.
QString TClienteFTP::TextoFalha(int codigo) const
{
    QString texto = FErroCurl[0] ? QString::fromUtf8(FErroCurl)
                                 : QString::fromUtf8(curl_easy_strerror(CURLcode(codigo)));
    if (!FUltimaResposta.isEmpty())
        texto += QStringLiteral(" (resposta do servidor: %1)").arg(FUltimaResposta);
    // A server may echo the user name in a reply (a name of one or two letters
    // would mask half the text, and hides nothing).
    if (!FConfig.Senha.isEmpty())
        texto.replace(FConfig.Senha, QStringLiteral("****"));
    if (FConfig.Usuario.size() >= 3)
        texto.replace(FConfig.Usuario, QStringLiteral("****"));
    return texto;
}

void TClienteFTP::Conectar()
{
    Desconectar();
    if (FConfig.Host.trimmed().isEmpty())
        throw EErro(QStringLiteral("O endereço do servidor FTP não foi informado."));
    // Built before the handle exists, so that an invalid address raises with nothing to release.
    const QString url = Url(QString());
    PreparaSessao();
    // No body: the login and the current folder, nothing transferred.
    curl_easy_setopt(Sessao(FCurl), CURLOPT_NOBODY, 1L);
    const int resultado = Executa(url);
    if (resultado != CURLE_OK) {
        // Composed before Desconectar, while the error text and last reply are still those of the
        // failure.
        const QString motivo = TextoFalha(resultado);
        Desconectar();
        throw EErro(QStringLiteral("Não foi possível conectar ao servidor FTP %1:%2. %3")
                        .arg(FConfig.Host)
                        .arg(FConfig.Porta)
                        .arg(motivo));
    }
    FConectado = true;
}

// Makes one attempt and returns curl's code, with any disk error in `erroArquivo`. It needs the
// handle PreparaSessao created.
int TClienteFTP::Transfere(const QString &url, const QString &local, qint64 inicio,
                           QString &erroArquivo)
{
    TArquivoDestino destino;
    destino.Arquivo.setFileName(local);
    destino.Inicio = inicio;
    CURL *c = Sessao(FCurl);
    // Undoes the no-body setting Conectar left on the handle.
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(inicio));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, EscreveArquivo);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &destino);
    const int resultado = Executa(url);
    // `destino` is a local variable, so the handle must stop pointing at it before this method
    // returns; the resume position is cleared for the same reason of not leaking into the next
    // request.
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Descarta);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0));
    // Read before close(), after which isOpen() would be false in every case.
    const bool escreveu = destino.Arquivo.isOpen();
    destino.Arquivo.close();
    erroArquivo = destino.Erro;
    // An empty file on the server writes nothing, yet the copy must be empty.
    if (resultado == CURLE_OK && inicio == 0 && !escreveu) {
        if (!destino.Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            erroArquivo = destino.Arquivo.errorString();
            return CURLE_WRITE_ERROR;
        }
    }
    return resultado;
}

void TClienteFTP::Baixar(const QString &remoto, const QString &local)
{
    if (!FConectado)
        throw EErro(QStringLiteral("Não há conexão com o servidor FTP."));
    const QString url = Url(remoto);
    const QFileInfo info(local);
    // Only the size is compared, so an existing local file must be the beginning of the same
    // remote file. With 500 bytes here and 1200 there, the transfer asks from byte 500 and appends
    // the other 700.
    const qint64 inicio = info.exists() ? info.size() : 0;
    QString erroArquivo;
    int resultado = Transfere(url, local, inicio, erroArquivo);
    // The server's file is shorter than ours, so ours cannot be its beginning.
    if (resultado == CURLE_BAD_DOWNLOAD_RESUME && inicio > 0)
        resultado = Transfere(url, local, 0, erroArquivo);
    if (resultado == CURLE_OK)
        return;
    // A disk error explains more than curl's generic write failure, so it takes precedence.
    const QString motivo =
        erroArquivo.isEmpty()
            ? TextoFalha(resultado)
            : QStringLiteral("Erro ao gravar o arquivo local: %1").arg(erroArquivo);
    throw EErro(QStringLiteral("Não foi possível baixar %1 do servidor FTP para %2. %3")
                    .arg(remoto, local, motivo));
}
