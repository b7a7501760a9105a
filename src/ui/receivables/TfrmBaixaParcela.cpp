/*
 * Searches the customers' instalments and lets the user mark them, receive payments, delete a
 * payment and print receipts or the booklet. Pesquisar is the centre: it drops the marks, reloads
 * the list, selects the first row and has FiltrarPagamento load that row's payments and sale. The
 * marks live both in the rows and in FListaParcelasSelecionadas, and the selection labels are
 * filled from the latter. The customer panel is refreshed separately by AtualizarSaldoDisponivel.
 * Actions that change data copy the instalment's ID first, search again and then return to the
 * same row, since a search replaces the rows.
 */
#include "ui/receivables/TfrmBaixaParcela.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/receivables/ComprovantesParcela.h"
#include "core/receivables/ModelosReceber.h"
#include "core/receivables/QuitacaoParcela.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "ui/base/ValidadorCaixa.h"
#include "ui/receivables/TfrmQuitacaoParcela.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Points to the window built last and is null when there is none; the constructor sets it and the
// destructor clears it.
TfrmBaixaParcela *g_instancia = nullptr;

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

// Display-only field: it takes no focus, so Tab and clicks skip it, and its read-only state picks
// up the grey background of the style sheet. Passing valor as true right-aligns it for amounts.
QLineEdit *Informacao(const char *nome, QWidget *pai, bool valor = false)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    if (valor)
        campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return campo;
}

// The object name must match the style sheet's selectors, which give each total its size and
// colour. It starts as a formatted zero, before any search has run.
QLabel *Total(const char *nome, QWidget *pai)
{
    auto *rotulo = new QLabel(Dinheiro(0), pai);
    rotulo->setObjectName(QString::fromLatin1(nome));
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return rotulo;
}

// Single selection by whole rows keeps the highlighted row and the current index together, which
// the payment and mark actions rely on. The model is set here, so the caller can use the selection
// model straight away.
QTableView *Grade(const char *nome, QAbstractItemModel *modelo, QWidget *pai)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(QString::fromLatin1(nome));
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->hide();
    return grade;
}

// Shows a failed read or write under the general title; ErroImpressao does the same under a
// printing title, so the user can tell which step failed.
void ErroBanco(const std::exception &e)
{
    MensagemStatusModal(tmErro, QStringLiteral("ERRO"), TextoMotivo(TextoErro(e)));
}

void ErroImpressao(const std::exception &e)
{
    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO IMPRIMIR"), TextoMotivo(TextoErro(e)));
}

} // namespace

TfrmBaixaParcela *TfrmBaixaParcela::Instancia()
{
    return g_instancia;
}

