/*
 * Lists a day's finished sales, or those matching a number, shows the current one in full and runs
 * the actions on it: reprint, PDF, cancel, send and e-mail. Both listings end in Mostra, which
 * replaces the rows of FVendas and picks the first; the change of current row then reaches
 * SelecionaVenda, which fills the detail fields and the two lower grids. The actions start from
 * VendaSelecionada, a pointer into those rows, and ask Recusa before doing their work. Cancelling
 * and sending list again afterwards, so they keep the sale's number as a copy.
 */
#include "ui/fiscal/TfrmConsultaVendaFinalizada.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/fiscal/AcoesVendaFinalizada.h"
#include "core/fiscal/EmailCupomCliente.h"
#include "core/fiscal/EmissorSAT.h"
#include "core/fiscal/VendasFinalizadas.h"
#include "core/printing/CaminhoPapel.h"
#include "core/sale/CarregaVenda.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/Janelas.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/fiscal/CancelamentoAutorizado.h"
#include "ui/fiscal/ModelosVendaFinalizada.h"
#include "ui/fiscal/TfrmEmailCupomCliente.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/sale/TfrmDocumento.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor, so it is null whenever no such window
// exists. Should two exist, the newer one is kept.
TfrmConsultaVendaFinalizada *g_instancia = nullptr;

// The details group: caption and column, two to a line but for the long
// ones (the key, the customer's name), which take a line of their own.
const struct
{
    // Decoded as UTF-8 for the label, so accents are fine here; coluna is read as Latin-1 and has
    // to stay plain ASCII.
    const char *titulo;
    // Does two jobs: it selects the value in ValorDetalhe and, prefixed with "edt", names the
    // field that Detalhe looks up. A new entry therefore also needs its branch in ValorDetalhe, or
    // its field stays blank.
    const char *coluna;
    bool largo;
} CamposDetalhe[] = {
    {"Nº Pré Venda", "N_PRE_VENDA", false},
    {"Acréscimo:", "ACRESCIMO", false},
    {"Chave Cupom Fiscal Eletrônico", "CHAVE", true},
    {"Desconto:", "DESCONTO", false},
    {"Código Cliente:", "COD_CLI", false},
    {"CPF no CF-e:", "CPF_CLIENTE", false},
    {"Nº Devolução", "N_DEVOLUCAO", false},
    {"Funcionário:", "FUNCIONARIO", false},
    {"Autorizado por:", "ADMINISTRADOR", false},
    {"Nome do Cliente", "NOME_RAZAO", true},
    {"Número do Cupom:", "NUMERO_NFC_E", false},
    {"Vendedor(a)", "VENDEDOR", false},
};

// Turns one sale's column into display text: the two money columns are formatted, the others are
// passed on as they are. A column with no branch gives an empty string, not an error.
QString ValorDetalhe(const TVendaFinalizada &v, const QString &coluna)
{
    const auto dinheiro = [](double valor) {
        return FormatFloat(QStringLiteral("#,##0.00"), valor);
    };
    if (coluna == QLatin1StringView("N_PRE_VENDA"))
        return v.N_PRE_VENDA;
    if (coluna == QLatin1StringView("ACRESCIMO"))
        return dinheiro(v.ACRESCIMO);
    if (coluna == QLatin1StringView("CHAVE"))
        return v.CHAVE;
    if (coluna == QLatin1StringView("DESCONTO"))
        return dinheiro(v.DESCONTO);
    if (coluna == QLatin1StringView("COD_CLI"))
        return v.COD_CLI;
    if (coluna == QLatin1StringView("CPF_CLIENTE"))
        return v.CPF_CLIENTE;
    if (coluna == QLatin1StringView("N_DEVOLUCAO"))
        return v.N_DEVOLUCAO;
    if (coluna == QLatin1StringView("FUNCIONARIO"))
        return v.FUNCIONARIO;
    if (coluna == QLatin1StringView("ADMINISTRADOR"))
        return v.ADMINISTRADOR;
    if (coluna == QLatin1StringView("NOME_RAZAO"))
        return v.NOME_RAZAO;
    if (coluna == QLatin1StringView("NUMERO_NFC_E"))
        return v.NUMERO_NFC_E;
    if (coluna == QLatin1StringView("VENDEDOR"))
        return v.VENDEDOR;
    return {};
}

void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

