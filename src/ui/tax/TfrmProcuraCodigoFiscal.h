#pragma once
// The three searches of the tax-correction window: CFOP, NCM and CEST. Each
// opens on every row of its table, narrows the rows as the text changes, and
// closes with OK on "Selecionar (F5)", F5 or a double click on a row; Esc or
// "Fechar (ESC)" closes with cancel. After OK the caller reads CodigoEscolhido()
// and, whatever the result, ends the search (EncerraPesquisaCodigoFiscal).
#include "core/tax/CodigosFiscais.h"
#include "ui/base/JanelaPesquisa.h"
#include "ui/base/TFormBase.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TModeloZebrado;

class TfrmProcuraCodigoFiscal : public TFormBasePesquisa
{
    Q_OBJECT

public:
    TTabelaFiscal Tabela() const { return m_tabela; }
    // The chosen row's code (CODIGO; for the CEST search, CEST); empty without a row.
    QString CodigoEscolhido() const;

    void Pesquisar();
    // OK with the current row; nothing without one.
    void Selecionar();

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *grdCodigos = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    struct TDesenho
    {
        TTabelaFiscal Tabela;
        QString Nome;   // the window's object name
        QString Titulo; // caption
        QString Cabecalho;
        QString Dica;
        bool Maiusculas; // the search text is typed in capitals
    };
    TfrmProcuraCodigoFiscal(const TDesenho &desenho, QWidget *parent);
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TTabelaFiscal m_tabela;
    TControlesPesquisa m_controles;
    TModeloZebrado *m_zebrado = nullptr;
    void AjustaColunas();
};

class TfrmProcuraCFOP : public TfrmProcuraCodigoFiscal
{
    Q_OBJECT
public:
    explicit TfrmProcuraCFOP(QWidget *parent = nullptr);
};

class TfrmProcurarNCM : public TfrmProcuraCodigoFiscal
{
    Q_OBJECT
public:
    explicit TfrmProcurarNCM(QWidget *parent = nullptr);
};

class TfrmProcuraCEST : public TfrmProcuraCodigoFiscal
{
    Q_OBJECT
public:
    explicit TfrmProcuraCEST(QWidget *parent = nullptr);
};
