// The stop at a named function that the kill tests use, on a small program of
// our own: held in the function and killed there, it dies by SIGKILL having
// written what comes before the call and nothing of what comes after; when it
// never gets to the function, the wait says so and nothing is left running.
#include "ParadaNaFuncao.h"
#include "ProcessoGuardado.h"

#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The state letter of /proc/<pid>/stat: 't' for a process stopped by its tracer.
char Estado(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray linha = stat.readAll();
    const qsizetype fim = linha.lastIndexOf(") ");
    return fim < 0 ? '?' : linha.at(fim + 2);
}

// The small program running, gdb attached with the stop at its function.
class ParadaNaFuncaoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        programa.processo.start(QStringLiteral(PDV_CHAMADA_VIGIADA), {});
        ASSERT_TRUE(programa.processo.waitForStarted(10000))
            << programa.processo.errorString().toStdString();
        ASSERT_TRUE(parada.Arma(programa.processo.processId(), QStringLiteral("FuncaoVigiada")))
            << parada.Saida().toStdString();
    }

    // After Mata: the program died by SIGKILL (gdb let go of it) and wrote `saida`.
    void MorreuPorSigkill(const QByteArray &saida)
    {
        ASSERT_TRUE(programa.processo.waitForFinished(10000)) << "o programa segue rodando";
        EXPECT_EQ(programa.processo.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(programa.processo.exitCode(), SIGKILL);
        EXPECT_EQ(programa.processo.readAllStandardOutput(), saida);
    }

    TProcessoGuardado programa;
    TParadaNaFuncao parada; // ended before the program's guard
};

} // namespace

TEST_F(ParadaNaFuncaoTeste, ParaNaFuncaoEOTesteMataOProgramaAli)
{
    programa.processo.write("vai\n");
    ASSERT_TRUE(programa.processo.waitForBytesWritten(5000));
    ASSERT_TRUE(parada.EsperaParada(30000)) << parada.Saida().toStdString();
    // Held there until the test kills it.
    QThread::msleep(300);
    EXPECT_EQ(Estado(programa.processo.processId()), 't');
    EXPECT_TRUE(parada.Mata()) << parada.Saida().toStdString();
    MorreuPorSigkill("ANTES\n");
}

TEST_F(ParadaNaFuncaoTeste, FuncaoNaoAlcancadaNoPrazoNaoDeixaNadaRodando)
{
    // No line: the program waits on its input and never calls the function.
    EXPECT_FALSE(parada.EsperaParada(2000));
    EXPECT_TRUE(parada.Mata()) << parada.Saida().toStdString();
    MorreuPorSigkill("");
}
