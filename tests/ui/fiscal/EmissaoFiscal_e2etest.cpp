// The CF-e at the real till, under X, typed as an operator types: a sale paid
// with change and issued through the SAT emulator (a product without CFOP
// corrected on the way), and the program killed (kill -9) at the moments where a
// document could be lost: the device has accepted and nothing is written; the
// file is saved and the document's row is not; the extrato is being printed.
// After each restart the database holds the sale and its one accepted document.
#include "LeitorEscPos.h"
#include "ParadaNaFuncao.h"
#include "ProgramaE2E.h"
#include "devices/sat/ExtratoSAT.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <functional>

namespace {

const QRegularExpression kMensagem(QRegularExpression::escape(kTituloMensagem));

class EmissaoFiscalE2E : public ProgramaE2E
{
protected:
    // The shop with a SAT device (the emulator, its last transmission today so
    // that no warning comes at start-up) and `sql` run on the database.
    TPreparo Preparo(const QString &sql = {}) const
    {
        const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        return {.sql = sql,
                .ini = QStringLiteral("[GERAL]\nPOSSUI_APARELHO_SAT=1\n"),
                .emuladorSAT = true,
                .configSAT =
                    QStringLiteral("ultimaTransmissao=%1000100\nultimaComunicacao=%1000100\n")
                        .arg(hoje)};
    }

    // Answers the next message window with Enter ("Sim" or "OK").
    static void Responde(QProcess &pdv, const char *qual) { RespondeMensagem(pdv, qual, 60000); }

    // Rice 3 x 6,49 and the 5 kg pack at 27,90: 47,37; 100,00 tendered, 52,63 change.
    static void RegistraEPaga(QProcess &pdv)
    {
        for (const char *entrada : {"3*7898024005926", "003"}) {
            Digita(QString::fromLatin1(entrada));
            Tecla(QStringLiteral("Return"));
            QThread::msleep(400);
        }
        ASSERT_NO_FATAL_FAILURE(PagaNaTela(pdv, QStringLiteral("100,00")));
        ASSERT_NO_FATAL_FAILURE(Responde(pdv, "DESEJA FINALIZAR A VENDA ?"));
        ASSERT_NO_FATAL_FAILURE(Responde(pdv, "DESEJA EMITIR CUPOM FISCAL ?"));
    }

    // The sale stored, apart from the one of the preparation.
    static QString Venda(const TCaixaAberto &c)
    {
        const QVariantList v =
            PrimeiraLinha(c.banco, QStringLiteral("SELECT N_VENDA FROM VENDA WHERE N_VENDA <> "
                                                  "'9999999'"));
        return v.isEmpty() ? QString() : v[0].toString();
    }

    // The sale with its lines and payment, its one accepted document (the
    // device's last, its file in the month folder), nothing pending.
    static void ConfereVendaEDocumento(const TCaixaAberto &c)
    {
        const QString venda = Venda(c);
        ASSERT_FALSE(venda.isEmpty()) << "a venda se perdeu";
        const QVariantList linhas = PrimeiraLinha(
            c.banco,
            QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = '%1'), (SELECT "
                "SUM(VALOR_PAGO) FROM PAGAMENTO_VENDA WHERE N_VENDA = '%1'), VAL_TOTAL, OUTROS "
                "FROM VENDA WHERE N_VENDA = '%1'")
                .arg(venda));
        ASSERT_EQ(linhas.size(), 4);
        EXPECT_EQ(linhas[0].toInt(), 2);
        EXPECT_DOUBLE_EQ(linhas[1].toDouble(), 47.37);
        EXPECT_DOUBLE_EQ(linhas[2].toDouble(), 47.37);
        EXPECT_DOUBLE_EQ(linhas[3].toDouble(), 52.63);

        const QList<QVariantList> documentos = Linhas(
            c.banco,
            QStringLiteral(
                "SELECT CHAVE, ARQUIVO, SITUACAO FROM NFC_E WHERE N_VENDA = '%1' AND STATUS = "
                "'6000' AND TIPO = 'V'")
                .arg(venda));
        ASSERT_EQ(documentos.size(), 1) << "documentos aceitos da venda";
        const QString chave = documentos[0][0].toString();
        EXPECT_EQ(documentos[0][2].toString(), QStringLiteral("A"));
        const QSettings estado(QDir(c.pastaSAT).filePath(QStringLiteral("estado.ini")),
                               QSettings::IniFormat);
        EXPECT_EQ(QStringLiteral("CFe") + estado.value(QStringLiteral("ultimaChave")).toString(),
                  chave)
            << "o último documento do aparelho não é o da venda";
        const QString mes = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
        EXPECT_TRUE(QFileInfo::exists(
            QDir(c.programa)
                .filePath(QStringLiteral("CFe/Vendas/%1/AD%2.xml").arg(mes, chave.mid(3)))));
        EXPECT_EQ(PrimeiraLinha(c.banco, QStringLiteral("SELECT COUNT(*) FROM NFC_E_PENDENTE"))[0]
                      .toInt(),
                  0);
    }

