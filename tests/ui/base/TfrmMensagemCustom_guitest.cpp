// The standard message window, driven by keys and clicks through the program's
// own presenter (no recorder).
#include "AcoesJanela.h"
#include "GravadorMensagens.h"
#include "core/base/Mensagens.h"
#include "ui/base/TDialogMessage.h"
#include "ui/base/TfrmMensagemCustom.h"

#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

using acoes::Clique;
using acoes::Foco;
using acoes::QuandoAbrir;
using acoes::Tecla;

namespace {

// The expected colours are written out here and not read from the window class, so a change of
// palette there makes the tests fail.
const QColor Vermelho(242, 0, 0);
const QColor Azul(43, 71, 187);
const QColor Cinza(128, 128, 128);

// Hidden top-level windows are listed as well, so this finds message windows that were closed but
// not yet deleted.
QList<TfrmMensagemCustom *> JanelasDeMensagem()
{
    QList<TfrmMensagemCustom *> janelas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<TfrmMensagemCustom *>(w))
            janelas << m;
    return janelas;
}

// Every line ends with a break, the last one too, so the text finishes with an empty line. The
// growth tests expect that one not to be counted: Linhas(3) gives three lines. With n = 0 the text
// is empty.
QString Linhas(int n)
{
    QString texto;
    for (int i = 1; i <= n; ++i)
        texto += QStringLiteral("linha %1\r\n").arg(i);
    return texto;
}

class MensagemJanelaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real presenter: no recorder anywhere.
        DefinirApresentadorMensagens(nullptr);
        // Stops here if a recorder is still installed; no window would open and the handlers below
        // would never run.
        ASSERT_EQ(dynamic_cast<TGravadorMensagens *>(&ApresentadorMensagens()), nullptr);
        // The answer is static and outlives the windows, so each test starts from a known one.
        TfrmMensagemCustom::DefinirResposta(false);
    }
    void TearDown() override
    {
        // Closes a wait window that a failed test may have left open, which would keep the other
        // windows disabled.
        TDialogMessage::GetInstance().CloseWaitMessage();
        EXPECT_TRUE(JanelasDeMensagem().isEmpty());
    }
};

} // namespace

