/*
 * Base behaviour for the program's dialogs: one-time preparation at the first show, and Enter and
 * Escape handled for the whole window. Showing the dialog scales it, sets up its controls and
 * centres it before it becomes visible. Keys come in through an application-wide event filter,
 * which passes those of the window's own controls to TeclaPressionada and lets the rest through.
 * The search variant reuses the same set-up and then restores the border.
 */
#include "ui/base/TFormBase.h"
#include "ui/base/Janelas.h"

#include "core/base/Relogio.h"
#include "core/data/Tdm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Date editors: QDateEdit and QDateTimeEdit, not the time-only editor.
QDateTimeEdit *EditorDeData(QWidget *w)
{
    // QDateEdit and QTimeEdit both derive from QDateTimeEdit, so the first cast accepts the time
    // editor as well and a second one has to rule it out.
    auto *editor = qobject_cast<QDateTimeEdit *>(w);
    if (editor && !qobject_cast<QTimeEdit *>(w))
        return editor;
    return nullptr;
}

// A line edit that is part of another control (spin box, date editor, combo box)
// belongs to that control.
bool LinhaAvulsa(const QLineEdit *linha)
{
    const QWidget *pai = linha->parentWidget();
    return !qobject_cast<const QAbstractSpinBox *>(pai) && !qobject_cast<const QComboBox *>(pai);
}

const char *const EstiloTitulosGrade =
    "QHeaderView::section {"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #d6d6d6);"
    " border: none; border-right: 1px solid #a8a8a8; border-bottom: 1px solid #a8a8a8;"
    " padding: 3px; }"
    "QHeaderView::section:hover {"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f2f7fd, stop:1 #c3d6ee); }";

} // namespace

TFormBase::TFormBase(QWidget *parent)
    : QDialog(parent)
{
    // The window sees keys before its controls.
    qApp->installEventFilter(this);
}

TFormBase::~TFormBase()
{
    // qApp is null once the application object is gone, and then there is no filter to remove.
    if (qApp)
        qApp->removeEventFilter(this);
}

void TFormBase::setVisible(bool visible)
{
    if (visible && !FPreparada) {
        // Set before the work starts, so that a nested setVisible() call during the set-up cannot
        // start it again.
        FPreparada = true;
        // The scaling reads its setting through the data module, so it is skipped when there is
        // none.
        if (Tdm::Instancia()) {
            try {
                AjustaResolucao(this);
            } catch (...) {
                // The design size stays.
            }
        }
        // If the set-up already ran before the first show, only the centring is repeated, since
        // the scaling above may have changed the size.
        if (!FTelaConfigurada)
            ConfiguraTela();
        else
            Centraliza();
    }
    QDialog::setVisible(visible);
}

void TFormBase::DefineBorda(bool comBorda)
{
    const Qt::WindowFlags atuais = windowFlags();
    Qt::WindowFlags novas = atuais;
    if (comBorda) {
        novas &= ~Qt::FramelessWindowHint;
        novas |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        novas |= Qt::FramelessWindowHint;
    }
    // Setting flags hides a visible window, so nothing is done when they would not change.
    if (novas == atuais)
        return;
    // Read before the flags change, because afterwards the window counts as hidden.
    const bool visivel = isVisible();
    setWindowFlags(novas);
    if (visivel)
        show();
}

void TFormBase::Centraliza(bool areaDeTrabalho)
{
    // A maximised or full-screen window already has its place, and moving it would disturb that.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    // The virtual geometry spans all the screens of the desktop; the available one is a single
    // screen without its task bar.
    const QRect area = areaDeTrabalho ? tela->virtualGeometry() : tela->availableGeometry();
    // On a 1920 x 1040 area starting at (0, 0), an 800 x 600 window goes to (560, 220).
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

// Overwrites whatever the grid had for these properties, so a window that wants another selection
// mode or frame must set it after ConfiguraTela.
void TFormBase::ConfiguraGrade(QTableView *grade)
{
    grade->setFrameShape(QFrame::NoFrame);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setShowGrid(true);
    grade->setTabKeyNavigation(true);
    grade->verticalHeader()->setVisible(true); // row indicator
    QHeaderView *titulos = grade->horizontalHeader();
    titulos->setVisible(true);
    titulos->setSectionsClickable(true);
    titulos->setSectionResizeMode(QHeaderView::Interactive);
    titulos->setHighlightSections(true);
    titulos->setStyleSheet(QLatin1String(EstiloTitulosGrade));
}

void TFormBase::ConfiguraTela()
{
    // Tells setVisible that the set-up is done, whether it was called from there or directly by
    // the window.
    FTelaConfigurada = true;
    DefineBorda(false);
    Centraliza();
    for (QWidget *w : findChildren<QWidget *>()) {
        // findChildren also returns the controls of dialogs parented to this one; they belong to
        // another window and are left alone.
        if (w->window() != this)
            continue;
        auto *grade = qobject_cast<QTableView *>(w);
        auto *data = EditorDeData(w);
        if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)
            || qobject_cast<QComboBox *>(w) || data || grade)
            w->setCursor(Qt::PointingHandCursor);
        if (grade)
            ConfiguraGrade(grade);
        // Date editors start at today's date, replacing any value set before this call; setDate
        // leaves their time part as it is.
        if (data)
            data->setDate(Hoje());
        if (auto *abas = qobject_cast<QTabWidget *>(w); abas && abas->count() > 0)
            abas->setCurrentIndex(0);
    }
}

