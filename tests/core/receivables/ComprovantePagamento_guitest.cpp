// Instalment payment receipts and the booklet printed again from the
// receivables (demo shop): the receipts on a receipt printer writing to a file
// (read back byte by byte, one piece per cut), the report road's PDF read back
// with pdftotext, the road each setting takes, and the failures raised.
#include "BancoTeste.h"
#include "FerramentasPdf.h"
#include "LeitorEscPos.h"
#include "SaidaRelatorioGravada.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/printing/PapelVenda.h"
#include "core/receivables/ComprovantePagamento.h"
#include "core/sale/ConjuntosPagamento.h"
#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/reports/TRelatorio.h"
#include "ui/printing/SaidaRelatorio.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// QString lives in the global namespace, so GoogleTest finds this printer there and shows readable
// text in quotes when a comparison fails.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

// One entry per line, which makes two long lists easy to compare by eye.
static void PrintTo(const QStringList &linhas, std::ostream *saida)
{
    *saida << "\n  \"" << linhas.join("\"\n  \"").toStdString() << '"';
}

namespace {

// Its 24 characters matter: the tests depend on whether this name still fits beside an amount on
// 32 or 48 columns.
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA");
const QString kEmpresa = QStringLiteral("MERCADINHO BOA VISTA COMÉRCIO DE ALIMENTOS LTDA");
const QDateTime kPagamento(QDate(2024, 3, 5), QTime(9, 7, 3));

// An ordinary instalment, printed as "2/3". The amount 1234.5 also shows the thousands point and
// the padded cents, "1.234,50".
const TComprovantePagamento kAna{QStringLiteral("1002326"),
                                 QStringLiteral("ANA PAULA SOUZA"),
                                 1234.5,
                                 QStringLiteral("2"),
                                 QStringLiteral("3"),
                                 kPagamento};
// A grouped payment: both instalment fields are empty, so the receipt must show neither numbers
// nor a lone slash.
const TComprovantePagamento kAgrupado{QStringLiteral("AGRUPADO"),
                                      QStringLiteral("ANA PAULA SOUZA"),
                                      2469,
                                      QString(),
                                      QString(),
                                      QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5))};
// The name carries an apostrophe, an accent, an ampersand and angle brackets, which must come out
// as plain text both on a printer that speaks tags and in the HTML report.
const TComprovantePagamento kBruno{QStringLiteral("2004517"),
                                   QStringLiteral("BRUNO D'ÁVILA & FILHOS <ME>"),
                                   10,
                                   QStringLiteral("12"),
                                   QStringLiteral("12"),
                                   kPagamento};

// One printed line as the test expects it.
struct TLinhaEsperada
{
    QString texto;
    int alinhamento; // 0 left, 1 centre, 2 right
    // Joined without the gaps: "1002326" and "2/3" printed at the two ends of a line are expected
    // as "10023262/3", because the blanks between them are not bold.
    QString negrito; // the bold characters of the line
};

