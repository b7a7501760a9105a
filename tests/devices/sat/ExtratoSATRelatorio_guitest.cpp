// The extratos through the report engine: PDFs of a completed CF-e and of its
// cancellation, read back with the poppler tools, their QR codes and bar codes
// decoded by zbarimg from the rendered page; the paper settings; the preview.
#include "AcoesJanela.h"
#include "FerramentasPdf.h"
#include "FixturesSAT.h"
#include "core/config/ConfigRegistros.h"
#include "core/printing/AjustaImpressora.h"
#include "devices/base/Erro.h"
#include "devices/sat/CFe.h"
#include "devices/sat/ExtratoSATRelatorio.h"

#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace fixturesat;

class ExtratoRelatorio : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    TExtratoSATRelatorio extrato;
    TCFe cfe;
    TCFeCanc canc;

    void SetUp() override
    {
        cfe.SetXMLString(Fixture(QStringLiteral("CFe_completo.xml")));
        canc.SetXMLString(Fixture(QStringLiteral("CFeCanc_completo.xml")));
        extrato.Filtro = TFiltroExtratoSAT::fiPDF;
    }

    // The PDF `nome`.pdf the extrato wrote, with its PNG at 300 dpi beside it;
    // with PDV_GUARDA_RELATORIO=<folder> both are also kept there.
    QString Pdf(const QString &nome)
    {
        const QString pdf = pasta.filePath(nome + ".pdf");
        EXPECT_TRUE(QFileInfo::exists(pdf));
        pdf::Executa("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, pasta.filePath(nome)});
        if (qEnvironmentVariableIsSet("PDV_GUARDA_RELATORIO")) {
            const QDir destino(qEnvironmentVariable("PDV_GUARDA_RELATORIO"));
            for (const QString &ext : {QStringLiteral(".pdf"), QStringLiteral(".png")}) {
                QFile::remove(destino.filePath(nome + ext));
                QFile::copy(pasta.filePath(nome + ext), destino.filePath(nome + ext));
            }
        }
        return pdf;
    }
    QString Png(const QString &nome) const { return pasta.filePath(nome + ".png"); }
};

} // namespace

