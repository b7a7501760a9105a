// Store credit at the real till by keys only: a product scanned, a customer of
// the demo shop attached, the whole sale on store credit in three instalments;
// then, from the main menu's F7, the first instalment collected in cash; the
// cash window's instalment page then lists it.
#include "ParadaNaFuncao.h"
#include "ProgramaE2E.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// Focuses the window of `processo` titled `titulo` once it shows; empty when it
// did not show in `ms`.
QString FocaJanela(QProcess &processo, const QString &titulo, int ms = 30000)
{
    const QString janela = EsperaJanelaChamada(
        processo, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(titulo)), ms);
    if (!janela.isEmpty()) {
        XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela});
        QThread::msleep(300);
    }
    return janela;
}

// Waits until `janela` is gone.
bool EsperaFechar(QProcess &processo, const QString &janela, int ms = 15000)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired() && JanelasVisiveis(processo.processId()).contains(janela))
        QThread::msleep(150);
    return !JanelasVisiveis(processo.processId()).contains(janela);
}

// Answers with Enter every message window that shows until none comes for
// `quieto` ms; how many were answered.
int RespondeMensagens(QProcess &processo, int quieto = 4000)
{
    int respondidas = 0;
    for (;;) {
        const QString mensagem = EsperaJanelaChamada(
            processo, QRegularExpression(QRegularExpression::escape(kTituloMensagem)), quieto);
        if (mensagem.isEmpty())
            return respondidas;
        XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), mensagem});
        QThread::msleep(200);
        Tecla(QStringLiteral("Return"));
        EsperaFechar(processo, mensagem);
        ++respondidas;
    }
}

// From the main menu `principal`: F7, the first `marcar` instalments of the
// list marked, F5 and the payment dialog's F5 (cash, the amount proposed).
// `antesDeGravar` runs with the dialog open.
void PagaPeloF7(QProcess &processo, const QString &principal, int marcar,
                const std::function<void()> &antesDeGravar = {})
{
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), principal});
    QThread::msleep(300);
    Tecla(QStringLiteral("F7"));
    const QString receber =
        FocaJanela(processo, QStringLiteral("Formulário :: Pagamento de Parcelas"));
    ASSERT_FALSE(receber.isEmpty()) << "as contas a receber não abriram";
    for (int i = 0; i < marcar; ++i) {
        Tecla(QStringLiteral("Down"));
        Tecla(QStringLiteral("space"));
    }
    Tecla(QStringLiteral("F5"));
    const QString quitacao =
        FocaJanela(processo, QStringLiteral("Formulário :: Quitação de Parcela"));
    ASSERT_FALSE(quitacao.isEmpty()) << "o pagamento da parcela não abriu";
    if (antesDeGravar)
        antesDeGravar();
    Tecla(QStringLiteral("F5"));
}

} // namespace

