#include "core/base/Arredondamento.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct CasoABNT {
    double valor;
    int casas;
    double esperado;
    const char *motivo;
};

// Expected values worked out from the rule: w = frac(v/10) x 10 x 10^casas (9 places),
// n = int(w), r = first two digits of frac(w); r > 50 up, r = 50 up when n is odd or
// when what follows the 50 is above the tolerance, else n stays.
const CasoABNT kCasos[] = {
    {0.0, 2, 0.0, "zero"},
    {0.005, 2, 0.0, "w = 0.5, n = 0 even, nothing after the 5: stays (not 0.01)"},
    {0.015, 2, 0.02, "w = 1.5, n = 1 odd: up"},
    {0.5, 2, 0.5, "already has 2 decimals"},
    {0.5, 0, 0.0, "w = 0.5, n = 0 even: stays"},
    {1.5, 0, 2.0, "w = 1.5, n = 1 odd: up"},
    {12.5, 0, 12.0, "w = 2.5, n = 2 even: stays"},
    {2.345, 2, 2.34, "w = 234.5, n = 234 even: stays"},
    {2.355, 2, 2.36, "w = 235.5, n = 235 odd: up"},
    {2.3451, 2, 2.35, "w = 234.51, r = 51: up"},
    {2.34449, 2, 2.34, "w = 234.449, r = 44: stays"},
    {2.345011, 2, 2.35, "w = 234.5011, r = 50, fraction of w x 10 = 0.011 > 0.00001: up"},
    {2.34500001, 2, 2.34, "w = 234.500001, fraction of w x 10 = 0.00001, not above: stays"},
    {2.345000011, 2, 2.35, "w = 234.5000011, fraction of w x 10 = 0.000011: up"},
    {2.3450000000004, 2, 2.34, "w rounded to 9 places is 234.5: stays"},
    {2.3549999999996, 2, 2.36, "w rounded to 9 places is 235.5, n odd: up"},
    {1.005, 2, 1.0, "stored as 1.00499999..., read as 1.005: w = 100.5, n even: stays"},
    {1.015, 2, 1.02, "stored as 1.01499999..., read as 1.015: w = 101.5, n odd: up"},
    {1234.565, 2, 1234.56, "I = 123, w = 456.5, n even: stays"},
    {1234.575, 2, 1234.58, "I = 123, w = 457.5, n odd: up"},
    {19.99 * 10 / 100, 2, 2.0, "1.999: w = 199.9, r = 90: up; 10% off 19.99"},
    {9.995, 2, 10.0, "w = 999.5, n odd: 1000 carries into the units"},
    {19.995, 2, 20.0, "I = 1, w = 999.5 -> 1000: 10 + 10.00"},
    {99999.995, 2, 100000.0, "I = 9999, w = 999.5, n odd: up to 100000.00"},
    {65541.555, 2, 65541.56, "stored 7e-12 below, read as 65541.555: w = 155.5, n odd: up"},
    {123456789.125, 2, 123456789.12, "w = 912.5, n even: stays"},
    {17.99, 2, 17.99, "exact value stays"},
    {0.1 + 0.2, 2, 0.3, "0.30000000000000004 is read as 0.3"},
    {3 * 0.7, 1, 2.1, "2.0999999999999996 is read as 2.1"},
    {1.2345, 3, 1.234, "scale quantity: w = 1234.5, n even: stays"},
    {1.2355, 3, 1.236, "w = 1235.5, n odd: up"},
    {0.0125, 3, 0.012, "w = 12.5, n even: stays"},
    {0.0135, 3, 0.014, "w = 13.5, n odd: up"},
    {1.0 / 3, 3, 0.333, "w = 3333.33..., r = 33: stays"},
    {2.0 / 3, 2, 0.67, "w = 666.66..., r = 66: up"},
    {1e-20, 2, 0.0, "tiny value"},
    {1e20, 2, 1e20, "huge value has no decimals to drop"},
    {-2.345, 2, -2.34, "sign put back after rounding the absolute value"},
    {-2.355, 2, -2.36, "negative, n odd"},
    {-2.3451, 2, -2.35, "negative, r > 50"},
    {-1234.565, 2, -1234.56, "negative, n even"},
    {-19.99 * 10 / 100, 2, -2.0, "negative 1.999"},
    {-0.0125, 3, -0.012, "negative, 3 decimals"},
};

TEST(ArredondaABNT, SegueARegraDaNorma)
{
    for (const CasoABNT &c : kCasos) {
        // EXPECT_EQ on doubles: the result must be exactly the double nearest to the decimal.
        EXPECT_EQ(ArredondaABNT(c.valor, c.casas), c.esperado)
            << "valor " << c.valor << ", casas " << c.casas << ": " << c.motivo;
    }
}

TEST(ArredondaABNT, ZeroNegativoNaoLevaSinal)
{
    EXPECT_FALSE(std::signbit(ArredondaABNT(-0.005)));
    EXPECT_FALSE(std::signbit(ArredondaABNT(-0.0)));
}

// Every cent value is already rounded and must come back as the very same double.
TEST(ArredondaABNT, CentavosFicamIguais)
{
    for (long long c = -1000000; c <= 10000000; c += 97) {
        const double valor = static_cast<double>(c) / 100;
        ASSERT_EQ(ArredondaABNT(valor), valor) << c << " centavos";
    }
}

// Every x.xx5 value is an exact half: it goes to the even cent (n even stays, n odd up).
TEST(ArredondaABNT, MeioCentavoVaiParaOPar)
{
    for (long long c = 0; c <= 2000000; c += 31) {
        const double valor = static_cast<double>(c * 10 + 5) / 1000;
        const long long par = c % 2 == 0 ? c : c + 1;
        ASSERT_EQ(ArredondaABNT(valor), static_cast<double>(par) / 100) << valor;
        ASSERT_EQ(ArredondaABNT(-valor), -static_cast<double>(par) / 100) << -valor;
    }
}

// The same for scale quantities: x.xxx5 with 3 decimals.
TEST(ArredondaABNT, MeioGramaVaiParaOPar)
{
    for (long long g = 0; g <= 200000; g += 7) {
        const double valor = static_cast<double>(g * 10 + 5) / 10000;
        const long long par = g % 2 == 0 ? g : g + 1;
        ASSERT_EQ(ArredondaABNT(valor, 3), static_cast<double>(par) / 1000) << valor;
    }
}

} // namespace
