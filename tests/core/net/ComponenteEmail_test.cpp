/*
 * Tests TComponenteEmail by sending mail to an SMTP server on loopback and comparing the steps it
 * signals, the server's log and the message as parsed on arrival. The fixture writes two
 * attachments and records the Etapa signals; Prepara then loads a sample server and message, which
 * a test changes through a callback before sending. The same component is reused across the cases
 * of a table, so its state and the recorded steps must be reset before each send. Background sends
 * also need the owner's event loop to run, since their signals are delivered there. The last test
 * needs no SMTP server and checks how stored settings become a server and a message.
 */
#include "BancoTeste.h"
#include "ErroDe.h"
#include "FixturesSAT.h" // readable QString values in failures
#include "ServidorSMTPTeste.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "core/net/ComponenteEmail.h"
#include "devices/base/Erro.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QString kAssunto = QStringLiteral("CUPOM FISCAL SAT - Padaria São João");
// A line that starts with a dot (the end of DATA, unless escaped), one longer
// than a mail line may be, and text in and out of ASCII.
const QString kCorpo =
    QStringLiteral("Olá, Conceição!\n\nSegue o cupom fiscal da sua compra.\n.\n.ponto no começo\n")
    + QStringLiteral("Pão francês, café e açúcar. ").repeated(6)
    + QStringLiteral("\nObrigado pela preferência — volte sempre.\n");
const QString kNomeXml = QStringLiteral("CFe35230112345678000190590000123450001234567890.xml");
const QString kNomePdf = QStringLiteral("Cupom São João.pdf");

// Line ends are mixed on purpose, CRLF beside a lone LF, and the text is not plain ASCII. A
// transfer that normalised either would change the bytes.
QByteArray Xml()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<CFe><infCFe>"
                          "<xProd>PÃO FRANCÊS</xProd>\n<vCFe>12.50</vCFe></infCFe></CFe>\r\n")
        .toUtf8();
}

// Every byte value, CR/LF and a lone dot included.
QByteArray Pdf()
{
    // 7 and 256 share no factor, so 256 successive values of i give all 256 byte values, starting
    // 3, 10, 17. The 4096 rounds go through that cycle 16 times, and with the 13 bytes of the
    // header the result has 4109.
    QByteArray dados("%PDF-1.4\r\n.\r\n");
    for (int i = 0; i < 4096; ++i)
        dados.append(char((i * 7 + 3) % 256));
    return dados;
}

QString Etapas(const QList<TEtapaEmail> &etapas)
{
    // Indexed by the numeric value of TEtapaEmail, so the names must stay in the order of the
    // enumeration and cover all of its values. A value past the end would read outside the array.
    static const char *const nomes[] = {"Inicio",        "Cabecalho", "Login",  "InicioEnvios",
                                        "Destinatarios", "Dados",     "Logout", "Concluido"};
    QStringList texto;
    for (TEtapaEmail e : etapas)
        texto << QString::fromLatin1(nomes[int(e)]);
    return texto.join(u' ');
}

// The full sequence for a send with login. Comparing it as one string checks order, absence and
// repetition at once.
const char *const kTodasAsEtapas =
    "Inicio Cabecalho Login InicioEnvios Destinatarios Dados Logout Concluido";

QStringList Enderecos(const QJsonValue &lista)
{
    // A value that is not an array converts to an empty one, so a missing header gives an empty
    // list and a plain comparison failure, not a crash. Display names are dropped.
    QStringList enderecos;
    for (const QJsonValue &v : lista.toArray())
        enderecos << v.toObject().value(u"endereco").toString();
    return enderecos;
}

QString Texto(const QJsonObject &o, QStringView campo)
{
    // A missing or non-text field gives an empty string, so a wrong field name shows up as a
    // mismatch.
    return o.value(campo).toString();
}

