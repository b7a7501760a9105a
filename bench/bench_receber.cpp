// The receivables window on a customer of 5 000 instalments over ten years, in a
// shop of about 50 000 instalments: opening the customer's list as the window
// does it (the search by name, the totals, the first row's payments, sale and
// items, the customer's balance), each piece on its own, for the status
// "Todas", "Em Aberto" and "Atrasado"; and recording a payment on one
// instalment and spread over three, and deleting a payment, each in the
// transaction of the receivables core. A payment is undone out of the clock, so
// every iteration pays the same instalments.
//
// Build (Release) and run:  ./pdv build && build/release/bench/bench_receber
// The database is generated once into /tmp/pdv-bench (about half a minute).
#include "AmbienteMovimento.h"
#include "GeradorMovimento.h"
#include "GeradorReceber.h"
#include "PrincipalBench.h"

#include "core/cash/ConsultasCaixa.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/QuitacaoParcela.h"
#include "core/receivables/SelecaoParcelas.h"

#include <QSqlQueryModel>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using TStatus = TStatusPesquisaParcela;

// Both the expected results in TAmbiente and the benchmark registration loop over this table, so a
// status added here gets both. A status registered without passing through it would make the
// checks' `esperado.at(status)` throw.
const std::pair<TStatus, const char *> kStatus[] = {
    {TStatus::Todas, "Todas"}, {TStatus::EmAberto, "EmAberto"}, {TStatus::Atrasado, "Atrasado"}};

QString Cliente()
{
    return QString::fromLatin1(kCodigoClienteReceber);
}

// What the window asks when the operator types the customer's name: "Cliente",
// the status, and the dates it opens with (now minus and plus 720 hours), which
// only the totals follow.
TPesquisaParcelas Pesquisa(TStatus status)
{
    // The 30 days each way are the 720 hours, 30 x 24. The day comes from HojeReceber(), which
    // Esperado and the checks use too, so both sides agree on what is overdue.
    TPesquisaParcelas p;
    p.Filtro = frCliente;
    p.Texto = QString::fromLatin1(kPesquisaClienteReceber);
    p.Status = status;
    p.Inicio = HojeReceber().addDays(-30);
    p.Fim = HojeReceber().addDays(30);
    return p;
}

bool Igual(double a, double b)
{
    // Half a cent of tolerance, because sums of doubles pick up rounding: 10.00 and 10.004 count
    // as equal, 10.00 and 10.01 do not.
    return std::abs(a - b) < 0.005;
}

// The customer's instalments by their own customer column, not through the
// sale as the window reaches them: what the window must find.
QString CondicaoStatus(TStatus status)
{
    // The text is appended to an existing WHERE, hence the leading AND. Only Atrasado brings in
    // the :HOJE parameter, which the caller must then bind; Todas falls to the default and adds
    // nothing.
    switch (status) {
    case TStatus::EmAberto:
        return QStringLiteral(" AND STATUS = 'A'");
    case TStatus::Atrasado:
        return QStringLiteral(" AND STATUS = 'A' AND DATA_VENCIMENTO < :HOJE");
    default:
        return {};
    }
}

// What one status must give, worked out from the rows beforehand.
struct TEsperado
{
    // Already cut at kLimiteParcelas, so it can be compared directly with the size of the list.
    int Linhas = 0;
    TTotaisReceber Totais;
    TLinhaReceber Primeira; // the first row the window lists
    // The full value of the open instalments whatever their due date, unlike Totais, which follows
    // the search dates.
    double SaldoEmAberto = 0;
};

