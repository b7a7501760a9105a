// The SAT component's set-up from the settings records, its callbacks, and the
// days the device has gone without transmitting, up to the main window's
// start-up warning: against the emulator of this build, on the demo shop.
#include "BancoTeste.h"
#include "core/base/PastaPrograma.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/program/Principal.h"
#include "devices/base/Erro.h"
#include "devices/sat/ExtratoSAT.h"
#include "devices/sat/ExtratoSATESCPOS.h"
#include "devices/sat/ExtratoSATRelatorio.h"
#include "devices/sat/TComponenteSAT.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/fiscal/LigacaoFiscal.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ConfiguracaoSATTest : public TTesteBanco
{
protected:
    ConfiguracaoSATTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(PDV_SAT_EMULADOR)));
        ASSERT_TRUE(m_aparelho.isValid());
        qputenv("PDV_SAT_EMULADOR_PASTA", m_aparelho.path().toLocal8Bit());
        modulo = std::make_unique<Tdm>();
        ASSERT_TRUE(modulo->ConfigSAT);
        // The demo row names the library relative to the program folder;
        // here it is the build's.
        modulo->ConfigSAT->FNomeDll = QString::fromUtf8(PDV_SAT_EMULADOR);
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        modulo.reset();
        qunsetenv("PDV_SAT_EMULADOR_PASTA");
        TTesteBanco::TearDown();
    }

    // The device's own settings: its clock and its last transmission.
    void Aparelho(const QByteArray &linhas) const
    {
        QFile f(m_aparelho.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas);
    }

    TComponenteSAT &Sat() { return *modulo->ComponenteSAT; }

    QTemporaryDir m_aparelho;
    std::unique_ptr<Tdm> modulo;
};

TEST_F(ConfiguracaoSATTest, ConfiguraDosRegistrosACadaUso)
{
    modulo->AjustaComponenteSAT();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    TComponenteSAT &sat = Sat();
    EXPECT_EQ(sat.Modelo, satDinamico_cdecl);
    EXPECT_TRUE(sat.Inicializado());
    EXPECT_EQ(sat.Config.ide_CNPJ, QStringLiteral("27194683000111"));
    EXPECT_EQ(sat.Config.ide_numeroCaixa, 1);
    EXPECT_EQ(sat.Config.emit_CNPJ, QStringLiteral("48371529000148"));
    EXPECT_EQ(sat.Config.emit_IE, QStringLiteral("148273062508"));
    EXPECT_EQ(sat.Config.emit_IM, modulo->ConfigEmpresa->FInscricaoMunicipal);
    EXPECT_FALSE(sat.Config.emit_IM.isEmpty());
    EXPECT_EQ(sat.Config.emit_cRegTrib, RTSimplesNacional);
    EXPECT_DOUBLE_EQ(sat.Config.infCFe_versaoDadosEnt, 0.07); // "0,07" in the demo row
    EXPECT_TRUE(sat.ConfigArquivos.SalvarCFe && sat.ConfigArquivos.SalvarCFeCanc
                && sat.ConfigArquivos.SalvarEnvio && sat.ConfigArquivos.SepararPorMes);
    EXPECT_FALSE(sat.ConfigArquivos.SepararPorCNPJ);
    EXPECT_EQ(sat.ConfigArquivos.PastaCFeVenda, modulo->ConfigSAT->FPastaVenda);
    EXPECT_EQ(sat.ConfigArquivos.PastaCFeCancelamento, modulo->ConfigSAT->FPastaCancelamento);
    EXPECT_EQ(sat.ConfigArquivos.PastaEnvio, modulo->ConfigSAT->FPastaEnvio);
    EXPECT_EQ(sat.IdentacaoXML, 3);
    EXPECT_EQ(sat.CFe.ide.numeroCaixa, 1);

    // Changes of the records reach the next use without a restart; an empty
    // municipal registration is left out rather than sent empty.
    modulo->ConfigSAT->FNumeroCaixa = 7;
    modulo->ConfigEmpresa->FInscricaoMunicipal = QStringLiteral("  ");
    modulo->AjustaComponenteSAT();
    EXPECT_EQ(sat.Config.ide_numeroCaixa, 7);
    EXPECT_EQ(sat.CFe.ide.numeroCaixa, 7);
    EXPECT_TRUE(sat.Config.emit_IM.isEmpty());
}

// The demo row as it stands, with the device library linked into the program
// folder as ./pdv run does: the demo shop has a device that answers.
TEST_F(ConfiguracaoSATTest, LinhaDaDemoAchaOAparelhoNaPastaDoPrograma)
{
    modulo = std::make_unique<Tdm>();
    ASSERT_EQ(modulo->ConfigSAT->FNomeDll, QStringLiteral("libsatemulador.so"));
    ASSERT_TRUE(QFile::link(QString::fromUtf8(PDV_SAT_EMULADOR),
                            ArquivoNaPasta(QStringLiteral("libsatemulador.so"))));
    modulo->AjustaComponenteSAT();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(Sat().ConsultarSAT().codigoDeRetorno, 8000);
}

