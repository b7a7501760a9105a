// The till run as a process with real windows under X: the splash checks ending
// the program, the single running copy, and a sale typed at the till. Needs Xvfb and xdotool; without a
// DISPLAY the tests start an Xvfb of their own and stop it afterwards.
#include "ProgramaE2E.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

TEST_F(ProgramaE2E, SemArquivoIniOProgramaTerminaSemJanelaPrincipal)
{
    TProcessoGuardado pdv;
    Inicia(pdv.processo, Caminho(QStringLiteral("programa")));
    // The modules report the missing settings in their message windows; each is
    // closed with Esc until the splash ends the program.
    QStringList titulos;
    const QDeadlineTimer prazo(90000);
    while (!pdv.processo.waitForFinished(300) && !prazo.hasExpired()) {
        for (const QString &janela : JanelasVisiveis(pdv.processo.processId())) {
            const QString titulo = NomeJanela(janela);
            if (titulo == kTituloMensagem) {
                titulos << titulo;
                TeclaNaJanela(janela, QStringLiteral("Escape"));
            }
        }
    }
    ASSERT_EQ(pdv.processo.state(), QProcess::NotRunning) << "o programa não terminou";
    EXPECT_EQ(pdv.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(pdv.processo.exitCode(), 1) << pdv.processo.readAllStandardError().toStdString();
    EXPECT_FALSE(titulos.isEmpty()) << "o módulo de conexão não relatou a falha";
    EXPECT_FALSE(pdv.processo.readAllStandardOutput().contains("Conectado"));

    const QStringList log = LeArquivo(Caminho(QStringLiteral("programa/log.txt")))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QRegularExpression linha(
        QStringLiteral("^\\d\\d/\\d\\d/\\d{4} - \\d\\d:\\d\\d:\\d\\d - (.*)$"));
    QStringList textos;
    for (const QString &l : log) {
        const auto m = linha.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        textos << m.captured(1);
    }
    EXPECT_EQ(textos, (QStringList{QStringLiteral("Tabela de Alíquotas não encontrada"),
                                   QStringLiteral("Arquivo INI não encontrado")}));
}

TEST_F(ProgramaE2E, SegundaCopiaTerminaEAPrimeiraVemParaFrente)
{
    const QString programa = Caminho(QStringLiteral("programa"));
    const QString banco = QDir(programa).filePath(QStringLiteral("PDV.FDB"));
    ASSERT_NO_FATAL_FAILURE(PreparaLojaDemo(banco));

    // The first copy runs its splash checks and waits at the login window.
    TProcessoGuardado primeira;
    Inicia(primeira.processo, programa);
    QString login;
    const QDeadlineTimer prazoLogin(90000);
    while (login.isEmpty() && !prazoLogin.hasExpired() &&
           primeira.processo.state() == QProcess::Running) {
        for (const QString &janela : JanelasVisiveis(primeira.processo.processId()))
            if (NomeJanela(janela) == QStringLiteral("Login :- PDV"))
                login = janela;
        primeira.processo.waitForFinished(200);
    }
    ASSERT_FALSE(login.isEmpty()) << "a primeira cópia não chegou ao login: "
                                  << ComoEsta(primeira.processo, programa);
    const QString trava = Caminho(QStringLiteral("run/PDV.lock"));
    EXPECT_TRUE(QFileInfo::exists(trava));

    // The second copy gets a program folder of its own without settings: had it
    // created any module, that module would report the missing file and the
    // splash would write log.txt there.
    TProcessoGuardado segunda;
    Inicia(segunda.processo, Caminho(QStringLiteral("outra")));
    const QString caixa = EsperaJanela(segunda.processo, 30000);
    ASSERT_FALSE(caixa.isEmpty()) << "a segunda cópia não mostrou a caixa de erro";
    EXPECT_NE(NomeJanela(caixa), kTituloMensagem);
    EXPECT_EQ(JanelasVisiveis(segunda.processo.processId()).size(), 1);
    TeclaNaJanela(caixa, QStringLiteral("Escape"));
    ASSERT_TRUE(segunda.processo.waitForFinished(20000)) << "a segunda cópia não terminou";
    EXPECT_EQ(segunda.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.processo.exitCode(), 0)
        << segunda.processo.readAllStandardError().toStdString();
    EXPECT_TRUE(QDir(Caminho(QStringLiteral("outra"))).isEmpty());

    // The first copy goes on, and its login window takes the focus when asked
    // to come forward.
    ASSERT_EQ(primeira.processo.state(), QProcess::Running)
        << "a primeira cópia terminou com a segunda";
    qint64 comFoco = 0;
    const QDeadlineTimer prazoFoco(10000);
    while (!prazoFoco.hasExpired() && (comFoco = PidDaJanelaComFoco()) != primeira.processo.processId())
        QThread::msleep(100);
    EXPECT_EQ(comFoco, primeira.processo.processId());
    EXPECT_EQ(primeira.processo.state(), QProcess::Running);
}

// The whole road of a sale at the till, by keys only: login, F1 from the main
// menu, two entries typed as a scanner sends them, F4 and its confirmation, Esc.
// The database then holds the cancellation records of both lines.
TEST_F(ProgramaE2E, VendaDigitadaNoCaixaECanceladaPorF4)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c));
    const QString &caixa = c.caixa;
    const QString &banco = c.banco;
    for (const char *entrada : {"3*7898024005926", "002"}) {
        Digita(QString::fromLatin1(entrada));
        Tecla(QStringLiteral("Return"));
        QThread::msleep(400);
    }
    Tecla(QStringLiteral("F4"));
    const QString pergunta = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), 30000);
    ASSERT_FALSE(pergunta.isEmpty()) << "a confirmação do cancelamento não apareceu";
    TeclaNaJanela(pergunta, QStringLiteral("Return")); // "Sim"
    const QDeadlineTimer prazoPergunta(10000);
    while (!prazoPergunta.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(pergunta))
        QThread::msleep(150);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), caixa});
    Tecla(QStringLiteral("Escape"));
    const QDeadlineTimer prazo(10000);
    while (!prazo.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(caixa))
        QThread::msleep(150);
    EXPECT_FALSE(JanelasVisiveis(pdv.processo.processId()).contains(caixa)) << "o caixa não fechou";
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QVariantList cancelada = PrimeiraLinha(
        banco, QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(COD_FUNC) FROM VENDA_CANCELADA"));
    ASSERT_EQ(cancelada.size(), 3);
    EXPECT_EQ(cancelada[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(cancelada[1].toDouble(), 31.96); // 3 x 6,49 + 12,49
    EXPECT_EQ(cancelada[2].toString(), QStringLiteral("001"));
    const QVariantList itens = PrimeiraLinha(
        banco, QStringLiteral("SELECT COUNT(*), SUM(QTDE), LIST(COD_PROD) FROM ITEM_CANCELADO"));
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0].toInt(), 2);
    EXPECT_DOUBLE_EQ(itens[1].toDouble(), 4);
}

