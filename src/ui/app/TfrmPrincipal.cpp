/*
 * Builds the main menu window and connects it to the rest of the program. The constructor makes
 * the actions, the button bar, the status bar and three idle timers; FormCreate then runs the
 * login, the database connection and the start-up checks, and the first show runs FormShow.
 * Actions and timers reach other subsystems through the callbacks in Ganchos, which have to be set
 * before the step that uses them. The user fields filled by DefineUsuario decide what the access
 * checks let through.
 */
#include "ui/app/TfrmPrincipal.h"
#include "ui/base/Janelas.h"

#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"
#include "core/cash/MovimentoCaixa.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "ui/app/TfrmLogin.h"
#include "ui/app/TfrmSobre.h"
#include "core/program/Versao.h"
#include "core/platform/Processos.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A button shows its action's caption on two lines: the name, then the key.
QString TextoBotao(const QString &caption)
{
    // The last " (" is searched for, so an earlier parenthesis in the name stays in the name.
    // "Abrir PDV (F1)" has it at index 9: the text before it is "Abrir PDV" and the text from
    // index 10 is "(F1)". A caption without a key, such as "Manutenção", comes back unchanged.
    const qsizetype parentese = caption.lastIndexOf(QLatin1StringView(" ("));
    if (parentese < 0)
        return caption;
    return caption.left(parentese) + QLatin1Char('\n') + caption.mid(parentese + 1);
}

// Starts an outside program from the program folder and does not wait for it.
void IniciaPrograma(const QString &arquivo)
{
    // Detached, so the started program keeps running after this one ends. The working folder is
    // passed explicitly because the child would otherwise inherit whatever folder this process is
    // in.
    QProcess::startDetached(arquivo, {}, PastaPrograma());
}

} // namespace

TfrmPrincipal::TfrmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(TituloAplicacao());

    // The actions must exist before the top bar, which reads the name, caption and enabled state
    // of each one it shows.
    CriaAcoes();
    CriaBarraSuperior();
    CriaBarraStatus();

    // The timers are only prepared here. FormCreate starts the updater and caller timers once the
    // login has been accepted, and FormShow starts the e-mail one, so a cancelled login leaves
    // none running.
    tmrAtualizacao = new QTimer(this);
    tmrAtualizacao->setObjectName(QStringLiteral("tmrAtualizacao"));
    tmrAtualizacao->setInterval(5000);
    tmrAtualizacao->setSingleShot(true);
    connect(tmrAtualizacao, &QTimer::timeout, this, &TfrmPrincipal::tmrAtualizacaoTimer);

    tmrBina = new QTimer(this);
    tmrBina->setObjectName(QStringLiteral("tmrBina"));
    // The only repeating timer of the three: it ticks every second until its hook throws.
    tmrBina->setInterval(1000);
    connect(tmrBina, &QTimer::timeout, this, &TfrmPrincipal::tmrBinaTimer);

    tmrEmail = new QTimer(this);
    tmrEmail->setObjectName(QStringLiteral("tmrEmail"));
    tmrEmail->setInterval(2000);
    tmrEmail->setSingleShot(true);
    connect(tmrEmail, &QTimer::timeout, this, &TfrmPrincipal::tmrEmailTimer);
}

TfrmPrincipal::~TfrmPrincipal() = default;

// ---------------------------------------------------------------------------
// Building the window

QAction *TfrmPrincipal::NovaAcao(const char *nome, const QString &texto, const QKeySequence &tecla,
                                 void (TfrmPrincipal::*metodo)())
{
    // Creates an action owned by the window, names it and connects it. A null metodo is allowed
    // and leads to the common "not available" function instead of a member of this class.
    auto *acao = new QAction(texto, this);
    acao->setObjectName(QString::fromLatin1(nome));
    // An empty key sequence means the action has no shortcut, as with actLimpaBanco.
    if (!tecla.isEmpty())
        acao->setShortcut(tecla);
    if (metodo)
        connect(acao, &QAction::triggered, this, metodo);
    else // its window comes in a later version
        connect(acao, &QAction::triggered, this, &FuncaoNaoDisponivel);
    // Added to the window itself, so the keys work with or without a button.
    addAction(acao);
    return acao;
}

