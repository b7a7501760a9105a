/*
 * Wraps the SQL driver's prepare, execute, begin and commit so that a failed step raises
 * EErroBanco with the driver's own text. A caller starts a transaction, builds a TInsere inside
 * it, calls that object once per row and then confirms. Nothing here rolls back, so after an
 * exception the open transaction is the caller's to deal with.
 */
#include "InsercaoGerador.h"

#include "core/data/Consulta.h"
#include "devices/base/Erro.h"

#include <QSqlError>

TInsere::TInsere(QSqlDatabase banco, const QString &sql) : m_query(banco)
{
    if (!m_query.prepare(sql))
        throw EErroBanco(TextoErroSql(m_query.lastError()));
}

void TInsere::operator()(std::initializer_list<QVariant> valores)
{
    int i = 0;
    for (const QVariant &v : valores)
        m_query.bindValue(i++, v);
    if (!m_query.exec())
        throw EErroBanco(TextoErroSql(m_query.lastError()));
}

void IniciaTransacao(QSqlDatabase banco)
{
    if (!banco.transaction())
        throw EErroBanco(TextoErroSql(banco.lastError()));
}

void ConfirmaTransacao(QSqlDatabase banco)
{
    if (!banco.commit())
        throw EErroBanco(TextoErroSql(banco.lastError()));
}

double Centavos(double v)
{
    // Rounds in whole cents and then goes back to units: 3.336 becomes 333.6, then 334, then 3.34.
    return double(qRound64(v * 100.0)) / 100.0;
}

QVector<TProdutoLoja> ProdutosDaLoja(QSqlDatabase banco)
{
    QVector<TProdutoLoja> produtos;
    TConsulta c(banco, QStringLiteral("SELECT P.EAN13, P.COD_PROD, P.DESC_PROD, P.UND_VENDA, "
                                      "E.VAL_VENDA FROM PRODUTO P "
                                      "INNER JOIN ESTOQUE E ON E.EAN13 = P.EAN13 ORDER BY P.ID"));
    c.Executa();
    while (c.Proximo())
        produtos.append({c.Campo(0).toString(), c.Campo(1).toString(), c.Campo(2).toString(),
                         c.Campo(3).toString(), c.Campo(4).toDouble()});
    if (produtos.isEmpty())
        throw EErro(QStringLiteral("A loja de demonstração não tem produtos com estoque."));
    return produtos;
}