TEST_F(ProgramaE2E, VendaNoCrediarioEmTresParcelasEPrimeiraRecebidaPeloF7)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(
        AbreCaixa(pdv, c, {.ini = QStringLiteral("[GERAL]\nATIVA_CREDIARIO=1\n")}));

    // One product (27,90) and the customer MÁRCIA DOS SANTOS LIMA.
    Digita(QStringLiteral("7898024006244"));
    Tecla(QStringLiteral("Return"));
    QThread::msleep(800);
    Tecla(QStringLiteral("F11"));
    const QString clientes =
        FocaJanela(pdv.processo, QStringLiteral("Formulário :- Pesquisa de Clientes"));
    ASSERT_FALSE(clientes.isEmpty()) << "a pesquisa de clientes não abriu";
    Digita(QStringLiteral("SANTOS LIMA"));
    QThread::msleep(500);
    Tecla(QStringLiteral("F6")); // attaches the customer to the open sale
    ASSERT_TRUE(EsperaFechar(pdv.processo, clientes)) << "o cliente não foi escolhido";

    // The whole sale on store credit ("05"), in three instalments.
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
    QThread::msleep(200);
    Tecla(QStringLiteral("F5"));
    const QString pagamento = FocaJanela(pdv.processo, QStringLiteral("Finalizando Venda"));
    ASSERT_FALSE(pagamento.isEmpty()) << "a tela de pagamento não abriu";
    Tecla(QStringLiteral("shift+Tab"));
    Tecla(QStringLiteral("ctrl+a"));
    Digita(QStringLiteral("05"));
    Tecla(QStringLiteral("Return"));
    Tecla(QStringLiteral("ctrl+a"));
    Digita(QStringLiteral("27,90"));
    Tecla(QStringLiteral("Return")); // the instalment tab opens
    QThread::msleep(500);
    Tecla(QStringLiteral("Return")); // past "Valor à Parcelar"
    Tecla(QStringLiteral("Return")); // past "Venc. 1ª Parcela"
    Digita(QStringLiteral("3"));
    Tecla(QStringLiteral("Return")); // makes them
    QThread::msleep(500);
    Tecla(QStringLiteral("F5"));
    EXPECT_GE(RespondeMensagens(pdv.processo), 1);
    ASSERT_TRUE(EsperaFechar(pdv.processo, pagamento)) << ComoEsta(pdv.processo, c.programa);

    // Back to the main menu, F7, the first instalment of the newest sale.
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
    Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(EsperaFechar(pdv.processo, c.caixa)) << ComoEsta(pdv.processo, c.programa);
    const QStringList janelas = JanelasVisiveis(pdv.processo.processId());
    ASSERT_EQ(janelas.size(), 1) << ComoEsta(pdv.processo, c.programa);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janelas.first()});
    QThread::msleep(300);
    Tecla(QStringLiteral("F7"));
    const QString receber =
        FocaJanela(pdv.processo, QStringLiteral("Formulário :: Pagamento de Parcelas"));
    ASSERT_FALSE(receber.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    Tecla(QStringLiteral("Down"));  // to the list
    Tecla(QStringLiteral("space")); // marks 1/3
    Tecla(QStringLiteral("F5"));    // the payment dialog
    const QString quitacao =
        FocaJanela(pdv.processo, QStringLiteral("Formulário :: Quitação de Parcela"));
    ASSERT_FALSE(quitacao.isEmpty()) << "o pagamento da parcela não abriu";
    Tecla(QStringLiteral("F5")); // cash, the amount proposed
    ASSERT_TRUE(EsperaFechar(pdv.processo, quitacao)) << ComoEsta(pdv.processo, c.programa);
    RespondeMensagens(pdv.processo, 1500);
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    const QDeadlineTimer imprimiu(15000);
    while (!imprimiu.hasExpired()
           && !LeArquivo(impressora).contains(QStringLiteral("Comprovante de Pagamento")))
        QThread::msleep(200);
    EXPECT_TRUE(LeArquivo(impressora).contains(QStringLiteral("Comprovante de Pagamento")));
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), receber});
    Tecla(QStringLiteral("Escape"));
    ASSERT_TRUE(EsperaFechar(pdv.processo, receber));

    // The cash window (F5), its instalment page.
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janelas.first()});
    QThread::msleep(300);
    Tecla(QStringLiteral("F5"));
    const QString caixa =
        EsperaJanelaChamada(pdv.processo, QRegularExpression(QStringLiteral("Caixa")), 30000);
    ASSERT_FALSE(caixa.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    // Its "Recebimento (Parcelas)" page, by a click on the tab.
    QThread::msleep(800);
    XDoTool({QStringLiteral("mousemove"), QStringLiteral("--window"), caixa, QStringLiteral("333"),
             QStringLiteral("300"), QStringLiteral("click"), QStringLiteral("1")});
    if (qEnvironmentVariableIsSet("PDV_CAPTURAS")) {
        QThread::msleep(800);
        QProcess::execute(
            QStringLiteral("import"),
            {QStringLiteral("-display"), TTela::Display(), QStringLiteral("-window"), caixa,
             qEnvironmentVariable("PDV_CAPTURAS") + QStringLiteral("/e2e-caixa.png")});
    }
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QList<QVariantList> parcelas =
        Linhas(c.banco, QStringLiteral(
                            "SELECT ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, VALOR_PAGO, STATUS, "
                            "COD_CLIENTE FROM PARCELA ORDER BY ID_PARCELA"));
    ASSERT_EQ(parcelas.size(), 3);
    double soma = 0;
    for (const QVariantList &p : parcelas) {
        EXPECT_EQ(p[1].toInt(), 3);
        EXPECT_EQ(p[5].toString(), QStringLiteral("1004"));
        soma += p[2].toDouble();
    }
    EXPECT_NEAR(soma, 27.90, 0.001);
    EXPECT_EQ(parcelas[0][4].toString(), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(parcelas[0][3].toDouble(), parcelas[0][2].toDouble());
    EXPECT_EQ(parcelas[1][4].toString(), QStringLiteral("A"));
    EXPECT_EQ(parcelas[2][4].toString(), QStringLiteral("A"));
    const QVariantList caixaParcela = PrimeiraLinha(
        c.banco,
        QStringLiteral("SELECT COUNT(*), MAX(VALOR_PAGAMENTO), MAX(TIPO_ENTRADA_SAIDA) FROM "
                       "CAIXA WHERE TIPO_DOCUMENTO = 'PARCELA'"));
    ASSERT_EQ(caixaParcela.size(), 3);
    EXPECT_EQ(caixaParcela[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(caixaParcela[1].toDouble(), parcelas[0][2].toDouble());
    EXPECT_EQ(caixaParcela[2].toString(), QStringLiteral("DINHEIRO"));
}

// The program killed while it writes a payment over two instalments (every row
// written, the transaction not yet committed): nothing of the payment is left.
// Paid again after the restart, the instalments and the cash agree.
TEST_F(ProgramaE2E, ProgramaMortoDuranteOPagamentoNaoDeixaPagamentoParcial)
{
    TCaixaAberto c;
    const TPreparo preparo{
        .sql = QStringLiteral(
            "EXECUTE PROCEDURE SP_CAIXA(100, '0', 'ABERTURA', 'TESTE', '', 1, 'DINHEIRO');\n"
            "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA) VALUES (800, '800', '1004', "
            "CURRENT_DATE);\n"
            "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, "
            "DATA_VENCIMENTO, COD_CLIENTE) VALUES ('800', '1800', 1, 3, 30, CURRENT_DATE, "
            "'1004');\n"
            "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, "
            "DATA_VENCIMENTO, COD_CLIENTE) VALUES ('800', '2800', 2, 3, 30, CURRENT_DATE + 30, "
            "'1004');\n"
            "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, TOTAL_PARCELA, VALOR_PARCELA, "
            "DATA_VENCIMENTO, COD_CLIENTE) VALUES ('800', '3800', 3, 3, 30, CURRENT_DATE + 60, "
            "'1004');\n"),
        .ini = QStringLiteral("[GERAL]\nATIVA_CREDIARIO=1\n")};
    ASSERT_NO_FATAL_FAILURE(PreparaPrograma(c, preparo));
    {
        TProcessoGuardado pdv;
        const QString principal = Entra(pdv, c);
        ASSERT_FALSE(principal.isEmpty()) << ComoEsta(pdv.processo, c.programa);
        TParadaNaFuncao parada;
        ASSERT_NO_FATAL_FAILURE(PagaPeloF7(pdv.processo, principal, 2, [&] {
            ASSERT_TRUE(
                parada.Arma(pdv.processo.processId(), QStringLiteral("QuitaParcelasPendentes")))
                << parada.Saida().toStdString();
        }));
        ASSERT_TRUE(parada.EsperaParada(60000)) << parada.Saida().toStdString();
        parada.Mata();
        ASSERT_TRUE(pdv.processo.waitForFinished(20000));
        EXPECT_EQ(pdv.processo.exitStatus(), QProcess::CrashExit);
    }
    const auto estado = [&c] {
        return PrimeiraLinha(
            c.banco,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM PAGAMENTO_PARCELA), (SELECT "
                           "COUNT(*) FROM CAIXA WHERE TIPO_DOCUMENTO = 'PARCELA'), (SELECT "
                           "SUM(VALOR_PAGO) FROM PARCELA), (SELECT COUNT(*) FROM PARCELA "
                           "WHERE STATUS = 'F') FROM RDB$DATABASE"));
    };
    QVariantList depois = estado();
    ASSERT_EQ(depois.size(), 4);
    EXPECT_EQ(depois[0].toInt(), 0);
    EXPECT_EQ(depois[1].toInt(), 0);
    EXPECT_DOUBLE_EQ(depois[2].toDouble(), 0);
    EXPECT_EQ(depois[3].toInt(), 0);

    // Again, to the end.
    {
        TProcessoGuardado pdv;
        const QString principal = Entra(pdv, c);
        ASSERT_FALSE(principal.isEmpty()) << ComoEsta(pdv.processo, c.programa);
        ASSERT_NO_FATAL_FAILURE(PagaPeloF7(pdv.processo, principal, 2));
        const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
        const QDeadlineTimer imprimiu(20000);
        while (!imprimiu.hasExpired()
               && !LeArquivo(impressora).contains(QStringLiteral("Comprovante de Pagamento")))
            QThread::msleep(200);
        pdv.processo.kill();
        pdv.processo.waitForFinished(10000);
    }
    depois = estado();
    ASSERT_EQ(depois.size(), 4);
    EXPECT_EQ(depois[0].toInt(), 2);
    EXPECT_EQ(depois[1].toInt(), 2);
    EXPECT_DOUBLE_EQ(depois[2].toDouble(), 60);
    EXPECT_EQ(depois[3].toInt(), 2);
    const QVariantList somas = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT (SELECT SUM(VALOR_PAGAMENTO) FROM CAIXA WHERE "
                                "TIPO_DOCUMENTO = 'PARCELA'), (SELECT SUM(VALOR_PAGO) FROM "
                                "PAGAMENTO_PARCELA) FROM RDB$DATABASE"));
    ASSERT_EQ(somas.size(), 2);
    EXPECT_DOUBLE_EQ(somas[0].toDouble(), 60);
    EXPECT_DOUBLE_EQ(somas[1].toDouble(), 60);
}
