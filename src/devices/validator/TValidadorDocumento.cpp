/*
 * Checks CPF and CNPJ numbers by recomputing their two check digits and comparing them with the
 * ones typed. Each public check cleans its input with Limpa first, so callers may pass it with or
 * without punctuation. Length and character set are tested before any arithmetic, because
 * DigitoModulo11 indexes the text without checking its size.
 */
#include "devices/validator/TValidadorDocumento.h"

namespace {

bool Digito(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Modulo 11 over the first `pesos.size()` characters, each valued at its
// character code minus 48 ('0'..'9' -> 0..9, 'A'..'Z' -> 17..42).
int DigitoModulo11(const QString &base, std::initializer_list<int> pesos)
{
    // For 111444777 the CPF weights 10 to 2 sum to 162; 162 % 11 is 8, so the digit is 11 - 8 = 3.
    int soma = 0;
    int i = 0;
    for (const int peso : pesos)
        soma += (base[i++].unicode() - 48) * peso;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

int Valor(QChar c)
{
    return c.unicode() - 48;
}

} // namespace

QString TValidadorDocumento::Limpa(const QString &documento)
{
    QString limpo;
    limpo.reserve(documento.size());
    for (const QChar c : documento)
        if (c != u'.' && c != u'/' && c != u'-')
            limpo += c;
    return limpo;
}

bool TValidadorDocumento::ValidaCPF(const QString &documento)
{
    const QString cpf = Limpa(documento);
    if (cpf.size() != 11)
        return false;
    for (const QChar c : cpf)
        if (!Digito(c))
            return false;
    // A repeated digit can satisfy the arithmetic: 11111111111 yields check digits 1 and 1.
    if (cpf.count(cpf.front()) == cpf.size())
        return false;
    const int dv1 = DigitoModulo11(cpf, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The second digit also covers the first one, as typed.
    const int dv2 = DigitoModulo11(cpf, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return dv1 == Valor(cpf[9]) && dv2 == Valor(cpf[10]);
}

bool TValidadorDocumento::ValidaCNPJ(const QString &documento)
{
    const QString cnpj = Limpa(documento);
    if (cnpj.size() != 14)
        return false;
    // Twelve positions of digits or upper-case letters, two check digits.
    for (int i = 0; i < 14; ++i) {
        const QChar c = cnpj[i];
        const bool letra = i < 12 && c >= u'A' && c <= u'Z';
        if (!Digito(c) && !letra)
            return false;
    }
    if (cnpj == QLatin1String("00000000000000"))
        return false;
    const int dv1 = DigitoModulo11(cnpj, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int dv2 = DigitoModulo11(cnpj, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return dv1 == Valor(cnpj[12]) && dv2 == Valor(cnpj[13]);
}

bool TValidadorDocumento::Valida(const QString &documento, TTipoDocumento *tipo)
{
    // Twelve or thirteen characters are taken as a CNPJ and then fail on length; tipo is filled in
    // even when the number is invalid.
    const QString limpo = Limpa(documento);
    const TTipoDocumento qual = limpo.size() > 11 ? docCNPJ : docCPF;
    if (tipo)
        *tipo = qual;
    return qual == docCNPJ ? ValidaCNPJ(limpo) : ValidaCPF(limpo);
}
