/*
 * Fills the report templates with the content of an SAT receipt or its cancellation and sends the
 * result to a PDF, the preview or a printer. Relatorio makes the report with its page and the data
 * both templates share, the two public builders add the rest, and Enviar picks the destination.
 * Data reaches a template as named sets of rows, variables and images, so a name or row key
 * changed here must change in the template as well. Every print builds a new report from the
 * documents and the settings of that moment.
 */
#include "devices/sat/ExtratoSATRelatorio.h"

#include "devices/base/Erro.h"
#include "devices/reports/TRelatorio.h"

#include <QDir>
#include <QMarginsF>

namespace {

namespace T = TextosExtratoSAT;

constexpr double kAlturaBarrasMm = 10.0;
constexpr double kLarguraQRCodeMm = 40.0;

// The key's Code-128, bars only (zint picks code set C for the digits), and the
// QR code without the UTF-8 marker: its payload is plain ASCII.
QByteArray Barras(const QString &chave)
{
    return TRelatorio::CodigoBarras128(chave, 1.0, false);
}

QByteArray QRCode(const QString &conteudo)
{
    return TRelatorio::QRCode(conteudo, 1.0, false);
}

QList<QVariantMap> Emitente(const TConteudoExtratoSAT &c)
{
    QList<QVariantMap> l;
    // The first issuer line is the bold one, as on the receipt printer.
    for (int i = 0; i < c.emitente.size(); ++i)
        l << QVariantMap{{QStringLiteral("TEXTO"), c.emitente.at(i)},
                         {QStringLiteral("PESO"), i == 0 ? QStringLiteral("bold") : QStringLiteral("normal")}};
    return l;
}

// The testing marking; its rows of '>' as many as fit on the body's width.
QList<QVariantMap> Teste(const TConteudoExtratoSAT &c, double corpoMm)
{
    // The set has either no row or exactly one, which carries both texts.
    if (!c.teste)
        return {};
    constexpr double kLarguraSetaMm = 1.6; // a '>' at 7 pt, with room to spare
    // The cast rounds down, so the row never passes the body: 80 mm paper with 2 mm margins leaves
    // 76 mm, and 76 / 1.6 = 47.5 gives 47 characters.
    return {QVariantMap{{QStringLiteral("TITULO"), T::Teste},
                        {QStringLiteral("SETAS"), QString(int(corpoMm / kLarguraSetaMm), QLatin1Char('>'))}}};
}

QList<QVariantMap> Pares(const QList<TLinhaValorExtrato> &linhas)
{
    QList<QVariantMap> l;
    for (const TLinhaValorExtrato &v : linhas)
        l << QVariantMap{{QStringLiteral("ROTULO"), v.rotulo}, {QStringLiteral("VALOR"), v.valor}};
    return l;
}

void Observacoes(QList<QVariantMap> &l, const QString &titulo, const QStringList &textos)
{
    // Without texts not even the title is added, so no heading stands alone.
    if (textos.isEmpty())
        return;
    // Title and texts are rows of one list that the blocks share, told apart by weight and
    // spacing: ESPACO is 6 on the title and 0 on the texts. Blocks therefore appear in the order
    // of the calls.
    l << QVariantMap{{QStringLiteral("TEXTO"), titulo}, {QStringLiteral("PESO"), QStringLiteral("bold")},
                     {QStringLiteral("ESPACO"), QStringLiteral("6")}};
    for (const QString &t : textos)
        l << QVariantMap{{QStringLiteral("TEXTO"), t}, {QStringLiteral("PESO"), QStringLiteral("normal")},
                         {QStringLiteral("ESPACO"), QStringLiteral("0")}};
}

} // namespace

double TExtratoSATRelatorio::LarguraCorpo() const
{
    const double corpo = LarguraPapel - MargemEsquerda - MargemDireita;
    // The smallest body accepted is 20 mm: on 80 mm paper, margins of 30 and 30 pass, and 31 and
    // 30 do not.
    if (corpo < 20)
        throw EErro(QStringLiteral("A largura do extrato (%1 mm) não comporta as margens (%2 mm e %3 mm).")
                        .arg(LarguraPapel)
                        .arg(MargemEsquerda)
                        .arg(MargemDireita));
    return corpo;
}