TEST_F(MensagemJanelaTest, TeclasFechamERespondem)
{
    // One row per key press. respostaAntes is stored before the window opens and resposta is
    // expected afterwards: where they are equal and the key is no answer, the row shows that the
    // key leaves the stored answer alone. In the first row Esc closes with true before and after.
    struct Caso
    {
        const char *nome;
        bool pergunta;
        TTipoMensagem tipo;
        // Only questions use the marked button; the rows for plain messages carry tbSim as a
        // filler.
        TTipoBotao padrao;
        int tecla;
        const char *texto;
        Qt::KeyboardModifiers modificadores;
        bool respostaAntes;
        bool fecha;
        bool resposta;
    };
    const Qt::KeyboardModifiers nada = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Caso casos[] = {
        {"erro, Esc fecha", false, tmErro, tbSim, Qt::Key_Escape, "\x1b", nada, true, true, true},
        {"erro, n fecha com NÃO", false, tmErro, tbSim, Qt::Key_N, "n", nada, true, true, false},
        {"erro, N fecha com NÃO", false, tmErro, tbSim, Qt::Key_N, "N", shift, true, true, false},
        {"sucesso, S fecha com SIM", false, tmSucesso, tbSim, Qt::Key_S, "S", shift, false, true, true},
        {"aviso, s fecha com SIM", false, tmWarning, tbSim, Qt::Key_S, "s", nada, false, true, true},
        {"informação, Esc fecha", false, tmInformation, tbSim, Qt::Key_Escape, "\x1b", nada, false, true, false},
        {"informação, Enter não fecha", false, tmInformation, tbSim, Qt::Key_Return, "\r", nada, true, false, true},
        {"aviso, outra letra não fecha", false, tmWarning, tbSim, Qt::Key_X, "x", nada, false, false, false},
        {"mensagem de confirmação, Esc não fecha", false, tmConfirmation, tbSim, Qt::Key_Escape, "\x1b", nada, false, false, false},
        {"mensagem de confirmação, S fecha", false, tmConfirmation, tbSim, Qt::Key_S, "s", nada, false, true, true},
        {"pergunta, Esc não fecha", true, tmConfirmation, tbSim, Qt::Key_Escape, "\x1b", nada, true, false, true},
        {"pergunta de erro, Esc não fecha", true, tmErro, tbNao, Qt::Key_Escape, "\x1b", nada, false, false, false},
        {"pergunta com NÃO marcado, S responde SIM", true, tmConfirmation, tbNao, Qt::Key_S, "s", nada, false, true, true},
        {"pergunta com NÃO marcado, S maiúsculo", true, tmWarning, tbNao, Qt::Key_S, "S", shift, false, true, true},
        {"pergunta com SIM marcado, N responde NÃO", true, tmConfirmation, tbSim, Qt::Key_N, "N", shift, true, true, false},
        {"pergunta com SIM marcado, Enter responde SIM", true, tmInformation, tbSim, Qt::Key_Return, "\r", nada, false, true, true},
        {"pergunta com NÃO marcado, Enter responde NÃO", true, tmErro, tbNao, Qt::Key_Enter, "\r", nada, true, true, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Set for every row, otherwise the answer of one row would decide the next.
        TfrmMensagemCustom::DefinirResposta(caso.respostaAntes);
        bool viu = false;
        bool fechou = false;
        // Registered before the message call, which blocks until its window closes. The handler
        // runs inside that call, so the captured locals are still alive.
        QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *janela) {
            viu = true;
            Tecla(Foco(janela), caso.tecla, QString::fromUtf8(caso.texto), caso.modificadores);
            // Read straight after the key, so the window has to close while handling it and not at
            // some later event.
            fechou = !janela->isVisible();
            // Ends the modal call for the keys that must not close the window; without it those
            // rows would hang. It does not touch the stored answer, so a question left by Esc with
            // true stored before still returns true.
            if (!fechou)
                janela->done(QDialog::Rejected);
        });
        bool retorno = false;
        if (caso.pergunta)
            retorno = MensagemConfimation(caso.tipo, QStringLiteral("TÍTULO"),
                                                              QStringLiteral("Texto"), caso.padrao);
        else
            MensagemStatusModal(caso.tipo, QStringLiteral("TÍTULO"),
                                                    QStringLiteral("Texto"));
        EXPECT_TRUE(viu);
        EXPECT_EQ(fechou, caso.fecha);
        EXPECT_EQ(TfrmMensagemCustom::Resposta(), caso.resposta);
        if (caso.pergunta) {
            EXPECT_EQ(retorno, caso.resposta);
        }
        // The pointer to the current window has to be cleared by the time the call returns,
        // whichever way the window was closed.
        EXPECT_EQ(TfrmMensagemCustom::JanelaAtual(), nullptr);
    }
}

