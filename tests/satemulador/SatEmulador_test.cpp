// The SAT device emulator, loaded by path the way the till loads a maker's
// library, each test with its own state folder and a fixed device clock.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <dlfcn.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using FnSessao = const char *(*)(int);
using FnCodigo = const char *(*)(int, const char *);
using FnCodigoTexto = const char *(*)(int, const char *, const char *);
using FnCancelar = const char *(*)(int, const char *, const char *, const char *);
using FnAtivar = const char *(*)(int, int, const char *, const char *, int);
using FnNumeroSessao = const char *(*)(int, const char *, int);
using FnAssociar = const char *(*)(int, const char *, const char *, const char *);
using FnTrocar = const char *(*)(int, const char *, int, const char *, const char *);

// The device's functions as pointers, filled in by name from the loaded library. The signatures
// must match the library's exactly, because dlsym carries no type information and a wrong one
// would go unnoticed until the call.
struct TBibliotecaSAT
{
    void *handle = nullptr;
    FnAtivar AtivarSAT = nullptr;
    FnCodigoTexto EnviarDadosVenda = nullptr, TesteFimAFim = nullptr, ConfigurarInterfaceDeRede = nullptr,
                  ComunicarCertificadoICPBRASIL = nullptr;
    FnCancelar CancelarUltimaVenda = nullptr;
    FnSessao ConsultarSAT = nullptr;
    FnCodigo ConsultarStatusOperacional = nullptr, AtualizarSoftwareSAT = nullptr, ExtrairLogs = nullptr,
             BloquearSAT = nullptr, DesbloquearSAT = nullptr;
    FnNumeroSessao ConsultarNumeroSessao = nullptr;
    FnAssociar AssociarAssinatura = nullptr;
    FnTrocar TrocarCodigoDeAtivacao = nullptr;

    template <typename T> void Liga(T &fn, const char *nome)
    {
        // The type of `fn` decides the cast. A name that is not found leaves a null pointer and a
        // failure that names it, while the remaining functions are still looked up.
        fn = reinterpret_cast<T>(dlsym(handle, nome));
        EXPECT_NE(fn, nullptr) << nome;
    }
};

const TBibliotecaSAT &Sat()
{
    // Loaded once, on first use, and kept for the whole run. The lambda returns a value, so it has
    // to use EXPECT: the ASSERT macros return without a value and would not compile here.
    static TBibliotecaSAT b = [] {
        TBibliotecaSAT s;
        // RTLD_NOW resolves the library's symbols at once, so an unresolved one shows up here and
        // not in the middle of a test. RTLD_LOCAL keeps its names out of the global scope; they
        // are reached through the handle.
        s.handle = dlopen(PDV_SAT_EMULADOR, RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(s.handle, nullptr) << dlerror();
        s.Liga(s.AtivarSAT, "AtivarSAT");
        s.Liga(s.ComunicarCertificadoICPBRASIL, "ComunicarCertificadoICPBRASIL");
        s.Liga(s.EnviarDadosVenda, "EnviarDadosVenda");
        s.Liga(s.CancelarUltimaVenda, "CancelarUltimaVenda");
        s.Liga(s.ConsultarSAT, "ConsultarSAT");
        s.Liga(s.TesteFimAFim, "TesteFimAFim");
        s.Liga(s.ConsultarStatusOperacional, "ConsultarStatusOperacional");
        s.Liga(s.ConsultarNumeroSessao, "ConsultarNumeroSessao");
        s.Liga(s.ConfigurarInterfaceDeRede, "ConfigurarInterfaceDeRede");
        s.Liga(s.AssociarAssinatura, "AssociarAssinatura");
        s.Liga(s.AtualizarSoftwareSAT, "AtualizarSoftwareSAT");
        s.Liga(s.ExtrairLogs, "ExtrairLogs");
        s.Liga(s.BloquearSAT, "BloquearSAT");
        s.Liga(s.DesbloquearSAT, "DesbloquearSAT");
        s.Liga(s.TrocarCodigoDeAtivacao, "TrocarCodigoDeAtivacao");
        return s;
    }();
    return b;
}

// The demo SAT row's signature, activation code and software house, and the
// demo company.
const char *const kSignAC =
    "J+Bo/vNRgB8Z7Z3SoBDc30awQ0vg+GLVGzg17nVuxDS5FRYa4FeWv0cItFNM2+Na4/Hkxm4DIMpSXXCV40i5ZsuJBDhdWgOacvnwIoJGZ+/"
    "87TwOdDw7XIZE6GrSyi8l1HhZ82Vu+GW0ViKDllhJ5VdthOvSFLbwmAW0jPhpnmegX1bd8UbJ6amUnf9NNxbINSGmDBsFoEFCqdSJ/"
    "MJnjlNYyOhcpwV41wWjQhluJoGj3hXI1JPJ4yaL9Ccy9hhUW6l2SGGqt9lSCJlcCRwEgz6tEYDtlxfrHGctnAsieguKbJhzA4DsYyInKyb3a75+"
    "DsexExyD7SqPToVvcbBlqA==";
const char *const kCodigo = "12345678";
// Software house and taxpayer, 14 digits each. AssociarAssinatura takes them joined in this order
// as one text of 28 digits.
const std::string kSH = "27194683000111";
const std::string kEmitente = "48371529000148";

// Splits a reply at '|' and keeps empty fields, so positions stay fixed. Field 0 is the session
// and field 1 the code. An accepted sale has 12 fields, with the XML in base64 at 6, the date and
// time at 7, the key at 8, the total at 9, the buyer's document at 10 and the QR code signature at
// 11. Tests read them with value(), which gives an empty string past the end, so a short reply
// fails a comparison instead of crashing.
QStringList Campos(const char *resposta) { return QString::fromUtf8(resposta).split('|'); }

// Sale data as the application sends it; each part can be replaced.
struct TVenda
{
    // The parts are plain XML text put together without escaping. That lets a test break one of
    // them on purpose, for example by closing this attribute early to add another one.
    std::string versao = "0.07";
    std::string ide = "<ide><CNPJ>" + kSH + "</CNPJ><signAC>" + kSignAC + "</signAC><numeroCaixa>001</numeroCaixa></ide>";
    std::string emitente = "<emit><CNPJ>" + kEmitente + "</CNPJ><IE>148273062508</IE><IM>58214736</IM>"
                       "<indRatISSQN>N</indRatISSQN></emit>";
    std::string dest = "<dest/>";
    // The content of each det, without the element itself: Xml() adds it and numbers the items
    // from 1.
    std::vector<std::string> itens;
    std::string total = "<total/>";
    // 1000.00 in cash covers the small sales of these tests, so prices can change without touching
    // the payment. What is left over is change.
    std::string pgto = "<pgto><MP><cMP>01</cMP><vMP>1000.00</vMP></MP></pgto>";
    std::string extra;

    // Joins the parts in the order ide, emit, dest, det, total, pgto, extra.
    std::string Xml() const
    {
        std::string x = "<CFe><infCFe versaoDadosEnt=\"" + versao + "\">" + ide + emitente + dest;
        for (size_t i = 0; i < itens.size(); ++i)
            x += "<det nItem=\"" + std::to_string(i + 1) + "\">" + itens[i] + "</det>";
        return x + total + pgto + extra + "</infCFe></CFe>";
    }
};

const std::string kTributosSimples =
    "<ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
    "<PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>";

// An item with `indRegra` A, for which the device rounds the product value; one test swaps it for
// T to get truncation. `prodExtra` lands after indRegra as the last thing inside prod, which is
// where discounts and surcharges go.
std::string Produto(const std::string &vUnCom, const std::string &qCom = "1.0000", const std::string &prodExtra = "",
                    const std::string &tributos = kTributosSimples)
{
    return "<prod><cProd>7891</cProd><xProd>ARROZ TIPO 1 5KG</xProd><NCM>10063021</NCM><CFOP>5102</CFOP>"
           "<uCom>UN</uCom><qCom>" + qCom + "</qCom><vUnCom>" + vUnCom + "</vUnCom><indRegra>A</indRegra>" +
           prodExtra + "</prod><imposto>" + tributos + "</imposto>";
}

// A service taxed by ISSQN at 5 % with no deduction: 40.00 gives a tax of 2.00.
std::string Servico(const std::string &vUnCom)
{
    return "<prod><cProd>S1</cProd><xProd>ENTREGA</xProd><CFOP>5933</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
           "<vUnCom>" + vUnCom + "</vUnCom><indRegra>A</indRegra></prod><imposto>"
           "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>5.00</vAliq><cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN>"
           "<PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS></imposto>";
}

// Every occurrence of <tag>value</tag> in a document.
std::vector<std::string> Valores(const std::string &xml, const std::string &tag)
{
    std::vector<std::string> r;
    const std::string abre = "<" + tag + ">", fecha = "</" + tag + ">";
    // Matches the bare tag, so an element with attributes is not found. Values come in document
    // order, which puts those of the items before those of the totals.
    for (size_t p = xml.find(abre); p != std::string::npos; p = xml.find(abre, p + 1)) {
        const size_t ini = p + abre.size();
        r.push_back(xml.substr(ini, xml.find(fecha, ini) - ini));
    }
    return r;
}

std::string Valor(const std::string &xml, const std::string &tag)
{
    auto v = Valores(xml, tag);
    // The marker tells a missing element from an empty one and shows up plainly in a failed
    // comparison. When a tag occurs several times, the first value counts.
    return v.empty() ? std::string("<ausente>") : v.front();
}

// Field 6 carries the completed document in base64. A refusal gives no document there, so a later
// Valor answers "<ausente>".
std::string Xml(const QStringList &campos) { return QByteArray::fromBase64(campos.value(6).toLatin1()).toStdString(); }

// One key pair for the whole run, made by the device itself on first use:
// making an RSA key under the sanitizer takes long, and what is tested is
// its use, not its making.
QString PastaChaves()
{
    static QTemporaryDir dir;
    // The static makes the lambda run once; later calls just return the folder. QTemporaryDir is
    // static too, so the files stay until the process ends.
    static const bool feito = [] {
        // This redirects the device to the key folder and is not undone here. A caller must set
        // the variable again before using its own folder.
        setenv("PDV_SAT_EMULADOR_PASTA", dir.path().toUtf8().constData(), 1);
        QFile f(dir.filePath("config.ini"));
        f.open(QIODevice::WriteOnly);
        f.write("relogio=20261215103000\n");
        f.close();
        // The first call that needs the state creates the key and the certificate in the folder.
        // The code checked is the one an emulator without further settings accepts.
        const QStringList r = Campos(Sat().ConsultarStatusOperacional(1, "12345678"));
        EXPECT_EQ(r.value(1), "10000");
        return QFile::exists(dir.filePath("sat-chave.pem"));
    }();
    EXPECT_TRUE(feito);
    return dir.path();
}

// Gives each test a device of its own. The library is shared by the whole run, but the state
// (document numbers, blocks, log and settings) lives in the folder named by the environment
// variable, so a new folder means a fresh device.
class SatEmulador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        // The key and the certificate belong together and are copied as a pair, which spares each
        // test from generating one.
        for (const char *arq : {"sat-chave.pem", "sat-certificado.pem"})
            ASSERT_TRUE(QFile::copy(PastaChaves() + "/" + arq, m_pasta.filePath(arq)));
        // Must come after the copy loop, because the first call of PastaChaves points this
        // variable at its own folder.
        setenv("PDV_SAT_EMULADOR_PASTA", m_pasta.path().toUtf8().constData(), 1);
        // The device clock stands still at 10:30:00 until a test sets it, so times, keys and
        // deadlines can be foreseen exactly.
        m_config = {{"relogio", "20261215103000"}};
        GravaConfig();
        sat = &Sat();
        ASSERT_NE(sat->handle, nullptr);
    }

    void TearDown() override { unsetenv("PDV_SAT_EMULADOR_PASTA"); }

    // Changes one setting between two device calls. The tests rely on the device reading the file
    // anew, for example when they move the clock forward.
    void Config(const std::string &chave, const std::string &valor)
    {
        m_config[chave] = valor;
        GravaConfig();
    }

    void GravaConfig()
    {
        QFile f(m_pasta.filePath("config.ini"));
        // The file is rewritten whole from the map, so a setting appears once with its latest
        // value. It is closed when `f` goes out of scope, which puts it on disk before the next
        // device call.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const auto &[k, v] : m_config)
            f.write((k + "=" + v + "\n").c_str());
    }

    QStringList Envia(const TVenda &v, int sessao = 100, const char *codigo = kCodigo)
    {
        // The XML is a temporary that lives until the end of this statement, and Campos copies the
        // reply into strings, so nothing points to either of them afterwards.
        return Campos(sat->EnviarDadosVenda(sessao, codigo, v.Xml().c_str()));
    }

    // The optional parts are the two that a test varies: the buyer, who must be the one of the
    // sale, and the software house, which must be the one bound to the device.
    static std::string Cancelamento(const std::string &chave, const std::string &dest = "<dest/>",
                                    const std::string &cnpjSH = kSH)
    {
        return "<CFeCanc><infCFe chCanc=\"" + chave + "\"><ide><CNPJ>" + cnpjSH + "</CNPJ><signAC>" + kSignAC +
               "</signAC><numeroCaixa>001</numeroCaixa></ide><emit/>" + dest + "<total/></infCFe></CFeCanc>";
    }

    // Uses the same key as the argument and inside the document, since the device compares the
    // two. A test that needs them to differ calls the library directly.
    QStringList Cancela(const QString &chave, int sessao = 200, const std::string &dest = "<dest/>")
    {
        const std::string ch = chave.toStdString();
        return Campos(sat->CancelarUltimaVenda(sessao, kCodigo, ch.c_str(), Cancelamento(ch, dest).c_str()));
    }

    QTemporaryDir m_pasta;
    std::map<std::string, std::string> m_config;
    const TBibliotecaSAT *sat = nullptr;
};

