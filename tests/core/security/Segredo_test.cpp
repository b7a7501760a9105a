// Secrets of the settings file, protected with the program folder's key.
#include "core/security/Segredo.h"

#include "BancoTeste.h"
#include "devices/base/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Protects and reveals secrets without a database. A protected value is ENC1: followed by base64,
// and the tests alter its decoded bytes, its text or the key to see RevelaSegredo throw. The key
// is a file in the program folder, created when a secret is first protected, so each test opens
// with a TPastaTeste before any other call.
QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The protected value with one byte of its decoded form changed.
QString TrocaByte(const QString &protegido, int posicao)
{
    // Skips the five characters of ENC1:, leaving the base64 part.
    QByteArray dados = QByteArray::fromBase64(protegido.mid(5).toLatin1());
    // A negative position counts from the end, so -1 is the last byte. Flipping one bit always
    // changes the byte and keeps the length.
    dados[posicao < 0 ? dados.size() + posicao : posicao] ^= 0x01;
    return QStringLiteral("ENC1:") + QString::fromLatin1(dados.toBase64());
}

} // namespace

TEST(Segredo, ProtegeComNonceNovoEChaveSoDoDono)
{
    TPastaTeste pasta;
    const QString senha = QStringLiteral("sênha:com@símbolos/ e espaço");
    const QString a = ProtegeSegredo(senha);
    const QString b = ProtegeSegredo(senha);
    EXPECT_TRUE(a.startsWith(QStringLiteral("ENC1:")));
    EXPECT_FALSE(a.contains(QStringLiteral("sênha")));
    // The same text protected twice must give different values, yet both reveal to the original.
    EXPECT_NE(a.toStdString(), b.toStdString());
    EXPECT_EQ(RevelaSegredo(a).toStdString(), senha.toStdString());
    EXPECT_EQ(RevelaSegredo(b).toStdString(), senha.toStdString());
    EXPECT_EQ(RevelaSegredo(ProtegeSegredo(QString())).toStdString(), "");

    const QString chave = ArquivoChaveSegredos();
    EXPECT_EQ(QFileInfo(chave).path().toStdString(), pasta.Caminho().toStdString());
    EXPECT_EQ(Le(chave).size(), 32);
    struct stat estado
    {};
    ASSERT_EQ(stat(QFile::encodeName(chave).constData(), &estado), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing
    // to group or others.
    EXPECT_EQ(estado.st_mode & 0777, 0600u);
}

TEST(Segredo, ValorSemPrefixoEDigitadoEmClaro)
{
    TPastaTeste pasta;
    EXPECT_EQ(RevelaSegredo(QStringLiteral("digitada à mão")).toStdString(), "digitada à mão");
    EXPECT_EQ(RevelaSegredo(QString()).toStdString(), "");
    EXPECT_FALSE(QFile::exists(ArquivoChaveSegredos())); // nothing to reveal, no key made
}

TEST(Segredo, ValorAlteradoOuDeOutraChaveFalha)
{
    TPastaTeste pasta;
    const QString bom = ProtegeSegredo(QStringLiteral("senha do ftp"));
    const struct
    {
        const char *caso;
        // Functions rather than ready strings, because the last two rows change the key file and
        // must do so only in their turn. Those rows come last: once the key is replaced, bom fails
        // whatever else a row alters.
        std::function<QString()> valor;
    } casos[] = {
        {"nonce alterado", [&] { return TrocaByte(bom, 0); }},
        {"texto cifrado alterado", [&] { return TrocaByte(bom, 14); }},
        {"etiqueta alterada", [&] { return TrocaByte(bom, -1); }},
        {"cortado", [&] { return bom.left(bom.size() - 8); }},
        {"base64 inválido", [&] { return bom + QStringLiteral("!!"); }},
        {"só o prefixo", [] { return QStringLiteral("ENC1:"); }},
        {"outra chave",
         [&] {
             QFile f(ArquivoChaveSegredos());
             EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // Same 32-byte length as a real key, so the failure comes from its content and not
             // its size.
             f.write(QByteArray(32, 'k'));
             return bom;
         }},
        {"chave apagada",
         [&] {
             QFile::remove(ArquivoChaveSegredos());
             return bom;
         }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Built outside EXPECT_THROW, so an exception while preparing the value is not taken for
        // the expected one.
        const QString valor = caso.valor();
        EXPECT_THROW(RevelaSegredo(valor), EErro);
    }
}
