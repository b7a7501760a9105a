// The till run as a process with real windows under X: the splash checks ending
// the program, the single running copy, and a sale typed at the till. Needs Xvfb and xdotool; without a
// DISPLAY the tests start an Xvfb of their own and stop it afterwards.
#include "BancoTeste.h"
#include "core/base/Relogio.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QTemporaryDir>
#include <QLockFile>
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
        // Without -noreset the server starts over each time its last client
        // leaves (a probe of xdotool, say), and a program connecting in that
        // moment is refused. A server started on a display number already in
        // use removes the socket file of the server there before it finds out
        // (Xvfb's own -displayfd search does just that), so the number is
        // chosen here, one test process at a time, among those with neither
        // lock nor socket.
        QLockFile trava(QStringLiteral("/tmp/pdv-e2e-xvfb.lock"));
        if (!trava.tryLock(120000))
            return;
        for (int n = 90; n < 190 && s_display.isEmpty(); ++n) {
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QFileInfo::exists(socket) || QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            auto xvfb = std::make_unique<QProcess>();
            xvfb->setStandardOutputFile(QProcess::nullDevice());
            xvfb->setStandardErrorFile(QProcess::nullDevice());
            xvfb->start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1366x768x24"),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                 QStringLiteral("-noreset")});
            if (!xvfb->waitForStarted(5000))
                return;
            const QDeadlineTimer prazo(15000);
            s_display = QStringLiteral(":%1").arg(n);
            bool pronto = false;
            while (!(pronto = Responde()) && xvfb->state() == QProcess::Running && !prazo.hasExpired())
                xvfb->waitForFinished(100);
            if (pronto && xvfb->state() == QProcess::Running) {
                s_xvfb = std::move(xvfb);
            } else {
                s_display.clear();
                xvfb->kill();
                xvfb->waitForFinished(5000);
            }
        }
    }

    static void Para()
    {
        if (s_xvfb) {
            QLockFile trava(QStringLiteral("/tmp/pdv-e2e-xvfb.lock"));
            trava.tryLock(120000);
            s_xvfb->terminate();
            if (!s_xvfb->waitForFinished(5000)) {
                s_xvfb->kill();
                s_xvfb->waitForFinished(5000);
            }
            s_xvfb.reset();
        }
    }

private:
    // A client can open the display and read its size.
    static bool Responde()
    {
        QProcess x;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("DISPLAY"), s_display);
        x.setProcessEnvironment(ambiente);
        x.setStandardErrorFile(QProcess::nullDevice());
        x.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
        return x.waitForFinished(5000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
    }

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
        processo.waitForFinished(100);
    }
    return QString();
}

QString LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Types `texto` into the window with the keyboard focus, as a scanner does.
void Digita(const QString &texto)
{
    XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

void Tecla(const QString &tecla)
{
    XDoTool({QStringLiteral("key"), tecla});
}

// The visible window of `processo` whose title matches `titulo`, once it shows;
// empty after `ms`.
QString EsperaJanelaChamada(QProcess &processo, const QRegularExpression &titulo, int ms)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired() && processo.state() == QProcess::Running) {
        for (const QString &janela : JanelasVisiveis(processo.processId()))
            if (titulo.match(NomeJanela(janela)).hasMatch())
                return janela;
        processo.waitForFinished(150);
    }
    return QString();
}