// Gives each test the demo shop, a data module with a logged user, and helpers that send the
// printer to a file and read the paper back from it.
class ComprovantePagamentoTest : public TTesteBanco
{
protected:
    // Set in the constructor because GoogleTest calls SetUp only afterwards, and the base class
    // prepares the database there.
    ComprovantePagamentoTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // Created after the base SetUp, so the database is ready for it.
        modulo = std::make_unique<Tdm>();
        // The name is what receipts print under "Responsável" and what the log stores as its user.
        modulo->UsuarioLogado = {QStringLiteral("002"), kMaria, QStringLiteral("FUNCIONÁRIO")};
    }

    void TearDown() override
    {
        // The reverse of SetUp: the module goes first, while the database it works on is still
        // there.
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // The receipt printer on, speaking tags, `colunas` wide, writing to a file.
    QString ImpressoraEmArquivo(int colunas = 48)
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("cupom.prn"));
        // A test may call this more than once; removing the file keeps an earlier receipt from
        // being taken for a new one.
        QFile::remove(arquivo);
        modulo->ConfigImpressao->FImpressoraAtiva = true;
        modulo->ConfigImpressao->FImpressoraESCPOS = 1;
        modulo->ConfigImpressao->FColunas = colunas;
        modulo->ConfigImpressao->FPorta = arquivo;
        return arquivo;
    }

    // A missing file and an empty one both give no bytes, so "nothing was printed" needs a single
    // check.
    static QByteArray Bytes(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the printer did with the file, one reader per piece of paper: the
    // bytes up to each partial cut, and what comes after the last one.
    QList<TLeitorEscPos> Recortes(const QString &arquivo) const
    {
        const QByteArray bytes = Bytes(arquivo);
        // Asked of the printer's own command set, so the split follows the bytes really sent
        // instead of a copy kept in the test.
        const QByteArray corte = modulo->ImpressoraPOS->Comandos()->Corte(true);
        QList<TLeitorEscPos> pedacos;
        qsizetype inicio = 0;
        // Runs once more than there are cuts: three cuts give four pieces, the last holding
        // whatever follows the final cut.
        for (;;) {
            const qsizetype fim = bytes.indexOf(corte, inicio);
            // A fresh reader for each piece, so bold or alignment left on by one receipt does not
            // carry over into the next one's reading.
            TLeitorEscPos leitor;
            // A length of -1 makes mid() take everything to the end, for the piece with no cut
            // after it.
            leitor.Ler(bytes.mid(inicio, fim < 0 ? -1 : fim - inicio));
            pedacos << leitor;
            if (fim < 0)
                return pedacos;
            // Steps over the cut itself, so its bytes belong to neither piece.
            inicio = fim + corte.size();
        }
    }

    // Compares text, alignment and bold line by line. Lines with nothing but blanks are left out
    // first, so vertical spacing is not checked here.
    static void ConfereLinhas(const TLeitorEscPos &leitor, const QList<TLinhaEsperada> &esperadas)
    {
        QList<TLinhaLida> lidas;
        for (const TLinhaLida &l : leitor.linhas)
            if (!l.texto.trimmed().isEmpty())
                lidas << l;
        // Has to be fatal: the loop below indexes both lists with the same number. It leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(lidas.size(), esperadas.size());
        for (int i = 0; i < lidas.size(); ++i) {
            SCOPED_TRACE(lidas[i].texto.toStdString());
            EXPECT_EQ(lidas[i].texto, esperadas[i].texto);
            EXPECT_EQ(lidas[i].alinhamento, esperadas[i].alinhamento);
            EXPECT_EQ(lidas[i].Negrito(), esperadas[i].negrito);
        }
        EXPECT_FALSE(leitor.pendente());
    }

    // `esquerda` and `direita` `brancos` blanks apart.
    static QString Colunas(const QString &esquerda, int brancos, const QString &direita)
    {
        return esquerda + QString(brancos, QLatin1Char(' ')) + direita;
    }

    std::unique_ptr<Tdm> modulo;
    // Holds the PDFs of the report tests and is removed with the fixture.
    QTemporaryDir m_dir;
};

} // namespace

// ---------------------------------------------------------------------------
// Receipt printer

