/*
 * Finds stock rows for the search box, filters and limit, and hands the chosen one to the till's
 * sale. CarregaConsulta turns the state of the controls into a criterion and fills m_modelo; the
 * grid shows it through the sorting proxy m_ordem, so grid rows are proxy rows and must be mapped
 * before the model is asked. CarregaItensVenda copies the current row, opens a sale if needed,
 * prepares the session's line and runs TfrmQtde, which confirms it. Without a till the window
 * still searches and prints, but picks and price edits do nothing.
 */
#include "ui/sale/TfrmProcura_Estoque.h"

#include "core/base/Mensagens.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/ConsultaSegundoPlano.h"
#include "core/data/Tdm.h"
#include "core/program/Principal.h"
#include "core/program/Versao.h"
#include "core/sale/RelatorioEstoque.h"
#include "core/sale/SessaoVenda.h"
#include "devices/base/Erro.h"
#include "devices/reports/TRelatorio.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/Janelas.h"
#include "ui/sale/ModeloEstoque.h"
#include "ui/sale/TfrmQtde.h"
#include "ui/sale/uPDV.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("CONSULTAR ESTOQUE / SERVIÇO");

QLabel *Legenda(QWidget *pai, const QString &cor, const QString &texto, QHBoxLayout *linha)
{
    auto *amostra = new QLabel(pai);
    amostra->setFixedSize(16, 16);
    amostra->setStyleSheet(QStringLiteral("background: #%1; border: 1px solid #777;").arg(cor));
    auto *rotulo = new QLabel(texto, pai);
    linha->addWidget(amostra);
    linha->addWidget(rotulo);
    linha->addSpacing(12);
    return rotulo;
}

} // namespace

// The controls get their starting values before any signal is connected, so setting them starts no
// search; the one at the end runs with everything in place.
TfrmProcura_Estoque::TfrmProcura_Estoque(TfrmPDV *pdv, QWidget *parent)
    : TFormBase(parent), m_pdv(pdv)
{
    setObjectName(QStringLiteral("frmProcura_Estoque"));
    setWindowTitle(QStringLiteral("Formulário :- Pesquisa de Estoque / Serviços"));
    resize(1100, 640);
    MontaTela();

    // The spin box keeps the setting within its 0 to 100000 range. Its changes are not connected
    // to a search, so a new limit counts from the next one.
    edtLimite->setValue(dm().Le(Chaves::Geral::LIMITE_REGISTROS_ESTOQUE));
    if (EdicaoValorPermitida())
        lblTitulo->setText(kTitulo + QStringLiteral(" - Editar Valor do Produto [F1]"));
    // Counting reads the whole catalogue: the window does not wait for it.
    ConsultaValorEmSegundoPlano(lblTotalCadastrado, SqlTotalCadastradoEstoque(),
                                [this](const QVariant &total, const QString &erro) {
                                    if (erro.isEmpty())
                                        lblTotalCadastrado->setText(
                                            QStringLiteral("Total Cadastrado .: ")
                                            + QString::number(total.toInt()));
                                });
    // Every change searches again, but for a barcode, which waits for Enter.
    connect(edtCodigo, &QLineEdit::textChanged, this, [this] {
        if (Filtro() != fpCodigoBarras)
            CarregaConsulta();
    });
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             rbDescricao, rbCodProduto, rbCodBarras, chkSaldoZero, chkServicos})
        connect(b, &QAbstractButton::toggled, this, [this](bool marcado) {
            // A radio button switched off is followed by the one switched on.
            if (marcado || qobject_cast<QCheckBox *>(sender()))
                CarregaConsulta();
        });
    connect(grdEstoque, &QTableView::doubleClicked, this, &TfrmProcura_Estoque::CarregaItensVenda);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmProcura_Estoque::ImprimirRelatorio);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    AjustaResolucao(this);
    CarregaConsulta();
    edtCodigo->setFocus();
    dm().GravaLog(QStringLiteral("ESTOQUE - CONSULTA"), QStringLiteral("0"));
}

TfrmProcura_Estoque::~TfrmProcura_Estoque() = default;

