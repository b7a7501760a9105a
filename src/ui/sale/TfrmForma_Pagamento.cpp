/*
 * Runs the screen that closes a sale: payments, a discount or surcharge, the customer's document
 * and the instalments of store credit. The sale, its payments and its instalments are kept by
 * TSessaoVenda; this window reads the typed text, calls the session and copies the results back to
 * its labels and fields. A payment that leaves nothing to pay leads on to the instalment tab or to
 * finishing. Keys arrive through TeclaPressionada, while eventFilter follows the focus and puts
 * off the checks of a field just left until the focus has settled. The caller learns from accept
 * or reject how it ended.
 */
#include "ui/sale/TfrmForma_Pagamento.h"

#include "ui/base/Janelas.h"

#include "core/base/Arredondamento.h"
#include "ui/base/BarraTitulo.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "devices/validator/TValidadorDocumento.h"
#include "core/printing/PapelVenda.h"
#include "core/sale/SessaoVenda.h"
#include "ui/sale/uPDV.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {


// In the mask the comma groups thousands and the dot marks the decimals; the text shown has the
// comma as decimal, as in kZero.
const QString kFormatoValor = QStringLiteral("##,##0.00");
const QString kFormatoTotal = QStringLiteral("###,##0.00");
const QString kZero = QStringLiteral("0,00");
const QString kClienteConsumidorTexto =
    QStringLiteral("NÃO É POSSÍVEL GERAR PARCELAS PARA O CLIENTE CONSUMIDOR !\r\nINFORME UM CLIENTE VÁLIDO.");

// The object name is what the window's style sheet selects on, so captions share "lblCampo" and a
// changed name loses its look.
QLabel *Rotulo(const QString &texto, QWidget *pai, const QString &nome = QStringLiteral("lblCampo"))
{
    auto *r = new QLabel(texto, pai);
    r->setObjectName(nome);
    return r;
}

QLineEdit *Campo(QWidget *pai, const QString &nome)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(nome);
    return c;
}

// A push button in a dialog is auto-default, and Enter in a field could press it. That is turned
// off because TeclaPressionada gives Enter its own meaning per field.
QPushButton *Botao(const QString &texto, QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

// The range is set before the value because setValue clamps to the range in force, which is 0 to
// 99 in a new spin box.
QSpinBox *Numero(QWidget *pai, const QString &nome, int minimo, int maximo, int valor)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(nome);
    s->setRange(minimo, maximo);
    s->setValue(valor);
    return s;
}

// A figure of the totals column: its caption over its value.
QLabel *Totalizador(const QString &titulo, const QString &nome, QWidget *pai, QVBoxLayout *coluna)
{
    coluna->addWidget(Rotulo(titulo, pai, QStringLiteral("lblTituloTotal")));
    auto *valor = new QLabel(kZero, pai);
    valor->setObjectName(nome);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coluna->addWidget(valor);
    return valor;
}

} // namespace

