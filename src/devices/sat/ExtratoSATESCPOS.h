#pragma once
// The extrato on the receipt printer: the lines of the printing tag language,
// laid out on the printer's columns (48 on an 80 mm roll), printed as one job.
// The printer's port, model, columns, bar-code and QR-code widths, line spacing
// and lines between receipts are the printer's own settings.
#include "devices/sat/ExtratoSAT.h"

class TImpressoraPOS;

class TExtratoSATESCPOS : public TExtratoSAT
{
public:
    explicit TExtratoSATESCPOS(TImpressoraPOS *impressora = nullptr) : PosPrinter(impressora) {}

    // The receipt printer; referenced, not owned. Activated for the print when it is not.
    TImpressoraPOS *PosPrinter = nullptr;

    void ImprimirExtrato(const TCFe &cfe) override;
    void ImprimirExtratoResumido(const TCFe &cfe) override;
    void ImprimirExtratoCancelamento(const TCFe &cfe, const TCFeCanc &canc) override;

    // The lines of each extrato for `colunas` columns. For a printer of plain
    // text (`somenteTexto`) the bar codes and the QR code are left out and the
    // condensed texts keep to the normal columns.
    QStringList LinhasExtrato(const TCFe &cfe, bool resumido, int colunas = 48, bool somenteTexto = false) const;
    QStringList LinhasCancelamento(const TCFe &cfe, const TCFeCanc &canc, int colunas = 48,
                                   bool somenteTexto = false) const;

private:
    TImpressoraPOS &Impressora();
};

// The tag content of a Code-128: for an even number of digits, code set C ("{C"
// and one byte per pair of digits, half the width of set B); else set B.
QString ConteudoCode128C(const QString &digitos);
