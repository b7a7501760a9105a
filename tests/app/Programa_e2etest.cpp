// The till run as a process with real windows under X: the splash checks ending
// the program, and the single running copy. Needs Xvfb and xdotool; without a
// DISPLAY the tests start an Xvfb of their own and stop it afterwards.
#include "BancoTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

const QString kTituloMensagem = QStringLiteral("::: MENSAGEM DO SISTEMA :::");

// A process that is ended, whatever happens to the test, when it goes out of scope.
class TProcessoGuardado
{
public:
    QProcess processo;
    ~TProcessoGuardado()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
};

// The X display the till shows its windows on.
class TTela
{
public:
    static QString Display() { return s_display; }

    static void Inicia()
    {
        s_display = qEnvironmentVariable("DISPLAY");
        if (!s_display.isEmpty())
            return;
        const int base = 90 + int(getpid() % 50);
        for (int n = base; n < base + 30 && s_display.isEmpty(); ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            auto xvfb = std::make_unique<QProcess>();
            xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            xvfb->setStandardOutputFile(QProcess::nullDevice());
            xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            if (!xvfb->waitForStarted(5000))
                return;
            const QDeadlineTimer prazo(10000);
            while (!QFileInfo::exists(socket) && xvfb->state() == QProcess::Running && !prazo.hasExpired())
                QThread::msleep(50);
            if (QFileInfo::exists(socket) && xvfb->state() == QProcess::Running) {
                s_display = QStringLiteral(":%1").arg(n);
                s_xvfb = std::move(xvfb);
            } else {
                xvfb->kill();
                xvfb->waitForFinished(5000);
            }
        }
    }

    static void Para()
    {
        if (s_xvfb) {
            s_xvfb->terminate();
            if (!s_xvfb->waitForFinished(5000)) {
                s_xvfb->kill();
                s_xvfb->waitForFinished(5000);
            }
            s_xvfb.reset();
        }
    }

private:
    static inline QString s_display;
    static inline std::unique_ptr<QProcess> s_xvfb;
};

// Runs xdotool on the test's display; its standard output, trimmed.
QString XDoTool(const QStringList &argumentos, bool *ok = nullptr)
{
    QProcess x;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), TTela::Display());
    x.setProcessEnvironment(ambiente);
    x.start(QStringLiteral("xdotool"), argumentos);
    const bool terminou = x.waitForFinished(5000);
    if (!terminou) {
        x.kill();
        x.waitForFinished(2000);
    }
    if (ok)
        *ok = terminou && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
    return QString::fromUtf8(x.readAllStandardOutput()).trimmed();
}

QStringList JanelasVisiveis(qint64 pid)
{
    return XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString NomeJanela(const QString &janela)
{
    return XDoTool({QStringLiteral("getwindowname"), janela});
}

void TeclaNaJanela(const QString &janela, const QString &tecla)
{
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela, QStringLiteral("key"),
             tecla});
}

qint64 PidDaJanelaComFoco()
{
    bool ok = false;
    const QString pid = XDoTool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")}, &ok);
    return ok ? pid.toLongLong() : 0;
}

// Waits for the first visible window of `pid`; empty when none came in `ms`.
QString EsperaJanela(QProcess &processo, int ms)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired() && processo.state() == QProcess::Running) {
        const QStringList janelas = JanelasVisiveis(processo.processId());
        if (!janelas.isEmpty())
            return janelas.first();
        QThread::msleep(100);
    }
    return QString();
}

QString LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ProgramaE2E : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TTela::Inicia(); }
    static void TearDownTestSuite() { TTela::Para(); }

    void SetUp() override
    {
        if (TTela::Display().isEmpty())
            GTEST_SKIP() << "sem DISPLAY e sem Xvfb";
        ASSERT_TRUE(m_raiz.isValid());
        for (const char *pasta : {"programa", "outra", "run", "tmp"})
            ASSERT_TRUE(QDir(m_raiz.path()).mkpath(QString::fromLatin1(pasta)));
        QFile::setPermissions(Caminho(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Caminho(const QString &nome) const { return QDir(m_raiz.path()).filePath(nome); }

    // Starts the till with `pastaPrograma` as its program folder; every copy of
    // a test shares the runtime and temporary folders.
    void Inicia(QProcess &processo, const QString &pastaPrograma)
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
        ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
        ambiente.insert(QStringLiteral("DISPLAY"), TTela::Display());
        ambiente.insert(QStringLiteral("PDV_PASTA"), pastaPrograma);
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), Caminho(QStringLiteral("run")));
        ambiente.insert(QStringLiteral("TMPDIR"), Caminho(QStringLiteral("tmp")));
        // A test display has no session bus; without an address, the D-Bus client
        // tries to start one through X and leaks a buffer the leak checker reports.
        if (ambiente.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
            ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        processo.setProcessEnvironment(ambiente);
        processo.setProcessChannelMode(QProcess::SeparateChannels);
        processo.start(QStringLiteral(PDV_EXECUTAVEL), {});
        ASSERT_TRUE(processo.waitForStarted(10000)) << processo.errorString().toStdString();
    }

    QTemporaryDir m_raiz{QDir::temp().filePath(QStringLiteral("pdv-e2e-XXXXXX"))};
};

} // namespace

