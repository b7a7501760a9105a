/*
 * Builds the supply and withdrawal form and turns what is typed there into one cash movement.
 * Control converges on Gravar(), reached from the button or from F5 through TeclaPressionada: it
 * checks the required fields, finds the user by the password and hands amount, user name, payment
 * kind, observation and print choice to RegistraOperacaoCaixa. The widgets are the only state; no
 * copy of the values is kept, so they are read from the fields at the moment of saving. Meanwhile
 * eventFilter and LimitaObservacao keep the amount and the observation in shape as the user works.
 */
#include "ui/cash/TfrmSuprimento.h"

#include "core/security/Autenticacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "devices/base/Erro.h"
#include "ui/base/EstiloSenha.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "core/cash/MovimentoCaixa.h"
#include "ui/printing/TfrmProgresso.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// These texts are both the captions of the radio buttons and what Operacao() and Especie() return.
// Gravar() passes Especie() on to the core, so rewording the DINHEIRO or CHEQUE caption also
// changes the value handed over.
const QString kSuprimento = QStringLiteral("SUPRIMENTO");
const QString kSangria = QStringLiteral("SANGRIA");
const QString kDinheiro = QStringLiteral("DINHEIRO");
const QString kCheque = QStringLiteral("CHEQUE");
const QString kFormatoValor = QStringLiteral("##,##0.00");

QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    // The labels share one object name on purpose: the window's style sheet selects them by
    // QLabel#lblCampo.
    rotulo->setObjectName(QStringLiteral("lblCampo"));
    return rotulo;
}

// A radio group: a framed box with its options one beside the other, the first
// one chosen.
QGroupBox *GrupoOpcoes(const QString &nome, const QString &titulo, QRadioButton *&primeira,
                       const QString &textoPrimeira, QRadioButton *&segunda,
                       const QString &textoSegunda, QWidget *pai)
{
    auto *grupo = new QGroupBox(titulo, pai);
    grupo->setObjectName(nome);
    // Radio buttons exclude one another among siblings of the same parent. Giving each pair its
    // own group box is what lets the operation and the payment kind be chosen independently.
    primeira = new QRadioButton(textoPrimeira, grupo);
    segunda = new QRadioButton(textoSegunda, grupo);
    primeira->setChecked(true);
    auto *layout = new QHBoxLayout(grupo);
    layout->addWidget(primeira);
    layout->addWidget(segunda);
    layout->addStretch();
    return grupo;
}

} // namespace

TfrmSuprimento::TfrmSuprimento(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmSuprimento"));
    setWindowTitle(QStringLiteral("Formulário :- Suprimento"));
    resize(560, 480);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblCampo { color: #1f3a5f; font: bold 12pt \"Arial\"; }"
        "QLabel#lblMaximo { color: #b00000; font: 9pt \"Arial\"; }"
        "QGroupBox { color: #1f3a5f; font: bold 11pt \"Arial\"; }"
        "QRadioButton, QCheckBox { font: bold 11pt \"Arial\"; }"
        "QLineEdit { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QPlainTextEdit { font: 11pt \"Arial\"; }"
        "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    // No "X" here: "Fechar (ESC)" below closes the window.
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("SUPRIMENTO / SANGRIA"), false);
    lblTitulo = barra.lblTitulo;

    rbOperacao = GrupoOpcoes(QStringLiteral("rbOperacao"), QStringLiteral("Tipo de Operação"),
                             rbSuprimento, kSuprimento, rbSangria, kSangria, this);
    rbEspecie = GrupoOpcoes(QStringLiteral("rbEspecie"), QStringLiteral("Espécie"), rbDinheiro,
                            kDinheiro, rbCheque, kCheque, this);

    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits typing to digits with at most one comma: 1234,5 can be typed, 12,3,4 cannot. A
    // validator does not check setText(), which lets eventFilter put the grouped form in the
    // field.
    edtValor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtValor));

    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    MascaraSenha(edtSenha, this);

    mmoObservacao = new QPlainTextEdit(this);
    mmoObservacao->setObjectName(QStringLiteral("mmoObservacao"));
    mmoObservacao->setFixedHeight(64);
    mmoObservacao->setTabChangesFocus(true);
    // LimitaObservacao edits the same text, so it fires this signal again from inside itself; the
    // second call finds no excess and returns, which ends the recursion.
    connect(mmoObservacao, &QPlainTextEdit::textChanged, this, &TfrmSuprimento::LimitaObservacao);
    lblMaximo = new QLabel(QStringLiteral("** Máximo de 45 caracteres."), this);
    lblMaximo->setObjectName(QStringLiteral("lblMaximo"));

    ckbCupom = new QCheckBox(QStringLiteral("Imprimir Comprovante"), this);
    ckbCupom->setObjectName(QStringLiteral("ckbCupom"));
    ckbCupom->setChecked(true);
    const Tdm *modulo = Tdm::Instancia();
    // Without a data module or a print configuration the box is disabled, as it is with the
    // printer off. Disabling leaves the check mark in place, so isChecked() in Gravar() still
    // gives true then.
    ckbCupom->setEnabled(modulo && modulo->ConfigImpressao && modulo->ConfigImpressao->FImpressoraAtiva);

    auto *campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->addRow(Rotulo(QStringLiteral("Valor *"), this), edtValor);
    campos->addRow(Rotulo(QStringLiteral("Senha *"), this), edtSenha);
    auto *observacao = new QVBoxLayout;
    observacao->setSpacing(2);
    observacao->addWidget(mmoObservacao);
    observacao->addWidget(lblMaximo);
    campos->addRow(Rotulo(QStringLiteral("Observação"), this), observacao);
    campos->addRow(QString(), ckbCupom);

    // btnGravar and btnFechar are null until this call fills them, so the connections and the tab
    // order have to come after it.
    auto *botoes = LinhaGravarFechar(this, btnGravar, btnFechar);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmSuprimento::Gravar);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmSuprimento::close);

    auto *grupos = new QHBoxLayout;
    grupos->addWidget(rbOperacao, 1);
    grupos->addWidget(rbEspecie, 1);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->setSpacing(12);
    conteudo->addLayout(grupos);
    conteudo->addLayout(campos);
    conteudo->addStretch();
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Each call places the second widget right after the first, so the pairs must stay in this
    // chained order. The first option of each group stands for its group.
    setTabOrder(rbSuprimento, rbDinheiro);
    setTabOrder(rbDinheiro, edtValor);
    setTabOrder(edtValor, edtSenha);
    setTabOrder(edtSenha, mmoObservacao);
    setTabOrder(mmoObservacao, ckbCupom);
    setTabOrder(ckbCupom, btnGravar);
    setTabOrder(btnGravar, btnFechar);
    edtValor->setFocus();
}

