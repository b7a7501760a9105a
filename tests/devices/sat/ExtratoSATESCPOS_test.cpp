// The extratos on the receipt printer: a completed CF-e and its cancellation
// printed through a real file port and read back byte by byte.
#include "LeitorEscPos.h"
#include "FixturesSAT.h"
#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/sat/CFe.h"
#include "devices/sat/ExtratoSATESCPOS.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace fixturesat;

// The digits a Code-128 event of the reader carries ("barras 73 {C" + one
// byte per pair of digits).
QString DigitosCode128(const QString &evento)
{
    const QString prefixo = QStringLiteral("barras 73 {C");
    // A mismatch is returned as text, not raised here, so the caller's comparison with the key
    // fails and shows the event that was really read.
    if (!evento.startsWith(prefixo))
        return QStringLiteral("(não é Code-128 C: ") + evento + QLatin1Char(')');
    QString d;
    // Each character's code is the value of one pair, padded to two digits: code 1 gives "01" and
    // code 99 gives "99". Without the padding, pairs below 10 would lose their zero and the key
    // would come out short.
    for (QChar c : evento.mid(prefixo.size()))
        d += QStringLiteral("%1").arg(c.unicode(), 2, 10, QLatin1Char('0'));
    return d;
}

// Gives each test its own folder, printer and pair of parsed documents. A test prints through
// `extrato`, which drives `impressora`, whose port is a plain file; Le() then turns the bytes of
// that file into lines and events to compare. Member order matters: `arquivo` is built from
// `pasta`, and `extrato` holds the address of `impressora`, so it is declared after it and
// destroyed before it.
class ExtratoESCPOS : public ::testing::Test
{
protected:
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("impressora.prn"));
    TImpressoraPOS impressora;
    TExtratoSATESCPOS extrato{&impressora};
    TCFe cfe;
    TCFeCanc canc;

    void SetUp() override
    {
        // What the printer set-up applies from the settings.
        impressora.SetModelo(1);
        impressora.SetPorta(arquivo);
        // Justificado() counts on these 48 columns; a test that changes the width has to build its
        // expected lines itself.
        impressora.SetColunas(48);
        // The values from here to the cut feed are read back as events by the full-extrato test:
        // "largura barras 3", "qr modulo 6", "espaco 30" and "avanco 2".
        impressora.SetLarguraLinhaCodigoBarra(3);
        impressora.SetLarguraQRCode(6);
        impressora.SetEspacoEntreLinhas(30);
        impressora.SetLinhasEntreCupons(2);
        cfe.SetXMLString(Fixture(QStringLiteral("CFe_completo.xml")));
        canc.SetXMLString(Fixture(QStringLiteral("CFeCanc_completo.xml")));
    }

    // Reads the whole file while the printer may still be active, so it relies on the printed
    // bytes having reached the file by then. Call it after printing.
    TLeitorEscPos Le() const
    {
        QFile f(arquivo);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so compile
        // only in functions returning void.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        TLeitorEscPos leitor;
        leitor.Ler(f.readAll());
        EXPECT_FALSE(leitor.pendente()) << "o último texto ficou sem fim de linha";
        return leitor;
    }

    // The line holding `texto`, trailing blanks kept.
    static QString Linha(const TLeitorEscPos &l, const QString &texto)
    {
        const TLinhaLida *linha = l.Linha(texto);
        // Replaces a null result with a readable text, so that a missing line fails the comparison
        // with its name instead of crashing the test.
        return linha ? linha->texto : QStringLiteral("(sem linha com \"%1\")").arg(texto);
    }

    // Filters by prefix and keeps the printing order. The prefix tells related events apart:
    // "barras " leaves out "largura barras 3", and "qr 35" takes the payload, which starts with
    // the key, but not "qr modulo 6".
    static QStringList Eventos(const TLeitorEscPos &l, const QString &inicio)
    {
        QStringList e;
        for (const QString &ev : l.eventos)
            if (ev.startsWith(inicio))
                e << ev;
        return e;
    }

    // Label at the left edge, value at the right edge of the 48 columns.
    static QString Justificado(const QString &rotulo, const QString &valor)
    {
        // "TOTAL R$" has 8 characters and "3,00" has 4, so 36 blanks go between them. Sizes are in
        // characters, not bytes, so an accented letter counts as one column. Label and value
        // together must not exceed 48.
        return rotulo + QString(48 - rotulo.size() - valor.size(), QLatin1Char(' ')) + valor;
    }
};

} // namespace

