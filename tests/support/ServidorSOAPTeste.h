#pragma once
// An HTTPS server on loopback (support/servidor_soap.py) standing in for the
// tax authority's SOAP service in one test: a self-signed certificate for
// 127.0.0.1 made at start, every request kept for the test to read, and an
// answer chosen by the mode. Stopped with the object.
#include "ServidorPython.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class TServidorSOAPTeste
{
public:
    enum class TModo {
        Resposta,
        Lento,
        Falha,
        Http500,
        Malformado
    };

    // `resposta`: a file of fixtures/sefaz ("lotes.xml"), answered as it is
    // (Resposta) or cut in half (Malformado). Lento stays silent for `espera`
    // seconds.
    explicit TServidorSOAPTeste(TModo modo, const QString &resposta = QStringLiteral("lotes.xml"),
                                int espera = 60)
        : m_servidor(QStringLiteral(PDV_SERVIDOR_SOAP), Argumentos(modo, resposta, espera), {},
                     "SOAP")
    {}

    // The service's address on this server.
    QString Url() const
    {
        return QStringLiteral("https://127.0.0.1:%1/CfeConsultarLotes/CfeConsultarLotes.asmx")
            .arg(m_servidor.Porta());
    }
    // The server's certificate (PEM), to trust it.
    QString ArquivoCA() const { return m_dir.filePath(QStringLiteral("certificado.pem")); }

    // How many requests arrived, and the body and headers of the n-th (from 1).
    int Pedidos() const
    {
        return int(QDir(PastaPedidos()).entryList({QStringLiteral("*.xml")}, QDir::Files).size());
    }
    QByteArray Pedido(int n) const { return Le(QStringLiteral("pedido-%1.xml").arg(n)); }
    QString Cabecalhos(int n) const
    {
        return QString::fromUtf8(Le(QStringLiteral("pedido-%1.cabecalhos").arg(n)));
    }

private:
    QStringList Argumentos(TModo modo, const QString &resposta, int espera) const
    {
        static const char *const modos[] = {"resposta", "lento", "falha", "http500", "malformado"};
        return {QStringLiteral("--certificado"), ArquivoCA(),
                QStringLiteral("--pedidos"),     PastaPedidos(),
                QStringLiteral("--resposta"),    QStringLiteral(PDV_FIXTURES "/sefaz/") + resposta,
                QStringLiteral("--modo"),        QString::fromLatin1(modos[int(modo)]),
                QStringLiteral("--espera"),      QString::number(espera)};
    }
    QString PastaPedidos() const { return m_dir.filePath(QStringLiteral("pedidos")); }
    QByteArray Le(const QString &nome) const
    {
        QFile f(QDir(PastaPedidos()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    TServidorPython m_servidor;
};