// The ten lines of a receipt on the 48 columns of the demo's printer, labels
// underlined and values bold, then one cut.
TEST_F(ComprovantePagamentoTest, UmComprovanteNaImpressoraDeRecibos)
{
    // Uses the default of 48 columns. The amount and the user then share a line: 8 + 16 + 24 = 48.
    const QString arquivo = ImpressoraEmArquivo();
    ImprimirComprovantes({kAna}, false, false);

    const QList<TLeitorEscPos> pedacos = Recortes(arquivo);
    // One receipt makes two pieces, the receipt and the empty rest after its cut.
    ASSERT_EQ(pedacos.size(), 2);
    ConfereLinhas(pedacos[0], {{"Comprovante de Pagamento", 1, "Comprovante de Pagamento"},
                               {"Cliente", 0, ""},
                               {"ANA PAULA SOUZA", 0, "ANA PAULA SOUZA"},
                               {Colunas("Venda", 36, "Parcela"), 0, ""},
                               {Colunas("1002326", 38, "2/3"), 0, "10023262/3"},
                               {Colunas("Valor Pago R$", 24, "Responsável"), 0, ""},
                               {Colunas("1.234,50", 16, kMaria), 0, "1.234,50" + kMaria},
                               {"05/03/2024 09:07:03", 1, ""},
                               {kEmpresa, 1, ""},
                               {QString(48, '-'), 1, ""}});
    // Five labels are underlined: Cliente, Venda, Parcela, Valor Pago R$ and Responsável. Each
    // gives one event to switch on and one to switch off, ten in all, of which the five
    // "sublinhado 1" switch on.
    EXPECT_EQ(pedacos[0].eventos.filter("sublinhado").size(), 10);
    EXPECT_EQ(pedacos[0].eventos.filter("sublinhado 1").size(), 5);
    // Nothing may follow the cut, or it would come out at the head of the next receipt.
    EXPECT_TRUE(pedacos[1].linhas.isEmpty());
}

// Several receipts, each with its own cut, on a 32-column printer: where a
// value and the user do not fit side by side the user goes to a line of its
// own at the right; the grouped receipt names no instalment.
TEST_F(ComprovantePagamentoTest, VariosComprovantesUmCorteDepoisDeCada)
{
    // At 32 columns the amount decides the layout: "1.234,50" and the user need 8 + 24 = 32,
    // leaving no blank between them, while "10,00" needs 29 and leaves three.
    const QString arquivo = ImpressoraEmArquivo(32);
    ImprimirComprovantes({kAna, kAgrupado, kBruno}, true, false);

    const QList<TLeitorEscPos> pedacos = Recortes(arquivo);
    // Three receipts with a cut after each, plus the empty rest.
    ASSERT_EQ(pedacos.size(), 4);
    // The four opening lines, alike in all three receipts except for the customer. The return type
    // is spelled out because a braced list gives a lambda none to deduce.
    const auto rotulos = [](const QString &cliente) -> QList<TLinhaEsperada> {
        return {{"Comprovante de Pagamento", 1, "Comprovante de Pagamento"},
                {"Cliente", 0, ""},
                {cliente, 0, cliente},
                {Colunas("Venda", 20, "Parcela"), 0, ""}};
    };
    // The label line is the same even where the user's name moves down to a line of its own.
    const TLinhaEsperada valorPago{Colunas("Valor Pago R$", 8, "Responsável"), 0, ""};
    const QList<TLinhaEsperada> rodape{{kEmpresa, 1, ""}, {QString(32, '-'), 1, ""}};
    {
        SCOPED_TRACE("instalment 2 of 3: the user on a line of its own");
        ConfereLinhas(pedacos[0],
                      rotulos("ANA PAULA SOUZA")
                          + QList<TLinhaEsperada>{{Colunas("1002326", 22, "2/3"), 0, "10023262/3"},
                                                  valorPago,
                                                  {"1.234,50", 0, "1.234,50"},
                                                  {kMaria, 2, kMaria},
                                                  {"05/03/2024 09:07:03", 1, ""}}
                          + rodape);
    }
    {
        SCOPED_TRACE("grouped");
        // With no instalment the sale stands alone on its line, without padding up to the right
        // edge.
        ConfereLinhas(pedacos[1], rotulos("ANA PAULA SOUZA")
                                      + QList<TLinhaEsperada>{{"AGRUPADO", 0, "AGRUPADO"},
                                                              valorPago,
                                                              {"2.469,00", 0, "2.469,00"},
                                                              {kMaria, 2, kMaria},
                                                              {"15/03/2024 14:30:05", 1, ""}}
                                      + rodape);
    }
    {
        SCOPED_TRACE("a short amount: the user fits beside it");
        const QString bruno = QStringLiteral("BRUNO D'ÁVILA & FILHOS <ME>");
        // "2004517" and "12/12" leave 32 - 7 - 5 = 20 blanks, two fewer than the shorter "2/3" of
        // the first receipt.
        ConfereLinhas(
            pedacos[2],
            rotulos(bruno)
                + QList<TLinhaEsperada>{{Colunas("2004517", 20, "12/12"), 0, "200451712/12"},
                                        valorPago,
                                        {Colunas("10,00", 3, kMaria), 0, "10,00" + kMaria},
                                        {"05/03/2024 09:07:03", 1, ""}}
                + rodape);
    }
    EXPECT_TRUE(pedacos[3].linhas.isEmpty());
}

