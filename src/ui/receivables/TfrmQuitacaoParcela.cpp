/*
 * Runs the modal step that turns the instalments marked in the receivables window into one
 * recorded payment. The constructor reads the marks through TfrmBaixaParcela::Instancia(), works
 * out the amount owed and the late interest, and fills the fields, which start locked. LiberaCampo
 * opens a field after authorization, and leaving the discount or interest field sends control
 * through eventFilter to RecalculaValor, which rebuilds the amount. On saving, btnGravarClick
 * gathers the fields with Pagamento(), passes them to GravaPagamentoParcelas and accepts the
 * dialog only if nothing was thrown. The marks stay in the other window, so that window must exist
 * for a payment to be recorded.
 */
#include "ui/receivables/TfrmQuitacaoParcela.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "core/receivables/ModelosReceber.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "ui/base/Janelas.h"
#include "ui/receivables/TfrmBaixaParcela.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Non-owning pointer to the latest dialog constructed; the constructor sets it and the destructor
// clears it.
TfrmQuitacaoParcela *g_instancia = nullptr;

// Has no thousands separator, unlike the total label, because this text goes into fields whose
// validator takes only digits and one comma, and LeValor reads it back.
QString Valor(double valor)
{
    return FormatFloat(QStringLiteral("#0.00"), valor);
}

// Text that LeDecimal rejects counts as zero, so a field left unreadable adds nothing to the sums
// instead of stopping them.
double LeValor(const QLineEdit *campo)
{
    bool ok = false;
    const double valor = LeDecimal(campo->text().trimmed(), &ok);
    return ok ? valor : 0.0;
}

QLineEdit *CampoValor(const char *nome, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes digits, then an optional comma with up to two decimals: "12,5" and ",50" fit, while
    // "1.234,00" and "-5" cannot be typed.
    campo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]{0,2}")), campo));
    // Locked from the start; LiberaCampo is the one place that enables it.
    campo->setEnabled(false);
    return campo;
}

} // namespace

TfrmQuitacaoParcela *TfrmQuitacaoParcela::Instancia()
{
    return g_instancia;
}

