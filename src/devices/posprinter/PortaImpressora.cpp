/*
 * Carries finished print jobs to a file or device, a serial line, a TCP socket or the lp program,
 * behind one interface. CriarPortaImpressora chooses the class from the port's name without
 * opening anything; a job then runs Abrir, Enviar and Fechar in that order. File, serial and TCP
 * ports write during Enviar, while the spooler only collects bytes there and submits them in
 * Fechar, so closing can raise too. Failures are raised as EImpressoraPOS with a message for the
 * operator.
 */
#include "devices/posprinter/PortaImpressora.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTcpSocket>

// Default for ports that cannot answer; it goes with PodeResponder returning false.
QByteArray IPortaImpressora::Ler(int, int)
{
    return {};
}

// ---- file ----

struct TPortaArquivo::Dados
{
    // Held behind a pointer so that the header does not need the Qt file classes; the serial and
    // TCP ports do the same.
    QFile arquivo;
};

TPortaArquivo::TPortaArquivo(const QString &caminho)
    : m_caminho(caminho), d(std::make_unique<Dados>())
{
    d->arquivo.setFileName(caminho);
}

// Defaulted here and not in the header, because unique_ptr needs the complete Dados to delete it.
TPortaArquivo::~TPortaArquivo() = default;

void TPortaArquivo::Verificar()
{
    // A device has to be there; a plain file is created by the first job.
    if (m_caminho.startsWith(QLatin1String("/dev/")) && !QFileInfo::exists(m_caminho))
        throw EImpressoraPOS(QStringLiteral("Porta da impressora não encontrada: %1").arg(m_caminho));
}

void TPortaArquivo::Abrir()
{
    // Checked again for each job, since a device can vanish after activation. Opening for append
    // creates a missing file, so without this check an unplugged printer's path could become an
    // ordinary file that swallows the job.
    Verificar();
    if (d->arquivo.isOpen())
        return;
    if (!d->arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw EImpressoraPOS(QStringLiteral("Não foi possível abrir a porta da impressora %1: %2")
                                 .arg(m_caminho, d->arquivo.errorString()));
}

void TPortaArquivo::Fechar()
{
    d->arquivo.close();
}

bool TPortaArquivo::Aberta() const
{
    return d->arquivo.isOpen();
}

void TPortaArquivo::Enviar(const QByteArray &dados)
{
    // A partial write counts as a failure; nothing here retries the rest.
    if (d->arquivo.write(dados) != dados.size() || !d->arquivo.flush())
        throw EImpressoraPOS(QStringLiteral("Erro ao enviar para a impressora %1: %2")
                                 .arg(m_caminho, d->arquivo.errorString()));
}

// ---- serial ----

struct TPortaSerial::Dados
{
    QSerialPort porta;
};

TPortaSerial::TPortaSerial(const QString &nome, const QString &dispositivo,
                           const TConfiguracaoSerial &cfg)
    : m_nome(nome), m_dispositivo(dispositivo), m_cfg(cfg), d(std::make_unique<Dados>())
{
}

TPortaSerial::~TPortaSerial() = default;

void TPortaSerial::Verificar()
{
    if (!QFileInfo::exists(m_dispositivo))
        throw EImpressoraPOS(QStringLiteral("Porta serial da impressora não encontrada: %1 (%2)")
                                 .arg(m_nome, m_dispositivo));
}

// Does nothing when already open, so new settings take effect only on the next opening. The device
// is checked first to give a clearer message than the one from a failed open.
void TPortaSerial::Abrir()
{
    if (d->porta.isOpen())
        return;
    Verificar();
    QSerialPort &p = d->porta;
    p.setPortName(m_dispositivo);
    if (!p.open(QIODevice::ReadWrite))
        throw EImpressoraPOS(QStringLiteral("Não foi possível abrir a porta serial da impressora %1: %2")
                                 .arg(m_nome, p.errorString()));
    p.setBaudRate(m_cfg.Velocidade);
    // The enum values equal the number of bits, so clamping to 5..8 makes the cast valid.
    p.setDataBits(static_cast<QSerialPort::DataBits>(qBound(5, m_cfg.BitsDados, 8)));
    switch (m_cfg.Paridade) {
    case 'O': p.setParity(QSerialPort::OddParity); break;
    case 'E': p.setParity(QSerialPort::EvenParity); break;
    case 'M': p.setParity(QSerialPort::MarkParity); break;
    case 'S': p.setParity(QSerialPort::SpaceParity); break;
    // Letters are matched in upper case only; anything else means no parity.
    default: p.setParity(QSerialPort::NoParity); break;
    }
    // 15 stands for one and a half stop bits, and values other than 2 and 15 give one.
    p.setStopBits(m_cfg.BitsParada == 2    ? QSerialPort::TwoStop
                  : m_cfg.BitsParada == 15 ? QSerialPort::OneAndHalfStop
                                           : QSerialPort::OneStop);
    p.setFlowControl(m_cfg.ControleFluxo == 1   ? QSerialPort::SoftwareControl
                     : m_cfg.ControleFluxo >= 2 ? QSerialPort::HardwareControl
                                                : QSerialPort::NoFlowControl);
}

void TPortaSerial::Fechar()
{
    d->porta.close();
}

bool TPortaSerial::Aberta() const
{
    return d->porta.isOpen();
}

void TPortaSerial::Enviar(const QByteArray &dados)
{
    QSerialPort &p = d->porta;
    if (p.write(dados) != dados.size())
        throw EImpressoraPOS(QStringLiteral("Erro ao enviar para a impressora %1: %2")
                                 .arg(m_nome, p.errorString()));
    while (p.bytesToWrite() > 0) {
        // The five seconds limit each wait and not the whole job: a slow printer that keeps taking
        // bytes can finish a long receipt, while one held by flow control raises an error.
        if (!p.waitForBytesWritten(5000))
            throw EImpressoraPOS(QStringLiteral("A impressora %1 não recebeu os dados: %2")
                                     .arg(m_nome, p.errorString()));
    }
}

// Waits only when nothing has arrived yet, then returns what is there, which may be fewer than
// maximo bytes or none after the time limit.
QByteArray TPortaSerial::Ler(int maximo, int tempoLimiteMs)
{
    QSerialPort &p = d->porta;
    if (p.bytesAvailable() == 0)
        p.waitForReadyRead(tempoLimiteMs);
    return p.read(maximo);
}

// ---- TCP ----

struct TPortaTCP::Dados
{
    QTcpSocket socket;
};

TPortaTCP::TPortaTCP(const QString &host, quint16 porta, int tempoLimiteMs)
    : m_host(host), m_porta(porta), m_tempoLimite(tempoLimiteMs), d(std::make_unique<Dados>())
{
}

TPortaTCP::~TPortaTCP() = default;

QString TPortaTCP::Descricao() const
{
    return QStringLiteral("TCP:%1:%2").arg(m_host).arg(m_porta);
}

namespace {
QString MotivoSocket(const QTcpSocket &s)
{
    switch (s.error()) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("conexão recusada");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("endereço não encontrado");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("tempo de espera esgotado");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("conexão fechada pela impressora");
    case QAbstractSocket::NetworkError: return QStringLiteral("erro de rede");
    default: return s.errorString();
    }
}
} // namespace

