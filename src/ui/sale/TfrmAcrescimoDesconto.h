#pragma once
// The line surcharge/discount dialog: line number, kind (money or percentage,
// surcharge or discount) and value, applied by the session to a line of its sale.
#include "core/sale/UVenda.h"
#include "ui/base/TFormBase.h"

class TSessaoVenda;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAcrescimoDesconto : public TFormBase
{
    Q_OBJECT

public:
    TfrmAcrescimoDesconto(TSessaoVenda &sessao, QWidget *parent = nullptr);

    // "Gravar (F5)": the session applies the typed change to the line and logs
    // it; the dialog closes (also after a refusal or a failure). A missing
    // line number or kind is shown and the dialog stays.
    void Gravar();

    // The operation a kind text chooses.
    static bool EhAcrescimo(const QString &tipo);
    static TTipoCalculo TipoCalculo(const QString &tipo);

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtItem = nullptr;
    QComboBox *cmbDescontoAcrescimo = nullptr;
    QLineEdit *edtValor = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TSessaoVenda &m_sessao;
};
