// The exported function set: activation-code and state checks, reply
// framing and the device's persistent counters.
#include "satemulador.h"

#include "CFe.h"
#include "Dispositivo.h"

#include <cstring>
#include <exception>
#include <mutex>
#include <string>

using namespace satemulador;

namespace {

// Held by Executa for the whole of an exported call, so reading a counter, using it and writing it
// back cannot interleave with a call from another thread.
std::mutex g_trava;
// Owns the text behind the pointer each exported function returns. Being per thread, it stays
// valid until the same thread makes its next call or ends; calls from other threads do not touch
// it.
thread_local std::string g_resposta;
// The one device of the process. The helpers below use it without locking, so they may only run
// inside a body passed to Executa.
TDispositivo g_sat;

// The caller's pointers may be null; a null becomes empty text and is then refused by the ordinary
// length and content checks instead of crashing std::string.
std::string Seguro(const char *s) { return s ? std::string(s) : std::string(); }

// Reply texts never carry the separator.
std::string Campo(std::string s)
{
    // Each offending character is swapped for a blank rather than removed, so words stay apart:
    // "a|b" becomes "a b". Without this a stray '|' would shift every field after it.
    for (char &c : s)
        if (c == '|' || c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// Five-field layout: session, code, message and two empty SEFAZ fields. Padrao(5, "08000", "SAT em
// operação.") gives "5|08000|SAT em operação.||". Functions that return more data append '|' and
// the value to this text.
std::string Padrao(int sessao, const std::string &codigo, const std::string &mensagem)
{
    return std::to_string(sessao) + '|' + codigo + '|' + Campo(mensagem) + "||";
}

// numeroSessao|EEEEE|CCCC|mensagem|cod|mensagemSEFAZ
std::string FalhaDocumento(int sessao, const std::string &codigo, const std::string &cccc, const std::string &mensagem)
{
    // One field longer than Padrao, because CCCC sits between the code and the message:
    // "7|06001|0000|Código de ativação inválido.||". Using the wrong layout would make the
    // application read the message one position off.
    return std::to_string(sessao) + '|' + codigo + '|' + cccc + '|' + Campo(mensagem) + "||";
}

// Kept apart from the reply codes because sales and cancellations map these outcomes to other
// numbers than the remaining functions do.
enum class Codigo { Ok, Invalido, Bloqueado, NaoAtivado };

// Checks the activation code. Repeated wrong codes lock the device for a
// while; a right code clears the count.
Codigo ConfereCodigo(const char *codigo)
{
    // Tested first, so calls made before activation do not count as wrong attempts.
    if (g_sat.Le("ativado") != "1")
        return Codigo::NaoAtivado;
    const std::time_t agora = g_sat.Agora();
    // A lock time that cannot be read counts as no lock. While the lock runs even the right code
    // is refused and attempts are not counted; it ends at the exact second stored, since the
    // comparison is strict.
    std::time_t ate = 0;
    if (TDispositivo::LeDataHora(g_sat.Le("codigoBloqueadoAte"), ate) && agora < ate)
        return Codigo::Bloqueado;
    if (Seguro(codigo) == g_sat.Le("codigoAtivacao")) {
        // Written only when there is something to clear, which spares a rewrite of the state file
        // on each successful call.
        if (g_sat.LeInteiro("tentativasErradas") != 0)
            g_sat.Grava("tentativasErradas", "0");
        return Codigo::Ok;
    }
    // Counts the present attempt too. With the default limit of 3, the first two wrong codes store
    // 1 and 2 and answer Invalido, and the third one locks.
    const long long erros = g_sat.LeInteiro("tentativasErradas") + 1;
    if (erros >= g_sat.LeInteiro("tentativasCodigo", 3)) {
        // The count returns to zero together with the new lock, so a full set of attempts is
        // available once it expires. With the default 30 minutes, 1800 seconds are added: a lock
        // set at 10:00:00 ends at 10:30:00. The text format must be the one LeDataHora reads back
        // above.
        g_sat.Grava({{"tentativasErradas", "0"},
                     {"codigoBloqueadoAte",
                      TDispositivo::Formata(agora + g_sat.LeInteiro("minutosBloqueioCodigo", 30) * 60, "%Y%m%d%H%M%S")}});
        g_sat.Log("aviso", "código de ativação bloqueado após tentativas erradas");
        return Codigo::Bloqueado;
    }
    g_sat.Grava("tentativasErradas", std::to_string(erros));
    return Codigo::Invalido;
}

// Reply for a failed code check in a function of family `ff` with the
// default layout, or empty when the code is right.
std::string FalhaCodigo(int sessao, const char *ff, const char *codigo)
{
    // Call this once per exported call: ConfereCodigo has side effects, and a second check would
    // count the same wrong code twice. A locked and a wrong code share "001" and differ only in
    // the message.
    switch (ConfereCodigo(codigo)) {
    case Codigo::Ok:
        return {};
    case Codigo::NaoAtivado:
        return Padrao(sessao, std::string(ff) + "002", "SAT ainda não ativado.");
    case Codigo::Bloqueado:
        return Padrao(sessao, std::string(ff) + "001", "Código de ativação bloqueado por tentativas erradas.");
    case Codigo::Invalido:
        break;
    }
    return Padrao(sessao, std::string(ff) + "001", "Código de ativação inválido.");
}

// xx099 in the layout of the family: sales and cancellations carry CCCC.
std::string ErroDesconhecido(int sessao, const char *familia, const std::string &mensagem)
{
    const std::string codigo = std::string(familia) + "099";
    // The comparison is by content because the family arrives as a C string. Only these two
    // families use the layout with CCCC, and an error must keep the field positions the
    // application expects from them.
    if (std::strcmp(familia, "06") == 0 || std::strcmp(familia, "07") == 0)
        return FalhaDocumento(sessao, codigo, "0000", mensagem);
    return Padrao(sessao, codigo, mensagem);
}

// Runs one exported call under the device lock: prepares the device, keeps
// the answer for ConsultarNumeroSessao and never lets an exception out.
template <typename F>
const char *Executa(int sessao, const char *familia, const char *funcao, F &&corpo, bool guardaSessao = true)
{
    // The mutex is not recursive: a body that called another exported function would block
    // forever. Shared work belongs in the helpers of the unnamed namespace.
    std::lock_guard<std::mutex> trava(g_trava);
    try {
        // Has to come before the body, so that settings edited on disk between two calls already
        // apply to this one.
        g_sat.Prepara();
        g_resposta = corpo();
        // Skipped by ConsultarNumeroSessao, whose answer is a replay or a refusal about another
        // session and should not take a place among the kept answers.
        if (guardaSessao)
            g_sat.GuardaSessao(sessao, g_resposta);
        // Picks the second field, the reply code, for the log: in "5|08000|SAT em operação.||" the
        // separators are at 1 and 7, so five characters from position 2 are taken. In an answer
        // without separators, a + 1 wraps round to 0 and the whole text is logged.
        const auto a = g_resposta.find('|');
        const auto b = g_resposta.find('|', a + 1);
        g_sat.Log("info", std::string(funcao) + " sessão " + std::to_string(sessao) + ": " +
                              g_resposta.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    } catch (const std::exception &e) {
        // The callers are outside C++ code that cannot be expected to handle an exception, so it
        // is turned into the xx099 reply of the family. Such a reply is neither kept as a session
        // nor logged by this function.
        g_resposta = ErroDesconhecido(sessao, familia, std::string("Erro desconhecido: ") + e.what());
    } catch (...) {
        g_resposta = ErroDesconhecido(sessao, familia, "Erro desconhecido.");
    }
    // Points into the buffer of the current thread; the caller must not free it and should copy it
    // before calling again.
    return g_resposta.c_str();
}

// Blocking state refusal for sale-like calls (06006..06008), or empty.
std::string FalhaEstado(int sessao, const char *ff, int base, bool layoutDocumento)
{
    // The state defaults to 0, in operation, when it has not been set.
    const long long estado = g_sat.LeInteiro("estadoOperacao");
    if (estado == 0)
        return {};
    // Offset from the first blocking code of the family. States 2, 1 and 3 give offsets 0, 1 and
    // 2, which for sales (base 6) means 06006, 06007 and 06008, and for cancellations (base 3)
    // 07003, 07004 and 07005.
    int desloc;
    std::string texto;
    if (estado == 2) {
        desloc = 0;
        texto = "SAT bloqueado pelo contribuinte.";
    } else if (estado == 3) {
        desloc = 2;
        texto = "SAT bloqueado por falta de comunicação.";
    } else {
        // Any other non-zero state lands here, so an unknown number still blocks the device.
        desloc = 1;
        texto = "SAT bloqueado pela SEFAZ.";
    }
    // Pads the number to three digits: 6 gives "006" and 12 would give "012". Only sums below 100
    // come out right.
    const std::string codigo = std::string(ff) + (base + desloc < 10 ? "00" : "0") + std::to_string(base + desloc);
    return layoutDocumento ? FalhaDocumento(sessao, codigo, "0000", texto) : Padrao(sessao, codigo, texto);
}

std::string Nove(long long n)
{
    // Keeps the last nine digits, so the padding length cannot go below zero: 1234 gives
    // "000001234" and 1234567890 gives "234567890". The number must not be negative, as the sign
    // would take up a position.
    std::string s = std::to_string(n % 1000000000);
    return std::string(9 - s.size(), '0') + s;
}

// Keeps the key fields of the status reply at their fixed 44 positions before any document has
// been issued.
std::string ChaveOuZeros(const std::string &chave) { return chave.empty() ? std::string(44, '0') : chave; }

// Call only after the document was issued: this is what moves the counter on, so a refused
// document leaves its number to the next one.
void RegistraEmissao(const TCFeEmitido &cfe, char tipo, const std::string &versao, const std::string &chaveCancelada)
{
    // The next number runs from 1 to 999999 and then starts over: 000012 gives 13, 999998 gives
    // 999999, and 999999 % 999999 + 1 gives 1. Zero never comes out, which leaves it to
    // TesteFimAFim. Cancellations take numbers from the same counter.
    std::map<std::string, std::string> m = {
        {"proximoCFe", std::to_string(std::stoll(cfe.nCFe) % 999999 + 1)},
        {"ultimaChave", cfe.chave},
        {"ultimoTipo", std::string(1, tipo)},
        {"listaFinal", cfe.chave},
    };
    // Only a sale replaces the date, total, recipient and version, so after a cancellation these
    // still describe the last sale, while ultimaChave and ultimoTipo already refer to the
    // cancellation.
    if (tipo == 'V') {
        m["ultimaEmissao"] = cfe.dEmi + cfe.hEmi;
        m["ultimoTotal"] = cfe.vCFe;
        m["ultimoDestinatario"] = cfe.documentoDestinatario;
        m["ultimaVersao"] = versao;
    } else {
        m["ultimaChaveCancelada"] = chaveCancelada;
    }
    // Set by the first document only, whereas listaFinal moves with each one; together they bound
    // the range of keys shown by ConsultarStatusOperacional.
    if (g_sat.Le("listaInicial").empty())
        m["listaInicial"] = cfe.chave;
    // Transmission is simulated: the document counts as sent at the moment it was issued. With the
    // setting off, the two times keep their former values.
    if (g_sat.Le("transmite") == "1") {
        m["ultimaTransmissao"] = cfe.dEmi + cfe.hEmi;
        m["ultimaComunicacao"] = cfe.dEmi + cfe.hEmi;
    }
    // A single write for all values, so the counter and the data of the last document change
    // together in the state file.
    g_sat.Grava(m);
}

std::string VersaoDe(const std::string &xml)
{
    // The literal searched for has 16 characters, so the four after it are the version, such as
    // 0.07. The attribute must be written with double quotes and no blanks around the equals sign;
    // otherwise the result is empty.
    const auto p = xml.find("versaoDadosEnt=\"");
    return p == std::string::npos ? std::string() : xml.substr(p + 16, 4);
}

bool SoDigitos(const std::string &s)
{
    // Empty text needs its own test: find_first_not_of finds nothing in it either, and it would
    // pass as a number.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

std::string Recusa(int sessao, const char *ff, const TRecusa &r)
{
    // The same refusal has different numbers in the two families. A sale has its own codes for the
    // link with the commercial application, while a cancellation reports both cases as 07007 with
    // CCCC 1999 and tells them apart by the message.
    const bool venda = std::strcmp(ff, "06") == 0;
    switch (r.tipo) {
    case TRecusa::NaoVinculado:
        return venda ? FalhaDocumento(sessao, "06003", "0000", "SAT ainda não vinculado ao AC.")
                     : FalhaDocumento(sessao, "07007", "1999", "Rejeição: SAT ainda não vinculado ao AC");
    case TRecusa::VinculoNaoConfere:
        return venda ? FalhaDocumento(sessao, "06004", "0000", "Vinculação do AC não confere.")
                     : FalhaDocumento(sessao, "07007", "1999", "Rejeição: Vinculação do AC não confere");
    case TRecusa::CupomInvalido:
        return FalhaDocumento(sessao, "07002", "0000", "Cupom inválido.");
    case TRecusa::Conteudo:
        break;
    }
    // Refusals about the content bring their own CCCC and message, which are passed on under the
    // general rejection code of the family.
    return FalhaDocumento(sessao, venda ? "06010" : "07007", r.cccc, r.mensagem);
}

} // namespace

extern "C" {

const char *AtivarSAT(int numeroSessao, int subComando, const char *codigoDeAtivacao, const char *CNPJ, int cUF)
{
    // ConfereCodigo is not used here, because a first activation happens before any code is
    // stored. For the same reason wrong codes given to this function are not counted towards the
    // lock.
    return Executa(numeroSessao, "04", "AtivarSAT", [&]() -> std::string {
        const std::string codigo = Seguro(codigoDeAtivacao), cnpj = Seguro(CNPJ);
        const bool ativado = g_sat.Le("ativado") == "1";
        if (subComando < 1 || subComando > 3)
            return Padrao(numeroSessao, "04099", "Erro desconhecido: subComando inválido.");
        // The length is counted in bytes, so an accented letter in UTF-8 counts as two.
        // TrocarCodigoDeAtivacao applies the same limits, and both places must change together.
        if (codigo.size() < 8 || codigo.size() > 32)
            return Padrao(numeroSessao, "04099", "Erro desconhecido: código de ativação fora do padrão.");
        if (cnpj.size() != 14 || !SoDigitos(cnpj) || cUF != g_sat.LeInteiro("cUF", 35))
            return Padrao(numeroSessao, "04002", "SEFAZ não reconhece este SAT (CNPJ inválido).");
        // Subcommand 3 is the only one accepted on an active device, and it must repeat the code
        // in use. Subcommands 1 and 2 are first activations and are refused once the device is
        // active.
        if (subComando == 3) {
            if (!ativado)
                return Padrao(numeroSessao, "04099", "Erro desconhecido: SAT não ativado.");
            if (codigo != g_sat.Le("codigoAtivacao"))
                return Padrao(numeroSessao, "04099", "Erro desconhecido: código de ativação inválido.");
        } else if (ativado) {
            return Padrao(numeroSessao, "04003", "SAT já ativado.");
        }
        // Reached by all three subcommands, so subcommand 3 can also replace the stored CNPJ.
        // AssociarAssinatura later compares against this value.
        g_sat.Grava({{"ativado", "1"}, {"codigoAtivacao", codigo}, {"cnpjContribuinte", cnpj}});
        // The extra separator adds an empty sixth field, the place where subcommand 2 returns its
        // certificate request, so both replies have the same number of fields.
        if (subComando == 1)
            return Padrao(numeroSessao, "04000", "Ativado corretamente.") + '|';
        return Padrao(numeroSessao, "04006", "CSR ICP-BRASIL criado com sucesso.") + '|' +
               g_sat.Chaves().PedidoCertificado(cnpj);
    });
}

const char *ComunicarCertificadoICPBRASIL(int numeroSessao, const char *codigoDeAtivacao, const char *certificado)
{
    return Executa(numeroSessao, "05", "ComunicarCertificadoICPBRASIL", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "05", codigoDeAtivacao); !f.empty())
            return f;
        // A null certificate arrives as empty text. The return value alone decides between 05003
        // and success.
        if (!g_sat.Chaves().TrocaCertificado(Seguro(certificado)))
            return Padrao(numeroSessao, "05003", "Certificado inválido.");
        return Padrao(numeroSessao, "05000", "Certificado transmitido com sucesso.");
    });
}

const char *EnviarDadosVenda(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return Executa(numeroSessao, "06", "EnviarDadosVenda", [&]() -> std::string {
        // FalhaCodigo does not fit here: sales need the layout with CCCC, and a locked code has a
        // number of its own, 06009, instead of sharing the one for a wrong code.
        switch (ConfereCodigo(codigoDeAtivacao)) {
        case Codigo::NaoAtivado:
            return FalhaDocumento(numeroSessao, "06002", "0000", "SAT ainda não ativado.");
        case Codigo::Bloqueado:
            return FalhaDocumento(numeroSessao, "06009", "0000", "SAT bloqueado, código de ativação incorreto.");
        case Codigo::Invalido:
            return FalhaDocumento(numeroSessao, "06001", "0000", "Código de ativação inválido.");
        case Codigo::Ok:
            break;
        }
        // Comes after the code check, so only a caller with the right code learns that the device
        // is blocked.
        if (auto f = FalhaEstado(numeroSessao, "06", 6, true); !f.empty())
            return f;
        const std::string dados = Seguro(dadosVenda);
        // Measured on the text as received and before it is parsed, so an oversized document costs
        // no validation work. A size equal to the limit still passes.
        if (dados.size() > TamanhoMaximoCFe)
            return FalhaDocumento(numeroSessao, "06005", "0000", "Tamanho do CF-e-SAT superior a 1.500 KB.");
        // A TRecusa is an expected outcome with its own reply code, so it is handled here; left to
        // Executa, it would turn into the general 06099. Other exceptions do go there.
        try {
            // The number is only read here. It is used up by RegistraEmissao on the next line,
            // which must stay after the issue.
            const TCFeEmitido cfe = EmiteVenda(g_sat, dados, g_sat.LeInteiro("proximoCFe", 1));
            RegistraEmissao(cfe, 'V', VersaoDe(dados), {});
            // The three separators after the message enclose the two empty SEFAZ fields. Then come
            // the document in Base64, date and time, key, total, recipient and QR code signature:
            // twelve fields in all, read by position.
            return std::to_string(numeroSessao) + "|06000|0000|Emitido com sucesso + conteúdo notas.|||" +
                   Base64(cfe.xml) + '|' + cfe.dEmi + cfe.hEmi + "|CFe" + cfe.chave + '|' + cfe.vCFe + '|' +
                   cfe.documentoDestinatario + '|' + cfe.assinaturaQRCODE;
        } catch (const TRecusa &r) {
            return Recusa(numeroSessao, "06", r);
        }
    });
}

const char *CancelarUltimaVenda(int numeroSessao, const char *codigoDeAtivacao, const char *chave,
                                const char *dadosCancelamento)
{
    return Executa(numeroSessao, "07", "CancelarUltimaVenda", [&]() -> std::string {
        // Same checks as for a sale, but with other numbers: this family has no code for a device
        // not yet activated, so that case uses 07099.
        switch (ConfereCodigo(codigoDeAtivacao)) {
        case Codigo::NaoAtivado:
            return FalhaDocumento(numeroSessao, "07099", "0000", "SAT ainda não ativado.");
        case Codigo::Bloqueado:
            return FalhaDocumento(numeroSessao, "07006", "0000", "SAT bloqueado, código de ativação incorreto.");
        case Codigo::Invalido:
            return FalhaDocumento(numeroSessao, "07001", "0000", "Código de ativação inválido.");
        case Codigo::Ok:
            break;
        }
        // Base 3 gives 07003 to 07005 for the blocked states.
        if (auto f = FalhaEstado(numeroSessao, "07", 3, true); !f.empty())
            return f;
        const std::string dados = Seguro(dadosCancelamento);
        if (dados.size() > TamanhoMaximoCFe)
            return FalhaDocumento(numeroSessao, "07007", "1999", "Rejeição: Erro não identificado (tamanho)");
        try {
            const std::string ch = Seguro(chave);
            // The cancellation is a document of its own, with the next number of the counter
            // shared with sales. The key in the reply is the one of this new document, not of the
            // sale it cancels.
            const TCFeEmitido cfe = EmiteCancelamento(g_sat, ch, dados, g_sat.LeInteiro("proximoCFe", 1));
            // Drops the "CFe" prefix, so the stored key has the same bare form as ultimaChave. The
            // cut needs at least three characters and therefore stays after EmiteCancelamento has
            // accepted the key.
            RegistraEmissao(cfe, 'C', {}, ch.substr(3));
            return std::to_string(numeroSessao) +
                   "|07000|0000|Cupom cancelado com sucesso + conteúdo CF-e-SAT cancelado.|||" + Base64(cfe.xml) +
                   '|' + cfe.dEmi + cfe.hEmi + "|CFe" + cfe.chave + '|' + cfe.vCFe + '|' +
                   cfe.documentoDestinatario + '|' + cfe.assinaturaQRCODE;
        } catch (const TRecusa &r) {
            return Recusa(numeroSessao, "07", r);
        }
    });
}

const char *ConsultarSAT(int numeroSessao)
{
    // Takes no activation code and looks at no state, so it answers 08000 even when the device is
    // blocked or not activated. It still runs through Executa and is kept as a session.
    return Executa(numeroSessao, "08", "ConsultarSAT",
                   [&]() -> std::string { return Padrao(numeroSessao, "08000", "SAT em operação."); });
}

const char *TesteFimAFim(int numeroSessao, const char *codigoDeAtivacao, const char *dadosVenda)
{
    return Executa(numeroSessao, "09", "TesteFimAFim", [&]() -> std::string {
        // FalhaEstado is not consulted, so the test also works while the device is blocked for
        // sales.
        if (auto f = FalhaCodigo(numeroSessao, "09", codigoDeAtivacao); !f.empty())
            return f;
        const std::string dados = Seguro(dadosVenda);
        if (dados.size() > TamanhoMaximoCFe)
            return Padrao(numeroSessao, "09099", "Erro desconhecido: tamanho do CF-e superior a 1.500 KB.");
        try {
            // The test document does not use the CF-e counter: number 000000.
            const TCFeEmitido cfe = EmiteVenda(g_sat, dados, 0);
            // RegistraEmissao is left out on purpose of the test: the counter, the last key and
            // the totals remain those of real documents.
            return Padrao(numeroSessao, "09000", "Emitido com sucesso.") + '|' + Base64(cfe.xml) + '|' + cfe.dEmi +
                   cfe.hEmi + '|' + cfe.nCFe + "|CFe" + cfe.chave;
        } catch (const TRecusa &r) {
            // This family uses the layout without CCCC, so each refusal becomes 09099 and only its
            // message tells the reason.
            return Padrao(numeroSessao, "09099", "Erro desconhecido: " + r.mensagem);
        }
    });
}

const char *ConsultarStatusOperacional(int numeroSessao, const char *codigoDeAtivacao)
{
    return Executa(numeroSessao, "10", "ConsultarStatusOperacional", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "10", codigoDeAtivacao); !f.empty())
            return f;
        // Read once, so the clock field and the two fallback times below agree within one reply.
        const std::string agora = TDispositivo::Formata(g_sat.Agora(), "%Y%m%d%H%M%S");
        // Before the first transmission the present time is shown, and a missing communication
        // time falls back to the transmission time, so neither field is ever sent empty.
        const std::string transmissao = g_sat.Le("ultimaTransmissao").empty() ? agora : g_sat.Le("ultimaTransmissao");
        const std::string comunicacao = g_sat.Le("ultimaComunicacao").empty() ? transmissao : g_sat.Le("ultimaComunicacao");
        TChavesSAT &chaves = g_sat.Chaves();
        // The order of this array is the order of the reply: 23 values after the five fields of
        // Padrao, found by position. Inserting or moving an entry breaks the applications that
        // read it. The memory in use is rounded down to whole Kbytes, so 2047 bytes show as 1. The
        // version "010203" is shown as "01.02.03"; it needs at least four characters, since substr
        // throws when it starts beyond the end and the whole call would then answer 10099.
        const std::string campos[] = {
            Nove(g_sat.LeInteiro("numeroSerie")),
            g_sat.Le("tipoLan"),
            g_sat.Le("lanIP"),
            g_sat.Le("lanMAC"),
            g_sat.Le("lanMask"),
            g_sat.Le("lanGW"),
            g_sat.Le("lanDNS1"),
            g_sat.Le("lanDNS2"),
            g_sat.Le("statusLan"),
            g_sat.Le("nivelBateria"),
            g_sat.Le("memoriaTotal"),
            std::to_string(g_sat.MemoriaUsada() / 1024) + " Kbytes",
            agora,
            g_sat.Le("versaoSB").substr(0, 2) + "." + g_sat.Le("versaoSB").substr(2, 2) + "." + g_sat.Le("versaoSB").substr(4, 2),
            g_sat.Le("versaoLayout"),
            ChaveOuZeros(g_sat.Le("ultimaChave")),
            ChaveOuZeros(g_sat.Le("listaInicial")),
            ChaveOuZeros(g_sat.Le("listaFinal")),
            transmissao,
            comunicacao,
            chaves.Emissao(),
            chaves.Vencimento(),
            g_sat.Le("estadoOperacao"),
        };
        std::string r = Padrao(numeroSessao, "10000", "Resposta com Sucesso.");
        // Values come from editable settings, so each one passes through Campo to keep a '|'
        // inside it from shifting the fields that follow.
        for (const std::string &c : campos)
            r += '|' + Campo(c);
        return r;
    });
}

