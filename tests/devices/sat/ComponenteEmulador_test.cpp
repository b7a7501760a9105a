// The SAT component against the device emulator, loaded by path like a
// maker's library: a sale sent, accepted, saved, loaded back and cancelled.
#include "FixturesSAT.h"
#include "devices/base/Erro.h"
#include "devices/sat/TComponenteSAT.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Given to the component by OnGetsignAC and later searched for in the log, so both uses must share
// this one constant.
const char *kSignACDemo =
    "J+Bo/vNRgB8Z7Z3SoBDc30awQ0vg+GLVGzg17nVuxDS5FRYa4FeWv0cItFNM2+Na4/Hkxm4DIMpSXXCV40i5ZsuJBDhdWgOacvnwIoJGZ+/"
    "87TwOdDw7XIZE6GrSyi8l1HhZ82Vu+GW0ViKDllhJ5VdthOvSFLbwmAW0jPhpnmegX1bd8UbJ6amUnf9NNxbINSGmDBsFoEFCqdSJ/"
    "MJnjlNYyOhcpwV41wWjQhluJoGj3hXI1JPJ4yaL9Ccy9hhUW6l2SGGqt9lSCJlcCRwEgz6tEYDtlxfrHGctnAsieguKbJhzA4DsYyInKyb3a75+"
    "DsexExyD7SqPToVvcbBlqA==";

// The emulator of this build (the tests depend on it).
QString BibliotecaEmulador()
{
    return QString::fromUtf8(PDV_SAT_EMULADOR);
}

// Two folders are kept apart: one for the emulator's own data, one for what the component writes.
// Both are new for each test, so no test sees another's sales.
class ComponenteEmulador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes the test body be skipped, so a missing library is
        // reported once and clearly.
        ASSERT_TRUE(QFileInfo::exists(BibliotecaEmulador())) << BibliotecaEmulador().toStdString();
        ASSERT_TRUE(m_aparelho.isValid() && m_arquivos.isValid());
        // Has to be in the environment before Inicializar is called at the end of this method.
        qputenv("PDV_SAT_EMULADOR_PASTA", m_aparelho.path().toLocal8Bit());

        sat.Modelo = satDinamico_cdecl;
        sat.NomeDLL = BibliotecaEmulador();
        // Reads the member each time it is called, so a test can change the code after SetUp and
        // the next request uses the new one.
        sat.OnGetcodigoDeAtivacao = [this] { return codigo; };
        sat.OnGetsignAC = [] { return QString::fromLatin1(kSignACDemo); };
        sat.OnGravarLog = [this](const QString &linha) { log << linha; };
        sat.Config.ide_CNPJ = "27194683000111";
        sat.Config.ide_numeroCaixa = 3;
        sat.Config.emit_CNPJ = "48371529000148";
        sat.Config.emit_IE = "148273062508";
        sat.Config.emit_IM = "58214736";
        sat.Config.emit_cRegTrib = RTSimplesNacional;
        sat.Config.infCFe_versaoDadosEnt = 0.08;
        sat.ConfigArquivos.SalvarCFe = true;
        sat.ConfigArquivos.SalvarCFeCanc = true;
        sat.ConfigArquivos.SalvarEnvio = true;
        sat.ConfigArquivos.PastaCFeVenda = m_arquivos.filePath("Vendas");
        sat.ConfigArquivos.PastaCFeCancelamento = m_arquivos.filePath("Canceladas");
        sat.ConfigArquivos.PastaEnvio = m_arquivos.filePath("Envio");
        // Adds a yyyyMM folder below the sale, cancellation and sent-data folders, which the
        // expected paths must include.
        sat.ConfigArquivos.SepararPorMes = true;
        sat.IdentacaoXML = 3;
        sat.Inicializar();
    }

    // The folder is deleted with the fixture, so the variable must not go on naming it.
    void TearDown() override { qunsetenv("PDV_SAT_EMULADOR_PASTA"); }

    // The published example: 3.51 with a 0.51 discount, 6.51 paid in cash.
    void MontaVenda()
    {
        // Comes before any filling, since what follows goes into the sale it prepares. The emitter
        // and the till number are not set here because sat.Config holds them.
        sat.InicializaCFe();
        sat.CFe.dest.CNPJCPF = "11222333000181";
        Tdet &d = sat.CFe.AdicionarItem();
        d.prod.cProd = "001";
        d.prod.xProd = "ARROZ TIPO 1 5KG";
        d.prod.NCM = "10063021";
        d.prod.CFOP = "5102";
        d.prod.uCom = "UN";
        d.prod.qCom = 1;
        d.prod.vUnCom = 3.51;
        d.prod.vDesc = 0.51;
        d.imposto.vItem12741 = 0.36;
        d.imposto.ICMS.CSOSN = "102";
        d.imposto.PIS.CST = "49";
        d.imposto.COFINS.CST = "49";
        sat.CFe.total.vCFeLei12741 = 0.36;
        sat.CFe.pgto.MP.append({1, 6.51, 0});
        sat.CFe.infAdic.infCpl = "Venda Número: 42";
    }

    // The folders are declared before sat and so destroyed after it; they still exist while the
    // component shuts down.
    QTemporaryDir m_aparelho;
    QTemporaryDir m_arquivos;
    TComponenteSAT sat;
    QString codigo = "12345678";
    QStringList log;
};

} // namespace

