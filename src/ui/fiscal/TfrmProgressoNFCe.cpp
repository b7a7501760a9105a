/*
 * Runs one fiscal action behind a window that shows its steps. The free functions at the end build
 * the window on the stack, fill in the fields their action needs and call Executa, which gives the
 * window to TEmissaoFiscal as its panel and picks the operation by FAcao. The core reports back
 * through Linha, Progresso and Pausa, which process events inside the running call so that the
 * window keeps repainting. The fields must therefore be set before Executa, and Executa returns
 * only when the action is over.
 */
#include "ui/fiscal/TfrmProgressoNFCe.h"

#include "core/fiscal/EmissorSAT.h"
#include "devices/base/Erro.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/Janelas.h"
#include "ui/tax/TfrmCorrigiTributacao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TfrmProgressoNFCe *g_instancia = nullptr;

} // namespace

TfrmProgressoNFCe::TfrmProgressoNFCe(QWidget *owner, const QString &acao)
    : TFormBase(owner),
      FAcao(acao)
{
    setObjectName(QStringLiteral("frmProgressoNFCe"));
    setWindowTitle(QStringLiteral("NFC-e"));
    resize(560, 300);
    setStyleSheet(EstiloBarraTitulo(this)
                  + QStringLiteral("QTextEdit { font: 10pt \"Arial\"; background: white; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No "X": the action runs to its end and the window closes itself.
    const TBarraTitulo barra =
        CriaBarraTitulo(this, QStringLiteral("CUPOM FISCAL ELETRÔNICO"), false);
    layout->addWidget(barra.pnlTitulo);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 10, 10, 10);
    layout->addLayout(corpo, 1);
    redtStatusCFe = new QTextEdit(this);
    redtStatusCFe->setObjectName(QStringLiteral("redtStatusCFe"));
    redtStatusCFe->setReadOnly(true);
    redtStatusCFe->setFocusPolicy(Qt::NoFocus);
    progressCFe = new QProgressBar(this);
    progressCFe->setObjectName(QStringLiteral("progressCFe"));
    progressCFe->setRange(0, 100);
    progressCFe->setValue(0);
    corpo->addWidget(redtStatusCFe, 1);
    corpo->addWidget(progressCFe);
    AjustaResolucao(this);
    g_instancia = this;
}

TfrmProgressoNFCe::~TfrmProgressoNFCe()
{
    // A window built later takes the pointer over, so a window clears it only while it is still
    // the one named.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TfrmProgressoNFCe *TfrmProgressoNFCe::Instancia()
{
    return g_instancia;
}

// Returned by reference so that a caller can assign to it; the value is static and holds for all
// windows of this type.
int &TfrmProgressoNFCe::PausaLinhaMs()
{
    static int pausa = 200;
    return pausa;
}

void TfrmProgressoNFCe::Linha(const QString &texto, TCorLinhaFiscal cor)
{
    // The line is inserted as HTML: without the escape, a "<" or "&" in a message would be read as
    // markup.
    const QString escapado = texto.toHtmlEscaped();
    switch (cor) {
    case clfProgresso:
        redtStatusCFe->append(
            QStringLiteral("<span style=\"color:black\">%1</span>").arg(escapado));
        break;
    case clfSucesso:
        redtStatusCFe->append(
            QStringLiteral("<span style=\"color:green; font-weight:bold\">%1</span>")
                .arg(escapado));
        break;
    case clfErro:
        redtStatusCFe->append(
            QStringLiteral("<span style=\"color:red; font-weight:bold\">%1</span>").arg(escapado));
        break;
    }
    // The wait is part of the action's own time: at 200 ms, ten lines add about two seconds.
    Pausa(PausaLinhaMs());
}

void TfrmProgressoNFCe::Progresso(int valor)
{
    progressCFe->setValue(valor);
    // User input is left out so that a key or click cannot start something else in the middle of
    // the action.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmProgressoNFCe::Pausa(int ms)
{
    // The window repaints while the operator reads; keys wait.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Zero or less still gives the one pass of events above, which is what Executa's Pausa(0)
    // relies on.
    if (ms <= 0)
        return;
    const QDeadlineTimer prazo(ms);
    // One pass can end before the time is up, so the loop goes on until the deadline. The
    // remaining time may reach 0 between the test and the call; qMax keeps the limit at 1 ms or
    // more.
    while (!prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents
                                            | QEventLoop::WaitForMoreEvents,
                                        int(qMax<qint64>(1, prazo.remainingTime())));
}

void TfrmProgressoNFCe::Executa()
{
    show();
    raise();
    // Lets the window paint before the first step occupies the thread.
    Pausa(0);
    // Closes the window on every way out, an exception included. The objects declared below are
    // destroyed first, so the window outlives the emission that writes to it.
    const auto fecha = qScopeGuard([this] { close(); });

    TEmissorSAT emissor;
    TEmissaoFiscal emissao(emissor, *this);
    emissao.CorrigeTributacao =
        [this](const TTributacaoProduto &item) -> std::optional<TTributacaoProduto> {
        // The correction opens over this window with its own event loop, where keys and clicks
        // work again. Anything but Accepted gives nullopt, which tells the core that there is no
        // corrected taxation.
        TfrmCorrigiTributacao correcao(item, this);
        if (correcao.exec() != QDialog::Accepted)
            return std::nullopt;
        return correcao.Tributacao();
    };

    // With no sale set, or with an FAcao that matches none of these names, nothing is issued and
    // the window just closes.
    if (FAcao == QLatin1String("ENVIAR")) {
        if (FVenda)
            emissao.EnviarNFCe(*FVenda);
    } else if (FAcao == QLatin1String("REENVIAR")) {
        emissao.ReenviarNFCe(FNumeroVenda);
    } else if (FAcao == QLatin1String("CANCELAR")) {
        emissao.CancelarNFCe(FNumeroVenda, FCodigoAdmin);
    } else if (FAcao == QLatin1String("TESTE_IMPRESSAO")) {
        emissao.TesteFimAFimImpressao();
    }
}

void EmitirCupomFiscal(const TTVenda &venda, QWidget *owner)
{
    TfrmProgressoNFCe janela(owner, QStringLiteral("ENVIAR"));
    // Only the address is kept: the sale must live until Executa returns, which the reference held
    // by the caller covers.
    janela.FVenda = &venda;
    janela.Executa();
}

void ReenviarCupomFiscal(const QString &numeroVenda, QWidget *owner)
{
    TfrmProgressoNFCe janela(owner, QStringLiteral("REENVIAR"));
    janela.FNumeroVenda = numeroVenda;
    janela.Executa();
}

void CancelarCupomFiscal(const QString &numeroVenda, const QString &codigoAdmin, QWidget *owner)
{
    TfrmProgressoNFCe janela(owner, QStringLiteral("CANCELAR"));
    janela.FNumeroVenda = numeroVenda;
    janela.FCodigoAdmin = codigoAdmin;
    janela.Executa();
}

void TesteFimAFimSAT(QWidget *owner)
{
    TfrmProgressoNFCe janela(owner, QStringLiteral("TESTE_IMPRESSAO"));
    janela.Executa();
}
