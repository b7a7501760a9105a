/*
 * Keeps two named Qt connections to one Firebird database and fetches them by name whenever they
 * are needed. Connecting the main one reads the settings again, applies them to both and opens the
 * second connection before the main one. Opens go through a port probe first, so a dead server
 * costs seconds. Failures raise to the caller, except at creation, where DataModuleCreate shows a
 * message and tries to start the server.
 */
#include "core/data/TdmConexao.h"

#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/platform/Processos.h"

#include <QAtomicInt>
#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QTcpSocket>

namespace {

TdmConexao *g_instancia = nullptr;
// Numbers the modules so that their connection names differ; Qt replaces a connection when the
// same name is registered again.
QAtomicInt g_contador;

const int kPortaFirebird = 3050;
// A server that does not answer is given up after this many milliseconds.
const int kEsperaServidor = 10000;

// Firebird's client waits minutes for a host that does not answer; the till
// asks the port first and gives up in seconds.
void VerificaServidor(const QString &host, int porta)
{
    QTcpSocket socket;
    // A port of zero or less means none is configured, so the probe falls back to Firebird's usual
    // one.
    socket.connectToHost(host, quint16(porta > 0 ? porta : kPortaFirebird));
    if (!socket.waitForConnected(kEsperaServidor))
        throw EErroBanco(QStringLiteral("Unable to complete network request to host \"%1\".\n%2")
                             .arg(host, socket.errorString()));
    // The probe only shows that the port answers. The driver makes its own connection afterwards,
    // so this socket is dropped at once.
    socket.abort();
}

void AbreBanco(QSqlDatabase &banco)
{
    // Without a host name the database is opened by the embedded engine, and there is no port to
    // probe.
    if (!banco.hostName().isEmpty())
        VerificaServidor(banco.hostName(), banco.port());
    if (!banco.open())
        throw EErroBanco(TextoErroSql(banco.lastError()));
}

} // namespace

TdmConexao::TdmConexao(SemConectar)
{
    // Both names share the number: the first module registers Conexao0 and ConexaoZEOS0, the next
    // Conexao1 and ConexaoZEOS1. Nothing is opened here.
    const int numero = g_contador.fetchAndAddRelaxed(1);
    ConexaoPrincipal.NomeConexao = QStringLiteral("Conexao%1").arg(numero);
    m_nomeZeos = QStringLiteral("ConexaoZEOS%1").arg(numero);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), ConexaoPrincipal.NomeConexao);
    QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeZeos);
    if (!g_instancia)
        g_instancia = this;
}

TdmConexao::TdmConexao() : TdmConexao(SemConectar{})
{
    // The delegated constructor has finished by now, so both names are registered before the first
    // connect.
    DataModuleCreate();
}

TdmConexao::~TdmConexao()
{
    // The argument false keeps the lookup from opening a closed connection. These handles are
    // temporaries, gone before removeDatabase runs; Qt wants no handle left in use when a name is
    // removed.
    QSqlDatabase::database(ConexaoPrincipal.NomeConexao, false).close();
    QSqlDatabase::database(m_nomeZeos, false).close();
    QSqlDatabase::removeDatabase(ConexaoPrincipal.NomeConexao);
    QSqlDatabase::removeDatabase(m_nomeZeos);
    // A later module never took the global pointer, so its destruction must leave the first one
    // reachable.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TdmConexao *TdmConexao::Instancia()
{
    return g_instancia;
}

TdmConexao &dmConexao()
{
    if (!g_instancia)
        throw EErro(QStringLiteral("O módulo de conexão não foi criado."));
    return *g_instancia;
}

void TdmConexao::DataModuleCreate()
{
    try {
        // The exception stops here, so the module exists even without a connection, and Conexao()
        // tries again when it is next asked.
        Conecta();
    } catch (const std::exception &) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO NA CONEXÃO COM BANCO DE DADOS !"),
            QStringLiteral(
                "POSSÍVEIS MOTIVOS: \r\n1 - COMPUTADOR AINDA ESTÁ EM PROCESSO DE "
                "INICIALIZAÇÃO\r\n2 - FIREWALL DO WINDOWS ESTÁ BLOQUEANDO O BANCO DE "
                "DADOS\r\n3 - ANTÍVRUS ESTÁ BLOQUEANDO O BANCO DE DADOS\r\n4 - O ARQUIVO DE "
                "BANCO DE DADOS FOI EXCLUÍDO\r\n\r\nO SISTEMA VAI TENTAR INICIAR O SERVIDOR, "
                "SE PERSISTIR O ERRO REINICIE O COMPUTADOR !\r\n\r\nSE SOLICITADO PRESSIONE O "
                "BOTÃO \"SIM\" NA PRÓXIMA TELA."));
        // The embedded engine has no service to start.
        if (conn && !conn->Host.isEmpty())
            doEscreveExecutaBat();
    }
}