const char *ConsultarNumeroSessao(int numeroSessao, const char *codigoDeAtivacao, int cNumeroDeSessao)
{
    return Executa(
        numeroSessao, "11", "ConsultarNumeroSessao",
        [&]() -> std::string {
            if (auto f = FalhaCodigo(numeroSessao, "11", codigoDeAtivacao); !f.empty())
                return f;
            std::string anterior;
            if (!g_sat.Sessao(cNumeroDeSessao, anterior))
                return Padrao(numeroSessao, "11003", "Sessão não existe.");
            // Returned exactly as it was kept, so the first field is the session number of the
            // original call and not that of this query. An application that lost a reply can thus
            // process it as if it had just arrived.
            return anterior;
        },
        false);
}

const char *ConfigurarInterfaceDeRede(int numeroSessao, const char *codigoDeAtivacao, const char *dadosConfiguracao)
{
    return Executa(numeroSessao, "12", "ConfigurarInterfaceDeRede", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "12", codigoDeAtivacao); !f.empty())
            return f;
        std::map<std::string, std::string> campos;
        std::string erro;
        // The parser fills campos and, on failure, the text that goes out with 12003; nothing has
        // been written to the device at that point.
        if (!LeConfiguracaoRede(Seguro(dadosConfiguracao), campos, erro))
            return Padrao(numeroSessao, "12003", erro);
        // The incoming text spells PPPOE in capitals, while the state and the status reply use
        // PPPoE. Other types are stored as received.
        std::map<std::string, std::string> novo = {{"tipoLan", campos["tipoLan"] == "PPPOE" ? "PPPoE" : campos["tipoLan"]}};
        // Addresses left out or empty do not erase the stored ones: a change that brings only
        // tipoLan keeps the former lanIP, lanMask and the rest.
        for (const char *c : {"lanIP", "lanMask", "lanGW", "lanDNS1", "lanDNS2"})
            if (!campos[c].empty())
                novo[c] = campos[c];
        g_sat.Grava(novo);
        return Padrao(numeroSessao, "12000", "Rede configurada com sucesso.");
    });
}

