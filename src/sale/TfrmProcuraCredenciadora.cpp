/*
 * Runs the search window for card acquirers. Typing reruns a LIKE query on a dataset that dm()
 * hands out by name, and the grid shows that dataset's model directly. Choosing a row passes its
 * CODIGO to a receiver function and closes the window. Neither the dataset nor the receiver
 * belongs to one window instance, so the receiver has to be set before the operator chooses.
 */
#include "sale/TfrmProcuraCredenciadora.h"

#include "app/BarraTitulo.h"
#include "app/Erro.h"
#include "app/Mensagens.h"
#include "app/Tdm.h"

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

// One function-local static serves the whole program. Selecionar does not empty it after use, so a
// receiver stays in force until it is replaced, and whatever it captures must live as long.
std::function<void(const QString &)> &TfrmProcuraCredenciadora::DestinoCodigo()
{
    static std::function<void(const QString &)> destino;
    return destino;
}

TfrmProcuraCredenciadora::TfrmProcuraCredenciadora(QWidget *parent) : TFormBasePesquisa(parent)
{
    setObjectName(QStringLiteral("frmProcuraCredenciadora"));
    setWindowTitle(QStringLiteral("Pesquisa de Credenciadoras de Cartão"));
    resize(640, 460);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblPesquisa { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
        "QLineEdit#edtPesquisa { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QTableView { font: 11pt \"Arial\"; }"
        "QPushButton { font: bold 10pt \"Arial\"; min-height: 32px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CREDENCIADORAS DE CARTÃO"), false);
    lblTitulo = barra.lblTitulo;

    auto *lblPesquisa = new QLabel(QStringLiteral("Código ou descrição:"), this);
    lblPesquisa->setObjectName(QStringLiteral("lblPesquisa"));
    edtPesquisa = new QLineEdit(this);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    connect(edtPesquisa, &QLineEdit::textChanged, this, &TfrmProcuraCredenciadora::Pesquisar);

    grdCredenciadora = new QTableView(this);
    grdCredenciadora->setObjectName(QStringLiteral("grdCredenciadora"));
    // The view does not own the model. Because the grid sits directly on it, without a sorting
    // proxy, a grid row number is also the dataset row that Selecionar reads.
    grdCredenciadora->setModel(Credenciadoras().Modelo());
    grdCredenciadora->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCredenciadora->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCredenciadora->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(grdCredenciadora, &QTableView::doubleClicked, this, &TfrmProcuraCredenciadora::Selecionar);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar (ENTER)"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar->setAutoDefault(false);
    // Without a focus policy, a click on the button leaves the keyboard in the search field.
    btnSelecionar->setFocusPolicy(Qt::NoFocus);
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmProcuraCredenciadora::Selecionar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addWidget(lblPesquisa);
    conteudo->addWidget(edtPesquisa);
    conteudo->addWidget(grdCredenciadora, 1);
    conteudo->addWidget(btnSelecionar, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // The first search runs with an empty field: the pattern becomes "%%", which matches any code
    // or description that is not null, so the window opens with the list filled.
    Pesquisar();
    edtPesquisa->setFocus();
}

// Runs at each text change and once from the constructor. The text is trimmed and put in upper
// case to match UPPER(DESCRICAO): " visa " becomes "%VISA%". CODIGO is compared as it is stored.
void TfrmProcuraCredenciadora::Pesquisar()
{
    try {
        const QString texto = QStringLiteral("%") + edtPesquisa->text().trimmed().toUpper() + QStringLiteral("%");
        TCadeiaDados &cadeia = Credenciadoras();
        cadeia.Abrir({{"texto", texto}},
                     QStringLiteral("SELECT ID, CODIGO, DESCRICAO FROM CREDENCIADORA_CARTAO "
                                    "WHERE CODIGO LIKE :texto OR UPPER(DESCRICAO) LIKE :texto "
                                    "ORDER BY DESCRICAO"));
        QSqlQueryModel *modelo = cadeia.Modelo();
        // The column numbers follow the SELECT: 0 is ID, 1 is CODIGO, 2 is DESCRICAO. A change to
        // the SELECT list must be carried over to these lines, or the wrong column is hidden.
        modelo->setHeaderData(1, Qt::Horizontal, QStringLiteral("CÓDIGO"));
        modelo->setHeaderData(2, Qt::Horizontal, QStringLiteral("DESCRIÇÃO"));
        grdCredenciadora->setColumnHidden(0, true);
        grdCredenciadora->horizontalHeader()->setStretchLastSection(true);
        // Selecting the first row also makes it current, so the operator can type and press Enter
        // at once to take the first match.
        if (cadeia.Linhas() > 0)
            grdCredenciadora->selectRow(0);
    } catch (const std::exception &e) {
        // A failed query ends in a message here, so the exception leaves neither the constructor
        // nor the text-change slot.
        TfrmMensagemCustom::MensagemStatusModal(tmErro, QStringLiteral("ERRO AO PESQUISAR CREDENCIADORA"),
                                                TextoMotivo(TextoErro(e)));
    }
}

void TfrmProcuraCredenciadora::Selecionar()
{
    const QModelIndex atual = grdCredenciadora->currentIndex();
    // With no current row, as after a search that found nothing, the window stays open and nothing
    // is sent.
    if (!atual.isValid())
        return;
    const QString codigo = Credenciadoras().Valor(atual.row(), QStringLiteral("CODIGO")).toString();
    // Calling an empty std::function throws, so without a receiver the choice is dropped and the
    // window just closes.
    if (DestinoCodigo())
        DestinoCodigo()(codigo);
    close();
}

bool TfrmProcuraCredenciadora::TeclaPressionada(QKeyEvent *evento)
{
    // Shift and the keypad flag are left out of this mask on purpose of use: the keypad Enter
    // carries the keypad flag and must still reach Selecionar.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBasePesquisa::TeclaPressionada(evento);
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Selecionar();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // From the search field the arrows walk the rows.
        if (focusWidget() == edtPesquisa) {
            const int linhas = grdCredenciadora->model()->rowCount();
            // This test has to come before the clamp: with no rows the upper bound would be -1,
            // below the lower bound 0, which std::clamp does not allow.
            if (linhas == 0)
                return true;
            // No current row counts as -1, so Down goes to row 0 and Up gives -2, clamped to 0.
            // With three rows and row 2 current, Down gives 3, clamped back to 2: the walk stops
            // at the ends and does not wrap.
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
