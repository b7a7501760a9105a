// The report engine: templates filled and laid out on the page, read back from
// the PDF with pdftotext/pdfinfo and from the images with zbarimg.
#include "devices/base/Erro.h"
#include "FerramentasPdf.h"
#include "devices/reports/TRelatorio.h"

#include <QApplication>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace pdf;

// The ink of the image (anything not close to white) must stay inside the body
// of each page: nothing laid out across the margins, so nothing cut off.
void TintaDentroDoCorpo(const QImage &img, const QRect &corpoPrimeiraPagina, int alturaPagina)
{
    // Counting the dark pixels lets a blank page fail at the end; without it, an empty image would
    // pass for having nothing outside the body.
    int tinta = 0;
    for (int y = 0; y < img.height(); ++y) {
        // Integer division gives the page this row falls on, and the body moves down by that many
        // whole pages. With alturaPagina 2374, row 3000 is on page 1 and the body shifts by 2374.
        const QRect corpo = corpoPrimeiraPagina.translated(0, (y / alturaPagina) * alturaPagina);
        // Reading the row as QRgb needs four bytes per pixel, so callers must convert the image to
        // a 32-bit format first.
        const QRgb *linha = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Greys above 200 count as paper, which keeps the faint edge pixels of smoothed
            // letters from being taken for ink.
            if (qGray(linha[x]) > 200)
                continue;
            ++tinta;
            if (!corpo.contains(x, y)) {
                ADD_FAILURE() << "tinta fora do corpo da página em (" << x << ", " << y << ")";
                // Stops at the first stray pixel, so one cut line gives one failure and not
                // thousands.
                return;
            }
        }
    }
    EXPECT_GT(tinta, 0) << "página em branco";
}

// The literals are UTF-8 bytes and must go through QString::fromUtf8, as DEPÓSITO shows. An empty
// motivo is a valid case.
struct TOperacao
{
    const char *tipo;
    const char *especie;
    const char *valor;
    const char *motivo;
};

// Date and time are constants, so the expected lines do not depend on when the test runs.
void PreencheOperacao(TRelatorio &r, const TOperacao &op, const QString &responsavel)
{
    r.Variavel("TipoOperacao", QString::fromUtf8(op.tipo));
    r.Variavel("Responsavel", responsavel);
    r.Variavel("Especie", QString::fromUtf8(op.especie));
    r.Variavel("Valor", QString::fromUtf8(op.valor));
    r.Variavel("Data", "15/12/2026");
    r.Variavel("Hora", "08:30:05");
    r.Variavel("Motivo", QString::fromUtf8(op.motivo));
}

class TRelatorioTeste : public ::testing::Test
{
protected:
    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }
    // Removed with its contents when the fixture is destroyed. Each test gets its own fixture, so
    // files never pass from one test to another.
    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TRelatorioTeste, OperacoesNoPdfDeOitentaMilimetros)
{
    const TOperacao casos[] = {
        {"ABERTURA DE CAIXA", "DINHEIRO", "150,00", "TROCO INICIAL"},
        {"SANGRIA", "CHEQUE", "1.234,56", "DEPÓSITO NO BANCO"},
        {"SUPRIMENTO", "DINHEIRO", "0,50", ""},
    };
    for (const TOperacao &op : casos) {
        SCOPED_TRACE(op.tipo);
        // A new report for each case, so no variable set for the previous operation can show up in
        // this one.
        TRelatorio r("frxReportOperacoes");
        PreencheOperacao(r, op, "ADMIN");
        const QString pdf = Arquivo(QString::fromUtf8(op.tipo) + ".pdf");
        r.SalvarPdf(pdf);

        // The list is compared whole, which fixes the order and rules out extra lines. SUPRIMENTO
        // has no reason, so trimming leaves "Motivo:" as its last line.
        const QStringList esperadas = {
            "RELATÓRIO GERENCIAL",
            QString::fromUtf8(op.tipo),
            "Responsável: ADMIN",
            "Espécie: " + QString::fromUtf8(op.especie),
            "Valor: " + QString::fromUtf8(op.valor),
            "Data: 15/12/2026",
            "Hora: 08:30:05",
            ("Motivo: " + QString::fromUtf8(op.motivo)).trimmed(),
        };
        EXPECT_EQ(LinhasPdf(pdf), esperadas);

        const TInfoPdf info = InfoPdf(pdf);
        // The tolerance leaves room for a page size in whole points: 80 mm is 226.77 pt, and 227
        // pt reads back as 80.08 mm.
        EXPECT_NEAR(info.largura, 80.0, 0.1);
        EXPECT_NEAR(info.altura, 297.0, 0.1);
        EXPECT_EQ(info.paginas, 1);
    }
}

