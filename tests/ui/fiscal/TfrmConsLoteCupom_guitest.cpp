// The window that asks the tax authority how the SAT device's batches were
// processed: real window (offscreen), real settings file, an HTTPS peer on
// loopback standing in for the authority.
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "ServidorSOAPTeste.h"
#include "core/base/PastaPrograma.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/security/Segredo.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/fiscal/LigacaoFiscal.h"
#include "ui/fiscal/TfrmConsLoteCupom.h"

#include <QAction>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TModo = TServidorSOAPTeste::TModo;

// The readable tail of this key is what the tests search for in messages and in the settings file,
// so a leak of the last part alone is noticed too.
const QString kChave = QStringLiteral("9b1d5e7a-3c2f-4e8a-b6d1-chave-da-loja");

// Drives the real window against a local peer: Usa() writes the peer's address into the settings,
// Abre() opens the window, Preenche() fills it, and a click on btnConsultar sends the request. The
// results are then read from the tree, the total label, the recorded messages and the request the
// peer received. Settings are reached through dm(), so modulo is built before anything else and
// outlives the window.
class TfrmConsLoteCupomTest : public ::testing::Test
{
protected:
    void SetUp() override { modulo = std::make_unique<Tdm>(Tdm::SemCarregar{}); }
    void TearDown() override
    {
        // The window goes first, while the module whose settings it works with still exists.
        frm.reset();
        modulo.reset();
    }

    // The settings point at `servidor` and trust its certificate.
    static void Usa(const TServidorSOAPTeste &servidor)
    {
        // Only the settings change here, not the window. A test can therefore call this again with
        // another peer while the same window stays open, and the next click goes to the new
        // address.
        dm().Grava(Chaves::Sefaz::URL_CONSULTA_LOTES, servidor.Url());
        dm().Grava(Chaves::Sefaz::CERTIFICADO_CA, servidor.ArquivoCA());
        dm().Grava(Chaves::Sefaz::TEMPO_LIMITE_SEGUNDOS, 10);
    }

    TfrmConsLoteCupom &Abre()
    {
        // The new window is built before the old one is destroyed by the assignment. References
        // returned by an earlier call are dangling from then on.
        frm = std::make_unique<TfrmConsLoteCupom>();
        frm->show();
        // Lets the pending show and layout events run, so that focus and geometry are settled
        // before a test uses them.
        QCoreApplication::processEvents();
        return *frm;
    }

    void Preenche(const QString &versao, const QString &chave, const QString &serie)
    {
        // Needs Abre() first, since frm is empty until then. The texts go in exactly as given,
        // blanks included, which lets the tests see what the window trims; the period is always
        // March 2024.
        frm->edtVersaoLayout->setText(versao);
        frm->edtChaveSeguranca->setText(chave);
        frm->edtNumeroSerie->setText(serie);
        frm->dtpInicial->setDate(QDate(2024, 3, 1));
        frm->dtpFinal->setDate(QDate(2024, 3, 31));
    }

    static QByteArray Ini()
    {
        QFile f(ArquivoConfiguracao());
        // Read raw from disk, past the settings classes, to see what is really written. A file
        // that cannot be opened gives an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The top nodes' texts, one a line.
    QString Nos() const
    {
        QStringList textos;
        for (int i = 0; i < frm->tvwCupons->topLevelItemCount(); ++i)
            textos << frm->tvwCupons->topLevelItem(i)->text(0);
        return textos.join(u'\n');
    }

    // The text of consLote's `campo` in the n-th request the peer received.
    static QString Consultado(const TServidorSOAPTeste &servidor, int n, const QString &campo)
    {
        // The request holds one XML document inside another: cfeDadosMsg carries the query as
        // escaped text. The first reader finds that element and unescapes its content, and a
        // second reader parses the result. Both loops also end on malformed XML, because atEnd()
        // turns true after an error.
        QXmlStreamReader envelope(servidor.Pedido(n));
        while (!envelope.atEnd()) {
            if (envelope.readNext() != QXmlStreamReader::StartElement
                || envelope.name() != u"cfeDadosMsg")
                continue;
            QXmlStreamReader consulta(envelope.readElementText());
            while (!consulta.atEnd()) {
                if (consulta.readNext() != QXmlStreamReader::StartElement)
                    continue;
                // The layout version is an attribute of consLote, while the other values asked for
                // are elements with text of their own, so it needs its own branch.
                if (consulta.name() == u"consLote" && campo == u"versao")
                    return consulta.attributes().value(QStringLiteral("versao")).toString();
                if (consulta.name() == campo)
                    return consulta.readElementText();
            }
        }
        // A marker instead of an empty string, so that a field missing from the request is not
        // mistaken for one sent empty.
        return QStringLiteral("<ausente>");
    }

    static bool MesmoIcone(const QIcon &a, const QIcon &b)
    {
        // QIcon has no comparison of its own, so both are drawn at 16 pixels and the images
        // compared. The null test is needed because two icons without a picture would draw the
        // same nothing and pass as equal.
        return !a.isNull() && a.pixmap(16).toImage() == b.pixmap(16).toImage();
    }

    // Members are destroyed in reverse order, so the folder declared first outlasts the module and
    // the window that work in it.
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TfrmConsLoteCupom> frm;
};

} // namespace

