/*
 * Sets a fresh line's starting status and date; its other members keep their in-class defaults.
 */
#include "core/sale/UItemVenda.h"

#include "core/base/Relogio.h"

TItemVenda::TItemVenda() : FStatusProduto(QStringLiteral("A")), FDataCadastro(Hoje(), QTime(0, 0))
{
}