TEST_F(TRelatorioTeste, VariaveisSaoEscapadasComoHtml)
{
    TRelatorio r("frxReportOperacoes");
    // The name holds tags, a ready-made entity and a bare ampersand. Each & must be escaped as
    // well, so "&amp;" becomes "&amp;amp;" and is not mistaken for markup already done.
    PreencheOperacao(r, {"SANGRIA", "DINHEIRO", "10,00", "a\"b'c"}, "<b>&amp;JOÃO</b>&");
    const QString html = r.Html();
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;amp;JOÃO&lt;/b&gt;&amp;")) << html.toStdString();
    EXPECT_FALSE(html.contains("<b>&amp;JOÃO")) << html.toStdString();

    const QString pdf = Arquivo("escape.pdf");
    r.SalvarPdf(pdf);
    // In the PDF the escaping must be undone again: the reader sees exactly the characters that
    // were set, quotes included.
    const QStringList linhas = LinhasPdf(pdf);
    EXPECT_TRUE(linhas.contains("Responsável: <b>&amp;JOÃO</b>&")) << linhas.join('|').toStdString();
    EXPECT_TRUE(linhas.contains("Motivo: a\"b'c")) << linhas.join('|').toStdString();
}

TEST_F(TRelatorioTeste, PngDaBobinaTemOitentaMilimetrosENadaCortado)
{
    // A 45-character reason and a name with no place to break must wrap inside
    // the 60 mm body.
    TRelatorio r("frxReportOperacoes");
    PreencheOperacao(r, {"SUPRIMENTO", "DINHEIRO", "99.999,99", "TROCO PARA O TURNO DA NOITE, NOTAS DE DOIS R$"},
                     "MARIAAPARECIDADASILVASAURO");
    const int dpi = 203;  // thermal printer
    const QString png = Arquivo("operacoes.png");
    r.RenderizarPng(png, dpi);
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    // At 203 dpi this is about 7.99 pixels per mm, so the page must measure 639 by 2374 pixels.
    const double pxPorMm = dpi / 25.4;
    EXPECT_EQ(img.width(), qRound(80 * pxPorMm));
    EXPECT_EQ(img.height(), qRound(297 * pxPorMm));
    // The body corners are rounded outwards, left 79.9 to 79 and right 559.4 to 560, so ink on the
    // very edge is not reported. The image is one page, hence its own height as page height.
    TintaDentroDoCorpo(img.convertToFormat(QImage::Format_RGB32),
                       QRect(QPoint(qFloor(10 * pxPorMm), qFloor(10 * pxPorMm)),
                             QPoint(qCeil(70 * pxPorMm), qCeil(287 * pxPorMm))),
                       img.height());
    // To look at it: PDV_GUARDA_RELATORIO=/tmp/operacoes keeps operacoes.png and operacoes.pdf.
    if (qEnvironmentVariableIsSet("PDV_GUARDA_RELATORIO")) {
        // Runs only with the variable set; the value is a path prefix to which both extensions are
        // added.
        const QString destino = qEnvironmentVariable("PDV_GUARDA_RELATORIO");
        img.save(destino + ".png");
        r.SalvarPdf(destino + ".pdf");
    }
}

