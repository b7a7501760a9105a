#pragma once
// What the finished-sale console does to a stored sale once the operator's
// choice passed its refusals (VendasFinalizadas.h): print it again, show its
// extrato as a report, write the customer's document before a re-send, and
// mail its CF-e to the customer.
#include <QString>

class TEmissorFiscal;
struct TVendaFinalizada;

// "Imprimir SAT": the extrato of the row's document again (full or summary as
// the printer settings say), or the plain receipt as a reprint for a sale
// stored without a document. Logs "REIMPRESSÃO - VENDA". With the printer off
// the extrato is not printed and the operator is told. Raises on failure.
void ReimprimirVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor);

// "Imprimir Cupom": the plain receipt of the sale as a reprint; nothing while
// the printer is off. Raises on failure.
void ReimprimirCupomVendaFinalizada(const TVendaFinalizada &venda);

// "Gerar PDF SAT": the extrato in the report preview, from which the operator
// prints or saves the PDF. Raises on failure.
void VisualizarExtratoVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor);

// Loads the row's document into `emissor`: its file, or the XML recorded with
// it when the file is gone. Raises EErro when neither can be read.
void CarregaDocumentoVendaFinalizada(const TVendaFinalizada &venda, TEmissorFiscal &emissor);

// The customer's CPF or CNPJ confirmed for a re-send, written into the sale;
// empty clears it. Raises EErroBanco.
void GravaDocumentoCliente(const QString &numeroVenda, const QString &documento);
