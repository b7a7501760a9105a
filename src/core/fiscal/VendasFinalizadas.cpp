/*
 * Reads stored sales back from the database and decides what may still be done with them.
 * VendasDoDia and VendasPorNumero both go through Lista, which runs one joined query, fills the
 * rows by column position and then marks the sales that have a cancellation row. The lines,
 * payments and document statuses of a single sale are read separately, from its number.
 * SituacaoVendaFinalizada and RecusaAcao run no query: they judge a row already read, RecusaAcao
 * together with what DocumentosDaVenda returned. Nothing is kept between calls.
 */
#include "core/fiscal/VendasFinalizadas.h"

#include "core/data/Consulta.h"

#include <QSet>

namespace {

// LeVendas reads these columns by position, from N_VENDA at 0 to VENDEDOR at 32, so a column added
// or moved here must be matched there. The LEFT JOINs keep a sale that has no document, customer
// or user row. A sale with two document rows that pass the condition comes out twice.
const QString SqlVendaCompleto = QStringLiteral(
    "SELECT V.n_venda, V.cod_cli, c.nome_razao, V.cod_func, V.sub_total, V.data_venda, "
    "V.desconto, V.cpf_cliente, V.val_total, V.dinheiro, V.cheque, V.ticket, V.cartao_credito, "
    "V.cartao_debito, V.status as status_venda, V.valor_troca, V.acrescimo, V.n_devolucao, "
    "V.n_pre_venda, V.hora_venda, v.credito_loja, v.outros, N.numero_nfc_e, N.numero_sessao, "
    "N.chave, N.hora, N.status, N.arquivo, N.data, N.tipo, U.nome AS FUNCIONARIO, A.nome AS "
    "ADMINISTRADOR, ve.nome as VENDEDOR FROM venda V LEFT JOIN NFC_E N ON V.n_venda = N.n_venda "
    "LEFT JOIN usuario U ON v.cod_func = U.cod_user LEFT JOIN usuario a ON v.cod_admin = "
    "a.cod_user LEFT JOIN usuario Ve ON v.cod_vendedor = ve.cod_user LEFT JOIN cliente c ON "
    "v.cod_cli = c.cod_cli");
// Kept apart from the SELECT because Lista puts the WHERE clause between the two; the leading
// space separates it from that clause.
const QString SqlOrdem = QStringLiteral(" ORDER BY V.DATA_VENDA DESC, V.HORA_VENDA DESC");

QString Texto(const TConsulta &q, int i)
{
    return q.Campo(i).toString();
}

// Expects a query on SqlVendaCompleto with its parameters already set, since it executes it at
// once.
std::vector<TVendaFinalizada> LeVendas(TConsulta &q)
{
    q.Executa();
    std::vector<TVendaFinalizada> vendas;
    while (q.Proximo()) {
        TVendaFinalizada v;
        v.N_VENDA = Texto(q, 0);
        v.COD_CLI = Texto(q, 1);
        v.NOME_RAZAO = Texto(q, 2);
        v.COD_FUNC = Texto(q, 3);
        v.SUB_TOTAL = q.Campo(4).toDouble();
        v.DATA_VENDA = q.Campo(5).toDate();
        v.DESCONTO = q.Campo(6).toDouble();
        v.CPF_CLIENTE = Texto(q, 7);
        v.VAL_TOTAL = q.Campo(8).toDouble();
        v.DINHEIRO = q.Campo(9).toDouble();
        v.CHEQUE = q.Campo(10).toDouble();
        v.TICKET = q.Campo(11).toDouble();
        v.CARTAO_CREDITO = q.Campo(12).toDouble();
        v.CARTAO_DEBITO = q.Campo(13).toDouble();
        // The sale's own status (codes such as "F" and "C"), not to be confused with column 26,
        // the document row's status ("6000", "7000").
        v.STATUS_VENDA = Texto(q, 14);
        v.VALOR_TROCA = q.Campo(15).toDouble();
        v.ACRESCIMO = q.Campo(16).toDouble();
        v.N_DEVOLUCAO = Texto(q, 17);
        v.N_PRE_VENDA = Texto(q, 18);
        v.HORA_VENDA = q.Campo(19).toTime();
        v.CREDITO_LOJA = q.Campo(20).toDouble();
        v.OUTROS = q.Campo(21).toDouble();
        v.NUMERO_NFC_E = Texto(q, 22);
        v.NUMERO_SESSAO = Texto(q, 23);
        v.CHAVE = Texto(q, 24);
        v.HORA = q.Campo(25).toTime();
        v.STATUS = Texto(q, 26);
        v.ARQUIVO = Texto(q, 27);
        v.DATA = q.Campo(28).toDate();
        v.TIPO = Texto(q, 29);
        v.FUNCIONARIO = Texto(q, 30);
        v.ADMINISTRADOR = Texto(q, 31);
        v.VENDEDOR = Texto(q, 32);
        vendas.push_back(std::move(v));
    }
    return vendas;
}

// The sale view with `condicao`, and the sales among them with a
// cancellation row marked through `cancelados` (their numbers), both with the
// parameter `nome` = `valor` (and "tipo" = `tipo` for the view).
std::vector<TVendaFinalizada> Lista(const QString &condicao, const QString &cancelados,
                                    const QString &tipo, const char *nome, const QVariant &valor)
{
    TConsulta q(SqlVendaCompleto + condicao + SqlOrdem);
    q.Params({{"tipo", tipo}, {nome, valor}});
    std::vector<TVendaFinalizada> vendas = LeVendas(q);
    // Without sales there is nothing to mark, so the second query is skipped.
    if (vendas.empty())
        return vendas;
    TConsulta c(cancelados);
    // Only `nome` is bound here, so the text in `cancelados` must use the same parameter name as
    // `condicao` and must not mention :tipo.
    c.Params({{nome, valor}}).Executa();
    QSet<QString> comCancelamento;
    while (c.Proximo())
        comCancelamento.insert(c.Campo(0).toString());
    // Matched by sale number, so a sale listed once per document row gets the same flag on all its
    // rows. The lookup is separate because the view's condition on N.TIPO can leave the
    // cancellation row itself out of the list.
    for (TVendaFinalizada &v : vendas)
        v.DocumentoCancelado = comCancelamento.contains(v.N_VENDA);
    return vendas;
}

} // namespace

