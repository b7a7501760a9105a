// The receipt, the quote and the store-credit booklet on the report road: the
// filled templates written as PDF and read back with pdftotext, the booklet's
// barcodes read back from the rendered page with zbarimg.
#include "devices/base/Erro.h"
#include "FerramentasPdf.h"
#include "VendaExemplo.h"
#include "core/printing/RelatorioVenda.h"
#include "devices/reports/TRelatorio.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/UVenda.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Readable QString values in failure messages.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

// Puts each entry on its own quoted line, so that two long reports can be compared by eye when a
// test fails. Both overloads sit in the global namespace, where QString lives, because gtest looks
// PrintTo up through the namespace of the type.
static void PrintTo(const QStringList &linhas, std::ostream *saida)
{
    *saida << "\n  \"" << linhas.join("\"\n  \"").toStdString() << '"';
}

namespace {

using namespace exemplo;
using namespace pdf;

// Sorted, as a set of codes read.
QStringList CodigosLidos(const QString &png)
{
    // Sorting makes the result independent of the order in which the decoder finds the codes on
    // the page.
    QStringList lidos = Decodifica(png);
    lidos.sort();
    return lidos;
}

// The text of one page (from 1) of the PDF, without blanks.
QString TextoPagina(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    // The same page number as first and last limits the output to one page, and "-" sends it to
    // standard output. simplified() trims the ends and turns each run of white space, line and
    // page breaks included, into a single blank.
    return Executa("pdftotext", {"-f", n, "-l", n, pdf, "-"}).simplified();
}

// Every field the tests look for is filled, so that a row absent from a report was left out on
// purpose. Tests for missing data copy this record and clear one field.
TClienteImpressao Cliente()
{
    TClienteImpressao c;
    c.Existe = true;
    c.NOME_RAZAO = QStringLiteral("ANA PAULA SOUZA");
    c.CNPJ_CPF = QStringLiteral("52998224725");
    c.FONE = QStringLiteral("(11) 99999-0000");
    c.RUA = QStringLiteral("RUA VERGUEIRO");
    c.NUMERO = QStringLiteral("310");
    c.BAIRRO = QStringLiteral("PARAÍSO");
    c.CIDADE = QStringLiteral("SÃO PAULO");
    c.COMPLEMENTO = QStringLiteral("APTO 52");
    return c;
}

// Sale number, number of instalments and customer code are the same for each call; a test that
// needs another sale overwrites them afterwards. The check digit in `ean` is taken as given, which
// allows wrong ones too.
TLinhaParcela Parcela(int id, const char *codigo, double valor, QDate vencimento, const char *ean)
{
    TLinhaParcela p;
    p.N_VENDA = QStringLiteral("1002326");
    p.N_PARCELA = QString::fromLatin1(codigo);
    p.VALOR_PARCELA = valor;
    p.ID_PARCELA = id;
    p.TOTAL_PARCELA = 3;
    p.DATA_VENCIMENTO = vencimento;
    p.COD_CLIENTE = QStringLiteral("000123");
    p.EAN13 = QString::fromLatin1(ean);
    return p;
}

// The third value is one cent higher, so a coupon that shows its neighbour's amount is noticed.
// The last EAN digit is the check digit: for 200001002326 the digits in odd places add up to 6 and
// those in even places to 10, and 6 + 3 x 10 = 36 needs 4 to reach the next multiple of ten.
std::vector<TLinhaParcela> TresParcelas()
{
    return {Parcela(1, "100232601", 1234.5, QDate(2027, 1, 15), "2000010023264"),
            Parcela(2, "100232602", 1234.5, QDate(2027, 2, 15), "2000010023271"),
            Parcela(3, "100232603", 1234.51, QDate(2027, 3, 15), "2000010023288")};
}

class RelatorioVendaTeste : public ::testing::Test
{
protected:
    // The report as PDF, its text lines; with PDV_GUARDA_RELATORIO=<folder> the
    // PDF and a PNG of it are also kept there under `nome`, to look at.
    QStringList Linhas(const TRelatorio &r, const QString &nome = QStringLiteral("relatorio"))
    {
        // The path is remembered because page count and page text are read from the file later, so
        // Linhas has to run before m_ultimoPdf is used. Calls with the same name in one test write
        // to the same path.
        m_ultimoPdf = m_dir.filePath(nome + ".pdf");
        return LinhasRelatorio(r, m_ultimoPdf);
    }

