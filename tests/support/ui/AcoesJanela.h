#pragma once
// Keys, clicks and waits for tests that drive real windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDeadlineTimer>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace acoes {

// A key press and its release, delivered to `alvo` as the platform would.
inline void Tecla(QWidget *alvo, int tecla, const QString &texto = {},
                  Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    const QPointer<QWidget> guarda(alvo);
    QKeyEvent press(QEvent::KeyPress, tecla, modificadores, texto);
    QApplication::sendEvent(alvo, &press);
    if (!guarda) // the key destroyed it
        return;
    QKeyEvent solta(QEvent::KeyRelease, tecla, modificadores, texto);
    QApplication::sendEvent(alvo, &solta);
}

// Where a key typed into `janela` goes first.
inline QWidget *Foco(QWidget *janela)
{
    return janela->focusWidget() ? janela->focusWidget() : janela;
}

// A left click in the middle of `alvo`.
inline void Clique(QWidget *alvo)
{
    const QPointF ponto = QRectF(alvo->rect()).center();
    const QPointF global = alvo->mapToGlobal(ponto);
    QMouseEvent press(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    const QPointer<QWidget> guarda(alvo);
    QApplication::sendEvent(alvo, &press);
    if (!guarda)
        return;
    QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(alvo, &solta);
}

// Runs `acao` on the first modal window of type T that satisfies `serve` once it
// shows. After five seconds without one the test fails and any modal window is
// closed, so a modal call never hangs the test.
template <class T>
void QuandoAbrir(std::function<void(T *)> acao,
                 std::function<bool(T *)> serve = [](T *) { return true; })
{
    auto *relogio = new QTimer;
    const QDeadlineTimer prazo(5000);
    QObject::connect(relogio, &QTimer::timeout, [=] {
        T *janela = qobject_cast<T *>(QApplication::activeModalWidget());
        if (janela && janela->isVisible() && serve(janela)) {
            relogio->stop();
            relogio->deleteLater();
            acao(janela);
            return;
        }
        if (prazo.hasExpired()) {
            relogio->stop();
            relogio->deleteLater();
            ADD_FAILURE() << "a janela esperada não abriu";
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->done(QDialog::Rejected);
        }
    });
    relogio->start(5);
}

// The colour `w` shows at `ponto`, as rendered.
inline QColor CorEm(QWidget *w, QPoint ponto)
{
    return w->grab().toImage().pixelColor(ponto);
}

// Whether `w`, as rendered, shows exactly colour `cor` somewhere.
inline bool MostraCor(QWidget *w, const QColor &cor)
{
    const QImage imagem = w->grab().toImage();
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y).rgb() == cor.rgb())
                return true;
    return false;
}

// Lets queued events run until `condicao` holds or a second passes.
inline bool Espera(const std::function<bool()> &condicao, int ms = 1000)
{
    const QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace acoes
