// The receipt printer component without hardware: tags to bytes for each command
// set, code pages, buffer handling and status, through a port kept in memory.
#include "LeitorEscPos.h"
#include "devices/posprinter/TImpressoraPOS.h"

#include <gtest/gtest.h>

namespace {

// A port that keeps what it is sent and answers status requests from a script.
struct TPortaMemoria : IPortaImpressora
{
    // The three pointers refer to variables of the fixture and are not owned. The bytes therefore
    // outlive the port, which the factory creates anew.
    QByteArray *enviado;
    QList<QByteArray> *respostas;
    // A pointer, so a test can make an already created port fail and recover. responde is a plain
    // value, fixed when the port is built.
    bool *falhar;
    bool aberta = false;
    bool responde = false;
    QString Descricao() const override { return QStringLiteral("memória"); }
    void Abrir() override { aberta = true; }
    void Fechar() override { aberta = false; }
    bool Aberta() const override { return aberta; }
    // Throws before storing anything, so a failed send leaves no trace in enviado.
    void Enviar(const QByteArray &d) override
    {
        if (*falhar)
            throw EImpressoraPOS(QStringLiteral("porta caiu"));
        *enviado += d;
    }
    bool PodeResponder() const override { return responde; }
    // Hands out one scripted reply per call and ignores both arguments. An empty array stands for
    // a printer that stayed silent.
    QByteArray Ler(int, int) override { return respostas->isEmpty() ? QByteArray() : respostas->takeFirst(); }
};

// The declaration order matters: members are destroyed in reverse, so imp goes first, and with it
// the port that points to the variables above it.
class ImpressoraPOS : public ::testing::Test
{
protected:
    QByteArray enviado;
    QList<QByteArray> respostas;
    bool falhar = false;
    bool responde = false;
    TImpressoraPOS imp;

    // Needs an inactive component, because the model and the port are fixed while it is active;
    // tests that call it twice run Desativar in between. It does not clear enviado, so bytes of
    // earlier jobs stay until the test removes them.
    void Ativa(int modelo, int colunas = 48)
    {
        imp.SetModelo(modelo);
        imp.SetPorta(QStringLiteral("memoria"));
        imp.SetColunas(colunas);
        imp.FabricaPorta = [this](const QString &) {
            auto p = std::make_unique<TPortaMemoria>();
            p->enviado = &enviado;
            p->respostas = &respostas;
            p->falhar = &falhar;
            // Copied at this moment, so a test that wants status replies sets responde before
            // calling Ativa.
            p->responde = responde;
            return p;
        };
        imp.Ativar();
    }
    // Decodes everything sent since enviado was last cleared. Model 2 uses other command bytes, so
    // the reader has to be told which set to expect.
    TLeitorEscPos Le(TPaginaCodigo pagina = TPaginaCodigo::pc850)
    {
        TLeitorEscPos l(pagina);
        l.m_bema = imp.Modelo() == 2;
        l.Ler(enviado);
        return l;
    }
};

// An opening report as the cash register builds it.
const QStringList kAbertura = {
    QStringLiteral("</linha_simples>"),
    QStringLiteral("</ce><n>RELATÓRIO GERENCIAL</n>"),
    QStringLiteral("</ce>ABERTURA DE CAIXA"),
    QString(),
    QStringLiteral("</ae>Responsável: JOSÉ CONCEIÇÃO"),
    QStringLiteral("</ae>Valor: 150,00"),
    QStringLiteral("</ae>Motivo: TROCO INICIAL"),
    QStringLiteral("</linha_simples>"),
    QStringLiteral("</corte_parcial>"),
};

} // namespace

