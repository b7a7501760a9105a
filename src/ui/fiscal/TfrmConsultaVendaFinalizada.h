#pragma once
// The finished-sale console: the stored sales of a day, or those whose number
// starts with what is typed, with their fiscal-document state, lines and
// payments, and the after-sale actions (print the extrato again, show it as a
// report, cancel, send the document of a sale that has none, print the plain
// receipt again, mail the CF-e to the customer). The rows and the rules are the
// core's (core/fiscal/VendasFinalizadas.h, AcoesVendaFinalizada.h).
#include "ui/base/TFormBase.h"

#include <QString>
#include <vector>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TModeloItensVendaFinalizada;
class TModeloPagamentosVendaFinalizada;
class TModeloVendasFinalizadas;
struct TVendaFinalizada;
enum class TAcaoVendaFinalizada;

class TfrmConsultaVendaFinalizada : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmConsultaVendaFinalizada(QWidget *parent = nullptr);
    ~TfrmConsultaVendaFinalizada() override;

    // The window while it exists, else nullptr.
    static TfrmConsultaVendaFinalizada *Instancia();

    // The sales of the date chosen (on opening and on every date change).
    void ListaDia();
    // What is typed in "Nº da Venda:": empty lists the day again. It runs once
    // the typing pauses (tmrPesquisa), or at once on Enter in the field.
    void PesquisaNumero();
    // The row chosen in the sales grid: its details, lines and payments.
    void SelecionaVenda(int linha);
    // The row chosen, or nullptr.
    const TVendaFinalizada *VendaSelecionada() const;

    void btnImprimirSATClick();   // F2
    void btnGerarPDFClick();      // F3
    void btnCancelarCupomClick(); // F4
    void btnEnviarCupomClick();
    void btnImprimirCupomClick();
    void btnEmailClick();

    // The customer document last confirmed for a re-send.
    QString DocumentoCliente;

    QDateEdit *dtpData = nullptr;
    QLineEdit *edtNumeroVenda = nullptr;
    QLabel *lblQuantidade = nullptr;
    QTableView *grdVendas = nullptr;
    QGroupBox *grpDetalhes = nullptr;
    QTableView *grdItens = nullptr;
    QTableView *grdPagamentos = nullptr;
    QPushButton *btnImprimirSAT = nullptr;
    QPushButton *btnGerarPDF = nullptr;
    QPushButton *btnCancelarCupom = nullptr;
    QPushButton *btnEnviarCupom = nullptr;
    QPushButton *btnImprimirCupom = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnFechar = nullptr;
    QTimer *tmrPesquisa = nullptr;

    // The details group's values, by their column name (N_PRE_VENDA, CHAVE, ...).
    QLineEdit *Detalhe(const QString &coluna) const;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    void MontaTela();
    QPushButton *NovoBotao(const QString &nome, const QString &texto, const QString &dica,
                           void (TfrmConsultaVendaFinalizada::*acao)());
    // Lists `vendas` (the count, the first row chosen).
    void Mostra(const std::vector<TVendaFinalizada> &vendas);
    void MostraDetalhes(const TVendaFinalizada *venda);
    // Makes row `linha` the grid's current one, which loads its details.
    void EscolheLinha(int linha);
    // Lists again what is on screen (the day or the number typed) and chooses
    // sale `numeroVenda` again when it is still there.
    void Atualiza(const QString &numeroVenda);
    void ErroCarregar(const std::exception &e);
    // The refusal of `acao` for the row chosen, shown; true when refused.
    bool Recusa(TAcaoVendaFinalizada acao, const TVendaFinalizada *venda);

    TModeloVendasFinalizadas *FVendas = nullptr;
    TModeloItensVendaFinalizada *FItens = nullptr;
    TModeloPagamentosVendaFinalizada *FPagamentos = nullptr;
};

// Opens the console modally over `owner`.
void AbrirConsultaVendaFinalizada(QWidget *owner);