// Puts a striping proxy between the view and modelo; the view owns the proxy, while modelo keeps
// the parent it was created with. The window uses the view's row numbers directly as rows of
// FVendas, so the proxy must keep the source's order and hide no row.
QTableView *NovaGrade(QWidget *pai, const char *nome, QAbstractItemModel *modelo)
{
    auto *grade = new QTableView(pai);
    grade->setObjectName(QLatin1String(nome));
    auto *zebrado = new TModeloZebrado(grade);
    zebrado->setSourceModel(modelo);
    grade->setModel(zebrado);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setWordWrap(false);
    grade->verticalHeader()->setDefaultSectionSize(24);
    return grade;
}

} // namespace

TfrmConsultaVendaFinalizada::TfrmConsultaVendaFinalizada(QWidget *parent) : TFormBase(parent)
{
    // Registered before anything is built, so code called during construction already finds the
    // window through Instancia, though its widgets may not exist yet.
    g_instancia = this;
    setObjectName(QStringLiteral("frmConsultaVendaFinalizada"));
    setWindowTitle(QStringLiteral("Formulário :- Consultar Vendas"));
    resize(1180, 720);
    // Everything after this line works on the widgets it creates.
    MontaTela();
    // The common set-up first, so that the date below is the window's own.
    ConfiguraTela();
    for (QTableView *grade : {grdVendas, grdItens, grdPagamentos})
        grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // The descriptions take what the other columns leave.
    grdItens->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The call without an index sets all columns, so it has to come before the exception for one
    // of them. Column 2 is "PRODUTO"; in the payments grid, column 0 is "FORMA DE PAGAMENTO".
    grdItens->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grdPagamentos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdPagamentos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdVendas->horizontalHeader()->setStretchLastSection(true);
    AjustaResolucao(this);

    // Without an active printer both print buttons are off. F2 does not go through the button, so
    // TeclaPressionada tests this state itself.
    btnImprimirSAT->setEnabled(ImpressoraAtiva());
    btnImprimirCupom->setEnabled(ImpressoraAtiva());
    dm().GravaLog(QStringLiteral("VENDA/ITENS - CONSULTA"), QStringLiteral("0"));
    {
        // Today's date is set without telling anyone; the first listing is the explicit ListaDia
        // below.
        const QSignalBlocker bloqueio(dtpData);
        dtpData->setDate(Hoje());
    }
    // A view gets a new selection model with each setModel, so this has to follow NovaGrade. It
    // also has to precede the first ListaDia, or the first sale would be chosen without its
    // details being loaded.
    connect(grdVendas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { SelecionaVenda(atual.row()); });
    ListaDia();
    connect(dtpData, &QDateEdit::dateChanged, this, [this] { ListaDia(); });
    // A number is looked up once the typing pauses: every sale of a till starts
    // with its number, so each key would otherwise list a whole history.
    tmrPesquisa = new QTimer(this);
    // Starting a running single-shot timer begins its 300 ms again. Keys typed at 0, 200 and 400
    // ms thus cause one search, at 700 ms. PesquisaNumero stops this timer, so it must not be
    // called before this point.
    tmrPesquisa->setSingleShot(true);
    tmrPesquisa->setInterval(300);
    connect(tmrPesquisa, &QTimer::timeout, this, [this] { PesquisaNumero(); });
    // textEdited reports only what the user types, not changes made by code: the clear() after
    // sending a sale starts no search.
    connect(edtNumeroVenda, &QLineEdit::textEdited, tmrPesquisa, qOverload<>(&QTimer::start));
    grdVendas->setFocus();
}

TfrmConsultaVendaFinalizada::~TfrmConsultaVendaFinalizada()
{
    // Withdraws only its own registration; if a later window has taken the place, that one stays
    // registered.
    if (g_instancia == this)
        g_instancia = nullptr;
}

TfrmConsultaVendaFinalizada *TfrmConsultaVendaFinalizada::Instancia()
{
    return g_instancia;
}

// Creates an action button wired to a method of this class. It takes no focus, so a click leaves
// the focus in the grid or the number field. The tooltip merely names the shortcut; the key itself
// is handled in TeclaPressionada.
QPushButton *TfrmConsultaVendaFinalizada::NovoBotao(const QString &nome, const QString &texto,
                                                    const QString &dica,
                                                    void (TfrmConsultaVendaFinalizada::*acao)())
{
    auto *botao = new QPushButton(texto, this);
    botao->setObjectName(nome);
    botao->setAutoDefault(false);
    botao->setFocusPolicy(Qt::NoFocus);
    if (!dica.isEmpty())
        botao->setToolTip(dica);
    connect(botao, &QPushButton::clicked, this, acao);
    return botao;
}

