// The printer settings applied to the report-road extrato.
#include "core/printing/AjustaImpressora.h"

#include "core/base/PastaPrograma.h"
#include "core/config/ConfigRegistros.h"
#include "devices/sat/ExtratoSATRelatorio.h"

// Each setting is overwritten on every call, so nothing from an earlier configuration survives.
void AplicarConfiguracaoExtrato(TExtratoSATRelatorio &extrato, const TConfigImpressao &config)
{
    extrato.NomeImpressora = config.FPorta;
    // Zero and negative widths both become 80; 58 passes through unchanged. The margins below have
    // no such fallback.
    extrato.LarguraPapel = config.FLarguraExtrato > 0 ? config.FLarguraExtrato : 80;
    extrato.MargemTopo = config.FMargemTopo;
    extrato.MargemRodape = config.FMargemRodape;
    extrato.MargemEsquerda = config.FMargemEsquerda;
    extrato.MargemDireita = config.FMargemDireita;
    // Any nonzero value turns the preview on.
    extrato.MostrarPreview = config.FPreviewExtrato != 0;
    extrato.PastaDocumentos = PastaPrograma();
}
