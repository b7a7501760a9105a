#pragma once
// The mail component: cleared and set, then told to send. SMTP through
// libcurl, the message built with its mime API (UTF-8 throughout, attachments
// in base64).
//
// The server's certificate and host name are always verified, against
// ArquivoCA when given. The user name and password go to the server only:
// never into a URL, an error text or a log.
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <thread>

class TConfigEmail;

enum class TSegurancaEmail {
    Nenhuma,
    SSL,    // TLS from the first byte (smtps)
    TLS,    // STARTTLS, required
    SSLTLS, // TLS from the first byte on port 465, else STARTTLS required
};

// The EMAIL table's AUTENTICACAO: 1 SSL, 2 TLS, 3 SSL/TLS, anything else none.
TSegurancaEmail SegurancaDoModo(int autenticacao);

// The steps of a send, in order; each is announced once per send.
enum class TEtapaEmail {
    Inicio,
    Cabecalho,
    Login,
    InicioEnvios,
    Destinatarios,
    Dados,
    Logout,
    Concluido
};

struct TServidorEmail
{
    QString Host;
    int Porta = 25;
    QString Usuario; // empty: no login
    QString Senha;   // never logged
    TSegurancaEmail Seguranca = TSegurancaEmail::Nenhuma;
    QString ArquivoCA; // PEM file of trusted certificates; empty: the system's
    // Connecting, or waiting on a silent server, for longer than this fails the send.
    int TempoLimiteMs = 30000;
    // Sends that could not reach the server are tried again, up to this many
    // times in all; a refusal by the server is final.
    int Tentativas = 1;
};

struct TMensagemEmail
{
    QString Remetente; // the envelope's and the From address
    QString NomeRemetente;
    QString ResponderPara;
    QStringList Destinatarios;
    QStringList Copias;
    QString Assunto;
    QString Corpo;
    bool HTML = false;
    QStringList Anexos; // file paths
};

class TComponenteEmail : public QObject
{
    Q_OBJECT
public:
    explicit TComponenteEmail(QObject *parent = nullptr);
    // A send running in the background is cut short; its Concluido never arrives.
    ~TComponenteEmail() override;

    // Clears the server and the message.
    void Limpar();

    TServidorEmail Servidor;
    TMensagemEmail Mensagem;

    // Sends Mensagem through Servidor, blocking; Etapa arrives in the caller's
    // thread as the send goes. Raises EErro with the reason, the server's last
    // reply included. A message that cannot be built (no recipient, an
    // attachment that cannot be read) fails before connecting.
    void Enviar();

    // The same on a thread of its own, with copies of Servidor and Mensagem
    // taken now. Etapa and Concluido arrive queued in the component's thread;
    // a failure comes as Concluido(false, reason), never raised. Raises EErro
    // only when a send is already running.
    void EnviarEmSegundoPlano();
    bool Enviando() const;

    // The server of the EMAIL table's row, with the time limit and the trusted
    // certificates of the settings (Chaves::Email). Needs dm().
    static TServidorEmail ServidorDaConfiguracao(const TConfigEmail &config);
    // The row's sender, its recipients (separated by ";" or ","), subject and
    // kind of body.
    static TMensagemEmail MensagemDaConfiguracao(const TConfigEmail &config);

signals:
    void Etapa(TEtapaEmail etapa);
    void Concluido(bool ok, const QString &erro);

private:
    struct TEnvio;
    std::shared_ptr<TEnvio> FEnvio; // the background send, while it runs
    std::thread FThread;
};

Q_DECLARE_METATYPE(TEtapaEmail)
