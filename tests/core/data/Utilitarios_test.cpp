/*
 * Checks the free helper functions declared with the data module, for text, colours, lists and
 * screen scaling, on fixed inputs that need no database.
 */
#include "devices/base/Erro.h"
#include "core/data/Tdm.h"

#include <gtest/gtest.h>

TEST(LimparString, DeixaSoOsDigitos)
{
    // Only separators and spaces are removed. Letters stay, as "a_b\c,d e" giving "abcde" shows.
    const struct { const char *entrada; const char *saida; } casos[] = {
        {"12.345.678/0001-95", "12345678000195"},
        {"(11) 98765-4321", "11987654321"},
        {"123.456.789-09", "12345678909"},
        {"01310-100", "01310100"},
        {"a_b\\c,d e", "abcde"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(LimparString(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

TEST(HexToTColor, VermelhoVerdeAzul)
{
    // Red is the lowest byte of the result and blue the highest, the reverse of the text: "0000FF"
    // gives 255 * 65536 = 16711680.
    EXPECT_EQ(HexToTColor(QStringLiteral("FF0000")), 255);
    EXPECT_EQ(HexToTColor(QStringLiteral("00FF00")), 65280);
    EXPECT_EQ(HexToTColor(QStringLiteral("0000FF")), 16711680);
    EXPECT_EQ(HexToTColor(QStringLiteral("ffffff")), 16777215);
    EXPECT_THROW(HexToTColor(QStringLiteral("GG0000")), EErro);
    // Six digits are required; the three-digit short form is refused and not expanded.
    EXPECT_THROW(HexToTColor(QStringLiteral("FFF")), EErro);
}

TEST(UtilitariosTexto, ContagemListasEPertinencia)
{
    EXPECT_EQ(ContaCaracter(QStringLiteral("1.234.567,89"), QLatin1Char('.')), 2);
    EXPECT_EQ(ContaCaracter(QString(), QLatin1Char('.')), 0);
    EXPECT_EQ(IntArrayToString({1, 22, 333}, QStringLiteral(", ")), QStringLiteral("1, 22, 333"));
    EXPECT_EQ(IntArrayToString({}, QStringLiteral(",")), QString());
    EXPECT_TRUE(ValueIn(3, {1, 2, 3}));
    EXPECT_FALSE(ValueIn(4, {1, 2, 3}));
}

TEST(FatorResolucao, EscalaSoQuandoDifere)
{
    EXPECT_DOUBLE_EQ(FatorResolucao(1024, 1024), 1.0);
    // A first width of zero or less gives 1.0, so the division never meets a zero and the scale
    // never turns negative.
    EXPECT_DOUBLE_EQ(FatorResolucao(0, 1920), 1.0);
    EXPECT_DOUBLE_EQ(FatorResolucao(-5, 1920), 1.0);
    // The factor is the second width over the first: 1280 / 1024 = 1.25.
    EXPECT_DOUBLE_EQ(FatorResolucao(1024, 1280), 1.25);
    EXPECT_DOUBLE_EQ(FatorResolucao(1920, 1280), 1280.0 / 1920.0);
}
