#pragma once
// A dataset chain of the data modules (query, provider, client set, data source)
// becomes one Qt query model with its base statement. Windows bind grids to
// Modelo(), reopen it after changing the statement, and read its rows.
#include "core/data/Consulta.h"

#include <QSqlQueryModel>
#include <QString>

class TCadeiaDados
{
public:
    TCadeiaDados(const QString &nome, const QString &sqlBase);

    const QString &Nome() const { return m_nome; }
    const QString &SqlBase() const { return m_sqlBase; }
    QSqlQueryModel *Modelo() { return &m_modelo; }

    // Runs `sql` (the base statement when empty) with bound parameters on the
    // main connection and loads every row. Raises EErroBanco on failure.
    void Abrir(TParametros parametros = {}, const QString &sql = {});
    void Fechar();
    bool Aberta() const { return m_aberta; }
    int Linhas() const { return m_modelo.rowCount(); }
    QVariant Valor(int linha, const QString &coluna) const;

private:
    QString m_nome;
    QString m_sqlBase;
    QSqlQueryModel m_modelo;
    bool m_aberta = false;
};
