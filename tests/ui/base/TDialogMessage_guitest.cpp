// The wait window, through the program's own presenter (no recorder).
#include "AcoesJanela.h"
#include "GravadorMensagens.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "ui/base/TDialogMessage.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using acoes::Espera;
using acoes::Tecla;

namespace {

// QApplication::topLevelWidgets() also lists hidden windows, so the count covers wait windows that
// were hidden but never deleted. An empty list means none is left in memory.
QList<QWidget *> JanelasDeEspera()
{
    QList<QWidget *> janelas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (TDialogMessage::EJanelaEspera(w))
            janelas << w;
    return janelas;
}

// A window with two edits and a button, active, with the focus on the second edit.
struct TDono
{
    // Declared before the controls because their initialisers take &janela as parent. The window
    // owns them and deletes them with itself.
    QWidget janela;
    QLineEdit *primeiro = new QLineEdit(&janela);
    QLineEdit *segundo = new QLineEdit(&janela);
    QPushButton *botao = new QPushButton(QStringLiteral("OK"), &janela);
    int cliques = 0;

    TDono()
    {
        auto *linhas = new QVBoxLayout(&janela);
        linhas->addWidget(primeiro);
        linhas->addWidget(segundo);
        linhas->addWidget(botao);
        // The lambda keeps this, so a TDono has to stay where it was built; copying or moving it
        // would leave the counter behind.
        QObject::connect(botao, &QPushButton::clicked, [this] { ++cliques; });
        janela.setGeometry(100, 80, 600, 400);
        janela.show();
        janela.activateWindow();
        // Set before the window is known to be active: Qt remembers it as the window's focus
        // widget and gives it the real focus on activation.
        segundo->setFocus();
        // The result is ignored here, so a test that depends on the activation has to assert it
        // itself.
        Espera([this] { return QApplication::activeWindow() == &janela; });
    }
};

class EsperaTest : public ::testing::Test
{
protected:
    // The one shared instance, which outlives each test. Whatever a test leaves open in it would
    // be seen by the next one, hence the clean-up in TearDown.
    TDialogMessage &espera = TDialogMessage::GetInstance();

    void SetUp() override
    {
        // Passing nullptr selects the program's own presenter. The cast then proves that no
        // recorder is in place, since with one no real window would appear and the tests would
        // check nothing.
        DefinirApresentadorMensagens(nullptr);
        ASSERT_EQ(dynamic_cast<TGravadorMensagens *>(&ApresentadorMensagens()), nullptr);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT ended the test early, so the window, the disabled state and the
        // busy cursor do not leak. After a test that closed the window itself it has no effect.
        CloseWaitMessage();
        EXPECT_TRUE(JanelasDeEspera().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
};

} // namespace

TEST_F(EsperaTest, SegundaChamadaTrocaOTextoDaMesmaJanela)
{
    TDono dono;
    // The owner is taken from the active window, so the Dono() check below means nothing unless
    // this holds first.
    ASSERT_EQ(QApplication::activeWindow(), &dono.janela);
    // A second window that is not the owner, to show that the disabling reaches the other windows
    // of the program too.
    QWidget outra;
    outra.show();

    ShowWaitMessage(QStringLiteral("  Gravando a venda  "));
    // QPointer turns null when the widget is destroyed. It serves twice: to prove that the second
    // call reuses the same window, and that closing deletes it rather than hiding it.
    QPointer<QWidget> janela = espera.Janela();
    ASSERT_TRUE(janela);
    EXPECT_EQ(espera.Mensagem(), QStringLiteral("Gravando a venda"));
    EXPECT_EQ(espera.Dono(), &dono.janela);

    ShowWaitMessage(QStringLiteral("Imprimindo o cupom"));
    EXPECT_EQ(JanelasDeEspera().size(), 1);
    EXPECT_EQ(espera.Janela(), janela.data());
    EXPECT_EQ(espera.Mensagem(), QStringLiteral("Imprimindo o cupom"));
    auto *texto = janela->findChild<QLabel *>(QStringLiteral("lblMensagem"));
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), QStringLiteral("Imprimindo o cupom"));