void TfrmConsultaVendaFinalizada::MontaTela()
{
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLabel { font: 9pt \"Arial\"; }"
            "QLabel[titulo=\"true\"] { font: bold 10pt \"Arial\"; color: #1f3a5f; }"
            "QLabel[nota=\"true\"] { font: 8pt \"Arial\"; color: #444; }"
            "QGroupBox { font: bold 9pt \"Arial\"; }"
            "QLineEdit, QDateEdit { font: 10pt \"Arial\"; }"
            "QLineEdit[detalhe=\"true\"] { background: #f2f5f9; }"
            "QLineEdit#edtNumeroVenda { font: bold 12pt \"Arial\"; }"
            "QTableView { font: 9pt \"Arial\"; }"
            "QPushButton { font: bold 9pt \"Arial\"; min-height: 34px; padding: 0 12px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CONSULTAR VENDAS"));

    // Filters.
    dtpData = new QDateEdit(this);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpData->setCalendarPopup(true);
    edtNumeroVenda = new QLineEdit(this);
    edtNumeroVenda->setObjectName(QStringLiteral("edtNumeroVenda"));
    edtNumeroVenda->setMaxLength(10);
    auto *lblData = new QLabel(QStringLiteral("Data:"), this);
    lblData->setBuddy(dtpData);
    auto *lblNumero = new QLabel(QStringLiteral("Nº da Venda:"), this);
    lblNumero->setBuddy(edtNumeroVenda);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(lblData);
    filtros->addWidget(dtpData);
    filtros->addSpacing(16);
    filtros->addWidget(lblNumero);
    filtros->addWidget(edtNumeroVenda);
    filtros->addStretch();
    // The legend.
    const std::pair<TSituacaoVendaFinalizada, const char *> legenda[] = {
        {TSituacaoVendaFinalizada::Enviada, "CF-e enviado com sucesso"},
        {TSituacaoVendaFinalizada::Cancelada, "CF-e cancelado"},
        {TSituacaoVendaFinalizada::ComErro, "Erro ao tentar validar ou enviar CF-e"},
    };
    for (const auto &[situacao, texto] : legenda) {
        auto *icone = new QLabel(this);
        icone->setPixmap(IconeSituacaoVenda(situacao).pixmap(16, 16));
        filtros->addWidget(icone);
        filtros->addWidget(new QLabel(QString::fromUtf8(texto), this));
        filtros->addSpacing(8);
    }

    // The sales.
    FVendas = new TModeloVendasFinalizadas(this);
    lblQuantidade = new QLabel(TextoQuantidadeVendas(0), this);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    // The style sheet picks its rule by this property when the label is first polished. Changing
    // it on a visible widget would have no effect until the style is applied again.
    lblQuantidade->setProperty("titulo", true);
    grdVendas = NovaGrade(this, "grdVendas", FVendas);
    auto *colunaVendas = new QVBoxLayout;
    colunaVendas->addWidget(lblQuantidade);
    colunaVendas->addWidget(grdVendas, 1);
    auto *nota1 =
        new QLabel(QStringLiteral("* Selecione uma Venda para Imprimir 2º via ou Cancelar."), this);
    auto *nota2 =
        new QLabel(QStringLiteral("** Vendas canceladas não é possível Imprimir 2º via."), this);
    for (QLabel *nota : {nota1, nota2}) {
        nota->setProperty("nota", true);
        colunaVendas->addWidget(nota);
    }

    // The sale's details.
    grpDetalhes = new QGroupBox(QStringLiteral("Detalhes da Venda"), this);
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto *detalhes = new QGridLayout(grpDetalhes);
    // linha and base walk a grid of four columns: a caption and its field take columns 0 and 1,
    // the next pair 2 and 3. base is the pair's first column, 0 or 2.
    int linha = 0;
    int base = 0;
    for (const auto &[titulo, coluna, largo] : CamposDetalhe) {
        auto *campo = new QLineEdit(grpDetalhes);
        // This name is the only link between the field and its column; Detalhe finds the field by
        // it.
        campo->setObjectName(QStringLiteral("edt") + QLatin1String(coluna));
        campo->setReadOnly(true);
        // Tab passes over these read-only fields, yet a click still lets the operator select and
        // copy a value such as the key.
        campo->setFocusPolicy(Qt::ClickFocus);
        campo->setProperty("detalhe", true);
        auto *rotulo = new QLabel(QString::fromUtf8(titulo), grpDetalhes);
        rotulo->setBuddy(campo);
        // A long field arriving when the left pair is already taken moves to a new line, leaving
        // the right half blank. In the present table both long ones arrive at base 0, so this
        // matters once the entries are rearranged.
        if (largo && base != 0) {
            ++linha;
            base = 0;
        }
        detalhes->addWidget(rotulo, linha, base);
        // A long field spans columns 1 to 3, a short one only the column beside its caption.
        detalhes->addWidget(campo, linha, base + 1, 1, largo ? 3 : 1);
        base = largo || base == 2 ? 0 : 2;
        if (base == 0)
            ++linha;
    }
    detalhes->setColumnStretch(1, 1);
    detalhes->setColumnStretch(3, 1);

    FItens = new TModeloItensVendaFinalizada(this);
    FPagamentos = new TModeloPagamentosVendaFinalizada(this);
    grdItens = NovaGrade(this, "grdItens", FItens);
    grdPagamentos = NovaGrade(this, "grdPagamentos", FPagamentos);
    auto *lblItens = new QLabel(QStringLiteral("Itens da Venda:"), this);
    auto *lblPagamentos = new QLabel(QStringLiteral("Formas de Pagamento:"), this);
    lblItens->setProperty("titulo", true);
    lblPagamentos->setProperty("titulo", true);
    auto *colunaDetalhes = new QVBoxLayout;
    colunaDetalhes->addWidget(grpDetalhes);
    colunaDetalhes->addWidget(lblItens);
    colunaDetalhes->addWidget(grdItens, 3);
    colunaDetalhes->addWidget(lblPagamentos);
    colunaDetalhes->addWidget(grdPagamentos, 1);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(colunaVendas, 4);
    corpo->addLayout(colunaDetalhes, 5);

    // The actions.
    using T = TfrmConsultaVendaFinalizada;
    // The tooltip text and the key tested in TeclaPressionada are kept apart, so a changed
    // shortcut has to be changed in both places.
    btnImprimirSAT = NovoBotao(QStringLiteral("btnImprimirSAT"), QStringLiteral("Imprimir SAT"),
                               QStringLiteral("F2"), &T::btnImprimirSATClick);
    btnGerarPDF = NovoBotao(QStringLiteral("btnGerarPDF"), QStringLiteral("Gerar PDF SAT"),
                            QStringLiteral("F3"), &T::btnGerarPDFClick);
    btnCancelarCupom =
        NovoBotao(QStringLiteral("btnCancelarCupom"), QStringLiteral("Cancelar Cupom"),
                  QStringLiteral("F4"), &T::btnCancelarCupomClick);
    btnEnviarCupom = NovoBotao(QStringLiteral("btnEnviarCupom"), QStringLiteral("Enviar Cupom"),
                               QString(), &T::btnEnviarCupomClick);
    btnImprimirCupom =
        NovoBotao(QStringLiteral("btnImprimirCupom"), QStringLiteral("Imprimir Cupom"), QString(),
                  &T::btnImprimirCupomClick);
    btnEmail = NovoBotao(QStringLiteral("btnEmail"), QStringLiteral("SAT por E-mail"), QString(),
                         &T::btnEmailClick);
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFecharConsulta"));
    btnFechar->setAutoDefault(false);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnImprimirSAT, btnGerarPDF, btnCancelarCupom, btnEnviarCupom,
                           btnImprimirCupom, btnEmail})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(12, 8, 12, 10);
    conteudo->addLayout(filtros);
    conteudo->addLayout(corpo, 1);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    setTabOrder(dtpData, edtNumeroVenda);
    setTabOrder(edtNumeroVenda, grdVendas);
}

