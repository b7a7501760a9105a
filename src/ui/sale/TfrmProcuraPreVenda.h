#pragma once
// The pre-sale search of the till's F9: the open pre-sales of today on opening
// (and again every 10 seconds while nothing is typed and no dates are shown),
// or those of the option chosen, by number, customer, date range or employee.
// Finished and cancelled pre-sales are listed in their colours but never
// loaded. Enter or a double click on a row, or "Carregar Pré Venda", loads the
// pre-sale into the till that opened the search and closes it; "Visualizar"
// shows it as text; Esc closes. The rows and the loading are the core's
// (core/sale/PreVenda.h).
#include "core/sale/PreVenda.h"
#include "ui/base/JanelaPesquisa.h"
#include "ui/base/TFormBase.h"

#include <QColor>
#include <vector>

class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QWidget;
class TfrmPDV;
class TModeloPreVendas;

class TfrmProcuraPreVenda : public TFormBasePesquisa
{
    Q_OBJECT

public:
    // Loads into `pdv`, the till that opens the search.
    explicit TfrmProcuraPreVenda(TfrmPDV &pdv, QWidget *parent = nullptr);

    TOpcaoPesquisaPreVenda Opcao() const;
    // Lists the pre-sales of the option chosen, with the text or the dates.
    void Pesquisar();
    // Lists the open pre-sales of today.
    void PesquisaInicial();
    // The timer: the open pre-sales of today again, while the text is empty and
    // the date fields are hidden.
    void tmrAtualizaTimer();
    // Loads the current row's pre-sale into the till and closes the window;
    // nothing without a row or for a finished or cancelled pre-sale. A failure
    // half-way stops the loading without a message and keeps the window open.
    void CarregarPreVenda();
    // The preview of the current row's pre-sale.
    void Visualizar();
    // The current row, or nullptr.
    const TPreVenda *PreVendaAtual() const;

    QLabel *lblTitulo = nullptr;
    QGroupBox *grpOpcoes = nullptr;
    QRadioButton *rbNumeroPreVenda = nullptr;
    QRadioButton *rbCliente = nullptr;
    QRadioButton *rbData = nullptr;
    QRadioButton *rbFuncionario = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QWidget *pnlDatas = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QTableView *grdPreVenda = nullptr;
    QLabel *lblTotalRegistros = nullptr;
    QPushButton *btnCarregar = nullptr;
    QPushButton *btnVisualizar = nullptr;
    QPushButton *btnFechar = nullptr;
    QTimer *tmrAtualiza = nullptr;

    // Colours of the rows of finished and cancelled pre-sales.
    static QColor CorFinalizada();
    static QColor CorCancelada();

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    void MontaTela();
    void OpcaoAlterada();
    void Mostra(std::vector<TPreVenda> preVendas);
    bool FocoNasDatas() const;

    TfrmPDV &m_pdv;
    TControlesPesquisa m_controles;
    TModeloPreVendas *FPreVendas = nullptr;
};
