// The receipt printer through real ports: a file, a TCP listener on 127.0.0.1, a
// serial pty pair made with socat, and the spooler program.
#include "LeitorEscPos.h"
#include "devices/posprinter/TImpressoraPOS.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Ends with the partial cut so that a reader can tell a whole job from a truncated one, and
// carries accented text so that a wrong code page shows up as well.
const QStringList kRelatorio = {
    QStringLiteral("</linha_simples>"),
    QStringLiteral("</ce><n>RELATÓRIO GERENCIAL</n>"),
    QStringLiteral("</ce>SANGRIA"),
    QStringLiteral("</ae>Responsável: MARIA"),
    QStringLiteral("</linha_simples>"),
    QStringLiteral("</corte_parcial>"),
};

// Decodes the bytes back to text instead of comparing raw commands. The rules are 48 wide because
// Prepara leaves the column count at its default. The cut prints no line, so it is checked as the
// last event.
void ConfereRelatorio(const QByteArray &bytes)
{
    TLeitorEscPos l;
    l.Ler(bytes);
    EXPECT_EQ(l.Textos(), (QStringList{QString(48, '-'), "RELATÓRIO GERENCIAL", "SANGRIA",
                                       "Responsável: MARIA", QString(48, '-')}));
    // Guards last() against an empty list. In a helper, a failed ASSERT returns from the helper
    // alone, and the calling test goes on.
    ASSERT_FALSE(l.eventos.isEmpty());
    EXPECT_EQ(l.eventos.last(), "corte parcial");
}

// The member pointer lets one helper run either Ativar or ImprimirBuffer. When nothing is thrown
// it returns a marker text, so the comparison in the test fails with something readable.
// Exceptions of other types pass through.
QString Erro(TImpressoraPOS &imp, void (TImpressoraPOS::*acao)())
{
    try {
        (imp.*acao)();
    } catch (const EImpressoraPOS &e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem erro)");
}

// Model 1 selects ESC/POS. The component must be inactive here, because SetPorta throws while it
// is active.
void Prepara(TImpressoraPOS &imp, const QString &porta)
{
    imp.SetModelo(1);
    imp.SetPorta(porta);
    imp.TempoLimite = 2000;
    // A file or a silent listener answers no status request, so the wait is kept short. A test
    // whose printer does answer raises it.
    imp.TempoLimiteStatus = 100;
}

} // namespace

TEST(PortaImpressora, ArquivoRecebeCadaTrabalhoEmSequencia)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("cupom.prn");
    TImpressoraPOS imp;
    Prepara(imp, caminho);
    imp.Ativar();
    imp.Buffer = kRelatorio;
    imp.ImprimirBuffer();
    EXPECT_TRUE(imp.Buffer.isEmpty());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray primeiro = f.readAll();
    ConfereRelatorio(primeiro);
    // QFile refuses to open twice, and reopening puts the read position back at the start, so the
    // next readAll sees both jobs.
    f.close();

    imp.ImprimirLinha("segunda");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray tudo = f.readAll();
    // The second job must be appended: the file still begins with the exact bytes of the first one
    // and ends with the new line.
    EXPECT_TRUE(tudo.startsWith(primeiro));
    EXPECT_TRUE(tudo.endsWith("segunda\n"));
}

// The two paths fail at different moments: the missing device is refused by Ativar, while the
// ordinary file path activates and fails when the job is printed.
TEST(PortaImpressora, DispositivoOuPastaAusenteDaErroClaroEGuardaOBuffer)
{
    TImpressoraPOS imp;
    Prepara(imp, "/dev/usb/lp9");
    EXPECT_EQ(Erro(imp, &TImpressoraPOS::Ativar), "Porta da impressora não encontrada: /dev/usb/lp9");
    EXPECT_FALSE(imp.Ativo());

    Prepara(imp, "/nao/existe/cupom.prn");
    imp.Ativar();
    imp.Buffer = kRelatorio;
    EXPECT_TRUE(Erro(imp, &TImpressoraPOS::ImprimirBuffer)
                    .startsWith("Não foi possível abrir a porta da impressora /nao/existe/cupom.prn: "));
    // The job stays in the buffer after the failure, so the caller can print it again.
    EXPECT_EQ(imp.Buffer, kRelatorio);
}

