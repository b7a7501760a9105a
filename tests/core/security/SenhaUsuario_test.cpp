// Password hashes of USUARIO and the clear-text values of the back office.
#include "core/security/SenhaUsuario.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// The demo shop's users, as the demo script stores them.
const QString kHashAdmin = QStringLiteral(
    "pbkdf2_sha256$100000$5f3a9c1e7b2d4086a1c3e5f709b2d4e6$"
    "f2a3022289af117523d1764929af08a57dc6f46e5f20b129a14c1a7e10831f96");
// Four parts separated by $: the scheme, the iteration count, the salt in 32 hex digits and the
// hash in 64. Each user has a salt of their own.
const QString kHashCaixa = QStringLiteral(
    "pbkdf2_sha256$100000$c4e1a7093b5d2f68e0a9c7b1d3f5e824$"
    "56dd202496cfff69b3a25bae3245dd4f205e506ef849069b4b403041839b3c56");
} // namespace

TEST(ConfereSenha, HashesDaLojaDeDemonstracao)
{
    EXPECT_TRUE(ConfereSenha(QStringLiteral("admin123"), kHashAdmin));
    EXPECT_TRUE(ConfereSenha(QStringLiteral("caixa123"), kHashCaixa));
    // Crossing the two users shows that a valid password is accepted only against its own hash.
    EXPECT_FALSE(ConfereSenha(QStringLiteral("caixa123"), kHashAdmin));
    EXPECT_FALSE(ConfereSenha(QStringLiteral("admin123"), kHashCaixa));
}

TEST(ConfereSenha, TabelaDeCasos)
{
    // Salt and hash of kHashAdmin taken apart, so a row can spoil one part and keep the others
    // valid. For example, left(63) plus '0' turns the final 6 into 0 and keeps 64 digits, while
    // left(62) still holds whole bytes, 31 instead of 32.
    const QString sal = QStringLiteral("5f3a9c1e7b2d4086a1c3e5f709b2d4e6");
    const QString hash = QStringLiteral("f2a3022289af117523d1764929af08a57dc6f46e5f20b129a14c1a7e10831f96");
    const struct
    {
        const char *caso;
        QString digitada;
        // Either a hash or clear text. A value that begins like a hash but is malformed is refused
        // even when the typed text is identical, so it does not fall back to the clear-text
        // comparison. An empty stored value refuses everything tried here, including an empty
        // password.
        QString armazenada;
        // Clear text must match exactly: capitals count and a trailing blank is refused. The
        // trimming seen in UsuarioPelaSenha is therefore not done by ConfereSenha. In a stored
        // hash, by contrast, the hex digits may be in either case.
        bool aceita;
    } casos[] = {
        {"senha errada", QStringLiteral("admin124"), kHashAdmin, false},
        {"maiúsculas contam", QStringLiteral("ADMIN123"), kHashAdmin, false},
        {"senha vazia", QString(), kHashAdmin, false},
        {"hex do hash em maiúsculas", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$100000$") + sal.toUpper() + QLatin1Char('$') + hash.toUpper(), true},
        {"iterações diferentes", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$99999$") + sal + QLatin1Char('$') + hash, false},
        {"hash adulterado", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$100000$") + sal + QLatin1Char('$') + hash.left(63) + QLatin1Char('0'), false},
        {"hash curto", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$100000$") + sal + QLatin1Char('$') + hash.left(62), false},
        {"sal não hexadecimal", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$100000$zz3a9c1e7b2d4086a1c3e5f709b2d4e6$") + hash, false},
        {"sal vazio", QStringLiteral("admin123"), QStringLiteral("pbkdf2_sha256$100000$$") + hash, false},
        {"iterações não numéricas", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$cem$") + sal + QLatin1Char('$') + hash, false},
        {"iterações zero", QStringLiteral("admin123"),
         QStringLiteral("pbkdf2_sha256$0$") + sal + QLatin1Char('$') + hash, false},
        {"partes a mais", QStringLiteral("admin123"), kHashAdmin + QStringLiteral("$00"), false},
        {"hash malformado igual ao digitado", QStringLiteral("pbkdf2_sha256$1$x"),
         QStringLiteral("pbkdf2_sha256$1$x"), false},
        {"armazenada vazia, digitada vazia", QString(), QString(), false},
        {"armazenada vazia", QStringLiteral("admin123"), QString(), false},
        {"texto claro igual", QStringLiteral("1234"), QStringLiteral("1234"), true},
        {"texto claro com acento", QStringLiteral("ção"), QStringLiteral("ção"), true},
        {"texto claro diferente", QStringLiteral("12345"), QStringLiteral("1234"), false},
        {"texto claro com espaço", QStringLiteral("1234 "), QStringLiteral("1234"), false},
        {"texto claro, maiúsculas contam", QStringLiteral("SENHA"), QStringLiteral("senha"), false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ConfereSenha(c.digitada, c.armazenada), c.aceita) << c.caso;
}

TEST(GerarHashSenha, FormatoSalNovoEConferencia)
{
    // The accents and the euro sign take more than one byte each in UTF-8, so the round trip is
    // not limited to ASCII.
    const QString senha = QStringLiteral("pão-de-açúcar €5");
    const QString a = GerarHashSenha(senha);
    const QString b = GerarHashSenha(senha);
    // The layout of the demo hashes: 100000 iterations, a 16-byte salt and a 32-byte hash, both in
    // lower-case hex.
    const QRegularExpression formato(
        QStringLiteral("^pbkdf2_sha256\\$100000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$"));
    EXPECT_TRUE(formato.match(a).hasMatch()) << a.toStdString();
    // Sections count from zero: 0 is the scheme, 1 the iterations and 2 the salt, which must be
    // new on every call.
    EXPECT_NE(a.section(QLatin1Char('$'), 2, 2), b.section(QLatin1Char('$'), 2, 2));
    EXPECT_TRUE(ConfereSenha(senha, a));
    EXPECT_TRUE(ConfereSenha(senha, b));
    // Drops the final "5"; a password short of one character must fail.
    EXPECT_FALSE(ConfereSenha(senha.left(senha.size() - 1), a));
    // An empty password is acceptable when its hash was stored; what the table above refuses is an
    // empty stored value.
    EXPECT_TRUE(ConfereSenha(QString(), GerarHashSenha(QString())));
}
