/*
 * Drives the real till program from outside, as an operator would: it finds or starts an X
 * display, prepares a program folder with the demo database, launches the executable on it and
 * works it through xdotool keys and window titles. The display name is shared static state, so
 * TTela::Inicia has to run before any window helper; SetUp skips the test when the name is empty.
 * PreparaPrograma fills the folder, Entra starts the program and logs in, VaiAoCaixa goes on to
 * the till window, and AbreCaixa chains these after adding an opened till to the script. Queries
 * and the preparation script run in child processes.
 */
#include "ProgramaE2E.h"
#include "BancoTeste.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QThread>

// An inherited DISPLAY is used as it is and no server is started. Otherwise numbers 90 to 189 are
// tried under the lock. When the lock, the server or all the numbers fail, s_display stays empty,
// which SetUp turns into a skipped test.
void TTela::Inicia()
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
        xvfb->start(QStringLiteral("Xvfb"),
                    {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1366x768x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // A server that cannot be launched at all (Xvfb not installed, say) ends the search, since
        // another number would fare no better.
        if (!xvfb->waitForStarted(5000))
            return;
        const QDeadlineTimer prazo(15000);
        // Responde reads s_display, so the number goes in before the server is known to work. The
        // failure branch clears it again, which also lets the for loop go on to the next number.
        s_display = QStringLiteral(":%1").arg(n);
        bool pronto = false;
        // waitForFinished is the pause between probes: it lasts up to 100 ms, ends early if the
        // server dies, and brings state() up to date without an event loop.
        while (!(pronto = Responde()) && xvfb->state() == QProcess::Running && !prazo.hasExpired())
            xvfb->waitForFinished(100);
        // An answer alone is not enough: another server could be answering on this number after
        // ours has already exited.
        if (pronto && xvfb->state() == QProcess::Running) {
            s_xvfb = std::move(xvfb);
        } else {
            s_display.clear();
            xvfb->kill();
            xvfb->waitForFinished(5000);
        }
    }
}

// Ends only a server that Inicia started; an inherited display is left alone. The lock keeps the
// server's socket and lock file from changing while another test process is choosing a number, but
// the server is stopped even if the lock is not obtained.
void TTela::Para()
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

// A client can open the display and read its size.
bool TTela::Responde()
{
    QProcess x;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("DISPLAY"), s_display);
    x.setProcessEnvironment(ambiente);
    x.setStandardErrorFile(QProcess::nullDevice());
    x.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
    // waitForFinished is also false for a process that never started, so a missing xdotool counts
    // as no answer.
    return x.waitForFinished(5000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
}

// Each call is one xdotool process, and commands chained in `argumentos` run in order inside it. A
// call still running after 5 s is killed and counts as failed. What it printed is returned either
// way, so a caller that must tell a failure from an empty answer passes `ok`.
QString XDoTool(const QStringList &argumentos, bool *ok)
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

// xdotool prints one window id per line. SkipEmptyParts makes a search that found nothing an empty
// list, instead of a list holding one empty id.
QStringList JanelasVisiveis(qint64 pid)
{
    return XDoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString NomeJanela(const QString &janela)
{
    return XDoTool({QStringLiteral("getwindowname"), janela});
}

// The key goes to whatever window holds the focus, as from a keyboard, so --sync matters: it waits
// for the focus to arrive before the key is sent.
void TeclaNaJanela(const QString &janela, const QString &tecla)
{
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela, QStringLiteral("key"),
             tecla});
}

// Gives 0 when the call fails, a number that no window's process has.
qint64 PidDaJanelaComFoco()
{
    bool ok = false;
    const QString pid =
        XDoTool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")}, &ok);
    return ok ? pid.toLongLong() : 0;
}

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

// The pattern may match anywhere in the title, so callers anchor it where the exact name counts:
// "^PDV$" does not accept a title ending in " : PDV". The deadline is checked between rounds, and
// each round makes several xdotool calls, so the wait can outlast `ms`.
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