class ComponenteEmailTest : public ::testing::Test
{
protected:
    ComponenteEmailTest()
    {
        xml = Grava(kNomeXml, Xml());
        pdf = Grava(kNomePdf, Pdf());
        // No context object is given, so the lambda runs in whatever thread emits. The list has no
        // lock and relies on Etapa being emitted in the owner's thread, which the background test
        // verifies.
        QObject::connect(&componente, &TComponenteEmail::Etapa,
                         [this](TEtapaEmail e) { etapas << e; });
    }

    QString Grava(const QString &nome, const QByteArray &dados)
    {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        // Throws because GoogleTest's ASSERT macros need a function returning void and can't be
        // used from a constructor. The size comparison also catches a short write.
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
            throw std::runtime_error("não foi possível gravar o anexo de teste");
        return caminho;
    }

    using TAjuste = std::function<void(TServidorEmail &, TMensagemEmail &)>;

    // The component cleared and set for `servidor` and the sample message,
    // then changed by `ajusta`; no step recorded yet.
    void Prepara(const TServidorSMTPTeste &servidor, const TAjuste &ajusta = {})
    {
        // Clearing comes first, or it would wipe the values assigned next. The callback runs after
        // both are filled in, so it can override any of them, and the steps are emptied last.
        componente.Limpar();
        componente.Servidor = servidor.Servidor();
        componente.Mensagem = Mensagem();
        if (ajusta)
            ajusta(componente.Servidor, componente.Mensagem);
        etapas.clear();
    }

    TMensagemEmail Mensagem() const
    {
        TMensagemEmail m;
        m.Remetente = QStringLiteral("cupom@padaria.com.br");
        m.NomeRemetente = QStringLiteral("Padaria São João");
        m.ResponderPara = QStringLiteral("contato@padaria.com.br");
        // The blanks around the second address are deliberate: the server's log and the received
        // header are both expected to show it trimmed.
        m.Destinatarios = {QStringLiteral("cliente@exemplo.com.br"),
                           QStringLiteral(" outro@exemplo.com.br ")};
        m.Copias = {QStringLiteral("contador@escritorio.com.br")};
        m.Assunto = kAssunto;
        m.Corpo = kCorpo;
        // Only paths are stored here. Tests replace or add paths to provoke a file that can't be
        // read.
        m.Anexos = {xml, pdf};
        return m;
    }

    // The message as it reached the server, read by Python's email package.
    void ConfereRecebida(const TServidorSMTPTeste &servidor, bool html)
    {
        const QStringList recebidas = servidor.Mensagens();
        // Guards first() below. A failed ASSERT leaves this helper but not the test that called
        // it.
        ASSERT_EQ(recebidas.size(), 1);
        const QJsonObject lida = TServidorSMTPTeste::LeMensagem(recebidas.first());
        EXPECT_EQ(lida.value(u"defeitos").toArray().size(), 0)
            << QJsonDocument(lida.value(u"defeitos").toArray()).toJson().toStdString();
        EXPECT_TRUE(lida.value(u"so_ascii").toBool()); // every header and part encoded
        EXPECT_EQ(Texto(lida, u"assunto"), kAssunto);
        const QJsonObject de = lida.value(u"de").toArray().at(0).toObject();
        EXPECT_EQ(Texto(de, u"nome"), QStringLiteral("Padaria São João"));
        EXPECT_EQ(Texto(de, u"endereco"), QStringLiteral("cupom@padaria.com.br"));
        EXPECT_EQ(Enderecos(lida.value(u"responder")),
                  QStringList{QStringLiteral("contato@padaria.com.br")});
        EXPECT_EQ(Enderecos(lida.value(u"para")),
                  (QStringList{QStringLiteral("cliente@exemplo.com.br"),
                               QStringLiteral("outro@exemplo.com.br")}));
        EXPECT_EQ(Enderecos(lida.value(u"copias")),
                  QStringList{QStringLiteral("contador@escritorio.com.br")});
        EXPECT_TRUE(lida.value(u"data").toBool());
        // The domain of the message identifier has to be that of the sender's address.
        EXPECT_TRUE(Texto(lida, u"id").endsWith(QStringLiteral("@padaria.com.br>")));

        EXPECT_EQ(Texto(lida, u"tipo_corpo"), QLatin1String(html ? "text/html" : "text/plain"));
        EXPECT_EQ(Texto(lida, u"charset"), QStringLiteral("utf-8"));
        QString corpo = Texto(lida, u"corpo");
        // Mail lines end in CRLF while kCorpo uses a bare LF, so the line ends are levelled before
        // comparing. Everything else, the lines starting with a dot included, must match exactly.
        corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(corpo, kCorpo);

        const QJsonArray anexos = lida.value(u"anexos").toArray();
        ASSERT_EQ(anexos.size(), 2);
        // The order counts: attachments are compared by position, in the order in which Mensagem()
        // lists them.
        const struct
        {
            QString nome;
            QString tipo;
            QByteArray dados;
        } esperados[] = {{kNomeXml, QStringLiteral("application/xml"), Xml()},
                         {kNomePdf, QStringLiteral("application/pdf"), Pdf()}};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject anexo = anexos.at(i).toObject();
            EXPECT_EQ(Texto(anexo, u"nome"), esperados[i].nome);
            EXPECT_EQ(Texto(anexo, u"tipo"), esperados[i].tipo);
            EXPECT_EQ(Texto(anexo, u"codificacao"), QStringLiteral("base64"));
            // Compared with == inside EXPECT_TRUE so that a failure prints the file name and not
            // thousands of raw bytes.
            EXPECT_TRUE(QByteArray::fromBase64(Texto(anexo, u"dados").toLatin1())
                        == esperados[i].dados)
                << esperados[i].nome.toStdString();
        }
    }

    QTemporaryDir pasta;
    QString xml;
    QString pdf;
    TComponenteEmail componente;
    QList<TEtapaEmail> etapas;
};

} // namespace

