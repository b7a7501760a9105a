/*
 * Runs the till screen: codes typed, scanned or weighed become items of the sale held by FSessao.
 * TeclaPressionada sends a key to an action or to the focused field; Enter in the entry field
 * leads through ProcessaEntrada to CarregarItem, which adds a line to the session. The session
 * then tells its observers, this window among them, and the item fields are filled from those
 * notices, not by the code that added the line. The session's status decides which sale actions
 * are on. The constructor must build the receipt view before the printing object, and the session
 * before the first status update.
 */
#include "ui/sale/uPDV.h"

#include "ui/base/Janelas.h"

#include "core/cash/MovimentoCaixa.h"
#include "core/printing/CaminhoPapel.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/program/Principal.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/program/Versao.h"
#include "ui/printing/TfrmProgresso.h"
#include "ui/printing/uImpressao.h"
#include "core/sale/ConsultaProduto.h"
#include "core/sale/EntradaItem.h"
#include "core/sale/NovaLinhaVenda.h"
#include "core/sale/PreVenda.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/TfrmMenuAuxiliar.h"
#include "ui/sale/TfrmQtde.h"
#include "ui/sale/TfrmSelecionaVendedor.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The till that weights and the printer check are sent to. It is set late in the constructor and
// cleared in the destructor, so code using it has to allow for null.
TfrmPDV *g_pdv = nullptr;

const QString kFormatoValor = QStringLiteral("##,##0.00");

void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

// Output fields take no focus, so a click on one does not draw the operator's typing away from the
// entry field.
QLineEdit *CampoSomenteLeitura(QWidget *pai, const QString &nome)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

QLabel *Rotulo(const QString &texto, QWidget *pai)
{
    auto *r = new QLabel(texto, pai);
    r->setObjectName(QStringLiteral("rotulo"));
    return r;
}

} // namespace

// A local static is built on the first call, so the hooks can be filled before a till window
// exists and outlive it.
TGanchosPDV &TfrmPDV::Ganchos()
{
    static TGanchosPDV ganchos;
    return ganchos;
}

// One set of scale hooks for the whole program: the quantity dialog's CapturaPeso uses the same
// object.
TBalancaPDV &TfrmPDV::Balanca()
{
    static TBalancaPDV balanca;
    return balanca;
}

