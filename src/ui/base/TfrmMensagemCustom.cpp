/*
 * Builds a dialog that shows either a plain message or a yes/no question, runs it modally and
 * destroys it. The two static show functions first clear away the wait window and any earlier
 * message window, then fill in the text, choose picture and colour, and size the window last,
 * because its height follows from the laid-out text. Keys arrive through the event filter or
 * keyPressEvent and meet in Tecla; clicks and keys end in Responder or Fechar, which share one
 * flag so that the window finishes once. The answer is kept outside the window, so it can still be
 * read after the dialog is deleted.
 */
#include "ui/base/TfrmMensagemCustom.h"

#include "ui/base/TDialogMessage.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <climits>

namespace {

// The last answer given, false until there is one. Responder and DefinirResposta write it; closing
// through Fechar leaves the earlier value in place.
bool g_resposta = false;
// A QPointer turns null by itself when the window is destroyed, so JanelaAtual gives nullptr then
// and the delete in PreparaExibicao has nothing to do.
QPointer<TfrmMensagemCustom> g_janela;

// The accent colours used in more than one place: red also colours a question asked as an error,
// blue is the look the constructor starts with, and grey marks the button that is not chosen.
const QColor CorErro(242, 0, 0);
const QColor CorPergunta(43, 71, 187);
const QColor CorBotaoApagado(128, 128, 128);

// MarcaBotao writes the captions again from these constants each time the mark moves, so the "> "
// prefix cannot pile up.
const QString TextoSim = QStringLiteral("SIM [ S ]");
const QString TextoNao = QStringLiteral("NÃO [ N ]");
const QString TextoFechar =
    QStringLiteral("Clique [ AQUI ] ou Pressione a Tecla [ ESC ] para Fechar");

// Sizes are in pixels, to fit the fixed heights of the title and footer bands. DefineMensagem
// replaces the pixel size with points for the message itself.
QFont FonteCourier(int pixels)
{
    QFont fonte(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint asks for another typewriter-like font.
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setPixelSize(pixels);
    fonte.setBold(true);
    return fonte;
}

// Changes only the Window role and leaves the rest of the palette alone. A child widget does not
// paint that role by itself, hence the auto-fill.
void PintaFundo(QWidget *w, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, cor);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The role depends on the control: labels draw with WindowText, the text area with Text.
void PintaTexto(QWidget *w, QPalette::ColorRole papel, const QColor &cor)
{
    QPalette p = w->palette();
    p.setColor(papel, cor);
    w->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------------------
// Kinds, pictures and the growth rule

QColor TfrmMensagemCustom::CorDoTipo(TTipoMensagem tipo)
{
    // A confirmation leaves the switch and takes the blue below, as would a value outside the
    // enumeration.
    switch (tipo) {
    case tmErro:
        return CorErro;
    case tmSucesso:
        return QColor(0, 128, 0);
    case tmWarning:
        return QColor(202, 177, 4);
    case tmInformation:
        return QColor(232, 79, 4);
    case tmConfirmation:
        break;
    }
    return CorPergunta;
}

int TfrmMensagemCustom::FiguraDoTipo(TTipoMensagem tipo)
{
    // The numbers are the picture indexes that Figura draws: 0 the "i", 1 the cross, 2 the tick, 3
    // the triangle and 4 the question mark.
    switch (tipo) {
    case tmErro:
        return 1;
    case tmSucesso:
        return 2;
    case tmWarning:
        return 3;
    case tmInformation:
        return 0;
    case tmConfirmation:
        break;
    }
    return 4;
}

// Draws a white shape on a transparent ground with the symbol in the band's own colour, so the
// symbol looks cut out of the shape. The picture therefore has to be drawn again whenever the band
// changes colour, which AplicaCor does. An index outside 0 to 3 gives the question mark.
QPixmap TfrmMensagemCustom::Figura(int indice, const QColor &fundo)
{
    QPixmap figura(62, 67);
    figura.fill(Qt::transparent);
    QPainter g(&figura);
    g.setRenderHint(QPainter::Antialiasing);
    const QPen traco(fundo, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    if (indice == 3) {
        // Exclamation in a triangle.
        QPainterPath triangulo;
        // The 5-pixel white pen rounds the corners and adds 2.5 pixels around the outline: the
        // base from 3 to 59 grows to 0.5 to 61.5, which still fits the 62-pixel width.
        triangulo.moveTo(31, 5);
        triangulo.lineTo(59, 61);
        triangulo.lineTo(3, 61);
        triangulo.closeSubpath();
        g.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.setBrush(Qt::white);
        g.drawPath(triangulo);
        g.setPen(traco);
        g.drawLine(QPointF(31, 25), QPointF(31, 43));
        g.setPen(Qt::NoPen);
        g.setBrush(fundo);
        g.drawEllipse(QPointF(31, 53), 4.2, 4.2);
        return figura;
    }

    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    // The disc is centred in the picture: x from 2 to 60 and y from 4.5 to 62.5 put its centre at
    // (31, 33.5), half of 62 by 67. The two strokes of the cross meet at that same point.
    g.drawEllipse(QRectF(2, 4.5, 58, 58));
    switch (indice) {
    case 0: // "i"
        g.setBrush(fundo);
        g.drawEllipse(QPointF(31, 19), 4.5, 4.5);
        g.setPen(traco);
        g.drawLine(QPointF(31, 30), QPointF(31, 49));
        break;
    case 1: // cross
        g.setPen(QPen(fundo, 8, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(20, 22.5), QPointF(42, 44.5));
        g.drawLine(QPointF(42, 22.5), QPointF(20, 44.5));
        break;
    case 2: // tick
        g.setPen(QPen(fundo, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(17, 34), QPointF(27, 44), QPointF(45, 23)}));
        break;
    default: { // question mark
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPixelSize(46);
        fonte.setBold(true);
        g.setFont(fonte);
        g.setPen(fundo);
        g.drawText(QRectF(2, 4.5, 58, 58), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
    return figura;
}

TfrmMensagemCustom::TCrescimento TfrmMensagemCustom::Crescimento(int alturaBase, int linhas,
                                                                 int alturaTela)
{
    // Computed in long long so that a huge line count cannot overflow, with a negative count taken
    // as 0. On a 1080-pixel screen, 20 lines on a base of 414 give 614 and the window grows; 70
    // lines give 1114, so the height stays 414 and the text scrolls. A result equal to the screen
    // height also scrolls.
    const long long crescida = alturaBase + static_cast<long long>(PixelsPorLinha) * qMax(0, linhas);
    if (crescida >= alturaTela)
        return {alturaBase, true};
    // The value is below alturaTela here, so it fits an int.
    return {static_cast<int>(crescida), false};
}

// ---------------------------------------------------------------------------
// The kept answer and the one window

bool TfrmMensagemCustom::Resposta()
{
    return g_resposta;
}

void TfrmMensagemCustom::DefinirResposta(bool valor)
{
    // Sets the kept answer without any window being shown.
    g_resposta = valor;
}

TfrmMensagemCustom *TfrmMensagemCustom::JanelaAtual()
{
    return g_janela.data();
}

// ---------------------------------------------------------------------------
// The window

TfrmMensagemCustom::TfrmMensagemCustom()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMensagemCustom"));
    setWindowTitle(QStringLiteral("::: MENSAGEM DO SISTEMA :::"));
    setModal(true);
    PintaFundo(this, Qt::white);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->setSpacing(0);

    pnlTitulo = new QFrame(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    // The 73 pixels hold the 67-pixel picture plus the layout's margins of 3 above and below.
    pnlTitulo->setFixedHeight(AlturaTitulo);
    auto *linhaTitulo = new QHBoxLayout(pnlTitulo);
    linhaTitulo->setContentsMargins(8, 3, 12, 3);
    linhaTitulo->setSpacing(14);
    imgTipo = new QLabel(pnlTitulo);
    imgTipo->setObjectName(QStringLiteral("imgTipo"));
    imgTipo->setFixedSize(62, 67);
    lblTitulo = new QLabel(pnlTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setFont(FonteCourier(27));
    lblTitulo->setWordWrap(true);
    lblTitulo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PintaTexto(lblTitulo, QPalette::WindowText, Qt::white);
    linhaTitulo->addWidget(imgTipo, 0, Qt::AlignVCenter);
    linhaTitulo->addWidget(lblTitulo, 1);
    principal->addWidget(pnlTitulo);

    reMensagem = new QTextEdit(this);
    reMensagem->setObjectName(QStringLiteral("reMensagem"));
    reMensagem->setReadOnly(true);
    reMensagem->setFrameShape(QFrame::NoFrame);
    // With no focus on the text area, the arrow and page keys are not taken by it; Tecla moves its
    // scroll bar instead.
    reMensagem->setFocusPolicy(Qt::NoFocus);
    reMensagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reMensagem->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    reMensagem->document()->setDocumentMargin(10);
    {
        QPalette p = reMensagem->palette();
        p.setColor(QPalette::Base, Qt::white);
        reMensagem->setPalette(p);
    }
    // The text area takes the height the two fixed bands leave: 414 - 73 - 53 = 288 at the design
    // size. Growth of the window goes entirely to it.
    principal->addWidget(reMensagem, 1);

    pnlRodape = new QFrame(this);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    pnlRodape->setFixedHeight(AlturaRodape);
    PintaFundo(pnlRodape, Qt::white);
    auto *linhaRodape = new QHBoxLayout(pnlRodape);
    linhaRodape->setContentsMargins(0, 0, 0, 0);
    linhaRodape->setSpacing(0);
    // Both buttons start hidden and are shown by ExibirPergunta. Auto-default is off so that the
    // dialog does not pick a button for Enter by itself; Tecla decides what Enter answers.
    auto criaBotao = [this](const QString &nome, const QString &texto) {
        auto *botao = new QPushButton(texto, pnlRodape);
        botao->setObjectName(nome);
        botao->setFixedSize(LarguraBotao, AlturaRodape);
        botao->setFont(FonteCourier(20));
        botao->setAutoDefault(false);
        botao->setCursor(Qt::PointingHandCursor);
        botao->hide();
        return botao;
    };
    btnSim = criaBotao(QStringLiteral("btnSim"), TextoSim);
    // A label has no clicked signal, so eventFilter catches the mouse release on it and on the
    // footer around it.
    lblFechar = new QLabel(TextoFechar, pnlRodape);
    lblFechar->setObjectName(QStringLiteral("lblFechar"));
    lblFechar->setFont(FonteCourier(20));
    lblFechar->setAlignment(Qt::AlignCenter);
    lblFechar->setCursor(Qt::PointingHandCursor);
    btnNao = criaBotao(QStringLiteral("btnNao"), TextoNao);
    linhaRodape->addWidget(btnSim);
    linhaRodape->addWidget(lblFechar, 1);
    linhaRodape->addWidget(btnNao);
    principal->addWidget(pnlRodape);

    connect(btnSim, &QPushButton::clicked, this, [this] { Responder(true); });
    connect(btnNao, &QPushButton::clicked, this, [this] { Responder(false); });

    // The window sees every key before its controls.
    for (QWidget *filho : findChildren<QWidget *>())
        filho->installEventFilter(this);

    // The design look is the question's: picture 4 on blue.
    FFigura = 4;
    // Comes after the controls are built and FFigura is set, because it colours the controls and
    // draws the picture.
    AplicaCor(CorPergunta);
    setFixedSize(LarguraProjeto, AlturaProjeto);
}

TfrmMensagemCustom::~TfrmMensagemCustom() = default;

void TfrmMensagemCustom::DefineTitulo(const QString &titulo)
{
    lblTitulo->setText(titulo);
}

void TfrmMensagemCustom::DefineMensagem(const QString &mensagem, int fonte)
{
    QFont letra = FonteCourier(15);
    // The point size overrides the pixel size set by FonteCourier. Zero or a negative size means
    // 15 points.
    letra.setPointSize(fonte > 0 ? fonte : 15);
    reMensagem->setFont(letra);
    reMensagem->document()->setDefaultFont(letra);

    QString texto = mensagem;
    // The pair is replaced before the lone carriage return; the other way round, "A\r\nB" would
    // become "A\n\nB" and gain an empty line.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    reMensagem->setPlainText(texto);

    // Alignment belongs to the text blocks, so it is applied once the text is in place. Merging
    // changes the alignment alone and keeps the rest of each block's format.
    QTextCursor cursor(reMensagem->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centralizado;
    centralizado.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centralizado);
    // A text long enough to scroll starts at its top.
    reMensagem->moveCursor(QTextCursor::Start);
}

// The colour is kept in FCor because MarcaBotao paints the chosen button with it. Set FFigura
// before this call and call MarcaBotao after it, or the picture or the button keeps the old look.
void TfrmMensagemCustom::AplicaCor(const QColor &cor)
{
    FCor = cor;
    PintaFundo(pnlTitulo, cor);
    PintaTexto(reMensagem, QPalette::Text, cor);
    PintaTexto(lblFechar, QPalette::WindowText, cor);
    imgTipo->setPixmap(Figura(FFigura, cor));
}

void TfrmMensagemCustom::AplicaFigura(int indice)
{
    FFigura = indice;
    imgTipo->setPixmap(Figura(indice, FCor));
}

// Repaints both buttons, marking one and greying the other, and moves the focus along with the
// mark so that Enter answers what the user sees marked.
void TfrmMensagemCustom::MarcaBotao(TTipoBotao botao)
{
    FMarcado = botao;
    auto pinta = [](QPushButton *b, const QString &texto, bool marcado, const QColor &cor) {
        b->setText(marcado ? QStringLiteral("> ") + texto : texto);
        QFont fonte = b->font();
        fonte.setUnderline(marcado);
        b->setFont(fonte);
        // The colour goes into the style sheet as text: the blue (43, 71, 187) becomes #2b47bb.
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; "
                                        "border: none; outline: none; }")
                             .arg(cor.name()));
    };
    pinta(btnSim, TextoSim, botao == tbSim, botao == tbSim ? FCor : CorBotaoApagado);
    pinta(btnNao, TextoNao, botao == tbNao, botao == tbNao ? FCor : CorBotaoApagado);
    (botao == tbSim ? btnSim : btnNao)->setFocus(Qt::OtherFocusReason);
}

// Counts lines on a separate document, so measuring does not disturb the one on screen. It wraps
// at the window's current width, which must therefore be set before the call.
int TfrmMensagemCustom::LinhasMensagem() const
{
    const QString texto = reMensagem->toPlainText();
    if (texto.isEmpty())
        return 0;
    // Lay the text out as the message area will, at the window's width.
    QTextDocument copia;
    copia.setDefaultFont(reMensagem->font());
    copia.setDocumentMargin(reMensagem->document()->documentMargin());
    copia.setPlainText(texto);
    copia.setTextWidth(width());
    copia.size(); // lays the whole document out
    int linhas = 0;
    // Each paragraph adds its wrapped lines and at least one, so an empty line counts too: "A", an
    // empty line and "B" give 3.
    for (QTextBlock bloco = copia.begin(); bloco.isValid(); bloco = bloco.next())
        linhas += qMax(1, bloco.layout() ? bloco.layout()->lineCount() : 1);
    // A closing line break starts no line of its own.
    if (texto.endsWith(QLatin1Char('\n')))
        --linhas;
    return linhas;
}

void TfrmMensagemCustom::AplicaCrescimento(int largura, int alturaBase)
{
    // The width must be final before the lines are counted; the height given here is provisional.
    setFixedSize(largura, alturaBase);
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen to ask, the limit is INT_MAX: the window grows with its text and is not
    // moved.
    const int alturaTela = tela ? tela->geometry().height() : INT_MAX;
    const TCrescimento c = Crescimento(alturaBase, LinhasMensagem(), alturaTela);
    reMensagem->setVerticalScrollBarPolicy(c.Rolagem ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAsNeeded);
    setFixedSize(largura, c.Altura);
    if (tela) {
        const QRect area = tela->availableGeometry();
        // Growth is checked against the full screen height, but centring uses the area free of
        // task bars. In a free area of 1920 by 1040, a window of 844 by 414 goes to x 538, y 313.
        move(area.x() + (area.width() - largura) / 2, area.y() + (area.height() - c.Altura) / 2);
    }
}

// ---------------------------------------------------------------------------
// Keys and clicks

bool TfrmMensagemCustom::Tecla(int tecla, Qt::KeyboardModifiers modificadores)
{
    // Combinations with Ctrl, Alt or Meta are left to Qt. Shift is not in the test, so a capital S
    // answers like a small one.
    if (modificadores & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    QScrollBar *rolagem = reMensagem->verticalScrollBar();
    switch (tecla) {
    // Esc counts as used even for a confirmation, where it does nothing; otherwise it would reach
    // QDialog's own Esc handling.
    case Qt::Key_Escape:
        if (FTipoMensagem != tmConfirmation)
            Fechar();
        return true;
    case Qt::Key_S:
        Responder(true);
        return true;
    case Qt::Key_N:
        Responder(false);
        return true;
    case Qt::Key_Left:
        if (FPergunta)
            MarcaBotao(tbSim);
        return true;
    case Qt::Key_Right:
        if (FPergunta)
            MarcaBotao(tbNao);
        return true;
    // The focused button wins over the recorded mark, because Tab can move the focus without
    // passing through MarcaBotao. In a plain message Enter is used up without closing the window.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FPergunta) {
            const QWidget *foco = focusWidget();
            if (foco == btnSim || foco == btnNao)
                Responder(foco == btnSim);
            else
                Responder(FMarcado == tbSim);
        }
        return true;
    case Qt::Key_Up:
        rolagem->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        rolagem->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        rolagem->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        rolagem->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    default:
        return false;
    }
}

// Keys go first to the control with the focus; this filter, installed on the children, lets Tecla
// see them before that. A key Tecla does not use continues to the control.
bool TfrmMensagemCustom::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (Tecla(tecla->key(), tecla->modifiers()))
            return true;
    } else if (evento->type() == QEvent::MouseButtonRelease
               && (objeto == pnlRodape || objeto == lblFechar)) {
        auto *mouse = static_cast<QMouseEvent *>(evento);
        // FRodapeFecha is false in a question, so a click between its two buttons does nothing.
        if (mouse->button() == Qt::LeftButton && FRodapeFecha) {
            Fechar();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Takes the keys that reach the window itself, for instance when no control has the focus.
void TfrmMensagemCustom::keyPressEvent(QKeyEvent *evento)
{
    if (Tecla(evento->key(), evento->modifiers()))
        return;
    QDialog::keyPressEvent(evento);
}

// QDialog comes here when the window is closed from outside the buttons, as by the window system.
void TfrmMensagemCustom::reject()
{
    // A question closes only through its answer.
    if (FPergunta && !FRespondida)
        return;
    Fechar();
}

// The first answer counts; later calls return at once. The answer is stored before done, because
// done ends the exec loop whose caller then reads it.
void TfrmMensagemCustom::Responder(bool sim)
{
    if (FRespondida)
        return;
    g_resposta = sim;
    FRespondida = true;
    done(sim ? QDialog::Accepted : QDialog::Rejected);
}

// Ends the window without touching the kept answer.
void TfrmMensagemCustom::Fechar()
{
    if (FRespondida)
        return;
    FRespondida = true;
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------------------
// Showing

void TfrmMensagemCustom::PreparaExibicao()
{
    // A modal window closes the wait window first.
    TDialogMessage::GetInstance().CloseWaitMessage();
    // At most one message window: the new one replaces any previous one.
    delete g_janela.data();
}

void TfrmMensagemCustom::ExibirMensagem(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                        const QString &AMensagem, int AFonteSize)
{
    // Must run before the new window is registered in g_janela, since it deletes whatever window
    // is registered there.
    PreparaExibicao();
    // While exec runs, another message can replace and delete this window. The QPointer then turns
    // null, so the final delete does not hit a destroyed object.
    QPointer<TfrmMensagemCustom> janela = new TfrmMensagemCustom;
    g_janela = janela;
    janela->DefineTitulo(ATitulo);
    janela->DefineMensagem(AMensagem, AFonteSize);
    janela->FTipoMensagem = TipoMensagem;
    // A confirmation keeps the blue and the question mark set by the constructor.
    if (TipoMensagem != tmConfirmation) {
        janela->FFigura = FiguraDoTipo(TipoMensagem);
        janela->AplicaCor(CorDoTipo(TipoMensagem));
    }
    // Called once the text is in, because the height depends on its lines.
    janela->AplicaCrescimento(LarguraProjeto, AlturaProjeto);
    janela->exec();
    delete janela.data(); // nullptr when a later message already replaced it
}

// The kind chooses just the colour here: red for an error, blue for the others. The window itself
// is always of the confirmation kind, so Esc does not close it.
bool TfrmMensagemCustom::ExibirPergunta(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                        const QString &AMensagem, TTipoBotao BtnDefault,
                                        int AFonteSize)
{
    PreparaExibicao();
    QPointer<TfrmMensagemCustom> janela = new TfrmMensagemCustom;
    g_janela = janela;
    janela->DefineTitulo(ATitulo);
    janela->DefineMensagem(AMensagem, AFonteSize);
    // The empty label stays in the layout as the gap between the buttons: 694 - 2 × 200 leaves 294
    // pixels.
    janela->lblFechar->clear();
    janela->lblFechar->unsetCursor();
    janela->FRodapeFecha = false;
    janela->btnSim->show();
    janela->btnNao->show();
    janela->FPergunta = true;
    janela->FTipoMensagem = tmConfirmation;
    janela->FFigura = 4;
    janela->AplicaCor(TipoMensagem == tmErro ? CorErro : CorPergunta);
    // After AplicaCor, because the marked button takes its colour from FCor.
    janela->MarcaBotao(BtnDefault);
    // A question is 844 - 150 = 694 wide and 414 - 100 = 314 high before growth.
    janela->AplicaCrescimento(LarguraProjeto - ReducaoLarguraPergunta,
                              AlturaProjeto - ReducaoAlturaPergunta);
    janela->exec();
    delete janela.data();
    return g_resposta;
}
