// Storing a settled sale of 100 lines, 3 payment lines and 12 instalments on the
// embedded database, against the floor: a bare loop of the same inserts, in one
// transaction, through the same driver.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_gravacao
#include "PrincipalBench.h"
#include "GeradorCatalogo.h"

#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/sale/SessaoVenda.h"
#include "core/sale/UVenda.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One stored sale is 116 rows: 1 sale, kLinhas (100) items, 3 payments and kParcelas (12)
// instalments. Both benchmarks build their sale through TVendaPronta, so changing either constant
// moves the floor and the measured path together and keeps the two times comparable.
constexpr int kLinhas = 100;
constexpr int kParcelas = 12;

// Members are destroyed in reverse order of declaration: the data module, then the connection,
// then the folder holding the database file. Keep pasta first so the folder outlives both users of
// the database.
struct TAmbiente
{
    QTemporaryDir pasta;
    std::unique_ptr<TdmConexao> conexao;
    std::unique_ptr<Tdm> modulo;

    TAmbiente()
    {
        const QString banco = pasta.filePath(QStringLiteral("PDV.FDB"));
        PreparaPastaBench(pasta.path(), banco);
        CriarBancoDados(banco, true);
        conexao = std::make_unique<TdmConexao>();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("CAIXA"),
                                 QStringLiteral("FUNCIONÁRIO")};
    }
};

TAmbiente &Ambiente()
{
    // Built on the first call and kept until the program ends. Both benchmarks call this before
    // their timing loop, so creating the database is never timed, and every repetition goes on
    // with the tables the earlier ones filled.
    static TAmbiente ambiente;
    return ambiente;
}

// The settled sale as the payment screen leaves it, under sale number `numero`.
struct TVendaPronta
{
    TTVenda venda;
    std::vector<TPagamentoVenda> pagamentos;
    std::vector<TLinhaParcela> parcelas;

    // The number must be numeric text that fits an int, because toInt() yields 0 otherwise and
    // each such sale would get the same ID.
    explicit TVendaPronta(const QString &numero)
    {
        venda.FNumeroVenda = numero;
        // Keeps the last six digits: 2000000001 gives 1 and so does 1000000001. The ID therefore
        // repeats between the two benchmarks, while the full sale number differs.
        venda.FIdVenda = numero.toInt() % 1000000;
        venda.FCodigoCliente = QStringLiteral("1002");
        venda.FDataVenda = QDate::currentDate();
        venda.FHoraVenda = QTime::currentTime();
        venda.FStatusPDV = spAberto;
        venda.FStatusVenda = svFinalizada;
        for (int i = 0; i < kLinhas; ++i) {
            auto *item = new TItemVenda;
            item->FNVenda = numero;
            item->FEan13 = QStringLiteral("7898024006244");
            item->FCodigoProduto = QStringLiteral("001");
            item->FDescricaoProduto = QStringLiteral("ARROZ BRANCO TIPO 1 BOA SAFRA 5KG");
            item->FUnidade = QStringLiteral("UN");
            // Quantities cycle through 1, 2 and 3. Over 100 lines that is 34 x 1 + 33 x 2 + 33 x 3
            // = 199 units, so the line totals add up to 199 x 27.90 = 5552.10.
            item->FQtde = 1 + i % 3;
            item->FValorProduto = 27.90;
            item->FValorTotalProduto = item->FQtde * 27.90;
            item->FValorCusto = 18.10;
            item->FStatusProduto = QStringLiteral("A");
            venda.AdicionarItem(item);
        }
        venda.FDinheiro = 100;
        venda.FCartaoDebito = 200;
        // FTotal is not assigned in this constructor, so it is read only after the loop has added
        // the lines. Store credit takes what is left after 100 in cash and 200 on debit, which
        // makes the three payment rows below add up to the total.
        venda.FCreditoLoja = venda.FTotal - 300;
        venda.FValPago = venda.FCreditoLoja;
        pagamentos = {{numero, 100, QStringLiteral("01"), 1},
                      {numero, 200, QStringLiteral("04"), 1},
                      {numero, venda.FCreditoLoja, QStringLiteral("05"), 1}};
        // The store credit is split into twelve equal parts without rounding: a credit of 5252.10
        // gives 437.675 each. Instalment k falls due k months from today, and QDate moves a day
        // the target month lacks back to that month's last day.
        for (int k = 1; k <= kParcelas; ++k)
            parcelas.push_back({numero, QStringLiteral("%1126%2").arg(k).arg(venda.FIdVenda),
                                venda.FCreditoLoja / kParcelas, k, kParcelas,
                                QDate::currentDate().addMonths(k), QStringLiteral("1002"),
                                QStringLiteral("1000011213450")});
    }
};