    // Kills the till at `funcao` while it stores and issues a sale, starts it
    // again on the same folder and logs in; `avisa`: the start-up tells the
    // operator of a document it recorded.
    void MataEm(const QString &funcao, bool avisa)
    {
        TCaixaAberto c;
        {
            TProcessoGuardado pdv;
            ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c, Preparo()));
            TParadaNaFuncao parada;
            ASSERT_TRUE(parada.Arma(pdv.processo.processId(), funcao))
                << parada.Saida().toStdString();
            XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
            ASSERT_NO_FATAL_FAILURE(RegistraEPaga(pdv.processo));
            if (funcao.contains(QStringLiteral("Extrato")))
                ASSERT_NO_FATAL_FAILURE(Responde(pdv.processo, "DESEJA IMPRIMIR O CUPOM FISCAL ?"));
            ASSERT_TRUE(parada.EsperaParada(60000)) << parada.Saida().toStdString();
            parada.Mata();
            ASSERT_TRUE(pdv.processo.waitForFinished(20000));
            EXPECT_EQ(pdv.processo.exitStatus(), QProcess::CrashExit);
        }

        TProcessoGuardado pdv;
        Inicia(pdv.processo, c.programa, c.pastaSAT);
        const QString login = EsperaJanelaChamada(
            pdv.processo, QRegularExpression(QStringLiteral("^Login :- PDV$")), 90000);
        ASSERT_FALSE(login.isEmpty()) << ComoEsta(pdv.processo, c.programa);
        DigitaLogin(login);
        // Messages before the main window are answered (and counted) as they come.
        int avisos = 0;
        QString principal;
        const QDeadlineTimer prazo(90000);
        while (principal.isEmpty() && !prazo.hasExpired()
               && pdv.processo.state() == QProcess::Running) {
            for (const QString &janela : JanelasVisiveis(pdv.processo.processId())) {
                const QString nome = NomeJanela(janela);
                if (nome.contains(QStringLiteral("Versão")))
                    principal = janela;
                else if (nome == kTituloMensagem) {
                    ++avisos;
                    TeclaNaJanela(janela, QStringLiteral("Escape"));
                    QThread::msleep(1000);
                }
            }
            QThread::msleep(200);
        }
        ASSERT_FALSE(principal.isEmpty()) << ComoEsta(pdv.processo, c.programa);
        EXPECT_EQ(avisos > 0, avisa) << "avisos no início: " << avisos;
        pdv.processo.kill();
        pdv.processo.waitForFinished(10000);

        ASSERT_NO_FATAL_FAILURE(ConfereVendaEDocumento(c));
        const QVariantList log = PrimeiraLinha(
            c.banco,
            QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO = 'SAT - DOCUMENTO RECUPERADO' AND "
                           "ID_REGISTRO = '%1'")
                .arg(Venda(c)));
        EXPECT_EQ(log.value(0).toInt(), avisa ? 1 : 0);
    }
};

TEST_F(EmissaoFiscalE2E, VendaComTrocoEmitidaEExtratoImpresso)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    // The 5 kg pack without its CFOP: the correction window comes up.
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c,
                                      Preparo(QStringLiteral("UPDATE PRODUTO SET CFOP = NULL WHERE "
                                                             "COD_PROD = '003';\n"))));
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    ASSERT_NO_FATAL_FAILURE(RegistraEPaga(pdv.processo));
    QFile::remove(impressora); // what ringing up printed is not the extrato

    const QString correcao = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("Corrigir Tributação")), 60000);
    ASSERT_FALSE(correcao.isEmpty())
        << "a correção da tributação não abriu: " << ComoEsta(pdv.processo, c.programa);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), correcao});
    QThread::msleep(300);
    Digita(QStringLiteral("5405"));
    Tecla(QStringLiteral("F5"));
    ASSERT_NO_FATAL_FAILURE(Responde(pdv.processo, "DESEJA IMPRIMIR O CUPOM FISCAL ?"));

    // The extrato: the key in groups, its QR code and the change.
    const QRegularExpression grupos(QStringLiteral("(\\d{4} ){10}\\d{4}"));
    TLeitorEscPos extrato;
    const QDeadlineTimer prazo(60000);
    while (!prazo.hasExpired()) {
        extrato = TLeitorEscPos();
        QFile f(impressora);
        if (f.open(QIODevice::ReadOnly))
            extrato.Ler(f.readAll());
        bool achou = false;
        for (const TLinhaLida &l : extrato.linhas)
            achou = achou || grupos.match(l.texto).hasMatch();
        if (achou
            && extrato.eventos.filter(QRegularExpression(QStringLiteral("^qr \\d{44}\\|"))).size()
                   == 1)
            break;
        QThread::msleep(300);
    }
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);

    ASSERT_NO_FATAL_FAILURE(ConfereVendaEDocumento(c));
    const QString venda = Venda(c);
    const QVariantList doc = PrimeiraLinha(
        c.banco,
        QStringLiteral("SELECT CHAVE, XML FROM NFC_E WHERE N_VENDA = '%1' AND STATUS = '6000'")
            .arg(venda));
    ASSERT_EQ(doc.size(), 2);
    const QString chave = doc[0].toString().mid(3);
    EXPECT_TRUE(doc[1].toString().contains(QStringLiteral("<CFOP>5405</CFOP>")));
    EXPECT_TRUE(doc[1].toString().contains(QStringLiteral("<vTroco>52.63</vTroco>")));

    QStringList texto;
    for (const TLinhaLida &l : extrato.linhas)
        texto << l.texto;
    const QString todo = texto.join(QLatin1Char('\n'));
    EXPECT_TRUE(todo.contains(ChaveEmGrupos(chave))) << todo.toStdString();
    EXPECT_EQ(extrato.eventos.filter(QStringLiteral("qr ") + chave + QLatin1Char('|')).size(), 1);
    EXPECT_TRUE(todo.contains(QRegularExpression(QStringLiteral("Troco.*52,63"))))
        << todo.toStdString();
}

