#pragma once
// An SMTP server on loopback (support/servidor_smtp.py) for one test. It keeps
// every message it accepts as an .eml file and a log of what the clients did
// (connections, STARTTLS, logins, envelope), never a password. With TLS, a
// self-signed certificate for 127.0.0.1 is made at start. Stopped with the object.
#include "ServidorPython.h"
#include "core/net/ComponenteEmail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

struct TOpcoesSMTPTeste
{
    enum TModo {
        Simples,
        STARTTLS,
        TLS
    }; // STARTTLS required; TLS from the first byte
    TModo Modo = Simples;
    bool Login = false; // AUTH required, of the one user
    int LentoS = 0;     // silence after accepting a connection, before the greeting
    int Lentas = 0;     // how many connections keep that silence; 0: all
};

class TServidorSMTPTeste
{
public:
    explicit TServidorSMTPTeste(const TOpcoesSMTPTeste &opcoes = {})
        : m_opcoes(opcoes),
          m_criaPasta(QDir(m_dir.path()).mkpath(QStringLiteral("recebidas"))),
          // The password goes through the environment, not the command line.
          m_servidor(QStringLiteral(PDV_SERVIDOR_SMTP), Argumentos(),
                     {{QStringLiteral("SERVIDOR_SMTP_SENHA"), Senha()}}, "SMTP")
    {}
    TServidorSMTPTeste(const TServidorSMTPTeste &) = delete;
    TServidorSMTPTeste &operator=(const TServidorSMTPTeste &) = delete;

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Porta() const { return m_servidor.Porta(); }
    QString Usuario() const { return QStringLiteral("loja@padaria.com.br"); }
    QString Senha() const { return QStringLiteral("s3nh@:ç/ã #"); }
    // The server's certificate (PEM), to trust it.
    QString ArquivoCA() const { return m_dir.filePath(QStringLiteral("certificado.pem")); }

    // The component's settings for this server: its security, its login.
    TServidorEmail Servidor() const
    {
        TServidorEmail s;
        s.Host = Host();
        s.Porta = Porta();
        if (m_opcoes.Login) {
            s.Usuario = Usuario();
            s.Senha = Senha();
        }
        s.Seguranca = m_opcoes.Modo == TOpcoesSMTPTeste::STARTTLS ? TSegurancaEmail::TLS
                      : m_opcoes.Modo == TOpcoesSMTPTeste::TLS    ? TSegurancaEmail::SSL
                                                                  : TSegurancaEmail::Nenhuma;
        if (m_opcoes.Modo != TOpcoesSMTPTeste::Simples)
            s.ArquivoCA = ArquivoCA();
        s.TempoLimiteMs = 10000;
        return s;
    }

    // The messages accepted so far (.eml files), in the order they arrived.
    QStringList Mensagens() const
    {
        QDir pasta(m_dir.filePath(QStringLiteral("recebidas")));
        QStringList arquivos;
        for (const QString &nome :
             pasta.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name))
            arquivos << pasta.filePath(nome);
        return arquivos;
    }

    // What the clients did, one event a line: CONEXAO, STARTTLS,
    // "AUTH <mechanism> <user> aceito|recusado", "MAIL <address>",
    // "RCPT <address>", DATA.
    QStringList Registro() const
    {
        QFile log(m_dir.filePath(QStringLiteral("registro.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // A message as Python's email package reads it (support/le_eml.py):
    // decoded headers, body, attachments (bytes in base64) and defects.
    static QJsonObject LeMensagem(const QString &eml)
    {
        QProcess leitor;
        leitor.start(TServidorPython::Python(), {QFileInfo(QStringLiteral(PDV_SERVIDOR_SMTP))
                                                     .dir()
                                                     .filePath(QStringLiteral("le_eml.py")),
                                                 eml});
        if (!leitor.waitForFinished(30000) || leitor.exitCode() != 0)
            throw std::runtime_error("le_eml.py falhou: "
                                     + leitor.readAllStandardError().toStdString());
        return QJsonDocument::fromJson(leitor.readAllStandardOutput()).object();
    }

private:
    QStringList Argumentos() const
    {
        QStringList argumentos{
            QStringLiteral("--pasta"),       m_dir.filePath(QStringLiteral("recebidas")),
            QStringLiteral("--log"),         m_dir.filePath(QStringLiteral("registro.log")),
            QStringLiteral("--certificado"), ArquivoCA()};
        if (m_opcoes.Modo == TOpcoesSMTPTeste::STARTTLS)
            argumentos << QStringLiteral("--starttls");
        else if (m_opcoes.Modo == TOpcoesSMTPTeste::TLS)
            argumentos << QStringLiteral("--tls");
        if (m_opcoes.Login)
            argumentos << QStringLiteral("--usuario") << Usuario();
        if (m_opcoes.LentoS > 0)
            argumentos << QStringLiteral("--lento") << QString::number(m_opcoes.LentoS);
        if (m_opcoes.Lentas > 0)
            argumentos << QStringLiteral("--lentas") << QString::number(m_opcoes.Lentas);
        return argumentos;
    }

    TOpcoesSMTPTeste m_opcoes;
    QTemporaryDir m_dir;
    bool m_criaPasta; // the messages' folder exists before the server starts
    TServidorPython m_servidor;
};
