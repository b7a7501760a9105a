#pragma once
// The fiscal classification of one good of a sale, as the issuing reads it from
// the product (the sale's item view) and, when something required is missing,
// from the tax-correction window for that one document.
#include <QString>

class TCadeiaDados;

struct TTributacaoProduto
{
    QString DESC_PROD;
    QString NCM;
    QString CFOP;
    QString CEST;  // optional
    QString CSOSN; // the ICMS situation code, in either regime
    QString PIS;
    QString COFINS;
    QString ORIGEM;
};

// Row `linha` of a set with the item view's columns (NCM, CFOP, CEST, CSOSN,
// PIS, COFINS, ORIGEM, DESC_PROD); NULL reads as empty.
TTributacaoProduto TributacaoDaLinha(const TCadeiaDados &itens, int linha);

// True when NCM, CFOP, CSOSN, PIS, COFINS or ORIGEM is empty or blank: the
// document cannot be issued without them. An empty CEST alone is fine.
bool TributacaoIncompleta(const TTributacaoProduto &t);