const char *AssociarAssinatura(int numeroSessao, const char *codigoDeAtivacao, const char *CNPJvalue,
                               const char *assinaturaCNPJs)
{
    return Executa(numeroSessao, "13", "AssociarAssinatura", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "13", codigoDeAtivacao); !f.empty())
            return f;
        const std::string cnpjs = Seguro(CNPJvalue), assinatura = Seguro(assinaturaCNPJs);
        bool base64 = false;
        // Only the flag matters here; the decoded bytes are discarded. The required length fits a
        // signature of 256 bytes, which Base64 writes as 86 groups of 4 characters, 344 in all,
        // the same limit as TSignAC in the schemas.
        DeBase64(assinatura, base64);
        if (assinatura.size() != 344 || !base64)
            return Padrao(numeroSessao, "13003", "Assinatura fora do padrão informado.");
        // Two CNPJs of 14 digits in a row: first the software house, then the taxpayer, who must
        // be the one given at activation. The length test has to stay in front, because substr(14)
        // throws on shorter text.
        if (cnpjs.size() != 28 || !SoDigitos(cnpjs) || cnpjs.substr(14) != g_sat.Le("cnpjContribuinte"))
            return Padrao(numeroSessao, "13004", "CNPJs informados diferem dos CNPJs assinados.");
        // From here on the device counts as linked. The three values are written together, so a
        // link never appears without its CNPJ and signature. A later call simply replaces them.
        g_sat.Grava({{"vinculado", "1"}, {"cnpjSoftwareHouse", cnpjs.substr(0, 14)}, {"signAC", assinatura}});
        return Padrao(numeroSessao, "13000", "Assinatura do AC registrada.");
    });
}

