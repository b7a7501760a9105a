/*
 * Shows the customers found by a search, lets the operator sort and pick one, and passes the
 * choice to the till, the registration window or the report. CarregaConsulta fills m_clientes;
 * m_ordem sorts those rows and m_zebrado sits on top as the model the grid sees, so a grid row
 * must be mapped back twice to reach its customer. Each change of current row leads to
 * MostraClienteAtual, which refills the panel and the balance. Reloading or sorting ends in
 * Seleciona, which finds the customer again by code because row numbers do not survive either.
 * Keys and buttons share the same btn...Click methods.
 */
#include "ui/customers/TfrmProcura_Cliente.h"

#include "core/base/Mensagens.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/customers/ModeloClientes.h"
#include "core/data/Tdm.h"
#include "core/program/Principal.h"
#include "core/program/Versao.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/reports/TRelatorio.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "ui/base/JanelaPesquisa.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/customers/TfrmCadastroRapidoCliente.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor; Instancia only reads it and never creates
// a window.
TfrmProcura_Cliente *g_instancia = nullptr;

const QString kFormatoValor = QStringLiteral("##,##0.00");

// The information panel: caption and column of each field, in rows of three.
struct TCampoInformacao
{
    // May hold accented letters, so it is read as UTF-8 when the label is made.
    const char *rotulo;
    // Plain ASCII key: it names the field widget, indexes m_informacoes and selects the value in
    // ValorInformacao, so the three must agree.
    const char *coluna;
};
// The order here is the order on screen, left to right and then down. A new entry also needs its
// branch in ValorInformacao, or its field stays blank.
const TCampoInformacao kInformacoes[] = {
    {"CEP", "CEP"},
    {"Rua, Avenida, Travessa", "RUA"},
    {"Número", "NUMERO"},
    {"E-mail", "EMAIL"},
    {"UF", "UF"},
    {"Cidade", "CIDADE"},
    {"Bairro", "BAIRRO"},
    {"Complemento", "COMPLEMENTO"},
    {"Crédito Autorizado", "CREDITO"},
};

// Turns one column of the customer into the text of its panel field. A column it does not know
// gives an empty string, not an error.
QString ValorInformacao(const TCliente &c, const QString &coluna)
{
    if (coluna == QLatin1StringView("CEP"))
        return c.CEP;
    if (coluna == QLatin1StringView("RUA"))
        return c.RUA;
    // NUMERO may have no value: that shows as blank, while a stored 0 shows as "0".
    if (coluna == QLatin1StringView("NUMERO"))
        return c.NUMERO ? QString::number(*c.NUMERO) : QString();
    if (coluna == QLatin1StringView("EMAIL"))
        return c.EMAIL;
    if (coluna == QLatin1StringView("UF"))
        return c.UF;
    if (coluna == QLatin1StringView("CIDADE"))
        return c.CIDADE;
    if (coluna == QLatin1StringView("BAIRRO"))
        return c.BAIRRO;
    if (coluna == QLatin1StringView("COMPLEMENTO"))
        return c.COMPLEMENTO;
    if (coluna == QLatin1StringView("CREDITO"))
        return FormatFloat(kFormatoValor, c.CREDITO);
    return {};
}

} // namespace

TfrmProcura_Cliente *TfrmProcura_Cliente::Instancia()
{
    return g_instancia;
}