std::vector<TVendaFinalizada> VendasDoDia(const QDate &dia)
{
    // For a sale without a document N.TIPO is null, and a comparison with null is not true; the IS
    // NULL test is what keeps such a sale in the day's list.
    return Lista(
        QStringLiteral(" WHERE (N.TIPO <> :tipo OR N.TIPO IS NULL) AND V.DATA_VENDA = :data"),
        QStringLiteral("SELECT DISTINCT N.N_VENDA FROM NFC_E N JOIN VENDA V ON V.N_VENDA = "
                       "N.N_VENDA WHERE N.STATUS = '7000' AND V.DATA_VENDA = :data"),
        QStringLiteral("C"), "data", dia);
}

std::vector<TVendaFinalizada> VendasPorNumero(const QString &inicio)
{
    // Requiring a value in N.TIPO drops the sales without a document row, although the join itself
    // would keep them.
    return Lista(QStringLiteral(" WHERE N.TIPO = :tipo AND V.N_VENDA STARTING WITH :venda"),
                 QStringLiteral("SELECT DISTINCT N_VENDA FROM NFC_E WHERE STATUS = '7000' AND "
                                "N_VENDA STARTING WITH :venda"),
                 QStringLiteral("V"), "venda", inicio);
}

std::vector<TItemVendaFinalizada> ItensVendaFinalizada(const QString &numeroVenda)
{
    // The reads below follow this column order. ID settles the order of lines that share an
    // ID_ITEM.
    TConsulta q(QStringLiteral("SELECT ID, ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, QTDE, "
                               "VAL_PROD, TOTAL_PROD, DESCONTO, STATUS, UND, DATA_CADASTRO, "
                               "ACRESCIMO, VALOR_ORIGINAL ")
                + QStringLiteral("FROM ITEM_VENDA WHERE N_VENDA = :N_VENDA ORDER BY ID_ITEM, ID"));
    q.Param(QStringLiteral("N_VENDA"), numeroVenda).Executa();
    std::vector<TItemVendaFinalizada> itens;
    while (q.Proximo()) {
        TItemVendaFinalizada i;
        i.ID = q.Campo(0).toInt();
        i.ID_ITEM = q.Campo(1).toInt();
        i.N_VENDA = Texto(q, 2);
        i.EAN13 = Texto(q, 3);
        i.COD_PROD = Texto(q, 4);
        i.DESC_PROD = Texto(q, 5);
        i.QTDE = q.Campo(6).toDouble();
        i.VAL_PROD = q.Campo(7).toDouble();
        i.TOTAL_PROD = q.Campo(8).toDouble();
        i.DESCONTO = q.Campo(9).toDouble();
        i.STATUS = Texto(q, 10);
        i.UND = Texto(q, 11);
        i.DATA_CADASTRO = q.Campo(12).toDate();
        i.ACRESCIMO = q.Campo(13).toDouble();
        i.VALOR_ORIGINAL = q.Campo(14).toDouble();
        itens.push_back(std::move(i));
    }
    return itens;
}

