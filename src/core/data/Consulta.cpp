/*
 * Wraps QSqlQuery so that a failed prepare, run, begin or commit becomes an EErroBanco. The order
 * is construct, bind, Executa, then Proximo before the first Campo, and the setters return the
 * object so calls can be chained. The free functions do that whole sequence for a single value or
 * for a statement without rows. TTransacao ties a transaction to a scope.
 */
#include "core/data/Consulta.h"

#include "core/data/TdmConexao.h"

#include <QSqlError>

QString TextoErroSql(const QSqlError &erro)
{
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty())
        texto = erro.text().trimmed();
    return texto;
}

TConsulta::TConsulta(const QString &sql) : TConsulta(dmConexao().Conexao(), sql)
{}

TConsulta::TConsulta(QSqlDatabase banco, const QString &sql) : m_query(banco), m_sql(sql)
{
    // Rows are read once, front to back, which spares the driver from caching them; a caller that
    // must move back changes this before Executa.
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw EErroBanco(TextoErroSql(m_query.lastError()));
}

TConsulta &TConsulta::Param(const QString &nome, const QVariant &valor)
{
    // Accepts "ID" and ":ID" alike, both bound as ":ID".
    m_query.bindValue(nome.startsWith(':') ? nome : QLatin1Char(':') + nome, valor);
    return *this;
}

TConsulta &TConsulta::Params(TParametros parametros)
{
    for (const auto &[nome, valor] : parametros)
        Param(QString::fromLatin1(nome), valor);
    return *this;
}

TConsulta &TConsulta::Executa()
{
    // A new run invalidates the cached column list, so Campo rebuilds it on its next call by name.
    m_colunas.clear();
    if (!m_query.exec())
        throw EErroBanco(TextoErroSql(m_query.lastError()));
    return *this;
}

bool TConsulta::Proximo()
{
    return m_query.next();
}

QVariant TConsulta::Campo(const QString &nome) const
{
    if (m_colunas.isEmpty())
        m_colunas = m_query.record();
    const int posicao = m_colunas.indexOf(nome);
    // A misspelt column only logs a warning and reads like an empty value; it does not raise.
    if (posicao < 0) {
        qWarning("TConsulta::Campo: unknown field name '%s'", qPrintable(nome));
        return {};
    }
    return m_query.value(posicao);
}

QVariant TConsulta::Campo(int posicao) const
{
    return m_query.value(posicao);
}

QVariant ConsultaValor(const QString &sql, TParametros parametros)
{
    return ConsultaValor(dmConexao().Conexao(), sql, parametros);
}

QVariant ConsultaValor(QSqlDatabase banco, const QString &sql, TParametros parametros)
{
    TConsulta consulta(banco, sql);
    consulta.Params(parametros).Executa();
    // An invalid QVariant converts to 0 or empty text, so callers that must tell "no row" from a
    // real zero have to test isValid.
    return consulta.Proximo() ? consulta.Campo(0) : QVariant();
}

void ExecutaSQL(const QString &sql, TParametros parametros)
{
    ExecutaSQL(dmConexao().Conexao(), sql, parametros);
}

void ExecutaSQL(QSqlDatabase banco, const QString &sql, TParametros parametros)
{
    TConsulta(banco, sql).Params(parametros).Executa();
}

TTransacao::TTransacao(QSqlDatabase banco) : m_banco(banco)
{
    if (!m_banco.transaction())
        throw EErroBanco(TextoErroSql(m_banco.lastError()));
    // Set only once the transaction has begun.
    m_ativa = true;
}

TTransacao::~TTransacao()
{
    // Runs when an exception unwinds the scope, too; after Confirma succeeds there is nothing left
    // to undo.
    if (m_ativa)
        m_banco.rollback();
}

void TTransacao::Confirma()
{
    if (!m_banco.commit())
        throw EErroBanco(TextoErroSql(m_banco.lastError()));
    // Cleared after the commit succeeds, so when the commit throws, the destructor still rolls
    // back.
    m_ativa = false;
}
