// The title bar the till's small dialogs share: heading, colours as rendered, and
// the "X" that closes each window.
#include "DialogosPDV.h"

#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/TfrmDocumento.h"
#include "ui/sale/TfrmMenuAuxiliar.h"
#include "ui/sale/TfrmQtde.h"
#include "ui/sale/TfrmSelecionaVendedor.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QFrame>
#include <QImage>
#include <QToolButton>
#include <functional>

using namespace dialogos;

namespace {

class BarraTituloTest : public TTesteDialogosPDV
{
};

// Whether `janela`, as rendered, shows white (or nearly: text edges are
// smoothed) inside the area of `parte`.
bool BrancoNaArea(QWidget *janela, QWidget *parte)
{
    const QImage imagem = janela->grab().toImage();
    const QRect area(parte->mapTo(janela, QPoint(0, 0)), parte->size());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.red() >= 0xe0 && c.green() >= 0xe0 && c.blue() >= 0xe0)
                return true;
        }
    return false;
}

} // namespace

TEST_F(BarraTituloTest, CadaDialogoTemABarraComTituloCoresEFechar)
{
    const QColor azul(0x1f, 0x3a, 0x5f);
    const QColor vermelho(0x8b, 0x1a, 0x1a);
    const struct
    {
        const char *titulo;
        QColor cor;
        bool fechar; // the bar has the "X"
        std::function<QDialog *(TfrmPDV &)> cria;
    } casos[] = {
        {"DESCONTO / ACRÉSCIMO", azul, false, [](TfrmPDV &p) { return new TfrmAcrescimoDesconto(p.Sessao(), &p); }},
        {"INFORME O Nº DO ITEM", vermelho, true, [](TfrmPDV &p) { return new TfrmCancelaItem(p.Sessao(), &p); }},
        {"Informe o CPF/CNPJ do Cliente", azul, true, [](TfrmPDV &p) { return new TfrmDocumento(&p); }},
        {"MENU AUXILIAR", azul, true, [](TfrmPDV &p) { return new TfrmMenuAuxiliar(p); }},
        {"INFORME A QUANTIDADE", azul, true, [](TfrmPDV &p) { return new TfrmQtde(p.Sessao(), &p); }},
        {"Informe o Vendedor", azul, true, [](TfrmPDV &p) { return new TfrmSelecionaVendedor(p.Sessao(), &p); }},
        {"SENHA DO FISCAL", azul, true, [](TfrmPDV &p) { return new TfrmSenhaFiscal(&p); }},
    };
    for (const auto &caso : casos) {
        const QString titulo = QString::fromUtf8(caso.titulo);
        SCOPED_TRACE(caso.titulo);
        std::unique_ptr<QDialog> dlg(caso.cria(*pdv));
        dlg->show();
        auto *barra = dlg->findChild<QFrame *>(QStringLiteral("pnlTitulo"));
        auto *lblTitulo = dlg->findChild<QLabel *>(QStringLiteral("lblTitulo"));
        ASSERT_TRUE(barra && lblTitulo);
        EXPECT_EQ(lblTitulo->text(), titulo);
        EXPECT_EQ(lblTitulo->parentWidget(), barra);
        // The bar sits on top, across the window.
        EXPECT_EQ(barra->geometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(barra->width(), dlg->width());
        // Its colour beside the heading, and the heading in white.
        EXPECT_EQ(acoes::CorEm(dlg.get(), QPoint(4, barra->height() / 2)).rgb(), caso.cor.rgb());
        EXPECT_TRUE(BrancoNaArea(dlg.get(), lblTitulo));

        auto *btnFechar = barra->findChild<QToolButton *>(QStringLiteral("btnFechar"));
        if (!caso.fechar) {
            EXPECT_EQ(btnFechar, nullptr);
            continue;
        }
        ASSERT_NE(btnFechar, nullptr);
        EXPECT_EQ(btnFechar->text(), QStringLiteral("X"));
        EXPECT_EQ(btnFechar->focusPolicy(), Qt::NoFocus);
        // A white "X" straight on the bar, no button face around it.
        EXPECT_TRUE(BrancoNaArea(dlg.get(), btnFechar));
        EXPECT_EQ(acoes::CorEm(dlg.get(), btnFechar->mapTo(dlg.get(), QPoint(1, 1))).rgb(),
                  caso.cor.rgb());
        mensagens->Respostas = {true}; // the customer-document dialog asks first
        acoes::Clique(btnFechar);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Rejected);
        mensagens->Respostas.clear();
    }
    EXPECT_EQ(TfrmQtde::Instancia(), nullptr);
    EXPECT_EQ(TfrmSenhaFiscal::Instancia(), nullptr);
    // Only the customer-document dialog asked before closing.
    EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("CANCELAMENTO DE CUPOM")});
}

TEST_F(BarraTituloTest, FecharDaSenhaDoFiscalNaoAutoriza)
{
    AbreVenda();
    bool fechou = false;
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&fechou](TfrmSenhaFiscal *j) {
        acoes::Clique(j->findChild<QToolButton *>(QStringLiteral("btnFechar")));
        fechou = !j->isVisible();
        if (!fechou) // so that the request ends and the test reports it
            j->reject();
    });
    EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(afCancelarVenda));
    EXPECT_TRUE(fechou);
    EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spAberto); // the sale was not cancelled
    EXPECT_EQ(TfrmSenhaFiscal::Instancia(), nullptr);
}
