// The product lookup's search as the operator types, on generated catalogues of
// 100 000 and 1 000 000 products (descriptions as a shop's read: type, variety,
// brand, size, some with a model reference). Each iteration types one text a
// key at a time, searching after each key as the lookup does; the counters give
// the median and the slowest keystroke. Each text is searched through the
// lookup's index (`Indice`) and by the plain "contains" statement (`Simples`),
// in the same run.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_pesquisa_estoque
// The catalogues are generated once into /tmp/pdv-bench (the million takes
// several minutes and about 2 GB).
#include "GeradorCatalogo.h"
#include "MensagensNaSaida.h"
#include "PrincipalBench.h"

#include "core/base/Mensagens.h"
#include "core/data/TdmConexao.h"
#include "core/sale/PesquisaEstoque.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct TAmbiente
{
    int produtos;
    QTemporaryDir pasta;
    TMensagensNaSaida mensagens;
    std::unique_ptr<TdmConexao> conexao;

    explicit TAmbiente(int n) : produtos(n)
    {
        DefinirApresentadorMensagens(&mensagens);
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        QFile::copy(CatalogoGerado(n), banco);
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        PreparaPastaBench(pasta.path(), banco);
        conexao = std::make_unique<TdmConexao>();
    }
    ~TAmbiente() { DefinirApresentadorMensagens(nullptr); }
};

std::unique_ptr<TAmbiente> g_ambiente;

void Ambiente(int produtos)
{
    if (!g_ambiente || g_ambiente->produtos != produtos) {
        g_ambiente.reset();
        g_ambiente = std::make_unique<TAmbiente>(produtos);
    }
}

// The model reference of the first product from `n` on that has one: a
// fragment found in one product or very few.
QString ReferenciaRara(int n)
{
    for (;; ++n) {
        const QString d = DescricaoGerada(n);
        const qsizetype i = d.indexOf(QStringLiteral(" REF "));
        if (i >= 0)
            return d.mid(i + 5);
    }
}

// The brand of the first product from 31 337 on whose brand is one of the
// least used.
QString MarcaRara()
{
    int n = 31337;
    while (IndiceMarcaGerada(n) < 3900)
        ++n;
    return MarcaGerada(IndiceMarcaGerada(n));
}

struct TTexto
{
    const char *nome;
    TFiltroPesquisaEstoque filtro;
    QString texto;
};

std::vector<TTexto> Textos()
{
    return {
        {"rara_referencia", fpDescricao, ReferenciaRara(77777)},
        {"rara_marca", fpDescricao, MarcaRara()},
        {"comum_arroz", fpDescricao, QStringLiteral("ARROZ")},
        {"comum_duas_palavras", fpDescricao, QStringLiteral("SABÃO EM PÓ LAVANDA")},
        {"nenhum", fpDescricao, QStringLiteral("XAROPE DE GROSELHA")},
        {"codigo", fpCodigoProduto, QStringLiteral("B54321")},
        {"codigo_barras", fpCodigoBarras, QStringLiteral("78900005432")},
    };
}

void BM_Pesquisa(benchmark::State &state, int produtos, TTexto texto, bool indice)
{
    Ambiente(produtos);
    std::vector<double> teclas;
    size_t linhas = 0;
    for (auto _ : state) {
        TCriterioEstoque c;
        c.Filtro = texto.filtro;
        for (qsizetype n = 1; n <= texto.texto.size(); ++n) {
            c.Texto = texto.texto.left(n);
            QElapsedTimer relogio;
            relogio.start();
            const auto r = indice ? PesquisaEstoque(c) : PesquisaEstoqueSimples(c);
            teclas.push_back(double(relogio.nsecsElapsed()) / 1e6);
            if (qEnvironmentVariableIsSet("PDV_BENCH_TECLAS")) // each key, to see which is slow
                fprintf(stderr, "%-24s %8.2f ms %zu\n", qPrintable(c.Texto), teclas.back(), r.size());
            linhas = r.size();
            benchmark::DoNotOptimize(r.data());
        }
    }
    std::sort(teclas.begin(), teclas.end());
    state.counters["mediana_ms"] = teclas[teclas.size() / 2];
    state.counters["max_ms"] = teclas.back();
    state.counters["linhas"] = double(linhas);
    state.SetLabel(texto.texto.toStdString());
}

void BM_TotalCadastrado(benchmark::State &state, int produtos)
{
    Ambiente(produtos);
    for (auto _ : state)
        benchmark::DoNotOptimize(TotalCadastradoEstoque());
}

const bool g_registrados = [] {
    for (int produtos : {100000, 1000000}) {
        const std::string tamanho = std::to_string(produtos);
        for (const TTexto &t : Textos())
            for (bool indice : {true, false})
                benchmark::RegisterBenchmark(
                    ("Pesquisa/" + tamanho + "/" + t.nome + (indice ? "/Indice" : "/Simples")).c_str(),
                    BM_Pesquisa, produtos, t, indice)
                    ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TotalCadastrado/" + tamanho).c_str(), BM_TotalCadastrado,
                                     produtos)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

PDV_BENCHMARK_MAIN()