    QTemporaryDir m_dir;
    QString m_ultimoPdf;
};

} // namespace

// Prints the same sale through both templates. The company heading and the block of items, totals
// and payments are shared between the expected lists, so what is written out per case is exactly
// what tells the receipt from the quote.
TEST_F(RelatorioVendaTeste, CupomEOrcamentoNoPdf)
{
    TVendaExemplo v;
    const QStringList cabecalho = {
        "*** MERCADINHO BOA VISTA LTDA ***",
        "CNP: 48371529000148 I.E.: 148273062508",
        "RUA DOMINGOS DE MORAIS Nº: 1287",
        "Bairro: VILA MARIANA Cidade: SÃO PAULO",
        "E-mail: contato@boavista.example.com",
        "Fone: (11) 5083-4127",
        "*** Informações do Cliente ***",
        "Nome: ANA PAULA SOUZA",
    };
    // Active lines only: the description cut to the dataset's 21 characters.
    const QStringList itensETotais = {
        "ITEM CÓDIGO DESCRIÇÃO",
        "QTDE UND VL. ITEM TOTAL",
        "1 7898024005926 ARROZ BRANCO TIPO 1 B",
        "3,000 UN X X 6,49 19,47",
        "3 7896005014318 BISCOITO RECHEADO",
        "4,000 UN X X 3,39 12,56",
        "SubTotal 32,03",
        "Acréscimo + 0,00",
        "Desconto - 0,00",
        "Total 32,03",
        "Valor Pago 5,00",
        "Troco 2,97",
        "Formas de Pagamento:",
        "DINHEIRO R$ 30,00",
        "CARTÃO DÉBITO R$ 5,00",
    };
    {
        SCOPED_TRACE("receipt");
        auto r = RelatorioVenda(v.venda, ivVenda, false, Empresa(), Cliente(),
                                "OBRIGADO PELA PREFERÊNCIA", "www.example.com.br");
        // The sale type picks the template, and the report's name tells which one was loaded.
        EXPECT_EQ(r->Nome(), "frxReportCupom");
        const QStringList esperadas =
            cabecalho +
            QStringList{"CNPJ/CPF: 52998224725", "RUA VERGUEIRO, 310", "PARAÍSO - SÃO PAULO", "APTO 52",
                        "(11) 99999-0000", "Orç. Nº: 1002326 Data: 15/12/2026 Hora: 09:05:07"} +
            itensETotais +
            QStringList{"NÃO É VÁLIDO COMO DOCUMENTO FISCAL", "OBRIGADO PELA PREFERÊNCIA", "QMR-SISTEMAS",
                        "visite: www.example.com.br"};
        EXPECT_EQ(Linhas(*r, "cupom"), esperadas);
        // Reads the PDF that the Linhas call just above has written.
        EXPECT_EQ(InfoPdf(m_ultimoPdf).paginas, 1);
    }
    {
        SCOPED_TRACE("quote: no customer document, no time, its own headings");
        auto r = RelatorioVenda(v.venda, ivOrcamento, false, Empresa(), Cliente(),
                                "ORÇAMENTO VÁLIDO POR 7 DIAS", "www.example.com.br");
        EXPECT_EQ(r->Nome(), "frxReportOrcamento");
        // The quote carries its title at the top and again before the closing notes, and drops the
        // customer's document and the time of the sale.
        const QStringList esperadas =
            QStringList{"ORÇAMENTO"} + cabecalho +
            QStringList{"RUA VERGUEIRO, 310", "PARAÍSO - SÃO PAULO", "APTO 52", "(11) 99999-0000",
                        "Orçamento Nº: 1002326 Data: 15/12/2026"} +
            itensETotais +
            QStringList{"ORÇAMENTO", "NÃO É VÁLIDO COMO DOUMENTO FISCAL", "ORÇAMENTO VÁLIDO POR 7 DIAS",
                        "QMR-SISTEMAS", "visite: www.example.com.br"};
        EXPECT_EQ(Linhas(*r, "orcamento"), esperadas);
    }
}