TEST_F(ExtratoESCPOS, CompletoComChaveQRCodeTotaisEPagamentos)
{
    extrato.ImprimirExtrato(cfe); // activates the printer itself
    ASSERT_TRUE(impressora.Ativo());
    // `l` has to outlive the line pointers taken from it below.
    const TLeitorEscPos l = Le();

    // Foot: the key in 11 groups of 4 (condensed), its Code-128 and the QR code.
    const TLinhaLida *chave = l.Linha(QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 3654 3217"));
    ASSERT_NE(chave, nullptr);
    EXPECT_EQ(chave->texto, QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 3654 3217"));
    // The key takes 44 digits and 10 blanks, 54 characters, which is more than the 48 normal
    // columns; the whole line must therefore be condensed, where 64 fit.
    EXPECT_EQ(chave->Condensado(), chave->texto);
    EXPECT_EQ(chave->alinhamento, 1);
    const QStringList barras = Eventos(l, QStringLiteral("barras "));
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(barras.size(), 1);
    EXPECT_EQ(DigitosCode128(barras.first()), kChaveVenda);
    // Comparing whole lists also proves that the payload was sent exactly once.
    EXPECT_EQ(Eventos(l, QStringLiteral("qr 35")), QStringList{QStringLiteral("qr ") + kQRVenda});
    EXPECT_TRUE(l.eventos.contains(QStringLiteral("qr modulo 6")));
    EXPECT_TRUE(l.eventos.contains(QStringLiteral("largura barras 3")));
    EXPECT_TRUE(l.eventos.contains(QStringLiteral("espaco 30")));
    // Being the last event, the cut comes after everything printed; an earlier one would leave
    // part of the extrato on the next piece of paper.
    EXPECT_EQ(l.eventos.last(), QStringLiteral("corte parcial"));
    EXPECT_TRUE(l.eventos.contains(QStringLiteral("avanco 2")));
    EXPECT_NE(l.Linha(QStringLiteral("SAT no. 900004019")), nullptr);
    EXPECT_NE(l.Linha(QStringLiteral("14/07/2025 - 15:30:12")), nullptr);

    // Header and the testing-environment marking (tpAmb 2): number 000000.
    const QStringList textos = l.Textos();
    const qsizetype teste = textos.indexOf(QStringLiteral("= T E S T E ="));
    ASSERT_GE(teste, 0);
    const QString setas(48, QLatin1Char('>'));
    // Taking six consecutive lines checks their order and that nothing is printed between them,
    // which separate contains() checks would not.
    EXPECT_EQ(textos.mid(teste, 6),
              (QStringList{"= T E S T E =", setas, setas, setas, "Extrato No. 000000",
                           "CUPOM FISCAL ELETRÔNICO - SAT"}));
    EXPECT_EQ(textos.first(), QStringLiteral("BOA VISTA"));
    EXPECT_EQ(l.linhas.first().Negrito(), QStringLiteral("BOA VISTA"));
    EXPECT_TRUE(textos.contains(QStringLiteral("MERCADINHO BOA VISTA LTDA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("AVENIDA PAULISTA, 1000, LOJA 2 - BELA VISTA")));
    EXPECT_TRUE(textos.contains(QStringLiteral("SAO PAULO - CEP: 01310-100")));
    EXPECT_TRUE(textos.contains(QStringLiteral("CNPJ: 61.099.008/0001-41 IE: 111111111111")));
    EXPECT_TRUE(textos.contains(QStringLiteral("CPF/CNPJ do Consumidor: 11.222.333/0001-81")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Razão Social/Nome: CLIENTE & CIA")));

    // Item, with the product code (no EAN asked), tax share and discount.
    EXPECT_TRUE(textos.contains(QStringLiteral("001 001 ARROZ TIPO 1 5KG")));
    // Starts with four blanks, which count towards the 48 columns.
    EXPECT_EQ(Linha(l, QStringLiteral("1 UN X 3,51")), Justificado("    1 UN X 3,51 (0,36)*", "3,51"));
    EXPECT_EQ(Linha(l, QStringLiteral("desconto sobre item")), Justificado("    desconto sobre item", "-0,51"));

    // Totals and payments, right-aligned on the 48 columns; the total in bold.
    EXPECT_EQ(Linha(l, QStringLiteral("Total bruto")), Justificado("Total bruto de itens", "3,51"));
    // The tightest of these lines: a label of 40 characters and a value of 5 leave 3 blanks.
    EXPECT_EQ(Linha(l, QStringLiteral("Total de descontos")),
              Justificado("Total de descontos/acréscimos sobre item", "-0,51"));
    const TLinhaLida *total = l.Linha(QStringLiteral("TOTAL R$"));
    ASSERT_NE(total, nullptr);
    // Gross 3,51 less the discount of 0,51 gives 3,00.
    EXPECT_EQ(total->texto, Justificado("TOTAL R$", "3,00"));
    // Equality with the full text means that the blanks between label and value are inside the
    // bold stretch too.
    EXPECT_EQ(total->Negrito(), total->texto);
    EXPECT_EQ(Linha(l, QStringLiteral("Dinheiro")), Justificado("Dinheiro", "6,51"));
    // A payment of zero still gets its line.
    EXPECT_EQ(Linha(l, QStringLiteral("Cartão de Débito")), Justificado("Cartão de Débito", "0,00"));
    // The change is 6,51 paid less the total of 3,00; that it equals the gross 3,51 is a
    // coincidence of the fixture.
    EXPECT_EQ(Linha(l, QStringLiteral("Troco")), Justificado("Troco R$", "3,51"));

    // Notes of the tax authority and of the taxpayer (the 12.741 total).
    const qsizetype fisco = textos.indexOf(QStringLiteral("OBSERVAÇÕES DO FISCO"));
    ASSERT_GE(fisco, 0);
    EXPECT_EQ(textos.at(fisco + 1), QStringLiteral("xCampo1: xTexto1"));
    const qsizetype contribuinte = textos.indexOf(QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE"));
    // Also covers a missing title: indexOf() then gives -1, which is not greater than `fisco`.
    ASSERT_GT(contribuinte, fisco);
    EXPECT_EQ(textos.at(contribuinte + 1), QStringLiteral("Venda Número: 123"));
    // The three lines are joined with blanks, so the check holds wherever the text wraps, provided
    // it wraps at blanks and fills three lines.
    EXPECT_EQ(textos.mid(contribuinte + 2, 3).join(QLatin1Char(' ')),
              QStringLiteral("Valor aproximado dos tributos deste cupom (conforme Lei Fed. 12.741/2012) R$ 0,36 "
                             "*Valor aproximado dos tributos do item"));

    // Nothing runs past the paper: 48 columns, 64 in the condensed font.
    for (const TLinhaLida &linha : l.linhas)
        EXPECT_LE(linha.texto.size(), linha.Condensado() == linha.texto && !linha.vazia() ? 64 : 48)
            << linha.texto.toStdString();
}

TEST_F(ExtratoESCPOS, ResumidoSemItensEProducaoComNumero)
{
    // Changes the document already parsed by SetUp(). The same sale that prints number 000000 in
    // testing must now print 000123.
    cfe.ide.tpAmb = 1;
    cfe.ide.signAC = QString(344, QLatin1Char('A'));
    extrato.ImprimirExtratoResumido(cfe);
    const TLeitorEscPos l = Le();
    const QStringList textos = l.Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Extrato No. 000123")));
    EXPECT_FALSE(textos.contains(QStringLiteral("= T E S T E =")));
    // Looks for a fragment, so a row of arrows of any width from four up would be found.
    EXPECT_EQ(l.Linha(QStringLiteral(">>>>")), nullptr);
    // No legend, no items, no per-item tax note.
    EXPECT_EQ(l.Linha(QStringLiteral("ARROZ")), nullptr);
    EXPECT_EQ(l.Linha(QStringLiteral("# COD DESC")), nullptr);
    EXPECT_EQ(l.Linha(QStringLiteral("tributos do item")), nullptr);
    // Everything else as in the full extrato.
    EXPECT_EQ(Linha(l, QStringLiteral("TOTAL R$")), Justificado("TOTAL R$", "3,00"));
    EXPECT_EQ(Linha(l, QStringLiteral("Troco")), Justificado("Troco R$", "3,51"));
    EXPECT_EQ(Eventos(l, QStringLiteral("qr 35")), QStringList{QStringLiteral("qr ") + kQRVenda});
}

TEST_F(ExtratoESCPOS, CodigoEanNoLugarDoCodigoQuandoPedido)
{
    extrato.ImprimeCodigoEan = true;
    // A copy, so clearing its EAN below leaves the first item's intact.
    Tdet semEan = cfe.det.first();
    semEan.nItem = 2;
    semEan.prod.cProd = QStringLiteral("002");
    semEan.prod.cEAN.clear();
    // "002 002 " and the text up to EMBALAGEM make 39 characters; a blank and ECONÔMICA would make
    // 49, one over the 48 columns, so the break falls there.
    semEan.prod.xProd = QStringLiteral("FEIJÃO CARIOCA TIPO 1 EMBALAGEM ECONÔMICA DE UM QUILOGRAMA");
    cfe.det << semEan;
    // Returns the lines with their formatting tags still in them and without reading any printer
    // file, hence the tag at the start of the expected texts.
    const QStringList linhas = extrato.LinhasExtrato(cfe, false);
    EXPECT_TRUE(linhas.contains(QStringLiteral("</ae>001 7891000315507 ARROZ TIPO 1 5KG")));
    // Without an EAN the product code stays; a long description wraps at a blank.
    const qsizetype feijao = linhas.indexOf(QStringLiteral("</ae>002 002 FEIJÃO CARIOCA TIPO 1 EMBALAGEM"));
    ASSERT_GE(feijao, 0) << linhas.join('\n').toStdString();
    EXPECT_EQ(linhas.at(feijao + 1), QStringLiteral("</ae>ECONÔMICA DE UM QUILOGRAMA"));
}

TEST_F(ExtratoESCPOS, CancelamentoComOsDoisDocumentos)
{
    extrato.ImprimirExtratoCancelamento(cfe, canc);
    const TLeitorEscPos l = Le();
    const QStringList textos = l.Textos();

    const qsizetype titulo = textos.indexOf(QStringLiteral("Extrato No. 000000"));
    ASSERT_GE(titulo, 0);
    EXPECT_EQ(textos.mid(titulo, 3),
              (QStringList{"Extrato No. 000000", "CUPOM FISCAL ELETRÔNICO - SAT", "CANCELAMENTO"}));
    const qsizetype cancelado = textos.indexOf(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO"));
    // indexOf() on a list compares whole lines, so the three titles containing similar words are
    // not mistaken for one another.
    const qsizetype cancelamento = textos.indexOf(QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO"));
    ASSERT_GT(cancelado, titulo);
    ASSERT_GT(cancelamento, cancelado);

    // Each block: consumer, total, SAT number, date and time, key of its document.
    const QStringList venda = textos.mid(cancelado, cancelamento - cancelado);
    const QStringList doCancelamento = textos.mid(cancelamento);
    // Only what both documents share is checked here; time and key differ, and are checked per
    // block below so that swapped data would be noticed.
    for (const QStringList &bloco : {venda, doCancelamento}) {
        EXPECT_TRUE(bloco.contains(QStringLiteral("CPF/CNPJ do Consumidor: 11.222.333/0001-81")));
        EXPECT_TRUE(bloco.contains(Justificado("TOTAL R$", "3,00")));
        EXPECT_TRUE(bloco.contains(QStringLiteral("SAT no. 900004019")));
    }
    EXPECT_TRUE(venda.contains(QStringLiteral("14/07/2025 - 15:30:12")));
    EXPECT_TRUE(venda.contains(QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 3654 3217")));
    EXPECT_TRUE(doCancelamento.contains(QStringLiteral("14/07/2025 - 15:45:00")));
    EXPECT_TRUE(doCancelamento.contains(QStringLiteral("3525 0761 0990 0800 0141 5990 0004 0190 0012 4777 8881")));

    // The sale's codes, then the cancellation's.
    const QStringList barras = Eventos(l, QStringLiteral("barras "));
    ASSERT_EQ(barras.size(), 2);
    EXPECT_EQ(DigitosCode128(barras.at(0)), kChaveVenda);
    EXPECT_EQ(DigitosCode128(barras.at(1)), kChaveCanc);
    // The list comparison fixes the order as well: the sale's payload first, then the
    // cancellation's.
    EXPECT_EQ(Eventos(l, QStringLiteral("qr 35")),
              (QStringList{QStringLiteral("qr ") + kQRVenda, QStringLiteral("qr ") + kQRCanc}));
    EXPECT_EQ(l.eventos.last(), QStringLiteral("corte parcial"));
}

TEST_F(ExtratoESCPOS, ImpressoraDeTextoSemCodigosEOutrasColunas)
{
    // Both settings replace those of SetUp() and must come before printing.
    impressora.SetModelo(0);
    impressora.SetColunas(40);
    extrato.ImprimirExtrato(cfe);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read as plain text, one character per byte, without the ESC/POS reader; the texts looked for
    // below are plain ASCII.
    const QStringList linhas = QString::fromLatin1(f.readAll()).split('\n');
    // The key in groups is still there; neither the bar code's nor the QR's data is.
    EXPECT_TRUE(linhas.filter(QStringLiteral("3525 0761")).size() == 1);
    EXPECT_TRUE(linhas.filter(QStringLiteral("{C")).isEmpty());
    EXPECT_TRUE(linhas.filter(kAssinatura.left(20)).isEmpty());
    // 8 characters, 28 blanks and 4 characters fill the 40 columns set above.
    EXPECT_TRUE(linhas.contains(QStringLiteral("TOTAL R$") + QString(28, QLatin1Char(' ')) + QStringLiteral("3,00")));
}

TEST_F(ExtratoESCPOS, SemImpressoraOuComPortaInvalidaFalha)
{
    TExtratoSATESCPOS semImpressora;
    EXPECT_THROW(semImpressora.ImprimirExtrato(cfe), EErro);

    // The folders do not exist, so the file cannot be created. The error is expected from
    // printing, which is what activates the printer.
    impressora.SetPorta(pasta.filePath(QStringLiteral("nao/existe/impressora.prn")));
    EXPECT_THROW(extrato.ImprimirExtrato(cfe), EErro);
}

TEST(QRCodeSAT, TextoDoQRCode)
{
    struct Caso
    {
        const char *documento;
        double total;
        const char *esperado;
    };
    // Five fields: key, date and time run together, total, document, signature. Without a document
    // its field stays empty between two bars, so the signature keeps its place. The total has a
    // point, two decimals and no thousands separator: 1234.5 becomes 1234.50.
    const Caso casos[] = {
        {"", 5.75, "35150711111111111111591234567890001672668828|20150709172317|5.75||SIG=="},
        {"52998224725", 1234.5, "35150711111111111111591234567890001672668828|20150709172317|1234.50|52998224725|SIG=="},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoQRCodeSAT(QStringLiteral("35150711111111111111591234567890001672668828"), QDate(2015, 7, 9),
                                 QTime(17, 23, 17), c.total, QString::fromLatin1(c.documento),
                                 QStringLiteral("SIG==")),
                  QString::fromLatin1(c.esperado));
    // Set C packs two digits per character: "0199" becomes the codes 1 and 99, which
    // DigitosCode128() undoes.
    EXPECT_EQ(ConteudoCode128C(QStringLiteral("0199")), QStringLiteral("{C") + QChar(1) + QChar(99));
    // Three digits cannot be split into pairs, so the text goes unpacked in set B.
    EXPECT_EQ(ConteudoCode128C(QStringLiteral("123")), QStringLiteral("{B123"));
}
