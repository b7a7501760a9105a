#pragma once
// An HTTPS server on loopback (support/servidor_cep.py) standing in for the
// postal-code address service in one test: a self-signed certificate for
// 127.0.0.1 made at start, answers from fixtures/cep (<cep>.json) as the mode
// says, and the path of every request kept for the test to read. Stopped with
// the object.
#include "ServidorPython.h"

#include <QFile>
#include <QTcpServer>
#include <QStringList>
#include <QTemporaryDir>

class TServidorCEPTeste
{
public:
    enum class TModo {
        Normal,
        Lento,
        Http500,
        Malformado,
        Erro
    };

    // Lento stays silent for `espera` seconds.
    explicit TServidorCEPTeste(TModo modo = TModo::Normal, int espera = 60)
        : m_servidor(QStringLiteral(PDV_SERVIDOR_CEP), Argumentos(modo, espera), {}, "CEP")
    {}

    // The service's base address on this server (the lookup adds /<cep>/json/).
    QString Url() const
    {
        return QStringLiteral("https://127.0.0.1:%1/ws").arg(m_servidor.Porta());
    }
    // The server's certificate (PEM), to trust it.
    QString ArquivoCA() const { return m_dir.filePath(QStringLiteral("certificado.pem")); }
    // The paths asked for, in order.
    QStringList Pedidos() const
    {
        QFile f(m_dir.filePath(QStringLiteral("pedidos.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    QStringList Argumentos(TModo modo, int espera) const
    {
        static const char *const modos[] = {"normal", "lento", "http500", "malformado", "erro"};
        return {QStringLiteral("--certificado"), ArquivoCA(),
                QStringLiteral("--fixtures"),    QStringLiteral(PDV_FIXTURES "/cep"),
                QStringLiteral("--pedidos"),     m_dir.filePath(QStringLiteral("pedidos.txt")),
                QStringLiteral("--modo"),        QString::fromLatin1(modos[int(modo)]),
                QStringLiteral("--espera"),      QString::number(espera)};
    }

    QTemporaryDir m_dir;
    TServidorPython m_servidor;
};

// The service's address on a loopback port nobody listens on (a service down).
inline QString UrlCEPSemServidor()
{
    QTcpServer livre;
    if (!livre.listen(QHostAddress::LocalHost))
        throw std::runtime_error("nenhuma porta livre no loopback");
    const quint16 porta = livre.serverPort();
    livre.close();
    return QStringLiteral("https://127.0.0.1:%1/ws").arg(porta);
}
