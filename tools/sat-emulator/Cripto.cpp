/*
 * Makes, loads and uses the RSA key and certificate of one device folder. Carrega writes both PEM
 * files when either is missing and then reads them back, so a new folder and an old one follow the
 * same path. The result is an OpenSSL key, an OpenSSL certificate and an xmlsec key that carries
 * both. Assina and PedidoCertificado use the OpenSSL key and AssinaXml the xmlsec one, so Carrega
 * must succeed before them. TrocaCertificado rewrites the certificate file and runs Carrega again
 * to bring the handles back in step.
 */
#include "Cripto.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace satemulador {

namespace {

std::once_flag g_xmlsecIniciado;

void IniciaXmlsec()
{
    // An exception leaves the flag unset, so a failed start is tried again on the next call.
    std::call_once(g_xmlsecIniciado, [] {
        if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
            throw std::runtime_error("falha ao iniciar a assinatura XML");
        // The device reports failures in its answers, never on the console.
        xmlSecErrorsDefaultCallbackEnableOutput(0);
    });
}

// A file that cannot be opened reads as empty text. In Carrega the PEM reader then finds nothing
// and the load ends in an exception.
std::string LeArquivo(const std::string &caminho)
{
    std::ifstream f(caminho, std::ios::binary);
    if (!f)
        return {};
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Existe(const std::string &caminho)
{
    struct stat st;
    return stat(caminho.c_str(), &st) == 0;
}

std::string DataAsn1(const ASN1_TIME *t)
{
    struct tm tm{};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return "00000000";
    char buf[40];
    // struct tm counts years from 1900 and months from 0: tm_year 125, tm_mon 0 and tm_mday 9 give
    // 20250109.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

// The void pointer lets one helper serve keys and certificates; each lambda passed in casts it
// back to the type it was given.
std::string PemDe(int (*escreve)(BIO *, void *), void *obj)
{
    BIO *bio = BIO_new(BIO_s_mem());
    escreve(bio, obj);
    char *dados = nullptr;
    long n = BIO_get_mem_data(bio, &dados);
    // `dados` points into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string r(dados, static_cast<size_t>(n));
    BIO_free(bio);
    return r;
}

} // namespace

std::string Base64(const std::string &dados)
{
    // Four characters for every three bytes begun, plus one for the NUL that EVP_EncodeBlock
    // appends. 256 bytes give 4 * 86 + 1 = 345, and the resize below drops the NUL to leave 344.
    std::string r(4 * ((dados.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(r.data()),
                            reinterpret_cast<const unsigned char *>(dados.data()), static_cast<int>(dados.size()));
    r.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return r;
}

std::string DeBase64(const std::string &texto, bool &ok)
{
    std::string limpo;
    // Line breaks and spaces go first, so wrapped text is accepted and the length test below sees
    // only the code itself.
    for (char c : texto)
        if (c != '\r' && c != '\n' && c != ' ')
            limpo += c;
    // Stays false through each early return. Empty text counts as a failure too.
    ok = false;
    if (limpo.empty() || limpo.size() % 4 != 0)
        return {};
    std::string r(limpo.size() / 4 * 3 + 1, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(r.data()),
                            reinterpret_cast<const unsigned char *>(limpo.data()), static_cast<int>(limpo.size()));
    if (n < 0)
        return {};
    // EVP_DecodeBlock counts padding as decoded bytes. "TQ==" returns 3, and the two '=' bring
    // that down to the single real byte.
    size_t tam = static_cast<size_t>(n);
    if (limpo.size() >= 1 && limpo[limpo.size() - 1] == '=')
        --tam;
    if (limpo.size() >= 2 && limpo[limpo.size() - 2] == '=')
        --tam;
    r.resize(tam);
    ok = true;
    return r;
}

TChavesSAT::~TChavesSAT() { Libera(); }

void TChavesSAT::Libera()
{
    if (m_chaveXmlsec)
        xmlSecKeyDestroy(static_cast<xmlSecKeyPtr>(m_chaveXmlsec));
    // The OpenSSL free functions accept null, so this also works on an object that was never
    // loaded or only half loaded.
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_chave));
    X509_free(static_cast<X509 *>(m_certificado));
    // Cleared so that a second Libera, such as the destructor's after a failed Carrega, frees
    // nothing twice and Carregada answers false.
    m_chaveXmlsec = m_chave = m_certificado = nullptr;
    m_pasta.clear();
}

void TChavesSAT::Carrega(const std::string &pasta, const std::string &numeroSerie, int bits, std::time_t inicio)
{
    IniciaXmlsec();
    // The old handles go before anything can fail, so an exception never leaves the keys of a
    // previous folder in use.
    Libera();
    const std::string arqChave = pasta + "/sat-chave.pem";
    const std::string arqCert = pasta + "/sat-certificado.pem";

    // The certificate holds the public half of the key, so the two files are made as a pair even
    // if only one is missing. `numeroSerie`, `bits` and `inicio` matter only in this branch.
    if (!Existe(arqChave) || !Existe(arqCert)) {
        EVP_PKEY *chave = EVP_RSA_gen(static_cast<unsigned>(bits));
        if (!chave)
            throw std::runtime_error("falha ao gerar a chave do SAT");
        X509 *cert = X509_new();
        // X.509 versions are numbered from zero: 2 means version 3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set_int64(X509_get_serialNumber(cert), std::atoll(numeroSerie.c_str()));
        ASN1_TIME_set(X509_getm_notBefore(cert), inicio);
        // Five years of 365 days, 1825 days in all, without leap days: a start on 2025-01-01 ends
        // on 2029-12-31.
        ASN1_TIME_set(X509_getm_notAfter(cert), inicio + 5LL * 365 * 24 * 3600);
        X509_NAME *nome = X509_get_subject_name(cert);
        const std::string cn = "SAT " + numeroSerie;
        X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("SAT EMULADOR"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.c_str()), -1, -1, 0);
        X509_set_issuer_name(cert, nome);
        X509_set_pubkey(cert, chave);
        // Signing comes last because the signature covers every field set above.
        X509_sign(cert, chave, EVP_sha256());

        const std::string pemChave = PemDe(
            [](BIO *b, void *k) { return PEM_write_bio_PrivateKey(b, static_cast<EVP_PKEY *>(k), nullptr, nullptr, 0, nullptr, nullptr); },
            chave);
        const std::string pemCert = PemDe([](BIO *b, void *c) { return PEM_write_bio_X509(b, static_cast<X509 *>(c)); }, cert);
        EVP_PKEY_free(chave);
        X509_free(cert);
        {
            std::ofstream f(arqChave, std::ios::binary | std::ios::trunc);
            f << pemChave;
        }
        chmod(arqChave.c_str(), 0600);
        // This stream closes at the end of the if body, before LeArquivo opens the same file
        // below.
        std::ofstream f(arqCert, std::ios::binary | std::ios::trunc);
        f << pemCert;
    }

    const std::string pemChave = LeArquivo(arqChave);
    const std::string pemCert = LeArquivo(arqCert);
    BIO *b = BIO_new_mem_buf(pemChave.data(), static_cast<int>(pemChave.size()));
    m_chave = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    b = BIO_new_mem_buf(pemCert.data(), static_cast<int>(pemCert.size()));
    m_certificado = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    if (!m_chave || !m_certificado) {
        Libera();
        throw std::runtime_error("chave ou certificado do SAT ilegível");
    }
    // xmlsec has its own key type, so the same PEM text is parsed a second time. The certificate
    // is attached to that key, which is where AssinaXml gets the one it embeds.
    xmlSecKeyPtr k = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte *>(pemChave.data()),
                                                  static_cast<xmlSecSize>(pemChave.size()), xmlSecKeyDataFormatPem,
                                                  nullptr, nullptr, nullptr);
    if (!k || xmlSecCryptoAppKeyCertLoadMemory(k, reinterpret_cast<const xmlSecByte *>(pemCert.data()),
                                               static_cast<xmlSecSize>(pemCert.size()), xmlSecKeyDataFormatPem) < 0) {
        // `k` is not in m_chaveXmlsec yet, so Libera would not reach it.
        if (k)
            xmlSecKeyDestroy(k);
        Libera();
        throw std::runtime_error("chave do SAT recusada pela assinatura XML");
    }
    m_chaveXmlsec = k;
    // Set only after everything loaded; TDispositivo::Chaves compares it to decide whether to load
    // again.
    m_pasta = pasta;
    LeDatas();
}

