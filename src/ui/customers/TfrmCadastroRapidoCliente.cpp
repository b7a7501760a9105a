/*
 * Edits one customer record and fills its address from a CEP lookup. The caller runs Prepara()
 * first, which creates or loads m_cliente and copies it into the fields; Gravar() copies them
 * back, stores the record and closes. The lookup runs beside the typing: ProcurarCEP() starts it
 * and its signals end in EnderecosRecebidos() or ConsultaFalhou(). m_ultimoCEP holds the last CEP
 * loaded, asked for or received, so leaving the field unchanged asks nothing, and m_fechando stops
 * new automatic lookups once the window is closing.
 */
#include "ui/customers/TfrmCadastroRapidoCliente.h"

#include "core/base/Mensagens.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "ui/base/ValidadorCaixa.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The title as built; Prepara() appends the customer's code to it.
const QString kCabecalho = QStringLiteral("CADASTRO RÁPIDO DE CLIENTE");
// Typed and shown without thousands separators, so editing keeps a number.
const QString kFormatoValor = QStringLiteral("0.00");

// A field as long as its column; `caixa` for the fields kept in one case.
QLineEdit *Campo(QWidget *pai, const char *nome, int tamanho)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setMaxLength(tamanho);
    return campo;
}

QLineEdit *Campo(QWidget *pai, const char *nome, int tamanho, TValidadorCaixa::TCaixa caixa)
{
    QLineEdit *campo = Campo(pai, nome, tamanho);
    // The validator acts on typing, not on setText(), so code that fills such a field has to bring
    // the text in the right case itself, as EnderecosRecebidos() does with toUpper().
    campo->setValidator(new TValidadorCaixa(caixa, campo));
    return campo;
}

QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QStringLiteral("lblCampo"));
    return rotulo;
}

} // namespace