TVenda VendaSimples(const std::string &valor = "10.00")
{
    TVenda v;
    v.itens = {Produto(valor)};
    return v;
}

// ---- framing ----

TEST_F(SatEmulador, RespostasDeCadaFuncaoTemOsCamposDoLeiauteEEcoamASessao)
{
    const std::string venda = VendaSimples().Xml();
    struct TCaso
    {
        const char *nome;
        std::function<const char *(int)> chamada;
        const char *codigo;
        int campos;
    };
    // The calls run in this order on one device. Three wrong codes in a row would lock it, so
    // after each wrong code here comes a call with the right one. The last column shows the
    // layouts: 5 fields for a plain answer, 6 for a refused sale or cancellation, 12 for an
    // accepted sale and 28 for the status.
    const std::vector<TCaso> casos = {
        {"ConsultarSAT", [&](int s) { return sat->ConsultarSAT(s); }, "08000", 5},
        {"Status", [&](int s) { return sat->ConsultarStatusOperacional(s, kCodigo); }, "10000", 28},
        {"Status código errado", [&](int s) { return sat->ConsultarStatusOperacional(s, "xx"); }, "10001", 5},
        {"Venda", [&](int s) { return sat->EnviarDadosVenda(s, kCodigo, venda.c_str()); }, "06000", 12},
        {"Venda código errado", [&](int s) { return sat->EnviarDadosVenda(s, "99999999", venda.c_str()); }, "06001", 6},
        {"Venda XML ruim", [&](int s) { return sat->EnviarDadosVenda(s, kCodigo, "<CFe>"); }, "06010", 6},
        {"Venda nula", [&](int s) { return sat->EnviarDadosVenda(s, kCodigo, nullptr); }, "06010", 6},
        {"Cancelar código errado", [&](int s) { return sat->CancelarUltimaVenda(s, "x", "CFe1", "<a/>"); }, "07001", 6},
        {"Cancelar chave ruim", [&](int s) { return sat->CancelarUltimaVenda(s, kCodigo, "CFe123", "<a/>"); }, "07002", 6},
        {"Teste fim a fim", [&](int s) { return sat->TesteFimAFim(s, kCodigo, venda.c_str()); }, "09000", 9},
        {"Teste fim a fim código errado", [&](int s) { return sat->TesteFimAFim(s, "x", venda.c_str()); }, "09001", 5},
        {"Rede", [&](int s) {
             return sat->ConfigurarInterfaceDeRede(s, kCodigo, "<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan></config>");
         }, "12000", 5},
        {"Rede sem tipo", [&](int s) { return sat->ConfigurarInterfaceDeRede(s, kCodigo, "<config/>"); }, "12003", 5},
        {"Assinatura fora do padrão", [&](int s) {
             // The 28 digits are right and just the signature is not, so the refusal comes from
             // the format of the signature.
             return sat->AssociarAssinatura(s, kCodigo, (kSH + kEmitente).c_str(), "curta");
         }, "13003", 5},
        {"Assinatura", [&](int s) { return sat->AssociarAssinatura(s, kCodigo, (kSH + kEmitente).c_str(), kSignAC); },
         "13000", 5},
        {"Atualizar", [&](int s) { return sat->AtualizarSoftwareSAT(s, kCodigo); }, "14000", 5},
        {"Logs", [&](int s) { return sat->ExtrairLogs(s, kCodigo); }, "15000", 6},
        {"Já ativado", [&](int s) { return sat->AtivarSAT(s, 1, kCodigo, kEmitente.c_str(), 35); }, "04003", 5},
        {"Desbloquear sem bloqueio", [&](int s) { return sat->DesbloquearSAT(s, kCodigo); }, "17003", 5},
        {"Sessão inexistente", [&](int s) { return sat->ConsultarNumeroSessao(s, kCodigo, 424242); }, "11003", 5},
        {"Certificado inválido", [&](int s) { return sat->ComunicarCertificadoICPBRASIL(s, kCodigo, "AAAA"); }, "05003", 5},
    };
    // Raised before each call, so the first session is 1001. A different number for each call
    // shows that the reply echoes this call's session and not an earlier one.
    int sessao = 1000;
    for (const TCaso &c : casos) {
        ++sessao;
        const QStringList r = Campos(c.chamada(sessao));
        EXPECT_EQ(r.value(0), QString::number(sessao)) << c.nome;
        // The reply is cut to 300 characters in the message because an accepted sale carries its
        // whole XML in base64.
        EXPECT_EQ(r.value(1), c.codigo) << c.nome << ": " << r.join('|').left(300).toStdString();
        EXPECT_EQ(r.size(), c.campos) << c.nome;
    }

    // A state folder that cannot be used is an unknown error, still framed.
    QFile arquivo(m_pasta.filePath("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // The variable now names a regular file, so no state can be kept under it. Each function must
    // still answer in its own layout, with its own code ending in 99.
    setenv("PDV_SAT_EMULADOR_PASTA", arquivo.fileName().toUtf8().constData(), 1);
    EXPECT_EQ(Campos(sat->ConsultarSAT(31)).mid(0, 2), QStringList({"31", "08099"}));
    const QStringList semPasta = Campos(sat->EnviarDadosVenda(32, kCodigo, venda.c_str()));
    EXPECT_EQ(semPasta.mid(0, 3), QStringList({"32", "06099", "0000"}));
    EXPECT_EQ(semPasta.size(), 6);
    // The checks that follow need the real state again, because stored replies and the log are
    // kept there.
    setenv("PDV_SAT_EMULADOR_PASTA", m_pasta.path().toUtf8().constData(), 1);

    // The session query answers the stored reply of an earlier call verbatim.
    const std::string anterior = sat->ConsultarSAT(777);
    EXPECT_EQ(std::string(sat->ConsultarNumeroSessao(778, kCodigo, 777)), anterior);

    // The log holds one dated line per call and never the activation code.
    const QStringList logs = Campos(sat->ExtrairLogs(5, kCodigo));
    // Field 5, the last of the six, holds the log in base64. The pattern uses the multiline option
    // because the sale may be on any line of it.
    const QString log = QString::fromUtf8(QByteArray::fromBase64(logs.value(5).toLatin1()));
    EXPECT_TRUE(log.contains(QRegularExpression("^20261215103000\\|SAT\\|info\\|EnviarDadosVenda", QRegularExpression::MultilineOption)));
    EXPECT_FALSE(log.contains(kCodigo));
}

TEST_F(SatEmulador, CodigoErradoRepetidoBloqueiaAteOPrazoPassar)
{
    EXPECT_EQ(Envia(VendaSimples(), 1, "00000001").value(1), "06001");
    EXPECT_EQ(Envia(VendaSimples(), 2, "00000002").value(1), "06001");
    // The third wrong code in a row already gets the locked answer 06009 instead of 06001.
    EXPECT_EQ(Envia(VendaSimples(), 3, "00000003").value(1), "06009");
    // Locked: the right code is refused too, by every function.
    EXPECT_EQ(Envia(VendaSimples(), 4).value(1), "06009");
    // The other functions report the lock with codes of their own: 07006 for the cancellation, and
    // for the status 10001, the same as for a wrong code.
    EXPECT_EQ(Campos(sat->CancelarUltimaVenda(5, kCodigo, "CFe1", "")).value(1), "07006");
    EXPECT_EQ(Campos(sat->ConsultarStatusOperacional(6, kCodigo)).value(1), "10001");
    // ConsultarSAT needs no code.
    EXPECT_EQ(Campos(sat->ConsultarSAT(7)).value(1), "08000");

    // The lock began at 10:30:00 and lasts 30 minutes: at 10:59:59 it still holds, at 11:00:00 the
    // right code works again.
    Config("relogio", "20261215105959");
    EXPECT_EQ(Envia(VendaSimples(), 8).value(1), "06009");
    Config("relogio", "20261215110000");
    EXPECT_EQ(Envia(VendaSimples(), 9).value(1), "06000");

    // A right code clears the count: two wrong ones then do not lock.
    EXPECT_EQ(Envia(VendaSimples(), 10, "x").value(1), "06001");
    // This success sets the count back to zero, so the two wrong codes after it make 2. Without
    // the reset, session 13 would be the third wrong one and answer 06009.
    EXPECT_EQ(Envia(VendaSimples(), 11).value(1), "06000");
    EXPECT_EQ(Envia(VendaSimples(), 12, "x").value(1), "06001");
    EXPECT_EQ(Envia(VendaSimples(), 13, "x").value(1), "06001");
    EXPECT_EQ(Envia(VendaSimples(), 14).value(1), "06000");
}

TEST_F(SatEmulador, DispositivoNovoAtivaEDepoisTrocaCodigo)
{
    // A device that is not activated refuses with codes of its own, 06002 and 10002, before the
    // activation code plays any part.
    Config("ativado", "0");
    EXPECT_EQ(Envia(VendaSimples(), 1).value(1), "06002");
    EXPECT_EQ(Campos(sat->ConsultarStatusOperacional(2, kCodigo)).value(1), "10002");
    // The code "abc" and then the state 33 are refused, and neither attempt may activate the
    // device: the third call still succeeds as a first activation.
    EXPECT_EQ(Campos(sat->AtivarSAT(3, 1, "abc", kEmitente.c_str(), 35)).value(1), "04099");
    EXPECT_EQ(Campos(sat->AtivarSAT(4, 1, "novocodigo1", kEmitente.c_str(), 33)).value(1), "04002");
    const QStringList ativa = Campos(sat->AtivarSAT(5, 1, "novocodigo1", kEmitente.c_str(), 35));
    EXPECT_EQ(ativa.value(1), "04000");
    EXPECT_EQ(ativa.size(), 6);
    // The code that worked in the other tests no longer counts, because activation set a new one.
    EXPECT_EQ(Envia(VendaSimples(), 6).value(1), "06001");
    EXPECT_EQ(Envia(VendaSimples(), 7, "novocodigo1").value(1), "06000");

    // The new code is given twice and both must agree. After this refusal the old code stays
    // valid, as the next call uses it successfully.
    EXPECT_EQ(Campos(sat->TrocarCodigoDeAtivacao(8, "novocodigo1", 1, "outro123", "outro124")).value(1), "18003");
    EXPECT_EQ(Campos(sat->TrocarCodigoDeAtivacao(9, "novocodigo1", 1, "outro123", "outro123")).value(1), "18000");
    EXPECT_EQ(Envia(VendaSimples(), 10, "novocodigo1").value(1), "06001");
    EXPECT_EQ(Envia(VendaSimples(), 11, "outro123").value(1), "06000");

    // Renewal of the certificate: a request made with the device key, and
    // only a certificate for that key is taken.
    const QStringList csr = Campos(sat->AtivarSAT(12, 3, "outro123", kEmitente.c_str(), 35));
    // Type 3 asks for a renewal: the answer has a code of its own and carries the certificate
    // request in field 5, as DER in base64.
    EXPECT_EQ(csr.value(1), "04006");
    const QByteArray der = QByteArray::fromBase64(csr.value(5).toLatin1());
    // d2i_X509_REQ moves the pointer it is given, so it gets a separate one, and `der` must
    // outlive the parsing.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(der.constData());
    X509_REQ *req = d2i_X509_REQ(nullptr, &p, der.size());
    ASSERT_NE(req, nullptr);
    // The request is checked against the public key it contains, which proves that whoever made it
    // holds the matching private key.
    EXPECT_EQ(X509_REQ_verify(req, X509_REQ_get0_pubkey(req)), 1);
    X509_REQ_free(req);
    QFile cert(m_pasta.filePath("sat-certificado.pem"));
    ASSERT_TRUE(cert.open(QIODevice::ReadOnly));
    // This certificate was made together with the key copied in SetUp, so it fits the device key
    // and is accepted.
    EXPECT_EQ(Campos(sat->ComunicarCertificadoICPBRASIL(13, "outro123", cert.readAll().constData())).value(1), "05000");
}

TEST_F(SatEmulador, BloqueiosRecusamVendaEOContribuinteSoDesfazOSeu)
{
    // Blocks the taxpayer cannot lift.
    Config("estadoOperacao", "1");
    // State 1 refuses the sale with 06007, and DesbloquearSAT answers 17004 instead of lifting the
    // block. State 3 has other codes, 06008 for the sale and 07005 for the cancellation.
    EXPECT_EQ(Envia(VendaSimples(), 1).value(1), "06007");
    EXPECT_EQ(Campos(sat->DesbloquearSAT(2, kCodigo)).value(1), "17004");
    Config("estadoOperacao", "3");
    EXPECT_EQ(Envia(VendaSimples(), 3).value(1), "06008");
    EXPECT_EQ(Campos(sat->CancelarUltimaVenda(4, kCodigo, "CFe1", "")).value(1), "07005");

    Config("estadoOperacao", "0");
    // From the free state the taxpayer sets the block himself. It shows as "2" in the last status
    // field, and this one DesbloquearSAT can lift.
    EXPECT_EQ(Campos(sat->BloquearSAT(5, kCodigo)).value(1), "16000");
    const QStringList r = Envia(VendaSimples(), 6);
    EXPECT_EQ(r.value(1), "06006");
    EXPECT_EQ(r.size(), 6);
    EXPECT_EQ(Campos(sat->ConsultarStatusOperacional(7, kCodigo)).value(27), "2");
    EXPECT_EQ(Campos(sat->DesbloquearSAT(8, kCodigo)).value(1), "17000");
    EXPECT_EQ(Envia(VendaSimples(), 9).value(1), "06000");
}

// ---- binding and content ----

TEST_F(SatEmulador, VinculacaoDoACConferida)
{
    // Each of the three sales differs from a valid one in a single part: the software house, its
    // signature or the taxpayer. They share the code 06004.
    TVenda outraSH = VendaSimples();
    outraSH.ide = "<ide><CNPJ>11111111000191</CNPJ><signAC>" + std::string(kSignAC) +
                  "</signAC><numeroCaixa>001</numeroCaixa></ide>";
    TVenda outraAssinatura = VendaSimples();
    outraAssinatura.ide = "<ide><CNPJ>" + kSH + "</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>"
                          "<numeroCaixa>001</numeroCaixa></ide>";
    TVenda outroEmitente = VendaSimples();
    outroEmitente.emitente = "<emit><CNPJ>61099008000141</CNPJ><IE>148273062508</IE><indRatISSQN>N</indRatISSQN></emit>";
    EXPECT_EQ(Envia(outraSH).value(1), "06004");
    EXPECT_EQ(Envia(outraAssinatura).value(1), "06004");
    EXPECT_EQ(Envia(outroEmitente).value(1), "06004");

    // With no binding at all the code is 06003, which tells this case from a binding that does not
    // match.
    Config("vinculado", "0");
    EXPECT_EQ(Envia(VendaSimples()).value(1), "06003");
    // Associating binds the device again, to the software house signed for.
    EXPECT_EQ(Campos(sat->AssociarAssinatura(1, kCodigo, ("11111111000191" + kEmitente).c_str(), kSignAC)).value(1),
              "13000");
    // The binding has moved: the software house refused at the start now sells, and the one
    // accepted before is refused.
    EXPECT_EQ(Envia(outraSH).value(1), "06000");
    EXPECT_EQ(Envia(VendaSimples()).value(1), "06004");
    // The second half of the 28 digits names another taxpayer than the device's, which has its own
    // code, 13004.
    EXPECT_EQ(Campos(sat->AssociarAssinatura(2, kCodigo, (kSH + "61099008000141").c_str(), kSignAC)).value(1), "13004");
}

TEST_F(SatEmulador, ConteudoForaDoLeiauteRecusadoComErroDeValidacao)
{
    struct TCaso
    {
        const char *nome;
        std::function<void(TVenda &)> muda;
        const char *cccc;
    };
    // Each case changes one thing in a valid sale, so the code in `cccc` has one cause. 1999 marks
    // documents that break the layout, such as fields the SAT itself fills in or badly formed
    // values. The other codes belong to rules checked on documents of the right shape: 9.99 paid
    // for 10.00 gives 1560, and a discount of 10.01 on an item of 10.00 gives 1461.
    const std::vector<TCaso> casos = {
        {"tpAmb é do SAT", [](TVenda &v) { v.ide.insert(v.ide.find("<CNPJ>"), "<tpAmb>2</tpAmb>"); }, "1999"},
        {"xNome do emitente é do SAT", [](TVenda &v) { v.emitente.insert(v.emitente.find("<IE>"), "<xNome>LOJA</xNome>"); }, "1999"},
        {"vProd é do SAT", [](TVenda &v) { v.itens[0] = Produto("1.00", "1.0000", "<vProd>1.00</vProd>"); }, "1999"},
        {"Id em infCFe", [](TVenda &v) { v.versao += "\" Id=\"CFe1"; }, "1999"},
        {"vDesc e vOutro juntos",
         [](TVenda &v) { v.itens[0] = Produto("1.00", "1.0000", "<vDesc>0.10</vDesc><vOutro>0.10</vOutro>"); }, "1999"},
        {"desconto e acréscimo no subtotal juntos",
         [](TVenda &v) { v.total = "<total><DescAcrEntr><vDescSubtot>1.00</vDescSubtot><vAcresSubtot>1.00</vAcresSubtot></DescAcrEntr></total>"; },
         "1999"},
        {"numeroCaixa de um dígito", [](TVenda &v) { v.ide.replace(v.ide.find(">001<"), 5, ">1<"); }, "1999"},
        {"valor com vírgula", [](TVenda &v) { v.itens[0] = Produto("1,00"); }, "1999"},
        {"valor negativo", [](TVenda &v) { v.itens[0] = Produto("-1.00"); }, "1999"},
        {"xProd com espaço no fim", [](TVenda &v) { v.itens[0].replace(v.itens[0].find("5KG<"), 4, "5KG <"); }, "1999"},
        {"sem itens", [](TVenda &v) { v.itens.clear(); }, "1999"},
        {"sem pagamento", [](TVenda &v) { v.pgto = "<pgto/>"; }, "1999"},
        {"DTD com entidade",
         [](TVenda &v) { v.dest = "<dest><xNome>&x;</xNome></dest>"; }, "1999"},
        {"versão desconhecida", [](TVenda &v) { v.versao = "0.06"; }, "1010"},
        {"CEST no leiaute 0.07", [](TVenda &v) { v.itens[0].replace(v.itens[0].find("<CFOP>"), 0, "<CEST>0300100</CEST>"); }, "1411"},
        {"itens fora de ordem", [](TVenda &v) { v.itens.push_back(Produto("1.00")); }, "1404"},
        {"ICMS do regime normal em emitente do Simples",
         [](TVenda &v) {
             // The ICMS00 group is refused because the device is registered for the Simples here.
             // The test of the published example sets `cRegTrib` to 3 before it uses the same
             // group.
             v.itens[0] = Produto("1.00", "1.0000", "",
                                  "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS></ICMS00></ICMS>"
                                  "<PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT><CST>04</CST></COFINSNT></COFINS>");
         },
         "1420"},
        {"IE diferente da cadastrada", [](TVenda &v) { v.emitente.replace(v.emitente.find("148273062508"), 12, "111111111111"); }, "1023"},
        {"PIX no leiaute 0.07", [](TVenda &v) { v.pgto = "<pgto><MP><cMP>17</cMP><vMP>10.00</vMP></MP></pgto>"; }, "1555"},
        {"pago menos que o total", [](TVenda &v) { v.pgto = "<pgto><MP><cMP>01</cMP><vMP>9.99</vMP></MP></pgto>"; }, "1560"},
        {"desconto do item maior que o produto",
         [](TVenda &v) { v.itens[0] = Produto("10.00", "1.0000", "<vDesc>10.01</vDesc>"); }, "1461"},
        {"desconto no subtotal maior que os itens",
         [](TVenda &v) { v.total = "<total><DescAcrEntr><vDescSubtot>10.01</vDescSubtot></DescAcrEntr></total>"; }, "1535"},
        {"quantidade zero", [](TVenda &v) { v.itens[0] = Produto("10.00", "0.0000"); }, "1405"},
    };
    int sessao = 0;
    for (const TCaso &c : casos) {
        TVenda v = VendaSimples();
        c.muda(v);
        std::string xml = v.Xml();
        // Two defects cannot be put into the parts of TVenda, because Xml() writes the root
        // element and the item numbers itself. They are made in the finished text.
        if (std::string(c.nome) == "DTD com entidade")
            xml = "<!DOCTYPE CFe [<!ENTITY x \"NOME ENTIDADE\">]>" + xml;
        // Turns the numbers 1, 2 into 1, 3 and so leaves a gap; 9 is the length of nItem="2" with
        // its quotes.
        if (std::string(c.nome) == "itens fora de ordem")
            xml.replace(xml.find("nItem=\"2\""), 9, "nItem=\"3\"");
        const QStringList r = Campos(sat->EnviarDadosVenda(++sessao, kCodigo, xml.c_str()));
        EXPECT_EQ(r.value(1), "06010") << c.nome << ": " << r.join('|').toStdString();
        EXPECT_EQ(r.value(2), c.cccc) << c.nome << ": " << r.value(3).toStdString();
        EXPECT_EQ(r.size(), 6) << c.nome;
    }
    // None of them consumed a number.
    EXPECT_EQ(Valor(Xml(Envia(VendaSimples())), "nCFe"), "000001");

    // The same document in layout 0.08 takes CEST and PIX.
    TVenda v = VendaSimples();
    v.versao = "0.08";
    // Replacing zero characters inserts the text before CFOP, the place where the 0.07 case above
    // has it too.
    v.itens[0].replace(v.itens[0].find("<CFOP>"), 0, "<CEST>0300100</CEST>");
    v.pgto = "<pgto><MP><cMP>17</cMP><vMP>10.00</vMP></MP></pgto>";
    EXPECT_EQ(Envia(v).value(1), "06000");

    // Over 1500 KB is refused before reading.
    const std::string grande(1500 * 1024 + 1, ' ');
    EXPECT_EQ(Campos(sat->EnviarDadosVenda(99, kCodigo, grande.c_str())).value(1), "06005");
}

// ---- completion ----

TEST_F(SatEmulador, ChaveDeAcessoComDigitoVerificadorConhecido)
{
    struct TCaso
    {
        const char *relogio, *cnpj, *serie, *numero, *cNF, *chave;
    };
    // The first is a published device key; the others fall on the two
    // remainders that give check digit 0 and on remainder 10.
    const TCaso casos[] = {
        {"20150709172317", "61099008000141", "900002631", "10", "050029", "35150761099008000141599000026310000100500297"},
        {"20261215103000", "48371529000148", "900000001", "7", "000003", "35261248371529000148599000000010000070000030"},
        {"20261215103000", "48371529000148", "900000001", "7", "000009", "35261248371529000148599000000010000070000090"},
        {"20261215103000", "48371529000148", "900000001", "7", "000008", "35261248371529000148599000000010000070000081"},
    };
    for (const TCaso &c : casos) {
        // Serial number, taxpayer and next document number are part of the device state, so each
        // case gets a folder of its own. The key pair is copied before the first call, so none has
        // to be generated.
        QTemporaryDir pasta;
        setenv("PDV_SAT_EMULADOR_PASTA", pasta.path().toUtf8().constData(), 1);
        for (const char *arq : {"sat-chave.pem", "sat-certificado.pem"})
            ASSERT_TRUE(QFile::copy(m_pasta.filePath(arq), pasta.filePath(arq)));
        QFile f(pasta.filePath("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString("relogio=%1\ncnpjContribuinte=%2\nnumeroSerie=%3\nproximoCFe=%4\ncNF=%5\n")
                    .arg(c.relogio, c.cnpj, c.serie, c.numero, c.cNF)
                    .toUtf8());
        f.close();
        TVenda v = VendaSimples();
        // The taxpayer in the sale must be the one the device is registered to, otherwise the
        // answer is 06004 and no key is made.
        v.emitente.replace(v.emitente.find(kEmitente), 14, c.cnpj);
        const QStringList r = Envia(v);
        ASSERT_EQ(r.value(1), "06000") << r.join('|').toStdString();
        EXPECT_EQ(r.value(8), QString("CFe") + c.chave);
        const std::string xml = Xml(r);
        EXPECT_NE(xml.find(std::string("Id=\"CFe") + c.chave + "\""), std::string::npos);
        // Index 43 is the last of the 44 digits, the check digit.
        EXPECT_EQ(Valor(xml, "cDV"), std::string(1, c.chave[43]));
        EXPECT_EQ(Valor(xml, "cNF"), c.cNF);
        EXPECT_EQ(Valor(xml, "dEmi") + Valor(xml, "hEmi"), c.relogio);
        EXPECT_EQ(r.value(7), c.relogio);
    }
}

TEST_F(SatEmulador, TotaisDoExemploPublicado)
{
    // 3.51 with a 0.51 discount on the subtotal, ICMS 7 %, paid 6.51.
    Config("cRegTrib", "3");
    TVenda v;
    v.itens = {Produto("3.51", "1.0000", "",
                       "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>7.00</pICMS></ICMS00></ICMS>"
                       "<PIS><PISAliq><CST>01</CST><vBC>6.51</vBC><pPIS>0.0165</pPIS></PISAliq></PIS>"
                       "<COFINS><COFINSAliq><CST>01</CST><vBC>6.51</vBC><pCOFINS>0.0760</pCOFINS></COFINSAliq></COFINS>")};
    v.total = "<total><DescAcrEntr><vDescSubtot>0.51</vDescSubtot></DescAcrEntr><vCFeLei12741>0.42</vCFeLei12741></total>";
    v.pgto = "<pgto><MP><cMP>01</cMP><vMP>6.51</vMP></MP></pgto>";
    v.dest = "<dest><CPF>11144477735</CPF></dest>";
    const QStringList r = Envia(v);
    ASSERT_EQ(r.value(1), "06000") << r.join('|').toStdString();
    EXPECT_EQ(r.size(), 12);
    EXPECT_EQ(r.value(9), "3.00");
    EXPECT_EQ(r.value(10), "11144477735");
    const std::string xml = Xml(r);
    // The item is worth 3.51 - 0.51 = 3.00, and ICMS is 7 % of that, 0.21. PIS and COFINS use the
    // base given in the sale: 6.51 x 0.0165 = 0.107 becomes 0.11, and 6.51 x 0.0760 = 0.495
    // becomes 0.49. The change is 6.51 - 3.00 = 3.51, which happens to equal the price.
    const std::map<std::string, std::string> esperado = {
        {"vProd", "3.51"}, {"vItem", "3.00"}, {"vRatDesc", "0.51"}, {"vICMS", "0.21"}, {"vPIS", "0.11"},
        {"vCOFINS", "0.49"}, {"vCFe", "3.00"}, {"vTroco", "3.51"}, {"vCFeLei12741", "0.42"}, {"cRegTrib", "3"},
        {"tpAmb", "2"}, {"nserieSAT", "900000001"}, {"nCFe", "000001"}, {"CPF", "11144477735"}};
    for (const auto &[tag, valor] : esperado)
        EXPECT_EQ(Valor(xml, tag), valor) << tag;
    // Item and total groups both carry the sums.
    EXPECT_EQ(Valores(xml, "vICMS"), (std::vector<std::string>{"0.21", "0.21"}));
    EXPECT_EQ(Valores(xml, "vProd"), (std::vector<std::string>{"3.51", "3.51"}));
    // The SAT's fields come in the device's order around the application's.
    EXPECT_LT(xml.find("<vUnCom>"), xml.find("<vProd>"));
    EXPECT_LT(xml.find("<vProd>"), xml.find("<indRegra>"));
    EXPECT_LT(xml.find("<indRegra>"), xml.find("<vItem>"));
    EXPECT_LT(xml.find("<vItem>"), xml.find("<vRatDesc>"));
    EXPECT_LT(xml.find("<cDV>"), xml.find("<tpAmb>"));
    EXPECT_LT(xml.find("<assinaturaQRCODE>"), xml.find("<numeroCaixa>"));
    EXPECT_EQ(Valor(xml, "assinaturaQRCODE"), r.value(11).toStdString());
    // 344 characters of base64 stand for 256 bytes, the signature of a 2048-bit RSA key.
    EXPECT_EQ(r.value(11).size(), 344);
    EXPECT_EQ(Valor(xml, "xNome"), "MERCADINHO BOA VISTA COMÉRCIO DE ALIMENTOS LTDA");
}

TEST_F(SatEmulador, RateioDoSubtotalSomaExatamenteOAjuste)
{
    struct TCaso
    {
        const char *nome;
        std::vector<std::string> itens;
        const char *indRat;
        const char *ajuste; // DescAcrEntr content
        const char *rateio; // tag of the shares
        std::vector<std::string> partes;
        const char *vCFe;
    };
    // Shares are cut down to whole cents and the leftover cents go to the largest remainders, the
    // earlier item winning a tie. A discount of 0.10 on three items of 1.00 is 3.33 cents each: 3
    // + 3 + 3 leaves one cent for the first. A discount of 0.02 on 0.33, 0.33 and 0.34 gives 0.66,
    // 0.66 and 0.68 cents: the third gets one, then the first. In the third case 2.97, 9.33 and
    // 0.07 get 24.01, 75.42 and 0.57 cents, so the spare cent goes to the smallest item.
    const std::vector<TCaso> casos = {
        {"três iguais, centavo que sobra ao primeiro",
         {Produto("1.00"), Produto("1.00"), Produto("1.00")}, "N", "<vDescSubtot>0.10</vDescSubtot>", "vRatDesc",
         {"0.04", "0.03", "0.03"}, "2.90"},
        {"restos diferentes vão aos maiores",
         {Produto("0.33"), Produto("0.33"), Produto("0.34")}, "N", "<vDescSubtot>0.02</vDescSubtot>", "vRatDesc",
         {"0.01", "0.00", "0.01"}, "0.98"},
        {"quantidades e arredondamento",
         {Produto("0.99", "3.0000"), Produto("1.333", "7.0000"), Produto("0.07", "1.0000")}, "N",
         "<vDescSubtot>1.00</vDescSubtot>", "vRatDesc", {"0.24", "0.75", "0.01"}, "11.37"},
        {"acréscimo em um centavo",
         {Produto("5.00"), Produto("5.00")}, "N", "<vAcresSubtot>0.01</vAcresSubtot>", "vRatAcr",
         {"0.01", "0.00"}, "10.01"},
        {"serviço fora do rateio com indRatISSQN N",
         {Produto("60.00"), Servico("40.00")}, "N", "<vDescSubtot>10.00</vDescSubtot>", "vRatDesc",
         {"10.00", "0.00"}, "90.00"},
        {"serviço no rateio com indRatISSQN S",
         {Produto("60.00"), Servico("40.00")}, "S", "<vDescSubtot>10.00</vDescSubtot>", "vRatDesc",
         {"6.00", "4.00"}, "90.00"},
        {"desconto igual ao total",
         {Produto("0.01"), Produto("0.02")}, "N", "<vDescSubtot>0.03</vDescSubtot>", "vRatDesc",
         {"0.01", "0.02"}, "0.00"},
    };
    int sessao = 0;
    for (const TCaso &c : casos) {
        TVenda v;
        v.itens = c.itens;
        // Swaps the flag that decides whether services take part: with N the product bears the
        // whole 10.00, with S the split is 6.00 and 4.00. The 14 characters replaced are the tag
        // and its one-letter value.
        v.emitente.replace(v.emitente.find("<indRatISSQN>N"), 14, std::string("<indRatISSQN>") + c.indRat);
        v.total = std::string("<total><DescAcrEntr>") + c.ajuste + "</DescAcrEntr></total>";
        const QStringList r = Envia(v, ++sessao);
        ASSERT_EQ(r.value(1), "06000") << c.nome << ": " << r.join('|').toStdString();
        const std::string xml = Xml(r);
        // Compares the shares item by item and in order, as the right sum alone would not show who
        // got the spare cent.
        EXPECT_EQ(Valores(xml, c.rateio), c.partes) << c.nome;
        EXPECT_EQ(Valor(xml, "vCFe"), c.vCFe) << c.nome;
        EXPECT_EQ(r.value(9), c.vCFe) << c.nome;
    }

    // The alternative rule puts the leftover cents on the last item.
    Config("rateioResiduo", "ultimoItem");
    TVenda v;
    v.itens = {Produto("1.00"), Produto("1.00"), Produto("1.00")};
    v.total = "<total><DescAcrEntr><vDescSubtot>0.10</vDescSubtot></DescAcrEntr></total>";
    // The same sale as the first case above: 0.03 + 0.03 leaves 0.04 for the last item.
    EXPECT_EQ(Valores(Xml(Envia(v)), "vRatDesc"), (std::vector<std::string>{"0.03", "0.03", "0.04"}));
}

TEST_F(SatEmulador, ServicoTemISSQNETotaisSeparados)
{
    TVenda v;
    v.itens = {Produto("2.50", "2.0000"), Servico("40.00")};
    const std::string xml = Xml(Envia(v));
    // Two items and then the total: 2 x 2.50 = 5.00, the service at 40.00, and 45.00 together. The
    // tax base appears twice, in the service and in its total, because the product's tax groups
    // carry none.
    EXPECT_EQ(Valores(xml, "vProd"), (std::vector<std::string>{"5.00", "40.00", "45.00"}));
    EXPECT_EQ(Valores(xml, "vBC"), (std::vector<std::string>{"40.00", "40.00"}));
    EXPECT_EQ(Valor(xml, "vISSQN"), "2.00");
    EXPECT_EQ(Valor(xml, "vISS"), "2.00");
    EXPECT_EQ(Valor(xml, "vCFe"), "45.00");
    // Truncation rule: 3 x 0.333 = 0.999 gives 0.99, rounding gives 1.00.
    TVenda t;
    t.itens = {Produto("0.333", "3.0000")};
    // Changes the rule from A to T in this item. The item is built again afterwards, so the second
    // sale is back to rounding.
    t.itens[0].replace(t.itens[0].find(">A<"), 3, ">T<");
    EXPECT_EQ(Valor(Xml(Envia(t)), "vProd"), "0.99");
    t.itens = {Produto("0.333", "3.0000")};
    EXPECT_EQ(Valor(Xml(Envia(t)), "vProd"), "1.00");
}

// ---- signature ----

TEST_F(SatEmulador, AssinaturasConferemComOCertificadoDoSAT)
{
    const QStringList r = Envia(VendaSimples("7.35"));
    ASSERT_EQ(r.value(1), "06000");
    const QString arq = m_pasta.filePath("cfe.xml");
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The decoded bytes are written unchanged, because any difference in the text would break the
    // signature.
    f.write(QByteArray::fromBase64(r.value(6).toLatin1()));
    f.close();
    const QString cert = m_pasta.filePath("sat-certificado.pem");
    // The checking program gets the certificate and the document; exit code 0 means that the
    // signature matches.
    EXPECT_EQ(QProcess::execute(PDV_SAT_VERIFICA, {cert, arq}), 0);

    // A changed value breaks the enveloped signature.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray adulterado = f.readAll().replace("<vCFe>7.35</vCFe>", "<vCFe>7.36</vCFe>");
    // Empties the file before the altered text goes in, so that nothing of the old content can
    // remain behind it.
    f.resize(0);
    f.write(adulterado);
    f.close();
    QProcess p;
    p.start(PDV_SAT_VERIFICA, {cert, arq});
    p.waitForFinished();
    // Expects 1 exactly, the program's answer for a signature that does not match, so that another
    // kind of failure is not taken for it.
    EXPECT_EQ(p.exitCode(), 1);

    // assinaturaQRCODE: RSA-SHA256 over key, date and time, total and buyer.
    QFile c(cert);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    const QByteArray pem = c.readAll();
    // The BIO reads straight from `pem` without copying, so the array must live until the
    // certificate is parsed. The BIO is freed right after that; the certificate is freed at the
    // end, as its public key is still needed.
    BIO *bio = BIO_new_mem_buf(pem.constData(), pem.size());
    X509 *x509 = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ASSERT_NE(x509, nullptr);
    // The signed text is the key without its leading "CFe", the date and time, the total and the
    // buyer's document, joined without separators. Another order or a separator would make the
    // check fail.
    const QByteArray assinado = (r.value(8).mid(3) + r.value(7) + r.value(9) + r.value(10)).toLatin1();
    const QByteArray sig = QByteArray::fromBase64(r.value(11).toLatin1());
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(x509));
    // EVP_DigestVerify returns 1 for a match, 0 for a mismatch and may return a negative value on
    // errors, so the result is compared with 1 and not just taken as true.
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(sig.constData()), sig.size(),
                               reinterpret_cast<const unsigned char *>(assinado.constData()), assinado.size()),
              1);
    EVP_MD_CTX_free(ctx);
    X509_free(x509);
}

