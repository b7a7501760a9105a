#pragma once
// The issuing window: one fiscal action (issue the sale's document, send a
// stored sale's document again, cancel a stored sale, the device's end-to-end
// test), its steps in a coloured status list and a progress bar. The window
// runs the action when it is first shown and closes itself when it ends; the
// steps are the core's (EmissaoFiscal.h).
#include "core/fiscal/EmissaoFiscal.h"
#include "ui/base/TFormBase.h"

#include <QString>

class QProgressBar;
class QTextEdit;
class TTVenda;

class TfrmProgressoNFCe : public TFormBase, private TPainelEmissaoFiscal
{
    Q_OBJECT

public:
    // `acao`: "ENVIAR", "REENVIAR", "CANCELAR" or "TESTE_IMPRESSAO".
    TfrmProgressoNFCe(QWidget *owner, const QString &acao);
    ~TfrmProgressoNFCe() override;

    // The window while it exists, else nullptr.
    static TfrmProgressoNFCe *Instancia();
    // The pause after each line, in milliseconds (about 200; tests use 0).
    static int &PausaLinhaMs();

    // Shows the window, runs the action to its end and closes it. Errors the
    // action raises (a cancellation the device cannot take, a re-send the device
    // fails) reach the caller once the window is closed.
    void Executa();

    QString FAcao;
    // "ENVIAR": the sale just stored, its lines in the data module's item view.
    const TTVenda *FVenda = nullptr;
    // "REENVIAR" and "CANCELAR": the stored sale; "CANCELAR": its supervisor.
    QString FNumeroVenda;
    QString FCodigoAdmin;

    QTextEdit *redtStatusCFe = nullptr;
    QProgressBar *progressCFe = nullptr;

private:
    void Linha(const QString &texto, TCorLinhaFiscal cor) override;
    void Progresso(int valor) override;
    void Pausa(int ms) override;
};

// Shortcuts for the callers: each creates the window for one action and runs it.
void EmitirCupomFiscal(const TTVenda &venda, QWidget *owner);
void ReenviarCupomFiscal(const QString &numeroVenda, QWidget *owner);
void CancelarCupomFiscal(const QString &numeroVenda, const QString &codigoAdmin, QWidget *owner);
void TesteFimAFimSAT(QWidget *owner);
