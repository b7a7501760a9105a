/*
 * Turns an operator's entry and a product into a sale line by one of two paths: a total printed on
 * a label fixes the line's value and the quantity is derived from it, otherwise quantity times
 * unit price gives the value. FQtde is set last because the label path replaces the quantity.
 */
#include "core/sale/NovaLinhaVenda.h"

#include "core/base/Arredondamento.h"

std::unique_ptr<TItemVenda> NovaLinhaVenda(const TProdutoPDV &produto, const TEntradaItem &entrada,
                                           int tipoCodigo)
{
    double qtde = entrada.Qtde;
    const QString und = produto.UND_VENDA.trimmed().toUpper();
    // A label quantity of 0.005 on a product sold by "UN" becomes 5; trimming and upper-casing
    // first lets " kg" still count as weight.
    if (tipoCodigo == 1 && entrada.Etiqueta && und != QLatin1String("KG")
        && und != QLatin1String("GR"))
        qtde *= 1000;

    auto item = std::make_unique<TItemVenda>();
    item->FEan13 = produto.EAN13;
    item->FCodigoProduto = produto.COD_PROD;
    item->FUnidade = produto.UND_VENDA;
    item->FDescricaoProduto = produto.DESC_PROD;
    item->FDescricaoCupom = produto.DESC_CUPOM;
    item->FValorCusto = produto.VAL_CUSTO;
    item->FValorProduto = entrada.ValorDigitado > 0 ? entrada.ValorDigitado : produto.VAL_VENDA;

    if (entrada.ValorEtiqueta > 0) {
        // The label carries the total; the quantity follows from the shelf price.
        // A product without a price would give an endless quantity: it sells one.
        item->FValorTotalProduto = ArredondaABNT(entrada.ValorEtiqueta, 2);
        // A 7.50 label on a product priced 30.00 gives 0.25.
        qtde = produto.VAL_VENDA > 0 ? ArredondaABNT(entrada.ValorEtiqueta / produto.VAL_VENDA, 3)
                                     : 1;
    } else {
        item->FValorTotalProduto = ArredondaABNT(qtde * item->FValorProduto, 2);
    }
    item->FQtde = qtde;
    return item;
}
