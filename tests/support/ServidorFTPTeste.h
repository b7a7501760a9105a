#pragma once
// An FTPS server on loopback (support/servidor_ftp.py) for one test: explicit
// TLS required on every connection, one user, a folder served read-only and a
// self-signed certificate for 127.0.0.1 made at start. Stopped with the object.
#include "ServidorPythonTeste.h"
#include "core/net/ClienteFTP.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <stdexcept>

class TServidorFTPTeste
{
public:
    // pararApos >= 0: the first download goes silent after that many bytes.
    explicit TServidorFTPTeste(qint64 pararApos = -1)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("servido"));
        QStringList argumentos{
            QStringLiteral("--pasta"),       Pasta(),
            QStringLiteral("--usuario"),     Usuario(),
            QStringLiteral("--certificado"), ArquivoCA(),
            QStringLiteral("--log"),         m_dir.filePath(QStringLiteral("comandos.log"))};
        if (pararApos >= 0)
            argumentos << QStringLiteral("--parar-apos") << QString::number(pararApos);
        // The password goes through the environment, not the command line.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("SERVIDOR_FTP_SENHA"), Senha());
        m_servidor.Inicia(QStringLiteral(PDV_SERVIDOR_FTP), argumentos, "o servidor FTP", ambiente);
    }
    TServidorFTPTeste(const TServidorFTPTeste &) = delete;
    TServidorFTPTeste &operator=(const TServidorFTPTeste &) = delete;

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Porta() const { return m_servidor.Porta(); }
    QString Usuario() const { return QStringLiteral("loja"); }
    // Characters a URL would have to escape, so a password that travelled in
    // one would show.
    QString Senha() const { return QStringLiteral("s3nh@:ç/ã #"); }
    // The server's certificate (PEM), to trust it.
    QString ArquivoCA() const { return m_dir.filePath(QStringLiteral("certificado.pem")); }
    // The served folder: "/" on the server.
    QString Pasta() const { return m_dir.filePath(QStringLiteral("servido")); }

    // The client's settings for this server.
    TConfigFTP Config() const
    {
        TConfigFTP config;
        config.Host = Host();
        config.Porta = Porta();
        config.Usuario = Usuario();
        config.Senha = Senha();
        config.ArquivoCA = ArquivoCA();
        config.TempoLimiteConexaoMs = 5000;
        return config;
    }

    // Puts a file at `remoto` ("/a/b.csv") on the server.
    void CriaArquivo(const QString &remoto, const QByteArray &conteudo) const
    {
        const QString caminho = Pasta() + remoto;
        QDir().mkpath(QFileInfo(caminho).path());
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size())
            throw std::runtime_error("não foi possível criar o arquivo no servidor FTP de teste");
    }

    // Every command the server received, in order (the password masked).
    QStringList Comandos() const
    {
        QFile log(m_dir.filePath(QStringLiteral("comandos.log")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    TServidorPythonTeste m_servidor;
};
