// The main function of a benchmark program that needs only a Qt core
// application around Google Benchmark's own run.
#pragma once

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <exception>
#include <functional>

#define PDV_BENCHMARK_MAIN()                                                                       \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        benchmark::Initialize(&argc, argv);                                                        \
        benchmark::RunSpecifiedBenchmarks();                                                       \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }

// The same around `descreve`, run first (what the database holds, the plans: a
// failure there ends the program), and `fim`, run after the benchmarks while
// the application still exists (the environment freed).
inline int ExecutaBenchmarks(int argc, char **argv, const std::function<void()> &descreve,
                             const std::function<void()> &fim)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    try {
        descreve();
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fim();
    return 0;
}
