/*
 * Exercises the connection module against embedded databases and against servers that refuse or do
 * not answer. Tests built on TdmConexaoTest start with a connection already open and then change
 * the INI file, close the connection or use a second one. The failure tests prepare their own
 * folder, message recorder and start recorder first, because the TdmConexao constructor connects
 * at once and reports its failure there. The last test needs no database: it checks how TConexao
 * rewrites the INI file.
 */
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/data/TdmConexao.h"
#include "core/platform/Processos.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QString kTituloErroConexao = QStringLiteral("ERRO NA CONEXÃO COM BANCO DE DADOS !");

class TdmConexaoTest : public TTesteBanco {};

// Records every elevated start instead of running it.
struct TInicioGravado
{
    // One entry per attempted start: the program and its arguments joined by spaces.
    QStringList chamadas;
    TInicioGravado()
    {
        // The hook captures this, so the object has to stay where it was built for as long as the
        // hook is installed. Returning true tells the caller that the start succeeded.
        DefinirInicioElevado([this](const QString &p, const QStringList &a) {
            chamadas << (QStringList{p} + a).join(QLatin1Char(' '));
            return true;
        });
    }
    // Clears the hook, which would otherwise point to a destroyed object in the tests that follow.
    ~TInicioGravado() { DefinirInicioElevado({}); }
};

} // namespace

TEST_F(TdmConexaoTest, ConectaNoModoEmbarcadoComOsSeisParametros)
{
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(conexao->conn->Porta, 0); // empty Port
    EXPECT_TRUE(conexao->conn->Host.isEmpty());
    EXPECT_FALSE(conexao->ConexaoPrincipal.LoginPrompt);
    // The whole list is compared, so the order counts as well; CadaConexaoReleOArquivo relies on
    // Database being last.
    EXPECT_EQ(conexao->ConexaoPrincipal.Params,
              (QStringList{"servercharset=UTF8", "hostname=", "user_name=SYSDBA", "password=",
                           "port=0", "Database=" + arquivoBanco}));
    // Driver keys absent from the file leave the connection without them.
    EXPECT_EQ(conexao->ConexaoPrincipal.DriverName, QStringLiteral("FIREBIRD"));
    EXPECT_TRUE(conexao->ConexaoPrincipal.VendorLib.isEmpty());
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
}

TEST_F(TdmConexaoTest, CadaConexaoReleOArquivo)
{
    const QString outro = pasta->Caminho(QStringLiteral("OUTRO.FDB"));
    CopiaBancoTeste(outro);
    // The fixture is still connected to its first database. Rewriting the INI file changes nothing
    // until Conecta reads it again.
    pasta->EscreveIni(IniEmbarcado(outro));
    conexao->Conecta();
    EXPECT_EQ(conexao->conn->Database, outro);
    EXPECT_EQ(conexao->ConexaoPrincipal.Params.last(), "Database=" + outro);
}

TEST_F(TdmConexaoTest, ConsultaReabreAConexaoFechada)
{
    conexao->Desconecta();
    EXPECT_FALSE(conexao->Conectado());
    // No connection is passed, so the query goes through the main one and has to reopen it after
    // Desconecta.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT 2 FROM RDB$DATABASE")).toInt(), 2);
    EXPECT_TRUE(conexao->Conectado());
}

TEST_F(TdmConexaoTest, SegundaConexaoReconectadaVeOsCommitsDaPrincipal)
{
    // The second connection is opened before the insert, so the test covers one that was already
    // in use when the other committed.
    QSqlDatabase zeos = conexao->ConexaoZEOS();
    ASSERT_TRUE(zeos.isOpen());
    ExecutaSQL(QStringLiteral("INSERT INTO UNIDADE (SIGLA, DESCRICAO) VALUES ('ZZ', 'TESTE')"));
    // The handle is taken again from ReconectaZEOS, since the reconnection is what guarantees a
    // view that includes the new row.
    zeos = conexao->ReconectaZEOS();
    EXPECT_EQ(ConsultaValor(zeos, QStringLiteral("SELECT COUNT(*) FROM UNIDADE WHERE SIGLA = 'ZZ'"))
                  .toInt(),
              1);
}

