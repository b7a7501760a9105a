// The update server's connection from the settings file, as the operator sees it.
#include "core/net/ServidorAtualizacao.h"

#include "BancoTeste.h"
#include "ServidorFTPTeste.h"
#include "core/data/Tdm.h"
#include "core/security/Segredo.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test starts with settings that lead to a working FTP server, so a test has to spoil only
// the setting it is about. The tests then call FTPConectado and look at the client, the recorded
// messages and the commands the server received.
class ServidorAtualizacaoTest : public TTesteBanco
{
protected:
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TServidorFTPTeste> servidor;

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
        // Created before the settings are written, because host, port, user, password and
        // certificate file are all asked of it.
        servidor = std::make_unique<TServidorFTPTeste>();
        dm().Grava(Chaves::Atualizacao::FTP_HOST, servidor->Host());
        dm().Grava(Chaves::Atualizacao::FTP_PORTA, servidor->Porta());
        dm().Grava(Chaves::Atualizacao::FTP_USUARIO, servidor->Usuario());
        GravaSegredo(Chaves::Atualizacao::FTP_SENHA, servidor->Senha());
        dm().Grava(Chaves::Atualizacao::FTP_CERTIFICADO_CA, servidor->ArquivoCA());
    }
    void TearDown() override
    {
        // The client is reached through a function and not owned by the fixture, so its connection
        // is closed here while the server still exists. The rest is undone in the reverse order of
        // SetUp.
        ClienteFTPAtualizacao().Desconectar();
        servidor.reset();
        modulo.reset();
        TTesteBanco::TearDown();
    }
};

} // namespace

TEST_F(ServidorAtualizacaoTest, ConectaComAsConfiguracoes)
{
    EXPECT_TRUE(FTPConectado());
    EXPECT_TRUE(ClienteFTPAtualizacao().Conectado());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    // Joining the list checks its content and size at once: a second wait message would add "|"
    // and its text.
    EXPECT_EQ(mensagens->Esperas.join(u'|').toStdString(), "Verificando conexão FTP ...");
    EXPECT_FALSE(mensagens->EsperaAberta);
    EXPECT_TRUE(servidor->Comandos().contains(QStringLiteral("USER loja")));
}

// The cases build on each other: the wrong password is still stored when the second one empties
// the host, and the missing host must be the reason shown.
TEST_F(ServidorAtualizacaoTest, FalhaMostraOMotivoEDaFalso)
{
    const struct
    {
        const char *caso;
        // Run inside the loop, not when the table is built, so each change is made just before its
        // own attempt.
        std::function<void()> prepara;
        QString motivo; // found in the text after "Motivo: \r\n"
    } casos[] = {
        {"senha errada",
         [] { GravaSegredo(Chaves::Atualizacao::FTP_SENHA, QStringLiteral("errada")); },
         QStringLiteral("530")},
        {"servidor não configurado", [] { dm().Grava(Chaves::Atualizacao::FTP_HOST, QString()); },
         QStringLiteral("O servidor de atualização não está configurado.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Cleared in each round, since exactly one message and one wait are expected per attempt.
        mensagens->Mensagens.clear();
        mensagens->Esperas.clear();
        caso.prepara();

        EXPECT_FALSE(FTPConectado());
        EXPECT_FALSE(ClienteFTPAtualizacao().Conectado());
        // Stops here when no message was recorded, because first() needs a list that is not empty.
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        const TMensagemGravada &m = mensagens->Mensagens.first();
        EXPECT_EQ(m.Tipo, tmErro);
        EXPECT_EQ(m.Titulo.toStdString(), "ERRO AO CONEXÃO FTP");
        EXPECT_TRUE(m.Texto.startsWith(QStringLiteral("Motivo: \r\n"))) << m.Texto.toStdString();
        EXPECT_TRUE(m.Texto.contains(caso.motivo)) << m.Texto.toStdString();
        EXPECT_EQ(mensagens->Esperas.join(u'|').toStdString(), "Verificando conexão FTP ...");
        EXPECT_FALSE(mensagens->EsperaAberta);
    }
}
