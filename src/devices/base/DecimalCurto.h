#pragma once
// A double seen as the decimal number the till shows for it: at most 15
// significant digits, the precision every money and quantity text of the
// program is written with. Rounding and formatting work on this decimal, so
// binary noise such as 2.345 being stored as 2.34499999... never reaches them.
#include <cstdint>
#include <string>

struct TDecimalCurto {
    bool negativo = false;   // sign of the original value (also for -0.0)
    std::string digitos;     // significant digits, no leading or trailing zeros; empty for zero
    int expoente = 0;        // the value is digitos (read as an integer) x 10^expoente
    double valor = 0.0;      // the nearest double to the decimal (sign included)
};

// Not for NaN or infinities: the caller deals with those first.
TDecimalCurto DecimalCurto(double valor);