void TChavesSAT::LeDatas()
{
    X509 *c = static_cast<X509 *>(m_certificado);
    m_emissao = DataAsn1(X509_get0_notBefore(c));
    m_vencimento = DataAsn1(X509_get0_notAfter(c));
}

std::string TChavesSAT::Assina(const std::string &texto) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    size_t tam = 0;
    std::string sig;
    // EVP_DigestSign runs twice: with a null buffer it only reports the space needed, then it
    // writes the signature. A 2048-bit key needs 256 bytes, which become 344 base64 characters.
    if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY *>(m_chave)) == 1 &&
        EVP_DigestSign(ctx, nullptr, &tam, reinterpret_cast<const unsigned char *>(texto.data()), texto.size()) == 1) {
        sig.resize(tam);
        if (EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &tam,
                           reinterpret_cast<const unsigned char *>(texto.data()), texto.size()) != 1)
            sig.clear();
        sig.resize(tam);
    }
    EVP_MD_CTX_free(ctx);
    if (sig.empty())
        throw std::runtime_error("falha ao assinar");
    return Base64(sig);
}

void TChavesSAT::AssinaXml(xmlDocPtr doc, xmlNodePtr raiz, xmlNodePtr elemento, const std::string &id) const
{
    // Without a DTD libxml2 does not know that `Id` is an identifier. Registering it lets the
    // "#id" reference below find the element.
    xmlAttrPtr attr = xmlHasProp(elemento, BAD_CAST "Id");
    if (!attr || !xmlAddID(nullptr, doc, BAD_CAST id.c_str(), attr))
        throw std::runtime_error("identificador do CF-e inválido");

    xmlNodePtr sig = xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha256Id, nullptr);
    if (!sig)
        throw std::runtime_error("falha ao montar a assinatura");
    // From here the node belongs to the document and is freed with it.
    xmlAddChild(raiz, sig);
    const std::string uri = "#" + id;
    // The transforms run in the order they are added: the first leaves the signature itself out of
    // the digest, the second turns the remaining nodes into canonical bytes.
    xmlNodePtr ref = xmlSecTmplSignatureAddReference(sig, xmlSecTransformSha256Id, nullptr, BAD_CAST uri.c_str(), nullptr);
    if (!ref || !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId) ||
        !xmlSecTmplReferenceAddTransform(ref, xmlSecTransformInclC14NId))
        throw std::runtime_error("falha ao montar a assinatura");
    xmlNodePtr info = xmlSecTmplSignatureEnsureKeyInfo(sig, nullptr);
    xmlNodePtr x509 = info ? xmlSecTmplKeyInfoAddX509Data(info) : nullptr;
    // Adds an empty node that xmlsec fills, while signing, with the certificate attached to the
    // key.
    if (!x509 || !xmlSecTmplX509DataAddCertificate(x509))
        throw std::runtime_error("falha ao montar a assinatura");

    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    if (!ctx)
        throw std::runtime_error("falha ao assinar o CF-e");
    // The context destroys its signKey along with itself, so it gets a duplicate and the device's
    // key stays usable for the next document.
    ctx->signKey = xmlSecKeyDuplicate(static_cast<xmlSecKeyPtr>(m_chaveXmlsec));
    const int r = ctx->signKey ? xmlSecDSigCtxSign(ctx, sig) : -1;
    xmlSecDSigCtxDestroy(ctx);
    if (r < 0)
        throw std::runtime_error("falha ao assinar o CF-e");
}