const char *AtualizarSoftwareSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return Executa(numeroSessao, "14", "AtualizarSoftwareSAT", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "14", codigoDeAtivacao); !f.empty())
            return f;
        // Nothing is updated: past the code check the reply is fixed and the version shown by
        // ConsultarStatusOperacional stays the same.
        return Padrao(numeroSessao, "14000", "Software atualizado com sucesso.");
    });
}

const char *ExtrairLogs(int numeroSessao, const char *codigoDeAtivacao)
{
    return Executa(numeroSessao, "15", "ExtrairLogs", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "15", codigoDeAtivacao); !f.empty())
            return f;
        // Base64 has no '|' in its alphabet, so the log fits in one field whatever it contains.
        // The entry for this very call is missing from it, as Executa logs only after the body has
        // returned.
        return Padrao(numeroSessao, "15000", "Transferência completa.") + '|' + Base64(g_sat.LeLog());
    });
}

const char *BloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return Executa(numeroSessao, "16", "BloquearSAT", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "16", codigoDeAtivacao); !f.empty())
            return f;
        // Any block counts, including those set by SEFAZ or by lack of communication; otherwise
        // writing 2 over them would turn them into a block the taxpayer could lift.
        if (g_sat.LeInteiro("estadoOperacao") != 0)
            return Padrao(numeroSessao, "16003", "SAT já bloqueado.");
        // State 2 is the block by the taxpayer, the only one DesbloquearSAT removes. It takes
        // effect on the next sale or cancellation through FalhaEstado.
        g_sat.Grava("estadoOperacao", "2");
        return Padrao(numeroSessao, "16000", "Equipamento SAT bloqueado com sucesso.");
    });
}

