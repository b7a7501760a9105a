/*
 * Turns stock rows into a filled landscape A4 report: each row becomes a map from field name to
 * value, with quantities and prices already formatted as text, and the caller owns the report
 * returned.
 */
#include "core/sale/RelatorioEstoque.h"

#include "core/reports/ModelosRelatorio.h"
#include "devices/base/Formatacao.h"
#include "devices/reports/TRelatorio.h"

std::unique_ptr<TRelatorio> RelatorioEstoque(const std::vector<TLinhaEstoque> &linhas,
                                             const QString &sistema)
{
    // The report is requested by name just below, so the models are registered first.
    RegistraModelosRelatorio();
    auto relatorio =
        std::make_unique<TRelatorio>(QStringLiteral("frxReportEstoque"), TTamanhoPagina::A4Paisagem);
    QList<QVariantMap> conjunto;
    for (const TLinhaEstoque &l : linhas)
        conjunto << QVariantMap{
            {QStringLiteral("COD_PROD"), l.COD_PROD},
            {QStringLiteral("EAN13"), l.EAN13},
            {QStringLiteral("DESC_PROD"), l.DESC_PROD},
            {QStringLiteral("UND_VENDA"), l.UND_VENDA},
            {QStringLiteral("QTDE"), FormatFloat(QStringLiteral("#,##0.000"), l.QTDE)},
            {QStringLiteral("ESTOQUE_MINIMO"), FormatFloat(QStringLiteral("#,##0.000"), l.ESTOQUE_MINIMO)},
            {QStringLiteral("VAL_VENDA"), FormatFloat(QStringLiteral("##,##0.00"), l.VAL_VENDA)},
            {QStringLiteral("DESC_GRUPO"), l.DESC_GRUPO},
        };
    relatorio->Conjunto(QStringLiteral("frxDBDatasetEstoque"), conjunto);
    relatorio->Variavel(QStringLiteral("sistema"), sistema);
    // Counts the rows passed in, so an empty list gives "0" with an empty data set.
    relatorio->Variavel(QStringLiteral("total_registros"), QString::number(linhas.size()));
    return relatorio;
}
