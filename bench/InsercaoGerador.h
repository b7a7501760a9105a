#pragma once
// What the database generators of the benchmarks share: one prepared insert run
// row by row, the transaction around a batch of rows, and the demo shop's goods
// that generated sales sell.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>

// One prepared insert, run row by row with positional values. Prepare it inside
// the transaction it runs in (a statement of the driver keeps the transaction it
// was prepared in). Raises EErroBanco.
class TInsere
{
public:
    TInsere(QSqlDatabase banco, const QString &sql);
    void operator()(std::initializer_list<QVariant> valores);

private:
    QSqlQuery m_query;
};

// Starts and commits a batch. Raise EErroBanco.
void IniciaTransacao(QSqlDatabase banco);
void ConfirmaTransacao(QSqlDatabase banco);

// `v` rounded to whole cents.
double Centavos(double v);

// A product of the demo shop with its stock price.
struct TProdutoLoja
{
    QString Ean, Codigo, Descricao, Unidade;
    double Preco = 0;
};

// The demo shop's products that have a stock row, in ID order. Raises EErro
// when there are none.
QVector<TProdutoLoja> ProdutosDaLoja(QSqlDatabase banco);