// What became of a program that did not show the expected window: its exit
// code, or the titles of its visible windows and where each of its threads is.
std::string ComoEsta(QProcess &processo, const QString &pastaPrograma)
{
    // The state of a child is only brought up to date by waiting on it.
    processo.waitForFinished(1000);
    if (processo.state() == QProcess::NotRunning) {
        std::string texto = processo.exitStatus() == QProcess::CrashExit
                                ? "o programa caiu (sinal): "
                                : "o programa terminou, código " + std::to_string(processo.exitCode()) + ": ";
        texto += processo.readAllStandardError().toStdString();
        const QDir pasta(pastaPrograma);
        for (const QString &nome : pasta.entryList({QStringLiteral("RelatorioFalha-*.txt"),
                                                     QStringLiteral("log.txt")}, QDir::Files))
            texto += "\n--- " + nome.toStdString() + "\n" + LeArquivo(pasta.filePath(nome)).toStdString();
        return texto;
    }
    QStringList titulos;
    for (const QString &janela : JanelasVisiveis(processo.processId()))
        titulos << QLatin1Char('"') + NomeJanela(janela) + QLatin1Char('"');
    std::string texto = "o programa segue aberto; janelas visíveis: [" +
                        titulos.join(QStringLiteral(", ")).toStdString() + "]\n" +
                        processo.readAllStandardError().toStdString();
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(QStringLiteral("gdb"), {QStringLiteral("-p"), QString::number(processo.processId()),
                                      QStringLiteral("-batch"), QStringLiteral("-ex"),
                                      QStringLiteral("thread apply all bt 25")});
    if (gdb.waitForFinished(120000))
        texto += "\n" + gdb.readAllStandardOutput().toStdString();
    else
        gdb.kill();
    return texto;
}

// The first row of a query on a database file no program is running on.
QVariantList PrimeiraLinha(const QString &banco, const QString &sql)
{
    QVariantList linha;
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
        db.setDatabaseName(banco);
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    linha << q.value(i);
            db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
    return linha;
}

struct TCaixaAberto
{
    QString programa;
    QString banco;
    QString caixa; // the till's window
};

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

    // The demo shop's database at `banco` and the settings file beside it.
    static void PreparaLojaDemo(const QString &banco)
    {
        CopiaBancoTeste(banco, true);
        QFile ini(QFileInfo(banco).dir().filePath(QStringLiteral("String_Conexao.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(IniEmbarcado(banco).toUtf8());
    }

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

    // The demo shop in the program folder, with `sql` run on it and the printer
    // writing into the folder.
    void PreparaPrograma(TCaixaAberto &c, const QString &sql);
    // Starts the till and logs in as ADMIN; the main window, empty on failure.
    QString Entra(TProcessoGuardado &pdv, const TCaixaAberto &c);
    void AbreCaixa(TProcessoGuardado &pdv, TCaixaAberto &c);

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
    ASSERT_NO_FATAL_FAILURE(PreparaLojaDemo(banco));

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
        primeira.processo.waitForFinished(200);
    }
    ASSERT_FALSE(login.isEmpty()) << "a primeira cópia não chegou ao login: "
                                  << ComoEsta(primeira.processo, programa);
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

// The demo shop with today's register open and a sale of this year stored (no
// notice comes between the keys), the printer writing into the program folder;
// the till started, logged in as ADMIN, opened with F1 from the main menu and
// focused.
void ProgramaE2E::PreparaPrograma(TCaixaAberto &c, const QString &sql)
{
    c.programa = Caminho(QStringLiteral("programa"));
    c.banco = QDir(c.programa).filePath(QStringLiteral("PDV.FDB"));
    ASSERT_NO_FATAL_FAILURE(PreparaLojaDemo(c.banco));
    // Without the tax table the main menu keeps the till closed.
    ASSERT_TRUE(QFile::copy(QDir::cleanPath(QStringLiteral(PDV_FIXTURES "/../../db/demo/TabelaIBPT.csv")),
                            QDir(c.programa).filePath(QStringLiteral("TabelaIBPT.csv"))));
    // Through isql: an embedded engine in this process would keep the file from
    // the till.
    {
        QFile script(Caminho(QStringLiteral("tmp/preparo.sql")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write((sql + QStringLiteral("UPDATE CONFIG SET PORTA = '%1';\nCOMMIT;\n")
                                .arg(QDir(c.programa).filePath(QStringLiteral("impressora.prn"))))
                         .toUtf8());
    }
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
                QStringLiteral("UTF8"), QStringLiteral("-q"), QStringLiteral("-i"),
                Caminho(QStringLiteral("tmp/preparo.sql")), c.banco});
    ASSERT_TRUE(isql.waitForFinished(30000));
    ASSERT_EQ(isql.exitCode(), 0) << isql.readAllStandardError().toStdString();
}

QString ProgramaE2E::Entra(TProcessoGuardado &pdv, const TCaixaAberto &c)
{
    Inicia(pdv.processo, c.programa);
    const QString login = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("^Login :- PDV$")), 90000);
    EXPECT_FALSE(login.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    if (login.isEmpty())
        return {};
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), login});
    Digita(QStringLiteral("ADMIN"));
    Tecla(QStringLiteral("Return"));
    Tecla(QStringLiteral("Down"));
    Tecla(QStringLiteral("Return"));
    Digita(QStringLiteral("admin123"));
    Tecla(QStringLiteral("Return"));
    return EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("Versão")), 60000);
}

