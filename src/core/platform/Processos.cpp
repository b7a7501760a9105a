/*
 * Lists the running processes, ends programs by name, starts programs with administrator rights
 * and gives the computer's name. Windows and Linux each have their own ListaProcessos, Termina,
 * EhProprio and IniciarElevadoSistema, of which one set is compiled; the functions after the
 * #endif are built on them. KillTask takes a snapshot from ListaProcessos, matches names in it and
 * ends the matches one by one, its own process last.
 */
#include "core/platform/Processos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace {
// When set, IniciarElevado calls this and leaves the system alone.
std::function<bool(const QString &, const QStringList &)> g_inicioElevado;
}

#ifdef _WIN32

QVector<TProcesso> ListaProcessos()
{
    QVector<TProcesso> lista;
    HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (foto == INVALID_HANDLE_VALUE)
        return lista;
    PROCESSENTRY32W entrada{};
    // Windows requires the structure's size here; without it Process32FirstW fails and the list
    // would be empty.
    entrada.dwSize = sizeof entrada;
    for (BOOL ok = Process32FirstW(foto, &entrada); ok; ok = Process32NextW(foto, &entrada)) {
        const QString exe = QString::fromWCharArray(entrada.szExeFile);
        // The snapshot gives the file name without its folder, so on this platform both text
        // fields hold the same.
        lista.append({qint64(entrada.th32ProcessID), QFileInfo(exe).fileName(), exe});
    }
    CloseHandle(foto);
    return lista;
}

// Gives false when the process is already gone or the system denies the right to end it.
static bool Termina(qint64 pid)
{
    HANDLE processo = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    if (!processo)
        return false;
    const bool ok = TerminateProcess(processo, 0);
    CloseHandle(processo);
    return ok;
}

static bool EhProprio(qint64 pid)
{
    return DWORD(pid) == GetCurrentProcessId();
}

QString NomeComputador()
{
    wchar_t nome[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD tamanho = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(nome, &tamanho))
        return QString();
    return QString::fromWCharArray(nome, int(tamanho)).left(15);
}

static bool IniciarElevadoSistema(const QString &programa, const QStringList &argumentos)
{
    const std::wstring arquivo = QDir::toNativeSeparators(programa).toStdWString();
    const std::wstring parametros = argumentos.join(QLatin1Char(' ')).toStdWString();
    const auto resultado = reinterpret_cast<INT_PTR>(ShellExecuteW(
        nullptr, L"runas", arquivo.c_str(), parametros.empty() ? nullptr : parametros.c_str(),
        nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a number and not a real handle: above 32 means started, anything else
    // is an error, such as a refused elevation prompt.
    return resultado > 32;
}

#else

QVector<TProcesso> ListaProcessos()
{
    QVector<TProcesso> lista;
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entradas = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entrada : entradas) {
        bool numero = false;
        // Under /proc each process has a folder named after its number; "1234" is taken, while
        // "sys" or "self" fails the conversion and is skipped.
        const qint64 pid = entrada.toLongLong(&numero);
        if (!numero)
            continue;
        TProcesso processo;
        processo.Pid = pid;
        // The executable link; a process of another user may hide it, and then
        // the command line's first word stands in.
        processo.CaminhoExecutavel =
            QFileInfo(proc.filePath(entrada + QStringLiteral("/exe"))).symLinkTarget();
        if (processo.CaminhoExecutavel.isEmpty()) {
            QFile linha(proc.filePath(entrada + QStringLiteral("/cmdline")));
            if (linha.open(QIODevice::ReadOnly)) {
                const QByteArray dados = linha.readAll();
                // The arguments are separated by zero bytes: "/usr/bin/pdv", zero, "-x" gives
                // "/usr/bin/pdv".
                processo.CaminhoExecutavel = QString::fromLocal8Bit(dados.left(dados.indexOf('\0')));
            }
        }
        if (processo.CaminhoExecutavel.isEmpty()) {
            QFile comm(proc.filePath(entrada + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                processo.CaminhoExecutavel = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        if (processo.CaminhoExecutavel.isEmpty())
            continue; // gone meanwhile, or a kernel thread
        processo.NomeExecutavel = QFileInfo(processo.CaminhoExecutavel).fileName();
        lista.append(processo);
    }
    return lista;
}

static bool Termina(qint64 pid)
{
    // SIGKILL cannot be caught or ignored, so the program gets no chance to save. Success means
    // the signal was accepted; the process may still be on its way out.
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

static bool EhProprio(qint64 pid)
{
    return pid_t(pid) == ::getpid();
}

QString NomeComputador()
{
    return QSysInfo::machineHostName().left(15);
}

static bool IniciarElevadoSistema(const QString &programa, const QStringList &argumentos)
{
    // Already root: the program starts directly and no password is asked for.
    if (::geteuid() == 0)
        return QProcess::startDetached(programa, argumentos);
    // pkexec does the asking. True means only that pkexec started; the user may still refuse.
    return QProcess::startDetached(QStringLiteral("pkexec"), QStringList{programa} + argumentos);
}

#endif

bool KillTask(const QString &ExeFileName)
{
    const QString procurado = ExeFileName.toUpper();
    bool resultado = false;
    bool proprio = false;
    // Walks a snapshot, so a process started meanwhile is not seen, and one that ended meanwhile
    // makes Termina fail.
    for (const TProcesso &processo : ListaProcessos()) {
        if (processo.NomeExecutavel.toUpper() != procurado &&
            processo.CaminhoExecutavel.toUpper() != procurado)
            continue;
        if (EhProprio(processo.Pid)) {
            proprio = true; // ends last, once the others are gone
            continue;
        }
        // Overwritten at each match: with two matches, a failure followed by a success returns
        // true.
        resultado = Termina(processo.Pid);
    }
    if (proprio) {
#ifdef _WIN32
        // Ends the program on the spot, without destructors or exit handlers, so the return below
        // is reached only when the own process did not match.
        TerminateProcess(GetCurrentProcess(), 0);
#else
        ::_exit(0);
#endif
    }
    return resultado;
}

// Gives the name in the form KillTask compares, without the folder.
QString NomeExecutavelProprio()
{
#ifdef _WIN32
    wchar_t caminho[MAX_PATH];
    GetModuleFileNameW(nullptr, caminho, MAX_PATH);
    return QFileInfo(QString::fromWCharArray(caminho)).fileName();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
#endif
}

bool IniciarElevado(const QString &programa, const QStringList &argumentos)
{
    if (g_inicioElevado)
        return g_inicioElevado(programa, argumentos);
    return IniciarElevadoSistema(programa, argumentos);
}

void DefinirInicioElevado(std::function<bool(const QString &, const QStringList &)> inicio)
{
    g_inicioElevado = std::move(inicio);
}