// Builds both tabs first, then reads the settings, fills the fields from the sale and starts the
// payment in the session. The session is kept by reference and its lists are the models of the two
// grids, so it must outlive this window.
TfrmForma_Pagamento::TfrmForma_Pagamento(TSessaoVenda &sessao, QWidget *owner)
    : TFormBase(owner), m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmForma_Pagamento"));
    setWindowTitle(QStringLiteral("Finalizando Venda"));
    resize(1000, 700);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblCampo { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
        "QLabel#lblNomeCliente { color: #10203a; font: bold 12pt \"Arial\"; background: #e8eef6;"
        " border: 1px solid #a8b6c8; padding: 4px; }"
        "QLabel#lblPesquisarCliente { color: #8a1c1c; font: bold 9pt \"Arial\"; }"
        "QLabel#lblExcluir { color: #8a1c1c; font: 9pt \"Arial\"; }"
        "QLineEdit, QComboBox, QSpinBox, QDateEdit { font: bold 12pt \"Arial\"; padding: 2px;"
        " background: white; }"
        "QLineEdit[foco=\"true\"] { background: #F0E68C; }"
        "QLineEdit#edtValor, QLineEdit#edtFormaPagamento { font: bold 18pt \"Arial\"; }"
        "QListWidget#lstFormaPagamento { font: bold 11pt \"Arial\"; }"
        "QFrame#pnlTotais { background: #1f3a5f; }"
        "QLabel#lblTituloTotal { color: #dfe8f3; font: bold 10pt \"Arial\"; }"
        "QLabel#lblSubTotal, QLabel#lblValorPago { color: white; font: bold 20pt \"Arial\"; }"
        "QLabel#lblTotal { color: #9be7a8; font: bold 28pt \"Arial\"; }"
        "QLabel#lblTroco { color: #ffe08a; font: bold 28pt \"Arial\"; }"
        "QTabWidget::pane { border-top: 2px solid #1f3a5f; }"
        "QTabBar::tab { font: bold 10pt \"Arial\"; padding: 6px 18px; color: #1f3a5f;"
        " background: #dfe6ef; border: 1px solid #a8b6c8; }"
        "QTabBar::tab:selected { background: #1f3a5f; color: white; }"
        "QPushButton { font: bold 10pt \"Arial\"; min-height: 34px; padding: 0 12px; }"
        "QPushButton#btnFinalizar { background: #0b5d1e; color: white; min-height: 48px; }"
        "QPushButton#btnOrcamento { background: #2c5282; color: white; min-height: 40px; }"
        "QPushButton#btnVoltar { background: #8b1a1a; color: white; border: 1px solid white;"
        " min-height: 28px; padding: 0 24px; }"));

    // Title bar: the heading, and "VOLTAR (ESC)" in place of the "X".
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("FINALIZAÇÃO DE VENDA"), false);
    lblTitulo = barra.lblTitulo;
    btnVoltar = Botao(QStringLiteral("VOLTAR (ESC)"), barra.pnlTitulo, QStringLiteral("btnVoltar"));
    btnVoltar->setFocusPolicy(Qt::NoFocus);
    // The cast is unchecked and relies on CriaBarraTitulo giving the title panel a QHBoxLayout.
    auto *linhaTitulo = static_cast<QHBoxLayout *>(barra.pnlTitulo->layout());
    linhaTitulo->addStretch();
    linhaTitulo->addWidget(btnVoltar);
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmForma_Pagamento::Voltar);

    pgcPagamento = new QTabWidget(this);
    pgcPagamento->setObjectName(QStringLiteral("pgcPagamento"));
    // The tab bar takes no focus, so changing tabs with the mouse does not leave the focus on the
    // bar, where Enter and the value keys have no field to act on.
    pgcPagamento->setFocusPolicy(Qt::NoFocus);

    // ---- Totals tab ----
    tsTotalizadores = new QWidget;
    tsTotalizadores->setObjectName(QStringLiteral("tsTotalizadores"));

    edtNumeroVenda = Campo(tsTotalizadores, QStringLiteral("edtNumeroVenda"));
    edtNumeroVenda->setReadOnly(true);
    edtNumeroVenda->setFocusPolicy(Qt::NoFocus);
    lblNomeCliente = Rotulo(QString(), tsTotalizadores, QStringLiteral("lblNomeCliente"));
    lblPesquisarCliente = Rotulo(QStringLiteral("(F1 Pesquisar Cliente)"), tsTotalizadores,
                                 QStringLiteral("lblPesquisarCliente"));
    edtCpfCnpj = Campo(tsTotalizadores, QStringLiteral("edtCpfCnpj"));
    edtCpfCnpj->setMaxLength(18); // a CNPJ with its punctuation

    cmbDesconto = new QComboBox(tsTotalizadores);
    cmbDesconto->setObjectName(QStringLiteral("cmbDesconto"));
    // These texts are also the keys that EhAcrescimoVenda and TipoCalculoVenda read back from the
    // combo.
    cmbDesconto->addItems(TiposDescontoAcrescimo());
    edtDesconto = Campo(tsTotalizadores, QStringLiteral("edtDesconto"));
    edtDesconto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lstFormaPagamento = new QListWidget(tsTotalizadores);
    lstFormaPagamento->setObjectName(QStringLiteral("lstFormaPagamento"));
    // EscolheForma gets the method's code back from the text of the entry, through
    // doRetornaIndice, and not from its position in the list.
    lstFormaPagamento->addItems(TextosFormasPagamento());
    lstFormaPagamento->setCurrentRow(0);
    connect(lstFormaPagamento, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { EscolheForma(lstFormaPagamento->row(item)); });
    // A double click chooses the method as a single one does and goes straight on to the value.
    connect(lstFormaPagamento, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        EscolheForma(lstFormaPagamento->row(item));
        edtValor->setFocus();
    });

    edtFormaPagamento = Campo(tsTotalizadores, QStringLiteral("edtFormaPagamento"));
    edtFormaPagamento->setMaxLength(2);
    edtFormaPagamento->setAlignment(Qt::AlignCenter);
    edtFormaPagamento->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,2}")), edtFormaPagamento));
    // There is no validator here or on edtDesconto: TeclaValor filters what is typed in both
    // fields, and the program itself writes amounts with thousands separators into them.
    edtValor = Campo(tsTotalizadores, QStringLiteral("edtValor"));
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grdPagamento = new QTableView(tsTotalizadores);
    grdPagamento->setObjectName(QStringLiteral("grdPagamento"));
    // A view does not take ownership of its model: the grid shows the session's own payment rows,
    // not a copy.
    grdPagamento->setModel(&m_sessao.Pagamentos());
    grdPagamento->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPagamento->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPagamento->setSelectionMode(QAbstractItemView::SingleSelection);

    lblExcluir = Rotulo(QStringLiteral("* EXCLUIR - Pressione [F4], selecione a linha e depois pressione [DEL]"),
                        tsTotalizadores, QStringLiteral("lblExcluir"));

    auto *cabecalho = new QGridLayout;
    cabecalho->addWidget(Rotulo(QStringLiteral("VENDA Nº"), tsTotalizadores), 0, 0);
    cabecalho->addWidget(Rotulo(QStringLiteral("CLIENTE"), tsTotalizadores), 0, 1);
    cabecalho->addWidget(lblPesquisarCliente, 0, 2, Qt::AlignRight);
    cabecalho->addWidget(edtNumeroVenda, 1, 0);
    cabecalho->addWidget(lblNomeCliente, 1, 1, 1, 2);
    cabecalho->addWidget(Rotulo(QStringLiteral("CPF/CNPJ"), tsTotalizadores), 2, 0);
    cabecalho->addWidget(Rotulo(QStringLiteral("DESCONTO / ACRÉSCIMO"), tsTotalizadores), 2, 1);
    cabecalho->addWidget(Rotulo(QStringLiteral("VALOR"), tsTotalizadores), 2, 2);
    cabecalho->addWidget(edtCpfCnpj, 3, 0);
    cabecalho->addWidget(cmbDesconto, 3, 1);
    cabecalho->addWidget(edtDesconto, 3, 2);
    cabecalho->setColumnStretch(0, 3);
    cabecalho->setColumnStretch(1, 3);
    cabecalho->setColumnStretch(2, 2);

    auto *entrada = new QGridLayout;
    entrada->addWidget(Rotulo(QStringLiteral("FORMA"), tsTotalizadores), 0, 0);
    entrada->addWidget(Rotulo(QStringLiteral("VALOR"), tsTotalizadores), 0, 1);
    entrada->addWidget(edtFormaPagamento, 1, 0);
    entrada->addWidget(edtValor, 1, 1);
    entrada->setColumnStretch(0, 1);
    entrada->setColumnStretch(1, 3);

    auto *direitaFormas = new QVBoxLayout;
    direitaFormas->addLayout(entrada);
    direitaFormas->addWidget(grdPagamento, 1);

    auto *formas = new QHBoxLayout;
    auto *colunaLista = new QVBoxLayout;
    colunaLista->addWidget(Rotulo(QStringLiteral("FORMAS DE PAGAMENTO"), tsTotalizadores));
    colunaLista->addWidget(lstFormaPagamento, 1);
    formas->addLayout(colunaLista, 2);
    formas->addLayout(direitaFormas, 3);

    auto *esquerda = new QVBoxLayout;
    esquerda->addLayout(cabecalho);
    esquerda->addSpacing(6);
    esquerda->addLayout(formas, 1);
    esquerda->addWidget(lblExcluir);

    auto *pnlTotais = new QFrame(tsTotalizadores);
    pnlTotais->setObjectName(QStringLiteral("pnlTotais"));
    pnlTotais->setMinimumWidth(300);
    auto *totais = new QVBoxLayout(pnlTotais);
    totais->setContentsMargins(14, 10, 14, 14);
    lblSubTotal = Totalizador(QStringLiteral("SUB-TOTAL"), QStringLiteral("lblSubTotal"), pnlTotais, totais);
    lblTotal = Totalizador(QStringLiteral("TOTAL"), QStringLiteral("lblTotal"), pnlTotais, totais);
    lblValorPago = Totalizador(QStringLiteral("VALOR PAGO"), QStringLiteral("lblValorPago"), pnlTotais, totais);
    lblTroco = Totalizador(QStringLiteral("TROCO"), QStringLiteral("lblTroco"), pnlTotais, totais);
    totais->addStretch();
    btnFinalizar = Botao(QStringLiteral("FINALIZAR VENDA (F5)"), pnlTotais, QStringLiteral("btnFinalizar"));
    btnOrcamento = Botao(QStringLiteral("FINALIZAR ORÇAMENTO (F10)"), pnlTotais, QStringLiteral("btnOrcamento"));
    // These two stay out of the tab order, and a click on them leaves the focus in the field where
    // it was.
    for (QPushButton *b : {btnFinalizar, btnOrcamento}) {
        b->setFocusPolicy(Qt::NoFocus);
        totais->addWidget(b);
    }
    connect(btnFinalizar, &QPushButton::clicked, this, &TfrmForma_Pagamento::FinalizarComConfirmacao);
    connect(btnOrcamento, &QPushButton::clicked, this, &TfrmForma_Pagamento::FinalizarOrcamento);

    auto *layoutTotais = new QHBoxLayout(tsTotalizadores);
    layoutTotais->setContentsMargins(10, 10, 10, 10);
    layoutTotais->addLayout(esquerda, 1);
    layoutTotais->addWidget(pnlTotais);

    // ---- Instalment tab ----
    tsParcela = new QWidget;
    tsParcela->setObjectName(QStringLiteral("tsParcela"));

    edtValorParcelar = Campo(tsParcela, QStringLiteral("edtValorParcelar"));
    edtValorParcelar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Dots are allowed here because AtivarTabParcela fills the field through kFormatoValor:
    // "1.234,56" passes, a second comma does not.
    edtValorParcelar->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]*")), edtValorParcelar));
    dtpPrimeiraParcela = new QDateEdit(tsParcela);
    dtpPrimeiraParcela->setObjectName(QStringLiteral("dtpPrimeiraParcela"));
    dtpPrimeiraParcela->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpPrimeiraParcela->setCalendarPopup(true);
    // Zero can be chosen; the count is judged by RecusaParcelamento in GerarParcela before
    // anything is generated.
    spnQtdeParcelas = Numero(tsParcela, QStringLiteral("spnQtdeParcelas"), 0, 99, 1);

    auto *grpDemais = new QGroupBox(QStringLiteral("Demais Parcelas"), tsParcela);
    grpDemais->setObjectName(QStringLiteral("grpDemaisParcelas"));
    rbACada = new QRadioButton(QStringLiteral("A cada"), grpDemais);
    rbACada->setObjectName(QStringLiteral("rbACada"));
    rbACada->setChecked(true);
    // Two boxes for two meanings: an interval in days here, a day of the month in spnDia.
    // GerarParcela reads the one whose radio button is checked.
    spnDias = Numero(grpDemais, QStringLiteral("spnDias"), 1, 31, 30);
    rbTodoDia = new QRadioButton(QStringLiteral("Todo dia "), grpDemais);
    rbTodoDia->setObjectName(QStringLiteral("rbTodoDia"));
    spnDia = Numero(grpDemais, QStringLiteral("spnDia"), 1, 31, 1);
    auto *modos = new QButtonGroup(grpDemais);
    modos->addButton(rbACada);
    modos->addButton(rbTodoDia);
    auto *demais = new QGridLayout(grpDemais);
    demais->addWidget(rbACada, 0, 0);
    demais->addWidget(spnDias, 0, 1);
    demais->addWidget(new QLabel(QStringLiteral("dia(s)"), grpDemais), 0, 2);
    demais->addWidget(rbTodoDia, 1, 0);
    demais->addWidget(spnDia, 1, 1);
    demais->addWidget(new QLabel(QStringLiteral("do mês"), grpDemais), 1, 2);
    demais->setColumnStretch(3, 1);

    btnGerarParcelas = Botao(QStringLiteral("Gerar Parcelas"), tsParcela, QStringLiteral("btnGerarParcelas"));
    btnExcluirParcela = Botao(QStringLiteral("Excluir Parcela"), tsParcela, QStringLiteral("btnExcluirParcela"));
    btnImprimirCarne = Botao(QStringLiteral("Imprimir Carnê"), tsParcela, QStringLiteral("btnImprimirCarne"));
    connect(btnGerarParcelas, &QPushButton::clicked, this, &TfrmForma_Pagamento::GerarParcelas);
    connect(btnExcluirParcela, &QPushButton::clicked, this, &TfrmForma_Pagamento::ExcluirParcela);
    connect(btnImprimirCarne, &QPushButton::clicked, this, &TfrmForma_Pagamento::ImprimirCarne);

    grdParcela = new QTableView(tsParcela);
    grdParcela->setObjectName(QStringLiteral("grdParcela"));
    grdParcela->setModel(&m_sessao.Parcelas());
    grdParcela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcela->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcela->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each field under its caption; the due-date mode beside them.
    auto *camposParcela = new QHBoxLayout;
    // The captions are UTF-8 literals, hence fromUtf8 in the loop; fromLatin1 would spoil the
    // accents.
    const std::pair<const char *, QWidget *> campos[] = {
        {"Valor à Parcelar", edtValorParcelar},
        {"Venc. 1ª Parcela", dtpPrimeiraParcela},
        {"Qtde de Parcelas", spnQtdeParcelas},
    };
    for (const auto &[titulo, campo] : campos) {
        auto *coluna = new QVBoxLayout;
        coluna->addWidget(Rotulo(QString::fromUtf8(titulo), tsParcela));
        coluna->addWidget(campo);
        coluna->addStretch();
        camposParcela->addLayout(coluna, campo == edtValorParcelar ? 2 : 1);
    }
    camposParcela->addWidget(grpDemais, 2);

    auto *botoesParcela = new QHBoxLayout;
    botoesParcela->addWidget(btnGerarParcelas);
    botoesParcela->addWidget(btnExcluirParcela);
    botoesParcela->addStretch();
    botoesParcela->addWidget(btnImprimirCarne);

    auto *layoutParcela = new QVBoxLayout(tsParcela);
    layoutParcela->setContentsMargins(10, 10, 10, 10);
    layoutParcela->addLayout(camposParcela);
    layoutParcela->addLayout(botoesParcela);
    layoutParcela->addWidget(grdParcela, 1);

    pgcPagamento->addTab(tsTotalizadores, QStringLiteral("TOTALIZADORES (F2)"));
    pgcPagamento->addTab(tsParcela, QStringLiteral("PARCELAMENTO (F3)"));
    // A click on the instalment tab goes through the same checks as F3.
    connect(pgcPagamento, &QTabWidget::currentChanged, this, [this](int indice) {
        // The tab has already changed when this signal comes, so a refusal in AtivarTabParcela has
        // to switch back. m_mudandoAba marks changes made by the code itself, which must not run
        // the checks again, and isVisible leaves out those made before the window is shown.
        if (!m_mudandoAba && pgcPagamento->widget(indice) == tsParcela && isVisible())
            AtivarTabParcela(true);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra.pnlTitulo);
    layout->addWidget(pgcPagamento, 1);

    // The same path that Enter follows in TeclaPressionada, from the document down to the value;
    // the two should be changed together.
    setTabOrder(edtCpfCnpj, cmbDesconto);
    setTabOrder(cmbDesconto, edtDesconto);
    setTabOrder(edtDesconto, edtFormaPagamento);
    setTabOrder(edtFormaPagamento, edtValor);
    setTabOrder(edtValor, lstFormaPagamento);
    setTabOrder(lstFormaPagamento, grdPagamento);

    // The combo's list: Enter picks the entry and moves on, as in the field.
    m_listaDesconto = cmbDesconto->view();
    // From here on m_listaDesconto is set, which eventFilter takes as the sign that the controls
    // it compares with exist. It therefore has to stay after their creation.
    m_listaDesconto->installEventFilter(this);

    // ---- Opening ----
    Tdm &modulo = dm();
    // Kept in a member because F10 and FinalizarOrcamento test it again: hiding the button does
    // not disable it, and click() works on a hidden button.
    m_orcamentoPermitido = modulo.Le(Chaves::Geral::PERMITE_ORCAMENTO_PDV);
    pgcPagamento->setTabVisible(pgcPagamento->indexOf(tsParcela), modulo.Le(Chaves::Geral::ATIVA_CREDIARIO));
    btnOrcamento->setVisible(m_orcamentoPermitido);

    // The total, the amount still to pay and the proposed payment all start from the sale's total,
    // so Enter in the value field at once pays the whole sale with method "01".
    if (TTVenda *venda = Venda()) {
        lblSubTotal->setText(FormatFloat(kFormatoTotal, venda->FTotal));
        lblTotal->setText(FormatFloat(kFormatoTotal, venda->FTotal));
        edtValor->setText(FormatFloat(kFormatoValor, venda->FTotal));
        edtNumeroVenda->setText(venda->FNumeroVenda);
        lblNomeCliente->setText(venda->FNomeCliente);
        edtCpfCnpj->setText(venda->FCpfCnpjCliente);
        venda->CalcularValorRestantePagamentoVenda();
    }
    lblTroco->setText(kZero);
    lblValorPago->setText(kZero);
    edtFormaPagamento->setText(QStringLiteral("01"));
    // In a combo that is not editable, setCurrentText selects the entry with that text and changes
    // nothing if there is none, so the text must match one from TiposDescontoAcrescimo.
    cmbDesconto->setCurrentText(QStringLiteral("Desc. em Dinheiro"));
    edtDesconto->setText(kZero);

    // Nothing of an earlier try survives; the grid shows each method's
    // description from the payment-method table.
    try {
        // A failure is shown and the window still opens, as nothing is thrown out of the
        // constructor.
        m_sessao.IniciarPagamento();
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR FORMAS DE PAGAMENTO"),
                            TextoMotivo(TextoErro(e)));
    }

    edtValor->setFocus();
}

