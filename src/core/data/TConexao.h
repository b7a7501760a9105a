#pragma once
// The connection settings: section Conexao of String_Conexao.ini.
#include <QString>
#include <QStringList>

// What the main connection is made of. The driver keys come from the settings
// file and are kept for whoever reads them; Qt's Firebird driver needs none.
struct TConexaoPrincipal
{
    QString NomeConexao;       // the Qt connection name
    QString DriverName = QStringLiteral("FIREBIRD");
    QString GetDriveFunc = QStringLiteral("getSQLDriverINTERBASE");
    QString LibraryName = QStringLiteral("dbxfb.dll");
    QString VendorLib = QStringLiteral("fbclient.DLL");
    bool LoginPrompt = true;
    QStringList Params;        // the six entries of the last Conectar
};

class TConexao
{
public:
    // Raises EErro "Arquivo INI para configuração não encontrado.\r\nAplicação será
    // finalizada." when `Path` does not exist.
    TConexao(const QString &Path, const QString &Secao);
    virtual ~TConexao() = default;

    virtual void LeINI();
    // Writes user_name, Password, Database and Hostname, in that order.
    virtual void GravaINI(const QString &usuario, const QString &senha, const QString &banco,
                          const QString &servidor);
    // Reads the file and sets up `conexao` with it (closing it first).
    virtual void Conectar(TConexaoPrincipal &conexao);

    QString Path;
    QString Secao;
    QString Host;
    int Porta = 0;
    QString Database;
    QString User;
    QString Password;
    QString VendorLib;
    QString LibraryC;
    QString GetDriver;
    QString Driver;
    QString Charset;
};
