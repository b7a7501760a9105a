/*
 * Searches as the operator types and passes the chosen code to a function held in a static
 * variable. The rows live in the "Credenciadora" data chain of the data module, not in the window:
 * Pesquisar refills the chain, the grid shows its model and Selecionar reads the code back from
 * it. The opener has to set DestinoCodigo() before a row is chosen.
 */
#include "ui/sale/TfrmProcuraCredenciadora.h"

#include "core/sale/ConsultaCredenciadora.h"

#include "ui/base/JanelaPesquisa.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

TCadeiaDados &Credenciadoras()
{
    return dm().Cadeia(QStringLiteral("Credenciadora"));
}

} // namespace

// One destination for the whole class, returned by reference so that the opener can assign to it.
// It outlives the window and is not cleared after use, so whatever the function captures must
// still exist when a row is chosen.
std::function<void(const QString &)> &TfrmProcuraCredenciadora::DestinoCodigo()
{
    static std::function<void(const QString &)> destino;
    return destino;
}

TfrmProcuraCredenciadora::TfrmProcuraCredenciadora(QWidget *parent) : TFormBasePesquisa(parent)
{
    setObjectName(QStringLiteral("frmProcuraCredenciadora"));
    setWindowTitle(QStringLiteral("Formulário :- Pesquisa de Credenciadora de Cartão"));
    resize(640, 460);
    m_controles = MontaJanelaPesquisa(this, QStringLiteral("CONSULTAR CREDENCIADORA DE CARTÃO"),
                                      QStringLiteral("Código ou Descrição"), QStringLiteral("grdCredenciadora"));
    lblTitulo = m_controles.lblTitulo;
    edtPesquisa = m_controles.edtPesquisa;
    grdCredenciadora = m_controles.grade;
    btnSelecionar = m_controles.btnSelecionar;
    btnFechar = m_controles.btnFechar;
    // Attached once; Pesquisar does not attach it again, so the chain has to keep the same model
    // object across searches.
    grdCredenciadora->setModel(Credenciadoras().Modelo());
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcuraCredenciadora::Pesquisar);
    connect(grdCredenciadora, &QTableView::doubleClicked, this, &TfrmProcuraCredenciadora::Selecionar);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmProcuraCredenciadora::Selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    Pesquisar();
    edtPesquisa->setFocus();
}

void TfrmProcuraCredenciadora::Pesquisar()
{
    try {
        TCadeiaDados &cadeia = Credenciadoras();
        PesquisaCredenciadoras(cadeia, edtPesquisa->text());
        QSqlQueryModel *modelo = cadeia.Modelo();
        // Captions and the hidden column refer to columns that exist only once the query has run,
        // so they follow the search.
        modelo->setHeaderData(1, Qt::Horizontal, QStringLiteral("CÓDIGO"));
        modelo->setHeaderData(2, Qt::Horizontal, QStringLiteral("DESCRIÇÃO"));
        grdCredenciadora->setColumnHidden(0, true);
        grdCredenciadora->horizontalHeader()->setStretchLastSection(true);
        // Selecting the first match lets Enter choose it straight from the search field.
        if (cadeia.Linhas() > 0)
            grdCredenciadora->selectRow(0);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR CREDENCIADORA"),
                                                TextoMotivo(TextoErro(e)));
    }
}

void TfrmProcuraCredenciadora::Selecionar()
{
    const QModelIndex atual = grdCredenciadora->currentIndex();
    if (!atual.isValid())
        return;
    // The grid shows the chain's model directly, so the grid row is also the chain row. A sorting
    // proxy in between would need its index mapped back first.
    const QString codigo = Credenciadoras().Valor(atual.row(), QStringLiteral("CODIGO")).toString();
    if (DestinoCodigo())
        DestinoCodigo()(codigo);
    close();
}

bool TfrmProcuraCredenciadora::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    // Runs before the switch, so a key the helper reports as handled never reaches the cases
    // below.
    if (SetasPercorremGrade(evento, focusWidget(), m_controles))
        return true;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
    case Qt::Key_F5:
        Selecionar();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    return TFormBasePesquisa::TeclaPressionada(evento);
}