// The order matters here: all three grids must exist before ConfiguraTela, the dates are set after
// it, and the search signals are connected only once every control has its starting value. The
// first search then runs exactly once, at the end.
TfrmBaixaParcela::TfrmBaixaParcela(QWidget *parent) : TFormBase(parent)
{
    g_instancia = this;
    setObjectName(QStringLiteral("frmBaixaParcela"));
    setWindowTitle(QStringLiteral("Formulário :: Pagamento de Parcelas"));
    resize(1180, 760);
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QGroupBox { color: #1f3a5f; font: bold 9pt \"Arial\"; }"
            "QLineEdit#edtPesquisa { font: bold 13pt \"Arial\"; padding: 2px; }"
            "QTableView { font: 10pt \"Arial\"; }"
            "QLabel[total=\"true\"] { color: #1f3a5f; font: bold 9pt \"Arial\"; }"
            "QLabel#lblTotalAberto, QLabel#lblTotalAtraso, QLabel#lblTotalPago, "
            "QLabel#lblTotalSelecionado { font: bold 14pt \"Arial\"; }"
            "QLabel#lblTotalAtraso { color: #b00000; }"
            "QLabel#lblTotalPago { color: #10603a; }"
            "QLabel#lblRegistrosSelecionados { font: bold 9pt \"Arial\"; }"
            "QLineEdit[readOnly=\"true\"] { background: #f3f2f1; }"
            "QPushButton { font: bold 9pt \"Arial\"; min-height: 30px; padding: 0 12px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CONTAS À RECEBER"));

    // The search.
    auto *grpPesquisa = new QGroupBox(QStringLiteral("Pesquisa"), this);
    edtPesquisa = new QLineEdit(grpPesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar (ENTER)"));
    edtPesquisa->setValidator(new TValidadorCaixa(TValidadorCaixa::cxMaiusculas, edtPesquisa));
    auto *btnPesquisar = BotaoSemFoco(QStringLiteral("Pesquisar"), "btnPesquisar", grpPesquisa);
    // Radio buttons exclude each other within one parent, so the separate group boxes let a filter
    // and a status be chosen independently.
    auto *rgFiltro = new QGroupBox(QStringLiteral("Filtrar Por"), grpPesquisa);
    rbCliente = new QRadioButton(QStringLiteral("Cliente"), rgFiltro);
    rbNumeroVenda = new QRadioButton(QStringLiteral("Nº Venda"), rgFiltro);
    rbCodigoParcela = new QRadioButton(QStringLiteral("Cód. da Parcela"), rgFiltro);
    rbCodigoBarras = new QRadioButton(QStringLiteral("Cód. de Barras"), rgFiltro);
    rbCliente->setChecked(true);
    auto *filtros = new QHBoxLayout(rgFiltro);
    for (QRadioButton *r : {rbCliente, rbNumeroVenda, rbCodigoParcela, rbCodigoBarras})
        filtros->addWidget(r);
    auto *rgStatus = new QGroupBox(QStringLiteral("Status"), grpPesquisa);
    rbEmAberto = new QRadioButton(QStringLiteral("Em Aberto"), rgStatus);
    rbPago = new QRadioButton(QStringLiteral("Pago"), rgStatus);
    rbAtrasado = new QRadioButton(QStringLiteral("Atrasado"), rgStatus);
    rbTodas = new QRadioButton(QStringLiteral("Todas"), rgStatus);
    rbTodas->setChecked(true);
    auto *status = new QHBoxLayout(rgStatus);
    for (QRadioButton *r : {rbEmAberto, rbPago, rbAtrasado, rbTodas})
        status->addWidget(r);
    auto *grpDatas = new QGroupBox(QStringLiteral("Data de Vencimento"), grpPesquisa);
    dtpInicio = new QDateEdit(grpDatas);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new QDateEdit(grpDatas);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    for (QDateEdit *d : {dtpInicio, dtpFim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    chkUsarDataVencimento =
        new QCheckBox(QStringLiteral("Usar Data de Vencimento na Pesquisa"), grpDatas);
    chkUsarDataVencimento->setObjectName(QStringLiteral("chkUsarDataVencimento"));
    auto *datas = new QGridLayout(grpDatas);
    datas->addWidget(new QLabel(QStringLiteral("Início"), grpDatas), 0, 0);
    datas->addWidget(new QLabel(QStringLiteral("Fim"), grpDatas), 0, 1);
    datas->addWidget(dtpInicio, 1, 0);
    datas->addWidget(dtpFim, 1, 1);
    datas->addWidget(chkUsarDataVencimento, 2, 0, 1, 2);
    auto *pesquisa = new QGridLayout(grpPesquisa);
    pesquisa->addWidget(edtPesquisa, 0, 0);
    pesquisa->addWidget(btnPesquisar, 0, 1);
    pesquisa->addWidget(rgFiltro, 1, 0, 1, 2);
    pesquisa->addWidget(rgStatus, 2, 0, 1, 2);
    pesquisa->addWidget(grpDatas, 0, 2, 3, 1);

    // The totals.
    auto *grpTotais = new QGroupBox(QStringLiteral("Totais"), this);
    lblTotalAberto = Total("lblTotalAberto", grpTotais);
    lblTotalAtraso = Total("lblTotalAtraso", grpTotais);
    lblTotalPago = Total("lblTotalPago", grpTotais);
    lblTotalSelecionado = Total("lblTotalSelecionado", grpTotais);
    lblRegistrosSelecionados = new QLabel(grpTotais);
    lblRegistrosSelecionados->setObjectName(QStringLiteral("lblRegistrosSelecionados"));
    chkMarcarTodos = new QCheckBox(QStringLiteral("Marcar Todos"), grpTotais);
    chkMarcarTodos->setObjectName(QStringLiteral("chkMarcarTodos"));
    auto *totais = new QGridLayout(grpTotais);
    int coluna = 0;
    for (auto [texto, rotulo] :
         {std::pair{"Total em Aberto", lblTotalAberto},
          std::pair{"Total em Atraso", lblTotalAtraso}, std::pair{"Total Pago", lblTotalPago},
          std::pair{"Total Selecionado", lblTotalSelecionado}}) {
        auto *titulo = new QLabel(QString::fromUtf8(texto), grpTotais);
        // This dynamic property is what the style sheet's QLabel[total="true"] rule matches;
        // without it the title keeps the default font.
        titulo->setProperty("total", true);
        totais->addWidget(titulo, 0, coluna);
        // The increment comes after the value is placed, so each title in row 0 sits above its own
        // value in row 1.
        totais->addWidget(rotulo, 1, coluna++);
    }
    totais->addWidget(lblRegistrosSelecionados, 2, 0, 1, 2);
    totais->addWidget(chkMarcarTodos, 2, 3, Qt::AlignRight);

    // The customer of the current row.
    auto *grpCliente = new QGroupBox(QStringLiteral("Informações do Cliente"), this);
    edtCodigo = Informacao("edtCodigo", grpCliente);
    edtDocumento = Informacao("edtDocumento", grpCliente);
    edtNome = Informacao("edtNome", grpCliente);
    edtCelular = Informacao("edtCelular", grpCliente);
    edtCredito = Informacao("edtCredito", grpCliente, true);
    edtSaldoAberto = Informacao("edtSaldoAberto", grpCliente, true);
    edtSaldoDisponivel = Informacao("edtSaldoDisponivel", grpCliente, true);
    auto *cliente = new QGridLayout(grpCliente);
    cliente->setVerticalSpacing(1);
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"Código", edtCodigo},
        {"CPF / CNPJ", edtDocumento},
        {"Nome", edtNome},
        {"Celular", edtCelular},
        {"Crédito Autorizado", edtCredito},
        {"Saldo Em Aberto", edtSaldoAberto},
        {"Saldo Disponível", edtSaldoDisponivel}};
    coluna = 0;
    for (const auto &[texto, campo] : campos) {
        cliente->addWidget(new QLabel(QString::fromUtf8(texto), grpCliente), 0, coluna);
        cliente->addWidget(campo, 1, coluna++);
    }
    // Column 2 is the name, which gets the spare width.
    cliente->setColumnStretch(2, 3);

    // The instalments.
    m_parcelas = new TModeloParcelas(this);
    grdParcelas = Grade("grdParcelas", m_parcelas, this);
    connect(grdParcelas, &QTableView::clicked, this, [this](const QModelIndex &indice) {
        // Only a click on the mark column toggles the mark; a click elsewhere just makes the row
        // current. Either way the details and the customer's balance are read again.
        if (indice.column() == TModeloParcelas::cpMarca) {
            const TLinhaReceber *l = m_parcelas->LinhaEm(indice.row());
            MarcaLinha(indice.row(), l && !l->SELECIONADO);
        }
        FiltrarPagamento();
        AtualizarSaldoDisponivel();
    });
    // This belongs to the selection model created when Grade set the model; giving the grid
    // another model would create a new one and leave this connection behind. It covers keyboard
    // moves and selectRow calls, which do not emit clicked.
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &anterior) {
                if (atual.row() != anterior.row())
                    FiltrarPagamento();
            });

    // The current instalment's payments and sale.
    pgcDetalhes = new QTabWidget(this);
    pgcDetalhes->setObjectName(QStringLiteral("pgcDetalhes"));
    auto *tabPagamentos = new QWidget(pgcDetalhes);
    m_pagamentos = new TModeloPagamentosParcela(this);
    grdPagamentos = Grade("grdPagamentos", m_pagamentos, tabPagamentos);
    btnAdicionarPagamento =
        BotaoSemFoco(QStringLiteral("Adicionar Pagamento"), "btnAdicionarPagamento", tabPagamentos);
    btnExcluirPagamento =
        BotaoSemFoco(QStringLiteral("Excluir Pagamento"), "btnExcluirPagamento", tabPagamentos);
    btnImprimirComprovante = BotaoSemFoco(QStringLiteral("Impr. Comprov. Pagamento"),
                                          "btnImprimirComprovante", tabPagamentos);
    connect(btnAdicionarPagamento, &QPushButton::clicked, this,
            &TfrmBaixaParcela::sSpeedButton4Click);
    connect(btnExcluirPagamento, &QPushButton::clicked, this,
            &TfrmBaixaParcela::sSpeedButton5Click);
    connect(btnImprimirComprovante, &QPushButton::clicked, this,
            &TfrmBaixaParcela::sSpeedButton3Click);
    auto *botoesPagamento = new QVBoxLayout;
    for (QPushButton *b : {btnAdicionarPagamento, btnExcluirPagamento, btnImprimirComprovante})
        botoesPagamento->addWidget(b);
    botoesPagamento->addStretch(1);
    auto *pagamentos = new QHBoxLayout(tabPagamentos);
    pagamentos->addWidget(grdPagamentos, 1);
    pagamentos->addLayout(botoesPagamento);
    pgcDetalhes->addTab(tabPagamentos, QStringLiteral("Valores Pagos"));

    auto *tabVenda = new QWidget(pgcDetalhes);
    lblVenda = new QLabel(tabVenda);
    lblVenda->setObjectName(QStringLiteral("lblVenda"));
    m_itens = new TModeloItensVendaParcela(this);
    grdItens = Grade("grdItens", m_itens, tabVenda);
    auto *venda = new QVBoxLayout(tabVenda);
    venda->addWidget(lblVenda);
    venda->addWidget(grdItens, 1);
    pgcDetalhes->addTab(tabVenda, QStringLiteral("Informações da Venda"));

    btnReimprimirCarne = BotaoSemFoco(QStringLiteral("Imprimir Carnê"), "btnReimprimirCarne", this);
    btnFechar = BotaoSemFoco(QStringLiteral("Fechar (ESC)"), "btnFechar", this);
    connect(btnReimprimirCarne, &QPushButton::clicked, this,
            &TfrmBaixaParcela::btnReimprimirCarneClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grpPesquisa, 3);
    topo->addWidget(grpTotais, 2);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnReimprimirCarne);
    rodape->addStretch(1);
    rodape->addWidget(btnFechar);
    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(12, 8, 12, 12);
    conteudo->addLayout(topo);
    conteudo->addWidget(grpCliente);
    conteudo->addWidget(grdParcelas, 3);
    conteudo->addWidget(pgcDetalhes, 2);
    conteudo->addLayout(rodape);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // The common set-up first, so the dates set here stay.
    ConfiguraTela();
    // 720 hours is 30 days, so a window opened at noon on 31 May starts with 1 May to 30 June.
    const QDateTime agora = Agora();
    dtpInicio->setDate(agora.addSecs(-720 * 3600).date());
    dtpFim->setDate(agora.addSecs(720 * 3600).date());

    connect(btnPesquisar, &QPushButton::clicked, this, &TfrmBaixaParcela::Pesquisar);
    // Changing a choice makes two buttons emit toggled, one going off and one coming on. Acting
    // only on the one coming on gives a single search per change.
    for (QRadioButton *r : {rbCliente, rbNumeroVenda, rbCodigoParcela, rbCodigoBarras, rbEmAberto,
                            rbPago, rbAtrasado, rbTodas})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Pesquisar();
        });
    for (QDateEdit *d : {dtpInicio, dtpFim})
        connect(d, &QDateEdit::dateChanged, this, &TfrmBaixaParcela::Pesquisar);
    // clicked fires only for the user's own action, unlike toggled, so Pesquisar can untick the
    // box without starting MarcarTodos.
    connect(chkMarcarTodos, &QCheckBox::clicked, this, &TfrmBaixaParcela::MarcarTodos);

    // Pesquisar fills the customer panel only when the result is empty, hence the separate balance
    // call after it.
    Pesquisar();
    AtualizarSaldoDisponivel();
    edtPesquisa->setFocus();
}

