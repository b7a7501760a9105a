#include "core/fiscal/MapeamentoCFe.h"

#include "core/base/Arredondamento.h"
#include "core/sale/DecodificadorEtiqueta.h"
#include "devices/base/Formatacao.h"
#include "devices/sat/CFe.h"
#include "devices/validator/TValidadorDocumento.h"

#include <cmath>

namespace {

using Centavos = long long;

Centavos EmCentavos(double valor)
{
    return std::llround(valor * 100);
}

double EmReais(Centavos c)
{
    return double(c) / 100;
}

double Arredonda2(double valor)
{
    return ArredondaABNT(valor, 2);
}

bool EANValido(const QString &ean)
{
    return ean.size() == 13 && DecodificadorEtiqueta::SoDigitos(ean)
           && DecodificadorEtiqueta::DigitoEAN13(ean) == ean.at(12).digitValue();
}

Centavos BrutoEmCentavos(double qCom, double vUnCom, const QString &regra)
{
    // Quantity in 1/10000, price in 1/1000: the product is in 1/10^7.
    const Centavos q = std::llround(qCom * 10000);
    const Centavos v = std::llround(vUnCom * 1000);
    const Centavos p = q * v;
    constexpr Centavos kPorCentavo = 100000;
    if (StrToIndRegra(regra) == irTruncamento)
        return p / kPorCentavo;
    // Half up: which way the device breaks an exact half is not published; up
    // is the safe side (a value a cent above the till's would make the payments
    // fall short and the document refused).
    return (p + kPorCentavo / 2) / kPorCentavo;
}

// Where the change goes: with the cash payment, else with the last one.
int PagamentoDoTroco(const QList<TMP> &mp)
{
    for (int i = 0; i < mp.size(); ++i)
        if (mp[i].cMP == 1)
            return i;
    return int(mp.size()) - 1;
}

void Impostos(Tdet &det, const TItemFiscal &item, const TTributacaoProduto &trib, bool regimeNormal,
              double valorItem)
{
    Timposto &imp = det.imposto;
    imp.ICMS.orig = trib.ORIGEM.trimmed().toInt();
    if (regimeNormal) {
        // One column holds the ICMS code in either regime.
        imp.ICMS.CST = trib.CSOSN.trimmed();
        imp.ICMS.pICMS = item.ALIQUOTA_ICMS;
        imp.PIS.CST = trib.PIS.trimmed();
        imp.PIS.vBC = valorItem;
        imp.PIS.p = item.ALIQUOTA_PIS / 100;
        imp.COFINS.CST = trib.COFINS.trimmed();
        imp.COFINS.vBC = valorItem;
        imp.COFINS.p = item.ALIQUOTA_COFINS / 100;
    } else {
        imp.ICMS.CSOSN = trib.CSOSN.trimmed();
        imp.PIS.CST = trib.PIS.trimmed();
        imp.COFINS.CST = trib.COFINS.trimmed();
    }
}

} // namespace

double ValorBrutoItemCFe(double qCom, double vUnCom, const QString &regra)
{
    return EmReais(BrutoEmCentavos(qCom, vUnCom, regra));
}

