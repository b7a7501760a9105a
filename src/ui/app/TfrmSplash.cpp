/*
 * Shows the start-up window and drives the check sequence from it. The constructor builds the
 * labels and progress bar; Executa places and paints the window, then hands TSequenciaInicio
 * callbacks that update the status line and the bar. The waits go through Espera, which by default
 * runs a local event loop. While the checks run, attempts to close the window are refused.
 */
#include "ui/app/TfrmSplash.h"

#include "devices/base/Formatacao.h"
#include "core/program/Suporte.h"
#include "core/program/Versao.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor kFundo(0xFF, 0xFF, 0xFF);
const QColor kFaixa(0x00, 0x00, 0x80);

QLabel *Rotulo(QWidget *pai, const QString &nome, const QString &texto, int pontos, bool negrito)
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    QFont fonte(QStringLiteral("Arial"), pontos);
    fonte.setBold(negrito);
    rotulo->setFont(fonte);
    rotulo->setAlignment(Qt::AlignCenter);
    return rotulo;
}

} // namespace

// Blocks the caller but not the interface: the nested loop handles events until the timer quits
// it. Other slots and timers can therefore run during the wait.
void AguardaProcessandoEventos(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("PDV"));
    setFixedSize(560, 320);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kFundo);
    paleta.setColor(QPalette::WindowText, TSequenciaInicio::CorInicial);
    setPalette(paleta);

    // The navy band with the program's name.
    auto *faixa = new QWidget(this);
    // A child widget does not fill its background by default, so without this the navy colour
    // would not show.
    faixa->setAutoFillBackground(true);
    QPalette paletaFaixa = faixa->palette();
    paletaFaixa.setColor(QPalette::Window, kFaixa);
    paletaFaixa.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(paletaFaixa);
    lblTitulo = Rotulo(faixa, QStringLiteral("lblTitulo"), QStringLiteral("FRENTE DE CAIXA"), 20,
                       true);
    lblSistema = Rotulo(faixa, QStringLiteral("lblSistema"), QStringLiteral("PDV"), 44, true);
    auto *layoutFaixa = new QVBoxLayout(faixa);
    layoutFaixa->setContentsMargins(16, 14, 16, 14);
    layoutFaixa->setSpacing(0);
    layoutFaixa->addWidget(lblTitulo);
    layoutFaixa->addWidget(lblSistema);

    const QDateTime atualizacao = DataUltimaAtualizacao();
    lblVersao = Rotulo(this, QStringLiteral("lblVersao"),
                       QStringLiteral("Versão: ") + GetBuildInfo(), 11, true);
    lblAtualizacao = Rotulo(this, QStringLiteral("lblAtualizacao"),
                            QStringLiteral("Última Atualização: ") + DataTexto(atualizacao.date()),
                            11, false);
    lblSuporte = Rotulo(this, QStringLiteral("lblSuporte"),
                        QStringLiteral("Suporte: ") + TelefoneSuporte() + QStringLiteral(" · ") +
                            EmailSuporte(),
                        10, false);

    pbStatus = new QProgressBar(this);
    pbStatus->setObjectName(QStringLiteral("pbStatus"));
    // The bar uses the sequence's own scale, so the positions it reports are applied without
    // conversion.
    pbStatus->setRange(0, TSequenciaInicio::Maximo);
    pbStatus->setValue(0);
    pbStatus->setTextVisible(false);
    pbStatus->setFixedHeight(18);

    lblStatus = Rotulo(this, QStringLiteral("lblStatus"), QStringLiteral("Iniciando ..."), 10,
                       true);
    // Replaces the centring that Rotulo gives every label, so the changing status text keeps a
    // fixed left edge.
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(faixa);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(24, 14, 24, 14);
    corpo->setSpacing(6);
    corpo->addWidget(lblVersao);
    corpo->addWidget(lblAtualizacao);
    corpo->addWidget(lblSuporte);
    corpo->addStretch(1);
    corpo->addWidget(pbStatus);
    corpo->addWidget(lblStatus);
    layout->addLayout(corpo, 1);

    // Can be replaced after construction, for example by a function that returns at once.
    Espera = AguardaProcessandoEventos;
}

void TfrmSplash::MostraStatus(const QString &texto, const QColor &cor)
{
    QPalette paleta = lblStatus->palette();
    paleta.setColor(QPalette::WindowText, cor);
    lblStatus->setPalette(paleta);
    lblStatus->setText(texto);
}

void TfrmSplash::Centraliza()
{
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    // Centres within the area left free by taskbars. For a free area of 1920 x 1040 at the origin,
    // the 560 x 320 window lands at 680, 360.
    QRect area = frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    move(area.topLeft());
}

bool TfrmSplash::Executa()
{
    Centraliza();
    show();
    raise();
    activateWindow();
    // Paints at once, since the checks start before control returns to the main event loop.
    repaint();

    TSequenciaInicio sequencia;
    // Reads Espera at each call, so a change takes effect even during the run; an empty function
    // means no wait.
    sequencia.Espera = [this](int ms) {
        if (Espera)
            Espera(ms);
    };
    sequencia.Status = [this](const QString &texto, const QColor &cor) { MostraStatus(texto, cor); };
    sequencia.Posicao = [this](int posicao) { pbStatus->setValue(posicao); };
    sequencia.Repinta = [this] { repaint(); };
    // Copied at this point, so the caller must set TabelaIBPTax before calling Executa.
    sequencia.TabelaIBPTax = TabelaIBPTax;

    // Guards the window only while the sequence runs. Afterwards it stays open, and the caller can
    // close it normally.
    m_executando = true;
    const bool ok = sequencia.Executa();
    m_executando = false;
    return ok;
}

void TfrmSplash::closeEvent(QCloseEvent *event)
{
    // The checks decide when the splash goes away.
    if (m_executando)
        event->ignore();
    else
        QWidget::closeEvent(event);
}