void TdmConexao::ConexaoBeforeConnect()
{
    // Built apart from conn, so settings that cannot be read leave the previous object in place,
    // or null on the first connect.
    auto novo = std::make_unique<TConexao>(ArquivoConfiguracao(), QStringLiteral("Conexao"));
    conn = std::move(novo);
    conn->Conectar(ConexaoPrincipal);

    QSqlDatabase zeos = QSqlDatabase::database(m_nomeZeos, false);
    zeos.close();
    zeos.setDatabaseName(conn->Database);
    zeos.setHostName(conn->Host);
    // Qt takes -1 as "use the driver's default port".
    zeos.setPort(conn->Porta > 0 ? conn->Porta : -1);
    zeos.setUserName(conn->User.isEmpty() ? QStringLiteral("SYSDBA") : conn->User);
    zeos.setPassword(conn->Password);
    zeos.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    // A failure here leaves Conecta before the main connection is opened.
    AbreBanco(zeos);
}

void TdmConexao::Conecta()
{
    // QSqlDatabase is a handle on shared data, so settings applied under this name in
    // ConexaoBeforeConnect also reach this copy.
    QSqlDatabase banco = QSqlDatabase::database(ConexaoPrincipal.NomeConexao, false);
    banco.close();
    ConexaoBeforeConnect();
    AbreBanco(banco);
}

void TdmConexao::Desconecta()
{
    QSqlDatabase::database(ConexaoPrincipal.NomeConexao, false).close();
    QSqlDatabase::database(m_nomeZeos, false).close();
}

bool TdmConexao::Conectado() const
{
    return QSqlDatabase::database(ConexaoPrincipal.NomeConexao, false).isOpen();
}

QSqlDatabase TdmConexao::Conexao()
{
    if (!Conectado())
        Conecta();
    return QSqlDatabase::database(ConexaoPrincipal.NomeConexao, false);
}

void TdmConexao::AbreZeos()
{
    // Without conn no settings were ever read, and Conecta reads them. Otherwise the second
    // connection reopens with the settings of the last connect, without reading the file again.
    if (!conn)
        Conecta();
    QSqlDatabase zeos = QSqlDatabase::database(m_nomeZeos, false);
    AbreBanco(zeos);
}

QSqlDatabase TdmConexao::ConexaoZEOS()
{
    QSqlDatabase zeos = QSqlDatabase::database(m_nomeZeos, false);
    if (!zeos.isOpen())
        AbreZeos();
    return zeos;
}

QSqlDatabase TdmConexao::ReconectaZEOS()
{
    QSqlDatabase::database(m_nomeZeos, false).close();
    AbreZeos();
    return QSqlDatabase::database(m_nomeZeos, false);
}

void TdmConexao::doEscreveExecutaBat()
{
#ifdef _WIN32
    const QString arquivo = ArquivoNaPasta(QStringLiteral("comando.bat"));
    const QByteArray conteudo = "@echo off\r\nnet start \"FireBird Server - DefaultInstance\"\r\n"
                                "exit 0\r\n";
    const QString programa = arquivo;
    const QStringList argumentos;
#else
    const QString arquivo = ArquivoNaPasta(QStringLiteral("comando.sh"));
    // The second command runs only when the first fails. The script ends with 0 either way, so its
    // exit code does not tell whether the service started.
    const QByteArray conteudo = "#!/bin/sh\n"
                                "systemctl start firebird3.0 || service firebird3.0 start\n"
                                "exit 0\n";
    const QString programa = QStringLiteral("/bin/sh");
    const QStringList argumentos{arquivo};
#endif
    QSaveFile saida(arquivo);
    // QSaveFile replaces the target only on commit, so a short write never leaves half a script
    // under the final name.
    const bool gravou = saida.open(QIODevice::WriteOnly) &&
                        saida.write(conteudo) == conteudo.size() && saida.commit();
    if (!gravou) {
        // A script from an earlier run may still be there, since a failed save does not touch it.
        QFile::remove(arquivo);
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO AO INICIAR O SERVIDOR !"),
            QStringLiteral("NÃO FOI POSSÍVEL INICIAR O SERVIDOR DE BANCO DE DADOS "
                           "MANUALMENTE.\r\n\r\nREINICIE O COMPUTADOR !!!"));
        KillTask(NomeExecutavelProprio());
        return;
    }
    // Not waited for: by the next database operation the service may be up.
    IniciarElevado(programa, argumentos);
}