// The finished-sale console opened from the till's auxiliary menu (F6, the
// third entry): the sale just issued is its first row, and F2 prints its
// extrato again.
TEST_F(EmissaoFiscalE2E, ConsoleDoMenuAuxiliarImprimeOExtratoNovamente)
{
    TProcessoGuardado pdv;
    TCaixaAberto c;
    ASSERT_NO_FATAL_FAILURE(AbreCaixa(pdv, c, Preparo()));
    const QString impressora = QDir(c.programa).filePath(QStringLiteral("impressora.prn"));
    ASSERT_NO_FATAL_FAILURE(RegistraEPaga(pdv.processo));
    ASSERT_NO_FATAL_FAILURE(Responde(pdv.processo, "DESEJA IMPRIMIR O CUPOM FISCAL ?"));

    // The key in groups on the paper, as often as it was printed.
    const QRegularExpression grupos(QStringLiteral("(\\d{4} ){10}\\d{4}"));
    const auto chavesImpressas = [&] {
        TLeitorEscPos lido;
        QFile f(impressora);
        if (f.open(QIODevice::ReadOnly))
            lido.Ler(f.readAll());
        QStringList chaves;
        for (const TLinhaLida &l : lido.linhas)
            if (const auto m = grupos.match(l.texto); m.hasMatch())
                chaves << m.captured(0).remove(QLatin1Char(' '));
        return chaves;
    };
    const auto espera = [](const std::function<bool()> &condicao) {
        const QDeadlineTimer prazo(60000);
        while (!condicao() && !prazo.hasExpired())
            QThread::msleep(300);
        return condicao();
    };
    ASSERT_TRUE(espera([&] { return chavesImpressas().size() == 1; }))
        << "o extrato da venda não saiu";
    const QString chave = chavesImpressas().first();
    const QRegularExpression progresso(QStringLiteral("^NFC-e$"));
    ASSERT_TRUE(espera([&] {
        for (const QString &j : JanelasVisiveis(pdv.processo.processId()))
            if (progresso.match(NomeJanela(j)).hasMatch())
                return false;
        return true;
    }));
    QFile::remove(impressora);

    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), c.caixa});
    QThread::msleep(300);
    Tecla(QStringLiteral("F6"));
    const QString menu = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("Menu Auxiliar")), 30000);
    ASSERT_FALSE(menu.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), menu});
    QThread::msleep(300);
    for (const char *tecla : {"Down", "Down", "Return"})
        Tecla(QString::fromLatin1(tecla));
    const QString console = EsperaJanelaChamada(
        pdv.processo, QRegularExpression(QStringLiteral("^Formulário :- Consultar Vendas$")), 30000);
    ASSERT_FALSE(console.isEmpty()) << ComoEsta(pdv.processo, c.programa);
    XDoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), console});
    QThread::msleep(500);
    Tecla(QStringLiteral("F2"));
    EXPECT_TRUE(espera([&] { return chavesImpressas() == QStringList{chave}; }))
        << "o extrato não saiu de novo: " << chavesImpressas().join(',').toStdString();
    EXPECT_TRUE(QFileInfo::exists(impressora));
    pdv.processo.kill();
    pdv.processo.waitForFinished(10000);
    const QVariantList log = PrimeiraLinha(
        c.banco, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO = 'REIMPRESSÃO - VENDA'"));
    EXPECT_EQ(log.value(0).toInt(), 1);
}

TEST_F(EmissaoFiscalE2E, MortoComODocumentoAceitoENadaGravado)
{
    MataEm(QStringLiteral("TComponenteSAT::SalvarCFeVenda"), true);
}

TEST_F(EmissaoFiscalE2E, MortoComOArquivoSalvoESemALinhaDoDocumento)
{
    MataEm(QStringLiteral("InsereNFCe"), true);
}

TEST_F(EmissaoFiscalE2E, MortoDuranteOExtrato)
{
    MataEm(QStringLiteral("TExtratoSATESCPOS::ImprimirExtrato"), false);
}

} // namespace
