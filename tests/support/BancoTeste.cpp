/*
 * Gives each database test its own folder, INI file and database copy, so that tests do not see
 * each other's data. A database is built from the scripts only when no matching template exists;
 * otherwise the template is simply copied. The fixture points PDV_PASTA at the new folder, puts
 * the copy and its INI there, and only then creates the connection. Teardown undoes this in
 * reverse, ending with the environment variable.
 */
#include "BancoTeste.h"

#include "core/data/CriacaoBanco.h"
#include "devices/base/Erro.h"

#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Templates are shared by every test process of a run and across runs: each is
// named after the scripts it was made from, and made under a temporary name then
// renamed, so a process never copies a half-made template.
QString CriaModelo(bool demo)
{
    const QString scripts = ScriptEsquema() + (demo ? ScriptDemo() : QString());
    // Hashing the script text makes any script change yield a new file name, so a stale template
    // is not picked up. Sixteen hex digits keep 64 bits of the SHA-1.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(scripts.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QDir pasta(QDir::temp().filePath(QStringLiteral("pdv-modelos")));
    pasta.mkpath(QStringLiteral("."));
    const QString arquivo = pasta.filePath(
        QStringLiteral("%1-%2.fdb").arg(demo ? QStringLiteral("demo") : QStringLiteral("vazio"), hash));
    if (QFileInfo::exists(arquivo))
        return arquivo;

    // The temporary file sits in the same folder as the final one, so the rename stays within one
    // file system, and the UUID keeps concurrent processes apart.
    const QString temporario = pasta.filePath(
        QStringLiteral("criando-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    CriarArquivoBanco(temporario, QStringLiteral("SYSDBA"), QString(), QString(), 0, false);
    CarregarScripts(temporario, demo);
    // Another process may have won the race; either file is as good.
    if (!QFile::rename(temporario, arquivo))
        QFile::remove(temporario);
    return arquivo;
}

} // namespace

TPastaTeste::TPastaTeste() : m_dir(QDir::temp().filePath(QStringLiteral("pdv-teste-XXXXXX")))
{
    // Must be read before the variable is overwritten. The flag separates unset from set but
    // empty, so the destructor can restore either state.
    m_tinhaAnterior = qEnvironmentVariableIsSet("PDV_PASTA");
    m_anterior = qgetenv("PDV_PASTA");
    qputenv("PDV_PASTA", m_dir.path().toLocal8Bit());
}

TPastaTeste::~TPastaTeste()
{
    if (m_tinhaAnterior)
        qputenv("PDV_PASTA", m_anterior);
    else
        qunsetenv("PDV_PASTA");
}

QString TPastaTeste::Caminho(const QString &nome) const
{
    return nome.isEmpty() ? m_dir.path() : m_dir.filePath(nome);
}

void TPastaTeste::EscreveIni(const QString &conteudo) const
{
    QFile ini(Caminho(QStringLiteral("String_Conexao.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EErro(QStringLiteral("não foi possível escrever o INI de teste"));
    ini.write(conteudo.toUtf8());
}

void CopiaBancoTeste(const QString &destino, bool demo)
{
    static QString modeloVazio;
    static QString modeloDemo;
    // A reference, so the assignment below fills the chosen static and later calls in this process
    // skip the hashing. If creation throws, it stays empty and the next call tries again.
    QString &origem = demo ? modeloDemo : modeloVazio;
    if (origem.isEmpty())
        origem = CriaModelo(demo);
    // QFile::copy does not overwrite, so an existing destination would make it fail.
    QFile::remove(destino);
    if (!QFile::copy(origem, destino))
        throw EErro(QStringLiteral("não foi possível copiar o banco de teste"));
    QFile::setPermissions(destino, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString IniEmbarcado(const QString &banco)
{
    return QStringLiteral("[Conexao]\r\nHostname=\r\nPort=\r\nDatabase=%1\r\nuser_name=SYSDBA\r\n"
                          "Password=\r\ndrivername=FIREBIRD\r\ncharset=UTF8\r\n")
        .arg(banco);
}

void TTesteBanco::SetUp()
{
    pasta = std::make_unique<TPastaTeste>();
    // Created before the connection so that a message raised while connecting can be shown by the
    // assertion below.
    mensagens = std::make_unique<TGravadorMensagens>();
    arquivoBanco = pasta->Caminho(QStringLiteral("PDV.FDB"));
    CopiaBancoTeste(arquivoBanco, m_demo);
    pasta->EscreveIni(IniEmbarcado(arquivoBanco));
    conexao = std::make_unique<TdmConexao>();
    ASSERT_TRUE(conexao->Conectado()) << (mensagens->Mensagens.isEmpty()
                                              ? std::string()
                                              : mensagens->Mensagens.first().Texto.toStdString());
}

void TTesteBanco::TearDown()
{
    // The connection goes first, while its database file and folder are still in place.
    conexao.reset();
    mensagens.reset();
    pasta.reset();
}
