#pragma once
// The report road of the cash register's paper: the opening, supply and
// withdrawal slip (frxReportOperacoes), the closing report (frxReportTotalizadores,
// 80 mm roll) and the products sold in a period (frxReportProdutos, A4
// landscape), filled and ready to print, preview or save.
#include "core/cash/TotalizadoresCaixa.h"
#include "devices/reports/TRelatorio.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <memory>

class QAbstractItemModel;

// The slip of one cash movement: `tipoOperacao` is "ABERTURA DE CAIXA",
// "SUPRIMENTO" or "SANGRIA"; date and time are the till's clock now.
std::unique_ptr<TRelatorio> RelatorioOperacaoCaixa(const QString &tipoOperacao,
                                                   const QString &responsavel, double valor,
                                                   const QString &especie, const QString &motivo);

// The closing report of the period `filtro` (its dates) with the figures of
// `totais`; the time printed is now.
std::unique_ptr<TRelatorio> RelatorioTotalizadores(const QString &responsavel, int caixa,
                                                   const TFiltroCaixa &filtro,
                                                   const TTotaisCaixa &totais);

// One line of the products-sold list.
struct TProdutoVendido
{
    QString COD_PROD;
    QString EAN13;
    QString DESC_PROD;
    QString UND;
    double VAL_PROD = 0;
    double QTDE = 0;
    double DESCONTO = 0;
    double TOTAL_PROD = 0;
};

// The rows of a products-sold model (columns found by their field names).
QVector<TProdutoVendido> ProdutosDoModelo(const QAbstractItemModel &modelo);

// The products sold from `inicial` to `final`; `sistema` is the program's title
// and build shown in the footer.
std::unique_ptr<TRelatorio> RelatorioProdutos(const QVector<TProdutoVendido> &produtos,
                                              const QDate &inicial, const QDate &final,
                                              const QString &sistema);
