#pragma once
// The cash register's papers on the receipt printer, in its tag language: the
// management reports ("RELATÓRIO GERENCIAL") of an opening, a supply or a
// withdrawal, and the closing report.
#include "core/cash/TotalizadoresCaixa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class TImpressoraPOS;

class TPapelCaixa
{
public:
    // Nothing reaches the paper while `ImpressoraAtiva` is false.
    TPapelCaixa(bool ImpressoraAtiva, TImpressoraPOS *Impressora);

    // The report of a movement, printed when `ImprimirPapel`.
    void ImprimirAberturaCaixa(const QString &Valor, const QString &Responsavel,
                               const QString &Observacao, bool ImprimirPapel);
    void ImprimirSuprimento(const QString &Valor, const QString &Responsavel,
                            const QString &Especie, const QString &Observacao, bool ImprimirPapel);
    void ImprimirSangria(const QString &Valor, const QString &Responsavel, const QString &Especie,
                         const QString &Observacao, bool ImprimirPapel);
    void ImprimiFechamentoCaixa(const QString &Responsavel, int Caixa,
                                const QDate &dtpFechamentoInicial, const QDate &dtpFechamentoFinal,
                                const QVector<TTotalizador> &CDSTotalizadores,
                                const QVector<TTotalizador> &CDSTotalizadoresParcelas,
                                double TotalVendido, double Retirada, double Suprimento,
                                double Estorno, double TotalCaixa, double TotalCancelado,
                                double TotalSAT, double TotalParcelas, double TotaDinheiro,
                                double TotalSuprimentoDinheiro, double TotalSuprimentoCheque,
                                double TotalRetiradaDinheiro, double TotalRetirdaCheque,
                                double AberturaCaixa);
    // A blank line to the printer: raises EErro when it does not answer.
    void VerificaStatusImpressora();

    // The lines of a movement report: `titulo` ("ABERTURA DE CAIXA", "SUPRIMENTO",
    // "SANGRIA"), the kind of money when there is one, stamped now.
    static QStringList LinhasMovimento(const QString &titulo, const QString &Valor,
                                       const QString &Responsavel, const QString *Especie,
                                       const QString &Observacao);
    // The lines of the closing report, as sent to the printer (tags included).
    static QStringList LinhasFechamentoCaixa(
        const QString &Responsavel, int Caixa, const QDate &dtpFechamentoInicial,
        const QDate &dtpFechamentoFinal, const QVector<TTotalizador> &CDSTotalizadores,
        const QVector<TTotalizador> &CDSTotalizadoresParcelas, double TotalVendido, double Retirada,
        double Suprimento, double Estorno, double TotalCaixa, double TotalCancelado,
        double TotalSAT, double TotalParcelas, double TotaDinheiro, double TotalSuprimentoDinheiro,
        double TotalSuprimentoCheque, double TotalRetiradaDinheiro, double TotalRetirdaCheque,
        double AberturaCaixa);

    TImpressoraPOS *FImpressora = nullptr;
    bool FImpressoraAtiva = false;

private:
    // Appends the report's lines to the printer's buffer and prints it once.
    void EnviaRelatorio(QStringList &linhas);
};
