/*
 * Lists pre-sales in a grid, refreshes them on a timer and loads the chosen one into the till. The
 * core runs the queries and returns vectors of TPreVenda; Mostra puts them in TModeloPreVendas,
 * which turns each record into text and colours. Typing, dates and radio buttons lead to
 * Pesquisar, while opening and the timer lead to PesquisaInicial; both end in Mostra. The other
 * actions start from PreVendaAtual, whose pointer into the model holds only until the next Mostra.
 */
#include "ui/sale/TfrmProcuraPreVenda.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/sale/ConjuntosPagamento.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/sale/TfrmPreVisualizacao.h"
#include "ui/sale/uPDV.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

// The grid's rows: alternate backgrounds, finished and cancelled pre-sales in
// their colours, black text.
class TModeloPreVendas : public TConjuntoMemoria<TPreVenda>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    // The seven columns match the cases in data() and the titles in headerData(); change the three
    // together. A valid parent gets 0 because the rows of a table have no children.
    int columnCount(const QModelIndex &pai = {}) const override { return pai.isValid() ? 0 : 7; }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        const TPreVenda *p = LinhaEm(indice.row());
        if (!p)
            return {};
        // Colours and alignment are answered inside this switch; only DisplayRole leaves it for
        // the column texts below, and other roles get an empty value.
        switch (papel) {
        case Qt::BackgroundRole:
            // The status is tested before the striping, so a finished or cancelled row keeps its
            // colour at any position. Otherwise row 0 is white, row 1 takes the stripe, row 2 is
            // white again.
            if (p->STATUS == QLatin1String("F"))
                return TfrmProcuraPreVenda::CorFinalizada();
            if (p->STATUS == QLatin1String("C"))
                return TfrmProcuraPreVenda::CorCancelada();
            return indice.row() % 2 == 0 ? QColor(Qt::white) : TModeloZebrado::CorLinhaPar();
        case Qt::ForegroundRole:
            // Fixed because the backgrounds are fixed too: a desktop theme with light text would
            // be hard to read on them.
            return QColor(Qt::black);
        case Qt::TextAlignmentRole:
            // Only the total, column 2, is right-aligned, which keeps the decimals under each
            // other.
            return indice.column() == 2 ? int(Qt::AlignRight | Qt::AlignVCenter)
                                        : int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::DisplayRole:
            break;
        default:
            return {};
        }
        switch (indice.column()) {
        case 0:
            return p->N_PRE_VENDA;
        case 1:
            return p->NOME_CLIENTE;
        case 2:
            return FormatFloat(QStringLiteral("##,##0.00"), p->VALOR_TOTAL);
        case 3:
            return p->NOME_FUNC;
        case 4:
            return DataTexto(p->DATA_PRE_VENDA);
        case 5:
            return HoraTexto(p->HORA_PRE_VENDA);
        case 6:
            return p->N_ORCAMENTO;
        default:
            return {};
        }
    }

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const QStringList titulos{
            QStringLiteral("Nº PRÉ VENDA"), QStringLiteral("CLIENTE"),
            QStringLiteral("VALOR TOTAL"),  QStringLiteral("FUNCIONÁRIO"),
            QStringLiteral("DATA"),         QStringLiteral("HORA"),
            QStringLiteral("Nº ORCAMENTO")};
        // The vertical header gets no text from here, and a section outside the seven titles is
        // refused before the list is indexed.
        if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole || secao < 0
            || secao >= titulos.size())
            return {};
        return titulos[secao];
    }
};

namespace {

void ErroPesquisa(const std::exception &e)
{
    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR PRÉ-VENDA"),
                        TextoMotivo(TextoErro(e)));
}

// The box layout of the window that holds `w`.
QBoxLayout *LayoutDe(QWidget *janela, QWidget *w)
{
    // Nested layouts are QObject children of the layout around them, so findChildren reaches them
    // as well. indexOf() gives -1 for a layout that does not hold the widget directly.
    for (QBoxLayout *l : janela->findChildren<QBoxLayout *>())
        if (l->indexOf(w) >= 0)
            return l;
    return nullptr;
}

} // namespace

QColor TfrmProcuraPreVenda::CorFinalizada()
{
    return QColor(0xA8, 0xDB, 0xA8);
}

QColor TfrmProcuraPreVenda::CorCancelada()
{
    return QColor(0xFF, 0x9F, 0x80);
}