void TfrmPrincipal::CriaAcoes()
{
    // F4 and F7 each reach the action whose button advertises them (sales report,
    // receivables); synchronisation and backup take Shift with the same key.
    actPDV = NovaAcao("actPDV", QStringLiteral("Abrir PDV (F1)"), Qt::Key_F1,
                      &TfrmPrincipal::actPDVExecute);
    actConsultarEstoque = NovaAcao("actConsultarEstoque", QStringLiteral("Estoque (F2)"),
                                   Qt::Key_F2, &TfrmPrincipal::actConsultarEstoqueExecute);
    // Has no method and no button, so F3 ends in FuncaoNaoDisponivel. The receivables button
    // belongs to actCrediario, on F7.
    actBaixarParcela = NovaAcao("actBaixarParcela", QStringLiteral("Contas à Receber (F3)"),
                                Qt::Key_F3, nullptr);
    // LoadConfig switches this action on and off although it has no method yet; while it is
    // disabled, its shortcut does nothing.
    actSincronizar = NovaAcao("actSincronizar", QStringLiteral("F4 - SINCRONIZAR"),
                              QKeySequence(Qt::SHIFT | Qt::Key_F4), nullptr);
    // Despite its name this action opens the sales report. The TfrmSobre window is opened by
    // actSuporte.
    actSobre = NovaAcao("actSobre", QStringLiteral("Relatório (F4)"), Qt::Key_F4,
                        &TfrmPrincipal::actSobreExecute);
    actFechamentoCaixa = NovaAcao("actFechamentoCaixa", QStringLiteral("Fluxo de Caixa (F5)"),
                                  Qt::Key_F5, &TfrmPrincipal::actFechamentoCaixaExecute);
    actConfiguracaoPDV = NovaAcao("actConfiguracaoPDV", QStringLiteral("Configurações (F6)"),
                                  Qt::Key_F6, &TfrmPrincipal::actConfiguracaoPDVExecute);
    actBackupRestore = NovaAcao("actBackupRestore", QStringLiteral("F7 - Backup/Restore"),
                                QKeySequence(Qt::SHIFT | Qt::Key_F7),
                                &TfrmPrincipal::actBackupRestoreExecute);
    actCrediario = NovaAcao("actCrediario", QStringLiteral("Contas à Receber (F7)"), Qt::Key_F7,
                            &TfrmPrincipal::actCrediarioExecute);
    actEnviarEmail = NovaAcao("actEnviarEmail", QStringLiteral("Enviar E-mail (F8)"), Qt::Key_F8,
                              &TfrmPrincipal::actEnviarEmailExecute);
    actRemoto = NovaAcao("actRemoto", QStringLiteral("Acesso Remoto (F9)"), Qt::Key_F9,
                         &TfrmPrincipal::actRemotoExecute);
    actSuporte = NovaAcao("actSuporte", QStringLiteral("Suporte (F10)"), Qt::Key_F10,
                          &TfrmPrincipal::actSuporteExecute);
    // A QMainWindow does not close on Escape by itself, unlike a dialog, so this shortcut is what
    // makes the key work.
    actSair = NovaAcao("actSair", QStringLiteral("Fechar (ESC)"), Qt::Key_Escape,
                       &TfrmPrincipal::actSairExecute);
    actLimpaBanco = NovaAcao("actLimpaBanco", QStringLiteral("Manutenção"), {},
                             &TfrmPrincipal::actLimpaBancoExecute);
    // The caption is empty because the action is never shown on a button; Ctrl+G is its way in.
    actAbrirGaveta = NovaAcao("actAbrirGaveta", QString(), QKeySequence(Qt::CTRL | Qt::Key_G),
                              &TfrmPrincipal::actAbrirGavetaExecute);
    // No button: reached with Ctrl+L.
    actConsLoteCupom = NovaAcao("actConsLoteCupom", QStringLiteral("CF-e no SEFAZ"),
                                QKeySequence(Qt::CTRL | Qt::Key_L),
                                &TfrmPrincipal::actConsLoteCupomExecute);
}

