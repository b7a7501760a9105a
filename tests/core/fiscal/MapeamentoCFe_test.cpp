// From a stored sale to the CF-e: goods and services, the sale's discount
// spread over the goods, the approximate taxes and their note, the payments
// with change, and line values kept equal to the stored line totals.
#include "core/fiscal/MapeamentoCFe.h"
#include "devices/sat/CFe.h"

#include <gtest/gtest.h>

namespace {

// The total is the plain product, unrounded, and the taxation is complete, so an untouched item
// goes through without correction. Tests that need a till-rounded or discounted line overwrite
// TOTAL_PROD afterwards, and passing "SERVICO" as tipo makes the item a service, which stays out
// of the CF-e.
TItemFiscal Item(const char *codigo, double qtde, double preco, const char *tipo = "PRODUTO",
                 const char *ncm = "10063021")
{
    TItemFiscal i;
    i.COD_PROD = QString::fromLatin1(codigo);
    i.EAN13 = QStringLiteral("7898024005926");
    i.POSSUI_CODIGO_BARRA = QStringLiteral("SIM");
    i.UND = QStringLiteral("UN");
    i.TIPO_PROD = QString::fromLatin1(tipo);
    i.REGRA_CALCULO = QStringLiteral("A");
    i.QTDE = qtde;
    i.VAL_PROD = preco;
    i.TOTAL_PROD = qtde * preco;
    // Filled by position, so the order must follow the struct's declaration. The name made from
    // "ITEM " and the code is what TributacaoIncompletaPedeCorrecao expects back in
    // ProdutoIncompleto.
    i.Tributacao = {QStringLiteral("ITEM ") + i.COD_PROD,
                    QString::fromLatin1(ncm),
                    QStringLiteral("5102"),
                    QString(),
                    QStringLiteral("102"),
                    QStringLiteral("49"),
                    QStringLiteral("49"),
                    QStringLiteral("0")};
    return i;
}

// CorrigeTributacao and MensagemRodape stay at their defaults here. Tests that depend on them set
// them on their own copy.
TAmbienteDocumento Ambiente()
{
    TAmbienteDocumento a;
    // Two NCMs in the table, each with its key; any other is not found.
    a.ConsultaImposto = [](const QString &ncm, QString &tabela, double &mun, double &est,
                           double &fed) {
        if (ncm == QLatin1String("10063021")) {
            tabela = QStringLiteral("CHAVE-A");
            // The three rates add up to 16.2 % for this NCM and to 29 % for the next one, the
            // percentages behind the expected vItem12741 values.
            fed = 4.20, est = 12.00, mun = 0;
            return true;
        }
        if (ncm == QLatin1String("19053100")) {
            tabela = QStringLiteral("CHAVE-B");
            fed = 10.00, est = 18.00, mun = 1.00;
            return true;
        }
        // The output arguments are left untouched, so the caller has only the false result to tell
        // it to fall back on its own rate.
        return false;
    };
    return a;
}

// The sum gathers binary rounding error, so compare it with a tolerance rather than for equality.
double SomaPagamentos(const TCFe &cfe)
{
    double s = 0;
    for (const TMP &mp : cfe.pgto.MP)
        s += mp.vMP;
    return s;
}

TEST(MapeamentoCFe, ServicosFicamForaEOsPagamentosSaoProporcionais)
{
    struct Caso
    {
        double desconto;
        double pago;
        double vDescSubtot;
        double vMP;
    };
    // The goods are 60 of the 100 sold, so they take 60 % of everything. In the second case the
    // discount of 10 becomes 6 and the payment of 90 becomes 54, which is again 60 less 6.
    for (const Caso &c : {Caso{0, 100, 0, 60}, Caso{10, 90, 6, 54}}) {
        TVendaFiscal v;
        v.NumeroVenda = QStringLiteral("1000126");
        v.Itens = {Item("001", 1, 60), Item("900", 1, 40, "SERVICO")};
        v.Desconto = c.desconto;
        v.Pagamentos = {{1, c.pago, 0}};
        TCFe cfe;
        ASSERT_TRUE(MontaCFeVenda(v, Ambiente(), cfe).Completo);
        // ASSERT leaves the test at once, which keeps det[0] below from being read in an empty
        // list.
        ASSERT_EQ(cfe.det.size(), 1);
        EXPECT_EQ(cfe.det[0].prod.cProd, QStringLiteral("001"));
        EXPECT_DOUBLE_EQ(cfe.total.DescAcrEntr.vDescSubtot, c.vDescSubtot);
        ASSERT_EQ(cfe.pgto.MP.size(), 1);
        EXPECT_DOUBLE_EQ(cfe.pgto.MP[0].vMP, c.vMP);
    }

    // Services only: no item at all.
    TVendaFiscal so;
    so.Itens = {Item("900", 2, 15, "SERVICO")};
    so.Pagamentos = {{1, 30, 0}};
    TCFe cfe;
    MontaCFeVenda(so, Ambiente(), cfe);
    EXPECT_TRUE(cfe.det.isEmpty());
}

// Prorated payments a cent short would be refused by the device: they add up
// to the goods' total.
TEST(MapeamentoCFe, PagamentosProporcionaisSomamOTotalDasMercadorias)
{
    TVendaFiscal v;
    // The goods are 33.33 of 100.00, so each payment of 50 is worth 16.665. Rounding both the same
    // way would give 33.34 or 33.32, so one payment has to absorb the odd cent.
    v.Itens = {Item("001", 1, 33.33), Item("900", 1, 66.67, "SERVICO")};
    v.Pagamentos = {{1, 50, 0}, {4, 50, 999}};
    TCFe cfe;
    MontaCFeVenda(v, Ambiente(), cfe);
    EXPECT_NEAR(SomaPagamentos(cfe), 33.33, 1e-9);
    // The third value of the stored payment must come through the proration, still on the second
    // payment.
    EXPECT_EQ(cfe.pgto.MP[1].cAdmC, 999);
}

TEST(MapeamentoCFe, TributosAproximadosENotaComAUltimaChave)
{
    TVendaFiscal v;
    v.NumeroVenda = QStringLiteral("1000126");
    v.Itens = {Item("001", 2, 10.00), Item("002", 1, 5.00, "PRODUTO", "19053100"),
               Item("003", 1, 7.50, "PRODUTO", "99999999")};
    v.Pagamentos = {{1, 32.50, 0}};
    TAmbienteDocumento a = Ambiente();
    a.MensagemRodape = QStringLiteral("OBRIGADO");
    TCFe cfe;
    const TResultadoDocumento r = MontaCFeVenda(v, a, cfe);
    ASSERT_EQ(cfe.det.size(), 3);
    EXPECT_DOUBLE_EQ(cfe.det[0].imposto.vItem12741, 3.24); // 20,00 x 16,2 %
    EXPECT_DOUBLE_EQ(cfe.det[1].imposto.vItem12741, 1.45); // 5,00 x 29 %
    EXPECT_DOUBLE_EQ(cfe.det[2].imposto.vItem12741, 0.90); // not found: 12 % of 7,50
    // 3.24 + 1.45 + 0.90: the item whose NCM was not found counts in this total too.
    EXPECT_DOUBLE_EQ(cfe.total.vCFeLei12741, 5.59);
    // The third lookup fails and must not erase the key, so the one found for the second item
    // remains.
    EXPECT_EQ(r.Tabela, QStringLiteral("CHAVE-B"));
    // Federal is 0.84 + 0.50, state 2.40 + 0.90 and municipal 0.05, all from the first two items.
    // They add up to 4.69, not 5.59, because the 0.90 of the item not found enters none of the
    // three. The separators count as well: "\n\r" between the parts, but a lone "\r" before the
    // source.
    EXPECT_EQ(cfe.infAdic.infCpl,
              QStringLiteral(
                  "Venda Número: 1000126\n\rOBRIGADO\n\rTrib aprox R$: Fed. 1,34 / Est. 3,30 / "
                  "Mun. 0,05\rFonte: IBPT CHAVE-B"));
}

// The same sale is mapped twice with the product information switched on, first with the default
// Origem and then as a resend, so the differences in the notes come from Origem alone.
TEST(MapeamentoCFe, NotasDaEmissaoEDoReenvio)
{
    TVendaFiscal v;
    v.NumeroVenda = QStringLiteral("1000126");
    v.CodigoDevolucao = QStringLiteral("77");
    v.NumeroPreVenda = QStringLiteral("15");
    v.Itens = {Item("001", 1, 10.00, "PRODUTO", "99999999")};
    v.Itens[0].INFO_PRODUTO = QStringLiteral("VALIDADE 12/2027");
    v.Pagamentos = {{1, 10, 0}};
    TAmbienteDocumento a = Ambiente();
    a.ExibirInformacaoAdicionalProduto = true;

    TCFe emissao;
    MontaCFeVenda(v, a, emissao);
    // Only the beginning is compared, up to the first "\n\r"; what follows it is not checked here.
    // On issue the product's own information goes into this note and infAdProd stays empty.
    EXPECT_TRUE(emissao.infAdic.infCpl.startsWith(QStringLiteral(
        "Venda Número: 1000126; Doc. de Troca Número: 77;VALIDADE 12/2027; Pre-Venda: (15)\n\r")));
    EXPECT_TRUE(emissao.det[0].infAdProd.isEmpty());

    v.Origem = ovfReenvio;
    TCFe reenvio;
    MontaCFeVenda(v, a, reenvio);
    // A resend leaves out the product information and the pre-sale number, has no space after the
    // semicolon, and puts a fixed text in infAdProd instead of INFO_PRODUTO.
    EXPECT_TRUE(reenvio.infAdic.infCpl.startsWith(
        QStringLiteral("Venda Número: 1000126;Doc. de Troca Número: 77\n\r")));
    EXPECT_EQ(reenvio.det[0].infAdProd, QStringLiteral("Informacoes adicionais"));
}

// What the device will compute for each line equals the stored line total:
// stored discount and surcharge when they agree with it, else the difference.
TEST(MapeamentoCFe, ValorDaLinhaIgualAoGravado)
{
    // The first five numbers are the stored line, vDesc and vOutro what must be sent. In the
    // second row 10.00 - 0.50 is not 8.50, so the whole difference of 1.50 goes as discount. In
    // the fourth the device makes 1.13 of 1.125, so 0.01 comes off. In the last 6.00 - 20.00 +
    // 22.45 does give 8.45, yet only the net 2.45 is sent, since the discount exceeds the product.
    struct Caso
    {
        double qtde, preco, desconto, acrescimo, total;
        const char *regra;
        double vDesc, vOutro;
    } casos[] = {
        {1, 10.00, 1.00, 0, 9.00, "A", 1.00, 0}, // one discount
        {1, 10.00, 0.50, 0, 8.50, "A", 1.50, 0}, // two discounts, the last amount kept
        {1, 10.00, 1.00, 2.00, 11.00, "A", 1.00, 2.00},
        {0.5, 2.25, 0, 0, 1.12, "A", 0.01, 0}, // the till rounds 1,125 down, the device up
        {1.5, 0.97, 0, 0, 1.46, "T", 0, 0.01}, // 1,455: the till rounds up, the device truncates
        {1, 10.00, 0, 0.40, 10.00, "A", 0, 0}, // surcharge undone
        {1, 6.00, 20.00, 22.45, 8.45, "A", 0,
         2.45}, // a discount above the product, after a surcharge
    };
    for (const Caso &c : casos) {
        TVendaFiscal v;
        TItemFiscal i = Item("001", c.qtde, c.preco);
        i.DESCONTO = c.desconto;
        i.ACRESCIMO = c.acrescimo;
        // Replaces the product computed by Item, which would hide the till's rounding and the
        // discounts.
        i.TOTAL_PROD = c.total;
        i.REGRA_CALCULO = QString::fromLatin1(c.regra);
        v.Itens = {i};
        v.Pagamentos = {{1, c.total, 0}};
        TCFe cfe;
        MontaCFeVenda(v, Ambiente(), cfe);
        const Tprod &p = cfe.det[0].prod;
        // The totals differ from row to row, so the one printed on a failure identifies the case.
        SCOPED_TRACE(c.total);
        // This comparison allows only a few units in the last place. A raw 1.13 - 1.12 would miss
        // 0.01 by more than that, so differences must arrive rounded to cents.
        EXPECT_DOUBLE_EQ(p.vDesc, c.vDesc);
        EXPECT_DOUBLE_EQ(p.vOutro, c.vOutro);
        // The gross value is recomputed with the line's own calculation rule, as rule "A" rounds
        // and "T" truncates.
        EXPECT_NEAR(ValorBrutoItemCFe(p.qCom, p.vUnCom, i.REGRA_CALCULO) - p.vDesc + p.vOutro,
                    c.total, 1e-9);
    }
}

// Goods all discounted to nothing leave the device nothing to spread a sale
// surcharge over: it goes with the last item.
TEST(MapeamentoCFe, AcrescimoSemValorParaRatearVaiNoUltimoItem)
{
    TVendaFiscal v;
    v.Itens = {Item("001", 1, 10.00), Item("002", 1, 4.00)};
    for (TItemFiscal &i : v.Itens) {
        // Must come before the total is zeroed, or the discount would be zero as well.
        i.DESCONTO = i.TOTAL_PROD;
        i.TOTAL_PROD = 0;
    }
    v.Acrescimo = 5.00;
    v.Pagamentos = {{1, 5.00, 0}};
    TCFe cfe;
    MontaCFeVenda(v, Ambiente(), cfe);
    EXPECT_DOUBLE_EQ(cfe.total.DescAcrEntr.vAcresSubtot, 0);
    // The second line comes to 4.00 - 4.00 + 5.00, which matches the payment of 5.00.
    EXPECT_DOUBLE_EQ(cfe.det[1].prod.vOutro, 5.00);
    EXPECT_DOUBLE_EQ(cfe.det[1].prod.vDesc, 4.00);
}

TEST(MapeamentoCFe, TrocoVaiComODinheiroEDocumentoSoComDigitos)
{
    TVendaFiscal v;
    v.CpfCnpjCliente = QStringLiteral("123.456.789-09");
    v.NomeCliente = QStringLiteral("MARIA");
    v.Itens = {Item("001", 1, 42.30)};
    // The payments are stored net of change: 2.30 + 40.00 is the 42.30 of the goods. Cash comes
    // second to show that the 7.70 follows the payment kind, not the position, giving 47.70 while
    // the order is kept.
    v.Pagamentos = {{4, 2.30, 999}, {1, 40.00, 0}};
    v.Troco = 7.70;
    TCFe cfe;
    MontaCFeVenda(v, Ambiente(), cfe);
    EXPECT_EQ(cfe.dest.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(cfe.dest.xNome, QStringLiteral("MARIA"));
    EXPECT_DOUBLE_EQ(cfe.pgto.MP[0].vMP, 2.30);
    EXPECT_DOUBLE_EQ(cfe.pgto.MP[1].vMP, 47.70);
}

TEST(MapeamentoCFe, TributacaoIncompletaPedeCorrecao)
{
    TVendaFiscal v;
    v.Itens = {Item("001", 1, 10.00)};
    // One empty field is enough to make the taxation incomplete. With no CorrigeTributacao set,
    // the first run has to refuse the sale and name the product.
    v.Itens[0].Tributacao.CFOP.clear();
    v.Pagamentos = {{1, 10, 0}};
    TAmbienteDocumento a = Ambiente();

    TCFe recusado;
    const TResultadoDocumento r = MontaCFeVenda(v, a, recusado);
    EXPECT_FALSE(r.Completo);
    EXPECT_EQ(r.ProdutoIncompleto, QStringLiteral("ITEM 001"));

    // CSOSN is changed along with the missing CFOP to show that the returned copy replaces the
    // stored taxation, not just the empty field.
    a.CorrigeTributacao = [](const TTributacaoProduto &t) -> std::optional<TTributacaoProduto> {
        TTributacaoProduto c = t;
        c.CFOP = QStringLiteral("5405");
        c.CSOSN = QStringLiteral("500");
        return c;
    };
    TCFe corrigido;
    EXPECT_TRUE(MontaCFeVenda(v, a, corrigido).Completo);
    EXPECT_EQ(corrigido.det[0].prod.CFOP, QStringLiteral("5405"));
    EXPECT_EQ(corrigido.det[0].imposto.ICMS.CSOSN, QStringLiteral("500"));
}

} // namespace
