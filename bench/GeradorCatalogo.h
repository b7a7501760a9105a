#pragma once
// A till database with a large catalogue, for the benchmarks: the demo shop plus
// `produtos` generated products (EAN-13 with a right check digit, product code,
// stock row with price and cost, spread over the demo groups).
#include <QString>
#include <QStringList>
#include <functional>

// Creates `arquivo` (which must not exist). Raises EErro on failure.
void GerarCatalogo(const QString &arquivo, int produtos);

// The barcode of generated product `n` (0-based): "789" + 9 digits + check digit.
QString EanGerado(int n);
// Its product code: "B" + n, so it never collides with the demo's codes.
QString CodigoGerado(int n);
// Its description, as a shop's would read: type, variety, brand and size
// ("CAFÉ TORRADO E MOÍDO LUMARI 500G"), one in ten with a model reference
// ("... REF 482913"); the same on every run.
QString DescricaoGerada(int n);
// Brand name `k` (two or three syllables), and the brand of product `n`: low
// numbers are far more common than high ones.
QString MarcaGerada(int k);
int IndiceMarcaGerada(int n);

// The catalogue of `produtos` products, made once per schema version into
// /tmp/pdv-bench; its path. Raises EErro.
QString CatalogoGerado(int produtos);

// The file /tmp/pdv-bench/<nome>-<schema version>.fdb, made by `gerar` (given a
// temporary path) when it is not there yet: a database is made again whenever
// the schema changes.
QString ArquivoGerado(const QString &nome, const std::function<void(const QString &)> &gerar);

// Points the program folder `pasta` at the embedded database `banco`: writes its
// String_Conexao.ini and sets PDV_PASTA.
void PreparaPastaBench(const QString &pasta, const QString &banco);
