/*
 * Checks the conversion of numbers, dates and times to Brazilian text and back. Most tests walk a
 * table of inputs and expected texts, so a new rule is covered by adding a row. FormatFloat and
 * FormatDateTime follow a picture, while FloatToStr, DataTexto and HoraTexto use a fixed form.
 * LeDecimal and LeData read text back, and two loops check that what was written returns as the
 * same value. Input that cannot be read gives zero or a null date, without an exception.
 */
#include "devices/base/Formatacao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct CasoFormato {
    // The section is chosen after rounding: under "0.00;(0.00);'zero'" the value 0.001 becomes
    // 0,00 and so takes the third one. An empty negative section falls back to the first with a
    // minus in front, as -3 gives -3,00.
    const char *formato;
    // Halves round away from zero, so -2.345 gives -2,35. The rounding follows the decimal digits
    // as written: 1.005 is stored slightly below that value and still gives 1,01. A negative that
    // rounds to zero loses its sign, as -0.004 gives 0,00.
    double valor;
    const char *esperado;
};

// Compared as std::string so a failure prints both texts.
std::string Texto(const QString &s) { return s.toStdString(); }

// A 0 forces a digit and a # shows it only when needed, so 0.5 is ,50 under ##.00 and 0,50 under
// #0.00. Digits beyond the picture are kept at the left: 123 under 0-0 fills from the right and
// gives 12-3. The minus goes before the whole text, ahead of any literal, hence -R$ 5,00 and
// -+5,00.
const CasoFormato kPictures[] = {
    // money
    {"##,##0.00", 0, "0,00"},
    {"##,##0.00", 100, "100,00"},
    {"##,##0.00", 1000, "1.000,00"},
    {"##,##0.00", 999.999, "1.000,00"},
    {"##,##0.00", 1234567.891, "1.234.567,89"},
    {"##,##0.00", -1234.5, "-1.234,50"},
    {"##,##0.00", 0.005, "0,01"},
    {"##,##0.00", -0.004, "0,00"},
    {"##,##0.00", 1e15, "1.000.000.000.000.000,00"},
    {"###,##0.00", 12345.678, "12.345,68"},
    {"##0.00", 2.345, "2,35"},
    {"##0.00", 0.125, "0,13"},
    {"##0.00", 1.005, "1,01"},
    {"##0.00", -2.345, "-2,35"},
    {"##0.00", 1234.5, "1234,50"},
    {"##0.00", 19.99 * 10 / 100, "2,00"},
    {"#0.00", 0.5, "0,50"},
    {"##.00", 0.5, ",50"},
    {"##.00", 0, ",00"},
    {"##.00", 12, "12,00"},
    // quantities
    {"#0.000", 1.2345, "1,235"},
    {"#0.000", 0, "0,000"},
    {"0.000", 0.5, "0,500"},
    {"##0.000", 12.3456, "12,346"},
    {"##0.000", 1.0 / 3, "0,333"},
    // literal text and signs
    {"+##.00", 5, "+5,00"},
    {"+##.00", 0.5, "+,50"},
    {"+##.00", -5, "-+5,00"},
    {"-##.00", 2.5, "-2,50"},
    {"R$ ##0.00", 19.99, "R$ 19,99"},
    {"R$ ##0.00", -5, "-R$ 5,00"},
    {"R$ ##0.00", -0.001, "R$ 0,00"},
    {"R$ ##,##0.00", 1234.5, "R$ 1.234,50"},
    {"R$ ##,##0.00", -1234567.5, "-R$ 1.234.567,50"},
    {"0.00' un.'", 1.5, "1,50 un."},
    {"\"#\"0", 5, "#5"},
    {"0-0", 123, "12-3"},
    // whole numbers with zero fill
    {"000", 5, "005"},
    {"000", 1234, "1234"},
    {"000", 2.5, "003"},
    {"0000", 23, "0023"},
    {"00", 7, "07"},
    {"0", 1e20, "100000000000000000000"},
    {"#", 0, ""},
    // optional decimals
    {"0.##", 1.5, "1,5"},
    {"0.##", 1, "1"},
    {"0.0#", 1.25, "1,25"},
    {"0.0#", 1.2, "1,2"},
    // sections: positive;negative;zero
    {"0.00;(0.00)", 5, "5,00"},
    {"0.00;(0.00)", -5, "(5,00)"},
    {"0.00;(0.00);'zero'", 0.001, "zero"},
    {"0.00;(0.00);'zero'", -0.001, "zero"},
    {"0.00;;'zero'", -3, "-3,00"},
    {"'a;b' 0", 1, "a;b 1"},
    // empty picture: general format
    {"", 10.5, "10,5"},
    {"", -2, "-2"},
};

