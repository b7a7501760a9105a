// The fixed-width lines of receipts, quotes and previews.
#include "app/Tdm.h"

namespace {

const int kLarguraTotalizadores = 64;

// Pads but never cuts: a value wider than its column is kept whole and pushes the rest of the line
// to the right.
QString ADireita(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), QLatin1Char(' ')) + texto;
}

} // namespace

QString Tdm::InseriTraco(int qtde, bool EnterInicio, bool EnterFinal)
{
    QString linha;
    if (EnterInicio)
        linha += QLatin1Char('\n');
    // A negative count gives no dashes, though the line breaks asked for are still added.
    linha += QString(qMax(0, qtde), QLatin1Char('-'));
    if (EnterFinal)
        linha += QLatin1Char('\n');
    return linha;
}

QString Tdm::FormataImpressaoItem(const QString &Item, const QString &Codigo,
                                  const QString &Descricao, const QString &Qtde,
                                  const QString &Und, const QString &Valor,
                                  const QString &Subtotal, int Limite)
{
    const int limite = qMax(0, Limite);
    // Only the description is cut. Item and Und are joined as they come, so their widths are the
    // caller's concern.
    const QString descricao = Descricao.size() >= limite
                                  ? Descricao.left(limite)
                                  : Descricao + QString(limite - Descricao.size(), QLatin1Char(' '));
    return QStringList{Item,     ADireita(Codigo, 13), descricao,          ADireita(Qtde, 7),
                       Und,      ADireita(Valor, 7),   ADireita(Subtotal, 7)}
        .join(QLatin1Char(' '));
}

QString Tdm::FormataImpressaoTotalizadores(const QString &Rotulo, const QString &Valor,
                                           TAlinhamento Alinhamento)
{
    switch (Alinhamento) {
    case taDireita: {
        const QString texto = Rotulo + QLatin1Char(' ') + Valor;
        return ADireita(texto, kLarguraTotalizadores);
    }
    case taCentro: {
        // The label goes to the left edge and the value to the right: "TOTAL" and "10,00" get 64 -
        // 5 - 5 = 54 blanks between them. Texts that together fill 64 characters or more are
        // joined with no blank.
        const int brancos = kLarguraTotalizadores - int(Rotulo.size()) - int(Valor.size());
        return Rotulo + QString(qMax(0, brancos), QLatin1Char(' ')) + Valor;
    }
    case taEsquerda:
        // No caller aligns left; the label and its value, one blank apart.
        return Rotulo + QLatin1Char(' ') + Valor;
    }
    return QString();
}
