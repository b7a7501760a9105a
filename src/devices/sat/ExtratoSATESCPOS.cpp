/*
 * Lays out the SAT receipt and its cancellation as lines of the printer's tag language and sends
 * them to the printer as one job. The two Linhas methods take the content from the shared extrato
 * functions, feed it section by section to a local builder that wraps and aligns it, and return
 * the lines gathered; they touch no printer. The Imprimir methods first obtain an active printer,
 * then ask it for its columns and whether it is plain text. The order of calls on the builder is
 * the order on paper.
 */
#include "devices/sat/ExtratoSATESCPOS.h"

#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"

#include <QRegularExpression>

namespace {

namespace T = TextosExtratoSAT;

const QString kLinha = QStringLiteral("</linha_simples>");

// `texto` broken into lines of at most `colunas`, at blanks where it can; the
// blanks it starts with indent every line.
QStringList Quebra(const QString &texto, int colunas)
{
    qsizetype n = 0;
    while (n < texto.size() && texto.at(n) == QLatin1Char(' '))
        ++n;
    // An indent of half the columns or more is dropped, so that the words keep room: at 48 columns
    // 4 blanks stay and 24 do not.
    const QString recuo = n < colunas / 2 ? texto.left(n) : QString();
    const int largura = colunas - int(recuo.size());
    QStringList linhas;
    QString atual;
    for (QString palavra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word wider than the line is cut hard, after the text gathered so far has gone out,
        // which keeps the order. At 48 columns a word of 100 gives two full lines, and its last 4
        // characters go on as an ordinary word.
        while (palavra.size() > largura) {
            if (!atual.isEmpty())
                linhas << std::exchange(atual, {});
            linhas << palavra.left(largura);
            palavra.remove(0, largura);
        }
        if (atual.isEmpty())
            atual = palavra;
        else if (atual.size() + 1 + palavra.size() <= largura)
            atual += QLatin1Char(' ') + palavra;
        else
            linhas << std::exchange(atual, palavra);
    }
    // Empty text still gives one empty line; Justifica relies on this when it takes the last one.
    if (!atual.isEmpty() || linhas.isEmpty())
        linhas << atual;
    for (QString &l : linhas)
        l.prepend(recuo);
    return linhas;
}

// `esquerda` at the left edge and `direita` at the right edge of the last line.
QStringList Justifica(const QString &esquerda, const QString &direita, int colunas)
{
    QStringList linhas = Quebra(esquerda, colunas);
    if (direita.isEmpty())
        return linhas;
    // At least one blank must stand between the two texts, else the value gets a line of its own.
    // At 48 columns a last line of 40 takes a value of 7, but not one of 8.
    if (linhas.last().size() + 1 + direita.size() > colunas)
        linhas << QString();
    QString &fim = linhas.last();
    // The padding fills the line exactly: 5 characters left and 5 right at 48 columns take 38
    // blanks. The lower bound of 0 covers a value wider than the line, which then runs over it.
    fim += QString(qMax<qsizetype>(0, colunas - fim.size() - direita.size()), QLatin1Char(' ')) + direita;
    return linhas;
}

// Gathers the lines in `linhas`, in call order. The text is wrapped before the tags are put around
// it, so tags take up no columns and each wrapped line carries its own alignment and its own
// closed pair of bold tags.
class TMontador
{
public:
    // A plain-text printer has no bar codes and no condensed font.
    TMontador(int colunas, bool somenteTexto)
        : m_colunas(colunas), m_condensadas(somenteTexto ? colunas : colunas * 4 / 3), m_codigos(!somenteTexto)
    {
    }

    QStringList linhas;