void TPortaTCP::Abrir()
{
    QTcpSocket &s = d->socket;
    if (s.state() == QAbstractSocket::ConnectedState)
        return;
    // Clears a connection left half open or closing, so that connectToHost starts from the
    // unconnected state.
    s.abort();
    s.connectToHost(m_host, m_porta);
    if (!s.waitForConnected(m_tempoLimite)) {
        // Taken before abort, so the message describes the failed connection.
        const QString motivo = MotivoSocket(s);
        s.abort();
        throw EImpressoraPOS(QStringLiteral("Não foi possível conectar à impressora %1: %2")
                                 .arg(Descricao(), motivo));
    }
}

// Asks for an orderly close, which lets pending bytes go out, and waits up to the time limit. The
// final abort drops whatever is left, so the next Abrir starts afresh.
void TPortaTCP::Fechar()
{
    QTcpSocket &s = d->socket;
    if (s.state() == QAbstractSocket::ConnectedState) {
        s.disconnectFromHost();
        // The disconnection may already be complete when disconnectFromHost returns, and then
        // there is nothing to wait for.
        if (s.state() != QAbstractSocket::UnconnectedState)
            s.waitForDisconnected(m_tempoLimite);
    }
    s.abort();
}

bool TPortaTCP::Aberta() const
{
    return d->socket.state() == QAbstractSocket::ConnectedState;
}

void TPortaTCP::Enviar(const QByteArray &dados)
{
    QTcpSocket &s = d->socket;
    if (s.write(dados) != dados.size())
        throw EImpressoraPOS(QStringLiteral("Erro ao enviar para a impressora %1: %2")
                                 .arg(Descricao(), MotivoSocket(s)));
    while (s.bytesToWrite() > 0) {
        // As on the serial port, the limit applies to each wait and starts again whenever some
        // bytes are written.
        if (!s.waitForBytesWritten(m_tempoLimite))
            throw EImpressoraPOS(QStringLiteral("Erro ao enviar para a impressora %1: %2")
                                     .arg(Descricao(), MotivoSocket(s)));
    }
}

QByteArray TPortaTCP::Ler(int maximo, int tempoLimiteMs)
{
    QTcpSocket &s = d->socket;
    if (s.bytesAvailable() == 0)
        s.waitForReadyRead(tempoLimiteMs);
    return s.read(maximo);
}

