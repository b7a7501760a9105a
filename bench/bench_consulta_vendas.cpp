// The finished-sale console over a whole year of a busy shop (100 000 sales,
// each with its document row): the list of one day, the list of a number
// prefix (a whole number, five digits, three digits), and a row chosen (its
// lines and payments). Each listing is what the window shows: the sale view
// read into rows, and the sales with a cancellation row marked.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_consulta_vendas
// The year's database is generated once into /tmp/pdv-bench (shared with bench_caixa).
#include "AmbienteMovimento.h"
#include "PrincipalBench.h"

#include "core/base/Mensagens.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/VendasFinalizadas.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const TParametrosMovimento kParametros{2026, 100000, 3000, 5000};

struct TAmbiente : TAmbienteMovimento
{
    TAmbiente() : TAmbienteMovimento(kParametros)
    {
        const QString dia = QStringLiteral(
            "SELECT V.N_VENDA FROM VENDA V LEFT JOIN NFC_E N ON V.N_VENDA = N.N_VENDA WHERE "
            "(N.TIPO <> :tipo OR N.TIPO IS NULL) AND V.DATA_VENDA = :data");
        fprintf(stderr, "%s\n", qPrintable(PlanoConsulta(conexao->Conexao(), dia)));
    }
};

std::unique_ptr<TAmbiente> g_ambiente;

TAmbiente &Ambiente()
{
    if (!g_ambiente)
        g_ambiente = std::make_unique<TAmbiente>();
    return *g_ambiente;
}

// A different day of the year at each iteration.
void BM_VendasDoDia(benchmark::State &state)
{
    Ambiente();
    int dia = 0;
    size_t linhas = 0;
    for (auto _ : state) {
        const auto vendas = VendasDoDia(QDate(kParametros.Ano, 1, 1).addDays(dia++ % 365));
        linhas += vendas.size();
        benchmark::DoNotOptimize(vendas.data());
    }
    state.counters["linhas"] = double(linhas) / double(state.iterations());
}
BENCHMARK(BM_VendasDoDia)->Unit(benchmark::kMillisecond);

// Sale numbers are "1" + the sequence in four or more digits + "26"; the
// prefix takes the first `state.range(0)` characters of a different sale's
// number at each iteration.
void BM_VendasPorNumero(benchmark::State &state)
{
    Ambiente();
    int id = 2345;
    size_t linhas = 0;
    for (auto _ : state) {
        const QString numero = QStringLiteral("1")
                               + QString::number(id).rightJustified(4, QLatin1Char('0'))
                               + QStringLiteral("26");
        id = 1000 + (id + 7919) % 9000;
        const auto vendas = VendasPorNumero(numero.left(int(state.range(0))));
        linhas += vendas.size();
        benchmark::DoNotOptimize(vendas.data());
    }
    state.counters["linhas"] = double(linhas) / double(state.iterations());
}
BENCHMARK(BM_VendasPorNumero)->Arg(7)->Arg(5)->Arg(3)->Arg(1)->Unit(benchmark::kMillisecond);

// A row chosen: its lines and payments.
void BM_SelecionaVenda(benchmark::State &state)
{
    Ambiente();
    int id = 1;
    for (auto _ : state) {
        const QString numero = QStringLiteral("1")
                               + QString::number(id).rightJustified(4, QLatin1Char('0'))
                               + QStringLiteral("26");
        id = 1 + (id + 7919) % 99999;
        const auto itens = ItensVendaFinalizada(numero);
        const auto pagamentos = PagamentosVendaFinalizada(numero);
        benchmark::DoNotOptimize(itens.data());
        benchmark::DoNotOptimize(pagamentos.data());
    }
}
BENCHMARK(BM_SelecionaVenda)->Unit(benchmark::kMillisecond);

} // namespace

PDV_BENCHMARK_MAIN();
