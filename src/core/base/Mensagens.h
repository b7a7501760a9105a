#pragma once
// How the program speaks to the operator: the standard message window, yes/no
// questions, the wait window and the platform's plain message box.
//
// Everything goes through one presenter. The default one writes to standard
// error; the windows library installs, as the default, one that shows the real
// windows (TfrmMensagemCustom, TDialogMessage, QMessageBox) when there is a
// QApplication. Tests may install a recorder that keeps every message and
// answers questions from a script.
//
// None of these calls ever throws towards its caller.
#include <QString>

enum TTipoMensagem { tmErro, tmSucesso, tmWarning, tmInformation, tmConfirmation };
enum TTipoBotao { tbSim, tbNao };

class TApresentadorMensagens
{
public:
    virtual ~TApresentadorMensagens() = default;
    virtual void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                          int fonte) = 0;
    virtual bool Pergunta(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                          TTipoBotao padrao, int fonte) = 0;
    virtual void MostraEspera(const QString &texto) = 0;
    virtual void FechaEspera() = 0;
    // The platform's plain box with one OK button.
    virtual void CaixaSimples(const QString &texto) = 0;
};

// Installs `apresentador` (not owned); nullptr gives back the default one.
void DefinirApresentadorMensagens(TApresentadorMensagens *apresentador);
// Replaces the default presenter (not owned); nullptr: standard error again.
void DefinirApresentadorPadrao(TApresentadorMensagens *apresentador);
TApresentadorMensagens &ApresentadorMensagens();

void ShowWaitMessage(const QString &AMessage);
void CloseWaitMessage();
// The platform's plain message box (Delphi's ShowMessage).
void ShowMessage(const QString &texto);

// "Motivo: \r\n" + the error text: the body of every failure message.
QString TextoMotivo(const QString &erro);

// The standard message: an error, warning, success or information.
void MensagemStatusModal(TTipoMensagem TipoMensagem, const QString &ATitulo,
                         const QString &AMensagem, int AFonteSize = 15);
// A yes/no question; true for SIM. A question that could not be asked is NÃO.
bool MensagemConfimation(TTipoMensagem TipoMensagem, const QString &ATitulo,
                         const QString &AMensagem, TTipoBotao BtnDefault = tbSim,
                         int AFonteSize = 15);
