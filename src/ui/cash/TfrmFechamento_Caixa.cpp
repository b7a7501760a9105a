/*
 * Runs the cash-register window: it opens the day's register under a password, lists the movements
 * of a period and operator on five pages, adds or deletes supplies and withdrawals, and prints
 * reports. The constructor builds everything and sets the filter before the first load. After
 * that, a change of date, operator or page goes through CarregaConsulta, which empties the query
 * models, reconnects the second connection and loads the visible page. The cash-flow page also
 * computes FTotais, which the total boxes, the receipts page and the printed closing share.
 * Database failures are caught near their source and shown as messages.
 */
#include "ui/cash/TfrmFechamento_Caixa.h"

#include "ui/base/BarraTitulo.h"
#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/program/Principal.h"
#include "core/program/Versao.h"
#include "core/cash/ConsultasCaixa.h"
#include "core/cash/RelatoriosCaixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "ui/printing/TfrmProgresso.h"
#include "ui/printing/uImpressao.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The window registered last. The printing hook given to TfrmProgresso reads it, so the hook finds
// nullptr once that window is gone.
TfrmFechamento_Caixa *g_caixa = nullptr;

// First entry of the operator list, standing for no restriction to one operator.
const QString kTodos = QStringLiteral("Todos");
const QString kDinheiro = QStringLiteral("##,##0.00");

// Grid cells and total boxes use this one pattern, so an amount looks the same in both places.
QString Dinheiro(double valor)
{
    return FormatFloat(kDinheiro, valor);
}

// The grids show the dataset's fields as the window's display formats say: dates
// "dd/mm/yyyy", times "hh:mm:ss", the movement's timestamp "dd/m/yyyy - hh:mm:ss",
// money "##,##0.00" and quantities with three decimals, numbers on the right.
class TModeloFormatado : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Changes only how a cell looks and how it is aligned; other roles pass straight through. The
    // source models keep their raw values, which Valor and the reports read.
    QVariant data(const QModelIndex &indice, int papel) const override
    {
        if (papel != Qt::DisplayRole && papel != Qt::TextAlignmentRole)
            return QIdentityProxyModel::data(indice, papel);
        // The format follows the field's name, not its position, so a query can reorder its
        // columns without any change here.
        const QString campo = Campo(indice.column());
        const TFormato formato = Formato(campo);
        if (papel == Qt::TextAlignmentRole) {
            if (formato == fmDinheiro || formato == fmQuantidade)
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return QIdentityProxyModel::data(indice, papel);
        }
        // Takes the raw value rather than the displayed text, since the conversions below need a
        // real date, time or number.
        const QVariant valor = QIdentityProxyModel::data(indice, Qt::EditRole);
        // A null field shows as an empty cell; without this test a null amount would be converted
        // to 0 and shown as a sum.
        if (valor.isNull())
            return QString();
        switch (formato) {
        case fmData:
            return DataTexto(valor.toDate());
        case fmHora:
            return HoraTexto(valor.toTime());
        case fmDataHora:
            return FormatDateTime(QStringLiteral("dd/m/yyyy - hh:mm:ss"), valor.toDateTime());
        case fmMomento:
            return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), valor.toDateTime());
        case fmDinheiro:
            return Dinheiro(valor.toDouble());
        case fmQuantidade:
            return FormatFloat(QStringLiteral("#,##0.000"), valor.toDouble());
        case fmTexto:
            break;
        }
        return QIdentityProxyModel::data(indice, papel);
    }

    // Shows the caption in place of the field name. A field missing from the table shows its own
    // name, so a new column is still identifiable.
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            const QString campo = Campo(secao);
            const auto titulo = Titulos().constFind(campo);
            if (titulo != Titulos().constEnd())
                return *titulo;
            return campo;
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }

private:
    // fmTexto means no special format: the cell is shown as the source model gives it.
    enum TFormato { fmTexto, fmData, fmHora, fmDataHora, fmMomento, fmDinheiro, fmQuantidade };

    // Reads the name from the source model, because this model's own header gives captions, and
    // captions are not unique: DATA and DATA_VENDA both read "Data". Upper case makes the lookups
    // independent of how the query writes its names.
    QString Campo(int coluna) const
    {
        return sourceModel() ? sourceModel()->headerData(coluna, Qt::Horizontal).toString().toUpper()
                             : QString();
    }

    // Looks the field up in a table built at the first call. VAL_TOTAL gives money and QTDE gives
    // a quantity; a name not listed counts as text, so a new money field must be added here to be
    // formatted and aligned right.
    static TFormato Formato(const QString &campo)
    {
        static const QHash<QString, TFormato> formatos{
            {QStringLiteral("DATA_ENTRADA"), fmData},
            {QStringLiteral("DATA_VENDA"), fmData},
            {QStringLiteral("DATA_VENCIMENTO"), fmData},
            {QStringLiteral("DATA"), fmData},
            {QStringLiteral("HORA_ENTRADA"), fmHora},
            {QStringLiteral("HORA_VENDA"), fmHora},
            {QStringLiteral("HORA"), fmHora},
            {QStringLiteral("DATA_HORA"), fmDataHora},
            {QStringLiteral("DATA_PAGAMENTO"), fmMomento},
            {QStringLiteral("VALOR_PAGAMENTO"), fmDinheiro},
            {QStringLiteral("SUB_TOTAL"), fmDinheiro},
            {QStringLiteral("VAL_TOTAL"), fmDinheiro},
            {QStringLiteral("ACRESCIMO"), fmDinheiro},
            {QStringLiteral("DESCONTO"), fmDinheiro},
            {QStringLiteral("VAL_PROD"), fmDinheiro},
            {QStringLiteral("TOTAL_PROD"), fmDinheiro},
            {QStringLiteral("VALOR_PAGO"), fmDinheiro},
            {QStringLiteral("VALOR_PARCELA"), fmDinheiro},
            {QStringLiteral("TOTAL"), fmDinheiro},
            {QStringLiteral("QTDE"), fmQuantidade},
        };
        return formatos.value(campo, fmTexto);
    }

    // Captions by field name, in upper case to match Campo. Different fields may share a caption,
    // as TOTAL, VAL_TOTAL and TOTAL_PROD do.
    static const QHash<QString, QString> &Titulos()
    {
        static const QHash<QString, QString> titulos{
            {QStringLiteral("DATA_HORA"), QStringLiteral("Data / Hora")},
            {QStringLiteral("VALOR_PAGAMENTO"), QStringLiteral("Valor")},
            {QStringLiteral("N_DOCUMENTO"), QStringLiteral("Nº Documento")},
            {QStringLiteral("TIPO_DOCUMENTO"), QStringLiteral("Tipo")},
            {QStringLiteral("RESPONSAVEL"), QStringLiteral("Responsável")},
            {QStringLiteral("OBSERVACAO"), QStringLiteral("Observação")},
            {QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Caixa")},
            {QStringLiteral("TIPO_ENTRADA_SAIDA"), QStringLiteral("Espécie")},
            {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
            {QStringLiteral("TOTAL"), QStringLiteral("Total")},
            {QStringLiteral("N_VENDA"), QStringLiteral("Nº Venda")},
            {QStringLiteral("DATA_VENDA"), QStringLiteral("Data")},
            {QStringLiteral("HORA_VENDA"), QStringLiteral("Hora")},
            {QStringLiteral("CPF_CLIENTE"), QStringLiteral("CPF Cliente")},
            {QStringLiteral("SUB_TOTAL"), QStringLiteral("Subtotal")},
            {QStringLiteral("VAL_TOTAL"), QStringLiteral("Total")},
            {QStringLiteral("ACRESCIMO"), QStringLiteral("Acréscimo")},
            {QStringLiteral("DESCONTO"), QStringLiteral("Desconto")},
            {QStringLiteral("NOME"), QStringLiteral("Operador")},
            {QStringLiteral("ID_ITEM"), QStringLiteral("Item")},
            {QStringLiteral("COD_PROD"), QStringLiteral("Código")},
            {QStringLiteral("DESC_PROD"), QStringLiteral("Descrição")},
            {QStringLiteral("QTDE"), QStringLiteral("Qtde")},
            {QStringLiteral("UND"), QStringLiteral("Und")},
            {QStringLiteral("VAL_PROD"), QStringLiteral("Vl. Unitário")},
            {QStringLiteral("TOTAL_PROD"), QStringLiteral("Total")},
            {QStringLiteral("FORMA_PAGAMENTO"), QStringLiteral("Forma")},
            {QStringLiteral("VALOR_PAGO"), QStringLiteral("Valor Pago")},
            {QStringLiteral("N_PARCELA"), QStringLiteral("Nº Parcela")},
            {QStringLiteral("VALOR_PARCELA"), QStringLiteral("Valor Parcela")},
            {QStringLiteral("COD_CLIENTE"), QStringLiteral("Cliente")},
            {QStringLiteral("DATA_VENCIMENTO"), QStringLiteral("Vencimento")},
            {QStringLiteral("NOME_RAZAO"), QStringLiteral("Nome / Razão Social")},
            {QStringLiteral("DATA_PAGAMENTO"), QStringLiteral("Data Pagamento")},
            {QStringLiteral("DATA"), QStringLiteral("Data")},
            {QStringLiteral("HORA"), QStringLiteral("Hora")},
            {QStringLiteral("ID_REGISTRO"), QStringLiteral("Registro")},
            {QStringLiteral("ACAO"), QStringLiteral("Ação")},
            {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
        };
        return titulos;
    }
};

// The field `nome` of row `linha` of a query model.
QVariant Valor(const QSqlQueryModel *modelo, int linha, const QString &nome)
{
    // The column is -1 when the query has no such field, which is also the case after clear(); the
    // row is -1 when a grid has no current row. Both give an invalid value, which callers read as
    // an empty string or 0.
    const int coluna = modelo->record().indexOf(nome);
    if (linha < 0 || coluna < 0)
        return {};
    return modelo->data(modelo->index(linha, coluna), Qt::EditRole);
}

// A dataset of description and total, in the order given.
void PreencheTotalizador(QStandardItemModel *modelo, const QVector<TTotalizador> &linhas)
{
    // Removes the rows and not the whole content: the headings must survive, because the grid
    // finds formats and captions through them.
    modelo->removeRows(0, modelo->rowCount());
    for (const TTotalizador &t : linhas) {
        auto *total = new QStandardItem;
        // Stored as a number, so the grid's model can format it as money; a text item would fix
        // the format here. The model takes ownership of the items added below.
        total->setData(t.TOTAL, Qt::EditRole);
        modelo->appendRow({new QStandardItem(t.DESCRICAO), total});
    }
}

// The owner given here deletes the model. These models are filled from computed totals, not from a
// query.
QStandardItemModel *NovoTotalizador(QObject *dono)
{
    auto *modelo = new QStandardItemModel(0, 2, dono);
    // Field names as titles, like the query models; the grid shows its own captions.
    modelo->setHorizontalHeaderLabels({QStringLiteral("DESCRICAO"), QStringLiteral("TOTAL")});
    return modelo;
}

// Shows an exception under a title chosen by the caller, after its text has been through TextoErro
// and TextoMotivo.
void Erro(const QString &titulo, const std::exception &e)
{
    MensagemStatusModal(tmErro, titulo, TextoMotivo(TextoErro(e)));
}

// A failure while a page's lists are read.
void ErroFiltro(const std::exception &e)
{
    MensagemStatusModal(
        tmErro, QStringLiteral("ERRO !"), QStringLiteral("ERRO AO FILTRAR DADOS: \r\n") + TextoErro(e));
}

} // namespace

// The order matters: actions and datasets exist before the pages that use them, the filter is set
// before the first load, and the filter's signals are connected last, so that filling the controls
// does not start a query for each change.
TfrmFechamento_Caixa::TfrmFechamento_Caixa(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmFechamento_Caixa"));
    setWindowTitle(QStringLiteral("Formulário : Movimentação do Caixa"));
    resize(1000, 720);
    // The rules find controls by object name and by the "total" property that NovoTotal sets;
    // renaming a control such as lblStatus loses its style without any error.
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QGroupBox { font: bold 9pt \"Arial\"; color: #1f3a5f; border: 1px solid #a8b8cc;"
        " border-radius: 3px; margin-top: 8px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
        "QLabel { font: 9pt \"Arial\"; }"
        "QLabel#lblStatus { font: bold 20pt \"Arial\"; }"
        "QLabel#lblDataHoraAbertura { font: bold 10pt \"Arial\"; color: #1f3a5f; }"
        "QLineEdit, QComboBox, QDateEdit, QPlainTextEdit { font: 10pt \"Arial\"; }"
        "QLineEdit[total=\"true\"] { font: bold 10pt \"Arial\"; background: #f2f5f9; }"
        "QLineEdit#edtSaldoFinal, QLineEdit#edtTotalDinheiro { color: #0b5a1e; }"
        "QPushButton { font: bold 9pt \"Arial\"; min-height: 28px; padding: 0 10px; }"
        "QTableView { font: 9pt \"Arial\"; }"
        "QTabBar::tab { font: bold 9pt \"Arial\"; padding: 5px 12px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("MOVIMENTAÇÃO DO CAIXA"));

    // Actions; the window handles their keys itself (TeclaPressionada).
    actAbrirCaixa = new QAction(QStringLiteral("Abrir Caixa (F1)"), this);
    actAbrirCaixa->setObjectName(QStringLiteral("actAbrirCaixa"));
    connect(actAbrirCaixa, &QAction::triggered, this, &TfrmFechamento_Caixa::actAbrirCaixaExecute);
    // Created before the pages, because CriaPaginaFluxo takes the delete button's caption from it
    // and connects the button to it.
    actExcluirEntradaSaida = new QAction(QStringLiteral("Suprimento / Sangria"), this);
    actExcluirEntradaSaida->setObjectName(QStringLiteral("actExcluirEntradaSaida"));
    connect(actExcluirEntradaSaida, &QAction::triggered, this,
            &TfrmFechamento_Caixa::actExcluirEntradaSaidaExecute);

    // Opening.
    grpAbertura = new QGroupBox(QStringLiteral("Abertura de Caixa"), this);
    grpAbertura->setObjectName(QStringLiteral("grpAbertura"));
    edtValorAbertura = new QLineEdit(grpAbertura);
    edtValorAbertura->setObjectName(QStringLiteral("edtValorAbertura"));
    edtValorAbertura->setAlignment(Qt::AlignRight);
    // Accepts digits with at most one comma: "1500,00" can be typed, "1.500,00" cannot. An empty
    // field also passes, so btnAbrirCaixaClick tests for that itself.
    edtValorAbertura->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtValorAbertura));
    edtSenha = new QLineEdit(grpAbertura);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    mmoObservacao = new QPlainTextEdit(grpAbertura);
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    // Tab leaves the field instead of typing a tab into it.
    mmoObservacao->setTabChangesFocus(true);
    mmoObservacao->setFixedHeight(46);
    ckbImprimir = new QCheckBox(QStringLiteral("Imprimir Comprovante"), grpAbertura);
    ckbImprimir->setObjectName(QStringLiteral("ckbImprimir"));
    ckbImprimir->setChecked(true);
    btnAbrirCaixa = new QPushButton(QStringLiteral("Abrir Caixa"), grpAbertura);
    btnAbrirCaixa->setObjectName(QStringLiteral("btnAbrirCaixa"));
    connect(btnAbrirCaixa, &QPushButton::clicked, this, &TfrmFechamento_Caixa::btnAbrirCaixaClick);

    auto *formAbertura = new QFormLayout;
    formAbertura->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formAbertura->addRow(new QLabel(QStringLiteral("Saldo Inicial (Dinheiro) *"), grpAbertura),
                         edtValorAbertura);
    formAbertura->addRow(new QLabel(QStringLiteral("Senha *"), grpAbertura), edtSenha);
    formAbertura->addRow(new QLabel(QStringLiteral("Observação"), grpAbertura), mmoObservacao);
    auto *linhaAbrir = new QHBoxLayout;
    linhaAbrir->addWidget(ckbImprimir);
    linhaAbrir->addStretch(1);
    linhaAbrir->addWidget(btnAbrirCaixa);
    auto *layoutAbertura = new QVBoxLayout(grpAbertura);
    layoutAbertura->addLayout(formAbertura);
    layoutAbertura->addLayout(linhaAbrir);

    // Status.
    auto *grpStatus = new QGroupBox(QStringLiteral("Status do Caixa"), this);
    grpStatus->setObjectName(QStringLiteral("grpStatus"));
    lblStatus = new QLabel(QStringLiteral("FECHADO"), grpStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    auto *lblAbertura = new QLabel(QStringLiteral("Data / Hora de Abertura"), grpStatus);
    lblAbertura->setAlignment(Qt::AlignCenter);
    lblDataHoraAbertura = new QLabel(grpStatus);
    lblDataHoraAbertura->setObjectName(QStringLiteral("lblDataHoraAbertura"));
    lblDataHoraAbertura->setAlignment(Qt::AlignCenter);
    auto *layoutStatus = new QVBoxLayout(grpStatus);
    layoutStatus->addWidget(lblStatus, 1);
    layoutStatus->addWidget(lblAbertura);
    layoutStatus->addWidget(lblDataHoraAbertura);

    // Movements: the period and operator, then the pages.
    pnlMovimentos = new QWidget(this);
    pnlMovimentos->setObjectName(QStringLiteral("pnlMovimentos"));
    auto *grpFiltro = new QGroupBox(QStringLiteral("Período / Operador"), pnlMovimentos);
    grpFiltro->setObjectName(QStringLiteral("grpFiltro"));
    // Creates a date editor in the filter group. Its date is set near the end of the constructor,
    // after the base's set-up.
    auto novaData = [grpFiltro](const char *nome) {
        auto *data = new QDateEdit(grpFiltro);
        data->setObjectName(QLatin1String(nome));
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setCalendarPopup(true);
        return data;
    };
    dtpFechamentoInicial = novaData("dtpFechamentoInicial");
    dtpFechamentoFinal = novaData("dtpFechamentoFinal");
    cmbOperador = new QComboBox(grpFiltro);
    cmbOperador->setObjectName(QStringLiteral("cmbOperador"));
    cmbOperador->setMinimumWidth(260);
    auto *layoutFiltro = new QHBoxLayout(grpFiltro);
    layoutFiltro->setContentsMargins(8, 4, 8, 6);
    layoutFiltro->addWidget(new QLabel(QStringLiteral("Data Inicial"), grpFiltro));
    layoutFiltro->addWidget(dtpFechamentoInicial);
    layoutFiltro->addSpacing(12);
    layoutFiltro->addWidget(new QLabel(QStringLiteral("Data Final"), grpFiltro));
    layoutFiltro->addWidget(dtpFechamentoFinal);
    layoutFiltro->addSpacing(12);
    layoutFiltro->addWidget(new QLabel(QStringLiteral("Operador"), grpFiltro));
    layoutFiltro->addWidget(cmbOperador, 1);

    // The datasets.
    cdsCaixa = new QSqlQueryModel(this);
    cdsTotalizadores = NovoTotalizador(this);
    cdsRecebimentosTipo = NovoTotalizador(this);
    cdsVendas = new QSqlQueryModel(this);
    cdsItensVenda = new QSqlQueryModel(this);
    cdsPagamentosVenda = new QSqlQueryModel(this);
    cdsParcelas = new QSqlQueryModel(this);
    cdsPagamentosParcela = new QSqlQueryModel(this);
    cdsLogOrcamentos = new QSqlQueryModel(this);
    cdsProdutos = new QSqlQueryModel(this);

    pgcMovimentacao = new QTabWidget(pnlMovimentos);
    pgcMovimentacao->setObjectName(QStringLiteral("pgcMovimentacao"));
    // Each page's widget is kept because CarregaPagina recognises the page by its pointer. The
    // tabs can be put in another order without touching the loading code.
    tsFluxoCaixa = CriaPaginaFluxo();
    tsVendasDetalhadas = CriaPaginaVendas();
    tsRecebimentos = CriaPaginaRecebimentos();
    tsLogOrcamentos = CriaPaginaLog();
    tsProdutosVendidos = CriaPaginaProdutos();
    pgcMovimentacao->addTab(tsFluxoCaixa, QStringLiteral("Fluxo de Caixa"));
    pgcMovimentacao->addTab(tsVendasDetalhadas, QStringLiteral("Vendas Detalhadas"));
    pgcMovimentacao->addTab(tsRecebimentos, QStringLiteral("Recebimento (Parcelas)"));
    pgcMovimentacao->addTab(tsLogOrcamentos, QStringLiteral("Log de Orçamentos"));
    pgcMovimentacao->addTab(tsProdutosVendidos, QStringLiteral("Produtos Vendidos"));

    auto *layoutMovimentos = new QVBoxLayout(pnlMovimentos);
    layoutMovimentos->setContentsMargins(0, 0, 0, 0);
    layoutMovimentos->addWidget(grpFiltro);
    layoutMovimentos->addWidget(pgcMovimentacao, 1);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grpAbertura, 3);
    topo->addWidget(grpStatus, 2);
    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(10, 6, 10, 10);
    conteudo->addLayout(topo);
    conteudo->addWidget(pnlMovimentos, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Printer only: the window has no receipt view.
    Tdm &modulo = dm();
    // With the printer off there is no printing object yet; VerificaImpressora creates it when a
    // print first needs it.
    if (modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva)
        FImpressao = new TImpressao(true, modulo.ImpressoraPOS.get());
    g_caixa = this;
    // The hook goes through g_caixa rather than holding this window, so it can answer nullptr when
    // no window is registered.
    TfrmProgresso::ImpressaoCaixa = []() { return g_caixa ? g_caixa->FImpressao : nullptr; };

    // The base's set-up first, then the period and the page of this window.
    ConfiguraTela();
    // Set after ConfiguraTela, which also writes to the date editors and the tabs; the window's
    // own choices must be the last ones.
    dtpFechamentoInicial->setDate(Hoje());
    dtpFechamentoFinal->setDate(Hoje());
    CarregaOperadores();
    pgcMovimentacao->setCurrentWidget(tsFluxoCaixa);
    // CaixaAberto also fills FAberturaCaixa, from which the opening date and time are shown. If
    // today's register is open, StatusControles makes the first load at once, so dates, operator
    // and page have to be chosen by now.
    StatusControles(CaixaAberto(Hoje(), &FAberturaCaixa));

    // From here on a change in the filter or of the page reloads the visible page.
    connect(dtpFechamentoInicial, &QDateEdit::dateChanged, this, &TfrmFechamento_Caixa::CarregaConsulta);
    connect(dtpFechamentoFinal, &QDateEdit::dateChanged, this, &TfrmFechamento_Caixa::CarregaConsulta);
    connect(cmbOperador, &QComboBox::currentIndexChanged, this, &TfrmFechamento_Caixa::CarregaConsulta);
    connect(pgcMovimentacao, &QTabWidget::currentChanged, this, &TfrmFechamento_Caixa::CarregaConsulta);
    edtValorAbertura->setFocus();
}

TfrmFechamento_Caixa::~TfrmFechamento_Caixa()
{
    // Another window of this class may have registered itself since; its hook must then stay. The
    // hook is dropped before the printing object is deleted, so that nobody is handed a deleted
    // object.
    if (g_caixa == this) {
        g_caixa = nullptr;
        TfrmProgresso::ImpressaoCaixa = nullptr;
    }
    delete FImpressao;
    FImpressao = nullptr;
}

// Puts a formatting model between the data and the grid. That model keeps rows and columns in
// place, so a row number taken from the grid can be used directly on the source model, as the
// detail loads and the deletion do. The grid owns the formatting model; the source belongs to the
// window.
QTableView *TfrmFechamento_Caixa::NovaGrade(const char *nome, QAbstractItemModel *modelo)
{
    auto *grade = new QTableView(this);
    grade->setObjectName(QLatin1String(nome));
    auto *formatado = new TModeloFormatado(grade);
    formatado->setSourceModel(modelo);
    // Setting the model gives the grid its selection model, so the pages connect to that only
    // after this function has returned.
    grade->setModel(formatado);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time: the details and the deletion work from the current row.
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setDefaultSectionSize(22);
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

// A box for showing a total. It is read-only and takes no focus, so the keyboard passes over it.
QLineEdit *TfrmFechamento_Caixa::NovoTotal(const char *nome)
{
    auto *caixa = new QLineEdit(this);
    caixa->setObjectName(QLatin1String(nome));
    caixa->setReadOnly(true);
    caixa->setFocusPolicy(Qt::NoFocus);
    caixa->setAlignment(Qt::AlignRight);
    // Matched by the QLineEdit[total="true"] rule of the window's style sheet.
    caixa->setProperty("total", true);
    caixa->setText(Dinheiro(0));
    caixa->setMaximumWidth(130);
    caixa->setFixedHeight(22);
    return caixa;
}

// Builds the page with the movements, the sales by form of payment and the totals beside them.
// MostraTotais writes the figures later; until then the boxes show zero.
QWidget *TfrmFechamento_Caixa::CriaPaginaFluxo()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsFluxoCaixa"));

    grdCaixa = NovaGrade("grdCaixa", cdsCaixa);
    grdTotalizadores = NovaGrade("grdTotalizadores", cdsTotalizadores);
    grdTotalizadores->setMaximumHeight(150);
    auto *lblVendasForma = new QLabel(QStringLiteral("Vendas por Forma de Pagamento"), pagina);

    // Held in its own panel because StatusControles also switches it separately.
    pnlTotais = new QWidget(pagina);
    pnlTotais->setObjectName(QStringLiteral("pnlTotais"));
    edtSaldoInicial = NovoTotal("edtSaldoInicial");
    edtTotalVendas = NovoTotal("edtTotalVendas");
    edtTotalRecebimentos = NovoTotal("edtTotalRecebimentos");
    edtTotalSuprimentos = NovoTotal("edtTotalSuprimentos");
    edtTotalEntradas = NovoTotal("edtTotalEntradas");
    edtRetiradaDinheiro = NovoTotal("edtRetiradaDinheiro");
    edtRetiradaCheque = NovoTotal("edtRetiradaCheque");
    edtTotalEstorno = NovoTotal("edtTotalEstorno");
    edtTotalRetiradas = NovoTotal("edtTotalRetiradas");
    edtSaldoFinal = NovoTotal("edtSaldoFinal");
    edtTotalDinheiro = NovoTotal("edtTotalDinheiro");
    edtTotalSAT = NovoTotal("edtTotalSAT");

    auto *formTotais = new QFormLayout;
    formTotais->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formTotais->setVerticalSpacing(2);
    // The order of this list is the order on screen, with entries first, then withdrawals and the
    // balances. A new total needs a line here and another in MostraTotais.
    const QList<std::pair<QString, QLineEdit *>> totais{
        {QStringLiteral("(+) Saldo Inicial:"), edtSaldoInicial},
        {QStringLiteral("(+) Vendas:"), edtTotalVendas},
        {QStringLiteral("(+) Recebimentos:"), edtTotalRecebimentos},
        {QStringLiteral("(+) Suprimentos:"), edtTotalSuprimentos},
        {QStringLiteral("(=) Total de Entradas:"), edtTotalEntradas},
        {QStringLiteral("(-) Retirada em Dinheiro:"), edtRetiradaDinheiro},
        {QStringLiteral("(-) Retirada em Cheque:"), edtRetiradaCheque},
        {QStringLiteral("(-) Estornos:"), edtTotalEstorno},
        {QStringLiteral("(=) Total de Retiradas:"), edtTotalRetiradas},
        {QStringLiteral("(=) Saldo Final:"), edtSaldoFinal},
        {QStringLiteral("Total em Dinheiro:"), edtTotalDinheiro},
        {QStringLiteral("Vendas no SAT:"), edtTotalSAT},
    };
    for (const auto &[rotulo, caixa] : totais) {
        // NovoTotal creates the box as a child of the window; moving it to the panel makes it
        // follow the panel's enabled state.
        caixa->setParent(pnlTotais);
        formTotais->addRow(new QLabel(rotulo, pnlTotais), caixa);
    }

    // Supply and withdrawal: a new one, or delete the selected one.
    sSpeedButton2 = new QPushButton(QStringLiteral("Suprimento / Sangria"), pnlTotais);
    sSpeedButton2->setObjectName(QStringLiteral("sSpeedButton2"));
    connect(sSpeedButton2, &QPushButton::clicked, this, &TfrmFechamento_Caixa::sSpeedButton2Click);
    btnExcluirEntradaSaida = new QPushButton(actExcluirEntradaSaida->text(), pnlTotais);
    btnExcluirEntradaSaida->setObjectName(QStringLiteral("btnExcluirEntradaSaida"));
    // The button only triggers the action, so both lead to the same deletion code.
    connect(btnExcluirEntradaSaida, &QPushButton::clicked, actExcluirEntradaSaida, &QAction::trigger);
    auto *grpIncluir = new QGroupBox(QStringLiteral("Incluir"), pnlTotais);
    auto *layoutIncluir = new QVBoxLayout(grpIncluir);
    layoutIncluir->addWidget(sSpeedButton2);
    auto *grpExcluir = new QGroupBox(QStringLiteral("Excluir"), pnlTotais);
    auto *layoutExcluir = new QVBoxLayout(grpExcluir);
    layoutExcluir->addWidget(btnExcluirEntradaSaida);
    auto *movimentos = new QHBoxLayout;
    movimentos->addWidget(grpIncluir);
    movimentos->addWidget(grpExcluir);

    btnTotalizadores = new QPushButton(QStringLiteral("Imprimir Totalizadores"), pnlTotais);
    btnTotalizadores->setObjectName(QStringLiteral("btnTotalizadores"));
    connect(btnTotalizadores, &QPushButton::clicked, this, &TfrmFechamento_Caixa::btnTotalizadoresClick);

    auto *layoutTotais = new QVBoxLayout(pnlTotais);
    layoutTotais->setContentsMargins(6, 0, 0, 0);
    layoutTotais->addLayout(formTotais);
    layoutTotais->addLayout(movimentos);
    layoutTotais->addWidget(btnTotalizadores);
    layoutTotais->addStretch(1);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(grdCaixa, 1);
    esquerda->addWidget(lblVendasForma);
    esquerda->addWidget(grdTotalizadores);
    auto *layout = new QHBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(esquerda, 1);
    layout->addWidget(pnlTotais);
    return pagina;
}

// Builds a master and detail page: sales above, items and payments of the current sale below.
QWidget *TfrmFechamento_Caixa::CriaPaginaVendas()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsVendasDetalhadas"));
    grdVendas = NovaGrade("grdVendas", cdsVendas);
    grdItensVenda = NovaGrade("grdItensVenda", cdsItensVenda);
    grdPagamentosVenda = NovaGrade("grdPagamentosVenda", cdsPagamentosVenda);
    auto *detalhes = new QHBoxLayout;
    detalhes->addWidget(grdItensVenda, 3);
    detalhes->addWidget(grdPagamentosVenda, 1);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grdVendas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Itens e Pagamentos da Venda"), pagina));
    layout->addLayout(detalhes, 1);
    // Fires when the user moves to another sale, and also when CarregaPagina selects the first row
    // after a load, which is how the details fill at first.
    connect(grdVendas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmFechamento_Caixa::CarregaDetalhesVenda);
    return pagina;
}