TfrmForma_Pagamento::~TfrmForma_Pagamento() = default;

// The resize modes name columns 0 and 1, which must exist by then; the constructor sets the
// models, so this has to run after it.
void TfrmForma_Pagamento::ConfiguraTela()
{
    TFormBase::ConfiguraTela();
    // After the common grid set-up: the description takes the spare width.
    grdPagamento->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdPagamento->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    grdPagamento->setSelectionMode(QAbstractItemView::SingleSelection);
    grdParcela->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdParcela->setSelectionMode(QAbstractItemView::SingleSelection);
}

// The address of the session's sale, asked for again on each call and not stored. It belongs to
// the session and must not be deleted here.
TTVenda *TfrmForma_Pagamento::Venda() const
{
    return &m_sessao.Venda();
}

void TfrmForma_Pagamento::Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

// Changes the screen and not the sale. The document in the field reaches the session when
// Finalizar hands it over.
void TfrmForma_Pagamento::DefinirCliente(const QString &nome, const QString &documento)
{
    lblNomeCliente->setText(nome);
    edtCpfCnpj->setText(documento);
}

void TfrmForma_Pagamento::PesquisarCliente()
{
    // The lookup attaches the customer it picks to the session's sale; the
    // label and the document field follow when one was picked.
    const TTVenda &venda = m_sessao.Venda();
    // Code and name are compared before and after, as the lookup returns no result. The line break
    // keeps them apart: without it "1" with "23" and "12" with "3" would look the same. When the
    // same customer comes back, the field is left alone and a document typed by hand survives.
    const QString antes = venda.FCodigoCliente + QLatin1Char('\n') + venda.FNomeCliente;
    // The cast gives null when the parent is not a till window, and that null is what the hook
    // then receives.
    ExecutaOuAvisa(TfrmPDV::Ganchos().AbrirProcuraCliente, qobject_cast<TfrmPDV *>(parentWidget()));
    if (venda.FCodigoCliente + QLatin1Char('\n') + venda.FNomeCliente != antes)
        DefinirCliente(venda.FNomeCliente, venda.FCpfCnpjCliente);
}

