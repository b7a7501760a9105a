// The cash register windows as the main menu and the till open them (real
// windows, offscreen, demo shop).
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/cash/LigacaoCaixa.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "ui/sale/uPDV.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class LigacaoCaixaTest : public TTesteBanco
{
protected:
    LigacaoCaixaTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("MARIA APARECIDA DA SILVA"),
                                 QStringLiteral("FUNCIONÁRIO")};
        modulo->ConfigImpressao->FImpressoraAtiva = false;
        ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        TfrmPDV::Ganchos() = TGanchosPDV();
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // Closes the next window of type T once it shows, noting its parent.
    template <class T>
    void FechaAoAbrir(QStringList &abertas, const QString &nome, QWidget **pai = nullptr,
                      std::function<void()> antes = {})
    {
        acoes::QuandoAbrir<T>([&abertas, nome, pai, antes](T *janela) {
            abertas << nome;
            if (pai)
                *pai = janela->parentWidget();
            if (antes)
                antes();
            janela->close();
        });
    }

    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(LigacaoCaixaTest, MenuPrincipalEMenuDoPDVAbremAsJanelasDoCaixa)
{
    TfrmPrincipal principal;
    principal.LoadConfig();
    principal.DefineUsuario({QStringLiteral("002"), QStringLiteral("CAIXA1"),
                             QStringLiteral("MARIA APARECIDA DA SILVA"), QStringLiteral("FUNCIONÁRIO")});
    LigaJanelasCaixa(principal);
    QStringList abertas;
    QWidget *pai = nullptr;

    // No opening today: the first show goes to the cash window, and so does F5.
    FechaAoAbrir<TfrmFechamento_Caixa>(abertas, QStringLiteral("caixa"), &pai);
    principal.FormShow();
    EXPECT_EQ(pai, &principal);
    FechaAoAbrir<TfrmFechamento_Caixa>(abertas, QStringLiteral("caixa F5"));
    principal.actFechamentoCaixa->trigger();
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("caixa"), QStringLiteral("caixa F5")}));

    // The till, blocked: the supply window opens over it and the till stays
    // blocked; the register opened in the cash window frees it, and the main
    // menu's till action with it. The till is modal, as the main menu runs it.
    TfrmPDV pdv;
    pdv.setWindowModality(Qt::ApplicationModal);
    pdv.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(pdv.Sessao().Status(), spBloqueado);
    abertas.clear();
    FechaAoAbrir<TfrmSuprimento>(abertas, QStringLiteral("suprimento"), &pai);
    pdv.actSuprimento->trigger();
    EXPECT_EQ(pai, &pdv);
    EXPECT_EQ(pdv.Sessao().Status(), spBloqueado);
    ASSERT_FALSE(principal.actPDV->isEnabled());
    mensagens->Mensagens.clear();
    acoes::QuandoAbrir<TfrmFechamento_Caixa>([&](TfrmFechamento_Caixa *caixa) {
        abertas << QStringLiteral("caixa PDV");
        pai = caixa->parentWidget();
        caixa->edtValorAbertura->setText(QStringLiteral("100"));
        caixa->edtSenha->setText(QStringLiteral("caixa123"));
        acoes::Clique(caixa->btnAbrirCaixa);
    });
    pdv.actFechamentoCaixa->trigger();
    EXPECT_EQ(pai, &pdv);
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("suprimento"), QStringLiteral("caixa PDV")}));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_EQ(pdv.Sessao().Status(), spFechado);
    EXPECT_TRUE(principal.actPDV->isEnabled());
}
