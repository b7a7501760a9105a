#pragma once
// The seller dialog shown when a sale starts: the operator picks the user who
// sells, and the session's sale carries that user's code and name.
#include "ui/base/TFormBase.h"

class TSessaoVenda;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;

class TfrmSelecionaVendedor : public TFormBase
{
    Q_OBJECT

public:
    TfrmSelecionaVendedor(TSessaoVenda &sessao, QWidget *parent = nullptr);

    // Enter in the list, F5 and "Gravar [F5]": the selected user becomes the
    // sale's seller and the dialog closes. With no selection nothing happens.
    void Gravar();

    QLabel *lblTitulo = nullptr;
    QComboBox *cmbVendedor = nullptr;
    QPushButton *btnGravar = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TSessaoVenda &m_sessao;
};
