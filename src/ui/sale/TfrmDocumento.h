#pragma once
// The customer-document dialog: before a fiscal document is sent (or sent again)
// the operator confirms or types the customer's CPF or CNPJ, or leaves it empty.
// The caller fills edtCPF, runs exec() and, on Accepted, takes edtCPF's text.
#include "ui/base/TFormBase.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmDocumento : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmDocumento(QWidget *parent = nullptr);

    // Adds the sale number to the caption: " ::::: VENDA Nº " and the number in
    // at least six digits.
    void DefinirNumeroVenda(const QString &numero);

    // Empty, or a valid CPF (11 positions) or CNPJ (more than 11). An invalid one
    // is shown and the focus returns to the field.
    bool ValidarDocumento();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtCPF = nullptr;
    QPushButton *btnGravar = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Gravar();

    bool m_validando = false;
};