TfrmProcuraPreVenda::TfrmProcuraPreVenda(TfrmPDV &pdv, QWidget *parent)
    : TFormBasePesquisa(parent),
      m_pdv(pdv)
{
    setObjectName(QStringLiteral("frmProcuraPreVenda"));
    setWindowTitle(QStringLiteral("Formulário :- Pesquisa Pré Venda"));
    resize(980, 600);
    // Creates the widgets that the rest of the constructor configures and connects, so it has to
    // run first.
    MontaTela();
    // The common set-up first, so that the dates and the grid below are the
    // window's own.
    ConfiguraTela();
    grdPreVenda->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPreVenda->setWordWrap(false);
    QHeaderView *titulos = grdPreVenda->horizontalHeader();
    // This call sets the mode of all columns, so the exception for column 1, the customer, must
    // follow it; in the opposite order the stretch would be lost.
    titulos->setSectionResizeMode(QHeaderView::ResizeToContents);
    titulos->setSectionResizeMode(1, QHeaderView::Stretch);
    {
        const QSignalBlocker b1(dtpInicial);
        const QSignalBlocker b2(dtpFinal);
        dtpInicial->setDate(Hoje());
        dtpFinal->setDate(Hoje());
    }

    // The search signals are connected only after the dates and the first radio button are set.
    // Building the window therefore runs no search by option, and the first list is the one from
    // PesquisaInicial below.
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcuraPreVenda::Pesquisar);
    for (QDateEdit *data : {dtpInicial, dtpFinal})
        connect(data, &QDateEdit::dateChanged, this, &TfrmProcuraPreVenda::Pesquisar);
    for (QRadioButton *opcao : {rbNumeroPreVenda, rbCliente, rbData, rbFuncionario})
        connect(opcao, &QRadioButton::toggled, this, [this](bool marcada) {
            // A change of option makes two buttons emit toggled: going from Cliente to Data sends
            // false from rbCliente and true from rbData. Acting on true alone searches once.
            if (marcada)
                OpcaoAlterada();
        });
    connect(grdPreVenda, &QTableView::doubleClicked, this, &TfrmProcuraPreVenda::CarregarPreVenda);
    connect(btnCarregar, &QPushButton::clicked, this, &TfrmProcuraPreVenda::CarregarPreVenda);
    connect(btnVisualizar, &QPushButton::clicked, this, &TfrmProcuraPreVenda::Visualizar);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    tmrAtualiza = new QTimer(this);
    tmrAtualiza->setInterval(10000);
    connect(tmrAtualiza, &QTimer::timeout, this, &TfrmProcuraPreVenda::tmrAtualizaTimer);

    PesquisaInicial();
    tmrAtualiza->start();
    edtPesquisa->setFocus();
}