// A sale rung up, paid in cash with change and stored, by keys only, through the
// real windows: F5, the amount typed over the total, Enter, "Sim" to finishing
// and "Sim" to the receipt. The database holds the sale and the printer file
// its receipt.
TEST_F(ProgramaE2E, VendaPagaComTrocoGravadaEImpressa)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c));
    for (const char *entrada : {"3*7898024005926", "002"}) {
        Digita(QString::fromLatin1(entrada));
        Tecla(QStringLiteral("Return"));
        QThread::msleep(400);
    }
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    QFile::remove(impressora); // what ringing up printed is not the receipt

    // Over the total the amount box starts with.
    ASSERT_NO_FATAL_FAILURE(PagaNaTela(pdv.processo, QStringLiteral("50,00")));
    // "DESEJA FINALIZAR A VENDA ?", then "DESEJA IMPRIMIR A VENDA?": "Sim" to both.
    ASSERT_NO_FATAL_FAILURE(RespondeMensagem(pdv.processo, "DESEJA FINALIZAR A VENDA ?"));
    ASSERT_NO_FATAL_FAILURE(RespondeMensagem(pdv.processo, "DESEJA IMPRIMIR A VENDA?"));
    const QDeadlineTimer prazoRecibo(15000);
    while (!prazoRecibo.hasExpired() && !LeArquivo(impressora).contains(QStringLiteral("QMR-SISTEMAS")))
        QThread::msleep(200);
    const QString recibo = LeArquivo(impressora);
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QVariantList venda = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(DINHEIRO), MAX(OUTROS) "
                                "FROM VENDA WHERE N_VENDA <> '9999999'"));
    ASSERT_EQ(venda.size(), 4);
    EXPECT_EQ(venda[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(venda[1].toDouble(), 31.96); // 3 x 6,49 + 12,49
    EXPECT_DOUBLE_EQ(venda[2].toDouble(), 50.00);
    EXPECT_DOUBLE_EQ(venda[3].toDouble(), 18.04);
    const QVariantList linhas = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), SUM(TOTAL_PROD) FROM ITEM_VENDA"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].toInt(), 2);
    const QVariantList pago = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT FORMA_PAGAMENTO, VALOR_PAGO FROM PAGAMENTO_VENDA"));
    ASSERT_EQ(pago.size(), 2);
    EXPECT_EQ(pago[0].toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(pago[1].toDouble(), 31.96);
    // The receipt, in the printer's code page: the ASCII parts are enough here.
    EXPECT_TRUE(recibo.contains(QStringLiteral("Troco"))) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains(QStringLiteral("18,04")));
    EXPECT_TRUE(recibo.contains(QStringLiteral("QMR-SISTEMAS")));
}