QLineEdit *TfrmConsultaVendaFinalizada::Detalhe(const QString &coluna) const
{
    // Gives null for a column absent from CamposDetalhe. MostraDetalhes does not test for that, as
    // it takes its names from the same table.
    return grpDetalhes->findChild<QLineEdit *>(QStringLiteral("edt") + coluna);
}

// ---------------------------------------------------------------------------
// Listing

void TfrmConsultaVendaFinalizada::ErroCarregar(const std::exception &e)
{
    // Serves the listings and also the refusal check, the SAT reprint, the PDF and the item check
    // before sending, so all of these fail under this one title.
    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR VENDA"),
                        TextoMotivo(TextoErro(e)));
}

// Replaces the listing, its count and, through the new current row, everything shown about the
// sale. Any TVendaFinalizada pointer taken from FVendas earlier must be dropped once this has run.
void TfrmConsultaVendaFinalizada::Mostra(const std::vector<TVendaFinalizada> &vendas)
{
    FVendas->Define(vendas);
    lblQuantidade->setText(TextoQuantidadeVendas(int(vendas.size())));
    grdVendas->resizeColumnsToContents();
    if (vendas.empty()) {
        // With no rows there is no row to choose and so no signal, hence the direct call. Row -1
        // stands for no sale and blanks the fields and both lower grids.
        SelecionaVenda(-1);
        return;
    }
    // The grid's current row loads the details (currentRowChanged); after the
    // reset there is none, so choosing the first one always does.
    EscolheLinha(0);
}

