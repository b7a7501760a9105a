#pragma once
// The sale line the till makes from a product found for what the operator typed.
#include "core/sale/ConsultaProduto.h"
#include "core/sale/EntradaItem.h"
#include "core/sale/UItemVenda.h"

#include <memory>

// Quantity, unit price and line total of a new line, from the entry and the
// product. `tipoCodigo` is CODIGO_BALANCA/TIPO_CODIGO: with 1, a label's weight
// field on a product not sold by weight ("KG", "GR") is a count (x 1000).
// The line number and the sale number are the caller's.
std::unique_ptr<TItemVenda> NovaLinhaVenda(const TProdutoPDV &produto, const TEntradaItem &entrada,
                                           int tipoCodigo);
