// The SAT component without a device: models, library loading errors,
// session numbers, the masked log and the file names and folders.
#include "FixturesSAT.h"
#include "devices/base/Erro.h"
#include "core/base/Relogio.h"
#include "devices/sat/TComponenteSAT.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <set>

namespace {

// One unit of one good of the Simples Nacional at `valor`, paid in cash.
void VendaDeUmItem(TCFe &cfe, double valor)
{
    // AdicionarItem hands back a reference into the document, so the fields set below fill the new
    // item in place and nothing has to be stored back.
    Tdet &d = cfe.AdicionarItem();
    d.prod.cProd = "1";
    d.prod.xProd = "X";
    d.prod.CFOP = "5102";
    d.prod.uCom = "UN";
    d.prod.qCom = 1;
    d.prod.vUnCom = valor;
    d.imposto.ICMS.CSOSN = "102";
    d.imposto.PIS.CST = "49";
    d.imposto.COFINS.CST = "49";
    // With a quantity of 1 the cash paid equals the item total: a `valor` of 2.5 gives an item of
    // 2.50 and a payment of 2.50, with no change due.
    cfe.pgto.MP.append({1, valor, 0});
}

// Runs `f` and returns the text of the EErro it throws. An empty result means that no EErro came
// out, so comparing with a non-empty text also proves the throw. An exception of another type is
// not caught here and fails the test through GoogleTest.
QString MensagemDe(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EErro &e) {
        return e.Mensagem();
    }
    return {};
}

// The path of a real shared library that has none of the SAT functions.
QString BibliotecaSemFuncoesSAT()
{
    // dladdr tells which loaded object holds an address. The typed pointer `f` is needed because
    // cos is overloaded: it picks the double version before the cast to void *.
    Dl_info info{};
    double (*f)(double) = &::cos;
    // dladdr returns 0 on failure. The empty path then stops the caller at its ASSERT_FALSE
    // instead of letting it test with no library.
    if (dladdr(reinterpret_cast<void *>(f), &info) == 0 || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
}

} // namespace

TEST(SessaoSAT, SeisDigitosSemRepetirNasUltimasCem)
{
    TGeradorSessao g;
    // Holds the latest 100 numbers, oldest first. The call with i = 100 is compared with draws 0
    // to 99; pushing it makes 101 entries, so draw 0 leaves and may come up again from i = 101 on.
    std::deque<int> janela;
    for (int i = 0; i < 20000; ++i) {
        const int n = g.Proximo();
        ASSERT_GE(n, 100000);
        ASSERT_LE(n, 999999);
        ASSERT_EQ(std::find(janela.begin(), janela.end(), n), janela.end()) << "repetido na chamada " << i;
        janela.push_back(n);
        if (janela.size() > 100)
            janela.pop_front();
    }
    // It is random, not a counter.
    std::set<int> distintos;
    // At least 191 of the 200 draws must differ. A generator cycling through just 101 numbers
    // would pass the window check above but stop here at 101.
    for (int i = 0; i < 200; ++i)
        distintos.insert(g.Proximo());
    EXPECT_GT(distintos.size(), 190u);
}

TEST(ComponenteSAT, SemAparelhoTodaChamadaRespondeQueNaoHaAparelho)
{
    TComponenteSAT sat;
    sat.Modelo = satNenhum;
    sat.Inicializar();
    ASSERT_TRUE(sat.Inicializado());
    sat.InicializaCFe();
    // The lambdas spell out their reference return type. Without it they would return a copy, and
    // the std::function would hand out a reference to a temporary that is already gone.
    const std::function<const TRespostaSAT &()> chamadas[] = {
        [&]() -> const TRespostaSAT & { return sat.ConsultarSAT(); },
        [&]() -> const TRespostaSAT & { return sat.ConsultarStatusOperacional(); },
        [&]() -> const TRespostaSAT & { return sat.AtivarSAT(1, "61099008000141", 35); },
        [&]() -> const TRespostaSAT & { return sat.BloquearSAT(); },
        [&]() -> const TRespostaSAT & { return sat.ExtrairLogs(); },
        [&]() -> const TRespostaSAT & { return sat.CancelarUltimaVenda("CFe123", "<CFeCanc/>"); },
        [&]() -> const TRespostaSAT & { return sat.TesteFimAFim("<CFe/>"); },
    };
    // -1 lies outside the range of session numbers, so the first call passes the comparison with
    // the previous one.
    int anterior = -1;
    for (const auto &chamar : chamadas) {
        // `r` refers to a reply that the component keeps, so its number is copied into `anterior`
        // before the next call can change it.
        const TRespostaSAT &r = chamar();
        EXPECT_NE(r.codigoDeRetorno, 8000);
        EXPECT_EQ(r.mensagemRetorno, TextoSemAparelhoSAT());
        EXPECT_EQ(r.numeroSessao, sat.numeroSessao());
        EXPECT_NE(r.numeroSessao, anterior);
        anterior = r.numeroSessao;
    }
    // ConsultarStatusOperacional was among the calls, yet without a device it must leave the
    // status fields unfilled.
    EXPECT_TRUE(sat.Status.NSERIE.isEmpty());
}