void ProgramaE2E::AbreCaixa(TProcessoGuardado &pdv, TCaixaAberto &c)
{
    // Today's register is open and a sale of this year is stored: no notice
    // comes between the keys.
    ASSERT_NO_FATAL_FAILURE(PreparaPrograma(
        c, QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(100, '0', 'ABERTURA', 'TESTE', '', 1, 'DINHEIRO');\n"
                          "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA) VALUES (999, '9999999', "
                          "'001', CURRENT_DATE);\n")));
    const QString principal = Entra(pdv, c);
    ASSERT_FALSE(principal.isEmpty()) << "o menu principal não abriu";
    QThread::msleep(800);
    TeclaNaJanela(principal, QStringLiteral("F1"));
    c.caixa = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral(" : PDV$")), 30000);
    ASSERT_FALSE(c.caixa.isEmpty()) << "o caixa não abriu";
    // The printer check window comes and goes before the till takes keys.
    QThread::msleep(500);
    const QRegularExpression verificacao(QStringLiteral("^PDV$"));
    const QDeadlineTimer prazoImpressora(30000);
    while (!prazoImpressora.hasExpired()
           && !EsperaJanelaChamada(pdv.processo, verificacao, 200).isEmpty())
        QThread::msleep(150);
    QThread::msleep(300);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
}

// The whole road of a sale at the till, by keys only: login, F1 from the main
// menu, two entries typed as a scanner sends them, F4 and its confirmation, Esc.
// The database then holds the cancellation records of both lines.
TEST_F(ProgramaE2E, VendaDigitadaNoCaixaECanceladaPorF4)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c));
    const QString &caixa = c.caixa;
    const QString &banco = c.banco;
    for (const char *entrada : {"3*7898024005926", "002"}) {
        Digita(QString::fromLatin1(entrada));
        Tecla(QStringLiteral("Return"));
        QThread::msleep(400);
    }
    Tecla(QStringLiteral("F4"));
    const QString pergunta = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), 30000);
    ASSERT_FALSE(pergunta.isEmpty()) << "a confirmação do cancelamento não apareceu";
    TeclaNaJanela(pergunta, QStringLiteral("Return")); // "Sim"
    const QDeadlineTimer prazoPergunta(10000);
    while (!prazoPergunta.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(pergunta))
        QThread::msleep(150);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), caixa});
    Tecla(QStringLiteral("Escape"));
    const QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(caixa))
        QThread::msleep(150);
    EXPECT_FALSE(JanelasVisiveis(pdv.processo.processId()).contains(caixa)) << "o caixa não fechou";
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QVariantList cancelada = PrimeiraLinha(
        banco, QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(COD_FUNC) FROM VENDA_CANCELADA"));
    ASSERT_EQ(cancelada.size(), 3);
    EXPECT_EQ(cancelada[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(cancelada[1].toDouble(), 31.96); // 3 x 6,49 + 12,49
    EXPECT_EQ(cancelada[2].toString(), QStringLiteral("001"));
    const QVariantList itens = PrimeiraLinha(
        banco, QStringLiteral("SELECT COUNT(*), SUM(QTDE), LIST(COD_PROD) FROM ITEM_CANCELADO"));
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0].toInt(), 2);
    EXPECT_DOUBLE_EQ(itens[1].toDouble(), 4);
}

