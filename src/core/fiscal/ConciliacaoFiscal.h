#pragma once
// Nothing fiscal is lost between the device and the database: the calls made
// whose answers were never stored are asked of the device again, and the
// accepted documents saved in the device's folders (this month and the last)
// that have no row in NFC_E are recorded, each with the sale it names.
#include <QDate>
#include <QString>
#include <QStringList>

class TEmissorFiscal;

struct TResultadoConciliacao
{
    // One line per document recorded now ("VENDA 1000126 - CF-e 000123").
    QStringList Recuperados;
    // Documents recorded whose sale is not in the database.
    QStringList SemVenda;
    // Calls whose answer the device could not be asked for now.
    int Pendentes = 0;
};

// Runs on the configured device (`emissor` already adjusted). Raises EErroBanco.
TResultadoConciliacao ConciliaDocumentosFiscais(TEmissorFiscal &emissor, const QDate &hoje);

// What the operator is told; empty when nothing was found.
QString TextoConciliacao(const TResultadoConciliacao &resultado);
