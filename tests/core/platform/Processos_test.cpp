/*
 * Tries the process functions on real processes of the machine. KillTask chooses its victims by
 * name alone, so the tests start copies of small programs under names of their own and read from
 * QProcess how each one ended. Ending the caller itself is left to a separate program, since it
 * would take the test run with it.
 */
#include "core/platform/Processos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// A copy of sleep under a name of our own, so nothing else on the machine bears it.
QString CopiaDormir(const QTemporaryDir &pasta, const QString &nome)
{
    const QString destino = pasta.filePath(nome);
    EXPECT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), destino));
    // Adds the owner's right to run the copy and keeps the other permissions.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::ExeOwner);
    return destino;
}

// Takes a new list at each call, so the answer is as of now.
bool Existe(qint64 pid)
{
    for (const TProcesso &p : ListaProcessos())
        if (p.Pid == pid)
            return true;
    return false;
}

} // namespace

TEST(ListaProcessos, AchaOProprioProcesso)
{
    const QVector<TProcesso> lista = ListaProcessos();
    const qint64 eu = QCoreApplication::applicationPid();
    auto it = std::find_if(lista.begin(), lista.end(), [&](const TProcesso &p) { return p.Pid == eu; });
    // Must stop the test on failure, since the next line reads through the iterator.
    ASSERT_NE(it, lista.end());
    EXPECT_EQ(it->NomeExecutavel, NomeExecutavelProprio());
}

TEST(KillTask, NomeQueNinguemTemNaoTerminaNada)
{
    EXPECT_FALSE(KillTask(QStringLiteral("nenhum-processo-tem-este-nome.exe")));
}

TEST(KillTask, TerminaPeloNomeSemDiferenciarMaiusculas)
{
    // Declared before the child, so it is destroyed after it and the folder outlives the process
    // running from it.
    QTemporaryDir pasta;
    const QString exe = CopiaDormir(pasta, QStringLiteral("PDVDORMINDO"));
    QProcess filho;
    // Sleeps for 60 seconds against a wait of 5 below, so an end within the wait cannot be its
    // natural one.
    filho.start(exe, {QStringLiteral("60")});
    ASSERT_TRUE(filho.waitForStarted());
    const qint64 pid = filho.processId();
    ASSERT_TRUE(Existe(pid));

    EXPECT_TRUE(KillTask(QStringLiteral("pdvdormindo")));
    ASSERT_TRUE(filho.waitForFinished(5000));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit); // ended from outside
}

TEST(KillTask, NoProprioNomeEncerraOProgramaComCodigoZero)
{
    // A copy under a name in capitals that no other process bears; it asks for
    // itself in lower case.
    QTemporaryDir pasta;
    const QString exe = pasta.filePath(QStringLiteral("PDVMATARASI"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PDV_MATAR_A_SI), exe));
    QProcess filho;
    filho.start(exe, {});
    ASSERT_TRUE(filho.waitForFinished(30000));
    // Unlike the killed child above, this one must leave by a normal exit, not by a signal.
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 0);
}

TEST(NomeComputador, NoMaximoQuinzeCaracteres)
{
    const QString nome = NomeComputador();
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_LE(nome.size(), 15);
}
