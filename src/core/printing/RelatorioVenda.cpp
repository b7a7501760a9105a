/*
 * Fills the report models for the receipt, the quote and the booklets from the sale or its
 * instalments. The helpers first turn the data into rows of formatted text, which are attached to
 * a TRelatorio as named data sets beside its single variables; the caller gets the finished report
 * and decides whether to print or preview it. The set, field and variable names are the link to
 * the models, so a name changed here must change there too. Both kinds of booklet share one coupon
 * builder and differ in how the barcode is made.
 */
#include "core/printing/RelatorioVenda.h"

#include "core/reports/ModelosRelatorio.h"
#include "devices/base/Formatacao.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/UVenda.h"

#include <QRegularExpression>

namespace {

// Booklet coupons on one 297 mm page: each is about 56 mm high, and four leave
// room for a customer name over several lines.
constexpr int kCuponsPorPagina = 4;

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

// The text fields of the in-memory datasets keep at most their size.
QString Campo(const QString &texto, int tamanho)
{
    return texto.left(tamanho);
}

// Values go in as finished text, so the model has no number formatting left to do. Long texts are
// cut by characters: a 30-letter description keeps its first 21.
QList<QVariantMap> LinhasItens(const TTVenda &venda, bool reimpressao)
{
    QList<QVariantMap> linhas;
    for (const auto &item : venda.Itens()) {
        // Lines with a status other than "A" appear only on a reprint.
        if (!reimpressao && item->FStatusProduto != QLatin1String("A"))
            continue;
        linhas << QVariantMap{
            {QStringLiteral("ITEM"), QString::number(item->FIdItem)},
            {QStringLiteral("CODIGO"), Campo(item->FEan13, 15)},
            {QStringLiteral("DESCRICAO"), Campo(item->FDescricaoCupom, 21)},
            {QStringLiteral("UND"), Campo(item->FUnidade, 3)},
            {QStringLiteral("QTDE"), FormatFloat(QStringLiteral("#0.000"), item->FQtde)},
            {QStringLiteral("VALOR"), Dinheiro(item->FValorProduto)},
            {QStringLiteral("TOTAL"), Dinheiro(item->FValorTotalProduto)},
        };
    }
    return linhas;
}

// Only amounts above zero come back from FormasPagamentoImpressas, so the result may be empty.
QList<QVariantMap> LinhasFormas(const TTVenda &venda, TTipoImpressaoVenda tipo)
{
    QList<QVariantMap> linhas;
    // Same order and amounts as the tag road; the report's labels are the tag
    // road's without the trailing blank.
    for (const auto &forma : FormasPagamentoImpressas(
             venda.FDinheiro, venda.FCheque, venda.FCartaoDebito, venda.FCartaoCredito,
             venda.FCreditoLoja, venda.FValeAlimentacao, venda.FValeRefeicao, venda.FValePresente,
             venda.FValeCombustivel, venda.FOutros))
        linhas << QVariantMap{{QStringLiteral("DESCRICAO"), Campo(forma.first.trimmed(), 50)},
                              {QStringLiteral("VALOR"), Dinheiro(forma.second)}};
    // A quote may have no payment yet and gets one placeholder row; a receipt without payments
    // keeps an empty set.
    if (linhas.isEmpty() && tipo == ivOrcamento)
        linhas << QVariantMap{{QStringLiteral("DESCRICAO"), QStringLiteral("NÃO INFORMADO")},
                              {QStringLiteral("VALOR"), QString()}};
    return linhas;
}

// Gives one row or none. An address lacking its street or its city is dropped whole, and the phone
// and the document number go with it.
QList<QVariantMap> LinhasCliente(const TClienteImpressao &c, TTipoImpressaoVenda tipo)
{
    if (!c.Existe || c.RUA.isEmpty() || c.CIDADE.isEmpty())
        return {};
    QVariantMap linha{
        {QStringLiteral("FONE"), Campo(c.FONE, 15)},
        {QStringLiteral("ENDERECO"), Campo(c.RUA, 200)},
        {QStringLiteral("NUMERO"), Campo(c.NUMERO, 10)},
        {QStringLiteral("BAIRRO"), Campo(c.BAIRRO, 50)},
        {QStringLiteral("CIDADE"), Campo(c.CIDADE, 50)},
        {QStringLiteral("COMPLEMENTO"), Campo(c.COMPLEMENTO, 200)},
    };
    // A quote's row lacks this key altogether, rather than holding an empty value.
    if (tipo == ivVenda)
        linha.insert(QStringLiteral("CNPJ_CPF"), Campo(c.CNPJ_CPF, 20));
    return {linha};
}

} // namespace

