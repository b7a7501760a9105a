#pragma once
// What the operator typed into the till's entry field, read into a quantity, a
// product code and a typed unit price, or decoded as a scale label.
#include "devices/base/Erro.h"

#include <QString>

// The label settings of the till (section CODIGO_BALANCA).
struct TConfigEtiqueta
{
    bool Ativa = false;      // ATIVA_LEITURA_CODIGO_BALANCA
    int Tamanho = 13;        // TAMANHO_CODIGO
    int Prefixo = 2;         // PREFIXO
    QString Padrao;          // PADRAO_CODIGO
    int Tipo = 0;            // TIPO_CODIGO: 0 price on the label, else weight

    static TConfigEtiqueta DaConfiguracao(); // read from the settings store
};

// A label that does not start with the mask's prefix: shown under "ALERTA".
class EEtiquetaPadrao : public EErro
{
public:
    using EErro::EErro;
};

struct TEntradaItem
{
    double Qtde = 1;
    QString Codigo;          // the product code to look up; always a number
    double ValorDigitado = 0; // unit price typed after "=" (0: the product's price)
    bool Etiqueta = false;    // read from a scale label
    double ValorEtiqueta = 0; // label total price (TIPO_CODIGO 0), 0 otherwise
};

// Reads `Texto` (trimmed): a scale label when the settings say so, else
// [quantity "*"] code ["=" unit price]. Raises EErro for a mask, label or
// check-digit fault, a code that is not a number, and a label whose prefix does
// not match the mask ("PADRÃO DO CÓDIGO INFORMADO NÃO CORRESPONE AO PADRÃO DA BALANÇA",
// raised as EEtiquetaPadrao so the till shows it under its own title).
TEntradaItem InterpretaEntrada(const QString &Texto, const TConfigEtiqueta &Config);
