#pragma once
// The receivables window ("CONTAS À RECEBER"): the store-credit instalments a
// search finds, the customer's credit and balance, the payments and the sale
// behind the current instalment; marking instalments of one customer, recording
// a payment for them (the payment dialog), deleting a payment, printing payment
// receipts and reprinting the booklet. The rows, the rules and the writing are
// the core's (core/receivables).
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/SelecaoParcelas.h"
#include "ui/base/TFormBase.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TModeloItensVendaParcela;
class TModeloPagamentosParcela;
class TModeloParcelas;

class TfrmBaixaParcela : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmBaixaParcela(QWidget *parent = nullptr);
    ~TfrmBaixaParcela() override;

    // The window while it exists, else nullptr: the payment dialog reads the
    // marked instalments here and leaves the amount of a spread payment.
    static TfrmBaixaParcela *Instancia();

    void ConfiguraTela() override;

    // The list and the totals of what the search box, "Filtrar Por", "Status"
    // and the dates say; empties the selection.
    void Pesquisar();
    TPesquisaParcelas PesquisaAtual() const;
    // The payments and the sale of the current row.
    void FiltrarPagamento();
    // "Crédito Autorizado", "Saldo Em Aberto" and "Saldo Disponível" of the
    // current row's customer.
    void AtualizarSaldoDisponivel();
    // Sets or clears the mark of row `linha` (a row of the list), showing why
    // when it is refused.
    void MarcaLinha(int linha, bool marcar);
    void MarcarTodos(bool marcar);

    void sSpeedButton4Click();      // "Adicionar Pagamento"
    void sSpeedButton5Click();      // "Excluir Pagamento"
    void sSpeedButton3Click();      // "Impr. Comprov. Pagamento"
    void btnReimprimirCarneClick(); // "Imprimir Carnê"

    // The listed row under the grid's cursor, or nullptr.
    const TLinhaReceber *LinhaAtual() const;
    int LinhaAtualIndice() const;
    const TModeloParcelas &Parcelas() const { return *m_parcelas; }

    // The marked instalments (emptied by every search and when the window
    // closes) and the amount of the last spread payment made here.
    TSelecaoParcelas FListaParcelasSelecionadas;
    double FValorPago = 0;

    QLineEdit *edtPesquisa = nullptr;
    QRadioButton *rbCliente = nullptr;
    QRadioButton *rbNumeroVenda = nullptr;
    QRadioButton *rbCodigoParcela = nullptr;
    QRadioButton *rbCodigoBarras = nullptr;
    QRadioButton *rbEmAberto = nullptr;
    QRadioButton *rbPago = nullptr;
    QRadioButton *rbAtrasado = nullptr;
    QRadioButton *rbTodas = nullptr;
    QDateEdit *dtpInicio = nullptr;
    QDateEdit *dtpFim = nullptr;
    QCheckBox *chkUsarDataVencimento = nullptr;
    QLabel *lblTotalAberto = nullptr;
    QLabel *lblTotalAtraso = nullptr;
    QLabel *lblTotalPago = nullptr;
    QLabel *lblTotalSelecionado = nullptr;
    QLabel *lblRegistrosSelecionados = nullptr;
    QCheckBox *chkMarcarTodos = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtCelular = nullptr;
    QLineEdit *edtCredito = nullptr;
    QLineEdit *edtSaldoAberto = nullptr;
    QLineEdit *edtSaldoDisponivel = nullptr;
    QTableView *grdParcelas = nullptr;
    QTabWidget *pgcDetalhes = nullptr;
    QTableView *grdPagamentos = nullptr;
    QPushButton *btnAdicionarPagamento = nullptr;
    QPushButton *btnExcluirPagamento = nullptr;
    QPushButton *btnImprimirComprovante = nullptr;
    QLabel *lblVenda = nullptr;
    QTableView *grdItens = nullptr;
    QPushButton *btnReimprimirCarne = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void MostraSelecao();
    void MostraTotais(const TTotaisReceber &totais);
    void MostraSaldo(const TSaldoCliente &saldo);
    void LimpaDetalhes();
    void SelecionaLinhaDoId(int idParcela);
    // Prints the receipts of the marks in place, as "Impr. Comprov. Pagamento".
    void ImprimeComprovantes();

    TModeloParcelas *m_parcelas = nullptr;
    TModeloPagamentosParcela *m_pagamentos = nullptr;
    TModeloItensVendaParcela *m_itens = nullptr;
};