// The description comes from a subselect instead of a join, so a code registered twice does not
// duplicate the payment, and a payment whose code matches no method is still returned.
std::vector<TPagamentoVendaFinalizada> PagamentosVendaFinalizada(const QString &numeroVenda)
{
    // A method's description by its SAT code; the first row when a code repeats.
    TConsulta q(QStringLiteral(
        "SELECT P.FORMA_PAGAMENTO, (SELECT FIRST 1 F.DESCRICAO FROM FORMA_PAGAMENTO F WHERE "
        "F.INDICE_SAT = P.FORMA_PAGAMENTO ORDER BY F.ID), P.VALOR_PAGO FROM PAGAMENTO_VENDA P "
        "WHERE P.N_VENDA = :N_VENDA ORDER BY P.ID"));
    q.Param(QStringLiteral("N_VENDA"), numeroVenda).Executa();
    std::vector<TPagamentoVendaFinalizada> pagamentos;
    // The braces fill the struct in its field order: code, description, amount.
    while (q.Proximo())
        pagamentos.push_back({Texto(q, 0), Texto(q, 1), q.Campo(2).toDouble()});
    return pagamentos;
}

TDocumentosDaVenda DocumentosDaVenda(const QString &numeroVenda)
{
    TConsulta q(QStringLiteral("SELECT STATUS FROM NFC_E WHERE N_VENDA = :N_VENDA"));
    q.Param(QStringLiteral("N_VENDA"), numeroVenda).Executa();
    TDocumentosDaVenda d;
    while (q.Proximo()) {
        const QString status = q.Campo(0).toString();
        // Accumulated with |= so that a later row cannot undo an earlier one: rows "6000" and
        // "7000" give both flags true, in whichever order they are read.
        d.Enviado |= status == QLatin1StringView("6000");
        d.Cancelado |= status == QLatin1StringView("7000");
    }
    return d;
}