TfrmQuitacaoParcela::TfrmQuitacaoParcela(QWidget *parent) : QDialog(parent)
{
    g_instancia = this;
    setObjectName(QStringLiteral("frmQuitacaoParcela"));
    setWindowTitle(QStringLiteral("Formulário :: Quitação de Parcela"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(860, 560);
    setStyleSheet(EstiloBarraTitulo(this)
                  + QStringLiteral("QLabel { font: bold 9pt \"Arial\"; color: #1f3a5f; }"
                                   "QLineEdit, QComboBox, QDateTimeEdit { font: 12pt \"Arial\"; }"
                                   "QLineEdit#edtValorPago { font: bold 16pt \"Arial\"; }"
                                   "QLineEdit:disabled { color: #202020; background: #f3f2f1; }"
                                   "QLabel#lblJuros { color: #b00000; }"
                                   "QTableView { font: 10pt \"Arial\"; }"
                                   "QPushButton { font: bold 10pt \"Arial\"; min-height: 34px; "
                                   "padding: 0 14px; }"));

    // Without the receivables window the empty vector stands in for the selection, so the rest of
    // the constructor needs no null checks and the title simply shows no customer name.
    const TfrmBaixaParcela *baixa = TfrmBaixaParcela::Instancia();
    const std::vector<TParcela> vazia;
    const std::vector<TParcela> &selecao =
        baixa ? baixa->FListaParcelasSelecionadas.Parcelas() : vazia;

    const TBarraTitulo barra =
        CriaBarraTitulo(this, QStringLiteral("CLIENTE: ")
                                  + (selecao.empty() ? QString() : selecao.front().FNomeCliente));
    lblTitulo = barra.lblTitulo;

    cbFormaPagamento = new QComboBox(this);
    cbFormaPagamento->setObjectName(QStringLiteral("cbFormaPagamento"));
    CarregaFormaPagamento(cbFormaPagamento);
    if (cbFormaPagamento->count() > 0)
        cbFormaPagamento->setCurrentIndex(0);

    edtValorPago = CampoValor("edtValorPago", this);
    edtDesconto = CampoValor("edtDesconto", this);
    edtAcrescimo = CampoValor("edtAcrescimo", this);
    chkEditarValor = new QCheckBox(QStringLiteral("Editar Valor"), this);
    chkEditarValor->setObjectName(QStringLiteral("chkEditarValor"));
    chkEditarDesconto = new QCheckBox(QStringLiteral("Editar Desconto"), this);
    chkEditarDesconto->setObjectName(QStringLiteral("chkEditarDesconto"));
    chkEditarJuros = new QCheckBox(QStringLiteral("Editar Juros"), this);
    chkEditarJuros->setObjectName(QStringLiteral("chkEditarJuros"));
    // Keeps the boxes out of the Tab order, which Enter also follows through focusNextChild, so
    // moving through the form by keyboard goes from field to field.
    for (QCheckBox *c : {chkEditarValor, chkEditarDesconto, chkEditarJuros})
        c->setFocusPolicy(Qt::NoFocus);
    // Uses clicked, not toggled: LiberaCampo unchecks the box itself on a refusal, and setChecked
    // does not emit clicked, so the handler is not entered again.
    connect(chkEditarValor, &QCheckBox::clicked, this,
            [this] { LiberaCampo(chkEditarValor, edtValorPago, afEditarValorParcela); });
    connect(chkEditarDesconto, &QCheckBox::clicked, this,
            [this] { LiberaCampo(chkEditarDesconto, edtDesconto, afEditarDescontoParcela); });
    connect(chkEditarJuros, &QCheckBox::clicked, this,
            [this] { LiberaCampo(chkEditarJuros, edtAcrescimo, afEditarJurosParcela); });
    // The amount field is left out on purpose of the recalculation: leaving it must not replace a
    // value just typed there.
    for (QLineEdit *campo : {edtDesconto, edtAcrescimo})
        campo->installEventFilter(this);

    dtpDataPagamento = new QDateTimeEdit(this);
    dtpDataPagamento->setObjectName(QStringLiteral("dtpDataPagamento"));
    dtpDataPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    dtpDataPagamento->setCalendarPopup(true);
    edtObservacao = new QLineEdit(this);
    edtObservacao->setObjectName(QStringLiteral("edtObservacao"));
    edtObservacao->setMaxLength(500);

    m_marcadas = new TModeloParcelasMarcadas(this);
    grdParcelas = new QTableView(this);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    grdParcelas->setModel(m_marcadas);
    grdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdParcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdParcelas->setFocusPolicy(Qt::NoFocus);
    grdParcelas->verticalHeader()->hide();
    grdParcelas->horizontalHeader()->setStretchLastSection(true);
    lblTotalParcelas = new QLabel(this);
    lblTotalParcelas->setObjectName(QStringLiteral("lblTotalParcelas"));
    lblTotalParcelas->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblJuros = new QLabel(this);
    lblJuros->setObjectName(QStringLiteral("lblJuros"));

    auto *campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Forma de Pagamento"), this), 0, 0);
    campos->addWidget(cbFormaPagamento, 1, 0, 1, 3);
    campos->addWidget(new QLabel(QStringLiteral("Valor em Aberto R$"), this), 2, 0);
    campos->addWidget(new QLabel(QStringLiteral("Desconto R$"), this), 2, 1);
    campos->addWidget(new QLabel(QStringLiteral("Juros R$"), this), 2, 2);
    campos->addWidget(edtValorPago, 3, 0);
    campos->addWidget(edtDesconto, 3, 1);
    campos->addWidget(edtAcrescimo, 3, 2);
    campos->addWidget(chkEditarValor, 4, 0);
    campos->addWidget(chkEditarDesconto, 4, 1);
    campos->addWidget(chkEditarJuros, 4, 2);
    campos->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), this), 5, 0);
    campos->addWidget(new QLabel(QStringLiteral("Observação"), this), 5, 1);
    campos->addWidget(dtpDataPagamento, 6, 0);
    campos->addWidget(edtObservacao, 6, 1, 1, 2);

    QHBoxLayout *botoes = LinhaGravarFechar(this, btnGravar, btnFechar);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmQuitacaoParcela::btnGravarClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 10, 16, 14);
    conteudo->addLayout(campos);
    conteudo->addWidget(grdParcelas, 1);
    conteudo->addWidget(lblTotalParcelas);
    conteudo->addWidget(lblJuros);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // The amount of the marked instalments, their list, and the interest.
    const QDateTime agora = Agora();
    // The clock is read once, so the payment date shown, the day given to the list and the
    // interest all refer to the same moment.
    dtpDataPagamento->setDateTime(agora);
    FValorSelecionado = ValorSelecionado(selecao);
    edtDesconto->setText(Valor(0));
    edtAcrescimo->setText(Valor(0));
    QVector<int> ids;
    for (const TParcela &p : selecao)
        ids << p.FIDParcela;
    m_marcadas->DefinirHoje(agora.date());
    // If loading the rows or working out the interest throws, the error is shown and the interest
    // is reset, and the dialog still opens with the amount before interest.
    try {
        m_marcadas->Define(ParcelasMarcadas(ids));
        QVector<QDate> vencimentos;
        for (const TLinhaReceber &l : m_marcadas->Linhas())
            vencimentos << l.DATA_VENCIMENTO;
        FJuros = JurosAtraso(TaxaJurosPorDia(), vencimentos, agora);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO"), TextoErro(e));
        FJuros = {};
    }
    lblTotalParcelas->setText(
        FormatFloat(QStringLiteral("##,##0.00"), m_marcadas->TotalValorParcela()));
    lblJuros->setText(FJuros.Texto);
    edtAcrescimo->setText(Valor(FJuros.Juros));
    // With 150,00 selected and 3,20 of interest, the field opens at 153,20; the discount is still
    // zero here.
    edtValorPago->setText(Valor(FValorSelecionado + FJuros.Juros));
    grdParcelas->resizeColumnsToContents();
    cbFormaPagamento->setFocus();
}

