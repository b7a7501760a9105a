#pragma once
// From a stored sale to the CF-e the device receives: items with their
// classification and taxes, the sale's discount or surcharge, the approximate
// taxes of law 12.741, the payments and the additional information.
//
// The values are chosen so that the device's totals are the till's to the cent:
// each item's value before the sale's discount (vProd - vDesc + vOutro, with vProd
// as the device computes it) is the stored line total, and the payments add up to
// the document's total plus the change handed back.
#include "core/fiscal/VendaFiscal.h"

#include <QString>
#include <functional>
#include <optional>

class TCFe;

// What the mapping asks of the rest of the program.
struct TAmbienteDocumento
{
    // The approximate-tax rates of an NCM: true and the rates (percent) with the
    // table's key when found.
    std::function<bool(const QString &ncm, QString &tabela, double &municipal, double &estadual,
                       double &federal)>
        ConsultaImposto;
    // Missing classification of a good: the corrected data, or nothing when
    // the operator gives up.
    std::function<std::optional<TTributacaoProduto>(const TTributacaoProduto &)> CorrigeTributacao;
    bool ExibirInformacaoAdicionalProduto = false; // issuing only
    QString MensagemRodape;
};

struct TResultadoDocumento
{
    bool Completo = true;
    QString ProdutoIncompleto; // the good whose classification stayed incomplete
    // The approximate taxes of the document and the table key last found.
    double Federal = 0;
    double Estadual = 0;
    double Municipal = 0;
    QString Tabela;
};

// Fills `cfe` (already carrying the device configuration, whose tax regime
// chooses the tax groups) with `venda`. Stops
// at a good whose classification is incomplete and not corrected: Completo is
// then false and nothing may be sent.
TResultadoDocumento MontaCFeVenda(const TVendaFiscal &venda, const TAmbienteDocumento &ambiente,
                                  TCFe &cfe);

// The item value the device computes from the quantity (4 decimals) and the
// unit price (3 decimals): rounded half up for rule "A", truncated for "T".
double ValorBrutoItemCFe(double qCom, double vUnCom, const QString &regra);