// The check keeps an older window from clearing the pointer when a newer one has already taken it
// over.
TfrmBaixaParcela::~TfrmBaixaParcela()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

void TfrmBaixaParcela::ConfiguraTela()
{
    TFormBase::ConfiguraTela();
    // After the common grid set-up.
    for (QTableView *grade : {grdParcelas, grdPagamentos, grdItens}) {
        grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
    }
    // Every column as wide as its title and values; the name (or the note, or
    // the description) takes the rest.
    const std::pair<QTableView *, int> elasticas[] = {
        {grdParcelas, TModeloParcelas::cpCliente}, {grdPagamentos, 3}, {grdItens, 1}};
    for (const auto &[grade, elastica] : elasticas) {
        QHeaderView *titulos = grade->horizontalHeader();
        titulos->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Widths are worked out from a sample of 100 rows rather than the whole list, which keeps
        // long results quick to lay out; a wider value outside the sample may appear cut.
        titulos->setResizeContentsPrecision(100);
        // Has to follow the general mode above, which would otherwise reset this column too.
        titulos->setSectionResizeMode(elastica, QHeaderView::Stretch);
    }
}

// Turns the controls into one search value, used for both the rows and the totals. The last branch
// of each chain stands for the default choice, customer and all statuses. The dates are filled in
// even when the box is unticked; UsarDataVencimento travels with them to tell the search whether
// they count.
TPesquisaParcelas TfrmBaixaParcela::PesquisaAtual() const
{
    TPesquisaParcelas p;
    p.Texto = edtPesquisa->text();
    p.Filtro = rbNumeroVenda->isChecked()     ? frNumeroVenda
               : rbCodigoParcela->isChecked() ? frCodigoParcela
               : rbCodigoBarras->isChecked()  ? frCodigoBarras
                                              : frCliente;
    p.Status = rbEmAberto->isChecked()   ? TStatusPesquisaParcela::EmAberto
               : rbPago->isChecked()     ? TStatusPesquisaParcela::Pago
               : rbAtrasado->isChecked() ? TStatusPesquisaParcela::Atrasado
                                         : TStatusPesquisaParcela::Todas;
    p.Inicio = dtpInicio->date();
    p.Fim = dtpFim->date();
    p.UsarDataVencimento = chkUsarDataVencimento->isChecked();
    return p;
}