    void Centro(const QString &texto, bool negrito = false)
    {
        for (const QString &l : Quebra(texto, m_colunas))
            linhas << QStringLiteral("</ce>") + (negrito ? QStringLiteral("<n>") + l + QStringLiteral("</n>") : l);
    }
    void Esquerda(const QString &texto, bool negrito = false)
    {
        for (const QString &l : Quebra(texto, m_colunas))
            linhas << QStringLiteral("</ae>") + (negrito ? QStringLiteral("<n>") + l + QStringLiteral("</n>") : l);
    }
    void Valor(const QString &rotulo, const QString &valor, bool negrito = false)
    {
        for (const QString &l : Justifica(rotulo, valor, m_colunas))
            linhas << QStringLiteral("</ae>") + (negrito ? QStringLiteral("<n>") + l + QStringLiteral("</n>") : l);
    }
    void Condensado(const QString &texto)
    {
        // Condensed text wraps a third wider, at 64 columns for 48 normal ones, except on a
        // plain-text printer, where both widths are equal.
        for (const QString &l : Quebra(texto, m_condensadas))
            linhas << QStringLiteral("</ce><c>") + l + QStringLiteral("</c>");
    }
    void Linha() { linhas << kLinha; }

    // Ends without a rule, because the sale draws one next while the cancellation first adds a
    // heading of its own.
    void Cabecalho(const TConteudoExtratoSAT &c)
    {
        linhas << QStringLiteral("</zera>");
        for (int i = 0; i < c.emitente.size(); ++i)
            Centro(c.emitente.at(i), i == 0);
        Linha();
        if (c.teste) {
            Centro(T::Teste, true);
            for (int i = 0; i < 3; ++i)
                Centro(QString(m_colunas, QLatin1Char('>')));
        }
        Centro(c.numero, true);
        Centro(T::Titulo, true);
    }

    void Consumidor(const TConteudoExtratoSAT &c)
    {
        // Empty texts are skipped here because Esquerda would print a blank line for them.
        if (!c.consumidor.isEmpty())
            Esquerda(c.consumidor);
        if (!c.nomeConsumidor.isEmpty())
            Esquerda(c.nomeConsumidor);
    }

    void Itens(const TConteudoExtratoSAT &c)
    {
        Esquerda(T::Legenda1);
        Valor(T::Legenda2, T::Legenda3);
        Linha();
        for (const TItemExtratoSAT &i : c.itens) {
            Esquerda(i.numero + QLatin1Char(' ') + i.codigo + QLatin1Char(' ') + i.descricao);
            // Gives a line such as "    2 UN X 5,00 (1,10)*". The four leading blanks become the
            // indent of every line if the text has to wrap.
            QString conta = QStringLiteral("    ") + i.quantidade + QLatin1Char(' ') + i.unidade
                            + QStringLiteral(" X ") + i.valorUnitario;
            if (!i.valorTributos.isEmpty())
                conta += QStringLiteral(" (") + i.valorTributos + QStringLiteral(")*");
            Valor(conta, i.valor);
            for (const TLinhaValorExtrato &d : i.detalhes)
                Valor(QStringLiteral("    ") + d.rotulo, d.valor);
        }
        Linha();
    }

    void Bloco(const QString &titulo, const QStringList &textos)
    {
        // An empty block leaves out its rule and title too.
        if (textos.isEmpty())
            return;
        Linha();
        Esquerda(titulo, true);
        for (const QString &t : textos)
            Esquerda(t);
    }

    void Documento(const TDocumentoExtratoSAT &d)
    {
        Centro(d.numeroSerie, true);
        Centro(d.dataHora);
        Condensado(d.chaveGrupos);
        if (m_codigos) {
            // The bar code takes `chave`, not the grouped text above: a separator between the
            // digits would turn it to the wider code set B.
            linhas << QStringLiteral("</ce><code128>") + ConteudoCode128C(d.chave) + QStringLiteral("</code128>");
            linhas << QStringLiteral("</ce><qrcode>") + d.qrcode + QStringLiteral("</qrcode>");
        }
    }

    void Fim()
    {
        Condensado(T::ConsulteQRCode);
        // The cut must stay the last line, so this is the last call on the builder.
        linhas << QStringLiteral("</corte_parcial>");
    }

private:
    int m_colunas;
    int m_condensadas;
    bool m_codigos;
};

} // namespace

QString ConteudoCode128C(const QString &digitos)
{
    // Matches one or more whole pairs, so an odd count, another character or an empty text goes to
    // code set B.
    static const QRegularExpression soDigitos(QStringLiteral("^([0-9][0-9])+$"));
    if (!soDigitos.match(digitos).hasMatch())
        return QStringLiteral("{B") + digitos;
    QString c = QStringLiteral("{C");
    // "1234" becomes the characters 12 and 34. The pair "00" becomes character 0, so the result
    // must not be handled as zero-terminated text.
    for (qsizetype i = 0; i < digitos.size(); i += 2)
        c += QChar(char16_t(digitos.mid(i, 2).toInt()));
    return c;
}