std::string TChavesSAT::PedidoCertificado(const std::string &cnpj) const
{
    X509_REQ *req = X509_REQ_new();
    X509_REQ_set_version(req, 0);
    X509_NAME *nome = X509_REQ_get_subject_name(req);
    X509_NAME_add_entry_by_txt(nome, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("SAT EMULADOR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cnpj.c_str()), -1, -1, 0);
    X509_REQ_set_pubkey(req, static_cast<EVP_PKEY *>(m_chave));
    X509_REQ_sign(req, static_cast<EVP_PKEY *>(m_chave), EVP_sha256());
    // A null `der` makes i2d_X509_REQ allocate the buffer, hence the OPENSSL_free below. If
    // encoding fails the result is an empty string.
    unsigned char *der = nullptr;
    const int n = i2d_X509_REQ(req, &der);
    std::string r = n > 0 ? Base64(std::string(reinterpret_cast<char *>(der), static_cast<size_t>(n))) : std::string();
    OPENSSL_free(der);
    X509_REQ_free(req);
    return r;
}

bool TChavesSAT::TrocaCertificado(const std::string &certificado)
{
    X509 *cert = nullptr;
    // The PEM marker picks the form; anything else is taken as base64 of DER.
    if (certificado.find("-----BEGIN") != std::string::npos) {
        BIO *b = BIO_new_mem_buf(certificado.data(), static_cast<int>(certificado.size()));
        cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
    } else {
        bool ok = false;
        const std::string der = DeBase64(certificado, ok);
        const unsigned char *p = reinterpret_cast<const unsigned char *>(der.data());
        if (ok)
            cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    }
    if (!cert)
        return false;
    // `pub` belongs to `cert` and is not freed separately. A certificate for another key is turned
    // down, since signatures made with m_chave would not verify against it.
    EVP_PKEY *pub = X509_get0_pubkey(cert);
    if (!pub || EVP_PKEY_eq(pub, static_cast<EVP_PKEY *>(m_chave)) != 1) {
        X509_free(cert);
        return false;
    }
    const std::string pem = PemDe([](BIO *b, void *c) { return PEM_write_bio_X509(b, static_cast<X509 *>(c)); }, cert);
    X509_free(cert);
    {
        std::ofstream f(m_pasta + "/sat-certificado.pem", std::ios::binary | std::ios::trunc);
        f << pem;
    }
    // Reload so that signatures carry the new certificate.
    const std::string pasta = m_pasta;
    // The folder goes in as a copy because Carrega clears m_pasta through Libera before using its
    // argument. The "0", 0 and 0 are not used while both files exist.
    Carrega(pasta, "0", 0, 0);
    return true;
}

} // namespace satemulador
