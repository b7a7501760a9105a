// The customer row the receipt prints, read from the demo shop.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/printing/ImpressaoVenda.h"

#include <gtest/gtest.h>

namespace {

class ClienteImpressaoTest : public TTesteBanco
{
protected:
    // Set in the constructor because gtest builds the fixture before it calls SetUp.
    ClienteImpressaoTest() { m_demo = true; }
};

TEST_F(ClienteImpressaoTest, LeOClienteDaVendaQuandoExiste)
{
    // The blanks around the street show that reading trims them; the accented city shows that
    // non-ASCII text comes back intact.
    ExecutaSQL(QStringLiteral("UPDATE CLIENTE SET RUA = ' RUA VERGUEIRO ', CIDADE = 'SÃO PAULO' "
                              "WHERE COD_CLI = '001'"));
    const TClienteImpressao consumidor = LeClienteImpressao(QStringLiteral("001"));
    EXPECT_TRUE(consumidor.Existe);
    EXPECT_EQ(consumidor.NOME_RAZAO.toStdString(), "CONSUMIDOR");
    EXPECT_EQ(consumidor.RUA.toStdString(), "RUA VERGUEIRO");
    EXPECT_EQ(consumidor.CIDADE.toStdString(), "SÃO PAULO");
    // An unknown code and a null one are both reported through Existe, without an exception.
    EXPECT_FALSE(LeClienteImpressao(QStringLiteral("999999")).Existe);
    EXPECT_FALSE(LeClienteImpressao(QString()).Existe);
}

} // namespace