void TfrmConsultaVendaFinalizada::EscolheLinha(int linha)
{
    // The index has to come from the view's own model, the striping proxy, and not from FVendas.
    // This call makes the row current, which loads the details; selectRow then highlights the
    // whole line.
    grdVendas->setCurrentIndex(grdVendas->model()->index(linha, 0));
    grdVendas->selectRow(linha);
}

void TfrmConsultaVendaFinalizada::ListaDia()
{
    try {
        // The sales are read before Mostra is entered, so when the query fails the previous
        // listing stays on screen.
        Mostra(VendasDoDia(dtpData->date()));
    } catch (const std::exception &e) {
        ErroCarregar(e);
    }
}

void TfrmConsultaVendaFinalizada::PesquisaNumero()
{
    // Enter and Atualiza come here without waiting for the timer; a pending shot would run the
    // same search again and throw the selection back to the first row.
    tmrPesquisa->stop();
    const QString numero = edtNumeroVenda->text().trimmed();
    // An empty or blank number returns to the day's listing. This also makes the method a way to
    // repeat whichever listing the filters ask for, as Atualiza does. A number that is filled in
    // is searched without regard to the chosen date.
    if (numero.isEmpty()) {
        ListaDia();
        return;
    }
    try {
        Mostra(VendasPorNumero(numero));
    } catch (const std::exception &e) {
        ErroCarregar(e);
    }
}

// Repeats the current listing and goes back to the given sale; if it is no longer listed, the
// first row stays chosen. The number comes by reference, so callers pass a copy of their own and
// not the N_VENDA of a listed row, which the new listing replaces.
void TfrmConsultaVendaFinalizada::Atualiza(const QString &numeroVenda)
{
    PesquisaNumero();
    const std::vector<TVendaFinalizada> &linhas = FVendas->Linhas();
    for (size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].N_VENDA == numeroVenda) {
            // The listing has already chosen row 0 and loaded its details. A sale found at index 3
            // makes row 3 current and loads again; one found at index 0 changes nothing.
            EscolheLinha(int(i));
            return;
        }
}

void TfrmConsultaVendaFinalizada::SelecionaVenda(int linha)
{
    // Takes -1 when there is no current row; the code below expects a null pointer for it.
    const TVendaFinalizada *venda = FVendas->LinhaEm(linha);
    MostraDetalhes(venda);
    // This runs inside a signal from the grid, and an exception must not travel back through Qt,
    // so a failed read is reported here.
    try {
        // Without a sale the grids receive empty sets rather than being left alone, otherwise they
        // would go on showing the lines of the sale before.
        FItens->Define(venda ? ItensVendaFinalizada(venda->N_VENDA)
                             : std::vector<TItemVendaFinalizada>());
        FPagamentos->Define(venda ? PagamentosVendaFinalizada(venda->N_VENDA)
                                  : std::vector<TPagamentoVendaFinalizada>());
    } catch (const std::exception &e) {
        ErroCarregar(e);
    }
}

