// Validation and completion of the documents the commercial application
// sends: the sale (and the end-to-end test) and the cancellation.
#pragma once

#include "Dispositivo.h"

#include <string>

namespace satemulador {

// A document the device refuses. `cccc` is the rejection code of a content
// failure; binding failures have their own reply codes.
struct TRecusa
{
    enum Tipo { NaoVinculado, VinculoNaoConfere, Conteudo, CupomInvalido } tipo;
    std::string cccc;
    std::string mensagem;
};

struct TCFeEmitido
{
    std::string xml;      // the signed CF-e
    std::string chave;    // 44 digits
    std::string nCFe;     // 6 digits
    std::string dEmi, hEmi;
    std::string vCFe;     // "0.00"
    std::string documentoDestinatario;
    std::string assinaturaQRCODE;
};

// Modulus-11 check digit of the first 43 digits of an access key.
int DigitoChave(const std::string &chave43);

// Documents larger than this are refused before they are read.
constexpr size_t TamanhoMaximoCFe = 1500 * 1024;

// Throws TRecusa. `nCFe` is the number the document will carry.
TCFeEmitido EmiteVenda(TDispositivo &sat, const std::string &dadosVenda, long long nCFe);

// Throws TRecusa. Checks that `chave` is the device's last CF-e, a sale, and
// within the cancellation window.
TCFeEmitido EmiteCancelamento(TDispositivo &sat, const std::string &chave, const std::string &dadosCancelamento,
                              long long nCFe);

// Validates `<config>` of the network set-up and returns its fields.
bool LeConfiguracaoRede(const std::string &xml, std::map<std::string, std::string> &campos, std::string &erro);

} // namespace satemulador
