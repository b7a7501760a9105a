/*
 * Reads instalments and the sales, customers and payments tied to them, with fixed SQL whose
 * values are mostly bound as named parameters. A function builds its statement, binds, runs it and
 * copies the rows into plain structs; single sums go through ConsultaValor instead. The search is
 * split in two: SqlPesquisaParcelas writes the text and PesquisaParcelas binds the parameters that
 * text names, so their conditions on status, dates and text must change together. The search and
 * the totals share the same joins and text condition, while LeParcela fills the instalment's own
 * columns for the functions that return TLinhaReceber. Nothing is written to the database or kept
 * between calls.
 */
#include "core/receivables/ConsultaParcelas.h"

#include "core/data/Consulta.h"
#include "core/data/TdmConexao.h"

#include <algorithm>

namespace {

// These letters are bound as :STATUS. Some statements also spell 'A' and 'C' out in their text,
// and TLinhaReceber's Aberta and Quitada compare with the same "A" and "F", so a change of letter
// has to reach all of them.
const QString kAberta = QStringLiteral("A");
const QString kQuitada = QStringLiteral("F");

// The joins every search and total goes through: the customer of an
// instalment is its sale's.
const QString kJuncao =
    QStringLiteral("FROM PARCELA P INNER JOIN VENDA V ON P.N_VENDA = V.N_VENDA \n"
                   "INNER JOIN CLIENTE C ON V.COD_CLI = C.COD_CLI \n"
                   "WHERE P.STATUS <> 'C' \n");

// The text condition of the search box (a bound pattern), or nothing.
QString CondicaoTexto(const TPesquisaParcelas &p)
{
    // VinculaTexto makes the same test, so :TEXTO is bound just when the statement names it. Each
    // condition begins with AND because kJuncao already ends inside a WHERE.
    if (p.Texto.isEmpty())
        return {};
    switch (p.Filtro) {
    case frCliente:
        return QStringLiteral("AND C.NOME_RAZAO LIKE :TEXTO \n");
    case frNumeroVenda:
        return QStringLiteral("AND V.N_VENDA LIKE :TEXTO \n");
    case frCodigoParcela:
        return QStringLiteral("AND P.N_PARCELA LIKE :TEXTO \n");
    case frCodigoBarras:
        return QStringLiteral("AND P.EAN13 LIKE :TEXTO \n");
    }
    return {};
}

// Binds the pattern for the condition CondicaoTexto wrote; call it after the statement is built
// and before it is executed.
void VinculaTexto(TConsulta &consulta, const TPesquisaParcelas &p)
{
    if (!p.Texto.isEmpty())
        consulta.Param(QStringLiteral("TEXTO"), PadraoPesquisaParcela(p.Filtro, p.Texto));
}

QString Texto(const TConsulta &c, const char *campo)
{
    return c.Campo(QLatin1String(campo)).toString();
}

// The instalment's own columns (P.*) of a row.
TLinhaReceber LeParcela(const TConsulta &c)
{
    // The customer and sale fields, DIAS_ATRASO and SELECIONADO keep their defaults here, since
    // P.* doesn't bring them; a caller whose statement joins those tables fills them afterwards.
    TLinhaReceber l;
    l.ID = c.Campo(QStringLiteral("ID")).toInt();
    l.N_VENDA = Texto(c, "N_VENDA");
    l.N_PARCELA = Texto(c, "N_PARCELA");
    l.ID_PARCELA = c.Campo(QStringLiteral("ID_PARCELA")).toInt();
    l.TOTAL_PARCELA = c.Campo(QStringLiteral("TOTAL_PARCELA")).toInt();
    l.VALOR_PARCELA = c.Campo(QStringLiteral("VALOR_PARCELA")).toDouble();
    l.VALOR_PAGO = c.Campo(QStringLiteral("VALOR_PAGO")).toDouble();
    l.VALOR_DESCONTO = c.Campo(QStringLiteral("VALOR_DESCONTO")).toDouble();
    l.VALOR_ACRESCIMO = c.Campo(QStringLiteral("VALOR_ACRESCIMO")).toDouble();
    l.DATA_VENCIMENTO = c.Campo(QStringLiteral("DATA_VENCIMENTO")).toDate();
    l.DATA_HORA_PAGAMENTO = c.Campo(QStringLiteral("DATA_HORA_PAGAMENTO")).toDateTime();
    l.STATUS = Texto(c, "STATUS");
    l.EAN13 = Texto(c, "EAN13");
    return l;
}

} // namespace

