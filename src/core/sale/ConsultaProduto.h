#pragma once
// The till's product lookup by code: barcode, product code, or the code's value
// zero-filled to 13 digits; active products only, with price and cost.
#include <QString>
#include <optional>

struct TProdutoPDV
{
    QString EAN13;
    QString COD_PROD;
    QString DESC_PROD;
    QString UND_VENDA;
    double VAL_VENDA = 0;
    QString DESC_CUPOM;
    double VAL_CUSTO = 0;
};

// The statement the till runs. Three positional parameters: the code against
// EAN13, the code against COD_PROD, the code zero-filled to 13 digits against EAN13.
extern const char *const kSqlProdutoPDV;

// The first product found for `codigo` (a number as text), or nothing.
// Raises EErroBanco on a database error.
std::optional<TProdutoPDV> BuscaProdutoPDV(const QString &codigo);

// Firebird's plan for the kept statement on the main connection, e.g.
// "PLAN JOIN (P INDEX (IDX_PRODUTO_EAN13, ...), ...)". Raises EErroBanco.
QString PlanoProdutoPDV();