// Runs while TAmbiente is still being built, so it must not call Ambiente(): g_ambiente is not set
// yet, and the call would start building a second environment, without end.
TEsperado Esperado(TStatus status)
{
    TEsperado e;
    const QString cliente = Cliente();
    TConsulta conta(QStringLiteral("SELECT COUNT(*) FROM PARCELA WHERE COD_CLIENTE = :CLIENTE "
                                   "AND STATUS <> 'C'")
                    + CondicaoStatus(status));
    conta.Param(QStringLiteral("CLIENTE"), cliente);
    // Bound only here, because the other two statuses leave no :HOJE in the statement.
    if (status == TStatus::Atrasado)
        conta.Param(QStringLiteral("HOJE"), HojeReceber());
    conta.Executa();
    // A customer with more matching rows than kLimiteParcelas is expected to give exactly the
    // limit.
    e.Linhas = conta.Proximo() ? std::min(kLimiteParcelas, conta.Campo(0).toInt()) : 0;
    const TPesquisaParcelas p = Pesquisa(status);
    // Under Atrasado the "open" sum narrows to overdue instalments, so it equals the overdue sum.
    // For the other two statuses it takes each open instalment in the date range.
    const QString aberta = status == TStatus::Atrasado
                               ? QStringLiteral("STATUS = 'A' AND DATA_VENCIMENTO < :HOJE")
                               : QStringLiteral("STATUS = 'A'");
    // The status changes only the first sum, not which rows are read. An open instalment of 100.00
    // with 30.00 paid and due yesterday adds 70.00, 70.00 and 30.00; due tomorrow it adds 70.00, 0
    // and 30.00, or 0, 0 and 30.00 under Atrasado.
    TConsulta totais(
        QStringLiteral("SELECT SUM(CASE WHEN %1 THEN VALOR_PARCELA - VALOR_PAGO ELSE 0 END), "
                       "SUM(CASE WHEN STATUS = 'A' AND DATA_VENCIMENTO < :HOJE THEN "
                       "VALOR_PARCELA - VALOR_PAGO ELSE 0 END), SUM(VALOR_PAGO) FROM PARCELA "
                       "WHERE COD_CLIENTE = :CLIENTE AND STATUS <> 'C' AND DATA_VENCIMENTO "
                       "BETWEEN :DTI AND :DTF")
            .arg(aberta));
    totais
        .Params({{"HOJE", HojeReceber()}, {"CLIENTE", cliente}, {"DTI", p.Inicio}, {"DTF", p.Fim}})
        .Executa();
    // An aggregate without GROUP BY gives one row even when nothing matches; its sums are then
    // NULL and read as 0.
    if (totais.Proximo())
        e.Totais = {totais.Campo(0).toDouble(), totais.Campo(1).toDouble(),
                    totais.Campo(2).toDouble()};
    // Here a part payment is not taken off: 100.00 with 30.00 paid counts as 100.00, where the
    // totals above count 70.00.
    e.SaldoEmAberto = ConsultaValor(QStringLiteral("SELECT SUM(VALOR_PARCELA) FROM PARCELA WHERE "
                                                   "COD_CLIENTE = :CLIENTE AND STATUS = 'A'"),
                                    {{"CLIENTE", cliente}})
                          .toDouble();
    // The first row comes from the search itself, since its order decides which row is first. It
    // stays default-constructed when the search finds nothing.
    const auto linhas = PesquisaParcelas(p, HojeReceber());
    if (!linhas.empty())
        e.Primeira = linhas.front();
    return e;
}

struct TAmbiente : TAmbienteMovimento
{
    // Declared in the derived type, so it is destroyed before the base part that holds the
    // connection.
    std::unique_ptr<Tdm> modulo;
    std::map<TStatus, TEsperado> esperado;

    // The base is built first and opens the database; only then can the module be created and the
    // expected values queried in the body.
    TAmbiente() : TAmbienteMovimento(BancoReceber())
    {
        modulo = std::make_unique<Tdm>();
        // The payment benchmarks hand this user's FNomeUser to the receivables core as the person
        // responsible, through Responsavel().
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("MARIA APARECIDA DA SILVA"),
                                 QStringLiteral("FUNCIONÁRIO")};
        for (const auto &[status, nome] : kStatus)
            esperado[status] = Esperado(status);
    }
};