// A fresh demo folder whose register is not open today (one sale already stored
// today): after the login the main window says so and shows the cash window;
// the float and a password open the register from there, and the closing report
// printed from the same window reaches the printer file.
TEST_F(ProgramaE2E, CaixaAbertoPelaJanelaDoInicioEFechamentoImpresso)
{
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(PreparaPrograma(
        c, {.sql = QStringLiteral(
                "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, COD_FUNC, DATA_VENDA, HORA_VENDA, "
                "VAL_TOTAL, SUB_TOTAL) VALUES (999, '9999999', '001', '001', CURRENT_DATE, "
                "CURRENT_TIME, 31.96, 31.96);\n"
                "INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO, "
                "NUMERO_CAIXA) VALUES ('9999999', 31.96, '01', 1);\n")}));
    TProcessoGuardado pdv;
    Inicia(pdv.processo, c.programa);
    const QString login = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("^Login :- PDV$")), 90000);
    ASSERT_FALSE(login.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    DigitaLogin(login);

    // "O CAIXA AINDA NÃO FOI ABERTO HOJE !": Esc, and the cash window follows.
    const QString aviso = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), 60000);
    ASSERT_FALSE(aviso.isEmpty()) << "o aviso de caixa fechado não apareceu";
    TeclaNaJanela(aviso, QStringLiteral("Escape"));
    const QRegularExpression tituloCaixa(QStringLiteral("^Formulário : Movimentação do Caixa$"));
    QString janela = EsperaJanelaChamada(pdv.processo, tituloCaixa, 30000);
    ASSERT_FALSE(janela.isEmpty()) << "a janela do caixa não abriu";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela});
    QThread::msleep(300);
    Digita(QStringLiteral("150,00"));
    Tecla(QStringLiteral("Tab"));
    Digita(QStringLiteral("admin123"));
    Tecla(QStringLiteral("Tab"));
    Tecla(QStringLiteral("Return")); // Enter in the observation opens the register
    const QDeadlineTimer prazoAbertura(30000);
    while (!prazoAbertura.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(janela))
        QThread::msleep(150);
    ASSERT_FALSE(JanelasVisiveis(pdv.processo.processId()).contains(janela))
        << "a abertura não fechou a janela: " << ComoEsta(pdv.processo, c.programa);

    // F5 on the main menu opens the window again; "Imprimir Totalizadores".
    const QString principal = EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("Versão")), 30000);
    ASSERT_FALSE(principal.isEmpty());
    QThread::msleep(800);
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    QFile::remove(impressora); // the opening's paper is not the report
    TeclaNaJanela(principal, QStringLiteral("F5"));
    janela = EsperaJanelaChamada(pdv.processo, tituloCaixa, 30000);
    ASSERT_FALSE(janela.isEmpty()) << "a janela do caixa não abriu pelo F5";
    QThread::msleep(800);
    // The button sits at the foot of the totals, 185 px from the window's right
    // edge and 36 px from its bottom.
    const auto tamanho = QRegularExpression(QStringLiteral(R"(Geometry:\s+(\d+)x(\d+))"))
                             .match(XDoTool({QStringLiteral("getwindowgeometry"), janela}));
    ASSERT_TRUE(tamanho.hasMatch());
    XDoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela,
             QString::number(tamanho.captured(1).toInt() - 185),
             QString::number(tamanho.captured(2).toInt() - 36), QStringLiteral("click"),
             QStringLiteral("1")});
    const QDeadlineTimer prazoRelatorio(30000);
    while (!prazoRelatorio.hasExpired()
           && !LeArquivo(impressora).contains(QStringLiteral("FECHAMENTO DE CAIXA")))
        QThread::msleep(200);
    const QString relatorio = LeArquivo(impressora);
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    // The report in the printer's code page: the ASCII parts are enough here.
    EXPECT_TRUE(relatorio.contains(QStringLiteral("FECHAMENTO DE CAIXA"))) << relatorio.toStdString();
    EXPECT_TRUE(relatorio.contains(QStringLiteral("TOTAL VENDIDO: 31,96")));
    EXPECT_TRUE(relatorio.contains(QStringLiteral("+ ABERTURA DE CAIXA: 150,00")));
    const QVariantList abertura = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(VALOR_PAGAMENTO), MAX(N_DOCUMENTO), "
                                "MAX(DATA_ENTRADA) FROM CAIXA WHERE TIPO_DOCUMENTO = 'ABERTURA'"));
    ASSERT_EQ(abertura.size(), 4);
    EXPECT_EQ(abertura[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(abertura[1].toDouble(), 150.00);
    EXPECT_EQ(abertura[2].toString(), QStringLiteral("S/N"));
    EXPECT_EQ(abertura[3].toDate(), QDate::currentDate());
    const QVariantList logs = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO IN ('CAIXA - ABERTURA DE CAIXA', "
                                "'CAIXA - CUPOM(FECHAMENTO)')"));
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(logs[0].toInt(), 2);
}

