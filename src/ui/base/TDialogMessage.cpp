/*
 * Shows a wait band over the active window and blocks input until it is closed. The first
 * ShowWaitMessage builds the window, freezes the owner, installs an application-wide event filter,
 * disables the other windows and sets the busy cursor; later calls only change the text.
 * CloseWaitMessage undoes this in a fixed order, and flags record which steps were taken so that
 * only those are undone. The work ends early if a modal window opens, because the filter would
 * otherwise swallow its keys and clicks too.
 */
#include "ui/base/TDialogMessage.h"

#include "devices/base/Erro.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Name of the dynamic property that marks a wait window, so it can be told apart from the other
// top-level windows.
const char *const MarcaEspera = "pdvJanelaEspera";

// Lists the keyboard, mouse, touch and tablet events to be dropped. Paint and show events are not
// among them, so the band can still be drawn while input is blocked.
bool EventoDeEntrada(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

bool TemTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

// Default construction ends in the exception; GetInstance() gets past it through the constructor
// that takes the private TCriacao tag.
TDialogMessage::TDialogMessage()
{
    throw EErro(QStringLiteral(
        "O método \"Create\" da classe não pode ser usado, utilize \"GetInstance\"."));
}

TDialogMessage::TDialogMessage(TCriacao) {}

TDialogMessage::~TDialogMessage()
{
    // The instance outlives the application object; without it there is nothing
    // left to restore.
    if (!TemTela())
        return;
    if (FFiltro)
        qApp->removeEventFilter(this);
    delete FForm.data();
    if (FCursor)
        QApplication::restoreOverrideCursor();
}

TDialogMessage &TDialogMessage::GetInstance()
{
    // Created on the first call and destroyed at program exit, which is why the destructor has to
    // check that the application still exists.
    static TDialogMessage instancia{TCriacao{}};
    return instancia;
}

bool TDialogMessage::EJanelaEspera(const QWidget *janela)
{
    return janela && janela->property(MarcaEspera).toBool();
}

QString TDialogMessage::Mensagem() const
{
    // FMensagem is a plain pointer to a child of FForm, so FForm is tested first: it turns null by
    // itself if the window is destroyed along with its owner.
    return FForm && FMensagem ? FMensagem->text() : QString();
}

void TDialogMessage::CriaJanela()
{
    QWidget *ativa = QApplication::activeWindow();
    // A wait window is not accepted as owner. With no other active window the band stands alone.
    FOwner = ativa && !EJanelaEspera(ativa) ? ativa : nullptr;
    if (FOwner) {
        // Remembered before the windows are disabled, because a disabled control loses the focus.
        FFocoDono = FOwner->focusWidget();
        // The owner stops repainting during the wait; FDonoCongelado tells RestauraDono to switch
        // painting on again.
        FOwner->setUpdatesEnabled(false);
        FDonoCongelado = true;
    }

    auto *janela = new QWidget(FOwner, Qt::Window | Qt::FramelessWindowHint);
    janela->setObjectName(QStringLiteral("DialogMessage"));
    janela->setProperty(MarcaEspera, true);
    janela->setWindowTitle(QGuiApplication::applicationDisplayName());
    janela->setAttribute(Qt::WA_TranslucentBackground);
    janela->setWindowOpacity(240.0 / 255.0);

    QRect area;
    if (FOwner) {
        area = FOwner->geometry();
    } else {
        // Without an owner the area is 450 x 120, centred on the primary screen.
        area = QRect(0, 0, LarguraSemDono, AlturaSemDono);
        if (const QScreen *tela = QGuiApplication::primaryScreen())
            area.moveCenter(tela->availableGeometry().center());
    }
    janela->setGeometry(area);

    auto *faixa = new QFrame(janela);
    faixa->setObjectName(QStringLiteral("pnlFaixa"));
    // Centres the band vertically: over an owner 600 high it starts at (600 - 120) / 2 = 240.
    // Without an owner the area is 120 high, so it starts at 0 and fills the window.
    faixa->setGeometry(0, (area.height() - AlturaFaixa) / 2, area.width(), AlturaFaixa);
    faixa->setStyleSheet(QStringLiteral("QFrame#pnlFaixa { background-color: rgb(0, 64, 128); "
                                        "border: %1; }")
                             .arg(FOwner ? QStringLiteral("none")
                                         : QStringLiteral("1px solid rgb(0, 32, 64)")));
    auto *linhas = new QVBoxLayout(faixa);
    linhas->setContentsMargins(12, 8, 12, 8);
    linhas->setSpacing(2);

    auto *aguarde = new QLabel(QStringLiteral("Aguarde"), faixa);
    aguarde->setObjectName(QStringLiteral("lblAguarde"));
    QFont fonteAguarde(QStringLiteral("Arial"));
    fonteAguarde.setPointSize(18);
    fonteAguarde.setBold(true);
    aguarde->setFont(fonteAguarde);
    aguarde->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    aguarde->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    linhas->addWidget(aguarde);

    FMensagem = new QLabel(faixa);
    FMensagem->setObjectName(QStringLiteral("lblMensagem"));
    QFont fonteMensagem(QStringLiteral("Arial"));
    fonteMensagem.setPointSize(12);
    fonteMensagem.setBold(true);
    FMensagem->setFont(fonteMensagem);
    FMensagem->setAlignment(Qt::AlignCenter);
    FMensagem->setWordWrap(true);
    FMensagem->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    linhas->addWidget(FMensagem, 1);

    // Only the band shows, with or without a compositor.
    janela->setMask(QRegion(faixa->geometry()));
    // Set before the filter goes in, since the filter tests FForm to know whether a wait is
    // showing.
    FForm = janela;

    // Keys and clicks are thrown away from now until the close.
    qApp->installEventFilter(this);
    FFiltro = true;

    // Only windows that are visible and enabled now are disabled and recorded, so one that was
    // already disabled before the wait stays that way after it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == janela || EJanelaEspera(w) || !w->isVisible() || !w->isEnabled()
            || w->windowType() == Qt::Desktop)
            continue;
        w->setEnabled(false);
        FJanelasDesabilitadas.append(w);
    }
    janela->show();
    janela->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FCursor = true;
}