TfrmCadastroRapidoCliente::TfrmCadastroRapidoCliente(TOperacao operacao, QWidget *parent)
    : TFormBase(parent),
      FOperacao(operacao)
{
    setObjectName(QStringLiteral("frmCadastroRapidoCliente"));
    setWindowTitle(QStringLiteral("Formulário :: Cadastro de Cliente"));
    resize(820, 420);
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLabel#lblCampo { color: #1f3a5f; font: bold 10pt \"Arial\"; }"
            "QLabel#lblConsultaCEP { color: #8a5a00; font: bold 9pt \"Arial\"; }"
            "QLineEdit { font: bold 12pt \"Arial\"; padding: 2px; }"
            "QCheckBox { font: bold 10pt \"Arial\"; }"
            "QToolButton#btnProcurarCEP { font: bold 10pt \"Arial\"; min-height: 26px; "
            "padding: 0 8px; }"
            "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, kCabecalho);
    lblTitulo = barra.lblTitulo;

    // Each field as long as its column in CLIENTE, so an address the service
    // gives longer than that is cut here and not refused by the database.
    edtNome = Campo(this, "edtNome", 100, TValidadorCaixa::cxMaiusculas);
    // Nine characters hold eight digits and the hyphen, as in 12345-678. The form with a dot as
    // well, 12.345-678, would need ten.
    edtCEP = Campo(this, "edtCEP", 9);
    edtCEP->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.-]*")), edtCEP));
    btnProcurarCEP = new QToolButton(this);
    btnProcurarCEP->setObjectName(QStringLiteral("btnProcurarCEP"));
    btnProcurarCEP->setText(QStringLiteral("..."));
    btnProcurarCEP->setToolTip(QStringLiteral("PROCURAR CEP"));
    // Without focus of its own, a click here does not take the focus from edtCEP, so no FocusOut
    // starts a second lookup beside the one the click asks for.
    btnProcurarCEP->setFocusPolicy(Qt::NoFocus);
    lblConsultaCEP = new QLabel(this);
    lblConsultaCEP->setObjectName(QStringLiteral("lblConsultaCEP"));
    edtRua = Campo(this, "edtRua", 100, TValidadorCaixa::cxMaiusculas);
    // Nine digits at most, so the largest value, 999999999, fits an int and the conversion in
    // LeCampos() cannot overflow.
    edtNumero = Campo(this, "edtNumero", 9);
    edtNumero->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtNumero));
    edtBairro = Campo(this, "edtBairro", 30, TValidadorCaixa::cxMaiusculas);
    edtCidade = Campo(this, "edtCidade", 30, TValidadorCaixa::cxMaiusculas);
    edtComplemento = Campo(this, "edtComplemento", 100, TValidadorCaixa::cxMaiusculas);
    edtEmail = Campo(this, "edtEmail", 100, TValidadorCaixa::cxMinusculas);
    edtCredito = Campo(this, "edtCredito", 18);
    edtCredito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Digits with an optional comma and up to two decimals: 1500,75 can be typed, 1500,755 cannot.
    edtCredito->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]{0,2}")), edtCredito));
    // The letters of an alphanumeric CNPJ in upper case.
    edtCpfCnpj = Campo(this, "edtCpfCnpj", 20, TValidadorCaixa::cxMaiusculas);
    edtFone = Campo(this, "edtFone", 14);
    ckbBloquear =
        new QCheckBox(QStringLiteral("Bloquear compras acima do crédito autorizado"), this);
    ckbBloquear->setObjectName(QStringLiteral("ckbBloquear"));

    auto *cep = new QHBoxLayout;
    cep->setSpacing(4);
    cep->addWidget(edtCEP, 1);
    cep->addWidget(btnProcurarCEP);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(12);
    campos->setVerticalSpacing(2);
    // Places a label on the given row and its field on the row below, so each call uses two rows:
    // the blocks start at 0, 2, 5, 7 and 9. Row 4 is left free for the lookup message, and a new
    // block must skip the rows already taken.
    auto poe = [&](const QString &rotulo, QWidget *campo, int linha, int coluna, int largura = 1) {
        campos->addWidget(Rotulo(rotulo, this), linha, coluna, 1, largura);
        campos->addWidget(campo, linha + 1, coluna, 1, largura);
    };
    poe(QStringLiteral("Nome / Razão Social"), edtNome, 0, 0, 3);
    // Placed by hand because the CEP cell is a layout, the field with its button, while the helper
    // takes a widget.
    campos->addWidget(Rotulo(QStringLiteral("CEP"), this), 2, 0);
    campos->addLayout(cep, 3, 0);
    poe(QStringLiteral("Rua / Travessa / Logradouro"), edtRua, 2, 1);
    poe(QStringLiteral("Número"), edtNumero, 2, 2);
    campos->addWidget(lblConsultaCEP, 4, 0, 1, 3);
    poe(QStringLiteral("Bairro"), edtBairro, 5, 0);
    poe(QStringLiteral("Cidade"), edtCidade, 5, 1);
    poe(QStringLiteral("Complemento"), edtComplemento, 5, 2);
    poe(QStringLiteral("E-mail"), edtEmail, 7, 0, 2);
    poe(QStringLiteral("Crédito Autorizado"), edtCredito, 7, 2);
    poe(QStringLiteral("CPF / CNPJ"), edtCpfCnpj, 9, 0);
    poe(QStringLiteral("Telefone 1"), edtFone, 9, 1);
    campos->addWidget(ckbBloquear, 10, 2);
    campos->setColumnStretch(0, 2);
    campos->setColumnStretch(1, 3);
    campos->setColumnStretch(2, 2);

    // Enter follows the fields in the order they are filled.
    QWidget *ordem[] = {edtNome,        edtCEP,   edtRua,     edtNumero,  edtBairro, edtCidade,
                        edtComplemento, edtEmail, edtCredito, edtCpfCnpj, edtFone,   ckbBloquear};
    // Starts at 1 because each step links a field to the one before it; a new field belongs in the
    // array at its place in the filling order.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    auto *botoes = LinhaGravarFechar(this, btnGravar, btnFechar);
    // The buttons take no focus, so the field being typed in keeps it when one is clicked. Saving
    // from the CEP field therefore starts no lookup on the way.
    btnGravar->setFocusPolicy(Qt::NoFocus);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmCadastroRapidoCliente::Gravar);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(btnProcurarCEP, &QToolButton::clicked, this, &TfrmCadastroRapidoCliente::ProcurarCEP);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(20, 14, 20, 16);
    conteudo->setSpacing(10);
    conteudo->addLayout(campos);
    conteudo->addStretch();
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // The lookup object is a child of the window and goes with it. Its configuration is read here,
    // before any field or button can start a query.
    m_consultaCEP = new TConsultaCEP(this);
    m_consultaCEP->LeConfiguracao();
    connect(m_consultaCEP, &TConsultaCEP::Concluida, this,
            &TfrmCadastroRapidoCliente::EnderecosRecebidos);
    connect(m_consultaCEP, &TConsultaCEP::Falhou, this, &TfrmCadastroRapidoCliente::ConsultaFalhou);
}

