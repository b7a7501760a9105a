/*
 * Shows the login form and, when the data is accepted, sets up the session. Enter walks from user
 * to privilege to password through the event filter, and in the password it calls Logar. Logar
 * authenticates first and only then fills the shared user in dm(), informs the main window, writes
 * the log and accepts. Leaving through reject records whether the program must end, which the
 * caller reads from EncerraPrograma after the window closes. The data module must exist before
 * this window is created.
 */
#include "ui/app/TfrmLogin.h"
#include "ui/base/Janelas.h"

#include "core/platform/RelatorioFalha.h"

#include "devices/base/Erro.h"
#include "ui/base/EstiloSenha.h"
#include "ui/base/ValidadorCaixa.h"
#include "core/base/Mensagens.h"
#include "core/program/Principal.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmPrincipal.h"
#include "core/program/Versao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The type is tested before the cast, since only key events may be read as QKeyEvent. Key releases
// are left out, so one stroke does not count twice. Key_Return is the main key and Key_Enter the
// keypad one.
bool EhEnter(const QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return false;
    const int tecla = static_cast<const QKeyEvent *>(evento)->key();
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

QFont Fonte(int pontos, bool negrito)
{
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSize(pontos);
    fonte.setBold(negrito);
    return fonte;
}

} // namespace

TfrmLogin::TfrmLogin(TfrmPrincipal *principal) : QDialog(principal), m_principal(principal)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login :- ") + TituloAplicacao());
    Maximiza(this);
    setStyleSheet(QStringLiteral(
        "QDialog#frmLogin { background-color: #1f3a5f; }"
        "QFrame#pnlLogin { background-color: #ffffff; border-radius: 8px; }"
        "QLabel { color: #1f3a5f; }"
        "QLineEdit, QComboBox { padding: 4px; min-height: 28px; }"
        "QPushButton { min-height: 40px; padding: 0 18px; }"));

    auto *painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnlLogin"));
    painel->setFixedWidth(560);

    lblTitulo = new QLabel(TituloAplicacao(), painel);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(Fonte(40, true));
    lblTitulo->setAlignment(Qt::AlignCenter);

    lblVersao = new QLabel(QStringLiteral("Versão: ") + GetBuildInfo(), painel);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setFont(Fonte(11, false));
    lblVersao->setAlignment(Qt::AlignCenter);

    edtUsuario = new QLineEdit(painel);
    edtUsuario->setObjectName(QStringLiteral("edtUsuario"));
    // The field is the validator's parent and deletes it.
    edtUsuario->setValidator(new TValidadorCaixa(TValidadorCaixa::cxMaiusculas, edtUsuario));
    edtUsuario->setMaxLength(50);

    cbbPrivilegio = new QComboBox(painel);
    cbbPrivilegio->setObjectName(QStringLiteral("cbbPrivilegio"));
    cbbPrivilegio->addItems(dm().CarregaPrivilegio());
    // No privilege is chosen in advance. If the operator leaves it so, currentText is empty and
    // that empty text goes to AutenticaBanco.
    cbbPrivilegio->setCurrentIndex(-1);

    edtSenha = new QLineEdit(painel);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    MascaraSenha(edtSenha, this);

    const QFont fonteCampo = Fonte(14, true);
    // The casts give the list one element type, which the loop needs because the fields are of
    // different classes.
    for (QWidget *campo : {static_cast<QWidget *>(edtUsuario), static_cast<QWidget *>(cbbPrivilegio),
                           static_cast<QWidget *>(edtSenha)}) {
        campo->setFont(fonteCampo);
        // Brings the fields' keys to eventFilter before the fields see them. Without it, Enter
        // could reach the dialog and press its default button instead of moving on.
        campo->installEventFilter(this);
    }

    auto *campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->setVerticalSpacing(12);
    auto rotulo = [painel](const QString &texto) {
        auto *l = new QLabel(texto, painel);
        l->setFont(Fonte(13, true));
        return l;
    };
    campos->addRow(rotulo(QStringLiteral("Usuário")), edtUsuario);
    campos->addRow(rotulo(QStringLiteral("Privilégio")), cbbPrivilegio);
    campos->addRow(rotulo(QStringLiteral("Senha")), edtSenha);

    btnLogar = new QPushButton(QStringLiteral("LOGAR NO SISTEMA"), painel);
    btnLogar->setObjectName(QStringLiteral("btnLogar"));
    btnFechar = new QPushButton(QStringLiteral("FECHAR"), painel);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *botao : {btnLogar, btnFechar}) {
        botao->setFont(Fonte(12, true));
        botao->setCursor(Qt::PointingHandCursor);
    }
    connect(btnLogar, &QPushButton::clicked, this, &TfrmLogin::Logar);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmLogin::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLogar, 2);
    botoes->addWidget(btnFechar, 1);

    auto *conteudo = new QVBoxLayout(painel);
    conteudo->setContentsMargins(36, 28, 36, 32);
    conteudo->setSpacing(10);
    conteudo->addWidget(lblTitulo);
    conteudo->addWidget(lblVersao);
    conteudo->addSpacing(18);
    conteudo->addLayout(campos);
    conteudo->addSpacing(18);
    conteudo->addLayout(botoes);

    auto *centro = new QVBoxLayout(this);
    centro->addStretch();
    centro->addWidget(painel, 0, Qt::AlignHCenter);
    centro->addStretch();

    // Tab follows the same path as Enter and then goes on to the two buttons.
    setTabOrder(edtUsuario, cbbPrivilegio);
    setTabOrder(cbbPrivilegio, edtSenha);
    setTabOrder(edtSenha, btnLogar);
    setTabOrder(btnLogar, btnFechar);
    edtUsuario->setFocus();
}

