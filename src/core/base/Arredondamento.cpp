#include "core/base/Arredondamento.h"

#include "devices/base/DecimalCurto.h"

#include <algorithm>
#include <cmath>

namespace {

using Inteiro = __int128;

Inteiro Potencia10(int expoente)
{
    Inteiro r = 1;
    while (expoente-- > 0)
        r *= 10;
    return r;
}

constexpr int kCasasW = 9;             // w is rounded to 9 decimal places
constexpr Inteiro kEscalaW = 1000000000; // 10^9

} // namespace

double ArredondaABNT(double valor, int casas)
{
    if (!std::isfinite(valor))
        return valor;
    casas = std::clamp(casas, 0, 15);

    const TDecimalCurto d = DecimalCurto(valor);
    if (d.digitos.empty())
        return 0.0;

    // E = decimal places of v. With no more places than asked the value is already
    // rounded (this also covers every value too large to have places to drop).
    const int E = d.expoente < 0 ? -d.expoente : 0;
    if (E <= casas)
        return d.valor;

    // v = A / 10^E exactly; A has at most 15 digits.
    Inteiro A = 0;
    for (char c : d.digitos)
        A = A * 10 + (c - '0');

    // v/10 = I + f, so f x 10 = v - 10 I = (A mod 10^(E+1)) / 10^E.
    Inteiro I = 0;
    Inteiro resto = A;
    if (E + 1 <= 30) {
        const Inteiro dezE1 = Potencia10(E + 1);
        I = A / dezE1;
        resto = A % dezE1;
    }

    // W = w x 10^9 = resto x 10^(casas + 9 - E), rounded half away from zero to an integer:
    // that is w rounded to 9 decimal places.
    Inteiro W = 0;
    const int deslocamento = casas + kCasasW - E;
    if (deslocamento >= 0) {
        W = resto * Potencia10(deslocamento);
    } else if (-deslocamento <= 30) {
        const Inteiro divisor = Potencia10(-deslocamento);
        W = (resto + divisor / 2) / divisor;
    } // else: resto < 10^15 is far below half the divisor, W stays 0

    Inteiro n = W / kEscalaW;
    const Inteiro fracao = W % kEscalaW;          // fraction of w, in units of 10^-9
    const Inteiro r = fracao / (kEscalaW / 100);   // its first two digits
    // The fraction of w x 10 is (fracao mod 10^8) x 10^-8; above 0.00001 means above 1000.
    const bool passaTolerancia = fracao % (kEscalaW / 10) > 1000;

    if (r > 50)
        ++n;
    else if (r == 50 && (n % 2 == 1 || passaTolerancia))
        ++n;

    const Inteiro p = Potencia10(casas);
    const Inteiro R = I * 10 * p + n;
    if (R == 0)
        return 0.0;
    // R < 10^15 (v had more than `casas` places within 15 digits) and p <= 10^15 are both
    // exact doubles, so the division yields the double nearest to R / p.
    const double resultado = static_cast<double>(R) / static_cast<double>(p);
    return d.negativo ? -resultado : resultado;
}
