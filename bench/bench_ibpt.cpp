// The IBPT table import at the size of a real state's table (13 000 records):
// the whole import (reading the file, staging, replacing the rows in one
// transaction) beside the floor of the same rows inserted with one prepared
// statement and nothing else.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_ibpt
#include "GeradorCatalogo.h"
#include "MensagensNaSaida.h"
#include "TabelaIBPTTeste.h"

#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/tax/ImportacaoIBPT.h"
#include "devices/tax/TabelaIBPTax.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "PrincipalBench.h"

namespace {

constexpr int kRegistros = 13000;

// Only failures are worth printing; the success message comes every round.
class TMensagensBench : public TMensagensNaSaida
{
public:
    void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                  int fonte) override
    {
        if (tipo != tmSucesso)
            TMensagensNaSaida::Mensagem(tipo, titulo, texto, fonte);
    }
};

struct TAmbiente
{
    QTemporaryDir pasta;
    TMensagensBench mensagens;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<Tdm> modulo;
    QString arquivo;

    TAmbiente()
    {
        DefinirApresentadorMensagens(&mensagens);
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        CriarBancoDados(banco, false);
        PreparaPastaBench(pasta.path(), banco);
        conexao = std::make_unique<TdmConexao>();
        modulo = std::make_unique<Tdm>();
        arquivo = pasta.filePath(QStringLiteral("TabelaIBPT.csv"));
        GravaArquivo(arquivo, TabelaIBPTTeste(kRegistros));
    }
    ~TAmbiente() { DefinirApresentadorMensagens(nullptr); }
};

TAmbiente &Ambiente()
{
    static TAmbiente ambiente;
    return ambiente;
}

void BM_ImportaTabelaIBPT(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    TImportacaoIBPT importacao;
    TResultadoImportacaoIBPT r;
    for (auto _ : state)
        r = importacao.Importa(a.arquivo);
    if (!r.Substituida || r.Inseridos != kRegistros)
        state.SkipWithError("a importação não substituiu a tabela");
    state.counters["registros"] = r.Inseridos;
}
BENCHMARK(BM_ImportaTabelaIBPT)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same rows, staged beforehand, into an empty table: one prepared insert
// per row in one transaction, no count, no delete, no progress.
void BM_InsercaoPuraIBPT(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    TTabelaIBPTax tabela;
    tabela.AbrirTabela(a.arquivo);
    const QVector<TLinhaIBPT> linhas = StageTabelaIBPT(tabela);
    QSqlDatabase banco = a.conexao->Conexao();
    const QDateTime agora = QDateTime::currentDateTime();
    for (auto _ : state) {
        state.PauseTiming();
        ExecutaSQL(banco, QStringLiteral("DELETE FROM IBPT"));
        state.ResumeTiming();
        TTransacao transacao(banco);
        QSqlQuery q(banco);
        q.prepare(QStringLiteral(
            "INSERT INTO IBPT (DESCRICAO, NCM, VERSAO, CHAVE, DATA_INICIO, DATA_FIM, "
            "aliqmunicipal, aliqestadual, aliqfednacional, aliqfedimportado, "
            "DATA_ATUALIZACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const TLinhaIBPT &l : linhas) {
            q.bindValue(0, l.DESCRICAO);
            q.bindValue(1, l.NCM);
            q.bindValue(2, l.VERSAO);
            q.bindValue(3, l.CHAVE);
            q.bindValue(4, l.DATA_INICIO);
            q.bindValue(5, l.DATA_FIM);
            q.bindValue(6, l.ALIQUOTA_MUNICIPAL);
            q.bindValue(7, l.ALIQUOTA_ESTADUAL);
            q.bindValue(8, l.ALIQUOTA_FEDERAL);
            q.bindValue(9, l.ALIQUOTA_IMPORTADO);
            q.bindValue(10, agora);
            if (!q.exec()) {
                state.SkipWithError(qPrintable(q.lastError().text()));
                return;
            }
        }
        transacao.Confirma();
    }
    state.counters["registros"] = double(linhas.size());
}
BENCHMARK(BM_InsercaoPuraIBPT)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reading and staging the file alone.
void BM_LeituraTabelaIBPT(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    for (auto _ : state) {
        TTabelaIBPTax tabela;
        tabela.AbrirTabela(a.arquivo);
        benchmark::DoNotOptimize(StageTabelaIBPT(tabela).size());
    }
}
BENCHMARK(BM_LeituraTabelaIBPT)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

PDV_BENCHMARK_MAIN()
