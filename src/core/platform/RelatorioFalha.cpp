#include "core/platform/RelatorioFalha.h"

#include "core/config/ArquivoConfiguracao.h"
#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QTextStream>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <typeinfo>
#include <unistd.h>

using RelatorioFalhaDetalhe::TMomentoCivil;

namespace {

constexpr int MaxQuadros = 64;
constexpr std::size_t TamCaminho = 4096;
constexpr std::size_t TamCabecalho = 4096;
constexpr std::size_t TamVersao = 256;

// Longest company or user name kept in the header, in bytes of UTF-8.
constexpr qsizetype MaxNome = 1000;

const int SinaisFatais[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

// ---------------------------------------------------------------------------
// What the signal handler needs, prepared beforehand in ordinary code. There
// are two copies: a new header is written into the one not in use and then
// published by switching g_atual, so a handler never reads a half-written one.

struct TPreparado
{
    char Pasta[TamCaminho];      // the program folder; empty: nowhere to write
    char PastaCopia[TamCaminho]; // RELATORIO_FALHA/PASTA_COPIA; empty: no copy
    char Cabecalho[TamCabecalho]; // subject, CLIENTE and USUARIO LOGADO lines
    char Versao[TamVersao];
    long DeslocamentoUtc;        // local time minus UTC, in seconds
};

TPreparado g_preparado[2];
std::atomic<int> g_atual{-1}; // -1: nothing prepared yet
static_assert(std::atomic<int>::is_always_lock_free);

// Set by the first fatal road (signal or std::terminate) that writes a report,
// so a second fault while writing, or the abort that ends the terminate road,
// does not write another.
std::atomic_flag g_emFalha = ATOMIC_FLAG_INIT;

// The header fields for the ordinary road, and the lock that keeps the two
// copies above from being prepared by two threads at once.
QMutex g_mutex;
QString g_empresa;
QString g_usuario;

// A few KiB of stack for the handler, so that it still runs after a stack
// overflow in the main thread.
alignas(16) char g_pilhaAlternativa[128 * 1024];

// ---------------------------------------------------------------------------
// Text in a fixed buffer, for the signal handler: no allocation, no locale.
// What does not fit is cut.

class TTextoFixo
{
public:
    TTextoFixo(char *buffer, std::size_t tamanho) : m_buf(buffer), m_tam(tamanho) { m_buf[0] = 0; }

    TTextoFixo &Texto(const char *s, std::size_t n)
    {
        for (std::size_t i = 0; i < n && m_usado + 1 < m_tam; ++i)
            m_buf[m_usado++] = s[i];
        if (m_usado + 1 >= m_tam && n)
            m_cortado = true;
        m_buf[m_usado] = 0;
        return *this;
    }
    TTextoFixo &Texto(const char *s) { return Texto(s, std::strlen(s)); }
    TTextoFixo &Numero(unsigned long long v, int largura = 0)
    {
        char dig[24];
        int n = 0;
        do {
            dig[n++] = char('0' + v % 10);
            v /= 10;
        } while (v && n < 24);
        while (n < largura && n < 24)
            dig[n++] = '0';
        char ordem[24];
        for (int i = 0; i < n; ++i)
            ordem[i] = dig[n - 1 - i];
        return Texto(ordem, std::size_t(n));
    }
    TTextoFixo &Hexa(std::uintptr_t v)
    {
        static const char digitos[] = "0123456789abcdef";
        char h[2 + 2 * sizeof v];
        h[0] = '0';
        h[1] = 'x';
        for (int i = 0; i < int(2 * sizeof v); ++i)
            h[2 + i] = digitos[(v >> (4 * (2 * sizeof v - 1 - i))) & 0xf];
        return Texto(h, sizeof h);
    }

    const char *Dados() const { return m_buf; }
    std::size_t Tamanho() const { return m_usado; }
    bool Cortado() const { return m_cortado; }

private:
    char *m_buf;
    std::size_t m_tam;
    std::size_t m_usado = 0;
    bool m_cortado = false;
};

void EscreveTudo(int fd, const char *dados, std::size_t n)
{
    while (n > 0) {
        const ssize_t escrito = ::write(fd, dados, n);
        if (escrito < 0 && errno == EINTR)
            continue;
        if (escrito <= 0)
            return;
        dados += escrito;
        n -= std::size_t(escrito);
    }
}

void EscreveTudo(int fd, const TTextoFixo &t)
{
    EscreveTudo(fd, t.Dados(), t.Tamanho());
}

const char *NomeSinal(int sinal)
{
    switch (sinal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "SINAL";
    }
}

const char *DescricaoSinal(int sinal)
{
    switch (sinal) {
    case SIGSEGV: return "acesso inválido à memória";
    case SIGABRT: return "programa abortado";
    case SIGFPE: return "erro aritmético";
    case SIGILL: return "instrução inválida";
    case SIGBUS: return "erro de barramento";
    default: return "sinal fatal";
    }
}

void MomentoArquivo(TTextoFixo &t, const TMomentoCivil &m)
{
    t.Numero(static_cast<unsigned long long>(m.Ano), 4).Numero(m.Mes, 2).Numero(m.Dia, 2);
    t.Texto("-").Numero(m.Hora, 2).Numero(m.Minuto, 2).Numero(m.Segundo, 2);
}

void MomentoTexto(TTextoFixo &t, const TMomentoCivil &m)
{
    t.Numero(m.Dia, 2).Texto("/").Numero(m.Mes, 2).Texto("/");
    t.Numero(static_cast<unsigned long long>(m.Ano), 4).Texto(" ");
    t.Numero(m.Hora, 2).Texto(":").Numero(m.Minuto, 2).Texto(":").Numero(m.Segundo, 2);
}

// Writes the report into `pasta`/`nome`, appending when the file exists.
bool EscreveRelatorioSinal(const char *pasta, const char *nome, const TPreparado &p,
                           const TMomentoCivil &m, const char *erro, void *const *quadros,
                           int nQuadros)
{
    char caminho[TamCaminho + 64];
    TTextoFixo c(caminho, sizeof caminho);
    c.Texto(pasta).Texto("/").Texto(nome);
    if (c.Cortado())
        return false;
    const int fd = ::open(caminho, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    char linhas[512];
    EscreveTudo(fd, p.Cabecalho, std::strlen(p.Cabecalho));
    TTextoFixo t(linhas, sizeof linhas);
    t.Texto("DATA/HORA: ");
    MomentoTexto(t, m);
    t.Texto("\nVERSAO: ").Texto(p.Versao).Texto("\nPROCESSO: ").Numero(static_cast<unsigned long long>(::getpid()));
    t.Texto("\nERRO: ").Texto(erro).Texto("\n\nPILHA DE CHAMADAS:\n");
    EscreveTudo(fd, t);
    backtrace_symbols_fd(quadros, nQuadros, fd);
    EscreveTudo(fd, "\n", 1);
    ::close(fd);

    TTextoFixo aviso(linhas, sizeof linhas);
    aviso.Texto("Relatório de falha gravado em ").Texto(caminho).Texto("\n");
    EscreveTudo(STDERR_FILENO, aviso);
    return true;
}

// Gives the signal back its default action and raises it again: the process
// dies of it as it would have without the report (a core where enabled).
[[noreturn]] void RelancaPadrao(int sinal)
{
    struct sigaction padrao;
    std::memset(&padrao, 0, sizeof padrao);
    padrao.sa_handler = SIG_DFL;
    sigemptyset(&padrao.sa_mask);
    ::sigaction(sinal, &padrao, nullptr);
    sigset_t conjunto;
    sigemptyset(&conjunto);
    sigaddset(&conjunto, sinal);
    ::pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
    ::raise(sinal);
    ::_exit(128 + sinal);
}

// Only async-signal-safe calls from here on: open, write, close, getpid,
// clock_gettime, backtrace (loaded beforehand) and backtrace_symbols_fd.
// Nothing of the database is touched or flushed: Firebird has its committed
// transactions on disk already, and rolls back the rest when the connection
// dies with the process.
void TratadorSinal(int sinal, siginfo_t *info, void *)
{
    const int errnoSalvo = errno;
    if (!g_emFalha.test_and_set()) {
        void *quadros[MaxQuadros];
        const int nQuadros = backtrace(quadros, MaxQuadros);
        const int atual = g_atual.load();
        if (atual >= 0) {
            const TPreparado &p = g_preparado[atual];
            timespec agora{};
            ::clock_gettime(CLOCK_REALTIME, &agora);
            const TMomentoCivil m =
                RelatorioFalhaDetalhe::DecompoeMomento(agora.tv_sec, p.DeslocamentoUtc);

            char nome[96];
            TTextoFixo n(nome, sizeof nome);
            n.Texto("RelatorioFalha-");
            MomentoArquivo(n, m);
            n.Texto("-").Numero(static_cast<unsigned long long>(::getpid())).Texto(".txt");

            char erro[256];
            TTextoFixo e(erro, sizeof erro);
            e.Texto("sinal ").Texto(NomeSinal(sinal)).Texto(" (").Numero(unsigned(sinal));
            e.Texto("), ").Texto(DescricaoSinal(sinal));
            if (info && info->si_code > 0 && sinal != SIGABRT) // raised by the kernel
                e.Texto(", endereço ").Hexa(reinterpret_cast<std::uintptr_t>(info->si_addr));

            if (p.Pasta[0])
                EscreveRelatorioSinal(p.Pasta, nome, p, m, erro, quadros, nQuadros);
            if (p.PastaCopia[0])
                EscreveRelatorioSinal(p.PastaCopia, nome, p, m, erro, quadros, nQuadros);
        }
    }
    errno = errnoSalvo;
    RelancaPadrao(sinal);
}

// ---------------------------------------------------------------------------
// Ordinary code.

QString NomeTipo(const char *nomeMangled)
{
    int estado = 0;
    char *nome = abi::__cxa_demangle(nomeMangled, nullptr, nullptr, &estado);
    const QString r = QString::fromLatin1(estado == 0 && nome ? nome : nomeMangled);
    std::free(nome);
    return r;
}

struct TDescricaoErro
{
    QString Tipo;
    QString Texto;
};

TDescricaoErro DescreveExcecao(std::exception_ptr erro)
{
    if (!erro)
        return {QString(), QStringLiteral("nenhuma exceção ativa")};
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) {
        const QString tipo = NomeTipo(typeid(e).name());
        const QString texto = TextoErro(e);
        return {tipo, texto.isEmpty() ? tipo : texto};
    } catch (...) {
        const std::type_info *t = abi::__cxa_current_exception_type();
        const QString tipo = t ? NomeTipo(t->name()) : QStringLiteral("desconhecido");
        return {tipo, QStringLiteral("exceção do tipo %1").arg(tipo)};
    }
}

QString TextoRelatorio(const TDescricaoErro &d)
{
    return d.Tipo.isEmpty() ? d.Texto : d.Tipo + QStringLiteral(": ") + d.Texto;
}

QByteArray CortaUtf8(QByteArray b, qsizetype maximo)
{
    if (b.size() <= maximo)
        return b;
    qsizetype fim = maximo;
    while (fim > 0 && (static_cast<unsigned char>(b.at(fim)) & 0xC0) == 0x80)
        --fim; // do not split a character
    b.truncate(fim);
    return b;
}

QByteArray CabecalhoTexto(const QString &empresa, const QString &usuario)
{
    const QByteArray e = CortaUtf8(empresa.toUtf8(), MaxNome);
    const QByteArray u = CortaUtf8(usuario.toUtf8(), MaxNome);
    return "PDV - " + e + "\nCLIENTE: " + e + "\nUSUARIO LOGADO: " + u + "\n";
}

QString LePastaCopia()
{
    const TChaveTexto &chave = Chaves::RelatorioFalha::PASTA_COPIA;
    const QString pasta = TArquivoConfiguracao(ArquivoConfiguracao())
                              .LeString(QLatin1StringView(chave.Secao),
                                        QLatin1StringView(chave.Campo),
                                        QString::fromUtf8(chave.Padrao))
                              .trimmed();
    if (pasta.isEmpty())
        return {};
    // A relative folder is taken from the program folder.
    const QString caminho = QDir::cleanPath(QDir(PastaPrograma()).absoluteFilePath(pasta));
    // The program folder itself would get every report twice in one file.
    return caminho == QDir::cleanPath(PastaPrograma()) ? QString() : caminho;
}

// Copies `texto` into `destino` when it fits whole; otherwise leaves it empty.
void CopiaSeCouber(char *destino, std::size_t tamanho, const QByteArray &texto)
{
    if (std::size_t(texto.size()) + 1 > tamanho) {
        destino[0] = 0;
        return;
    }
    std::memcpy(destino, texto.constData(), std::size_t(texto.size()));
    destino[texto.size()] = 0;
}

long DeslocamentoUtcAtual()
{
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return local.tm_gmtoff;
}

// Fills the copy not in use and publishes it. Caller holds g_mutex.
void PreparaSinal()
{
    const int proximo = g_atual.load() == 0 ? 1 : 0;
    TPreparado &p = g_preparado[proximo];
    CopiaSeCouber(p.Pasta, sizeof p.Pasta, QFile::encodeName(PastaPrograma()));
    const QString copia = LePastaCopia();
    CopiaSeCouber(p.PastaCopia, sizeof p.PastaCopia,
                  copia.isEmpty() ? QByteArray() : QFile::encodeName(copia));
    CopiaSeCouber(p.Cabecalho, sizeof p.Cabecalho, CabecalhoTexto(g_empresa, g_usuario));
    CopiaSeCouber(p.Versao, sizeof p.Versao,
                  CortaUtf8(QCoreApplication::applicationVersion().toUtf8(), TamVersao - 1));
    p.DeslocamentoUtc = DeslocamentoUtcAtual();
    g_atual.store(proximo);
}

QByteArray PilhaAtual()
{
    void *quadros[MaxQuadros];
    const int n = backtrace(quadros, MaxQuadros);
    QByteArray pilha;
    if (char **simbolos = backtrace_symbols(quadros, n)) {
        for (int i = 1; i < n; ++i) // from the caller on
            pilha += QByteArray(simbolos[i]) + '\n';
        std::free(simbolos);
    }
    return pilha;
}

bool AcrescentaArquivo(const QString &caminho, const QByteArray &texto)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool ok = arquivo.write(texto) == texto.size();
    arquivo.close();
    return ok;
}

[[noreturn]] void TratadorTerminate()
{
    if (!g_emFalha.test_and_set()) {
        try {
            const TDescricaoErro d = DescreveExcecao(std::current_exception());
            GravaRelatorioFalha(QStringLiteral("exceção não tratada: ") + TextoRelatorio(d));
        } catch (...) {
        }
    }
    // SIGABRT finds g_emFalha set and goes straight to its default action.
    std::abort();
}

} // namespace