// ---------------------------------------------------------------------------
// Keys and focus

bool TfrmForma_Pagamento::TeclaPressionada(QKeyEvent *evento)
{
    // Combinations with Ctrl, Alt or Meta go to the base form, so that none of them triggers a
    // function key's action here.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBase::TeclaPressionada(evento);
    QWidget *foco = focusWidget();
    switch (evento->key()) {
    case Qt::Key_F1:
        PesquisarCliente();
        return true;
    case Qt::Key_F2:
        VoltaParaTotalizadores();
        return true;
    case Qt::Key_F3:
        AtivarTabParcela();
        return true;
    case Qt::Key_F4:
        VoltaParaTotalizadores();
        grdPagamento->setFocus();
        // Without a current row the first one is selected, so that the operator sees which payment
        // Delete would remove.
        if (!grdPagamento->currentIndex().isValid() && grdPagamento->model()->rowCount() > 0)
            grdPagamento->selectRow(0);
        return true;
    case Qt::Key_Delete:
        ExcluirPagamento();
        return true;
    case Qt::Key_F5:
        // F5 goes directly to Finalizar; the button goes through FinalizarComConfirmacao, with its
        // question and the cash drawer.
        Finalizar();
        return true;
    case Qt::Key_F10:
        if (m_orcamentoPermitido)
            btnOrcamento->click();
        return true;
    case Qt::Key_Escape:
        btnVoltar->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (foco == edtValor) {
            AdicionarPagamento();
            return true;
        }
        // Enter on the number of instalments makes them.
        if (foco == spnQtdeParcelas || (foco && foco->parent() == spnQtdeParcelas)) {
            GerarParcelas();
            return true;
        }
        // Enter in the list does what a double click does: the code is filled in and the value
        // comes next.
        if (foco == lstFormaPagamento) {
            EscolheForma(lstFormaPagamento->currentRow());
            edtValor->setFocus();
            return true;
        }
        // Enter walks through the fields in a fixed order: document, kind of discount, discount
        // value, method, payment value. The last one is handled above, where Enter adds the
        // payment.
        if (foco == edtCpfCnpj || foco == cmbDesconto || foco == edtDesconto || foco == edtFormaPagamento) {
            cmbDesconto->hidePopup();
            QWidget *proximo = foco == edtCpfCnpj ? static_cast<QWidget *>(cmbDesconto)
                : foco == cmbDesconto             ? static_cast<QWidget *>(edtDesconto)
                : foco == edtDesconto             ? static_cast<QWidget *>(edtFormaPagamento)
                                                  : static_cast<QWidget *>(edtValor);
            // The Tab reason matters: eventFilter ignores focus changes caused by popups or by
            // window activation, so with one of those the document would not be checked nor the
            // discount applied on leaving.
            proximo->setFocus(Qt::TabFocusReason);
            return true;
        }
        break;
    default:
        if (foco == edtValor || foco == edtDesconto)
            return TeclaValor(static_cast<QLineEdit *>(foco), evento);
        break;
    }
    return TFormBase::TeclaPressionada(evento);
}