TEST_F(ComponenteEmailTest, MensagemComAnexosChegaInteiraEmCadaModoDeSeguranca)
{
    struct Caso
    {
        const char *nome;
        TOpcoesSMTPTeste::TModo modo;
        bool login;
        TSegurancaEmail seguranca;
        bool html;
        const char *etapas;
    };
    // Each row pairs what the server offers with what the client is told to use. The third row
    // shows that SSLTLS is not TLS from the first byte on its own: away from port 465 it upgrades
    // a plain connection. Without login, the Login step is left out of the expected sequence.
    const Caso casos[] = {
        {"STARTTLS com login", TOpcoesSMTPTeste::STARTTLS, true, TSegurancaEmail::TLS, false,
         kTodasAsEtapas},
        {"TLS desde o início com login", TOpcoesSMTPTeste::TLS, true, TSegurancaEmail::SSL, false,
         kTodasAsEtapas},
        {"SSL/TLS fora da porta 465 usa STARTTLS", TOpcoesSMTPTeste::STARTTLS, true,
         TSegurancaEmail::SSLTLS, true, kTodasAsEtapas},
        {"sem segurança nem login", TOpcoesSMTPTeste::Simples, false, TSegurancaEmail::Nenhuma,
         true, "Inicio Cabecalho InicioEnvios Destinatarios Dados Logout Concluido"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new server per case, so the counts and positions in its log start from zero.
        TServidorSMTPTeste servidor({caso.modo, caso.login});
        Prepara(servidor, [&](TServidorEmail &s, TMensagemEmail &m) {
            s.Seguranca = caso.seguranca;
            m.HTML = caso.html;
        });

        componente.Enviar();

        EXPECT_EQ(Etapas(etapas).toStdString(), caso.etapas);
        const QStringList registro = servidor.Registro();
        EXPECT_EQ(registro.count(QStringLiteral("CONEXAO")), 1);
        const QStringList logins = registro.filter(QStringLiteral("AUTH "));
        if (caso.login) {
            ASSERT_EQ(logins.size(), 1);
            // Only the end of the entry is checked, which leaves the choice of login mechanism to
            // the client.
            EXPECT_TRUE(logins.first().endsWith(QStringLiteral(" loja@padaria.com.br aceito")));
        } else {
            EXPECT_TRUE(logins.isEmpty());
        }
        if (caso.modo == TOpcoesSMTPTeste::STARTTLS) {
            // CONEXAO is entry 0, so index 1 means that nothing was logged between the connection
            // and the upgrade.
            EXPECT_EQ(registro.indexOf(QStringLiteral("STARTTLS")), 1); // right after connecting
        }
        EXPECT_EQ(registro.filter(QStringLiteral("MAIL ")),
                  QStringList{QStringLiteral("MAIL cupom@padaria.com.br")});
        // Copies get their own RCPT after the main recipients. Three addresses in the message
        // therefore mean three commands, in this order and without the stray blanks.
        EXPECT_EQ(registro.filter(QStringLiteral("RCPT ")),
                  (QStringList{QStringLiteral("RCPT cliente@exemplo.com.br"),
                               QStringLiteral("RCPT outro@exemplo.com.br"),
                               QStringLiteral("RCPT contador@escritorio.com.br")}));
        ConfereRecebida(servidor, caso.html);
    }
}

TEST_F(ComponenteEmailTest, LoginRecusadoDizOMotivoSemAsCredenciaisENaoTentaDeNovo)
{
    TServidorSMTPTeste servidor({TOpcoesSMTPTeste::STARTTLS, true});
    Prepara(servidor, [](TServidorEmail &s, TMensagemEmail &) {
        s.Senha = QStringLiteral("senha-errada-123");
        // Three attempts are allowed so that the single connection checked below means something:
        // a refused login is final and must not be repeated, unlike a silent server.
        s.Tentativas = 3;
    });

    const QString erro = ErroDe([&] { componente.Enviar(); });

    EXPECT_TRUE(erro.startsWith(QStringLiteral("O servidor recusou o usuário ou a senha.")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("535"))) << erro.toStdString();
    const QByteArray usuario = servidor.Usuario().toUtf8();
    // Looks for the credentials in the forms in which SMTP login carries them: plain, each in
    // base64 on its own, and joined with NUL bytes in base64 as in AUTH PLAIN. A server reply that
    // echoed one of them must not reach the message.
    for (const QByteArray &segredo :
         {QByteArray("senha-errada-123"), QByteArray("senha-errada-123").toBase64(),
          QByteArray('\0' + usuario + '\0' + "senha-errada-123").toBase64(), usuario,
          usuario.toBase64()})
        EXPECT_FALSE(erro.toUtf8().contains(segredo)) << erro.toStdString();
    EXPECT_TRUE(servidor.Mensagens().isEmpty());
    const QStringList registro = servidor.Registro();
    EXPECT_EQ(registro.count(QStringLiteral("CONEXAO")), 1);
    EXPECT_EQ(registro.filter(QStringLiteral(" recusado")).size(), 1);
    // The sequence has to break off at the login, before any message is started.
    EXPECT_FALSE(etapas.contains(TEtapaEmail::InicioEnvios));
    EXPECT_FALSE(etapas.contains(TEtapaEmail::Concluido));
}

TEST_F(ComponenteEmailTest, ServidorQueNaoAtendeOuNaoFalaFalhaDentroDoPrazo)
{
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
    const int portaFechada = livre.serverPort();
    livre.close();

    struct Caso
    {
        const char *nome;
        bool lento;
        int tentativas;
        QString esperado;
    };
    const Caso casos[] = {
        {"porta fechada", false, 1,
         QStringLiteral("Não foi possível conectar ao servidor de e-mail 127.0.0.1:%1.")
             .arg(portaFechada)},
        // Accepts, then says nothing: each of the two attempts waits out the limit.
        {"servidor calado", true, 2, QStringLiteral("não respondeu dentro do tempo limite (1 s)")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Built only for the silent case; the closed port has no server at all. That is also why
        // the settings are filled in by hand here and not through Prepara, which needs a server.
        std::optional<TServidorSMTPTeste> calado;
        // Starts from default settings again, so nothing from the previous case remains in the
        // component.
        componente.Servidor = TServidorEmail();
        componente.Servidor.Host = QStringLiteral("127.0.0.1");
        componente.Servidor.Porta = portaFechada;
        if (caso.lento) {
            calado.emplace(TOpcoesSMTPTeste{TOpcoesSMTPTeste::Simples, false, 120});
            componente.Servidor.Porta = calado->Porta();
        }
        componente.Servidor.TempoLimiteMs = 1000;
        componente.Servidor.Tentativas = caso.tentativas;
        componente.Mensagem = Mensagem();

        QElapsedTimer relogio;
        relogio.start();
        const QString erro = ErroDe([&] { componente.Enviar(); });
        // Only against hanging: far below the server's silence.
        EXPECT_LT(relogio.elapsed(), 3 * 1000 * caso.tentativas);
        EXPECT_TRUE(erro.contains(caso.esperado)) << erro.toStdString();
        if (calado) {
            // One connection per attempt proves that the second try really took place and that
            // there was no third.
            EXPECT_EQ(calado->Registro().count(QStringLiteral("CONEXAO")), caso.tentativas);
        }
    }
}

TEST_F(ComponenteEmailTest, ConexaoSemRespostaETentadaDeNovoEAMensagemChegaUmaVez)
{
    // The first connection is never greeted within the limit; the second is.
    TServidorSMTPTeste servidor({TOpcoesSMTPTeste::STARTTLS, true, 120, 1});
    Prepara(servidor, [](TServidorEmail &s, TMensagemEmail &) {
        s.TempoLimiteMs = 1000;
        s.Tentativas = 3;
    });

    componente.Enviar();

    // Two connections although three attempts were allowed: trying again stops at the first
    // success, otherwise the customer would get the mail twice.
    EXPECT_EQ(servidor.Registro().count(QStringLiteral("CONEXAO")), 2);
    EXPECT_EQ(servidor.Mensagens().size(), 1);
    EXPECT_EQ(Etapas(etapas).toStdString(), kTodasAsEtapas); // each step once
}

TEST_F(ComponenteEmailTest, SemConexaoSeguraConfiavelNadaSai)
{
    struct Caso
    {
        const char *nome;
        TOpcoesSMTPTeste::TModo modo;
        TAjuste ajusta;
        QString esperado;
    };
    // The first three rows fail on the certificate, by issuer or by name. In the last one the
    // server offers no upgrade, and the client must stop there and not go on in plain text.
    const Caso casos[] = {
        {"STARTTLS, certificado desconhecido", TOpcoesSMTPTeste::STARTTLS,
         [](TServidorEmail &s, TMensagemEmail &) { s.ArquivoCA.clear(); },
         QStringLiteral("não é confiável")},
        {"TLS desde o início, certificado desconhecido", TOpcoesSMTPTeste::TLS,
         [](TServidorEmail &s, TMensagemEmail &) { s.ArquivoCA.clear(); },
         QStringLiteral("não é confiável")},
        // The certificate names 127.0.0.1 only.
        {"certificado de outro nome", TOpcoesSMTPTeste::STARTTLS,
         [](TServidorEmail &s, TMensagemEmail &) { s.Host = QStringLiteral("localhost"); },
         QStringLiteral("não é confiável")},
        {"servidor sem STARTTLS", TOpcoesSMTPTeste::Simples,
         [](TServidorEmail &s, TMensagemEmail &) { s.Seguranca = TSegurancaEmail::TLS; },
         QStringLiteral("não oferece conexão segura (STARTTLS)")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The server asks for login in the TLS modes, so the client would have credentials to send
        // if it went on.
        TServidorSMTPTeste servidor({caso.modo, caso.modo != TOpcoesSMTPTeste::Simples});
        Prepara(servidor, caso.ajusta);

        const QString erro = ErroDe([&] { componente.Enviar(); });

        EXPECT_TRUE(erro.contains(caso.esperado)) << erro.toStdString();
        // (Over TLS from the first byte, a failed handshake leaves no CONEXAO.)
        const QStringList registro = servidor.Registro();
        // Neither login nor sender may appear in the log: the failure has to come before the
        // credentials or any part of the message leave the client.
        EXPECT_TRUE(registro.filter(QStringLiteral("AUTH ")).isEmpty());
        EXPECT_TRUE(registro.filter(QStringLiteral("MAIL ")).isEmpty());
        EXPECT_TRUE(servidor.Mensagens().isEmpty());
    }
}

TEST_F(ComponenteEmailTest, MensagemOuServidorIncompletoFalhaAntesDeConectar)
{
    struct Caso
    {
        const char *nome;
        TAjuste ajusta;
        QString esperado;
    };
    // Declared before the table because the first lambda captures it by reference and runs later,
    // inside the loop.
    const QString ausente = pasta.filePath(QStringLiteral("nao-existe.xml"));
    const Caso casos[] = {
        {"anexo ausente", [&](TServidorEmail &, TMensagemEmail &m) { m.Anexos.insert(1, ausente); },
         QStringLiteral("Não foi possível ler o anexo %1").arg(ausente)},
        {"sem destinatário",
         [](TServidorEmail &, TMensagemEmail &m) {
             // Blank and null entries count as no recipient. The copies are cleared as well, so
             // that no usable address is left in the message.
             m.Destinatarios = {QStringLiteral(" "), QString()};
             m.Copias.clear();
         },
         QStringLiteral("Nenhum destinatário foi informado para o e-mail.")},
        {"destinatário que abriria outro comando",
         [](TServidorEmail &, TMensagemEmail &m) {
             // The address carries a line break. Sent as it stands, it would end the RCPT line and
             // add a second recipient, so it must be refused and not cleaned up.
             m.Destinatarios << QStringLiteral("a@b.com>\r\nRCPT TO:<c@d.com");
         },
         QStringLiteral("Endereço de e-mail inválido")},
        {"sem remetente", [](TServidorEmail &, TMensagemEmail &m) { m.Remetente.clear(); },
         QStringLiteral("O e-mail do remetente não foi informado.")},
        {"sem servidor", [](TServidorEmail &s, TMensagemEmail &) { s.Host = QStringLiteral(" "); },
         QStringLiteral("O servidor de e-mail (SMTP) não foi informado.")},
        {"porta zero", [](TServidorEmail &s, TMensagemEmail &) { s.Porta = 0; },
         QStringLiteral("A porta do servidor de e-mail não foi informada ou é inválida.")},
    };
    // One server for all the cases: they must all fail before connecting, so its log is still
    // empty after the loop.
    TServidorSMTPTeste servidor;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Prepara(servidor, caso.ajusta);

        const QString erro = ErroDe([&] { componente.Enviar(); });

        EXPECT_TRUE(erro.contains(caso.esperado)) << erro.toStdString();
        // Not even Inicio may be signalled, because the checks come before the first step.
        EXPECT_TRUE(etapas.isEmpty()) << Etapas(etapas).toStdString();
    }
    EXPECT_TRUE(servidor.Registro().isEmpty());
}

TEST_F(ComponenteEmailTest, EmSegundoPlanoTudoChegaNaThreadDoDono)
{
    struct Caso
    {
        const char *nome;
        TAjuste ajusta;
        bool ok;
        QString erro;
        const char *etapas;
        int recebidas;
    };
    // The refused login still reports the Login step, since the step is announced before the
    // server answers. The missing attachment reports none and yet ends with Concluido, so a caller
    // can always wait for that signal.
    const Caso casos[] = {
        {"enviado", {}, true, QString(), kTodasAsEtapas, 1},
        {"login recusado",
         [](TServidorEmail &s, TMensagemEmail &) { s.Senha = QStringLiteral("errada"); }, false,
         QStringLiteral("O servidor recusou o usuário ou a senha."), "Inicio Cabecalho Login", 0},
        // Found while building the message, yet told the same way.
        {"anexo ausente",
         [](TServidorEmail &, TMensagemEmail &m) { m.Anexos << QStringLiteral("/nao/existe.pdf"); },
         false, QStringLiteral("/nao/existe.pdf"), "", 0},
    };
    QThread *const dono = QThread::currentThread();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TServidorSMTPTeste servidor({TOpcoesSMTPTeste::STARTTLS, true});
        Prepara(servidor, caso.ajusta);

        // Connected without a context object: run in the thread that emits.
        QList<QThread *> threads;
        const auto c1 = QObject::connect(&componente, &TComponenteEmail::Etapa,
                                         [&] { threads << QThread::currentThread(); });
        // Stays empty if Concluido never arrives, which tells a timeout apart from a send that
        // reported failure.
        std::optional<std::pair<bool, QString>> resultado;
        QEventLoop laco;
        const auto c2 = QObject::connect(&componente, &TComponenteEmail::Concluido,
                                         [&](bool ok, const QString &erro) {
                                             threads << QThread::currentThread();
                                             resultado.emplace(ok, erro);
                                             laco.quit();
                                         });
        // Ends the wait after a minute if no signal comes. With the loop as its context the timer
        // does nothing once the loop is gone.
        QTimer::singleShot(60000, &laco, &QEventLoop::quit);
        componente.EnviarEmSegundoPlano();
        EXPECT_TRUE(etapas.isEmpty()); // nothing arrives before the owner's loop runs
        laco.exec();
        // Both lambdas hold references to locals of this iteration while the component lives on in
        // the fixture. They are disconnected before the ASSERT below, which could leave the
        // function early.
        QObject::disconnect(c1);
        QObject::disconnect(c2);

        ASSERT_TRUE(resultado.has_value());
        EXPECT_EQ(resultado->first, caso.ok);
        if (caso.ok)
            EXPECT_TRUE(resultado->second.isEmpty()) << resultado->second.toStdString();
        else
            EXPECT_TRUE(resultado->second.contains(caso.erro)) << resultado->second.toStdString();
        EXPECT_EQ(Etapas(etapas).toStdString(), caso.etapas);
        // All recorded signals must have run in the owner's thread. The list can't be empty here,
        // as the Concluido that set resultado added an entry.
        EXPECT_EQ(threads.count(dono), threads.size());
        EXPECT_FALSE(componente.Enviando());
        EXPECT_EQ(servidor.Mensagens().size(), caso.recebidas);
    }
}

TEST_F(ComponenteEmailTest, DestruidoDuranteOEnvioEmSegundoPlanoParaSemAvisar)
{
    // Nothing greets for two minutes: the send is still waiting when the
    // component goes.
    TServidorSMTPTeste calado({TOpcoesSMTPTeste::Simples, false, 120});
    // Covers two moments: destruction right after the start, and destruction once the connection
    // stands and the client is waiting for the greeting.
    for (const bool esperaConectar : {false, true}) {
        SCOPED_TRACE(esperaConectar ? "já conectado" : "logo ao começar");
        auto proprio = std::make_unique<TComponenteEmail>();
        proprio->Servidor = calado.Servidor();
        // The limit of 60 s is three times the 20 s allowed for the destruction, so merely waiting
        // for the limit to expire would fail the test.
        proprio->Servidor.TempoLimiteMs = 60000;
        proprio->Mensagem = Mensagem();
        int avisos = 0;
        QObject::connect(proprio.get(), &TComponenteEmail::Etapa, [&] { ++avisos; });
        QObject::connect(proprio.get(), &TComponenteEmail::Concluido, [&] { ++avisos; });
        // The server is shared by both rounds, so a new connection is recognised by the count
        // rising above this value.
        const int conexoes = calado.Registro().count(QStringLiteral("CONEXAO"));
        proprio->EnviarEmSegundoPlano();
        const QDeadlineTimer prazo(20000);
        while (esperaConectar && calado.Registro().count(QStringLiteral("CONEXAO")) == conexoes
               && !prazo.hasExpired())
            QThread::msleep(20);

        QElapsedTimer relogio;
        relogio.start();
        proprio.reset();
        // Cut short, not waited out (only against hanging).
        EXPECT_LT(relogio.elapsed(), 20000);
        // Delivers whatever is still queued. A notice that survived the component would be counted
        // now, so the check for zero has to come after this.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(avisos, 0);
    }
    EXPECT_TRUE(calado.Mensagens().isEmpty());
}

TEST(ComponenteEmailConfiguracao, ServidorEMensagemDaLinhaDaTabelaEDasChaves)
{
    const struct
    {
        int autenticacao;
        TSegurancaEmail seguranca;
    } modos[] = {{1, TSegurancaEmail::SSL},     {2, TSegurancaEmail::TLS},
                 {3, TSegurancaEmail::SSLTLS},  {0, TSegurancaEmail::Nenhuma},
                 {4, TSegurancaEmail::Nenhuma}, {-1, TSegurancaEmail::Nenhuma}};
    for (const auto &m : modos)
        EXPECT_EQ(SegurancaDoModo(m.autenticacao), m.seguranca) << m.autenticacao;

    TPastaTeste pasta;
    Tdm modulo(Tdm::SemCarregar{});
    TConfigEmail config;
    config.FSMTP = QStringLiteral(" smtp.padaria.com.br ");
    config.FPorta = QStringLiteral("587");
    config.FUsuario = QStringLiteral("loja@padaria.com.br");
    config.FSenha = QStringLiteral(" segredo ");
    config.FAutenticacao = 2;
    config.FNomeRemetente = QStringLiteral("Padaria São João");
    config.FEmailRementente = QStringLiteral("cupom@padaria.com.br");
    // Both semicolon and comma separate addresses, blanks are trimmed and empty pieces dropped, so
    // this text gives exactly three recipients.
    config.FEmailDestinatario = QStringLiteral("a@b.com.br; c@d.com.br,,e@f.com.br ;");
    config.FAssunto = kAssunto;
    config.FCorpoHTML = 1;

    // Without the keys: their defaults.
    TServidorEmail s = TComponenteEmail::ServidorDaConfiguracao(config);
    EXPECT_EQ(s.Host, QStringLiteral("smtp.padaria.com.br"));
    EXPECT_EQ(s.Porta, 587);
    EXPECT_EQ(s.Usuario, QStringLiteral("loja@padaria.com.br"));
    EXPECT_EQ(s.Senha, QStringLiteral(" segredo ")); // a password is taken as typed
    EXPECT_EQ(s.Seguranca, TSegurancaEmail::TLS);
    // Held in milliseconds, while the key is written in seconds: the default is 30 s, and the 12
    // set below becomes 12000.
    EXPECT_EQ(s.TempoLimiteMs, 30000);
    EXPECT_TRUE(s.ArquivoCA.isEmpty());

    // Written after the first call. The next call must pick up the new keys, so the settings are
    // read again at each conversion.
    pasta.EscreveIni(QStringLiteral("[EMAIL]\nTEMPO_LIMITE_SEGUNDOS=12\n"
                                    "CERTIFICADO_CA=/etc/pdv/autoridades.pem\n"));
    config.FPorta = QStringLiteral("porta");
    s = TComponenteEmail::ServidorDaConfiguracao(config);
    EXPECT_EQ(s.TempoLimiteMs, 12000);
    EXPECT_EQ(s.ArquivoCA, QStringLiteral("/etc/pdv/autoridades.pem"));
    // Text that is not a number becomes port 0 without an error here; Enviar rejects that value
    // before it connects.
    EXPECT_EQ(s.Porta, 0); // refused at the send, with its message

    const TMensagemEmail m = TComponenteEmail::MensagemDaConfiguracao(config);
    EXPECT_EQ(m.Remetente, QStringLiteral("cupom@padaria.com.br"));
    EXPECT_EQ(m.NomeRemetente, QStringLiteral("Padaria São João"));
    EXPECT_EQ(m.Destinatarios,
              (QStringList{QStringLiteral("a@b.com.br"), QStringLiteral("c@d.com.br"),
                           QStringLiteral("e@f.com.br")}));
    EXPECT_EQ(m.Assunto, kAssunto);
    EXPECT_TRUE(m.HTML);
}