// ---- spooler ----

TPortaSpooler::TPortaSpooler(const QString &impressora) : m_impressora(impressora) {}

// Confirms only that the program can be found; an unknown printer name shows up later, when lp
// ends with an error in Fechar.
void TPortaSpooler::Verificar()
{
    if (QStandardPaths::findExecutable(Programa).isEmpty())
        throw EImpressoraPOS(QStringLiteral("spooler não disponível (programa %1 não encontrado) para a impressora %2")
                                 .arg(Programa, m_impressora));
}

void TPortaSpooler::Abrir()
{
    Verificar();
    // Discards bytes from an earlier job that was never closed.
    m_trabalho.clear();
    m_aberta = true;
}

void TPortaSpooler::Enviar(const QByteArray &dados)
{
    m_trabalho += dados;
}

// Submits the collected job and waits for lp to end. Success means that the spooler accepted the
// job, not that paper came out.
void TPortaSpooler::Fechar()
{
    if (!m_aberta)
        return;
    // The flag and the buffer are cleared before anything can raise. EnviarTrabalho calls Fechar
    // again after an exception, and that second call must return here without submitting the job
    // twice.
    m_aberta = false;
    const QByteArray trabalho = std::exchange(m_trabalho, {});
    if (trabalho.isEmpty())
        return;
    QProcess lp;
    // Arguments go as a list with no shell between, so a printer name with blanks stays one
    // argument.
    lp.start(QStandardPaths::findExecutable(Programa),
             {QStringLiteral("-d"), m_impressora, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(5000))
        throw EImpressoraPOS(QStringLiteral("spooler não disponível: %1").arg(lp.errorString()));
    lp.write(trabalho);
    // lp reads standard input to its end, so without this close it would keep waiting for more.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(30000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw EImpressoraPOS(QStringLiteral("O spooler recusou o trabalho para a impressora %1: %2")
                                 .arg(m_impressora, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
}

// ---- names ----

std::unique_ptr<IPortaImpressora> CriarPortaImpressora(const QString &porta,
                                                       const TConfiguracaoSerial &serial,
                                                       int tempoLimiteMs)
{
    // Prefixes are tried first, then COMn, then the known serial devices; whatever remains is a
    // path. The order matters because the last case accepts any name.
    const QString nome = porta.trimmed();
    if (nome.isEmpty())
        throw EImpressoraPOS(QStringLiteral("Porta da impressora não informada."));

    if (nome.startsWith(QLatin1String("TCP:"), Qt::CaseInsensitive)) {
        const QString resto = nome.mid(4);
        // Splits at the last colon: TCP:printer:9101 gives host printer and port 9101, while
        // TCP:printer keeps 9100.
        const int doisPontos = resto.lastIndexOf(QLatin1Char(':'));
        QString host = resto;
        int numero = 9100;
        if (doisPontos >= 0) {
            bool ok = false;
            host = resto.left(doisPontos);
            numero = resto.mid(doisPontos + 1).toInt(&ok);
            if (!ok || numero <= 0 || numero > 65535)
                throw EImpressoraPOS(QStringLiteral("Porta TCP inválida na impressora: %1").arg(nome));
        }
        if (host.isEmpty())
            throw EImpressoraPOS(QStringLiteral("Endereço da impressora não informado: %1").arg(nome));
        return std::make_unique<TPortaTCP>(host, static_cast<quint16>(numero), tempoLimiteMs);
    }
    if (nome.startsWith(QLatin1String("RAW:"), Qt::CaseInsensitive)) {
        const QString impressora = nome.mid(4).trimmed();
        if (impressora.isEmpty())
            throw EImpressoraPOS(QStringLiteral("Nome da impressora não informado: %1").arg(nome));
        return std::make_unique<TPortaSpooler>(impressora);
    }
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = com.match(nome); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        // Catches COM0 and also a number too large for int, for which toInt returns 0.
        if (n < 1)
            throw EImpressoraPOS(QStringLiteral("Porta serial inválida: %1").arg(nome));
        // COM names count from 1 and ttyS devices from 0, so COM3 opens /dev/ttyS2. The name as
        // typed is kept for messages.
        return std::make_unique<TPortaSerial>(nome, QStringLiteral("/dev/ttyS%1").arg(n - 1), serial);
    }
    // Unlike the prefixes and COMn, device paths are matched with case, as the file system does. A
    // device outside this pattern, such as /dev/usb/lp0, becomes a file port and cannot be asked
    // for status.
    static const QRegularExpression tty(
        QStringLiteral("^/dev/(tty(S|USB|ACM|AMA)\\d+|pts/\\d+)$"));
    if (tty.match(nome).hasMatch())
        return std::make_unique<TPortaSerial>(nome, nome, serial);
    return std::make_unique<TPortaArquivo>(nome);
}
