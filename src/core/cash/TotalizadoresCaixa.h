#pragma once
// The cash flow of a period and operator: the totals of the cash-movement window
// and of the closing report, and the queries of the window's other pages. Plain
// functions on a connection, so tests and benchmarks call them without a window.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

// One row of a totals dataset of the closing report.
struct TTotalizador
{
    QString DESCRICAO;
    double TOTAL = 0;
};

// Dates from Inicial to Final, both inclusive; Operador is a user's name or
// "Todos".
struct TFiltroCaixa
{
    QDate Inicial;
    QDate Final;
    QString Operador = QStringLiteral("Todos");
    bool Todos() const { return Operador == QLatin1String("Todos"); }
};

// Every figure of the cash-flow page, computed in the window's order.
struct TTotaisCaixa
{
    bool ComMovimento = false; // the period has CAIXA rows; without them all is 0
    QVector<TTotalizador> VendasPorForma;       // cdsTotalizadores, largest first
    QVector<TTotalizador> RecebimentosPorTipo;  // instalment receipts by kind, largest first
    double TotalSAT = 0;
    double VendasCanceladas = 0;
    double RetiradaDinheiro = 0;
    double RetiradaCheque = 0;
    double TotalEstorno = 0;
    double TotalSuprimentos = 0;
    double SuprimentoDinheiro = 0;
    double SuprimentoCheque = 0;
    double SaldoInicial = 0;
    double TotalRecebimentos = 0;
    double RecebimentosDinheiro = 0;
    double VendasDinheiro = 0;
    double TotalVendas = 0;
    double TotalDinheiro = 0;
    double TotalEntradas = 0;
    double TotalRetiradas = 0;
    double SaldoFinal = 0;
};

// The totals of `filtro` on `banco`. Raises EErroBanco.
TTotaisCaixa CalculaTotaisCaixa(QSqlDatabase banco, const TFiltroCaixa &filtro);

// The statements CalculaTotaisCaixa runs for `filtro`, in order (for the
// benchmark's plans).
QStringList TotaisCaixaSql(const TFiltroCaixa &filtro);
