/*
 * Builds the window that lists the instalments falling due on the current day, with their total
 * above the grid. The constructor does all the loading: it lays out the widgets, reads the total
 * and the rows for one date, then fixes the column widths. The rows go into a source model that
 * the grid sees through a striping proxy. Nothing is read again afterwards, because the button and
 * F5 both lead to the receivables window and then close this one.
 */
#include "ui/receivables/TfrmAvisoVencimento.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/receivables/ModelosReceber.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/BotoesGravarFechar.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/receivables/TfrmBaixaParcela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfrmAvisoVencimento::TfrmAvisoVencimento(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmAvisoVencimento"));
    setWindowTitle(QStringLiteral("Formulário :: Vencimentos do Dia"));
    resize(900, 520);
    setStyleSheet(EstiloBarraTitulo(this)
                  + QStringLiteral("QLabel#lblTotal { color: #1f3a5f; font: bold 16pt \"Arial\"; }"
                                   "QTableView { font: 10pt \"Arial\"; }"
                                   "QPushButton { font: bold 10pt \"Arial\"; min-height: 34px; "
                                   "padding: 0 14px; }"));
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("VENCIMENTOS DO DIA"));

    lblTotal = new QLabel(this);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    m_vencimentos = new TModeloVencimentos(this);
    // The grid shows the proxy, not the source model, so rows given to m_vencimentos later in the
    // constructor reach the view through it. The centred columns count from 0, which leaves column
    // 2, the stretched one, out.
    auto *zebrado = new TModeloZebrado(this);
    zebrado->setSourceModel(m_vencimentos);
    zebrado->ColunasCentralizadas = {0, 1, 3, 4};
    grdVencimentos = new QTableView(this);
    grdVencimentos->setObjectName(QStringLiteral("grdVencimentos"));
    grdVencimentos->setModel(zebrado);
    grdVencimentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVencimentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVencimentos->verticalHeader()->hide();

    btnParcelas = BotaoSemFoco(QStringLiteral("Parcelas (F5)"), "btnParcelas", this);
    btnFechar = BotaoSemFoco(QStringLiteral("Fechar (ESC)"), "btnFechar", this);
    connect(btnParcelas, &QPushButton::clicked, this, &TfrmAvisoVencimento::btnParcelasClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnParcelas);
    botoes->addStretch(1);
    botoes->addWidget(btnFechar);
    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 10, 16, 14);
    conteudo->addWidget(lblTotal);
    conteudo->addWidget(grdVencimentos, 1);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // One date serves both queries, so the total and the list cannot fall on different days around
    // midnight.
    const QDate hoje = Hoje();
    double total = 0;
    // If the first query fails, the total stays 0 and the grid gets no rows; the window still
    // opens after the message.
    try {
        total = TotalVencendo(hoje);
        m_vencimentos->Define(ParcelasVencendo(hoje));
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO"), TextoMotivo(TextoErro(e)));
    }
    lblTotal->setText(QStringLiteral("Total de Hoje -> ")
                      + FormatFloat(QStringLiteral("##,##0.00"), total));
    ConfiguraTela();
    QHeaderView *titulos = grdVencimentos->horizontalHeader();
    // This mode applies to every column, so column 2 has to be set to stretch after it.
    titulos->setSectionResizeMode(QHeaderView::ResizeToContents);
    titulos->setSectionResizeMode(2, QHeaderView::Stretch);
}

// The inner block destroys the receivables window before close() runs, so this window never closes
// while its child still exists.
void TfrmAvisoVencimento::btnParcelasClick()
{
    {
        TfrmBaixaParcela receber(this);
        receber.exec();
    }
    close();
}

bool TfrmAvisoVencimento::TeclaPressionada(QKeyEvent *evento)
{
    // Returning true marks the key as handled; other keys go on to the base form.
    if (evento->key() == Qt::Key_F5) {
        btnParcelasClick();
        return true;
    }
    return TFormBase::TeclaPressionada(evento);
}