TEST_F(ConfiguracaoSATTest, FalhaNaConfiguracaoAparecePorUmaMensagem)
{
    const struct
    {
        const char *caso;
        std::function<void(Tdm &)> estraga;
        const char *motivo;
    } casos[] = {
        {"versão do layout que não é número",
         [](Tdm &m) { m.ConfigSAT->FVersaoNFCe = QStringLiteral("0,0x"); },
         "Motivo: \r\nVERSÃO DO LAYOUT DO SAT INVÁLIDA: \"0,0x\""},
        {"biblioteca que não existe",
         [](Tdm &m) { m.ConfigSAT->FNomeDll = ArquivoNaPasta(QStringLiteral("naoexiste.so")); },
         nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        modulo = std::make_unique<Tdm>();
        modulo->ConfigSAT->FNomeDll = QString::fromUtf8(PDV_SAT_EMULADOR);
        mensagens->Mensagens.clear();
        c.estraga(*modulo);
        modulo->AjustaComponenteSAT(); // shown, never raised
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens[0].Titulo,
                  QStringLiteral("ERRO AO CONFIGURAR PARÂMETROS DO SAT !"));
        if (c.motivo)
            EXPECT_EQ(mensagens->Mensagens[0].Texto, QString::fromUtf8(c.motivo));
        else
            EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
        // The next device call fails with the component's own message.
        EXPECT_THROW(modulo->verificarDiasSemEnviar(), EErro);
    }
}

TEST_F(ConfiguracaoSATTest, DiasSemEnviarAteOAvisoDoInicio)
{
    Aparelho("relogio=20261215103000\nultimaTransmissao=20261203235900\n");
    EXPECT_EQ(modulo->verificarDiasSemEnviar(), 12);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // The secrets went to the device through the callbacks and never to the log.
    QFile log(ArquivoNaPasta(QStringLiteral("LogSistema.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    EXPECT_TRUE(texto.contains("ConsultarStatusOperacional")) << texto.constData();
    EXPECT_FALSE(texto.contains(modulo->ConfigSAT->FCodicoAtivacao.toUtf8()));
    EXPECT_FALSE(texto.contains(modulo->ConfigSAT->FAssinatura.left(40).toUtf8()));

    // The main window's creation asks through the wiring of the program.
    TfrmPrincipal frm;
    LigaJanelasFiscal(frm);
    modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
    mensagens->Mensagens.clear();
    frm.VerificaDiasSemEnviarSAT();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, TextoDiasSemEnviarSAT(12));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.contains(QStringLiteral(" 12 DIAS !")));
}

TEST_F(ConfiguracaoSATTest, SemAparelhoOInicioAvisaAFalhaDeComunicacao)
{
    // MODELO_SAT 1: no device; every call answers so.
    modulo->ConfigSAT->FModeloSAT = satNenhum;
    try {
        modulo->verificarDiasSemEnviar();
        FAIL() << "no error";
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), TextoSemAparelhoSAT());
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()); // configuring without a device is no failure

    TfrmPrincipal frm;
    LigaJanelasFiscal(frm);
    modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
    frm.VerificaDiasSemEnviarSAT();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("ERRO AO TENTAR COMUNICAÇÃO COM O APARELHO SAT, MOTIVO: \r\n\r\n")
                  + TextoSemAparelhoSAT());
}

TEST_F(ConfiguracaoSATTest, VendaEmitidaEExtratoNaImpressoraEscolhida)
{
    // A sale of the demo shop through the device, then its extrato on the
    // receipt printer the settings name (ESC/POS, a file in the program folder).
    modulo->AjustaComponenteSAT();
    TComponenteSAT &sat = Sat();
    Tdet &d = sat.CFe.AdicionarItem();
    d.prod.cProd = QStringLiteral("001");
    d.prod.xProd = QStringLiteral("ARROZ TIPO 1 5KG");
    d.prod.NCM = QStringLiteral("10063021");
    d.prod.CFOP = QStringLiteral("5102");
    d.prod.uCom = QStringLiteral("UN");
    d.prod.qCom = 1;
    d.prod.vUnCom = 3.51;
    d.prod.vDesc = 0.51;
    d.imposto.ICMS.CSOSN = QStringLiteral("102");
    d.imposto.PIS.CST = QStringLiteral("49");
    d.imposto.COFINS.CST = QStringLiteral("49");
    sat.CFe.pgto.MP.append({1, 5.00, 0});
    const TRespostaSAT &r = sat.EnviarDadosVenda();
    ASSERT_EQ(r.codigoDeRetorno, 6000) << r.RetornoStr.toStdString();

    modulo->ConfigImpressao->FPorta = ArquivoNaPasta(QStringLiteral("impressora.prn"));
    modulo->AjustaImpressora();
    EXPECT_EQ(sat.Extrato, modulo->ExtratoSATESCPOS.get());
    sat.ImprimirExtrato();
    QFile impressora(ArquivoNaPasta(QStringLiteral("impressora.prn")));
    ASSERT_TRUE(impressora.open(QIODevice::ReadOnly));
    const QByteArray bytes = impressora.readAll();
    EXPECT_TRUE(bytes.contains(ChaveEmGrupos(sat.CFe.infCFe.Chave()).toLatin1()))
        << ChaveEmGrupos(sat.CFe.infCFe.Chave()).toStdString();

    // A system printer: the report extrato, with the settings' paper and preview.
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->ConfigImpressao->FPorta = QStringLiteral("Impressora do Balcão");
    modulo->ConfigImpressao->FLarguraExtrato = 58;
    modulo->ConfigImpressao->FPreviewExtrato = 1;
    modulo->AjustaImpressora();
    ASSERT_EQ(sat.Extrato, modulo->ExtratoSATRelatorio.get());
    EXPECT_EQ(modulo->ExtratoSATRelatorio->NomeImpressora, QStringLiteral("Impressora do Balcão"));
    EXPECT_EQ(modulo->ExtratoSATRelatorio->LarguraPapel, 58);
    EXPECT_TRUE(modulo->ExtratoSATRelatorio->MostrarPreview);
}

} // namespace