TEST_F(TRelatorioTeste, ConjuntosRepetemASecaoEPaginasSeguem)
{
    // Titulo is no field of the rows, so inside the section it must be found among the report's
    // variables. The ^ section prints only when its dataset has no rows.
    auto r = TRelatorio::DoTexto("lista", "<p>{{Titulo}}</p>"
                                          "{{#Itens}}<p>{{Codigo}} - {{Descricao}} ({{Titulo}})</p>{{/Itens}}"
                                          "{{^Vazio}}<p>NENHUMA PARCELA</p>{{/Vazio}}");
    QList<QVariantMap> itens;
    for (int i = 1; i <= 120; ++i)
        itens << QVariantMap{{"Codigo", i}, {"Descricao", QString("ITEM<%1>").arg(i)}};
    r->Variavel("Titulo", "ESTOQUE");
    r->Conjunto("Itens", itens);
    r->Conjunto("Vazio", {});
    const QString pdf = Arquivo("lista.pdf");
    r->SalvarPdf(pdf);

    const QStringList linhas = LinhasPdf(pdf);
    ASSERT_EQ(linhas.size(), 1 + 120 + 1) << linhas.join('|').toStdString();
    EXPECT_EQ(linhas.first(), "ESTOQUE");
    EXPECT_EQ(linhas[1], "1 - ITEM<1> (ESTOQUE)");
    EXPECT_EQ(linhas[120], "120 - ITEM<120> (ESTOQUE)");
    EXPECT_EQ(linhas.last(), "NENHUMA PARCELA");
    // 120 lines do not fit in 277 mm: the rest goes on the next pages, none lost.
    EXPECT_GE(InfoPdf(pdf).paginas, 2);

    // Setting a dataset again replaces its rows.
    r->Conjunto("Itens", {QVariantMap{{"Codigo", 7}, {"Descricao", "UM"}}});
    // The same report object is rendered again, so this also shows that producing the PDF did not
    // freeze its data.
    EXPECT_TRUE(r->Html().contains("<p>7 - UM (ESTOQUE)</p>"));
    // The search uses the escaped form because the raw "ITEM<1>" would not occur in the HTML even
    // if the old rows had stayed.
    EXPECT_FALSE(r->Html().contains("ITEM&lt;1&gt;"));
}

TEST_F(TRelatorioTeste, A4Paisagem)
{
    auto r = TRelatorio::DoTexto("a4", "<p>{{Texto}}</p>", TTamanhoPagina::A4Paisagem);
    r->Variavel("Texto", "CLIENTES");
    const QString pdf = Arquivo("a4.pdf");
    r->SalvarPdf(pdf);
    const TInfoPdf info = InfoPdf(pdf);
    EXPECT_NEAR(info.largura, 297.0, 0.1);
    EXPECT_NEAR(info.altura, 210.0, 0.1);
    EXPECT_EQ(LinhasPdf(pdf), QStringList{"CLIENTES"});
}

