#include "ui/sale/LigacaoVenda.h"

#include "core/data/Tdm.h"

#include "ui/app/TfrmPrincipal.h"
#include "ui/customers/TfrmProcura_Cliente.h"
#include "ui/sale/TfrmProcuraPreVenda.h"
#include "ui/sale/TfrmProcura_Estoque.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QApplication>

void LigaJanelasVenda(TfrmPrincipal &principal)
{
    principal.Ganchos.AbrirPDV = [&principal]() {
        TfrmPDV pdv(&principal);
        pdv.exec();
    };
    // The product lookup: for the till (its letter, F2, a double click, the
    // auxiliary menu) or on its own from the main menu.
    TfrmPDV::Ganchos().AbrirProcuraProduto = [&principal](TfrmPDV *pdv, const QString &texto) {
        TfrmProcura_Estoque procura(pdv, pdv ? static_cast<QWidget *>(pdv) : &principal);
        procura.FTextoDigitado = texto;
        procura.exec();
    };
    principal.Ganchos.AbrirProcuraEstoque = [&principal]() {
        TfrmProcura_Estoque procura(nullptr, &principal);
        procura.exec();
    };
    principal.Ganchos.AbrirAutorizacaoGaveta = []() {
        if (TfrmSenhaFiscal::Solicitar(afAbrirGaveta))
            dm().AbreGaveta();
    };
    // The till's F11 and the payment screen's F1: the customer chosen goes to
    // that till's sale.
    TfrmPDV::Ganchos().AbrirProcuraCliente = [](TfrmPDV *till) {
        QWidget *pai = QApplication::activeModalWidget();
        TfrmProcura_Cliente janela(till, pai ? pai : till);
        janela.exec();
    };
    // F9 on the till: the pre-sale search, loading into that till.
    TfrmPDV::Ganchos().AbrirPreVenda = [](TfrmPDV &pdv) {
        TfrmProcuraPreVenda procura(pdv, &pdv);
        procura.exec();
    };
}
