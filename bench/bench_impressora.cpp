// The receipt printer: a 60-line sale receipt, tags to ESC/POS bytes and out to a
// file port, as the till prints it.
#include "devices/posprinter/TImpressoraPOS.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Heading, 44 item lines in condensed font, totals and payments: 60 lines.
QStringList CupomVenda()
{
    // The count is 9 heading lines, 44 items and 7 closing lines, 60 in all. The amounts agree
    // with each other: 44 x 4,59 = 201,96, and 210,00 paid leaves 8,04 change.
    QStringList l;
    l << "</zera></linha_simples>"
      << "</ce><c>*** MERCADINHO SÃO JOSÉ LTDA ***</c>"
      << "</ce><c>CNPJ: 12.345.678/0001-95 Inscrição Estadual: 123456789</c>"
      << "</ce><c>Rua das Acácias, Número: 100 Bairro: Centro</c>"
      << "</ce><c>Cidade: Florianópolis</c>"
      << "</ce><c>Telefone: (48) 3333-4444 - E-mail: contato@mercadinho.com.br</c>"
      << "</linha_simples>"
      << "</ce><c>Venda Nº:1234 | Data: 15/12/2026 | Hora: 10:20:30</c>"
      << "<c>ITEM    CODIGO          DESCRICAO        QTDE  UND  VALOR  TOTAL</c>";
    // Fixed widths keep the columns aligned. For i = 7 the line starts with 007 and 7891234000007;
    // the description is padded, or cut, to 21 characters, and the quantity and prices are
    // right-aligned in 7.
    for (int i = 1; i <= 44; ++i)
        l << QStringLiteral("</ae><c>%1 %2 %3 %4 UN %5 %6</c>")
                 .arg(i, 3, 10, QLatin1Char('0'))
                 .arg(QStringLiteral("7891234%1").arg(i, 6, 10, QLatin1Char('0')), 13)
                 .arg(QStringLiteral("AÇÚCAR REFINADO 1KG").leftJustified(21, ' ', true))
                 .arg(QStringLiteral("1,000"), 7)
                 .arg(QStringLiteral("4,59"), 7)
                 .arg(QStringLiteral("4,59"), 7);
    l << "</linha_simples>"
      << "</ad><c><n>SUBTOTAL R$ 201,96</n></c>"
      << "</ad><c><n>TOTAL R$ 201,96</n></c>"
      << "</ae><c>Forma de Pagamento:</c>"
      << "</ae><c>DINHEIRO R$ 210,00</c>"
      << "</ae><c>TROCO R$ 8,04</c>"
      << "</corte_parcial>";
    return l;
}

// Times the conversion from tags to bytes alone: the loop calls Codificar and never prints, so the
// port is just /dev/null.
void BM_CodificarCupom(benchmark::State &state)
{
    TImpressoraPOS imp;
    imp.SetModelo(1);
    imp.SetPorta("/dev/null");
    imp.Ativar();
    const QStringList cupom = CupomVenda();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray b = imp.Codificar(cupom);
        bytes += b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["linhas"] = cupom.size();
}
BENCHMARK(BM_CodificarCupom)->Unit(benchmark::kMicrosecond);

void BM_ImprimirCupomEmArquivo(benchmark::State &state)
{
    // Declared before the printer, so the printer is destroyed first and the folder is removed
    // after it.
    QTemporaryDir dir;
    const QString caminho = dir.filePath("cupom.prn");
    TImpressoraPOS imp;
    imp.SetModelo(1);
    imp.SetPorta(caminho);
    imp.Ativar();
    const QStringList cupom = CupomVenda();
    // Measured once, outside the clock. The throughput below is this length times the iterations,
    // not a count of bytes found in the file.
    const qint64 tamanho = imp.Codificar(cupom).size();
    int n = 0;
    for (auto _ : state) {
        imp.Buffer = cupom;
        imp.ImprimirBuffer();
        // Every 1000 receipts the file is cut back to zero with the clock stopped, so neither its
        // growth nor the truncation weighs on the result.
        if (++n % 1000 == 0) { // keep the file small
            state.PauseTiming();
            QFile::resize(caminho, 0);
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(tamanho * state.iterations());
    state.counters["bytes_cupom"] = static_cast<double>(tamanho);
}
BENCHMARK(BM_ImprimirCupomEmArquivo)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
