#pragma once
// Report templates: an HTML page with mustache sections, kept as a Qt resource
// (":/reports/<name>.html"), filled with variables and datasets and laid out by
// QTextDocument on the page size of the report. The result goes to a PDF file, to
// a PNG image or to any paged device; a printer by name (no dialog) and the
// preview window are reached through the report output the windows install
// (TSaidaRelatorio).
//
// In the template, {{Nome}} is a variable (always escaped as HTML: outside data
// never goes into the page as markup), {{#Conjunto}}...{{/Conjunto}} repeats its
// body once per row of a dataset with the row's fields as names, and
// <img src="{{NomeDaImagem}}"> shows an image given with Imagem(). Inside a
// section, a field whose value is an image's name shows that image the same way
// (<img src="{{Campo}}">), so each row can have its own.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;
class TRelatorio;

// Where a report's paper goes on this machine: a system printer by name, or the
// preview window. The windows library installs the real one; without one, both
// raise EErro.
class TSaidaRelatorio
{
public:
    virtual ~TSaidaRelatorio() = default;
    // `impressora` empty: the system's default printer.
    virtual void Imprimir(const TRelatorio &relatorio, const QString &impressora) = 0;
    virtual void Visualizar(const TRelatorio &relatorio) = 0;
};
// Installs `saida` (not owned); nullptr removes it.
void DefinirSaidaRelatorio(TSaidaRelatorio *saida);

enum class TTamanhoPagina {
    Bobina80mm,  // 80 mm roll cut at 297 mm, 10 mm margins
    A4Paisagem,  // A4 landscape, 10 mm margins
    Personalizado,  // the size and margins given with PaginaPersonalizada()
};

class TRelatorio
{
public:
    // Loads ":/reports/<nome>.html"; a template that does not exist or does not
    // parse raises EErro.
    explicit TRelatorio(const QString &nome, TTamanhoPagina tamanho = TTamanhoPagina::Bobina80mm);
    ~TRelatorio();

    // A report whose template is the text `html` instead of a resource.
    static std::unique_ptr<TRelatorio> DoTexto(const QString &nome, const QString &html,
                                               TTamanhoPagina tamanho = TTamanhoPagina::Bobina80mm);

    TRelatorio(const TRelatorio &) = delete;
    TRelatorio &operator=(const TRelatorio &) = delete;

    const QString &Nome() const { return m_nome; }

    // The value's text (QVariant::toString): numbers, money and dates come
    // already formatted as the report shows them.
    void Variavel(const QString &nome, const QVariant &valor);
    // A dataset: the section {{#nome}} repeats once per row. Setting it again
    // replaces the rows.
    void Conjunto(const QString &nome, const QList<QVariantMap> &linhas);
    // An image (PNG or any format Qt reads); the template shows it with
    // <img src="{{nome}}">. Raises EErro when the data is not an image.
    void Imagem(const QString &nome, const QByteArray &dados);

    void TamanhoPagina(TTamanhoPagina tamanho) { m_tamanho = tamanho; }
    TTamanhoPagina TamanhoPagina() const { return m_tamanho; }
    // A page of `largura` x `altura` with `margens`, all in millimetres (the
    // page size becomes Personalizado). An `altura` of 0 makes one page as tall
    // as the contents, as on a roll with no page length.
    void PaginaPersonalizada(double largura, double altura, const QMarginsF &margens);
    QPageLayout LayoutPagina() const;

    // The document's name on the printer, in the PDF and on the preview window;
    // the template's name unless set.
    void Titulo(const QString &titulo) { m_titulo = titulo; }
    QString Titulo() const { return m_titulo.isEmpty() ? m_nome : m_titulo; }

    // `mm` in the templates' pixels (1/96 inch), for sizes computed from the page.
    static double MmParaPx(double mm);

    // The filled template (HTML).
    QString Html() const;

    // Prints on the system printer called `nomeImpressora` (empty: the default
    // one), without a dialog. Raises EErro when there is no printer of that name.
    void ImprimirEm(const QString &nomeImpressora) const;
    // The preview window (modal), with its own print button. An error while the
    // pages are drawn closes the window and is raised as EErro.
    void Visualizar() const;
    // Draws every page on `dispositivo`, whose page layout is already set.
    void Imprimir(QPagedPaintDevice &dispositivo) const;
    // Writes a PDF file; raises EErro when the file cannot be written.
    void SalvarPdf(const QString &caminho) const;
    // The pages at `dpi`, one under the other, the whole paper (margins included)
    // on white.
    QImage Renderizar(int dpi) const;
    // Renderizar() saved as PNG; raises EErro when the file cannot be written.
    void RenderizarPng(const QString &caminho, int dpi) const;

    // Images made with zint, as PNG data. `escala` multiplies the module size
    // (one module is two pixels at scale 1). Raise EErro with zint's own text
    // when the content cannot be encoded (an EAN-13 takes 12 digits, or 13 with
    // the right check digit; a Code-128 only Latin-1 text). The bar codes print
    // their text under the bars unless `comTexto` is false (bars only); the
    // Code-128 keeps its quiet zone of ten modules on each side. The QR code
    // marks its text as UTF-8 (ECI 26) so accents read back the same, unless
    // `marcaUtf8` is false: plain text, for readers that expect ASCII only.
    static QByteArray CodigoBarrasEAN13(const QString &texto, double escala = 1.0,
                                        bool comTexto = true);
    static QByteArray CodigoBarras128(const QString &texto, double escala = 1.0,
                                      bool comTexto = true);
    static QByteArray QRCode(const QString &texto, double escala = 1.0, bool marcaUtf8 = true);

private:
    struct TDoTexto {};
    TRelatorio(TDoTexto, const QString &nome, const QString &html, TTamanhoPagina tamanho);
    void ValidaModelo() const;

    // The document laid out on the body of the page, in layout units (1/96 inch).
    std::unique_ptr<QTextDocument> Documento() const;
    bool AlturaDoConteudo() const;
    // Paints page `pagina` (from 0) of `doc`; the painter's origin is the top-left
    // of the body of that page, in device pixels at `dpiX` x `dpiY`.
    static void PintarPagina(QTextDocument &doc, QPainter &p, int pagina, double dpiX, double dpiY);

    QString m_nome;
    QString m_modelo;
    TTamanhoPagina m_tamanho;
    QSizeF m_papelPersonalizado;      // mm
    QMarginsF m_margensPersonalizadas;  // mm
    QString m_titulo;
    QMap<QString, QString> m_variaveis;
    QMap<QString, QList<QVariantMap>> m_conjuntos;
    QMap<QString, QImage> m_imagens;
};
