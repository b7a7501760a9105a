/*
 * Splits one received amount over a set of instalments and writes the outcome to the database, or
 * takes a recorded payment back. PlanoPagamento decides in memory what each instalment gets;
 * GravaPagamentoParcelas turns that plan into cash movements, payment rows and updates of PARCELA
 * under one TTransacao, confirmed as the last step. Decisions on what is covered are made in whole
 * cents, while the values stored are doubles. Recording and deleting both ask the schema first
 * whether payments carry ID_CAIXA and shape their SQL by the answer.
 */
#include "core/receivables/QuitacaoParcela.h"

#include "core/base/Arredondamento.h"
#include "core/base/Relogio.h"
#include "core/cash/MovimentoCaixa.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "devices/base/Formatacao.h"

#include <algorithm>
#include <cmath>

namespace {

// Values of PARCELA.STATUS; kQuitada is also the STATUS given to a new payment row.
const QString kAberta = QStringLiteral("A");
const QString kQuitada = QStringLiteral("F");

double Arredonda(double valor)
{
    return ArredondaABNT(valor, 2);
}

// Money compared in whole cents, as the database keeps it.
qint64 Centavos(double valor)
{
    // Rounds after scaling because the product can fall just short of a whole number: 0.29 * 100.0
    // is 28.999..., which a plain cast would turn into 28 cents.
    return std::llround(Arredonda(valor) * 100.0);
}

// Whether the payments of this database keep their cash row (a database made
// before they did has no ID_CAIXA; its payments are matched to their rows by
// instalment and amount).
bool ComLigacaoCaixa(QSqlDatabase banco)
{
    // Counts the column in Firebird's own catalogue, so the callers can avoid naming ID_CAIXA in a
    // statement that would fail without it.
    return ConsultaValor(banco, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                               "RDB$RELATION_NAME = 'PAGAMENTO_PARCELA' AND "
                                               "RDB$FIELD_NAME = 'ID_CAIXA'"))
               .toInt()
           > 0;
}

} // namespace

double ValorSelecionado(const std::vector<TParcela> &selecao)
{
    double aberto = 0, acrescimos = 0, descontos = 0;
    for (const TParcela &p : selecao) {
        aberto += p.FValorParcela - p.FValorPago;
        acrescimos += p.FValorAcrescimo;
        descontos += p.FValorDesconto;
    }
    // Rounded once, after summing. An instalment of 100.00 with 40.00 paid, a surcharge of 5.00
    // and a discount of 2.00 gives 60 + 5 - 2 = 63.00.
    return Arredonda(aberto + acrescimos - descontos);
}

double TaxaJurosPorDia()
{
    bool ok = false;
    const double taxa = LeDecimal(dm().Le(Chaves::Geral::VALOR_JUROS_POR_DIA).trimmed(), &ok);
    // An infinite or NaN rate would carry through the multiplication by days, so it counts as 0,
    // which JurosAtraso takes as no interest.
    return ok && std::isfinite(taxa) ? taxa : 0.0;
}

int DiasEmAtraso(const QVector<QDate> &vencimentos, const QDateTime &agora)
{
    int dias = 0;
    for (const QDate &vencimento : vencimentos) {
        const QDateTime inicio = vencimento.startOfDay();
        // Each date is cut to whole days before it is added, so part days never combine: at noon,
        // two instalments due yesterday are 1.5 days late each and add 1 + 1 = 2, not 3.
        if (vencimento.isValid() && inicio < agora)
            dias += int(inicio.secsTo(agora) / 86400);
    }
    return dias;
}

TJurosAtraso JurosAtraso(double taxa, const QVector<QDate> &vencimentos, const QDateTime &agora)
{
    TJurosAtraso j;
    // Written as a negation so that a NaN rate also leaves here, with the empty result.
    if (!(taxa > 0))
        return j;
    j.Taxa = taxa;
    j.Dias = DiasEmAtraso(vencimentos, agora);
    j.Texto = QStringLiteral("Valor de Juros cobrado ao dia ( ")
              + FormatFloat(QStringLiteral("R$ #0.00"), taxa) + QStringLiteral(" )");
    if (j.Dias > 0) {
        j.Texto += QStringLiteral(" - Total de ") + QString::number(j.Dias)
                   + QStringLiteral(" dias em atraso");
        // The rate is money per instalment and day, whatever the instalment's value: at 0.50 a
        // day, instalments 3 and 5 days late give 8 days and 4.00.
        j.Juros = Arredonda(taxa * j.Dias);
    }
    return j;
}

