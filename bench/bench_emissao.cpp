// Issuing the CF-e of a 30-item sale the till has just stored, as the till does
// it after the sale's commit: the sale's lines read (Busca_ItemPedido) and
// TEmissaoFiscal::EnviarNFCe, which adjusts the SAT component, asks the device
// whether it is there, reconciles the device's documents with NFC_E, builds the
// document, records the call, sends it, records the answer and prints the
// extrato on an ESC/POS receipt printer whose port is a file. The device is the
// emulator of this build. Beside it, the emulator alone answering the same sale
// data (its EnviarDadosVenda straight through the library), so that the till's
// share is the difference.
//
// The reconciliation reads every document saved this month and the last, so
// the issue is measured with the month's folder holding a number of documents
// (the argument), issued beforehand the short way (built, sent and recorded,
// no reconciliation); the reconciliation is also measured alone.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_emissao
#include "GeradorCatalogo.h"
#include "MensagensNaSaida.h"
#include "PrincipalBench.h"

#include "core/base/Mensagens.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/EmissaoFiscal.h"
#include "core/fiscal/EmissorSAT.h"
#include "core/fiscal/NFCe.h"
#include "core/fiscal/VendaFiscal.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/ConsultaProduto.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/NovaLinhaVenda.h"
#include "core/sale/SessaoVenda.h"
#include "devices/base/Erro.h"
#include "devices/sat/BibliotecaSAT.h"
#include "devices/sat/TComponenteSAT.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kItens = 30;

// The issuing window's lines, kept to tell whether the sale was issued.
class TPainelBench : public TPainelEmissaoFiscal
{
public:
    QString Ultima;
    void Linha(const QString &texto, TCorLinhaFiscal) override { Ultima = texto; }
    void Progresso(int) override {}
    void Pausa(int) override {}
};

struct TAmbiente
{
    QTemporaryDir pasta;
    TMensagensNaSaida mensagens;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TEmissorSAT> emissor;
    std::vector<TProdutoPDV> produtos;
    int vendas = 0;
    int documentos = 0; // accepted documents of the month

    TAmbiente()
    {
        DefinirApresentadorMensagens(&mensagens);
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        PreparaPastaBench(pasta.path(), banco);
        CriarBancoDados(banco, true);
        // The demo SAT row names the library beside the program; the device's
        // state goes into the program folder.
        QFile::link(QStringLiteral(PDV_SAT_EMULADOR), pasta.filePath(QStringLiteral("libsatemulador.so")));
        qputenv("PDV_SAT_EMULADOR_PASTA", pasta.filePath(QStringLiteral("sat-emulador")).toLocal8Bit());
        conexao = std::make_unique<TdmConexao>();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("CAIXA"), QStringLiteral("FUNCIONÁRIO")};
        // ESC/POS, 48 columns, into a file; the extrato is printed after each issue.
        ExecutaSQL(QStringLiteral("UPDATE CONFIG SET PORTA = :p, IMPRESSORA_ESCPOS = 1, IMPRESSORA_ATIVA = 1, "
                                  "COLUNAS = 48, MODELO_IMPRESSORA = 1"),
                   {{"p", pasta.filePath(QStringLiteral("impressora.prn"))}});
        modulo->LoadConfig();
        modulo->Grava(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO, true);
        emissor = std::make_unique<TEmissorSAT>();
        emissor->Ajusta();