// Follows the sales page: instalments above, the payments of the current one below. The grid of
// receipts by kind does not depend on the current row; it shows totals from FTotais.
QWidget *TfrmFechamento_Caixa::CriaPaginaRecebimentos()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsRecebimentos"));
    grdParcelas = NovaGrade("grdParcelas", cdsParcelas);
    grdPagamentosParcela = NovaGrade("grdPagamentosParcela", cdsPagamentosParcela);
    grdRecebimentosTipo = NovaGrade("grdRecebimentosTipo", cdsRecebimentosTipo);
    auto *detalhes = new QHBoxLayout;
    detalhes->addWidget(grdPagamentosParcela, 2);
    detalhes->addWidget(grdRecebimentosTipo, 1);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grdParcelas, 1);
    layout->addWidget(new QLabel(QStringLiteral("Pagamentos da Parcela / Recebimentos por Espécie"), pagina));
    layout->addLayout(detalhes, 1);
    // As on the sales page, selecting the first row after a load brings in its payments.
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmFechamento_Caixa::CarregaPagamentosParcela);
    return pagina;
}

QWidget *TfrmFechamento_Caixa::CriaPaginaLog()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsLogOrcamentos"));
    grdLogOrcamentos = NovaGrade("grdLogOrcamentos", cdsLogOrcamentos);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grdLogOrcamentos);
    return pagina;
}