void TfrmBaixaParcela::Pesquisar()
{
    // The marks refer to rows about to be replaced, so the list, the box and the labels are reset
    // before anything is read.
    FListaParcelasSelecionadas.Limpa();
    chkMarcarTodos->setChecked(false);
    MostraSelecao();
    const TPesquisaParcelas pesquisa = PesquisaAtual();
    // The same day goes to the rows and to the totals, so both judge what is overdue alike.
    const QDate hoje = Hoje();
    try {
        m_parcelas->Define(PesquisaParcelas(pesquisa, hoje));
        // With no rows there is nothing to total or select, so every panel is emptied and the
        // totals query is skipped.
        if (m_parcelas->Vazio()) {
            MostraTotais({});
            MostraSaldo({});
            LimpaDetalhes();
            return;
        }
        {
            // The first row's payments and sale, read once.
            const QSignalBlocker bloqueio(grdParcelas->selectionModel());
            grdParcelas->selectRow(0);
        }
        // The row-change handler was silenced during the selection, so the details must be loaded
        // by hand.
        FiltrarPagamento();
        MostraTotais(TotaisParcelas(pesquisa, hoje));
    } catch (const std::exception &e) {
        ErroBanco(e);
    }
}

void TfrmBaixaParcela::MostraTotais(const TTotaisReceber &totais)
{
    lblTotalAberto->setText(Dinheiro(totais.EmAberto));
    lblTotalAtraso->setText(Dinheiro(totais.EmAtraso));
    lblTotalPago->setText(Dinheiro(totais.Pago));
}