// Builds the widgets, the model chain and the layout, then runs the first search. The order
// matters: CarregaConsulta needs the grid, the models and the panel fields, so nothing may trigger
// it before they exist.
TfrmProcura_Cliente::TfrmProcura_Cliente(TfrmPDV *pdv, QWidget *parent)
    : TFormBasePesquisa(parent),
      m_pdv(pdv)
{
    // The last window built is the one registered, even if an earlier one still exists.
    g_instancia = this;
    setObjectName(QStringLiteral("frmProcura_Cliente"));
    setWindowTitle(QStringLiteral("Formulário :- Pesquisa de Clientes"));
    resize(980, 660);
    // The selectors with # match object names, so each setObjectName below must keep the spelling
    // used here. The rule with [negativo="true"] depends on the property MostraClienteAtual sets.
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLineEdit#edtPesquisa { font: bold 14pt \"Arial\"; padding: 3px; }"
            "QGroupBox { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
            "QRadioButton { font: bold 10pt \"Arial\"; }"
            "QTableView { font: 11pt \"Arial\"; }"
            "QLabel#lblInformacao { color: #1f3a5f; font: bold 9pt \"Arial\"; }"
            "QGroupBox#grpInformacoes QLineEdit { font: 10pt \"Arial\"; background: #f3f2f1; }"
            "QLabel#lblSaldo { color: #1f3a5f; font: bold 12pt \"Arial\"; }"
            "QLabel#lblSaldoDisponivel { color: #10603a; font: bold 18pt \"Arial\"; }"
            "QLabel#lblSaldoDisponivel[negativo=\"true\"] { color: #b00000; }"
            "QPushButton { font: bold 10pt \"Arial\"; min-height: 34px; padding: 0 14px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CLIENTES CADASTRADOS"), false);
    lblTitulo = barra.lblTitulo;

    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar"));

    rgFiltro = new QGroupBox(QStringLiteral("Filtrar Por"), this);
    rgFiltro->setObjectName(QStringLiteral("rgFiltro"));
    rbNome = new QRadioButton(QStringLiteral("Nome/Razão"), rgFiltro);
    rbDocumento = new QRadioButton(QStringLiteral("CNPJ/CPF"), rgFiltro);
    rbCodigo = new QRadioButton(QStringLiteral("Código"), rgFiltro);
    // Checked before the toggled signals are connected: otherwise it would start a search while
    // the grid and the models are still null.
    rbNome->setChecked(true);
    auto *filtros = new QHBoxLayout(rgFiltro);
    for (QRadioButton *r : {rbNome, rbDocumento, rbCodigo}) {
        // The focus stays where it was when a filter is clicked, so the operator can go on typing
        // in the search field.
        r->setFocusPolicy(Qt::NoFocus);
        filtros->addWidget(r);
        // Changing the filter makes two buttons emit toggled, the one switched off and the one
        // switched on. Reacting only to the latter gives one search for each change.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                CarregaConsulta();
        });
    }

    // The chain is m_clientes, then m_ordem, then m_zebrado. Sorting happens in the middle model
    // and leaves the rows of m_clientes where they are.
    m_clientes = new TModeloClientes(this);
    m_ordem = new QSortFilterProxyModel(this);
    m_ordem->setSourceModel(m_clientes);
    m_ordem->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_zebrado = new TModeloZebrado(this);
    m_zebrado->setSourceModel(m_ordem);
    m_zebrado->ColunasCentralizadas = {TModeloClientes::ccCodigo};

    grdClientes = new QTableView(this);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setModel(m_zebrado);
    grdClientes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdClientes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdClientes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdClientes->verticalHeader()->hide();
    QHeaderView *titulos = grdClientes->horizontalHeader();
    // A click on a column title sorts by it; a second click turns the order.
    titulos->setSortIndicatorShown(false);
    // The code is noted before sorting and selected again after it, so the same customer stays
    // current wherever its row lands. Example: the first click on column 1 sorts ascending, a
    // second one descending, and a click on column 2 then starts ascending again.
    connect(titulos, &QHeaderView::sectionClicked, this, [this, titulos](int coluna) {
        const QString codigo = ClienteAtual() ? ClienteAtual()->COD_CLI : QString();
        const Qt::SortOrder ordem =
            m_ordem->sortColumn() == coluna && m_ordem->sortOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        m_ordem->sort(coluna, ordem);
        titulos->setSortIndicatorShown(true);
        titulos->setSortIndicator(coluna, ordem);
        Seleciona(codigo);
    });
    // Must come after setModel, which gives the grid a new selection model; a connection to the
    // previous one would not follow this grid's rows.
    connect(grdClientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmProcura_Cliente::MostraClienteAtual);
    connect(grdClientes, &QTableView::doubleClicked, this,
            &TfrmProcura_Cliente::btnIniciarVendaClick);

    grpInformacoes = new QGroupBox(QStringLiteral("Informações do Cliente"), this);
    grpInformacoes->setObjectName(QStringLiteral("grpInformacoes"));
    auto *painel = new QGridLayout(grpInformacoes);
    painel->setHorizontalSpacing(10);
    painel->setVerticalSpacing(2);
    int posicao = 0;
    // Creates a label and a read-only field for each entry and files the field under its column,
    // where MostraClienteAtual and Informacao find it.
    for (const TCampoInformacao &campo : kInformacoes) {
        auto *rotulo = new QLabel(QString::fromUtf8(campo.rotulo), grpInformacoes);
        rotulo->setObjectName(QStringLiteral("lblInformacao"));
        auto *valor = new QLineEdit(grpInformacoes);
        const QString coluna = QString::fromLatin1(campo.coluna);
        valor->setObjectName(QStringLiteral("edtInformacao") + coluna);
        valor->setReadOnly(true);
        valor->setFocusPolicy(Qt::NoFocus);
        if (coluna == QLatin1StringView("CREDITO"))
            valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_informacoes.insert(coluna, valor);
        // Each group of three takes two grid rows, captions above and fields below. Example:
        // position 4 (UF) gives 4 / 3 = 1, so its caption is in row 2, its field in row 3, and 4 %
        // 3 puts both in column 1.
        const int linha = (posicao / 3) * 2;
        const int coluna3 = posicao % 3;
        painel->addWidget(rotulo, linha, coluna3);
        painel->addWidget(valor, linha + 1, coluna3);
        ++posicao;
    }
    painel->setColumnStretch(0, 1);
    painel->setColumnStretch(1, 2);
    painel->setColumnStretch(2, 1);

    auto *lblSaldo = new QLabel(QStringLiteral("Saldo Disponível"), this);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    lblSaldoDisponivel = new QLabel(this);
    lblSaldoDisponivel->setObjectName(QStringLiteral("lblSaldoDisponivel"));
    lblSaldoDisponivel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *saldo = new QVBoxLayout;
    saldo->addStretch();
    saldo->addWidget(lblSaldo, 0, Qt::AlignRight);
    saldo->addWidget(lblSaldoDisponivel);

    btnEditar = BotaoSemFoco(QStringLiteral("Editar Cliente (F3)"), "btnEditar", this);
    btnIncluir = BotaoSemFoco(QStringLiteral("Incluir Cliente (F4)"), "btnIncluir", this);
    btnImprimir = BotaoSemFoco(QStringLiteral("Imprimir (F5)"), "btnImprimir", this);
    btnIniciarVenda = BotaoSemFoco(QStringLiteral("Iniciar Venda (F6)"), "btnIniciarVenda", this);
    btnFechar = BotaoSemFoco(QStringLiteral("Fechar (ESC)"), "btnFechar", this);
    connect(btnEditar, &QPushButton::clicked, this, &TfrmProcura_Cliente::btnEditarClick);
    connect(btnIncluir, &QPushButton::clicked, this, &TfrmProcura_Cliente::btnIncluirClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmProcura_Cliente::btnImprimirClick);
    connect(btnIniciarVenda, &QPushButton::clicked, this,
            &TfrmProcura_Cliente::btnIniciarVendaClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(edtPesquisa, 1);
    pesquisa->addWidget(rgFiltro);
    auto *informacoes = new QHBoxLayout;
    informacoes->addWidget(grpInformacoes, 1);
    informacoes->addLayout(saldo);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnEditar, btnIncluir, btnImprimir})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(btnIniciarVenda);
    botoes->addWidget(btnFechar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addLayout(pesquisa);
    conteudo->addWidget(grdClientes, 1);
    conteudo->addLayout(informacoes);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Each change of the text searches again, with no delay and no minimum length. It is connected
    // only now that all CarregaConsulta uses is in place.
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcura_Cliente::CarregaConsulta);
    CarregaConsulta();
    dm().GravaLog(QStringLiteral("CLIENTE - CONSULTA"), QStringLiteral("0"));
    edtPesquisa->setFocus();
}

