// Rounding and money formatting run for every line rung up and every total shown.
#include "core/base/Arredondamento.h"
#include "devices/base/Formatacao.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Line totals as the till produces them: quantity x unit price, mostly with a third decimal.
std::vector<double> Valores()
{
    std::vector<double> valores;
    for (int i = 0; i < 1024; ++i)
        valores.push_back((i % 7 + 1) * 0.125 * (1 + i * 3.37));
    return valores;
}

void BM_ArredondaABNT(benchmark::State &state)
{
    const std::vector<double> valores = Valores();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ArredondaABNT(valores[i++ & 1023]));
    }
}
BENCHMARK(BM_ArredondaABNT);

void BM_FormatFloatDinheiro(benchmark::State &state)
{
    const std::vector<double> valores = Valores();
    const QString formato = QStringLiteral("##,##0.00");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(formato, valores[i++ & 1023]));
    }
}
BENCHMARK(BM_FormatFloatDinheiro);

} // namespace

BENCHMARK_MAIN();