// Builds the central widget: a row of buttons above an empty background panel. Each button is a
// separate widget tied to its action by signals, so code elsewhere changes the action and the
// button follows.
void TfrmPrincipal::CriaBarraSuperior()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlPrincipal"));
    auto *barra = new QWidget(central);
    barra->setObjectName(QStringLiteral("pnlBotoes"));
    auto *linha = new QHBoxLayout(barra);
    linha->setContentsMargins(6, 6, 6, 6);
    linha->setSpacing(4);

    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(10);
    fonte.setBold(true);
    // This list sets the buttons' order from left to right. Five actions are left out and answer
    // only to their keys: actBaixarParcela, actSincronizar, actBackupRestore, actAbrirGaveta and
    // actConsLoteCupom.
    const QList<QAction *> ordem{actSair,      actPDV,             actConsultarEstoque,
                                 actSobre,     actFechamentoCaixa, actCrediario,
                                 actConfiguracaoPDV, actEnviarEmail, actSuporte,
                                 actRemoto,    actLimpaBanco};
    for (QAction *acao : ordem) {
        auto *botao = new QToolButton(barra);
        // Swaps the three-letter "act" prefix for "btn", so actPDV gives btnPDV. An action name
        // with a prefix of another length would give a wrong button name.
        botao->setObjectName(QStringLiteral("btn") + acao->objectName().mid(3));
        botao->setText(TextoBotao(acao->text()));
        botao->setToolTip(acao->text());
        botao->setFont(fonte);
        botao->setToolButtonStyle(Qt::ToolButtonTextOnly);
        botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        botao->setMinimumHeight(64);
        botao->setCursor(Qt::PointingHandCursor);
        // Clicking a button leaves the keyboard focus where it was.
        botao->setFocusPolicy(Qt::NoFocus);
        // The state is copied once here because enabledChanged reports later changes only. With
        // both in place, disabling actPDV in FormShow also greys its button.
        botao->setEnabled(acao->isEnabled());
        connect(botao, &QToolButton::clicked, acao, &QAction::trigger);
        connect(acao, &QAction::enabledChanged, botao, &QWidget::setEnabled);
        linha->addWidget(botao);
        Botoes << botao;
    }

    auto *fundo = new QWidget(central);
    fundo->setObjectName(QStringLiteral("pnlFundo"));
    // The selectors match the object names set above, so renaming a panel there without changing
    // it here drops its colours.
    central->setStyleSheet(QStringLiteral(
        "QWidget#pnlBotoes { background-color: #1f3a5f; }"
        "QWidget#pnlBotoes QToolButton { background-color: #ffffff; color: #1f3a5f;"
        " border: 1px solid #c9d3e0; border-radius: 4px; padding: 4px; }"
        "QWidget#pnlBotoes QToolButton:hover { background-color: #e4ecf7; }"
        "QWidget#pnlBotoes QToolButton:disabled { background-color: #d5d9de; color: #8a939e; }"
        "QWidget#pnlFundo { background-color: #eef1f5; }"));

    auto *coluna = new QVBoxLayout(central);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    coluna->addWidget(barra);
    // The stretch gives the background panel the remaining height and keeps the button row at the
    // top.
    coluna->addWidget(fundo, 1);
    setCentralWidget(central);
}

void TfrmPrincipal::CriaBarraStatus()
{
    QStatusBar *barra = statusBar();
    barra->setSizeGripEnabled(false);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(9);
    barra->setFont(fonte);
    QFont negrito = fonte;
    negrito.setBold(true);
    // Builds one "title: value" pair in a box of its own and returns the box, for placing in the
    // bar, with the value label, for keeping in a member. The box keeps title and value together
    // when the bar shares out its width.
    auto par = [&](const QString &rotulo, const char *nome) {
        auto *titulo = new QLabel(rotulo, barra);
        titulo->setFont(negrito);
        auto *valor = new QLabel(barra);
        valor->setObjectName(QString::fromLatin1(nome));
        auto *caixa = new QWidget(barra);
        auto *linha = new QHBoxLayout(caixa);
        linha->setContentsMargins(4, 0, 8, 0);
        linha->setSpacing(4);
        titulo->setParent(caixa);
        valor->setParent(caixa);
        linha->addWidget(titulo);
        linha->addWidget(valor, 1);
        return std::pair{caixa, valor};
    };
    const auto [usuario, lUsuario] = par(QStringLiteral("USUÁRIO:"), "lblUsuario");
    const auto [privilegio, lPrivilegio] = par(QStringLiteral("PRIVILÉGIO:"), "lblPrivilegio");
    const auto [ip, lIP] = par(QStringLiteral("IP:"), "lblIP");
    const auto [maquina, lMaquina] = par(QStringLiteral("NOME DA MÁQUINA:"), "lblNomeMaquina");
    const auto [caixa, lCaixa] = par(QStringLiteral("CAIXA:"), "lblCaixa");
    const auto [mensagens, lMensagens] = par(QStringLiteral("MENSAGENS:"), "lblMensagens");
    lblUsuario = lUsuario;
    lblPrivilegio = lPrivilegio;
    lblIP = lIP;
    lblNomeMaquina = lMaquina;
    lblCaixa = lCaixa;
    lblMensagens = lMensagens;
    barra->addWidget(usuario);
    barra->addWidget(privilegio);
    barra->addWidget(ip);
    barra->addWidget(maquina);
    barra->addWidget(caixa);
    // Only the messages box stretches, so it takes the width the other boxes leave.
    barra->addWidget(mensagens, 1);
}

