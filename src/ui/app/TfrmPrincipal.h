#pragma once
// The main menu: the program's central window. Its creation runs the login; it
// keeps the logged-in user for the whole run, opens every other window from its
// actions and runs the updater, caller-identification and accountant e-mail timers.
#include "core/security/Autenticacao.h"
#include "core/program/Principal.h"

#include <QKeySequence>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QTimer;
class QToolButton;

// What the main menu hands over to the windows and checks of other subsystems.
// Each is set by the subsystem that provides it; an unset one does nothing.
struct TGanchosPrincipal
{
    std::function<void()> AbrirPDV;                // till screen
    std::function<void()> AbrirProcuraEstoque;     // stock lookup
    std::function<void()> AbrirConsultaVendas;     // sales report
    std::function<void()> AbrirFechamentoCaixa;    // cash-register window
    std::function<void()> AbrirConfig;             // settings window
    std::function<void()> AbrirBackupRestore;      // backup window
    std::function<void()> AbrirBaixaParcela;       // instalment payment (receivables)
    std::function<void()> AbrirEnviarEmail;        // accountant e-mail window
    std::function<void()> AbrirConsLoteCupom;      // fiscal batch query
    std::function<void()> AbrirLimpaBanco;         // database clean-up
    std::function<void()> AbrirAutorizacaoGaveta;  // supervisor authorisation to open the drawer
    std::function<void()> AbrirAvisoVencimento;    // instalments due today
    std::function<void()> IniciarReplicacao;       // creation: the replication program
    std::function<int()> DiasSemEnviarSAT;         // creation: the SAT device's days without sending; raises on failure
    std::function<void()> ConciliaDocumentosFiscais; // creation: what the SAT device accepted and the database missed, recorded
    std::function<void()> VerificaBina;            // caller-identification timer; raises on failure
    std::function<void()> VerificaEmailContador;   // accountant e-mail timer
};

class TfrmPrincipal : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget *parent = nullptr);
    ~TfrmPrincipal() override;


    // The creation steps: maximise and scale, login, connect, title, LoadConfig,
    // replication, the SAT device check; then the updater and caller timers start.
    // False when the login was closed and the program must end.
    bool FormCreate();
    // First show: the cash-register check, the instalments due today, the e-mail timer.
    void FormShow();

    bool VerificaAcesso(const QString &nameForm, bool mensagem);
    // Recomputes which start actions are enabled.
    void LoadConfig();

    // The login's completion: the user fields and the status bar.
    void DefineUsuario(const TUsuarioAutenticado &usuario);
    void PreencheBarraStatus();
    void DefineTitulo();
    void VerificaDiasSemEnviarSAT();

    void tmrAtualizacaoTimer();
    void tmrBinaTimer();
    void tmrEmailTimer();

    // The logged-in user.
    QString FCodUser;
    QString FUser;
    QString FNomeUser;
    QString FPrivilegio;

    TGanchosPrincipal Ganchos;

    QAction *actPDV = nullptr;
    QAction *actConsultarEstoque = nullptr;
    QAction *actBaixarParcela = nullptr;
    QAction *actSincronizar = nullptr;
    QAction *actSobre = nullptr;
    QAction *actFechamentoCaixa = nullptr;
    QAction *actConfiguracaoPDV = nullptr;
    QAction *actBackupRestore = nullptr;
    QAction *actCrediario = nullptr;
    QAction *actEnviarEmail = nullptr;
    QAction *actRemoto = nullptr;
    QAction *actSuporte = nullptr;
    QAction *actSair = nullptr;
    QAction *actLimpaBanco = nullptr;
    QAction *actAbrirGaveta = nullptr;
    QAction *actConsLoteCupom = nullptr;

    // The top bar's buttons, in their order.
    QList<QToolButton *> Botoes;

    QLabel *lblUsuario = nullptr;
    QLabel *lblPrivilegio = nullptr;
    QLabel *lblIP = nullptr;
    QLabel *lblNomeMaquina = nullptr;
    QLabel *lblCaixa = nullptr;
    QLabel *lblMensagens = nullptr;

    QTimer *tmrAtualizacao = nullptr;
    QTimer *tmrBina = nullptr;
    QTimer *tmrEmail = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void CriaAcoes();
    void CriaBarraSuperior();
    void CriaBarraStatus();
    QAction *NovaAcao(const char *nome, const QString &texto, const QKeySequence &tecla,
                      void (TfrmPrincipal::*metodo)());

    // The actions (actBaixarParcela and actSincronizar have no behaviour).
    void actPDVExecute();
    void actConsultarEstoqueExecute();
    void actSobreExecute();
    void actFechamentoCaixaExecute();
    void actConfiguracaoPDVExecute();
    void actBackupRestoreExecute();
    void actCrediarioExecute();
    void actEnviarEmailExecute();
    void actRemotoExecute();
    void actSuporteExecute();
    void actSairExecute();
    void actLimpaBancoExecute();
    void actAbrirGavetaExecute();
    void actConsLoteCupomExecute();

    bool m_mostrada = false;
};
