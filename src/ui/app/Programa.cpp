#include "ui/app/Programa.h"

#include "ui/app/InstanciaUnica.h"
#include "ui/base/JanelasMensagem.h"
#include "ui/printing/SaidaRelatorio.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/platform/RelatorioFalha.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/sale/LigacaoVenda.h"
#include "ui/cash/LigacaoCaixa.h"
#include "ui/receivables/LigacaoReceber.h"
#include "ui/fiscal/LigacaoFiscal.h"
#include "core/data/TdmConexao.h"
#include "ui/app/TfrmSplash.h"
#include "core/program/Versao.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

void RelataConexao(QTextStream &saida)
{
    TdmConexao &conexao = dmConexao();
    saida << "Conectado ao banco de dados "
          << (conexao.conn->Host.isEmpty() ? QStringLiteral("(embarcado) ")
                                           : conexao.conn->Host + QLatin1Char(':'))
          << conexao.conn->Database << "\n";
    Tdm &modulo = dm();
    if (modulo.ConfigEmpresa)
        saida << "Empresa: " << modulo.ConfigEmpresa->FRazaoSocial << "\n";
    if (modulo.ConfigSAT)
        saida << "Caixa número " << modulo.ConfigSAT->FNumeroCaixa << "\n";
    saida << "Pasta do programa: " << PastaPrograma() << "\n";
}

void InstalarJanelas()
{
    InstalaJanelasMensagem();
    InstalaSaidaRelatorio();
}

int ExecutarSemTela()
{
    TdmConexao conexao;
    if (!conexao.Conectado()) {
        QTextStream(stderr) << "Sem conexão com o banco de dados.\n";
        return 1;
    }
    Tdm modulo;
    QTextStream saida(stdout);
    RelataConexao(saida);
    return 0;
}

int AbrirJanelaPrincipal(QApplication &app)
{
    // Its creation runs the login; a login closed before the main window is
    // visible ends the program.
    TfrmPrincipal principal;
    LigaJanelasVenda(principal);
    LigaJanelasCaixa(principal);
    LigaJanelasFiscal(principal);
    LigaJanelasReceber(principal);
    if (!principal.FormCreate())
        return 0;
    principal.show();
    return app.exec();
}

int ExecutarPDV(QApplication &app)
{
    // 1. One running copy.
    TInstanciaUnica instancia;
    if (!instancia.Adquirir()) {
        ShowMessage(QStringLiteral("Este programa já está em execução!"));
        instancia.PedirParaVirAFrente();
        return 0;
    }

    // 2. The application title; every top-level window of the program goes on
    // the taskbar on its own.
    QCoreApplication::setApplicationName(QStringLiteral("PDV"));
    QCoreApplication::setApplicationVersion(GetBuildInfo());

    // 3. The modules, in this order. The connection module connects at
    // creation and reports its own failure; the splash checks find it.
    TdmConexao conexao;
    Tdm modulo;
    AtualizaCabecalhoFalha(modulo.ConfigEmpresa ? modulo.ConfigEmpresa->FRazaoSocial : QString(),
                           QString());
    auto splash = std::make_unique<TfrmSplash>();
    splash->TabelaIBPTax = modulo.TabelaIBPTax.get();

    // 4. The splash and its checks.
    const bool ok = splash->Executa();
    AguardaProcessandoEventos(500);
    splash->hide();
    splash.reset();
    if (!ok)
        return 1;

    // 5-6. The main window and the message loop.
    return AbrirJanelaPrincipal(app);
}