TEST_F(MensagemJanelaTest, SetasMudamAMarcaEEnterRespondeAMarcada)
{
    // A copy of what the window shows at one moment. The window is gone once the call returns, so
    // the comparison works on these copies.
    struct Estado
    {
        QString sim, nao;
        bool simSublinhado, naoSublinhado;
        QColor corSim, corNao;
        QString foco;
    };
    QList<Estado> estados;
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        // The values follow the field order of Estado; two neighbours of the same type swapped
        // here would still compile.
        auto guarda = [&] {
            estados.append({j->btnSim->text(), j->btnNao->text(), j->btnSim->font().underline(),
                            j->btnNao->font().underline(), acoes::CorEm(j->btnSim, {4, 4}),
                            acoes::CorEm(j->btnNao, {4, 4}),
                            j->focusWidget() ? j->focusWidget()->objectName() : QString()});
        };
        // Four copies are taken: at the start, after Right, after Left and after the last Right.
        // The marks are therefore SIM, NÃO, SIM, NÃO.
        guarda();
        Tecla(Foco(j), Qt::Key_Right);
        guarda();
        Tecla(Foco(j), Qt::Key_Right); // stays on NÃO
        Tecla(Foco(j), Qt::Key_Left);
        guarda();
        Tecla(Foco(j), Qt::Key_Right);
        guarda();
        // Return finds NÃO marked and focused, so the question answers false.
        Tecla(Foco(j), Qt::Key_Return);
    });
    const bool resposta = MensagemConfimation(
        tmErro, QStringLiteral("CONFIRMAÇÃO"), QStringLiteral("DESEJA CANCELAR ESSA VENDA?"), tbSim);
    EXPECT_FALSE(resposta);
    // Has to stop the test: the loops below index up to 3.
    ASSERT_EQ(estados.size(), 4);

    const QString marcadoSim = QStringLiteral("> SIM [ S ]");
    const QString marcadoNao = QStringLiteral("> NÃO [ N ]");
    const QString sim = QStringLiteral("SIM [ S ]");
    const QString nao = QStringLiteral("NÃO [ N ]");
    // The even copies, with SIM marked. Mark, underline, colour and focus have to move together,
    // and the red comes from the question being an error.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(estados[i].sim, marcadoSim);
        EXPECT_EQ(estados[i].nao, nao);
        EXPECT_TRUE(estados[i].simSublinhado);
        EXPECT_FALSE(estados[i].naoSublinhado);
        EXPECT_EQ(estados[i].corSim, Vermelho);
        EXPECT_EQ(estados[i].corNao, Cinza);
        EXPECT_EQ(estados[i].foco, QStringLiteral("btnSim"));
    }
    for (int i : {1, 3}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(estados[i].sim, sim);
        EXPECT_EQ(estados[i].nao, marcadoNao);
        EXPECT_FALSE(estados[i].simSublinhado);
        EXPECT_TRUE(estados[i].naoSublinhado);
        EXPECT_EQ(estados[i].corSim, Cinza);
        EXPECT_EQ(estados[i].corNao, Vermelho);
        EXPECT_EQ(estados[i].foco, QStringLiteral("btnNao"));
    }

    // Enter answers with the focused button even when the mark is on the other one.
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        // Setting the focus directly goes round the arrow keys, so the mark stays on NÃO while SIM
        // has the focus. The expected true shows that the focus decides.
        j->btnSim->setFocus();
        Tecla(j->btnSim, Qt::Key_Enter);
    });
    EXPECT_TRUE(MensagemConfimation(tmConfirmation, QStringLiteral("T"),
                                                        QStringLiteral("?"), tbNao));
}

TEST_F(MensagemJanelaTest, Cliques)
{
    // On a message the bottom strip closes the window.
    bool fechou = false;
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        Clique(j->lblFechar);
        // A click on the strip closes the window at once. If it did not, nothing else here would
        // end the call.
        fechou = !j->isVisible();
    });
    MensagemStatusModal(tmSucesso, QStringLiteral("OK"), QStringLiteral("Feito"));
    EXPECT_TRUE(fechou);

    // On a question the strip does nothing; the buttons answer.
    for (const bool sim : {true, false}) {
        SCOPED_TRACE(sim);
        // Starts from the opposite answer, so the click has to change it.
        TfrmMensagemCustom::DefinirResposta(!sim);
        // Starts as true, so a handler that never ran fails the check below.
        bool faixaFechou = true;
        QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
            Clique(j->lblFechar);
            Clique(j->pnlRodape);
            faixaFechou = !j->isVisible();
            Clique(sim ? j->btnSim : j->btnNao);
        });
        // The mark is put on the button that is not clicked; an answer taken from the mark would
        // come out wrong.
        EXPECT_EQ(MensagemConfimation(tmWarning, QStringLiteral("T"),
                                                          QStringLiteral("?"), sim ? tbNao : tbSim),
                  sim);
        EXPECT_FALSE(faixaFechou);
        EXPECT_EQ(TfrmMensagemCustom::Resposta(), sim);
    }
}