std::unique_ptr<TRelatorio> TExtratoSATRelatorio::Relatorio(const QString &modelo, const TConteudoExtratoSAT &c,
                                                            const QString &chave) const
{
    // Worked out first, so margins that do not fit throw before a report is made.
    const double corpo = LarguraCorpo();
    auto r = std::make_unique<TRelatorio>(modelo);
    // The height of 0 stands for a page as long as its content. QMarginsF takes left, top, right,
    // bottom, which is not the order in which the fields are declared.
    r->PaginaPersonalizada(LarguraPapel, 0, QMarginsF(MargemEsquerda, MargemTopo, MargemDireita, MargemRodape));
    r->Titulo(QStringLiteral("Extrato ") + chave);
    r->Conjunto(QStringLiteral("Emitente"), Emitente(c));
    r->Conjunto(QStringLiteral("Teste"), Teste(c, corpo));
    r->Variavel(QStringLiteral("Numero"), c.numero);
    r->Variavel(QStringLiteral("Titulo"), T::Titulo);
    r->Variavel(QStringLiteral("ConsulteQRCode"), T::ConsulteQRCode);
    r->Variavel(QStringLiteral("LarguraBarras"), qRound(TRelatorio::MmParaPx(corpo)));
    r->Variavel(QStringLiteral("AlturaBarras"), qRound(TRelatorio::MmParaPx(kAlturaBarrasMm)));
    // The QR code keeps to 40 mm but never exceeds the body: a 76 mm body gives 40, a 36 mm body
    // gives 36.
    r->Variavel(QStringLiteral("LarguraQRCode"), qRound(TRelatorio::MmParaPx(qMin(corpo, kLarguraQRCodeMm))));
    return r;
}

std::unique_ptr<TRelatorio> TExtratoSATRelatorio::RelatorioExtrato(const TCFe &cfe, bool resumido) const
{
    const TConteudoExtratoSAT c = ConteudoExtratoSAT(cfe, ImprimeCodigoEan);
    auto r = Relatorio(QStringLiteral("ExtratoSAT"), c, c.documento.chave);
    QList<QVariantMap> consumidor;
    // Each text that is present makes one row, so an unidentified consumer leaves the set empty.
    for (const QString &t : {c.consumidor, c.nomeConsumidor})
        if (!t.isEmpty())
            consumidor << QVariantMap{{QStringLiteral("TEXTO"), t}};
    r->Conjunto(QStringLiteral("Consumidor"), consumidor);

    QList<QVariantMap> itens;
    if (!resumido) {
        for (const TItemExtratoSAT &i : c.itens) {
            // An item takes several rows of the same set: this one with only the left text, then
            // the quantity with its value, then one per detail.
            itens << QVariantMap{{QStringLiteral("ESQ"), i.numero + QLatin1Char(' ') + i.codigo + QLatin1Char(' ') + i.descricao}};
            QString conta = i.quantidade + QLatin1Char(' ') + i.unidade + QStringLiteral(" X ") + i.valorUnitario;
            if (!i.valorTributos.isEmpty())
                conta += QStringLiteral(" (") + i.valorTributos + QStringLiteral(")*");
            // The indent is made of no-break spaces, since ordinary leading blanks can be
            // collapsed by a text layout.
            itens << QVariantMap{{QStringLiteral("ESQ"), QStringLiteral("\u00A0\u00A0\u00A0\u00A0") + conta},
                                 {QStringLiteral("DIR"), i.valor}};
            for (const TLinhaValorExtrato &d : i.detalhes)
                itens << QVariantMap{{QStringLiteral("ESQ"), QStringLiteral("\u00A0\u00A0\u00A0\u00A0") + d.rotulo},
                                     {QStringLiteral("DIR"), d.valor}};
        }
        r->Conjunto(QStringLiteral("BlocoItens"), {QVariantMap{{QStringLiteral("LEGENDA1"), T::Legenda1},
                                                                {QStringLiteral("LEGENDA2"), T::Legenda2},
                                                                {QStringLiteral("LEGENDA3"), T::Legenda3}}});
    } else {
        // The summary still sets this name, with no rows, so both forms hand the template the same
        // sets.
        r->Conjunto(QStringLiteral("BlocoItens"), {});
    }
    r->Conjunto(QStringLiteral("LinhasItens"), itens);
    r->Conjunto(QStringLiteral("Totais"), Pares(c.totais));
    r->Conjunto(QStringLiteral("Pagamentos"), Pares(c.pagamentos));

    QList<QVariantMap> obs;
    // The three calls append to one list, so their order is the order on paper.
    Observacoes(obs, T::ObsFisco, c.obsFisco);
    Observacoes(obs, T::Entrega, c.entrega);
    QStringList contribuinte = c.obsContribuinte;
    // Explains the "*" put after an item's taxes, and so has no place in the summary, which shows
    // no items.
    if (!resumido && c.temTributosItem)
        contribuinte << T::NotaTributosItem;
    Observacoes(obs, T::ObsContribuinte, contribuinte);
    r->Conjunto(QStringLiteral("Observacoes"), obs);

    r->Variavel(QStringLiteral("Total"), c.total);
    r->Variavel(QStringLiteral("Troco"), c.troco);
    r->Variavel(QStringLiteral("SAT"), c.documento.numeroSerie);
    r->Variavel(QStringLiteral("DataHora"), c.documento.dataHora);
    r->Variavel(QStringLiteral("Chave"), c.documento.chaveGrupos);
    // The bar code is drawn from the plain key, while the variable above carries the grouped one
    // for reading.
    r->Imagem(QStringLiteral("codigobarras"), Barras(c.documento.chave));
    r->Imagem(QStringLiteral("qrcode"), QRCode(c.documento.qrcode));
    return r;
}

