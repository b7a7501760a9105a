/*
 * Fills an HTML template from three maps of variables, datasets and images, lays the result out in
 * fixed 96 dpi units and paints it page by page. The path runs from Html() to Documento() to
 * PintarPagina(), which the PDF, paged device and PNG outputs share, scaling the same layout to
 * their own resolution. Nothing is cached between calls, so the template is filled again for each
 * output and data must be set before asking for one. Bar codes are made apart as PNG bytes, ready
 * to be given to Imagem().
 */
#include "devices/reports/TRelatorio.h"

#include "devices/base/Erro.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

#include <kainjow/mustache.hpp>
#include <zint.h>

#include <cmath>
#include <cstring>
#include <optional>

// The templates live in the library's resources, which a static library must
// register itself.
static void RegistraModelos()
{
    // The static local runs the registration once, on the first report loaded by name. This
    // function stays outside the anonymous namespace below because Q_INIT_RESOURCE declares a
    // function that must be found in the global one.
    static const bool feito = [] {
        Q_INIT_RESOURCE(extratos);
        return true;
    }();
    (void)feito;
}

namespace {

// Layout units of the report documents: CSS pixels, 96 to the inch, whatever the
// screen. Sizes in points and image pixels in the templates mean the same on
// every machine.
constexpr double kDpiLayout = 96.0;
constexpr double kMmPorPolegada = 25.4;

// The layout measures fonts on this device, so the page comes out the same with
// or without a screen (and whatever the screen's DPI).
QPaintDevice *DispositivoLayout()
{
    // Only the metrics of this 1x1 image matter: 96 / 25.4 * 1000 rounds to 3780 dots per metre.
    // It is static because documents keep the pointer returned here.
    static QImage referencia = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(kDpiLayout / kMmPorPolegada * 1000.0));
        img.setDotsPerMeterY(qRound(kDpiLayout / kMmPorPolegada * 1000.0));
        return img;
    }();
    return &referencia;
}

// Html() writes this prefix into the page and Documento() registers images under it, so "logo" is
// "imagem:logo" in both. The two must build the address the same way or the image is not found.
const QString kEsquemaImagem = QStringLiteral("imagem");

// A symbol made by zint, as PNG. The text goes in as UTF-8 for zint to convert
// to the symbology's own character set; with `eciUtf8` it stays UTF-8 and is
// marked as such (ECI 26).
struct TSimbolo
{
    int simbologia;
    double escala = 1.0;
    bool textoLegivel = true;
    bool eciUtf8 = false;
    int zonaQuieta = 0;  // modules of blank on each side
};

QByteArray ImagemZint(const TSimbolo &simbolo, const QString &texto)
{
    zint_symbol *s = ZBarcode_Create();
    if (!s)
        throw EErro(QStringLiteral("Sem memória para gerar o código de barras."));
    s->symbology = simbolo.simbologia;
    // A scale of zero or less falls back to 1.
    s->scale = float(simbolo.escala > 0 ? simbolo.escala : 1.0);
    s->show_hrt = simbolo.textoLegivel ? 1 : 0;
    s->whitespace_width = simbolo.zonaQuieta;
    s->input_mode = UNICODE_MODE;
    if (simbolo.eciUtf8)
        s->eci = 26;
    const QByteArray dados = texto.toUtf8();
    const int r = ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char *>(dados.constData()),
                                             int(dados.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol was still made and is used.
    if (r >= ZINT_ERROR) {
        // The message lives inside the symbol, so it is copied before the symbol is deleted.
        const QString motivo = QString::fromUtf8(s->errtxt);
        ZBarcode_Delete(s);
        throw EErro(QStringLiteral("Não foi possível gerar o código \"%1\": %2").arg(texto, motivo));
    }
    QImage img(s->bitmap_width, s->bitmap_height, QImage::Format_RGB888);
    // Copied row by row because QImage pads each line to a multiple of four bytes while zint packs
    // its pixels: a width of 101 takes 303 bytes in zint's bitmap and 304 in the image.
    for (int y = 0; y < s->bitmap_height; ++y)
        std::memcpy(img.scanLine(y), s->bitmap + std::size_t(y) * s->bitmap_width * 3,
                    std::size_t(s->bitmap_width) * 3);
    ZBarcode_Delete(s);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return png;
}

kainjow::mustache::data Texto(const QVariant &valor)
{
    return kainjow::mustache::data(valor.toString().toStdString());
}

}  // namespace