TfrmPDV::TfrmPDV(QWidget *parent)
    : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmPDV"));
    setWindowTitle(TituloAplicacao() + QStringLiteral(" : PDV"));
    resize(1024, 740);

    const QString estilo = QStringLiteral(
        "QLabel#rotulo { color: #dfe8f3; font: bold 9pt \"Arial\"; }"
        "QLineEdit { font: bold 14pt \"Arial\"; color: #10203a; background: white;"
        " border: 1px solid #10203a; padding: 2px; }"
        "QLineEdit#edtTotal { font: bold 28pt \"Arial\"; color: #0b5d1e; }"
        "QLineEdit#edtConsulta { font: bold 20pt \"Arial\"; }"
        "QLineEdit#edtStatus { color: #8a1c1c; }"
        "QLabel#lblTitulo { color: white; font: bold 18pt \"Arial\"; }"
        "QLabel#lblVersao, QLabel#lbl5 { color: #dfe8f3; font: 9pt \"Arial\"; }"
        "QLabel#pnNomeCliente, QLabel#pnlVendedor { color: white; font: bold 11pt \"Arial\";"
        " background: #2c5282; padding: 4px; }"
        "QLabel#lblTroco { color: #ffe08a; font: bold 20pt \"Arial\"; }"
        "QPushButton { font: bold 9pt \"Arial\"; color: #10203a; background: #e8eef6;"
        " border: 1px solid #10203a; padding: 6px; min-height: 34px; }"
        "QPushButton:disabled { color: #8d99a8; background: #b9c4d2; }");
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x5f));
    setPalette(fundo);
    setAutoFillBackground(true);

    // Title bar.
    lblTitulo = new QLabel(TituloAplicacao(), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblVersao = new QLabel(QStringLiteral("Versão: ") + GetBuildInfo(), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));

    // Receipt view.
    redtItem = new QTextEdit(this);
    redtItem->setObjectName(QStringLiteral("redtItem"));
    redtItem->setReadOnly(true);
    redtItem->setFocusPolicy(Qt::NoFocus);
    redtItem->setLineWrapMode(QTextEdit::NoWrap);
    redtItem->setFont(QFont(QStringLiteral("Courier New"), 9));
    // The colours through the palette, not a style sheet: the view then scrolls
    // by moving what is already painted.
    QPalette cores = redtItem->palette();
    cores.setColor(QPalette::Base, QColor(0xFF, 0xF5, 0xA8));
    cores.setColor(QPalette::Text, Qt::black);
    redtItem->setPalette(cores);
    redtItem->setMinimumWidth(560);

    edtProduto = CampoSomenteLeitura(this, QStringLiteral("edtProduto"));
    edtQtde = CampoSomenteLeitura(this, QStringLiteral("edtQtde"));
    edtValor_Unitario = CampoSomenteLeitura(this, QStringLiteral("edtValor_Unitario"));
    edtSub_total = CampoSomenteLeitura(this, QStringLiteral("edtSub_total"));
    edtTotal = CampoSomenteLeitura(this, QStringLiteral("edtTotal"));
    edtStatus = CampoSomenteLeitura(this, QStringLiteral("edtStatus"));
    edtNumeroVenda = CampoSomenteLeitura(this, QStringLiteral("edtNumeroVenda"));
    edtNumeroCaixa = CampoSomenteLeitura(this, QStringLiteral("edtNumeroCaixa"));
    edtOperador = CampoSomenteLeitura(this, QStringLiteral("edtOperador"));
    for (QLineEdit *numero : {edtQtde, edtValor_Unitario, edtSub_total, edtTotal})
        numero->setAlignment(Qt::AlignRight);
    // The filter sends the focus back to the entry field while the price is locked, and confirms
    // the price when the operator leaves it unlocked.
    edtValor_Unitario->installEventFilter(this);

    pnNomeCliente = new QLabel(this);
    pnNomeCliente->setObjectName(QStringLiteral("pnNomeCliente"));
    pnlVendedor = new QLabel(this);
    pnlVendedor->setObjectName(QStringLiteral("pnlVendedor"));
    lblTroco = new QLabel(this);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));

    edtConsulta = new QLineEdit(this);
    edtConsulta->setObjectName(QStringLiteral("edtConsulta"));
    edtConsulta->setToolTip(QStringLiteral(
        "BUSCA RÁPIDA DE PRODUTOS USANDO CÓDIGO, EAN13 OU DESCRIÇÃO PARCIAL DO PRODUTO"));
    edtConsulta->installEventFilter(this);
    // FPesquisa follows every change of the field, including the ones made by code.
    connect(edtConsulta, &QLineEdit::textChanged, this,
            [this](const QString &texto) { FPesquisa = texto; });
    lbl5 = new QLabel(QStringLiteral("INCLUIR ITEM Ex.:  001  |  1*001  |  1*7894561231234  |  "
                                     "Qtde*Código=VL. Unitário  |  Digite uma Letra"),
                      this);
    lbl5->setObjectName(QStringLiteral("lbl5"));

    // Actions; the window handles their keys itself (TeclaPressionada).
    auto acao = [this](const char *nome, const QString &texto, auto metodo) {
        auto *a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, [this, metodo]() {
            try {
                (this->*metodo)();
            } catch (const std::exception &e) {
                MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                        TextoMotivo(TextoErro(e)));
            }
        });
        return a;
    };
    actIniciarVenda = acao("actIniciarVenda", QStringLiteral("Iniciar Venda (F1)"),
                           &TfrmPDV::NovaVenda);
    actIncluirProduto = acao("actIncluirProduto", QStringLiteral("Adicionar Item (F2)"),
                             &TfrmPDV::IncluirProduto);
    actCancelarItem = acao("actCancelarItem", QStringLiteral("Cancelar Item (DEL)"),
                           &TfrmPDV::CancelarItem);
    actDescontoAcrescimoItem = acao("actDescontoAcrescimoItem",
                                    QStringLiteral("Desc. / Acresc. (F3)"),
                                    &TfrmPDV::DescontoAcrescimoItem);
    actCancelarVenda = acao("actCancelarVenda", QStringLiteral("Cancelar Venda (F4)"),
                            &TfrmPDV::CancelarVendaComAutorizacao);
    actFinalizarVenda = acao("actFinalizarVenda", QStringLiteral("Finalizar (F5)"),
                             &TfrmPDV::FinalizarVendaTecla);
    actMenuAuxiliar = acao("actMenuAuxiliar", QStringLiteral("Menu Auxiliar (F6)"),
                           &TfrmPDV::MenuAuxiliar);
    actCapturaPeso = acao("actCapturaPeso", QStringLiteral("Balança (F8)"), &TfrmPDV::CapturaPeso);
    actCarregarPreVenda = acao("actCarregarPreVenda", QStringLiteral("Pré Venda (F9)"),
                               &TfrmPDV::CarregarPreVenda);
    actParcela = acao("actParcela", QStringLiteral("Parcela (F10)"), &TfrmPDV::Parcela);
    actCliente = acao("actCliente", QStringLiteral("Cliente (F11)"), &TfrmPDV::Cliente);
    actEditarValor = acao("actEditarValor", QString(), &TfrmPDV::EditarValor);
    actAbreGaveta = acao("actAbreGaveta", QString(), &TfrmPDV::AbreGaveta);
    actFechar = acao("actFechar", QStringLiteral("Fechar (ESC)"), &TfrmPDV::Fechar);
    actFechamentoCaixa = acao("actFechamentoCaixa", QStringLiteral("Fluxo de Caixa"),
                              &TfrmPDV::FechamentoCaixa);
    actSuprimento = acao("actSuprimento", QStringLiteral("Suprimento / Sangria"),
                         &TfrmPDV::Suprimento);
    actConsultarVendas = acao("actConsultarVendas", QStringLiteral("Consultar Vendas"),
                              &TfrmPDV::ConsultarVendas);
    actConsultarEstoque = acao("actConsultarEstoque", QStringLiteral("Consultar Estoque"),
                               &TfrmPDV::ConsultarEstoque);
    actConfiguracaoPDV = acao("actConfiguracaoPDV", QStringLiteral("Configurações PDV"),
                              &TfrmPDV::ConfiguracaoPDV);

    // Makes the button for an action. The name swaps the "act" prefix for "btn", so actCliente
    // gives btnCliente. The button copies the enabled state now and again at each change, so code
    // switches the action and leaves the button alone.
    auto botao = [this](QAction *a, const QString &texto) {
        auto *b = new QPushButton(texto.isEmpty() ? a->text() : texto, this);
        b->setObjectName(QStringLiteral("btn") + a->objectName().mid(3));
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(a->isEnabled());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b]() { b->setEnabled(a->isEnabled()); });
        return b;
    };

    // Layout: title; receipt view on the left, the figures on the right; the
    // entry field and its help line; the function buttons.
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(10, 8, 10, 8);
    auto *titulo = new QHBoxLayout;
    titulo->addWidget(lblTitulo);
    titulo->addStretch();
    titulo->addWidget(lblVersao);
    principal->addLayout(titulo);

    auto *meio = new QHBoxLayout;
    meio->addWidget(redtItem, 3);
    auto *direita = new QGridLayout;
    int linha = 0;
    // Puts a label and its field on two successive rows, so `linha` moves on by two at each call.
    auto par = [&](const QString &rotulo, QWidget *campo, int colunas = 2) {
        direita->addWidget(Rotulo(rotulo, this), linha++, 0, 1, colunas);
        direita->addWidget(campo, linha++, 0, 1, colunas);
    };
    par(QStringLiteral("PRODUTO"), edtProduto);
    // Two pairs side by side: `linha` advances with the second widget of each row only, which
    // keeps both on the same row.
    direita->addWidget(Rotulo(QStringLiteral("QUANTIDADE"), this), linha, 0);
    direita->addWidget(Rotulo(QStringLiteral("VALOR UNITÁRIO (F12)"), this), linha++, 1);
    direita->addWidget(edtQtde, linha, 0);
    direita->addWidget(edtValor_Unitario, linha++, 1);
    par(QStringLiteral("SUB-TOTAL DO ITEM"), edtSub_total);
    par(QStringLiteral("TOTAL DA VENDA"), edtTotal);
    direita->addWidget(Rotulo(QStringLiteral("STATUS"), this), linha, 0);
    direita->addWidget(Rotulo(QStringLiteral("Nº VENDA"), this), linha++, 1);
    direita->addWidget(edtStatus, linha, 0);
    direita->addWidget(edtNumeroVenda, linha++, 1);
    direita->addWidget(Rotulo(QStringLiteral("CAIXA"), this), linha, 0);
    direita->addWidget(Rotulo(QStringLiteral("OPERADOR"), this), linha++, 1);
    direita->addWidget(edtNumeroCaixa, linha, 0);
    direita->addWidget(edtOperador, linha++, 1);
    par(QStringLiteral("CLIENTE"), pnNomeCliente);
    par(QStringLiteral("VENDEDOR"), pnlVendedor);
    direita->addWidget(lblTroco, linha++, 0, 1, 2);
    direita->setRowStretch(linha, 1);
    meio->addLayout(direita, 2);
    principal->addLayout(meio, 1);

    principal->addWidget(Rotulo(QStringLiteral("CÓDIGO / EAN13 / QTDE*CÓDIGO"), this));
    principal->addWidget(edtConsulta);
    principal->addWidget(lbl5);

    auto *botoes = new QGridLayout;
    const QList<QPushButton *> lista = {
        botao(actIniciarVenda, {}),
        botao(actIncluirProduto, {}),
        botao(actCancelarItem, {}),
        botao(actDescontoAcrescimoItem, {}),
        botao(actCancelarVenda, {}),
        botao(actFinalizarVenda, QStringLiteral("Finalizar Venda\n(F5)")),
        botao(actMenuAuxiliar, {}),
        botao(actCapturaPeso, {}),
        botao(actCarregarPreVenda, {}),
        botao(actParcela, QStringLiteral("Contas à Receber (F10)")),
        botao(actCliente, {}),
        botao(actFechar, {}),
    };
    // Six buttons to a row, in the order of the list: index 7 goes to row 1, column 1.
    for (int i = 0; i < lista.size(); ++i)
        botoes->addWidget(lista[i], i / 6, i % 6);
    principal->addLayout(botoes);

    // The look goes on each control but the receipt view: a style sheet there
    // would make the view repaint whole at every line instead of scrolling.
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != redtItem)
            w->setStyleSheet(estilo);

    // Each tick asks for one weight. The timer is only prepared here; reject stops it.
    tmrPeso = new QTimer(this);
    tmrPeso->setInterval(1000);
    connect(tmrPeso, &QTimer::timeout, this, &TfrmPDV::CapturaPeso);

    // The printing object writes the receipt into the view.
    Tdm &modulo = dm();
    // Without a company configuration a default one is used, so the printing object below can be
    // built all the same.
    const TConfigEmpresa empresa = modulo.ConfigEmpresa ? *modulo.ConfigEmpresa : TConfigEmpresa();
    const bool impressoraAtiva = modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva;
    // Receives the receipt view itself, so redtItem must exist by now and must outlive the
    // observer's last notice.
    FImpressao = std::make_unique<TImpressao>(
        impressoraAtiva, redtItem, empresa.FRazaoSocial, empresa.FCNPJ, empresa.FInscricaoEstadual,
        empresa.FRua, empresa.FNumero, empresa.FBairro, empresa.FCidade, empresa.FFone,
        empresa.FEmail, modulo.ImpressoraPOS.get());

    // The scale's weight and the printer check reach the till on screen.
    g_pdv = this;
    // Looks g_pdv up at the time of the call instead of capturing this window, so it gives null
    // once the till is gone.
    TfrmProgresso::ImpressaoPDV = []() { return g_pdv ? g_pdv->FImpressao.get() : nullptr; };

    // The receipt view first, then the fields.
    FSessao = std::make_unique<TSessaoVenda>();
    FSessao->AdicionarObservador(FImpressao.get());
    FSessao->AdicionarObservador(this);
    // From here cash movements made elsewhere in the program reach MovimentoRegistrado. The
    // destructor undoes this registration and the two above.
    RegistraObservadorCaixa(this);
    // Reads the session's status, so it cannot come before the session is created.
    AtualizaControlesCaixa();
    edtNumeroCaixa->setText(
        FormatFloat(QStringLiteral("000"), modulo.NumeroCaixa()));
    edtOperador->setText(modulo.UsuarioLogado.FNomeUser);
    // Depends on the setting alone: AtualizaControlesCaixa does not touch this action when the
    // sale opens or closes.
    actParcela->setEnabled(modulo.Le(Chaves::Geral::ATIVA_CREDIARIO));
    AplicaConfiguracaoBalanca();
}

