// The fixed-width lines of receipts, quotes and previews.
#include "core/printing/FormatacaoLinhas.h"

#include <QStringList>

namespace {

const int kLarguraTotalizadores = 64;

} // namespace

QString InseriTraco(int qtde, bool EnterInicio, bool EnterFinal)
{
    QString linha;
    if (EnterInicio)
        linha += QLatin1Char('\n');
    // A negative count is taken as zero.
    linha += QString(qMax(0, qtde), QLatin1Char('-'));
    if (EnterFinal)
        linha += QLatin1Char('\n');
    return linha;
}

QString FormataImpressaoItem(const QString &Item, const QString &Codigo,
                                  const QString &Descricao, const QString &Qtde,
                                  const QString &Und, const QString &Valor,
                                  const QString &Subtotal, int Limite)
{
    const int limite = qMax(0, Limite);
    // The last argument cuts a longer text, so the columns after the description keep their place.
    const QString descricao = Descricao.leftJustified(limite, QLatin1Char(' '), true);
    // With item "1", unit "UN" and Limite 20 the line has 63 columns: 57 of text and six blanks.
    // Item and unit are not padded, so item "10" moves the rest one column right.
    return QStringList{Item,     Codigo.rightJustified(13), descricao,          Qtde.rightJustified(7),
                       Und,      Valor.rightJustified(7),   Subtotal.rightJustified(7)}
        .join(QLatin1Char(' '));
}

QString FormataImpressaoTotalizadores(const QString &Rotulo, const QString &Valor,
                                           TAlinhamento Alinhamento)
{
    switch (Alinhamento) {
    case taDireita: {
        const QString texto = Rotulo + QLatin1Char(' ') + Valor;
        // A text longer than 64 columns comes back whole.
        return texto.rightJustified(kLarguraTotalizadores);
    }
    case taCentro: {
        // Label of 8 and value of 5 leave 51 blanks between them. When both together exceed 64,
        // none are left and the two touch.
        const int brancos = kLarguraTotalizadores - int(Rotulo.size()) - int(Valor.size());
        return Rotulo + QString(qMax(0, brancos), QLatin1Char(' ')) + Valor;
    }
    case taEsquerda:
        // No caller aligns left; the label and its value, one blank apart.
        return Rotulo + QLatin1Char(' ') + Valor;
    }
    // Reached only with a value outside the enumeration.
    return QString();
}