// Works only on the values held in `selecao` and touches no database. The single-instalment case
// differs from the general one in two ways: the whole amount goes to the instalment even above
// what it owes, and ComPagamento keeps its default of true.
std::vector<TAplicacaoPagamento> PlanoPagamento(const std::vector<TParcela> &selecao,
                                                const TPagamentoParcelas &pagamento)
{
    std::vector<TAplicacaoPagamento> plano;
    auto aplicacao = [](const TParcela &p) {
        TAplicacaoPagamento a;
        a.IDParcela = p.FIDParcela;
        a.CodigoParcela = p.FCodigoParcela;
        a.NumeroVenda = p.FNumeroVenda;
        a.NumeroParcela = p.FNumeroParcela;
        a.TotalParcela = p.FTotalParcela;
        return a;
    };

    if (selecao.size() == 1) {
        const TParcela &p = selecao.front();
        TAplicacaoPagamento a = aplicacao(p);
        a.Valor = Arredonda(pagamento.Valor);
        // Here Desconto and Acrescimo hold just what this payment brings, so the UPDATE must add
        // them to the columns. The branch for several instalments puts the stored values into the
        // same fields and leaves this false; mixing the two would count the stored values twice or
        // lose them.
        a.SomaDescontoAcrescimo = true;
        a.Desconto = Arredonda(pagamento.Desconto);
        a.Acrescimo = Arredonda(pagamento.Juros);
        // Owed in total, stored and new parts together. For 100.00 with 30.00 already paid,
        // interest 5.00 and discount 2.00 this is 103.00, so a payment of 73.00 settles it and
        // 72.99 does not.
        const double devido =
            p.FValorParcela + (p.FValorAcrescimo + a.Acrescimo) - (p.FValorDesconto + a.Desconto);
        a.Quitada = Centavos(p.FValorPago + a.Valor) >= Centavos(devido);
        plano.push_back(a);
        return plano;
    }

    // Sorts a copy, as the caller's selection is const. The codes compare as text, so one ending
    // in "10" comes before the same code ending in "2"; equal codes keep the order in which they
    // were marked.
    std::vector<TParcela> ordem = selecao;
    std::stable_sort(ordem.begin(), ordem.end(), [](const TParcela &a, const TParcela &b) {
        return a.FCodigoParcela.compare(b.FCodigoParcela, Qt::CaseInsensitive) < 0;
    });
    const double n = double(ordem.size());
    // The shares ignore the instalments' values and are rounded to cents: 10.00 over three gives
    // 3.33 to each. Zero or negative amounts give no share.
    const double parteDesconto = pagamento.Desconto > 0 ? Arredonda(pagamento.Desconto / n) : 0.0;
    const double parteJuros = pagamento.Juros > 0 ? Arredonda(pagamento.Juros / n) : 0.0;
    // Kept in integer cents so that the repeated subtraction is exact and can end at precisely 0.
    qint64 restante = Centavos(pagamento.Valor);
    bool acabou = false;
    for (const TParcela &p : ordem) {
        TAplicacaoPagamento a = aplicacao(p);
        a.Desconto = Arredonda(parteDesconto + p.FValorDesconto);
        a.Acrescimo = Arredonda(parteJuros + p.FValorAcrescimo);
        // Quitada stays false for these, even when the discount share closes the balance;
        // QuitaParcelasPendentes can still settle such an instalment after the updates.
        if (acabou) {
            // The money ran out: only the shares of discount and interest.
            a.ComPagamento = false;
            plano.push_back(a);
            continue;
        }
        const qint64 devido = Centavos(p.FValorParcela + a.Acrescimo - a.Desconto);
        // Never less than nothing: a discount share may leave less owed than
        // was already paid.
        qint64 aPagar = std::max<qint64>(0, devido - Centavos(p.FValorPago));
        // With 150.00 for two instalments owing 100.00 each, the first takes 100.00 and the second
        // the remaining 50.00, staying open. The equal case also ends the money: 100.00 settles
        // the first and leaves the second without a payment.
        if (aPagar >= restante) {
            aPagar = restante;
            acabou = true;
        }
        restante -= aPagar;
        // An instalment that owes nothing gets no payment row, yet Quitada may still be true,
        // because what was paid earlier can already cover it once the discount share is taken off.
        a.ComPagamento = aPagar > 0;
        a.Valor = double(aPagar) / 100.0;
        a.Quitada = Centavos(p.FValorPago) + aPagar >= devido;
        plano.push_back(a);
    }
    // What is left over after the last instalment stays with it: it was received.
    if (restante > 0 && !plano.empty()) {
        // Reached only when no instalment exhausted the money. With 250.00 for two owing 100.00
        // each, the last one goes from 100.00 to 150.00. ComPagamento is forced on because that
        // instalment may have owed nothing, and its amount would then not be written.
        TAplicacaoPagamento &ultima = plano.back();
        ultima.Valor = double(Centavos(ultima.Valor) + restante) / 100.0;
        ultima.ComPagamento = true;
    }
    return plano;
}

