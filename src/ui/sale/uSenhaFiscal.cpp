/*
 * Shows a modal password window and tells the caller whether a guarded operation may go on.
 * Solicitar creates the window, gives it the action and blocks in exec(). Enter leads to
 * Autorizar, which checks the text against that action and closes with Accepted only when a user
 * is found; Esc rejects. The user's code stays in the window until Solicitar copies it out, just
 * before the window is destroyed. A file-level pointer follows the current window and is cleared
 * when it closes.
 */
#include "ui/sale/uSenhaFiscal.h"
#include "ui/base/Janelas.h"

#include "ui/base/BarraTitulo.h"
#include "devices/base/Erro.h"
#include "ui/base/EstiloSenha.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

TfrmSenhaFiscal *g_instancia = nullptr;

} // namespace

TfrmSenhaFiscal::TfrmSenhaFiscal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSenhaFiscal"));
    setWindowTitle(QStringLiteral("INFORME A SENHA DO FISCAL PARA AUTORIZAÇÃO"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(520, 190);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblInstrucao { color: #1f3a5f; font: 11pt \"Arial\"; }"
        "QLineEdit#edtSenha { font: bold 20pt \"Arial\"; padding: 4px; }"));

    // The "X" closes through close(), which rejects the dialog like Esc.
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("SENHA DO FISCAL"));
    barra.btnFechar->setCursor(Qt::PointingHandCursor);

    auto *lblInstrucao = new QLabel(
        QStringLiteral("Digite a senha ou passe o crachá e pressione ENTER"), this);
    lblInstrucao->setObjectName(QStringLiteral("lblInstrucao"));

    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    MascaraSenha(edtSenha, this);
    edtSenha->setMaxLength(50);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(20, 12, 20, 20);
    conteudo->addWidget(lblInstrucao);
    conteudo->addWidget(edtSenha);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    edtSenha->setFocus();

    if (Tdm::Instancia()) {
        try {
            AjustaResolucao(this);
        } catch (...) {
            // The design size stays.
        }
    }
    dm().GravaLog(QStringLiteral("SENHA FISCAL"), QStringLiteral("0"));
    g_instancia = this;
}

TfrmSenhaFiscal::~TfrmSenhaFiscal()
{
    // Clears the pointer only if it is still this window's, so a newer window's registration
    // survives the end of an older one.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TfrmSenhaFiscal *TfrmSenhaFiscal::Instancia()
{
    return g_instancia;
}

TGanchosSenhaFiscal &TfrmSenhaFiscal::Ganchos()
{
    // One set of hooks for the whole program, created at the first call. It is returned by
    // reference so that other subsystems can fill it in.
    static TGanchosSenhaFiscal ganchos;
    return ganchos;
}

bool TfrmSenhaFiscal::Solicitar(TAcaoFiscal acao, QString *CodUser)
{
    // No owner: the window lives for this one request.
    auto janela = std::make_unique<TfrmSenhaFiscal>();
    // Must be set before exec(), because Autorizar reads it while the window is open.
    janela->FAcaoFiscal = acao;
    const bool autorizado = janela->exec() == Accepted;
    // On refusal *CodUser keeps its earlier value, so callers must look at the result first.
    if (autorizado && CodUser)
        *CodUser = janela->FCodUser;
    return autorizado;
}

void TfrmSenhaFiscal::Autorizar()
{
    // The hook is tested before it is called, since calling an empty std::function throws. Unset
    // therefore counts as closed.
    const bool console = Ganchos().ConsoleVendasAberto && Ganchos().ConsoleVendasAberto();
    if (!AcaoAutorizavel(FAcaoFiscal, console))
        return;
    if (edtSenha->text().isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("É NECESSÁRIO INFORMAR A SENHA DO FISCAL !"));
        edtSenha->setFocus();
        return;
    }
    // No user means a wrong password or one without the right to this action. The window stays
    // open with the field cleared for another try.
    const std::optional<TUsuarioSenha> usuario = Autoriza(FAcaoFiscal, edtSenha->text());
    if (!usuario) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA."));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    // Stored before done(), which ends the exec() that Solicitar is waiting on.
    FCodUser = usuario->COD_USER;
    done(Accepted);
}

// Both Enter keys are handled here, so they run the password check and do not reach QDialog's own
// handling of default buttons.
void TfrmSenhaFiscal::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evento->accept();
        Autorizar();
        return;
    case Qt::Key_Escape:
        evento->accept();
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// Accepting and rejecting both pass through here. The action and the pointer are reset before
// exec() returns, while FCodUser is kept for Solicitar to read.
void TfrmSenhaFiscal::done(int resultado)
{
    FAcaoFiscal = afNone;
    if (g_instancia == this)
        g_instancia = nullptr;
    QDialog::done(resultado);
}