const char *DesbloquearSAT(int numeroSessao, const char *codigoDeAtivacao)
{
    return Executa(numeroSessao, "17", "DesbloquearSAT", [&]() -> std::string {
        if (auto f = FalhaCodigo(numeroSessao, "17", codigoDeAtivacao); !f.empty())
            return f;
        const long long estado = g_sat.LeInteiro("estadoOperacao");
        if (estado == 0)
            return Padrao(numeroSessao, "17003", "SAT não está bloqueado.");
        // States other than 2 were not set by BloquearSAT, so this function leaves them in place.
        if (estado != 2)
            return Padrao(numeroSessao, "17004", "Bloqueio não pode ser removido pelo contribuinte.");
        g_sat.Grava("estadoOperacao", "0");
        return Padrao(numeroSessao, "17000", "Equipamento SAT desbloqueado com sucesso.");
    });
}

const char *TrocarCodigoDeAtivacao(int numeroSessao, const char *codigoDeAtivacao, int opcao, const char *novoCodigo,
                                   const char *confNovoCodigo)
{
    return Executa(numeroSessao, "18", "TrocarCodigoDeAtivacao", [&]() -> std::string {
        // Option 2 identifies the caller by the emergency code instead of the current one. It goes
        // round ConfereCodigo, so it also works during a lock, and a wrong emergency code does not
        // add to the count. Option 1 takes the ordinary check and is refused while the lock lasts.
        if (opcao == 2) {
            if (g_sat.Le("ativado") != "1")
                return Padrao(numeroSessao, "18002", "SAT ainda não ativado.");
            if (Seguro(codigoDeAtivacao) != g_sat.Le("codigoEmergencia"))
                return Padrao(numeroSessao, "18001", "Código de ativação inválido.");
        } else if (opcao == 1) {
            if (auto f = FalhaCodigo(numeroSessao, "18", codigoDeAtivacao); !f.empty())
                return f;
        } else {
            return Padrao(numeroSessao, "18099", "Erro desconhecido: opção inválida.");
        }
        const std::string novo = Seguro(novoCodigo);
        // Checked after the caller has been identified. A null on either side counts as empty
        // text; two nulls agree with each other but fail the minimum length.
        if (novo != Seguro(confNovoCodigo) || novo.size() < 8 || novo.size() > 32)
            return Padrao(numeroSessao, "18003", "Código de ativação novo inválido ou não confere com a confirmação.");
        // The count and the lock belong to the old code and are cleared in the same write; without
        // that, a code changed through option 2 would stay refused until the old lock ran out.
        g_sat.Grava({{"codigoAtivacao", novo}, {"tentativasErradas", "0"}, {"codigoBloqueadoAte", ""}});
        return Padrao(numeroSessao, "18000", "Código de ativação alterado com sucesso.");
    });
}

} // extern "C"