void TfrmProcuraPreVenda::MontaTela()
{
    m_controles = MontaJanelaPesquisa(this, QStringLiteral("CARREGAR PRÉ-VENDA"),
                                      QStringLiteral("PESQUISAR"), QStringLiteral("grdPreVenda"));
    // setStyleSheet replaces the whole sheet, so the rules already set on the window are put in
    // front of the new ones.
    setStyleSheet(
        styleSheet()
        + QStringLiteral("QGroupBox#grpOpcoes { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
                         "QRadioButton { font: bold 10pt \"Arial\"; }"
                         "QDateEdit { font: bold 14pt \"Arial\"; padding: 3px; }"
                         "QLabel#lblTotalRegistros { font: bold 10pt \"Arial\"; }"
                         "QLabel[legenda=\"true\"] { font: 9pt \"Arial\"; }"));
    lblTitulo = m_controles.lblTitulo;
    edtPesquisa = m_controles.edtPesquisa;
    grdPreVenda = m_controles.grade;
    btnCarregar = m_controles.btnSelecionar;
    btnCarregar->setText(QStringLiteral("Carregar Pré Venda"));
    btnCarregar->setObjectName(QStringLiteral("btnCarregarPreVenda"));
    btnFechar = m_controles.btnFechar;
    FPreVendas = new TModeloPreVendas(this);
    grdPreVenda->setModel(FPreVendas);

    // The options, above the search field.
    grpOpcoes = new QGroupBox(QStringLiteral("Opções de Pesquisa"), this);
    grpOpcoes->setObjectName(QStringLiteral("grpOpcoes"));
    auto *opcoes = new QHBoxLayout(grpOpcoes);
    rbNumeroPreVenda = new QRadioButton(QStringLiteral("Nº Pré Venda"), grpOpcoes);
    rbCliente = new QRadioButton(QStringLiteral("Cliente"), grpOpcoes);
    rbData = new QRadioButton(QStringLiteral("Data"), grpOpcoes);
    rbFuncionario = new QRadioButton(QStringLiteral("Funcionário"), grpOpcoes);
    for (QRadioButton *opcao : {rbNumeroPreVenda, rbCliente, rbData, rbFuncionario}) {
        // Clicking an option does not take the keyboard focus; OpcaoAlterada decides where it
        // goes.
        opcao->setFocusPolicy(Qt::NoFocus);
        opcoes->addWidget(opcao);
    }
    opcoes->addStretch(1);
    rbNumeroPreVenda->setChecked(true);

    // The dates, in place of the search field while "Data" is chosen.
    pnlDatas = new QWidget(this);
    pnlDatas->setObjectName(QStringLiteral("pnlDatas"));
    auto *datas = new QHBoxLayout(pnlDatas);
    datas->setContentsMargins(0, 0, 0, 0);
    dtpInicial = new QDateEdit(pnlDatas);
    dtpInicial->setObjectName(QStringLiteral("dtpInicial"));
    dtpFinal = new QDateEdit(pnlDatas);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    for (QDateEdit *data : {dtpInicial, dtpFinal}) {
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        data->setMinimumWidth(180);
    }
    datas->addWidget(dtpInicial);
    datas->addWidget(new QLabel(QStringLiteral("até"), pnlDatas));
    datas->addWidget(dtpFinal);
    datas->addStretch(1);
    // Hidden explicitly because tmrAtualizaTimer reads this state to know whether the dates are in
    // use.
    pnlDatas->hide();

    // The count and the legend, under the grid.
    lblTotalRegistros = new QLabel(this);
    lblTotalRegistros->setObjectName(QStringLiteral("lblTotalRegistros"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lblTotalRegistros);
    rodape->addStretch(1);
    const std::pair<QColor, const char *> legenda[] = {
        {CorFinalizada(), "- Pré Venda Finalizada"},
        {CorCancelada(), "- Pré Venda Cancelada"},
    };
    for (const auto &[cor, texto] : legenda) {
        auto *amostra = new QLabel(this);
        amostra->setFixedSize(16, 16);
        // name() gives the colour as a hex string, such as #a8dba8 for 0xA8, 0xDB, 0xA8, so the
        // sample and the grid rows share one definition.
        amostra->setStyleSheet(
            QStringLiteral("background: %1; border: 1px solid #808080;").arg(cor.name()));
        auto *rotulo = new QLabel(QString::fromUtf8(texto), this);
        // Matches the selector QLabel[legenda="true"] in the style sheet above, which gives the
        // legend its smaller font.
        rotulo->setProperty("legenda", true);
        rodape->addWidget(amostra);
        rodape->addWidget(rotulo);
        rodape->addSpacing(12);
    }

    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), this);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar->setAutoDefault(false);
    btnVisualizar->setFocusPolicy(Qt::NoFocus);

    // Into the search body: options first, dates after the field, the count and
    // the legend after the grid, "Visualizar" before the loading button.
    if (QBoxLayout *conteudo = LayoutDe(this, edtPesquisa)) {
        conteudo->insertWidget(0, grpOpcoes);
        // Each position is looked up after the insertion before it, because that one moves the
        // rest: a field at 0 goes to 1 once the options are in, and the dates then land at 2.
        conteudo->insertWidget(conteudo->indexOf(edtPesquisa) + 1, pnlDatas);
        conteudo->insertLayout(conteudo->indexOf(grdPreVenda) + 1, rodape);
    }
    if (QBoxLayout *botoes = LayoutDe(this, btnCarregar))
        botoes->insertWidget(botoes->indexOf(btnCarregar), btnVisualizar);
}

// The four buttons share a parent and so exclude each other; at most one test succeeds. The number
// option is not tested because it is what remains.
TOpcaoPesquisaPreVenda TfrmProcuraPreVenda::Opcao() const
{
    if (rbCliente->isChecked())
        return TOpcaoPesquisaPreVenda::Cliente;
    if (rbData->isChecked())
        return TOpcaoPesquisaPreVenda::Data;
    if (rbFuncionario->isChecked())
        return TOpcaoPesquisaPreVenda::Funcionario;
    return TOpcaoPesquisaPreVenda::NumeroPreVenda;
}

void TfrmProcuraPreVenda::OpcaoAlterada()
{
    const bool data = Opcao() == TOpcaoPesquisaPreVenda::Data;
    // The swap comes before the focus change at the end, since a hidden widget cannot take the
    // focus. The typed text is not cleared, so it applies to the next text option too.
    edtPesquisa->setVisible(!data);
    pnlDatas->setVisible(data);
    Pesquisar();
    if (data)
        dtpInicial->setFocus();
    else
        edtPesquisa->setFocus();
}

void TfrmProcuraPreVenda::Pesquisar()
{
    try {
        // If the query throws, Mostra is not reached and the previous rows stay in the grid under
        // the error message.
        Mostra(
            PesquisaPreVendas(Opcao(), edtPesquisa->text(), dtpInicial->date(), dtpFinal->date()));
    } catch (const std::exception &e) {
        ErroPesquisa(e);
    }
}

