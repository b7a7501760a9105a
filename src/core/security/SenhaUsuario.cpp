/*
 * Makes and checks the stored form of user passwords. GerarHashSenha and ConfereSenha share
 * Pbkdf2, so a hash is recomputed exactly as it was made, using the salt and iteration count read
 * from the stored text. That lets kIteracoesSenha change without invalidating hashes already
 * stored.
 */
#include "core/security/SenhaUsuario.h"

#include "devices/base/Erro.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const QLatin1StringView kAlgoritmo("pbkdf2_sha256");
const int kBytesSal = 16;
const int kBytesHash = 32;
// Above this a stored value is taken as damaged rather than spending minutes on it.
const int kMaximoIteracoes = 10000000;

// Resizes hash to 32 bytes itself; its content counts only when the result is true.
bool Pbkdf2(const QString &senha, const QByteArray &sal, int iteracoes, QByteArray &hash)
{
    const QByteArray texto = senha.toUtf8();
    hash.resize(kBytesHash);
    return PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()),
                             reinterpret_cast<const unsigned char *>(sal.constData()),
                             int(sal.size()), iteracoes, EVP_sha256(), kBytesHash,
                             reinterpret_cast<unsigned char *>(hash.data())) == 1;
}

// Checked beforehand because QByteArray::fromHex skips invalid characters instead of reporting
// them.
bool SoHexadecimal(const QString &texto)
{
    if (texto.isEmpty() || texto.size() % 2 != 0)
        return false;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

} // namespace

// With 100000 iterations the result has 13 + 1 + 6 + 1 + 32 + 1 + 64 = 118 characters, which the
// column must be able to hold.
QString GerarHashSenha(const QString &senha)
{
    QByteArray sal(kBytesSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(sal.data()), kBytesSal) != 1)
        throw EErro(QStringLiteral("Não foi possível gerar o sal da senha."));
    QByteArray hash;
    if (!Pbkdf2(senha, sal, kIteracoesSenha, hash))
        throw EErro(QStringLiteral("Não foi possível calcular o hash da senha."));
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kAlgoritmo)
        .arg(kIteracoesSenha)
        .arg(QString::fromLatin1(sal.toHex()), QString::fromLatin1(hash.toHex()));
}

bool ConfereSenha(const QString &digitada, const QString &armazenada)
{
    if (armazenada.isEmpty())
        return false;
    // The separator belongs to the test, so a clear password that merely begins with the algorithm
    // name is still compared as text.
    if (!armazenada.startsWith(kAlgoritmo + QLatin1Char('$')))
        return digitada == armazenada;

    const QStringList partes = armazenada.split(QLatin1Char('$'));
    if (partes.size() != 4)
        return false;
    bool numero = false;
    const int iteracoes = partes.at(1).toInt(&numero);
    // A number too large for int also fails here, through numero.
    if (!numero || iteracoes < 1 || iteracoes > kMaximoIteracoes)
        return false;
    // The hash must have exactly 64 digits, because the comparison below reads 32 bytes from it.
    // The salt may have another length than the 16 bytes used for new hashes.
    if (!SoHexadecimal(partes.at(2)) || !SoHexadecimal(partes.at(3)) ||
        partes.at(3).size() != 2 * kBytesHash)
        return false;
    const QByteArray sal = QByteArray::fromHex(partes.at(2).toLatin1());
    const QByteArray esperado = QByteArray::fromHex(partes.at(3).toLatin1());

    QByteArray calculado;
    if (!Pbkdf2(digitada, sal, iteracoes, calculado))
        return false;
    return CRYPTO_memcmp(calculado.constData(), esperado.constData(), kBytesHash) == 0;
}
