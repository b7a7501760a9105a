#pragma once
// FTP over explicit TLS (AUTH TLS, protected data connections), through libcurl.
//
// Always IPv4, binary (TYPE I) and passive; the server's certificate and host
// name are always verified, against ArquivoCA when given. The user name and
// password go to the server only: never into a URL, an error text or a log.
#include <QString>

struct TConfigFTP
{
    QString Host;
    int Porta = 21;
    QString Usuario;
    QString Senha; // never logged
    int TempoLimiteConexaoMs = 10000;
    QString ArquivoCA; // PEM file of trusted certificates; empty: the system's
    // A transfer, or a wait for the server's reply, with no byte for this long is aborted.
    int TempoLimiteParadaS = 30;
};

class TClienteFTP
{
public:
    TClienteFTP();
    ~TClienteFTP();
    TClienteFTP(const TClienteFTP &) = delete;
    TClienteFTP &operator=(const TClienteFTP &) = delete;

    // Takes effect at the next Conectar.
    void Configurar(const TConfigFTP &config);
    const TConfigFTP &Config() const { return FConfig; }

    // Connects and logs in (a real round trip). Disconnects first when already
    // connected. Raises EErro with curl's text and the server's last reply.
    void Conectar();
    bool Conectado() const;
    void Desconectar();

    // Downloads `remoto` (a path on the server; absolute when it starts with
    // "/") into `local`. A local file of N bytes is resumed from byte N; one
    // longer than the server's is downloaded again from the start; one of the
    // same size is left as it is. Raises EErro on any failure, keeping on disk
    // what arrived, so that the next call resumes.
    void Baixar(const QString &remoto, const QString &local);

private:
    void PreparaSessao();
    QString Url(const QString &caminho) const;
    int Executa(const QString &url);
    int Transfere(const QString &url, const QString &local, qint64 inicio, QString &erroArquivo);
    QString TextoFalha(int codigo) const;

    TConfigFTP FConfig;
    void *FCurl = nullptr; // the easy handle; it keeps the logged-in connection
    bool FConectado = false;
    char FErroCurl[256] = {};
    QString FUltimaResposta;
};
