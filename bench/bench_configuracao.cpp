// One configuration read and GerarId on the demo database.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_configuracao
#include "PrincipalBench.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Members are destroyed in reverse order: the module first, then the connection, and the temporary
// folder that holds the database last. Keep this declaration order.
struct TAmbiente
{
    QTemporaryDir pasta;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<Tdm> modulo;

    TAmbiente()
    {
        // Set before the database, the settings file and the two modules are created, so that code
        // looking the folder up finds this temporary one.
        qputenv("PDV_PASTA", pasta.path().toLocal8Bit());
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        CriarBancoDados(banco, true);
        // A settings file the size of a till's: the connection and every section.
        QString ini = QStringLiteral("[Conexao]\r\nHostname=\r\nPort=0\r\nDatabase=%1\r\n"
                                     "user_name=SYSDBA\r\nPassword=\r\n").arg(banco);
        for (const char *secao : {"GERAL", "IMPRESSAO", "GAVETA", "BALANCA", "CODIGO_BALANCA",
                                  "DELIVERY", "EMAIL", "EMPRESA", "SAT", "SEFAZ"}) {
            // Ten sections of twelve keys make 120 entries with values alternating between 0 and
            // 1: CHAVE_GERAL_0=0, CHAVE_GERAL_1=1 and so on.
            ini += QStringLiteral("\r\n[%1]\r\n").arg(QLatin1StringView(secao));
            for (int i = 0; i < 12; ++i)
                ini += QStringLiteral("CHAVE_%1_%2=%3\r\n").arg(QLatin1StringView(secao)).arg(i).arg(i % 2);
        }
        ini += QStringLiteral("ATIVA_BINA=1\r\n");
        QFile arquivo(pasta.filePath(QStringLiteral("String_Conexao.ini")));
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(ini.toUtf8());
        // Closing writes out what is still buffered, so the settings are complete on disk before
        // the connection and the module are created.
        arquivo.close();
        conexao = std::make_unique<TdmConexao>();
        modulo = std::make_unique<Tdm>();
    }
};

TAmbiente &Ambiente()
{
    // Built once, by whichever benchmark runs first, and shared by the others, also when a
    // command-line filter leaves some of them out.
    static TAmbiente ambiente;
    return ambiente;
}

void BM_LeBoolean(benchmark::State &state)
{
    Tdm &modulo = *Ambiente().modulo;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            modulo.LeBoolean(QStringLiteral("DELIVERY"), QStringLiteral("ATIVA_BINA"), false));
}
BENCHMARK(BM_LeBoolean);

void BM_LeStringChaveAusente(benchmark::State &state)
{
    // Fetched before the loop, so that a first call that has to create the database is not timed.
    Tdm &modulo = *Ambiente().modulo;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            modulo.LeString(QStringLiteral("GERAL"), QStringLiteral("NAO_EXISTE"), QString()));
}
BENCHMARK(BM_LeStringChaveAusente);

void BM_GerarIdCliente(benchmark::State &state)
{
    Tdm &modulo = *Ambiente().modulo;
    // Measured for two tables in separate benchmarks, so that a difference between them shows.
    for (auto _ : state)
        benchmark::DoNotOptimize(modulo.GerarId(QStringLiteral("CLIENTE")));
}
BENCHMARK(BM_GerarIdCliente);

void BM_GerarIdProduto(benchmark::State &state)
{
    Tdm &modulo = *Ambiente().modulo;
    for (auto _ : state)
        benchmark::DoNotOptimize(modulo.GerarId(QStringLiteral("PRODUTO")));
}
BENCHMARK(BM_GerarIdProduto);

} // namespace

PDV_BENCHMARK_MAIN()