TEST(FormatFloat, Pictures)
{
    for (const CasoFormato &c : kPictures) {
        EXPECT_EQ(Texto(FormatFloat(QString::fromUtf8(c.formato), c.valor)), c.esperado)
            << "\"" << c.formato << "\" com " << c.valor;
    }
}

TEST(FormatFloat, ValoresNaoFinitos)
{
    // The picture is ignored for these values; only the sign of infinity is kept.
    EXPECT_EQ(Texto(FormatFloat("##0.00", std::numeric_limits<double>::quiet_NaN())), "NAN");
    EXPECT_EQ(Texto(FormatFloat("##0.00", std::numeric_limits<double>::infinity())), "INF");
    EXPECT_EQ(Texto(FormatFloat("##0.00", -std::numeric_limits<double>::infinity())), "-INF");
}

// What FormatFloat shows, LeDecimal reads back to the same double, for every cent
// up to a million (thousands points included) and both signs.
TEST(FormatFloat, VoltaPorLeDecimal)
{
    // Goes from -1.000,00 to 999.990,01 in steps of 99,73. As 9973 shares no factor with 100, the
    // values run through all the endings from 00 to 99.
    for (long long c = -100000; c <= 100000000; c += 9973) {
        const double valor = static_cast<double>(c) / 100;
        const QString texto = FormatFloat("R$ ##,##0.00", valor);
        bool ok = false;
        // Exact equality is right here: dividing whole cents by 100 gives the double nearest to
        // the text, the same one that correct reading gives.
        ASSERT_EQ(LeDecimal(texto, &ok), valor) << texto.toStdString();
        ASSERT_TRUE(ok);
    }
}

