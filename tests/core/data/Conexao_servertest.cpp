// The same connection code against the Firebird server that ./pdv test starts on
// loopback (host, user and password come from the environment it sets).
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/platform/Processos.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Connection data for the test server, read from the environment when the fixture object is built.
// Host and password have no default, and an empty host is what makes SetUp skip the test.
struct TServidor
{
    QString host = qEnvironmentVariable("PDV_TESTE_FB_HOST");
    QString usuario = qEnvironmentVariable("PDV_TESTE_FB_USUARIO", QStringLiteral("SYSDBA"));
    QString senha = qEnvironmentVariable("PDV_TESTE_FB_SENHA");
    QString pasta = qEnvironmentVariable("PDV_TESTE_FB_PASTA", QDir::tempPath());
};

class ServidorTest : public ::testing::Test
{
protected:
    TServidor servidor;
    QString arquivo;

    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, with
        // no database created.
        if (servidor.host.isEmpty())
            GTEST_SKIP() << "sem servidor Firebird de teste (./pdv test o inicia)";
        // The random UUID gives every test a database of its own, so a file left behind by one run
        // cannot clash with the next.
        arquivo = QDir(servidor.pasta).filePath(QStringLiteral("pdv-%1.fdb")
                                                    .arg(QUuid::createUuid().toString(QUuid::Id128)));
        CriarArquivoBanco(arquivo, servidor.usuario, servidor.senha, servidor.host);
        const QString nome = QStringLiteral("esquema-servidor");
        {
            // The inner block makes the handle go out of scope before removeDatabase; Qt warns
            // that a connection is still in use if a QSqlDatabase copy is alive then. The
            // connection has its own name, so it does not replace the default one.
            QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
            banco.setHostName(servidor.host);
            banco.setDatabaseName(arquivo);
            banco.setUserName(servidor.usuario);
            banco.setPassword(servidor.senha);
            // The scripts hold accented text, so the connection character set must match the UTF-8
            // that is sent.
            banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            ASSERT_TRUE(banco.open()) << banco.lastError().text().toStdString();
            ExecutarScript(banco, ScriptEsquema());
            ExecutarScript(banco, ScriptDemo());
        }
        QSqlDatabase::removeDatabase(nome);
    }

    void TearDown() override
    {
        QFile::remove(arquivo); // as root; the server's own user owns the file otherwise
    }

    // Password and port are arguments so that a test can spoil one of them. Port 0 is what the
    // successful test uses, so it must keep meaning "no particular port".
    QString Ini(const QString &senha, int porta = 0) const
    {
        // The last call fills %3, %4 and %5 in one pass, so a percent sign inside the password is
        // not taken for a placeholder.
        return QStringLiteral("[Conexao]\nHostname=%1\nPort=%2\nDatabase=%3\nuser_name=%4\n"
                              "Password=%5\n")
            .arg(servidor.host)
            .arg(porta)
            .arg(arquivo, servidor.usuario, senha);
    }
};

} // namespace

TEST_F(ServidorTest, ConectaCarregaAConfiguracaoEGrava)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    pasta.EscreveIni(Ini(servidor.senha));
    TdmConexao conexao;
    // The constructor has already read the INI file and connected, which is why the file is
    // written before the object exists.
    ASSERT_TRUE(conexao.Conectado());
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
    EXPECT_EQ(conexao.conn->Host, servidor.host);

    Tdm modulo;
    ASSERT_TRUE(modulo.ConfigEmpresa);
    ASSERT_TRUE(modulo.ConfigSAT);
    EXPECT_EQ(modulo.ConfigPDV->FHostname, servidor.host);
    ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(1, 'S/N', 'ABERTURA', 'X', '', 1, 'DINHEIRO')"));
    // The second connection sees the commit of the first.
    EXPECT_EQ(ConsultaValor(conexao.ReconectaZEOS(), QStringLiteral("SELECT COUNT(*) FROM CAIXA"))
                  .toInt(),
              1);
}

TEST_F(ServidorTest, SenhaErradaEPortaFechadaDaoAMensagemDeConexao)
{
    // One thing is wrong per round: a bad password on the normal port, then the right password on
    // port 1. Both must end in the same single message.
    for (const auto &[senha, porta] : {std::pair{QStringLiteral("senha-errada"), 0},
                                       std::pair{servidor.senha, 1}}) {
        TPastaTeste pasta;
        TGravadorMensagens mensagens;
        DefinirInicioElevado([](const QString &, const QStringList &) { return true; });
        pasta.EscreveIni(Ini(senha, porta));
        TdmConexao conexao;
        DefinirInicioElevado({});
        EXPECT_FALSE(conexao.Conectado());
        EXPECT_EQ(mensagens.Titulos(),
                  QStringList{QStringLiteral("ERRO NA CONEXÃO COM BANCO DE DADOS !")});
    }
}
