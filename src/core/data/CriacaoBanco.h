#pragma once
// Creating a till database: an empty Firebird file, the schema, and on request
// the demo shop.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// One statement of a script, or a COMMIT of the work so far.
struct TComandoScript
{
    QString Texto;
    bool Commit = false;
};

// Splits an isql script into statements: ';' ends a statement, SET TERM changes
// the terminator (procedures and triggers), comments and quoted text are honoured.
// isql's own settings (SET TERM, SET AUTODDL, SET NAMES, SET SQL DIALECT, SET ECHO,
// SET BAIL) are dropped; COMMIT becomes a commit mark.
QList<TComandoScript> SepararScript(const QString &script);

// Runs a script on an open connection. Definitions commit one by one; data
// statements run in one transaction up to the next COMMIT, definition or the
// end. Raises EErroBanco with the failing statement's start and the database text.
void ExecutarScript(QSqlDatabase banco, const QString &script);

// Creates an empty database file (UTF8). With an empty `servidor` the embedded
// engine writes `arquivo` on this machine; otherwise the server at
// `servidor`:`porta` (0 = default port) creates it. Raises EErro on failure,
// also when the file already exists. Without `escritaForcada` the engine may
// delay its writes (scratch and test databases only: a till database keeps
// every commit on disk).
void CriarArquivoBanco(const QString &arquivo, const QString &usuario, const QString &senha,
                       const QString &servidor = {}, int porta = 0, bool escritaForcada = true);

// The schema and demo scripts built into the program.
QString ScriptEsquema();
QString ScriptDemo();

// Runs the schema (and the demo shop when `demo`) on the embedded database file
// `arquivo`, then `depois` on the same connection when given.
void CarregarScripts(const QString &arquivo, bool demo,
                     const std::function<void(QSqlDatabase)> &depois = {});

// `pdv --criar-banco`: a new embedded database at `arquivo` with the schema and,
// when `demo` is set, the demo shop with its paths pointing into the program
// folder. Raises EErro on failure and removes the half-made file.
void CriarBancoDados(const QString &arquivo, bool demo);
