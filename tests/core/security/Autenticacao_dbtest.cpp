// The login check against USUARIO (demo shop, embedded database).
#include "BancoTeste.h"
#include "core/security/Autenticacao.h"
#include "core/security/Autorizacao.h"
#include "core/data/Tdm.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"

#include <gtest/gtest.h>

namespace {
// Checks how a user is identified against USUARIO in three ways: AutenticaBanco by login name,
// privilege and password, UsuarioPelaSenha by password or badge within one privilege, and Autoriza
// by the action asked for. A match returns the user's row and a refusal an empty result, while a
// database failure comes out as an exception. The tests rewrite rows and one drops a column, so
// each counts on starting from the untouched demo users 001 and 002.
class AutenticacaoTest : public TTesteBanco
{
protected:
    // Set in the constructor, which googletest runs before SetUp, so the flag is in place by the
    // time the base fixture prepares the test.
    AutenticacaoTest() { m_demo = true; }
};

// Used both as the privilege passed in and as the PRIVILEGIO expected back, so accents and
// capitals must match the column's text.
const QString kAdm = QStringLiteral("ADMINISTRAÇÃO");
const QString kFunc = QStringLiteral("FUNCIONÁRIO");
} // namespace

TEST_F(AutenticacaoTest, UsuariosDaDemonstracao)
{
    const auto admin = AutenticaBanco(QStringLiteral("ADMIN"), kAdm, QStringLiteral("admin123"));
    // ASSERT rather than EXPECT: the checks below read through the result, and an empty one must
    // end the test here.
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->COD_USER, QStringLiteral("001"));
    // The name typed at login is matched with DESC_USUARIO; NOME is a separate field that only
    // comes back with the row.
    EXPECT_EQ(admin->DESC_USUARIO, QStringLiteral("ADMIN"));
    EXPECT_EQ(admin->NOME, QStringLiteral("JOSÉ CARLOS PEREIRA"));
    EXPECT_EQ(admin->PRIVILEGIO, kAdm);

    const auto caixa = AutenticaBanco(QStringLiteral("CAIXA1"), kFunc, QStringLiteral("caixa123"));
    ASSERT_TRUE(caixa);
    EXPECT_EQ(caixa->COD_USER, QStringLiteral("002"));
    EXPECT_EQ(caixa->PRIVILEGIO, kFunc);
}