TResultadoDocumento MontaCFeVenda(const TVendaFiscal &venda, const TAmbienteDocumento &ambiente,
                                  TCFe &cfe)
{
    TResultadoDocumento r;
    const bool emissao = venda.Origem == ovfEmissao;
    const bool regimeNormal = cfe.Emit.cRegTrib == RTRegimeNormal;

    const QString documento = TValidadorDocumento::Limpa(venda.CpfCnpjCliente.trimmed());
    if (!documento.isEmpty())
        cfe.dest.CNPJCPF = documento;
    if (!venda.NomeCliente.trimmed().isEmpty())
        cfe.dest.xNome = venda.NomeCliente.trimmed();

    Centavos totalG = 0, servicos = 0, mercadorias = 0, linhasMercadorias = 0;
    double totalAproximado = 0;
    QString ultimaInformacao;
    for (const TItemFiscal &item : venda.Itens) {
        const Centavos bruto = BrutoEmCentavos(item.QTDE, item.VAL_PROD, item.REGRA_CALCULO);
        if (item.Servico()) {
            const Centavos valor = bruto - EmCentavos(item.DESCONTO);
            totalG += valor;
            servicos += valor;
            continue;
        }

        TTributacaoProduto trib = item.Tributacao;
        if (TributacaoIncompleta(trib)) {
            const std::optional<TTributacaoProduto> corrigida =
                ambiente.CorrigeTributacao ? ambiente.CorrigeTributacao(trib) : std::nullopt;
            if (!corrigida) {
                r.Completo = false;
                r.ProdutoIncompleto = trib.DESC_PROD;
                return r;
            }
            trib = *corrigida;
        }

        // The stored line total is what the device must reach before the sale's
        // discount: the line's own discount and surcharge are taken as stored
        // when they reach it, else the difference alone is sent as a discount or
        // a surcharge (several changes on one line keep only the last amount;
        // the device rounds or truncates the price by its own rule).
        const Centavos desconto = EmCentavos(item.DESCONTO);
        const Centavos acrescimo = EmCentavos(item.ACRESCIMO);
        const Centavos total = EmCentavos(item.TOTAL_PROD);
        Centavos vDesc = desconto, vOutro = acrescimo;
        if (bruto - desconto + acrescimo != total) {
            const Centavos diferenca = total - bruto;
            vDesc = diferenca < 0 ? -diferenca : 0;
            vOutro = diferenca > 0 ? diferenca : 0;
        }
        // A discount above the product value (given on a line a surcharge had
        // raised first) goes out netted against that surcharge: the item's
        // value and its approximate taxes are never below zero.
        if (vDesc > bruto) {
            const Centavos liquido = vOutro - vDesc;
            vDesc = liquido < 0 ? -liquido : 0;
            vOutro = liquido > 0 ? liquido : 0;
        }
        const Centavos valor = bruto - vDesc; // the surcharge is not part of it
        totalG += valor;
        mercadorias += valor;
        linhasMercadorias += total;

        Tdet &det = cfe.AdicionarItem();
        Tprod &prod = det.prod;
        prod.cProd = item.COD_PROD;
        if (item.POSSUI_CODIGO_BARRA.trimmed().toUpper() == QLatin1String("SIM")
            && EANValido(item.EAN13))
            prod.cEAN = item.EAN13;
        prod.xProd = trib.DESC_PROD;
        prod.NCM = trib.NCM.trimmed();
        prod.CFOP = trib.CFOP.trimmed();
        prod.CEST = trib.CEST.trimmed();
        prod.uCom = item.UND;
        prod.indRegra = StrToIndRegra(item.REGRA_CALCULO);
        prod.qCom = item.QTDE;
        prod.vUnCom = item.VAL_PROD;
        prod.vDesc = EmReais(vDesc);
        prod.vOutro = EmReais(vOutro);
        if (!emissao)
            det.infAdProd = QStringLiteral("Informacoes adicionais");

        const double v = EmReais(valor);
        Impostos(det, item, trib, regimeNormal, v);

        QString tabela;
        double municipal = 0, estadual = 0, federal = 0;
        if (ambiente.ConsultaImposto
            && ambiente.ConsultaImposto(prod.NCM, tabela, municipal, estadual, federal)) {
            det.imposto.vItem12741 = Arredonda2(v * (federal + estadual + municipal) / 100);
            r.Federal = Arredonda2(r.Federal + v * federal / 100);
            r.Estadual = Arredonda2(r.Estadual + v * estadual / 100);
            r.Municipal = Arredonda2(r.Municipal + v * municipal / 100);
            r.Tabela = tabela;
        } else {
            det.imposto.vItem12741 = Arredonda2(v * 0.12);
        }
        totalAproximado += det.imposto.vItem12741;
        if (!item.INFO_PRODUTO.trimmed().isEmpty())
            ultimaInformacao = item.INFO_PRODUTO;
    }

    // The goods' share of the sale when it also has services, in percent.
    const bool rateia = servicos != 0;
    const double parte = rateia && totalG != 0 ? double(mercadorias) * 100 / double(totalG) : 100;
    TDescAcrEntr &descAcr = cfe.total.DescAcrEntr;
    descAcr.vDescSubtot = rateia ? Arredonda2(parte / 100 * venda.Desconto) : venda.Desconto;
    descAcr.vAcresSubtot = rateia ? Arredonda2(parte / 100 * venda.Acrescimo) : venda.Acrescimo;
    cfe.total.vCFeLei12741 = Arredonda2(totalAproximado);
    // Goods all discounted to nothing: the device has nothing to spread a
    // surcharge on the subtotal over, and refuses it there; on the last item
    // it reaches the same total.
    if (linhasMercadorias == 0 && descAcr.vAcresSubtot > 0 && !cfe.det.isEmpty()) {
        Tprod &ultimo = cfe.det.last().prod;
        ultimo.vOutro = EmReais(EmCentavos(ultimo.vOutro) + EmCentavos(descAcr.vAcresSubtot));
        descAcr.vAcresSubtot = 0;
    }

    for (const TPagamentoFiscal &p : venda.Pagamentos)
        cfe.pgto.MP.append({p.cMP, rateia ? Arredonda2(p.Valor * parte / 100) : p.Valor, p.cAdmC});
    if (!cfe.pgto.MP.isEmpty()) {
        if (rateia) {
            // The prorated payments are made to add up to the goods' total: a
            // cent short and the device refuses the document.
            const Centavos devido = linhasMercadorias - EmCentavos(descAcr.vDescSubtot)
                                    + EmCentavos(descAcr.vAcresSubtot);
            Centavos pago = 0;
            for (const TMP &mp : cfe.pgto.MP)
                pago += EmCentavos(mp.vMP);
            TMP &ultimo = cfe.pgto.MP.last();
            ultimo.vMP = EmReais(EmCentavos(ultimo.vMP) + devido - pago);
        }
        // The payments as tendered: the device works out the same change.
        if (venda.Troco > 0) {
            TMP &troco = cfe.pgto.MP[PagamentoDoTroco(cfe.pgto.MP)];
            troco.vMP = EmReais(EmCentavos(troco.vMP) + EmCentavos(venda.Troco));
        }
    }

    QString info = QStringLiteral("Venda Número: ") + venda.NumeroVenda;
    if (!venda.CodigoDevolucao.trimmed().isEmpty())
        info += (emissao ? QStringLiteral("; Doc. de Troca Número: ")
                         : QStringLiteral(";Doc. de Troca Número: "))
                + venda.CodigoDevolucao;
    if (emissao) {
        if (ambiente.ExibirInformacaoAdicionalProduto && !ultimaInformacao.isEmpty())
            info += QStringLiteral(";") + ultimaInformacao;
        if (!venda.NumeroPreVenda.trimmed().isEmpty())
            info += QStringLiteral("; Pre-Venda: (") + venda.NumeroPreVenda + QStringLiteral(")");
    }
    if (!ambiente.MensagemRodape.isEmpty())
        info += QStringLiteral("\n\r") + ambiente.MensagemRodape;
    const QString formato = QStringLiteral("#0.00");
    info += QStringLiteral("\n\rTrib aprox R$: Fed. ") + FormatFloat(formato, r.Federal)
            + QStringLiteral(" / Est. ") + FormatFloat(formato, r.Estadual)
            + QStringLiteral(" / Mun. ") + FormatFloat(formato, r.Municipal)
            + QStringLiteral("\rFonte: IBPT ") + r.Tabela;
    cfe.infAdic.infCpl = info;
    return r;
}
