#pragma once
// The splash window: shown while the start-up checks run (TSequenciaInicio).
#include "core/program/SequenciaInicio.h"

#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;

class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // Shows the window centred on the screen and runs the checks on it. True
    // when the program may go on; false when it must end.
    bool Executa();

    // Passed on to the sequence: the tax component TabelaIBPT.csv is loaded into.
    TTabelaIBPTax *TabelaIBPTax = nullptr;
    // The waits of the sequence; by default real waits that keep the window painting.
    std::function<void(int ms)> Espera;

    QLabel *lblTitulo;
    QLabel *lblSistema;
    QLabel *lblVersao;
    QLabel *lblAtualizacao;
    QLabel *lblSuporte;
    QProgressBar *pbStatus;
    QLabel *lblStatus;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_executando = false;
    void MostraStatus(const QString &texto, const QColor &cor);
    void Centraliza();
};

// Waits `ms` milliseconds while the application goes on handling its events.
void AguardaProcessandoEventos(int ms);