// The identity fields come from the current row and the three amounts from the argument, so the
// caller must pass the balance of that same row's customer. Without a current row the identity
// fields go blank.
void TfrmBaixaParcela::MostraSaldo(const TSaldoCliente &saldo)
{
    const TLinhaReceber *l = LinhaAtual();
    edtCodigo->setText(l ? l->COD_CLI : QString());
    edtDocumento->setText(l ? l->CNPJ_CPF : QString());
    edtNome->setText(l ? l->NOME_RAZAO : QString());
    edtCelular->setText(l ? l->CELULAR : QString());
    edtCredito->setText(Dinheiro(saldo.Credito));
    edtSaldoAberto->setText(Dinheiro(saldo.EmAberto));
    edtSaldoDisponivel->setText(Dinheiro(saldo.Disponivel));
}

// Reads the list, not the grid, so it must be called after each change to
// FListaParcelasSelecionadas or the labels fall behind.
void TfrmBaixaParcela::MostraSelecao()
{
    lblTotalSelecionado->setText(Dinheiro(FListaParcelasSelecionadas.TotalSelecionado()));
    lblRegistrosSelecionados->setText(
        QStringLiteral("Registros Selecionados: %1").arg(FListaParcelasSelecionadas.Quantidade()));
}

void TfrmBaixaParcela::LimpaDetalhes()
{
    m_pagamentos->Fechar();
    m_itens->Fechar();
    lblVenda->clear();
}

