#pragma once
// One instalment marked in the receivables window, with the values read when it
// was marked: the payment dialog works from these.
#include <QDateTime>
#include <QString>

class TParcela
{
public:
    int FIDParcela = 0;     // PARCELA.ID
    QString FCodigoParcela; // N_PARCELA
    QString FNumeroVenda;   // N_VENDA
    double FValorParcela = 0;
    double FValorPago = 0;
    double FValorDesconto = 0;
    double FValorAcrescimo = 0;
    QString FStatusParcela; // not filled
    QString FCodigoCliente;
    QString FNomeCliente;     // NOME_RAZAO
    int FNumeroParcela = 0;   // ID_PARCELA
    int FTotalParcela = 0;    // TOTAL_PARCELA
    QDateTime FDataPagamento; // DATA_HORA_PAGAMENTO

    int IDParcela() const { return FIDParcela; }
    int TotalParcela() const { return FTotalParcela; }
    int NumeroParcela() const { return FNumeroParcela; }
    const QString &CodigoParcela() const { return FCodigoParcela; }
    const QString &NumeroVenda() const { return FNumeroVenda; }
    double ValorParcela() const { return FValorParcela; }
    double ValorPago() const { return FValorPago; }
    double ValorDesconto() const { return FValorDesconto; }
    double ValorAcrescimo() const { return FValorAcrescimo; }
    const QString &StatusParcela() const { return FStatusParcela; }
    const QString &CodigoCliente() const { return FCodigoCliente; }
    const QString &NomeCliente() const { return FNomeCliente; }
    const QDateTime &DataPagamento() const { return FDataPagamento; }
};
