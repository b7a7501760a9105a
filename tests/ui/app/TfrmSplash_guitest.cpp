// The splash window and the call to the front (real widgets, offscreen).
#include "BancoTeste.h"
#include "devices/base/Formatacao.h"
#include "ui/app/InstanciaUnica.h"
#include "core/program/Suporte.h"
#include "ui/app/TfrmSplash.h"
#include "core/program/Versao.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <gtest/gtest.h>

// Checks what the user sees of the splash window and of the call that brings the program to the
// front. The first test reads what the constructor alone sets up. The second replaces the Espera
// hook with a lambda, so that each pause is recorded and the status can be sampled in the middle
// of a run. The last minimises real windows and expects them restored.
TEST(TfrmSplash, TextosMolduraECentro)
{
    TfrmSplash splash;
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(splash.lblTitulo->text(), QStringLiteral("FRENTE DE CAIXA"));
    EXPECT_EQ(splash.lblSistema->text(), QStringLiteral("PDV"));
    EXPECT_EQ(splash.lblVersao->text(), QStringLiteral("Versão: ") + GetBuildInfo());
    EXPECT_EQ(splash.lblAtualizacao->text(),
              QStringLiteral("Última Atualização: ") + DataTexto(DataUltimaAtualizacao().date()));
    EXPECT_TRUE(splash.lblSuporte->text().contains(TelefoneSuporte()));
    EXPECT_TRUE(splash.lblSuporte->text().contains(EmailSuporte()));
    EXPECT_EQ(splash.pbStatus->minimum(), 0);
    EXPECT_EQ(splash.pbStatus->maximum(), 101);
    EXPECT_EQ(splash.pbStatus->value(), 0);
    EXPECT_EQ(splash.lblStatus->text(), QStringLiteral("Iniciando ..."));
}

// The checks run on the window: progress bar, status line and its colour.
TEST(TfrmSplash, ExecutaAsVerificacoesNaJanela)
{
    TPastaTeste pasta; // the tax table, but no settings file
    // Created and closed empty, so only its presence can count; the failure expected below is the
    // missing INI file.
    QFile tabela(pasta.Caminho(QStringLiteral("TabelaIBPT.csv")));
    ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
    tabela.close();
    TGravadorMensagens mensagens;
    TdmConexao conexao(TdmConexao::SemConectar{});
    TfrmSplash splash;
    QList<int> esperas;
    QStringList vistos;
    // The status text is copied during the pause because later steps overwrite the label. Both
    // lists grow together, so vistos.at(1) is what was shown during the 200 ms pause.
    splash.Espera = [&](int ms) {
        esperas << ms;
        vistos << splash.lblStatus->text();
    };
    EXPECT_FALSE(splash.Executa());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(esperas, (QList<int>{450, 200, 50}));
    EXPECT_EQ(vistos.at(1), QStringLiteral("Arquivo INI não encontrado ..."));
    EXPECT_EQ(splash.pbStatus->value(), 40);
    EXPECT_EQ(splash.lblStatus->text(), QStringLiteral("Finalizando programa..."));
    EXPECT_EQ(splash.lblStatus->palette().color(QPalette::WindowText), QColor(Qt::red));
    const QRect area = splash.screen()->availableGeometry();
    // Horizontal and vertical offsets are added, so one pixel of rounding each way still passes.
    EXPECT_LE((splash.frameGeometry().center() - area.center()).manhattanLength(), 2);
    // The checks decide when it goes; a close request meanwhile is refused.
    splash.Espera = [&](int) { splash.close(); };
    // Each pause now tries to close the window during the run; the same close() call made after
    // Executa returns does hide it.
    splash.Executa();
    EXPECT_TRUE(splash.isVisible());
    splash.close();
    EXPECT_FALSE(splash.isVisible());
}

TEST(InstanciaUnica, TrazerJanelaParaFrenteRestauraAJanela)
{
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("PDV"));
    principal.showMinimized();
    ASSERT_TRUE(principal.windowState().testFlag(Qt::WindowMinimized));
    TInstanciaUnica::TrazerJanelaParaFrente();
    EXPECT_FALSE(principal.windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(principal.isVisible());

    // With a modal window open, that one comes forward.
    QDialog modal(&principal);
    // Set before show(), since Qt ignores a change of modality on a visible window.
    modal.setModal(true);
    modal.show();
    modal.showMinimized();
    TInstanciaUnica::TrazerJanelaParaFrente();
    EXPECT_FALSE(modal.windowState().testFlag(Qt::WindowMinimized));
}