// Gives null when no row is current, so callers test the result. Use it at once and do not hold it
// across Pesquisar, which replaces the rows; keep the ID instead.
const TLinhaReceber *TfrmBaixaParcela::LinhaAtual() const
{
    return m_parcelas->LinhaEm(LinhaAtualIndice());
}

// Goes by the current index, not by the marks: the current row is the one whose details are shown,
// while any number of rows may be marked. -1 means none.
int TfrmBaixaParcela::LinhaAtualIndice() const
{
    const QModelIndex atual = grdParcelas->currentIndex();
    return atual.isValid() ? atual.row() : -1;
}

// Loads the details of the current row: payments by instalment number, then the sale and its items
// by sale number. An error part way is reported and leaves in place whatever was loaded before it.
void TfrmBaixaParcela::FiltrarPagamento()
{
    const TLinhaReceber *l = LinhaAtual();
    if (!l) {
        LimpaDetalhes();
        return;
    }
    try {
        m_pagamentos->Define(PagamentosParcela(l->N_PARCELA));
        // A current payment is what the delete and receipt buttons act on, so the first one is
        // chosen in advance.
        if (m_pagamentos->Quantidade() > 0)
            grdPagamentos->selectRow(0);
        const TVendaParcela venda = VendaDaParcela(l->N_VENDA);
        // An empty sale number means no sale was found, and the label is left blank. Passing the
        // five values in one arg call fills them in a single pass, so a percent sign inside a
        // value is not taken for a placeholder.
        lblVenda->setText(
            venda.N_VENDA.isEmpty()
                ? QString()
                : QStringLiteral("Venda: %1     Data: %2     Acréscimo: %3     Desconto: %4     "
                                 "Total: %5")
                      .arg(venda.N_VENDA, DataTexto(venda.DATA_VENDA), Dinheiro(venda.ACRESCIMO),
                           Dinheiro(venda.DESCONTO), Dinheiro(venda.VAL_TOTAL)));
        m_itens->Define(ItensVendaParcela(l->N_VENDA));
    } catch (const std::exception &e) {
        ErroBanco(e);
    }
}