// ---------------------------------------------------------------------------
// Creation and first show

bool TfrmPrincipal::FormCreate()
{
    Maximiza(this);
    AjustaResolucao(this);

    {
        TfrmLogin login(this);
        if (login.exec() != QDialog::Accepted)
            return false;
    }

    // Connects only if there is no connection yet. A failure is shown and creation goes on, so the
    // steps below must cope with a database that is not connected.
    try {
        if (!dmConexao().Conectado())
            dmConexao().Conecta();
    } catch (const std::exception &e) {
        ShowMessage(TextoErro(e));
    }
    // Comes after the connection attempt because the title includes the connection's host.
    DefineTitulo();
    LoadConfig();
    if (Ganchos.IniciarReplicacao)
        Ganchos.IniciarReplicacao();
    VerificaDiasSemEnviarSAT();

    tmrAtualizacao->start();
    tmrBina->start();
    return true;
}

void TfrmPrincipal::showEvent(QShowEvent *evento)
{
    QMainWindow::showEvent(evento);
    // Qt also sends show events when the window system brings the window back, for example after
    // minimising. Those are spontaneous and must not repeat the first-show checks.
    if (m_mostrada || evento->spontaneous())
        return;
    // Set before FormShow, which opens messages and other windows: a further show event arriving
    // meanwhile would otherwise start the checks again.
    m_mostrada = true;
    FormShow();
}

void TfrmPrincipal::FormShow()
{
    // Runs after LoadConfig, so a till not opened today overrides the enabled state set there.
    // Nothing in this method turns actPDV on again; LoadConfig is what recomputes it.
    if (!CaixaAberto(Hoje())) {
        actPDV->setEnabled(false);
        MensagemStatusModal(
            tmInformation, QStringLiteral("AVISO"),
            QStringLiteral("O CAIXA AINDA NÃO FOI ABERTO HOJE !\r\n\r\nÉ NECESSÁRIO INFORMAR O "
                           "TROCO NA PRÓXIMA TELA PARA HABILITAR O PDV."));
        if (Ganchos.AbrirFechamentoCaixa)
            Ganchos.AbrirFechamentoCaixa();
    }

    // With the option on, the user gets an answer either way: a message when nothing falls due
    // today, or the due-instalments window when something does and its hook is set. A query error
    // is shown and does not stop the first show.
    if (dm().Le(Chaves::Geral::EXIBIR_PARCELAS_VENCENDO)) {
        try {
            if (!ExistemParcelasVencendo(Hoje()))
                MensagemStatusModal(
                    tmErro, QStringLiteral("ALERTA"),
                    QStringLiteral("NÃO EXISTEM VENCIMENTOS PARA A DATA ATUAL"));
            else if (Ganchos.AbrirAvisoVencimento)
                Ganchos.AbrirAvisoVencimento();
        } catch (const std::exception &e) {
            ShowMessage(TextoErro(e));
        }
    }

    // Started last, so the two seconds count from the end of the steps above.
    tmrEmail->start();
}