TRelatorio::TRelatorio(const QString &nome, TTamanhoPagina tamanho)
    : m_nome(nome), m_tamanho(tamanho)
{
    // The resource must be registered before the file below can be opened.
    RegistraModelos();
    QFile arquivo(QStringLiteral(":/reports/%1.html").arg(nome));
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Modelo de relatório não encontrado: %1").arg(nome));
    m_modelo = QString::fromUtf8(arquivo.readAll());
    ValidaModelo();
}

TRelatorio::TRelatorio(TDoTexto, const QString &nome, const QString &html, TTamanhoPagina tamanho)
    : m_nome(nome), m_modelo(html), m_tamanho(tamanho)
{
    ValidaModelo();
}

std::unique_ptr<TRelatorio> TRelatorio::DoTexto(const QString &nome, const QString &html, TTamanhoPagina tamanho)
{
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TRelatorio>(new TRelatorio(TDoTexto{}, nome, html, tamanho));
}

void TRelatorio::ValidaModelo() const
{
    // Parsed here only to raise syntax errors at construction; the parsed form is dropped and
    // Html() parses the text again.
    kainjow::mustache::mustache modelo(m_modelo.toStdString());
    if (!modelo.is_valid())
        throw EErro(QStringLiteral("Modelo de relatório %1 inválido: %2")
                        .arg(m_nome, QString::fromStdString(modelo.error_message())));
}

TRelatorio::~TRelatorio() = default;

void TRelatorio::Variavel(const QString &nome, const QVariant &valor)
{
    m_variaveis.insert(nome, valor.toString());
}

void TRelatorio::Conjunto(const QString &nome, const QList<QVariantMap> &linhas)
{
    m_conjuntos.insert(nome, linhas);
}

void TRelatorio::Imagem(const QString &nome, const QByteArray &dados)
{
    // Decoding at once makes bad data fail here, with the image's name, instead of when the report
    // is laid out.
    QImage img;
    if (!img.loadFromData(dados))
        throw EErro(QStringLiteral("A imagem %1 do relatório %2 não pôde ser lida.").arg(nome, m_nome));
    m_imagens.insert(nome, img);
}

void TRelatorio::PaginaPersonalizada(double largura, double altura, const QMarginsF &margens)
{
    m_tamanho = TTamanhoPagina::Personalizado;
    m_papelPersonalizado = QSizeF(largura, altura);
    m_margensPersonalizadas = margens;
}

bool TRelatorio::AlturaDoConteudo() const
{
    // Both LayoutPagina() and Documento() branch on this, and that keeps them from calling each
    // other without end: when it is true only the first calls the second, when false only the
    // reverse.
    return m_tamanho == TTamanhoPagina::Personalizado && m_papelPersonalizado.height() <= 0;
}

double TRelatorio::MmParaPx(double mm)
{
    return mm * kDpiLayout / kMmPorPolegada;
}

QPageLayout TRelatorio::LayoutPagina() const
{
    const QMarginsF margens(10, 10, 10, 10);
    switch (m_tamanho) {
    case TTamanhoPagina::A4Paisagem:
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, margens,
                           QPageLayout::Millimeter);
    case TTamanhoPagina::Personalizado: {
        QSizeF papel = m_papelPersonalizado;
        // The paper's height comes from a full layout of the document, so the data must already be
        // set. Rounding up keeps the body at least as tall as the document's page: 378 px is
        // 100.01 mm, taken as 101, and margins of 3 mm above and below give a 107 mm sheet.
        if (AlturaDoConteudo())
            papel.setHeight(std::ceil(Documento()->pageSize().height() / MmParaPx(1)) +
                            m_margensPersonalizadas.top() + m_margensPersonalizadas.bottom());
        // ExactMatch keeps Qt from swapping the size for a standard paper that is close to it.
        return QPageLayout(QPageSize(papel, QPageSize::Millimeter, Titulo(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, m_margensPersonalizadas, QPageLayout::Millimeter);
    }
    case TTamanhoPagina::Bobina80mm:
        break;
    }
    return QPageLayout(QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"),
                                 QPageSize::ExactMatch),
                       QPageLayout::Portrait, margens, QPageLayout::Millimeter);
}