// The order of the tests decides the result. Cancellation comes first, so a sale "F" whose row is
// "6000" but which has DocumentoCancelado set shows as Cancelada, not Enviada.
TSituacaoVendaFinalizada SituacaoVendaFinalizada(const TVendaFinalizada &v)
{
    if (v.STATUS_VENDA == QLatin1StringView("C") || v.DocumentoCancelado)
        return TSituacaoVendaFinalizada::Cancelada;
    if (v.STATUS_VENDA != QLatin1StringView("F"))
        return TSituacaoVendaFinalizada::Nenhuma;
    if (v.STATUS == QLatin1StringView("6000"))
        return TSituacaoVendaFinalizada::Enviada;
    // Reached only when DocumentoCancelado was not set on the row, since the first test catches
    // the others.
    if (v.STATUS == QLatin1StringView("7000"))
        return TSituacaoVendaFinalizada::Nenhuma;
    // What is left is a sale "F" with any other document status, an empty one included.
    return TSituacaoVendaFinalizada::ComErro;
}

// Judges by the selected row first and by `documentos` where another row of the same sale matters.
// Printing and the PDF look at the row alone; Cancelar, Enviar and Email also consult
// `documentos`.
std::optional<QString> RecusaAcao(TAcaoVendaFinalizada acao, const TVendaFinalizada *v,
                                  const TDocumentosDaVenda &documentos)
{
    using A = TAcaoVendaFinalizada;
    const bool impressao =
        acao == A::ImprimirSAT || acao == A::GerarPDF || acao == A::ImprimirCupom;
    // Must come before the row is read below, since `v` may be null. The three printing actions
    // have their own wording.
    if (!v)
        return impressao ? QStringLiteral("NENHUMA VENDA FOI SELECIONADA !")
                         : QStringLiteral("NENHUM REGISTRO SELECIONADO !");
    const bool vendaCancelada = v->STATUS_VENDA == QLatin1StringView("C");
    const bool semDocumento = v->STATUS.isEmpty();
    const bool aceito = v->STATUS == QLatin1StringView("6000");
    switch (acao) {
    case A::ImprimirSAT:
    case A::GerarPDF:
        if (vendaCancelada)
            return QStringLiteral("NÃO É POSSÍVEL IMPRIMIR 2º VIA, VENDA CANCELADA !");
        // Without a document "Imprimir SAT" prints the plain receipt; the
        // report has nothing to show.
        if ((acao == A::GerarPDF || !semDocumento) && !aceito)
            return QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER IMPRESSO !");
        return std::nullopt;
    case A::ImprimirCupom:
        if (vendaCancelada)
            return QStringLiteral("NÃO É POSSÍVEL IMPRIMIR 2º VIA, VENDA CANCELADA !");
        return std::nullopt;
    case A::Cancelar:
        if (vendaCancelada)
            return QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !");
        // A sale stored without a document is cancelled without one.
        if (!semDocumento && !aceito)
            return QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER CANCELADO !");
        if (documentos.Cancelado)
            return QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !");
        return std::nullopt;
    case A::Enviar:
        // The selected row may be a failed attempt while another row of the sale was accepted,
        // hence the second test. It comes before the status test, so a cancelled sale that had
        // been sent is refused as already sent.
        if (aceito || documentos.Enviado)
            return QStringLiteral("ESSE CUPOM FISCAL JÁ FOI ENVIADO !");
        // Any sale status other than "F" is refused here, not just "C".
        if (v->STATUS_VENDA != QLatin1StringView("F"))
            return QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !");
        return std::nullopt;
    case A::Email:
        if (vendaCancelada)
            return QStringLiteral("ESSE CUPOM FISCAL ESTÁ CANCELADO !");
        if (!aceito)
            return QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER ENVIADO !");
        // The row can still say "6000" when the cancellation is recorded in a row of its own.
        if (documentos.Cancelado)
            return QStringLiteral("ESSE CUPOM FISCAL ESTÁ CANCELADO !");
        return std::nullopt;
    }
    return std::nullopt;
}

QString TextoQuantidadeVendas(int quantidade)
{
    if (quantidade <= 0)
        return QStringLiteral("Venda Finalizadas (0)");
    // Padded with zeros to two digits and never cut: 7 gives "(07)", 123 gives "(123)".
    return QStringLiteral("Vendas Finalizadas (%1)").arg(quantidade, 2, 10, QLatin1Char('0'));
}