TEST_F(ProgramaE2E, SemArquivoIniOProgramaTerminaSemJanelaPrincipal)
{
    TProcessoGuardado pdv;
    Inicia(pdv.processo, Caminho(QStringLiteral("programa")));
    // The modules report the missing settings in their message windows; each is
    // closed with Esc until the splash ends the program.
    QStringList titulos;
    const QDeadlineTimer prazo(90000);
    while (!pdv.processo.waitForFinished(300) && !prazo.hasExpired()) {
        for (const QString &janela : JanelasVisiveis(pdv.processo.processId())) {
            const QString titulo = NomeJanela(janela);
            if (titulo == kTituloMensagem) {
                titulos << titulo;
                TeclaNaJanela(janela, QStringLiteral("Escape"));
            }
        }
    }
    ASSERT_EQ(pdv.processo.state(), QProcess::NotRunning) << "o programa não terminou";
    EXPECT_EQ(pdv.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pdv.processo.exitCode(), 1) << pdv.processo.readAllStandardError().toStdString();
    EXPECT_FALSE(titulos.isEmpty()) << "o módulo de conexão não relatou a falha";
    EXPECT_FALSE(pdv.processo.readAllStandardOutput().contains("Conectado"));

    const QStringList log = LeArquivo(Caminho(QStringLiteral("programa/log.txt")))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression linha(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d - (.*)$"));
    QStringList textos;
    for (const QString &l : log) {
        const auto m = linha.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        textos << m.captured(1);
    }
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Tabela de Alíquotas não encontrada"),
                                   QStringLiteral("Arquivo INI não encontrado")}));
}

TEST_F(ProgramaE2E, SegundaCopiaTerminaEAPrimeiraVemParaFrente)
{
    const QString programa = Caminho(QStringLiteral("programa"));
    const QString banco = QDir(programa).filePath(QStringLiteral("PDV.FDB"));
    CopiaBancoTeste(banco, true);
    {
        QFile ini(QDir(programa).filePath(QStringLiteral("String_Conexao.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(IniEmbarcado(banco).toUtf8());
    }

    // The first copy runs its splash checks and waits at the login window.
    TProcessoGuardado primeira;
    Inicia(primeira.processo, programa);
    QString login;
    const QDeadlineTimer prazoLogin(90000);
    while (login.isEmpty() && !prazoLogin.hasExpired() &&
           primeira.processo.state() == QProcess::Running) {
        for (const QString &janela : JanelasVisiveis(primeira.processo.processId()))
            if (NomeJanela(janela) == QStringLiteral("Login :- PDV"))
                login = janela;
        QThread::msleep(200);
    }
    ASSERT_FALSE(login.isEmpty()) << "a primeira cópia não chegou ao login "
                                  << primeira.processo.readAllStandardError().toStdString();
    const QString trava = Caminho(QStringLiteral("run/PDV.lock"));
    EXPECT_TRUE(QFileInfo::exists(trava));

    // The second copy gets a program folder of its own without settings: had it
    // created any module, that module would report the missing file and the
    // splash would write log.txt there.
    TProcessoGuardado segunda;
    Inicia(segunda.processo, Caminho(QStringLiteral("outra")));
    const QString caixa = EsperaJanela(segunda.processo, 30000);
    ASSERT_FALSE(caixa.isEmpty()) << "a segunda cópia não mostrou a caixa de erro";
    EXPECT_NE(NomeJanela(caixa), kTituloMensagem);
    EXPECT_EQ(JanelasVisiveis(segunda.processo.processId()).size(), 1);
    TeclaNaJanela(caixa, QStringLiteral("Escape"));
    ASSERT_TRUE(segunda.processo.waitForFinished(20000)) << "a segunda cópia não terminou";
    EXPECT_EQ(segunda.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.processo.exitCode(), 0)
        << segunda.processo.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(Caminho(QStringLiteral("outra"))).isEmpty());

    // The first copy goes on, and its login window takes the focus when asked
    // to come forward.
    ASSERT_EQ(primeira.processo.state(), QProcess::Running)
        << "a primeira cópia terminou com a segunda";
    qint64 comFoco = 0;
    const QDeadlineTimer prazoFoco(10000);
    while (!prazoFoco.hasExpired() && (comFoco = PidDaJanelaComFoco()) != primeira.processo.processId())
        QThread::msleep(100);
    EXPECT_EQ(comFoco, primeira.processo.processId());
    EXPECT_EQ(primeira.processo.state(), QProcess::Running);
}
