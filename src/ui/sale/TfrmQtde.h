#pragma once
// The quantity dialog: opened by the product lookup once it has prepared the
// session's next line (TSessaoVenda::PrepararLinha), it takes the quantity typed
// or read from the scale (F8) and the line joins the sale.
#include "ui/base/TFormBase.h"

class TSessaoVenda;
#include <functional>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolButton;

class TfrmQtde : public TFormBase
{
    Q_OBJECT

public:
    TfrmQtde(TSessaoVenda &sessao, QWidget *parent = nullptr);
    ~TfrmQtde() override;

    // The open quantity dialog, or nullptr; the scale's weight goes there.
    static TfrmQtde *Instancia();

    // Whether the sale search window is open (unset: it is not). While it is, a
    // quantity only closes this dialog.
    static inline std::function<bool()> PesquisaVendasAberta;
    // Closes the product lookup that opened this dialog (unset: nothing).
    static inline std::function<void()> FecharProcuraProduto;

    // With `qtde` > 0: the prepared line gets the quantity and its total and
    // joins the sale. Anything else does nothing.
    void CarregaValores(double qtde);
    // F8: one reading of the scale when the till reads it on request.
    void CapturaPeso();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtQtde = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    void done(int resultado) override;

private:
    void Confirma();

    TSessaoVenda &m_sessao;
};