void TfrmProcura_Cliente::ConfiguraTela()
{
    TFormBasePesquisa::ConfiguraTela();
    // After the common grid set-up: the name takes the width the others leave.
    QHeaderView *titulos = grdClientes->horizontalHeader();
    titulos->setSectionResizeMode(TModeloClientes::ccNome, QHeaderView::Stretch);
    grdClientes->setColumnWidth(TModeloClientes::ccCodigo, 90);
    grdClientes->setColumnWidth(TModeloClientes::ccDocumento, 190);
    grdClientes->setColumnWidth(TModeloClientes::ccFone, 160);
    // ClienteAtual looks at the current row alone, so there must never be several rows selected.
    grdClientes->setSelectionMode(QAbstractItemView::SingleSelection);
}

// A window that is no longer the registered one leaves the pointer alone, so destroying an older
// window does not hide a newer one from Instancia.
TfrmProcura_Cliente::~TfrmProcura_Cliente()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

// The name filter is the fallback: it applies whenever neither of the other two buttons is
// checked.
TFiltroCliente TfrmProcura_Cliente::Filtro() const
{
    if (rbDocumento->isChecked())
        return fcCnpjCpf;
    if (rbCodigo->isChecked())
        return fcCodigo;
    return fcNomeRazao;
}

// Replaces the rows with the result of the search and then restores the current customer by its
// code. When the search throws, the message is shown and the list is left empty, so rows of an
// earlier search never stand under a text they do not match.
void TfrmProcura_Cliente::CarregaConsulta()
{
    // Copied as text before Define replaces the rows the pointer comes from.
    const QString atual = ClienteAtual() ? ClienteAtual()->COD_CLI : QString();
    QVector<TCliente> clientes;
    try {
        clientes = PesquisaClientes(Filtro(), edtPesquisa->text());
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR CLIENTE"),
                            TextoMotivo(TextoErro(e)));
    }
    m_clientes->Define(std::vector<TCliente>(clientes.begin(), clientes.end()));
    Seleciona(atual);
}