// What changes with the sale and the customer, one case each.
TEST_F(RelatorioVendaTeste, LinhasPagamentosEClienteConformeAVenda)
{
    // Returns the lines strictly between two marker lines. The second marker is searched only
    // after the first, which matters for the quote: "ORÇAMENTO" is also its very first line.
    // EXPECT_TRUE is used because the ASSERT macros need a function that returns void; on failure
    // the full text is shown.
    const auto corpo = [](const QStringList &l, const QString &de, const QString &ate) {
        const int i = l.indexOf(de), f = l.indexOf(ate, i + 1);
        EXPECT_TRUE(i >= 0 && f > i) << l.join('|').toStdString();
        return l.mid(i + 1, f - i - 1);
    };
    {
        SCOPED_TRACE("reprint: every line of the stored sale");
        TVendaExemplo v;
        auto r = RelatorioVenda(v.venda, ivVenda, true, Empresa(), {}, {}, {});
        const QStringList itens = corpo(Linhas(*r), "QTDE UND VL. ITEM TOTAL", "SubTotal 32,03");
        EXPECT_EQ(itens, (QStringList{"1 7898024005926 ARROZ BRANCO TIPO 1 B", "3,000 UN X X 6,49 19,47",
                                      "2 7897255022016 ARROZ BRANCO 2KG", "1,000 UN X X 12,49 12,49",
                                      "3 7896005014318 BISCOITO RECHEADO", "4,000 UN X X 3,39 12,56"}));
    }
    {
        SCOPED_TRACE("every method, in the receipt's order with the report's labels");
        TVendaExemplo v;
        // Pointers to the fields in the order in which the report must list them, so one loop can
        // fill them all. The loop's bound of 10 has to match the length of this array.
        double *formas[] = {&v.venda.FDinheiro,      &v.venda.FCheque,         &v.venda.FCartaoDebito,
                            &v.venda.FCartaoCredito, &v.venda.FCreditoLoja,    &v.venda.FValeAlimentacao,
                            &v.venda.FValeRefeicao,  &v.venda.FValePresente,   &v.venda.FValeCombustivel,
                            &v.venda.FOutros};
        for (int i = 0; i < 10; ++i)
            *formas[i] = 1000 * (10 - i) + 0.5;
        auto r = RelatorioVenda(v.venda, ivVenda, false, Empresa(), {}, {}, {});
        EXPECT_EQ(corpo(Linhas(*r), "Formas de Pagamento:", "NÃO É VÁLIDO COMO DOCUMENTO FISCAL"),
                  (QStringList{"DINHEIRO R$ 10.000,50", "CHEQUE R$ 9.000,50", "CARTÃO DÉBITO R$ 8.000,50",
                               "CARTÃO CRÉDITO R$ 7.000,50", "CRÉDITO LOJA R$ 6.000,50",
                               "VALE ALIMENTAÇÃO R$ 5.000,50", "VALE REFEIÇÃO R$ 4.000,50",
                               "VALE REPRESENTE R$ 3.000,50", "VALE COMBUSTÍVEL R$ 2.000,50",
                               "OUTROS R$ 1.000,50"}));
    }
    {
        SCOPED_TRACE("no payment: the quote says so, the receipt lists nothing");
        TVendaExemplo v;
        // A method with a zero amount is not listed, so clearing the sample's two payments empties
        // the block.
        v.venda.FDinheiro = v.venda.FCartaoDebito = 0;
        auto o = RelatorioVenda(v.venda, ivOrcamento, false, Empresa(), {}, {}, {});
        EXPECT_EQ(corpo(Linhas(*o), "Formas de Pagamento:", "ORÇAMENTO"), QStringList{"NÃO INFORMADO"});
        auto r = RelatorioVenda(v.venda, ivVenda, false, Empresa(), {}, {}, {});
        EXPECT_EQ(corpo(Linhas(*r), "Formas de Pagamento:", "NÃO É VÁLIDO COMO DOCUMENTO FISCAL"),
                  QStringList{});
    }
    // The customer's rows need both street and city; the name is always there.
    struct TCasoCliente
    {
        // Names the case in the failure message through SCOPED_TRACE.
        const char *nome;
        TClienteImpressao cliente;
        QStringList esperadas;
    };
    // The first two are full records with one field cleared, which shows that a single gap hides
    // document, street, district and phone although they are filled. The third has only name,
    // street and city.
    TClienteImpressao semCidade = Cliente(), semRua = Cliente(), soRuaECidade;
    semCidade.CIDADE.clear();
    semRua.RUA.clear();
    soRuaECidade.Existe = true;
    soRuaECidade.NOME_RAZAO = "JOSÉ LIMA";
    soRuaECidade.RUA = "RUA AUGUSTA";
    soRuaECidade.CIDADE = "SANTOS";
    // When the block is shown, its fixed text stays even where the data is empty: a bare
    // "CNPJ/CPF:", the comma after the street without a number, the dash before the city without a
    // district. Complement and phone have no fixed text, so they leave no line.
    const TCasoCliente casos[] = {
        {"without a city", semCidade, {"Nome: ANA PAULA SOUZA"}},
        {"without a street", semRua, {"Nome: ANA PAULA SOUZA"}},
        {"no customer row", TClienteImpressao{}, {"Nome:"}},
        {"street and city only", soRuaECidade, {"Nome: JOSÉ LIMA", "CNPJ/CPF:", "RUA AUGUSTA,", "- SANTOS"}},
    };
    for (const TCasoCliente &c : casos) {
        SCOPED_TRACE(c.nome);
        TVendaExemplo v;
        auto r = RelatorioVenda(v.venda, ivVenda, false, Empresa(), c.cliente, {}, {});
        EXPECT_EQ(corpo(Linhas(*r), "*** Informações do Cliente ***", "Orç. Nº: 1002326 Data: 15/12/2026 Hora: 09:05:07"),
                  c.esperadas);
    }
}

