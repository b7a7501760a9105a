#pragma once
// One running copy of the till per user.
//
// The first copy takes a lock file in the user's runtime folder and listens on
// a local socket. A later copy finds the lock held, asks the first copy through
// the socket to come to the front, and ends. The lock of a copy that crashed is
// recognised as stale (its process is gone) and taken over.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class TInstanciaUnica : public QObject
{
    Q_OBJECT
public:
    // `nome` names the lock file ("<nome>.lock") and the socket ("<nome>-<user>").
    explicit TInstanciaUnica(const QString &nome = QStringLiteral("PDV"),
                             QObject *parent = nullptr);
    ~TInstanciaUnica() override;

    // Takes the lock. True when this is the only running copy; it then listens
    // for the requests of later copies until destroyed. False when another copy
    // holds the lock.
    bool Adquirir();
    bool Adquirida() const;

    // From a later copy: asks the running copy to come to the front. False when
    // no copy answered within `esperaMs`.
    bool PedirParaVirAFrente(int esperaMs = 3000);

    QString ArquivoTrava() const;
    QString NomeServidor() const;

    // The default answer to a request: restores, raises and activates the
    // modal window, else the active window, else the first visible top-level one.
    static void TrazerJanelaParaFrente();

signals:
    // A later copy asked this one to come to the front. The default answer
    // (TrazerJanelaParaFrente) is connected at Adquirir; the main window may
    // connect its own as well.
    void PedidoParaVirAFrente();

private:
    void NovaConexao();

    QString m_nome;
    std::unique_ptr<QLockFile> m_trava;
    std::unique_ptr<QLocalServer> m_servidor;
};

// The folder of the lock file: the user's runtime folder, or the temporary
// folder when the system has none.
QString PastaTravaInstancia();
// The current user's login name.
QString NomeUsuarioSistema();