void RespondeMensagem(QProcess &processo, const char *qual, int ms)
{
    const QString janela = EsperaJanelaChamada(
        processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), ms);
    ASSERT_FALSE(janela.isEmpty()) << "não apareceu: " << qual;
    TeclaNaJanela(janela, QStringLiteral("Return"));
    // Waits for this window id to go, not for the title: the next message can carry the same
    // title, and a following call could otherwise find the closing window and send its Return
    // there. After 15 s it goes on without failing the test.
    const QDeadlineTimer prazo(15000);
    while (!prazo.hasExpired() && JanelasVisiveis(processo.processId()).contains(janela))
        QThread::msleep(100);
}

// F5 goes to the focused window, so the till must already have the focus, as VaiAoCaixa leaves it.
void PagaNaTela(QProcess &processo, const QString &valor)
{
    Tecla(QStringLiteral("F5"));
    const QString pagamento = EsperaJanelaChamada(
        processo, QRegularExpression(QStringLiteral("^Finalizando Venda$")), 30000);
    ASSERT_FALSE(pagamento.isEmpty()) << "a tela de pagamento não abriu";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), pagamento});
    QThread::msleep(300);
    Digita(valor);
    Tecla(QStringLiteral("Return"));
}

void Digita(const QString &texto)
{
    XDoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
}

void Tecla(const QString &tecla)
{
    XDoTool({QStringLiteral("key"), tecla});
}

QString LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Text for failure messages. For a program that ended: how it ended, its error output, crash
// reports and log. For one still open: its window titles and the stacks of its threads. Error
// output is consumed by reading, so a second call shows only what came since.
std::string ComoEsta(QProcess &processo, const QString &pastaPrograma)
{
    // The state of a child is only brought up to date by waiting on it.
    processo.waitForFinished(1000);
    if (processo.state() == QProcess::NotRunning) {
        std::string texto =
            processo.exitStatus() == QProcess::CrashExit
                ? "o programa caiu (sinal): "
                : "o programa terminou, código " + std::to_string(processo.exitCode()) + ": ";
        texto += processo.readAllStandardError().toStdString();
        const QDir pasta(pastaPrograma);
        for (const QString &nome : pasta.entryList(
                 {QStringLiteral("RelatorioFalha-*.txt"), QStringLiteral("log.txt")}, QDir::Files))
            texto += "\n--- " + nome.toStdString() + "\n"
                     + LeArquivo(pasta.filePath(nome)).toStdString();
        return texto;
    }
    QStringList titulos;
    for (const QString &janela : JanelasVisiveis(processo.processId()))
        titulos << QLatin1Char('"') + NomeJanela(janela) + QLatin1Char('"');
    std::string texto = "o programa segue aberto; janelas visíveis: ["
                        + titulos.join(QStringLiteral(", ")).toStdString() + "]\n"
                        + processo.readAllStandardError().toStdString();
    // Attaching halts the program while gdb reads the stacks; with -batch gdb then detaches and
    // ends, and the program carries on.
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

// The reader program prints a JSON array of rows: [[1,"A"],[2,"B"]] becomes two lists of two
// values. No rows and a failed query both give an empty list, but a failure is also recorded
// against the test, which keeps running.
QList<QVariantList> Linhas(const QString &banco, const QString &sql)
{
    QProcess consulta;
    // The client library's own leaks would fail the reader at its end.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Appended after the inherited options, because the last setting wins; the colon separates
    // options and does no harm when there were none before it.
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"), ambiente.value(QStringLiteral("ASAN_OPTIONS"))
                                                        + QStringLiteral(":detect_leaks=0"));
    consulta.setProcessEnvironment(ambiente);
    consulta.start(QStringLiteral(PDV_CONSULTA_BANCO), {banco, sql});
    if (!consulta.waitForFinished(60000) || consulta.exitStatus() != QProcess::NormalExit
        || consulta.exitCode() != 0) {
        consulta.kill();
        ADD_FAILURE() << "consulta ao banco falhou: " << sql.toStdString() << "\n"
                      << consulta.readAllStandardError().toStdString();
        return {};
    }
    QList<QVariantList> linhas;
    for (const QJsonValue &linha :
         QJsonDocument::fromJson(consulta.readAllStandardOutput()).array())
        linhas << linha.toArray().toVariantList();
    return linhas;
}