void TfrmBaixaParcela::AtualizarSaldoDisponivel()
{
    const TLinhaReceber *l = LinhaAtual();
    if (!l) {
        MostraSaldo({});
        return;
    }
    try {
        // The authorised credit comes from the row as the last search loaded it; it is handed over
        // for the balance to be worked out against.
        MostraSaldo(SaldoCliente(l->COD_CLI, l->CREDITO));
    } catch (const std::exception &e) {
        ErroBanco(e);
    }
}

void TfrmBaixaParcela::MarcaLinha(int linha, bool marcar)
{
    // The model gets both the row and the list, so the mark and the selection change in one call.
    // The result becomes a message only if there is something to tell, and the labels are
    // refreshed in either case.
    const TResultadoMarcacao r = m_parcelas->AlteraMarca(linha, marcar, FListaParcelasSelecionadas);
    const QString mensagem = MensagemMarcacao(r);
    if (!mensagem.isEmpty())
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), mensagem);
    MostraSelecao();
}

// Marks or unmarks the whole list in one call, so there is at most one message however many rows
// are involved.
void TfrmBaixaParcela::MarcarTodos(bool marcar)
{
    const TResultadoMarcacao r = m_parcelas->MarcaTodas(marcar, FListaParcelasSelecionadas);
    const QString mensagem = MensagemMarcacao(r);
    if (!mensagem.isEmpty())
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), mensagem);
    MostraSelecao();
}

// Looks for the instalment after a search has rebuilt the list. If it is no longer there, for
// example because a payment moved it out of the chosen status, the selection stays where it was,
// normally on the first row. Callers pass 0 when no row was current.
void TfrmBaixaParcela::SelecionaLinhaDoId(int idParcela)
{
    for (int i = 0; i < m_parcelas->Quantidade(); ++i)
        if (m_parcelas->Linha(i).ID == idParcela) {
            grdParcelas->selectRow(i);
            return;
        }
}

// Two different things are tested: the current row must not be settled, and at least one
// instalment must be marked. With nothing marked it returns silently, without opening the payment
// dialog.
void TfrmBaixaParcela::sSpeedButton4Click()
{
    const TLinhaReceber *l = LinhaAtual();
    if (l && l->Quitada()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("NÃO É POSSÍVEL ADICIONAR PAGAMENTOS EM UMA PARCELA "
                                           "QUITADA !"));
        return;
    }
    if (FListaParcelasSelecionadas.Vazia())
        return;
    // Cleared before the dialog so that the amount of an earlier payment cannot reach this one's
    // receipts.
    FValorPago = 0;
    // The ID is copied because the row itself will not survive the search below.
    const int id = l ? l->ID : 0;
    TfrmQuitacaoParcela dialogo(this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    SelecionaLinhaDoId(id);
    AtualizarSaldoDisponivel();
    // Receipts must be printed before Pesquisar runs, because they are built from the marked rows,
    // which the search replaces.
    ImprimeComprovantes();
    Pesquisar();
    // The search lands on the first row, so the instalment just handled is selected again, and the
    // balance is then read for its customer.
    SelecionaLinhaDoId(id);
    AtualizarSaldoDisponivel();
}

void TfrmBaixaParcela::sSpeedButton5Click()
{
    const QModelIndex atual = grdPagamentos->currentIndex();
    // With no current payment the index passed is -1, the lookup gives null and the method ends
    // without asking anything.
    const TPagamentoParcela *pagamento = m_pagamentos->LinhaEm(atual.isValid() ? atual.row() : -1);
    if (!pagamento)
        return;
    // Copied before the dialogs open, so the deletion does not depend on the model's row still
    // being there.
    const int idPagamento = pagamento->ID;
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                             QStringLiteral("DESEJA EXCLUIR ESSE PAGAMENTO ?")))
        return;
    // The password window opens only if the setting asks for it; a refusal ends here with nothing
    // deleted.
    if (dm().Le(Chaves::Geral::SOLICITA_SENHA_EXCLUIR_PAGAMENTO)
        && !TfrmSenhaFiscal::Solicitar(afExcluirPagamento))
        return;
    const int id = LinhaAtual() ? LinhaAtual()->ID : 0;
    try {
        ExcluiPagamentoParcela(idPagamento);
    } catch (const std::exception &e) {
        ErroBanco(e);
    }
    // Runs after a failure too, so the lists are read again whether or not the payment was
    // removed.
    Pesquisar();
    SelecionaLinhaDoId(id);
    FiltrarPagamento();
    AtualizarSaldoDisponivel();
}

