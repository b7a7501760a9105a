#pragma once
// Short-lived queries on a connection: prepare with bound parameters, run, read.
// Every failure raises EErroBanco with the database's text, so callers handle
// database errors like any other.
#include "devices/base/Erro.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <initializer_list>
#include <utility>

class QSqlError;

// The database's own text of an error (the driver's text when it has none).
QString TextoErroSql(const QSqlError &erro);

using TParametros = std::initializer_list<std::pair<const char *, QVariant>>;

class TConsulta
{
public:
    // Runs on the main connection of the connection module.
    explicit TConsulta(const QString &sql);
    TConsulta(QSqlDatabase banco, const QString &sql);

    TConsulta &Param(const QString &nome, const QVariant &valor);
    TConsulta &Params(TParametros parametros);
    // Runs the statement; raises EErroBanco on failure.
    TConsulta &Executa();
    // Next row; false at the end.
    bool Proximo();
    QVariant Campo(const QString &nome) const;
    QVariant Campo(int posicao) const;
    QSqlQuery &Query() { return m_query; }

private:
    QSqlQuery m_query;
    QString m_sql;
    // The columns of the run, for Campo by name: the driver describes them anew
    // on every call (Firebird's, with a catalogue query per NUMERIC column).
    mutable QSqlRecord m_colunas;
};

// Runs `sql` with `parametros` and returns the first column of the first row
// (an invalid QVariant when there is no row).
QVariant ConsultaValor(const QString &sql, TParametros parametros = {});
QVariant ConsultaValor(QSqlDatabase banco, const QString &sql, TParametros parametros = {});
// Runs a statement that returns no rows.
void ExecutaSQL(const QString &sql, TParametros parametros = {});
void ExecutaSQL(QSqlDatabase banco, const QString &sql, TParametros parametros = {});

// Rolls the transaction of `banco` back unless Confirma() was called: one
// object per multi-row write, so an error thrown half-way leaves no half rows.
class TTransacao
{
public:
    explicit TTransacao(QSqlDatabase banco);
    ~TTransacao();
    void Confirma();

private:
    QSqlDatabase m_banco;
    bool m_ativa = false;
};
