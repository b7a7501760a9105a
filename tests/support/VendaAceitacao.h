#pragma once
// One sale and one cash day, done the same way through the core alone and
// through the real till window, so that both can be held to the same rows and
// the same printed bytes (tests/fixtures/aceitacao/).
//
// The sale, on the demo shop at a fixed clock: "001" (6,49), "2*002" (24,98) and
// "7898024006244" (27,90); line 2 cancelled; R$ 1,90 off line 3; R$ 20,00 on the
// credit card and R$ 20,00 in cash, R$ 7,51 of change.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace aceitacao {

inline const QDateTime kMomento(QDate(2026, 12, 15), QTime(10, 30, 0));
inline constexpr double kTotal = 32.49;
inline constexpr double kTroco = 7.51;

// The receipt printer writes ESC/POS (48 columns) into `porta`, and the receipt
// is offered after the sale; `modulo` reads the new settings.
inline void PreparaImpressora(Tdm &modulo, const QString &porta)
{
    ExecutaSQL(QStringLiteral("UPDATE CONFIG SET PORTA = :p, IMPRESSORA_ESCPOS = 1, "
                              "IMPRESSORA_ATIVA = 1, COLUNAS = 48, MODELO_IMPRESSORA = 1"),
               {{"p", porta}});
    modulo.LoadConfig();
    modulo.Grava(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO, true);
    modulo.Grava(Chaves::Impressao::SOLICITAR_IMPRESSAO_SEGUNDA_VIA, false);
    modulo.Grava(Chaves::Geral::POSSUI_APARELHO_SAT, false);
}

inline QByteArray LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reference bytes `nome` (tests/fixtures/aceitacao/). With
// PDV_GRAVA_REFERENCIA set, `bytes` become the reference instead (to be read
// and committed by a person), and the test fails so that nobody mistakes it for
// a check.
inline void ConfereComReferencia(const QString &nome, const QByteArray &bytes)
{
    const QString caminho = QStringLiteral(PDV_FIXTURES "/aceitacao/") + nome;
    if (qEnvironmentVariableIsSet("PDV_GRAVA_REFERENCIA")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        FAIL() << "referência gravada: " << caminho.toStdString();
    }
    const QByteArray referencia = LeArquivo(caminho);
    ASSERT_FALSE(referencia.isEmpty()) << caminho.toStdString();
    EXPECT_EQ(bytes, referencia) << nome.toStdString();
}

// The rows the stored sale left: the sale, its two active lines, its two
// payments; the cancelled line in its record.
inline void ConfereLinhasDaVenda(const QString &numero)
{
    TConsulta v(QStringLiteral("SELECT VAL_TOTAL, SUB_TOTAL, DESCONTO, DINHEIRO, OUTROS, COD_FUNC "
                               "FROM VENDA WHERE N_VENDA = :n"));
    v.Param(QStringLiteral("n"), numero).Executa();
    ASSERT_TRUE(v.Proximo());
    EXPECT_DOUBLE_EQ(v.Campo(0).toDouble(), kTotal);
    EXPECT_DOUBLE_EQ(v.Campo(1).toDouble(), kTotal);
    EXPECT_DOUBLE_EQ(v.Campo(2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(v.Campo(3).toDouble(), 20.00); // the amount tendered last
    EXPECT_DOUBLE_EQ(v.Campo(4).toDouble(), kTroco);
    EXPECT_EQ(v.Campo(5).toString(), QStringLiteral("002"));

    TConsulta i(
        QStringLiteral("SELECT ID_ITEM, COD_PROD, QTDE, TOTAL_PROD, DESCONTO FROM ITEM_VENDA "
                       "WHERE N_VENDA = :n ORDER BY ID_ITEM"));
    i.Param(QStringLiteral("n"), numero).Executa();
    ASSERT_TRUE(i.Proximo());
    EXPECT_EQ(i.Campo(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(i.Campo(3).toDouble(), 6.49);
    ASSERT_TRUE(i.Proximo());
    EXPECT_EQ(i.Campo(0).toInt(), 3);
    EXPECT_EQ(i.Campo(1).toString(), QStringLiteral("003"));
    EXPECT_DOUBLE_EQ(i.Campo(3).toDouble(), 26.00);
    EXPECT_DOUBLE_EQ(i.Campo(4).toDouble(), 1.90);
    EXPECT_FALSE(i.Proximo());

    TConsulta p(QStringLiteral("SELECT FORMA_PAGAMENTO, VALOR_PAGO FROM PAGAMENTO_VENDA "
                               "WHERE N_VENDA = :n ORDER BY FORMA_PAGAMENTO"));
    p.Param(QStringLiteral("n"), numero).Executa();
    ASSERT_TRUE(p.Proximo());
    EXPECT_EQ(p.Campo(0).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(p.Campo(1).toDouble(), 12.49);
    ASSERT_TRUE(p.Proximo());
    EXPECT_EQ(p.Campo(0).toString(), QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(p.Campo(1).toDouble(), 20.00);
    EXPECT_FALSE(p.Proximo());

    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM ITEM_CANCELADO WHERE N_VENDA = :n "
                                           "AND ID_ITEM = 2 AND COD_PROD = '002'"),
                            {{"n", numero}})
                  .toInt(),
              1);
}

} // namespace aceitacao
