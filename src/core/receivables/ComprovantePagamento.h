#pragma once
// The payment receipts of the receivables: one receipt per instalment paid
// (or one grouped receipt for a payment spread over several), on the road the
// printer settings choose (core/printing/CaminhoPapel.h): lines of the receipt
// printer's tag language, or the report frxReportComprovante (one receipt) /
// frxReportMultipagamento (one receipt per record), both from one template.
#include "devices/reports/TRelatorio.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One receipt.
struct TComprovantePagamento
{
    QString Venda;   // the sale number, or "AGRUPADO"
    QString Cliente; // the customer's name
    double ValorPago = 0;
    QString Parcela;      // the instalment number; empty on the grouped receipt
    QString TotalParcela; // the sale's instalment count; empty on the grouped receipt
    QDateTime DataHora;   // when the payment was made
};

// The text under "Parcela": number "/" count, or nothing when the receipt
// names no instalment (the grouped one).
QString ParcelaComprovante(const TComprovantePagamento &comprovante);

// The receipts as receipt printer lines, `colunas` wide in the normal font: for
// each one the title, the customer, sale and instalment, amount and the user
// who took it, the date and time and the shop, a rule and a cut.
QStringList LinhasComprovantes(const std::vector<TComprovantePagamento> &comprovantes,
                               const QString &estabelecimento, const QString &responsavel,
                               int colunas);

// The report road: frxReportMultipagamento when `multiplos`, else
// frxReportComprovante; one receipt per record, in the order given.
std::unique_ptr<TRelatorio>
RelatorioComprovantes(const std::vector<TComprovantePagamento> &comprovantes, bool multiplos,
                      const QString &estabelecimento, const QString &responsavel);

// Prints the receipts with the company's name and the logged-in user: the
// report's preview when `visualizar`; else, while the printer is on, on the
// receipt printer or the report printer (nothing while it is off). Nothing for
// an empty list. Logs nothing; a failure is raised.
void ImprimirComprovantes(const std::vector<TComprovantePagamento> &comprovantes, bool multiplos,
                          bool visualizar);
