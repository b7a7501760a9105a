/*
 * Shows a waiting window while the printer settings are applied and the printers are checked.
 * Executa opens it modally, the first showEvent queues Verifica, and the window closes itself when
 * the check ends. Verifica adjusts the printer in the data module first, then hands the resulting
 * active flag to the printing objects reached through the hooks.
 */
#include "ui/printing/TfrmProgresso.h"

#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmSplash.h"
#include "ui/printing/uImpressao.h"

#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TfrmProgresso::TfrmProgresso(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("PDV"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(460, 90);
    setStyleSheet(QStringLiteral("QDialog { background: #1f3a5f; border: 1px solid #10203a; }"
                                 "QLabel { color: white; font: bold 14pt \"Arial\"; }"));
    lblMensagem = new QLabel(QStringLiteral("Aguarde, verificando impressora "), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMensagem, 0, Qt::AlignVCenter | Qt::AlignLeft);
    layout->setContentsMargins(24, 0, 24, 0);
}

void TfrmProgresso::Executa()
{
    exec();
}

void TfrmProgresso::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A window can receive more than one show event; the check is queued for the first alone.
    if (m_verificado)
        return;
    m_verificado = true;
    // The check runs once the window is on screen.
    QTimer::singleShot(0, this, [this]() {
        Verifica();
        // Verifica catches std::exception itself, so a failed check also gets here and Executa
        // returns.
        close();
    });
}

void TfrmProgresso::Verifica()
{
    Tdm &modulo = dm();
    try {
        // Five dots at 150 ms keep the message on screen for about 0.75 s; repaint() draws each
        // one at once.
        for (int i = 0; i < 5; ++i) {
            lblMensagem->setText(lblMensagem->text() + QLatin1Char('.'));
            lblMensagem->repaint();
            AguardaProcessandoEventos(150);
        }
        // Comes before ConfigImpressao is read, so the two flags below reflect the adjusted
        // configuration. A missing configuration counts as inactive and not ESC/POS.
        modulo.AjustaImpressora();
        const bool ativa = modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraAtiva;
        const bool escpos = modulo.ConfigImpressao && modulo.ConfigImpressao->FImpressoraESCPOS == 1;
        // The hook is empty while its window is closed, and it may also return null, so both are
        // tested.
        if (ImpressaoPDV) {
            if (TImpressao *impressao = ImpressaoPDV()) {
                // Set before Papel(), which builds the cash paper from this flag. The till's
                // printer is asked only under ESC/POS, the cash register's in either case.
                impressao->FImpressoraAtiva = ativa;
                if (escpos)
                    impressao->Papel().VerificaStatusImpressora();
            }
        }
        if (ImpressaoCaixa) {
            if (TImpressao *impressao = ImpressaoCaixa()) {
                impressao->FImpressoraAtiva = ativa;
                impressao->Papel().VerificaStatusImpressora();
            }
        }
        if (TesteImpressoraConfiguracao)
            TesteImpressoraConfiguracao();
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro,
                                                QStringLiteral("ERRO AO VERIFICAR IMPRESSORA !"),
                                                TextoMotivo(TextoErro(e)));
        // An error at any step skips the remaining ones and leaves the status at 0.
        if (modulo.ConfigImpressao)
            modulo.ConfigImpressao->FStatusImpressora = 0;
    }
}
