#pragma once
// A stored sale read back (reprints, the fiscal issuing, the finished-sale console).
#include <QString>
#include <memory>

class TTVenda;

// The stored sale `NumeroVenda` read back, with its payments and lines (which read
// "F", so callers use the stored totals); null when there is no such sale. Raises
// EErroBanco.
std::unique_ptr<TTVenda> CarregarObjetoVenda(const QString &NumeroVenda);
// Opens the data module's chain "ItemVendaCompleto" on the stored lines of `Venda`
// with their products' tax data; true when there is at least one.
bool Busca_ItemPedido(const QString &Venda);