QString TLinhaReceber::PARCELA() const
{
    return QString::number(ID_PARCELA) + QStringLiteral(" / ") + QString::number(TOTAL_PARCELA);
}

QString PadraoPesquisaParcela(TFiltroParcela filtro, const QString &texto)
{
    // For the barcode filter, "2001234567895" has 13 characters, so mid(3, 7) takes "1234567" and
    // the pattern is "%1234567%". A text of another length gives "%%", which matches every row
    // whose EAN13 isn't null.
    if (filtro != frCodigoBarras)
        return QLatin1Char('%') + texto + QLatin1Char('%');
    // A booklet's barcode holds the instalment in its 4th to 10th digits.
    const QString meio = texto.size() == 13 ? texto.mid(3, 7) : QString();
    return QLatin1Char('%') + meio + QLatin1Char('%');
}

// Builds a statement in two layers: the inner SELECT filters, orders and keeps at most 1000 IDs,
// and the outer one joins the tables again to read the full rows of those IDs. All the search
// conditions therefore belong in the inner layer, before the ORDER BY, where they act before the
// cut.
QString SqlPesquisaParcelas(const TPesquisaParcelas &p)
{
    // The first 1000 are chosen on their keys alone and only then read whole: the
    // engine sorts whole rows (text at its full UTF8 width), and sorting a
    // customer's thousands of instalments with the customer's columns cost more
    // than finding them. The rows read whole are put back in that order by
    // PesquisaParcelas, for the same reason.
    const QString ordem = QStringLiteral("ORDER BY P.N_VENDA DESC, P.N_PARCELA ASC");
    // The CASTs give :HOJE a date type, so the subtraction is date minus date and yields days: due
    // on the 10th and read on the 15th gives 5, due on the 15th gives 0. The 1000 is written into
    // the text and has to change together with kLimiteParcelas.
    QString sql =
        QStringLiteral("SELECT P.*, C.COD_CLI, C.NOME_RAZAO, C.CNPJ_CPF, C.CELULAR, C.EMAIL, "
                       "V.DATA_VENDA, C.CREDITO, 0 as SELECIONADO,\n"
                       "(P.ID_PARCELA || ' / ' || P.TOTAL_PARCELA) AS PARCELA,\n"
                       "CASE WHEN P.STATUS = 'A' AND CAST(:HOJE AS DATE) > P.DATA_VENCIMENTO THEN "
                       "(CAST(:HOJE AS DATE) - P.DATA_VENCIMENTO) ELSE 0 END AS DIAS_ATRASO\n"
                       "FROM (SELECT FIRST 1000 P.ID \n");
    sql += kJuncao + CondicaoTexto(p);
    if (p.UsarDataVencimento)
        sql += QStringLiteral("AND (P.DATA_VENCIMENTO >= :DTI AND P.DATA_VENCIMENTO <= :DTF)\n");
    // Late means open and due strictly before :HOJE, so an instalment due today is not late. Todas
    // adds no condition, which leaves just the exclusion of 'C' from kJuncao.
    switch (p.Status) {
    case TStatusPesquisaParcela::Atrasado:
        sql += QStringLiteral("AND P.DATA_VENCIMENTO < :HOJE AND P.STATUS = :STATUS \n");
        break;
    case TStatusPesquisaParcela::EmAberto:
    case TStatusPesquisaParcela::Pago:
        sql += QStringLiteral("AND P.STATUS = :STATUS \n");
        break;
    case TStatusPesquisaParcela::Todas:
        break;
    }
    // The aliases P, V and C are used again outside the derived table X, where they are new joins;
    // only X.ID comes out of the inner layer.
    return sql + ordem
           + QStringLiteral(") X\n"
                            "INNER JOIN PARCELA P ON P.ID = X.ID \n"
                            "INNER JOIN VENDA V ON P.N_VENDA = V.N_VENDA \n"
                            "INNER JOIN CLIENTE C ON V.COD_CLI = C.COD_CLI");
}