// A sale rung up, paid in cash with change and stored, by keys only, through the
// real windows: F5, the amount typed over the total, Enter, "Sim" to finishing
// and "Sim" to the receipt. The database holds the sale and the printer file
// its receipt.
TEST_F(ProgramaE2E, VendaPagaComTrocoGravadaEImpressa)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c));
    for (const char *entrada : {"3*7898024005926", "002"}) {
        Digita(QString::fromLatin1(entrada));
        Tecla(QStringLiteral("Return"));
        QThread::msleep(400);
    }
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    QFile::remove(impressora); // what ringing up printed is not the receipt

    Tecla(QStringLiteral("F5"));
    const QString pagamento = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("^Finalizando Venda$")), 30000);
    ASSERT_FALSE(pagamento.isEmpty()) << "a tela de pagamento não abriu";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), pagamento});
    QThread::msleep(300);
    Digita(QStringLiteral("50,00")); // over the total the amount box starts with
    Tecla(QStringLiteral("Return"));

    // "DESEJA FINALIZAR A VENDA ?", then "DESEJA IMPRIMIR A VENDA?": "Sim" to both.
    for (int pergunta = 0; pergunta < 2; ++pergunta) {
        const QString janela = EsperaJanelaChamada(
            pdv.processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), 30000);
        ASSERT_FALSE(janela.isEmpty()) << "a pergunta " << pergunta + 1 << " não apareceu";
        TeclaNaJanela(janela, QStringLiteral("Return"));
        const QDeadlineTimer prazo(10000);
        while (!prazo.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(janela))
            QThread::msleep(150);
    }
    const QDeadlineTimer prazoRecibo(15000);
    while (!prazoRecibo.hasExpired() && !LeArquivo(impressora).contains(QStringLiteral("QMR-SISTEMAS")))
        QThread::msleep(200);
    const QString recibo = LeArquivo(impressora);
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QVariantList venda = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(DINHEIRO), MAX(OUTROS) "
                                "FROM VENDA WHERE N_VENDA <> '9999999'"));
    ASSERT_EQ(venda.size(), 4);
    EXPECT_EQ(venda[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(venda[1].toDouble(), 31.96); // 3 x 6,49 + 12,49
    EXPECT_DOUBLE_EQ(venda[2].toDouble(), 50.00);
    EXPECT_DOUBLE_EQ(venda[3].toDouble(), 18.04);
    const QVariantList linhas = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), SUM(TOTAL_PROD) FROM ITEM_VENDA"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].toInt(), 2);
    const QVariantList pago = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT FORMA_PAGAMENTO, VALOR_PAGO FROM PAGAMENTO_VENDA"));
    ASSERT_EQ(pago.size(), 2);
    EXPECT_EQ(pago[0].toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(pago[1].toDouble(), 31.96);
    // The receipt, in the printer's code page: the ASCII parts are enough here.
    EXPECT_TRUE(recibo.contains(QStringLiteral("Troco"))) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(QStringLiteral("18,04")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("QMR-SISTEMAS")));
}