TMomentoCivil RelatorioFalhaDetalhe::DecompoeMomento(std::time_t momento, long deslocamentoUtc)
{
    // Days since 1970-01-01 to a civil date in the proleptic Gregorian calendar.
    const long long segundos = static_cast<long long>(momento) + deslocamentoUtc;
    long long dias = segundos / 86400;
    long long resto = segundos % 86400;
    if (resto < 0) {
        resto += 86400;
        --dias;
    }
    const long long z = dias + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;                                  // [0, 146096]
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // [0, 399]
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);           // [0, 365]
    const long long mp = (5 * doy + 2) / 153;                                // [0, 11]
    TMomentoCivil m;
    m.Dia = int(doy - (153 * mp + 2) / 5 + 1);
    m.Mes = int(mp < 10 ? mp + 3 : mp - 9);
    m.Ano = yoe + era * 400 + (m.Mes <= 2 ? 1 : 0);
    m.Hora = int(resto / 3600);
    m.Minuto = int(resto % 3600 / 60);
    m.Segundo = int(resto % 60);
    return m;
}

void InstalarRelatorioFalhas()
{
    {
        QMutexLocker trava(&g_mutex);
        PreparaSinal();
    }

    // The first backtrace loads the unwinder, which allocates: do it here and
    // not in the handler.
    void *quadro[1];
    backtrace(quadro, 1);

    stack_t atual{};
    if (::sigaltstack(nullptr, &atual) == 0 && (atual.ss_flags & SS_DISABLE)) {
        stack_t nova{};
        nova.ss_sp = g_pilhaAlternativa;
        nova.ss_size = sizeof g_pilhaAlternativa;
        ::sigaltstack(&nova, nullptr);
    }

    struct sigaction acao;
    std::memset(&acao, 0, sizeof acao);
    acao.sa_sigaction = TratadorSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (int sinal : SinaisFatais)
        ::sigaction(sinal, &acao, nullptr);

    std::set_terminate(TratadorTerminate);
}