void TDialogMessage::ShowWaitMessage(const QString &AMessage)
{
    // Calls made while the window is closing are ignored; the event pass in CloseWaitMessage can
    // run code that asks for a new wait.
    if (!TemTela() || FFechando)
        return;
    if (!FForm)
        CriaJanela();
    // A blank message falls back to the standard text, so "   " shows "Processando ...".
    const QString texto = AMessage.trimmed();
    FMensagem->setText(texto.isEmpty() ? QStringLiteral("Processando ...") : texto);
    // Lets the band be painted before the caller starts work that keeps the event loop from
    // running.
    QCoreApplication::processEvents();
}

void TDialogMessage::CloseWaitMessage()
{
    // FForm alone is not enough here: it may have died with its owner while the filter and the
    // cursor still have to be undone.
    if (FFechando || (!FForm && !FFiltro && !FCursor && !FOwner))
        return;
    // Keeps the event pass below from starting a second close or a new wait halfway through this
    // one.
    FFechando = true;
    try {
        // The windows are enabled before the wait window goes, so that an enabled one is there to
        // become active. Those destroyed meanwhile read as null and are skipped.
        for (const QPointer<QWidget> &janela : std::as_const(FJanelasDesabilitadas))
            if (janela)
                janela->setEnabled(true);
        FJanelasDesabilitadas.clear();

        // The label dies with the window, so its pointer is dropped first.
        FMensagem = nullptr;
        delete FForm.data();

        // What was typed or clicked during the wait and is still queued reaches the
        // filter, which throws it away. Timers wait for the next loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers
                                        | QEventLoop::X11ExcludeTimers);
    } catch (...) {
    }
    // Has to follow the event pass, because it removes the filter that discards the queued input.
    // It stands outside the try block so that filter, cursor and owner are restored after an
    // exception too.
    RestauraDono();
    FFechando = false;
}

void TDialogMessage::RestauraDono()
{
    FJanelasDesabilitadas.clear();
    if (FFiltro) {
        qApp->removeEventFilter(this);
        FFiltro = false;
    }
    try {
        if (FOwner) {
            if (FDonoCongelado) {
                FOwner->setUpdatesEnabled(true);
                FOwner->update();
            }
            FOwner->activateWindow();
            // The focus goes back to the earlier control only if it still exists and still belongs
            // to the owner; otherwise the owner itself takes it.
            if (FFocoDono && FFocoDono->window() == FOwner)
                FFocoDono->setFocus(Qt::OtherFocusReason);
            else
                FOwner->setFocus(Qt::OtherFocusReason);
        }
    } catch (...) {
    }
    // Override cursors form a stack, so each set needs exactly one restore; the flag keeps the
    // count even.
    if (FCursor) {
        QApplication::restoreOverrideCursor();
        FCursor = false;
    }
    FOwner = nullptr;
    FFocoDono = nullptr;
    FDonoCongelado = false;
}

// Returning true stops an event before its receiver sees it. Installed on the application, this
// covers the objects of every window, not just the owner's.
bool TDialogMessage::eventFilter(QObject *objeto, QEvent *evento)
{
    if (EventoDeEntrada(evento->type()))
        return true;
    if (evento->type() == QEvent::Show && !FFechando && FForm) {
        // A modal window opening anywhere closes the wait window first.
        auto *janela = qobject_cast<QWidget *>(objeto);
        // The close removes the input filter and enables the windows again, so the modal window
        // can be used as it appears.
        if (janela && janela->isWindow() && janela->isModal() && !EJanelaEspera(janela))
            CloseWaitMessage();
    }
    return QObject::eventFilter(objeto, evento);
}