TfrmCadastroRapidoCliente::~TfrmCadastroRapidoCliente() = default;

// Loads the record and fills the window; FCodigoCliente must already be set for an update. False
// means there is nothing to edit: a load failure has been shown by then, while an operation other
// than insert or update returns without a message.
bool TfrmCadastroRapidoCliente::Prepara()
{
    try {
        if (FOperacao == opInsert) {
            m_cliente = NovoCliente();
        } else if (FOperacao == opUpdate) {
            // A customer deleted in the meantime comes back as an empty optional. Throwing sends
            // that case through the same message and the same false result as a database error.
            const std::optional<TCliente> cliente = LeCliente(FCodigoCliente);
            if (!cliente)
                throw EErro(QStringLiteral("O cliente %1 não existe mais no banco de dados.")
                                .arg(FCodigoCliente));
            m_cliente = *cliente;
        } else {
            return false;
        }
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR CLIENTE"),
                            TextoMotivo(TextoErro(e)));
        return false;
    }
    lblTitulo->setText(kCabecalho + QStringLiteral(" - ") + m_cliente.COD_CLI);
    MostraCliente();
    // The stored CEP counts as already asked. Otherwise merely passing through the field would
    // query it and replace the saved address with the service's.
    m_ultimoCEP = m_cliente.CEP;
    edtNome->setFocus();
    return true;
}

void TfrmCadastroRapidoCliente::MostraCliente()
{
    edtNome->setText(m_cliente.NOME_RAZAO);
    edtCEP->setText(m_cliente.CEP);
    edtRua->setText(m_cliente.RUA);
    // A customer without a number gets an empty field, not 0, and LeCampos() turns the empty field
    // back into no value, so the difference survives an edit.
    edtNumero->setText(m_cliente.NUMERO ? QString::number(*m_cliente.NUMERO) : QString());
    edtBairro->setText(m_cliente.BAIRRO);
    edtCidade->setText(m_cliente.CIDADE);
    edtComplemento->setText(m_cliente.COMPLEMENTO);
    edtEmail->setText(m_cliente.EMAIL);
    // Two decimals and no thousands separator, a form that the field's validator accepts when the
    // user goes on typing.
    edtCredito->setText(FormatFloat(kFormatoValor, m_cliente.CREDITO));
    edtCpfCnpj->setText(m_cliente.CNPJ_CPF);
    edtFone->setText(m_cliente.FONE);
    ckbBloquear->setChecked(m_cliente.BLOQUEAR_CLIENTE);
}

// Overwrites just the members that have a field here. The others, such as COD_CLI, keep what
// Prepara() put there and go back with the record when it is stored.
void TfrmCadastroRapidoCliente::LeCampos()
{
    m_cliente.NOME_RAZAO = edtNome->text();
    m_cliente.CEP = edtCEP->text();
    m_cliente.RUA = edtRua->text();
    bool ok = false;
    // An empty text fails to convert and leaves ok false, which gives no value; a typed 0 converts
    // and is kept as the number 0.
    const int numero = edtNumero->text().toInt(&ok);
    m_cliente.NUMERO = ok ? std::optional<int>(numero) : std::nullopt;
    m_cliente.BAIRRO = edtBairro->text();
    m_cliente.CIDADE = edtCidade->text();
    m_cliente.COMPLEMENTO = edtComplemento->text();
    m_cliente.EMAIL = edtEmail->text();
    m_cliente.CREDITO = LeDecimal(edtCredito->text());
    m_cliente.CNPJ_CPF = edtCpfCnpj->text();
    m_cliente.FONE = edtFone->text();
    m_cliente.BLOQUEAR_CLIENTE = ckbBloquear->isChecked();
}

// Works on a copy, and m_cliente takes it over once GravarCliente has succeeded. The result tells
// whether the record was stored; after false the window stays open.
bool TfrmCadastroRapidoCliente::Gravar()
{
    LeCampos();
    TCliente cliente = m_cliente;
    // Asked before storing, but it does not decide anything here: GravarCliente's result does, and
    // the refusal merely tells which field gets the focus afterwards.
    const TRecusaCliente recusa = RecusaCliente(cliente);
    if (!GravarCliente(cliente, FOperacao)) {
        // What to correct gets the focus; after a refusal of the database the
        // fields stay as typed.
        if (recusa.Campo == TRecusaCliente::rcNome)
            edtNome->setFocus();
        else if (recusa.Campo == TRecusaCliente::rcDocumento)
            edtCpfCnpj->setFocus();
        return false;
    }
    m_cliente = cliente;
    // Set before close(), so the flag already holds when the closing runs through done().
    m_gravado = true;
    close();
    return true;
}

