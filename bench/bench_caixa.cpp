// The cash-movement window over a whole year of a busy shop: the cash-flow
// totals for everybody and for one operator, and the products-sold page.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_caixa
// The year's database (100 000 sales, 250 000 payment lines, 250 000 sale lines,
// 3 000 cash movements, five operators) is generated once into /tmp/pdv-bench.
#include "AmbienteMovimento.h"
#include "PrincipalBench.h"
#include "GeradorMovimento.h"

#include "GeradorCatalogo.h"
#include "MensagensNaSaida.h"

#include "core/data/Consulta.h"
#include "core/base/Mensagens.h"
#include "core/data/TdmConexao.h"
#include "core/cash/ConsultasCaixa.h"
#include "core/cash/TotalizadoresCaixa.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQueryModel>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// Used both to generate the data and to build the filters, so the queried period always matches
// the year the database holds.
constexpr int kAno = 2026;
// bench_consulta_vendas passes these same four values and shares the generated database, so change
// both together to keep sharing it.
const TParametrosMovimento kParametros{kAno, 100000, 3000, 5000};

struct TAmbiente : TAmbienteMovimento
{
    TAmbiente() : TAmbienteMovimento(kParametros) {}
};

// A pointer rather than a function's static, so that main can destroy the environment at a chosen
// moment, while the Qt application still exists.
std::unique_ptr<TAmbiente> g_ambiente;

TAmbiente &Ambiente()
{
    // Built on first use. Descreve makes that first call, so generating or opening the database
    // stays out of the measured time, and an exception from it is caught by ExecutaBenchmarks,
    // which ends the program with code 1.
    if (!g_ambiente)
        g_ambiente = std::make_unique<TAmbiente>();
    return *g_ambiente;
}

TFiltroCaixa Ano(const QString &operador)
{
    return {QDate(kAno, 1, 1), QDate(kAno, 12, 31), operador};
}

void Totais(benchmark::State &state, const QString &operador)
{
    // The connection and the filter are made before the loop, so the clock covers the totals'
    // calculation and little else.
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    const TFiltroCaixa filtro = Ano(operador);
    for (auto _ : state) {
        const TTotaisCaixa t = CalculaTotaisCaixa(banco, filtro);
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(t.SaldoFinal);
    }
}

void BM_TotaisAnoTodos(benchmark::State &state)
{
    Totais(state, QStringLiteral("Todos"));
}
// The five repetitions are reported as aggregates such as mean, median and deviation, not as five
// separate lines.
BENCHMARK(BM_TotaisAnoTodos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TotaisAnoOperador(benchmark::State &state)
{
    // The second generated operator. ProdutosVendidos and the plans printed by Descreve use the
    // same one, so times and plans can be read side by side.
    Totais(state, OperadoresGerados().at(1));
}
BENCHMARK(BM_TotaisAnoOperador)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The window's usual question: today, everybody (about 270 sales).
void BM_TotaisDiaTodos(benchmark::State &state)
{
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    // The same date at both ends asks for a single day; 100 000 sales over 365 days give about 274
    // of them.
    const TFiltroCaixa filtro{QDate(kAno, 6, 15), QDate(kAno, 6, 15), QStringLiteral("Todos")};
    for (auto _ : state) {
        const TTotaisCaixa t = CalculaTotaisCaixa(banco, filtro);
        benchmark::DoNotOptimize(t.SaldoFinal);
    }
}
BENCHMARK(BM_TotaisDiaTodos)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ProdutosVendidos(benchmark::State &state, const QString &operador)
{
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    // The SQL is put together once, outside the clock; only running it and loading the rows are
    // timed.
    const TConsultaCaixa consulta = ConsultaProdutosVendidos(Ano(operador));
    int linhas = 0;
    for (auto _ : state) {
        // A new model per iteration, so that each one runs the query again from an empty model;
        // creating and destroying it are part of the measured time.
        QSqlQueryModel modelo;
        consulta.Abre(modelo, banco);
        linhas = modelo.rowCount();
    }
    // Set after the loop, so it shows the row count of the last iteration and not a sum. A time
    // can be compared with another run's only when this number is the same.
    state.counters["linhas"] = linhas;
}

// The products page over the year, every row loaded into the grid's model.
void BM_ProdutosVendidosAno(benchmark::State &state)
{
    ProdutosVendidos(state, QStringLiteral("Todos"));
}
BENCHMARK(BM_ProdutosVendidosAno)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProdutosVendidosAnoOperador(benchmark::State &state)
{
    ProdutosVendidos(state, OperadoresGerados().at(1));
}
BENCHMARK(BM_ProdutosVendidosAnoOperador)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the database holds and how it answers, for the record.
void Descreve()
{
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    // A table name cannot be a bound parameter, so it is joined into the text; the names come only
    // from this fixed list.
    for (const char *tabela : {"VENDA", "ITEM_VENDA", "PAGAMENTO_VENDA", "NFC_E", "CAIXA", "USUARIO", "LOG"})
        fprintf(stderr, "%-16s %8d linhas\n", tabela,
                ConsultaValor(banco, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
                    .toInt());
    // Pairs each query with the label printed above its plan. Some appear here only for their plan
    // and have no benchmark of their own.
    const struct
    {
        const char *nome;
        TConsultaCaixa consulta;
    } consultas[] = {
        {"Movimentos do caixa", ConsultaMovimentosCaixa(Ano(QStringLiteral("Todos")))},
        {"Vendas por forma (operador)", ConsultaVendasPorForma(Ano(OperadoresGerados().at(1)))},
        {"Produtos vendidos", ConsultaProdutosVendidos(Ano(QStringLiteral("Todos")))},
        {"Produtos vendidos (operador)", ConsultaProdutosVendidos(Ano(OperadoresGerados().at(1)))},
        {"Vendas detalhadas", ConsultaVendasDetalhadas(Ano(QStringLiteral("Todos")))},
        {"Parcelas recebidas", ConsultaParcelasRecebidas(Ano(QStringLiteral("Todos")))},
        {"Log de orcamentos", ConsultaLogOrcamentos(Ano(QStringLiteral("Todos")))},
    };
    for (const auto &c : consultas)
        fprintf(stderr, "Plano - %s:\n  %s\n", c.nome, qPrintable(PlanoConsulta(banco, c.consulta.Sql)));
    // The totals come from several statements, so each gets its own plan.
    for (const QString &sql : TotaisCaixaSql(Ano(QStringLiteral("Todos"))))
        fprintf(stderr, "Plano - totais:\n  %s\n", qPrintable(PlanoConsulta(banco, sql)));
    // Figures to compare between runs: a change meant only to make the totals faster should leave
    // this line as it was.
    const TTotaisCaixa t = CalculaTotaisCaixa(banco, Ano(QStringLiteral("Todos")));
    fprintf(stderr, "Ano, Todos: vendas %.2f, SAT %.2f, canceladas %.2f, dinheiro %.2f, saldo %.2f\n",
            t.TotalVendas, t.TotalSAT, t.VendasCanceladas, t.TotalDinheiro, t.SaldoFinal);
}

} // namespace

int main(int argc, char **argv)
{
    return ExecutaBenchmarks(argc, argv, Descreve, [] { g_ambiente.reset(); });
}
