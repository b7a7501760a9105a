#include "ParadaNaFuncao.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Written by gdb once the breakpoint is set, just before it lets the program go.
const QString kArmada = QStringLiteral("-- parada armada --");

} // namespace

TParadaNaFuncao::~TParadaNaFuncao()
{
    Mata();
}

bool TParadaNaFuncao::Arma(qint64 pid, const QString &funcao, int ms)
{
    if (m_gdb.state() != QProcess::NotRunning || m_pidfd >= 0)
        return false;
    // The signal goes through this descriptor: once gdb lets go of a dead
    // program its number may be given to another process. (Through syscall:
    // the C library's <sys/pidfd.h> of Debian 12 declares its wrappers without
    // C linkage for C++.)
    m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (m_pidfd < 0) {
        m_saida += "processo " + QByteArray::number(pid) + " não encontrado\n";
        return false;
    }
    // Signals go straight to the program, as they would without gdb; only the
    // breakpoint stops it. Once stopped there, gdb waits on its standard input
    // (closed by Mata) and then kills the program, whatever became of it.
    QStringList argumentos{QStringLiteral("--batch"), QStringLiteral("--nx"),
                           QStringLiteral("-iex"),    QStringLiteral("set debuginfod enabled off"),
                           QStringLiteral("-p"),      QString::number(pid)};
    for (const QString &comando :
         {QStringLiteral("info proc"), QStringLiteral("set breakpoint pending on"),
          QStringLiteral("set print thread-events off"),
          QStringLiteral("handle all nostop noprint pass"), QStringLiteral("break ") + funcao,
          QStringLiteral("echo %1\\n").arg(kArmada), QStringLiteral("continue"),
          QStringLiteral("shell read linha"), QStringLiteral("kill")})
        argumentos << QStringLiteral("-ex") << comando;
    m_gdb.setProcessChannelMode(QProcess::MergedChannels);
    m_gdb.start(QStringLiteral("gdb"), argumentos);
    if (!m_gdb.waitForStarted(10000)) {
        m_saida += "gdb não iniciou: " + m_gdb.errorString().toUtf8() + "\n";
        return false;
    }
    if (LeAte(QRegularExpression(QRegularExpression::escape(kArmada)), ms).isEmpty())
        return false;
    // gdb goes on through its commands when it cannot attach; "info proc"
    // names the process only when it did.
    return QRegularExpression(QStringLiteral("^process %1$").arg(pid),
                              QRegularExpression::MultilineOption)
        .match(QString::fromUtf8(m_saida))
        .hasMatch();
}

bool TParadaNaFuncao::EsperaParada(int ms)
{
    // "Breakpoint 1, Funcao (...) at ...", after "Thread N "nome" hit" when
    // the program has threads; or the end of a program that never got there.
    return LeAte(QRegularExpression(QStringLiteral("\\bBreakpoint 1, |^Program terminated|"
                                                   "^\\[Inferior 1 \\(process \\d+\\) exited"),
                                    QRegularExpression::MultilineOption),
                 ms)
        .startsWith(QStringLiteral("Breakpoint"));
}

bool TParadaNaFuncao::Mata()
{
    if (m_pidfd >= 0) {
        syscall(SYS_pidfd_send_signal, m_pidfd, SIGKILL, nullptr, 0);
        close(m_pidfd);
        m_pidfd = -1;
    }
    if (m_gdb.state() == QProcess::NotRunning)
        return m_gdb.exitStatus() == QProcess::NormalExit;
    m_gdb.closeWriteChannel();
    if (m_gdb.waitForFinished(30000))
        return m_gdb.exitStatus() == QProcess::NormalExit;
    // Ending gdb by force lets go of the program; it is dead already.
    m_gdb.kill();
    m_gdb.waitForFinished(5000);
    m_saida += "gdb não terminou sozinho\n";
    return false;
}

QString TParadaNaFuncao::Saida()
{
    m_saida += m_gdb.readAll();
    return QString::fromUtf8(m_saida);
}

QString TParadaNaFuncao::LeAte(const QRegularExpression &padrao, int ms)
{
    const QDeadlineTimer prazo(ms);
    for (;;) {
        m_saida += m_gdb.readAll();
        const auto achado = padrao.match(QString::fromUtf8(m_saida));
        if (achado.hasMatch())
            return achado.captured();
        if (m_gdb.state() == QProcess::NotRunning || prazo.hasExpired())
            return {};
        m_gdb.waitForReadyRead(static_cast<int>(qMin<qint64>(prazo.remainingTime(), 200)));
    }
}