TfrmQuitacaoParcela::~TfrmQuitacaoParcela()
{
    // A newer dialog may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (g_instancia == this)
        g_instancia = nullptr;
}

// The box is already checked when this runs, since clicked comes after the state change. A refused
// authorization unchecks it and leaves the field locked; an accepted one enables the field and
// selects its text, so typing replaces the old value.
void TfrmQuitacaoParcela::LiberaCampo(QCheckBox *caixa, QLineEdit *campo, TAcaoFiscal acao)
{
    if (!caixa->isChecked())
        return; // clearing the box leaves the field as it is
    if (!TfrmSenhaFiscal::Solicitar(acao)) {
        caixa->setChecked(false);
        return;
    }
    campo->setEnabled(true);
    campo->setFocus();
    campo->selectAll();
}

// Starts from FValorSelecionado, not from the amount on screen, so repeated calls do not
// accumulate: 3,20 of interest + 150,00 - 10,00 of discount gives 143,20 every time. Whatever the
// amount field held is overwritten.
void TfrmQuitacaoParcela::RecalculaValor()
{
    edtValorPago->setText(Valor(LeValor(edtAcrescimo) + FValorSelecionado - LeValor(edtDesconto)));
}

TPagamentoParcelas TfrmQuitacaoParcela::Pagamento() const
{
    TPagamentoParcelas p;
    // With no current item the data is an invalid QVariant and this yields a default-constructed
    // TFormaPagamento; btnGravarClick checks IndiceSAT before anything is written.
    p.Forma = cbFormaPagamento->currentData().value<TFormaPagamento>();
    p.Valor = LeValor(edtValorPago);
    p.Desconto = LeValor(edtDesconto);
    // Interest comes from the field, not from FJuros, so a value changed under authorization is
    // the one recorded.
    p.Juros = LeValor(edtAcrescimo);
    p.DataPagamento = dtpDataPagamento->dateTime();
    p.Observacao = edtObservacao->text();
    return p;
}

void TfrmQuitacaoParcela::btnGravarClick()
{
    // The marks are looked up again at saving time; with the window gone or nothing marked, the
    // click does nothing and the dialog stays open.
    TfrmBaixaParcela *baixa = TfrmBaixaParcela::Instancia();
    if (!baixa || baixa->FListaParcelasSelecionadas.Vazia())
        return;
    const TPagamentoParcelas pagamento = Pagamento();
    if (pagamento.Forma.IndiceSAT.isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("SELECIONE A FORMA DE PAGAMENTO !"));
        return;
    }
    const std::vector<TParcela> &selecao = baixa->FListaParcelasSelecionadas.Parcelas();
    try {
        GravaPagamentoParcelas(selecao, pagamento, dm().UsuarioLogado.FNomeUser);
    } catch (const std::exception &e) {
        // Returning without accept() keeps the dialog and its typed values, so the user can
        // correct them and try again.
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR PAGAMENTO"),
                            TextoMotivo(TextoErro(e)));
        return;
    }
    // Set only after the write succeeded and only for two or more instalments; paying a single one
    // leaves the earlier FValorPago untouched.
    if (selecao.size() > 1)
        baixa->FValorPago = pagamento.Valor;
    accept();
}

void TfrmQuitacaoParcela::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_F5:
        btnGravarClick();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    // Enter moves to the next field. Passed on to QDialog, it could press a default button
    // instead.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

// Only observes: the event still goes on to the field, which needs its own FocusOut handling. The
// amount is therefore refreshed when focus leaves the field, not at each keystroke.
bool TfrmQuitacaoParcela::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut && (objeto == edtDesconto || objeto == edtAcrescimo))
        RecalculaValor();
    return QDialog::eventFilter(objeto, evento);
}
