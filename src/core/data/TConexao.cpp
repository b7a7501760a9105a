/*
 * Carries the database settings between the INI file and Qt's registered connection. Conectar has
 * LeINI refill the fields, then copies them into the TConexaoPrincipal record and onto the closed
 * connection, without opening it. GravaINI changes the file alone, so new values reach the fields
 * at the next LeINI or Conectar.
 */
#include "core/data/TConexao.h"

#include "core/config/ArquivoConfiguracao.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

TConexao::TConexao(const QString &Path, const QString &Secao)
{
    if (!QFileInfo::exists(Path))
        throw EErro(QStringLiteral(
            "Arquivo INI para configuração não encontrado.\r\nAplicação será finalizada."));
    this->Path = Path;
    this->Secao = Secao;
}

// Text keys default to empty and the port to 0; Conectar replaces an empty user or a port of 0
// when it sets up Qt.
void TConexao::LeINI()
{
    TArquivoConfiguracao ini(Path);
    Host = ini.LeString(Secao, QStringLiteral("Hostname"), QString());
    Porta = ini.LeInteger(Secao, QStringLiteral("Port"), 0);
    Database = ini.LeString(Secao, QStringLiteral("Database"), QString());
    Password = ini.LeString(Secao, QStringLiteral("Password"), QString());
    User = ini.LeString(Secao, QStringLiteral("user_name"), QString());
    VendorLib = ini.LeString(Secao, QStringLiteral("VendorLib"), QString());
    LibraryC = ini.LeString(Secao, QStringLiteral("LibraryName"), QString());
    GetDriver = ini.LeString(Secao, QStringLiteral("GetDriveFunc"), QString());
    Driver = ini.LeString(Secao, QStringLiteral("drivername"), QString());
    Charset = ini.LeString(Secao, QStringLiteral("charset"), QString());
}

// The port, charset and driver keys are not written here.
void TConexao::GravaINI(const QString &usuario, const QString &senha, const QString &banco,
                        const QString &servidor)
{
    TArquivoConfiguracao ini(Path);
    ini.GravaString(Secao, QStringLiteral("user_name"), usuario);
    ini.GravaString(Secao, QStringLiteral("Password"), senha);
    ini.GravaString(Secao, QStringLiteral("Database"), banco);
    ini.GravaString(Secao, QStringLiteral("Hostname"), servidor);
    // The file now holds the database password: only its owner may read it.
    QFile::setPermissions(Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A failure ends in a message box, not in an exception to the caller.
void TConexao::Conectar(TConexaoPrincipal &conexao)
{
    try {
        LeINI();
        // This handle shares its state with the registered connection, so the setters below reach
        // it. The name must be registered beforehand; `false` stops the lookup from opening it.
        QSqlDatabase banco = QSqlDatabase::database(conexao.NomeConexao, false);
        banco.close();
        conexao.LoginPrompt = false;
        conexao.DriverName = Driver;
        conexao.GetDriveFunc = GetDriver;
        conexao.LibraryName = LibraryC;
        conexao.VendorLib = VendorLib;
        // Params keeps the values as read: without a port it says "port=0", while Qt gets -1
        // below.
        conexao.Params = {QStringLiteral("servercharset=") + Charset,
                          QStringLiteral("hostname=") + Host,
                          QStringLiteral("user_name=") + User,
                          QStringLiteral("password=") + Password,
                          QStringLiteral("port=") + QString::number(Porta),
                          QStringLiteral("Database=") + Database};

        // Empty host: the embedded engine opens the file itself. The embedded
        // engine checks no password but does check SQL rights, which belong to
        // the owner of the schema.
        banco.setHostName(Host);
        // To Qt, -1 means the driver's default port.
        banco.setPort(Porta > 0 ? Porta : -1);
        banco.setUserName(User.isEmpty() ? QStringLiteral("SYSDBA") : User);
        banco.setPassword(Password);
        banco.setDatabaseName(Database);
        // The program speaks UTF-8 to the database whatever the server stores.
        banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao carregar parâmetros de conexão!\r\n") + TextoErro(e));
    }
}