TEST_F(ExtratoRelatorio, CompletoEmPdfComQRCodeQueSeLe)
{
    extrato.NomeDocumento = pasta.filePath("completo.pdf");
    extrato.ImprimirExtrato(cfe);
    const QString pdf = Pdf("completo");

    const QStringList linhas = pdf::LinhasPdf(pdf);
    for (const char *esperada :
         {"BOA VISTA", "MERCADINHO BOA VISTA LTDA", "CNPJ: 61.099.008/0001-41 IE: 111111111111",
          "Extrato No. 000000", "CUPOM FISCAL ELETRÔNICO - SAT",
          "CPF/CNPJ do Consumidor: 11.222.333/0001-81", "001 001 ARROZ TIPO 1 5KG", "1 UN X 3,51 (0,36)* 3,51",
          "desconto sobre item -0,51", "Total bruto de itens 3,51", "TOTAL R$ 3,00", "Dinheiro 6,51",
          "Cartão de Débito 0,00", "Troco R$ 3,51", "OBSERVAÇÕES DO FISCO", "xCampo1: xTexto1",
          "SAT no. 900004019", "14/07/2025 - 15:30:12",
          "3525 0761 0990 0800 0141 5990 0004 0190 0012 3654 3217"})
        EXPECT_TRUE(linhas.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                                 << linhas.join('\n').toStdString();

    // The letter-spaced testing marking comes out of pdftotext without its blanks.
    EXPECT_TRUE(linhas.contains(QStringLiteral("=TESTE=")) || linhas.contains(QStringLiteral("= T E S T E =")));

    // The page is the roll: 80 mm wide, one page as tall as the extrato.
    const pdf::TInfoPdf info = pdf::InfoPdf(pdf);
    EXPECT_NEAR(info.largura, 80.0, 0.5);
    EXPECT_EQ(info.paginas, 1);
    EXPECT_GT(info.altura, 100.0);

    // The QR code reads back as the payload, the bar code as the key.
    const QStringList lidos = pdf::Decodifica(Png("completo"));
    EXPECT_TRUE(lidos.contains(QStringLiteral("QR-Code:") + kQRVenda)) << lidos.join('\n').toStdString();
    EXPECT_TRUE(lidos.contains(QStringLiteral("CODE-128:") + kChaveVenda)) << lidos.join('\n').toStdString();
}

TEST_F(ExtratoRelatorio, CancelamentoEmPdfComOsDoisQRCodes)
{
    extrato.NomeDocumento = pasta.filePath("cancelamento.pdf");
    extrato.ImprimirExtratoCancelamento(cfe, canc);
    const QString pdf = Pdf("cancelamento");

    const QStringList linhas = pdf::LinhasPdf(pdf);
    const qsizetype cancelado = linhas.indexOf(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"));
    const qsizetype cancelamento = linhas.indexOf(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"));
    ASSERT_GE(cancelado, 0) << linhas.join('\n').toStdString();
    ASSERT_GT(cancelamento, cancelado);
    EXPECT_TRUE(linhas.mid(0, cancelado).contains(QStringLiteral("CANCELAMENTO")));
    EXPECT_TRUE(linhas.mid(0, cancelado).contains(QStringLiteral("Extrato No. 000000")));
    const QStringList venda = linhas.mid(cancelado, cancelamento - cancelado);
    const QStringList doCancelamento = linhas.mid(cancelamento);
    for (const QStringList &bloco : {venda, doCancelamento}) {
        EXPECT_TRUE(bloco.contains(QStringLiteral("CPF/CNPJ do Consumidor: 11.222.333/0001-81")));
        EXPECT_TRUE(bloco.contains(QStringLiteral("TOTAL R$ 3,00")));
    }
    EXPECT_TRUE(venda.contains(QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 3654 3217")));
    EXPECT_TRUE(doCancelamento.contains(QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 4777 8881")));
    EXPECT_TRUE(doCancelamento.contains(QStringLiteral("14/07/2025 - 15:45:00")));

    const QStringList lidos = pdf::Decodifica(Png("cancelamento"));
    EXPECT_TRUE(lidos.contains(QStringLiteral("QR-Code:") + kQRVenda)) << lidos.join('\n').toStdString();
    EXPECT_TRUE(lidos.contains(QStringLiteral("QR-Code:") + kQRCanc)) << lidos.join('\n').toStdString();
}

TEST_F(ExtratoRelatorio, LarguraEMargensDaConfiguracao)
{
    TConfigImpressao config;
    config.FPorta = QStringLiteral("Bobina");
    config.FLarguraExtrato = 58;
    config.FMargemTopo = 3;
    config.FMargemRodape = 4;
    config.FMargemEsquerda = 5;
    config.FMargemDireita = 6;
    AplicarConfiguracaoExtrato(extrato, config);
    EXPECT_EQ(extrato.NomeImpressora, QStringLiteral("Bobina"));
    EXPECT_FALSE(extrato.MostrarPreview);
    extrato.NomeDocumento = pasta.filePath("resumido58.pdf");
    extrato.ImprimirExtratoResumido(cfe);
    const QString pdf = Pdf("resumido58");

    EXPECT_NEAR(pdf::InfoPdf(pdf).largura, 58.0, 0.5);
    // The summary has no items; the text keeps within the side margins.
    const QStringList linhas = pdf::LinhasPdf(pdf);
    EXPECT_TRUE(linhas.contains(QStringLiteral("TOTAL R$ 3,00")));
    EXPECT_FALSE(linhas.join('\n').contains(QStringLiteral("ARROZ")));
    // The testing marking's rows of '>' fit the narrow paper: three, none broken.
    static const QRegularExpression setas(QStringLiteral("^>+$"));
    EXPECT_EQ(linhas.filter(setas).size(), 3) << linhas.join('\n').toStdString();
    const QString caixas = pdf::Executa("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression palavra(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)")re");
    double esquerda = 1e9, direita = 0, topo = 1e9;
    for (auto m = palavra.globalMatch(caixas); m.hasNext();) {
        const auto p = m.next();
        esquerda = qMin(esquerda, p.captured(1).toDouble() * 25.4 / 72);
        topo = qMin(topo, p.captured(2).toDouble() * 25.4 / 72);
        direita = qMax(direita, p.captured(3).toDouble() * 25.4 / 72);
    }
    EXPECT_GE(esquerda, 5.0 - 0.3);
    EXPECT_LT(esquerda, 5.0 + 3.0);   // the money column starts near the left margin
    EXPECT_LE(direita, 58.0 - 6.0 + 0.3);
    EXPECT_GT(direita, 58.0 - 6.0 - 3.0);
    EXPECT_GE(topo, 3.0 - 0.3);

    // Margins that leave no room are refused with a message.
    extrato.MargemEsquerda = 30;
    extrato.MargemDireita = 20;
    EXPECT_THROW(extrato.ImprimirExtratoResumido(cfe), EErro);
}

TEST_F(ExtratoRelatorio, ImpressoraQueNaoExisteEPreview)
{
    extrato.Filtro = TFiltroExtratoSAT::fiNenhum;
    extrato.NomeImpressora = QStringLiteral("Impressora Que Nao Existe");
    try {
        extrato.ImprimirExtrato(cfe);
        ADD_FAILURE() << "imprimiu numa impressora que não existe";
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("A impressora \"Impressora Que Nao Existe\" não foi encontrada."));
    }

    // The preview shows the page of the paper's width; closing it prints nothing.
    extrato.MostrarPreview = true;
    extrato.LarguraPapel = 72;
    QSizeF pagina;
    acoes::QuandoAbrir<QPrintPreviewDialog>([&](QPrintPreviewDialog *previa) {
        pagina = previa->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
        previa->reject();
    });
    extrato.ImprimirExtrato(cfe);
    EXPECT_NEAR(pagina.width(), 72.0, 0.5);
    EXPECT_GT(pagina.height(), 100.0);
}
