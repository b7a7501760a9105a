#pragma once
// A year of a busy shop, for the cash-register benchmarks: the demo shop plus
// three more operators (five in all), `vendas` sales of `ano` (2 or 3 lines and
// 1 to 4 payment lines each, an answer of the SAT for each finished one, about 3 %
// cancelled, prices raised by 5 % on 1 July), one log row per sale, quote log
// rows, and `movimentos` cash movements (an opening every day, supplies,
// withdrawals, reversals and instalment receipts with their instalments).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct TParametrosMovimento
{
    int Ano = 2026;
    int Vendas = 100000;
    int Movimentos = 3000;
    int Orcamentos = 5000;
};

// Creates `arquivo` (which must not exist) and recomputes the index statistics.
// Raises EErro on failure.
void GerarMovimento(const QString &arquivo, const TParametrosMovimento &parametros = {});

// The year's database of `parametros`, generated once into /tmp/pdv-bench (again
// whenever the schema changes) and reused by every benchmark that asks for it.
QString BancoMovimento(const TParametrosMovimento &parametros);

// The names of the five operators, in code order ("001" to "005").
QStringList OperadoresGerados();

// Firebird's plan for `sql` (named parameters allowed) on `banco`, e.g.
// "PLAN SORT (JOIN (V INDEX (IDX_VENDA_DATA), ...))". Raises EErroBanco.
QString PlanoConsulta(QSqlDatabase banco, const QString &sql);
