#include "ui/tax/TfrmProcuraCodigoFiscal.h"

#include "core/base/Mensagens.h"
#include "core/data/CadeiaDados.h"
#include "devices/base/Erro.h"
#include "ui/base/BarraTitulo.h"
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
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLabel#lblPesquisa { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
            "QLineEdit#edtPesquisa { font: bold 14pt \"Arial\"; padding: 3px; }"
            "QTableView { font: 11pt \"Arial\"; }"
            "QPushButton { font: bold 10pt \"Arial\"; min-height: 32px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, desenho.Cabecalho, false);
    lblTitulo = barra.lblTitulo;

    auto *lblPesquisa = new QLabel(QStringLiteral("Pesquisar:"), this);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(desenho.Dica);
    if (desenho.Maiusculas) {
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

    grdCodigos = new QTableView(this);
    grdCodigos->setObjectName(QStringLiteral("grdCodigos"));
    m_zebrado = new TModeloZebrado(this);
    m_zebrado->setSourceModel(CadeiaFiscal(m_tabela).Modelo());
    grdCodigos->setModel(m_zebrado);
    grdCodigos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCodigos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCodigos->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCodigos->verticalHeader()->hide();
    connect(grdCodigos, &QTableView::doubleClicked, this, &TfrmProcuraCodigoFiscal::Selecionar);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar (F5)"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnSelecionar, btnFechar}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmProcuraCodigoFiscal::Selecionar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addWidget(lblPesquisa);
    conteudo->addWidget(edtPesquisa);
    conteudo->addWidget(grdCodigos, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSelecionar);
    botoes->addWidget(btnFechar);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Every row to begin with.
    Pesquisar();
    edtPesquisa->setFocus();
}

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

void TfrmProcuraCodigoFiscal::Pesquisar()
{
    try {
        PesquisaCodigoFiscal(m_tabela, edtPesquisa->text());
        AjustaColunas();
        if (CadeiaFiscal(m_tabela).Linhas() > 0)
            grdCodigos->selectRow(0);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR"), TextoMotivo(TextoErro(e)));
    }
}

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

bool TfrmProcuraCodigoFiscal::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    switch (evento->key()) {
    case Qt::Key_F5:
        btnSelecionar->click();
        return true;
    case Qt::Key_Escape:
        btnFechar->click();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // From the search field the arrows walk the rows.
        if (focusWidget() == edtPesquisa) {
            const int linhas = grdCodigos->model()->rowCount();
            if (linhas > 0) {
                const int atual =
                    grdCodigos->currentIndex().isValid() ? grdCodigos->currentIndex().row() : -1;
                grdCodigos->selectRow(
                    std::clamp(atual + (evento->key() == Qt::Key_Down ? 1 : -1), 0, linhas - 1));
            }
            return true;
        }
        break;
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

TfrmProcuraCEST::TfrmProcuraCEST(QWidget *parent)
    : TfrmProcuraCodigoFiscal(
        {TTabelaFiscal::CEST, QStringLiteral("frmProcuraCEST"),
         QStringLiteral(
             "Formulário :- Pesquisa de Código Especificador de Substituição Tributária"),
         QStringLiteral("CONSULTAR CEST"), QStringLiteral("CEST, NCM ou Descrição"), false},
        parent)
{}