std::vector<TLinhaReceber> PesquisaParcelas(const TPesquisaParcelas &p, const QDate &hoje)
{
    TConsulta c(SqlPesquisaParcelas(p));
    // HOJE is bound whatever the status, because the DIAS_ATRASO expression names it in every
    // search.
    c.Param(QStringLiteral("HOJE"), hoje);
    VinculaTexto(c, p);
    if (p.UsarDataVencimento)
        c.Params({{"DTI", p.Inicio}, {"DTF", p.Fim}});
    // Late and open searches both look for "A"; the date test in the statement tells them apart.
    // With Todas the text has no :STATUS, so nothing is bound.
    if (p.Status == TStatusPesquisaParcela::Atrasado
        || p.Status == TStatusPesquisaParcela::EmAberto)
        c.Param(QStringLiteral("STATUS"), kAberta);
    else if (p.Status == TStatusPesquisaParcela::Pago)
        c.Param(QStringLiteral("STATUS"), kQuitada);
    c.Executa();

    std::vector<TLinhaReceber> linhas;
    while (c.Proximo()) {
        // LeParcela takes the instalment's columns, and the lines after it add what the joins to
        // the sale and the customer brought. The SELECIONADO column isn't read: each row starts
        // unmarked by the struct's default.
        TLinhaReceber l = LeParcela(c);
        l.COD_CLI = Texto(c, "COD_CLI");
        l.NOME_RAZAO = Texto(c, "NOME_RAZAO");
        l.CNPJ_CPF = Texto(c, "CNPJ_CPF");
        l.CELULAR = Texto(c, "CELULAR");
        l.EMAIL = Texto(c, "EMAIL");
        l.DATA_VENDA = c.Campo(QStringLiteral("DATA_VENDA")).toDate();
        l.CREDITO = c.Campo(QStringLiteral("CREDITO")).toDouble();
        l.DIAS_ATRASO = c.Campo(QStringLiteral("DIAS_ATRASO")).toInt();
        linhas.push_back(std::move(l));
    }
    // The statement's order: the newest sale first, its instalments by code.
    std::sort(linhas.begin(), linhas.end(), [](const TLinhaReceber &a, const TLinhaReceber &b) {
        // Both keys are compared as text. Sale "000120" goes ahead of "000119", and within one
        // sale the lower instalment code goes first; equal keys give false both ways, as std::sort
        // requires.
        const int venda = a.N_VENDA.compare(b.N_VENDA);
        return venda != 0 ? venda > 0 : a.N_PARCELA.compare(b.N_PARCELA) < 0;
    });
    return linhas;
}

// Sums over the search's text and due-date range, always using Inicio and Fim whether or not
// UsarDataVencimento is set. The search's status changes only the first sum: with Atrasado it is
// narrowed to late rows and so equals the second.
TTotaisReceber TotaisParcelas(const TPesquisaParcelas &p, const QDate &hoje)
{
    // The three sums in one pass over the range.
    const QString aberta = p.Status == TStatusPesquisaParcela::Atrasado
                               ? QStringLiteral("P.STATUS = :STATUS AND P.DATA_VENCIMENTO < :HOJE")
                               : QStringLiteral("P.STATUS = :STATUS");
    const QString atrasada = QStringLiteral("P.STATUS = :STATUS AND P.DATA_VENCIMENTO < :HOJE");
    // A CASE without ELSE gives null for rows outside its condition, and SUM skips nulls; COALESCE
    // turns a sum over no rows into 0. Take a late open instalment of 100 with 30 paid, an open
    // one of 50 not yet due, and a settled one of 80: ABERTO is 150 - 30 = 120, ATRASO is 100 - 30
    // = 70 and PAGO is 30 + 80 = 110, since PAGO takes every status but 'C'.
    TConsulta c(
        QStringLiteral("SELECT (COALESCE(SUM(CASE WHEN %1 THEN P.VALOR_PARCELA END), 0.00) - "
                       "COALESCE(SUM(CASE WHEN %1 THEN P.VALOR_PAGO END), 0.00)) AS ABERTO,\n"
                       "(COALESCE(SUM(CASE WHEN %2 THEN P.VALOR_PARCELA END), 0.00) - "
                       "COALESCE(SUM(CASE WHEN %2 THEN P.VALOR_PAGO END), 0.00)) AS ATRASO,\n"
                       "COALESCE(SUM(P.VALOR_PAGO), 0) AS PAGO\n")
            .arg(aberta, atrasada)
        + kJuncao + CondicaoTexto(p)
        + QStringLiteral("AND P.DATA_VENCIMENTO >= :DTI AND P.DATA_VENCIMENTO <= :DTF"));
    // STATUS is the open letter whatever the search's status, as both CASE conditions are about
    // open instalments.
    c.Params({{"STATUS", kAberta}, {"HOJE", hoje}, {"DTI", p.Inicio}, {"DTF", p.Fim}});
    VinculaTexto(c, p);
    c.Executa();
    TTotaisReceber t;
    if (c.Proximo()) {
        t.EmAberto = c.Campo(0).toDouble();
        t.EmAtraso = c.Campo(1).toDouble();
        t.Pago = c.Campo(2).toDouble();
    }
    return t;
}

