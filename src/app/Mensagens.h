#pragma once
// How the program speaks to the operator: the standard message window, yes/no
// questions, the wait window and the platform's plain message box.
//
// Everything goes through one presenter. The program installs the real windows;
// tests install a recorder that keeps every message and answers questions from a
// script. Without any installed presenter, messages go to the plain Qt message
// box when there is a screen, and to standard error when there is none.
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
TApresentadorMensagens &ApresentadorMensagens();

// The class operations of the standard message window.
class TfrmMensagemCustom
{
public:
    static void MensagemStatusModal(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                    const QString &AMensagem, int AFonteSize = 15);
    static bool MensagemConfimation(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                    const QString &AMensagem, TTipoBotao BtnDefault = tbSim,
                                    int AFonteSize = 15);
};

void ShowWaitMessage(const QString &AMessage);
void CloseWaitMessage();
// The platform's plain message box (Delphi's ShowMessage).
void ShowMessage(const QString &texto);

// "Motivo: \r\n" + the error text: the body of every failure message.
QString TextoMotivo(const QString &erro);
