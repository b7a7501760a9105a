/*
 * Collects a line number, a kind and a value, and has the session change that line of the sale.
 * The text chosen in the combo is turned into a TTipoCalculo, so the typed value carries no sign
 * and the kind gives the direction. F5, Enter in the value field and the button all lead to
 * Gravar. A missing line number or kind keeps the window open; once those two checks pass, it
 * closes whatever the outcome.
 */
#include "ui/sale/TfrmAcrescimoDesconto.h"

#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "core/sale/SessaoVenda.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// These texts are both the entries of the combo and the keys that EhAcrescimo and TipoCalculo
// compare, so list and comparison must go on sharing the same constants.
const QString kAcrescimoDinheiro = QStringLiteral("ACRÉSCIMO EM DINHEIRO");
const QString kAcrescimoPercentual = QStringLiteral("ACRÉSCIMO EM PERCENTUAL");
const QString kDescontoDinheiro = QStringLiteral("DESCONTO EM DINHEIRO "); // trailing blank as listed
const QString kDescontoPercentual = QStringLiteral("DESCONTO EM PERCENTUAL");

QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(QStringLiteral("lblCampo"));
    return rotulo;
}

} // namespace

TfrmAcrescimoDesconto::TfrmAcrescimoDesconto(TSessaoVenda &sessao, QWidget *parent)
    : TFormBase(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmAcrescimoDesconto"));
    setWindowTitle(QStringLiteral("Formulário :- Acréscimo / Desconto"));
    resize(520, 300);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblCampo { color: #1f3a5f; font: bold 12pt \"Arial\"; }"
        "QLineEdit, QComboBox { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    // No "X" here: "Fechar (ESC)" below closes the window.
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("DESCONTO / ACRÉSCIMO"), false);
    lblTitulo = barra.lblTitulo;

    edtItem = new QLineEdit(this);
    edtItem->setObjectName(QStringLiteral("edtItem"));
    // The pattern also accepts an empty field and any number of digits; Gravar checks for both the
    // empty text and a number too large for an int.
    edtItem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtItem));

    cmbDescontoAcrescimo = new QComboBox(this);
    cmbDescontoAcrescimo->setObjectName(QStringLiteral("cmbDescontoAcrescimo"));
    cmbDescontoAcrescimo->addItems(
        {kAcrescimoDinheiro, kAcrescimoPercentual, kDescontoDinheiro, kDescontoPercentual});
    cmbDescontoAcrescimo->setCurrentIndex(0);

    edtValor = new QLineEdit(this);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    // One comma at most and no minus sign: "12,5" can be typed, "1.234,5" and "-3" cannot.
    edtValor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtValor));

    auto *campos = new QFormLayout;
    campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    campos->addRow(Rotulo(QStringLiteral("Item:"), this), edtItem);
    campos->addRow(Rotulo(QStringLiteral("Tipo:"), this), cmbDescontoAcrescimo);
    campos->addRow(Rotulo(QStringLiteral("Valor:"), this), edtValor);

    // LinhaGravarFechar fills btnGravar and btnFechar, so the connections and the tab order below
    // must come after it.
    auto *botoes = LinhaGravarFechar(this, btnGravar, btnFechar);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmAcrescimoDesconto::Gravar);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmAcrescimoDesconto::close);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->addLayout(campos);
    conteudo->addStretch();
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    setTabOrder(edtItem, cmbDescontoAcrescimo);
    setTabOrder(cmbDescontoAcrescimo, edtValor);
    setTabOrder(edtValor, btnGravar);
    setTabOrder(btnGravar, btnFechar);
    edtItem->setFocus();
}

bool TfrmAcrescimoDesconto::EhAcrescimo(const QString &tipo)
{
    return tipo == kAcrescimoDinheiro || tipo == kAcrescimoPercentual;
}

TTipoCalculo TfrmAcrescimoDesconto::TipoCalculo(const QString &tipo)
{
    // The surcharges are settled first. What remains is a discount, in money unless the text is
    // the percentage one, so kDescontoDinheiro with its trailing blank is never compared and an
    // unknown text also ends as a money discount.
    if (EhAcrescimo(tipo))
        return tipo == kAcrescimoPercentual ? tcAcrescimoPorcentagem : tcAcrescimoDinheiro;
    return tipo == kDescontoPercentual ? tcDescontoPorcentagem : tcDescontoDinheiro;
}

bool TfrmAcrescimoDesconto::TeclaPressionada(QKeyEvent *evento)
{
    // Just these modifiers are tested, because Enter on the numeric keypad arrives with a modifier
    // of its own and must still be seen below.
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return TFormBase::TeclaPressionada(evento);
    switch (evento->key()) {
    case Qt::Key_F5:
        Gravar();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter saves from the value field, the last one to fill in; elsewhere the base form
        // decides what it does.
        if (focusWidget() == edtValor) {
            Gravar();
            return true;
        }
        break;
    default:
        break;
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmAcrescimoDesconto::Gravar()
{
    if (edtItem->text().isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                QStringLiteral("É NECESSÁRIO INFORMAR O NÚMERO DO ITEM !"));
        edtItem->setFocus();
        return;
    }
    const QString tipo = cmbDescontoAcrescimo->currentText();
    if (tipo.isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                QStringLiteral("É NECESSÁRIO INFORMAR UM TIPO !"));
        cmbDescontoAcrescimo->setFocus();
        return;
    }

    // Read before the try block because the error title in the handler depends on it.
    const bool acrescimo = EhAcrescimo(tipo);
    try {
        bool ok = false;
        const int numero = edtItem->text().toInt(&ok);
        // Digits alone can still fail: 99999999999 is above 2147483647, the largest int. The
        // exception brings the failure to the handler below, under the same title as a failure in
        // the session.
        if (!ok)
            throw EErro(QStringLiteral("'%1' is not a valid integer value").arg(edtItem->text()));
        const double valor = LeDecimal(edtValor->text(), &ok);
        if (!ok)
            throw EErro(QStringLiteral("'%1' is not a valid floating point value").arg(edtValor->text()));

        // The empty check above lets "0" through, so it is stopped here before it reaches the
        // session.
        if (numero == 0)
            MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                QStringLiteral("INFORME UM ITEM VÁLIDO !"));
        else
            m_sessao.ModificarValorItem(numero, TipoCalculo(tipo), valor);
    } catch (const std::exception &e) {
        MensagemStatusModal(
            tmErro,
            acrescimo ? QStringLiteral("ERRO AO CALCULAR ACRÉSCIMO")
                      : QStringLiteral("ERRO AO CALCULAR DESCONTO"),
            QStringLiteral("Motivo:\r\n") + TextoErro(e));
    }
    close();
}
