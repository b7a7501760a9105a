/*
 * Cancels one line of the current sale by the number typed. Enter in the field runs CancelarItem,
 * which checks the text, looks the line up in the session's sale, asks for confirmation and then
 * has the session cancel it. The window closes after that single attempt, so a wrong number means
 * opening it again.
 */
#include "ui/sale/TfrmCancelaItem.h"

#include "ui/base/BarraTitulo.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "core/sale/SessaoVenda.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmCancelaItem::TfrmCancelaItem(TSessaoVenda &sessao, QWidget *parent)
    : TFormBase(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmCancelaItem"));
    setWindowTitle(QStringLiteral("Formulário :- Cancelar Item"));
    resize(420, 170);
    setStyleSheet(EstiloBarraTitulo(this, QStringLiteral("#8b1a1a")) + QStringLiteral(
        "QLineEdit#edtItem { font: bold 24pt \"Arial\"; padding: 4px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("INFORME O Nº DO ITEM"));
    lblTitulo = barra.lblTitulo;
    btnFechar = barra.btnFechar;

    edtItem = new QLineEdit(this);
    edtItem->setObjectName(QStringLiteral("edtItem"));
    edtItem->setAlignment(Qt::AlignCenter);
    edtItem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtItem));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    auto *campo = new QVBoxLayout;
    campo->setContentsMargins(24, 16, 24, 24);
    campo->addWidget(edtItem);
    layout->addLayout(campo, 1);
    edtItem->setFocus();
}

bool TfrmCancelaItem::TeclaPressionada(QKeyEvent *evento)
{
    const int tecla = evento->key();
    // Closing is done here and not in CancelarItem, which returns early on a refusal; the window
    // therefore closes after a refusal or a "no" as well.
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == edtItem) {
        CancelarItem();
        close();
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmCancelaItem::CancelarItem()
{
    try {
        const QString texto = edtItem->text().trimmed();
        // The comparison is with the exact text "0"; "00" goes on, becomes 0 and is left to the
        // lookup.
        if (texto.isEmpty() || texto == QLatin1String("0")) {
            MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                    QStringLiteral("INFORME UM ITEM VÁLIDO !"));
            return;
        }
        bool ok = false;
        const int numero = texto.toInt(&ok);
        // Reached by a number too large for an int, as the validator lets nothing but digits in.
        if (!ok)
            throw EErro(QStringLiteral("'%1' is not a valid integer value").arg(texto));

        // The pointer just proves that the line exists, so that the question is not asked for a
        // missing one; the cancellation goes by number.
        TItemVenda *item = m_sessao.Venda().ProcurarItem(numero);
        if (!item) {
            MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                QStringLiteral("ITEM NÃO ENCONTRADO !"));
            return;
        }
        if (!MensagemConfimation(tmErro, QStringLiteral("CONFIRMAÇÃO"),
                                 QStringLiteral("DESEJA CANCELAR ESSE ITEM ?"), tbSim))
            return;
        m_sessao.CancelarItem(numero);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CANCELAR ITEM"),
                                                TextoMotivo(TextoErro(e)));
    }
}