// A rejected statement ends the process through qFatal, so a failed insert can't pass for a fast
// one in the results.
void Executa(QSqlQuery &q)
{
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
}

// The floor: the same 116 inserts with the same values, one prepared statement
// per table, one transaction.
void BM_InsercoesPuras(benchmark::State &state)
{
    TAmbiente &amb = Ambiente();
    QSqlDatabase banco = amb.conexao->Conexao();
    // Static because the library may call this function several times, to settle the iteration
    // count and for each repetition; a plain local would start again and reuse sale numbers. It
    // starts at 2000000000, away from the 1000000000 used by BM_GravarVenda, and still fits an
    // int, whose limit is 2147483647.
    static int n = 2000000000;
    for (auto _ : state) {
        state.PauseTiming();
        TVendaPronta pronta(QString::number(++n));
        const TTVenda &v = pronta.venda;
        state.ResumeTiming();

        // The clock is already running here, so the floor includes starting the transaction,
        // preparing the four statements, the inserts and the commit.
        banco.transaction();
        QSqlQuery venda(banco);
        venda.prepare(QStringLiteral(
            "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, CPF_CLIENTE, DATA_VENDA, VAL_TOTAL, COD_FUNC, "
            "DESCONTO, SUB_TOTAL, N_DEVOLUCAO, VALOR_TROCA, ACRESCIMO, NUMERO_CAIXA, HORA_VENDA, "
            "N_PRE_VENDA, CODIGO_CREDENCIADORA_CREDITO, CODIGO_CREDENCIADORA_DEBITO, COD_ADMIN, "
            "OUTROS, DINHEIRO, COD_VENDEDOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)"));
        // addBindValue fills the placeholders by position, so these 21 values must stay in the
        // order of the column list above.
        for (const QVariant &valor :
             {QVariant(v.FIdVenda), QVariant(v.FNumeroVenda), QVariant(v.FCodigoCliente),
              QVariant(QString()), QVariant(v.FDataVenda), QVariant(v.FTotal), QVariant(QString()),
              QVariant(v.FDesconto), QVariant(v.FSubTotal), QVariant(QString()),
              QVariant(v.FCreditoLoja), QVariant(v.FAcrescimo), QVariant(1), QVariant(v.FHoraVenda),
              QVariant(QString()), QVariant(QString()), QVariant(QString()), QVariant(QString()),
              QVariant(v.FTroco), QVariant(v.FValPago), QVariant(QString())})
            venda.addBindValue(valor);
        Executa(venda);

        QSqlQuery item(banco);
        // Prepared once per sale and executed once per line: the loop below only rebinds the
        // positions, so parsing the statement is not paid 100 times.
        item.prepare(QStringLiteral(
            "INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, COD_PROD, UND, DESC_PROD, QTDE, "
            "VAL_PROD, TOTAL_PROD, DESCONTO, ACRESCIMO, VALOR_ORIGINAL, STATUS, DATA_CADASTRO, "
            "VALOR_CUSTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const auto &i : v.Itens()) {
            // The order follows the column list. The status is written as the literal F, not taken
            // from the item, which carries A in memory.
            const QVariant valores[] = {i->FIdItem, i->FNVenda, i->FEan13, i->FCodigoProduto,
                                        i->FUnidade, i->FDescricaoProduto, i->FQtde,
                                        i->FValorProduto, i->FValorTotalProduto, i->FDesconto,
                                        i->FAcrescimo, i->FValorOriginal, QStringLiteral("F"),
                                        QDate::currentDate(), i->FValorCusto};
            // The 15 has to match the placeholders and the array together; a new column means
            // changing all three.
            for (int c = 0; c < 15; ++c)
                item.bindValue(c, valores[c]);
            Executa(item);
        }

        QSqlQuery pagamento(banco);
        pagamento.prepare(QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, "
                                         "FORMA_PAGAMENTO, NUMERO_CAIXA) VALUES (?, ?, ?, ?)"));
        for (const TPagamentoVenda &p : pronta.pagamentos) {
            pagamento.bindValue(0, p.N_VENDA);
            pagamento.bindValue(1, p.VALOR_PAGO);
            pagamento.bindValue(2, p.FORMA_PAGAMENTO);
            pagamento.bindValue(3, p.NUMERO_CAIXA);
            Executa(pagamento);
        }

        QSqlQuery parcela(banco);
        parcela.prepare(QStringLiteral(
            "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, "
            "DATA_VENCIMENTO, COD_CLIENTE, EAN13) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const TLinhaParcela &p : pronta.parcelas) {
            const QVariant valores[] = {p.N_VENDA, p.N_PARCELA, p.ID_PARCELA, p.TOTAL_PARCELA,
                                        p.VALOR_PARCELA, p.DATA_VENCIMENTO, p.COD_CLIENTE, p.EAN13};
            for (int c = 0; c < 8; ++c)
                parcela.bindValue(c, valores[c]);
            Executa(parcela);
        }
        // Inside the timed part on purpose: the single commit covers all 116 rows, so its cost is
        // spread over the whole sale.
        banco.commit();
    }
}
BENCHMARK(BM_InsercoesPuras)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Measured after the floor, on the tables it grew: what the till does with the
// database once the payment screen closes, through the sale session: the duplicate
// check, the transaction, the rows, the log row, the paper's settings (printer off,
// no booklet, no fiscal document) and the commit.
void BM_GravarVenda(benchmark::State &state)
{
    TAmbiente &amb = Ambiente();
    // Settings are changed before the loop, so storing them is not part of the time.
    amb.modulo->Grava(Chaves::Geral::IMPRIMIR_CARNE_AUTOMATICAMENTE, false);
    if (amb.modulo->ConfigImpressao)
        amb.modulo->ConfigImpressao->FImpressoraAtiva = 0;
    // One session serves all the iterations, which is why each round starts with NovaVendaVazia()
    // before anything is filled in.
    TSessaoVenda sessao;
    static int n = 1000000000;
    for (auto _ : state) {
        state.PauseTiming();
        // The settled sale handed to the session as the payment screen leaves it.
        TVendaPronta pronta(QString::number(++n));
        sessao.NovaVendaVazia();
        // Taken again in every round, after the reset, so the reference belongs to the sale just
        // started.
        TTVenda &venda = sessao.Venda();
        venda.FNumeroVenda = pronta.venda.FNumeroVenda;
        venda.FIdVenda = pronta.venda.FIdVenda;
        venda.FCodigoCliente = pronta.venda.FCodigoCliente;
        venda.FDataVenda = pronta.venda.FDataVenda;
        venda.FHoraVenda = pronta.venda.FHoraVenda;
        venda.FStatusPDV = spAberto;
        // Each line is copied because the session takes ownership through the unique_ptr, while
        // the prepared sale keeps its own lines.
        for (const auto &item : pronta.venda.Itens())
            sessao.AdicionarItem(std::make_unique<TItemVenda>(*item));
        venda.FDinheiro = pronta.venda.FDinheiro;
        venda.FCartaoDebito = pronta.venda.FCartaoDebito;
        venda.FCreditoLoja = pronta.venda.FCreditoLoja;
        venda.FValPago = pronta.venda.FValPago;
        venda.FStatusVenda = svFinalizada;
        for (const TPagamentoVenda &pagamento : pronta.pagamentos)
            sessao.Pagamentos().Acrescentar(pagamento);
        for (const TLinhaParcela &parcela : pronta.parcelas)
            sessao.Parcelas().Acrescentar(parcela);
        state.ResumeTiming();

        // Only this call lies between resuming the clock and the end of the round's work. A
        // refusal aborts the run, since a sale turned away early would look like a very quick one.
        if (!sessao.Gravar())
            qFatal("venda recusada");
    }
}
BENCHMARK(BM_GravarVenda)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

PDV_BENCHMARK_MAIN()
