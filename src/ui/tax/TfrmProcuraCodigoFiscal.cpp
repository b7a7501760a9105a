/*
 * Runs one search window over the fiscal table given by m_tabela; the derived classes at the end
 * only supply the table and texts. Text changes lead to Pesquisar, which queries, sets the columns
 * up again and selects the first row. The rows live in the object CadeiaFiscal returns for the
 * table, not in the window: the grid shows its model through a TModeloZebrado, and CodigoEscolhido
 * reads the code from it by row number. The code must therefore be read before that table is
 * searched again.
 */
#include "ui/tax/TfrmProcuraCodigoFiscal.h"

#include "core/base/Mensagens.h"
#include "core/data/CadeiaDados.h"
#include "devices/base/Erro.h"
#include "ui/base/JanelaPesquisa.h"
#include "ui/base/ModeloZebrado.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TfrmProcuraCodigoFiscal::TfrmProcuraCodigoFiscal(const TDesenho &desenho, QWidget *parent)
    : TFormBasePesquisa(parent),
      m_tabela(desenho.Tabela)
{
    setObjectName(desenho.Nome);
    setWindowTitle(desenho.Titulo);
    resize(760, 500);
    // Has to precede the connections and the first search, which use these widgets. The public
    // pointers are copies of the ones in m_controles, which is kept whole for SetasPercorremGrade.
    m_controles =
        MontaJanelaPesquisa(this, desenho.Cabecalho, desenho.Dica, QStringLiteral("grdCodigos"));
    lblTitulo = m_controles.lblTitulo;
    edtPesquisa = m_controles.edtPesquisa;
    grdCodigos = m_controles.grade;
    btnSelecionar = m_controles.btnSelecionar;
    btnFechar = m_controles.btnFechar;
    if (desenho.Maiusculas) {
        // textEdited is emitted for typing but not for setText, so the replacement below doesn't
        // re-enter this handler. setText leaves the cursor at the end, hence the restore: "b"
        // typed inside "AC" gives "AbC" with the cursor at 2, and without it the next letter would
        // land after the C.
        connect(edtPesquisa, &QLineEdit::textEdited, this, [this](const QString &texto) {
            const QString maiusculas = texto.toUpper();
            if (maiusculas != texto) {
                const int cursor = edtPesquisa->cursorPosition();
                edtPesquisa->setText(maiusculas);
                edtPesquisa->setCursorPosition(cursor);
            }
        });
    }
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcuraCodigoFiscal::Pesquisar);
    m_zebrado = new TModeloZebrado(this);
    // The source model is attached only here, so later searches must refill this same model for
    // the grid to follow.
    m_zebrado->setSourceModel(CadeiaFiscal(m_tabela).Modelo());
    grdCodigos->setModel(m_zebrado);
    grdCodigos->verticalHeader()->hide();
    connect(grdCodigos, &QTableView::doubleClicked, this, &TfrmProcuraCodigoFiscal::Selecionar);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmProcuraCodigoFiscal::Selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Every row to begin with.
    Pesquisar();
    edtPesquisa->setFocus();
}

// Works from the field names of the current result, so it must run after the query. The title
// doubles as the visibility flag: a field given no title is hidden.
void TfrmProcuraCodigoFiscal::AjustaColunas()
{
    QSqlQueryModel *modelo = CadeiaFiscal(m_tabela).Modelo();
    const QSqlRecord registro = modelo->record();
    for (int c = 0; c < registro.count(); ++c) {
        const QString nome = registro.fieldName(c);
        QString titulo;
        if (nome == QLatin1String("CODIGO"))
            titulo = QStringLiteral("CÓDIGO");
        else if (nome == QLatin1String("DESCRICAO"))
            titulo = QStringLiteral("DESCRIÇÃO");
        else if (nome == QLatin1String("CEST") || nome == QLatin1String("NCM"))
            titulo = nome;
        grdCodigos->setColumnHidden(c, titulo.isEmpty());
        if (!titulo.isEmpty())
            modelo->setHeaderData(c, Qt::Horizontal, titulo);
        if (nome == QLatin1String("CODIGO") && m_tabela == TTabelaFiscal::CFOP)
            m_zebrado->ColunasCentralizadas.insert(c);
    }
    grdCodigos->horizontalHeader()->setStretchLastSection(true);
}

// Errors stop here because this runs as a slot and inside the constructor; after the message the
// window stays open.
void TfrmProcuraCodigoFiscal::Pesquisar()
{
    try {
        PesquisaCodigoFiscal(m_tabela, edtPesquisa->text());
        AjustaColunas();
        // Preselecting a row lets F5 work straight after typing.
        if (CadeiaFiscal(m_tabela).Linhas() > 0)
            grdCodigos->selectRow(0);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR"), TextoMotivo(TextoErro(e)));
    }
}

// Passes the grid's row number straight to the data, which holds only while the model in between
// keeps the source order; sorting or filtering there would return another row's code.
QString TfrmProcuraCodigoFiscal::CodigoEscolhido() const
{
    const QModelIndex atual = grdCodigos->currentIndex();
    if (!atual.isValid())
        return {};
    const QString coluna =
        m_tabela == TTabelaFiscal::CEST ? QStringLiteral("CEST") : QStringLiteral("CODIGO");
    return CadeiaFiscal(m_tabela).Valor(atual.row(), coluna).toString();
}

void TfrmProcuraCodigoFiscal::Selecionar()
{
    if (grdCodigos->currentIndex().isValid())
        accept();
}

// Shift is not in the mask, so Shift+F5 still selects while Ctrl+F5 goes to the base class. Arrow
// keys are offered to the grid before the shortcuts.
bool TfrmProcuraCodigoFiscal::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    if (SetasPercorremGrade(evento, focusWidget(), m_controles))
        return true;
    switch (evento->key()) {
    case Qt::Key_F5:
        btnSelecionar->click();
        return true;
    case Qt::Key_Escape:
        btnFechar->click();
        return true;
    default:
        break;
    }
    return TFormBasePesquisa::TeclaPressionada(evento);
}

TfrmProcuraCFOP::TfrmProcuraCFOP(QWidget *parent)
    : TfrmProcuraCodigoFiscal(
        {TTabelaFiscal::CFOP, QStringLiteral("frmProcuraCFOP"),
         QStringLiteral("Formulário :- Pesquisa de Código Fiscal de Operações e Prestações"),
         QStringLiteral("CONSULTAR CFOP"), QStringLiteral("Código ou Descrição"), true},
        parent)
{}

TfrmProcurarNCM::TfrmProcurarNCM(QWidget *parent)
    : TfrmProcuraCodigoFiscal(
        {TTabelaFiscal::NCM, QStringLiteral("frmProcurarNCM"),
         QStringLiteral("Formulário :- Pesquisa de Nomenclatura Comum do Mercosul"),
         QStringLiteral("CONSULTAR NCM"), QStringLiteral("Código ou Descrição"), true},
        parent)
{}

// The final false leaves the text as typed, unlike the other two searches.
TfrmProcuraCEST::TfrmProcuraCEST(QWidget *parent)
    : TfrmProcuraCodigoFiscal(
        {TTabelaFiscal::CEST, QStringLiteral("frmProcuraCEST"),
         QStringLiteral(
             "Formulário :- Pesquisa de Código Especificador de Substituição Tributária"),
         QStringLiteral("CONSULTAR CEST"), QStringLiteral("CEST, NCM ou Descrição"), false},
        parent)
{}