TEST_F(MensagemJanelaTest, AparenciaDeCadaTipo)
{
    // For each type, the colour shared by title, text and strip, and the index of its picture.
    struct Caso
    {
        TTipoMensagem tipo;
        QColor cor;
        int figura;
    };
    const Caso casos[] = {
        {tmErro, Vermelho, 1},
        {tmSucesso, QColor(0, 128, 0), 2},
        {tmWarning, QColor(202, 177, 4), 3},
        {tmInformation, QColor(232, 79, 4), 0},
        {tmConfirmation, Azul, 4},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
            EXPECT_EQ(j->windowTitle(), QStringLiteral("::: MENSAGEM DO SISTEMA :::"));
            EXPECT_FALSE(j->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                             | Qt::WindowMaximizeButtonHint
                                             | Qt::WindowSystemMenuHint));
            // Equal limits mean that the user cannot resize the window.
            EXPECT_EQ(j->minimumSize(), j->maximumSize());
            // The base height of 414 plus 10 for the single line of text, which makes 424.
            EXPECT_EQ(j->size(), QSize(844, 414 + 10)); // one line
            EXPECT_EQ(j->pnlTitulo->height(), 73);
            EXPECT_EQ(j->pnlRodape->height(), 53);
            EXPECT_EQ(acoes::CorEm(j->pnlTitulo, {j->pnlTitulo->width() - 3, 3}), caso.cor);
            // Compared as QImage, whose equality looks at the pixels, against the same picture
            // drawn in the same colour.
            EXPECT_EQ(j->imgTipo->pixmap().toImage(),
                      TfrmMensagemCustom::Figura(caso.figura, caso.cor).toImage());
            EXPECT_EQ(j->lblTitulo->text(), QStringLiteral("TÍTULO DA MENSAGEM"));
            EXPECT_EQ(j->lblTitulo->font().pixelSize(), 27);
            EXPECT_TRUE(j->lblTitulo->font().bold());
            EXPECT_TRUE(acoes::MostraCor(j->lblTitulo, Qt::white));
            EXPECT_TRUE(j->reMensagem->isReadOnly());
            EXPECT_EQ(j->reMensagem->font().pointSize(), 15);
            EXPECT_TRUE(j->reMensagem->font().bold());
            EXPECT_TRUE(acoes::MostraCor(j->reMensagem->viewport(), caso.cor));
            EXPECT_EQ(j->lblFechar->text(),
                      QStringLiteral("Clique [ AQUI ] ou Pressione a Tecla [ ESC ] para Fechar"));
            EXPECT_EQ(j->lblFechar->font().pixelSize(), 20);
            EXPECT_TRUE(acoes::MostraCor(j->lblFechar, caso.cor));
            EXPECT_FALSE(j->btnSim->isVisible());
            EXPECT_FALSE(j->btnNao->isVisible());
            // Confirmation messages ignore Esc, so the window is closed directly and the same
            // handler fits every type.
            j->done(QDialog::Rejected);
        });
        MensagemStatusModal(caso.tipo, QStringLiteral("TÍTULO DA MENSAGEM"),
                                                QStringLiteral("Um texto"));
    }
}

TEST_F(MensagemJanelaTest, AparenciaDaPergunta)
{
    for (const TTipoMensagem tipo : {tmErro, tmSucesso, tmInformation, tmConfirmation}) {
        SCOPED_TRACE(tipo);
        // A question knows only two looks: red for an error and blue for everything else, even
        // success.
        const QColor cor = tipo == tmErro ? Vermelho : Azul;
        QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
            // A question is 150 narrower and 100 lower than a message, and its one line adds 10:
            // 694 by 324.
            EXPECT_EQ(j->size(), QSize(844 - 150, 414 - 100 + 10));
            // Whatever type the caller passes, the window ends up as a confirmation; only the
            // colour remembers the error.
            EXPECT_EQ(j->TipoMensagem(), tmConfirmation);
            EXPECT_EQ(acoes::CorEm(j->pnlTitulo, {j->pnlTitulo->width() - 3, 3}), cor);
            EXPECT_EQ(j->imgTipo->pixmap().toImage(), TfrmMensagemCustom::Figura(4, cor).toImage());
            EXPECT_TRUE(acoes::MostraCor(j->reMensagem->viewport(), cor));
            // The 12 is the last argument of the call below. The messages in the test above pass
            // no size and get 15.
            EXPECT_EQ(j->reMensagem->font().pointSize(), 12);
            EXPECT_TRUE(j->lblFechar->text().isEmpty());
            EXPECT_TRUE(j->btnSim->isVisible());
            EXPECT_TRUE(j->btnNao->isVisible());
            EXPECT_EQ(j->btnSim->width(), 200);
            EXPECT_EQ(j->btnNao->width(), 200);
            EXPECT_EQ(j->btnSim->geometry().left(), 0);
            // QRect::right() is left + width - 1, so this is the last pixel column of the footer.
            EXPECT_EQ(j->btnNao->geometry().right(), j->pnlRodape->width() - 1);
            EXPECT_TRUE(acoes::MostraCor(j->btnSim, Qt::white));
            EXPECT_TRUE(j->btnSim->font().bold());
            // The mark starts on NÃO, so that button carries the colour and the other is grey.
            EXPECT_EQ(acoes::CorEm(j->btnNao, {4, 4}), cor);
            EXPECT_EQ(acoes::CorEm(j->btnSim, {4, 4}), Cinza);
            Tecla(Foco(j), Qt::Key_N);
        });
        EXPECT_FALSE(MensagemConfimation(
            tipo, QStringLiteral("PERGUNTA"), QStringLiteral("Continua?"), tbNao, 12));
    }
}