TEST(PortaImpressora, TcpEntregaOTrabalhoAoOuvinte)
{
    QTcpServer servidor;
    // Port 0 lets the system pick a free port, which serverPort() then reports.
    ASSERT_TRUE(servidor.listen(QHostAddress::LocalHost, 0));
    TImpressoraPOS imp;
    Prepara(imp, QStringLiteral("TCP:127.0.0.1:%1").arg(servidor.serverPort()));
    imp.Ativar();
    imp.Buffer = kRelatorio;
    // The connection waits in the listen queue; the job goes into the socket's buffer.
    imp.ImprimirBuffer();
    EXPECT_TRUE(imp.Buffer.isEmpty());
    ASSERT_TRUE(servidor.waitForNewConnection(2000));
    QTcpSocket *s = servidor.nextPendingConnection();
    QByteArray recebido;
    // Ends when the sender disconnects or a second passes without data. The read after the loop
    // picks up bytes that arrived together with the disconnection.
    while (s->state() == QAbstractSocket::ConnectedState && s->waitForReadyRead(1000))
        recebido += s->readAll();
    recebido += s->readAll();
    // The status request went first; nobody answered, so the job followed.
    EXPECT_TRUE(recebido.startsWith("\x10\x04\x01"));
    ConfereRelatorio(recebido);
}

TEST(PortaImpressora, TcpComImpressoraOfflineNaoImprime)
{
    std::promise<quint16> porta;
    std::future<quint16> portaPronta = porta.get_future();
    std::promise<QByteArray> recebido;
    std::future<QByteArray> fim = recebido.get_future();
    // A printer that answers every DLE EOT: offline.
    std::thread impressora([&] {
        // The server lives inside the thread that serves it, because the main thread blocks in
        // ImprimirBuffer while it waits for the replies, and Qt sockets belong to the thread that
        // created them.
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        // Published after listen(), so portaPronta.get() holds the main thread back until the port
        // accepts connections.
        porta.set_value(servidor.serverPort());
        QByteArray tudo;
        if (servidor.waitForNewConnection(5000)) {
            QTcpSocket *s = servidor.nextPendingConnection();
            while (s->waitForReadyRead(2000)) {
                const QByteArray d = s->readAll();
                tudo += d;
                // The bound keeps d[i + 2], the number of the status request, inside the block
                // just read.
                for (int i = 0; i + 2 < d.size(); ++i)
                    if (d[i] == 0x10 && d[i + 1] == 0x04) {
                        // 0x12 is the idle reply. 0x1A is the same byte with bit 0x08 added, which
                        // in the reply to request 1 means offline.
                        s->write(d[i + 2] == 1 ? QByteArray("\x1A") : QByteArray("\x12"));
                        s->waitForBytesWritten(1000);
                    }
            }
        }
        recebido.set_value(tudo);
    });
    TImpressoraPOS imp;
    Prepara(imp, QStringLiteral("TCP:127.0.0.1:%1").arg(portaPronta.get()));
    // Raised from the short value in Prepara so that a slowly scheduled thread is not mistaken for
    // a printer that does not answer.
    imp.TempoLimiteStatus = 2000;
    imp.Ativar();
    imp.Buffer = kRelatorio;
    EXPECT_EQ(Erro(imp, &TImpressoraPOS::ImprimirBuffer), "Impressora desligada ou fora de linha (offline).");
    EXPECT_EQ(imp.Buffer, kRelatorio);
    impressora.join();
    // Exactly the three status requests, 1, 2 and 4, reached the printer. One byte of the report
    // after them would break the equality.
    EXPECT_EQ(fim.get(), QByteArray("\x10\x04\x01\x10\x04\x02\x10\x04\x04"));
}

TEST(PortaImpressora, TcpRecusadoDaErroClaroEGuardaOBuffer)
{
    // The inner block obtains a port number that was free a moment ago. Destroying the server at
    // its end closes the listener, so a connection to that port is refused.
    quint16 livre = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        livre = s.serverPort();
    }
    TImpressoraPOS imp;
    const QString nome = QStringLiteral("TCP:127.0.0.1:%1").arg(livre);
    Prepara(imp, nome);
    imp.Ativar();
    imp.Buffer = kRelatorio;
    EXPECT_EQ(Erro(imp, &TImpressoraPOS::ImprimirBuffer),
              QStringLiteral("Não foi possível conectar à impressora %1: conexão recusada").arg(nome));
    EXPECT_EQ(imp.Buffer, kRelatorio);
    // Ativar succeeds with nobody listening, and the refused connection does not deactivate the
    // component, so a retry needs no new Ativar.
    EXPECT_TRUE(imp.Ativo());
}

