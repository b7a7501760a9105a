#pragma once
// The customer lookup: the shop's active customers narrowed by name, document or
// code as the operator types, the chosen one's address and credit, and what to
// do with it: attach it to the till's sale (F6, Enter, a double click), edit it
// (F3), register a new one (F4), print the list (F5). The rows, the balance and
// the rules are the core's (core/customers/Clientes.h).
#include "core/customers/Clientes.h"
#include "ui/base/TFormBase.h"

#include <QMap>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;
class TfrmPDV;
class TModeloClientes;
class TModeloZebrado;

class TfrmProcura_Cliente : public TFormBasePesquisa
{
    Q_OBJECT

public:
    // `pdv`: the till the chosen customer goes to; null without one (then
    // choosing only closes the window).
    explicit TfrmProcura_Cliente(TfrmPDV *pdv, QWidget *parent = nullptr);
    ~TfrmProcura_Cliente() override;

    // The window while it exists, else nullptr.
    static TfrmProcura_Cliente *Instancia();

    void ConfiguraTela() override;

    // The search of what is typed, under the chosen filter; the current row
    // stays on the same customer when it is still listed.
    void CarregaConsulta();
    // The customer of the grid's current row, or nullptr.
    const TCliente *ClienteAtual() const;
    TFiltroCliente Filtro() const;

    void btnEditarClick();       // F3
    void btnIncluirClick();      // F4
    void btnImprimirClick();     // F5
    void btnIniciarVendaClick(); // F6, Enter or a double click on a row

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QGroupBox *rgFiltro = nullptr;
    QRadioButton *rbNome = nullptr;
    QRadioButton *rbDocumento = nullptr;
    QRadioButton *rbCodigo = nullptr;
    QTableView *grdClientes = nullptr;
    QGroupBox *grpInformacoes = nullptr;
    QLabel *lblSaldoDisponivel = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnIncluir = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnIniciarVenda = nullptr;
    QPushButton *btnFechar = nullptr;

    // The field of the information panel showing `coluna` (CEP, RUA, NUMERO,
    // EMAIL, UF, CIDADE, BAIRRO, COMPLEMENTO, CREDITO).
    QLineEdit *Informacao(const QString &coluna) const { return m_informacoes.value(coluna); }

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    // The panel and the available balance follow the current row.
    void MostraClienteAtual();
    void Seleciona(const QString &codigo);
    void AbreCadastro(TOperacao operacao);

    TfrmPDV *m_pdv = nullptr;
    TModeloClientes *m_clientes = nullptr;
    QSortFilterProxyModel *m_ordem = nullptr;
    TModeloZebrado *m_zebrado = nullptr;
    QMap<QString, QLineEdit *> m_informacoes;
};