TEST_F(MensagemJanelaTest, RegraDeCrescimento)
{
    // Inputs are the base height, the number of lines and the screen height; altura and rola are
    // the expected result.
    struct Caso
    {
        int base, linhas, tela, altura;
        bool rola;
    };
    // Each line adds 10. If the sum stays below the screen height the window grows to it;
    // otherwise it falls back to the base height and scrolls. From 414, 35 lines give 764 < 768
    // and it grows, while 36 give 774 and it goes back to 414. It never stops at a size in
    // between.
    const Caso casos[] = {
        {414, 0, 768, 414, false},
        {414, 1, 768, 424, false},
        {414, 35, 768, 764, false},
        {414, 36, 768, 414, true},
        {414, 50, 768, 414, true},
        {408, 36, 768, 408, true}, // exactly the screen height counts as reaching it
        {314, 45, 768, 764, false},
        {314, 46, 768, 314, true},
        {414, 20, 600, 414, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.linhas << " linhas, tela " << c.tela);
        // The screen height is an argument, so the rule can be tried for 600 and 768 whatever
        // screen is present.
        const auto r = TfrmMensagemCustom::Crescimento(c.base, c.linhas, c.tela);
        EXPECT_EQ(r.Altura, c.altura);
        EXPECT_EQ(r.Rolagem, c.rola);
    }
}

TEST_F(MensagemJanelaTest, CresceDezPixelsPorLinhaNaTelaAtual)
{
    // The whole screen height, panels included, and not the available area.
    const int alturaTela = QGuiApplication::primaryScreen()->geometry().height();
    for (const int linhas : {3, 8}) {
        SCOPED_TRACE(linhas);
        int altura = 0;
        int contadas = 0;
        bool rolagemSempre = true;
        QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
            altura = j->height();
            contadas = j->LinhasMensagem();
            rolagemSempre = j->reMensagem->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
            Tecla(Foco(j), Qt::Key_Escape);
        });
        MensagemStatusModal(tmInformation, QStringLiteral("T"), Linhas(linhas));
        // A condition on the machine: the larger case needs more than 494 pixels. On a lower
        // screen the window would scroll, and this says so before the other checks confuse the
        // matter.
        ASSERT_LT(414 + 10 * linhas, alturaTela);
        EXPECT_EQ(contadas, linhas);
        EXPECT_EQ(altura, 414 + 10 * linhas);
        // The scroll bar is forced on only when the window does not grow.
        EXPECT_FALSE(rolagemSempre);
    }

    // A line too long for the window wraps, and each wrapped line counts.
    int contadas = 0;
    // The text below is thirty groups of four letters and a space, 150 characters without a line
    // break, so every line beyond the first comes from wrapping at the spaces.
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        contadas = j->LinhasMensagem();
        j->done(0);
    });
    MensagemStatusModal(tmInformation, QStringLiteral("T"),
                                            QString(150, QLatin1Char('x')).replace(
                                                QStringLiteral("xxxxx"), QStringLiteral("xxxx ")));
    // Only a lower limit, because the exact number depends on the font's width.
    EXPECT_GE(contadas, 2);
}

