/*
 * Turns the receivables list's selection into receipts and sends them to print.
 * ComprovantesParcela picks the mode from the number of marked rows and the single-receipt
 * setting, then builds the receipts, looking up payments where the mode needs them.
 * ImprimirComprovantesParcela logs the request, obtains that result and hands it to
 * ImprimirComprovantes, or stops when there is nothing to print. The booklet takes a separate path
 * that uses the rows alone, without payments.
 */
#include "core/receivables/ComprovantesParcela.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/printing/PapelVenda.h"
#include "core/sale/ConjuntosPagamento.h"

#include <algorithm>
#include <optional>

namespace {

void Log(const QString &acao)
{
    dm().GravaLog(acao, QStringLiteral("0"));
}

TComprovantePagamento Comprovante(const TLinhaReceber &linha, const TPagamentoParcela &pagamento)
{
    // Positional initialisation: the values must stay in the field order of TComprovantePagamento.
    // ID_PARCELA is the number printed, while N_PARCELA is the key used to find payments.
    return {linha.N_VENDA,
            linha.NOME_RAZAO,
            pagamento.VALOR_PAGO,
            QString::number(linha.ID_PARCELA),
            QString::number(linha.TOTAL_PARCELA),
            pagamento.DATA_PAGAMENTO};
}

// The instalment's latest payment (the one just made, after a payment).
std::optional<TPagamentoParcela> UltimoPagamento(const QString &nParcela)
{
    const std::vector<TPagamentoParcela> pagamentos = PagamentosParcela(nParcela);
    // Latest means the highest ID, not the newest date. For an instalment without payments
    // max_element returns end(), which must be tested before it is dereferenced.
    const auto ultimo = std::max_element(
        pagamentos.begin(), pagamentos.end(),
        [](const TPagamentoParcela &a, const TPagamentoParcela &b) { return a.ID < b.ID; });
    if (ultimo == pagamentos.end())
        return std::nullopt;
    return *ultimo;
}

} // namespace

TComprovantesParcela ComprovantesParcela(const std::vector<TLinhaReceber> &marcadas,
                                         const TLinhaReceber *atual,
                                         const TPagamentoParcela *pagamentoAtual,
                                         double valorAgrupado)
{
    TComprovantesParcela r;
    if (marcadas.size() == 1) {
        r.Modo = mcUnico;
        if (const auto pagamento = UltimoPagamento(marcadas.front().N_PARCELA))
            r.Comprovantes.push_back(Comprovante(marcadas.front(), *pagamento));
    } else if (marcadas.empty()) {
        // With nothing marked, the chosen payment itself is reprinted, even if newer ones exist.
        // Both pointers may be null, which leaves the list empty.
        r.Modo = mcReimpressao;
        if (atual && pagamentoAtual)
            r.Comprovantes.push_back(Comprovante(*atual, *pagamentoAtual));
    } else if (dm().Le(Chaves::Geral::IMPRIMIR_PAGAMENTO_UNICO)) {
        r.Modo = mcAgrupado;
        // One receipt for the whole spread amount, stamped with the current time rather than a
        // payment's. The customer is taken from the first marked row, and the empty instalment
        // texts make the receipt omit that number.
        r.Comprovantes.push_back({QStringLiteral("AGRUPADO"), marcadas.front().NOME_RAZAO,
                                  valorAgrupado, QString(), QString(), Agora()});
    } else {
        r.Modo = mcIndividual;
        // Instalments without a payment are skipped: three marked with two paid give two receipts.
        for (const TLinhaReceber &linha : marcadas)
            if (const auto pagamento = UltimoPagamento(linha.N_PARCELA))
                r.Comprovantes.push_back(Comprovante(linha, *pagamento));
    }
    // An empty mcIndividual keeps its mode so that the caller can tell it apart and show a
    // message; the other modes end silently as mcNenhum.
    if (r.Comprovantes.empty() && r.Modo != mcIndividual)
        r.Modo = mcNenhum;
    return r;
}

void ImprimirComprovantesParcela(const std::vector<TLinhaReceber> &marcadas,
                                 const TLinhaReceber *atual,
                                 const TPagamentoParcela *pagamentoAtual, double valorAgrupado)
{
    // This row records the request before anything is looked up, so it is written even when
    // nothing gets printed. Fewer than two covers both one marked row and none.
    if (marcadas.size() < 2)
        Log(QStringLiteral("IMPRIMIR - COMPROVANTE CARNÊ PAGAMENTO"));
    else if (dm().Le(Chaves::Geral::IMPRIMIR_PAGAMENTO_UNICO))
        Log(QStringLiteral("IMPRIMIR - COMPROVANTE CARNÊ ÚNICO"));
    else
        Log(QStringLiteral("IMPRIMIR - COMPROVANTE CARNÊ INDIVIDUAL"));

    const TComprovantesParcela r =
        ComprovantesParcela(marcadas, atual, pagamentoAtual, valorAgrupado);
    const bool visualizar = dm().Le(Chaves::Geral::VISUALIZAR_COMPROVANTE);
    switch (r.Modo) {
    case mcNenhum:
        return;
    case mcIndividual:
        if (r.Comprovantes.empty()) {
            MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                QStringLiteral("NÃO EXITEM COMPROVANTES !"));
            return;
        }
        Log(QStringLiteral("IMPRIMIR - COMPROVANTE MULTI PAGAMENTO"));
        // True selects the multi-receipt report, even when only one of the marked instalments had
        // a payment.
        ImprimirComprovantes(r.Comprovantes, true, visualizar);
        return;
    case mcUnico:
    case mcReimpressao:
        Log(QStringLiteral("IMPRIMIR - COMPROVANTE CARNÊ"));
        break;
    case mcAgrupado:
        break;
    }
    // Reached by the single, reprint and grouped modes, each holding exactly one receipt here,
    // hence false for the multi-receipt report.
    ImprimirComprovantes(r.Comprovantes, false, visualizar);
}

void ImprimirCarneParcelas(const std::vector<TLinhaReceber> &linhas)
{
    std::vector<std::pair<TLinhaParcela, QString>> cupons;
    cupons.reserve(linhas.size());
    // Each coupon carries its own row's customer name, so the list may mix customers. The braces
    // fill TLinhaParcela by position, so their order must follow that type's fields.
    for (const TLinhaReceber &l : linhas)
        cupons.push_back({TLinhaParcela{l.N_VENDA, l.N_PARCELA, l.VALOR_PARCELA, l.ID_PARCELA,
                                        l.TOTAL_PARCELA, l.DATA_VENCIMENTO, l.COD_CLI, l.EAN13},
                          l.NOME_RAZAO});
    ImprimirCarneReimpressao(cupons, dm().Le(Chaves::Geral::VISUALIZAR_CARNE));
}