QWidget *TfrmFechamento_Caixa::CriaPaginaProdutos()
{
    auto *pagina = new QWidget(this);
    pagina->setObjectName(QStringLiteral("tsProdutosVendidos"));
    // The print button below works from the rows this grid shows, so the report follows the filter
    // of the last load.
    grdProdutos = NovaGrade("grdProdutos", cdsProdutos);
    btnRegistros = new QPushButton(QStringLiteral("Imprimir Prod. Vend."), pagina);
    btnRegistros->setObjectName(QStringLiteral("btnRegistros"));
    connect(btnRegistros, &QPushButton::clicked, this, &TfrmFechamento_Caixa::btnRegistrosClick);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(grdProdutos, 1);
    layout->addWidget(btnRegistros, 0, Qt::AlignRight);
    return pagina;
}

// ---------------------------------------------------------------------------
// Status and loading

void TfrmFechamento_Caixa::StatusControles(bool Ativo)
{
    // Shows the state and makes the movements usable or not. A closed register loads nothing; an
    // open one loads the visible page straight away.
    lblStatus->setText(Ativo ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
    lblStatus->setStyleSheet(Ativo ? QStringLiteral("color: #0b7a2a;") : QStringLiteral("color: #c0392b;"));
    pnlMovimentos->setEnabled(Ativo);
    pnlTotais->setEnabled(Ativo);
    if (Ativo)
        CarregaConsulta();
}

void TfrmFechamento_Caixa::CarregaOperadores()
{
    // Rebuilds the list from the names found in the database. It is called before the combo box is
    // connected, so clearing and refilling it does not reload the page.
    cmbOperador->clear();
    cmbOperador->addItem(kTodos);
    try {
        // A local model, so its statement is released when the block ends. This query uses the
        // main connection, not the second one that CarregaConsulta reconnects.
        QSqlQueryModel operadores;
        ConsultaOperadoresCaixa().Abre(operadores, dmConexao().Conexao());
        for (int linha = 0; linha < operadores.rowCount(); ++linha) {
            // Records without a name are left out of the list.
            const QString nome = Valor(&operadores, linha, QStringLiteral("RESPONSAVEL")).toString();
            if (!nome.isEmpty())
                cmbOperador->addItem(nome);
        }
    } catch (const std::exception &e) {
        ErroFiltro(e);
    }
    // Starts on the logged-in user. When that name is not in the list, findText gives -1 and the
    // combo box is left without a selection, so Filtro passes an empty operator name.
    cmbOperador->setCurrentIndex(cmbOperador->findText(dm().UsuarioLogado.FNomeUser, Qt::MatchExactly));
}

// Takes the controls' values at the moment of the call. Each load takes one copy and uses it for
// all its queries, so they cover the same period and operator.
TFiltroCaixa TfrmFechamento_Caixa::Filtro() const
{
    TFiltroCaixa filtro;
    filtro.Inicial = dtpFechamentoInicial->date();
    filtro.Final = dtpFechamentoFinal->date();
    filtro.Operador = cmbOperador->currentText();
    return filtro;
}

void TfrmFechamento_Caixa::LimpaModelos()
{
    // A query model keeps its statement's transaction open; the second connection
    // can only be closed once none is left.
    for (QSqlQueryModel *modelo : {cdsCaixa, cdsVendas, cdsItensVenda, cdsPagamentosVenda, cdsParcelas,
                                   cdsPagamentosParcela, cdsLogOrcamentos, cdsProdutos})
        modelo->clear();
}

void TfrmFechamento_Caixa::CarregaConsulta()
{
    // A call that arrives while a load is running returns at once; otherwise it would empty the
    // models and reconnect in the middle of that load.
    if (FCarregando)
        return;
    FCarregando = true;
    // Has to come before the reconnection, because the models hold statements on the connection
    // that is about to be closed. It clears the lists of all pages, not just the visible one.
    LimpaModelos();
    try {
        dmConexao().ReconectaZEOS();
        // Loads only the page in view; another page loads when the user goes to it, since changing
        // the tab calls this function again.
        CarregaPagina(pgcMovimentacao->currentWidget());
        AjustaColunas();
    } catch (const std::exception &e) {
        // Mainly for a failed reconnection: the page loads catch their own query errors.
        Erro(QStringLiteral("ERRO AO CALCULAR FECHAMENTO"), e);
    }
    // Reached after a reported error too, so one failure does not block later loads.
    FCarregando = false;
}

void TfrmFechamento_Caixa::AjustaColunas()
{
    // Looks up the tables by type, so a grid added to a page is included without a change here. It
    // has to follow the load, because the widths come from the contents.
    for (QTableView *grade : findChildren<QTableView *>())
        grade->resizeColumnsToContents();
}

void TfrmFechamento_Caixa::CarregaPagina(QWidget *pagina)
{
    // The cash-flow page has its own function because it computes totals and reports errors in its
    // own way.
    if (pagina == tsFluxoCaixa) {
        CarregaFluxoCaixa();
        return;
    }
    const TFiltroCaixa filtro = Filtro();
    QSqlDatabase banco = dmConexao().ConexaoZEOS();
    try {
        if (pagina == tsVendasDetalhadas) {
            // Once the sales are in, selecting row 0 triggers CarregaDetalhesVenda through the
            // grid's selection. With no sales, the detail lists stay empty from LimpaModelos.
            ConsultaVendasDetalhadas(filtro).Abre(*cdsVendas, banco);
            if (cdsVendas->rowCount() > 0)
                grdVendas->selectRow(0);
        } else if (pagina == tsRecebimentos) {
            ConsultaParcelasRecebidas(filtro).Abre(*cdsParcelas, banco);
            if (cdsParcelas->rowCount() > 0)
                grdParcelas->selectRow(0);
            // These totals are not queried here; they come from the last run of CarregaFluxoCaixa.
            PreencheTotalizador(cdsRecebimentosTipo, FTotais.RecebimentosPorTipo);
        } else if (pagina == tsLogOrcamentos) {
            ConsultaLogOrcamentos(filtro).Abre(*cdsLogOrcamentos, banco);
        } else if (pagina == tsProdutosVendidos) {
            ConsultaProdutosVendidos(filtro).Abre(*cdsProdutos, banco);
        }
    } catch (const std::exception &e) {
        // One message covers whichever query failed; the lists not yet read stay empty.
        ErroFiltro(e);
    }
}

void TfrmFechamento_Caixa::CarregaFluxoCaixa()
{
    const TFiltroCaixa filtro = Filtro();
    QSqlDatabase banco = dmConexao().ConexaoZEOS();
    try {
        // The movements and the totals share one try block: if either fails, the page shows zero
        // totals rather than figures that do not belong to the list.
        ConsultaMovimentosCaixa(filtro).Abre(*cdsCaixa, banco);
        // The columns exist only once the query is open, so they are hidden here and not when the
        // page is built. Hidden fields can still be read from the model, and the deletion needs
        // ID.
        for (const char *oculta : {"ID", "DATA_ENTRADA", "HORA_ENTRADA", "NUMERO_CAIXA"}) {
            const int coluna = cdsCaixa->record().indexOf(QLatin1String(oculta));
            if (coluna >= 0)
                grdCaixa->setColumnHidden(coluna, true);
        }
        // The kind of money right after the kind of movement.
        QHeaderView *titulos = grdCaixa->horizontalHeader();
        const int tipo = cdsCaixa->record().indexOf(QStringLiteral("TIPO_DOCUMENTO"));
        const int especie = cdsCaixa->record().indexOf(QStringLiteral("TIPO_ENTRADA_SAIDA"));
        // Moves the column on screen only; its index in the model stays the same. With the first
        // at position 4 and the second at 7, the second moves to 5. On a later load the two are
        // already side by side and the test skips the move.
        if (tipo >= 0 && especie >= 0 && titulos->visualIndex(especie) != titulos->visualIndex(tipo) + 1)
            titulos->moveSection(titulos->visualIndex(especie), titulos->visualIndex(tipo) + 1);
        if (cdsCaixa->rowCount() > 0)
            grdCaixa->selectRow(0);
        FTotais = CalculaTotaisCaixa(banco, filtro);
    } catch (const std::exception &e) {
        // Clears the previous period's figures before showing the error, so old totals do not
        // stand beside the new filter. The return skips the receipts.
        FTotais = TTotaisCaixa();
        MostraTotais();
        Erro(QStringLiteral("ERRO AO CALCULAR FECHAMENTO"), e);
        return;
    }
    MostraTotais();

    // Then the instalment receipts of the period.
    try {
        // In a separate try block, so a failure here leaves the totals already shown in place.
        ConsultaParcelasRecebidas(filtro).Abre(*cdsParcelas, banco);
        PreencheTotalizador(cdsRecebimentosTipo, FTotais.RecebimentosPorTipo);
    } catch (const std::exception &e) {
        ErroFiltro(e);
    }
}

void TfrmFechamento_Caixa::MostraTotais()
{
    // Copies the computed totals to the screen without calculating anything. CarregaFluxoCaixa
    // calls it after success and after a failure, when everything is zero.
    const TTotaisCaixa &t = FTotais;
    PreencheTotalizador(cdsTotalizadores, t.VendasPorForma);
    edtSaldoInicial->setText(Dinheiro(t.SaldoInicial));
    edtTotalVendas->setText(Dinheiro(t.TotalVendas));
    edtTotalRecebimentos->setText(Dinheiro(t.TotalRecebimentos));
    edtTotalSuprimentos->setText(Dinheiro(t.TotalSuprimentos));
    edtTotalEntradas->setText(Dinheiro(t.TotalEntradas));
    edtRetiradaDinheiro->setText(Dinheiro(t.RetiradaDinheiro));
    edtRetiradaCheque->setText(Dinheiro(t.RetiradaCheque));
    edtTotalEstorno->setText(Dinheiro(t.TotalEstorno));
    edtTotalRetiradas->setText(Dinheiro(t.TotalRetiradas));
    edtSaldoFinal->setText(Dinheiro(t.SaldoFinal));
    edtTotalDinheiro->setText(Dinheiro(t.TotalDinheiro));
    edtTotalSAT->setText(Dinheiro(t.TotalSAT));
    FTotalSuprimentoDinheiro = t.SuprimentoDinheiro;
    FTotalSuprimentoCheque = t.SuprimentoCheque;
    FTotalVendasCanceladas = t.VendasCanceladas;
    // Comes from the opening that CaixaAberto read when the window was built. With no valid date
    // the label is blank rather than showing an empty date.
    lblDataHoraAbertura->setText(
        FAberturaCaixa.DATA_ENTRADA.isValid()
            ? DataTexto(FAberturaCaixa.DATA_ENTRADA) + QStringLiteral(" - ") + HoraTexto(FAberturaCaixa.HORA_ENTRADA)
            : QString());
}

void TfrmFechamento_Caixa::CarregaDetalhesVenda()
{
    // Cleared first, so that the items of the previous sale do not remain if no sale is current or
    // a query fails.
    cdsItensVenda->clear();
    cdsPagamentosVenda->clear();
    const int linha = grdVendas->currentIndex().row();
    // The current row is -1 when nothing is selected; Valor then gives an empty value and the
    // function stops with both lists empty.
    const QString venda = Valor(cdsVendas, linha, QStringLiteral("N_VENDA")).toString();
    if (venda.isEmpty())
        return;
    try {
        QSqlDatabase banco = dmConexao().ConexaoZEOS();
        ConsultaItensVenda(venda).Abre(*cdsItensVenda, banco);
        ConsultaPagamentosVenda(venda).Abre(*cdsPagamentosVenda, banco);
        // The widths are set here because moving to another sale does not pass through
        // CarregaConsulta, where AjustaColunas runs.
        grdItensVenda->resizeColumnsToContents();
        grdPagamentosVenda->resizeColumnsToContents();
    } catch (const std::exception &e) {
        ErroFiltro(e);
    }
}

void TfrmFechamento_Caixa::CarregaPagamentosParcela()
{
    // Same order as for the sale details: empty the list, then look for a current instalment, then
    // query.
    cdsPagamentosParcela->clear();
    const int linha = grdParcelas->currentIndex().row();
    const QString parcela = Valor(cdsParcelas, linha, QStringLiteral("N_PARCELA")).toString();
    if (parcela.isEmpty())
        return;
    try {
        // The filter goes along with the instalment, so the query knows the period and operator as
        // well as the number.
        ConsultaPagamentosParcela(parcela, Filtro()).Abre(*cdsPagamentosParcela, dmConexao().ConexaoZEOS());
        grdPagamentosParcela->resizeColumnsToContents();
    } catch (const std::exception &e) {
        ErroFiltro(e);
    }
}

// ---------------------------------------------------------------------------
// Opening

void TfrmFechamento_Caixa::actAbrirCaixaExecute()
{
    // F1 and the button share the same checks.
    btnAbrirCaixaClick();
}

void TfrmFechamento_Caixa::btnAbrirCaixaClick()
{
    // Spaces around the amount do not count as a value. The password is taken as typed, so its
    // spaces do count.
    if (edtValorAbertura->text().trimmed().isEmpty() || edtSenha->text().isEmpty()) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"));
        return;
    }

    try {
        // The password alone identifies the person, and the register is opened in that person's
        // name, who may be someone other than the logged-in user.
        const std::optional<TUsuarioSenha> usuario = UsuarioPelaSenha(edtSenha->text());
        if (!usuario) {
            MensagemStatusModal(
                tmErro, QStringLiteral("USUÁRIO NÃO ENCONTRADO"),
                QStringLiteral("VERIFIQUE SE A SENHA INFORMADA ESTÁ CORRETA !"));
            // The window stays open with the wrong password selected, so typing replaces it.
            edtSenha->setFocus();
            edtSenha->selectAll();
            return;
        }

        // The printer check is passed as a function, so that AbreCaixa can run it without knowing
        // about this window.
        AbreCaixa(LeDecimal(edtValorAbertura->text()), usuario->NOME, mmoObservacao->toPlainText(),
                  ckbImprimir->isChecked(), [this]() { VerificaImpressora(); });
        // This and the callback below are reached only when AbreCaixa did not throw, so the main
        // menu's till action is not freed by a failed opening.
        StatusControles(true);
        if (AoAbrirCaixa)
            AoAbrirCaixa();
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO INSERIR ABERTURA DE CAIXA"), e);
    }
    // Reached after an opening and also after a reported failure. Only the early returns above,
    // for missing fields or an unknown password, keep the window open.
    close();
}