// ---------------------------------------------------------------------------
// Report road

// Both names fill the same receipt, one per record, in order; the PDF's text
// reads as the receipt's lines.
TEST_F(ComprovantePagamentoTest, RelatoriosUmComprovantePorRegistro)
{
    // Deliberately different from the company and user of the demo shop, so the report is shown to
    // print the names it is handed.
    const QString loja = QStringLiteral("MERCADINHO BOA VISTA LTDA");
    const QString caixa = QStringLiteral("MARIA SILVA");
    // The expected text of one receipt. Values printed side by side come back from the PDF as one
    // line with a single blank between them, hence "1002326 2/3".
    const auto bloco = [&](const QString &cliente, const QString &venda, const QString &valor,
                           const QString &data) {
        return QStringList{"Comprovante de Pagamento",
                           "Cliente",
                           cliente,
                           "Venda Parcela",
                           venda,
                           "Valor Pago R$ Responsável",
                           valor + " " + caixa,
                           data,
                           loja};
    };
    {
        SCOPED_TRACE("one receipt");
        auto r = RelatorioComprovantes({kAna}, false, loja, caixa);
        EXPECT_EQ(r->Nome(), "frxReportComprovante");
        EXPECT_EQ(r->Html().count("Comprovante de Pagamento"), 1);
        const QString pdf = m_dir.filePath("comprovante.pdf");
        // This call also writes the PDF to the given path, so it has to come before InfoPdf reads
        // that file.
        EXPECT_EQ(pdf::LinhasRelatorio(*r, pdf),
                  bloco("ANA PAULA SOUZA", "1002326 2/3", "1.234,50", "05/03/2024 09:07:03"));
        const pdf::TInfoPdf info = pdf::InfoPdf(pdf);
        EXPECT_NEAR(info.largura, 80, 0.5);
        EXPECT_EQ(info.paginas, 1);
    }
    {
        SCOPED_TRACE("one receipt per record, the grouped one without an instalment");
        // The second argument selects the report's name; the number of receipts comes from the
        // list.
        auto r = RelatorioComprovantes({kAna, kAgrupado, kBruno}, true, loja, caixa);
        EXPECT_EQ(r->Nome(), "frxReportMultipagamento");
        EXPECT_EQ(r->Html().count("Comprovante de Pagamento"), 3);
        EXPECT_EQ(pdf::LinhasRelatorio(*r, m_dir.filePath("multipagamento.pdf")),
                  bloco("ANA PAULA SOUZA", "1002326 2/3", "1.234,50", "05/03/2024 09:07:03")
                      + bloco("ANA PAULA SOUZA", "AGRUPADO", "2.469,00", "15/03/2024 14:30:05")
                      + bloco("BRUNO D'ÁVILA & FILHOS <ME>", "2004517 12/12", "10,00",
                              "05/03/2024 09:07:03"));
    }
    {
        SCOPED_TRACE("a long list: no receipt cut between two pages");
        // Eleven receipts fill two pages with five each and leave one for the third.
        std::vector<TComprovantePagamento> onze(11, kAna);
        const QString pdf = m_dir.filePath("onze.pdf");
        // Called for the file it writes; the lines it returns are not needed here.
        pdf::LinhasRelatorio(*RelatorioComprovantes(onze, true, loja, caixa), pdf);
        ASSERT_EQ(pdf::InfoPdf(pdf).paginas, 3);
        for (int pagina = 1; pagina <= 3; ++pagina) {
            const QString n = QString::number(pagina);
            // Equal first and last page numbers limit pdftotext to a single page, and "-" sends
            // the text to standard output.
            const QString texto = pdf::Executa("pdftotext", {"-f", n, "-l", n, pdf, "-"});
            // The heading opens a receipt and the shop's name closes it. Equal counts of both on
            // each page show that no receipt starts on one page and ends on the next.
            EXPECT_EQ(texto.count("Comprovante de Pagamento"), pagina < 3 ? 5 : 1);
            EXPECT_EQ(texto.count(loja), pagina < 3 ? 5 : 1);
        }
    }
}