void TfrmPDV::ConfiguraTela()
{
    TFormBase::ConfiguraTela();
    // The till takes the whole screen, with or without a window manager.
    if (const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    // Asked for besides the geometry: a window manager honours the maximised state, and without
    // one the size set above already fills the screen.
    setWindowState(windowState() | Qt::WindowMaximized);
}

TfrmPDV::~TfrmPDV()
{
    // The observers are taken off before the members are destroyed; otherwise a late notice would
    // reach an object that no longer exists.
    RemoveObservadorCaixa(this);
    FSessao->RemoverObservador(this);
    FSessao->RemoverObservador(FImpressao.get());
    // Clears the shared pointer only if it still names this window, so a till created later keeps
    // its own.
    if (g_pdv == this) {
        g_pdv = nullptr;
        TfrmProgresso::ImpressaoPDV = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Showing and closing

void TfrmPDV::showEvent(QShowEvent *evento)
{
    TFormBase::showEvent(evento);
    if (m_mostrada)
        return;
    // A window gets a show event each time it is shown again. The flag keeps the printer and cash
    // checks to the first one.
    m_mostrada = true;
    edtConsulta->setFocus();
    // The checks run once the window is on screen.
    QTimer::singleShot(0, this, [this]() {
        if (dm().ConfigImpressao && dm().ConfigImpressao->FImpressoraAtiva) {
            TfrmProgresso progresso(this);
            progresso.Executa();
        }
        // Comes after the printer check, so its message or the block it sets follows once the
        // progress window has finished.
        VerificaAberturaCaixa();
        if (edtConsulta->isEnabled())
            edtConsulta->setFocus();
    });
}

// Only an open sale holds the window. A till that is free or blocked may close.
bool TfrmPDV::PodeFechar()
{
    if (FSessao->Aberta()) {
        Alerta(QStringLiteral("EXISTE UMA VENDA EM ABERTO, EXECUTE UMA DAS OPERAÇÕES ABAIXO:") +
               QStringLiteral("\r\n\r\n") +
               QStringLiteral("- PRESSIONE A TECLA [F5] PARA FINALIZAR A VENDA") +
               QStringLiteral("\r\n\r\n") +
               QStringLiteral("- PRESSIONE A TECLA [F4] PARA CANCELAR A VENDA"));
        return false;
    }
    return true;
}

void TfrmPDV::reject()
{
    // Esc, the close button and close() all end here (QDialog's close event
    // rejects); an open sale keeps the screen open.
    if (!PodeFechar())
        return;
    for (const char *nome : {"Cliente", "Venda", "Item_Venda"})
        dm().Cadeia(QLatin1String(nome)).Fechar();
    // The window object can outlive its closing, and a running timer would go on asking the scale
    // for weights.
    tmrPeso->stop();
    TFormBase::reject();
}

void TfrmPDV::closeEvent(QCloseEvent *evento)
{
    TFormBase::closeEvent(evento);
}

void TfrmPDV::Fechar()
{
    close();
}

// ---------------------------------------------------------------------------
// Keys

void TfrmPDV::Dispara(QAction *acao)
{
    // A key obeys the same enabled state as its button. TeclaPressionada consumes the key even
    // when the action is off.
    if (acao->isEnabled())
        acao->trigger();
}

// Tried in order: Ctrl+G, the function keys, the unlocked price field, the entry field, then the
// base class. True means the key is used up; false lets the focused control receive it.
bool TfrmPDV::TeclaPressionada(QKeyEvent *evento)
{
    const int tecla = evento->key();
    // The keypad flag is dropped, so Delete or Enter from the numeric pad counts as the plain key.
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && tecla == Qt::Key_G) {
        Dispara(actAbreGaveta);
        return true;
    }
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        QAction *acao = nullptr;
        switch (tecla) {
        case Qt::Key_F1: acao = actIniciarVenda; break;
        case Qt::Key_F2: acao = actIncluirProduto; break;
        case Qt::Key_F3: acao = actDescontoAcrescimoItem; break;
        case Qt::Key_F4: acao = actCancelarVenda; break;
        case Qt::Key_F5: acao = actFinalizarVenda; break;
        case Qt::Key_F6: acao = actMenuAuxiliar; break;
        case Qt::Key_F8: acao = actCapturaPeso; break;
        case Qt::Key_F9: acao = actCarregarPreVenda; break;
        case Qt::Key_F10: acao = actParcela; break;
        case Qt::Key_F11: acao = actCliente; break;
        case Qt::Key_F12: acao = actEditarValor; break;
        // Goes to item cancelling even with the caret in the entry field, where Backspace is the
        // key that erases.
        case Qt::Key_Delete: acao = actCancelarItem; break;
        case Qt::Key_Escape: acao = actFechar; break;
        default: break;
        }
        // Shift with one of these keys triggers nothing here and falls through to the handling of
        // the focused field.
        if (acao && mods == Qt::NoModifier) {
            // The pre-sale button is off while a sale is open; its key says why.
            if (acao == actCarregarPreVenda && FSessao->Aberta())
                CarregarPreVenda();
            else
                Dispara(acao);
            return true;
        }
    }
    QWidget *foco = focusWidget();
    // The price field gets its own rules while it is unlocked; locked, it is skipped and the key
    // goes on.
    if (foco == edtValor_Unitario && !edtValor_Unitario->isReadOnly())
        return TeclaValorUnitario(evento);
    if (foco == edtConsulta)
        return TeclaConsulta(evento);
    return TFormBase::TeclaPressionada(evento);
}

// Decides character by character what the entry field accepts. Returning false lets the field
// insert the character; returning true drops it, or means it was handled here.
bool TfrmPDV::TeclaConsulta(QKeyEvent *evento)
{
    const int tecla = evento->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    const QString texto = evento->text();
    if (!enter && texto.isEmpty())
        return false; // caret movement and the like
    // Comes after the test for keys without text, so a blocked till still lets the caret move but
    // warns on Enter and on every character.
    if (FSessao->Status() == spBloqueado) {
        Alerta(QStringLiteral("CAIXA ESTÁ BLOQUEADO !"));
        return true;
    }
    try {
        if (enter) {
            ProcessaEntrada();
            return true;
        }
        const QChar c = texto.at(0);
        const QString atual = edtConsulta->text();
        if (c == QLatin1Char('*') || c == QLatin1Char('='))
            return atual.contains(c); // one of each
        if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // One comma per number: the quantity before "*" and the price after
            // "=" each have their own ("2,5*123=10,00").
            const qsizetype inicio =
                std::max(atual.lastIndexOf(QLatin1Char('*')), atual.lastIndexOf(QLatin1Char('=')));
            // Looks at the text after the last "*" or "=". In "2,5*123=10" that is "10", so a
            // comma may still be added. With neither sign the position is -1 and the whole text is
            // checked.
            if (!atual.mid(inicio + 1).contains(QLatin1Char(',')))
                edtConsulta->insert(QStringLiteral(","));
            // True even when a comma went in: it was inserted by hand, which also turns a typed
            // point into a comma.
            return true;
        }
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))) {
            // An unaccented letter is not put in the field; it is passed to the product lookup as
            // the start of its search text.
            ExecutaOuAvisa(Ganchos().AbrirProcuraProduto, this, QString(c));
            if (edtConsulta->isEnabled())
                edtConsulta->setFocus();
            return true;
        }
        if (c.isDigit() || c == QLatin1Char('\b'))
            return false;
        return true; // anything else is refused
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR ITEM"),
                                                TextoMotivo(TextoErro(e)));
        // Forgets the last weight, so that PesoRecebido will take the same one again on the next
        // try.
        dm().FUltimoPeso = 0;
        edtConsulta->setEnabled(true);
        edtConsulta->setFocus();
        return true;
    }
}

