#include "ui/app/InstanciaUnica.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QEventLoop>
#include <QSysInfo>
#include <QTimer>
#include <QUuid>
#include <future>
#include <gtest/gtest.h>

namespace {

// A name of its own per test, so tests never meet each other's lock or socket.
QString NomeUnico()
{
    return QStringLiteral("PDVTeste-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// Runs the event loop until `objeto` emits `sinal` or `ms` pass; how many times it emitted.
template <typename Sinal>
int EsperaSinal(const typename QtPrivate::FunctionPointer<Sinal>::Object *objeto, Sinal sinal, int ms)
{
    int vezes = 0;
    QEventLoop laco;
    const auto conexao = QObject::connect(objeto, sinal, &laco, [&] {
        ++vezes;
        laco.quit();
    });
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
    QObject::disconnect(conexao);
    return vezes;
}

} // namespace

TEST(InstanciaUnica, SegundaCopiaNaoPegaATrava)
{
    const QString nome = NomeUnico();
    TInstanciaUnica primeira(nome);
    ASSERT_TRUE(primeira.Adquirir());
    EXPECT_TRUE(QFile::exists(primeira.ArquivoTrava()));
    EXPECT_EQ(primeira.NomeServidor(), nome + QLatin1Char('-') + NomeUsuarioSistema());

    TInstanciaUnica segunda(nome);
    EXPECT_FALSE(segunda.Adquirir());
    EXPECT_FALSE(segunda.Adquirida());

    // A lock held for a long time is not stale while its holder lives.
    QFile trava(primeira.ArquivoTrava());
    ASSERT_TRUE(trava.open(QIODevice::ReadWrite));
    ASSERT_TRUE(trava.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime));
    trava.close();
    EXPECT_FALSE(TInstanciaUnica(nome).Adquirir());
}

TEST(InstanciaUnica, TravaLiberadaAoTerminar)
{
    const QString nome = NomeUnico();
    QString arquivo;
    {
        TInstanciaUnica primeira(nome);
        ASSERT_TRUE(primeira.Adquirir());
        arquivo = primeira.ArquivoTrava();
    }
    EXPECT_FALSE(QFile::exists(arquivo));
    TInstanciaUnica depois(nome);
    EXPECT_TRUE(depois.Adquirir());
}

TEST(InstanciaUnica, TravaDeCopiaQueCaiuNaoImpedeONovoInicio)
{
    // The pid of a process that has ended.
    QProcess filho;
    filho.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(filho.waitForStarted());
    const qint64 morto = filho.processId();
    ASSERT_TRUE(filho.waitForFinished());

    const QString nome = NomeUnico();
    TInstanciaUnica nova(nome);
    // What QLockFile writes: pid, application name, host name.
    QFile trava(nova.ArquivoTrava());
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.write(QByteArray::number(morto) + "\npdv\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    trava.close();
    // The socket file of the crashed copy is still there too.
    QFile socket(QDir(QDir::tempPath()).filePath(nova.NomeServidor()));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    ASSERT_TRUE(nova.Adquirir());
    // And it listens: a later copy's request reaches it.
    auto resposta = std::async(std::launch::async, [nome] {
        return TInstanciaUnica(nome).PedirParaVirAFrente(10000);
    });
    EXPECT_EQ(EsperaSinal(&nova, &TInstanciaUnica::PedidoParaVirAFrente, 10000), 1);
    EXPECT_TRUE(resposta.get());
}

TEST(InstanciaUnica, PedidoSemCopiaEmExecucaoNaoEAtendido)
{
    TInstanciaUnica sozinha(NomeUnico());
    EXPECT_FALSE(sozinha.PedirParaVirAFrente(500));
}