// One component goes through a series of bad settings, so each Inicializar must look at the
// settings afresh and leave the component uninitialised. The cases get further step by step: no
// file, a file that does not load, then a library that loads but lacks a function.
TEST(ComponenteSAT, BibliotecaAusenteOuIncompletaDaErroClaro)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TComponenteSAT sat;
    sat.Modelo = satDinamico_cdecl;
    sat.NomeDLL = pasta.filePath("libsat_inexistente.so");
    // Kept because the device call made further down, without a successful Inicializar, must fail
    // with this same text.
    const QString msg = MensagemDe([&] { sat.Inicializar(); });
    EXPECT_EQ(msg, "Biblioteca do SAT não encontrada: \"" + pasta.filePath("libsat_inexistente.so") + "\"");
    EXPECT_FALSE(sat.Inicializado());
    // The next device call fails with the same message instead of crashing.
    EXPECT_EQ(MensagemDe([&] { sat.ConsultarSAT(); }), msg);

    // A file that is not a library.
    QFile lixo(pasta.filePath("libsat.so"));
    // The file now exists, so the failure has to come from loading it and not from the check for a
    // missing file. Just the start of the message is compared, as the rest is left open here.
    ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
    lixo.write("isto nao e uma biblioteca");
    lixo.close();
    sat.NomeDLL = lixo.fileName();
    EXPECT_TRUE(MensagemDe([&] { sat.Inicializar(); }).startsWith("Não foi possível carregar a biblioteca do SAT"));

    // A real library without the device functions.
    const QString semSAT = BibliotecaSemFuncoesSAT();
    ASSERT_FALSE(semSAT.isEmpty());
    sat.Modelo = satDinamico_stdcall;
    sat.NomeDLL = semSAT;
    // AtivarSAT is the function named in the error, so it is the first missing one to be reported.
    // cleanPath is applied to the expected text because the path from dladdr may hold parts such
    // as ".." that the message shows resolved.
    EXPECT_EQ(MensagemDe([&] { sat.Inicializar(); }),
              "Função \"AtivarSAT\" não encontrada na biblioteca do SAT \"" + QDir::cleanPath(semSAT) + "\"");
    EXPECT_FALSE(sat.Inicializado());

    // The model is still satDinamico_stdcall, so a library name is required and an empty one gets
    // its own message.
    sat.NomeDLL.clear();
    EXPECT_EQ(MensagemDe([&] { sat.Inicializar(); }), "Nome da biblioteca do SAT não informado");

    // The library name is still empty here. Getting the message about the model shows that the
    // model is examined before the name.
    sat.Modelo = mfe_Integrador_XML;
    EXPECT_EQ(MensagemDe([&] { sat.Inicializar(); }), "Modelo mfe_Integrador_XML não disponível nesta plataforma");
    EXPECT_FALSE(sat.Inicializado());
}

TEST(ComponenteSAT, BibliotecaRelativaAPastaDoPrograma)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The folder given here stands for the program's own folder, against which relative names are
    // resolved.
    const TAmbienteDispositivo ambiente{pasta.path(), {}};
    EXPECT_EQ(ambiente.Caminho("sat/libsat.so"), pasta.filePath("sat/libsat.so"));
    // Blanks around the name are trimmed and "sat/.." cancels out, which leaves the file directly
    // in the base folder. The absolute path on the next line comes back without the base folder.
    EXPECT_EQ(ambiente.Caminho(" sat/../libsat.so "), pasta.filePath("libsat.so"));
    EXPECT_EQ(ambiente.Caminho("/opt/sat/libsat.so"), "/opt/sat/libsat.so");
    TComponenteSAT sat;
    sat.Ambiente = ambiente;
    sat.Modelo = satDinamico_cdecl;
    sat.NomeDLL = "libsat.so";
    // The error shows the full path that was tried, not the short name from the settings, so the
    // message tells which folder was searched.
    EXPECT_EQ(MensagemDe([&] { sat.Inicializar(); }),
              "Biblioteca do SAT não encontrada: \"" + pasta.filePath("libsat.so") + "\"");
}