// Maps the current index back through m_zebrado and m_ordem to the row in m_clientes. The pointer
// refers to the loaded rows, so copy what is needed before anything that reloads them.
const TCliente *TfrmProcura_Cliente::ClienteAtual() const
{
    const QModelIndex atual = grdClientes->currentIndex();
    if (!atual.isValid())
        return nullptr;
    return m_clientes->LinhaEm(m_ordem->mapToSource(m_zebrado->mapToSource(atual)).row());
}

// Makes the customer with this code current, or the first row when the code is not listed or is
// empty. The row found in m_clientes is mapped forward through both proxies, since the grid counts
// rows in sorted order.
void TfrmProcura_Cliente::Seleciona(const QString &codigo)
{
    const int origem = m_clientes->Localiza(codigo);
    int linha = 0;
    if (origem >= 0)
        linha =
            m_zebrado->mapFromSource(m_ordem->mapFromSource(m_clientes->index(origem, 0))).row();
    // Taken before selectRow to tell whether the current row moves. With an empty list, or when
    // the row is already current, no change is signalled, and the panel would keep old data
    // without the direct call below.
    const QModelIndex antes = grdClientes->currentIndex();
    if (m_zebrado->rowCount() > 0)
        grdClientes->selectRow(linha);
    // A current row that moved told the panel already.
    if (grdClientes->currentIndex() == antes)
        MostraClienteAtual();
}

// Fills the panel and the balance from the current row, and blanks them when there is none.
void TfrmProcura_Cliente::MostraClienteAtual()
{
    const TCliente *cliente = ClienteAtual();
    for (auto it = m_informacoes.cbegin(); it != m_informacoes.cend(); ++it)
        it.value()->setText(cliente ? ValorInformacao(*cliente, it.key()) : QString());
    double saldo = 0;
    // Separates a balance of 0, which is shown as a figure, from one that could not be calculated,
    // which stays blank.
    bool calculado = false;
    if (cliente) {
        try {
            saldo = SaldoDisponivel(*cliente);
            calculado = true;
        } catch (const std::exception &e) {
            MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONSULTAR CLIENTE"),
                                TextoMotivo(TextoErro(e)));
        }
    }
    lblSaldoDisponivel->setText(calculado ? FormatFloat(kFormatoValor, saldo) : QString());
    // Example: a balance of -10 sets the property to true and the red rule applies; 0 or more, or
    // no balance, leaves the green.
    lblSaldoDisponivel->setProperty("negativo", calculado && saldo < 0);
    // Qt does not apply property selectors again when a property changes, so the label is
    // unpolished and polished to take the new colour.
    lblSaldoDisponivel->style()->unpolish(lblSaldoDisponivel);
    lblSaldoDisponivel->style()->polish(lblSaldoDisponivel);
}

