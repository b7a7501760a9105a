#pragma once
// The printer check window: "Aguarde, verificando impressora ..." while the
// printer configuration is applied and the open windows' printers are asked
// whether they answer.
#include <QDialog>
#include <functional>

class QLabel;
class TImpressao;

class TfrmProgresso : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmProgresso(QWidget *parent = nullptr);

    // The windows that take part in the check, while they exist: the till
    // screen's and the cash-register window's printing objects, and the settings
    // window's printer test. Each window sets its hook when it opens and clears it
    // when it closes.
    static inline std::function<TImpressao *()> ImpressaoPDV;
    static inline std::function<TImpressao *()> ImpressaoCaixa;
    static inline std::function<void()> TesteImpressoraConfiguracao;

    // Shows the window and runs the check; returns when the window closes.
    void Executa();
    // The check itself (what showing the window runs).
    void Verifica();

    QLabel *lblMensagem = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool m_verificado = false;
};