void TfrmProcura_Estoque::MontaTela()
{
    setStyleSheet(EstiloBarraTitulo(this)
                  + QStringLiteral(
                      "QLabel, QCheckBox, QRadioButton { font: 9pt \"Arial\"; }"
                      "QGroupBox { font: bold 9pt \"Arial\"; }"
                      "QLineEdit#edtCodigo { font: bold 14pt \"Arial\"; padding: 3px; }"
                      "QLabel[contador=\"true\"] { font: bold 9pt \"Arial\"; color: #1f3a5f; }"
                      "QTableView { font: 10pt \"Arial\"; }"
                      "QPushButton { font: bold 9pt \"Arial\"; min-height: 32px; padding: 0 14px; }"));
    const TBarraTitulo barra = CriaBarraTitulo(this, kTitulo);
    lblTitulo = barra.lblTitulo;

    edtCodigo = new QLineEdit(this);
    edtCodigo->setObjectName(QStringLiteral("edtCodigo"));
    edtCodigo->setPlaceholderText(QStringLiteral("Pesquisar"));

    auto *grpFiltro = new QGroupBox(QStringLiteral("Filtrar Por"), this);
    rbDescricao = new QRadioButton(QStringLiteral("Descrição"), grpFiltro);
    rbCodProduto = new QRadioButton(QStringLiteral("Cód. Produto"), grpFiltro);
    rbCodBarras = new QRadioButton(QStringLiteral("Cód. Barras"), grpFiltro);
    rbDescricao->setObjectName(QStringLiteral("rbDescricao"));
    rbCodProduto->setObjectName(QStringLiteral("rbCodProduto"));
    rbCodBarras->setObjectName(QStringLiteral("rbCodBarras"));
    rbDescricao->setChecked(true);
    auto *filtros = new QHBoxLayout(grpFiltro);
    for (QRadioButton *r : {rbDescricao, rbCodProduto, rbCodBarras}) {
        // Without focus on the filters, a click on one leaves the caret where it was.
        // TeclaPressionada relies on that, as it acts on Enter just in the search box and the
        // grid.
        r->setFocusPolicy(Qt::NoFocus);
        filtros->addWidget(r);
    }

    chkSaldoZero = new QCheckBox(QStringLiteral("Exibir produtos com saldo zero"), this);
    chkServicos = new QCheckBox(QStringLiteral("Exibir serviços cadastrados"), this);
    chkSaldoZero->setObjectName(QStringLiteral("chkSaldoZero"));
    chkServicos->setObjectName(QStringLiteral("chkServicos"));
    for (QCheckBox *c : {chkSaldoZero, chkServicos}) {
        c->setChecked(true);
        c->setFocusPolicy(Qt::NoFocus);
    }
    auto *caixas = new QVBoxLayout;
    caixas->addWidget(chkSaldoZero);
    caixas->addWidget(chkServicos);

    edtLimite = new QSpinBox(this);
    edtLimite->setObjectName(QStringLiteral("edtLimite"));
    edtLimite->setRange(0, 100000);
    auto *limite = new QVBoxLayout;
    limite->addWidget(new QLabel(QStringLiteral("Limite de Registros Exibidos"), this));
    limite->addWidget(edtLimite);

    auto *pesquisa = new QHBoxLayout;
    pesquisa->addWidget(edtCodigo, 1);
    pesquisa->addWidget(grpFiltro);
    pesquisa->addLayout(caixas);
    pesquisa->addLayout(limite);

    // Data goes from m_modelo through m_ordem to the grid. A click on a title reorders the proxy
    // and leaves the model's rows as the search gave them, so grid row 0 can be model row 7.
    m_modelo = new TModeloEstoque(this);
    m_ordem = new QSortFilterProxyModel(this);
    m_ordem->setSourceModel(m_modelo);
    m_ordem->setSortRole(TModeloEstoque::PapelOrdem);
    grdEstoque = new QTableView(this);
    grdEstoque->setObjectName(QStringLiteral("grdEstoque"));
    grdEstoque->setModel(m_ordem);
    grdEstoque->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdEstoque->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEstoque->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Turning sorting on makes the view sort at once by the header's current section; sort(-1)
    // further down undoes that.
    grdEstoque->setSortingEnabled(true);
    grdEstoque->horizontalHeader()->setSortIndicatorShown(false);
    grdEstoque->verticalHeader()->hide();
    // The cost stays in the model but out of sight. Column settings come after setModel, because
    // the header has no sections until then.
    grdEstoque->setColumnHidden(TModeloEstoque::cValorCusto, true);
    grdEstoque->horizontalHeader()->setSectionResizeMode(TModeloEstoque::cDescricao,
                                                         QHeaderView::Stretch);
    // Sorting starts from the order the search gave, until a title is clicked.
    m_ordem->sort(-1);

    lblTotalCadastrado = new QLabel(QStringLiteral("Total Cadastrado .: "), this);
    lblTotalEncontrado = new QLabel(QStringLiteral("Total de registros encontados .: "), this);
    lblTotalCadastrado->setObjectName(QStringLiteral("lblTotalCadastrado"));
    lblTotalEncontrado->setObjectName(QStringLiteral("lblTotalEncontrado"));
    lblTotalCadastrado->setProperty("contador", true);
    lblTotalEncontrado->setProperty("contador", true);

    auto *rodape = new QHBoxLayout;
    Legenda(this, QStringLiteral("DFCD45"), QStringLiteral("- Saldo abaixo do estoque mínimo"), rodape);
    Legenda(this, QStringLiteral("FF9F80"), QStringLiteral("- Saldo igual ou menor que zero"), rodape);
    Legenda(this, QStringLiteral("A8DBA8"), QStringLiteral("- Serviços cadastrados"), rodape);
    rodape->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir (F5)"), this);
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnImprimir, btnFechar}) {
        b->setFocusPolicy(Qt::NoFocus);
        rodape->addWidget(b);
    }

    auto *contadores = new QHBoxLayout;
    contadores->addWidget(lblTotalCadastrado);
    contadores->addSpacing(24);
    contadores->addWidget(lblTotalEncontrado);
    contadores->addStretch();

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 8, 10, 10);
    corpo->addLayout(pesquisa);
    corpo->addWidget(grdEstoque, 1);
    corpo->addLayout(contadores);
    corpo->addLayout(rodape);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(corpo, 1);
}