// A 50-line message on a screen 768 pixels high. When this process's screen has
// another height the test runs itself again in a child process whose offscreen
// screen is 1366×768.
TEST_F(MensagemJanelaTest, CinquentaLinhasNumaTelaDe768RolaEMantemAAltura)
{
    const QRect tela = QGuiApplication::primaryScreen()->geometry();
    if (tela.height() != 768) {
        // The variable marks the child. If the child still sees another height, it fails here
        // instead of starting a child of its own, and so on without end.
        ASSERT_FALSE(qEnvironmentVariableIsSet("PDV_TESTE_TELA_768"))
            << "a tela configurada do processo filho não tem 768 pixels";
        // Deletes the folder when it goes out of scope, so it has to live until the child has
        // finished.
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString config = pasta.filePath(QStringLiteral("tela.json"));
        QFile arquivo(config);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1366,
                          "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        // Writes out the buffered text; the child could otherwise read an incomplete file.
        arquivo.close();
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Replaces only the platform setting; the rest of the environment is inherited.
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"),
                        QStringLiteral("offscreen:configfile=") + config);
        ambiente.insert(QStringLiteral("PDV_TESTE_TELA_768"), QStringLiteral("1"));
        filho.setProcessEnvironment(ambiente);
        // Both output channels end up in one text, which is attached to the failure messages
        // below.
        filho.setProcessChannelMode(QProcess::MergedChannels);
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // Runs this same program with a filter that matches only the current test.
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QString::fromUtf8(info->test_suite_name()),
                              QString::fromUtf8(info->name()))});
        // Up to two minutes, given in milliseconds. If it runs out, the test ends and QProcess
        // kills the child as it is destroyed.
        ASSERT_TRUE(filho.waitForFinished(120000));
        const QString saida = QString::fromUtf8(filho.readAll());
        EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        // The exit code alone is not enough: a filter that matches no test can also end with 0.
        EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
        // The parent has no more to check; the part below needs the 768 pixel screen and runs in
        // the child, or here when the screen already fits.
        return;
    }

    int altura = 0;
    bool rolagemSempre = false;
    bool barraVisivel = false;
    int maximo = 0;
    int posicaoDepoisDeDescer = 0;
    // Page Down has to scroll the text and leave the window open, so that Esc can close it
    // afterwards.
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        altura = j->height();
        rolagemSempre = j->reMensagem->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        barraVisivel = j->reMensagem->verticalScrollBar()->isVisible();
        maximo = j->reMensagem->verticalScrollBar()->maximum();
        Tecla(Foco(j), Qt::Key_PageDown);
        posicaoDepoisDeDescer = j->reMensagem->verticalScrollBar()->value();
        Tecla(Foco(j), Qt::Key_Escape);
    });
    MensagemStatusModal(tmWarning, QStringLiteral("MENSAGEM LONGA"), Linhas(50));
    // 414 + 500 = 914 is past 768, so the height stays at the base.
    EXPECT_EQ(altura, 414);
    EXPECT_TRUE(rolagemSempre);
    EXPECT_TRUE(barraVisivel);
    EXPECT_GT(maximo, 0);
    EXPECT_GT(posicaoDepoisDeDescer, 0);

    // 35 lines still grow the window (764 < 768).
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        altura = j->height();
        j->done(0);
    });
    MensagemStatusModal(tmWarning, QStringLiteral("T"), Linhas(35));
    EXPECT_EQ(altura, 764);
}

TEST_F(MensagemJanelaTest, DuasMensagensSeguidasDeixamUmaJanela)
{
    int janelasNaSegunda = -1;
    QString tituloVisto;
    bool primeiraDestruida = false;
    // The second message is opened from inside the first one's event loop, so the two calls are
    // nested.
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *primeira) {
        // The second call destroys the first window while this handler is still running, so after
        // it neither primeira nor its children may be used. QPointer allows the check without
        // touching the dead object.
        QPointer<TfrmMensagemCustom> guarda(primeira);
        // The condition at the end selects the window by its title. The first window is already
        // open and has the same class, so without it the handler could pick the wrong one.
        QuandoAbrir<TfrmMensagemCustom>(
            [&](TfrmMensagemCustom *segunda) {
                janelasNaSegunda = JanelasDeMensagem().size();
                tituloVisto = segunda->lblTitulo->text();
                // Checked while the second window is open: the first has to be gone by then and
                // not only when its own call returns.
                primeiraDestruida = guarda.isNull();
                Tecla(Foco(segunda), Qt::Key_S);
            },
            [](TfrmMensagemCustom *j) { return j->lblTitulo->text() == QStringLiteral("SEGUNDA"); });
        MensagemStatusModal(tmSucesso, QStringLiteral("SEGUNDA"),
                                                QStringLiteral("b"));
    });
    MensagemStatusModal(tmErro, QStringLiteral("PRIMEIRA"), QStringLiteral("a"));
    EXPECT_EQ(janelasNaSegunda, 1);
    EXPECT_EQ(tituloVisto, QStringLiteral("SEGUNDA"));
    EXPECT_TRUE(primeiraDestruida);
    // The S pressed in the second window is the last answer given, and the return of the first
    // call must not overwrite it.
    EXPECT_TRUE(TfrmMensagemCustom::Resposta());
}

