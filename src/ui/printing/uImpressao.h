#pragma once
// TImpressao: the screen half of the till's printing object. It writes the sale
// to the receipt view (a read-only rich-text area in a fixed-pitch font) as the
// sale tells it, and the management reports of the cash register ("RELATÓRIO
// GERENCIAL") to the view, their paper going through the cash papers
// (TPapelCaixa).
#include "core/printing/PapelCaixa.h"
#include "core/sale/UVenda.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextEdit;
class TImpressoraPOS;

class TImpressao : public TObservadorVenda
{
public:
    // View, company data and printer (the till screen).
    TImpressao(bool ImpressoraAtiva, QTextEdit *RichEdit, const QString &Empresa,
               const QString &CNPJ, const QString &Inscricao, const QString &Rua,
               const QString &Numero, const QString &Bairro, const QString &Cidade,
               const QString &Telefone, const QString &Email, TImpressoraPOS *Impressora);
    // Printer only (the cash-register window).
    TImpressao(bool ImpressoraAtiva, TImpressoraPOS *Impressora);
    // View and company data, without phone, e-mail or printer.
    TImpressao(bool ImpressoraAtiva, QTextEdit *RichEdit, const QString &Empresa,
               const QString &CNPJ, const QString &Inscricao, const QString &Rua,
               const QString &Numero, const QString &Bairro, const QString &Cidade);
    ~TImpressao() override = default;

    virtual void ImprimirCabecalho(const QString &Venda);
    virtual void ImprimirSuprimento(const QString &Valor, const QString &Responsavel,
                                    const QString &Especie, const QString &Observacao,
                                    bool ImprimirPapel);
    virtual void ImprimirSangria(const QString &Valor, const QString &Responsavel,
                                 const QString &Especie, const QString &Observacao,
                                 bool ImprimirPapel);
    virtual void ImprimirAberturaCaixa(const QString &Valor, const QString &Responsavel,
                                       const QString &Observacao, bool ImprimirPapel);
    virtual void ImprimirItem(const QString &Item, const QString &Codigo, const QString &Descricao,
                              const QString &Qtde, const QString &Und, const QString &ValUnit,
                              const QString &ValTotal);
    virtual void ImprimirCancelamentoVenda();
    virtual void ImprimirCancelamentoItem(const QString &Item, const QString &Descricao);
    virtual void ImprimirAcrescimoItem(const QString &Item, const QString &Valor);
    virtual void ImprimirMsgRodape();
    virtual void ImprimirMsgCabecalho();
    virtual void RemoverUltimaLinha();
    virtual void ImprimirFinalizacaoVenda(double Total, double SubTotal, double Acrescimo,
                                          double Desconto, double Dinheiro, double Cheque,
                                          double CartaoDebito, double CartaoCredito,
                                          double CreditoLoja, double ValeAlimentacao,
                                          double ValeRefeicao, double ValePresente,
                                          double ValeCombustivel, double Outros,
                                          double ValorPago, double Troco);
    virtual void ImprimirDescontoItem(const QString &Item, const QString &Valor);
    void ImprimirEstornoFinanceiro(const QString &Venda, const QString &Documento,
                                   const QString &Responsavel, double Valor);
    // The paper half, on this object's printer.
    TPapelCaixa Papel() const;

    // The sale's notifications.
    void VendaIniciada(const TTVenda &venda) override;
    void ItemAdicionado(const TTVenda &venda, const TItemVenda &item) override;
    void PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item) override;
    void ItemCancelado(const TTVenda &venda, int indice, const TItemVenda &item) override;
    void ItemModificado(const TTVenda &venda, int indice, bool desconto, double valor) override;
    void VendaEncerrada(const TTVenda &venda) override;

    QTextEdit *FRichEdit = nullptr;
    QString FEmpresa;
    QString FCNPJ;
    QString FInscricao;
    QString FRua;
    QString FNumero;
    QString FBairro;
    QString FCidade;
    QString FTelefone;
    QString FEmail;
    TImpressoraPOS *FImpressora = nullptr;
    bool FImpressoraAtiva = false;

protected:
    // The dash line of the view: 69 hyphens.
    QString Traco() const;
    // Appends one line to the view with its alignment and weight; a text that
    // begins (ends) with a line feed gets an empty line before (after) it.
    void Escreve(const QString &texto, Qt::Alignment alinhamento, bool negrito = false);
    void LimpaVisor();

private:
    void RelatorioMovimento(const QString &titulo, const QString &Valor, const QString &Responsavel,
                            const QString *Especie, const QString &Observacao);
};