// Handles one complete entry. Exceptions from CarregarItem are caught here, which guarantees that
// the field is enabled again whatever happened.
void TfrmPDV::ProcessaEntrada()
{
    const QString texto = edtConsulta->text().trimmed();
    if (texto.isEmpty())
        return;
    // An "=" sets a price by hand, so it needs the same permission as editing one. The text is
    // left in place for the operator to correct.
    if (texto.contains(QLatin1Char('=')) && !dm().Le(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO)) {
        Alerta(QStringLiteral("VOCÊ NÃO POSSUI PERMISSÃO PARA ALTERAR VALOR DO PRODUTO !"));
        return;
    }
    // Loading can open message and seller windows with their own event loops. While the field is
    // off, further keys cannot change or repeat the entry.
    edtConsulta->setEnabled(false);
    bool carregado = false;
    try {
        CarregarItem(texto);
        carregado = true;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR ITEM"),
                                                TextoMotivo(TextoErro(e)));
        dm().FUltimoPeso = 0;
    }
    // Only an exception keeps the text. A product not found or a refused label returns normally
    // from CarregarItem, so the entry is cleared.
    if (carregado)
        edtConsulta->clear();
    edtConsulta->setEnabled(true);
    // Must follow setEnabled, because a disabled control cannot take the focus.
    edtConsulta->setFocus();
}

