#pragma once
// What the receivables window prints: the payment receipts of the marked
// instalments (one, several, or one grouped receipt), the receipt of a payment
// chosen in the list, and the booklet of the listed instalments.
#include "core/receivables/ComprovantePagamento.h"
#include "core/receivables/ConsultaParcelas.h"

#include <vector>

// Which receipts a print makes.
enum TModoComprovante {
    mcNenhum,      // nothing to print
    mcUnico,       // the last payment of the one marked instalment
    mcReimpressao, // nothing marked: the payment chosen under the current row
    mcAgrupado,    // several marked, GERAL/IMPRIMIR_PAGAMENTO_UNICO: one receipt
    mcIndividual   // several marked: one receipt each
};

struct TComprovantesParcela
{
    TModoComprovante Modo = mcNenhum;
    std::vector<TComprovantePagamento> Comprovantes;
};

// The receipts for the rows `marcadas` (in list order), the list's current row
// and the payment chosen under it, and `valorAgrupado` (the last spread
// payment's amount). Each instalment's receipt is its latest payment. Raises
// EErroBanco.
TComprovantesParcela ComprovantesParcela(const std::vector<TLinhaReceber> &marcadas,
                                         const TLinhaReceber *atual,
                                         const TPagamentoParcela *pagamentoAtual,
                                         double valorAgrupado);

// Prints them as "Impr. Comprov. Pagamento" does, with its log rows: the
// preview with GERAL/VISUALIZAR_COMPROVANTE, else the printer. Several marked
// instalments without any payment show "NÃO EXITEM COMPROVANTES !". A failure
// is raised.
void ImprimirComprovantesParcela(const std::vector<TLinhaReceber> &marcadas,
                                 const TLinhaReceber *atual,
                                 const TPagamentoParcela *pagamentoAtual, double valorAgrupado);

// The booklet of `linhas` (marked or not), each coupon with its row's customer:
// the preview with GERAL/VISUALIZAR_CARNE, else the report printer. A failure
// is raised.
void ImprimirCarneParcelas(const std::vector<TLinhaReceber> &linhas);