        TConsulta c(QStringLiteral("SELECT FIRST 30 COD_PROD FROM PRODUTO WHERE TIPO_PROD = 'PRODUTO' "
                                   "AND COALESCE(NCM, '') <> '' AND COALESCE(CFOP, '') <> '' "
                                   "AND COALESCE(CSOSN, '') <> '' AND COALESCE(PIS, '') <> '' "
                                   "AND COALESCE(COFINS, '') <> '' AND COALESCE(ORIGEM, '') <> '' "
                                   "ORDER BY COD_PROD"));
        c.Executa();
        while (c.Proximo())
            produtos.push_back(*BuscaProdutoPDV(c.Campo(0).toString()));
        if (produtos.size() != kItens)
            throw EErro(QStringLiteral("a loja de demonstração não tem %1 mercadorias").arg(kItens));
    }
    ~TAmbiente()
    {
        emissor.reset();
        modulo.reset();
        conexao.reset();
        DefinirApresentadorMensagens(nullptr);
    }

    // A 30-item sale rung up, settled and stored as the till does it (one line
    // with a discount, one with a surcharge; card and cash with change), its
    // session kept for the issue.
    std::unique_ptr<TSessaoVenda> GravaVenda()
    {
        auto sessao = std::make_unique<TSessaoVenda>();
        TTVenda &v = sessao->Venda();
        v.FIdVenda = ++vendas;
        v.FNumeroVenda = QStringLiteral("9%1").arg(vendas, 6, 10, QLatin1Char('0'));
        v.FCodigoCliente = QStringLiteral("001");
        v.FNomeCliente = QStringLiteral("CONSUMIDOR");
        v.FDataVenda = QDate::currentDate();
        v.FHoraVenda = QTime::currentTime();
        v.FStatusPDV = spAberto;
        v.FStatusVenda = svAberta;
        for (int i = 0; i < kItens; ++i) {
            TEntradaItem entrada;
            entrada.Codigo = produtos[i].COD_PROD;
            entrada.Qtde = i % 5 == 0 ? 0.735 : 1 + i % 3;
            entrada.ValorDigitado = produtos[i].VAL_VENDA > 0 ? 0 : 4.99;
            sessao->AdicionarItem(NovaLinhaVenda(produtos[i], entrada, 0));
        }
        v.ModificarValorItem(3, tcDescontoDinheiro, 0.50);
        v.ModificarValorItem(7, tcAcrescimoPorcentagem, 5);
        sessao->IniciarPagamento();
        sessao->AdicionarPagamento(3, 50.00);
        sessao->AdicionarPagamento(1, std::ceil(v.CalcularValorRestantePagamentoVenda() / 10) * 10 + 10);
        sessao->MarcarFinalizada(QString());

        QSqlDatabase banco = conexao->Conexao();
        TTransacao transacao(banco);
        ::GravaVenda(banco, v, sessao->Pagamentos().Linhas(), {}, 1);
        transacao.Confirma();
        return sessao;
    }

    // What the issuing builds the document with.
    TAmbienteDocumento AmbienteDocumento()
    {
        TAmbienteDocumento ambiente;
        Tdm &m = *modulo;
        ambiente.ConsultaImposto = [&m](const QString &ncm, QString &tabela, double &municipal, double &estadual,
                                        double &federal) {
            return m.doConsultaImpostoLeiTransparencia(ncm, tabela, municipal, estadual, federal);
        };
        ambiente.ExibirInformacaoAdicionalProduto = m.Le(Chaves::Geral::EXIBIR_INFORMACAO_ADICIONAL_PRODUTO);
        ambiente.MensagemRodape = m.Le(Chaves::Impressao::MENSAGEM_RODAPE);
        return ambiente;
    }

    // Issues stored sales the short way until the month holds `quantos`
    // documents: built, sent and recorded, with no reconciliation and no paper.
    void CompletaDocumentos(int quantos)
    {
        const TAmbienteDocumento ambiente = AmbienteDocumento();
        Tdm &m = *modulo;
        while (documentos < quantos) {
            const std::unique_ptr<TSessaoVenda> sessao = GravaVenda();
            const TTVenda &v = sessao->Venda();
            Busca_ItemPedido(v.FNumeroVenda);
            emissor->MontaVenda(VendaFiscalDaSessao(v, m.Cadeia(QStringLiteral("ItemVendaCompleto"))), ambiente);
            emissor->ReservaSessao();
            const TRespostaFiscal r = emissor->EnviaVenda();
            if (!r.Aceito)
                throw EErro(QStringLiteral("o aparelho recusou a venda: ") + r.Mensagem);
            const TNFCe nfce = NFCeDaResposta(r, v.FNumeroVenda);
            GravarNFCe(&nfce);
            ++documentos;
        }
    }
};

TAmbiente &Ambiente()
{
    static TAmbiente ambiente;
    return ambiente;
}

// From the stored sale to the recorded answer and the printed extrato, with
// `documentos` documents in the month's folder. The document an iteration
// saves is taken out of the folder again out of the clock, so that every issue
// of a run finds the same number there.
void BM_EmitirVenda30Itens(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    a.CompletaDocumentos(int(state.range(0)));
    TPainelBench painel;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TSessaoVenda> sessao = a.GravaVenda();
        state.ResumeTiming();

        Busca_ItemPedido(sessao->Venda().FNumeroVenda);
        TEmissaoFiscal(*a.emissor, painel).EnviarNFCe(sessao->Venda());

        state.PauseTiming();
        if (painel.Ultima != QStringLiteral("Venda finalizada com sucesso ...")) {
            state.SkipWithError(painel.Ultima.toUtf8().constData());
            return;
        }
        QFile::remove(a.modulo->ComponenteSAT->CFe.NomeArquivo);
        state.ResumeTiming();
    }
}

// The reconciliation alone, as the issue runs it first, with `documentos`
// documents of the month all recorded already (nothing to recover).
void BM_ConciliarMes(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    a.CompletaDocumentos(int(state.range(0)));
    TPainelBench painel;
    a.emissor->Ajusta();
    for (auto _ : state)
        TEmissaoFiscal(*a.emissor, painel).Concilia();
}

// In the order of the month's growth: the folder only ever gains documents.
BENCHMARK(BM_EmitirVenda30Itens)->ArgName("documentos")->Arg(0)->Arg(250)->Iterations(20)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitirVenda30Itens)->ArgName("documentos")->Arg(1000)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConciliarMes)->ArgName("documentos")->Arg(1000)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmitirVenda30Itens)->ArgName("documentos")->Arg(4000)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConciliarMes)->ArgName("documentos")->Arg(4000)->Iterations(5)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The device alone: the data of the same 30-item sale straight to the
// library's EnviarDadosVenda, on the same state folder.
void BM_EmuladorVenda30Itens(benchmark::State &state)
{
    TAmbiente &a = Ambiente();
    const std::unique_ptr<TSessaoVenda> sessao = a.GravaVenda();
    Busca_ItemPedido(sessao->Venda().FNumeroVenda);
    a.emissor->MontaVenda(VendaFiscalDaSessao(sessao->Venda(), a.modulo->Cadeia(QStringLiteral("ItemVendaCompleto"))),
                          a.AmbienteDocumento());
    const QByteArray dados = a.modulo->ComponenteSAT->GerarXMLDadosVenda().toUtf8();
    TBibliotecaSAT biblioteca;
    biblioteca.Carregar(QStringLiteral(PDV_SAT_EMULADOR));
    int sessaoSAT = 500000;
    for (auto _ : state) {
        const QByteArray resposta = biblioteca.EnviarDadosVenda(++sessaoSAT, "12345678", dados);
        if (!resposta.contains("|06000|")) {
            state.SkipWithError(resposta.left(200).constData());
            return;
        }
    }
}
BENCHMARK(BM_EmuladorVenda30Itens)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

PDV_BENCHMARK_MAIN()
