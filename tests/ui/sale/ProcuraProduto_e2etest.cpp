// A product without a known code, sold at the real till by keys only: a letter
// typed in the entry field opens the product lookup, the rest of the name
// narrows it, Enter picks the row, "Sim" starts the sale, the quantity dialog
// takes 2, and the sale is paid and stored.
#include "ProgramaE2E.h"

#include <QDeadlineTimer>
#include <QThread>

TEST_F(ProgramaE2E, LetraNoCaixaAbrePesquisaEProdutoEscolhidoEVendido)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c));

    Digita(QStringLiteral("a"));
    const QString procura =
        EsperaJanelaChamada(pdv.processo,
                            QRegularExpression(QRegularExpression::escape(
                                QStringLiteral("Formulário :- Pesquisa de Estoque / Serviços"))),
                            30000);
    ASSERT_FALSE(procura.isEmpty()) << "a pesquisa de produto não abriu com a letra";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), procura});
    QThread::msleep(300);
    Digita(QStringLiteral("rroz branco tipo 1 boa safra 5"));
    QThread::msleep(300);
    Tecla(QStringLiteral("Return")); // to the grid
    QThread::msleep(200);
    Tecla(QStringLiteral("Return")); // picks the row
    ASSERT_NO_FATAL_FAILURE(RespondeMensagem(pdv.processo, "DESEJA INICIAR UMA VENDA ?"));
    const QString qtde = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("^DIGITE A QUANTIDADE")), 30000);
    ASSERT_FALSE(qtde.isEmpty()) << "a quantidade não foi pedida";
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), qtde});
    QThread::msleep(200);
    Digita(QStringLiteral("2"));
    Tecla(QStringLiteral("Return"));
    const QDeadlineTimer fechou(10000);
    while (!fechou.hasExpired() && JanelasVisiveis(pdv.processo.processId()).contains(procura))
        QThread::msleep(150);
    ASSERT_FALSE(JanelasVisiveis(pdv.processo.processId()).contains(procura))
        << "a pesquisa não fechou depois da quantidade";

    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
    QThread::msleep(200);
    ASSERT_NO_FATAL_FAILURE(PagaNaTela(pdv.processo, QStringLiteral("60,00")));
    ASSERT_NO_FATAL_FAILURE(RespondeMensagem(pdv.processo, "DESEJA FINALIZAR A VENDA ?"));
    ASSERT_NO_FATAL_FAILURE(RespondeMensagem(pdv.processo, "DESEJA IMPRIMIR A VENDA?"));
    // The receipt on the printer file: the sale was stored before it.
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    const QDeadlineTimer gravou(15000);
    while (!gravou.hasExpired() && !LeArquivo(impressora).contains(QStringLiteral("Troco")))
        QThread::msleep(200);
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    const QVariantList venda = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(STATUS) FROM VENDA "
                                "WHERE N_VENDA <> '9999999'"));
    ASSERT_EQ(venda.size(), 3);
    EXPECT_EQ(venda[0].toInt(), 1);
    EXPECT_DOUBLE_EQ(venda[1].toDouble(), 55.80); // 2 x 27,90
    const QVariantList linha = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*), MAX(EAN13), SUM(QTDE), SUM(TOTAL_PROD) "
                                "FROM ITEM_VENDA"));
    ASSERT_EQ(linha.size(), 4);
    EXPECT_EQ(linha[0].toInt(), 1);
    EXPECT_EQ(linha[1].toString(), QStringLiteral("7898024006244"));
    EXPECT_DOUBLE_EQ(linha[2].toDouble(), 2);
    EXPECT_DOUBLE_EQ(linha[3].toDouble(), 55.80);
}