void TfrmConsultaVendaFinalizada::MostraDetalhes(const TVendaFinalizada *venda)
{
    for (const auto &campo : CamposDetalhe) {
        const QString nome = QLatin1String(campo.coluna);
        Detalhe(nome)->setText(venda ? ValorDetalhe(*venda, nome) : QString());
        // setText leaves the cursor at the end, and a field narrower than its text would show the
        // tail of a long name or key; position 0 shows the beginning.
        Detalhe(nome)->setCursorPosition(0);
    }
}

const TVendaFinalizada *TfrmConsultaVendaFinalizada::VendaSelecionada() const
{
    // The result is null when no row is current, and it points into the model's rows, so it lasts
    // only until the next listing.
    return FVendas->LinhaEm(grdVendas->currentIndex().row());
}

// ---------------------------------------------------------------------------
// Actions

bool TfrmConsultaVendaFinalizada::Recusa(TAcaoVendaFinalizada acao, const TVendaFinalizada *venda)
{
    // True means that the action must stop and that the operator has already been told why.
    // Without a sale the documents stay at their defaults and RecusaAcao receives null; it has to
    // refuse that case, because the callers use *venda right after a false answer.
    TDocumentosDaVenda documentos;
    try {
        if (venda)
            documentos = DocumentosDaVenda(venda->N_VENDA);
    } catch (const std::exception &e) {
        ErroCarregar(e);
        // When the sale's documents cannot be read the action is refused as well, since nothing is
        // then known about what it may do.
        return true;
    }
    const std::optional<QString> recusa = RecusaAcao(acao, venda, documentos);
    if (recusa)
        Alerta(*recusa);
    return recusa.has_value();
}

void TfrmConsultaVendaFinalizada::btnImprimirSATClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    if (Recusa(TAcaoVendaFinalizada::ImprimirSAT, venda))
        return;
    try {
        // Created inside the try, so a failure while setting up the emitter is reported like one
        // during the printing.
        TEmissorSAT emissor;
        ReimprimirVendaFinalizada(*venda, emissor);
    } catch (const std::exception &e) {
        ErroCarregar(e);
    }
}

void TfrmConsultaVendaFinalizada::btnGerarPDFClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    if (Recusa(TAcaoVendaFinalizada::GerarPDF, venda))
        return;
    try {
        TEmissorSAT emissor;
        // The refusal rules are those of GerarPDF, asked separately from ImprimirSAT, and this
        // action does not depend on a printer being active.
        VisualizarExtratoVendaFinalizada(*venda, emissor);
    } catch (const std::exception &e) {
        ErroCarregar(e);
    }
}

void TfrmConsultaVendaFinalizada::btnCancelarCupomClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    if (Recusa(TAcaoVendaFinalizada::Cancelar, venda))
        return;
    // Asked after Recusa, so the operator confirms only a cancellation that can be attempted.
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                             QStringLiteral("DESEJA CANCELAR ESSE CUPOM FISCAL ?")))
        return;
    // A copy, because Atualiza at the end replaces the rows venda points into.
    const QString numero = venda->N_VENDA;
    try {
        CancelarVendaAutorizada(numero, this);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CANCELAR CUPOM FISCAL"),
                            TextoMotivo(TextoErro(e)));
    }
    Tdm &modulo = dm();
    // Both settings have to be on: the second one counts only in a shop that controls the drawer
    // at all.
    if (modulo.Le(Chaves::Gaveta::CONTROLA_GAVETA)
        && modulo.Le(Chaves::Gaveta::ABRIR_POS_CANCELAMENTO))
        modulo.AbreGaveta();
    // The row shows what the cancellation left.
    Atualiza(numero);
}