// True swallows the key and false lets the field have it. Digits, backspace and a first comma
// pass; with "12,5" in the field another comma is swallowed, and so are letters, the dot and the
// minus sign.
bool TfrmForma_Pagamento::TeclaValor(QLineEdit *campo, QKeyEvent *evento)
{
    const QString texto = evento->text();
    // Keys without a character (arrows, Home, ...) are the field's own.
    if (texto.size() != 1)
        return false;
    const QChar c = texto.at(0);
    if (c == QLatin1Char('\b') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
        return false;
    if (c == QLatin1Char(',') && !campo->text().contains(QLatin1Char(',')))
        return false;
    return true;
}

bool TfrmForma_Pagamento::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    // The filter sees the whole program's events, some of them while the
    // controls are still being made.
    if (!m_listaDesconto)
        return TFormBase::eventFilter(objeto, evento);
    if (objeto == m_listaDesconto && tipo == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // The key press ends here, so the list does not choose the entry by itself: the row is
            // copied to the combo, the list closed and the focus moved by hand.
            cmbDesconto->setCurrentIndex(m_listaDesconto->currentIndex().row());
            cmbDesconto->hidePopup();
            edtDesconto->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if ((tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) && objeto->isWidgetType()) {
        auto *w = static_cast<QWidget *>(objeto);
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // The line edits inside combos, spin boxes and date fields are left out, because their
        // focus belongs to the control around them. Widgets of other windows are left out by the
        // window test.
        const bool nossa = w->window() == this
            && (qobject_cast<QLineEdit *>(w) || w == cmbDesconto)
            && !qobject_cast<QComboBox *>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(w->parentWidget());
        // A popup opening or closing (the combo's own list among them), or
        // another window on top, is no change of field.
        if (nossa && motivo != Qt::PopupFocusReason
            && !(w == cmbDesconto && tipo == QEvent::FocusOut && QApplication::activePopupWidget())) {
            if (tipo == QEvent::FocusIn) {
                // When the window becomes active again with the focus on the combo, its list must
                // not drop down once more by itself.
                if (w != cmbDesconto || motivo != Qt::ActiveWindowFocusReason)
                    doComFoco(w);
            } else if (motivo != Qt::ActiveWindowFocusReason) {
                // The highlight goes off at once, while the work that may open a window waits for
                // the timers below.
                doSemFoco(w);
                if (w == edtCpfCnpj && isVisible() && !edtCpfCnpj->text().isEmpty())
                    // Once the focus has moved, so the message opens outside the change.
                    QTimer::singleShot(0, this, [this] {
                        // Tested again when the timer fires, as the window may have closed in
                        // between.
                        if (isVisible())
                            VerificaDocumento();
                    });
                if (w == edtDesconto && isVisible() && !m_aplicandoDesconto)
                    // After the focus has moved: the supervisor window or a
                    // message must not open inside the change.
                    QTimer::singleShot(0, this, [this] {
                        // The flag is tested twice for the same reason: another application of the
                        // discount may have begun between the focus change and the timer.
                        if (isVisible() && !m_aplicandoDesconto)
                            AplicarDescontoAcrescimo();
                    });
            }
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

// Marks the field that has the focus. A combo opens its list instead, though not while the window
// is still hidden, when there is nothing to attach the list to on screen.
void TfrmForma_Pagamento::doComFoco(QWidget *Edit)
{
    if (auto *combo = qobject_cast<QComboBox *>(Edit)) {
        if (isVisible())
            combo->showPopup();
        return;
    }
    // The style sheet selects on the property "foco", and Qt does not look at a changed property
    // again by itself; unpolish and polish make it apply the rule.
    Edit->setProperty("foco", true);
    Edit->style()->unpolish(Edit);
    Edit->style()->polish(Edit);
    // Selected after the current event, because a mouse click that gives the focus then places the
    // cursor and would clear the selection. With the field as context, the call is dropped if the
    // field is gone.
    if (auto *linha = qobject_cast<QLineEdit *>(Edit))
        QTimer::singleShot(0, linha, &QLineEdit::selectAll);
}

// Takes back what doComFoco did: the list is closed, or the highlight removed with the same
// restyling.
void TfrmForma_Pagamento::doSemFoco(QWidget *Edit)
{
    if (auto *combo = qobject_cast<QComboBox *>(Edit)) {
        combo->hidePopup();
        return;
    }
    Edit->setProperty("foco", false);
    Edit->style()->unpolish(Edit);
    Edit->style()->polish(Edit);
}

void TfrmForma_Pagamento::EscolheForma(int linha)
{
    // currentRow is -1 when the list has no current entry, and item would then give null.
    if (linha < 0 || linha >= lstFormaPagamento->count())
        return;
    const int codigo = doRetornaIndice(lstFormaPagamento->item(linha)->text());
    // The list is a shortcut for typing: it writes the code into edtFormaPagamento, which is what
    // the payment is later read from. A negative code leaves the field as it was.
    if (codigo >= 0)
        edtFormaPagamento->setText(CodigoFormaPagamento(codigo));
}

void TfrmForma_Pagamento::VoltaParaTotalizadores()
{
    // The flag surrounds the change so that the currentChanged handler does not take it for a
    // click by the operator.
    m_mudandoAba = true;
    pgcPagamento->setCurrentWidget(tsTotalizadores);
    m_mudandoAba = false;
}

// ---------------------------------------------------------------------------
// Payments

void TfrmForma_Pagamento::AdicionarPagamento()
{
    // The checks go in the order of the fields: a known method, a value above zero, and a customer
    // when the method is store credit. Each refusal returns before the session is touched, so the
    // entry can be corrected and sent again.
    TTVenda *venda = Venda();
    if (!venda)
        return;
    bool ok = false;
    const int codigo = edtFormaPagamento->text().toInt(&ok);
    if (!ok || !FormaPagamentoVenda(codigo)) {
        Alerta(QStringLiteral("É NECESSÁRIO INFORMAR UMA FORMA DE PAGAMENTO EXISTENTE !"));
        edtFormaPagamento->setFocus();
        return;
    }
    if (LeDecimal(edtValor->text()) <= 0) {
        Alerta(QStringLiteral("É NECESSÁRIO INFORMAR UM VALOR !"));
        edtValor->setFocus();
        return;
    }
    // Store credit is owed by somebody, so the generic consumer code is refused; F1 attaches a
    // customer and the same entry can be repeated.
    if (codigo == kCodigoCreditoLoja && venda->FCodigoCliente == kClienteConsumidor) {
        Alerta(QStringLiteral("CRÉDITO LOJA É NECESSÁRIO SELECIONAR UM CLIENTE !\r\n\r\n"
                              "PRESSIONE A TECLA [F1] PARA PESQUISAR CLIENTES."));
        return;
    }
    doAdicinaFormaPagamento();
}

void TfrmForma_Pagamento::doAdicinaFormaPagamento()
{
    TTVenda *venda = Venda();
    if (!venda)
        return;
    // Called after the checks of AdicionarPagamento and does not repeat them. The session still
    // has the last word: when Adicionada is false the screen stays as it is.
    const double valor = LeDecimal(edtValor->text());
    const TEntradaPagamento entrada =
        m_sessao.AdicionarPagamento(edtFormaPagamento->text().toInt(), valor);
    if (!entrada.Adicionada)
        return;

    lblTroco->setText(FormatFloat(kFormatoValor, entrada.Troco));
    // The amount tendered in this entry, not a sum of the entries.
    lblValorPago->setText(FormatFloat(kFormatoValor, valor));

    // What is left becomes the next proposed value. If the session answers a payment of 60,00 on a
    // sale of 100,00 with a remainder of 40,00, the field shows "40,00" and the focus goes to the
    // method for the second payment.
    if (entrada.Restante > 0) {
        edtValor->setText(FormatFloat(kFormatoValor, entrada.Restante));
        edtFormaPagamento->setFocus();
        return;
    }
    edtValor->clear();
    // With store credit in the sale the instalments come next; otherwise the button is pressed
    // from here, so the operator still gets its question before the sale is finished.
    if (venda->FCreditoLoja > 0)
        AtivarTabParcela();
    else
        btnFinalizar->click();
}

void TfrmForma_Pagamento::ExcluirPagamento()
{
    TcdsPagamentoVenda &pagamentos = m_sessao.Pagamentos();
    TTVenda *venda = Venda();
    // The list is tested before the question, so Delete on an empty or closed list asks nothing.
    if (venda && pagamentos.Aberto() && !pagamentos.Vazio()
        && MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                                   QStringLiteral("DESEJA EXCLUIR ESSA FORMA DE PAGAMENTO ?"))) {
        // The first row stands in when none is current, the same one that F4 selects.
        const int linha = grdPagamento->currentIndex().isValid() ? grdPagamento->currentIndex().row() : 0;
        const double valor = m_sessao.RemoverPagamento(linha);
        lblTroco->setText(kZero);
        // The removed amount is added to the value waiting to be paid: with "40,00" in the field
        // and a payment of 60,00 removed it shows "100,00". Rounding to two places drops the
        // binary residue of the sum.
        edtValor->setText(FormatFloat(kFormatoValor, ArredondaABNT(LeDecimal(edtValor->text()) + valor, 2)));
    }
    // Done after a "no" as well, so Delete leaves the operator at the method field either way.
    VoltaParaTotalizadores();
    edtFormaPagamento->setFocus();
}

// ---------------------------------------------------------------------------
// Discount and surcharge

void TfrmForma_Pagamento::AplicarDescontoAcrescimo()
{
    TTVenda *venda = Venda();
    if (!venda)
        return;
    // Set while the supervisor window or a message may be open. Their focus changes would
    // otherwise make eventFilter schedule this method again for the same value.
    m_aplicandoDesconto = true;
    try {
        bool ok = false;
        const double valor = LeDecimal(edtDesconto->text(), &ok);
        if (!ok)
            throw EErro(QStringLiteral("'%1' is not a valid floating point value").arg(edtDesconto->text()));
        const QString opcao = cmbDesconto->currentText();
        auto aplica = [&] {
            if (EhAcrescimoVenda(opcao))
                Acrescimo(opcao, valor);
            else
                Desconto(opcao, valor);
        };
        // The password is asked for when the setting requires it and the value is above zero;
        // merely passing through the field with "0,00" does not ask.
        if (valor > 0 && dm().Le(Chaves::Geral::SOLICITA_SENHA_ACRESCIMO_DESCONTO_VENDA)) {
            if (TfrmSenhaFiscal::Solicitar(afAcrescimoDescontoVenda)) {
                aplica();
            } else {
                // Without authorisation nothing is sent to the session and the typed value is
                // replaced by zero.
                edtDesconto->setText(kZero);
            }
        } else {
            // Zero clears an earlier discount or surcharge.
            aplica();
        }
        // The session has changed the sale by now, so the remaining amount is computed afresh and
        // shown both as the total and as the next payment proposed.
        const double restante = venda->CalcularValorRestantePagamentoVenda();
        lblTotal->setText(FormatFloat(kFormatoTotal, restante));
        edtValor->setText(FormatFloat(kFormatoValor, restante));
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CALCULAR"),
                                                TextoMotivo(TextoErro(e)));
        // The focus goes back so the value can be corrected; leaving the field then tries again.
        edtDesconto->setFocus();
    }
    // Placed after the handler so that it is reached on success and on a reported error alike.
    // Left set, it would stop later discounts from being applied on leaving the field.
    m_aplicandoDesconto = false;
}

void TfrmForma_Pagamento::Desconto(const QString &OpcaoDesconto, double Valor)
{
    // Only the percentage text is a percentage; anything else is money.
    m_sessao.ModificarValorVenda(TipoCalculoVenda(OpcaoDesconto) == tcDescontoPorcentagem
                                     ? tcDescontoPorcentagem
                                     : tcDescontoDinheiro,
                                 Valor);
}

// Works like Desconto: a text that is not the percentage surcharge counts as money. The direction
// was already chosen by EhAcrescimoVenda, not by a sign in the value.
void TfrmForma_Pagamento::Acrescimo(const QString &OpcaoDesconto, double Valor)
{
    m_sessao.ModificarValorVenda(TipoCalculoVenda(OpcaoDesconto) == tcAcrescimoPorcentagem
                                     ? tcAcrescimoPorcentagem
                                     : tcAcrescimoDinheiro,
                                 Valor);
}

// ---------------------------------------------------------------------------
// Instalments

void TfrmForma_Pagamento::AtivarTabParcela(bool clique)
{
    // Opens the instalment tab if the sale has a store credit payment. It is called by F3, by a
    // click on the tab and after a payment that settles the sale; on a click the tab is already
    // showing, so the refusals go back through VoltaParaTotalizadores.
    TTVenda *venda = Venda();
    if (!venda)
        return;
    if (clique && venda->FCodigoCliente == kClienteConsumidor) {
        Alerta(kClienteConsumidorTexto);
        VoltaParaTotalizadores();
        return;
    }
    const TcdsPagamentoVenda &pagamentos = m_sessao.Pagamentos();
    const int linha = pagamentos.Localiza(CodigoFormaPagamento(kCodigoCreditoLoja));
    // A row with the store credit code is not enough: its sale number must also be that of the
    // current sale. A negative position means that no such row was found, and it is tested first
    // because Linha needs a real one.
    if (linha < 0 || pagamentos.Linha(linha).N_VENDA != venda->FNumeroVenda) {
        Alerta(QStringLiteral("É NECESSÁRIO QUE A VENDA TENHA UMA FORMA DE PAGAMENTO COMO CRÉDITO LOJA !"));
        VoltaParaTotalizadores();
        return;
    }
    m_mudandoAba = true;
    pgcPagamento->setCurrentWidget(tsParcela);
    m_mudandoAba = false;

    const double valorCredito = pagamentos.Linha(linha).VALOR_PAGO;
    TCreditoCliente credito;
    try {
        // The customer's credit is read after the tab is shown, so a failure here has to return to
        // the totals.
        credito = CreditoCliente(venda->FCodigoCliente);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONSULTAR CLIENTE"),
                                                TextoMotivo(TextoErro(e)));
        VoltaParaTotalizadores();
        return;
    }
    if (credito.Bloqueado) {
        const double disponivel = ArredondaABNT(credito.Disponivel(), 2);
        // Both sides are compared in cents: 150,00 of store credit against 100,00 available is
        // refused, exactly 100,00 is not.
        if (ArredondaABNT(valorCredito, 2) > disponivel) {
            Alerta(TextoCreditoInsuficiente(disponivel));
            VoltaParaTotalizadores();
        }
        // Within the limit the tab stays as it is.
        return;
    }
    // Starting values that the operator may change: the whole store credit amount and a first due
    // date 30 days from today.
    edtValorParcelar->setText(FormatFloat(kFormatoValor, valorCredito));
    dtpPrimeiraParcela->setDate(Hoje().addDays(30));
    edtValorParcelar->setFocus();
}

// Takes the three figures from the screen. They are parameters of GerarParcela because
// ExcluirParcela calls it with a count of its own.
void TfrmForma_Pagamento::GerarParcelas()
{
    GerarParcela(spnQtdeParcelas->value(), dtpPrimeiraParcela->date(),
                 LeDecimal(edtValorParcelar->text()));
}

void TfrmForma_Pagamento::GerarParcela(int QtdeParcela, const QDate &DataPrimeiraParcela,
                                       double ValorTotal)
{
    TTVenda *venda = Venda();
    if (!venda)
        return;
    // The first of two refusals: customer, amount against the sale's total, and count. It returns
    // a text to show, and an empty one means that the instalments may be made.
    const QString recusa = RecusaParcelamento(venda->FCodigoCliente, ArredondaABNT(ValorTotal, 2),
                                              venda->FTotal, QtdeParcela);
    if (!recusa.isEmpty()) {
        Alerta(recusa);
        return;
    }

    TParcelamento p;
    p.Quantidade = QtdeParcela;
    p.PrimeiroVencimento = DataPrimeiraParcela;
    p.Valor = ValorTotal;
    p.Modo = rbTodoDia->isChecked() ? mvDiaFixo : mvACadaDias;
    // One field with two meanings, told apart by Modo: 30 with mvACadaDias is an interval of 30
    // days, 10 with mvDiaFixo is the 10th of the month.
    p.DiasOuDia = p.Modo == mvDiaFixo ? spnDia->value() : spnDias->value();
    p.NumeroVenda = venda->FNumeroVenda;
    p.NumeroCaixa = dm().NumeroCaixa();
    p.Ano = Hoje().year();
    p.IdVenda = venda->FIdVenda;
    p.CodigoCliente = venda->FCodigoCliente;
    // The second refusal works on the filled structure, so sale number, till number and year must
    // be set before it; nothing has been generated up to this point.
    const QString recusaNumero = RecusaNumeroParcela(p);
    if (!recusaNumero.isEmpty()) {
        Alerta(recusaNumero);
        return;
    }

    // Errors with the barcode come back as text through this callback, so the session needs no
    // window of its own to report them.
    m_sessao.GerarParcelas(p, [](const QString &erro) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GERAR CÓDIGO DE BARRAS"),
                            TextoMotivo(erro));
    });
}