// Repeats some of what MontaTela set, because the base set-up has run over the grid since. The
// base call must stay first, or its settings would win.
void TfrmProcura_Estoque::ConfiguraTela()
{
    TFormBase::ConfiguraTela();
    // After the common grid set-up: one row at a time, the description takes
    // the spare width.
    grdEstoque->setSelectionMode(QAbstractItemView::SingleSelection);
    grdEstoque->verticalHeader()->hide();
    QHeaderView *titulos = grdEstoque->horizontalHeader();
    titulos->setSectionResizeMode(TModeloEstoque::cDescricao, QHeaderView::Stretch);
    titulos->resizeSection(TModeloEstoque::cCodigoBarra, 130);
}

TFiltroPesquisaEstoque TfrmProcura_Estoque::Filtro() const
{
    if (rbCodProduto->isChecked())
        return fpCodigoProduto;
    if (rbCodBarras->isChecked())
        return fpCodigoBarras;
    return fpDescricao;
}

// Takes the grid's proxy index back to the model's row before reading it. The result points at a
// row and is not a copy, so a caller that goes on to open dialogs or search again should copy it
// first, as CarregaItensVenda does.
const TLinhaEstoque *TfrmProcura_Estoque::LinhaAtual() const
{
    const QModelIndex atual = grdEstoque->currentIndex();
    return atual.isValid() ? m_modelo->LinhaEm(m_ordem->mapToSource(atual).row()) : nullptr;
}

// Needs both a till and the setting. The null test comes first, so a window opened without a till
// does not read the setting here.
bool TfrmProcura_Estoque::EdicaoValorPermitida() const
{
    return m_pdv && dm().Le(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO);
}

void TfrmProcura_Estoque::Erro(const QString &titulo, const std::exception &e)
{
    MensagemStatusModal(tmErro, titulo, TextoMotivo(TextoErro(e)));
}