// A fresh demo folder whose register is not open today (one sale already stored
// today): after the login the main window says so and shows the cash window;
// the float and a password open the register from there, and the closing report
// printed from the same window reaches the printer file.
TEST_F(ProgramaE2E, CaixaAbertoPelaJanelaDoInicioEFechamentoImpresso)
{
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(PreparaPrograma(
        c, QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, COD_FUNC, DATA_VENDA, HORA_VENDA, "
                          "VAL_TOTAL, SUB_TOTAL) VALUES (999, '9999999', '001', '001', CURRENT_DATE, "
                          "CURRENT_TIME, 31.96, 31.96);\n"
                          "INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO, "
                          "NUMERO_CAIXA) VALUES ('9999999', 31.96, '01', 1);\n")));
    TProcessoGuardado pdv;
    Inicia(pdv.processo, c.programa);
    const QString login = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("^Login :- PDV$")), 90000);
    ASSERT_FALSE(login.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), login});
    Digita(QStringLiteral("ADMIN"));
    Tecla(QStringLiteral("Return"));
    Tecla(QStringLiteral("Down"));
    Tecla(QStringLiteral("Return"));
    Digita(QStringLiteral("admin123"));
    Tecla(QStringLiteral("Return"));

    // "O CAIXA AINDA NÃO FOI ABERTO HOJE !": Esc, and the cash window follows.
    const QString aviso = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), 60000);
    ASSERT_FALSE(aviso.isEmpty()) << "o aviso de caixa fechado não apareceu";
    TeclaNaJanela(aviso, QStringLiteral("Escape"));
    const QRegularExpression tituloCaixa(QStringLiteral("^Formulário : Movimentação do Caixa$"));
    QString janela = EsperaJanelaChamada(pdv.processo, tituloCaixa, 30000);
    ASSERT_FALSE(janela.isEmpty()) << "a janela do caixa não abriu";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela});
    QThread::msleep(300);
    Digita(QStringLiteral("150,00"));
    Tecla(QStringLiteral("Tab"));
    Digita(QStringLiteral("admin123"));
    Tecla(QStringLiteral("Tab"));
    Tecla(QStringLiteral("Return")); // Enter in the observation opens the register
    const QDeadlineTimer prazoAbertura(30000);
    while (!prazoAbertura.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(janela))
        QThread::msleep(150);
    ASSERT_FALSE(JanelasVisiveis(pdv.processo.processId()).contains(janela))
        << "a abertura não fechou a janela: " << ComoEsta(pdv.processo, c.programa);

    // F5 on the main menu opens the window again; "Imprimir Totalizadores".
    const QString principal = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("Versão")), 30000);
    ASSERT_FALSE(principal.isEmpty());
    QThread::msleep(800);
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    QFile::remove(impressora); // the opening's paper is not the report
    TeclaNaJanela(principal, QStringLiteral("F5"));
    janela = EsperaJanelaChamada(pdv.processo, tituloCaixa, 30000);
    ASSERT_FALSE(janela.isEmpty()) << "a janela do caixa não abriu pelo F5";
    QThread::msleep(800);
    // The button sits at the foot of the totals, 185 px from the window's right
    // edge and 36 px from its bottom.
    const auto tamanho = QRegularExpression(QStringLiteral(R"(Geometry:\s+(\d+)x(\d+))"))
                             .match(XDoTool({QStringLiteral("getwindowgeometry"), janela}));
    ASSERT_TRUE(tamanho.hasMatch());
    XDoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela,
             QString::number(tamanho.captured(1).toInt() - 185),
             QString::number(tamanho.captured(2).toInt() - 36), QStringLiteral("click"),
             QStringLiteral("1")});
    const QDeadlineTimer prazoRelatorio(30000);
    while (!prazoRelatorio.hasExpired()
           && !LeArquivo(impressora).contains(QStringLiteral("FECHAMENTO DE CAIXA")))
        QThread::msleep(200);
    const QString relatorio = LeArquivo(impressora);
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    // The report in the printer's code page: the ASCII parts are enough here.
    EXPECT_TRUE(relatorio.contains(QStringLiteral("FECHAMENTO DE CAIXA"))) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("TOTAL VENDIDO: 31,96")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("+ ABERTURA DE CAIXA: 150,00")));
    const QVariantList abertura = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(VALOR_PAGAMENTO), MAX(N_DOCUMENTO), "
                                "MAX(DATA_ENTRADA) FROM CAIXA WHERE TIPO_DOCUMENTO = 'ABERTURA'"));
    ASSERT_EQ(abertura.size(), 4);
    EXPECT_EQ(abertura[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(abertura[1].toDouble(), 150.00);
    EXPECT_EQ(abertura[2].toString(), QStringLiteral("S/N"));
    EXPECT_EQ(abertura[3].toDate(), QDate::currentDate());
    const QVariantList logs = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO IN ('CAIXA - ABERTURA DE CAIXA', "
                                "'CAIXA - CUPOM(FECHAMENTO)')"));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].toInt(), 2);
}
