/*
 * Builds the TVendaFiscal that MontaCFeVenda maps to a document, either from the sale in memory or
 * from the stored one. Both paths read their goods and services through ItensFiscais and differ in
 * where the header and payments come from. Origem records the path taken, and the mapping words
 * the additional information by it. A stored sale carries no pre-sale number and no card acquirer.
 */
#include "core/fiscal/VendaFiscal.h"

#include "core/data/CadeiaDados.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/sale/UVenda.h"
#include "devices/base/Erro.h"

#include <utility>

namespace {

QString Texto(const TCadeiaDados &c, int linha, const char *coluna)
{
    return c.Valor(linha, QLatin1String(coluna)).toString();
}

double Numero(const TCadeiaDados &c, int linha, const char *coluna)
{
    return c.Valor(linha, QLatin1String(coluna)).toDouble();
}

// A card acquirer as the sale keeps it ("999", " 12 "): 0 when there is none.
int Credenciadora(const QString &codigo)
{
    return codigo.trimmed().toInt();
}

} // namespace

// Whatever is not "PRODUTO" after trimming and upper-casing counts as a service, an empty type
// included. MontaCFeVenda leaves services out of the document and prorates the payments, so a
// wrong type changes the totals sent.
bool TItemFiscal::Servico() const
{
    return TIPO_PROD.trimmed().toUpper() != QLatin1String("PRODUTO");
}

std::vector<TItemFiscal> ItensFiscais(const TCadeiaDados &itens)
{
    std::vector<TItemFiscal> r;
    r.reserve(itens.Linhas());
    for (int i = 0; i < itens.Linhas(); ++i) {
        TItemFiscal it;
        it.COD_PROD = Texto(itens, i, "COD_PROD");
        // Trimmed because the mapping accepts a barcode of exactly 13 characters; padding would
        // make it drop a valid one.
        it.EAN13 = Texto(itens, i, "EAN13").trimmed();
        it.POSSUI_CODIGO_BARRA = Texto(itens, i, "POSSUI_CODIGO_BARRA");
        it.UND = Texto(itens, i, "UND");
        it.TIPO_PROD = Texto(itens, i, "TIPO_PROD");
        it.REGRA_CALCULO = Texto(itens, i, "REGRA_CALCULO");
        it.INFO_PRODUTO = Texto(itens, i, "INFO_PRODUTO");
        it.QTDE = Numero(itens, i, "QTDE");
        it.VAL_PROD = Numero(itens, i, "VAL_PROD");
        it.TOTAL_PROD = Numero(itens, i, "TOTAL_PROD");
        it.DESCONTO = Numero(itens, i, "DESCONTO");
        it.ACRESCIMO = Numero(itens, i, "ACRESCIMO");
        it.ALIQUOTA_ICMS = Numero(itens, i, "ALIQUOTA_ICMS");
        it.ALIQUOTA_PIS = Numero(itens, i, "ALIQUOTA_PIS");
        it.ALIQUOTA_COFINS = Numero(itens, i, "ALIQUOTA_COFINS");
        it.Tributacao = TributacaoDaLinha(itens, i);
        r.push_back(std::move(it));
    }
    return r;
}

