// The schema on a real embedded database: the objects the program relies on.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/base/Relogio.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {
// Adds nothing to TTesteBanco; it gives these tests a suite name of their own.
class EsquemaTest : public TTesteBanco {};
}

TEST_F(EsquemaTest, TodasAsTabelasDoSistemaExistem)
{
    // Written in upper case because Firebird stores unquoted identifiers that way, and the
    // comparison with the system table is case-sensitive.
    const char *tabelas[] = {
        "VENDA", "ITEM_VENDA", "PAGAMENTO_VENDA", "ITEM_CANCELADO", "VENDA_CANCELADA", "PRE_VENDA",
        "ITEM_PRE_VENDA", "PARCELA", "PAGAMENTO_PARCELA", "NFC_E", "CAIXA", "FORMA_PAGAMENTO",
        "CREDENCIADORA_CARTAO", "CLIENTE", "PRODUTO", "ESTOQUE", "GRUPO", "USUARIO", "ACL", "LOG",
        "EMPRESA", "CONFIG", "SERVIDOR", "EMAIL", "SAT", "IBPT", "CFOP", "NCM", "CEST", "CSOSN",
        "CST_PIS", "CST_COFINS", "CST_ORIGEM", "LOG_VERSAO", "UNIDADE", "DEVOLUCAO"};
    for (const char *tabela : tabelas) {
        // RDB$RELATIONS has one row per table or view, so 1 means the object exists and 0 that it
        // is missing. The name is printed on failure, and the loop goes on to report the others.
        EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                               "RDB$RELATION_NAME = :t"),
                                {{"t", QString::fromLatin1(tabela)}})
                      .toInt(),
                  1)
            << tabela;
    }
}

TEST_F(EsquemaTest, SpCaixaGravaUmaLinhaComDataEHoraAtuais)
{
    // One second of slack, since the database may keep the time with less precision than Qt. The
    // comparison below takes off another: a test begun at 10:00:05 accepts a row from 10:00:03
    // onward.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    // The procedure gets no date or time from the caller; it must fill DATA_ENTRADA and
    // HORA_ENTRADA itself.
    ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(:valor, :nDoc, :tipoDoc, :resp, "
                              ":observ, :caixa, :tipo)"),
               {{"valor", 150.25},
                {"nDoc", "S/N"},
                {"tipoDoc", "ABERTURA"},
                {"resp", "ADMINISTRADOR"},
                {"observ", "TROCO INICIAL"},
                {"caixa", 1},
                {"tipo", "DINHEIRO"}});
    // Campo goes by position, so the order of this column list must match the indexes 0 to 9 used
    // below.
    TConsulta c(QStringLiteral(
        "SELECT ID, VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, "
        "NUMERO_CAIXA, TIPO_ENTRADA_SAIDA, DATA_ENTRADA, HORA_ENTRADA FROM CAIXA"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_GT(c.Campo(0).toInt(), 0);
    EXPECT_DOUBLE_EQ(c.Campo(1).toDouble(), 150.25);
    EXPECT_EQ(c.Campo(2).toString(), "S/N");
    EXPECT_EQ(c.Campo(3).toString(), "ABERTURA");
    EXPECT_EQ(c.Campo(4).toString(), "ADMINISTRADOR");
    EXPECT_EQ(c.Campo(5).toString(), "TROCO INICIAL");
    EXPECT_EQ(c.Campo(6).toInt(), 1);
    EXPECT_EQ(c.Campo(7).toString(), "DINHEIRO");
    // Date and time sit in separate columns and are joined here, so that they can be compared with
    // the clock as one moment.
    const QDateTime gravado(c.Campo(8).toDate(), c.Campo(9).toTime());
    EXPECT_GE(gravado, antes.addSecs(-1));
    EXPECT_LE(gravado, QDateTime::currentDateTime().addSecs(1));
    // No second row: one call to the procedure writes exactly one entry.
    EXPECT_FALSE(c.Proximo());

    // The cash chain's statement joins date and time into one timestamp.
    const QVariant dataHora = ConsultaValor(QStringLiteral(
        "SELECT CAST(DATA_ENTRADA||' - '||HORA_ENTRADA as timestamp) AS DATA_HORA FROM CAIXA"));
    // The date alone is compared; what matters is that the database accepts the joined text as a
    // timestamp.
    EXPECT_EQ(dataHora.toDateTime().date(), gravado.date());
}

TEST_F(EsquemaTest, ValoresPadraoQueOProgramaNaoEscreve)
{
    // ID and STATUS are left out on purpose, so the values read back come from the database
    // itself.
    ExecutaSQL(QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO) "
                              "VALUES ('1000126', 10, '01')"));
    ExecutaSQL(QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO) "
                              "VALUES ('1000126', 5, '03')"));
    TConsulta c(QStringLiteral("SELECT ID, STATUS FROM PAGAMENTO_VENDA ORDER BY ID"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    const int primeiro = c.Campo(0).toInt();
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(c.Campo(1).toString(), "F");
    ASSERT_TRUE(c.Proximo());
    // The second ID must be larger than the first, but not necessarily the next number. Reading by
    // ID therefore gives the payments in the order they were inserted.
    EXPECT_GT(c.Campo(0).toInt(), primeiro);

    // Unlike the payment and instalment inserts, this one supplies the ID; STATUS is the value
    // under test.
    ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA) VALUES (1, '1000126', "
                              "CURRENT_DATE)"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT STATUS FROM VENDA")).toString(), "F");
    // An instalment starts with status A, whereas sales and payments start with F. Its ID is again
    // filled in by the database.
    ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, ID_PARCELA, VALOR_PARCELA) VALUES "
                              "('1000126', 1, 50)"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT STATUS FROM PARCELA")).toString(), "A");
    EXPECT_GT(ConsultaValor(QStringLiteral("SELECT ID FROM PARCELA")).toInt(), 0);
}

TEST_F(EsquemaTest, GeradorDasVendasVoltaAZero)
{
    // Two calls move the generator well past zero; without them the final check could pass even if
    // the reset did nothing.
    ConsultaValor(QStringLiteral("SELECT gen_id(gen_venda_id, 1) AS id FROM rdb$database"));
    ConsultaValor(QStringLiteral("SELECT gen_id(gen_venda_id, 1) AS id FROM rdb$database"));
    // SET GENERATOR stores the current value, and gen_id adds its step before returning. After a
    // reset to 0 the next number is therefore 0 + 1 = 1.
    ExecutaSQL(QStringLiteral("SET GENERATOR gen_venda_id TO 0"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT gen_id(gen_venda_id, 1) AS id FROM rdb$database"))
                  .toInt(),
              1);
}

TEST_F(EsquemaTest, ReindexEVisaoDasVendas)
{
    // The procedure and the view are checked just for running. Selecting from the view makes
    // Firebird process its query, so a reference to a missing column would surface here.
    EXPECT_NO_THROW(ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE REINDEX")));
    EXPECT_NO_THROW(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM v_vendas_geral")));
}