TEST_F(MensagemJanelaTest, MensagemFechaAJanelaDeEspera)
{
    QWidget dono;
    dono.resize(500, 300);
    dono.show();
    ShowWaitMessage(QStringLiteral("Gravando"));
    // Without an open wait window the rest would pass and prove nothing.
    ASSERT_TRUE(TDialogMessage::GetInstance().Exibindo());

    bool esperaAberta = true;
    bool habilitada = false;
    QuandoAbrir<TfrmMensagemCustom>([&](TfrmMensagemCustom *j) {
        esperaAberta = TDialogMessage::GetInstance().Exibindo();
        // The wait window disables the others, so both the message and the owner have to be usable
        // by the time the message appears. A message left disabled could not be answered.
        habilitada = j->isEnabled() && dono.isEnabled();
        Tecla(Foco(j), Qt::Key_Escape);
    });
    MensagemStatusModal(tmErro, QStringLiteral("ERRO"), QStringLiteral("falhou"));
    EXPECT_FALSE(esperaAberta);
    EXPECT_TRUE(habilitada);
    // The busy cursor of the wait window has to go as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MensagemJanelaTest, CaixaSimplesSemTitulo)
{
    QString texto, titulo;
    // Starts with another icon, so the check below fails if no box opens.
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    // This call opens Qt's own message box, not the window of the other tests.
    QuandoAbrir<QMessageBox>([&](QMessageBox *caixa) {
        texto = caixa->text();
        titulo = caixa->windowTitle();
        icone = caixa->icon();
        caixa->done(0);
    });
    ShowMessage(QStringLiteral("Dados incorretos, digite novamente!"));
    EXPECT_EQ(texto, QStringLiteral("Dados incorretos, digite novamente!"));
    EXPECT_TRUE(titulo.isEmpty());
    EXPECT_EQ(icone, QMessageBox::Critical);
}

// A presenter that fails: the message calls still return normally.
TEST_F(MensagemJanelaTest, MensagemNuncaLancaParaQuemChama)
{
    // Replaces every call of the presenter with one that throws.
    struct TFalha : TApresentadorMensagens
    {
        void Mensagem(TTipoMensagem, const QString &, const QString &, int) override
        {
            throw std::runtime_error("sem tela");
        }
        bool Pergunta(TTipoMensagem, const QString &, const QString &, TTipoBotao, int) override
        {
            throw std::runtime_error("sem tela");
        }
        // An int is not a std::exception, so a handler for that class alone would let these three
        // through.
        void MostraEspera(const QString &) override { throw 1; }
        void FechaEspera() override { throw 1; }
        void CaixaSimples(const QString &) override { throw 1; }
    } falha;
    // Only the address is passed and falha is local, so the presenter has to be put back before
    // the test ends.
    DefinirApresentadorMensagens(&falha);
    EXPECT_NO_THROW(MensagemStatusModal(tmErro, QStringLiteral("T"), QStringLiteral("x")));
    // Starts as true, so the false below has to come from the call: a question that cannot be
    // shown counts as a no.
    bool resposta = true;
    EXPECT_NO_THROW(resposta = MensagemConfimation(
                        tmConfirmation, QStringLiteral("T"), QStringLiteral("?"), tbSim));
    EXPECT_FALSE(resposta);
    EXPECT_NO_THROW(ShowWaitMessage(QStringLiteral("x")));
    EXPECT_NO_THROW(CloseWaitMessage());
    EXPECT_NO_THROW(ShowMessage(QStringLiteral("x")));
    // The checks above use EXPECT, which does not leave the test, so this line is reached even
    // after a failed one.
    DefinirApresentadorMensagens(nullptr);
}
