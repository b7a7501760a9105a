#pragma once
// The line-cancellation dialog: the operator types the number of a line of the
// session's sale and confirms; the session cancels and logs it, and the till's
// display follows.
#include "ui/base/TFormBase.h"

class TSessaoVenda;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmCancelaItem : public TFormBase
{
    Q_OBJECT

public:
    TfrmCancelaItem(TSessaoVenda &sessao, QWidget *parent = nullptr);

    // Cancels the line typed in edtItem, after the operator's confirmation. Every
    // failure is shown here; the sale is left as its own operations leave it.
    void CancelarItem();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtItem = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TSessaoVenda &m_sessao;
};
