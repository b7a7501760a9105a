// The report engine on a page of any size (fixed, or as tall as its contents)
// and its Code-128 and plain QR code images, read back with the poppler tools
// and zbarimg.
#include "FerramentasPdf.h"
#include "devices/base/Erro.h"
#include "devices/reports/TRelatorio.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace pdf;

// A report of `linhas` numbered lines.
std::unique_ptr<TRelatorio> Linhas(int linhas)
{
    auto r = TRelatorio::DoTexto("linhas", "<style>p { margin: 0px; }</style>{{#Linhas}}<p>LINHA {{N}}</p>{{/Linhas}}");
    QList<QVariantMap> l;
    for (int i = 1; i <= linhas; ++i)
        l << QVariantMap{{"N", i}};
    r->Conjunto("Linhas", l);
    return r;
}

class TRelatorioPagina : public ::testing::Test
{
protected:
    QString Arquivo(const QString &nome) const { return m_dir.filePath(nome); }

    // The PNG data written to a file for zbarimg.
    QStringList Le(const QByteArray &png, const QString &nome) const
    {
        QFile f(Arquivo(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png);
        f.close();
        return Decodifica(Arquivo(nome));
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(TRelatorioPagina, TamanhoEMargensDados)
{
    auto r = Linhas(3);
    r->PaginaPersonalizada(100, 150, QMarginsF(5, 6, 7, 8));
    EXPECT_EQ(r->TamanhoPagina(), TTamanhoPagina::Personalizado);
    const QRectF corpo = r->LayoutPagina().paintRect(QPageLayout::Millimeter);
    EXPECT_NEAR(corpo.left(), 5.0, 0.01);
    EXPECT_NEAR(corpo.top(), 6.0, 0.01);
    EXPECT_NEAR(corpo.width(), 100.0 - 5 - 7, 0.01);
    EXPECT_NEAR(corpo.height(), 150.0 - 6 - 8, 0.01);

    const QString pdf = Arquivo("fixa.pdf");
    r->SalvarPdf(pdf);
    const TInfoPdf info = InfoPdf(pdf);
    EXPECT_NEAR(info.largura, 100.0, 0.5);  // the PDF rounds to whole points
    EXPECT_NEAR(info.altura, 150.0, 0.5);
    EXPECT_EQ(info.paginas, 1);

    // A fixed height still breaks into pages, none of them losing a line.
    auto longo = Linhas(80);
    longo->PaginaPersonalizada(100, 150, QMarginsF(5, 6, 7, 8));
    const QString pdfLongo = Arquivo("fixa-longa.pdf");
    longo->SalvarPdf(pdfLongo);
    EXPECT_GT(InfoPdf(pdfLongo).paginas, 1);
    const QStringList linhas = LinhasPdf(pdfLongo);
    EXPECT_EQ(linhas.size(), 80);
    EXPECT_EQ(linhas.value(79), "LINHA 80");
}

TEST_F(TRelatorioPagina, AlturaDoConteudoNumaPaginaSo)
{
    struct Caso { int linhas; double largura; };
    double alturaAnterior = 0;
    for (const Caso c : {Caso{2, 58}, Caso{40, 80}, Caso{160, 80}}) {
        SCOPED_TRACE(c.linhas);
        auto r = Linhas(c.linhas);
        r->PaginaPersonalizada(c.largura, 0, QMarginsF(2, 3, 2, 4));
        r->Titulo(QStringLiteral("Extrato %1").arg(c.linhas));
        const QString pdf = Arquivo(QStringLiteral("rolo%1.pdf").arg(c.linhas));
        r->SalvarPdf(pdf);

        const TInfoPdf info = InfoPdf(pdf);
        EXPECT_NEAR(info.largura, c.largura, 0.5);
        EXPECT_EQ(info.paginas, 1);
        EXPECT_GT(info.altura, alturaAnterior);
        alturaAnterior = info.altura;
        const QStringList linhas = LinhasPdf(pdf);
        EXPECT_EQ(linhas.size(), c.linhas);
        EXPECT_EQ(linhas.value(c.linhas - 1), QStringLiteral("LINHA %1").arg(c.linhas));
        EXPECT_TRUE(Executa("pdfinfo", {pdf}).contains(QStringLiteral("Extrato %1").arg(c.linhas)));

        // The page is the text and the margins, with no room left below: the
        // last line ends within a millimetre of the bottom margin.
        const QImage img = r->Renderizar(254);  // ten pixels to the millimetre
        EXPECT_NEAR(img.height(), info.altura * 10, 5);
        const auto temTinta = [&img](int y) {
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128)
                    return true;
            return false;
        };
        int ultimaTinta = img.height() - 1;
        while (ultimaTinta > 0 && !temTinta(ultimaTinta))
            --ultimaTinta;
        EXPECT_LE(ultimaTinta, img.height() - 4 * 10);
        EXPECT_GT(ultimaTinta, img.height() - 4 * 10 - 30);  // at most a descent and the rounding to 1 mm
    }
}

TEST_F(TRelatorioPagina, Code128EQRCodeSemMarcaUtf8)
{
    const QString chave = "35250761099008000141599000040190001236543217";
    EXPECT_EQ(Le(TRelatorio::CodigoBarras128(chave, 2, false), "chave.png"), QStringList{"CODE-128:" + chave});
    EXPECT_EQ(Le(TRelatorio::CodigoBarras128("PDV-42 caixa/3", 2), "texto.png"), QStringList{"CODE-128:PDV-42 caixa/3"});
    EXPECT_NO_THROW(TRelatorio::CodigoBarras128("AÇÃO"));  // Latin-1 fits

    // The text under the bars makes the image taller.
    QImage comTexto, semTexto;
    ASSERT_TRUE(comTexto.loadFromData(TRelatorio::CodigoBarras128(chave)));
    ASSERT_TRUE(semTexto.loadFromData(TRelatorio::CodigoBarras128(chave, 1, false)));
    EXPECT_EQ(comTexto.width(), semTexto.width());
    EXPECT_GT(comTexto.height(), semTexto.height());

    // Plain ASCII reads back the same with or without the UTF-8 marker, but the
    // symbol is not the same.
    const QString qr = chave + "|20250714153012|3.00|11222333000181|QRSIG==";
    const QByteArray simples = TRelatorio::QRCode(qr, 2, false);
    EXPECT_EQ(Le(simples, "qr.png"), QStringList{"QR-Code:" + qr});
    EXPECT_NE(simples, TRelatorio::QRCode(qr, 2));

    for (const QString &invalido : {QStringLiteral("ОТЧЁТ"), QStringLiteral("日本"), QString()}) {
        SCOPED_TRACE(invalido.toStdString());
        EXPECT_THROW(TRelatorio::CodigoBarras128(invalido), EErro);
    }
}