QString TRelatorio::Html() const
{
    using kainjow::mustache::data;
    data contexto{data::type::object};
    for (auto it = m_variaveis.cbegin(); it != m_variaveis.cend(); ++it)
        contexto.set(it.key().toStdString(), Texto(it.value()));
    // An image's name stands for its address in the document.
    for (auto it = m_imagens.cbegin(); it != m_imagens.cend(); ++it)
        contexto.set(it.key().toStdString(), Texto(kEsquemaImagem + QLatin1Char(':') + it.key()));
    for (auto it = m_conjuntos.cbegin(); it != m_conjuntos.cend(); ++it) {
        // A dataset without rows still enters as an empty list, so its section prints nothing.
        data lista{data::type::list};
        for (const QVariantMap &linha : it.value()) {
            data item{data::type::object};
            for (auto campo = linha.cbegin(); campo != linha.cend(); ++campo)
                item.set(campo.key().toStdString(), Texto(campo.value()));
            lista.push_back(item);
        }
        contexto.set(it.key().toStdString(), lista);
    }
    kainjow::mustache::mustache modelo(m_modelo.toStdString());
    const std::string html = modelo.render(contexto);
    // Rendering reports failure through the message, not by throwing, so it is checked before the
    // text is used.
    if (!modelo.error_message().empty())
        throw EErro(QStringLiteral("Erro ao preencher o relatório %1: %2")
                        .arg(m_nome, QString::fromStdString(modelo.error_message())));
    return QString::fromStdString(html);
}

std::unique_ptr<QTextDocument> TRelatorio::Documento() const
{
    auto doc = std::make_unique<QTextDocument>();
    // Set before the HTML goes in, so that text is measured on the reference device from the
    // start. The margin is zeroed because Qt's default one would add to the page's own.
    doc->documentLayout()->setPaintDevice(DispositivoLayout());
    doc->setDocumentMargin(0);
    // Under its address (a variable named after the image) and under its bare
    // name (a row field holding that name).
    for (auto it = m_imagens.cbegin(); it != m_imagens.cend(); ++it) {
        doc->addResource(QTextDocument::ImageResource, QUrl(kEsquemaImagem + QLatin1Char(':') + it.key()),
                         it.value());
        doc->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    }
    doc->setHtml(Html());
    if (AlturaDoConteudo()) {
        // One page as tall as the contents.
        doc->setTextWidth(MmParaPx(m_papelPersonalizado.width() - m_margensPersonalizadas.left() -
                                   m_margensPersonalizadas.right()));
        // The width is fixed first because the height depends on where lines wrap. The extra pixel
        // leaves slack so the contents do not spill onto a second page.
        doc->setPageSize(QSizeF(doc->textWidth(), doc->size().height() + 1));
        return doc;
    }
    // For the default roll the body is 60 x 277 mm, about 226.8 x 1046.9 layout pixels.
    const QRectF corpo = LayoutPagina().paintRect(QPageLayout::Millimeter);
    doc->setPageSize(corpo.size() * (kDpiLayout / kMmPorPolegada));
    return doc;
}

void TRelatorio::PintarPagina(QTextDocument &doc, QPainter &p, int pagina, double dpiX, double dpiY)
{
    const QSizeF tamanho = doc.pageSize();
    p.save();
    p.scale(dpiX / kDpiLayout, dpiY / kDpiLayout);
    // Pages lie one below the other in the document, so page 2 of a 1000 px layout is pulled up by
    // 2000 px. The translation follows the scale and is therefore in layout units, as is the clip.
    p.translate(0, -pagina * tamanho.height());
    const QRectF corpo(QPointF(0, pagina * tamanho.height()), tamanho);
    p.setClipRect(corpo);
    // The layout moves a line that does not fit to the next page, but the last
    // line of a page may end exactly on its bottom edge; a clip that touches it
    // would draw that line again, clipped away but still in the PDF's text.
    QAbstractTextDocumentLayout::PaintContext contexto;
    // This clip selects which lines are drawn, while the painter's clip above only cuts pixels.
    // With 1000 px pages, page 1 asks for 1000.5 to 1999.5, which leaves out a line ending at
    // 1000.
    contexto.clip = corpo.adjusted(0, 0.5, 0, -0.5);
    // Otherwise the text colour would follow the application's palette, which may be light.
    contexto.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&p, contexto);
    p.restore();
}