TSaldoCliente SaldoCliente(const QString &codigoCliente, double credito)
{
    TSaldoCliente s;
    s.Credito = credito;
    // The full value of the open instalments; what was paid on them comes off through the payment
    // rows below, not through P.VALOR_PAGO.
    const double parcelas =
        ConsultaValor(QStringLiteral("SELECT COALESCE(SUM(P.VALOR_PARCELA), 0) FROM PARCELA P "
                                     "INNER JOIN VENDA V ON P.N_VENDA = V.N_VENDA "
                                     "WHERE V.COD_CLI = :CLIENTE AND P.STATUS = :STATUS"),
                      {{"CLIENTE", codigoCliente}, {"STATUS", kAberta}})
            .toDouble();
    // Payment rows carry "A" only when written elsewhere, so the open ones are
    // found by their status (indexed) and then tied to the customer; walking the
    // customer's instalments to their payments costs tens of milliseconds for a
    // customer of thousands of instalments.
    const double pagamentos =
        ConsultaValor(
            QStringLiteral("SELECT COALESCE(SUM(PG.VALOR_PAGO), 0) FROM PAGAMENTO_PARCELA PG "
                           "WHERE PG.STATUS = :STATUS AND EXISTS (SELECT 1 FROM PARCELA P "
                           "INNER JOIN VENDA V ON P.N_VENDA = V.N_VENDA "
                           "WHERE P.N_PARCELA = PG.N_PARCELA AND V.COD_CLI = :CLIENTE)"),
            {{"CLIENTE", codigoCliente}, {"STATUS", kAberta}})
            .toDouble();
    // With a credit of 1000, open instalments of 500 and open payments of 50, EmAberto is 450 and
    // Disponivel 550. Disponivel goes below zero when the customer owes more than the credit.
    s.EmAberto = parcelas - pagamentos;
    s.Disponivel = credito - s.EmAberto;
    return s;
}

std::vector<TPagamentoParcela> PagamentosParcela(const QString &nParcela)
{
    // The payment's method is found by its INDICE_SAT, not by an ID. The joins are inner, so a
    // payment whose method has no match is left out of the list.
    TConsulta c(
        QStringLiteral("SELECT PG.*, F.DESCRICAO FROM PAGAMENTO_PARCELA PG INNER JOIN PARCELA "
                       "P ON PG.N_PARCELA = P.N_PARCELA INNER JOIN FORMA_PAGAMENTO F ON "
                       "F.INDICE_SAT = PG.FORMA_PAGAMENTO WHERE PG.STATUS <> 'C' AND "
                       "PG.N_PARCELA = :PARCELA"));
    c.Param(QStringLiteral("PARCELA"), nParcela).Executa();
    std::vector<TPagamentoParcela> pagamentos;
    while (c.Proximo()) {
        TPagamentoParcela p;
        p.ID = c.Campo(QStringLiteral("ID")).toInt();
        p.N_PARCELA = Texto(c, "N_PARCELA");
        p.FORMA_PAGAMENTO = Texto(c, "FORMA_PAGAMENTO");
        p.DESCRICAO = Texto(c, "DESCRICAO");
        p.VALOR_PAGO = c.Campo(QStringLiteral("VALOR_PAGO")).toDouble();
        p.DATA_PAGAMENTO = c.Campo(QStringLiteral("DATA_PAGAMENTO")).toDateTime();
        p.OBSERVACAO = Texto(c, "OBSERVACAO");
        pagamentos.push_back(std::move(p));
    }
    return pagamentos;
}

TVendaParcela VendaDaParcela(const QString &nVenda)
{
    TConsulta c(
        QStringLiteral("SELECT N_VENDA, DATA_VENDA, ACRESCIMO, DESCONTO, VAL_TOTAL FROM VENDA "
                       "WHERE N_VENDA = :N_VENDA"));
    c.Param(QStringLiteral("N_VENDA"), nVenda).Executa();
    TVendaParcela v;
    // Fields are read by position, in the order of the SELECT. With no row, the struct keeps its
    // empty N_VENDA and zeros, which is how a caller tells that the sale wasn't found.
    if (c.Proximo()) {
        v.N_VENDA = c.Campo(0).toString();
        v.DATA_VENDA = c.Campo(1).toDate();
        v.ACRESCIMO = c.Campo(2).toDouble();
        v.DESCONTO = c.Campo(3).toDouble();
        v.VAL_TOTAL = c.Campo(4).toDouble();
    }
    return v;
}