// The road of the kill tests: the till with the SAT emulator killed by SIGKILL,
// its database read while no program runs on it, and the till started again on
// the same folder. The read must leave the file free for the second run, and
// both runs use the emulator's state folder of the test: the main window asks
// the device's status, which makes its certificate there.
TEST_F(ProgramaE2E, MortoLidoEIniciadoDeNovoNaMesmaPasta)
{
    TCaixaAberto c;
    {
        TProcessoGuardado pdv;
        ASSERT_NO_FATAL_FAILURE(
            AbreCaixa(pdv, c,
                      {.ini = QStringLiteral("[GERAL]\r\nPOSSUI_APARELHO_SAT=1\r\n"),
                       .emuladorSAT = true}));
        pdv.processo.kill();
        ASSERT_TRUE(pdv.processo.waitForFinished(10000));
    }
    const QString certificado = QDir(c.pastaSAT).filePath(QStringLiteral("sat-certificado.pem"));
    EXPECT_TRUE(QFile::remove(certificado)) << "o emulador não usou a pasta do teste";
    const QList<QVariantList> produtos = Linhas(
        c.banco, QStringLiteral("SELECT COD_PROD, CAST(NULL AS INTEGER) FROM PRODUTO "
                                "WHERE COD_PROD IN ('001', '002', '003') ORDER BY COD_PROD"));
    ASSERT_EQ(produtos.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(produtos[i][0].toString(), QStringLiteral("00%1").arg(i + 1));
        EXPECT_TRUE(produtos[i][1].isNull());
    }

    TProcessoGuardado outra;
    EXPECT_FALSE(Entra(outra, c).isEmpty()) << "o programa não voltou depois da leitura";
    const QDeadlineTimer prazo(15000);
    while (!prazo.hasExpired() && !QFileInfo::exists(certificado))
        QThread::msleep(200);
    EXPECT_TRUE(QFileInfo::exists(certificado)) << "a segunda execução não usou a pasta do emulador";
    EXPECT_FALSE(QFileInfo::exists(QDir(c.programa).filePath(QStringLiteral("sat-emulador"))));
}