    // Only spaces, so nothing is left after trimming and the default text takes its place; the
    // previous message is not kept.
    ShowWaitMessage(QStringLiteral("   "));
    EXPECT_EQ(espera.Mensagem(), QStringLiteral("Processando ..."));

    // The window over its owner, the band across its middle.
    EXPECT_EQ(janela->geometry(), dono.janela.geometry());
    EXPECT_TRUE(janela->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(janela->windowTitle(), QGuiApplication::applicationDisplayName());
    // 240/255 is about 0.941; the tolerance leaves room for a platform that rounds the opacity.
    EXPECT_NEAR(janela->windowOpacity(), 240.0 / 255.0, 0.01);
    EXPECT_TRUE(janela->testAttribute(Qt::WA_TranslucentBackground));
    auto *faixa = janela->findChild<QFrame *>(QStringLiteral("pnlFaixa"));
    ASSERT_TRUE(faixa);
    // The band keeps its 120 pixels and takes the owner's full width: with a height of 400 its top
    // is (400 - 120) / 2 = 140.
    EXPECT_EQ(faixa->geometry(), QRect(0, (400 - 120) / 2, 600, 120));
    // The window is as large as its owner, but the mask cuts it down to the band, so the owner
    // stays visible above and below.
    EXPECT_EQ(janela->mask(), QRegion(faixa->geometry()));
    EXPECT_EQ(acoes::CorEm(faixa, {2, 2}), QColor(0, 64, 128));
    auto *aguarde = janela->findChild<QLabel *>(QStringLiteral("lblAguarde"));
    ASSERT_TRUE(aguarde);
    EXPECT_EQ(aguarde->text(), QStringLiteral("Aguarde"));
    EXPECT_EQ(aguarde->font().pointSize(), 18);
    EXPECT_TRUE(aguarde->font().bold());
    EXPECT_EQ(texto->font().pointSize(), 12);
    EXPECT_TRUE(texto->wordWrap());
    EXPECT_TRUE(acoes::MostraCor(aguarde, Qt::white));

    // Everything else is disabled, the owner frozen, the cursor busy.
    EXPECT_FALSE(dono.janela.isEnabled());
    EXPECT_FALSE(outra.isEnabled());
    EXPECT_FALSE(dono.janela.updatesEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

    CloseWaitMessage();
    // No event loop runs between the close and this check, so the window has to be deleted inside
    // the call and not by a deferred delete.
    EXPECT_TRUE(janela.isNull());
    EXPECT_FALSE(espera.Exibindo());
    EXPECT_EQ(espera.Dono(), nullptr);
    EXPECT_TRUE(dono.janela.isEnabled());
    EXPECT_TRUE(outra.isEnabled());
    EXPECT_TRUE(dono.janela.updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EsperaTest, SemDonoFica450Por120ComBorda)
{
    // With no active window there is nobody to own the wait window. The wait lets the activation
    // of an earlier test's window die away first.
    ASSERT_TRUE(Espera([] { return QApplication::activeWindow() == nullptr; }));
    ShowWaitMessage(QString());
    QWidget *janela = espera.Janela();
    ASSERT_TRUE(janela);
    EXPECT_EQ(espera.Dono(), nullptr);
    EXPECT_EQ(janela->size(), QSize(450, 120));
    EXPECT_EQ(janela->geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());
    auto *faixa = janela->findChild<QFrame *>(QStringLiteral("pnlFaixa"));
    ASSERT_TRUE(faixa);
    // Without an owner the window is just the band, 450 by 120, so the band starts at 0,0 and no
    // centring applies inside it.
    EXPECT_EQ(faixa->geometry(), QRect(0, 0, 450, 120));
    EXPECT_EQ(acoes::CorEm(faixa, {0, 0}), QColor(0, 32, 64)); // the flat border
    EXPECT_EQ(acoes::CorEm(faixa, {3, 3}), QColor(0, 64, 128));
    EXPECT_EQ(espera.Mensagem(), QStringLiteral("Processando ..."));
}

TEST_F(EsperaTest, FecharSemJanelaNaoFazNada)
{
    QWidget janela;
    janela.show();
    // Override cursors form a stack. If a close without an open window popped one, it would take
    // this cross cursor, which belongs to someone else.
    QApplication::setOverrideCursor(Qt::CrossCursor);
    CloseWaitMessage();
    CloseWaitMessage();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_TRUE(janela.isEnabled());
    // Needed because TearDown expects the cursor stack to be empty.
    QApplication::restoreOverrideCursor();
}

TEST_F(EsperaTest, TeclasECliquesDuranteAEsperaSePerdem)
{
    TDono dono;
    ShowWaitMessage(QStringLiteral("Consultando o SAT"));
    // Typed and clicked while waiting: some delivered at once, some still queued.
    Tecla(dono.segundo, Qt::Key_A, QStringLiteral("a"));
    acoes::Clique(dono.botao);
    // postEvent only queues the key and takes ownership of the event. If the close left it in the
    // queue, processEvents below would deliver it to an edit that is enabled again.
    QCoreApplication::postEvent(dono.segundo, new QKeyEvent(QEvent::KeyPress, Qt::Key_B,
                                                            Qt::NoModifier, QStringLiteral("b")));
    // This one goes to the native window handle instead of the edit, so dropping only the events
    // queued for widgets would let it through.
    QCoreApplication::postEvent(dono.janela.windowHandle(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier,
                                              QStringLiteral("c")));
    CloseWaitMessage();
    // Gives anything that survived the close its chance to arrive before the checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(dono.segundo->text(), QString());
    EXPECT_EQ(dono.cliques, 0);

    // After the close, keys work again.
    Tecla(dono.segundo, Qt::Key_D, QStringLiteral("d"));
    acoes::Clique(dono.botao);
    EXPECT_EQ(dono.segundo->text(), QStringLiteral("d"));
    EXPECT_EQ(dono.cliques, 1);
}

TEST_F(EsperaTest, FocoVoltaAoDono)
{
    TDono dono;
    ASSERT_EQ(dono.janela.focusWidget(), dono.segundo);
    ShowWaitMessage(QStringLiteral("Aguarde"));
    // The condition never holds, so this runs until its limit and only serves to process events.
    Espera([] { return false; }, 50); // let the wait window take the activation
    CloseWaitMessage();
    // The window's own focus widget has to be right as soon as the close returns. The
    // application's focus also depends on the activation coming back, so the next line waits for
    // it.
    EXPECT_EQ(dono.janela.focusWidget(), dono.segundo);
    EXPECT_TRUE(Espera([&] { return QApplication::focusWidget() == dono.segundo; }));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(EsperaTest, JanelaModalFechaAEspera)
{
    TDono dono;
    ShowWaitMessage(QStringLiteral("Aguarde"));
    // Both flags start with the wrong value, so the test also fails if the handler never runs.
    bool esperaAberta = true;
    bool habilitada = false;
    // Registered before exec(), which blocks in its own event loop until the handler accepts the
    // dialog.
    acoes::QuandoAbrir<QDialog>([&](QDialog *dialogo) {
        esperaAberta = espera.Exibindo();
        habilitada = dialogo->isEnabled();
        dialogo->accept();
    });
    QDialog dialogo(&dono.janela);
    dialogo.exec();
    EXPECT_FALSE(esperaAberta);
    EXPECT_TRUE(habilitada);
}

TEST_F(EsperaTest, SegundaInstanciaLevantaErro)
{
    // Makes sure the single instance exists before a second one is attempted.
    TDialogMessage &primeira = TDialogMessage::GetInstance();
    EXPECT_EQ(&primeira, &TDialogMessage::GetInstance());
    try {
        TDialogMessage outra;
        // Reached only if the constructor does not throw; without it the test would pass silently
        // in that case.
        ADD_FAILURE() << "a segunda instância foi criada";
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(),
                  QStringLiteral(
                      "O método \"Create\" da classe não pode ser usado, utilize \"GetInstance\"."));
    }
}
