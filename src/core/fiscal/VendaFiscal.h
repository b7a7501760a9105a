#pragma once
// What a fiscal document is made of: a stored sale with its lines, the tax data
// of their products and its payments, read either from the sale the till just
// stored (issuing) or from the database (sending a stored sale again).
#include "core/tax/TributacaoProduto.h"

#include <QString>
#include <vector>

class TCadeiaDados;
class TTVenda;

// One stored line with its product's fiscal data (a row of the item view).
struct TItemFiscal
{
    QString COD_PROD;
    QString EAN13;
    QString POSSUI_CODIGO_BARRA;
    QString UND;
    QString TIPO_PROD;
    QString REGRA_CALCULO;
    QString INFO_PRODUTO;
    double QTDE = 0;
    double VAL_PROD = 0;
    double TOTAL_PROD = 0;
    double DESCONTO = 0;
    double ACRESCIMO = 0;
    double ALIQUOTA_ICMS = 0;
    double ALIQUOTA_PIS = 0;
    double ALIQUOTA_COFINS = 0;
    TTributacaoProduto Tributacao; // DESC_PROD and the codes

    // Goods are products of type "PRODUTO"; anything else is a service and
    // stays out of the document.
    bool Servico() const;
};

struct TPagamentoFiscal
{
    int cMP = 1;      // the layout's payment code
    double Valor = 0; // credited to the sale
    int cAdmC = 0;    // card acquirer; 0: none
};

enum TOrigemVendaFiscal {
    ovfEmissao, // the sale just stored at the till
    ovfReenvio, // a stored sale sent again
};

struct TVendaFiscal
{
    TOrigemVendaFiscal Origem = ovfEmissao;
    QString NumeroVenda;
    QString CpfCnpjCliente;
    QString NomeCliente;
    double Desconto = 0;  // sale-level
    double Acrescimo = 0; // sale-level
    double Troco = 0;     // change handed back
    QString CodigoDevolucao;
    QString NumeroPreVenda;
    std::vector<TItemFiscal> Itens;
    std::vector<TPagamentoFiscal> Pagamentos;
};

// Every row of a set with the item view's columns.
std::vector<TItemFiscal> ItensFiscais(const TCadeiaDados &itens);

// The sale the till has just stored, as its sale object still holds it, with
// the lines of the item view: the payments by method in the document's fixed
// order, each with its acquirer where it has one.
TVendaFiscal VendaFiscalDaSessao(const TTVenda &venda, const TCadeiaDados &itens);

// Stored sale `numero` read back for sending again: customer, discount and
// surcharge from the sale row, the finished payment lines in stored order, the
// lines with their products' data. Raises EErro when there is no such sale and
// EErroBanco on a database failure.
TVendaFiscal VendaFiscalGravada(const QString &numero);