// Names, streets and descriptions are free text and may contain quotes, ampersands and angle
// brackets. They must reach the page unchanged instead of being read as markup or ending a string
// in the template.
TEST_F(RelatorioVendaTeste, TextosComAspasESinaisSaemComoTexto)
{
    TVendaExemplo v;
    // Exactly 21 characters long, so the text fills the description column and nothing is cut from
    // it.
    v.venda.Itens()[0]->FDescricaoCupom = "<b>SUCO</b> & \"LIGHT\"";
    TClienteImpressao c = Cliente();
    c.NOME_RAZAO = "JOÃO \"ZÉ\" D'ÁVILA <ME> & FILHOS";
    c.RUA = "R. O'HIGGINS <FUNDOS>";
    TConfigEmpresa e = Empresa();
    e.FRazaoSocial = "BAR D'OESTE & CIA";
    // Receipt and quote are separate templates, so each one has to pass on its own.
    for (TTipoImpressaoVenda tipo : {ivVenda, ivOrcamento}) {
        SCOPED_TRACE(tipo == ivVenda ? "receipt" : "quote");
        // The report is a temporary that lives until the end of this statement, long enough for
        // Linhas to write and read the PDF.
        const QStringList l = Linhas(*RelatorioVenda(v.venda, tipo, false, e, c, "<i>VOLTE SEMPRE</i>", {}));
        for (const char *texto : {"*** BAR D'OESTE & CIA ***", "Nome: JOÃO \"ZÉ\" D'ÁVILA <ME> & FILHOS",
                                  "R. O'HIGGINS <FUNDOS>, 310", "1 7898024005926 <b>SUCO</b> & \"LIGHT\"",
                                  "<i>VOLTE SEMPRE</i>"})
            EXPECT_TRUE(l.contains(QString::fromUtf8(texto))) << texto << '\n' << l.join('\n').toStdString();
    }
}

