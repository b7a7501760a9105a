// The postal-code lookup against an HTTPS peer on loopback: what it asks, how
// it reads the answer, and every way it fails without holding the caller.
#include "ErroDe.h"
#include "ServidorCEPTeste.h"
#include "core/net/ConsultaCEP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using TModo = TServidorCEPTeste::TModo;

// The server's own certificate file has to be set as the authority, because without it the lookup
// refuses the connection. The time limit is in seconds.
void Configura(TConsultaCEP &consulta, const TServidorCEPTeste &servidor, int tempo = 10)
{
    consulta.Url = servidor.Url();
    consulta.ArquivoCA = servidor.ArquivoCA();
    consulta.TempoLimiteSegundos = tempo;
}

// The reason a lookup of `cep` fails with, or "" when it does not fail.
QString Falha(TConsultaCEP &consulta, const QString &cep)
{
    return ErroDe([&] { consulta.Consulta(cep); });
}

} // namespace

TEST(ConsultaCEP, EnderecosDoCepSoComOsDigitosNoEndereco)
{
    TServidorCEPTeste servidor;
    TConsultaCEP consulta;
    Configura(consulta, servidor);

    // Blanks and the hyphen are removed before the request: this input is asked for as 01001000,
    // as the request list at the end confirms.
    const QList<TEnderecoCEP> se = consulta.Consulta(QStringLiteral(" 01001-000 "));
    ASSERT_EQ(se.size(), 1);
    EXPECT_EQ(se[0].CEP, QStringLiteral("01001-000"));
    EXPECT_EQ(se[0].Logradouro, QStringLiteral("Praça da Sé"));
    EXPECT_EQ(se[0].Complemento, QStringLiteral("lado ímpar"));
    EXPECT_EQ(se[0].Bairro, QStringLiteral("Sé"));
    EXPECT_EQ(se[0].Cidade, QStringLiteral("São Paulo"));
    EXPECT_EQ(se[0].UF, QStringLiteral("SP"));

    // A list keeps the service's order.
    const QList<TEnderecoCEP> campinas = consulta.Consulta(QStringLiteral("13083.970"));
    ASSERT_EQ(campinas.size(), 2);
    EXPECT_EQ(campinas[0].Logradouro, QStringLiteral("Rua Sérgio Buarque de Holanda"));
    EXPECT_EQ(campinas[1].Logradouro, QStringLiteral("Avenida Albert Einstein"));

    // Unknown to the service: no address, no error.
    EXPECT_TRUE(consulta.Consulta(QStringLiteral("99999-999")).isEmpty());

    // Anything but eight digits is never sent.
    for (const char *cep : {"0100-000", "010010001", "", "01001-00a", "../../x/json"})
        EXPECT_NE(Falha(consulta, QString::fromUtf8(cep)), QString()) << cep;
    // Three requests for eight lookups: the five malformed codes failed locally. The last of them
    // also shows that path characters never get into the address.
    EXPECT_EQ(servidor.Pedidos(),
              (QStringList{"/ws/01001000/json/", "/ws/13083970/json/", "/ws/99999999/json/"}));
}

TEST(ConsultaCEP, ServicoQueNaoConheceNenhumCep)
{
    // In this mode the service knows no code at all. The result is still an empty list and not a
    // failure, so callers must check for emptiness.
    TServidorCEPTeste servidor(TModo::Erro);
    TConsultaCEP consulta;
    Configura(consulta, servidor);
    EXPECT_TRUE(consulta.Consulta(QStringLiteral("01001000")).isEmpty());
}

TEST(ConsultaCEP, FalhasTrazemOMotivo)
{
    struct TCaso
    {
        TModo modo;
        const char *motivo;
    };
    // The first text is complete and the second only a beginning, so the comparison is by prefix.
    // The lookup in the streamed part is repeated only when the check fails, because GoogleTest
    // evaluates it only then.
    for (const TCaso &c :
         {TCaso{TModo::Http500, "O serviço de CEP respondeu com o erro HTTP 500."},
          TCaso{TModo::Malformado, "A resposta do serviço de CEP não é um JSON válido"}}) {
        TServidorCEPTeste servidor(c.modo);
        TConsultaCEP consulta;
        Configura(consulta, servidor);
        EXPECT_TRUE(
            Falha(consulta, QStringLiteral("01001-000")).startsWith(QString::fromUtf8(c.motivo)))
            << Falha(consulta, QStringLiteral("01001-000")).toStdString();
    }
}

TEST(ConsultaCEP, ServicoLentoParaNoTempoLimite)
{
    // The peer stays silent for 30 s while the lookup may wait 1 s, so the answer can't arrive in
    // time.
    TServidorCEPTeste servidor(TModo::Lento, 30);
    TConsultaCEP consulta;
    Configura(consulta, servidor, 1);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(Falha(consulta, QStringLiteral("01001-000")),
              QStringLiteral("O serviço de CEP não respondeu no tempo limite de 1 s."));
    // Far from the 30 s the peer stays silent.
    EXPECT_LT(relogio.elapsed(), 15000);
    // The request did reach the peer, and the timeout did not lead to a second try.
    EXPECT_EQ(servidor.Pedidos().size(), 1);
}