TEST_F(TfrmConsLoteCupomTest, JanelaTextosEConfiguracoesDoArquivo)
{
    // Nothing kept yet: empty fields.
    TfrmConsLoteCupom &vazia = Abre();
    EXPECT_EQ(vazia.windowTitle(),
              QStringLiteral("Formulário :: Consultar Lote de Cupom Fiscal no SEFAZ"));
    EXPECT_EQ(vazia.lblTitulo->text(), QStringLiteral("Consultar Cupom SEFAZ"));
    EXPECT_EQ(vazia.gbConfiguracoes->title(), QStringLiteral("Configurações"));
    EXPECT_EQ(vazia.gbFiltros->title(), QStringLiteral("Filtros"));
    EXPECT_EQ(vazia.lblDicaChave->text(),
              QStringLiteral("* Gerar chave de segurança no SGRSAT do SEFAZ"));
    EXPECT_EQ(vazia.lblFormatoSerie->text(), QStringLiteral("000000000"));
    EXPECT_EQ(vazia.lblDigitoSerie->text(), QStringLiteral("-00"));
    EXPECT_EQ(vazia.edtChaveSeguranca->echoMode(), QLineEdit::Password);
    EXPECT_EQ(vazia.btnConsultar->text(), QStringLiteral("Consultar"));
    EXPECT_EQ(vazia.btnSair->text(), QStringLiteral("Sair"));
    // These captions are looked up among all labels of the window, so the test depends on their
    // texts but not on the names or positions of the labels.
    QStringList rotulos;
    for (const QLabel *l : vazia.findChildren<QLabel *>())
        rotulos << l->text();
    for (const char *r : {"Versão do Layout", "Chave de Segurança",
                          "Número de Série do Aparelho SAT", "Data Inicial", "Data Final"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(r))) << r;
    for (QLineEdit *campo : {vazia.edtVersaoLayout, vazia.edtChaveSeguranca, vazia.edtNumeroSerie})
        EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_TRUE(vazia.lblTotal->text().isEmpty());
    EXPECT_EQ(vazia.tvwCupons->topLevelItemCount(), 0);
    acoes::Clique(vazia.btnSair);
    EXPECT_FALSE(vazia.isVisible());

    // What the settings file keeps fills the three fields; Esc closes.
    dm().Grava(Chaves::Sefaz::VERSAO_LAYOUT, QStringLiteral("0.08"));
    dm().Grava(Chaves::Sefaz::NUMERO_SERIE, QStringLiteral("000123456"));
    // The key goes through GravaSegredo() and not Grava(), matching the protected form in which
    // the window itself keeps it.
    GravaSegredo(Chaves::Sefaz::CHAVE_SEGURANCA, kChave);
    // Destroys the first window, so vazia must not be used below this line.
    TfrmConsLoteCupom &f = Abre();
    EXPECT_EQ(f.edtVersaoLayout->text(), QStringLiteral("0.08"));
    EXPECT_EQ(f.edtChaveSeguranca->text(), kChave);
    EXPECT_EQ(f.edtNumeroSerie->text(), QStringLiteral("000123456"));
    // Esc is sent to the widget that has the focus, as from a keyboard, so this also shows that
    // the field does not swallow it.
    acoes::Tecla(acoes::Foco(&f), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
}

TEST_F(TfrmConsLoteCupomTest, CuponsDoPeriodoEmOrdemComCoresIconesEDetalhes)
{
    TServidorSOAPTeste servidor(TModo::Resposta);
    Usa(servidor);
    TfrmConsLoteCupom &f = Abre();
    // The blanks around the version are deliberate: the request must carry 0.08 without them.
    Preenche(QStringLiteral(" 0.08 "), kChave, QStringLiteral("000123456"));
    acoes::Clique(f.btnConsultar);

    EXPECT_TRUE(mensagens.Mensagens.isEmpty()) << mensagens.Titulos().join(',').toStdString();
    // Stops the test if no request arrived, since the checks below read request number 1.
    ASSERT_EQ(servidor.Pedidos(), 1);
    EXPECT_EQ(Consultado(servidor, 1, QStringLiteral("versao")), QStringLiteral("0.08"));
    EXPECT_EQ(Consultado(servidor, 1, QStringLiteral("nserieSAT")), QStringLiteral("000123456"));
    // The dates become day, month, year and time without separators. The period covers both days
    // whole: 1 March from 00:00:00 and 31 March up to 23:59:59.
    EXPECT_EQ(Consultado(servidor, 1, QStringLiteral("dhInicial")),
              QStringLiteral("01032024000000"));
    EXPECT_EQ(Consultado(servidor, 1, QStringLiteral("dhFinal")), QStringLiteral("31032024235959"));
    EXPECT_EQ(Consultado(servidor, 1, QStringLiteral("chaveSeguranca")), kChave);

    // The order is by number, not by text: sorted as text, 10 and 100 would come before 9.
    EXPECT_EQ(Nos().toStdString(), "9 - Processado com Sucesso\n"
                                   "10 - Processado com Sucesso\n"
                                   "100 - Rejeitado");
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("Total de Cupons no Período: 3"));
    const QTreeWidgetItem *nove = f.tvwCupons->topLevelItem(0);
    const QTreeWidgetItem *cem = f.tvwCupons->topLevelItem(2);
    // The cast gives both entries the same const pointer type, without which the braced list has
    // no single element type to deduce.
    for (const QTreeWidgetItem *no :
         {nove, static_cast<const QTreeWidgetItem *>(f.tvwCupons->topLevelItem(1))}) {
        EXPECT_EQ(no->foreground(0).color(), TfrmConsLoteCupom::CorAceito());
        EXPECT_TRUE(MesmoIcone(no->icon(0), TfrmConsLoteCupom::IconeAceito()));
    }
    EXPECT_EQ(cem->foreground(0).color(), TfrmConsLoteCupom::CorRejeitado());
    EXPECT_TRUE(MesmoIcone(cem->icon(0), TfrmConsLoteCupom::IconeRejeitado()));
    // Guards the two checks on icons: if accepted and rejected shared one picture, both would pass
    // without telling anything.
    EXPECT_FALSE(MesmoIcone(cem->icon(0), TfrmConsLoteCupom::IconeAceito()));

    // Every node open, its lines without icons.
    QStringList linhas;
    for (int i = 0; i < cem->childCount(); ++i) {
        linhas << cem->child(i)->text(0);
        EXPECT_TRUE(cem->child(i)->icon(0).isNull());
    }
    // The children are compared as one text, so their order and number count as well. The last
    // line shows two errors of the same coupon joined by a semicolon.
    EXPECT_EQ(linhas.join(u'\n').toStdString(),
              "Lote= 352403000012345000001\n"
              "Data / Hora Envio do Lote= 15/03/2024 14:30:05\n"
              "Data / Hora Processamento= 15/03/2024 14:35:12\n"
              "Chave= CFe35240311222333000181590001234560001000067890\n"
              "Erros= 1234 - Valor total do CF-e difere do somatório dos itens; "
              "1999 - Rejeição: erro não catalogado");
    // Coupon 9 belongs to another batch than coupon 100, which shows that each node gets the data
    // of its own batch.
    EXPECT_EQ(nove->child(0)->text(0), QStringLiteral("Lote= 352403000012345000002"));
    for (int i = 0; i < f.tvwCupons->topLevelItemCount(); ++i)
        EXPECT_TRUE(f.tvwCupons->topLevelItem(i)->isExpanded());

    // The same colours on screen, in the nodes' texts (the icons left out).
    f.resize(900, 700);
    QCoreApplication::processEvents();
    const auto TextoNaCor = [&](const QTreeWidgetItem *no, const QColor &cor) {
        QRect texto = f.tvwCupons->visualItemRect(no);
        // Skips the icon, which could hold the same colour as the text: a row starting at x = 20
        // is searched from x = 44 on.
        texto.setLeft(texto.left() + 24);
        const QImage imagem = f.tvwCupons->viewport()->grab(texto).toImage();
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                if (imagem.pixelColor(x, y).rgb() == cor.rgb())
                    return true;
        return false;
    };
    // Each node is tested for its own colour and against the other one, so a search that always
    // answered the same would fail.
    EXPECT_TRUE(TextoNaCor(nove, TfrmConsLoteCupom::CorAceito()));
    EXPECT_FALSE(TextoNaCor(nove, TfrmConsLoteCupom::CorRejeitado()));
    EXPECT_TRUE(TextoNaCor(cem, TfrmConsLoteCupom::CorRejeitado()));
    EXPECT_FALSE(TextoNaCor(cem, TfrmConsLoteCupom::CorAceito()));
    f.grab().save(QStringLiteral("/tmp/TfrmConsLoteCupom.png"));
}