QStringList TExtratoSATESCPOS::LinhasExtrato(const TCFe &cfe, bool resumido, int colunas, bool somenteTexto) const
{
    const TConteudoExtratoSAT c = ConteudoExtratoSAT(cfe, ImprimeCodigoEan);
    TMontador m(colunas, somenteTexto);
    m.Cabecalho(c);
    m.Linha();
    // The second rule goes with the consumer lines; without them two rules would follow each
    // other.
    if (!c.consumidor.isEmpty() || !c.nomeConsumidor.isEmpty()) {
        m.Consumidor(c);
        m.Linha();
    }
    if (!resumido)
        m.Itens(c);
    for (const TLinhaValorExtrato &t : c.totais)
        m.Valor(t.rotulo, t.valor);
    m.Valor(T::Total, c.total, true);
    for (const TLinhaValorExtrato &p : c.pagamentos)
        m.Valor(p.rotulo, p.valor);
    m.Valor(T::Troco, c.troco);
    m.Bloco(T::ObsFisco, c.obsFisco);
    m.Bloco(T::Entrega, c.entrega);
    QStringList contribuinte = c.obsContribuinte;
    // The note explains the "*" that Itens puts after the taxes, so it is left out when the items
    // are. It can make the block appear with no other remark in it.
    if (!resumido && c.temTributosItem)
        contribuinte << T::NotaTributosItem;
    m.Bloco(T::ObsContribuinte, contribuinte);
    m.Linha();
    m.Documento(c.documento);
    m.Fim();
    return m.linhas;
}

QStringList TExtratoSATESCPOS::LinhasCancelamento(const TCFe &cfe, const TCFeCanc &canc, int colunas,
                                                  bool somenteTexto) const
{
    const TConteudoExtratoSAT c = ConteudoExtratoCancelamentoSAT(cfe, canc);
    TMontador m(colunas, somenteTexto);
    m.Cabecalho(c);
    m.Centro(T::Cancelamento, true);
    m.Linha();
    // The same block for the cancelled sale and for the cancellation.
    for (const auto &[titulo, documento] : {std::pair{T::DadosCancelado, c.documento},
                                            std::pair{T::DadosCancelamento, c.cancelamento}}) {
        // The title tells the passes apart: the first block follows the heading's rule, and only
        // the second needs one before it.
        if (titulo != T::DadosCancelado)
            m.Linha();
        m.Centro(titulo, true);
        m.Consumidor(c);
        m.Valor(T::Total, c.total, true);
        m.Documento(documento);
    }
    m.Fim();
    return m.linhas;
}

TImpressoraPOS &TExtratoSATESCPOS::Impressora()
{
    // Runs before the lines are laid out, since the columns and the plain-text setting are asked
    // of the printer it returns. Nothing here deactivates the printer after the job.
    if (!PosPrinter)
        throw EErro(QStringLiteral("Nenhuma impressora foi associada ao extrato do SAT."));
    if (!PosPrinter->Ativo())
        PosPrinter->Ativar();
    return *PosPrinter;
}

void TExtratoSATESCPOS::ImprimirExtrato(const TCFe &cfe)
{
    TImpressoraPOS &imp = Impressora();
    imp.Imprimir(LinhasExtrato(cfe, false, imp.Colunas(), imp.Comandos()->SomenteTexto()));
}

void TExtratoSATESCPOS::ImprimirExtratoResumido(const TCFe &cfe)
{
    TImpressoraPOS &imp = Impressora();
    imp.Imprimir(LinhasExtrato(cfe, true, imp.Colunas(), imp.Comandos()->SomenteTexto()));
}

void TExtratoSATESCPOS::ImprimirExtratoCancelamento(const TCFe &cfe, const TCFeCanc &canc)
{
    TImpressoraPOS &imp = Impressora();
    imp.Imprimir(LinhasCancelamento(cfe, canc, imp.Colunas(), imp.Comandos()->SomenteTexto()));
}