QString ObservacaoCaixaParcela(const QString &numeroVenda, int numeroParcela, int totalParcela)
{
    return QStringLiteral("VENDA ") + numeroVenda + QStringLiteral(" (PARCELA - ")
           + QString::number(numeroParcela) + QLatin1Char('/') + QString::number(totalParcela)
           + QLatin1Char(')');
}

void GravaPagamentoParcelas(const std::vector<TParcela> &selecao,
                            const TPagamentoParcelas &pagamento, const QString &responsavel)
{
    const std::vector<TAplicacaoPagamento> plano = PlanoPagamento(selecao, pagamento);
    QSqlDatabase banco = dmConexao().Conexao();
    const int caixa = dm().NumeroCaixa();
    const QDateTime agora = Agora();

    // Opened before the first write and confirmed after the last, so an exception in between never
    // reaches Confirma.
    TTransacao transacao(banco);
    // Asked once for the whole plan; the answer picks the INSERT text and must also decide whether
    // ID_CAIXA is bound.
    const bool ligacao = ComLigacaoCaixa(banco);
    for (const TAplicacaoPagamento &a : plano) {
        if (a.ComPagamento) {
            // The cash movement comes first because the payment row stores the id it returns.
            const int idCaixa = RegistraRecebimentoParcela(
                banco, a.CodigoParcela, a.Valor, responsavel, pagamento.Forma.Descricao,
                ObservacaoCaixaParcela(a.NumeroVenda, a.NumeroParcela, a.TotalParcela));
            TConsulta insercao(
                banco,
                ligacao
                    ? QStringLiteral("INSERT INTO PAGAMENTO_PARCELA(N_PARCELA, FORMA_PAGAMENTO, "
                                     "VALOR_PAGO, NUMERO_CAIXA, DATA_PAGAMENTO, OBSERVACAO, "
                                     "STATUS, ID_CAIXA)VALUES(:N_PARCELA, :FORMA_PAGAMENTO, "
                                     ":VALOR_PAGO, :NUMERO_CAIXA, :DATA_PAGAMENTO, "
                                     ":OBSERVACAO, :STATUS, :ID_CAIXA)")
                    : QStringLiteral("INSERT INTO PAGAMENTO_PARCELA(N_PARCELA, FORMA_PAGAMENTO, "
                                     "VALOR_PAGO, NUMERO_CAIXA, DATA_PAGAMENTO, OBSERVACAO, "
                                     "STATUS)VALUES(:N_PARCELA, :FORMA_PAGAMENTO, "
                                     ":VALOR_PAGO, :NUMERO_CAIXA, :DATA_PAGAMENTO, "
                                     ":OBSERVACAO, :STATUS)"));
            insercao.Params({{"N_PARCELA", a.CodigoParcela},
                             {"FORMA_PAGAMENTO", pagamento.Forma.IndiceSAT},
                             {"VALOR_PAGO", a.Valor},
                             {"NUMERO_CAIXA", caixa},
                             {"DATA_PAGAMENTO", pagamento.DataPagamento},
                             {"OBSERVACAO", pagamento.Observacao},
                             {"STATUS", kQuitada}});
            // Bound only when the chosen text has the :ID_CAIXA placeholder.
            if (ligacao)
                insercao.Param(QStringLiteral("ID_CAIXA"), idCaixa);
            insercao.Executa();
        }
        // The instalment's running totals: what was paid, the discount and the
        // surcharge, and the paid mark when this payment covers it.
        QString campos =
            a.SomaDescontoAcrescimo
                ? QStringLiteral("VALOR_DESCONTO = (COALESCE(VALOR_DESCONTO, 0) + :DESCONTO), "
                                 "VALOR_ACRESCIMO = (COALESCE(VALOR_ACRESCIMO, 0) + :ACRESCIMO)")
                : QStringLiteral("VALOR_DESCONTO = :DESCONTO, VALOR_ACRESCIMO = :ACRESCIMO");
        // COALESCE is needed because NULL plus a number is NULL in SQL: a first payment on an
        // empty VALOR_PAGO would otherwise be lost.
        if (a.ComPagamento)
            campos += QStringLiteral(", VALOR_PAGO = (COALESCE(VALOR_PAGO, 0) + :VALOR)");
        // The paid mark carries the clock time read once at the start, whereas the payment row
        // carries the DataPagamento the operator confirmed.
        if (a.Quitada)
            campos += QStringLiteral(", STATUS = :STATUS, DATA_HORA_PAGAMENTO = :DATA_HORA");
        TConsulta atualiza(banco, QStringLiteral("UPDATE PARCELA SET ") + campos
                                      + QStringLiteral(" WHERE ID = :ID"));
        atualiza.Params(
            {{"DESCONTO", a.Desconto}, {"ACRESCIMO", a.Acrescimo}, {"ID", a.IDParcela}});
        // The same conditions that added the placeholders to `campos` decide the binding here;
        // change both together.
        if (a.ComPagamento)
            atualiza.Param(QStringLiteral("VALOR"), a.Valor);
        if (a.Quitada)
            atualiza.Params({{"STATUS", kQuitada}, {"DATA_HORA", agora}});
        atualiza.Executa();
    }
    // Has to follow the updates, since it compares the new totals. It covers the whole table, not
    // just the selection.
    QuitaParcelasPendentes(banco, agora);
    transacao.Confirma();
}