TEST(ComponenteSAT, ConfiguracaoVaiParaODocumentoESegredosNaoVaoParaOLog)
{
    TComponenteSAT sat;
    sat.Modelo = satNenhum;
    QStringList log;
    // Counts how often the component asks for the activation code. Both callbacks capture by
    // reference, so a later change to `assinatura` reaches the next document.
    int pedidosCodigo = 0;
    QString assinatura = "ASSINATURA-SECRETA-1";
    sat.OnGetcodigoDeAtivacao = [&] { ++pedidosCodigo; return QString("codigo-secreto"); };
    sat.OnGetsignAC = [&] { return assinatura; };
    sat.OnGravarLog = [&](const QString &linha) { log << linha; };
    sat.Config.ide_CNPJ = "16716114000172";
    sat.Config.ide_numeroCaixa = 4;
    sat.Config.emit_CNPJ = "61099008000141";
    sat.Config.emit_IE = "111111111111";
    sat.Config.emit_indRatISSQN = irSim;
    sat.Config.infCFe_versaoDadosEnt = 0.08;
    sat.Inicializar();
    sat.InicializaCFe();
    VendaDeUmItem(sat.CFe, 1);

    // The till number changed in the settings is used by the next document.
    sat.Config.ide_numeroCaixa = 5;
    // Three blanks per level: infCFe sits at 3, emit at 6 and its fields at 9, which is why the
    // expected emitter lines below begin with nine blanks.
    sat.IdentacaoXML = 3;
    const QString xml = sat.GerarXMLDadosVenda();
    EXPECT_TRUE(xml.contains("<numeroCaixa>005</numeroCaixa>"));
    EXPECT_TRUE(xml.contains("<infCFe versaoDadosEnt=\"0.08\">"));
    EXPECT_TRUE(xml.contains("         <CNPJ>61099008000141</CNPJ>\n         <IE>111111111111</IE>\n"
                             "         <indRatISSQN>S</indRatISSQN>"));
    EXPECT_TRUE(xml.contains("<signAC>ASSINATURA-SECRETA-1</signAC>"));
    // The signature is asked each time.
    assinatura = "ASSINATURA-SECRETA-2";
    EXPECT_TRUE(sat.GerarXMLDadosVenda().contains("<signAC>ASSINATURA-SECRETA-2</signAC>"));

    // Both calls need the activation code, so the callback must have run exactly twice. The two
    // XML generations above are part of the same count and must not have asked for it.
    sat.EnviarDadosVenda();
    sat.ConsultarStatusOperacional();
    EXPECT_EQ(pedidosCodigo, 2);
    ASSERT_FALSE(log.isEmpty());
    // The lines are joined so that the checks cover the whole log. They go both ways: the masks
    // must be there, and the plain values must not. The search for "ASSINATURA-SECRETA" leaves out
    // the number and so covers both signatures.
    const QString tudo = log.join('\n');
    EXPECT_TRUE(tudo.contains("EnviarDadosVenda (sessão"));
    EXPECT_TRUE(tudo.contains("codigoDeAtivacao=********"));
    EXPECT_TRUE(tudo.contains("<signAC>********</signAC>"));
    EXPECT_FALSE(tudo.contains("codigo-secreto"));
    EXPECT_FALSE(tudo.contains("ASSINATURA-SECRETA"));
}

