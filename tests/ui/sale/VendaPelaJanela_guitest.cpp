// The sale of tests/support/VendaAceitacao.h typed into the real till window:
// codes in the entry field, Del, F3 and F5 with their dialogs. It leaves the
// same rows and prints the same bytes as the same sale through the core alone
// (core/sale/VendaSemJanelas_dbtest.cpp).
#include "DialogosPDV.h"
#include "VendaAceitacao.h"
#include "core/cash/MovimentoCaixa.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/TfrmForma_Pagamento.h"

#include <QComboBox>
#include <QLineEdit>

using namespace dialogos;

namespace {

class VendaPelaJanelaTest : public TTesteDialogosPDV
{
protected:
    QString porta;

    void SetUp() override
    {
        DefinirRelogio(aceitacao::kMomento);
        TTesteDialogosPDV::SetUp();
        porta = pasta->Caminho(QStringLiteral("impressora.prn"));
        aceitacao::PreparaImpressora(*modulo, porta);
        AbreCaixa(100.00, QStringLiteral("MARIA"), QString(), false);
        // As in the core's run: no sale stored before, so this is the year's first
        // and takes the same number.
        ExecutaSQL(QStringLiteral("DELETE FROM VENDA"));
        mensagens->Mensagens.clear();
    }
    void TearDown() override
    {
        TTesteDialogosPDV::TearDown();
        DefinirRelogio({});
    }

    void Registra(const QString &digitado)
    {
        pdv->edtConsulta->setFocus();
        Digita(pdv->edtConsulta, digitado);
        Enter(pdv->edtConsulta);
    }
};

} // namespace

TEST_F(VendaPelaJanelaTest, MesmaVendaMesmasLinhasEMesmoRecibo)
{
    for (const char *digitado : {"001", "2*002", "7898024006244"})
        Registra(QString::fromLatin1(digitado));
    const QString numero = pdv->Sessao().Venda().FNumeroVenda;
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 3);

    // Del: line 2, confirmed.
    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmCancelaItem>([](TfrmCancelaItem *d) {
        Digita(d->edtItem, QStringLiteral("2"));
        Enter(d->edtItem);
    });
    acoes::Tecla(pdv->edtConsulta, Qt::Key_Delete);
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 2);

    // F3: R$ 1,90 off line 3.
    acoes::QuandoAbrir<TfrmAcrescimoDesconto>([](TfrmAcrescimoDesconto *d) {
        Digita(d->edtItem, QStringLiteral("3"));
        d->cmbDescontoAcrescimo->setCurrentIndex(2); // money discount
        d->edtValor->setFocus();
        Digita(d->edtValor, QStringLiteral("1,90"));
        Enter(d->edtValor);
    });
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F3);
    ASSERT_DOUBLE_EQ(pdv->Sessao().Venda().FTotal, aceitacao::kTotal);
    EXPECT_EQ(pdv->edtTotal->text(), QStringLiteral("32,49"));

    // F5: card, then cash with change; finished and the receipt printed.
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true, true}; // finish the sale, print it
    acoes::QuandoAbrir<TfrmForma_Pagamento>([this](TfrmForma_Pagamento *f) {
        Paga(f, QStringLiteral("03"), QStringLiteral("20,00"));
        Paga(f, QStringLiteral("01"), QStringLiteral("20,00"));
    });
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F5);

    EXPECT_EQ(pdv->lblTroco->text(), QStringLiteral("Troco: R$ 7,51"));
    EXPECT_EQ(pdv->Sessao().Status(), spFechado);
    aceitacao::ConfereLinhasDaVenda(numero);
    aceitacao::ConfereComReferencia(QStringLiteral("recibo.prn"), aceitacao::LeArquivo(porta));
}