// Accepts digits, Backspace and one comma. Unlike the entry field it does not turn a point into a
// comma: the point is dropped.
bool TfrmPDV::TeclaValorUnitario(QKeyEvent *evento)
{
    const int tecla = evento->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        ConfirmaValorUnitario();
        return true;
    }
    const QString texto = evento->text();
    if (texto.isEmpty())
        return false;
    const QChar c = texto.at(0);
    if (c.isDigit() || c == QLatin1Char('\b'))
        return false;
    if (c == QLatin1Char(','))
        return edtValor_Unitario->text().contains(QLatin1Char(','));
    return true;
}

bool TfrmPDV::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edtValor_Unitario) {
        if (evento->type() == QEvent::FocusIn && edtValor_Unitario->isReadOnly()) {
            // Deferred by a zero timer, because the focus change that brought us here is still
            // under way.
            QTimer::singleShot(0, edtConsulta, [this]() {
                if (edtConsulta->isEnabled())
                    edtConsulta->setFocus();
            });
        } else if (evento->type() == QEvent::FocusOut && !edtValor_Unitario->isReadOnly()
                   && !m_confirmandoValor) {
            // A message window taking the focus is not the operator leaving.
            auto *foco = static_cast<QFocusEvent *>(evento);
            // Leaving the unlocked field confirms the price just as Enter does. The
            // m_confirmandoValor test above keeps a confirmation in progress from starting a
            // second one when it moves the focus itself.
            if (foco->reason() != Qt::ActiveWindowFocusReason
                && foco->reason() != Qt::PopupFocusReason)
                QTimer::singleShot(0, this, [this]() { ConfirmaValorUnitario(); });
        }
    } else if (objeto == edtConsulta && evento->type() == QEvent::MouseButtonDblClick) {
        // A double click opens the lookup with no starting text, where a typed letter would supply
        // one.
        ExecutaOuAvisa(Ganchos().AbrirProcuraProduto, this, QString());
        return true;
    }
    return TFormBase::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------