void TfrmFechamento_Caixa::VerificaImpressora()
{
    // The check sends a blank line through every open window's printing object;
    // this one takes part even when the printer was off as the window opened.
    if (!FImpressao)
        FImpressao = new TImpressao(true, dm().ImpressoraPOS.get());
    // The progress window finds this window's printing object through the ImpressaoCaixa hook, so
    // FImpressao has to exist before it runs.
    TfrmProgresso progresso(this);
    progresso.Executa();
}

// ---------------------------------------------------------------------------
// Reports

void TfrmFechamento_Caixa::btnTotalizadoresClick()
{
    // Without a printing configuration the button does nothing.
    Tdm &modulo = dm();
    if (!modulo.ConfigImpressao)
        return;
    const TFiltroCaixa filtro = Filtro();
    // A single operator signs the report by name; with all operators selected there is no such
    // name, so the logged-in user stands as the person responsible.
    const QString responsavel =
        filtro.Todos() ? modulo.UsuarioLogado.FNomeUser : filtro.Operador;
    try {
        // Prints the totals already in FTotais and does not compute them again, so the paper
        // carries the figures of the last cash-flow load. The printer check goes along as a
        // function, as in the opening.
        ImprimeFechamentoCaixa(responsavel, filtro, FTotais, [this]() { VerificaImpressora(); });
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO IMPRIMIR TOTALIZADORES"), e);
    }
}