std::unique_ptr<TRelatorio> RelatorioVenda(const TTVenda &venda, TTipoImpressaoVenda tipo,
                                           bool reimpressao, const TConfigEmpresa &empresa,
                                           const TClienteImpressao &cliente,
                                           const QString &rodape, const QString &site)
{
    const bool orcamento = tipo == ivOrcamento;
    // The models are registered before the report is created, because the report is asked for by
    // model name.
    RegistraModelosRelatorio();
    auto r = std::make_unique<TRelatorio>(
        orcamento ? QStringLiteral("frxReportOrcamento") : QStringLiteral("frxReportCupom"),
        TTamanhoPagina::Bobina80mm);

    r->Conjunto(QStringLiteral("frxDBDatasetItemCupom"), LinhasItens(venda, reimpressao));
    r->Conjunto(QStringLiteral("frxDBDatasetFormas"), LinhasFormas(venda, tipo));
    r->Conjunto(QStringLiteral("frxDBDatasetCliente"), LinhasCliente(cliente, tipo));

    // Set apart from the customer row, so the name still prints for a customer whose address is
    // incomplete.
    r->Variavel(QStringLiteral("NomeCliente"), cliente.Existe ? cliente.NOME_RAZAO : QString());
    r->Variavel(QStringLiteral("RazaoSocial"), empresa.FRazaoSocial);
    r->Variavel(QStringLiteral("cnpj"), empresa.FCNPJ);
    r->Variavel(QStringLiteral("ie"), empresa.FInscricaoEstadual);
    r->Variavel(QStringLiteral("endereco"), empresa.FRua);
    r->Variavel(QStringLiteral("numero"), empresa.FNumero);
    r->Variavel(QStringLiteral("bairro"), empresa.FBairro);
    r->Variavel(QStringLiteral("cidade"), empresa.FCidade);
    r->Variavel(QStringLiteral("telefone"), empresa.FFone);
    r->Variavel(QStringLiteral("email"), empresa.FEmail);
    r->Variavel(QStringLiteral("DataVenda"), DataTexto(venda.FDataVenda));
    // The quote gets no time variable at all.
    if (!orcamento)
        r->Variavel(QStringLiteral("HoraVenda"), HoraTexto(venda.FHoraVenda));
    r->Variavel(QStringLiteral("NumeroVenda"), venda.FNumeroVenda);
    r->Variavel(QStringLiteral("SubTotal"), Dinheiro(venda.FSubTotal));
    r->Variavel(QStringLiteral("Acrescimo"), Dinheiro(venda.FAcrescimo));
    r->Variavel(QStringLiteral("Desconto"), Dinheiro(venda.FDesconto));
    r->Variavel(QStringLiteral("Total"), Dinheiro(venda.FTotal));
    r->Variavel(QStringLiteral("ValorPago"), Dinheiro(venda.FValPago));
    r->Variavel(QStringLiteral("Troco"), Dinheiro(venda.FTroco));
    r->Variavel(QStringLiteral("MsgRodape"), rodape);
    r->Variavel(QStringLiteral("SiteFabricante"), site);
    return r;
}

