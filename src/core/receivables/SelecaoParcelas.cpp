/*
 * Gathers instalments for one payment as copies of listed rows, refusing those that would break
 * the set. Marca checks state and customer before it copies, so what is held already meets both
 * rules. The ID identifies an instalment for lookup and removal.
 */
#include "core/receivables/SelecaoParcelas.h"

#include "core/base/Arredondamento.h"

#include <algorithm>

QString MensagemMarcacao(TResultadoMarcacao resultado)
{
    switch (resultado) {
    case rmQuitada:
        return QStringLiteral("SÓ É POSSÍVEL MARCAR PARCELAS EM ABERTO !");
    case rmOutroCliente:
        return QStringLiteral("FORAM SELECIONADAS PARCELAS COM DIFERENTES CLIENTES, VERIFIQUE !");
    default:
        return {};
    }
}

TParcela ParcelaDaLinha(const TLinhaReceber &l)
{
    TParcela p;
    p.FIDParcela = l.ID;
    p.FCodigoParcela = l.N_PARCELA;
    p.FNumeroVenda = l.N_VENDA;
    p.FValorParcela = l.VALOR_PARCELA;
    p.FValorPago = l.VALOR_PAGO;
    p.FValorDesconto = l.VALOR_DESCONTO;
    p.FValorAcrescimo = l.VALOR_ACRESCIMO;
    p.FCodigoCliente = l.COD_CLI;
    p.FNomeCliente = l.NOME_RAZAO;
    p.FNumeroParcela = l.ID_PARCELA;
    p.FTotalParcela = l.TOTAL_PARCELA;
    p.FDataPagamento = l.DATA_HORA_PAGAMENTO;
    return p;
}

bool TSelecaoParcelas::Contem(int idParcela) const
{
    return std::any_of(m_parcelas.begin(), m_parcelas.end(),
                       [idParcela](const TParcela &p) { return p.FIDParcela == idParcela; });
}

double TSelecaoParcelas::TotalSelecionado() const
{
    // Leaves out surcharges and discounts, unlike ValorSelecionado: 100.00 with 40.00 paid and a
    // 5.00 surcharge counts 60.00 here, 65.00 there.
    double total = 0;
    for (const TParcela &p : m_parcelas)
        total += p.FValorParcela - p.FValorPago;
    return ArredondaABNT(total, 2);
}

TResultadoMarcacao TSelecaoParcelas::Marca(const TLinhaReceber &linha)
{
    if (linha.Quitada())
        return rmQuitada;
    // An empty selection accepts any customer; the first mark then fixes it.
    for (const TParcela &p : m_parcelas)
        if (p.FCodigoCliente != linha.COD_CLI)
            return rmOutroCliente;
    // Marking twice still answers rmMarcada but keeps the first copy, so nothing is counted
    // double.
    if (!Contem(linha.ID))
        m_parcelas.push_back(ParcelaDaLinha(linha));
    return rmMarcada;
}

void TSelecaoParcelas::Desmarca(int idParcela)
{
    // An unknown ID removes nothing.
    m_parcelas.erase(
        std::remove_if(m_parcelas.begin(), m_parcelas.end(),
                       [idParcela](const TParcela &p) { return p.FIDParcela == idParcela; }),
        m_parcelas.end());
}