// A period without batches empties what an earlier consultation showed; when
// the authority says why, it is shown.
TEST_F(TfrmConsLoteCupomTest, PeriodoSemLotesDeixaArvoreVaziaERotuloEmBranco)
{
    // The three peers run side by side, each at its own address, and the one window is pointed at
    // them in turn.
    TServidorSOAPTeste comLotes(TModo::Resposta);
    TServidorSOAPTeste semLotes(TModo::Resposta, QStringLiteral("sem_lotes.xml"));
    TServidorSOAPTeste chaveInvalida(TModo::Resposta, QStringLiteral("chave_invalida.xml"));
    TfrmConsLoteCupom &f = Abre();
    Preenche(QStringLiteral("0.08"), kChave, QStringLiteral("123456"));
    Usa(comLotes);
    acoes::Clique(f.btnConsultar);
    // The tree has to be full first, otherwise the empty one expected next would prove nothing.
    ASSERT_EQ(f.tvwCupons->topLevelItemCount(), 3);

    Usa(semLotes);
    acoes::Clique(f.btnConsultar);
    // Shows that the second click reached the new peer, so the address is taken from the settings
    // at each consultation and not once at opening.
    EXPECT_EQ(semLotes.Pedidos(), 1);
    EXPECT_EQ(f.tvwCupons->topLevelItemCount(), 0);
    // With no batches the label is blank rather than showing a total of 0, and no message appears.
    EXPECT_TRUE(f.lblTotal->text().isEmpty());
    EXPECT_TRUE(mensagens.Mensagens.isEmpty()) << mensagens.Titulos().join(',').toStdString();

    Usa(chaveInvalida);
    acoes::Clique(f.btnConsultar);
    EXPECT_EQ(f.tvwCupons->topLevelItemCount(), 0);
    EXPECT_TRUE(f.lblTotal->text().isEmpty());
    // No message was recorded before this click, so the single one counted here comes from the
    // refused key. It is shown as information, not as an error.
    ASSERT_EQ(mensagens.Mensagens.size(), 1);
    EXPECT_EQ(mensagens.Mensagens[0].Tipo, tmInformation);
    EXPECT_EQ(mensagens.Mensagens[0].Texto, QStringLiteral("Chave de Segurança inválida"));
}