namespace {

// The booklet's coupons, one per instalment with its customer's name.
// `digitoProprio`: the barcode takes the first twelve digits and draws its own
// check digit, and a code that is not of 12 or 13 digits leaves the coupon
// without bars; else the stored code is drawn as it is.
std::unique_ptr<TRelatorio>
CuponsCarne(const QString &modelo, const std::vector<std::pair<TLinhaParcela, QString>> &parcelas,
            const QString &estabelecimento, bool digitoProprio)
{
    RegistraModelosRelatorio();
    auto r = std::make_unique<TRelatorio>(modelo, TTamanhoPagina::Bobina80mm);
    // Anchored at both ends, so an empty code or one holding letters or blanks does not match.
    // Being static, it is compiled once and reused by later booklets.
    static const QRegularExpression kDigitos(QStringLiteral("^[0-9]{12,13}$"));
    QList<QVariantMap> linhas;
    // Counts the coupons already placed. It is tested for the page break before being raised for
    // the image name, so with nine instalments the breaks fall before the fifth (n = 4) and the
    // ninth (n = 8), while the images run from ean_1 to ean_9. Raising it earlier would shift the
    // breaks by one coupon.
    int n = 0;
    for (const auto &[p, nomeCliente] : parcelas) {
        // A coupon is never cut between two pages: a new page every few coupons.
        const bool novaPagina = n > 0 && n % kCuponsPorPagina == 0;
        QVariantMap linha{
            {QStringLiteral("NOME_CLIENTE"), nomeCliente},
            {QStringLiteral("N_VENDA"), p.N_VENDA},
            {QStringLiteral("N_PARCELA"), p.N_PARCELA},
            {QStringLiteral("ID_PARCELA"), QString::number(p.ID_PARCELA)},
            {QStringLiteral("TOTAL_PARCELA"), QString::number(p.TOTAL_PARCELA)},
            {QStringLiteral("VALOR_PARCELA"), Dinheiro(p.VALOR_PARCELA)},
            {QStringLiteral("DATA_VENCIMENTO"), DataTexto(p.DATA_VENCIMENTO)},
            {QStringLiteral("EAN13"), p.EAN13},
            {QStringLiteral("QUEBRA_PAGINA"),
             novaPagina ? QStringLiteral("always") : QStringLiteral("auto")},
        };
        // Each coupon has its own barcode image, named after its position.
        const QString imagem = QStringLiteral("ean_%1").arg(++n);
        // On this road the stored code must carry a correct check digit: the error raised for a
        // wrong one leaves the loop, so no booklet is returned, not even for the good instalments.
        if (!digitoProprio) {
            r->Imagem(imagem, TRelatorio::CodigoBarrasEAN13(p.EAN13, 1.0, false));
            linha.insert(QStringLiteral("IMAGEM_EAN13"), imagem);
        } else if (kDigitos.match(p.EAN13).hasMatch()) {
            // The thirteenth digit is dropped and worked out anew: a stored 7891234567890 is drawn
            // as 7891234567895, since 36 + 3 × 33 = 135 needs 5 to reach 140. The EAN13 text field
            // still holds the code as stored. When the code does not match, neither the image nor
            // its key is added, but the coupon itself is kept.
            r->Imagem(imagem, TRelatorio::CodigoBarrasEAN13(p.EAN13.left(12), 1.0, false));
            linha.insert(QStringLiteral("IMAGEM_EAN13"), imagem);
        }
        linhas << linha;
    }
    r->Conjunto(QStringLiteral("frxDBDatasetParcela"), linhas);
    r->Variavel(QStringLiteral("estabelecimento"), estabelecimento);
    return r;
}

} // namespace

// Pairs every instalment with the same name so that the shared builder can be used, and asks for
// the stored barcodes as they are.
std::unique_ptr<TRelatorio> RelatorioCarne(const std::vector<TLinhaParcela> &parcelas,
                                           const QString &estabelecimento,
                                           const QString &nomeCliente)
{
    std::vector<std::pair<TLinhaParcela, QString>> cupons;
    for (const TLinhaParcela &p : parcelas)
        cupons.emplace_back(p, nomeCliente);
    auto r = CuponsCarne(QStringLiteral("frxReportCarne"), cupons, estabelecimento, false);
    // The name is also given once for the whole booklet; the reprint has no such variable, as its
    // coupons may belong to different customers.
    r->Variavel(QStringLiteral("nome_cliente"), nomeCliente);
    return r;
}

std::unique_ptr<TRelatorio>
RelatorioCarneReimpressao(const std::vector<std::pair<TLinhaParcela, QString>> &parcelas,
                          const QString &estabelecimento)
{
    return CuponsCarne(QStringLiteral("frxReportCarneReimpressao"), parcelas, estabelecimento,
                       true);
}
