/*
 * Encrypts and decrypts short texts for the settings file with a key kept in its own file.
 * GravaSegredo and LeSegredo go through dm() and call ProtegeSegredo and RevelaSegredo, which
 * fetch the key through Chave for each operation and wipe their copy afterwards. Only protecting
 * may create the key; revealing needs the one that already exists. Failures surface as EErro,
 * except when LeSegredo cannot store a clear value back in protected form.
 */
#include "core/security/Segredo.h"

#include "core/base/PastaPrograma.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

const QLatin1StringView kPrefixo("ENC1:");
// Bound to every value, so a ciphertext of another format never passes as this one.
const QByteArray kDadosAssociados("PDV ENC1");
// These sizes fix the layout of stored values and of the key file; changing one makes what is
// already stored unreadable.
constexpr int kBytesChave = 32;
constexpr int kBytesNonce = 12;
constexpr int kBytesTag = 16;

using TContexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char *Bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

const unsigned char *Bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

// The text must hold a %1, which receives the path of the key file.
EErro ErroChave(const QString &texto)
{
    return EErro(texto.arg(ArquivoChaveSegredos()));
}

QByteArray LeArquivoChave()
{
    QFile arquivo(ArquivoChaveSegredos());
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroChave(QStringLiteral("Não foi possível ler a chave dos segredos (%1)."));
    // One byte more than needed is requested so that an overlong file shows: it yields 33 bytes,
    // not 32, and is refused just like a short one.
    const QByteArray chave = arquivo.read(kBytesChave + 1);
    if (chave.size() != kBytesChave)
        throw ErroChave(QStringLiteral("A chave dos segredos (%1) está danificada."));
    return chave;
}

// Written whole under a temporary name (mkstemp makes it 0600) and then linked
// to its name, so no process ever reads half a key, and of two processes
// making it at once both end with the same one.
QByteArray CriaArquivoChave()
{
    QByteArray chave(kBytesChave, '\0');
    if (RAND_bytes(Bytes(chave), kBytesChave) != 1)
        throw EErro(QStringLiteral("Não foi possível gerar a chave dos segredos."));
    const QByteArray destino = QFile::encodeName(ArquivoChaveSegredos());
    QByteArray temporario = destino + ".XXXXXX";
    const int fd = mkstemp(temporario.data());
    if (fd < 0)
        throw ErroChave(QStringLiteral("Não foi possível criar a chave dos segredos (%1)."));
    // The data is flushed to disk before the file gets its final name, so that name should not
    // lead to an unwritten key after a crash.
    const bool gravou = write(fd, chave.constData(), kBytesChave) == kBytesChave && fsync(fd) == 0;
    close(fd);
    // Unlike a rename, link fails when the target exists, so a key already in use is not replaced.
    const int ligou = gravou ? link(temporario.constData(), destino.constData()) : -1;
    // Saved at once, because unlink may change errno.
    const int erro = errno;
    unlink(temporario.constData());
    if (ligou == 0)
        return chave;
    OPENSSL_cleanse(chave.data(), size_t(chave.size()));
    // Another process made the key first: this one is dropped and the existing key is read, since
    // values may already be protected with it.
    if (gravou && erro == EEXIST)
        return LeArquivoChave();
    throw ErroChave(QStringLiteral("Não foi possível criar a chave dos segredos (%1)."));
}

QByteArray Chave(bool criar)
{
    // The existence test only spares work; if the file appears right after it, CriaArquivoChave
    // still ends with the existing key.
    if (criar && !QFileInfo::exists(ArquivoChaveSegredos()))
        return CriaArquivoChave();
    return LeArquivoChave();
}

EErro ErroSegredo()
{
    return EErro(QStringLiteral("O segredo guardado está danificado ou foi protegido com "
                                "outra chave (%1).")
                     .arg(ArquivoChaveSegredos()));
}

} // namespace

QString ArquivoChaveSegredos()
{
    return ArquivoNaPasta(QLatin1StringView(NomeArquivoChaveSegredos));
}