// ---- cancellation ----

TEST_F(SatEmulador, CancelaSoOUltimoDentroDeTrintaMinutos)
{
    TVenda v = VendaSimples("12.34");
    v.dest = "<dest><CNPJ>11222333000181</CNPJ><xNome>CLIENTE</xNome></dest>";
    const QStringList venda = Envia(v, 1);
    ASSERT_EQ(venda.value(1), "06000");
    const QString chave = venda.value(8);

    // Another buyer document than the sale's is refused.
    EXPECT_EQ(Cancela(chave, 2, "<dest><CPF>11144477735</CPF></dest>").value(1), "07007");

    Config("relogio", "20261215105959"); // 29 min 59 s later
    // Accepted one second before the 30 minutes are over. The refusal just before must have left
    // the sale as it was, otherwise this call could not succeed.
    const QStringList canc = Cancela(chave, 3, "<dest><CNPJ>11222333000181</CNPJ></dest>");
    ASSERT_EQ(canc.value(1), "07000") << canc.join('|').toStdString();
    EXPECT_EQ(canc.size(), 12);
    EXPECT_EQ(canc.value(0), "3");
    EXPECT_NE(canc.value(8), chave);
    // Skipping "CFe", the six digits are the state and the year and month, which the sale and its
    // cancellation share.
    EXPECT_EQ(canc.value(8).mid(3, 6), chave.mid(3, 6));
    // The number starts at 34: 3 letters, then 2 + 4 + 14 + 2 + 9 digits for state, month,
    // taxpayer, model and serial number.
    EXPECT_EQ(canc.value(8).mid(34, 6), "000002"); // the next number after the sale's
    EXPECT_EQ(canc.value(9), "12.34");
    EXPECT_EQ(canc.value(10), "11222333000181");
    EXPECT_EQ(canc.value(7), "20261215105959");
    const std::string xml = Xml(canc);
    EXPECT_NE(xml.find("chCanc=\"" + chave.toStdString() + "\""), std::string::npos);
    // infCFe opens with the sale's date and time; ide carries the cancel's, without tpAmb.
    EXPECT_EQ(Valores(xml, "dEmi"), (std::vector<std::string>{"20261215", "20261215"}));
    EXPECT_EQ(Valores(xml, "hEmi"), (std::vector<std::string>{"103000", "105959"}));
    EXPECT_EQ(xml.find("<tpAmb>"), std::string::npos);
    EXPECT_EQ(Valor(xml, "nCFe"), "000002");
    EXPECT_EQ(Valor(xml, "vCFe"), "12.34");

    // Cancelled once: the cancel is now the last document.
    EXPECT_EQ(Cancela(chave, 4).value(1), "07007");
    EXPECT_EQ(Cancela(canc.value(8), 5).value(1), "07007");
    // The next sale goes on counting after the cancellation.
    EXPECT_EQ(Envia(VendaSimples(), 6).value(8).mid(34, 6), "000003");
}