// A pointer rather than a static object, so that main can have it destroyed at a chosen moment.
std::unique_ptr<TAmbiente> g_ambiente;

TAmbiente &Ambiente()
{
    // The first call opens the database and works out the expected values of the three statuses,
    // which is slow. The benchmarks therefore call this before their timed loop.
    if (!g_ambiente)
        g_ambiente = std::make_unique<TAmbiente>();
    return *g_ambiente;
}

int ItensVenda(const QString &nVenda)
{
    // The model is local, so filling it and freeing it both count in the time of whoever calls
    // this.
    QSqlQueryModel modelo;
    ConsultaItensVenda(nVenda).Abre(modelo, Ambiente().conexao->Conexao());
    return modelo.rowCount();
}

// ---------------------------------------------------------------------------
// Checks: an empty text when the piece gave what the rows hold.

std::string Falha(const QString &texto)
{
    return texto.toStdString();
}

// Stops at the first row that breaks a rule and names it. The number of rows is compared first, so
// a list that is merely short fails even if each row in it is right.
std::string ConfereLista(const std::vector<TLinhaReceber> &linhas, TStatus status)
{
    const TEsperado &e = Ambiente().esperado.at(status);
    if (int(linhas.size()) != e.Linhas)
        return Falha(
            QStringLiteral("a lista tem %1 linhas, não %2").arg(linhas.size()).arg(e.Linhas));
    for (const TLinhaReceber &l : linhas) {
        if (l.COD_CLI != Cliente())
            return Falha(
                QStringLiteral("parcela %1 de outro cliente (%2)").arg(l.N_PARCELA, l.COD_CLI));
        // Todas also lists instalments that are already paid, so this holds only for the other two
        // statuses.
        if (status != TStatus::Todas && !l.Aberta())
            return Falha(QStringLiteral("parcela %1 não está em aberto").arg(l.N_PARCELA));
        // An instalment due today is not overdue yet, the same strict comparison as in
        // CondicaoStatus.
        if (status == TStatus::Atrasado && l.DATA_VENCIMENTO >= HojeReceber())
            return Falha(QStringLiteral("parcela %1 não está atrasada").arg(l.N_PARCELA));
    }
    return {};
}

std::string ConfereTotais(const TTotaisReceber &t, TStatus status)
{
    const TTotaisReceber &e = Ambiente().esperado.at(status).Totais;
    // The last condition refuses an expectation with nothing open and nothing paid; otherwise a
    // query that gave only zeros would match it.
    if (!Igual(t.EmAberto, e.EmAberto) || !Igual(t.EmAtraso, e.EmAtraso) || !Igual(t.Pago, e.Pago)
        || e.EmAberto + e.Pago <= 0)
        return Falha(QStringLiteral("totais %1 / %2 / %3, esperados %4 / %5 / %6")
                         .arg(t.EmAberto)
                         .arg(t.EmAtraso)
                         .arg(t.Pago)
                         .arg(e.EmAberto)
                         .arg(e.EmAtraso)
                         .arg(e.Pago));
    return {};
}

std::string ConferePagamentos(const std::vector<TPagamentoParcela> &pagamentos, TStatus status)
{
    const TLinhaReceber &primeira = Ambiente().esperado.at(status).Primeira;
    double soma = 0;
    for (const TPagamentoParcela &p : pagamentos)
        soma += p.VALOR_PAGO;
    // The instalment keeps a running total beside its payment rows, and the two must agree. With
    // no payments the sum is 0, which fits an instalment not paid at all.
    if (!Igual(soma, primeira.VALOR_PAGO))
        return Falha(QStringLiteral("os pagamentos de %1 somam %2, a parcela diz %3")
                         .arg(primeira.N_PARCELA)
                         .arg(soma)
                         .arg(primeira.VALOR_PAGO));
    return {};
}

