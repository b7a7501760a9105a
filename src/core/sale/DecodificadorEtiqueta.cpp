#include "core/sale/DecodificadorEtiqueta.h"

#include "devices/base/Erro.h"

namespace {

// The run of `etiqueta` at the first `letra` of the mask, as long as the mask
// has that letter; empty when the mask has none.
QString Trecho(const QString &etiqueta, const QString &mascara, QChar letra, bool *existe)
{
    const qsizetype inicio = mascara.indexOf(letra);
    *existe = inicio >= 0;
    if (inicio < 0)
        return {};
    const qsizetype tamanho = mascara.count(letra);
    const QString trecho = etiqueta.mid(inicio, tamanho);
    if (trecho.size() != tamanho || !DecodificadorEtiqueta::SoDigitos(trecho))
        throw EErro(QStringLiteral("Código EAN13 inválido!"));
    return trecho;
}

} // namespace

bool DecodificadorEtiqueta::SoDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int DecodificadorEtiqueta::DigitoEAN13(const QString &codigo)
{
    if (codigo.size() < 12 || !SoDigitos(codigo.left(12)))
        return -1;
    // Weights 1, 3, 1, 3... from the leftmost of the twelve data digits.
    int soma = 0;
    for (int i = 0; i < 12; ++i)
        soma += (codigo[i].unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    return (10 - soma % 10) % 10;
}

TEtiquetaBalanca DecodificadorEtiqueta::Decodificar(const QString &Etiqueta, const QString &Mascara)
{
    if (Mascara.size() < 13 || !Mascara.contains(u'C'))
        throw EErro(QStringLiteral("Codificação inválida!"));
    if (Etiqueta.size() < 13 || !SoDigitos(Etiqueta))
        throw EErro(QStringLiteral("Código EAN13 inválido!"));
    // The check digit closes the label and covers the twelve digits before it.
    const QString dados = Etiqueta.mid(Etiqueta.size() - 13, 12);
    if (DigitoEAN13(dados) != Etiqueta.back().unicode() - u'0')
        throw EErro(QStringLiteral("Digito verificador do código EAN13 inválido!"));

    TEtiquetaBalanca etiqueta;
    bool existe = false;
    etiqueta.Codigo = Trecho(Etiqueta, Mascara, u'C', &existe);
    const QString peso = Trecho(Etiqueta, Mascara, u'P', &existe);
    if (existe)
        etiqueta.Peso = peso.toLongLong() / 1000.0;
    const QString preco = Trecho(Etiqueta, Mascara, u'T', &existe);
    if (existe)
        etiqueta.Preco = preco.toLongLong() / 100.0;
    return etiqueta;
}
