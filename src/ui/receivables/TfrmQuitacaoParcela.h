#pragma once
// The payment dialog of the receivables window: the method, the amount (with the
// late interest worked out by the core), the discount and interest a supervisor
// may change, the date and a note, for the instalments marked in the window
// (reached through TfrmBaixaParcela::Instancia()). "Gravar (F5)" records the
// payment through the core in one transaction and closes with OK.
#include "core/receivables/QuitacaoParcela.h"
#include "core/security/Autorizacao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TModeloParcelasMarcadas;

class TfrmQuitacaoParcela : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmQuitacaoParcela(QWidget *parent = nullptr);
    ~TfrmQuitacaoParcela() override;

    static TfrmQuitacaoParcela *Instancia();

    // F5: records the payment and closes with OK; a refusal keeps the dialog.
    void btnGravarClick();
    // The amount after the discount or the interest was changed.
    void RecalculaValor();
    // What the dialog would record now.
    TPagamentoParcelas Pagamento() const;

    // What the marked instalments owe before interest.
    double FValorSelecionado = 0;
    TJurosAtraso FJuros;

    QLabel *lblTitulo = nullptr;
    QComboBox *cbFormaPagamento = nullptr;
    QLineEdit *edtValorPago = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QLineEdit *edtAcrescimo = nullptr;
    QCheckBox *chkEditarValor = nullptr;
    QCheckBox *chkEditarDesconto = nullptr;
    QCheckBox *chkEditarJuros = nullptr;
    QDateTimeEdit *dtpDataPagamento = nullptr;
    QLineEdit *edtObservacao = nullptr;
    QTableView *grdParcelas = nullptr;
    QLabel *lblTotalParcelas = nullptr;
    QLabel *lblJuros = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // A check box asks the supervisor before its box opens.
    void LiberaCampo(QCheckBox *caixa, QLineEdit *campo, TAcaoFiscal acao);

    TModeloParcelasMarcadas *m_marcadas = nullptr;
};