void TfrmPrincipal::VerificaDiasSemEnviarSAT()
{
    // Without a SAT device configured, neither the reconciliation nor the day count runs.
    if (!dm().Le(Chaves::Geral::POSSUI_APARELHO_SAT))
        return;
    // Reconciles before the days are counted, and only when the SAT configuration object exists.
    if (Ganchos.ConciliaDocumentosFiscais && dm().ConfigSAT)
        Ganchos.ConciliaDocumentosFiscais();
    if (!Ganchos.DiasSemEnviarSAT)
        return;
    try {
        const int dias = Ganchos.DiasSemEnviarSAT();
        // The warning starts at ten days: 9 passes silently, 10 shows the message. A hook that
        // throws is reported below as a communication failure with its reason.
        if (dias >= 10)
            MensagemStatusModal(tmErro, QStringLiteral("AVISO"),
                                                    TextoDiasSemEnviarSAT(dias));
    } catch (const std::exception &e) {
        MensagemStatusModal(
            tmErro, QStringLiteral("AVISO"),
            QStringLiteral("ERRO AO TENTAR COMUNICAÇÃO COM O APARELHO SAT, MOTIVO: \r\n\r\n") +
                TextoErro(e));
    }
}

void TfrmPrincipal::DefineTitulo()
{
    const TdmConexao *conexao = TdmConexao::Instancia();
    // The host stays empty when there is no connection object, so the title can be built even
    // then.
    const QString host = conexao && conexao->conn ? conexao->conn->Host : QString();
    setWindowTitle(
        TituloJanelaPrincipal(TituloAplicacao(), GetBuildInfo(), DataUltimaAtualizacao(), host));
}

// Copies the login's result into the fields other methods read: FPrivilegio feeds VerificaAcesso,
// FCodUser guards the maintenance action and FUser goes to the status bar.
void TfrmPrincipal::DefineUsuario(const TUsuarioAutenticado &usuario)
{
    FCodUser = usuario.COD_USER;
    FUser = usuario.DESC_USUARIO;
    FNomeUser = usuario.NOME;
    FPrivilegio = usuario.PRIVILEGIO;
}

// Reads the user fields, so DefineUsuario has to run first. Without a SAT configuration the till
// label keeps its previous text.
void TfrmPrincipal::PreencheBarraStatus()
{
    lblUsuario->setText(FUser);
    lblPrivilegio->setText(FPrivilegio);
    lblIP->setText(EnderecoIPLocal());
    lblNomeMaquina->setText(dm().NomeComputador());
    if (dm().ConfigSAT)
        lblCaixa->setText(TextoNumeroCaixa(dm().ConfigSAT->FNumeroCaixa));
}

// ---------------------------------------------------------------------------
// Operations used by other windows

bool TfrmPrincipal::VerificaAcesso(const QString &nameForm, bool mensagem)
{
    // The leading :: picks the free function. Without it the name would resolve to this member,
    // which does not take three arguments.
    return ::VerificaAcesso(FPrivilegio, nameForm, mensagem);
}

void TfrmPrincipal::LoadConfig()
{
    try {
        // Both states are computed before either action is touched, so an exception here leaves
        // the two actions as they were.
        const TAcoesIniciais acoes = AcoesIniciaisHabilitadas();
        actPDV->setEnabled(acoes.PDV);
        actSincronizar->setEnabled(acoes.Sincronizar);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR DADOS"),
                                                QStringLiteral("Motivo:\r\n") + TextoErro(e));
    }
}

// ---------------------------------------------------------------------------
// Timers

void TfrmPrincipal::tmrAtualizacaoTimer()
{
    tmrAtualizacao->stop();
    if (!dm().Le(Chaves::Geral::ATUALIZACAO_AUTOMATICA))
        return;
    // The updater is optional: a missing file is passed over without a message. The timer fires
    // once, five seconds after FormCreate starts it.
    const QString atualizador = ArquivoNaPasta(QStringLiteral("Atualizador.exe"));
    if (QFileInfo::exists(atualizador))
        IniciaPrograma(atualizador);
}

void TfrmPrincipal::tmrBinaTimer()
{
    try {
        if (Ganchos.VerificaBina)
            Ganchos.VerificaBina();
    } catch (...) {
        // Stops after the first failure, so a broken caller-identification link does not fail
        // again every second. No message appears, and only FormCreate starts this timer.
        tmrBina->stop();
    }
}

void TfrmPrincipal::tmrEmailTimer()
{
    tmrEmail->stop();
    if (Ganchos.VerificaEmailContador)
        Ganchos.VerificaEmailContador();
}

// ---------------------------------------------------------------------------
// Actions

namespace {
void Executa(const std::function<void()> &gancho)
{
    // The hook is passed on even when unset, leaving that case to ExecutaOuAvisa. The places that
    // call a hook directly test it first, because calling an empty std::function throws.
    ExecutaOuAvisa(gancho);
}
} // namespace

