// The window bases: Enter and Esc, the common set-up and LimpaCampos.
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "ui/base/TFormBase.h"
#include "core/data/Tdm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using acoes::Foco;
using acoes::Tecla;

namespace {

// Counts the keys that reach it.
class TLinhaContada : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    int teclas = 0;

protected:
    void keyPressEvent(QKeyEvent *evento) override
    {
        // Counted before the base class handles the key, so keys the edit ignores, such as F5,
        // count as well.
        ++teclas;
        QLineEdit::keyPressEvent(evento);
    }
};

// Three edits and a button; counts how often the window itself sees F5.
template <class Base>
class TJanela : public Base
{
public:
    // Qt's default tab order is the order of creation, so these four initialisers fix the path
    // that Enter follows: e1, e2, e3, botao.
    TLinhaContada *e1 = new TLinhaContada(this);
    TLinhaContada *e2 = new TLinhaContada(this);
    TLinhaContada *e3 = new TLinhaContada(this);
    QPushButton *botao = new QPushButton(QStringLiteral("Gravar"), this);
    int f5 = 0;
    int cliques = 0;

    TJanela()
    {
        auto *linhas = new QVBoxLayout(this);
        // The casts give the list a single element type; with mixed pointer types the compiler
        // could not deduce it.
        for (QWidget *w : {static_cast<QWidget *>(e1), static_cast<QWidget *>(e2),
                           static_cast<QWidget *>(e3), static_cast<QWidget *>(botao)})
            linhas->addWidget(w);
        QObject::connect(botao, &QPushButton::clicked, [this] { ++cliques; });
        // Base is a template parameter, so its members are found only through this. The width of
        // 420 is the design size that the resolution test doubles.
        this->resize(420, 260);
    }

protected:
    // Only watches: the count is taken first and the decision on the key stays with Base, so the
    // window behaves as it would without the counter.
    bool TeclaPressionada(QKeyEvent *evento) override
    {
        if (evento->key() == Qt::Key_F5)
            ++f5;
        return Base::TeclaPressionada(evento);
    }
};

// Every kind of control the common set-up and LimpaCampos know.
class TJanelaCompleta : public TFormBase
{
public:
    QLineEdit *linha = new QLineEdit(QStringLiteral("texto"), this);
    QLineEdit *mascara = new QLineEdit(this);
    QTextEdit *rico = new QTextEdit(QStringLiteral("rico"), this);
    QPlainTextEdit *simples = new QPlainTextEdit(QStringLiteral("simples"), this);
    QComboBox *combo = new QComboBox(this);
    QComboBox *comboEditavel = new QComboBox(this);
    QDateEdit *data = new QDateEdit(QDate(2000, 1, 1), this);
    // QDateEdit and QTimeEdit both derive from QDateTimeEdit. The three fields together show that
    // the set-up tells them apart: the dates are filled in and the pure time is left alone.
    QDateTimeEdit *dataHora = new QDateTimeEdit(QDateTime(QDate(2000, 1, 1), QTime(8, 0)), this);
    QTimeEdit *hora = new QTimeEdit(QTime(7, 30), this);
    QCheckBox *marca = new QCheckBox(QStringLiteral("marca"), this);
    QSpinBox *numero = new QSpinBox(this);
    QPushButton *botao = new QPushButton(QStringLiteral("OK"), this);
    QTabWidget *abas = new QTabWidget(this);
    QTableView *grade = new QTableView(this);
    // Three rows and two columns. The view does not own its model; as a member the model goes
    // before the child view does, and Qt's views let go of a model that is destroyed.
    QStandardItemModel modelo{3, 2};

    TJanelaCompleta()
    {
        auto *linhas = new QVBoxLayout(this);
        mascara->setInputMask(QStringLiteral("000.000.000-00"));
        // Eleven digits fill the mask completely: 123.456.789-01.
        mascara->setText(QStringLiteral("12345678901"));
        combo->addItems({QStringLiteral("um"), QStringLiteral("dois")});
        combo->setCurrentIndex(1);
        // Has to come before setEditText, which has no effect on a combo that is not editable.
        comboEditavel->setEditable(true);
        comboEditavel->addItems({QStringLiteral("três")});
        // Text that matches no item, so clearing has to empty the edit part as well as the index.
        comboEditavel->setEditText(QStringLiteral("digitado"));
        marca->setChecked(true);
        numero->setValue(5);
        abas->addTab(new QWidget, QStringLiteral("Primeira"));
        abas->addTab(new QWidget, QStringLiteral("Segunda"));
        // Leaves the second tab in front so that the return to the first one can be seen.
        abas->setCurrentIndex(1);
        grade->setModel(&modelo);
        grade->selectRow(1);
        // Direct children only: the inner widgets of the tabs, views and spin boxes belong to
        // those controls and must not be moved into this layout.
        for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            linhas->addWidget(w);
        resize(500, 700);
    }
};

class FormBaseTest : public ::testing::Test
{
protected:
    // A fixed moment, so the dates filled in by the set-up and by LimpaCampos can be compared
    // exactly, whatever day the tests run.
    const QDateTime momento{QDate(2024, 2, 29), QTime(14, 35, 10)};
    void SetUp() override { DefinirRelogio(momento); }
    void TearDown() override { DefinirRelogio(QDateTime()); }
};

