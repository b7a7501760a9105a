#pragma once
// The fixed-width lines of receipts, quotes and previews.
#include <QString>

// Alignment of a fixed-width receipt line.
enum TAlinhamento { taEsquerda, taCentro, taDireita };

// A line feed when EnterInicio, qtde hyphens, a line feed when EnterFinal.
QString InseriTraco(int qtde, bool EnterInicio, bool EnterFinal);
// Item, code (13, right), description (exactly Limite), quantity (7, right),
// unit, unit price (7, right), line total (7, right), one blank apart;
// right-aligned parts are never cut.
QString FormataImpressaoItem(const QString &Item, const QString &Codigo, const QString &Descricao,
                             const QString &Qtde, const QString &Und, const QString &Valor,
                             const QString &Subtotal, int Limite);
// A 64-column label-and-value line.
QString FormataImpressaoTotalizadores(const QString &Rotulo, const QString &Valor,
                                      TAlinhamento Alinhamento);