void AtualizaCabecalhoFalha(const QString &empresa, const QString &usuario)
{
    QMutexLocker trava(&g_mutex);
    g_empresa = empresa;
    g_usuario = usuario;
    PreparaSinal();
}

QString GravaRelatorioFalha(const QString &textoErro)
{
    QString empresa, usuario;
    // With a time limit: std::terminate may come while this thread holds it.
    if (g_mutex.tryLock(1000)) {
        empresa = g_empresa;
        usuario = g_usuario;
        g_mutex.unlock();
    }
    const QDateTime momento = Agora();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString nome = QStringLiteral("RelatorioFalha-") +
                         momento.toString(QStringLiteral("yyyyMMdd-hhmmss")) + QLatin1Char('-') +
                         pid + QStringLiteral(".txt");

    QByteArray texto = CabecalhoTexto(empresa, usuario);
    texto += "DATA/HORA: " + momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toUtf8();
    texto += "\nVERSAO: " + QCoreApplication::applicationVersion().toUtf8();
    texto += "\nPROCESSO: " + pid.toUtf8();
    texto += "\nERRO: " + textoErro.toUtf8();
    // For an exception this is where it was caught, not where it was thrown.
    texto += "\n\nPILHA DE CHAMADAS:\n" + PilhaAtual() + "\n";

    QTextStream erro(stderr);
    const QString caminho = ArquivoNaPasta(nome);
    const bool gravado = AcrescentaArquivo(caminho, texto);
    if (gravado)
        erro << "Relatório de falha gravado em " << caminho << "\n";
    else
        erro << "Não foi possível gravar o relatório de falha " << caminho << ":\n" << texto;

    const QString copia = LePastaCopia();
    if (!copia.isEmpty()) {
        const QString destino = QDir(copia).filePath(nome);
        if (QDir().mkpath(copia) && AcrescentaArquivo(destino, texto))
            erro << "Relatório de falha gravado em " << destino << "\n";
        else
            erro << "Não foi possível copiar o relatório de falha para " << destino << "\n";
    }
    erro.flush();
    return gravado ? caminho : QString();
}

QString TextoExcecao(std::exception_ptr erro)
{
    return DescreveExcecao(erro).Texto;
}

QString MadExceptionHandler1Exception(std::exception_ptr erro)
{
    const TDescricaoErro d = DescreveExcecao(erro);
    const QString caminho = GravaRelatorioFalha(TextoRelatorio(d));
    // Windows live in the main thread only; an error of another thread's event
    // loop is reported in the file alone.
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && app->inherits("QApplication") && QThread::currentThread() == app->thread()) {
        try {
            MensagemStatusModal(tmErro, QStringLiteral("ERRO INESPERADO"),
                                                    TextoMotivo(d.Texto));
        } catch (...) {
            // The report is written; a message window that fails has nothing to add.
        }
    }
    return caminho;
}
