#pragma once
// The tax-data correction window: the issuing opens it for a product whose
// fiscal classification lacks something required, so that this one document
// can still be issued. What is typed or chosen here applies to the document
// alone; nothing is written to the database (the product is corrected in the
// back office). "Corrigir (F5)" checks nothing: the caller takes the fields as
// they stand, empty ones included. "Fechar (ESC)" cancels.
#include "core/tax/TributacaoProduto.h"
#include "ui/base/TFormBase.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TCadeiaDados;
class TfrmProcuraCodigoFiscal;

class TfrmCorrigiTributacao : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmCorrigiTributacao(const TTributacaoProduto &item, QWidget *parent = nullptr);

    // The fields as they stand: NCM, CFOP and CEST as typed, the CODIGO of the
    // entry chosen in each list (empty when none), the product's description.
    TTributacaoProduto Tributacao() const;

    QLabel *lblTitulo = nullptr;
    QLabel *lblProduto = nullptr;
    QLineEdit *edtCFOP = nullptr;
    QLineEdit *edtNCM = nullptr;
    QLineEdit *edtCEST = nullptr;
    QToolButton *btnProcurarCFOP = nullptr;
    QToolButton *btnProcurarNCM = nullptr;
    QToolButton *btnProcurarCEST = nullptr;
    QComboBox *cmbCSOSN = nullptr;
    QComboBox *cmbCOFINS = nullptr;
    QComboBox *cmbPIS = nullptr;
    QComboBox *cmbOrigem = nullptr;
    QToolButton *imgAviso = nullptr;
    QPushButton *btnCorrigir = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    QString m_descricao;
    QComboBox *CriaLista(const QString &nome, TCadeiaDados &cadeia, const QString &codigo);
    // Shows a search window and puts the chosen code into `campo`.
    void Procura(TfrmProcuraCodigoFiscal &janela, QLineEdit *campo);
};
