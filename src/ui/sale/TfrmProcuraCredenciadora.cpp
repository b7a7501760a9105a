#include "ui/sale/TfrmProcuraCredenciadora.h"

#include "core/sale/ConsultaCredenciadora.h"

#include "ui/base/BarraTitulo.h"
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
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblPesquisa { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
        "QLineEdit#edtPesquisa { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QTableView { font: 11pt \"Arial\"; }"
        "QPushButton { font: bold 10pt \"Arial\"; min-height: 32px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CONSULTAR CREDENCIADORA DE CARTÃO"), false);
    lblTitulo = barra.lblTitulo;

    auto *lblPesquisa = new QLabel(QStringLiteral("Pesquisar:"), this);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Código ou Descrição"));
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcuraCredenciadora::Pesquisar);

    grdCredenciadora = new QTableView(this);
    grdCredenciadora->setObjectName(QStringLiteral("grdCredenciadora"));
    grdCredenciadora->setModel(Credenciadoras().Modelo());
    grdCredenciadora->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCredenciadora->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCredenciadora->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grdCredenciadora, &QTableView::doubleClicked, this, &TfrmProcuraCredenciadora::Selecionar);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar (F5)"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnSelecionar, btnFechar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmProcuraCredenciadora::Selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addWidget(lblPesquisa);
    conteudo->addWidget(edtPesquisa);
    conteudo->addWidget(grdCredenciadora, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    Pesquisar();
    edtPesquisa->setFocus();
}

void TfrmProcuraCredenciadora::Pesquisar()
{
    try {
        TCadeiaDados &cadeia = Credenciadoras();
        PesquisaCredenciadoras(cadeia, edtPesquisa->text());
        QSqlQueryModel *modelo = cadeia.Modelo();
        modelo->setHeaderData(1, Qt::Horizontal, QStringLiteral("CÓDIGO"));
        modelo->setHeaderData(2, Qt::Horizontal, QStringLiteral("DESCRIÇÃO"));
        grdCredenciadora->setColumnHidden(0, true);
        grdCredenciadora->horizontalHeader()->setStretchLastSection(true);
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
    const QString codigo = Credenciadoras().Valor(atual.row(), QStringLiteral("CODIGO")).toString();
    if (DestinoCodigo())
        DestinoCodigo()(codigo);
    close();
}

bool TfrmProcuraCredenciadora::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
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
    case Qt::Key_Down:
    case Qt::Key_Up:
        // From the search field the arrows walk the rows.
        if (focusWidget() == edtPesquisa) {
            const int linhas = grdCredenciadora->model()->rowCount();
            if (linhas == 0)
                return true;
            const int atual = grdCredenciadora->currentIndex().isValid() ? grdCredenciadora->currentIndex().row() : -1;
            const int proxima = std::clamp(atual + (evento->key() == Qt::Key_Down ? 1 : -1), 0, linhas - 1);
            grdCredenciadora->selectRow(proxima);
            return true;
        }
        break;
    default:
        break;
    }
    return TFormBasePesquisa::TeclaPressionada(evento);
}
