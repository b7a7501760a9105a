/*
 * Asks for one e-mail address and lets the dialog end with Accepted only when the address has
 * passed a check. The button's click and Enter in the field both lead to Enviar, which reads the
 * text through Destinatario, refuses an empty or ill-formed one with a message and puts the focus
 * back in the field. No mail is sent from here: the window just collects the address.
 */
#include "ui/fiscal/TfrmEmailCupomCliente.h"

#include "core/base/Mensagens.h"
#include "ui/base/BarraTitulo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmEmailCupomCliente::TfrmEmailCupomCliente(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmEmailCupomCliente"));
    setWindowTitle(QStringLiteral("E-mail do Destinatário"));
    resize(560, 200);
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLabel#lblDestinatario { font: bold 11pt \"Arial\"; }"
            "QLineEdit#edtEmail { font: 14pt \"Arial\"; padding: 4px; }"
            "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CF-e por E-mail"));

    lblDestinatario = new QLabel(QStringLiteral("Informe o E-mail do Destinatário"), this);
    lblDestinatario->setObjectName(QStringLiteral("lblDestinatario"));
    edtEmail = new QLineEdit(this);
    edtEmail->setObjectName(QStringLiteral("edtEmail"));
    // The field cuts longer input, typed or pasted, so Enviar works on 254 characters at most.
    edtEmail->setMaxLength(254);
    lblDestinatario->setBuddy(edtEmail);

    btnEnviar = new QPushButton(QStringLiteral("Enviar E-mail"), this);
    btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
    // Keeps the dialog from pressing this button by itself on Enter; Enter in the field is handled
    // in TeclaPressionada.
    btnEnviar->setAutoDefault(false);
    connect(btnEnviar, &QPushButton::clicked, this, &TfrmEmailCupomCliente::Enviar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->addWidget(lblDestinatario);
    conteudo->addWidget(edtEmail);
    conteudo->addStretch();
    conteudo->addWidget(btnEnviar, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    edtEmail->setFocus();
}

QString TfrmEmailCupomCliente::Destinatario() const
{
    // Trimmed here, so that the check in Enviar and the caller see the same text; a field holding
    // only spaces counts as empty.
    return edtEmail->text().trimmed();
}

void TfrmEmailCupomCliente::Enviar()
{
    const QString endereco = Destinatario();
    if (endereco.isEmpty()) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("PARA ENVIAR O E-MAIL É NECESSÁRIO PREENCHER O DESTINATÁRIO !"));
        edtEmail->setFocus();
        return;
    }
    // One address: a name, "@" and a domain with a dot, nothing in between
    // that could end a mail header or add a second recipient.
    static const QRegularExpression formato(
        QStringLiteral("^[^@\\s,;<>\"()]+@[^@\\s,;<>\"()]+\\.[^@\\s,;<>\"().]+$"));
    // The last part of the domain takes no dot: after the "@", "b" is refused, "b.c" passes and
    // "b.c." is refused.
    if (!formato.match(endereco).hasMatch()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("O E-MAIL DO DESTINATÁRIO NÃO É VÁLIDO !"));
        edtEmail->setFocus();
        return;
    }
    done(Accepted);
}

bool TfrmEmailCupomCliente::TeclaPressionada(QKeyEvent *evento)
{
    // Covers both the main Enter key and the keypad's. With the focus anywhere else, Enter goes to
    // the base form like the other keys.
    if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
        && focusWidget() == edtEmail) {
        Enviar();
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}