TEST_F(TdmConexaoTest, TransacaoDesfeitaNaoDeixaLinhaPelaMetade)
{
    QSqlDatabase banco = conexao->Conexao();
    const int antes = ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM UNIDADE")).toInt();
    try {
        // Leaving the block without Confirma undoes the work. The second insert throws, so the
        // destructor runs before the handler, and the row UA, which had already been accepted,
        // disappears too.
        TTransacao transacao(banco);
        ExecutaSQL(QStringLiteral("INSERT INTO UNIDADE (SIGLA, DESCRICAO) VALUES ('UA', 'A')"));
        // Far longer than the column: refused by the database.
        ExecutaSQL(QStringLiteral("INSERT INTO UNIDADE (SIGLA, DESCRICAO) VALUES (:s, 'B')"),
                   {{"s", QString(500, QLatin1Char('X'))}});
        transacao.Confirma();
        FAIL() << "o valor longo demais foi aceito";
    } catch (const EErroBanco &e) {
        EXPECT_FALSE(e.Mensagem().isEmpty());
    }
    // Counted after the transaction object is gone. Had the first insert survived, the result
    // would be antes + 1.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM UNIDADE")).toInt(), antes);
}

// Failures at connect: the message of the connection module, never a crash.
TEST(TdmConexaoFalhas, ArquivoIniAusente)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    TInicioGravado inicio;
    TdmConexao conexao;
    EXPECT_FALSE(conexao.Conectado());
    // ASSERT instead of EXPECT, because the next line takes the first element and the list must
    // not be empty.
    ASSERT_EQ(mensagens.Titulos(), QStringList{kTituloErroConexao});
    EXPECT_TRUE(mensagens.Mensagens.first().Texto.startsWith(QStringLiteral("POSSÍVEIS MOTIVOS: \r\n1 - ")));
    try {
        // The constructor does not throw on failure; it shows the message and leaves the object
        // disconnected. The exception comes when somebody asks for the connection.
        conexao.Conexao();
        FAIL();
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo INI para configuração não encontrado.\r\n"
                                               "Aplicação será finalizada."));
    }
}

TEST(TdmConexaoFalhas, CaminhoDoBancoErrado)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    TInicioGravado inicio;
    // The INI file is valid here, but the folder it names does not exist, so the failure comes
    // from the database and not from the configuration.
    pasta.EscreveIni(IniEmbarcado(pasta.Caminho(QStringLiteral("nao-existe/PDV.FDB"))));
    TdmConexao conexao;
    EXPECT_FALSE(conexao.Conectado());
    EXPECT_EQ(mensagens.Titulos(), QStringList{kTituloErroConexao});
    // Embedded: no database service to start.
    EXPECT_TRUE(inicio.chamadas.isEmpty());
    // A database failure gives EErroBanco, while the missing INI file is checked through EErro and
    // its text.
    EXPECT_THROW(conexao.Conexao(), EErroBanco);
}

TEST(TdmConexaoFalhas, ServidorRecusandoTentaIniciarOServico)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    TInicioGravado inicio;
    // Port 1 on loopback: nobody listens there.
    pasta.EscreveIni(QStringLiteral("[Conexao]\nHostname=127.0.0.1\nPort=1\nDatabase=/x/PDV.FDB\n"
                                    "user_name=SYSDBA\nPassword=x\n"));
    TdmConexao conexao;
    EXPECT_FALSE(conexao.Conectado());
    EXPECT_EQ(mensagens.Titulos(), QStringList{kTituloErroConexao});
    // Exactly one attempt to start the service, and a guard for the call to first() below.
    ASSERT_EQ(inicio.chamadas.size(), 1);
    // The commands to run are written to a script in the program folder, and the elevated start
    // receives its path. As the start is only recorded, the script can be read without having run.
    QFile script(pasta.Caminho(QStringLiteral("comando.sh")));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    // trimmed() drops the final newline, which would otherwise count as an empty fourth line.
    const QList<QByteArray> linhas = script.readAll().trimmed().split('\n');
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.first(), "#!/bin/sh");
    EXPECT_EQ(linhas.last(), "exit 0");
    // The script path has to be the last argument of the recorded call.
    EXPECT_TRUE(inicio.chamadas.first().endsWith(script.fileName()));
}