TEST_F(SatEmulador, CancelamentoRecusadoAosTrintaMinutosOuSeNaoForOUltimo)
{
    const QString primeira = Envia(VendaSimples(), 1).value(8);
    const QString segunda = Envia(VendaSimples(), 2).value(8);
    const QStringList naoUltima = Cancela(primeira, 3);
    // The code 07007 covers several reasons; the field after it tells them apart, 1412 here for a
    // coupon that is not the last and 1413 below for one that is too old.
    EXPECT_EQ(naoUltima.value(1), "07007");
    EXPECT_EQ(naoUltima.value(2), "1412");
    EXPECT_EQ(naoUltima.size(), 6);

    // The limit itself is already too late. The test above shows that one second less is accepted.
    Config("relogio", "20261215110000"); // exactly 30 min
    const QStringList tarde = Cancela(segunda, 4);
    EXPECT_EQ(tarde.value(1), "07007");
    EXPECT_EQ(tarde.value(2), "1413");

    // The key given must be the one in the cancellation data.
    Config("relogio", "20261215102959");
    const std::string ch = segunda.toStdString();
    const QStringList divergente =
        Campos(sat->CancelarUltimaVenda(5, kCodigo, ch.c_str(), Cancelamento("CFe" + std::string(44, '1')).c_str()));
    EXPECT_EQ(divergente.value(1), "07007");
    // A key with a wrong check digit is not a coupon.
    std::string errada = ch;
    // Raises the last digit by one, with 9 going back to 0, so the key keeps its length and digits
    // and just the check digit is wrong.
    errada.back() = errada.back() == '9' ? '0' : errada.back() + 1;
    // The same wrong key is in the argument and in the document, so the answer 07002 is about the
    // key itself and not about a difference between the two.
    EXPECT_EQ(Campos(sat->CancelarUltimaVenda(6, kCodigo, errada.c_str(), Cancelamento(errada).c_str())).value(1),
              "07002");
    // Another software house cannot cancel.
    EXPECT_EQ(Campos(sat->CancelarUltimaVenda(7, kCodigo, ch.c_str(), Cancelamento(ch, "<dest/>", "11111111000191").c_str()))
                  .value(1),
              "07007");
    // The clock running backwards is no way round the window either.
    Config("relogio", "20261215102959");
    EXPECT_EQ(Cancela(segunda, 8).value(1), "07007");
}

