#pragma once
// The supply and withdrawal window: money put into the drawer ("SUPRIMENTO") or
// taken out of it ("SANGRIA"), in cash or cheques, by the user whose password is
// typed. The core records it (row, paper, drawer, log: core/cash/MovimentoCaixa.h);
// the window reads its fields, shows the printer check before a receipt-printer
// paper and shows what went wrong.
#include "ui/base/TFormBase.h"

#include <QString>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TfrmSuprimento : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmSuprimento(QWidget *parent = nullptr);

    // "Gravar (F5)": stores the movement, prints its paper, opens the drawer, logs
    // and closes. Missing fields or a password that identifies nobody are shown
    // and the window stays; any failure after that is shown and the window closes.
    void Gravar();

    // The chosen texts of the two radio groups.
    QString Operacao() const;
    QString Especie() const;

    QLabel *lblTitulo = nullptr;
    QGroupBox *rbOperacao = nullptr;
    QRadioButton *rbSuprimento = nullptr;
    QRadioButton *rbSangria = nullptr;
    QGroupBox *rbEspecie = nullptr;
    QRadioButton *rbDinheiro = nullptr;
    QRadioButton *rbCheque = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPlainTextEdit *mmoObservacao = nullptr;
    QLabel *lblMaximo = nullptr;
    QCheckBox *ckbCupom = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnFechar = nullptr;

    static constexpr int kMaximoObservacao = 45;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void LimitaObservacao();
};