// Replaces the model's rows with the result of one search. The query runs before Define is
// entered, so if it throws, the old rows, their count and the current row stay as they were.
void TfrmProcura_Estoque::CarregaConsulta()
{
    TCriterioEstoque criterio;
    criterio.Filtro = Filtro();
    criterio.Texto = edtCodigo->text();
    criterio.SaldoZero = chkSaldoZero->isChecked();
    criterio.Servicos = chkServicos->isChecked();
    criterio.Limite = edtLimite->value();
    try {
        // Withdraws the permission F1 gave to one row. It is given by row number, and after a new
        // search the same number can be another product.
        m_modelo->LiberaEdicaoPreco(-1);
        m_modelo->Define(PesquisaEstoque(criterio));
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO CONSULTAR ESTOQUE"), e);
        return;
    }
    // With nothing found the last count stays.
    if (!m_modelo->Vazio()) {
        lblTotalEncontrado->setText(QStringLiteral("Total de registros encontados .: ")
                                    + QString::number(m_modelo->Quantidade()));
        // Enter and F1 work on the current row, so the first one in the grid's order is made
        // current straight after a search.
        grdEstoque->setCurrentIndex(m_ordem->index(0, TModeloEstoque::cDescricao));
    }
}

// Goes in fixed steps: copy the row, make sure a sale is open, prepare the line, ask the quantity.
// The line joins the sale inside TfrmQtde, not here; if that dialog is cancelled, the prepared
// line is left out.
void TfrmProcura_Estoque::CarregaItensVenda()
{
    if (!m_pdv || m_modelo->Vazio())
        return;
    const TLinhaEstoque *atual = LinhaAtual();
    if (!atual)
        return;
    // A copy, because the dialogs below run their own event loops and confirming the quantity
    // closes this window, which lets the model's rows go.
    const TLinhaEstoque linha = *atual; // with the price as edited here
    TSessaoVenda &sessao = m_pdv->Sessao();
    if (!sessao.Aberta()) {
        if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                 QStringLiteral("DESEJA INICIAR UMA VENDA ?"), tbSim))
            return;
        // NovaVenda can return without opening a sale, so the state is tested again before a line
        // is prepared.
        if (sessao.Status() == spFechado)
            m_pdv->NovaVenda();
        if (!sessao.Aberta())
            return; // the till refused (blocked) and said why
    }
    // The line is built from the stock row and the current sale, so the sale must be open by now.
    // It has to be prepared before the dialog, whose confirmation takes the line the session holds
    // ready.
    sessao.PrepararLinha(LinhaDoEstoque(linha, sessao.Venda()));
    // The hook is static and captures this window, so it is set for this dialog and emptied
    // afterwards. TfrmQtde::Confirma calls it after closing itself, while exec() below has not
    // returned yet.
    TfrmQtde::FecharProcuraProduto = [this] { close(); };
    {
        TfrmQtde qtde(sessao, this);
        qtde.exec();
    }
    TfrmQtde::FecharProcuraProduto = nullptr;
}

// Yes reports the rows now in the model; no replaces them with what EstoqueComSaldo finds. That
// query gets the search text alone, without the filter, the check boxes or the limit.
void TfrmProcura_Estoque::ImprimirRelatorio()
{
    if (m_modelo->Vazio()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), QStringLiteral("NÃO EXISTEM REGISTROS !"));
        return;
    }
    try {
        // A copy in the model's order: sorting the grid by a title does not change it.
        std::vector<TLinhaEstoque> linhas = m_modelo->Linhas();
        if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                 QStringLiteral("DESEJA INCLUIR SALDO IGUAL OU MENOR QUE ZERO NO "
                                                "RELATÓRIO ?"),
                                 tbSim))
            linhas = EstoqueComSaldo(edtCodigo->text());
        dm().GravaLog(QStringLiteral("ESTOQUE - RELATORIO"), QStringLiteral("0"));
        RelatorioEstoque(linhas, TituloAplicacao() + QStringLiteral(" - ") + GetBuildInfo())
            ->Visualizar();
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO IMPRIMIR RELATÓRIO DE ESTOQUE"), e);
    }
    // Runs after a report and after a caught error alike. Fresh rows replace the old ones, so
    // prices edited with F1 go and the first row becomes current again.
    CarregaConsulta();
}

