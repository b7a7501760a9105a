#pragma once
// The payment screen ("Finalizando Venda"): the operator settles the session's
// sale with a sale-level discount or surcharge, the customer's CPF or CNPJ, one
// line per payment method, the change and, for store credit, the instalments;
// or finishes it as a quote.
//
// The screen writes nothing to the database. The session keeps the payment
// lines, the instalments, the amount tendered and the change, and the sale's
// FStatusVenda: svFinalizada when the sale is to be stored, svAberta when the
// operator went back or finished a quote.
#include "core/sale/PagamentoVenda.h"
#include "ui/base/TFormBase.h"
#include "ui/sale/uSenhaFiscal.h"

class QAbstractItemView;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class TSessaoVenda;
class TTVenda;

class TfrmForma_Pagamento : public TFormBase
{
    Q_OBJECT

public:
    TfrmForma_Pagamento(TSessaoVenda &sessao, QWidget *owner);
    ~TfrmForma_Pagamento() override;

    // The customer chosen in the lookup: its name in the customer label and its
    // CPF/CNPJ in the document field.
    void DefinirCliente(const QString &nome, const QString &documento);
    // F1: the customer lookup for this sale.
    void PesquisarCliente();

    // Enter in the amount box: the checks, then doAdicinaFormaPagamento.
    void AdicionarPagamento();
    // Adds the amount box to the chosen method (nothing unless the amount and the
    // sale total are above zero).
    void doAdicinaFormaPagamento();
    // Del: removes the selected payment line, after asking.
    void ExcluirPagamento();
    // Leaving the discount value: the supervisor when configured, then the
    // discount or surcharge of the chosen kind.
    void AplicarDescontoAcrescimo();
    void Desconto(const QString &OpcaoDesconto, double Valor);
    void Acrescimo(const QString &OpcaoDesconto, double Valor);

    // F3, a click on the instalment tab (`clique`) and a store-credit payment that
    // settled the sale: the credit checks, then the instalment tab.
    void AtivarTabParcela(bool clique = false);
    // "Gerar Parcelas" with the tab's fields.
    void GerarParcelas();
    // Replaces every instalment of the session.
    void GerarParcela(int QtdeParcela, const QDate &DataPrimeiraParcela, double ValorTotal);
    void ExcluirParcela();
    void ImprimirCarne();

    // F5: the checks, then the sale marked finished and the window closed.
    void Finalizar();
    // "FINALIZAR VENDA (F5)": asks, opens the drawer when configured, Finalizar().
    void FinalizarComConfirmacao();
    // "FINALIZAR ORÇAMENTO (F10)": the quote printed, the sale ended unstored.
    void FinalizarOrcamento();
    // "VOLTAR (ESC)": the sale as it was before the screen, nothing stored.
    void Voltar();

    // Focus looks: a focused edit is khaki and a focused combo drops its list;
    // on leaving, white and closed.
    void doComFoco(QWidget *Edit);
    void doSemFoco(QWidget *Edit);

    void ConfiguraTela() override;

    QLabel *lblTitulo = nullptr;
    QPushButton *btnVoltar = nullptr;
    QTabWidget *pgcPagamento = nullptr;
    QWidget *tsTotalizadores = nullptr;
    QWidget *tsParcela = nullptr;

    // Totals tab.
    QLineEdit *edtNumeroVenda = nullptr;
    QLabel *lblNomeCliente = nullptr;
    QLabel *lblPesquisarCliente = nullptr;
    QLineEdit *edtCpfCnpj = nullptr;
    QComboBox *cmbDesconto = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QListWidget *lstFormaPagamento = nullptr;
    QLineEdit *edtFormaPagamento = nullptr; // the method code
    QLineEdit *edtValor = nullptr;          // the amount box
    QTableView *grdPagamento = nullptr;
    QLabel *lblExcluir = nullptr;
    QLabel *lblSubTotal = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblValorPago = nullptr;
    QLabel *lblTroco = nullptr;
    QPushButton *btnFinalizar = nullptr;
    QPushButton *btnOrcamento = nullptr;

    // Instalment tab.
    QLineEdit *edtValorParcelar = nullptr;
    QDateEdit *dtpPrimeiraParcela = nullptr;
    QSpinBox *spnQtdeParcelas = nullptr;
    QRadioButton *rbACada = nullptr;
    QSpinBox *spnDias = nullptr;
    QRadioButton *rbTodoDia = nullptr;
    QSpinBox *spnDia = nullptr;
    QPushButton *btnGerarParcelas = nullptr;
    QPushButton *btnExcluirParcela = nullptr;
    QPushButton *btnImprimirCarne = nullptr;
    QTableView *grdParcela = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TTVenda *Venda() const;
    void Alerta(const QString &texto);
    // The amount fields take digits, one comma, Backspace and Enter.
    bool TeclaValor(QLineEdit *campo, QKeyEvent *evento);
    void EscolheForma(int linha);
    void VoltaParaTotalizadores();
    // The customer's CPF/CNPJ: a refusal is shown and the field keeps the focus.
    bool VerificaDocumento();

    TSessaoVenda &m_sessao;
    QAbstractItemView *m_listaDesconto = nullptr; // cmbDesconto's list, once made
    bool m_orcamentoPermitido = false;
    bool m_aplicandoDesconto = false;
    bool m_mudandoAba = false;
};
