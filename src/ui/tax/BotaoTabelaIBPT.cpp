/*
 * Connects the core's IBPT table update to a window and a button. Both public functions build a
 * fresh update object whose callbacks set the caption, keep events flowing and ask for a CSV file.
 */
#include "ui/tax/BotaoTabelaIBPT.h"

#include "core/base/PastaPrograma.h"
#include "core/platform/RelatorioFalha.h"
#include "core/tax/AtualizacaoIBPT.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

TAtualizacaoTabelaIBPT Atualizacao(QWidget *janela, QAbstractButton *botao)
{
    TAtualizacaoTabelaIBPT a;
    // Events are processed during the update, so the button may be destroyed meanwhile; the
    // guarded pointer then turns null and the caption is skipped.
    QPointer<QAbstractButton> guarda(botao);
    a.DefineLegenda = [guarda](const QString &legenda) {
        if (guarda)
            guarda->setText(legenda);
    };
    a.ProcessaEventos = [] { QCoreApplication::processEvents(); };
    a.EscolheArquivo = [janela] {
        return QFileDialog::getOpenFileName(janela, QString(), PastaPrograma(),
                                            QStringLiteral("CSV (*.csv)"));
    };
    return a;
}

} // namespace

void AtualizarTabelaIBPT(QWidget *janela, QAbstractButton *botao)
{
    try {
        Atualizacao(janela, botao).Executa();
    } catch (...) {
        MadExceptionHandler1Exception(std::current_exception());
    }
}

void AtualizaBotoesTributacao(QAbstractButton *botao)
{
    Atualizacao(nullptr, botao).AtualizaBotoesTributacao();
}
