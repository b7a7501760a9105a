// The scale-label settings as the till reads them from its settings file.
#include "BancoTeste.h"
#include "core/data/Tdm.h"
#include "core/sale/EntradaItem.h"

#include <gtest/gtest.h>

namespace {

class ConfigEtiquetaTest : public TTesteBanco
{
};

} // namespace

TEST_F(ConfigEtiquetaTest, LeASecaoCodigoBalanca)
{
    Tdm modulo{Tdm::SemCarregar{}};
    // Read before anything is written, so these are the values used when the section has no
    // entries.
    const TConfigEtiqueta padrao = TConfigEtiqueta::DaConfiguracao();
    EXPECT_FALSE(padrao.Ativa);
    EXPECT_EQ(padrao.Tamanho, 13);
    EXPECT_EQ(padrao.Prefixo, 2);
    EXPECT_TRUE(padrao.Padrao.isEmpty());
    EXPECT_EQ(padrao.Tipo, 0);

    // Each value written differs from its default, 14 against 13 or 9 against 2 for example, so a
    // key that is ignored or mixed up with another makes a check below fail.
    modulo.Grava(Chaves::CodigoBalanca::ATIVA_LEITURA_CODIGO_BALANCA, true);
    modulo.Grava(Chaves::CodigoBalanca::TAMANHO_CODIGO, 14);
    modulo.Grava(Chaves::CodigoBalanca::PREFIXO, 9);
    modulo.Grava(Chaves::CodigoBalanca::PADRAO_CODIGO, QStringLiteral("9CCCCCPPPPPPD"));
    modulo.Grava(Chaves::CodigoBalanca::TIPO_CODIGO, 1);
    // The settings are read again after the writes, since `padrao` is a separate value taken
    // earlier.
    const TConfigEtiqueta lida = TConfigEtiqueta::DaConfiguracao();
    EXPECT_TRUE(lida.Ativa);
    EXPECT_EQ(lida.Tamanho, 14);
    EXPECT_EQ(lida.Prefixo, 9);
    EXPECT_EQ(lida.Padrao.toStdString(), "9CCCCCPPPPPPD");
    EXPECT_EQ(lida.Tipo, 1);
}