// Builds nonce, ciphertext and tag in one buffer and encodes it as base64 after the prefix. GCM
// ciphertext is as long as the text: 5 bytes of UTF-8 give 12 + 5 + 16 = 33 bytes, 44 base64
// characters and 49 with the prefix.
QString ProtegeSegredo(const QString &texto)
{
    QByteArray chave = Chave(true);
    const QByteArray claro = texto.toUtf8();
    QByteArray saida(kBytesNonce + claro.size() + kBytesTag, '\0');
    unsigned char *nonce = Bytes(saida);
    unsigned char *cifrado = nonce + kBytesNonce;
    TContexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    // The order matters: the update with a null output feeds the associated data and must precede
    // the text, and the tag can be fetched only after the final call. The chain stops at the first
    // failure.
    const bool ok =
        ctx && RAND_bytes(nonce, kBytesNonce) == 1
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(chave), nonce) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &n, Bytes(kDadosAssociados),
                             int(kDadosAssociados.size()))
               == 1
        && EVP_EncryptUpdate(ctx.get(), cifrado, &n, Bytes(claro), int(claro.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), cifrado + n, &n) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kBytesTag, cifrado + claro.size())
               == 1;
    OPENSSL_cleanse(chave.data(), size_t(chave.size()));
    if (!ok)
        throw EErro(QStringLiteral("Não foi possível proteger o segredo."));
    return kPrefixo + QString::fromLatin1(saida.toBase64());
}

QString RevelaSegredo(const QString &guardado)
{
    if (!guardado.startsWith(kPrefixo))
        return guardado;
    // A stray character makes the decoding fail instead of being skipped.
    const auto decodificado = QByteArray::fromBase64Encoding(
        guardado.mid(kPrefixo.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray &dados = decodificado.decoded;
    if (!decodificado || dados.size() < kBytesNonce + kBytesTag)
        throw ErroSegredo();
    // Cannot be negative after the size check above; it is 0 for a protected empty text.
    const int tamanho = int(dados.size()) - kBytesNonce - kBytesTag;
    const unsigned char *nonce = Bytes(dados);
    const unsigned char *cifrado = nonce + kBytesNonce;
    QByteArray tag = dados.right(kBytesTag);
    QByteArray claro(tamanho + 1, '\0'); // never an empty buffer, for OpenSSL
    // No key is created here: a new one could not open a value protected earlier.
    QByteArray chave = Chave(false);
    TContexto ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int n = 0;
    int total = 0;
    bool ok = ctx
              && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, Bytes(chave), nonce) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &n, Bytes(kDadosAssociados),
                                   int(kDadosAssociados.size()))
                     == 1
              && EVP_DecryptUpdate(ctx.get(), Bytes(claro), &n, cifrado, tamanho) == 1;
    // Kept apart because the final call overwrites n. If an earlier step failed, the count is not
    // used.
    total = n;
    // The tag must be set before the final call, which is where it is verified. Until that
    // succeeds the bytes in claro are unverified, and a mismatch raises the error below instead of
    // returning them.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kBytesTag, Bytes(tag)) == 1
         && EVP_DecryptFinal_ex(ctx.get(), Bytes(claro) + total, &n) == 1;
    OPENSSL_cleanse(chave.data(), size_t(chave.size()));
    if (!ok)
        throw ErroSegredo();
    // Drops the spare byte added when the buffer was allocated.
    claro.truncate(total + n);
    return QString::fromUtf8(claro);
}

QString LeSegredo(const TChaveTexto &chave)
{
    const QString guardado = dm().Le(chave);
    if (guardado.isEmpty() || guardado.startsWith(kPrefixo))
        return RevelaSegredo(guardado);
    // Typed by hand in the clear: from now on kept protected. The value serves
    // even when the file cannot be rewritten now; the next read tries again.
    try {
        dm().Grava(chave, ProtegeSegredo(guardado));
    } catch (const std::exception &) {
    }
    return guardado;
}

void GravaSegredo(const TChaveTexto &chave, const QString &valor)
{
    // An empty value is stored without encryption, so clearing a secret needs no key file.
    dm().Grava(chave, valor.isEmpty() ? QString() : ProtegeSegredo(valor));
}
