// The till at the counter: a scanned barcode rung up on a catalogue of 100 000
// products, from Enter in the entry field to the line added, printed to the
// receipt view and painted (offscreen platform).
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_pdv
// The catalogue database is generated once into /tmp/pdv-bench (about a minute).
#include "GeradorCatalogo.h"

#include "core/data/Consulta.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/sale/ConsultaProduto.h"
#include "ui/sale/uPDV.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <cstdio>
#include <random>

namespace {

constexpr int kProdutos = 100000;

// Messages go nowhere: a benchmark has nobody to read them. Each one is counted.
class TSemMensagens : public TApresentadorMensagens
{
public:
    int Quantas = 0;
    QString Ultima;
    void Mensagem(TTipoMensagem, const QString &titulo, const QString &texto, int) override
    {
        ++Quantas;
        Ultima = titulo + QStringLiteral(": ") + texto;
    }
    bool Pergunta(TTipoMensagem, const QString &, const QString &, TTipoBotao padrao, int) override
    {
        return padrao == tbSim;
    }
    void MostraEspera(const QString &) override {}
    void FechaEspera() override {}
    void CaixaSimples(const QString &) override { ++Quantas; }
};


struct TAmbiente
{
    QTemporaryDir pasta;
    TSemMensagens mensagens;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TfrmPDV> pdv;

    TAmbiente()
    {
        DefinirApresentadorMensagens(&mensagens);
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        QFile::copy(CatalogoGerado(kProdutos), banco);
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        PreparaPastaBench(pasta.path(), banco);
        conexao = std::make_unique<TdmConexao>();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("MARIA APARECIDA DA SILVA"),
                                 QStringLiteral("FUNCIONÁRIO")};
        ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(100, '0', 'ABERTURA', 'BENCH', '', "
                                  "1, 'DINHEIRO')"));
        // A sale of this year already stored, as on any working day.
        ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, HORA_VENDA, "
                                  "VAL_TOTAL, SUB_TOTAL) VALUES (99999, '99999999', '001', "
                                  "CURRENT_DATE, CURRENT_TIME, 0, 0)"));
        // The receipt printer writes into the run's folder.
        if (modulo->ConfigImpressao)
            modulo->ConfigImpressao->FPorta = pasta.filePath(QStringLiteral("impressora.prn"));
        pdv = std::make_unique<TfrmPDV>();
        pdv->show();
        QCoreApplication::processEvents();
        pdv->NovaVenda();
        QCoreApplication::processEvents();
    }
    ~TAmbiente() { DefinirApresentadorMensagens(nullptr); }
};

std::unique_ptr<TAmbiente> g_ambiente;

TAmbiente &Ambiente()
{
    if (!g_ambiente)
        g_ambiente = std::make_unique<TAmbiente>();
    return *g_ambiente;
}

// One Enter in the entry field, delivered as the keyboard (or scanner) does.
void Enter(QLineEdit *campo)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(campo, &press);
    QKeyEvent solta(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(campo, &solta);
}

// Rings up scanned codes; with `pintar`, what changed on screen is painted too.
void RegistraItens(benchmark::State &state, bool pintar)
{
    TAmbiente &amb = Ambiente();
    TfrmPDV &pdv = *amb.pdv;
    std::mt19937 sorteio(42);
    std::uniform_int_distribution<int> produto(0, kProdutos - 1);
    const int mensagensAntes = amb.mensagens.Quantas;
    for (auto _ : state) {
        state.PauseTiming();
        if (pdv.Sessao().Venda().QtdeItemLista() >= 150) {
            // A long sale is cancelled and a new one started, out of the clock.
            pdv.CancelarVenda();
            pdv.NovaVenda();
            QCoreApplication::processEvents();
        }
        const int antes = pdv.Sessao().Venda().QtdeItemLista();
        pdv.edtConsulta->setText(EanGerado(produto(sorteio)));
        state.ResumeTiming();

        Enter(pdv.edtConsulta);
        if (pintar)
            QCoreApplication::processEvents(); // the repaint of what changed

        state.PauseTiming();
        if (pdv.Sessao().Venda().QtdeItemLista() != antes + 1) {
            state.SkipWithError("o item não foi registrado");
            break;
        }
        state.ResumeTiming();
    }
    if (amb.mensagens.Quantas != mensagensAntes) {
        static std::string texto; // the harness keeps the pointer
        texto = "uma mensagem foi mostrada: " + amb.mensagens.Ultima.toStdString();
        state.SkipWithError(texto.c_str());
    }
}
void BM_RegistrarItemEscaneado(benchmark::State &state)
{
    RegistraItens(state, true);
}
BENCHMARK(BM_RegistrarItemEscaneado)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same without painting: the till's own work from Enter to the line in the
// sale, on the receipt view's document and in the fields.
void BM_RegistrarItemSemPintar(benchmark::State &state)
{
    RegistraItens(state, false);
}
BENCHMARK(BM_RegistrarItemSemPintar)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_BuscaProdutoPorEan(benchmark::State &state)
{
    Ambiente();
    std::mt19937 sorteio(7);
    std::uniform_int_distribution<int> produto(0, kProdutos - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuscaProdutoPDV(EanGerado(produto(sorteio))));
}
BENCHMARK(BM_BuscaProdutoPorEan)->Unit(benchmark::kMicrosecond);

void BM_BuscaProdutoPorCodigo(benchmark::State &state)
{
    Ambiente();
    std::mt19937 sorteio(9);
    std::uniform_int_distribution<int> produto(0, kProdutos - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuscaProdutoPDV(CodigoGerado(produto(sorteio))));
}
BENCHMARK(BM_BuscaProdutoPorCodigo)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Ambiente();
    fprintf(stderr, "Plano da consulta de produto: %s\n", qPrintable(PlanoProdutoPDV()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_ambiente.reset(); // the windows go before the application object
    return 0;
}
