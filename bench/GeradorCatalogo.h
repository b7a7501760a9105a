#pragma once
// A till database with a large catalogue, for the benchmarks: the demo shop plus
// `produtos` generated products (EAN-13 with a right check digit, product code,
// stock row with price and cost, spread over the demo groups).
#include <QString>
#include <QStringList>

// Creates `arquivo` (which must not exist). Raises EErro on failure.
void GerarCatalogo(const QString &arquivo, int produtos);

// The barcode of generated product `n` (0-based): "789" + 9 digits + check digit.
QString EanGerado(int n);
// Its product code: "B" + n, so it never collides with the demo's codes.
QString CodigoGerado(int n);

// Points the program folder `pasta` at the embedded database `banco`: writes its
// String_Conexao.ini and sets PDV_PASTA.
void PreparaPastaBench(const QString &pasta, const QString &banco);
