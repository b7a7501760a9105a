/*
 * Turns one line of till input into a quantity, a code and optional prices. The text is tested
 * first as a scale label, by length and leading digit; once it passes, it is decoded or raises,
 * and never falls back to the typed syntax. Other text is split at the first star, then at the
 * first equals sign.
 */
#include "core/sale/EntradaItem.h"

#include "devices/base/Formatacao.h"
#include "core/data/Tdm.h"
#include "core/sale/DecodificadorEtiqueta.h"

namespace {

bool EhEtiqueta(const QString &texto, const TConfigEtiqueta &config)
{
    if (!config.Ativa || texto.size() != config.Tamanho || texto.contains(u'*'))
        return false;
    // Outside 0 to 9, the sum with '0' below would give a character that is not a digit.
    if (config.Prefixo < 0 || config.Prefixo > 9)
        return false;
    return texto.front() == QChar(u'0' + config.Prefixo);
}

TEntradaItem LeEtiqueta(const QString &texto, const TConfigEtiqueta &config)
{
    // The mask's text before its first "C" is the fixed start of every label.
    const qsizetype c = config.Padrao.indexOf(u'C');
    // For the mask 2CCCCC0TTTTTD this is "2". A mask without "C" is compared whole, and
    // Decodificar refuses it if the label gets that far.
    const QString prefixo = c < 0 ? config.Padrao : config.Padrao.left(c);
    if (!texto.startsWith(prefixo))
        throw EEtiquetaPadrao(
            QStringLiteral("PADRÃO DO CÓDIGO INFORMADO NÃO CORRESPONE AO PADRÃO DA BALANÇA"));

    const TEtiquetaBalanca etiqueta = DecodificadorEtiqueta::Decodificar(texto, config.Padrao);
    TEntradaItem entrada;
    entrada.Etiqueta = true;
    // Without its leading zeros, in at least three digits: 01234 -> 1234, 00012 -> 012.
    entrada.Codigo = QStringLiteral("%1").arg(etiqueta.Codigo.toLongLong(), 3, 10, QLatin1Char('0'));
    // A price label keeps Qtde at its default of 1; a weight label leaves ValorEtiqueta at 0.
    if (config.Tipo != 0)
        entrada.Qtde = etiqueta.Peso;
    else
        entrada.ValorEtiqueta = etiqueta.Preco;
    return entrada;
}

} // namespace

TConfigEtiqueta TConfigEtiqueta::DaConfiguracao()
{
    const Tdm &modulo = dm();
    TConfigEtiqueta config;
    config.Ativa = modulo.Le(Chaves::CodigoBalanca::ATIVA_LEITURA_CODIGO_BALANCA);
    config.Tamanho = modulo.Le(Chaves::CodigoBalanca::TAMANHO_CODIGO);
    config.Prefixo = modulo.Le(Chaves::CodigoBalanca::PREFIXO);
    config.Padrao = modulo.Le(Chaves::CodigoBalanca::PADRAO_CODIGO);
    config.Tipo = modulo.Le(Chaves::CodigoBalanca::TIPO_CODIGO);
    return config;
}

TEntradaItem InterpretaEntrada(const QString &Texto, const TConfigEtiqueta &Config)
{
    const QString texto = Texto.trimmed();
    if (EhEtiqueta(texto, Config))
        return LeEtiqueta(texto, Config);

    // [quantity "*"] code ["=" unit price]; the price only comes with a quantity.
    TEntradaItem entrada;
    QString codigo = texto;
    const qsizetype estrela = texto.indexOf(u'*');
    if (estrela >= 0) {
        bool ok = false;
        entrada.Qtde = LeDecimal(texto.left(estrela), &ok);
        // Written as a negated comparison so that NaN is refused too.
        if (!ok || !(entrada.Qtde > 0))
            throw EErro(QStringLiteral("QUANTIDADE INVÁLIDA !"));
        codigo = texto.mid(estrela + 1);
        const qsizetype igual = codigo.indexOf(u'=');
        // "3*789=5" gives Qtde 3, Codigo 789 and ValorDigitado 5.
        if (igual >= 0) {
            const double valor = LeDecimal(codigo.mid(igual + 1));
            entrada.ValorDigitado = valor > 0 ? valor : 0;
            codigo = codigo.left(igual);
        }
        codigo = codigo.trimmed();
    }
    // Also refuses "3*", whose code is empty, and "789=5", because "=" is split off just after a
    // star.
    if (!DecodificadorEtiqueta::SoDigitos(codigo))
        throw EErro(QStringLiteral("CÓDIGO INVÁLIDO: \"%1\"").arg(codigo));
    entrada.Codigo = codigo;
    return entrada;
}