// The three values are kept before asking, so a failed consultation does not
// lose them: the key protected, never in clear in the file. The failure is
// shown with its reason, without the key.
TEST_F(TfrmConsLoteCupomTest, ValoresGuardadosAntesDaConsultaEFalhaMostrada)
{
    // One case for each way of failing: an HTTP error, a refusal answered by the service, and an
    // answer that cannot be parsed.
    const struct
    {
        TModo modo;
        const char *motivo;
    } casos[] = {
        {TModo::Http500, "O SEFAZ respondeu à consulta de lotes com o erro HTTP 500."},
        {TModo::Falha, "O SEFAZ recusou a consulta de lotes: Erro ao processar a consulta"},
        {TModo::Malformado, "A resposta do SEFAZ não é um XML válido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.motivo);
        // The recorder lives as long as the test, so it is emptied for each case to let the count
        // of one below hold.
        mensagens.Mensagens.clear();
        TServidorSOAPTeste servidor(c.modo);
        Usa(servidor);
        TfrmConsLoteCupom &f = Abre();
        // The blank in front of the key must be gone when it is read back below.
        Preenche(QStringLiteral("0.07"), QStringLiteral(" ") + kChave, QStringLiteral("4321"));
        acoes::Clique(f.btnConsultar);
        EXPECT_EQ(servidor.Pedidos(), 1);
        ASSERT_EQ(mensagens.Mensagens.size(), 1);
        EXPECT_EQ(mensagens.Mensagens[0].Tipo, tmErro);
        EXPECT_EQ(mensagens.Mensagens[0].Titulo, QStringLiteral("ERRO AO CONSULTAR LOTES"));
        const QString texto = mensagens.Mensagens[0].Texto;
        // Only the beginning is compared, which leaves room for details after the reason, such as
        // those of a parsing error.
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Motivo: \r\n") + QString::fromUtf8(c.motivo)))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("chave-da-loja"))) << texto.toStdString();
        EXPECT_TRUE(f.lblTotal->text().isEmpty());
        EXPECT_EQ(f.tvwCupons->topLevelItemCount(), 0);
        EXPECT_TRUE(f.isVisible());

        EXPECT_EQ(dm().Le(Chaves::Sefaz::VERSAO_LAYOUT), QStringLiteral("0.07"));
        EXPECT_EQ(dm().Le(Chaves::Sefaz::NUMERO_SERIE), QStringLiteral("4321"));
        // The same key is checked in three ways: the stored value carries the mark of the
        // protected form, the raw file does not show the readable tail, and LeSegredo() gives back
        // the original.
        EXPECT_TRUE(dm().Le(Chaves::Sefaz::CHAVE_SEGURANCA).startsWith(QStringLiteral("ENC1:")));
        EXPECT_FALSE(Ini().contains("chave-da-loja"));
        EXPECT_EQ(LeSegredo(Chaves::Sefaz::CHAVE_SEGURANCA), kChave);
    }
    // A window opened later finds them.
    TfrmConsLoteCupom &f = Abre();
    EXPECT_EQ(f.edtChaveSeguranca->text(), kChave);
    EXPECT_EQ(f.edtNumeroSerie->text(), QStringLiteral("4321"));
}

// A required field left empty takes the focus; nothing is kept or sent.
TEST_F(TfrmConsLoteCupomTest, CampoFaltandoRecebeOFocoENadaEEnviado)
{
    TServidorSOAPTeste servidor(TModo::Resposta);
    Usa(servidor);
    // Blanks alone count as empty. The version is examined first: with all three fields missing,
    // the focus goes to it and not to the key.
    const struct
    {
        const char *versao;
        const char *chave;
        const char *serie;
        const char *foco;
    } casos[] = {
        {"", "chave", "123", "edtVersaoLayout"},      {"   ", "", "", "edtVersaoLayout"},
        {"0.08", "  ", "123", "edtChaveSeguranca"},   {"0.08", "chave", "", "edtChaveSeguranca"},
        {"0.08", "chave", "  ", "edtChaveSeguranca"},
    };
    TfrmConsLoteCupom &f = Abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.versao) + "|" + c.chave + "|" + c.serie);
        Preenche(QString::fromUtf8(c.versao), QString::fromUtf8(c.chave),
                 QString::fromUtf8(c.serie));
        // The focus starts on a field that no case expects, so finding it elsewhere means the
        // window moved it, and a result left by the previous case cannot pass for a new one.
        f.dtpFinal->setFocus();
        acoes::Clique(f.btnConsultar);
        // focusWidget() can be null, and the next line dereferences it.
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName().toStdString(), c.foco);
        EXPECT_TRUE(f.lblTotal->text().isEmpty());
    }
    // Checked once after all the cases: the peer was reachable throughout, so a request sent by
    // any of them would have been counted.
    EXPECT_EQ(servidor.Pedidos(), 0);
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
    // Some cases had a valid version or key beside the missing field, and even those values must
    // not be stored.
    EXPECT_TRUE(dm().Le(Chaves::Sefaz::VERSAO_LAYOUT).isEmpty());
    EXPECT_TRUE(dm().Le(Chaves::Sefaz::CHAVE_SEGURANCA).isEmpty());
}

// "CF-e no SEFAZ" on the main menu opens the window over it, modally.
TEST_F(TfrmConsLoteCupomTest, MenuPrincipalAbreAJanela)
{
    TfrmPrincipal principal;
    LigaJanelasFiscal(principal);
    QWidget *pai = nullptr;
    bool modal = false;
    // Registered before the trigger, because a modal window holds trigger() until it is closed.
    // The callback notes what it needs, then closes the window so the call can return; the locals
    // it captures by reference are still alive at that point.
    acoes::QuandoAbrir<TfrmConsLoteCupom>([&](TfrmConsLoteCupom *janela) {
        pai = janela->parentWidget();
        modal = janela->isModal();
        janela->close();
    });
    principal.actConsLoteCupom->trigger();
    EXPECT_EQ(pai, &principal);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(mensagens.Mensagens.isEmpty()) << mensagens.Titulos().join(',').toStdString();
}