TEST(ComponenteSAT, CancelamentoDoCFeCarregadoComAConfiguracaoAtual)
{
    TComponenteSAT sat;
    sat.Config.ide_CNPJ = "16716114000172";
    sat.Config.ide_numeroCaixa = 9;
    sat.OnGetsignAC = [] { return QString("SIGN"); };
    // The sale comes from a stored XML and not from InicializaCFe, so the till number and the
    // software house in the cancellation can be seen to come from Config: 9 becomes "009". The key
    // and the buyer's CNPJ are taken over from the loaded sale.
    sat.CFe.SetXMLString(Fixture("CFe_completo.xml"));
    sat.CFe2CFeCanc();
    EXPECT_EQ(sat.GerarXMLCancelamento(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<CFeCanc><infCFe chCanc=\"CFe35250761099008000141599000040190001236543217\">"
              "<ide><CNPJ>16716114000172</CNPJ><signAC>SIGN</signAC><numeroCaixa>009</numeroCaixa></ide>"
              "<emit/><dest><CNPJ>11222333000181</CNPJ></dest><total/></infCFe></CFeCanc>");
}

TEST(ArquivosSAT, PastaPorMesEPrefixos)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TComponenteSAT sat;
    sat.ConfigArquivos.PastaCFeVenda = pasta.filePath("Vendas");
    sat.ConfigArquivos.PastaCFeCancelamento = pasta.filePath("Canceladas");
    sat.ConfigArquivos.SepararPorMes = true;
    sat.CFe.SetXMLString(Fixture("CFe_completo.xml"));
    sat.CFeCanc.SetXMLString(Fixture("CFeCanc_completo.xml"));

    // The file name is the prefix and the 44 digits of the key, without its "CFe". The month
    // folder 202507 agrees with the digits 2507 that follow the leading 35 in the key.
    EXPECT_EQ(sat.CalcCFeNomeArq(),
              pasta.filePath("Vendas/202507/AD35250761099008000141599000040190001236543217.xml"));
    EXPECT_EQ(sat.CalcCFeCancNomeArq(),
              pasta.filePath("Canceladas/202507/ADC35250761099008000141599000040190001247778881.xml"));
    // Working out the name also creates the folder, although no file has been written yet.
    EXPECT_TRUE(QDir(pasta.filePath("Vendas/202507")).exists());

    // Without the month separation, and by CNPJ.
    sat.ConfigArquivos.SepararPorMes = false;
    EXPECT_EQ(sat.CalcCFeNomeArq(), pasta.filePath("Vendas/AD35250761099008000141599000040190001236543217.xml"));
    sat.ConfigArquivos.SepararPorCNPJ = true;
    sat.ConfigArquivos.SepararPorMes = true;
    // With both separations on, the CNPJ folder comes first and the month folder lies inside it.
    EXPECT_EQ(sat.CalcCFeNomeArq(),
              pasta.filePath("Vendas/61099008000141/202507/AD35250761099008000141599000040190001236543217.xml"));

    // Clearing the file settings keeps the prefixes.
    sat.ConfigArquivos.Clear();
    EXPECT_EQ(sat.ConfigArquivos.PrefixoArqCFe, "AD");
    EXPECT_EQ(sat.ConfigArquivos.PrefixoArqCFeCanc, "ADC");
}

TEST(ArquivosSAT, DadosDeVendaGuardadosParaEnvioPosterior)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    TComponenteSAT sat;
    // A fixed clock makes the generated name predictable, down to the milliseconds.
    sat.Ambiente.Relogio = [] { return QDateTime(QDate(2026, 1, 2), QTime(10, 20, 30, 456)); };
    sat.Config.ide_CNPJ = "16716114000172";
    sat.Config.ide_numeroCaixa = 1;
    sat.Config.emit_CNPJ = "61099008000141";
    sat.Config.emit_IE = "111111111111";
    sat.OnGetsignAC = [] { return QString("SIGN"); };
    sat.ConfigArquivos.PastaEnvio = pasta.filePath("Envio");
    sat.ConfigArquivos.SepararPorMes = true;
    sat.InicializaCFe();
    VendaDeUmItem(sat.CFe, 2.5);

    const QString arquivo = sat.SalvarEnvioCFe();
    // The sale has no access key yet, so the name is built from the clock and the till: ENV, then
    // the date, 102030 for 10:20:30, 456 milliseconds and 001 for till 1. The month folder also
    // follows the clock.
    EXPECT_EQ(arquivo, pasta.filePath("Envio/202601/ENV20260102102030456001.xml"));
    EXPECT_EQ(sat.CFe.infCFe.ID, "ENV20260102102030456001");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The stored bytes, read as UTF-8, must match the XML generated anew from the same document,
    // so what is sent later is what would have been sent now.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), sat.GerarXMLDadosVenda());
}