void TfrmProcura_Estoque::EditarValorProduto()
{
    if (!EdicaoValorPermitida())
        return;
    const QModelIndex atual = grdEstoque->currentIndex();
    if (!atual.isValid())
        return;
    const QModelIndex preco = m_ordem->index(atual.row(), TModeloEstoque::cValorVenda);
    // Permission must come before edit(), because the view asks the model whether the cell is
    // editable. The model counts its own rows, hence the mapping from the proxy. The grid has no
    // edit triggers, so edit() below is what opens the editor.
    m_modelo->LiberaEdicaoPreco(m_ordem->mapToSource(preco).row());
    grdEstoque->setCurrentIndex(preco);
    grdEstoque->edit(preco);
}

bool TfrmProcura_Estoque::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBase::TeclaPressionada(evento);
    // The price editor takes its own keys (Enter confirms, Esc gives up).
    QWidget *foco = focusWidget();
    // A focused child of the grid is the open price editor. Without this test Enter would be
    // swallowed below and Esc would close the whole window.
    if (foco && foco != grdEstoque && grdEstoque->isAncestorOf(foco))
        return false;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter works in two steps. In the search box it moves to the grid, searching first for a
        // barcode because typing did not; a second Enter, now in the grid, picks the row.
        if (foco == edtCodigo) {
            if (Filtro() == fpCodigoBarras)
                CarregaConsulta();
            grdEstoque->setFocus();
            if (!grdEstoque->currentIndex().isValid() && m_ordem->rowCount() > 0)
                grdEstoque->setCurrentIndex(m_ordem->index(0, TModeloEstoque::cDescricao));
        } else if (foco == grdEstoque) {
            CarregaItensVenda();
        }
        // Consumed wherever the focus is, so that Enter does not reach the dialog's own handling
        // and press a button.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The arrows walk the rows from the search text too.
        if (foco == edtCodigo && m_ordem->rowCount() > 0) {
            // With no current row the count starts at -1: Down gives 0, and Up gives -2, which is
            // clamped to 0. On the last of 5 rows Down gives 5 and is held at 4.
            const int atual = grdEstoque->currentIndex().isValid() ? grdEstoque->currentIndex().row() : -1;
            const int proxima = std::clamp(atual + (evento->key() == Qt::Key_Down ? 1 : -1), 0,
                                           m_ordem->rowCount() - 1);
            grdEstoque->setCurrentIndex(m_ordem->index(proxima, TModeloEstoque::cDescricao));
            return true;
        }
        return false;
    case Qt::Key_F1:
        EditarValorProduto();
        return true;
    case Qt::Key_F5:
        ImprimirRelatorio();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        break;
    }
    return TFormBase::TeclaPressionada(evento);
}

// FTextoDigitado must be set before the window is shown. It is emptied before use, so a later show
// does not repeat it, and setText fires textChanged, which runs the search unless the barcode
// filter is on.
void TfrmProcura_Estoque::showEvent(QShowEvent *evento)
{
    TFormBase::showEvent(evento);
    if (!FTextoDigitado.isEmpty()) {
        const QString texto = FTextoDigitado;
        FTextoDigitado.clear();
        edtCodigo->setText(texto);
        edtCodigo->setFocus();
        // The window's activation selects the field's text: the next key must
        // add to the letter, not replace it.
        m_cursorNoFim = true;
        QTimer::singleShot(0, this, &TfrmProcura_Estoque::CursorNoFim);
    }
}

// The base handles the activation first; the zero timer then moves the caret after any selection
// the activation made.
bool TfrmProcura_Estoque::event(QEvent *evento)
{
    const bool r = TFormBase::event(evento);
    if (evento->type() == QEvent::WindowActivate && m_cursorNoFim)
        QTimer::singleShot(0, this, &TfrmProcura_Estoque::CursorNoFim);
    return r;
}

// Can run more than once. If the timer fires before the window is active, the flag stays set and
// the next WindowActivate schedules another pass; the first pass in an active window ends it.
void TfrmProcura_Estoque::CursorNoFim()
{
    edtCodigo->deselect();
    edtCodigo->end(false);
    if (isActiveWindow())
        m_cursorNoFim = false;
}

void TfrmProcura_Estoque::done(int resultado)
{
    // Closing lets the rows go, edited prices with them.
    m_modelo->Fechar();
    TFormBase::done(resultado);
}