void TfrmPrincipal::actPDVExecute()
{
    // The pattern of most actions: the window's name is checked against the user's privilege, with
    // messages allowed, and the hook runs only if access is granted.
    if (VerificaAcesso(QStringLiteral("frmPDV"), true))
        Executa(Ganchos.AbrirPDV);
}

void TfrmPrincipal::actConsultarEstoqueExecute()
{
    if (VerificaAcesso(QStringLiteral("frmProcura_Estoque"), true))
        Executa(Ganchos.AbrirProcuraEstoque);
}

void TfrmPrincipal::actSobreExecute()
{
    if (VerificaAcesso(QStringLiteral("frmConsultaVendas"), true))
        Executa(Ganchos.AbrirConsultaVendas);
}

void TfrmPrincipal::actFechamentoCaixaExecute()
{
    if (VerificaAcesso(QStringLiteral("frmFechamento_Caixa"), true))
        Executa(Ganchos.AbrirFechamentoCaixa);
}

void TfrmPrincipal::actConfiguracaoPDVExecute()
{
    if (VerificaAcesso(QStringLiteral("frmConfig"), true))
        Executa(Ganchos.AbrirConfig);
}

void TfrmPrincipal::actBackupRestoreExecute()
{
    if (VerificaAcesso(QStringLiteral("frmBackupRestore"), true))
        Executa(Ganchos.AbrirBackupRestore);
}

void TfrmPrincipal::actCrediarioExecute()
{
    // Depends on the instalment-sales setting instead of an access check; with it off, the user is
    // told where to enable it.
    if (!dm().Le(Chaves::Geral::ATIVA_CREDIARIO)) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("É NECESSÁRIO ATIVAR O USO DO CREDIÁRIO NAS CONFIGURAÇÕES"));
        return;
    }
    Executa(Ganchos.AbrirBaixaParcela);
}

// After the access check there are three outcomes: the internal window when the external module is
// off, the external program when it is on and its file exists, and otherwise a message saying how
// to get the module.
void TfrmPrincipal::actEnviarEmailExecute()
{
    if (!VerificaAcesso(QStringLiteral("frmEnviarEmail"), true))
        return;
    if (!dm().Le(Chaves::Email::UTILIZAR_MODULO_EXTERNO)) {
        Executa(Ganchos.AbrirEnviarEmail);
        return;
    }
    const QString modulo = ArquivoNaPasta(QStringLiteral("ModuloEnviarEmailContador.exe"));
    if (QFileInfo::exists(modulo)) {
        IniciaPrograma(modulo);
        return;
    }
    MensagemStatusModal(
        tmErro, QStringLiteral("ALERTA !"),
        QStringLiteral("MÓDULO EXTERNO NÃO ENCONTRADO !\r\n\r\nTENTE BAIXAR NOVAMENTE ATRAVÉS DA "
                       "TELA CONFIGURAÇÕES >> ABA E-MAIL."));
}

void TfrmPrincipal::actRemotoExecute()
{
    // Ends a copy already running before starting the one in the Extras folder.
    KillTask(QStringLiteral("TeamViewer.exe"));
    IniciarElevado(ArquivoNaPasta(QStringLiteral("Extras/TeamViewer.exe")));
}

void TfrmPrincipal::actSuporteExecute()
{
    TfrmSobre sobre(this);
    sobre.exec();
}

void TfrmPrincipal::actSairExecute()
{
    // Takes the same path as the window's own close button, through the close event.
    close();
}

void TfrmPrincipal::actLimpaBancoExecute()
{
    // Compares text, not a number, so "1" would not match "001". For any other user the button
    // does nothing and shows no message.
    if (FCodUser == QLatin1StringView("001"))
        Executa(Ganchos.AbrirLimpaBanco);
}

void TfrmPrincipal::actAbrirGavetaExecute()
{
    // With drawer control off in the settings, Ctrl+G has no effect.
    if (dm().Le(Chaves::Gaveta::CONTROLA_GAVETA))
        Executa(Ganchos.AbrirAutorizacaoGaveta);
}

void TfrmPrincipal::actConsLoteCupomExecute()
{
    Executa(Ganchos.AbrirConsLoteCupom);
}
