#pragma once
// The non-fiscal receipt of a sale and the quote, as lines of the receipt
// printer's tag language.
#include "core/config/ConfigRegistros.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class TTVenda;

// The customer's row as the receipt shows it; Existe is false without a row.
struct TClienteImpressao
{
    bool Existe = false;
    QString CNPJ_CPF;
    QString NOME_RAZAO;
    QString FONE;
    QString RUA;
    QString NUMERO;
    QString BAIRRO;
    QString CIDADE;
    QString COMPLEMENTO;
};

enum TTipoImpressaoVenda { ivVenda, ivOrcamento };

// The customer of `codigo` (no query for an empty code). Raises EErroBanco.
TClienteImpressao LeClienteImpressao(const QString &codigo);

// The payment amounts above zero with their receipt labels ("DINHEIRO R$ " …),
// in the order the receipts print them.
QVector<QPair<QString, double>> FormasPagamentoImpressas(
    double Dinheiro, double Cheque, double CartaoDebito, double CartaoCredito, double CreditoLoja,
    double ValeAlimentacao, double ValeRefeicao, double ValePresente, double ValeCombustivel,
    double Outros);

// The receipt (`tipo` ivVenda) or the quote of `venda`. The receipt printed
// again (`reimpressao`) takes every line of the sale, the others its active
// lines only. `rodape` is the footer message, `site` the maker's web address.
QStringList LinhasImpressaoVenda(const TTVenda &venda, TTipoImpressaoVenda tipo, bool reimpressao,
                                 const TConfigEmpresa &empresa, const TClienteImpressao &cliente,
                                 const QString &rodape, const QString &site);
