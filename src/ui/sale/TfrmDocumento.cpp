#include "ui/sale/TfrmDocumento.h"

#include "ui/base/BarraTitulo.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "devices/validator/TValidadorDocumento.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmDocumento::TfrmDocumento(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmDocumento"));
    setWindowTitle(QStringLiteral("INFORME O CPF/CNPJ DO CLIENTE OU DEIXE VAZIO"));
    resize(520, 210);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLineEdit#edtCPF { font: bold 20pt \"Arial\"; padding: 4px; }"
        "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("Informe o CPF/CNPJ do Cliente"));
    lblTitulo = barra.lblTitulo;
    btnFechar = barra.btnFechar;

    edtCPF = new QLineEdit(this);
    edtCPF->setObjectName(QStringLiteral("edtCPF"));
    edtCPF->setMaxLength(18); // a CNPJ with its punctuation
    edtCPF->installEventFilter(this);

    btnGravar = new QPushButton(QStringLiteral("Gravar Documento"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    btnGravar->setAutoDefault(false);
    // Reached with Tab (which validates the field), not taken by a click.
    btnGravar->setFocusPolicy(Qt::TabFocus);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmDocumento::Gravar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->addWidget(edtCPF);
    conteudo->addStretch();
    conteudo->addWidget(btnGravar, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    edtCPF->setFocus();
}

void TfrmDocumento::DefinirNumeroVenda(const QString &numero)
{
    bool ok = false;
    const qlonglong valor = numero.trimmed().toLongLong(&ok);
    setWindowTitle(windowTitle() + QStringLiteral(" ::::: VENDA Nº ")
                   + (ok ? FormatFloat(QStringLiteral("000000"), double(valor)) : numero.trimmed()));
}

bool TfrmDocumento::ValidarDocumento()
{
    const QString documento = edtCPF->text();
    if (documento.isEmpty())
        return true;
    // More than 11 positions once the punctuation is gone: a CNPJ.
    const QString limpo = TValidadorDocumento::Limpa(documento);
    const bool cnpj = limpo.size() > 11;
    const bool valido = cnpj ? TValidadorDocumento::ValidaCNPJ(limpo)
                             : TValidadorDocumento::ValidaCPF(limpo);
    if (valido)
        return true;
    MensagemStatusModal(tmErro, QStringLiteral("CPF INVÁLIDO"),
                                            cnpj ? QStringLiteral("VERIFIQUE SE O CNPJ ESTÁ CORRETO !")
                                                 : QStringLiteral("VERIFIQUE SE O CPF ESTÁ CORRETO !"));
    edtCPF->setFocus();
    return false;
}

void TfrmDocumento::Gravar()
{
    if (ValidarDocumento())
        accept();
}

bool TfrmDocumento::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBase::TeclaPressionada(evento);
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        // Esc gives up without asking; only the close button asks.
        reject();
        return true;
    }
    if (focusWidget() != edtCPF)
        return TFormBase::TeclaPressionada(evento);
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Gravar();
        return true;
    }
    // Digits, and the letters of an alphanumeric CNPJ in upper case; editing
    // keys (no text or a control character) pass.
    const QString texto = evento->text();
    if (texto.size() != 1 || texto.at(0).unicode() < 0x20 || texto.at(0).unicode() == 0x7F)
        return false;
    const char16_t c = texto.at(0).unicode();
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        return false;
    if (c >= 'a' && c <= 'z')
        edtCPF->insert(texto.toUpper());
    return true;
}

bool TfrmDocumento::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtCPF && evento->type() == QEvent::FocusOut) {
        // Leaving the field validates it; the window losing the focus (a message
        // on top, the dialog closing) does not.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason
            && isVisible() && !m_validando) {
            // After the focus has moved, so that the message and the focus going
            // back to the field do not cut into the change.
            QTimer::singleShot(0, this, [this] {
                if (!isVisible() || m_validando)
                    return;
                m_validando = true;
                ValidarDocumento();
                m_validando = false;
            });
        }
    }
    return TFormBase::eventFilter(objeto, evento);
}

void TfrmDocumento::closeEvent(QCloseEvent *evento)
{
    if (isVisible()
        && !MensagemConfimation(tmErro, QStringLiteral("CANCELAMENTO DE CUPOM"),
                                                    QStringLiteral("DESEJA CANCELAR ESSE CUPOM ?"),
                                                    tbNao)) {
        evento->ignore();
        return;
    }
    TFormBase::closeEvent(evento);
}
