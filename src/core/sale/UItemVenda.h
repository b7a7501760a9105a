#pragma once
// One line of the sale being rung up.
#include <QDateTime>
#include <QString>

class TItemVenda
{
public:
    // A new line: status "A", dated today (no time), everything else zero or empty.
    TItemVenda();

    QString FNVenda;
    int FIdItem = 0;
    QString FEan13;
    QString FCodigoProduto;
    QString FDescricaoProduto;
    QString FDescricaoCupom;
    double FQtde = 0;
    QString FUnidade;
    double FDesconto = 0;       // last discount applied to the line, in money
    double FAcrescimo = 0;      // last surcharge applied to the line, in money
    double FValorProduto = 0;   // unit price
    double FValorOriginal = 0;  // line total before its first change; 0 while never changed
    double FValorTotalProduto = 0;
    double FValorCusto = 0;
    QString FStatusProduto;     // "A" active, "C" cancelled, "F" stored
    QDateTime FDataCadastro;

    // The properties, named as the rest of the program calls them.
    const QString &NVenda() const { return FNVenda; }
    int IdItem() const { return FIdItem; }
    const QString &Ean13() const { return FEan13; }
    const QString &CodigoProduto() const { return FCodigoProduto; }
    const QString &DescricacaoProduto() const { return FDescricaoProduto; }
    const QString &DescricaoCupom() const { return FDescricaoCupom; }
    double Qtde() const { return FQtde; }
    const QString &Unidade() const { return FUnidade; }
    double Desconto() const { return FDesconto; }
    double Acrescimo() const { return FAcrescimo; }
    double ValorProduto() const { return FValorProduto; }
    double ValorOriginal() const { return FValorOriginal; }
    double ValorTotalProduto() const { return FValorTotalProduto; }
    double ValorCusto() const { return FValorCusto; }
    const QString &StatusProduto() const { return FStatusProduto; }
    const QDateTime &DataCadastro() const { return FDataCadastro; }
};
