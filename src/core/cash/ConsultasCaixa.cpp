/*
 * Builds the SQL and the bound values for each cash list, and can run such a pair into a grid
 * model. The builders touch no database. Several share ConsultaFiltradaCaixa for the period and
 * operator conditions, and some wrap its statement in an outer SELECT while keeping its
 * parameters. Abre then prepares the text, binds through Vincula, executes and hands the query to
 * the model. Placeholders in Sql and names in Parametros must therefore change together.
 */
#include "core/cash/ConsultasCaixa.h"

#include "core/data/Consulta.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQueryModel>

// The texts and column names go into the SQL as they are, so they must come from code, not from
// input; dates and operator name are bound. `inicio` must not have its own WHERE. For
// C.DATA_ENTRADA, C.RESPONSAVEL and one operator the result ends in "WHERE C.DATA_ENTRADA BETWEEN
// :DATA_INICIAL AND :DATA_FINAL AND C.RESPONSAVEL = :OPERADOR", then `fim`.
TConsultaCaixa ConsultaFiltradaCaixa(const QString &inicio, const QString &colunaData,
                                     const QString &colunaOperador, const TFiltroCaixa &filtro,
                                     const QString &fim)
{
    TConsultaCaixa c;
    c.Sql = inicio + QStringLiteral(" WHERE ") + colunaData +
        QStringLiteral(" BETWEEN :DATA_INICIAL AND :DATA_FINAL");
    c.Parametros = {{QStringLiteral("DATA_INICIAL"), filtro.Inicial},
                    {QStringLiteral("DATA_FINAL"), filtro.Final}};
    if (!filtro.Todos()) {
        c.Sql += QStringLiteral(" AND ") + colunaOperador + QStringLiteral(" = :OPERADOR");
        c.Parametros.append({QStringLiteral("OPERADOR"), filtro.Operador});
    }
    if (!fim.isEmpty())
        c.Sql += QLatin1Char(' ') + fim;
    return c;
}

namespace {

// With "Todos" a sale without a user is still listed; with one operator the
// name must match.
QString JuncaoUsuario(const TFiltroCaixa &filtro)
{
    // The LEFT JOIN matters only without an operator: a condition U.NOME = :OPERADOR would drop
    // the rows with a null name anyway.
    return filtro.Todos() ? QStringLiteral("LEFT JOIN USUARIO U ON U.COD_USER = V.COD_FUNC")
                          : QStringLiteral("INNER JOIN USUARIO U ON U.COD_USER = V.COD_FUNC");
}

} // namespace

void TConsultaCaixa::Vincula(TConsulta &consulta) const
{
    for (const auto &[nome, valor] : Parametros)
        consulta.Param(nome, valor);
}

void TConsultaCaixa::Abre(QSqlQueryModel &modelo, QSqlDatabase banco) const
{
    TConsulta consulta(banco, Sql);
    // QSqlQueryModel refuses forward-only queries, and the mode must be set before the statement
    // is executed.
    consulta.Query().setForwardOnly(false);
    Vincula(consulta);
    consulta.Executa();
    // The query is moved into the model, so `consulta` must not be used to read rows after this.
    modelo.setQuery(std::move(consulta.Query()));
    // The model may load rows in blocks; fetching until none remain makes its rowCount() the full
    // number of rows.
    while (modelo.canFetchMore())
        modelo.fetchMore();
    // setQuery returns nothing, so a refused query shows only in lastError().
    if (modelo.lastError().isValid())
        throw EErroBanco(TextoErroSql(modelo.lastError()));
}

TConsultaCaixa ConsultaMovimentosCaixa(const TFiltroCaixa &filtro)
{
    // DATA_HORA is built by joining date and time as text and casting the result; a null
    // HORA_ENTRADA makes it null.
    return ConsultaFiltradaCaixa(
        QStringLiteral(
            "SELECT C.ID, C.DATA_ENTRADA, C.HORA_ENTRADA, "
            "CAST(C.DATA_ENTRADA || ' ' || C.HORA_ENTRADA AS TIMESTAMP) AS DATA_HORA, "
            "C.VALOR_PAGAMENTO, C.N_DOCUMENTO, C.TIPO_DOCUMENTO, C.RESPONSAVEL, C.OBSERVACAO, "
            "C.NUMERO_CAIXA, C.TIPO_ENTRADA_SAIDA FROM CAIXA C"),
        QStringLiteral("C.DATA_ENTRADA"), QStringLiteral("C.RESPONSAVEL"), filtro,
        QStringLiteral("ORDER BY C.ID DESC"));
}