TEST_F(TRelatorioTeste, QRCodeEEan13SaoLidosDeVolta)
{
    // The accented letter makes the round trip check the text encoding as well as the digits.
    const QString textoQr = "35261212345678000190590001234560001234567890|20261215083005|150.00||PÃO DE QUEIJO";
    const QString qr = Arquivo("qr.png");
    {
        // The inner block closes the file, and so flushes it, before Decodifica reads it.
        QFile f(qr);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(TRelatorio::QRCode(textoQr, 2));
    }
    EXPECT_EQ(Decodifica(qr), QStringList{"QR-Code:" + textoQr});

    const QString ean = Arquivo("ean.png");
    {
        QFile f(ean);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Weights 1 and 3 alternate over the twelve digits and sum to 89; 1 more reaches 90, a
        // multiple of ten.
        f.write(TRelatorio::CodigoBarrasEAN13("400638133393", 2));  // check digit 1 added
    }
    EXPECT_EQ(Decodifica(ean), QStringList{"EAN-13:4006381333931"});

    // Both inside a page: the images reach the document and come out whole.
    auto r = TRelatorio::DoTexto("codigos", "<p>CUPOM</p><p align=\"center\"><img src=\"{{Qr}}\"></p>"
                                            "<p align=\"center\"><img src=\"{{Barras}}\"></p>");
    r->Imagem("Qr", TRelatorio::QRCode(textoQr, 1));
    // Here all thirteen digits are given, so the check digit is verified and not appended.
    r->Imagem("Barras", TRelatorio::CodigoBarrasEAN13("4006381333931", 1));
    const QString pagina = Arquivo("codigos.png");
    r->RenderizarPng(pagina, 300);
    const QStringList lidos = Decodifica(pagina);
    // Looks for each code separately, because the order in which the reader finds them on the page
    // is not part of the test.
    EXPECT_TRUE(lidos.contains("QR-Code:" + textoQr)) << lidos.join('|').toStdString();
    EXPECT_TRUE(lidos.contains("EAN-13:4006381333931")) << lidos.join('|').toStdString();
}

TEST_F(TRelatorioTeste, ErrosClaros)
{
    // In turn: too short, letters among the digits, a wrong check digit (it should be 1), one
    // digit too many, and empty.
    for (const char *invalido : {"123", "40063813339AB", "4006381333932", "40063813339311", ""}) {
        SCOPED_TRACE(invalido);
        EXPECT_THROW(TRelatorio::CodigoBarrasEAN13(invalido), EErro);
    }
    EXPECT_THROW(TRelatorio::QRCode(QString(8000, 'A')), EErro);  // beyond a QR code's capacity

    EXPECT_THROW(TRelatorio("frxReportNaoExiste"), EErro);
    // The unclosed section is refused while the template is being read, before any data is set.
    EXPECT_THROW(TRelatorio::DoTexto("aberta", "{{#Itens}}<p>x</p>"), EErro);

    TRelatorio r("frxReportOperacoes");
    EXPECT_THROW(r.Imagem("Logo", "não é imagem"), EErro);
    // A try block instead of EXPECT_THROW, because the message shown to the user is compared too.
    try {
        r.ImprimirEm("IMPRESSORA_QUE_NAO_EXISTE");
        ADD_FAILURE() << "imprimiu numa impressora que não existe";
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), "A impressora \"IMPRESSORA_QUE_NAO_EXISTE\" não foi encontrada.");
    }
    // The missing folders are not created on the way; the save fails.
    EXPECT_THROW(r.SalvarPdf(Arquivo("pasta/que/nao/existe.pdf")), EErro);
}

TEST_F(TRelatorioTeste, VisualizarMostraAsPaginas)
{
    TRelatorio r("frxReportOperacoes");
    PreencheOperacao(r, {"SANGRIA", "DINHEIRO", "10,00", ""}, "ADMIN");
    // Stays -1 if no preview was found, which tells that case from a preview with zero pages.
    int paginas = -1;
    QString titulo;
    // Queued before Visualizar, whose dialog blocks here; the timer then fires inside the dialog's
    // own event loop. The locals captured by reference are still alive for that reason.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *previa = qobject_cast<QPrintPreviewDialog *>(w)) {
                titulo = previa->windowTitle();
                if (auto *widget = previa->findChild<QPrintPreviewWidget *>())
                    paginas = widget->pageCount();
                // Ends the dialog's loop. Without it Visualizar would not return and the test
                // would hang.
                previa->reject();
            }
        }
    });
    r.Visualizar();
    EXPECT_EQ(titulo, "Visualizar - frxReportOperacoes");
    EXPECT_EQ(paginas, 1);
}