TEST(DecodificarTags, PedacosDaLinha)
{
    struct Caso { QString linha; QStringList esperado; };
    auto descreve = [](const QList<TPedacoTag> &ps) {
        QStringList s;
        for (const auto &p : ps) {
            // Indexed by p.tipo, so the order must follow the values of that enumeration: text,
            // command, opening tag, closing tag, data.
            static const char *tipos[] = {"T", "C", "+", "-", "D"};
            s << QStringLiteral("%1%2:%3").arg(QLatin1String(tipos[p.tipo]), p.nome, p.texto);
        }
        return s;
    };
    // A slash does not always mean closing: "</ce>" is a command, while "</n>" ends bold. Unknown
    // tags and a lone "<" remain text. The content of a qrcode is kept raw up to its own closing
    // tag, and an unclosed ean13 takes the rest of the line. Names come out in lower case.
    const QList<Caso> casos = {
        {QStringLiteral("</ce><n>RELATÓRIO</n>"), {"Cce:", "+n:", "T:RELATÓRIO", "-n:"}},
        {QStringLiteral("</ae>- ESTORNOS: 1,00</n>"), {"Cae:", "T:- ESTORNOS: 1,00", "-n:"}},
        {QStringLiteral("<c>a < b <x> c</c>"), {"+c:", "T:a < b <x> c", "-c:"}},
        {QStringLiteral("</CE>x"), {"Cce:", "T:x"}},
        {QStringLiteral("<qrcode>http://a?b=<1></qrcode>fim"), {"Dqrcode:http://a?b=<1>", "T:fim"}},
        {QStringLiteral("<ean13>789123"), {"Dean13:789123"}},
        {QStringLiteral("</corte_parcial>"), {"Ccorte_parcial:"}},
        {QString(), {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(descreve(DecodificarTags(c.linha)), c.esperado) << c.linha.toStdString();
}

TEST_F(ImpressoraPOS, RelatorioEscPosAlinhamentoNegritoCorteEAcentos)
{
    Ativa(1);
    imp.Buffer = kAbertura;
    imp.ImprimirBuffer();
    EXPECT_TRUE(imp.Buffer.isEmpty());

    TLeitorEscPos l = Le();
    EXPECT_EQ(l.Textos(), (QStringList{QString(48, '-'), "RELATÓRIO GERENCIAL", "ABERTURA DE CAIXA", "",
                                       "Responsável: JOSÉ CONCEIÇÃO", "Valor: 150,00",
                                       "Motivo: TROCO INICIAL", QString(48, '-')}));
    EXPECT_FALSE(l.pendente());
    const TLinhaLida *titulo = l.Linha("RELATÓRIO");
    EXPECT_EQ(titulo->alinhamento, 1);
    EXPECT_EQ(titulo->Negrito(), "RELATÓRIO GERENCIAL");
    EXPECT_EQ(l.Linha("ABERTURA")->alinhamento, 1);
    // Bold ended with the title, while centring was requested again by this line's own tag.
    EXPECT_EQ(l.Linha("ABERTURA")->Negrito(), "");
    EXPECT_EQ(l.Linha("Responsável")->alinhamento, 0);
    // The whole job selects the code page table once, after the initialisation, although several
    // lines carry accents.
    EXPECT_EQ(l.eventos, (QStringList{"inicializa", "tabela 2", "corte parcial"}));
    // The bytes of the accents in CP850.
    EXPECT_TRUE(enviado.contains(QByteArray("RELAT\xE0RIO")));
    EXPECT_TRUE(enviado.contains(QByteArray("Respons\xA0vel: JOS\x90 CONCEI\x80\xC7O")));
}

TEST_F(ImpressoraPOS, CondensadoLigaEDesligaE48Ou64Colunas)
{
    for (int colunas : {48, 64}) {
        enviado.clear();
        // The column count changes on each pass, and Ativa needs the component inactive to set the
        // port again.
        imp.Desativar();
        Ativa(1, colunas);
        imp.Imprimir({"<c>ITEM CODIGO</c> depois", "</linha_simples>", "<c></linha_simples></c>",
                      "<n>TOTAL</n> <c>obs</c>"});
        TLeitorEscPos l = Le();
        ASSERT_EQ(l.linhas.size(), 4);
        EXPECT_EQ(l.linhas[0].Condensado(), "ITEM CODIGO");
        EXPECT_EQ(l.linhas[0].texto, "ITEM CODIGO depois");
        EXPECT_EQ(l.linhas[1].texto, QString(colunas, '-'));
        EXPECT_EQ(l.linhas[1].Condensado(), "");
        // Condensed type fits a third more characters, rounded down: 48 columns give 64 and 64
        // give 85. The rule outside the tag keeps the normal width.
        EXPECT_EQ(l.linhas[2].texto, QString(colunas * 4 / 3, '-'));
        EXPECT_EQ(l.linhas[2].Condensado(), l.linhas[2].texto);
        EXPECT_EQ(l.linhas[3].Negrito(), "TOTAL");
        EXPECT_EQ(l.linhas[3].Condensado(), "obs");
    }
}

TEST_F(ImpressoraPOS, PaginasDeCodigo)
{
    // esc is the table number expected in the selection command, or -1 when no table is to be
    // selected.
    struct Caso { TPaginaCodigo pagina; int esc; QByteArray relatorio; QByteArray responsavel; };
    const QList<Caso> casos = {
        {TPaginaCodigo::pc850, 2, "RELAT\xE0RIO", "Respons\xA0vel"},
        {TPaginaCodigo::pc858, 19, "RELAT\xE0RIO", "Respons\xA0vel"},
        {TPaginaCodigo::pc860, 3, "RELAT\x9FRIO", "Respons\xA0vel"},
        {TPaginaCodigo::pc1252, 16, "RELAT\xD3RIO", "Respons\xE1vel"},
        {TPaginaCodigo::pc437, 0, "RELATORIO", "Respons\xA0vel"}, // 437 lacks Ó: accent dropped
        {TPaginaCodigo::pcNenhuma, -1, "RELATORIO", "Responsavel"},
    };
    Ativa(1);
    for (const auto &c : casos) {
        enviado.clear();
        // Unlike the model and the port, the code page can be changed while the component is
        // active, and it takes effect in the next job.
        imp.SetPaginaCodigo(c.pagina);
        imp.Imprimir({"</ce><n>RELATÓRIO GERENCIAL</n>", "</ae>Responsável: ANA"});
        EXPECT_TRUE(enviado.contains(c.relatorio + " GERENCIAL")) << c.esc;
        EXPECT_TRUE(enviado.contains(c.responsavel + ": ANA")) << c.esc;
        TLeitorEscPos l;
        l.Ler(enviado);
        // Compares two conditions, so it also proves an absence: with esc at -1 no such event may
        // exist.
        EXPECT_EQ(l.eventos.contains(QStringLiteral("tabela %1").arg(c.esc)), c.esc >= 0);
        // Pages 437 and pcNenhuma lose accents, so their text cannot match the original. For the
        // others the reader starts on its default page and has to follow the table command found
        // in the bytes.
        if (c.esc > 0) {
            EXPECT_EQ(l.Textos(), (QStringList{"RELATÓRIO GERENCIAL", "Responsável: ANA"}));
        }
    }
    // What no table has becomes "?"; Portuguese lower case is the same in 850 and 860.
    EXPECT_EQ(ConverterPaginaCodigo(QStringLiteral("€ ç ã õ"), TPaginaCodigo::pc850),
              QByteArray("? \x87 \xC6 \xE4"));
    // The capitals are where the two pages differ: Ã is 0xC7 in 850 and 0x8E in 860.
    EXPECT_EQ(ConverterPaginaCodigo(QStringLiteral("Ã Õ"), TPaginaCodigo::pc860), QByteArray("\x8E \x99"));
}

TEST_F(ImpressoraPOS, SomenteTextoAlinhaComBrancosSemComandos)
{
    for (int colunas : {48, 64}) {
        enviado.clear();
        imp.Desativar();
        Ativa(0, colunas);
        imp.Imprimir(kAbertura + QStringList{"</ad>fim", "<ean13>7891234567895</ean13>"});
        // Line feed is the one control byte allowed. The cast matters because accented bytes such
        // as 0xE0 are negative where char is signed and would fail the comparison.
        for (char c : enviado)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
        const QString titulo = "RELATÓRIO GERENCIAL";
        TLeitorEscPos l;
        l.Ler(enviado);
        const QStringList t = l.Textos();
        // Eight lines of the opening report, whose cut prints nothing in this mode, plus the two
        // added here.
        ASSERT_EQ(t.size(), 10);
        EXPECT_EQ(t[0], QString(colunas, '-'));
        // Integer division rounds the left margin down: the title has 19 characters, so 48 columns
        // give 29 / 2 = 14 blanks and 64 give 22.
        EXPECT_EQ(t[1], QString((colunas - titulo.size()) / 2, ' ') + titulo);
        EXPECT_EQ(t[4], "Responsável: JOSÉ CONCEIÇÃO");
        EXPECT_EQ(t[8], QString(colunas - 3, ' ') + "fim");
        // Right alignment from the line before still applies to the bar code, which comes out as
        // its 13 digits: 35 blanks in 48 columns.
        EXPECT_EQ(t[9], QString(colunas - 13, ' ') + "7891234567895");
        EXPECT_TRUE(l.eventos.isEmpty()) << l.eventos.join(',').toStdString();
    }
}

TEST_F(ImpressoraPOS, BematechUsaEscBema)
{
    Ativa(2);
    imp.Imprimir({"</ce><n>RELATÓRIO</n> x", "<c>cond</c>", "</corte_total>", "</corte_parcial>"});
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x1B escape. The same holds for the F and the "cond" below.
    EXPECT_TRUE(enviado.contains(QByteArray("\x1B" "E" "RELAT")));
    EXPECT_TRUE(enviado.contains(QByteArray("\x1B" "F" " x")));
    EXPECT_TRUE(enviado.contains(QByteArray("\x1B\x0F" "cond" "\x1B" "P")));
    TLeitorEscPos l = Le();
    EXPECT_EQ(l.linhas[0].Negrito(), "RELATÓRIO");
    EXPECT_EQ(l.linhas[0].alinhamento, 1);
    EXPECT_EQ(l.linhas[1].Condensado(), "cond");
    EXPECT_EQ(l.eventos, (QStringList{"inicializa", "corte total", "corte parcial"}));
    enviado.clear();
    imp.AbrirGaveta();
    EXPECT_TRUE(Le().eventos.contains("bematech gaveta 100"));
}

TEST_F(ImpressoraPOS, ModelosPelaPosicao)
{
    // The position in the list is the model number: 0 is plain text, 2 is ESC/Bema and the others
    // share ESC/POS.
    const QStringList esperado = {"Texto", "ESC/POS", "ESC/Bema", "ESC/POS", "ESC/POS", "ESC/POS", "ESC/POS",
                                  "ESC/POS", "ESC/POS", "ESC/POS", "ESC/POS", "ESC/POS", "ESC/POS"};
    for (int m = 0; m < 13; ++m) {
        imp.Desativar();
        Ativa(m);
        EXPECT_EQ(imp.Comandos()->Nome(), esperado[m]) << m;
    }
    imp.Desativar();
    // The nearest values outside the valid range 0 to 12. SetModelo accepts them, and the error
    // comes from Ativar, which leaves the component inactive.
    for (int m : {-1, 13}) {
        imp.SetModelo(m);
        try {
            imp.Ativar();
            ADD_FAILURE() << m;
        } catch (const EImpressoraPOS &e) {
            EXPECT_EQ(e.Mensagem(), QStringLiteral("Modelo de impressora inválido: %1").arg(m));
        }
        EXPECT_FALSE(imp.Ativo());
    }
}

TEST_F(ImpressoraPOS, AjustesDeLinhasCodigoDeBarrasEQRCode)
{
    imp.SetLinhasEntreCupons(3);
    imp.SetEspacoEntreLinhas(30);
    imp.SetLarguraLinhaCodigoBarra(3);
    imp.SetLarguraQRCode(6);
    Ativa(1);
    imp.Imprimir({"<ean13>789123456789</ean13>", "<code128>ABC-1</code128>",
                  "<qrcode>https://sat.sef.sc.gov.br/nfce/consulta?p=1|2</qrcode>", "</abre_gaveta>",
                  "</corte_total>"});
    TLeitorEscPos l = Le();
    // Bar codes, QR code, drawer and cut are commands, so none of them may leave a text line
    // behind.
    EXPECT_TRUE(l.linhas.isEmpty());
    const QStringList e = l.eventos;
    EXPECT_TRUE(e.contains("espaco 30"));
    EXPECT_TRUE(e.contains("largura barras 3"));
    EXPECT_TRUE(e.contains("hri 0"));
    // The twelve digits go out as given, with no check digit added.
    EXPECT_TRUE(e.contains("barras 67 789123456789"));
    // The leading "{B" selects code set B and is part of the data sent to the printer, in front of
    // "ABC-1".
    EXPECT_TRUE(e.contains("barras 73 {BABC-1"));
    EXPECT_TRUE(e.contains("qr modulo 6"));
    EXPECT_TRUE(e.contains("qr nivel 0"));
    EXPECT_TRUE(e.contains("qr https://sat.sef.sc.gov.br/nfce/consulta?p=1|2"));
    EXPECT_TRUE(e.contains("gaveta 0 25 250"));
    EXPECT_EQ(e.last(), "corte total");
    // Three lines fed right before the cut.
    EXPECT_TRUE(enviado.endsWith(QByteArray("\x1B" "d\x03\x1D" "VA\x00", 7)));
}

TEST_F(ImpressoraPOS, BufferFicaQuandoAImpressaoFalha)
{
    EXPECT_THROW(imp.ImprimirBuffer(), EImpressoraPOS); // inactive
    Ativa(1);
    imp.Buffer = kAbertura;
    falhar = true;
    try {
        imp.ImprimirBuffer();
        ADD_FAILURE();
    } catch (const EImpressoraPOS &e) {
        EXPECT_EQ(e.Mensagem(), "porta caiu");
    }
    EXPECT_EQ(imp.Buffer, kAbertura);
    // The failed job closes the port, yet the component stays active: the second ImprimirBuffer
    // works without another Ativar.
    EXPECT_FALSE(imp.PortaAtual()->Aberta());
    falhar = false;
    imp.ImprimirBuffer();
    EXPECT_TRUE(imp.Buffer.isEmpty());
    // The report has nine entries and the cut prints no line. Eight also shows that the failed
    // attempt added nothing.
    EXPECT_EQ(Le().linhas.size(), 8);
    // Model and port are fixed while active.
    EXPECT_THROW(imp.SetPorta("x"), EImpressoraPOS);
}

TEST_F(ImpressoraPOS, StatusDecideSeImprime)
{
    // Has to come before Ativa, which copies it into the port.
    responde = true;
    Ativa(1);
    struct Caso { QList<QByteArray> resposta; bool respondeu, offline, semPapel, tampa, poucoPapel, gaveta; QString motivo; };
    // The replies are in the order of requests 1, 2 and 4, and 0x12 is the idle byte. In the
    // first, 0x08 adds offline and 0x04 the drawer; in the second, 0x20 is paper end and 0x04 the
    // open cover; in the third, 0x0C is low paper. A known cause wins over the general offline
    // message, and low paper alone does not stop the job.
    const QList<Caso> casos = {
        {{"\x12", "\x12", "\x12"}, true, false, false, false, false, false, ""},
        {{"\x1A", "\x12", "\x12"}, true, true, false, false, false, false, "Impressora desligada ou fora de linha (offline)."},
        {{"\x1A", "\x32", "\x72"}, true, true, true, false, false, false, "Impressora sem papel."},
        {{"\x1E", "\x16", "\x12"}, true, true, false, true, false, true, "Tampa da impressora aberta."},
        {{"\x12", "\x12", "\x1E"}, true, false, false, false, true, false, ""},
        {{}, false, false, false, false, false, false, ""},             // no answer
        {{"\x12", "\x13"}, false, false, false, false, false, false, ""}, // not a status byte
    };
    for (const auto &c : casos) {
        respostas = c.resposta;
        const TStatusImpressoraPOS st = imp.LerStatus();
        // Silence or a byte without the fixed status bits, such as 0x13, counts as no answer. The
        // job is then printed, since many ports cannot report a status.
        EXPECT_EQ(st.Respondeu, c.respondeu);
        EXPECT_EQ(st.Offline, c.offline);
        EXPECT_EQ(st.SemPapel, c.semPapel);
        EXPECT_EQ(st.TampaAberta, c.tampa);
        EXPECT_EQ(st.PoucoPapel, c.poucoPapel);
        EXPECT_EQ(st.GavetaAberta, c.gaveta);

        enviado.clear();
        // LerStatus consumed the script, and ImprimirBuffer asks the printer again before it sends
        // the job.
        respostas = c.resposta;
        imp.Buffer = QStringList{"linha"};
        if (c.motivo.isEmpty()) {
            imp.ImprimirBuffer();
            EXPECT_TRUE(enviado.contains("linha\n"));
        } else {
            try {
                imp.ImprimirBuffer();
                ADD_FAILURE() << c.motivo.toStdString();
            } catch (const EImpressoraPOS &e) {
                EXPECT_EQ(e.Mensagem(), c.motivo);
            }
            EXPECT_EQ(imp.Buffer, QStringList{"linha"});
            // Looks for the text instead of an empty enviado, because the status requests are
            // recorded there too.
            EXPECT_FALSE(enviado.contains("linha"));
        }
    }
}

TEST(CriarPortaImpressora, NomesDePorta)
{
    TConfiguracaoSerial serial;
    auto tcp = CriarPortaImpressora("TCP:192.168.0.50:9101", serial, 1000);
    ASSERT_TRUE(dynamic_cast<TPortaTCP *>(tcp.get()));
    EXPECT_EQ(static_cast<TPortaTCP *>(tcp.get())->Host(), "192.168.0.50");
    EXPECT_EQ(static_cast<TPortaTCP *>(tcp.get())->Porta(), 9101);
    // The prefix is accepted in lower case, and without a number the port is 9100.
    EXPECT_EQ(static_cast<TPortaTCP *>(CriarPortaImpressora("tcp:impressora", serial, 1).get())->Porta(), 9100);
    auto com = CriarPortaImpressora("COM3", serial, 1);
    ASSERT_TRUE(dynamic_cast<TPortaSerial *>(com.get()));
    // COM ports count from 1 and ttyS devices from 0, so COM3 is ttyS2. This is also why COM0 is
    // refused below.
    EXPECT_EQ(static_cast<TPortaSerial *>(com.get())->Dispositivo(), "/dev/ttyS2");
    EXPECT_TRUE(dynamic_cast<TPortaSerial *>(CriarPortaImpressora("/dev/ttyUSB0", serial, 1).get()));
    EXPECT_TRUE(dynamic_cast<TPortaSerial *>(CriarPortaImpressora("/dev/pts/7", serial, 1).get()));
    // Being under /dev is not enough to be serial: the USB printer device is written as a file,
    // while ttyUSB and pts paths open as serial ports.
    EXPECT_TRUE(dynamic_cast<TPortaArquivo *>(CriarPortaImpressora("/dev/usb/lp0", serial, 1).get()));
    EXPECT_TRUE(dynamic_cast<TPortaArquivo *>(CriarPortaImpressora("/tmp/cupom.prn", serial, 1).get()));
    EXPECT_EQ(CriarPortaImpressora("RAW:Bematech MP-4200", serial, 1)->Descricao(), "RAW:Bematech MP-4200");
    // Blank names, a missing host or queue, a port that is no number and one above 65535 are
    // refused when the port object is created, before anything is opened.
    for (const char *ruim : {"", "  ", "TCP:", "TCP:host:abc", "TCP:host:70000", "RAW:", "COM0"})
        EXPECT_THROW(CriarPortaImpressora(ruim, serial, 1), EImpressoraPOS) << ruim;
}