void TfrmFechamento_Caixa::btnRegistrosClick()
{
    // The report is made from the rows in the model, so an empty list is refused before anything
    // is logged.
    if (cdsProdutos->rowCount() == 0) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                QStringLiteral("NÃO EXISTEM REGISTROS !"));
        return;
    }
    try {
        // The use of the report is logged before it is built, so a failure while building it still
        // leaves the log entry. If the logging itself throws, no report is shown.
        dm().GravaLog(QStringLiteral("CAIXA - PRODUTOS VENDIDOS"), QStringLiteral("0"));
        const TFiltroCaixa filtro = Filtro();
        // The products come from the loaded list and the dates from the filter; both agree because
        // a change of date reloads the list.
        RelatorioProdutos(ProdutosDoModelo(*cdsProdutos), filtro.Inicial, filtro.Final,
                          TituloAplicacao() + QStringLiteral(" - ") + GetBuildInfo())
            ->Visualizar();
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO IMPRIMIR PRODUTOS VENDIDOS"), e);
    }
}

// ---------------------------------------------------------------------------
// Supplies and withdrawals

bool TfrmFechamento_Caixa::AutorizaSuprimentoSangria()
{
    // With the setting off, the operation is allowed without asking. Otherwise the result of the
    // password window decides, and callers stop on false.
    if (!dm().Le(Chaves::Geral::SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA))
        return true;
    return TfrmSenhaFiscal::Solicitar(afSuprimentoSangria);
}