std::string ConfereVenda(const TVendaParcela &venda, int itens, TStatus status)
{
    const TLinhaReceber &primeira = Ambiente().esperado.at(status).Primeira;
    // A sale that was not found would not carry the row's number or a positive total, so either
    // one failing reports it.
    if (venda.N_VENDA != primeira.N_VENDA || venda.VAL_TOTAL <= 0)
        return Falha(QStringLiteral("venda %1 não encontrada").arg(primeira.N_VENDA));
    if (itens < 1)
        return Falha(QStringLiteral("venda %1 sem itens").arg(primeira.N_VENDA));
    return {};
}

std::string ConfereSaldo(const TSaldoCliente &saldo, TStatus status)
{
    const TEsperado &e = Ambiente().esperado.at(status);
    // The balance must also be above zero, so that two empty results cannot pass as equal.
    if (!Igual(saldo.EmAberto, e.SaldoEmAberto) || saldo.EmAberto <= 0)
        return Falha(QStringLiteral("saldo em aberto %1, esperado %2")
                         .arg(saldo.EmAberto)
                         .arg(e.SaldoEmAberto));
    return {};
}

// ---------------------------------------------------------------------------
// Opening the list

// What the window does when it opens and searches the customer's name: the
// list, then for its first row the payments, the sale and its items, then the
// totals; then the customer's balance of the first row.
void BM_AbreLista(benchmark::State &state, TStatus status)
{
    Ambiente();
    const TPesquisaParcelas pesquisa = Pesquisa(status);
    std::string erro;
    for (auto _ : state) {
        // The search has to come first, because the calls for payments, sale, items and balance
        // take their keys from its first row.
        const auto linhas = PesquisaParcelas(pesquisa, HojeReceber());
        if (linhas.empty()) {
            // Leaves before front(), which is undefined on an empty list. The SkipWithError after
            // the loop is what allows the loop to end early.
            erro = "a pesquisa não achou nada";
            break;
        }
        const TLinhaReceber &primeira = linhas.front();
        const auto pagamentos = PagamentosParcela(primeira.N_PARCELA);
        const TVendaParcela venda = VendaDaParcela(primeira.N_VENDA);
        const int itens = ItensVenda(primeira.N_VENDA);
        const TTotaisReceber totais = TotaisParcelas(pesquisa, HojeReceber());
        const TSaldoCliente saldo = SaldoCliente(primeira.COD_CLI, primeira.CREDITO);
        // The checks read the expected values and build texts, which the window does not do, so
        // they stay off the clock.
        state.PauseTiming();
        // The five checks all run while the list is built, but only the first text that is not
        // empty is kept.
        for (const std::string &e :
             {ConfereLista(linhas, status), ConferePagamentos(pagamentos, status),
              ConfereVenda(venda, itens, status), ConfereTotais(totais, status),
              ConfereSaldo(saldo, status)})
            if (erro.empty())
                erro = e;
        state.counters["linhas"] = double(linhas.size());
        // The clock must be running again before the next iteration or the end of the loop, so
        // this comes ahead of the break.
        state.ResumeTiming();
        if (!erro.empty())
            break;
    }
    if (!erro.empty())
        state.SkipWithError(erro.c_str());
}

void BM_Pesquisa(benchmark::State &state, TStatus status)
{
    Ambiente();
    const TPesquisaParcelas pesquisa = Pesquisa(status);
    // Declared outside the loop so that the counter below can report the last search, even after a
    // failed check.
    size_t linhas = 0;
    std::string erro;
    for (auto _ : state) {
        const auto r = PesquisaParcelas(pesquisa, HojeReceber());
        linhas = r.size();
        state.PauseTiming();
        erro = ConfereLista(r, status);
        state.ResumeTiming();
        if (!erro.empty())
            break;
    }
    if (!erro.empty())
        state.SkipWithError(erro.c_str());
    state.counters["linhas"] = double(linhas);
}

