/*
 * Checks the text helpers that lay out receipt lines as plain strings: a dash rule, an item line
 * and a total line. The tests compare exact text and length, because the columns line up only
 * through blanks. Item lines with a 21-column description and padded total lines both come to 64
 * characters. Codes, prices and labels too long for their room make the line longer, while the
 * description alone is cut to its column.
 */
#include "core/data/Tdm.h"
#include "core/printing/FormatacaoLinhas.h"

#include <gtest/gtest.h>

TEST(InseriTraco, HifensComQuebrasOpcionais)
{
    EXPECT_EQ(InseriTraco(5, false, false), QStringLiteral("-----"));
    EXPECT_EQ(InseriTraco(3, true, false), QStringLiteral("\n---"));
    EXPECT_EQ(InseriTraco(3, false, true), QStringLiteral("---\n"));
    // A count of zero drops the dashes but keeps both line breaks.
    EXPECT_EQ(InseriTraco(0, true, true), QStringLiteral("\n\n"));
    EXPECT_EQ(InseriTraco(48, false, false).size(), 48);
}

TEST(FormataImpressaoItem, ExemploDeVinteEUmCaracteres)
{
    const QString linha = FormataImpressaoItem("1", "123", "ARROZ TIPO 1 5KG", "1,000", "UN",
                                                    "23,90", "23,90", 21);
    EXPECT_EQ(linha, QStringLiteral("1") + " " + QString(10, ' ') + "123" + " " +
                         "ARROZ TIPO 1 5KG" + QString(5, ' ') + " " + "  1,000" + " UN " +
                         "  23,90" + " " + "  23,90");
    // The widths add up as 1 + 1 for the item number and its blank, 13 + 1 for the code, 21 + 1
    // for the description, 7 for the quantity, 4 for the unit with its blanks, and 7 + 1 + 7 for
    // the two prices.
    EXPECT_EQ(linha.size(), 64);
}

TEST(FormataImpressaoItem, DescricaoCortadaOuCompletadaCodigoNuncaCortado)
{
    const struct
    {
        const char *descricao;
        const char *codigo;
        const char *esperadoDescricao;
    } casos[] = {
        {"ABCDEFGHIJKLMNOPQRSTU", "1", "ABCDEFGHIJKLMNOPQRSTU"},    // exactly 21: whole
        {"ABCDEFGHIJKLMNOPQRSTUV", "1", "ABCDEFGHIJKLMNOPQRSTU"},   // one more: last one lost
        {"", "1", "                     "},                        // empty: 21 blanks
    };
    for (const auto &c : casos) {
        const QString linha = FormataImpressaoItem("2", c.codigo, c.descricao, "1,000", "UN",
                                                        "1,00", "1,00", 21);
        // The description starts at index 16, after the one-digit item number and its blank (2),
        // the code (13) and one more blank.
        EXPECT_EQ(linha.mid(2 + 13 + 1, 21), QString::fromUtf8(c.esperadoDescricao)) << c.descricao;
        EXPECT_EQ(linha.size(), 64) << c.descricao;
    }
    // A code of 14 characters pushes the rest of the line one column right.
    const QString longo = FormataImpressaoItem("1", "78912345678901", "X", "1,000", "UN",
                                                    "1,00", "1,00", 21);
    EXPECT_TRUE(longo.startsWith(QStringLiteral("1 78912345678901 X")));
    EXPECT_EQ(longo.size(), 65);
    // Right-aligned values wider than their column are not cut either.
    EXPECT_TRUE(FormataImpressaoItem("1", "1", "X", "1,000", "UN", "12.345,67", "123.456,78", 3)
                    .endsWith(QStringLiteral("UN 12.345,67 123.456,78")));
}

TEST(FormataImpressaoTotalizadores, SessentaEQuatroColunas)
{
    const QString direita = FormataImpressaoTotalizadores("SubTotal", "17,00", taDireita);
    EXPECT_EQ(direita, QString(50, ' ') + "SubTotal 17,00");
    EXPECT_EQ(direita.size(), 64);
    const QString centro = FormataImpressaoTotalizadores("TOTAL", "17,00", taCentro);
    // With taCentro the fill goes between label and value: 5 + 54 + 5 = 64.
    EXPECT_EQ(centro, QStringLiteral("TOTAL") + QString(54, ' ') + "17,00");
    // Too long for the line: no blanks, nothing cut.
    const QString rotulo(70, 'X');
    EXPECT_EQ(FormataImpressaoTotalizadores(rotulo, "1,00", taDireita), rotulo + " 1,00");
    // With no room for fill, taCentro joins label and value directly, while taDireita above keeps
    // one blank between them.
    EXPECT_EQ(FormataImpressaoTotalizadores(rotulo, "1,00", taCentro), rotulo + "1,00");
    EXPECT_EQ(FormataImpressaoTotalizadores("TROCO", "2,00", taEsquerda),
              QStringLiteral("TROCO 2,00"));
}