TVendaFiscal VendaFiscalDaSessao(const TTVenda &venda, const TCadeiaDados &itens)
{
    TVendaFiscal v;
    v.Origem = ovfEmissao;
    v.NumeroVenda = venda.FNumeroVenda;
    v.CpfCnpjCliente = venda.FCpfCnpjCliente;
    v.NomeCliente = venda.FNomeCliente;
    v.Desconto = venda.FDesconto;
    v.Acrescimo = venda.FAcrescimo;
    // The mapping adds the change back to the cash payment, so the amounts below must be net of
    // it: 47.00 in cash with 3.00 of change goes out as 50.00.
    v.Troco = venda.FTroco;
    v.CodigoDevolucao = venda.FCodigoDevolucao;
    v.NumeroPreVenda = venda.FNumeroPreVenda;
    v.Itens = ItensFiscais(itens);

    // The document's fixed order; a fully discounted sale still carries its
    // (zero) cash payment.
    const bool semValor = venda.FSubTotal == venda.FDesconto;
    // Order matters beyond layout: the last payment absorbs the rounding when services are
    // prorated, and takes the change when there is no cash (cMP 1).
    const struct
    {
        int cMP;
        double valor;
        int cAdmC;
        // Keeps the entry even at zero. With a subtotal and a discount of 20.00 and no cash, the
        // list still gets {1, 0, 0}.
        bool sempre;
    } formas[] = {
        {1, venda.FDinheiro, 0, semValor},
        {2, venda.FCheque, 0, false},
        {13, venda.FValeCombustivel, 0, false},
        {10, venda.FValeAlimentacao, 0, false},
        {11, venda.FValeRefeicao, 0, false},
        {12, venda.FValePresente, 0, false},
        {4, venda.FCartaoDebito, Credenciadora(venda.FCredenciadoraDebito), false},
        {3, venda.FCartaoCredito, Credenciadora(venda.FCredenciadoraCredito), false},
        {5, venda.FCreditoLoja, 0, false},
        {99, venda.FOutros, 0, false},
    };
    for (const auto &f : formas)
        if (f.valor > 0 || f.sempre)
            v.Pagamentos.push_back({f.cMP, f.valor, f.cAdmC});
    return v;
}

TVendaFiscal VendaFiscalGravada(const QString &numero)
{
    // The left join keeps a sale without a registered customer; its name then reads as empty and
    // the mapping leaves the recipient's name unset.
    TConsulta venda(QStringLiteral("SELECT V.CPF_CLIENTE, V.DESCONTO, V.ACRESCIMO, V.OUTROS, "
                                   "V.N_DEVOLUCAO, C.NOME_RAZAO FROM VENDA V LEFT JOIN CLIENTE C "
                                   "ON C.COD_CLI = V.COD_CLI WHERE V.N_VENDA = :venda"));
    venda.Param(QStringLiteral("venda"), numero).Executa();
    if (!venda.Proximo())
        throw EErro(QStringLiteral("VENDA %1 NÃO ENCONTRADA !").arg(numero));

    TVendaFiscal v;
    v.Origem = ovfReenvio;
    v.NumeroVenda = numero;
    v.CpfCnpjCliente = venda.Campo(QStringLiteral("CPF_CLIENTE")).toString();
    v.NomeCliente = venda.Campo(QStringLiteral("NOME_RAZAO")).toString();
    v.Desconto = venda.Campo(QStringLiteral("DESCONTO")).toDouble();
    v.Acrescimo = venda.Campo(QStringLiteral("ACRESCIMO")).toDouble();
    // Here the change comes from the OUTROS column, whereas the session's FOutros is a payment,
    // code 99.
    v.Troco = venda.Campo(QStringLiteral("OUTROS")).toDouble();
    v.CodigoDevolucao = venda.Campo(QStringLiteral("N_DEVOLUCAO")).toString();

    // Ordered by ID so that the last payment, which may receive the rounding or the change, is the
    // same on each reading. Unlike the session path, zero amounts are not filtered out.
    TConsulta pagamentos(QStringLiteral("SELECT FORMA_PAGAMENTO, VALOR_PAGO FROM PAGAMENTO_VENDA "
                                        "WHERE N_VENDA = :venda AND STATUS = 'F' ORDER BY ID"));
    pagamentos.Param(QStringLiteral("venda"), numero).Executa();
    while (pagamentos.Proximo())
        v.Pagamentos.push_back(
            {pagamentos.Campo(0).toString().toInt(), pagamentos.Campo(1).toDouble(), 0});

    TCadeiaDados &itens = dm().Cadeia(QStringLiteral("ItemVendaCompleto"));
    // The dataset belongs to the data module, so it is closed and reopened for this sale, and
    // stays on it afterwards. The items are copied into the result.
    itens.Fechar();
    itens.Abrir({{"N_VENDA", numero}});
    v.Itens = ItensFiscais(itens);
    return v;
}