void TfrmProcuraPreVenda::PesquisaInicial()
{
    try {
        Mostra(PesquisaInicialPreVendas());
    } catch (const std::exception &e) {
        ErroPesquisa(e);
    }
}

void TfrmProcuraPreVenda::tmrAtualizaTimer()
{
    // The option itself is not tested: with Cliente chosen and nothing typed, a tick still lists
    // today's open pre-sales. isHidden() reads the panel's own state, whether or not the window is
    // on screen.
    if (edtPesquisa->text().isEmpty() && pnlDatas->isHidden())
        PesquisaInicial();
}

void TfrmProcuraPreVenda::Mostra(std::vector<TPreVenda> preVendas)
{
    // The row the operator was on stays current when it is still listed.
    const TPreVenda *atual = PreVendaAtual();
    // The ID is copied out before Define replaces the rows, because the pointer leads into the old
    // ones. 0 means that no row was current.
    const int idAtual = atual ? atual->ID : 0;
    FPreVendas->Define(std::move(preVendas));
    const int linhas = FPreVendas->Quantidade();
    lblTotalRegistros->setText(linhas > 0 ? QStringLiteral("Total de registros encontrados.: ")
                                                + QString::number(linhas)
                                          : QString());
    // With no rows the count is already blank and there is nothing to select.
    if (linhas == 0)
        return;
    // Falls back to the first row when the old one is gone. With ID 9 current, a new list of 12,
    // 9, 7 selects row 1, and a list of 12, 7 selects row 0.
    int linha = 0;
    for (int i = 0; i < linhas; ++i)
        if (FPreVendas->Linha(i).ID == idAtual)
            linha = i;
    grdPreVenda->selectRow(linha);
}

// The result points into the model's rows and is good only until Mostra runs again; a caller that
// lets events run in between must copy what it needs.
const TPreVenda *TfrmProcuraPreVenda::PreVendaAtual() const
{
    const QModelIndex atual = grdPreVenda->currentIndex();
    return atual.isValid() ? FPreVendas->LinhaEm(atual.row()) : nullptr;
}

void TfrmProcuraPreVenda::CarregarPreVenda()
{
    const TPreVenda *atual = PreVendaAtual();
    if (!atual || !PreVendaCarregavel(*atual))
        return;
    // A copy: the timer may list the rows again while the seller is asked.
    const TPreVenda preVenda = *atual;
    try {
        // The core calls back into the till while it loads: the first function calls NovaVenda,
        // the second hands one item to MostraItemPreVenda. A false result leaves the search open,
        // with no message from here.
        if (!::CarregaPreVenda(
                m_pdv.Sessao(), preVenda, [this] { m_pdv.NovaVenda(); },
                [this](const TItemVenda &item) { m_pdv.MostraItemPreVenda(item); }))
            return;
    } catch (const std::exception &) {
        // The loading stops here, in silence; the lines already in stay.
        return;
    }
    // Reached only after a complete load; it ends the dialog as accepted, whereas Esc and the
    // close button merely close it.
    accept();
}

void TfrmProcuraPreVenda::Visualizar()
{
    const TPreVenda *atual = PreVendaAtual();
    if (!atual)
        return;
    // The number is passed before exec() starts its own event loop, and the row pointer is not
    // used afterwards: the timer keeps ticking behind the preview and may replace the rows.
    TfrmPreVisualizacao preVisualizacao(tpPreVenda, atual->N_PRE_VENDA, this);
    preVisualizacao.exec();
}

bool TfrmProcuraPreVenda::FocoNasDatas() const
{
    const QWidget *foco = focusWidget();
    // isAncestorOf() is false for the widget itself, so each date field is compared directly as
    // well as searched for a focused child inside it.
    return foco
           && (foco == dtpInicial || foco == dtpFinal || dtpInicial->isAncestorOf(foco)
               || dtpFinal->isAncestorOf(foco));
}

bool TfrmProcuraPreVenda::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    if (SetasPercorremGrade(evento, focusWidget(), m_controles))
        return true;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Loading from the keyboard takes two presses: Enter in the text or date fields moves to
        // the grid, where Mostra has already selected a row, and Enter there loads it. With the
        // focus elsewhere the base class gets the key.
        if (focusWidget() == grdPreVenda)
            CarregarPreVenda();
        else if (focusWidget() == edtPesquisa || FocoNasDatas())
            grdPreVenda->setFocus();
        else
            return TFormBasePesquisa::TeclaPressionada(evento);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    return TFormBasePesquisa::TeclaPressionada(evento);
}
