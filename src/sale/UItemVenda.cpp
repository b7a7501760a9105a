/*
 * Starts each new item with status "A" and today's date at midnight.
 */
#include "sale/UItemVenda.h"

#include "app/Relogio.h"

TItemVenda::TItemVenda() : FStatusProduto(QStringLiteral("A")), FDataCadastro(Hoje(), QTime(0, 0))
{
}