TEST_F(ComponenteEmulador, VendaAceitaSalvaCarregadaECancelada)
{
    ASSERT_EQ(sat.ConsultarSAT().codigoDeRetorno, 8000) << sat.Resposta.RetornoStr.toStdString();

    MontaVenda();
    const TRespostaSAT &r = sat.EnviarDadosVenda();
    ASSERT_EQ(r.codigoDeRetorno, 6000) << r.RetornoStr.toStdString();
    EXPECT_EQ(r.numeroSessao, sat.numeroSessao());
    // After the sale, sat.CFe holds the document the device returned and no longer just what
    // MontaVenda filled in.
    EXPECT_EQ(sat.CFe.infCFe.ID, r.chaveConsulta);
    EXPECT_EQ(sat.CFe.infCFe.Chave().size(), 44);
    // The sale was built without this total: 3.51 - 0.51 = 3.00, and the change is 6.51 - 3.00 =
    // 3.51.
    EXPECT_DOUBLE_EQ(sat.CFe.total.vCFe, 3.00);
    EXPECT_DOUBLE_EQ(sat.CFe.pgto.vTroco, 3.51);
    EXPECT_EQ(sat.CFe.ide.numeroCaixa, 3);
    // Taken as plain copies now, so the comparisons further down do not depend on the reference r
    // after another command has run.
    const int numeroVenda = sat.CFe.ide.nCFe;
    const int sessaoVenda = r.numeroSessao;
    const QString chaveVenda = r.chaveConsulta;

    // The device's stored answer of that session, read in the sale layout.
    const TRespostaSAT &s = sat.ConsultarNumeroSessao(sessaoVenda);
    EXPECT_EQ(s.numeroSessao, sessaoVenda);
    EXPECT_EQ(s.codigoDeRetorno, 6000) << s.RetornoStr.toStdString();
    EXPECT_EQ(s.chaveConsulta, chaveVenda);
    EXPECT_DOUBLE_EQ(s.valorTotalCFe, 3.00);

    // Saved under the month folder with the sale prefix, and the sent data too.
    const QString mes = sat.CFe.ide.dEmi.toString("yyyyMM");
    // The month comes from the document's issue date, not from the clock, so a run across the end
    // of a month still finds the file.
    const QString arquivo = m_arquivos.filePath("Vendas/" + mes + "/AD" + sat.CFe.infCFe.Chave() + ".xml");
    EXPECT_EQ(sat.CFe.NomeArquivo, arquivo);
    ASSERT_TRUE(QFileInfo::exists(arquivo));
    // One file exactly: the queries before and after the sale store nothing here.
    EXPECT_EQ(QDir(m_arquivos.filePath("Envio/" + mes)).entryList(QDir::Files).size(), 1);

    // Loaded back from the file with the same values.
    TCFe lido;
    lido.LoadFromFile(arquivo);
    EXPECT_EQ(lido.infCFe.ID, sat.CFe.infCFe.ID);
    // The file must hold the device's text unchanged, since a signature is valid only for the very
    // text it was made for.
    EXPECT_EQ(lido.XMLOriginal, r.XML);
    ASSERT_EQ(lido.det.size(), 1);
    EXPECT_DOUBLE_EQ(lido.det[0].prod.vItem, 3.00);
    EXPECT_EQ(lido.dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(lido.ide.assinaturaQRCODE, r.assinaturaQRCODE);

    // Cancelled from the loaded file, as the console does.
    sat.CFe.Clear();
    sat.CFe.LoadFromFile(arquivo);
    // Must precede the request, because it is what puts the sale's ID into sat.CFeCanc.
    sat.CFe2CFeCanc();
    const TRespostaSAT &c = sat.CancelarUltimaVenda();
    ASSERT_EQ(c.codigoDeRetorno, 7000) << c.RetornoStr.toStdString();
    EXPECT_EQ(sat.CFeCanc.chCanc, lido.infCFe.ID);
    // Sales and cancellations share one numbering, so the cancellation takes the number after the
    // sale's.
    EXPECT_EQ(sat.CFeCanc.ide.nCFe, numeroVenda + 1);
    EXPECT_DOUBLE_EQ(sat.CFeCanc.total.vCFe, 3.00);
    const QString arquivoCanc =
        m_arquivos.filePath("Canceladas/" + sat.CFeCanc.ide.dEmi.toString("yyyyMM") + "/ADC"
                            + sat.CFeCanc.infCFe.Chave() + ".xml");
    EXPECT_EQ(sat.CFeCanc.NomeArquivo, arquivoCanc);
    EXPECT_TRUE(QFileInfo::exists(arquivoCanc));

    // The status names the cancellation as the last document.
    ASSERT_EQ(sat.ConsultarStatusOperacional().codigoDeRetorno, 10000) << sat.Resposta.RetornoStr.toStdString();
    EXPECT_EQ(sat.Status.NSERIE, "900000001");
    // The status gives the bare 44-digit key, hence Chave and not ID.
    EXPECT_EQ(sat.Status.ULTIMO_CFe, sat.CFeCanc.infCFe.Chave());
    EXPECT_TRUE(sat.Status.DH_ATUAL.isValid());

    // Neither secret reached the log.
    const QString tudo = log.join('\n');
    EXPECT_FALSE(tudo.contains("12345678"));
    EXPECT_FALSE(tudo.contains(QString::fromLatin1(kSignACDemo)));
    // Shows that requests really were logged with the code masked; an empty log would satisfy the
    // two checks above.
    EXPECT_TRUE(tudo.contains("codigoDeAtivacao=********"));
}

TEST_F(ComponenteEmulador, RecusasChegamComCodigoEMensagem)
{
    // A code other than the one SetUp began with, so the device refuses the request.
    codigo = "00000000";
    const TRespostaSAT &r = sat.ConsultarStatusOperacional();
    EXPECT_EQ(r.codigoDeRetorno, 10001) << r.RetornoStr.toStdString();
    EXPECT_FALSE(r.mensagemRetorno.isEmpty());
    // A refusal leaves the status fields empty.
    EXPECT_TRUE(sat.Status.NSERIE.isEmpty());

    codigo = "12345678";
    MontaVenda();
    // The CSOSN must go, because it decides the group whenever both codes are set and the CST 00
    // would have no effect.
    sat.CFe.det[0].imposto.ICMS.CSOSN.clear();
    sat.CFe.det[0].imposto.ICMS.CST = "00";
    sat.CFe.det[0].imposto.ICMS.pICMS = 18;
    // A document the device takes apart: an item whose CFOP is not four digits.
    sat.CFe.det[0].prod.CFOP = "51";
    const TRespostaSAT &v = sat.EnviarDadosVenda();
    // The malformed item is not stopped by the component; the answer is the device's own refusal,
    // with a warning code and no document.
    EXPECT_EQ(v.codigoDeRetorno, 6010) << v.RetornoStr.toStdString();
    EXPECT_NE(v.codigoAviso, 0);
    EXPECT_TRUE(v.XML.isEmpty());
    // The name is filled only when a sale has been saved.
    EXPECT_TRUE(sat.CFe.NomeArquivo.isEmpty());
    EXPECT_TRUE(QDir(m_arquivos.filePath("Vendas")).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(ComponenteEmulador, TesteFimAFimELogs)
{
    MontaVenda();
    // The test takes the same sale data as a real one, and its answer also brings back a document.
    const TRespostaSAT &r = sat.TesteFimAFim();
    EXPECT_EQ(r.codigoDeRetorno, 9000) << r.RetornoStr.toStdString();
    EXPECT_FALSE(r.XML.isEmpty());

    const QString arquivoLog = m_arquivos.filePath("logSAT.txt");
    const TRespostaSAT &l = sat.ExtrairLogs(arquivoLog);
    EXPECT_EQ(l.codigoDeRetorno, 15000) << l.RetornoStr.toStdString();
    // QFileInfo gives size 0 for a file that does not exist, so this checks both that it was
    // written and that it has content.
    EXPECT_TRUE(QFileInfo(arquivoLog).size() > 0);
}