TEST(ConsultaCEP, ServicoForaDoArOuNaoConfiavel)
{
    // A port nobody listens on.
    TConsultaCEP fora;
    fora.Url = UrlCEPSemServidor();
    fora.TempoLimiteSegundos = 10;
    EXPECT_TRUE(Falha(fora, QStringLiteral("01001000"))
                    .startsWith(QStringLiteral("Não foi possível consultar o CEP em 127.0.0.1: ")))
        << Falha(fora, QStringLiteral("01001000")).toStdString();

    // The peer's self-signed certificate, not trusted: nothing is asked.
    TServidorCEPTeste servidor;
    TConsultaCEP consulta;
    Configura(consulta, servidor);
    // Without this file only the system's authorities count, and the handshake fails before a
    // request is sent.
    consulta.ArquivoCA.clear();
    EXPECT_TRUE(Falha(consulta, QStringLiteral("01001000"))
                    .startsWith(QStringLiteral("O certificado do serviço de CEP não é confiável")))
        << Falha(consulta, QStringLiteral("01001000")).toStdString();
    // Plain http is not used, and a CA file that cannot be read is said so.
    TConsultaCEP http;
    // Host and port stay those of the running peer, so only the scheme can be the reason for the
    // refusal.
    http.Url = servidor.Url().replace(QStringLiteral("https:"), QStringLiteral("http:"));
    EXPECT_TRUE(Falha(http, QStringLiteral("01001000"))
                    .startsWith(QStringLiteral("O endereço do serviço de CEP deve ser https")));
    // The suffix turns the path into one that doesn't exist. The lookup must report this and not
    // fall back to the system's certificates.
    consulta.ArquivoCA = servidor.ArquivoCA() + QStringLiteral(".nao-existe");
    EXPECT_TRUE(Falha(consulta, QStringLiteral("01001000"))
                    .startsWith(QStringLiteral("O arquivo de certificados do serviço de CEP")));
    // Covers the three failed lookups aimed at this peer: untrusted certificate, plain http and
    // unreadable authority file.
    EXPECT_TRUE(servidor.Pedidos().isEmpty());
}

TEST(ConsultaCEP, AvisaDepoisDeVoltarECancelarCalaOsSinais)
{
    TServidorCEPTeste servidor;
    TConsultaCEP consulta;
    Configura(consulta, servidor);
    QList<QList<TEnderecoCEP>> concluidas;
    QStringList falhas;
    QObject::connect(&consulta, &TConsultaCEP::Concluida,
                     [&](const QList<TEnderecoCEP> &l) { concluidas << l; });
    QObject::connect(&consulta, &TConsultaCEP::Falhou, [&](const QString &m) { falhas << m; });

    // The code is too short and must fail, but the signal waits for the event loop, so a caller
    // can finish its own work after the call returns.
    consulta.Consultar(QStringLiteral("123"));
    EXPECT_TRUE(falhas.isEmpty());                  // not before Consultar returns
    // A new lookup replaces the pending one along with its unsent failure, which is why falhas is
    // still empty after the loop below.
    consulta.Consultar(QStringLiteral("01001000")); // the bad one is abandoned
    EXPECT_TRUE(consulta.Consultando());
    QElapsedTimer relogio;
    relogio.start();
    // The signals arrive only while events are processed. The loop ends at the first of them or
    // after 10 s, so a lost signal fails the test and doesn't hang it.
    while (concluidas.isEmpty() && falhas.isEmpty() && relogio.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(concluidas.size(), 1);
    EXPECT_TRUE(falhas.isEmpty());
    // value(0) returns a default address for an empty list, so a wrong answer fails the comparison
    // and doesn't read out of range.
    EXPECT_EQ(concluidas[0].value(0).Bairro, QStringLiteral("Sé"));
    EXPECT_FALSE(consulta.Consultando());

    consulta.Consultar(QStringLiteral("13083970"));
    consulta.Cancelar();
    relogio.restart();
    // Keeps processing events for half a second after the cancel, to give a signal that was
    // wrongly left over the chance to show up.
    while (relogio.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(concluidas.size(), 1);
    EXPECT_TRUE(falhas.isEmpty());
}

TEST(ConsultaCEP, RespostasQueNaoSaoEnderecos)
{
    // An error flag, even written as text, and an empty array both mean that the code is unknown
    // and give an empty list.
    EXPECT_TRUE(TConsultaCEP::LeResposta(R"({"erro": "true"})").isEmpty());
    EXPECT_TRUE(TConsultaCEP::LeResposta("[]").isEmpty());
    // These are not answers about a code: an object with neither address nor error flag, an array
    // item that is no object, HTML and an empty body. They must throw, or a broken service would
    // look like an unknown code.
    for (const char *json : {"{}", "[1]", R"({"mensagem": "limite"})", "<html></html>", ""})
        EXPECT_THROW(TConsultaCEP::LeResposta(json), EErro) << json;
}
