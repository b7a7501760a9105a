/*
 * Tests TClienteFTP by running it against an FTP-over-TLS server that the fixture starts on
 * loopback, then checking both the downloaded bytes and the commands the server recorded. The
 * fixture puts a known file on the server and reserves a local path in a temporary folder. A test
 * sets the configuration first, then connects, then downloads. GoogleTest builds a new fixture for
 * each test, so the command log and the folder start fresh.
 */
#include "ErroDe.h"
#include "ServidorFTPTeste.h"
#include "core/net/ClienteFTP.h"
#include "devices/base/Erro.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Every byte value, CR/LF included, so that a text-mode transfer would show.
QByteArray Conteudo(int tamanho)
{
    // The multiplication wraps modulo 2^32, so the sequence is the same on every run and a failure
    // can be reproduced. The top byte of the state becomes the content: from 12345 the first state
    // is 3554416254, and shifted right by 24 it gives 211 (0xD3).
    QByteArray dados(tamanho, '\0');
    quint32 x = 12345;
    for (char &c : dados) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    return dados;
}

QByteArray Le(const QString &caminho)
{
    // A file that can't be opened yields a marker instead of an empty array, so a missing file is
    // never mistaken for an empty one.
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Compared without printing hundreds of kilobytes on a failure.
::testing::AssertionResult MesmosBytes(const QByteArray &obtido, const QByteArray &esperado)
{
    if (obtido == esperado)
        return ::testing::AssertionSuccess();
    // The index stops at the first difference or at the end of the shorter array. A correct but
    // cut download of 100000 bytes is therefore reported as different from byte 100000 on.
    qsizetype i = 0;
    while (i < obtido.size() && i < esperado.size() && obtido[i] == esperado[i])
        ++i;
    return ::testing::AssertionFailure() << obtido.size() << " bytes em vez de " << esperado.size()
                                         << ", diferentes a partir do byte " << i;
}

void Grava(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    // ASSERT_TRUE returns from this helper only, and the calling test goes on. Truncate matters
    // because the same path is rewritten with contents of different sizes.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

const QString kRemoto = QStringLiteral("/pasta com espaço/tabela ação.csv");

class ClienteFTPTest : public ::testing::Test
{
protected:
    // The limit is handed to the server before the body runs. With the default the downloads run
    // to their end; ClienteFTPParadaTest passes a byte count to get a transfer that stalls.
    explicit ClienteFTPTest(qint64 pararApos = -1) : servidor(pararApos)
    {
        servidor.CriaArquivo(kRemoto, dados);
        local = pastaLocal.filePath(QStringLiteral("baixado.csv"));
    }

    void Conecta(TConfigFTP config)
    {
        cliente.Configurar(config);
        cliente.Conectar();
    }

    // 300 KiB is 307200 bytes, well above the 65536 at which the stalling fixture stops. Members
    // are destroyed in reverse order, so the client goes before the server it may still be
    // connected to.
    QByteArray dados = Conteudo(300 * 1024);
    TServidorFTPTeste servidor;
    QTemporaryDir pastaLocal;
    QString local;
    TClienteFTP cliente;
};

} // namespace

TEST_F(ClienteFTPTest, EntraPorTLSEReconectaSaindoAntes)
{
    Conecta(servidor.Config());
    EXPECT_TRUE(cliente.Conectado());
    // Connecting again without Desconectar must first leave the open session. That accounts for
    // the two QUITs expected below: one from this call, one from the explicit Desconectar.
    Conecta(servidor.Config());
    EXPECT_TRUE(cliente.Conectado());
    cliente.Desconectar();
    EXPECT_FALSE(cliente.Conectado());

    const QStringList comandos = servidor.Comandos();
    // Stops here when the log is too short, since first() on an empty list is not allowed.
    ASSERT_GE(comandos.size(), 4);
    EXPECT_EQ(comandos.first().toStdString(), "AUTH TLS"); // before anything else
    EXPECT_EQ(comandos.count(QStringLiteral("USER loja")), 2);
    EXPECT_TRUE(comandos.contains(QStringLiteral("PROT P")));
    EXPECT_EQ(comandos.count(QStringLiteral("QUIT")), 2);
    // The first QUIT has to come before the second login; the counts alone would not show that
    // order.
    EXPECT_LT(comandos.indexOf(QStringLiteral("QUIT")),
              comandos.lastIndexOf(QStringLiteral("USER loja")));
}

TEST_F(ClienteFTPTest, SenhaErradaTrazARespostaDoServidorSemAsCredenciais)
{
    TConfigFTP config = servidor.Config();
    config.Senha = QStringLiteral("errada-123");
    const QString erro = ErroDe([&] { Conecta(config); });
    // The server's reply code and the host must reach the user, while the password that was tried
    // must not.
    EXPECT_TRUE(erro.contains(QStringLiteral("530"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("127.0.0.1"))) << erro.toStdString();
    EXPECT_FALSE(erro.contains(QStringLiteral("errada-123"))) << erro.toStdString();
    EXPECT_FALSE(cliente.Conectado());
}

TEST_F(ClienteFTPTest, SemServidorQueRespondaFalhaDentroDoPrazo)
{
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    // Listening and closing again gives a port number that was free a moment ago, so a connection
    // to it is refused.
    const int portaFechada = livre.serverPort();
    livre.close();
    // Accepts (the system completes the handshake) but never greets.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));

    for (int porta : {portaFechada, int(mudo.serverPort())}) {
        SCOPED_TRACE(porta);
        TConfigFTP config = servidor.Config();
        config.Porta = porta;
        config.TempoLimiteConexaoMs = 500;
        QElapsedTimer relogio;
        relogio.start();
        const QString erro = ErroDe([&] { Conecta(config); });
        EXPECT_TRUE(erro.contains(QStringLiteral("Não foi possível conectar")))
            << erro.toStdString();
        // Ten times the 500 ms limit, which leaves room for a slow machine and still catches a
        // client that ignores the limit.
        EXPECT_LT(relogio.elapsed(), 5000);
        EXPECT_FALSE(cliente.Conectado());
    }
}

TEST_F(ClienteFTPTest, CertificadoNaoConfiavelOuDeOutroNomeERecusadoAntesDoLogin)
{
    TConfigFTP semCA = servidor.Config();
    semCA.ArquivoCA.clear(); // the system's certificates do not know the server's
    TConfigFTP outroNome = servidor.Config();
    outroNome.Host = QStringLiteral("localhost"); // the certificate names 127.0.0.1 only

    for (const TConfigFTP &config : {semCA, outroNome}) {
        SCOPED_TRACE(config.Host.toStdString());
        const QString erro = ErroDe([&] { Conecta(config); });
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_FALSE(cliente.Conectado());
    }
    // Checked once after the loop, because both attempts use the same server and its log covers
    // them together.
    EXPECT_FALSE(servidor.Comandos().contains(QStringLiteral("USER loja")));
}

TEST_F(ClienteFTPTest, BaixaEmBinarioPeloCaminhoComEspacosEAcentos)
{
    Conecta(servidor.Config());
    cliente.Baixar(kRemoto, local);
    EXPECT_TRUE(MesmosBytes(Le(local), dados));
    const QStringList comandos = servidor.Comandos();
    EXPECT_TRUE(comandos.contains(QStringLiteral("TYPE I")));
    EXPECT_TRUE(comandos.contains(QStringLiteral("RETR ") + kRemoto));
    // With no local file there is nothing to resume, so no restart offset may be sent.
    EXPECT_TRUE(comandos.filter(QStringLiteral("REST")).isEmpty());
}

TEST_F(ClienteFTPTest, ArquivoLocalExistenteERetomadoIgnoradoOuRefeito)
{
    struct Caso
    {
        const char *nome;
        QByteArray local;
        const char *rest; // expected REST command; empty: none
        bool baixa;       // whether a RETR is expected
    };
    // The server's file has 307200 bytes. A local file of 100000 resumes at that offset, one of
    // equal size needs no transfer, and one of 307205 can't be a partial copy, so it is fetched
    // again from the start.
    const Caso casos[] = {
        {"parte do arquivo", dados.left(100000), "REST 100000", true},
        {"arquivo inteiro", dados, "", false},
        {"maior que o do servidor", dados + "sobra", "", true},
    };
    Conecta(servidor.Config());
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The connection and its log are shared by the cases. Remembering the length lets mid()
        // look at this case's commands alone.
        const int antes = servidor.Comandos().size();
        Grava(local, caso.local);
        cliente.Baixar(kRemoto, local);
        EXPECT_TRUE(MesmosBytes(Le(local), dados));
        const QStringList comandos = servidor.Comandos().mid(antes);
        const QStringList rest = comandos.filter(QStringLiteral("REST"));
        EXPECT_EQ(rest.join(u',').toStdString(), caso.rest);
        EXPECT_EQ(comandos.contains(QStringLiteral("RETR ") + kRemoto), caso.baixa);
    }
}

TEST_F(ClienteFTPTest, ArquivoAusenteNoServidorNaoCriaArquivoLocal)
{
    Conecta(servidor.Config());
    const QString erro = ErroDe([&] { cliente.Baixar(QStringLiteral("/nao/existe.csv"), local); });
    EXPECT_TRUE(erro.contains(QStringLiteral("/nao/existe.csv"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("550"))) << erro.toStdString();
    // A refused download must not leave an empty file behind, which a later run could take for a
    // partial one.
    EXPECT_FALSE(QFile::exists(local));
}

TEST_F(ClienteFTPTest, BaixarSemConexaoFalha)
{
    cliente.Configurar(servidor.Config());
    // Baixar does not connect by itself here, even though the configuration is complete; the empty
    // log proves that the server was not reached.
    EXPECT_THROW(cliente.Baixar(kRemoto, local), EErro);
    EXPECT_TRUE(servidor.Comandos().isEmpty());
}

namespace {

class ClienteFTPParadaTest : public ClienteFTPTest
{
protected:
    ClienteFTPParadaTest() : ClienteFTPTest(64 * 1024) {}
};

} // namespace

TEST_F(ClienteFTPParadaTest, TransferenciaParadaFalhaEAProximaRetomaDeOndeParou)
{
    TConfigFTP config = servidor.Config();
    // One second without progress ends the transfer, which keeps the test short.
    config.TempoLimiteParadaS = 1;
    Conecta(config);
    EXPECT_THROW(cliente.Baixar(kRemoto, local), EErro);
    const QByteArray parte = Le(local);
    // The exact length on disk is not fixed, only that it lies strictly between nothing and the
    // whole file. The resume offset below is taken from it.
    ASSERT_GT(parte.size(), 0);
    ASSERT_LT(parte.size(), dados.size());
    EXPECT_TRUE(MesmosBytes(parte, dados.left(parte.size())));

    // Called without another Conecta: the client has to recover from the failed transfer on its
    // own and ask only for the rest.
    cliente.Baixar(kRemoto, local);
    EXPECT_TRUE(MesmosBytes(Le(local), dados));
    EXPECT_TRUE(servidor.Comandos().contains(QStringLiteral("REST %1").arg(parte.size())));
}