void TfrmForma_Pagamento::ExcluirParcela()
{
    TcdsParcela &parcelas = m_sessao.Parcelas();
    // Nothing to remove: return before asking.
    if (!parcelas.Aberto() || parcelas.Vazio())
        return;
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                                 QStringLiteral("DESEJA EXCLUIR ESSA PARCELA ?")))
        return;
    // The row is taken after the question and before the removal, and falls back to the first one
    // when none is current.
    const int linha = grdParcela->currentIndex().isValid() ? grdParcela->currentIndex().row() : 0;
    parcelas.Remover(linha);
    // The same amount over one instalment fewer, numbered again.
    const int restantes = parcelas.Quantidade();
    // With three instalments over 300,00 and one removed, two are made again over the same 300,00.
    // The amount, the first date and the due-date mode are read from the fields as they stand now,
    // not from the removed rows.
    GerarParcela(restantes, dtpPrimeiraParcela->date(), LeDecimal(edtValorParcelar->text()));
    // The box follows the new count; with none left it keeps its last number. It can be set this
    // late because the count went to GerarParcela as a parameter.
    if (restantes > 0)
        spnQtdeParcelas->setValue(restantes);
}

void TfrmForma_Pagamento::ImprimirCarne()
{
    const TcdsParcela &parcelas = m_sessao.Parcelas();
    if (parcelas.Vazio()) {
        Alerta(QStringLiteral("NÃO EXISTEM PARCELAS GERADAS !"));
        return;
    }
    // The leading "::" reaches the free function of the same name; without it the method would
    // hide that function and the call would not compile.
    try {
        ::ImprimirCarne(parcelas.Linhas(), m_sessao.Venda().FNomeCliente, true);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO IMPRIMIR CARNÊ"),
                                                TextoMotivo(TextoErro(e)));
    }
}