// Starts a lookup whether or not this CEP was asked before, so the button can repeat one that
// failed. The check for a repeated CEP is in eventFilter.
void TfrmCadastroRapidoCliente::ProcurarCEP()
{
    const QString cep = edtCEP->text().trimmed();
    if (TConsultaCEP::Digitos(cep).isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), QStringLiteral("CEP INVÁLIDO !"));
        edtCEP->setFocus();
        return;
    }
    // Noted before the answer arrives: leaving the field again while the query runs, or after it
    // has failed, does not ask for the same text a second time.
    m_ultimoCEP = cep;
    lblConsultaCEP->setText(
        QStringLiteral("Consultando o CEP %1... continue digitando se preferir.").arg(cep));
    btnProcurarCEP->setEnabled(false);
    m_consultaCEP->Consultar(cep);
}

// Undoes what ProcurarCEP() changed on screen. Both outcomes call it first, so the waiting text is
// gone and the button enabled before a modal message appears.
void TfrmCadastroRapidoCliente::FimConsulta()
{
    lblConsultaCEP->clear();
    btnProcurarCEP->setEnabled(true);
}

// Replaces CEP, street, city and district, even where the user typed something while waiting;
// number and complement stay. An empty list changes no field, so the address can be typed by hand.
void TfrmCadastroRapidoCliente::EnderecosRecebidos(const QList<TEnderecoCEP> &enderecos)
{
    FimConsulta();
    if (enderecos.isEmpty()) {
        MensagemStatusModal(tmWarning, QStringLiteral("ALERTA"),
                            QStringLiteral("CEP NÃO ENCONTRADO !\r\nINFORME O ENDEREÇO."));
        return;
    }
    // Each address overwrites the last: the last one given stays.
    for (const TEnderecoCEP &e : enderecos) {
        edtCEP->setText(e.CEP);
        edtRua->setText(e.Logradouro.toUpper());
        edtCidade->setText(e.Cidade.toUpper());
        edtBairro->setText(e.Bairro.toUpper());
    }
    // Read back from the field, not from what was asked. If 12345678 was typed and the service
    // answers 12345-678, the second form is the one remembered, and leaving the field does not
    // query it again.
    m_ultimoCEP = edtCEP->text();
}

// The typed address stays as it is, and the user can fill in the rest or press the button to try
// again.
void TfrmCadastroRapidoCliente::ConsultaFalhou(const QString &motivo)
{
    FimConsulta();
    MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONSULTAR CEP"),
                        TextoMotivo(motivo + QStringLiteral("\r\n\r\nINFORME O ENDEREÇO.")));
}

void TfrmCadastroRapidoCliente::done(int resultado)
{
    // Must come before the base closes the window: hiding it moves the focus, and that FocusOut
    // would otherwise be able to queue a lookup. The running query is cancelled before the base
    // takes over as well.
    m_fechando = true;
    m_consultaCEP->Cancelar();
    TFormBase::done(resultado);
}

bool TfrmCadastroRapidoCliente::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCEP && evento->type() == QEvent::FocusOut) {
        // Leaving the field with a new CEP asks for it; the window losing the
        // focus (a message on top, the window closing) does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason && isVisible()
            && !m_fechando) {
            // Waits until the focus change is over, since ProcurarCEP() may open a modal message
            // or move the focus itself. By then the window may have begun to close, so the
            // conditions are tested again; with this as context, the call is dropped if the window
            // is destroyed first.
            QTimer::singleShot(0, this, [this] {
                const QString cep = edtCEP->text().trimmed();
                // The comparison is by text, not by digits: with 12345-678 remembered, 12345678
                // counts as new and is asked for.
                if (!isVisible() || m_fechando || cep.isEmpty() || cep == m_ultimoCEP)
                    return;
                ProcurarCEP();
            });
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

bool TfrmCadastroRapidoCliente::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBase::TeclaPressionada(evento);
    // The key counts as handled even when Gravar() refuses the record. Shift is not tested above,
    // so Shift+F5 saves as well.
    if (evento->key() == Qt::Key_F5) {
        Gravar();
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}