TEST(FloatToStr, TextoMaisCurto)
{
    // At most 15 significant digits are kept, which turns 0.1 + 0.2 into 0,3. The exponent form
    // starts at 1E15 and, for small values, below 0,00001. Negative zero is written without its
    // sign.
    const struct {
        double valor;
        const char *esperado;
    } casos[] = {
        {10.5, "10,5"},
        {2, "2"},
        {0.1, "0,1"},
        {0.1 + 0.2, "0,3"},
        {-1.25, "-1,25"},
        {0, "0"},
        {-0.0, "0"},
        {0.0001, "0,0001"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {1.0 / 3, "0,333333333333333"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Texto(FloatToStr(c.valor)), c.esperado) << c.valor;
}

TEST(LeDecimal, TextosValidos)
{
    // A comma settles what the points mean: in 1.234,56 they separate thousands. Without a comma,
    // one point is decimal and several are thousands, so 1.5 is 1.5 but 1.234.567 is a whole
    // number. The sign may stand on either side of R$.
    const struct {
        const char *texto;
        double esperado;
    } casos[] = {
        {"1.234,56", 1234.56},
        {"1234,56", 1234.56},
        {"0,1", 0.1},
        {",5", 0.5},
        {"5,", 5},
        {"1.5", 1.5},
        {"1.000", 1},  // a single point is the decimal point
        {"1.234.567", 1234567},
        {"1.234.567,8", 1234567.8},
        {"  R$ 10,50  ", 10.5},
        {"R$10", 10},
        {"-3,2", -3.2},
        {"+7", 7},
        {"-R$ 5,00", -5},
        {"R$ -5,00", -5},
        {"- 5", -5},
        {"-0", 0},
        {"007", 7},
    };
    for (const auto &c : casos) {
        // Starts false, so the check below fails if LeDecimal leaves it alone.
        bool ok = false;
        EXPECT_EQ(LeDecimal(QString::fromUtf8(c.texto), &ok), c.esperado) << c.texto;
        EXPECT_TRUE(ok) << c.texto;
    }
    // The table cannot see this, because -0.0 and 0.0 compare equal; only the sign bit shows the
    // difference.
    EXPECT_FALSE(std::signbit(LeDecimal("-0")));
}

TEST(LeDecimal, TextosInvalidosDaoZero)
{
    // Only plain ASCII digits count, without exponents, inner spaces or a second sign. The last
    // text is a 1 with a very long run of zeros, too large for a double, and is refused instead of
    // becoming infinity.
    const char *casos[] = {"", "   ", "abc", "R$", "-", "+", ",", ".", "1,2,3", "1,234.5", "12a",
                           "1 234,56", "1e5", "--5", "+-5", "5-", "R$ R$ 5", "١٢", "1" "0000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000"
                           "0000000000000000000000000000000000000000000000000000000000000000000000000000000"};
    for (const char *texto : casos) {
        // Starts true, to prove that a failed reading clears it. As the value returned is also a
        // valid zero, this flag is the only way to tell them apart.
        bool ok = true;
        EXPECT_EQ(LeDecimal(QString::fromUtf8(texto), &ok), 0.0) << texto;
        EXPECT_FALSE(ok) << texto;
    }
    EXPECT_EQ(LeDecimal("xyz"), 0.0); // without ok pointer
}

TEST(FormatDateTime, Tokens)
{
    // Day, month, hour, minute, second and milliseconds all differ, so a token that takes the
    // wrong part shows up in the text.
    const QDateTime momento(QDate(2021, 3, 7), QTime(9, 5, 4, 42));
    // mm means minutes only when the token before it is the hour; a literal in between does not
    // matter, so h'h'mm gives 9h05. After ss it is the month again, hence 09:04:03 for hh:ss:mm.
    const struct {
        const char *formato;
        const char *esperado;
    } casos[] = {
        {"dd/mm/yyyy", "07/03/2021"},
        {"d/m/yy", "7/3/21"},
        {"dd/m/yyyy - hh:mm:ss", "07/3/2021 - 09:05:04"},
        {"hh:nn:ss", "09:05:04"},
        {"h:n:s", "9:5:4"},
        {"hh:mm", "09:05"},          // mm after hh: minutes
        {"h'h'mm", "9h05"},          // literal text between is allowed
        {"hh:ss:mm", "09:04:03"},    // after ss, mm is the month again
        {"mm/dd hh:mm", "03/07 09:05"},
        {"yyyymmdd", "20210307"},
        {"yyyy-mm-dd\"T\"hh:nn:ss.zzz", "2021-03-07T09:05:04.042"},
        {"z", "42"},
        {"DD/MM/YYYY HH:NN", "07/03/2021 09:05"},
        {"ddd, d 'de' mmmm", "dom, 7 de março"},
        {"dddd mmm", "domingo mar"},
        {"\"Data:\" dd/mm/yyyy!", "Data: 07/03/2021!"},
        {"Dia", "7ia"},               // unquoted letters are tokens in either case
    };
    for (const auto &c : casos)
        EXPECT_EQ(Texto(FormatDateTime(QString::fromUtf8(c.formato), momento)), c.esperado) << c.formato;
    // An invalid moment gives an empty text, not the picture with zeros.
    EXPECT_EQ(Texto(FormatDateTime("dd/mm/yyyy", QDateTime())), "");
}

TEST(DataHora, TextosELeitura)
{
    EXPECT_EQ(Texto(DataTexto(QDate(2024, 12, 31))), "31/12/2024");
    EXPECT_EQ(Texto(DataTexto(QDate(5, 1, 2))), "02/01/0005");
    EXPECT_EQ(Texto(DataTexto(QDate())), "");
    EXPECT_EQ(Texto(HoraTexto(QTime(23, 59, 7))), "23:59:07");
    // Midnight is a valid time and is written out, while the null time in the next check gives an
    // empty text.
    EXPECT_EQ(Texto(HoraTexto(QTime(0, 0))), "00:00:00");
    EXPECT_EQ(Texto(HoraTexto(QTime())), "");

    EXPECT_EQ(LeData("31/12/2024"), QDate(2024, 12, 31));
    // The day comes first, and one digit is enough for day and month: 1/2/2021 is the first of
    // February. Spaces around the text are accepted.
    EXPECT_EQ(LeData(" 1/2/2021 "), QDate(2021, 2, 1));
    EXPECT_EQ(LeData("29/02/2024"), QDate(2024, 2, 29));
    // Days that do not exist, two-digit years, another order and a trailing time all give a null
    // date; nothing is adjusted to a nearby day.
    for (const char *invalida : {"", "29/02/2023", "32/01/2024", "01/13/2024", "00/01/2024", "2024-12-31",
                                 "31/12/24", "31/12/2024 10:00", "aa/bb/cccc"})
        EXPECT_TRUE(LeData(invalida).isNull()) << invalida;

    // What DataTexto writes LeData reads back.
    for (QDate d(2023, 1, 1); d.year() == 2023; d = d.addDays(1))
        ASSERT_EQ(LeData(DataTexto(d)), d);
}

} // namespace