TEST_F(AutenticacaoTest, DadosQueNaoIdentificamNinguem)
{
    // The first four rows each spoil one field of the valid ADMIN login, so a refusal points at
    // that field. The fifth shows that a password counts only for the user named, the sixth that
    // the stored hash is no password itself, and the last that quotes in the input stay plain
    // data.
    const struct
    {
        const char *caso;
        QString user, privilegio, senha;
    } casos[] = {
        {"senha errada", QStringLiteral("ADMIN"), kAdm, QStringLiteral("admin124")},
        {"privilégio de outro", QStringLiteral("ADMIN"), kFunc, QStringLiteral("admin123")},
        {"sem privilégio", QStringLiteral("ADMIN"), QString(), QStringLiteral("admin123")},
        {"usuário em minúsculas", QStringLiteral("admin"), kAdm, QStringLiteral("admin123")},
        {"senha de outro usuário", QStringLiteral("CAIXA1"), kFunc, QStringLiteral("admin123")},
        {"o hash guardado como senha", QStringLiteral("ADMIN"), kAdm,
         ConsultaValor(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD_USER = '001'")).toString()},
        {"texto que tenta mudar a consulta", QStringLiteral("ADMIN' OR '1'='1"), kAdm,
         QStringLiteral("x' OR '1'='1")},
    };
    for (const auto &c : casos)
        EXPECT_FALSE(AutenticaBanco(c.user, c.privilegio, c.senha)) << c.caso;
}

// The back office may write a password in clear; the first row whose password
// matches is the one that logs in.
TEST_F(AutenticacaoTest, SenhaEmTextoClaroEVariasLinhas)
{
    ExecutaSQL(QStringLiteral("UPDATE USUARIO SET SENHA = 'segredo' WHERE COD_USER = '002'"));
    const auto claro = AutenticaBanco(QStringLiteral("CAIXA1"), kFunc, QStringLiteral("segredo"));
    ASSERT_TRUE(claro);
    EXPECT_EQ(claro->COD_USER, QStringLiteral("002"));
    // The UPDATE replaced the stored hash, so the former password must stop working.
    EXPECT_FALSE(AutenticaBanco(QStringLiteral("CAIXA1"), kFunc, QStringLiteral("caixa123")));

    // Same login name and privilege as 002, so only the password can tell the two rows apart.
    ExecutaSQL(QStringLiteral("INSERT INTO USUARIO (COD_USER, DESC_USUARIO, NOME, PRIVILEGIO, SENHA) "
                              "VALUES ('003', 'CAIXA1', 'OUTRA PESSOA', :p, 'outra')"),
               {{"p", kFunc}});
    ExecutaSQL(QStringLiteral("INSERT INTO USUARIO (COD_USER, DESC_USUARIO, NOME, PRIVILEGIO, SENHA) "
                              "VALUES ('004', 'SEMSENHA', 'SEM SENHA', :p, NULL)"),
               {{"p", kFunc}});
    // The row of 002 matches the name but not this password; the search has to go on to 003
    // instead of giving up at the first row.
    const auto outra = AutenticaBanco(QStringLiteral("CAIXA1"), kFunc, QStringLiteral("outra"));
    ASSERT_TRUE(outra);
    EXPECT_EQ(outra->COD_USER, QStringLiteral("003"));
    EXPECT_EQ(AutenticaBanco(QStringLiteral("CAIXA1"), kFunc, QStringLiteral("segredo"))->COD_USER,
              QStringLiteral("002"));
    // A NULL password read as empty text would equal the empty one typed here, so an absent
    // password must refuse the login.
    EXPECT_FALSE(AutenticaBanco(QStringLiteral("SEMSENHA"), kFunc, QString()));
}

TEST_F(AutenticacaoTest, ErroDoBancoSobeComoEErroBanco)
{
    // The login data below is valid; without the column the query itself fails, which must not
    // look like an ordinary refusal.
    ExecutaSQL(QStringLiteral("ALTER TABLE USUARIO DROP SENHA"));
    EXPECT_THROW(AutenticaBanco(QStringLiteral("ADMIN"), kAdm, QStringLiteral("admin123")), EErroBanco);
}

TEST_F(AutenticacaoTest, SenhaOuCrachaDeUmPrivilegio)
{
    // The back office may store a password in clear, and a user without badge.
    ExecutaSQL(QStringLiteral("UPDATE USUARIO SET SENHA = 'segredo', GTIN = '' WHERE COD_USER = '002'"));
    // With a NULL password, user 003 can be identified by the badge in GTIN alone.
    ExecutaSQL(QStringLiteral("INSERT INTO USUARIO (COD_USER, NOME, PRIVILEGIO, SENHA, GTIN) VALUES "
                              "('003', 'GERENTE', 'ADMINISTRAÇÃO', NULL, '2900000000032')"));
    const struct
    {
        // The text typed or scanned, tried as password and as badge. Blanks around it are ignored,
        // so the second row still finds 002, while blanks alone count as empty.
        const char *senha;
        const char *privilegio;
        const char *codigo; // nullptr: refused
    } casos[] = {
        {"segredo", "FUNCIONÁRIO", "002"},
        {" segredo ", "FUNCIONÁRIO", "002"},
        {"segredo", "ADMINISTRAÇÃO", nullptr},
        {"", "FUNCIONÁRIO", nullptr}, // the empty badge matches nothing
        {"  ", "FUNCIONÁRIO", nullptr},
        {"admin123", "ADMINISTRAÇÃO", "001"},
        {"2900000000032", "ADMINISTRAÇÃO", "003"},
        {"2900000000032", "FUNCIONÁRIO", nullptr},
        {"pbkdf2_sha256", "ADMINISTRAÇÃO", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.senha);
        const auto usuario =
            UsuarioPelaSenha(QString::fromUtf8(c.senha), QString::fromUtf8(c.privilegio), true);
        // Both sides turn "no user" into "?", so one comparison covers refusals and matches
        // without reading an empty result. The clear password asked for under ADMINISTRAÇÃO gives
        // "?" on both sides, since 002 is a FUNCIONÁRIO.
        EXPECT_EQ(usuario ? usuario->COD_USER : QStringLiteral("?"),
                  c.codigo ? QString::fromUtf8(c.codigo) : QStringLiteral("?"));
    }
}

TEST_F(AutenticacaoTest, QuemAutorizaCadaAcao)
{
    Tdm modulo(Tdm::SemCarregar{});
    // The drawer: an employee only where the setting allows, tried first.
    EXPECT_EQ(PrivilegiosAutorizados(afAbrirGaveta), QStringList{kAdm});
    dm().Grava(Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, true);
    // The comparison includes the order: with the setting on, the employee privilege comes before
    // the administrator's.
    EXPECT_EQ(PrivilegiosAutorizados(afAbrirGaveta), (QStringList{kFunc, kAdm}));
    EXPECT_EQ(Autoriza(afAbrirGaveta, QStringLiteral("caixa123"))->COD_USER, QStringLiteral("002"));
    // This badge belongs to no employee, so the search moves on to the second privilege and finds
    // 001.
    EXPECT_EQ(Autoriza(afAbrirGaveta, QStringLiteral("2900000000018"))->COD_USER, QStringLiteral("001"));
    // Cancelling is the supervisor's alone, whatever the drawer setting.
    EXPECT_FALSE(Autoriza(afCancelarVenda, QStringLiteral("caixa123")));
    EXPECT_EQ(Autoriza(afCancelarVenda, QStringLiteral(" admin123 "))->COD_USER, QStringLiteral("001"));
    EXPECT_FALSE(Autoriza(afCancelarVenda, QString()));

    // The flag decides only for afNone, refused with false and accepted with true. afCancelarItem
    // passes even with false, and the two refused actions stay refused even with true.
    EXPECT_TRUE(AcaoAutorizavel(afCancelarItem, false));
    EXPECT_FALSE(AcaoAutorizavel(afExcluirParcela, true));
    EXPECT_FALSE(AcaoAutorizavel(afEstornarValor, true));
    EXPECT_FALSE(AcaoAutorizavel(afNone, false));
    EXPECT_TRUE(AcaoAutorizavel(afNone, true));
}