void QuitaParcelasPendentes(QSqlDatabase banco, const QDateTime &agora)
{
    // Matches on exact equality: 100 plus 5 surcharge less 2 discount needs 103 paid. An
    // instalment paid above that is settled by the plan's Quitada instead. VALOR_PARCELA > 0 keeps
    // out zero-value instalments, which would match with nothing paid.
    ExecutaSQL(banco,
               QStringLiteral("UPDATE PARCELA SET STATUS = :QUITADA, DATA_HORA_PAGAMENTO = :AGORA "
                              "WHERE STATUS = :ABERTA AND VALOR_PARCELA > 0 AND "
                              "COALESCE(VALOR_PAGO, 0) = VALOR_PARCELA + "
                              "COALESCE(VALOR_ACRESCIMO, 0) - COALESCE(VALOR_DESCONTO, 0)"),
               {{"QUITADA", kQuitada}, {"AGORA", agora}, {"ABERTA", kAberta}});
}

void ExcluiPagamentoParcela(int idPagamento)
{
    QSqlDatabase banco = dmConexao().Conexao();
    TTransacao transacao(banco);
    const bool ligacao = ComLigacaoCaixa(banco);
    // Selecting NULL in place of the absent column keeps the positions the same, so Campo(2) reads
    // as null and leads to the search below.
    TConsulta pagamento(banco, ligacao
                                   ? QStringLiteral("SELECT N_PARCELA, VALOR_PAGO, ID_CAIXA FROM "
                                                    "PAGAMENTO_PARCELA WHERE ID = :ID")
                                   : QStringLiteral("SELECT N_PARCELA, VALOR_PAGO, NULL FROM "
                                                    "PAGAMENTO_PARCELA WHERE ID = :ID"));
    pagamento.Param(QStringLiteral("ID"), idPagamento).Executa();
    // Leaves without Confirma, as nothing has been written yet.
    if (!pagamento.Proximo())
        return;
    const QString parcela = pagamento.Campo(0).toString();
    const double valor = pagamento.Campo(1).toDouble();
    QVariant idCaixa = pagamento.Campo(2);
    // True for a database without the column and for a row whose link is empty. If cash rows 7 and
    // 9 both match, 9 is taken; if none does, MAX gives NULL and no cash movement is deleted.
    if (idCaixa.isNull()) {
        // A payment recorded without the link: the latest movement of that
        // instalment and amount that no other payment owns.
        idCaixa = ConsultaValor(
            banco,
            QStringLiteral("SELECT MAX(C.ID) FROM CAIXA C WHERE C.TIPO_DOCUMENTO = 'PARCELA' "
                           "AND C.N_DOCUMENTO = :N_PARCELA AND C.VALOR_PAGAMENTO = :VALOR")
                + (ligacao ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM PAGAMENTO_PARCELA PG "
                                            "WHERE PG.ID_CAIXA = C.ID)")
                           : QString()),
            {{"N_PARCELA", parcela}, {"VALOR", valor}});
    }

    // The instalment is found by its code, which is what the payment row holds, not by PARCELA.ID.
    ExecutaSQL(banco,
               QStringLiteral("UPDATE PARCELA SET VALOR_PAGO = (VALOR_PAGO - :VALOR), STATUS = "
                              ":STATUS, DATA_HORA_PAGAMENTO = NULL WHERE N_PARCELA = :PARCELA"),
               {{"VALOR", valor}, {"STATUS", kAberta}, {"PARCELA", parcela}});
    ExecutaSQL(banco, QStringLiteral("DELETE FROM PAGAMENTO_PARCELA WHERE ID = :ID"),
               {{"ID", idPagamento}});
    // The movement goes after the payment row, so no remaining row points to a deleted movement.
    if (!idCaixa.isNull())
        ExcluiRecebimentoParcela(banco, idCaixa.toInt());
    transacao.Confirma();
}
