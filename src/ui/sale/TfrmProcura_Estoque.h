#pragma once
// The product lookup: the stock rows of active products found by description,
// product code or barcode as the operator types, with the zero-balance and
// service filters, a row limit, the rows in colour, the stock report (F5) and,
// opened for a till, the pick that hands a row to the quantity dialog (Enter or
// a double click) and the price edit of the picked row (F1, where allowed).
#include "core/sale/PesquisaEstoque.h"
#include "ui/base/TFormBase.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class TModeloEstoque;
class TfrmPDV;

class TfrmProcura_Estoque : public TFormBase
{
    Q_OBJECT

public:
    // `pdv`: the till the picked product goes to; null when opened without one
    // (from the main menu), and then nothing is picked.
    explicit TfrmProcura_Estoque(TfrmPDV *pdv, QWidget *parent = nullptr);
    ~TfrmProcura_Estoque() override;

    // Text placed by the opener (the letter typed at the till); it becomes the
    // search text when the window shows.
    QString FTextoDigitado;

    // The search with what the window holds (CarregaConsulta).
    void CarregaConsulta();
    // The current row into the till's sale through the quantity dialog
    // (CarregaItensVenda); nothing without a till or without rows.
    void CarregaItensVenda();
    // F5: the stock report in preview.
    void ImprimirRelatorio();
    // F1: the sale price of the current row becomes editable, where allowed.
    void EditarValorProduto();

    void ConfiguraTela() override;
    TFiltroPesquisaEstoque Filtro() const;
    // The row under the grid's cursor, or nullptr.
    const TLinhaEstoque *LinhaAtual() const;
    TModeloEstoque *Modelo() const { return m_modelo; }

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QRadioButton *rbDescricao = nullptr;
    QRadioButton *rbCodProduto = nullptr;
    QRadioButton *rbCodBarras = nullptr;
    QCheckBox *chkSaldoZero = nullptr;
    QCheckBox *chkServicos = nullptr;
    QSpinBox *edtLimite = nullptr;
    QLabel *lblTotalCadastrado = nullptr;
    QLabel *lblTotalEncontrado = nullptr;
    QTableView *grdEstoque = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool event(QEvent *evento) override;
    void done(int resultado) override;

private:
    void MontaTela();
    bool EdicaoValorPermitida() const;
    void Erro(const QString &titulo, const std::exception &e);
    void CursorNoFim();

    TfrmPDV *m_pdv;
    TModeloEstoque *m_modelo = nullptr;
    QSortFilterProxyModel *m_ordem = nullptr;
    bool m_cursorNoFim = false;
};
