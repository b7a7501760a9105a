// Settling and storing the till's sale (F5).
#include "core/base/Mensagens.h"
#include "devices/base/Formatacao.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/uPDV.h"

#include <QLabel>
#include <QLineEdit>

void TfrmPDV::FinalizarVenda()
{
    // Locks the price field first, so an edit left open cannot go on during the payment.
    FechaValorUnitario();
    if (!FSessao->Aberta() || Venda().QtdeItemAtivoLista() == 0) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("NÃO FOI POSSÍVEL FINALIZAR A VENDA, VERIFIQUE:")
                + QStringLiteral("\r\n") + QStringLiteral("1 - EXISTE UMA VENDA EM ABERTO")
                + QStringLiteral("\r\n") + QStringLiteral("2 - EXISTEM ITENS NA VENDA"));
        return;
    }

    {
        TfrmForma_Pagamento pagamento(*FSessao, this);
        pagamento.exec();
    }

    // The fiscal hook is handed over before Gravar, which is the call that runs the storing.
    FSessao->Etapas.EmitirDocumentoFiscal = Ganchos().EmitirCupomFiscal;
    // A sale that was not stored leaves the previous change amount on the label.
    if (!FSessao->Gravar())
        return;
    lblTroco->setText(QStringLiteral("Troco: R$ ")
                      + FormatFloat(QStringLiteral("##,##0.00"), Venda().FTroco));
    edtConsulta->setFocus();
}
