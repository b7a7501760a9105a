// Device key and certificate, RSA-SHA256 signatures and base64.
#pragma once

#include <libxml/tree.h>

#include <ctime>
#include <string>

namespace satemulador {

std::string Base64(const std::string &dados);
// Empty optional-like result: ok=false when the text is not base64.
std::string DeBase64(const std::string &texto, bool &ok);

// Key pair and self-signed certificate of one device folder. Made on first
// use (RSA of `bits`, valid from `inicio` for five years) and kept as PEM
// files in the folder.
class TChavesSAT
{
public:
    TChavesSAT() = default;
    ~TChavesSAT();
    TChavesSAT(const TChavesSAT &) = delete;
    TChavesSAT &operator=(const TChavesSAT &) = delete;

    // Loads the files of `pasta`, making them when missing. Throws on failure.
    void Carrega(const std::string &pasta, const std::string &numeroSerie, int bits, std::time_t inicio);
    bool Carregada() const { return m_chave != nullptr; }
    const std::string &Pasta() const { return m_pasta; }

    // Base64 of the RSA-SHA256 signature of `texto`.
    std::string Assina(const std::string &texto) const;
    // Appends to `raiz` an enveloped XML signature over the element whose
    // attribute `Id` is `id` (RSA-SHA256, C14N, certificate in KeyInfo).
    void AssinaXml(xmlDocPtr doc, xmlNodePtr raiz, xmlNodePtr elemento, const std::string &id) const;
    // Base64 (DER) of a certificate request made with the device key.
    std::string PedidoCertificado(const std::string &cnpj) const;
    // True when `certificado` (PEM or base64 DER) holds the device's public
    // key; it then replaces the device certificate.
    bool TrocaCertificado(const std::string &certificado);

    std::string Emissao() const { return m_emissao; }       // AAAAMMDD
    std::string Vencimento() const { return m_vencimento; } // AAAAMMDD

private:
    void Libera();
    void LeDatas();

    std::string m_pasta;
    void *m_chave = nullptr;      // EVP_PKEY
    void *m_certificado = nullptr; // X509
    void *m_chaveXmlsec = nullptr; // xmlSecKey
    std::string m_emissao, m_vencimento;
};

} // namespace satemulador
