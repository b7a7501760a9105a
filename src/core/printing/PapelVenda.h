#pragma once
// The paper of a sale without fiscal value, on the road the printer settings
// choose (CaminhoPapel.h): the receipt, the quote and the store-credit booklet
// (on the report printer only).
#include "core/printing/ImpressaoVenda.h"

#include <QString>
#include <utility>
#include <vector>

class TTVenda;
struct TLinhaParcela;

// Prints `venda` as a receipt or a quote. `impressora`, when not empty,
// replaces the configured printer (on the receipt printer the port stays on it
// until the next print sets the printer up again). Nothing while the printer is
// off; a failure is raised.
void ImprimirDocumentoVenda(const TTVenda &venda, TTipoImpressaoVenda tipo, bool reimpressao,
                            const QString &impressora = QString());

// The booklet of `parcelas`: the preview with `visualizar`, else the report
// printer. Logs "IMPRIMIR - CARNÊ". A failure is raised.
void ImprimirCarne(const std::vector<TLinhaParcela> &parcelas, const QString &nomeCliente,
                   bool visualizar);

// The booklet printed again from the receivables, each instalment with its own
// customer's name (frxReportCarneReimpressao): as ImprimirCarne.
void ImprimirCarneReimpressao(const std::vector<std::pair<TLinhaParcela, QString>> &parcelas,
                              bool visualizar);
