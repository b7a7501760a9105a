#pragma once
// The extrato through the report engine, for printers without ESC/POS: the
// templates ExtratoSAT and ExtratoSATCancelamento filled from the CF-e and laid
// out on a page as wide as the paper setting, with its margins, and as tall as
// the extrato (a roll has no page length). The page goes to a PDF file (output
// filter PDF), to the preview window, or to the system printer named.
#include "devices/sat/ExtratoSAT.h"

#include <memory>

class TRelatorio;

enum class TFiltroExtratoSAT { fiNenhum, fiPDF };

class TExtratoSATRelatorio : public TExtratoSAT
{
public:
    // The system printer; empty: the default printer.
    QString NomeImpressora;
    // Paper width and margins, in millimetres.
    int LarguraPapel = 80;
    int MargemTopo = 2;
    int MargemRodape = 2;
    int MargemEsquerda = 2;
    int MargemDireita = 2;
    bool MostrarPreview = false;
    // fiPDF writes the extrato to `NomeDocumento` (or "<key>.pdf" in
    // `PastaDocumentos`, the program folder, when it is empty) instead of
    // printing it.
    TFiltroExtratoSAT Filtro = TFiltroExtratoSAT::fiNenhum;
    QString NomeDocumento;
    QString PastaDocumentos;

    void ImprimirExtrato(const TCFe &cfe) override;
    void ImprimirExtratoResumido(const TCFe &cfe) override;
    void ImprimirExtratoCancelamento(const TCFe &cfe, const TCFeCanc &canc) override;

    // The filled reports, on a page of the paper's width and margins and of the
    // extrato's height; their title is "Extrato <key>".
    std::unique_ptr<TRelatorio> RelatorioExtrato(const TCFe &cfe, bool resumido) const;
    std::unique_ptr<TRelatorio> RelatorioCancelamento(const TCFe &cfe, const TCFeCanc &canc) const;

private:
    double LarguraCorpo() const; // mm
    // The report of `modelo` with the page, the title and what both extratos
    // show: issuer, testing marking, heading and the sizes of the codes.
    std::unique_ptr<TRelatorio> Relatorio(const QString &modelo, const TConteudoExtratoSAT &c,
                                          const QString &chave) const;
    void Enviar(const TRelatorio &relatorio, const QString &chave) const;
};