// Where the receipts go: the preview whatever the printer, else the printer's
// road while it is on, else nothing; the company and the user of this till.
TEST_F(ComprovantePagamentoTest, CaminhoDosComprovantes)
{
    // Each row gives the settings, then the report outputs expected and whether the receipt file
    // gets bytes. The first row keeps the printer off and still expects a preview; the second has
    // the receipt printer on and expects the preview alone.
    const struct
    {
        const char *nome;
        bool visualizar, ativa, escpos, multiplos;
        QStringList saidas;
        bool recibo;
    } casos[] = {
        {"preview, printer off", true, false, true, false, {"prévia frxReportComprovante"}, false},
        {"preview, receipt printer on",
         true,
         true,
         true,
         true,
         {"prévia frxReportMultipagamento"},
         false},
        {"report printer",
         false,
         true,
         false,
         true,
         {"impressora EPSON_TM20 frxReportMultipagamento"},
         false},
        {"receipt printer", false, true, true, false, {}, true},
        {"printer off", false, false, false, false, {}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Run for each case because the settings live in the shared module: it removes the
        // previous file and resets what the last case changed.
        const QString arquivo = ImpressoraEmArquivo();
        modulo->ConfigImpressao->FImpressoraAtiva = c.ativa;
        modulo->ConfigImpressao->FImpressoraESCPOS = c.escpos ? 1 : 0;
        if (!c.escpos)
            modulo->ConfigImpressao->FPorta = QStringLiteral("RAW:EPSON_TM20");
        // Takes the place of the real preview and printers for this one case, recording where each
        // report went and its HTML.
        TSaidaGravada saida;
        // Two receipts in every case, even where multiplos is false, so the report's name is shown
        // to follow the flag and not the length of the list.
        ImprimirComprovantes({kAna, kBruno}, c.multiplos, c.visualizar);
        EXPECT_EQ(saida.Saidas, c.saidas);
        for (const QString &html : saida.Html)
            for (const QString &texto : {kEmpresa, kMaria, QStringLiteral("ANA PAULA SOUZA")})
                EXPECT_TRUE(html.contains(texto)) << texto.toStdString();
        // The file may hold bytes only in the receipt printer's case; in the others the job must
        // not reach it as well.
        EXPECT_EQ(!Bytes(arquivo).isEmpty(), c.recibo);
    }

    SCOPED_TRACE("no receipt: nothing at all");
    // The receipt printer is on again, so an empty list is the only reason left for nothing to
    // come out, with the preview or without it.
    const QString arquivo = ImpressoraEmArquivo();
    TSaidaGravada saida;
    ImprimirComprovantes({}, true, true);
    ImprimirComprovantes({}, false, false);
    EXPECT_TRUE(saida.Saidas.isEmpty());
    EXPECT_TRUE(Bytes(arquivo).isEmpty());
    // No log: the window writes it.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO LIKE 'IMPRIMIR%'"))
                  .toInt(),
              0);
}