TConsultaCaixa ConsultaOperadoresCaixa()
{
    // Null names are left out because an equality filter on RESPONSAVEL could never match them.
    return {QStringLiteral("SELECT DISTINCT C.RESPONSAVEL FROM CAIXA C "
                           "WHERE C.RESPONSAVEL IS NOT NULL ORDER BY 1"),
            {}};
}

// Plain text order would put "99" above "100"; comparing the length first puts "100" on top, and
// only numbers of equal length are then compared as text.
TConsultaCaixa ConsultaVendasDetalhadas(const TFiltroCaixa &filtro)
{
    // Sale numbers are digits of growing length (till, id, year): the longer
    // one is the higher.
    TConsultaCaixa c = ConsultaFiltradaCaixa(
        QStringLiteral("SELECT V.N_VENDA, V.DATA_VENDA, V.HORA_VENDA, V.CPF_CLIENTE, V.SUB_TOTAL, "
                       "V.VAL_TOTAL, V.ACRESCIMO, V.DESCONTO, U.NOME FROM VENDA V ") +
            JuncaoUsuario(filtro),
        QStringLiteral("V.DATA_VENDA"), QStringLiteral("U.NOME"), filtro,
        QStringLiteral("AND V.STATUS = 'F' "
                       "ORDER BY CHAR_LENGTH(V.N_VENDA) DESC, V.N_VENDA DESC"));
    return c;
}

TConsultaCaixa ConsultaItensVenda(const QString &nVenda)
{
    return {QStringLiteral("SELECT I.ID_ITEM, I.COD_PROD, I.EAN13, I.DESC_PROD, I.QTDE, I.UND, "
                           "I.VAL_PROD, I.ACRESCIMO, I.DESCONTO, I.TOTAL_PROD FROM ITEM_VENDA I "
                           "WHERE I.N_VENDA = :N_VENDA ORDER BY I.ID_ITEM"),
            {{QStringLiteral("N_VENDA"), nVenda}}};
}

TConsultaCaixa ConsultaPagamentosVenda(const QString &nVenda)
{
    // The LEFT JOIN keeps a payment whose code has no FORMA_PAGAMENTO row; its DESCRICAO is then
    // null.
    return {QStringLiteral("SELECT P.ID, P.FORMA_PAGAMENTO, F.DESCRICAO, P.VALOR_PAGO "
                           "FROM PAGAMENTO_VENDA P "
                           "LEFT JOIN FORMA_PAGAMENTO F ON F.INDICE_SAT = P.FORMA_PAGAMENTO "
                           "WHERE P.N_VENDA = :N_VENDA ORDER BY P.ID"),
            {{QStringLiteral("N_VENDA"), nVenda}}};
}

TConsultaCaixa ConsultaParcelasRecebidas(const TFiltroCaixa &filtro)
{
    // One row per instalment however many receipts it had in the period; the
    // newest receipt places it.
    TConsultaCaixa c = ConsultaFiltradaCaixa(
        QStringLiteral("SELECT C.N_DOCUMENTO, MAX(C.ID) AS ULTIMO FROM CAIXA C"),
        QStringLiteral("C.DATA_ENTRADA"), QStringLiteral("C.RESPONSAVEL"), filtro,
        QStringLiteral("AND C.TIPO_DOCUMENTO = 'PARCELA' GROUP BY C.N_DOCUMENTO"));
    // The filtered statement becomes the derived table M, and its parameters stay valid because
    // the placeholders are still inside. ULTIMO carries the newest movement out for sorting:
    // receipts with IDs 10 and 15 for one instalment give a single row with ULTIMO 15, listed
    // above an instalment whose newest ID is 12.
    c.Sql = QStringLiteral("SELECT P.ID, P.N_VENDA, P.N_PARCELA, P.VALOR_PARCELA, P.COD_CLIENTE, "
                           "P.DATA_VENCIMENTO, CL.NOME_RAZAO FROM (") +
        c.Sql +
        QStringLiteral(") M INNER JOIN PARCELA P ON P.N_PARCELA = M.N_DOCUMENTO "
                       "LEFT JOIN CLIENTE CL ON CL.COD_CLI = P.COD_CLIENTE "
                       "ORDER BY M.ULTIMO DESC, P.ID DESC");
    return c;
}

