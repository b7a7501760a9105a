#pragma once
// The supervisor ("fiscal") authorisation window: a password typed or a badge
// scanned authorises one guarded operation. On success the window carries out the
// next step itself (the line dialogs, the sale cancellation, the drawer) or sets
// the answer flag of the window that asked (TSolicitanteFiscal::FResposta).
#include <QDialog>
#include <QString>
#include <functional>

class QLineEdit;

enum TAcaoFiscal {
    afNone,
    afCancelarVenda,
    afCancelarItem,
    afEstornarValor,
    afAcrescimoDescontoItem,
    afAcrescimoDescontoVenda,
    afAbrirGaveta,
    afSuprimentoSangria,
    afGravarConfiguracao,
    afExcluirParcela,
    afExcluirPagamento,
    afEditarJurosParcela,
    afEditarDescontoParcela,
    afEditarValorParcela,
    afLimparHistorico,
    afCadastrarCliente,
    afEditarCliente
};

// A window that waits for an authorisation: it holds the answer flag, false
// before the request and true once a supervisor authorised it.
class TSolicitanteFiscal
{
public:
    virtual ~TSolicitanteFiscal() = default;
    bool FResposta = false;
};

// What the supervisor window opens in other subsystems; unset, nothing happens.
struct TGanchosSenhaFiscal
{
    std::function<bool()> ConsoleVendasAberto;    // the finished-sale console is open
    std::function<void()> CancelarCupomFiscal;    // the fiscal window with the action "CANCELAR"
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

    // Asks for an authorisation of `acao` on behalf of `solicitante`: its flag is
    // set false, the window is shown modally, and the flag is returned (for the
    // customer actions, whether the window ended with "OK").
    static bool Solicitar(TAcaoFiscal acao, TSolicitanteFiscal *solicitante = nullptr);

    // Whether a user of privilege `Privilegio` has the password or the badge
    // `Senha` (blanks at both ends removed). The first such user's code goes to
    // *CodUser.
    static bool VerificaSenha(const QString &Senha, const QString &Privilegio,
                              QString *CodUser = nullptr);

    // Enter in the password field.
    void Autorizar();

    TAcaoFiscal FAcaoFiscal = afNone;
    TSolicitanteFiscal *FSolicitante = nullptr;
    QLineEdit *edtSenha = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int resultado) override;
};
