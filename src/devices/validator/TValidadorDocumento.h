#pragma once
// CPF and CNPJ check digits (modulo 11), including the alphanumeric CNPJ:
// twelve characters 0-9 or A-Z and two numeric check digits, each character
// valued at its character code minus 48.
#include <QString>

class TValidadorDocumento
{
public:
    enum TTipoDocumento { docCPF, docCNPJ };

    // Drops ".", "/" and "-" (the only punctuation ignored).
    static QString Limpa(const QString &documento);
    // A CPF: exactly 11 digits, not one digit repeated, both check digits right.
    static bool ValidaCPF(const QString &documento);
    // A CNPJ: 14 positions ([0-9A-Z]{12}[0-9]{2}), not all zeros, both check digits right.
    static bool ValidaCNPJ(const QString &documento);
    // Longer than 11 characters (after Limpa): CNPJ, else CPF. Empty is not valid here.
    static bool Valida(const QString &documento, TTipoDocumento *tipo = nullptr);
};
