#pragma once
// The connection module: the two connections to the till's database.
//
// `Conexao` is the main connection: every query of the program runs on it and
// it opens itself again when a query finds it closed. `ConexaoZEOS` is the
// second connection to the same database; the cash-register and instalment
// windows reconnect it right before their queries to see the newest commits.
#include "core/data/TConexao.h"

#include <QSqlDatabase>
#include <memory>

class TdmConexao
{
public:
    // Creates the module and runs DataModuleCreate (opens the main connection,
    // reporting a failure). The first module created becomes the process-wide one.
    TdmConexao();
    // A module that does not connect at creation (tests, database creation).
    struct SemConectar {};
    explicit TdmConexao(SemConectar);
    ~TdmConexao();
    TdmConexao(const TdmConexao &) = delete;
    TdmConexao &operator=(const TdmConexao &) = delete;

    static TdmConexao *Instancia();

    void DataModuleCreate();

    // The main connection, opened through ConexaoBeforeConnect when closed.
    // Raises EErro/EErroBanco when it cannot be opened.
    QSqlDatabase Conexao();
    // Opens (or reopens) the main connection now.
    void Conecta();
    void Desconecta();
    bool Conectado() const;

    // The second connection, opened when closed.
    QSqlDatabase ConexaoZEOS();
    // Disconnects and reconnects the second connection.
    QSqlDatabase ReconectaZEOS();

    // The steps run before every connect of the main connection.
    void ConexaoBeforeConnect();
    // Writes the service start file and runs it with administrator rights.
    void doEscreveExecutaBat();

    // The settings object of the last connect.
    std::unique_ptr<TConexao> conn;
    TConexaoPrincipal ConexaoPrincipal;

private:
    QString m_nomeZeos;
    void AbreZeos();
};

// The process-wide connection module. Raises when none exists.
TdmConexao &dmConexao();