// ---- status ----

TEST_F(SatEmulador, StatusOperacionalComCamposEDatas)
{
    Config("ultimaTransmissao", "20261203080000");
    QStringList s = Campos(sat->ConsultarStatusOperacional(55, kCodigo));
    ASSERT_EQ(s.value(1), "10000");
    ASSERT_EQ(s.size(), 28);
    // Drops the five fields that open the reply, so f[i] is field i + 5 of it, and 23 are left.
    const QStringList f = s.mid(5);
    EXPECT_EQ(f[0], "900000001");
    EXPECT_TRUE(QStringList({"DHCP", "PPPoE", "IPFIX"}).contains(f[1]));
    EXPECT_TRUE(f[2].contains(QRegularExpression("^\\d{3}\\.\\d{3}\\.\\d{3}\\.\\d{3}$")));
    EXPECT_TRUE(f[3].contains(QRegularExpression("^([0-9a-f]{2}:){5}[0-9a-f]{2}$")));
    EXPECT_EQ(f[12], "20261215103000");
    // Before the first sale the last key is given as 44 zeros and not left empty.
    EXPECT_EQ(f[15], QString(44, '0'));
    const auto data = [](const QString &t) { return QDateTime::fromString(t, "yyyyMMddHHmmss"); };
    // The clock stands at day 15 and the last transmission was set to day 3 of the same month,
    // which makes 12 days. Julian day numbers keep the subtraction right across months too.
    EXPECT_EQ(data(f[12]).date().toJulianDay() - data(f[18]).date().toJulianDay(), 12);
    for (int i : {12, 18, 19})
        EXPECT_TRUE(data(f[i]).isValid()) << i;
    for (int i : {20, 21})
        EXPECT_TRUE(QDate::fromString(f[i], "yyyyMMdd").isValid()) << i << f[i].toStdString();
    // Written as year, month and day with fixed widths, so comparing the texts compares the dates.
    EXPECT_LT(f[20], f[21]);
    // Field 27 of the full reply, the same one that shows "2" in the test of the taxpayer's block.
    EXPECT_EQ(f[22], "0");

    // A sale moves the last key, the work-memory list and the transmission.
    Config("relogio", "20261215113000");
    // The key without "CFe", as the status lists it. A second sale follows, so the first and the
    // last key of the list differ.
    const QString chave = Envia(VendaSimples()).value(8).mid(3);
    Envia(VendaSimples());
    s = Campos(sat->ConsultarStatusOperacional(56, kCodigo)).mid(5);
    // The list runs from the first sale to the second, and the last key in s[15] is the second
    // one. The transmission time now follows the clock of the sales instead of the value set at
    // the start.
    EXPECT_EQ(s[16], chave);
    EXPECT_NE(s[17], chave);
    EXPECT_EQ(s[15], s[17]);
    EXPECT_EQ(s[18], "20261215113000");
    EXPECT_NE(s[11], "0 Kbytes");

    // Network set-up shows in the status.
    EXPECT_EQ(Campos(sat->ConfigurarInterfaceDeRede(57, kCodigo,
                                                    "<config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan>"
                                                    "<lanIP>010.000.000.005</lanIP><lanMask>255.000.000.000</lanMask>"
                                                    "<lanGW>010.000.000.001</lanGW></config>"))
                  .value(1),
              "12000");
    // The address given in the network set-up comes back as it was sent, padded to three digits
    // per part.
    s = Campos(sat->ConsultarStatusOperacional(58, kCodigo)).mid(5);
    EXPECT_EQ(s[1], "IPFIX");
    EXPECT_EQ(s[2], "010.000.000.005");
}