// Sale

void TfrmPDV::NovaVenda()
{
    // Both refusals come before anything is cleared, so a wrong F1 leaves the current sale's
    // fields and receipt untouched.
    if (FSessao->Status() == spBloqueado) {
        Alerta(QStringLiteral("CAIXA BLOQUEADO !"));
        return;
    }
    if (FSessao->Aberta()) {
        Alerta(QStringLiteral("EXISTEM UMA VENDA EM ABERTO !"));
        return;
    }
    // Clearing must precede IniciarVenda: starting the sale brings VendaIniciada, which fills the
    // number and customer fields that LimpaCampos empties.
    LimpaCampos();
    lblTroco->clear();
    // A finished sale leaves its receipt on view, as VendaEncerrada does not clear it; it goes
    // when the next sale starts.
    redtItem->clear();
    FSessao->IniciarVenda();
    // Asked after the sale has started, because the dialog writes the seller into that sale. If it
    // is closed without a choice, the sale goes on with the seller name it already has.
    if (dm().Le(Chaves::Geral::SOLICITA_VENDEDOR_VENDA)) {
        TfrmSelecionaVendedor vendedor(*FSessao, this);
        vendedor.exec();
        pnlVendedor->setText(Venda().FNomeVendedor);
    }
    if (edtConsulta->isEnabled())
        edtConsulta->setFocus();
}