void TfrmFechamento_Caixa::sSpeedButton2Click()
{
    if (!AutorizaSuprimentoSangria())
        return;
    {
        // The inner block destroys the window before the list is read again.
        TfrmSuprimento suprimento(this);
        suprimento.exec();
    }
    // Reloads whether or not something was added, since the result of exec is not examined.
    CarregaConsulta();
}

void TfrmFechamento_Caixa::actExcluirEntradaSaidaExecute()
{
    // The grid's row is also the model's row, because the formatting model does not sort or
    // filter. It is -1 with nothing selected.
    const int linha = grdCaixa->currentIndex().row();
    if (linha < 0 || linha >= cdsCaixa->rowCount())
        return;
    const QString tipo = Valor(cdsCaixa, linha, QStringLiteral("TIPO_DOCUMENTO")).toString();
    // The kind is tested first, then the user confirms, and the password comes last, so nobody
    // types a password for a movement that cannot be deleted or that they decide to keep.
    if (!MovimentoExcluivel(tipo)) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("SÓ É POSSÍVEL EXCLUIR MOVIMENTAÇÕES DE SUPRIMENTO E SANGRIA !"));
        return;
    }
    if (!MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                                 QStringLiteral("DESEJA EXCLUIR ESSA MOVIMENTAÇÃO ?")))
        return;
    if (!AutorizaSuprimentoSangria())
        return;
    try {
        // The ID comes from a column hidden in the grid. It is read before the reload below, which
        // empties the model and would make the row number point elsewhere.
        ExcluiSuprimentoSangria(Valor(cdsCaixa, linha, QStringLiteral("ID")).toInt());
    } catch (const std::exception &e) {
        Erro(QStringLiteral("ERRO AO EXCLUIR MOVIMENTAÇÃO"), e);
    }
    // After a failed deletion the list is read again as well, so it shows what the database really
    // holds.
    CarregaConsulta();
}

// ---------------------------------------------------------------------------
// Keys

bool TfrmFechamento_Caixa::TeclaPressionada(QKeyEvent *evento)
{
    // Shift is not in this mask: Shift+F1 and Shift+Enter act like the plain keys, while
    // combinations with Ctrl, Alt or Meta go to the base.
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int tecla = evento->key();
        if (tecla == Qt::Key_F1) {
            actAbrirCaixa->trigger();
            return true;
        }
        // In the base, Enter moves to the next control. In the note field, the last one of the
        // opening form to be typed in, it opens the register instead, so no line break can be
        // typed there with Enter.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == mmoObservacao) {
            btnAbrirCaixaClick();
            return true;
        }
    }
    // The remaining keys keep the base's behaviour, such as Esc closing the window.
    return TFormBase::TeclaPressionada(evento);
}
