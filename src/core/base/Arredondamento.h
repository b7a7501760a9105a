#pragma once
// ABNT NBR 5891 rounding, used for every money value of a sale (2 decimals)
// and for the quantity read from a scale label (3 decimals).

// Rounds `valor` to `casas` decimals (0 to 15; values outside are taken as the
// nearest end) and returns the double nearest to the rounded decimal, so that
// ArredondaABNT(1234.565) == 1234.56 holds bit for bit.
//
// The rule, on the absolute value v (the sign is put back at the end):
//  - split v/10 into the integer I and the fraction f; with p = 10^casas take
//    w = f x 10 x p rounded to 9 decimal places;
//  - n = integer part of w, r = first two digits of the fraction of w;
//  - r > 50 rounds up; r = 50 rounds up when n is odd, and when n is even only
//    if the fraction of (w x 10) exceeds the tolerance 0.00001; else n stays;
//  - the result is I x 10 + n / p.
// So 2.345 -> 2.34, 2.355 -> 2.36, 2.3451 -> 2.35, 0.005 -> 0.00.
//
// v is taken as the decimal of 15 significant digits that FormatFloat would show
// for it, and every step is done in exact integer arithmetic on that decimal.
double ArredondaABNT(double valor, int casas = 2);
