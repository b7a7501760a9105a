// Lookups that fill combo boxes (real widgets, offscreen).
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "ui/base/Janelas.h"

#include <QComboBox>
#include <QScreen>
#include <gtest/gtest.h>

namespace {
// Runs the combo box lookups on a test database and checks the item texts, the records kept as
// item data and the message raised when a query fails. Each test creates its own Tdm before it
// calls a loader, then changes tables or settings to force the case it needs. The last test covers
// window scaling driven by a stored setting.
class TdmComboTest : public TTesteBanco
{
protected:
    // GoogleTest constructs the fixture before SetUp, so the flag is already set by then.
    TdmComboTest() { m_demo = true; }
};
} // namespace

TEST_F(TdmComboTest, OperadorDoCaixa)
{
    Tdm modulo(Tdm::SemCarregar{});
    QComboBox combo;
    // A leftover entry shows that the loader clears the list even when there are no rows.
    combo.addItem(QStringLiteral("velho"));
    ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
    CarregarOperadorCaixa(&combo);
    EXPECT_EQ(combo.count(), 0);

    ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(10, 'S/N', 'ABERTURA', 'MARIA', '', 1, "
                              "'DINHEIRO')"));
    ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(5, 'S/N', 'SANGRIA', 'MARIA', '', 1, "
                              "'DINHEIRO')"));
    CarregarOperadorCaixa(&combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Todos"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("MARIA"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(TdmComboTest, FormasDePagamentoEUsuariosComSuasChaves)
{
    Tdm modulo(Tdm::SemCarregar{});
    QComboBox formas;
    CarregaFormaPagamento(&formas);
    ASSERT_EQ(formas.count(), 10);
    EXPECT_TRUE(formas.itemText(0).startsWith(QStringLiteral("01 - ")));
    const auto forma = formas.itemData(0).value<TFormaPagamento>();
    EXPECT_EQ(forma.IndiceSAT, QStringLiteral("01"));
    EXPECT_EQ(formas.itemText(0), forma.IndiceSAT + QStringLiteral(" - ") + forma.Descricao);
    EXPECT_FALSE(modulo.Cadeia(QStringLiteral("FormaPagamento")).Aberta());

    QComboBox usuarios;
    // Unlike the operator lookup, this one appends, so the loop below starts at 1 to skip an entry
    // without a TUsuario.
    usuarios.addItem(QStringLiteral("fica"));
    CarregarUsuario(&usuarios);
    ASSERT_GE(usuarios.count(), 3);
    EXPECT_EQ(usuarios.itemText(0), QStringLiteral("fica"));
    bool achouAdmin = false;
    for (int i = 1; i < usuarios.count(); ++i) {
        const auto u = usuarios.itemData(i).value<TUsuario>();
        EXPECT_EQ(u.Nome, usuarios.itemText(i));
        achouAdmin |= u.Codigo == QStringLiteral("001");
    }
    EXPECT_TRUE(achouAdmin);
}

TEST_F(TdmComboTest, ErroNaConsultaVaiParaACaixaSimples)
{
    Tdm modulo(Tdm::SemCarregar{});
    // The index goes first, because a column it still uses cannot be dropped.
    ExecutaSQL(QStringLiteral("DROP INDEX IDX_UNIDADE_SIGLA"));
    ExecutaSQL(QStringLiteral("ALTER TABLE UNIDADE DROP SIGLA"));
    EXPECT_TRUE(modulo.CarregaUnidadeMedida().isEmpty());
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(mensagens->Mensagens.first().Simples);
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("Erro ao carregar unidade: ")));
}

TEST_F(TdmComboTest, AjustaResolucaoEscalaAJanela)
{
    Tdm modulo(Tdm::SemCarregar{});
    QWidget janela;
    janela.resize(400, 200);
    QWidget filho(&janela);
    filho.setGeometry(10, 20, 100, 50);
    const int tela = janela.screen()->geometry().width();
    // Half the real width gives a factor of 2: 400 becomes 800, and the child at 10, 20 moves to
    // 20, 40.
    modulo.GravaInteger(QStringLiteral("GERAL"), QStringLiteral("RESOLUCAO_MONITOR"), tela / 2);
    AjustaResolucao(&janela);
    EXPECT_EQ(janela.width(), 800);
    EXPECT_EQ(filho.geometry(), QRect(20, 40, 200, 100));

    // Equal widths give a factor of 1, applied to the current size, so 800 stays.
    modulo.GravaInteger(QStringLiteral("GERAL"), QStringLiteral("RESOLUCAO_MONITOR"), tela);
    AjustaResolucao(&janela);
    EXPECT_EQ(janela.width(), 800);
}