// ---------------------------------------------------------------------------
// Finishing

void TfrmForma_Pagamento::Finalizar()
{
    TTVenda *venda = Venda();
    if (!venda)
        return;
    // The session judges whether the sale can be finished and supplies the text. Nothing is marked
    // until this check and the document check have both passed.
    const TVerificacaoFinalizacao verificacao = m_sessao.VerificarFinalizacao();
    if (verificacao.Recusa != rfNenhuma) {
        Alerta(verificacao.Texto);
        // These two refusals are cured by adding or changing a payment, so the focus goes to the
        // method. Others show their text and leave the operator where he was.
        if (verificacao.Recusa == rfSemPagamento || verificacao.Recusa == rfSomaDiferente) {
            VoltaParaTotalizadores();
            edtFormaPagamento->setFocus();
        }
        return;
    }
    // F5 can come while the document is still being typed.
    if (!VerificaDocumento())
        return;
    // The document is handed over as it stands on the screen, which may differ from the customer's
    // own. This comes before accept, because the caller goes on as soon as exec returns.
    m_sessao.MarcarFinalizada(edtCpfCnpj->text());
    accept();
}

// Behind the button, which doAdicinaFormaPagamento also presses when the sale is paid; a "no"
// returns to the screen with the payments still there.
void TfrmForma_Pagamento::FinalizarComConfirmacao()
{
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                                 QStringLiteral("DESEJA FINALIZAR A VENDA ?")))
        return;
    Tdm &modulo = dm();
    // The drawer opens from here when both settings are on: that the drawer is controlled at all,
    // and that it opens after a sale.
    if (modulo.Le(Chaves::Gaveta::CONTROLA_GAVETA) && modulo.Le(Chaves::Gaveta::ABRIR_POS_VENDA))
        modulo.AbreGaveta();
    Finalizar();
}

