#pragma once
// The login window: user, privilege and password, checked against USUARIO.
#include "core/security/Autenticacao.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmPrincipal;

class TfrmLogin : public QDialog
{
    Q_OBJECT

public:
    // `principal` (may be null) receives the logged-in user and is the window
    // whose visibility decides what "FECHAR" does.
    explicit TfrmLogin(TfrmPrincipal *principal = nullptr);

    // "LOGAR NO SISTEMA" and Enter in the password: AutenticaBanco, then the
    // completion step; the window stays open on wrong data or a database error.
    void Logar();
    // After the window was closed with "FECHAR" (or the window's close button):
    // whether the program must end, because the main window was not visible.
    bool EncerraPrograma() const { return m_encerraPrograma; }
    // The user of the last successful login.
    const TUsuarioAutenticado &Usuario() const { return m_usuario; }

    // "FECHAR": closes the window; see EncerraPrograma.
    void reject() override;

    QLabel *lblTitulo = nullptr;
    QLabel *lblVersao = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QComboBox *cbbPrivilegio = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPushButton *btnLogar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    TfrmPrincipal *m_principal;
    TUsuarioAutenticado m_usuario;
    bool m_encerraPrograma = false;
};