// Resets the window's controls by kind; the first matching branch wins. Spin boxes and time-only
// editors match none, so they keep their values.
void TFormBase::LimpaCampos()
{
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w->window() != this)
            continue;
        if (auto *linha = qobject_cast<QLineEdit *>(w)) {
            // The inner line of a combo box or date editor is skipped here, because its owner is
            // reset as a whole in its own branch.
            if (LinhaAvulsa(linha))
                linha->clear();
        } else if (auto *texto = qobject_cast<QTextEdit *>(w)) {
            texto->clear();
        } else if (auto *textoSimples = qobject_cast<QPlainTextEdit *>(w)) {
            textoSimples->clear();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            // Index -1 means no choice; an editable combo also has its typed text cleared.
            combo->setCurrentIndex(-1);
            if (combo->isEditable())
                combo->clearEditText();
        } else if (auto *data = EditorDeData(w)) {
            data->setDateTime(Agora());
        } else if (auto *marca = qobject_cast<QCheckBox *>(w)) {
            marca->setChecked(false);
        } else if (auto *vista = qobject_cast<QAbstractItemView *>(w)) {
            // A view without a model has no selection model. Clearing drops the selection and the
            // current cell, while the rows stay in the model.
            if (vista->selectionModel())
                vista->selectionModel()->clear();
            vista->scrollToTop();
        }
    }
}

// Returns true when the key was used and must go no further. Shift is not among the modifiers
// tested, so Shift+Enter acts like Enter, while combinations with Ctrl, Alt or Meta go on to the
// controls.
bool TFormBase::TeclaPressionada(QKeyEvent *evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A focused button is pressed; anywhere else Enter goes to the next control.
        QWidget *foco = focusWidget();
        if (auto *botao = qobject_cast<QPushButton *>(foco); botao && botao->isEnabled()) {
            botao->click();
            return true;
        }
        if (auto *botao = qobject_cast<QToolButton *>(foco); botao && botao->isEnabled()) {
            botao->click();
            return true;
        }
        focusNextChild();
        return true;
    }
    case Qt::Key_Escape:
        // Goes through the close event, so a window that handles it can still refuse to close.
        close();
        return true;
    default:
        return false;
    }
}

bool TFormBase::eventFilter(QObject *objeto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease)
        return QDialog::eventFilter(objeto, evento);
    auto *w = qobject_cast<QWidget *>(objeto);
    // The filter sees the events of the whole application, so each window takes only the keys of
    // its own controls. An open combo list is a window of its own, so Enter and Escape there still
    // act on the list.
    if (!w || w->window() != this)
        return QDialog::eventFilter(objeto, evento);
    if (tipo == QEvent::KeyRelease) {
        // The refused event is remembered by address only, and a later event may reuse that
        // address, so the mark is dropped at key release.
        FTeclaRecusada = nullptr;
        return false;
    }
    // A key the window let through travels up to the controls' parents; the
    // window sees it only once.
    if (evento == FTeclaRecusada)
        return false;
    if (TeclaPressionada(static_cast<QKeyEvent *>(evento)))
        return true;
    // Remembered so that the same event, offered again to the parent widget, is not handed to
    // TeclaPressionada a second time.
    FTeclaRecusada = evento;
    return false;
}

TFormBasePesquisa::TFormBasePesquisa(QWidget *parent)
    : TFormBase(parent)
{
}

// The base set-up comes first because it removes the border; the border is then put back and the
// window centred again, this time over the whole virtual desktop.
void TFormBasePesquisa::ConfiguraTela()
{
    TFormBase::ConfiguraTela();
    DefineBorda(true);
    Centraliza(true);
}