// True when RecusaDocumento has no objection. It serves both the check on leaving the field and
// the one in Finalizar, which stops on false.
bool TfrmForma_Pagamento::VerificaDocumento()
{
    const TRecusaDocumento recusa = RecusaDocumento(edtCpfCnpj->text());
    if (!recusa.Recusado())
        return true;
    MensagemStatusModal(tmErro, recusa.Titulo, recusa.Texto);
    // The document field is on the totals tab, and a field on a hidden tab cannot take the focus,
    // so the tab comes first.
    VoltaParaTotalizadores();
    edtCpfCnpj->setFocus();
    return false;
}

void TfrmForma_Pagamento::FinalizarOrcamento()
{
    if (!m_orcamentoPermitido)
        return;
    const QString titulo = QStringLiteral("CONFIRMAÇÃO");
    // Both printings share one handler: if either fails the method returns before
    // EncerrarOrcamento, and the payment screen stays open for another try.
    try {
        if (MensagemConfimation(tmConfirmation, titulo,
                                QStringLiteral("DESEJA IMPRIMIR ORÇAMENTO NO CAIXA ?")))
            m_sessao.ImprimirOrcamento();
        const QString secundaria = dm().Le(Chaves::Impressao::IMPRESSORA_SECUNDARIA);
        // The second question comes up only when a secondary printer is configured; its name is
        // then passed on as the destination.
        if (!secundaria.isEmpty()
            && MensagemConfimation(
                tmConfirmation, titulo,
                QStringLiteral("DESEJA IMPRIMIR ORÇAMENTO NA IMPRESSORA SECUNDÁRIA ?")))
            m_sessao.ImprimirOrcamento(secundaria);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO IMPRIMIR ORÇAMENTO"),
                            TextoMotivo(TextoErro(e)));
        return;
    }
    // Reached also when both questions are answered with "no": printing is optional, and the sale
    // is closed as a quotation all the same.
    m_sessao.EncerrarOrcamento();
    accept();
}

void TfrmForma_Pagamento::Voltar()
{
    // Payments, discount and surcharge of this screen are undone.
    m_sessao.VoltarDoPagamento();
    // Comes after the session has undone its part, because reject ends exec and the caller
    // continues with the sale as it is then.
    reject();
}
