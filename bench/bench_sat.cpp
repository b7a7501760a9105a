// A CF-e of 100 items through the SAT component and the device emulator: the
// model filled, the sale data written, sent, the device's answer read, the
// completed CF-e loaded back and saved to its month folder. Beside it, the
// emulator alone answering the same sale data, for the share the device takes.
#include "PrincipalBench.h"
#include "devices/sat/BibliotecaSAT.h"
#include "devices/sat/TComponenteSAT.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

const char *kCodigoAtivacao = "12345678";
// The demo shop's signAC, which a new emulator folder is bound to.
const char *kSignAC =
    "J+Bo/vNRgB8Z7Z3SoBDc30awQ0vg+GLVGzg17nVuxDS5FRYa4FeWv0cItFNM2+Na4/Hkxm4DIMpSXXCV40i5ZsuJBDhdWgOacvnwIoJGZ+/"
    "87TwOdDw7XIZE6GrSyi8l1HhZ82Vu+GW0ViKDllhJ5VdthOvSFLbwmAW0jPhpnmegX1bd8UbJ6amUnf9NNxbINSGmDBsFoEFCqdSJ/"
    "MJnjlNYyOhcpwV41wWjQhluJoGj3hXI1JPJ4yaL9Ccy9hhUW6l2SGGqt9lSCJlcCRwEgz6tEYDtlxfrHGctnAsieguKbJhzA4DsYyInKyb3a75+"
    "DsexExyD7SqPToVvcbBlqA==";
constexpr int kItens = 100;

struct TAmbienteSAT
{
    QTemporaryDir aparelho;
    QTemporaryDir arquivos;
    TComponenteSAT sat;

    TAmbienteSAT()
    {
        qputenv("PDV_SAT_EMULADOR_PASTA", aparelho.path().toLocal8Bit());
        sat.Modelo = satDinamico_cdecl;
        sat.NomeDLL = QStringLiteral(PDV_SAT_EMULADOR);
        sat.OnGetcodigoDeAtivacao = [] { return QString::fromLatin1(kCodigoAtivacao); };
        sat.OnGetsignAC = [] { return QString::fromLatin1(kSignAC); };
        sat.Config.ide_CNPJ = QStringLiteral("27194683000111");
        sat.Config.ide_numeroCaixa = 1;
        sat.Config.emit_CNPJ = QStringLiteral("48371529000148");
        sat.Config.emit_IE = QStringLiteral("148273062508");
        sat.Config.emit_cRegTrib = RTSimplesNacional;
        sat.Config.infCFe_versaoDadosEnt = 0.08;
        sat.ConfigArquivos.SalvarCFe = true;
        sat.ConfigArquivos.SalvarEnvio = true;
        sat.ConfigArquivos.SepararPorMes = true;
        sat.ConfigArquivos.PastaCFeVenda = arquivos.filePath(QStringLiteral("Vendas"));
        sat.ConfigArquivos.PastaEnvio = arquivos.filePath(QStringLiteral("Envio"));
        sat.IdentacaoXML = 3;
        sat.Inicializar();
    }

    // 100 lines of different products and quantities, a subtotal discount to
    // share out, paid in cash and by card.
    void MontaVenda()
    {
        sat.InicializaCFe();
        double total = 0;
        for (int i = 1; i <= kItens; ++i) {
            Tdet &d = sat.CFe.AdicionarItem();
            d.prod.cProd = QString::number(1000 + i);
            d.prod.cEAN = QStringLiteral("789%1").arg(1000000000 + i, 10, 10, QLatin1Char('0'));
            d.prod.xProd = QStringLiteral("PRODUTO DE TESTE NÚMERO %1").arg(i);
            d.prod.NCM = QStringLiteral("10063021");
            d.prod.CFOP = QStringLiteral("5102");
            d.prod.uCom = i % 7 == 0 ? QStringLiteral("KG") : QStringLiteral("UN");
            d.prod.qCom = i % 7 == 0 ? 0.735 : double(1 + i % 3);
            d.prod.vUnCom = 1.99 + i * 0.37;
            d.imposto.vItem12741 = 0.10;
            d.imposto.ICMS.CSOSN = QStringLiteral("102");
            d.imposto.PIS.CST = QStringLiteral("49");
            d.imposto.COFINS.CST = QStringLiteral("49");
            total += d.prod.qCom * d.prod.vUnCom;
        }
        sat.CFe.total.DescAcrEntr.vDescSubtot = 1.01;
        sat.CFe.total.vCFeLei12741 = 0.10 * kItens;
        sat.CFe.pgto.MP.append({1, 50.00, 0});
        sat.CFe.pgto.MP.append({3, double(qRound64(total * 100)) / 100.0, 0});
        sat.CFe.infAdic.infCpl = QStringLiteral("Venda Número: 1000126");
    }
};

TAmbienteSAT &Ambiente()
{
    static TAmbienteSAT ambiente;
    return ambiente;
}

void BM_CFe100Itens(benchmark::State &state)
{
    TAmbienteSAT &a = Ambiente();
    for (auto _ : state) {
        a.MontaVenda();
        const TRespostaSAT &r = a.sat.EnviarDadosVenda();
        if (r.codigoDeRetorno != 6000) {
            state.SkipWithError(r.RetornoStr.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(a.sat.CFe.total.vCFe);
    }
}
BENCHMARK(BM_CFe100Itens)->Unit(benchmark::kMillisecond);

// The emulator alone: the same sale data straight to the library's function.
void BM_EmuladorCFe100Itens(benchmark::State &state)
{
    TAmbienteSAT &a = Ambiente();
    a.MontaVenda();
    a.sat.CFe.ide.signAC = QString::fromLatin1(kSignAC);
    const QByteArray dados = a.sat.GerarXMLDadosVenda().toUtf8();
    TBibliotecaSAT biblioteca;
    biblioteca.Carregar(QStringLiteral(PDV_SAT_EMULADOR));
    int sessao = 100000;
    for (auto _ : state) {
        const QByteArray resposta = biblioteca.EnviarDadosVenda(++sessao, kCodigoAtivacao, dados);
        if (!resposta.contains("|06000|")) {
            state.SkipWithError(resposta.left(200).constData());
            return;
        }
    }
}
BENCHMARK(BM_EmuladorCFe100Itens)->Unit(benchmark::kMillisecond);

} // namespace

PDV_BENCHMARK_MAIN()