void TfrmBaixaParcela::sSpeedButton3Click()
{
    ImprimeComprovantes();
}

// Gathers the marked rows, the current row and the current payment, and leaves the choice of what
// to print to the core routine. The row and the payment may be null, and the marked list may be
// empty.
void TfrmBaixaParcela::ImprimeComprovantes()
{
    std::vector<TLinhaReceber> marcadas;
    for (const TLinhaReceber &l : m_parcelas->Linhas())
        if (l.SELECIONADO)
            marcadas.push_back(l);
    const QModelIndex atual = grdPagamentos->currentIndex();
    const TPagamentoParcela *pagamento = m_pagamentos->LinhaEm(atual.isValid() ? atual.row() : -1);
    const TLinhaReceber *linha = LinhaAtual();
    try {
        // The database error has to be caught before std::exception, its base, or it would be
        // shown under the printing title.
        ImprimirComprovantesParcela(marcadas, linha, pagamento, FValorPago);
    } catch (const EErroBanco &e) {
        ErroBanco(e);
    } catch (const std::exception &e) {
        ErroImpressao(e);
    }
}

// Hands over all the rows listed, marked or not, so the search decides what goes into the booklet.
void TfrmBaixaParcela::btnReimprimirCarneClick()
{
    if (m_parcelas->Aberto() && m_parcelas->Vazio()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("NÃO EXISTEM PARCELAS GERADAS !"));
        return;
    }
    try {
        ImprimirCarneParcelas(m_parcelas->Linhas());
    } catch (const std::exception &e) {
        ErroImpressao(e);
    }
}

// Returning true consumes the key; a break hands it to the base form. The focus tests keep keys
// with a local meaning, such as Delete in the search text, from setting off an action on the
// lists.
bool TfrmBaixaParcela::TeclaPressionada(QKeyEvent *evento)
{
    QWidget *foco = focusWidget();
    switch (evento->key()) {
    // The buttons by keyboard: F5 adds a payment, Delete removes the one chosen,
    // F6 prints the receipts, F7 the booklet.
    case Qt::Key_F5:
        sSpeedButton4Click();
        return true;
    case Qt::Key_F6:
        sSpeedButton3Click();
        return true;
    case Qt::Key_F7:
        btnReimprimirCarneClick();
        return true;
    case Qt::Key_Delete:
        if (foco == edtPesquisa)
            break;
        sSpeedButton5Click();
        return true;
    // Down from the search box goes to the list; Space there marks the row.
    case Qt::Key_Down:
        if (foco != edtPesquisa || m_parcelas->Vazio())
            break;
        grdParcelas->setFocus();
        // A row may already be current, and then it is kept; the first is selected only if there
        // is none, so that Space has a row to act on.
        if (LinhaAtualIndice() < 0)
            grdParcelas->selectRow(0);
        return true;
    case Qt::Key_Space:
        if (foco != grdParcelas)
            break;
        if (const TLinhaReceber *l = LinhaAtual())
            MarcaLinha(LinhaAtualIndice(), !l->SELECIONADO);
        return true;
    // Enter in the search box searches; in the list it stays there.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the grid the key is consumed without any action; from any other control it goes to
        // the base form.
        if (foco == edtPesquisa)
            Pesquisar();
        else if (foco != grdParcelas)
            break;
        return true;
    default:
        break;
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmBaixaParcela::closeEvent(QCloseEvent *evento)
{
    // The list is emptied before the base form handles the event, so anything it sets off finds no
    // instalment selected.
    FListaParcelasSelecionadas.Limpa();
    TFormBase::closeEvent(evento);
}
