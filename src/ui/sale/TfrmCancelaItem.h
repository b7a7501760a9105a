#pragma once
// The line-cancellation dialog: the operator types the number of a line of the
// till's current sale and confirms; the line is cancelled, logged and the till's
// display shows the last active line again.
#include "ui/base/TFormBase.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmCancelaItem : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmCancelaItem(QWidget *parent = nullptr);

    // Cancels the line typed in edtItem, after the operator's confirmation. Every
    // failure is shown here; the sale is left as its own operations leave it.
    void CancelarItem();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtItem = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
};
