// The till's product lookup on the demo shop: by barcode, by product code and by
// the code zero-filled to a barcode; active products with stock and group only.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/sale/ConsultaProduto.h"

#include <gtest/gtest.h>

// Readable QString values in failure messages.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

class ConsultaProdutoTest : public TTesteBanco
{
protected:
    ConsultaProdutoTest() { m_demo = true; }

    static void Produto(const QString &ean, const QString &codigo, const QString &grupo, int ativo)
    {
        ExecutaSQL("INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, UND_VENDA, "
                   "COD_GRUPO, ATIVO) VALUES (:ean, :cod, :desc, :cupom, 'KG', :grupo, :ativo)",
                   {{"ean", ean},
                    {"cod", codigo},
                    {"desc", "PRODUTO " + codigo},
                    {"cupom", "CUPOM " + codigo},
                    {"grupo", grupo},
                    {"ativo", ativo}});
    }
    static void Estoque(const QString &ean, double venda, double custo)
    {
        ExecutaSQL("INSERT INTO ESTOQUE (EAN13, QTDE, VAL_VENDA, VAL_CUSTO) VALUES (:ean, 10, "
                   ":venda, :custo)",
                   {{"ean", ean}, {"venda", venda}, {"custo", custo}});
    }
};

} // namespace

TEST_F(ConsultaProdutoTest, EncontraPorEanCodigoOuEanComZeros)
{
    Produto("0000000000007", "X7", "1", 1);
    Estoque("0000000000007", 2.5, 1.25);
    Produto("7890000000017", "INATIVO", "1", 0);
    Estoque("7890000000017", 1, 1);
    Produto("7890000000024", "SEMESTOQ", "1", 1);
    Produto("7890000000031", "SEMGRUPO", "999", 1);
    Estoque("7890000000031", 1, 1);
    Produto("7890000000048", "98765", "1", 1);
    Estoque("7890000000048", 3, 2);

    struct
    {
        const char *codigo;
        const char *ean; // nullptr: not found
    } const casos[] = {
        {"001", "7898024005926"},
        {"7898024005926", "7898024005926"},
        {"7", "0000000000007"},
        {"0000000000007", "0000000000007"},
        {"98765", "7890000000048"},
        {"7890000000017", nullptr}, // inactive
        {"7890000000024", nullptr}, // no stock row
        {"7890000000031", nullptr}, // group that does not exist
        {"9", nullptr},
        {"01", nullptr},            // "001" is another text
        {"78980240059260", nullptr}, // longer than any barcode
        {"12345678901", nullptr},    // longer than any product code
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const std::optional<TProdutoPDV> p = BuscaProdutoPDV(caso.codigo);
        if (!caso.ean) {
            EXPECT_FALSE(p.has_value());
            continue;
        }
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->EAN13.toStdString(), caso.ean);
    }

    const std::optional<TProdutoPDV> arroz = BuscaProdutoPDV("001");
    ASSERT_TRUE(arroz);
    EXPECT_EQ(arroz->COD_PROD, "001");
    EXPECT_EQ(arroz->DESC_PROD, "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG");
    EXPECT_EQ(arroz->DESC_CUPOM, "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG");
    EXPECT_EQ(arroz->UND_VENDA, "UN");
    EXPECT_DOUBLE_EQ(arroz->VAL_VENDA, 6.49);
    EXPECT_DOUBLE_EQ(arroz->VAL_CUSTO, 3.93);

    const std::optional<TProdutoPDV> x7 = BuscaProdutoPDV("7");
    ASSERT_TRUE(x7);
    EXPECT_EQ(x7->COD_PROD, "X7");
    EXPECT_EQ(x7->DESC_PROD, "PRODUTO X7");
    EXPECT_EQ(x7->DESC_CUPOM, "CUPOM X7");
    EXPECT_EQ(x7->UND_VENDA, "KG");
    EXPECT_DOUBLE_EQ(x7->VAL_VENDA, 2.5);
    EXPECT_DOUBLE_EQ(x7->VAL_CUSTO, 1.25);
}

TEST_F(ConsultaProdutoTest, VeOQueMudouDepoisDaBuscaAnterior)
{
    ASSERT_DOUBLE_EQ(BuscaProdutoPDV("001")->VAL_VENDA, 6.49);
    ASSERT_FALSE(BuscaProdutoPDV("7"));

    // Committed on the main connection and on the second one.
    ExecutaSQL("UPDATE ESTOQUE SET VAL_VENDA = 7.25 WHERE EAN13 = '7898024005926'");
    EXPECT_DOUBLE_EQ(BuscaProdutoPDV("001")->VAL_VENDA, 7.25);
    ExecutaSQL(conexao->ConexaoZEOS(),
               "UPDATE ESTOQUE SET VAL_VENDA = 8.5, VAL_CUSTO = NULL WHERE EAN13 = '7898024005926'");
    ASSERT_TRUE(BuscaProdutoPDV("001"));
    EXPECT_DOUBLE_EQ(BuscaProdutoPDV("001")->VAL_VENDA, 8.5);
    EXPECT_EQ(BuscaProdutoPDV("001")->VAL_CUSTO, 0);

    Produto("0000000000007", "X7", "1", 1);
    Estoque("0000000000007", 2.5, 1.25);
    EXPECT_TRUE(BuscaProdutoPDV("7"));
    ExecutaSQL("UPDATE PRODUTO SET ATIVO = 0 WHERE COD_PROD = '001'");
    EXPECT_FALSE(BuscaProdutoPDV("001"));
}

TEST_F(ConsultaProdutoTest, SegueAConexaoReaberta)
{
    ASSERT_TRUE(BuscaProdutoPDV("001"));
    conexao->Desconecta();
    EXPECT_TRUE(BuscaProdutoPDV("001")); // the main connection opens itself again
    EXPECT_TRUE(conexao->Conectado());
    conexao->Conecta();
    EXPECT_TRUE(BuscaProdutoPDV("7898024005926"));
}

TEST_F(ConsultaProdutoTest, ErroDoBancoViraEErroBanco)
{
    ExecutaSQL("ALTER TABLE ESTOQUE DROP VAL_CUSTO");
    try {
        BuscaProdutoPDV("001");
        ADD_FAILURE() << "no error";
    } catch (const EErroBanco &e) {
        EXPECT_TRUE(e.Mensagem().contains("VAL_CUSTO")) << e.Mensagem().toStdString();
    }
    // The failed statement is not kept: the next lookup prepares again.
    ExecutaSQL("ALTER TABLE ESTOQUE ADD VAL_CUSTO DOUBLE PRECISION");
    EXPECT_TRUE(BuscaProdutoPDV("001"));
}

TEST_F(ConsultaProdutoTest, PlanoUsaOsIndices)
{
    // One index scan of PRODUTO per comparison, the group and the stock by index
    // (their order depends on the statistics), no table read in full.
    const QString plano = PlanoProdutoPDV();
    SCOPED_TRACE(plano.toStdString());
    EXPECT_TRUE(plano.startsWith("PLAN JOIN (P INDEX (IDX_PRODUTO_EAN13, IDX_PRODUTO_COD_PROD, "
                                 "IDX_PRODUTO_EAN13), "));
    EXPECT_TRUE(plano.contains("G INDEX (IDX_GRUPO_COD_GRUPO)"));
    EXPECT_TRUE(plano.contains("E INDEX (IDX_ESTOQUE_EAN13)"));
    EXPECT_FALSE(plano.contains("NATURAL"));
}