// A piece that the check can look at once, after the clock.
template <typename F, typename C> void Peca(benchmark::State &state, F &&peca, C &&confere)
{
    // The pieces call Ambiente() themselves; building it here keeps that cost out of the first
    // iteration.
    Ambiente();
    // Lives outside the loop so that the last result is still there to check. The type must
    // therefore be default-constructible and assignable.
    decltype(peca()) resultado{};
    for (auto _ : state) {
        resultado = peca();
        benchmark::DoNotOptimize(&resultado);
    }
    // Looks at the last iteration's result only, which keeps the loop free of pauses that would
    // weigh on very short pieces.
    const std::string erro = confere(resultado);
    if (!erro.empty())
        state.SkipWithError(erro.c_str());
}

void BM_Totais(benchmark::State &state, TStatus status)
{
    const TPesquisaParcelas pesquisa = Pesquisa(status);
    Peca(
        state, [&] { return TotaisParcelas(pesquisa, HojeReceber()); },
        [&](const TTotaisReceber &t) { return ConfereTotais(t, status); });
}

void BM_Pagamentos(benchmark::State &state, TStatus status)
{
    Peca(
        state, [&] { return PagamentosParcela(Ambiente().esperado.at(status).Primeira.N_PARCELA); },
        [&](const std::vector<TPagamentoParcela> &p) {
            // Set from inside the check, so the counter shows the payments of the last result.
            state.counters["pagamentos"] = double(p.size());
            return ConferePagamentos(p, status);
        });
}

void BM_Venda(benchmark::State &state, TStatus status)
{
    // This piece loads no items, so 1 is passed to satisfy the item test in ConfereVenda.
    Peca(
        state, [&] { return VendaDaParcela(Ambiente().esperado.at(status).Primeira.N_VENDA); },
        [&](const TVendaParcela &v) { return ConfereVenda(v, 1, status); });
}

void BM_Itens(benchmark::State &state, TStatus status)
{
    // Only the items are timed. The sale is read inside the check, after the clock, because
    // ConfereVenda needs both.
    Peca(
        state, [&] { return ItensVenda(Ambiente().esperado.at(status).Primeira.N_VENDA); },
        [&](int itens) {
            const TLinhaReceber &primeira = Ambiente().esperado.at(status).Primeira;
            return ConfereVenda(VendaDaParcela(primeira.N_VENDA), itens, status);
        });
}

void BM_Saldo(benchmark::State &state, TStatus status)
{
    Peca(
        state,
        [&] {
            const TLinhaReceber &primeira = Ambiente().esperado.at(status).Primeira;
            return SaldoCliente(primeira.COD_CLI, primeira.CREDITO);
        },
        [&](const TSaldoCliente &s) { return ConfereSaldo(s, status); });
}

// ---------------------------------------------------------------------------
// Payments

// An instalment's running totals, to put back after a payment.
struct TEstadoParcela
{
    int ID = 0;
    QString N_PARCELA;
    // Kept as QVariant so that a NULL goes back as NULL; through a double or a date type it could
    // return as 0 or an empty value.
    QVariant VALOR_PAGO, VALOR_DESCONTO, VALOR_ACRESCIMO, STATUS, DATA_HORA_PAGAMENTO;
};

TEstadoParcela EstadoParcela(int id)
{
    TConsulta c(QStringLiteral("SELECT N_PARCELA, VALOR_PAGO, VALOR_DESCONTO, VALOR_ACRESCIMO, "
                               "STATUS, DATA_HORA_PAGAMENTO FROM PARCELA WHERE ID = :ID"));
    c.Param(QStringLiteral("ID"), id).Executa();
    TEstadoParcela e;
    // The values fill the struct by position, so the SELECT must keep the order of the fields. An
    // unknown id leaves ID at 0 and the values unset.
    if (c.Proximo())
        e = {id, c.Campo(0).toString(), c.Campo(1), c.Campo(2), c.Campo(3), c.Campo(4), c.Campo(5)};
    return e;
}

int MaiorId(const char *tabela)
{
    // The table name is joined to the text because SQL cannot bind an identifier. An empty table
    // gives 0. The result serves as a mark: if it is 1200, rows from 1201 on count as new.
    return ConsultaValor(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM ")
                         + QLatin1String(tabela))
        .toInt();
}