void TfrmProcura_Cliente::btnIniciarVendaClick()
{
    const TCliente *cliente = ClienteAtual();
    if (m_pdv && cliente) {
        // A copy, so the customer handed over does not depend on the grid's rows while NovaVenda
        // runs.
        const TCliente escolhido = *cliente;
        if (!m_pdv->Sessao().Aberta())
            m_pdv->NovaVenda();
        // A till that could not open a sale (blocked) keeps its customer.
        if (m_pdv->Sessao().Aberta())
            m_pdv->Sessao().DefinirCliente(escolhido.COD_CLI, escolhido.CNPJ_CPF,
                                           escolhido.NOME_RAZAO);
    }
    // Reached in every case, also without a till, without a current row or when no sale could be
    // opened.
    close();
}

// Runs the registration window and reloads the list afterwards, whether or not something was
// recorded. With opUpdate there must be a current row, which btnEditarClick checks first.
void TfrmProcura_Cliente::AbreCadastro(TOperacao operacao)
{
    TfrmCadastroRapidoCliente janela(operacao, this);
    if (operacao == opUpdate)
        janela.FCodigoCliente = ClienteAtual()->COD_CLI;
    // When Prepara fails it has shown its own message, so the window is not opened.
    if (janela.Prepara())
        janela.exec();
    const QString gravado = janela.Gravado() ? janela.Cliente().COD_CLI : QString();
    CarregaConsulta();
    // A recorded customer becomes the current one. If the text typed does not match it, it is not
    // listed and Seleciona falls back to the first row.
    if (!gravado.isEmpty())
        Seleciona(gravado);
}

void TfrmProcura_Cliente::btnEditarClick()
{
    if (!ClienteAtual())
        return;
    // The supervisor is asked only when the setting does not let employees edit; a refusal leaves
    // everything as it was.
    if (!dm().Le(Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_CLIENTE)
        && !TfrmSenhaFiscal::Solicitar(afEditarCliente))
        return;
    AbreCadastro(opUpdate);
}

void TfrmProcura_Cliente::btnIncluirClick()
{
    if (!dm().Le(Chaves::Geral::PERMITE_FUNCIONARIO_CADASTRAR_CLIENTE)
        && !TfrmSenhaFiscal::Solicitar(afCadastrarCliente))
        return;
    AbreCadastro(opInsert);
}

void TfrmProcura_Cliente::btnImprimirClick()
{
    if (m_clientes->Vazio()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("NÃO EXISTEM REGISTROS!"));
        return;
    }
    // Covers the log entry as well as the report: if either throws, the operator gets the message
    // and the window stays open.
    try {
        dm().GravaLog(QStringLiteral("CLIENTE - RELATORIO"), QStringLiteral("0"));
        // The list in the grid's order.
        QVector<TCliente> clientes;
        // Walks the sorted model and maps each row back, because m_clientes keeps the order of the
        // search.
        for (int linha = 0; linha < m_ordem->rowCount(); ++linha)
            clientes << m_clientes->Linha(m_ordem->mapToSource(m_ordem->index(linha, 0)).row());
        RelatorioClientes(clientes, TituloAplicacao() + QStringLiteral(" - ") + GetBuildInfo())
            ->Visualizar();
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO IMPRIMIR CLIENTES"),
                            TextoMotivo(TextoErro(e)));
    }
}

bool TfrmProcura_Cliente::TeclaPressionada(QKeyEvent *evento)
{
    // Combinations with Ctrl, Alt or Meta go to the base form, so Ctrl+F4, for one, does not
    // register a customer. Shift and the keypad flag are not in the mask, so Enter on the keypad
    // still works.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    TControlesPesquisa controles;
    controles.edtPesquisa = edtPesquisa;
    controles.grade = grdClientes;
    // Comes before the switch: a key used here to move through the grid goes no further.
    if (SetasPercorremGrade(evento, focusWidget(), controles))
        return true;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter takes two steps: from the search field it only moves to the grid, and there it
        // chooses the customer. With the focus elsewhere the base form handles it.
        if (focusWidget() == edtPesquisa) {
            grdClientes->setFocus();
            return true;
        }
        if (focusWidget() == grdClientes) {
            btnIniciarVendaClick();
            return true;
        }
        break;
    case Qt::Key_F3:
        btnEditarClick();
        return true;
    case Qt::Key_F4:
        btnIncluirClick();
        return true;
    case Qt::Key_F5:
        btnImprimirClick();
        return true;
    case Qt::Key_F6:
        btnIniciarVendaClick();
        return true;
    default:
        break;
    }
    return TFormBasePesquisa::TeclaPressionada(evento);
}
