#pragma once
// The due-today window the main window shows at start-up: the open instalments
// falling due today and what they still owe; "Parcelas (F5)" opens the
// receivables window, and this one closes with it.
#include "ui/base/TFormBase.h"

class QLabel;
class QPushButton;
class QTableView;
class TModeloVencimentos;

class TfrmAvisoVencimento : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmAvisoVencimento(QWidget *parent = nullptr);

    // F5: the receivables window, modal; then this one closes.
    void btnParcelasClick();

    QLabel *lblTotal = nullptr;
    QTableView *grdVencimentos = nullptr;
    QPushButton *btnParcelas = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TModeloVencimentos *m_vencimentos = nullptr;
};
