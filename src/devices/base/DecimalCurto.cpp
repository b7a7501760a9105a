#include "devices/base/DecimalCurto.h"

#include <charconv>
#include <system_error>

TDecimalCurto DecimalCurto(double valor)
{
    // "d.ddddddddddddddde±x": the value rounded to 15 significant digits, independent of
    // the process locale (Qt sets LC_NUMERIC from the environment, so no printf here).
    char texto[40];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific, 14).ptr;

    TDecimalCurto d;
    const char *p = texto;
    if (*p == '-') {
        d.negativo = true;
        ++p;
    }
    std::string digitos;
    for (; p < fim && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digitos += *p;
    int expoente = 0;
    if (p < fim)
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), fim, expoente);

    // digitos now holds 15 digits and the value is digitos x 10^(expoente - 14).
    expoente -= static_cast<int>(digitos.size()) - 1;
    while (!digitos.empty() && digitos.back() == '0') {
        digitos.pop_back();
        ++expoente;
    }
    if (digitos.empty()) {
        d.expoente = 0;
        d.valor = 0.0;
        return d;
    }
    d.digitos = digitos;
    d.expoente = expoente;
    std::from_chars(texto, fim, d.valor);
    return d;
}