std::vector<TItemVendaParcela> ItensVendaParcela(const QString &nVenda)
{
    TConsulta c(
        QStringLiteral("SELECT COD_PROD, DESC_PROD, QTDE, UND, VAL_PROD, ACRESCIMO, DESCONTO, "
                       "TOTAL_PROD FROM ITEM_VENDA WHERE N_VENDA = :N_VENDA ORDER BY ID_ITEM"));
    c.Param(QStringLiteral("N_VENDA"), nVenda).Executa();
    std::vector<TItemVendaParcela> itens;
    // The braces fill TItemVendaParcela by position, so the SELECT's columns, these indexes and
    // the struct's fields must stay in the same order. Several neighbours are doubles, and a swap
    // among them would still compile.
    while (c.Proximo())
        itens.push_back({c.Campo(0).toString(), c.Campo(1).toString(), c.Campo(2).toDouble(),
                         c.Campo(3).toString(), c.Campo(4).toDouble(), c.Campo(5).toDouble(),
                         c.Campo(6).toDouble(), c.Campo(7).toDouble()});
    return itens;
}

std::vector<TLinhaReceber> ParcelasMarcadas(const QVector<int> &ids)
{
    std::vector<TLinhaReceber> linhas;
    // "IN ()" isn't valid SQL, so an empty list returns before a statement is built or a
    // connection asked for.
    if (ids.isEmpty())
        return linhas;
    // The list holds only numbers the program read.
    QStringList lista;
    for (int id : ids)
        lista << QString::number(id);
    // The IDs {7, 12} become "IN (7,12)", and an ID given twice still brings its row once. Status
    // isn't filtered, and PARCELA is read alone, so the customer and sale fields of these rows
    // stay at their defaults.
    TConsulta c(dmConexao().ReconectaZEOS(), QStringLiteral("SELECT * FROM PARCELA\nWHERE ID IN (")
                                                 + lista.join(QLatin1Char(','))
                                                 + QStringLiteral(")\nORDER BY N_VENDA"));
    c.Executa();
    while (c.Proximo())
        linhas.push_back(LeParcela(c));
    return linhas;
}

std::vector<TLinhaReceber> ParcelasVencendo(const QDate &vencimento)
{
    // The customer is reached through the instalment's own COD_CLIENTE, not through the sale as in
    // kJuncao, which is why COD_CLI is filled from that column below.
    TConsulta c(
        QStringLiteral("SELECT P.*, C.NOME_RAZAO FROM PARCELA P INNER JOIN CLIENTE C ON "
                       "P.COD_CLIENTE = C.COD_CLI WHERE P.DATA_VENCIMENTO = :VENCIMENTO AND "
                       "P.STATUS = 'A' ORDER BY COD_CLIENTE"));
    c.Param(QStringLiteral("VENCIMENTO"), vencimento).Executa();
    std::vector<TLinhaReceber> linhas;
    while (c.Proximo()) {
        TLinhaReceber l = LeParcela(c);
        l.COD_CLI = Texto(c, "COD_CLIENTE");
        l.NOME_RAZAO = Texto(c, "NOME_RAZAO");
        linhas.push_back(std::move(l));
    }
    return linhas;
}

double TotalVencendo(const QDate &vencimento)
{
    // Uses the same join and conditions as ParcelasVencendo, so the total covers the rows of that
    // list. The inner COALESCE matters when no row has a VALOR_PAGO: instalments of 100 and 50
    // then give 150 - 0 = 150, where a null would make the whole subtraction null and the outer
    // COALESCE turn it into 0. The outer one serves a day without instalments.
    return ConsultaValor(
               QStringLiteral("SELECT COALESCE((SUM(VALOR_PARCELA) - COALESCE(SUM(VALOR_PAGO), "
                              "0)), 0) AS TOTAL FROM PARCELA P INNER JOIN CLIENTE C ON "
                              "P.COD_CLIENTE = C.COD_CLI WHERE P.DATA_VENCIMENTO = "
                              ":VENCIMENTO AND P.STATUS = 'A'"),
               {{"VENCIMENTO", vencimento}})
        .toDouble();
}