// A server whose host does not answer: the connection attempt is dropped, as a
// lost network or a powered-off shop server does. A listening socket on
// loopback whose queue is full (backlog 0, one connection waiting) drops every
// further attempt the same way.
TEST(TdmConexaoFalhas, ServidorQueNaoRespondeEDesistidoEmDezSegundos)
{
    const int escuta = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(escuta, 0);
    // The braces zero the structure, so the port is 0 and the system picks a free one at bind.
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
    ASSERT_EQ(::listen(escuta, 0), 0);
    // getsockname needs the buffer size on entry, and then overwrites endereco with the port that
    // was really assigned.
    socklen_t tamanho = sizeof endereco;
    ::getsockname(escuta, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
    const int porta = ntohs(endereco.sin_port);
    // This connection is completed by the kernel without any accept and then occupies the queue.
    // It must stay open until TdmConexao has been built, or the next attempt would get through.
    QTcpSocket fila;
    fila.connectToHost(QStringLiteral("127.0.0.1"), quint16(porta));
    ASSERT_TRUE(fila.waitForConnected(2000));

    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    TInicioGravado inicio;
    pasta.EscreveIni(QStringLiteral("[Conexao]\nHostname=127.0.0.1\nPort=%1\nDatabase=/x/PDV.FDB\n"
                                    "user_name=SYSDBA\nPassword=x\n").arg(porta));
    QElapsedTimer relogio;
    // Started right before the constructor, because the whole wait happens inside it.
    relogio.start();
    TdmConexao conexao;
    // Read before the listening socket is closed, and closed only after the attempt: without a
    // listener, the port would refuse connections at once instead of staying silent.
    const qint64 decorrido = relogio.elapsed();
    ::close(escuta);
    EXPECT_FALSE(conexao.Conectado());
    EXPECT_EQ(mensagens.Titulos(), QStringList{kTituloErroConexao});
    // It waited for the server, then gave up instead of hanging.
    EXPECT_GE(decorrido, 9000);
    // The lower bound shows that the wait really happened; the upper one leaves room for a slow
    // machine.
    EXPECT_LT(decorrido, 30000);
}

TEST(TConexao, GravaINIEmOrdemEProtegeOArquivo)
{
    TPastaTeste pasta;
    // The comment and the port are there to be kept: GravaINI writes four other keys and must
    // leave these lines as they are.
    pasta.EscreveIni(QStringLiteral("; configuração\n[Conexao]\nPort=3051\n"));
    TConexao conexao(pasta.Caminho(QStringLiteral("String_Conexao.ini")), QStringLiteral("Conexao"));
    conexao.GravaINI(QStringLiteral("SYSDBA"), QStringLiteral("segredo"), QStringLiteral("/dados/PDV.FDB"),
                     QStringLiteral("servidor"));
    QFile ini(conexao.Path);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(ini.readAll());
    // Together the three comparisons fix the order user, password, database, host.
    EXPECT_LT(texto.indexOf("user_name=SYSDBA"), texto.indexOf("Password=segredo"));
    EXPECT_LT(texto.indexOf("Password=segredo"), texto.indexOf("Database=/dados/PDV.FDB"));
    EXPECT_LT(texto.indexOf("Database=/dados/PDV.FDB"), texto.indexOf("Hostname=servidor"));
    EXPECT_TRUE(texto.startsWith("; configuração\n[Conexao]\nPort=3051\n"));
    // The password is stored as plain text, so neither the group nor other users may read the
    // file.
    EXPECT_EQ(ini.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // Reading the file back combines both sources: the port comes from the untouched line, the
    // host from the one just written.
    conexao.LeINI();
    EXPECT_EQ(conexao.Porta, 3051);
    EXPECT_EQ(conexao.Host, QStringLiteral("servidor"));
}
