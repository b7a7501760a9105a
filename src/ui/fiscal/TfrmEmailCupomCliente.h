#pragma once
// The customer's e-mail address for the CF-e: one field and "Enviar E-mail"
// (or Enter in the field). The caller runs exec() and, on Accepted, takes
// Destinatario().
#include "ui/base/TFormBase.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmEmailCupomCliente : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmEmailCupomCliente(QWidget *parent = nullptr);

    QString Destinatario() const;
    // Closes with OK when the address is filled and looks like one; otherwise
    // says why and keeps the window open.
    void Enviar();

    QLabel *lblDestinatario = nullptr;
    QLineEdit *edtEmail = nullptr;
    QPushButton *btnEnviar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
};