// The period is half-open: with a final date of 31 January, DATA_SEGUINTE is 1 February 00:00, so
// a payment at 23:59 on the 31st is included. Comparing with the bare date would stop at its
// midnight. Only the dates of `filtro` are used, so payments taken by any operator appear.
TConsultaCaixa ConsultaPagamentosParcela(const QString &nParcela, const TFiltroCaixa &filtro)
{
    // DATA_PAGAMENTO is a timestamp: the final date counts up to its end.
    return {QStringLiteral("SELECT PP.ID, PP.N_PARCELA, F.DESCRICAO, PP.VALOR_PAGO, "
                           "PP.DATA_PAGAMENTO FROM PAGAMENTO_PARCELA PP "
                           "LEFT JOIN FORMA_PAGAMENTO F ON F.INDICE_SAT = PP.FORMA_PAGAMENTO "
                           "WHERE PP.N_PARCELA = :N_PARCELA "
                           "AND PP.DATA_PAGAMENTO >= :DATA_INICIAL "
                           "AND PP.DATA_PAGAMENTO < :DATA_SEGUINTE "
                           "ORDER BY PP.DATA_PAGAMENTO DESC, PP.ID DESC"),
            {{QStringLiteral("N_PARCELA"), nParcela},
             {QStringLiteral("DATA_INICIAL"), filtro.Inicial.startOfDay()},
             {QStringLiteral("DATA_SEGUINTE"), filtro.Final.addDays(1).startOfDay()}}};
}

TConsultaCaixa ConsultaRecebimentosPorTipo(const TFiltroCaixa &filtro)
{
    // ORDER BY 2 DESC, 1 sorts by position: the sum first, then the description to give equal sums
    // a fixed order.
    return ConsultaFiltradaCaixa(
        QStringLiteral("SELECT C.TIPO_ENTRADA_SAIDA AS DESCRICAO, SUM(C.VALOR_PAGAMENTO) AS TOTAL "
                       "FROM CAIXA C"),
        QStringLiteral("C.DATA_ENTRADA"), QStringLiteral("C.RESPONSAVEL"), filtro,
        QStringLiteral("AND C.TIPO_DOCUMENTO = 'PARCELA' GROUP BY C.TIPO_ENTRADA_SAIDA "
                       "ORDER BY 2 DESC, 1"));
}

TConsultaCaixa ConsultaPagamentosPorCodigo(const TFiltroCaixa &filtro)
{
    // From the sums the triggers keep per day, operator and code; a code whose
    // lines all went away is left out, as it would be from the lines themselves.
    return ConsultaFiltradaCaixa(
        QStringLiteral("SELECT R.FORMA_PAGAMENTO, SUM(R.VALOR) AS TOTAL "
                       "FROM RESUMO_PAGAMENTO R "
                       "INNER JOIN USUARIO U ON U.COD_USER = R.COD_FUNC"),
        QStringLiteral("R.DATA"), QStringLiteral("U.NOME"), filtro,
        QStringLiteral("GROUP BY R.FORMA_PAGAMENTO HAVING SUM(R.LINHAS) > 0"));
}

TConsultaCaixa ConsultaVendasPorForma(const TFiltroCaixa &filtro)
{
    // Summed per code first, so the method table joins the few sums only.
    TConsultaCaixa c = ConsultaPagamentosPorCodigo(filtro);
    // Codes that share a description end up in one row: sums of 30.00 and 20.00 under the same
    // DESCRICAO give 50.00. A code without a FORMA_PAGAMENTO row is left out by the INNER JOIN.
    c.Sql = QStringLiteral("SELECT F.DESCRICAO, SUM(S.TOTAL) AS TOTAL FROM (") + c.Sql +
        QStringLiteral(") S INNER JOIN FORMA_PAGAMENTO F ON F.INDICE_SAT = S.FORMA_PAGAMENTO "
                       "GROUP BY F.DESCRICAO ORDER BY 2 DESC, 1");
    return c;
}

TConsultaCaixa ConsultaLogOrcamentos(const TFiltroCaixa &filtro)
{
    // STARTING WITH compares a plain prefix and knows no wildcards. The ID settles the order of
    // entries stamped with the same date and time.
    return ConsultaFiltradaCaixa(
        QStringLiteral("SELECT L.ID, L.DATA, L.HORA, L.ID_REGISTRO, L.ACAO, L.USUARIO FROM LOG L"),
        QStringLiteral("L.DATA"), QStringLiteral("L.USUARIO"), filtro,
        QStringLiteral("AND L.ACAO STARTING WITH 'OR' "
                       "ORDER BY L.DATA DESC, L.HORA DESC, L.ID DESC"));
}

