// Secrets of the settings file read and written through the data module.
#include "core/security/Segredo.h"

#include "BancoTeste.h"
#include "core/base/PastaPrograma.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes one secret setting with GravaSegredo and reads it back with LeSegredo, looking in between
// at the raw value through dm().Le and at the file's bytes through Ini. These calls go through the
// data module, so the fixture creates it before each test body.
constexpr TChaveTexto kSenha = Chaves::Atualizacao::FTP_SENHA;

class SegredoTest : public TTesteBanco
{
protected:
    std::unique_ptr<Tdm> modulo;
    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    }
    void TearDown() override
    {
        // Released before the base fixture is torn down, the reverse of SetUp.
        modulo.reset();
        TTesteBanco::TearDown();
    }
    QByteArray Ini() const
    {
        QFile f(ArquivoConfiguracao());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(SegredoTest, GravaProtegidoELeDeVolta)
{
    const QString senha = QStringLiteral("s3nh@=forte ção");
    GravaSegredo(kSenha, senha);
    EXPECT_FALSE(Ini().contains("s3nh@"));
    EXPECT_TRUE(dm().Le(kSenha).startsWith(QStringLiteral("ENC1:")));
    EXPECT_EQ(LeSegredo(kSenha).toStdString(), senha.toStdString());

    // An empty secret is stored as empty text, with no ENC1: prefix.
    GravaSegredo(kSenha, QString());
    EXPECT_EQ(dm().Le(kSenha).toStdString(), "");
    EXPECT_EQ(LeSegredo(kSenha).toStdString(), "");
}

TEST_F(SegredoTest, ValorDigitadoEmClaroELidoEPassaAFicarProtegido)
{
    dm().Grava(kSenha, QStringLiteral("digitada"));
    // This read also writes: it replaces the clear value in the file with its protected form.
    EXPECT_EQ(LeSegredo(kSenha).toStdString(), "digitada");
    EXPECT_FALSE(Ini().contains("digitada"));
    EXPECT_TRUE(dm().Le(kSenha).startsWith(QStringLiteral("ENC1:")));
    EXPECT_EQ(LeSegredo(kSenha).toStdString(), "digitada");
}

TEST_F(SegredoTest, ValorAdulteradoNoArquivoFalha)
{
    GravaSegredo(kSenha, QStringLiteral("senha"));
    QString guardado = dm().Le(kSenha);
    // Index 10 lies past the five characters of ENC1:, and choosing between A and B guarantees a
    // changed character.
    guardado[10] = guardado[10] == u'A' ? u'B' : u'A';
    dm().Grava(kSenha, guardado);
    EXPECT_THROW(LeSegredo(kSenha), EErro);
}