QString TfrmSuprimento::Operacao() const
{
    // One button of the pair is checked from the start and exclusivity keeps it so, which is why
    // testing one of them is enough. Gravar() reads rbSangria itself to choose the core's enum
    // value.
    return rbSangria->isChecked() ? kSangria : kSuprimento;
}

QString TfrmSuprimento::Especie() const
{
    return rbCheque->isChecked() ? kCheque : kDinheiro;
}

bool TfrmSuprimento::TeclaPressionada(QKeyEvent *evento)
{
    // Shift is not among the tested modifiers, so Shift+F5 saves too, while Ctrl, Alt or Meta with
    // F5 goes to the base.
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && evento->key() == Qt::Key_F5) {
        Gravar();
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}

// Switches the amount between its typing form and its display form. An empty field is left alone:
// formatting it would put a zero there, and Gravar() would no longer see a required field as
// missing. The event goes on to the base in every case.
bool TfrmSuprimento::eventFilter(QObject *objeto, QEvent *evento)
{
    // The amount is typed plain (digits and one comma) and shown "##,##0.00"
    // once the field is left. The base already sees every event of the program.
    if (objeto == edtValor && !edtValor->text().isEmpty()) {
        if (evento->type() == QEvent::FocusIn) {
            // Back to a form without thousands separators, because the validator would block
            // further typing in a grouped number. The selection lets the next digit replace the
            // whole amount.
            edtValor->setText(FormatFloat(QStringLiteral("0.00"), LeDecimal(edtValor->text())));
            edtValor->selectAll();
        } else if (evento->type() == QEvent::FocusOut) {
            edtValor->setText(FormatFloat(kFormatoValor, LeDecimal(edtValor->text())));
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

// Removes the excess just before the cursor, where typed or pasted text ends. With 40 characters
// and 10 pasted at the end, the length is 50 and the cursor is at 50: the excess is 5, positions
// 45 to 50 go, and the first five pasted characters stay.
void TfrmSuprimento::LimitaObservacao()
{
    const int excesso = mmoObservacao->toPlainText().length() - kMaximoObservacao;
    if (excesso <= 0)
        return;
    // Like a field with a maximum length: what was just typed or pasted is cut to
    // what still fits, the rest of the text stays.
    QTextCursor cursor = mmoObservacao->textCursor();
    const int fim = cursor.position();
    if (fim >= excesso) {
        cursor.setPosition(fim - excesso);
        cursor.setPosition(fim, QTextCursor::KeepAnchor);
    } else {
        // With fewer characters before the cursor than must go, as when code sets a long text and
        // the cursor stands at 0, the tail beyond the limit is cut instead.
        cursor.setPosition(kMaximoObservacao);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    cursor.removeSelectedText();
    mmoObservacao->setTextCursor(cursor);
}

void TfrmSuprimento::Gravar()
{
    // The amount is tested first, so when both fields are missing the focus goes there. Only
    // presence is checked: an amount of zero passes on to the core.
    if (edtValor->text().trimmed().isEmpty() || edtSenha->text().isEmpty()) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"));
        (edtValor->text().trimmed().isEmpty() ? edtValor : edtSenha)->setFocus();
        return;
    }

    try {
        // An unknown password returns from inside the try and leaves the window open for another
        // attempt. An exception from this lookup takes the other way: it is shown below and the
        // window closes.
        const std::optional<TUsuarioSenha> usuario = UsuarioPelaSenha(edtSenha->text().trimmed());
        if (!usuario) {
            MensagemStatusModal(
                tmErro, QStringLiteral("ALERTA"),
                QStringLiteral("USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA."));
            edtSenha->setFocus();
            edtSenha->selectAll();
            return;
        }

        // The movement is recorded under the name of the user found by the password. The lambda is
        // handed over for the core to call, and shows the progress window with this one as parent.
        RegistraOperacaoCaixa(rbSangria->isChecked() ? TOperacaoCaixa::Sangria
                                                     : TOperacaoCaixa::Suprimento,
                              LeDecimal(edtValor->text()), usuario->NOME, Especie(),
                              mmoObservacao->toPlainText(), ckbCupom->isChecked(), [this]() {
                                  TfrmProgresso progresso(this);
                                  progresso.Executa();
                              });
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO INSERIR MOVIMENTAÇÃO"),
                                                TextoMotivo(TextoErro(e)));
    }
    // Reached after success and after a caught exception alike; the refusals above return before
    // it.
    close();
}
