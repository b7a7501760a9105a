// The main function of a benchmark program that needs only a Qt core
// application around Google Benchmark's own run.
#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#define PDV_BENCHMARK_MAIN()                                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