// Checks the booklet in three steps: the text of the coupons, the codes a barcode reader finds on
// the rendered page, and the barcode image on its own, pixel by pixel.
TEST_F(RelatorioVendaTeste, CarneUmCupomPorParcelaComCodigoDeBarras)
{
    auto r = RelatorioCarne(TresParcelas(), "MERCADINHO BOA VISTA LTDA", "ANA PAULA SOUZA");
    EXPECT_EQ(r->Nome(), "frxReportCarne");
    QStringList esperadas;
    // Per coupon: instalment of total, value, instalment code and due date.
    const char *parcelas[][4] = {{"1/3", "1.234,50", "100232601", "15/01/2027"},
                                 {"2/3", "1.234,50", "100232602", "15/02/2027"},
                                 {"3/3", "1.234,51", "100232603", "15/03/2027"}};
    // Seven text lines for each coupon, 21 for the three. Any digits printed as text under the
    // bars would appear as an extra line and break the comparison.
    for (const auto &p : parcelas)
        esperadas << "Cliente" << "ANA PAULA SOUZA" << "Venda Parc. Valor R$"
                  << QStringLiteral("1002326 %1 %2").arg(p[0], p[1]) << "Código Vencimento"
                  << QStringLiteral("%1 %2").arg(p[2], p[3]) << "MERCADINHO BOA VISTA LTDA";
    // No digits under the bars: the barcode is an image only.
    EXPECT_EQ(Linhas(*r, "carne"), esperadas);

    // Each coupon its own code, read back from the page.
    const QString png = m_dir.filePath("carne.png");
    r->RenderizarPng(png, 300);
    // The reader puts the kind of code before its digits, so this also shows that the bars are a
    // full EAN-13.
    EXPECT_EQ(CodigosLidos(png),
              (QStringList{"EAN-13:2000010023264", "EAN-13:2000010023271", "EAN-13:2000010023288"}));

    // Nothing is printed in the gaps between the bars: every mark of the image
    // lies in a column that is a bar at the image's middle height.
    for (bool comDigitos : {false, true}) {
        SCOPED_TRACE(comDigitos ? "with digits" : "bars only");
        // Converted to grey so that one brightness value per pixel is enough; below 128 counts as
        // ink.
        const QImage img = QImage::fromData(TRelatorio::CodigoBarrasEAN13("2000010023264", 1, comDigitos))
                               .convertToFormat(QImage::Format_Grayscale8);
        // A null image has no rows to scan, and the check without digits would then pass without
        // having tested anything.
        ASSERT_FALSE(img.isNull());
        // The reference row lies a third of the way down the image. A column that is light in this
        // row counts as a gap.
        const int meio = img.height() / 3;
        bool foraDasBarras = false;
        // The flag is part of the loop's condition because the break below only leaves the inner
        // loop.
        for (int y = 0; y < img.height() && !foraDasBarras; ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128 && qGray(img.pixel(x, meio)) >= 128) {
                    foraDasBarras = true;
                    break;
                }
        // The image with digits must show ink in the gaps. This proves that the scan can find such
        // marks, so its silence on the plain image means something.
        EXPECT_EQ(foraDasBarras, comDigitos);
    }
}

TEST_F(RelatorioVendaTeste, CarneNaoPartePorPaginaNemAceitaCodigoInvalido)
{
    // Nine coupons: four on each page, none cut at a page's end.
    std::vector<TLinhaParcela> nove;
    for (int i = 0; i < 9; ++i)
        nove.push_back(TresParcelas()[i % 3]);
    auto r = RelatorioCarne(nove, "MERCADINHO", "ANA");
    // Called for its side effect: it writes the PDF and sets m_ultimoPdf, which the page checks
    // below read.
    Linhas(*r, "carne9");
    ASSERT_EQ(InfoPdf(m_ultimoPdf).paginas, 3);
    // Nine coupons at four to a page fill two pages and leave one for the third.
    const int cuponsPorPagina[] = {4, 4, 1};
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        const int cupons = cuponsPorPagina[pagina - 1];
        const QString texto = TextoPagina(m_ultimoPdf, pagina);
        // "Cliente" stands at the head of a coupon and the company name at its foot. Equal counts
        // of both on each page mean that no coupon has its head on one page and its foot on the
        // next.
        EXPECT_EQ(texto.count("Cliente"), cupons) << texto.toStdString();
        EXPECT_EQ(texto.count("MERCADINHO"), cupons) << texto.toStdString();
    }

    std::vector<TLinhaParcela> ruim = TresParcelas();
    // For 200001002327 the sum is 6 + 3 x 11 = 39, so the check digit must be 1, not 0. One bad
    // instalment among three is enough to refuse the booklet, and the exception comes while the
    // report is being built, before anything is rendered.
    ruim[1].EAN13 = "2000010023270";  // wrong check digit
    EXPECT_THROW(RelatorioCarne(ruim, "MERCADINHO", "ANA"), EErro);
}