// Turns one entry into a line of the sale: read the text, find the product, open a sale if the
// till is free, add the line. The product is looked up before a sale is opened, so an unknown code
// does not start an empty one.
void TfrmPDV::CarregarItem(const QString &TextoDigitado)
{
    const TConfigEtiqueta etiqueta = TConfigEtiqueta::DaConfiguracao();
    TEntradaItem entrada;
    try {
        entrada = InterpretaEntrada(TextoDigitado, etiqueta);
    } catch (const EEtiquetaPadrao &e) {
        Alerta(e.Mensagem());
        return;
    }

    const std::optional<TProdutoPDV> produto = BuscaProdutoPDV(entrada.Codigo);
    if (!produto) {
        QApplication::beep();
        // The pause separates the two beeps. It holds the whole window for those 200 ms.
        QThread::msleep(200);
        QApplication::beep();
        MensagemStatusModal(
            tmErro, QStringLiteral("PRODUTO NÃO ENCONTRADO [ ") + entrada.Codigo + QStringLiteral(" ]"),
            QStringLiteral("DICAS:\r\n\r\n"
                           "1 - O CÓDIGO INFORMADO POSSUI TODOS OS DÍGITOS ?\r\n\r\n"
                           "2 - JÁ FOI FEITA A SYNCRONIZAÇÃO ENTRE O RETAGUARDA E O PDV ?\r\n\r\n"
                           "3 - EXISTE UM PRODUTO COM ESSE CÓDIGO CADASTRADO NO RETAGUARDA ?"));
        return;
    }

    // A blocked till is not closed in this sense, so no sale is started for it and the test below
    // ends the call.
    if (FSessao->Status() == spFechado)
        NovaVenda();
    if (!FSessao->Aberta())
        return; // the sale did not open (its message was shown)

    // The fields on screen are not set here: the session answers with ItemAdicionado, which shows
    // the new line.
    FSessao->AdicionarItem(NovaLinhaVenda(*produto, entrada, etiqueta.Tipo));
    dm().Cadeia(QStringLiteral("Estoque")).Fechar();
    dm().Cadeia(QStringLiteral("Produto")).Fechar();
    // The weight has been used. Forgetting it lets a second product with exactly the same weight
    // be read.
    dm().FUltimoPeso = 0;
}

// Shows the last line of the sale, whichever line the notice was about. With no line left, the
// item fields and the total are emptied instead of showing zeros.
void TfrmPDV::MostraUltimoItem(const QString &formato, int limiteDescricao)
{
    const TItemVenda *item = Venda().UltimoItem();
    if (!item) {
        edtProduto->clear();
        edtQtde->clear();
        edtValor_Unitario->clear();
        edtSub_total->clear();
        edtTotal->clear();
        return;
    }
    // A limit of 0 means the whole description; with 25, a 40-character one shows its first 25.
    edtProduto->setText(limiteDescricao > 0 ? item->FDescricaoProduto.left(limiteDescricao)
                                            : item->FDescricaoProduto);
    edtQtde->setText(FormatFloat(QStringLiteral("0.000"), item->FQtde));
    edtValor_Unitario->setText(FormatFloat(formato, item->FValorProduto));
    edtSub_total->setText(FormatFloat(formato, item->FValorTotalProduto));
    edtTotal->setText(FormatFloat(formato, Venda().FTotal));
}

// Shows the item it is given instead of the sale's last one. The quantity field is left alone,
// because the unit text is built from both the quantity and the price.
void TfrmPDV::MostraItemPreVenda(const TItemVenda &item)
{
    const QString formato = QStringLiteral("##0.00");
    edtProduto->setText(item.FDescricaoProduto.left(25));
    edtValor_Unitario->setText(TextoUnitarioPreVenda(item.FQtde, item.FValorProduto));
    edtSub_total->setText(FormatFloat(formato, item.FValorTotalProduto));
    edtTotal->setText(FormatFloat(formato, Venda().FTotal));
}

// Sets the sale actions from the session's status. Free: start, auxiliary menu and pre-sale are
// on. Open: finish, cancel, add, cancel item and discount are on. Blocked: of all these just the
// auxiliary menu stays on.
void TfrmPDV::AtualizaControlesCaixa()
{
    const TStatusPDV status = FSessao->Status();
    const bool livre = status == spFechado;
    const bool aberta = status == spAberto;
    actIniciarVenda->setEnabled(livre);
    actMenuAuxiliar->setEnabled(livre || status == spBloqueado);
    actCarregarPreVenda->setEnabled(livre);
    for (QAction *a : {actFinalizarVenda, actCancelarVenda, actIncluirProduto, actCancelarItem,
                       actDescontoAcrescimoItem})
        a->setEnabled(aberta);
    edtStatus->setText(aberta ? QStringLiteral("Venda Aberta")
                              : livre ? QStringLiteral("Caixa Livre") : QStringLiteral("Bloqueado"));
}

// The base clears the form's fields first, so what must survive a sale is written again
// afterwards. The till number, the operator and the status are put back here.
void TfrmPDV::LimpaCampos()
{
    TFormBase::LimpaCampos();
    edtNumeroVenda->clear();
    pnNomeCliente->clear();
    pnlVendedor->clear();
    dm().FUltimoPeso = 0;
    // What identifies the till and its state is not sale data.
    Tdm &modulo = dm();
    edtNumeroCaixa->setText(
        FormatFloat(QStringLiteral("000"), modulo.NumeroCaixa()));
    edtOperador->setText(modulo.UsuarioLogado.FNomeUser);
    AtualizaControlesCaixa();
}