// A printer that cannot print raises its reason for the window to show.
TEST_F(ComprovantePagamentoTest, FalhaDaImpressoraELevantada)
{
    ImpressoraEmArquivo();
    // The folder does not exist, so the printer's output file cannot be created.
    modulo->ConfigImpressao->FPorta = pasta->Caminho(QStringLiteral("nao-existe/cupom.prn"));
    EXPECT_THROW(ImprimirComprovantes({kAna}, false, false), std::exception);

    // Same failure on the report road: an unknown printer must raise an EErro whose message names
    // it, so that the user can see which one is wrong.
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->ConfigImpressao->FPorta = QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE");
    try {
        ImprimirComprovantes({kAna}, false, false);
        // Without this line the test would pass if no exception were raised at all.
        ADD_FAILURE() << "sem erro";
    } catch (const EErro &e) {
        EXPECT_TRUE(e.Mensagem().contains("IMPRESSORA_QUE_NAO_EXISTE"))
            << e.Mensagem().toStdString();
    }
}

// ---------------------------------------------------------------------------
// Booklet printed again

// Logged as every booklet; the preview or the report printer, with each
// coupon's own customer; the sale's booklet keeps one name for all.
TEST_F(ComprovantePagamentoTest, CarneReimpressoComONomeDeCadaParcela)
{
    modulo->ConfigImpressao->FPorta = QStringLiteral("RAW:EPSON_TM20");
    TLinhaParcela ana, bruno;
    ana.N_VENDA = "1002326";
    ana.N_PARCELA = "2172301";
    ana.ID_PARCELA = 2;
    ana.TOTAL_PARCELA = 3;
    ana.VALOR_PARCELA = 50;
    // Thirteen digits with the instalment's number inside: 1, 0000, 2172301 and the check digit 7.
    ana.EAN13 = "1000021723017";
    // Copies everything, then changes the sale, the instalment number and the barcode. Both
    // coupons therefore remain instalment 2 of 3 with a value of 50.
    bruno = ana;
    bruno.N_VENDA = "2004517";
    bruno.N_PARCELA = "1172302";
    bruno.EAN13 = "1000011723027";
    {
        TSaidaGravada saida;
        // The three calls cover the reprint in preview, the reprint on the printer and the sale's
        // own booklet, in the order the recorded outputs and the log are checked below.
        ImprimirCarneReimpressao({{ana, "ANA PAULA SOUZA"}, {bruno, "BRUNO LIMA"}}, true);
        ImprimirCarneReimpressao({{bruno, "BRUNO LIMA"}}, false);
        ImprimirCarne({ana, bruno}, "ANA PAULA SOUZA", false);
        EXPECT_EQ(saida.Saidas, (QStringList{"prévia frxReportCarneReimpressao",
                                             "impressora EPSON_TM20 frxReportCarneReimpressao",
                                             "impressora EPSON_TM20 frxReportCarne"}));
        // Fatal, because the checks after it index the three pages directly.
        ASSERT_EQ(saida.Html.size(), 3);
        EXPECT_EQ(saida.Html[0].count("ANA PAULA SOUZA"), 1);
        EXPECT_EQ(saida.Html[0].count("BRUNO LIMA"), 1);
        EXPECT_TRUE(saida.Html[1].contains(kEmpresa));
        // The sale's booklet takes one name for the whole list, so it stands on both coupons even
        // though one was built as Bruno's.
        EXPECT_EQ(saida.Html[2].count("ANA PAULA SOUZA"), 2);
        EXPECT_FALSE(saida.Html[2].contains("BRUNO LIMA"));
    }
    // Ordered by ID to read the entries in the order they were written.
    TConsulta log(QStringLiteral("SELECT ACAO, ID_REGISTRO, USUARIO FROM LOG "
                                 "WHERE ACAO STARTING WITH 'IMPRIMIR' ORDER BY ID"));
    log.Executa();
    QStringList logs;
    while (log.Proximo())
        logs << QStringList{log.Campo(0).toString(), log.Campo(1).toString(),
                            log.Campo(2).toString()}
                    .join('|');
    // Three equal entries, one for each call: the preview is logged just like the printed
    // booklets, with record 0 and the logged user's name.
    EXPECT_EQ(logs, QStringList(3, QStringLiteral("IMPRIMIR - CARNÊ|0|") + kMaria));
}
