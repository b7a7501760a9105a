#pragma once
// The printer settings record applied to the devices that print.
class TConfigImpressao;
class TExtratoSATRelatorio;

// Printer name, paper width, margins and preview of the report-road extrato from
// the printer settings (a width of 0 keeps 80 mm); its PDF folder is the program
// folder.
void AplicarConfiguracaoExtrato(TExtratoSATRelatorio &extrato, const TConfigImpressao &config);