void TRelatorio::Imprimir(QPagedPaintDevice &dispositivo) const
{
    auto doc = Documento();
    QPainter p;
    if (!p.begin(&dispositivo))
        throw EErro(QStringLiteral("Não foi possível iniciar a impressão do relatório %1.").arg(m_nome));
    const int paginas = doc->pageCount();
    for (int i = 0; i < paginas; ++i) {
        // The device already has its first page once painting begins, so a new one is started only
        // between pages.
        if (i > 0 && !dispositivo.newPage())
            throw EErro(QStringLiteral("Não foi possível iniciar a página %1 do relatório %2.")
                            .arg(i + 1)
                            .arg(m_nome));
        PintarPagina(*doc, p, i, dispositivo.logicalDpiX(), dispositivo.logicalDpiY());
    }
    p.end();
}

namespace {
// One output shared by all reports and not owned here: whoever installs it must keep it alive
// until it is replaced or removed.
TSaidaRelatorio *g_saida = nullptr;

TSaidaRelatorio &Saida()
{
    if (!g_saida)
        throw EErro(QStringLiteral("Não há saída de impressão para relatórios neste programa."));
    return *g_saida;
}
} // namespace

void DefinirSaidaRelatorio(TSaidaRelatorio *saida)
{
    g_saida = saida;
}

void TRelatorio::ImprimirEm(const QString &nomeImpressora) const
{
    Saida().Imprimir(*this, nomeImpressora);
}

void TRelatorio::Visualizar() const
{
    Saida().Visualizar(*this);
}

void TRelatorio::SalvarPdf(const QString &caminho) const
{
    QPdfWriter pdf(caminho);
    pdf.setTitle(Titulo());
    pdf.setCreator(QStringLiteral("PDV"));
    // Title and page layout go in before Imprimir() starts the painter, since the first page takes
    // its size at that moment.
    pdf.setPageLayout(LayoutPagina());
    Imprimir(pdf);
}

QImage TRelatorio::Renderizar(int dpi) const
{
    auto doc = Documento();
    const QPageLayout layout = LayoutPagina();
    const double pxPorMm = dpi / kMmPorPolegada;
    const QSizeF folha = layout.fullRect(QPageLayout::Millimeter).size() * pxPorMm;
    const QPointF origem = layout.paintRect(QPageLayout::Millimeter).topLeft() * pxPorMm;
    const int paginas = doc->pageCount();
    // The height is rounded per sheet and then multiplied, matching the offset used in the loop,
    // so pages do not drift. At 203 dpi the 80 x 297 mm roll gives 639 x 2374 pixels, and two
    // pages 639 x 4748.
    QImage img(qRound(folha.width()), qRound(folha.height()) * paginas, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(pxPorMm * 1000.0));
    img.setDotsPerMeterY(qRound(pxPorMm * 1000.0));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < paginas; ++i) {
        p.save();
        // Moves the origin to the body of sheet `i`, past its left and top margins, as
        // PintarPagina() expects.
        p.translate(origem + QPointF(0, i * qRound(folha.height())));
        PintarPagina(*doc, p, i, dpi, dpi);
        p.restore();
    }
    p.end();
    return img;
}

void TRelatorio::RenderizarPng(const QString &caminho, int dpi) const
{
    if (!Renderizar(dpi).save(caminho, "PNG"))
        throw EErro(QStringLiteral("Não foi possível gravar a imagem %1.").arg(caminho));
}

QByteArray TRelatorio::CodigoBarrasEAN13(const QString &texto, double escala, bool comTexto)
{
    // The length is checked here because zint picks the EAN variant from it: eight digits would
    // give an EAN-8 instead of an error. With 13 digits, zint itself verifies the last one.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{12,13}$"));
    if (!digitos.match(texto).hasMatch())
        throw EErro(QStringLiteral("Código EAN-13 inválido: \"%1\" (12 dígitos, ou 13 com o dígito verificador).")
                        .arg(texto));
    return ImagemZint({.simbologia = BARCODE_EANX, .escala = escala, .textoLegivel = comTexto}, texto);
}

QByteArray TRelatorio::CodigoBarras128(const QString &texto, double escala, bool comTexto)
{
    return ImagemZint({.simbologia = BARCODE_CODE128, .escala = escala, .textoLegivel = comTexto, .zonaQuieta = 10},
                      texto);
}

QByteArray TRelatorio::QRCode(const QString &texto, double escala, bool marcaUtf8)
{
    return ImagemZint({.simbologia = BARCODE_QRCODE, .escala = escala, .textoLegivel = true, .eciUtf8 = marcaUtf8},
                      texto);
}