// Works with the area's own origin, which is not 0,0 when a panel takes the top or left of the
// screen. A window 420 wide in an area 1366 wide starting at 0 gets x = 946 / 2 = 473; an odd
// remainder loses half a pixel.
QPoint CentroDe(const QRect &area, const QWidget &janela)
{
    return QPoint(area.x() + (area.width() - janela.width()) / 2,
                  area.y() + (area.height() - janela.height()) / 2);
}

} // namespace

TEST_F(FormBaseTest, EnterPassaAoProximoControle)
{
    TJanela<TFormBase> janela;
    janela.show();
    janela.e1->setFocus();
    // Foco is asked again for each key, so every key goes to the control that holds the focus at
    // that moment, as on a real keyboard.
    Tecla(Foco(&janela), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(janela.focusWidget(), janela.e2);
    // The Enter of the numeric pad has its own key code and has to move the focus just like
    // Return.
    Tecla(Foco(&janela), Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
    EXPECT_EQ(janela.focusWidget(), janela.e3);
    Tecla(Foco(&janela), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(janela.focusWidget(), janela.botao);
    // The window takes Enter before the edits do; none of the three keys may show up in an edit's
    // counter.
    EXPECT_EQ(janela.e1->teclas + janela.e2->teclas + janela.e3->teclas, 0);

    // On a button, Enter presses it.
    Tecla(Foco(&janela), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(janela.cliques, 1);
    EXPECT_EQ(janela.focusWidget(), janela.botao);

    // Other keys reach the controls, and the window sees each key once.
    janela.e1->setFocus();
    Tecla(Foco(&janela), Qt::Key_A, QStringLiteral("a"));
    Tecla(Foco(&janela), Qt::Key_F5);
    EXPECT_EQ(janela.e1->text(), QStringLiteral("a"));
    // The letter and F5, both of which go on to the edit.
    EXPECT_EQ(janela.e1->teclas, 2);
    // QLineEdit ignores F5, and Qt then offers an ignored key to the parent. A window that looked
    // at keys both before the control and after it would count 2 here.
    EXPECT_EQ(janela.f5, 1);
    // Both bases are dialogs, where Enter could also have accepted and closed the window.
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(FormBaseTest, EscFechaAJanelaEParaATecla)
{
    for (const bool pesquisa : {false, true}) {
        SCOPED_TRACE(pesquisa);
        // The two instantiations share no type closer than their dialog base, so the pointer is a
        // QDialog and the edit is remembered separately.
        std::unique_ptr<QDialog> janela;
        TLinhaContada *linha = nullptr;
        if (pesquisa) {
            auto *j = new TJanela<TFormBasePesquisa>;
            linha = j->e2;
            janela.reset(j);
        } else {
            auto *j = new TJanela<TFormBase>;
            linha = j->e2;
            janela.reset(j);
        }
        // A zero timer fires once exec() runs its event loop, when the window is already shown.
        // The references it captures stay valid because exec() blocks within this pass.
        QTimer::singleShot(0, [&] {
            linha->setFocus();
            Tecla(Foco(janela.get()), Qt::Key_Escape, QStringLiteral("\x1b"));
        });
        // A watchdog in case Esc does not close it.
        QTimer::singleShot(5000, janela.get(), [&] { janela->done(42); });
        EXPECT_EQ(janela->exec(), QDialog::Rejected);
        // Esc stops at the window and never reaches the edit that had the focus.
        EXPECT_EQ(linha->teclas, 0);
    }
}

TEST_F(FormBaseTest, ConfiguraTelaNaPrimeiraExibicao)
{
    TJanelaCompleta janela;
    // Building the window changes nothing yet: the common set-up waits for the first show.
    EXPECT_FALSE(janela.windowFlags() & Qt::FramelessWindowHint);
    janela.show();

    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
    // Centred in the available area, which leaves out the space taken by panels.
    EXPECT_EQ(janela.pos(),
              CentroDe(QGuiApplication::primaryScreen()->availableGeometry(), janela));
    // The list type is spelled out because the controls have different classes.
    for (QWidget *w : std::initializer_list<QWidget *>{janela.botao, janela.combo, janela.data,
                                                        janela.dataHora, janela.grade}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_NE(janela.linha->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_NE(janela.marca->cursor().shape(), Qt::PointingHandCursor);

    // The control was built with 1 January 2000, so this date can only come from the fixed clock.
    EXPECT_EQ(janela.data->date(), momento.date());
    EXPECT_EQ(janela.dataHora->date(), momento.date());
    // Untouched although QTimeEdit is also a QDateTimeEdit.
    EXPECT_EQ(janela.hora->time(), QTime(7, 30));
    EXPECT_EQ(janela.abas->currentIndex(), 0);

    QTableView *grade = janela.grade;
    EXPECT_EQ(grade->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grade->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(grade->showGrid());
    EXPECT_TRUE(grade->tabKeyNavigation());
    EXPECT_EQ(grade->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(grade->horizontalHeader()->isVisible());
    EXPECT_TRUE(grade->verticalHeader()->isVisible());
    EXPECT_TRUE(grade->horizontalHeader()->sectionsClickable());
    EXPECT_EQ(grade->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);

    // Later shows leave the window's state alone.
    janela.abas->setCurrentIndex(1);
    janela.hide();
    janela.show();
    EXPECT_EQ(janela.abas->currentIndex(), 1);
}

TEST_F(FormBaseTest, JanelaQueConfiguraNoConstrutorGuardaSeusValores)
{
    class TJanelaPropria : public TFormBase
    {
    public:
        QDateEdit *data = new QDateEdit(this);
        TJanelaPropria()
        {
            resize(200, 100);
            // Calling it here counts as the one set-up of this window, so show() must not repeat
            // it.
            ConfiguraTela();
            // Has to follow ConfiguraTela, which puts today's date in date edits. A second set-up
            // on show would turn this into 29 February 2024.
            data->setDate(QDate(2023, 12, 1));
        }
    } janela;
    janela.show();
    EXPECT_EQ(janela.data->date(), QDate(2023, 12, 1));
    EXPECT_TRUE(janela.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FormBaseTest, PesquisaMantemOMenuDoSistema)
{
    TJanela<TFormBasePesquisa> janela;
    janela.show();
    // Unlike TFormBase, the search base keeps its title bar and system menu.
    EXPECT_FALSE(janela.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(janela.windowFlags() & Qt::WindowTitleHint);
    // It is centred on the virtual geometry, which spans all the screens, and not on the available
    // area of the primary one.
    EXPECT_EQ(janela.pos(),
              CentroDe(QGuiApplication::primaryScreen()->virtualGeometry(), janela));
    EXPECT_EQ(janela.botao->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(FormBaseTest, LimpaCampos)
{
    TJanelaCompleta janela;
    janela.show();
    // Changed after the show, because the first show has already put in today's date and the check
    // below would otherwise pass without LimpaCampos doing anything.
    janela.data->setDate(QDate(2001, 5, 5));
    janela.grade->selectRow(2);
    ASSERT_TRUE(janela.grade->selectionModel()->hasSelection());

    janela.LimpaCampos();
    EXPECT_EQ(janela.linha->text(), QString());
    // A masked edit cannot be empty: text() drops the blanks but keeps the separators.
    EXPECT_EQ(janela.mascara->text(), QStringLiteral("..-"));
    EXPECT_TRUE(janela.rico->toPlainText().isEmpty());
    EXPECT_TRUE(janela.simples->toPlainText().isEmpty());
    // The choice is removed while the items stay in the list.
    EXPECT_EQ(janela.combo->currentIndex(), -1);
    EXPECT_EQ(janela.combo->count(), 2);
    EXPECT_EQ(janela.comboEditavel->currentIndex(), -1);
    EXPECT_EQ(janela.comboEditavel->currentText(), QString());
    EXPECT_EQ(janela.data->date(), momento.date());
    // Both parts come from the clock, so the old time of 8:00 is gone too.
    EXPECT_EQ(janela.dataHora->dateTime(), momento);
    EXPECT_FALSE(janela.marca->isChecked());
    EXPECT_FALSE(janela.grade->selectionModel()->hasSelection());
    // Clearing a grid drops only its selection; the rows belong to the model and stay.
    EXPECT_EQ(janela.modelo.rowCount(), 3);
    // Controls outside the list keep their values.
    EXPECT_EQ(janela.numero->value(), 5);
    EXPECT_EQ(janela.numero->text(), QStringLiteral("5"));
    EXPECT_EQ(janela.hora->time(), QTime(7, 30));
}

namespace {
// An empty class of its own because googletest requires all tests of a suite to share one fixture
// class. It does not fix the clock as FormBaseTest does.
class FormBaseResolucaoTest : public TTesteBanco
{
};
} // namespace

TEST_F(FormBaseResolucaoTest, AjustaAResolucaoQuandoHaModuloDeDados)
{
    // Half of this is stored below as the configured width, so the expected factor is 2 whatever
    // screen the test runs on.
    const int largura = QGuiApplication::primaryScreen()->geometry().width();
    {
        // The inner block destroys this window before the data module comes into being.
        TJanela<TFormBase> janela;
        janela.show();
        EXPECT_EQ(janela.width(), 420); // no data module: the design size
    }
    // The window is never handed the module; its existence alone has to be enough for the window
    // to pick up the setting.
    Tdm modulo(Tdm::SemCarregar{});
    // On a screen 1366 wide this stores 683, and the design width becomes 420 * 1366 / 683 = 840.
    modulo.GravaInteger(QStringLiteral("GERAL"), QStringLiteral("RESOLUCAO_MONITOR"), largura / 2);
    TJanela<TFormBase> janela;
    janela.show();
    EXPECT_EQ(janela.width(), 840);
    // The position has to be worked out from the new size; centring before resizing would leave
    // the window off to one side.
    EXPECT_EQ(janela.pos(),
              CentroDe(QGuiApplication::primaryScreen()->availableGeometry(), janela));
}