// Splits the period into three ranges that neither overlap nor leave a gap, so no day is counted
// twice. For 15 January to 10 March 2024 the daily rows cover 15 to 31 January, the monthly row
// covers February and the daily rows cover 1 to 10 March.
TConsultaCaixa ConsultaProdutosVendidos(const TFiltroCaixa &filtro)
{
    // From the sums the triggers keep: the period's whole months from the
    // monthly rows ("M"), the days before and after them from the daily rows
    // ("D"). Without a whole month the monthly range is empty and the days
    // cover the period.
    const QDate inicio = filtro.Inicial;
    const QDate fim = filtro.Final;
    // First day of the first whole month: a period starting on 1 April keeps April, one starting
    // on 2 April moves on to 1 May.
    const QDate primeiroMes =
        inicio.day() == 1 ? inicio : QDate(inicio.year(), inicio.month(), 1).addMonths(1);
    // Last day of the last whole month. A date is the end of its month when the next day is a 1st:
    // 30 April stays as it is, while 10 April goes back to 31 March.
    const QDate fimDosMeses =
        fim.addDays(1).day() == 1 ? fim : QDate(fim.year(), fim.month(), 1).addDays(-1);
    QDate mesInicial, mesFinal, antesDosMeses, depoisDosMeses;
    if (primeiroMes <= fimDosMeses) {
        mesInicial = primeiroMes;
        // Both monthly bounds are first days of a month, so this relies on "M" rows carrying the
        // first day of their month in DATA.
        mesFinal = QDate(fimDosMeses.year(), fimDosMeses.month(), 1);
        // When the period starts on a 1st, this falls on the day before `inicio`, and BETWEEN with
        // its lower bound above the upper one matches nothing. The days after the months vanish
        // the same way when `fim` ends a month.
        antesDosMeses = primeiroMes.addDays(-1);
        depoisDosMeses = fimDosMeses.addDays(1);
    } else {
        // For 10 to 20 March the monthly range becomes 21 to 20 March and matches nothing. The
        // first daily range takes 10 to 20 March, and the second, again 21 to 20 March, is empty
        // too.
        mesInicial = fim.addDays(1);
        mesFinal = fim;
        antesDosMeses = fim;
        depoisDosMeses = fim.addDays(1);
    }
    // One list for the three branches, since UNION ALL matches columns by position and needs the
    // same number in each.
    const QString colunas = QStringLiteral(
        "SELECT COD_FUNC, COD_PROD, EAN13, DESC_PROD, VAL_PROD, UND, QTDE, DESCONTO, TOTAL_PROD, "
        "LINHAS FROM ");
    TConsultaCaixa c;
    // UNION ALL is needed because UNION would merge equal rows, and two days with identical sales
    // of a product would count once.
    c.Sql = QStringLiteral("SELECT R.COD_PROD, R.EAN13, R.DESC_PROD, R.VAL_PROD, R.UND, "
                           "SUM(R.QTDE) AS QTDE, SUM(R.DESCONTO) AS DESCONTO, "
                           "SUM(R.TOTAL_PROD) AS TOTAL_PROD FROM (") +
        colunas + QStringLiteral("RESUMO_PRODUTO WHERE PERIODO = 'M' AND DATA BETWEEN :MES_INICIAL "
                                 "AND :MES_FINAL UNION ALL ") +
        colunas + QStringLiteral("RESUMO_PRODUTO WHERE PERIODO = 'D' AND DATA BETWEEN :DATA_INICIAL "
                                 "AND :ANTES_DOS_MESES UNION ALL ") +
        colunas + QStringLiteral("RESUMO_PRODUTO WHERE PERIODO = 'D' AND DATA BETWEEN "
                                 ":DEPOIS_DOS_MESES AND :DATA_FINAL) R");
    c.Parametros = {{QStringLiteral("MES_INICIAL"), mesInicial},
                    {QStringLiteral("MES_FINAL"), mesFinal},
                    {QStringLiteral("DATA_INICIAL"), inicio},
                    {QStringLiteral("ANTES_DOS_MESES"), antesDosMeses},
                    {QStringLiteral("DEPOIS_DOS_MESES"), depoisDosMeses},
                    {QStringLiteral("DATA_FINAL"), fim}};
    // The user table only filters here, so "Todos" leaves it out.
    if (!filtro.Todos()) {
        // The outer statement has no WHERE up to here, as the period conditions sit inside the
        // branches, so this one opens it.
        c.Sql += QStringLiteral(" INNER JOIN USUARIO U ON U.COD_USER = R.COD_FUNC "
                                "WHERE U.NOME = :OPERADOR");
        c.Parametros.append({QStringLiteral("OPERADOR"), filtro.Operador});
    }
    // Added last because GROUP BY must follow the optional join and WHERE. VAL_PROD is part of the
    // key, so a product sold at 5.00 and at 6.00 gives two rows. LINHAS is summed over monthly and
    // daily rows together before a group is dropped.
    c.Sql += QStringLiteral(" GROUP BY R.COD_PROD, R.EAN13, R.DESC_PROD, R.VAL_PROD, R.UND "
                            "HAVING SUM(R.LINHAS) > 0 "
                            "ORDER BY R.DESC_PROD, R.COD_PROD, R.VAL_PROD");
    return c;
}