// Wrong data and a database error both return before the session is touched: the user in dm() and
// in the main window stays as it was, and the focus goes back to the user field.
void TfrmLogin::Logar()
{
    try {
        const auto usuario =
            AutenticaBanco(edtUsuario->text(), cbbPrivilegio->currentText(), edtSenha->text());
        // An empty result means the data did not match; a failure of the query itself arrives as
        // an exception below.
        if (!usuario) {
            ShowMessage(QStringLiteral("Dados incorretos, digite novamente!"));
            edtUsuario->setFocus();
            return;
        }
        m_usuario = *usuario;
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao valida dados no banco de dados, ") + TextoErro(e));
        edtUsuario->setFocus();
        return;
    }

    // This is a reference, so the assignments change the user held by the data module itself, not
    // a copy.
    TUsuarioLogado &logado = dm().UsuarioLogado;
    logado.FCodUser = m_usuario.COD_USER;
    logado.FNomeUser = m_usuario.NOME;
    logado.FPrivilegio = m_usuario.PRIVILEGIO;
    // The window also works without a main window, so each use of the pointer is guarded.
    if (m_principal)
        m_principal->DefineUsuario(m_usuario);
    dm().GravaLog(QStringLiteral("LOGAR"), QStringLiteral("0"));
    // Must come after the shared user is filled, because it passes the name from there to the
    // crash report header. With no company loaded, the company goes in as an empty text.
    AtualizaCabecalhoFalha(dm().ConfigEmpresa ? dm().ConfigEmpresa->FRazaoSocial : QString(),
                           logado.FNomeUser);
    if (m_principal)
        m_principal->PreencheBarraStatus();
    // Clears the mark that an earlier reject on this same window may have left.
    m_encerraPrograma = false;
    accept();
}

void TfrmLogin::reject()
{
    // The program must end unless a visible main window remains: with a null or hidden main window
    // this gives true, with a visible one false. So closing the login at startup ends the program,
    // while closing it over a main window in use just returns there.
    m_encerraPrograma = !(m_principal && m_principal->isVisible());
    QDialog::reject();
}

void TfrmLogin::keyPressEvent(QKeyEvent *evento)
{
    // Esc does nothing here: the login is left only through "FECHAR".
    if (evento->key() == Qt::Key_Escape) {
        // QDialog would turn Esc into reject(), which can mark the program to end. Accepting the
        // event also keeps it from passing on to the parent.
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

bool TfrmLogin::eventFilter(QObject *objeto, QEvent *evento)
{
    // Returning true consumes the key, so the field and the dialog do not act on it again. Enter
    // in any other object, such as a button, takes the normal path.
    if (EhEnter(evento)) {
        if (objeto == edtUsuario) {
            cbbPrivilegio->setFocus();
            return true;
        }
        if (objeto == cbbPrivilegio) {
            edtSenha->setFocus();
            return true;
        }
        if (objeto == edtSenha) {
            // Called directly, so Enter here does the same as a click on the login button,
            // whatever the state of the other fields; AutenticaBanco judges empty ones.
            Logar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
