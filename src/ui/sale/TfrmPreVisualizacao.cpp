/*
 * Shows a laid-out document as read-only text, one text block for each line, with the line's own
 * alignment. The constructor builds the page and then, for tpPreVenda, calls
 * PreVisualizarPreVenda, which fetches the lines from the core function of the same name and
 * writes them through a text cursor. A failed fetch ends in a message over an empty page.
 */
#include "ui/sale/TfrmPreVisualizacao.h"

#include "core/base/Mensagens.h"
#include "core/sale/PreVenda.h"
#include "devices/base/Erro.h"
#include "ui/base/BarraTitulo.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

Qt::Alignment AlinhamentoTexto(TAlinhamento alinhamento)
{
    switch (alinhamento) {
    case taCentro:
        return Qt::AlignHCenter;
    case taDireita:
        return Qt::AlignRight;
    case taEsquerda:
        break;
    }
    // Left is also the result for a value outside the enumeration.
    return Qt::AlignLeft;
}

} // namespace

TfrmPreVisualizacao::TfrmPreVisualizacao(TPreVisualizacao tipo, const QString &numero,
                                         QWidget *parent)
    : TFormBase(parent),
      FTipo(tipo)
{
    setObjectName(QStringLiteral("frmPreVisualizacao"));
    setWindowTitle(QStringLiteral("Pré-Visualização"));
    resize(720, 620);
    setStyleSheet(EstiloBarraTitulo(this)
                  + QStringLiteral("QTextEdit#redtPreVisualizacao { background: #FFF5A8; "
                                   "color: black; border: 1px solid #c9b95a; }"
                                   "QPushButton { font: bold 10pt \"Arial\"; min-height: 32px; "
                                   "padding: 0 16px; }"));
    const TBarraTitulo barra = CriaBarraTitulo(this, windowTitle());
    lblTitulo = barra.lblTitulo;

    redtPreVisualizacao = new QTextEdit(this);
    redtPreVisualizacao->setObjectName(QStringLiteral("redtPreVisualizacao"));
    redtPreVisualizacao->setReadOnly(true);
    // Wrapping would break a receipt line in two and spoil its columns; a long line scrolls
    // sideways instead.
    redtPreVisualizacao->setLineWrapMode(QTextEdit::NoWrap);
    // Fixed pitch, so the receipt columns line up.
    QFont fonte(QStringLiteral("Courier New"), 10);
    // The style hint makes the font matcher look for another typewriter face where Courier New is
    // not installed.
    fonte.setStyleHint(QFont::TypeWriter);
    fonte.setFixedPitch(true);
    redtPreVisualizacao->setFont(fonte);

    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFecharPreVisualizacao"));
    btnFechar->setAutoDefault(false);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 16);
    conteudo->addWidget(redtPreVisualizacao, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Comes last because the load writes into redtPreVisualizacao, which must exist by now.
    if (FTipo == tpPreVenda)
        PreVisualizarPreVenda(numero);
}

void TfrmPreVisualizacao::PreVisualizarPreVenda(const QString &NumeroPreVenda)
{
    // Cleared before the fetch, so a failure cannot leave the previous document on the page.
    redtPreVisualizacao->clear();
    std::vector<TLinhaPreVisualizacao> linhas;
    try {
        // The leading :: selects the core's function; without it the name would mean this method.
        linhas = ::PreVisualizarPreVenda(NumeroPreVenda);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO VISUALIZAR PRÉ-VENDA"),
                            TextoMotivo(TextoErro(e)));
        return;
    }
    QTextCursor cursor(redtPreVisualizacao->document());
    bool primeira = true;
    for (const TLinhaPreVisualizacao &linha : linhas) {
        QTextBlockFormat formato;
        formato.setAlignment(AlinhamentoTexto(linha.Alinhamento));
        // An empty document already holds one block, so the first line formats that one and each
        // later line adds its own. Three lines give three blocks; inserting for the first as well
        // would leave a blank line on top.
        if (primeira)
            cursor.setBlockFormat(formato);
        else
            cursor.insertBlock(formato);
        primeira = false;
        cursor.insertText(linha.Texto);
    }
    // Brings the view's own cursor to the top, so a long text opens at its first line.
    redtPreVisualizacao->moveCursor(QTextCursor::Start);
}