void TfrmConsultaVendaFinalizada::btnEnviarCupomClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    // Tested here because this action asks its question before calling Recusa; otherwise the
    // operator would be asked about a sale that does not exist.
    if (!venda) {
        Alerta(QStringLiteral("NENHUM REGISTRO SELECIONADO !"));
        return;
    }
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                             QStringLiteral("DESEJA ENVIAR ESSE CUPOM FISCAL ?")))
        return;
    if (Recusa(TAcaoVendaFinalizada::Enviar, venda))
        return;
    const QString numero = venda->N_VENDA;
    try {
        // A sale without items stops here, before the document is asked for and before anything is
        // saved.
        if (!Busca_ItemPedido(numero)) {
            Alerta(QStringLiteral("NÃO EXISTEM ITENS NESSA VENDA !"));
            return;
        }
    } catch (const std::exception &e) {
        ErroCarregar(e);
        return;
    }
    TfrmDocumento documento(this);
    documento.DefinirNumeroVenda(numero);
    // Offers the CPF already stored, so that accepting the window unchanged keeps it. This is the
    // last use of venda; from here on only the copied number counts, as Atualiza replaces the
    // rows.
    documento.edtCPF->setText(venda->CPF_CLIENTE);
    // Leaving the document window without accepting abandons the sending, with nothing saved so
    // far.
    if (documento.exec() != QDialog::Accepted)
        return;
    DocumentoCliente = documento.edtCPF->text();
    try {
        // The document is stored before the sending: if this fails, the exception skips
        // ReenviarCupomFiscal and nothing is sent. Atualiza in between shows the new CPF in the
        // details.
        GravaDocumentoCliente(numero, DocumentoCliente);
        Atualiza(numero);
        ReenviarCupomFiscal(numero, this);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ENVIAR CUPOM FISCAL"),
                            TextoMotivo(TextoErro(e)));
    }
    // Reached after success and after failure alike. Clearing by code starts no search, so the
    // return to the day's listing has to be asked for in the next line.
    edtNumeroVenda->clear();
    ListaDia();
}

void TfrmConsultaVendaFinalizada::btnImprimirCupomClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    if (Recusa(TAcaoVendaFinalizada::ImprimirCupom, venda))
        return;
    try {
        // Unlike the SAT reprint this takes no emitter, and its failures carry a title of their
        // own.
        ReimprimirCupomVendaFinalizada(*venda);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO IMPRIMIR !"),
                            TextoMotivo(TextoErro(e)));
    }
}

void TfrmConsultaVendaFinalizada::btnEmailClick()
{
    const TVendaFinalizada *venda = VendaSelecionada();
    // Asked before the question and the address window, so nobody types an address for a sale that
    // cannot be mailed.
    if (Recusa(TAcaoVendaFinalizada::Email, venda))
        return;
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                             QStringLiteral("DESEJA ENVIAR O CUPOM FISCAL POR EMAIL ?")))
        return;
    TfrmEmailCupomCliente janela(this);
    // Closing the address window without accepting sends nothing and shows no message.
    if (janela.exec() != QDialog::Accepted)
        return;
    const QString destinatario = janela.Destinatario();
    try {
        TEmissorSAT emissor;
        // Failure comes as an exception, which skips the success message below; that message
        // therefore appears only once this call has returned.
        EnviarCupomPorEmail(*venda, destinatario, emissor);
        MensagemStatusModal(
            tmSucesso, QStringLiteral("E-MAIL ENVIADO COM SUCESSO !"),
            TextoEmailCupomEnviado(destinatario, venda->NUMERO_NFC_E, venda->CHAVE));
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ENVIAR E-MAIL"),
                            QStringLiteral("Motivo:\r\n") + TextoErro(e));
    }
}

// Answers true when the key has been dealt with here; whatever it does not treat goes to the base
// form, whose answer is passed on.
bool TfrmConsultaVendaFinalizada::TeclaPressionada(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter means "search now" only in the number field. Anywhere else the base form decides
        // what it does.
        if (focusWidget() != edtNumeroVenda)
            return TFormBase::TeclaPressionada(evento);
        PesquisaNumero();
        // Moves to the grid, so the arrow keys can walk the sales found, each step loading its
        // details.
        grdVendas->setFocus();
        return true;
    case Qt::Key_F2:
        // The handler is called directly, so a disabled button would not hold it back by itself.
        // The key counts as handled even when nothing is printed.
        if (btnImprimirSAT->isEnabled())
            btnImprimirSATClick();
        return true;
    case Qt::Key_F3:
        // No test of the button here or for F4: this class switches off only the two print
        // buttons, and Recusa decides whether the action may run.
        btnGerarPDFClick();
        return true;
    case Qt::Key_F4:
        btnCancelarCupomClick();
        return true;
    default:
        return TFormBase::TeclaPressionada(evento);
    }
}

void AbrirConsultaVendaFinalizada(QWidget *owner)
{
    // Lives on the stack for the length of the modal exec, so control returns to the caller once
    // the window is closed, and its destructor then clears what Instancia returns.
    TfrmConsultaVendaFinalizada janela(owner);
    janela.exec();
}
