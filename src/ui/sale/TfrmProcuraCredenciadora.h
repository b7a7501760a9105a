#pragma once
// The card-acquirer lookup: the acquirers of CREDENCIADORA_CARTAO, narrowed by
// what is typed (code or description); F2, F5, Enter or a double click on a row
// hands its code to whoever opened the lookup and closes it; Esc closes.
#include "ui/base/JanelaPesquisa.h"
#include "ui/base/TFormBase.h"

#include <QString>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class TfrmProcuraCredenciadora : public TFormBasePesquisa
{
    Q_OBJECT

public:
    explicit TfrmProcuraCredenciadora(QWidget *parent = nullptr);

    // Where the chosen code goes (the settings window sets it before opening
    // the lookup). Unset, choosing a row only closes the window.
    static std::function<void(const QString &)> &DestinoCodigo();

    // Reloads the rows whose code or description contains the typed text.
    void Pesquisar();
    // The current row's code to DestinoCodigo(), then the window closes. Without
    // a row nothing happens.
    void Selecionar();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdCredenciadora = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TControlesPesquisa m_controles;
};
