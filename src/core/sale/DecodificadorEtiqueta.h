#pragma once
// In-store scale labels (EAN-13 starting with 2): product code, weight and total
// price read through the mask of the till's settings, e.g. "2CCCCC0TTTTTD".
#include <QString>

struct TEtiquetaBalanca
{
    QString Codigo;     // the run at the mask's first "C", as printed (leading zeros kept)
    double Peso = 0;    // the run at the first "P" / 1000; 0 when the mask has no "P"
    double Preco = 0;   // the run at the first "T" / 100; 0 when the mask has no "T"
};

class DecodificadorEtiqueta
{
public:
    // Raises EErro with "Codificação inválida!" (mask shorter than 13),
    // "Código EAN13 inválido!" (label shorter than 13, or a run that is not digits)
    // or "Digito verificador do código EAN13 inválido!".
    static TEtiquetaBalanca Decodificar(const QString &Etiqueta, const QString &Mascara);
    // The EAN-13 check digit of the first 12 digits of `codigo`; -1 when they are not digits.
    static int DigitoEAN13(const QString &codigo);
    // Whether `texto` is not empty and holds only the digits 0 to 9.
    static bool SoDigitos(const QString &texto);
};
