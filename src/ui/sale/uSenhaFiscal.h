#pragma once
// The supervisor ("fiscal") authorisation window: a password typed or a badge
// scanned authorises one guarded operation. Who may authorise what is the core's
// policy (Autorizacao.h); the window answers yes or no to the caller, which then
// carries on.
#include "core/security/Autorizacao.h"

#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;


// What the supervisor window asks of other subsystems; unset, the answer is no.
struct TGanchosSenhaFiscal
{
    std::function<bool()> ConsoleVendasAberto; // the finished-sale console is open
};

class TfrmSenhaFiscal : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSenhaFiscal(QWidget *parent = nullptr);
    ~TfrmSenhaFiscal() override;

    // The window while it exists, else nullptr.
    static TfrmSenhaFiscal *Instancia();
    static TGanchosSenhaFiscal &Ganchos();

    // Asks for an authorisation of `acao`: the window is shown modally, and true
    // is returned when a password or badge that authorises it was given; the
    // code of the user who authorised goes to *CodUser.
    static bool Solicitar(TAcaoFiscal acao, QString *CodUser = nullptr);

    // Enter in the password field.
    void Autorizar();

    TAcaoFiscal FAcaoFiscal = afNone;
    // Who authorised, once the window was accepted.
    QString FCodUser;
    QLineEdit *edtSenha = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;
};