// `quantas` open instalments of the customer, not due yet and not paid at all,
// as the window marks them from its "Em Aberto" list.
std::vector<TParcela> Marcadas(int quantas)
{
    // Takes the first ones in the order of the list and may return fewer than asked, so callers
    // must look at the size.
    std::vector<TParcela> selecao;
    for (const TLinhaReceber &l : PesquisaParcelas(Pesquisa(TStatus::EmAberto), HojeReceber()))
        if (int(selecao.size()) < quantas && l.DATA_VENCIMENTO >= HojeReceber()
            && l.VALOR_PAGO == 0)
            selecao.push_back(ParcelaDaLinha(l));
    return selecao;
}

// What the dialog proposes for them: all they owe, in cash.
TPagamentoParcelas Pagamento(const std::vector<TParcela> &selecao)
{
    TPagamentoParcelas p;
    // value(0) gives a default-constructed form of payment if there is none, rather than failing.
    p.Forma = Ambiente().modulo->FormasPagamento().value(0);
    p.Valor = ValorSelecionado(selecao);
    // A fixed time of day keeps the payment identical from one iteration to the next.
    p.DataPagamento = QDateTime(HojeReceber(), QTime(10, 30));
    return p;
}

QString Responsavel()
{
    return Ambiente().modulo->UsuarioLogado.FNomeUser;
}

// Each instalment paid, with one new payment row whose cash movement is there.
std::string ConfereQuitadas(const std::vector<TParcela> &selecao, int maiorPagamento)
{
    for (const TParcela &p : selecao) {
        if (EstadoParcela(p.FIDParcela).STATUS.toString() != QLatin1String("F"))
            return Falha(QStringLiteral("a parcela %1 não ficou paga").arg(p.FCodigoParcela));
        // The inner join drops a payment without its cash movement, so that case counts 0, and a
        // payment recorded twice counts 2. The ID condition leaves out payments that were there
        // before this iteration.
        const int caixas =
            ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTO_PARCELA PG INNER "
                                         "JOIN CAIXA C ON C.ID = PG.ID_CAIXA WHERE "
                                         "PG.N_PARCELA = :P AND PG.ID > :ID AND "
                                         "C.TIPO_DOCUMENTO = 'PARCELA'"),
                          {{"P", p.FCodigoParcela}, {"ID", maiorPagamento}})
                .toInt();
        if (caixas != 1)
            return Falha(
                QStringLiteral("a parcela %1 tem %2 pagamentos novos com movimento de caixa")
                    .arg(p.FCodigoParcela)
                    .arg(caixas));
    }
    return {};
}

// Takes the payment away again: its rows, its cash movements and the
// instalments' running totals as they were.
void Desfaz(const std::vector<TEstadoParcela> &antes, int maiorPagamento, int maiorCaixa)
{
    // Works by the marks taken before the payment: rows above them are deleted, which is right
    // only while nothing else writes to this database. One transaction covers it, so the deletions
    // and the restored totals are committed together.
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    TTransacao transacao(banco);
    // Payments go before cash movements, because their ID_CAIXA refers to the CAIXA rows deleted
    // next.
    ExecutaSQL(banco, QStringLiteral("DELETE FROM PAGAMENTO_PARCELA WHERE ID > :ID"),
               {{"ID", maiorPagamento}});
    ExecutaSQL(banco, QStringLiteral("DELETE FROM CAIXA WHERE ID > :ID"), {{"ID", maiorCaixa}});
    for (const TEstadoParcela &e : antes)
        ExecutaSQL(banco,
                   QStringLiteral("UPDATE PARCELA SET VALOR_PAGO = :PAGO, VALOR_DESCONTO = :DESC, "
                                  "VALOR_ACRESCIMO = :ACRESC, STATUS = :STATUS, "
                                  "DATA_HORA_PAGAMENTO = :DATA WHERE ID = :ID"),
                   {{"PAGO", e.VALOR_PAGO},
                    {"DESC", e.VALOR_DESCONTO},
                    {"ACRESC", e.VALOR_ACRESCIMO},
                    {"STATUS", e.STATUS},
                    {"DATA", e.DATA_HORA_PAGAMENTO},
                    {"ID", e.ID}});
    transacao.Confirma();
}

