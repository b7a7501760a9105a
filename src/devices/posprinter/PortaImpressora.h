#pragma once
// Where a receipt printer's bytes go: a file or device, a serial port, a raw TCP
// socket, or the system spooler. Each port opens for a job and closes after it.
#include "devices/base/Erro.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Every failure of the receipt printer: port, status or settings.
class EImpressoraPOS : public EErro
{
public:
    using EErro::EErro;
};

class IPortaImpressora
{
public:
    virtual ~IPortaImpressora() = default;
    // The port as the operator wrote it, for messages.
    virtual QString Descricao() const = 0;
    // Checks what can be checked without opening (a device file that is not
    // there); raises EImpressoraPOS.
    virtual void Verificar() {}
    virtual void Abrir() = 0;
    virtual void Fechar() = 0;
    virtual bool Aberta() const = 0;
    virtual void Enviar(const QByteArray &dados) = 0;
    // True when the printer can answer through this port (status queries).
    virtual bool PodeResponder() const { return false; }
    // Up to `maximo` bytes that arrive within `tempoLimiteMs`; empty if none.
    virtual QByteArray Ler(int maximo, int tempoLimiteMs);
};

struct TConfiguracaoSerial
{
    int Velocidade = 9600;
    int BitsDados = 8;
    char Paridade = 'N';  // N, O (odd), E (even), M (mark), S (space)
    int BitsParada = 1;   // 1, 15 (one and a half) or 2
    int ControleFluxo = 0; // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 DTR/DSR (RTS/CTS used)
};

// A file or a printer device (/dev/usb/lp0): the job is appended.
class TPortaArquivo : public IPortaImpressora
{
public:
    explicit TPortaArquivo(const QString &caminho);
    ~TPortaArquivo() override;
    QString Descricao() const override { return m_caminho; }
    void Verificar() override;
    void Abrir() override;
    void Fechar() override;
    bool Aberta() const override;
    void Enviar(const QByteArray &dados) override;

private:
    QString m_caminho;
    struct Dados;
    std::unique_ptr<Dados> d;
};

class TPortaSerial : public IPortaImpressora
{
public:
    // `nome` as given (COMn or a device path), `dispositivo` the device opened.
    TPortaSerial(const QString &nome, const QString &dispositivo, const TConfiguracaoSerial &cfg);
    ~TPortaSerial() override;
    QString Descricao() const override { return m_nome; }
    void Verificar() override;
    void Abrir() override;
    void Fechar() override;
    bool Aberta() const override;
    void Enviar(const QByteArray &dados) override;
    bool PodeResponder() const override { return true; }
    QByteArray Ler(int maximo, int tempoLimiteMs) override;
    QString Dispositivo() const { return m_dispositivo; }

private:
    QString m_nome;
    QString m_dispositivo;
    TConfiguracaoSerial m_cfg;
    struct Dados;
    std::unique_ptr<Dados> d;
};

// TCP:host:port, raw printing (9100 when the port is left out).
class TPortaTCP : public IPortaImpressora
{
public:
    TPortaTCP(const QString &host, quint16 porta, int tempoLimiteMs);
    ~TPortaTCP() override;
    QString Descricao() const override;
    void Abrir() override;
    void Fechar() override;
    bool Aberta() const override;
    void Enviar(const QByteArray &dados) override;
    bool PodeResponder() const override { return true; }
    QByteArray Ler(int maximo, int tempoLimiteMs) override;
    QString Host() const { return m_host; }
    quint16 Porta() const { return m_porta; }

private:
    QString m_host;
    quint16 m_porta;
    int m_tempoLimite;
    struct Dados;
    std::unique_ptr<Dados> d;
};

// RAW:<printer name>: one raw job through `lp -d <name> -o raw`, bytes on stdin.
class TPortaSpooler : public IPortaImpressora
{
public:
    explicit TPortaSpooler(const QString &impressora);
    QString Descricao() const override { return QStringLiteral("RAW:") + m_impressora; }
    void Verificar() override;
    void Abrir() override;
    void Fechar() override;
    bool Aberta() const override { return m_aberta; }
    void Enviar(const QByteArray &dados) override;
    // The spooler program; tests point it elsewhere.
    QString Programa = QStringLiteral("lp");

private:
    QString m_impressora;
    bool m_aberta = false;
    QByteArray m_trabalho;
};

// Builds the port named by `porta`:
//   "TCP:host:port" or "TCP:host"       raw TCP
//   "RAW:name"                          system spooler
//   "COMn"                              serial, /dev/ttyS(n-1)
//   /dev/ttyS*, /dev/ttyUSB*, /dev/ttyACM*, /dev/ttyAMA*, /dev/pts/*   serial
//   anything else                       a file or device path
// Raises EImpressoraPOS for an empty or malformed name.
std::unique_ptr<IPortaImpressora> CriarPortaImpressora(const QString &porta,
                                                       const TConfiguracaoSerial &serial,
                                                       int tempoLimiteMs);