// ---- robustness ----

TEST_F(SatEmulador, DocumentosMutadosNuncaDerrubamODispositivo)
{
    // A smaller key keeps the rare valid documents cheap to sign, and the
    // development kit's short signAC keeps every document small.
    QDir(m_pasta.path()).remove("sat-chave.pem");
    // Both files have to go, so that the next device call makes a new pair with the key size set
    // below.
    QDir(m_pasta.path()).remove("sat-certificado.pem");
    Config("tamanhoChave", "1024");
    const std::string signKit = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
    // The device compares the signature in a sale with its own, so the short one goes into the
    // settings as well as into the document.
    Config("signAC", signKit);

    TVenda base;
    base.ide = "<ide><CNPJ>" + kSH + "</CNPJ><signAC>" + signKit + "</signAC><numeroCaixa>001</numeroCaixa></ide>";
    // The document is made rich on purpose: a service and a product, surcharge and subtotal
    // discount, less usual tax groups, two payments and extra text. Small changes to it can thus
    // reach many rules. It totals 10.00 + 1.00 + 0.05 - 0.33 = 10.72, and the 15.00 paid covers
    // that.
    base.itens = {Servico("10.00"),
                  Produto("0.333", "3.0000", "<vOutro>0.05</vOutro>",
                          "<ICMS><ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>7.00</pICMS></ICMSSN900></ICMS>"
                          "<PIS><PISOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.5000</vAliqProd></PISOutr></PIS>"
                          "<PISST><vBC>1.00</vBC><pPIS>0.0165</pPIS></PISST>"
                          "<COFINS><COFINSQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd></COFINSQtde></COFINS>")};
    base.emitente.replace(base.emitente.find("<indRatISSQN>N"), 14, "<indRatISSQN>S");
    base.dest = "<dest><CPF>11144477735</CPF></dest>";
    base.total = "<total><DescAcrEntr><vDescSubtot>0.33</vDescSubtot></DescAcrEntr><vCFeLei12741>1.00</vCFeLei12741></total>";
    base.pgto = "<pgto><MP><cMP>03</cMP><vMP>10.00</vMP><cAdmC>999</cAdmC></MP><MP><cMP>01</cMP><vMP>5.00</vMP></MP></pgto>";
    base.extra = "<infAdic><infCpl>Venda 1</infCpl></infAdic>";
    const std::string valido = base.Xml();
    ASSERT_EQ(Campos(sat->EnviarDadosVenda(1, kCodigo, valido.c_str())).value(1), "06000");

    // Tokens that change the structure or the limits of a document: markup, character references,
    // bytes that are not valid UTF-8, very large amounts and misplaced fields. The zero byte needs
    // the constructor with a length, because a literal would end at it and give an empty text.
    const std::vector<std::string> pedacos = {
        "<", ">", "</", "&", "&amp;", "&#0;", "&#xFFFF;", "\"", "'", "<![CDATA[", "]]>", "<!--", "-->", "<?x?>",
        "<vDesc>1.00</vDesc>", "<vOutro>9999999999999.99</vOutro>", "<det nItem=\"1\">", "</det>", "<MP>", "</MP>",
        "99999999999.9999", "0.0001", "-", ".", "..", "\xc3", "\xff\xfe", std::string(1, '\0'), " ", "\n",
        "<tpAmb>1</tpAmb>", "nItem=\"501\"", "versaoDadosEnt=\"0.08\"", "<ISSQN>", "<ICMS>", "<!DOCTYPE a>",
        "<vDescSubtot>9999999999999.99</vDescSubtot>", "<vAcresSubtot>0.01</vAcresSubtot>", "xmlns=\"urn:x\"",
    };
    // The fixed seed repeats the same documents on each run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 gerador(20261215);
    // Gives a number from 0 to n - 1. n must not be 0, as n - 1 would wrap round to the largest
    // size_t.
    auto sorteio = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(gerador); };
    std::map<std::string, int> codigos;
    const int total = 100000;
    for (int i = 0; i < total; ++i) {
        std::string doc = valido;
        const size_t mutacoes = 1 + sorteio(4);
        // Stops early when a change has emptied the document, because sorteio needs a size above
        // 0.
        for (size_t m = 0; m < mutacoes && !doc.empty(); ++m) {
            const size_t pos = sorteio(doc.size());
            switch (sorteio(6)) {
            case 0: // flip a byte
                doc[pos] = static_cast<char>(doc[pos] ^ (1 << sorteio(8)));
                break;
            case 1: // drop a stretch
                // The length may run past the end of the text; erase then stops at the end.
                doc.erase(pos, 1 + sorteio(40));
                break;
            case 2: // repeat a stretch
                // substr makes a copy first, so the text can be inserted into the string it came
                // from.
                doc.insert(pos, doc.substr(sorteio(doc.size()), 1 + sorteio(80)));
                break;
            case 3: // insert a token
                doc.insert(pos, pedacos[sorteio(pedacos.size())]);
                break;
            case 4: { // another number in place of a digit run
                // Looks for the first digit at or after `pos` and does nothing when there is none.
                // The dot counts as part of the number on the way to its end, so 10.00 is replaced
                // whole, with ".00" added again in about half of the cases.
                const size_t d = doc.find_first_of("0123456789", pos);
                if (d != std::string::npos) {
                    const size_t fim = doc.find_first_not_of("0123456789.", d);
                    doc.replace(d, fim - d, std::to_string(gerador() % 100000000) + (sorteio(2) ? ".00" : ""));
                }
                break;
            }
            default: // cut short
                // Keeps the first `pos` characters. A position of 0 leaves nothing and so ends the
                // loop above.
                doc.resize(pos);
                break;
            }
        }
        // Embedded zero bytes end the C string where the device stops reading.
        const QStringList r = Campos(sat->EnviarDadosVenda(i % 1000000, kCodigo, doc.c_str()));
        // Stops at the first wrong reply and prints the document that caused it.
        ASSERT_EQ(r.value(0), QString::number(i % 1000000)) << doc;
        const QString codigo = r.value(1);
        // A changed document is accepted, refused for its content, or refused because the change
        // hit the binding data, which gives 06004. Any other code means that the change reached
        // something it should not, such as the lock or the device state.
        ASSERT_TRUE(codigo == "06000" || codigo == "06010" || codigo == "06004") << codigo.toStdString() << "\n" << doc;
        ASSERT_EQ(r.size(), codigo == "06000" ? 12 : 6);
        ++codigos[codigo.toStdString()];
    }
    // Mostly refusals, but the mutator does reach the completion path.
    EXPECT_GT(codigos["06010"], total / 2);
    EXPECT_GT(codigos["06000"], 0);
    // And the device still works normally.
    EXPECT_EQ(Campos(sat->EnviarDadosVenda(2, kCodigo, valido.c_str())).value(1), "06000");
}

} // namespace