// Records a payment on `quantas` instalments that the customer owes in full:
// one takes the single payment, several the spread one; the paid sweep and the
// commit included.
void BM_GravaPagamento(benchmark::State &state, int quantas)
{
    Ambiente();
    // Chosen once, before the loop; Desfaz reopens these same instalments after each payment.
    const std::vector<TParcela> selecao = Marcadas(quantas);
    if (int(selecao.size()) != quantas) {
        state.SkipWithError("o cliente não tem parcelas em aberto bastantes");
        return;
    }
    const TPagamentoParcelas pagamento = Pagamento(selecao);
    std::vector<TEstadoParcela> antes;
    // The totals and both marks must be read before the first payment, since each undo goes back
    // to them.
    for (const TParcela &p : selecao)
        antes.push_back(EstadoParcela(p.FIDParcela));
    const int maiorPagamento = MaiorId("PAGAMENTO_PARCELA");
    const int maiorCaixa = MaiorId("CAIXA");
    std::string erro;
    for (auto _ : state) {
        GravaPagamentoParcelas(selecao, pagamento, Responsavel());
        state.PauseTiming();
        // The check must come before Desfaz, which removes the very rows it counts. Desfaz runs
        // even when the check failed, so the following repetitions and benchmarks find the
        // instalments open.
        erro = ConfereQuitadas(selecao, maiorPagamento);
        Desfaz(antes, maiorPagamento, maiorCaixa);
        state.ResumeTiming();
        if (!erro.empty())
            break;
    }
    if (!erro.empty())
        state.SkipWithError(erro.c_str());
    state.counters["parcelas"] = quantas;
    state.counters["valor"] = pagamento.Valor;
}

// Deletes a payment that paid an instalment in full (recorded out of the clock):
// the instalment opens again, the row and its cash movement go.
void BM_ExcluiPagamento(benchmark::State &state)
{
    Ambiente();
    const std::vector<TParcela> selecao = Marcadas(1);
    if (selecao.empty()) {
        state.SkipWithError("o cliente não tem parcelas em aberto");
        return;
    }
    const TParcela &parcela = selecao.front();
    const TPagamentoParcelas pagamento = Pagamento(selecao);
    // The amount paid before any payment, which the instalment must show again after each
    // deletion.
    const TEstadoParcela antes = EstadoParcela(parcela.FIDParcela);
    std::string erro;
    for (auto _ : state) {
        state.PauseTiming();
        GravaPagamentoParcelas(selecao, pagamento, Responsavel());
        // The highest ID of this instalment is the payment just recorded.
        const int id = ConsultaValor(QStringLiteral("SELECT MAX(ID) FROM PAGAMENTO_PARCELA WHERE "
                                                    "N_PARCELA = :P"),
                                     {{"P", parcela.FCodigoParcela}})
                           .toInt();
        // Read before the deletion, because afterwards the row that leads to the cash movement is
        // gone.
        const int caixa = ConsultaValor(QStringLiteral("SELECT ID_CAIXA FROM PAGAMENTO_PARCELA "
                                                       "WHERE ID = :ID"),
                                        {{"ID", id}})
                              .toInt();
        state.ResumeTiming();

        // The only statement on the clock. No Desfaz is needed, since a correct deletion leaves
        // the instalment open for the next iteration to pay again.
        ExcluiPagamentoParcela(id);

        state.PauseTiming();
        const TEstadoParcela depois = EstadoParcela(parcela.FIDParcela);
        // An invalid value means that no row was found, so either one being valid shows something
        // left behind.
        if (ConsultaValor(QStringLiteral("SELECT 1 FROM PAGAMENTO_PARCELA WHERE ID = :ID"),
                          {{"ID", id}})
                .isValid()
            || ConsultaValor(QStringLiteral("SELECT 1 FROM CAIXA WHERE ID = :ID"), {{"ID", caixa}})
                   .isValid())
            erro = "o pagamento ou seu movimento de caixa ficou";
        else if (depois.STATUS.toString() != QLatin1String("A")
                 || !Igual(depois.VALOR_PAGO.toDouble(), antes.VALOR_PAGO.toDouble()))
            erro = "a parcela não voltou a ficar em aberto como era";
        state.ResumeTiming();
        if (!erro.empty())
            break;
    }
    if (!erro.empty())
        state.SkipWithError(erro.c_str());
}