// Check for an empty list before indexing: it is what a query without rows gives.
QVariantList PrimeiraLinha(const QString &banco, const QString &sql)
{
    const QList<QVariantList> linhas = Linhas(banco, sql);
    return linhas.isEmpty() ? QVariantList() : linhas.first();
}

void ProgramaE2E::SetUp()
{
    if (TTela::Display().isEmpty())
        GTEST_SKIP() << "sem DISPLAY e sem Xvfb";
    ASSERT_TRUE(m_raiz.isValid());
    for (const char *pasta : {"programa", "outra", "run", "tmp"})
        ASSERT_TRUE(QDir(m_raiz.path()).mkpath(QString::fromLatin1(pasta)));
    // These flags make mode 0700, which the XDG rules ask of a runtime directory.
    QFile::setPermissions(Caminho(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString ProgramaE2E::Caminho(const QString &nome) const
{
    return QDir(m_raiz.path()).filePath(nome);
}

// The INI is written beside the database, so `banco` must lie in the program folder for the
// program to find it. `ini` is added after the connection text.
void ProgramaE2E::PreparaLojaDemo(const QString &banco, const QString &ini)
{
    CopiaBancoTeste(banco, true);
    QFile arquivo(QFileInfo(banco).dir().filePath(QStringLiteral("String_Conexao.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write((IniEmbarcado(banco) + ini).toUtf8());
}

void ProgramaE2E::Inicia(QProcess &processo, const QString &pastaPrograma, const QString &pastaSAT)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Either variable could take the program off the X display, where xdotool would not find its
    // windows; QT_QPA_PLATFORM=offscreen, for example, creates no X windows at all.
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    ambiente.insert(QStringLiteral("DISPLAY"), TTela::Display());
    ambiente.insert(QStringLiteral("PDV_PASTA"), pastaPrograma);
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), Caminho(QStringLiteral("run")));
    ambiente.insert(QStringLiteral("TMPDIR"), Caminho(QStringLiteral("tmp")));
    if (pastaSAT.isEmpty())
        ambiente.remove(QStringLiteral("PDV_SAT_EMULADOR_PASTA"));
    else
        ambiente.insert(QStringLiteral("PDV_SAT_EMULADOR_PASTA"), pastaSAT);
    // A test display has no session bus; without an address, the D-Bus client
    // tries to start one through X and leaks a buffer the leak checker reports.
    if (ambiente.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
        ambiente.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    processo.setProcessEnvironment(ambiente);
    // Keeps error output apart, since ComoEsta reads it by itself.
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.start(QStringLiteral(PDV_EXECUTAVEL), {});
    ASSERT_TRUE(processo.waitForStarted(10000)) << processo.errorString().toStdString();
}

void ProgramaE2E::PreparaPrograma(TCaixaAberto &c, const TPreparo &preparo)
{
    c.programa = Caminho(QStringLiteral("programa"));
    c.banco = QDir(c.programa).filePath(QStringLiteral("PDV.FDB"));
    // A fatal failure inside a helper leaves only that helper. The wrapper makes it leave this
    // method too, so later steps do not work on a half-prepared folder.
    ASSERT_NO_FATAL_FAILURE(PreparaLojaDemo(c.banco, preparo.ini));
    // Without the tax table the main menu keeps the till closed.
    ASSERT_TRUE(
        QFile::copy(QDir::cleanPath(QStringLiteral(PDV_FIXTURES "/../../db/demo/TabelaIBPT.csv")),
                    QDir(c.programa).filePath(QStringLiteral("TabelaIBPT.csv"))));
    if (preparo.emuladorSAT) {
        // The demo's SAT row names the library relative to the program folder.
        ASSERT_TRUE(QFile::link(QStringLiteral(PDV_SAT_EMULADOR),
                                QDir(c.programa).filePath(QStringLiteral("libsatemulador.so"))));
        // Without the emulator this method leaves pastaSAT alone; when it is empty, Inicia removes
        // the variable from the program's environment.
        c.pastaSAT = Caminho(QStringLiteral("sat"));
        ASSERT_TRUE(QDir().mkpath(c.pastaSAT));
        if (!preparo.configSAT.isEmpty()) {
            QFile config(QDir(c.pastaSAT).filePath(QStringLiteral("config.ini")));
            ASSERT_TRUE(config.open(QIODevice::WriteOnly));
            config.write(preparo.configSAT.toUtf8());
        }
    }
    // Through isql: an embedded engine in this process would keep the file from
    // the till.
    {
        // The enclosing block closes the file, and so flushes it, before isql reads it.
        QFile script(Caminho(QStringLiteral("tmp/preparo.sql")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The test's SQL comes first and must end its last statement with a semicolon, or the
        // UPDATE would run into it. arg() acts on the literal alone, so a %1 in the test's SQL
        // stays as written. PORTA is pointed at a file in the program folder.
        script.write((preparo.sql
                      + QStringLiteral("UPDATE CONFIG SET PORTA = '%1';\nCOMMIT;\n")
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

// The keys are sent without looking at the form, so their order has to follow its fields.
void ProgramaE2E::DigitaLogin(const QString &login)
{
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), login});
    Digita(QStringLiteral("ADMIN"));
    Tecla(QStringLiteral("Return"));
    Tecla(QStringLiteral("Down"));
    Tecla(QStringLiteral("Return"));
    Digita(QStringLiteral("admin123"));
    Tecla(QStringLiteral("Return"));
}

QString ProgramaE2E::Entra(TProcessoGuardado &pdv, const TCaixaAberto &c)
{
    Inicia(pdv.processo, c.programa, c.pastaSAT);
    const QString login = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("^Login :- PDV$")), 90000);
    // ASSERT macros need a void function, hence EXPECT and an explicit return. A main window that
    // does not appear is not reported here: the empty result is for the caller to check.
    EXPECT_FALSE(login.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    if (login.isEmpty())
        return {};
    DigitaLogin(login);
    return EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("Versão")), 60000);
}

void ProgramaE2E::AbreCaixa(TProcessoGuardado &pdv, TCaixaAberto &c, const TPreparo &preparo)
{
    TPreparo comCaixa = preparo;
    // Put in front, so the test's own SQL runs with the till already opened and sale 999 present,
    // and can build on both or change them.
    comCaixa.sql.prepend(QStringLiteral(
        "EXECUTE PROCEDURE SP_CAIXA(100, '0', 'ABERTURA', 'TESTE', '', 1, 'DINHEIRO');\n"
        "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA) VALUES (999, '9999999', "
        "'001', CURRENT_DATE);\n"));
    ASSERT_NO_FATAL_FAILURE(PreparaPrograma(c, comCaixa));
    ASSERT_NO_FATAL_FAILURE(VaiAoCaixa(pdv, c));
}

void ProgramaE2E::VaiAoCaixa(TProcessoGuardado &pdv, TCaixaAberto &c)
{
    const QString principal = Entra(pdv, c);
    ASSERT_FALSE(principal.isEmpty()) << "o menu principal não abriu";
    QThread::msleep(800);
    TeclaNaJanela(principal, QStringLiteral("F1"));
    c.caixa =
        EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral(" : PDV$")), 30000);
    ASSERT_FALSE(c.caixa.isEmpty()) << "o caixa não abriu";
    // The printer check window comes and goes before the till takes keys.
    QThread::msleep(500);
    // The exact title tells the check window from the till. An empty result means it is gone, or
    // has not appeared yet, which is why the pause above comes first.
    const QRegularExpression verificacao(QStringLiteral("^PDV$"));
    const QDeadlineTimer prazoImpressora(30000);
    while (!prazoImpressora.hasExpired()
           && !EsperaJanelaChamada(pdv.processo, verificacao, 200).isEmpty())
        QThread::msleep(150);
    QThread::msleep(300);
    // The check window may have taken the focus, and Digita and Tecla send their keys to whichever
    // window has it.
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
}
