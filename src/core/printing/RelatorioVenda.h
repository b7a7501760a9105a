#pragma once
// The report road of the sale's paper: the non-fiscal receipt (frxReportCupom),
// the quote (frxReportOrcamento) and the store-credit booklet (frxReportCarne),
// filled from the sale and ready to print, preview or save.
#include "core/printing/ImpressaoVenda.h"
#include "devices/reports/TRelatorio.h"

#include <memory>
#include <utility>
#include <vector>

class TTVenda;
struct TLinhaParcela;

// The receipt (`tipo` ivVenda) or the quote of `venda`, with the same choice of
// lines as the tag road (every line when `reimpressao`, else the active ones).
// `rodape` is the footer message, `site` the maker's web address.
std::unique_ptr<TRelatorio> RelatorioVenda(const TTVenda &venda, TTipoImpressaoVenda tipo,
                                           bool reimpressao, const TConfigEmpresa &empresa,
                                           const TClienteImpressao &cliente,
                                           const QString &rodape, const QString &site);

// One coupon per instalment, in the order given, each with `nomeCliente`. A
// barcode with a wrong check digit raises EErro.
std::unique_ptr<TRelatorio> RelatorioCarne(const std::vector<TLinhaParcela> &parcelas,
                                           const QString &estabelecimento,
                                           const QString &nomeCliente);

// The booklet printed again from the receivables (frxReportCarneReimpressao):
// the same coupons, each with the customer name paired with its instalment.
// The barcode draws its own check digit from the first twelve digits of the
// stored code; a coupon whose code is not of 12 or 13 digits has no bars.
std::unique_ptr<TRelatorio>
RelatorioCarneReimpressao(const std::vector<std::pair<TLinhaParcela, QString>> &parcelas,
                          const QString &estabelecimento);
