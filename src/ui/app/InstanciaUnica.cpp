/*
 * Keeps the program to one running copy and lets a later copy call the first to the front. The
 * lock file alone decides who is first; the local socket only carries the request. A caller tries
 * Adquirir, and on false may use PedirParaVirAFrente on the same object. In the first copy the
 * request passes through NovaConexao to the PedidoParaVirAFrente signal, and from there to the
 * window.
 */
#include "ui/app/InstanciaUnica.h"

#include <QApplication>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// The line break is part of each message: both sides wait with canReadLine, and readLine keeps the
// "\n" in the text that is compared.
const QByteArray kPedidoFrente = "FRENTE\n";
const QByteArray kResposta = "OK\n";

} // namespace

QString PastaTravaInstancia()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Qt may name a runtime folder that does not exist, and the lock file could not be created
    // there.
    if (!pasta.isEmpty() && QDir(pasta).exists())
        return pasta;
    return QDir::tempPath();
}

QString NomeUsuarioSistema()
{
#ifdef Q_OS_UNIX
    // Uses the effective user. When the system has no name for it, the number stands in: user 1000
    // gives the socket name "PDV-1000".
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

TInstanciaUnica::TInstanciaUnica(const QString &nome, QObject *parent)
    : QObject(parent), m_nome(nome)
{
}

TInstanciaUnica::~TInstanciaUnica()
{
    // The socket closes while the lock is still held, so no new copy can be listening on the same
    // name yet.
    if (m_servidor)
        m_servidor->close();
    if (m_trava)
        m_trava->unlock();
}

QString TInstanciaUnica::ArquivoTrava() const
{
    return QDir(PastaTravaInstancia()).filePath(m_nome + QStringLiteral(".lock"));
}

QString TInstanciaUnica::NomeServidor() const
{
    return m_nome + QLatin1Char('-') + NomeUsuarioSistema();
}

bool TInstanciaUnica::Adquirida() const
{
    return m_trava && m_trava->isLocked();
}

bool TInstanciaUnica::Adquirir()
{
    // A repeated call stops here, so it neither replaces the held lock nor connects the signal
    // twice.
    if (Adquirida())
        return true;
    m_trava = std::make_unique<QLockFile>(ArquivoTrava());
    // The lock is held for the whole run: only a dead holder makes it stale,
    // never its age (where the file system has no native locks, QLockFile
    // would otherwise take a lock older than 30 s from a running copy).
    m_trava->setStaleLockTime(0);
    if (!m_trava->tryLock(0)) {
        m_trava.reset();
        return false;
    }

    m_servidor = std::make_unique<QLocalServer>();
    // Limits the socket to the current user; it must be set before listen to take effect.
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket file left behind is a crashed copy's.
    QLocalServer::removeServer(NomeServidor());
    if (m_servidor->listen(NomeServidor())) {
        connect(m_servidor.get(), &QLocalServer::newConnection, this,
                &TInstanciaUnica::NovaConexao);
    } else {
        // Later copies still end; only the call to the front is lost.
        qWarning("PDV: não foi possível escutar em %s: %s", qPrintable(NomeServidor()),
                 qPrintable(m_servidor->errorString()));
    }
    connect(this, &TInstanciaUnica::PedidoParaVirAFrente, this,
            &TInstanciaUnica::TrazerJanelaParaFrente);
    return true;
}

void TInstanciaUnica::NovaConexao()
{
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // each time.
    while (QLocalSocket *socket = m_servidor->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // An incomplete line stays in the buffer until the next readyRead; complete lines
            // other than the request are read and ignored.
            while (socket->canReadLine()) {
                if (socket->readLine() == kPedidoFrente) {
                    socket->write(kResposta);
                    // The answer is pushed out before the signal is emitted, so the waiting copy
                    // does not depend on how long the window work takes.
                    socket->flush();
                    emit PedidoParaVirAFrente();
                }
            }
        });
    }
}

// Uses blocking waits, so it works before the event loop runs. The limit applies to each wait
// separately: with 3000 ms, connecting, writing and one read can take up to 9 s together.
bool TInstanciaUnica::PedirParaVirAFrente(int esperaMs)
{
    QLocalSocket socket;
    socket.connectToServer(NomeServidor());
    if (!socket.waitForConnected(esperaMs))
        return false;
    socket.write(kPedidoFrente);
    if (!socket.waitForBytesWritten(esperaMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(esperaMs))
            return false;
    }
    const bool atendido = socket.readLine() == kResposta;
    socket.disconnectFromServer();
    return atendido;
}

void TInstanciaUnica::TrazerJanelaParaFrente()
{
    // Without a QApplication there are no widgets to look for.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QWidget *janela = QApplication::activeModalWidget();
    if (!janela)
        janela = QApplication::activeWindow();
    if (!janela) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Popups and tooltips are top-level widgets too, but they are not windows the operator
            // can return to.
            if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup ||
                                                     w->windowType() == Qt::ToolTip)) {
                janela = w;
                break;
            }
        }
    }
    if (!janela)
        return;
    // Only the minimized flag is removed, so a window that was maximized before it was minimized
    // comes back maximized.
    janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    janela->show();
    janela->raise();
    janela->activateWindow();
}