// The booklet printed again from the receivables: the listed instalments may
// belong to several customers, and each coupon names its own.
TEST_F(RelatorioVendaTeste, CarneReimpressaoCadaCupomComSeuCliente)
{
    TLinhaParcela daAna = TresParcelas()[1];
    // Parcela fills in the sample's sale number and a total of three, so both are replaced below
    // to make this coupon belong to another sale.
    TLinhaParcela doBruno = Parcela(1, "200451701", 89.9, QDate(2027, 4, 10), "1000200451700");
    doBruno.N_VENDA = "2004517";
    doBruno.TOTAL_PARCELA = 2;
    // Each instalment travels with its own customer name, whereas the sale's booklet takes one
    // name for all coupons.
    auto r =
        RelatorioCarneReimpressao({{daAna, "ANA PAULA SOUZA"}, {doBruno, "BRUNO D'ÁVILA & FILHOS"}},
                                  "MERCADINHO BOA VISTA LTDA");
    EXPECT_EQ(r->Nome(), "frxReportCarneReimpressao");
    EXPECT_EQ(Linhas(*r, "carne_reimpressao"),
              (QStringList{"Cliente", "ANA PAULA SOUZA", "Venda Parc. Valor R$",
                           "1002326 2/3 1.234,50", "Código Vencimento", "100232602 15/02/2027",
                           "MERCADINHO BOA VISTA LTDA", "Cliente", "BRUNO D'ÁVILA & FILHOS",
                           "Venda Parc. Valor R$", "2004517 1/2 89,90", "Código Vencimento",
                           "200451701 10/04/2027", "MERCADINHO BOA VISTA LTDA"}));
    const QString png = m_dir.filePath("carne_reimpressao.png");
    r->RenderizarPng(png, 300);
    // The list is sorted, so the code of the second coupon comes first here.
    EXPECT_EQ(CodigosLidos(png), (QStringList{"EAN-13:1000200451700", "EAN-13:2000010023271"}));
}

// The reprint draws the check digit itself, where the sale's booklet refuses a
// wrong one; a stored code that is not an EAN-13 leaves its coupon without bars
// instead of stopping the whole booklet.
TEST_F(RelatorioVendaTeste, CarneReimpressaoCalculaODigitoEDispensaCodigoInvalido)
{
    std::vector<std::pair<TLinhaParcela, QString>> cupons;
    // In order: 13 digits with a wrong check digit, 12 digits without one, an empty code, 14
    // digits, and 13 characters with a letter among them. Only the first two give twelve usable
    // digits.
    const char *codigos[] = {"2000010023270", "200001002328", "", "12345678901234",
                             "20000100232X4"};
    for (const char *codigo : codigos) {
        // All five coupons are copies of the first instalment and differ only in the barcode, so
        // the code alone decides whether bars are drawn.
        TLinhaParcela p = TresParcelas()[0];
        p.EAN13 = QString::fromLatin1(codigo);
        cupons.emplace_back(p, "ANA");
    }
    auto r = RelatorioCarneReimpressao(cupons, "MERCADINHO");
    const QStringList linhas = Linhas(*r, "carne_reimpressao_codigos");
    // The customer's name appears once per coupon, so five means that the three without bars are
    // still printed.
    EXPECT_EQ(linhas.count("ANA"), 5);
    const QString png = m_dir.filePath("carne_reimpressao_codigos.png");
    r->RenderizarPng(png, 300);
    // The wrong final 0 is drawn as 1, and the 12-digit code is completed with 8, from 6 + 3 x 12
    // = 42. The other three add nothing to the list.
    EXPECT_EQ(CodigosLidos(png), (QStringList{"EAN-13:2000010023271", "EAN-13:2000010023288"}));
}