// ---------------------------------------------------------------------------

const bool g_registrados = [] {
    // Each benchmark runs three times and reports only the aggregates, such as mean and median.
    // The arguments are copied, so nothing refers to the loop variables after registration.
    auto registra = [](const std::string &nome, auto funcao, auto... argumentos) {
        benchmark::RegisterBenchmark(nome.c_str(), funcao, argumentos...)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    };
    // This runs before main and only registers; the database is not opened until a benchmark or
    // Descreve asks for it.
    for (const auto &[status, nome] : kStatus) {
        const std::string n = nome;
        registra("BM_AbreLista/" + n, BM_AbreLista, status);
        registra("BM_Pesquisa/" + n, BM_Pesquisa, status);
        registra("BM_Totais/" + n, BM_Totais, status);
        registra("BM_Pagamentos/" + n, BM_Pagamentos, status);
        registra("BM_Venda/" + n, BM_Venda, status);
        registra("BM_Itens/" + n, BM_Itens, status);
        registra("BM_Saldo/" + n, BM_Saldo, status);
    }
    // One and three instalments take the two ways of recording a payment, the single and the
    // spread one.
    registra("BM_PagamentoUmaParcela", BM_GravaPagamento, 1);
    registra("BM_PagamentoTresParcelas", BM_GravaPagamento, 3);
    registra("BM_ExcluiPagamento", BM_ExcluiPagamento);
    return true;
}();

// What the database holds and how the search is planned, for the record.
void Descreve()
{
    // Written to stderr, which keeps the benchmark report on stdout clean for tools that read it.
    QSqlDatabase banco = Ambiente().conexao->Conexao();
    for (const char *tabela :
         {"CLIENTE", "VENDA", "ITEM_VENDA", "PARCELA", "PAGAMENTO_PARCELA", "CAIXA"})
        fprintf(
            stderr, "%-18s %8d linhas\n", tabela,
            ConsultaValor(banco, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela))
                .toInt());
    // The first number counts the customer's instalments of any status. The two in brackets come
    // from Esperado, so they leave out status 'C' and stop at kLimiteParcelas.
    fprintf(
        stderr, "Parcelas do cliente %s: %d (%d em aberto, %d atrasadas)\n", kCodigoClienteReceber,
        ConsultaValor(banco, QStringLiteral("SELECT COUNT(*) FROM PARCELA WHERE COD_CLIENTE = :C"),
                      {{"C", Cliente()}})
            .toInt(),
        Ambiente().esperado.at(TStatus::EmAberto).Linhas,
        Ambiente().esperado.at(TStatus::Atrasado).Linhas);
    for (const auto &[status, nome] : kStatus)
        fprintf(stderr, "Plano - pesquisa %s:\n  %s\n", nome,
                qPrintable(PlanoConsulta(banco, SqlPesquisaParcelas(Pesquisa(status)))));
}

} // namespace

int main(int argc, char **argv)
{
    // The last argument drops the environment, so the connection can close within main and not
    // during static destruction, when Qt's own globals may already be gone.
    return ExecutaBenchmarks(argc, argv, Descreve, [] { g_ambiente.reset(); });
}
