/*
 * Runs a statement and hands its result to a Qt query model that grids can stay bound to while it
 * is reopened or cleared.
 */
#include "core/data/CadeiaDados.h"

#include "core/data/TdmConexao.h"

#include <QSqlError>
#include <QSqlRecord>

TCadeiaDados::TCadeiaDados(const QString &nome, const QString &sqlBase)
    : m_nome(nome), m_sqlBase(sqlBase)
{
}

void TCadeiaDados::Abrir(TParametros parametros, const QString &sql)
{
    TConsulta consulta(dmConexao().Conexao(), sql.isEmpty() ? m_sqlBase : sql);
    // TConsulta prepares its query as forward-only, but the model needs to move freely between
    // rows; this must be set before Executa.
    consulta.Query().setForwardOnly(false);
    consulta.Params(parametros).Executa();
    m_modelo.setQuery(std::move(consulta.Query()));
    // The model may fetch in batches, so without this loop Linhas could count only the first
    // batch.
    while (m_modelo.canFetchMore())
        m_modelo.fetchMore();
    if (m_modelo.lastError().isValid())
        throw EErroBanco(TextoErroSql(m_modelo.lastError()));
    m_aberta = true;
}

void TCadeiaDados::Fechar()
{
    m_modelo.clear();
    m_aberta = false;
}

QVariant TCadeiaDados::Valor(int linha, const QString &coluna) const
{
    // One cell: the model's record of a row would read every column of it.
    return m_modelo.data(m_modelo.index(linha, m_modelo.record().indexOf(coluna)), Qt::EditRole);
}