std::unique_ptr<TRelatorio> TExtratoSATRelatorio::RelatorioCancelamento(const TCFe &cfe, const TCFeCanc &canc) const
{
    const TConteudoExtratoSAT c = ConteudoExtratoCancelamentoSAT(cfe, canc);
    // The title carries the key of the cancellation, not that of the sale.
    auto r = Relatorio(QStringLiteral("ExtratoSATCancelamento"), c, c.cancelamento.chave);
    QList<QVariantMap> documentos;
    int n = 0;
    for (const auto &[titulo, d] : {std::pair{T::DadosCancelado, c.documento},
                                    std::pair{T::DadosCancelamento, c.cancelamento}}) {
        // The images belong to the whole report, so each document needs names of its own: barras_1
        // and qrcode_1 for the sale, barras_2 and qrcode_2 for the cancellation. The row carries
        // these names to tie it to its images.
        ++n;
        const QString barras = QStringLiteral("barras_%1").arg(n);
        const QString qrcode = QStringLiteral("qrcode_%1").arg(n);
        r->Imagem(barras, Barras(d.chave));
        r->Imagem(qrcode, QRCode(d.qrcode));
        // Consumer and total come from the shared content and are the same in both rows; the
        // device, time, key and codes are each document's own.
        documentos << QVariantMap{{QStringLiteral("TITULO"), titulo},
                                  {QStringLiteral("CONSUMIDOR"), c.consumidor},
                                  {QStringLiteral("TOTAL"), c.total},
                                  {QStringLiteral("SAT"), d.numeroSerie},
                                  {QStringLiteral("DATAHORA"), d.dataHora},
                                  {QStringLiteral("CHAVE"), d.chaveGrupos},
                                  {QStringLiteral("BARRAS"), barras},
                                  {QStringLiteral("QRCODE"), qrcode}};
    }
    r->Conjunto(QStringLiteral("Documentos"), documentos);
    r->Variavel(QStringLiteral("Cancelamento"), T::Cancelamento);
    return r;
}

void TExtratoSATRelatorio::Enviar(const TRelatorio &relatorio, const QString &chave) const
{
    // The PDF filter wins over the preview, and the preview over printing. A name set in
    // NomeDocumento is used as it stands for every extrato, whereas the key gives each document
    // its own file.
    if (Filtro == TFiltroExtratoSAT::fiPDF)
        relatorio.SalvarPdf(NomeDocumento.isEmpty() ? QDir(PastaDocumentos).filePath(chave + QStringLiteral(".pdf"))
                                                    : NomeDocumento);
    else if (MostrarPreview)
        relatorio.Visualizar();
    else
        relatorio.ImprimirEm(NomeImpressora);
}

void TExtratoSATRelatorio::ImprimirExtrato(const TCFe &cfe)
{
    // The temporary report lives until the whole statement ends, so the reference stays valid
    // while Enviar works.
    Enviar(*RelatorioExtrato(cfe, false), cfe.infCFe.Chave());
}

void TExtratoSATRelatorio::ImprimirExtratoResumido(const TCFe &cfe)
{
    Enviar(*RelatorioExtrato(cfe, true), cfe.infCFe.Chave());
}

void TExtratoSATRelatorio::ImprimirExtratoCancelamento(const TCFe &cfe, const TCFeCanc &canc)
{
    // The cancellation's key names the PDF, which keeps it apart from the file of the sale.
    Enviar(*RelatorioCancelamento(cfe, canc), canc.infCFe.Chave());
}