TEST(PortaImpressora, SerialEmParDePtysDoSocat)
{
    if (QStandardPaths::findExecutable("socat").isEmpty())
        GTEST_SKIP() << "socat não instalado";
    QProcess socat;
    socat.setReadChannel(QProcess::StandardError); // socat reports its ptys there
    socat.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
    ASSERT_TRUE(socat.waitForStarted(3000));
    QStringList ptys;
    QByteArray log;
    QElapsedTimer t;
    t.start();
    static const QRegularExpression re("PTY is (\\S+)");
    while (ptys.size() < 2 && t.elapsed() < 5000 && socat.waitForReadyRead(500)) {
        log += socat.readAllStandardError();
        // The expression runs again over the whole log, so the earlier matches must go. With one
        // name in the first read and both after the second, the list would otherwise hold three.
        ptys.clear();
        for (auto it = re.globalMatch(QString::fromLocal8Bit(log)); it.hasNext();)
            ptys << it.next().captured(1);
    }
    ASSERT_EQ(ptys.size(), 2) << log.toStdString();
    // Wait until socat relays (its "starting data transfer loop").
    while (!log.contains("starting data transfer loop") && socat.waitForReadyRead(500))
        log += socat.readAllStandardError();

    QSerialPort outra;
    outra.setPortName(ptys[1]);
    ASSERT_TRUE(outra.open(QIODevice::ReadOnly)) << outra.errorString().toStdString();

    TImpressoraPOS imp;
    Prepara(imp, ptys[0]);
    imp.Serial.Velocidade = 115200;
    imp.Ativar();
    // A path under /dev/pts must be taken for a serial port, not for a plain file.
    ASSERT_TRUE(dynamic_cast<TPortaSerial *>(imp.PortaAtual()));
    imp.Buffer = kRelatorio;
    imp.ImprimirBuffer();
    EXPECT_TRUE(imp.Buffer.isEmpty());

    QByteArray recebido;
    t.restart();
    // The bytes arrive in pieces, so reading goes on until the cut command that ends the job, or
    // five seconds. The explicit length 4 keeps the final zero byte, which a plain C string would
    // lose.
    while (!recebido.endsWith(QByteArray("\x1D" "VB\x00", 4)) && t.elapsed() < 5000) {
        outra.waitForReadyRead(200);
        recebido += outra.readAll();
    }
    ConfereRelatorio(recebido);
    outra.close();
    socat.kill();
    socat.waitForFinished(2000);

    // A serial device that is not there.
    imp.Desativar();
    imp.SetPorta("/dev/ttyUSB97");
    EXPECT_EQ(Erro(imp, &TImpressoraPOS::Ativar),
              "Porta serial da impressora não encontrada: /dev/ttyUSB97 (/dev/ttyUSB97)");
}

TEST(PortaImpressora, SpoolerRaw)
{
    TImpressoraPOS imp;
    Prepara(imp, "RAW:Caixa 1");
    // The error for a missing spooler can be provoked just on a machine without lp. The rest of
    // the test runs either way.
    if (QStandardPaths::findExecutable("lp").isEmpty()) {
        EXPECT_TRUE(Erro(imp, &TImpressoraPOS::Ativar).startsWith("spooler não disponível"));
        EXPECT_FALSE(imp.Ativo());
    }

    // The job through a stand-in for lp that keeps its arguments and its input,
    // then one that refuses the job.
    QTemporaryDir dir;
    for (bool aceita : {true, false}) {
        const QString programa = dir.filePath(aceita ? "lp-ok" : "lp-recusa");
        QFile f(programa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aceita ? QStringLiteral("#!/bin/sh\necho \"$@\" > '%1/args'\ncat > '%1/job'\n")
                             .arg(dir.path()).toUtf8()
                       : QByteArray("#!/bin/sh\ncat > /dev/null\necho 'lp: impressora inexistente' >&2\nexit 1\n"));
        // Closing flushes the script and also allows it to run: Linux refuses to execute a file
        // that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        imp.Desativar();
        // Ativar asks this factory for the port, so it is replaced while the component is
        // inactive. The program path is captured by value because the lambda outlives this pass of
        // the loop.
        imp.FabricaPorta = [programa](const QString &porta) {
            // Drops the "RAW:" prefix: "RAW:Caixa 1" becomes the queue name "Caixa 1".
            auto p = std::make_unique<TPortaSpooler>(porta.mid(4));
            p->Programa = programa;
            return p;
        };
        imp.Ativar();
        imp.Buffer = kRelatorio;
        if (aceita) {
            imp.ImprimirBuffer();
            QFile args(dir.filePath("args")), job(dir.filePath("job"));
            ASSERT_TRUE(args.open(QIODevice::ReadOnly));
            ASSERT_TRUE(job.open(QIODevice::ReadOnly));
            // echo joins its arguments with blanks, so the queue name shows here without quotes.
            EXPECT_EQ(args.readAll(), "-d Caixa 1 -o raw\n");
            ConfereRelatorio(job.readAll());
            EXPECT_TRUE(imp.Buffer.isEmpty());
        } else {
            // The nonzero exit code marks the refusal, and what the program wrote to its error
            // output becomes the end of the message.
            EXPECT_EQ(Erro(imp, &TImpressoraPOS::ImprimirBuffer),
                      "O spooler recusou o trabalho para a impressora Caixa 1: lp: impressora inexistente");
            EXPECT_EQ(imp.Buffer, kRelatorio);
        }
    }
}