// True when the cash is open for today. When it is not, the session is blocked; when the check
// itself fails, the answer is false but the status is left unchanged.
bool TfrmPDV::VerificaAberturaCaixa()
{
    try {
        if (AberturaCaixa(Hoje()))
            return true;
    } catch (const std::exception &e) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO AO VERIFICAR REGISTROS DO CAIXA"), TextoMotivo(TextoErro(e)));
        return false;
    }
    Alerta(QStringLiteral("É NECESSÁRIO ABRIR O CAIXA PARA A DATA ATUAL !") + QStringLiteral("\r\n") +
           QStringLiteral("INFORE O SUPRIMENTO INICIAL."));
    FSessao->Bloquear();
    return false;
}

// The way back from the block set by VerificaAberturaCaixa. It acts on a blocked session alone, so
// calling it during an open sale changes nothing.
void TfrmPDV::LiberaSeCaixaAberto()
{
    if (FSessao->Status() != spBloqueado)
        return;
    try {
        if (AberturaCaixa(Hoje()))
            FSessao->Liberar();
    } catch (const std::exception &) {
        // Stays blocked; the next check reports the database.
    }
}

void TfrmPDV::PesoRecebido(double peso)
{
    Tdm &modulo = dm();
    const double minimo = LeDecimal(modulo.Le(Chaves::Balanca::PESO_MINIMO));
    // A weight equal to the minimum is refused too: with a minimum of 0.020, 0.020 resets and
    // 0.021 passes. The reset also means that once the scale is emptied, the same weight counts as
    // new.
    if (peso <= 0 || peso <= minimo) {
        modulo.FUltimoPeso = 0;
        return;
    }
    // A steady load is reported again and again. Ignoring repeats keeps a code typed after the
    // quantity from being overwritten.
    if (peso == modulo.FUltimoPeso)
        return;
    const QString texto = FormatFloat(QStringLiteral("##0.000"), peso);
    // An open quantity dialog has priority. Otherwise the weight replaces the text of the entry
    // field, followed by "*" and with the caret at the end, ready for the product code.
    if (TfrmQtde *qtde = TfrmQtde::Instancia()) {
        qtde->edtQtde->setText(texto);
    } else if (TfrmPDV *pdv = g_pdv) {
        pdv->edtConsulta->setText(texto + QLatin1Char('*'));
        pdv->edtConsulta->end(false);
    }
    modulo.FUltimoPeso = peso;
}

// ---------------------------------------------------------------------------
// What the session tells

void TfrmPDV::VendaIniciada(const TTVenda &venda)
{
    edtNumeroVenda->setText(venda.FNumeroVenda);
    pnNomeCliente->setText(venda.FNomeCliente);
}

void TfrmPDV::ItemAdicionado(const TTVenda &, const TItemVenda &)
{
    MostraUltimoItem();
    // Also empties a weight or code left in the field when the item came through the lookup.
    edtConsulta->clear();
}

void TfrmPDV::PrecoItemAlterado(const TTVenda &, const TItemVenda &)
{
    MostraUltimoItem();
}

void TfrmPDV::ItemCancelado(const TTVenda &, int, const TItemVenda &)
{
    MostraUltimoItem(QStringLiteral("##0.00"), 0); // the whole description
}

void TfrmPDV::ItemModificado(const TTVenda &, int, bool, double)
{
    MostraUltimoItem(QStringLiteral("##0.00"), 0);
}

void TfrmPDV::VendaEncerrada(const TTVenda &)
{
    LimpaCampos();
}

void TfrmPDV::VendaCancelada(const QString &)
{
    // Unlike a finished sale, a cancelled one takes its receipt off the screen as well.
    redtItem->clear();
    LimpaCampos();
}

void TfrmPDV::ClienteDefinido(const TTVenda &venda)
{
    pnNomeCliente->setText(venda.FNomeCliente);
}

void TfrmPDV::EstadoAlterado(TStatusPDV)
{
    // The status is read again from the session, so the notice's own value is not needed.
    AtualizaControlesCaixa();
}

void TfrmPDV::MovimentoRegistrado(const QString &titulo, const QString &valor,
                                  const QString &responsavel, const QString &especie,
                                  const QString &observacao)
{
    // A movement made from the till shows its report on the receipt view, as the
    // receipt printer prints it.
    if (!ImpressoraAtiva() || CaminhoPapel() != TCaminhoPapel::ImpressoraRecibos)
        return;
    // The title selects the report. Anything that is neither of the two named movements is shown
    // as the opening of the cash, which takes no payment kind.
    if (titulo == QLatin1String("SUPRIMENTO"))
        FImpressao->ImprimirSuprimento(valor, responsavel, especie, observacao, false);
    else if (titulo == QLatin1String("SANGRIA"))
        FImpressao->ImprimirSangria(valor, responsavel, especie, observacao, false);
    else
        FImpressao->ImprimirAberturaCaixa(valor, responsavel, observacao, false);
}
