#pragma once
// The cash-movement window: opens the cash register for the day, shows the cash
// flow of a period and operator with its totals, lists the sales, instalment
// receipts, quote log and products sold of that period, prints the closing
// report and the products sold, deletes supply and withdrawal rows and opens the
// supply and withdrawal window. What it records and prints goes through the core
// (core/cash/MovimentoCaixa.h); the window reads its fields and shows the outcome.
#include "core/cash/MovimentoCaixa.h"
#include "ui/base/TFormBase.h"
#include "core/cash/TotalizadoresCaixa.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QString>
#include <functional>

class QAbstractItemModel;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QIdentityProxyModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlQueryModel;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QWidget;
class TImpressao;

class TfrmFechamento_Caixa : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmFechamento_Caixa(QWidget *parent = nullptr);
    ~TfrmFechamento_Caixa() override;

    // Opens today's cash register with the float, password and observation typed.
    void btnAbrirCaixaClick();
    // F1: the same opening as the button.
    void actAbrirCaixaExecute();
    // The closing report of the period on the tag or the report road.
    void btnTotalizadoresClick();
    // The products-sold report's preview.
    void btnRegistrosClick();
    // The supply and withdrawal window.
    void sSpeedButton2Click();
    // Deletes the selected supply or withdrawal.
    void actExcluirEntradaSaidaExecute();

    // Reconnects the second connection and reloads the active page.
    void CarregaConsulta();
    // "ABERTO" with the panels enabled and the data loaded, or "FECHADO" with
    // both panels disabled.
    void StatusControles(bool Ativo);

    // The filter of the period and operator as chosen.
    TFiltroCaixa Filtro() const;
    // The figures on the cash-flow page (all 0 before a load).
    const TTotaisCaixa &Totais() const { return FTotais; }

    // What runs once this window opened the register: the main menu frees its
    // till action there. Unset: nothing.
    std::function<void()> AoAbrirCaixa;

    // Printer only: what the printer check window asks while this window is open
    // (made when the printer is on as the window opens, or at the first print).
    TImpressao *FImpressao = nullptr;
    double FTotalSuprimentoDinheiro = 0;
    double FTotalSuprimentoCheque = 0;
    double FTotalVendasCanceladas = 0;
    // The opening kept by the last check of today's register.
    TAberturaCaixa FAberturaCaixa;

    QAction *actAbrirCaixa = nullptr;
    QAction *actExcluirEntradaSaida = nullptr;

    // Opening.
    QGroupBox *grpAbertura = nullptr;
    QLineEdit *edtValorAbertura = nullptr;
    QLineEdit *edtSenha = nullptr;
    QPlainTextEdit *mmoObservacao = nullptr;
    QCheckBox *ckbImprimir = nullptr;
    QPushButton *btnAbrirCaixa = nullptr;

    // Status.
    QLabel *lblStatus = nullptr;
    QLabel *lblDataHoraAbertura = nullptr;

    // Movements: filter and pages.
    QWidget *pnlMovimentos = nullptr;
    QDateEdit *dtpFechamentoInicial = nullptr;
    QDateEdit *dtpFechamentoFinal = nullptr;
    QComboBox *cmbOperador = nullptr;
    QTabWidget *pgcMovimentacao = nullptr;
    QWidget *tsFluxoCaixa = nullptr;
    QWidget *tsVendasDetalhadas = nullptr;
    QWidget *tsRecebimentos = nullptr;
    QWidget *tsLogOrcamentos = nullptr;
    QWidget *tsProdutosVendidos = nullptr;

    QTableView *grdCaixa = nullptr;
    QTableView *grdTotalizadores = nullptr;
    QTableView *grdVendas = nullptr;
    QTableView *grdItensVenda = nullptr;
    QTableView *grdPagamentosVenda = nullptr;
    QTableView *grdParcelas = nullptr;
    QTableView *grdPagamentosParcela = nullptr;
    QTableView *grdRecebimentosTipo = nullptr;
    QTableView *grdLogOrcamentos = nullptr;
    QTableView *grdProdutos = nullptr;

    // Totals.
    QWidget *pnlTotais = nullptr;
    QLineEdit *edtSaldoInicial = nullptr;
    QLineEdit *edtTotalVendas = nullptr;
    QLineEdit *edtTotalRecebimentos = nullptr;
    QLineEdit *edtTotalSuprimentos = nullptr;
    QLineEdit *edtTotalEntradas = nullptr;
    QLineEdit *edtRetiradaDinheiro = nullptr;
    QLineEdit *edtRetiradaCheque = nullptr;
    QLineEdit *edtTotalEstorno = nullptr;
    QLineEdit *edtTotalRetiradas = nullptr;
    QLineEdit *edtSaldoFinal = nullptr;
    QLineEdit *edtTotalDinheiro = nullptr;
    QLineEdit *edtTotalSAT = nullptr;

    QPushButton *btnTotalizadores = nullptr;
    QPushButton *btnRegistros = nullptr;
    QPushButton *sSpeedButton2 = nullptr;
    QPushButton *btnExcluirEntradaSaida = nullptr;

    // The datasets behind the grids.
    QSqlQueryModel *cdsCaixa = nullptr;
    QStandardItemModel *cdsTotalizadores = nullptr;
    QStandardItemModel *cdsRecebimentosTipo = nullptr;
    QSqlQueryModel *cdsVendas = nullptr;
    QSqlQueryModel *cdsItensVenda = nullptr;
    QSqlQueryModel *cdsPagamentosVenda = nullptr;
    QSqlQueryModel *cdsParcelas = nullptr;
    QSqlQueryModel *cdsPagamentosParcela = nullptr;
    QSqlQueryModel *cdsLogOrcamentos = nullptr;
    QSqlQueryModel *cdsProdutos = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    QWidget *CriaPaginaFluxo();
    QWidget *CriaPaginaVendas();
    QWidget *CriaPaginaRecebimentos();
    QWidget *CriaPaginaLog();
    QWidget *CriaPaginaProdutos();
    QTableView *NovaGrade(const char *nome, QAbstractItemModel *modelo);
    QLineEdit *NovoTotal(const char *nome);

    void CarregaOperadores();
    void CarregaFluxoCaixa();
    void CarregaPagina(QWidget *pagina);
    void CarregaDetalhesVenda();
    void CarregaPagamentosParcela();
    void MostraTotais();
    void LimpaModelos();
    void AjustaColunas();
    // The supervisor's authorisation when GERAL/SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA
    // is on; true when there is nothing to ask.
    bool AutorizaSuprimentoSangria();
    // The printer check window, shown before a paper on the receipt printer.
    void VerificaImpressora();

    TTotaisCaixa FTotais;
    bool FCarregando = false;
};
