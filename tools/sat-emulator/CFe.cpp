/*
 * Turns a sale or cancellation request in XML into a numbered, signed fiscal document, and also
 * reads the network configuration XML. A request is validated against its schema, and the business
 * checks then run partly before and partly while a second libxml2 tree is filled from device
 * settings, copied input and computed values. Finaliza comes last: it signs, serialises and stores
 * the result, so a refusal at any earlier point discards the partial tree and leaves no document
 * behind. Refusals travel as thrown TRecusa objects, whereas LeConfiguracaoRede reports through
 * its return value and an error text. Amounts are integers of a fixed scale from parsing to
 * output, so sums are exact and rounding happens only where Divide is called.
 */
#include "CFe.h"

#include "Esquemas.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace satemulador {

namespace {

using Valor = __int128; // money in cents and products of scaled decimals

// Rejection codes of content failures.
const TRecusa RejEsquema{TRecusa::Conteudo, "1999", "Rejeição: Erro não identificado"};

// Marked noreturn because callers rely on it as a guard: the code after a call assumes that the
// checked condition holds.
[[noreturn]] void Rejeita(const std::string &cccc, const std::string &mensagem)
{
    throw TRecusa{TRecusa::Conteudo, cccc, "Rejeição: " + mensagem};
}

// ---- schemas ----

std::string Substitui(std::string s, const std::string &de, const std::string &para)
{
    // The search resumes after the inserted text, so a replacement that contains the marker itself
    // is not expanded again. The marker must not be empty, since find would then match at every
    // position and the loop would not end.
    for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size()))
        s.replace(p, de.size(), para);
    return s;
}

// Expands the sale schema from its fragments. PIS and COFINS share one template: for PIS, "@@T@@"
// becomes "PIS" in both the base and the group, and the results fill "@@PIS@@" and "@@BASE_PIS@@".
// The base goes into the group before the group goes into the schema, so no inner marker is left
// to resolve afterwards.
std::string TextoEsquemaVenda()
{
    std::string s = Substitui(EsquemaVenda, "@@TIPOS@@", TiposSimples);
    for (const std::string t : {"PIS", "COFINS"}) {
        const std::string base = Substitui(BaseContribuicao, "@@T@@", t);
        std::string grupo = Substitui(Substitui(GrupoContribuicao, "@@BASE@@", base), "@@T@@", t);
        s = Substitui(s, "@@" + t + "@@", grupo);
        s = Substitui(s, "@@BASE_" + t + "@@", base);
    }
    return s;
}

// Installed as an error handler to discard messages, because libxml2 would otherwise use its
// default handler and print them to stderr.
void IgnoraErro(void *, xmlErrorPtr) {}

// A compiled schema with its validation context and the parser used for
// the documents checked against it. Built once per process and reused: the
// exported calls are serialised, so one context at a time is in use.
struct TEsquema
{
    xmlSchemaPtr esquema = nullptr;
    xmlSchemaValidCtxtPtr validacao = nullptr;
    xmlParserCtxtPtr leitor = nullptr;
    explicit TEsquema(const std::string &texto)
    {
        xmlSchemaParserCtxtPtr ctx = xmlSchemaNewMemParserCtxt(texto.data(), static_cast<int>(texto.size()));
        xmlSchemaSetParserStructuredErrors(ctx, IgnoraErro, nullptr);
        esquema = xmlSchemaParse(ctx);
        xmlSchemaFreeParserCtxt(ctx);
        // A schema that does not compile is a defect of the built-in text and not of the request,
        // hence a runtime_error and not a TRecusa.
        if (!esquema)
            throw std::runtime_error("esquema interno inválido");
        validacao = xmlSchemaNewValidCtxt(esquema);
        leitor = xmlNewParserCtxt();
        if (!validacao || !leitor)
            throw std::runtime_error("sem memória para o esquema");
    }
};

// Returns the cancellation schema or the sale schema; both are compiled on the first call,
// whichever is asked for. If a constructor throws, call_once leaves the flag unset, so the next
// call tries again. The objects are kept until the process ends.
TEsquema &Esquema(bool cancelamento)
{
    // Compiled once per process; they never change.
    static std::once_flag feito;
    static TEsquema *venda = nullptr, *canc = nullptr;
    std::call_once(feito, [] {
        venda = new TEsquema(TextoEsquemaVenda());
        canc = new TEsquema(Substitui(EsquemaCancelamento, "@@TIPOS@@", TiposSimples));
    });
    return cancelamento ? *canc : *venda;
}

// libxml2 may report several errors for one document; only the first is kept, as the string is no
// longer empty afterwards. Line breaks and '|' become spaces so that the text stays on one line
// and adds no '|' to the refusal message, and it is cut to 200 bytes.
void GuardaPrimeiroErro(void *dados, xmlErrorPtr erro)
{
    auto *texto = static_cast<std::string *>(dados);
    if (texto->empty() && erro && erro->message) {
        std::string m = erro->message;
        for (char &c : m)
            if (c == '\n' || c == '\r' || c == '|')
                c = ' ';
        while (!m.empty() && m.back() == ' ')
            m.pop_back();
        *texto = m.substr(0, 200);
    }
}

// Lets unique_ptr release a whole tree. Node pointers taken from a document belong to it and are
// valid only while its TDoc lives.
struct TLiberaDoc
{
    void operator()(xmlDoc *d) const { xmlFreeDoc(d); }
};
using TDoc = std::unique_ptr<xmlDoc, TLiberaDoc>;

// Reads and checks a document against one of the schemas.
TDoc LeValidado(const std::string &dados, bool cancelamento)
{
    // libxml2 takes the length as an int, so a larger size has to be refused before the cast
    // below.
    if (dados.size() > static_cast<size_t>(INT32_MAX))
        throw RejEsquema;
    TEsquema &esquema = Esquema(cancelamento);
    // NOBLANKS drops whitespace-only nodes and NOCDATA turns CDATA sections into plain text, so
    // later code meets just elements and ordinary text. NONET forbids network access while
    // parsing.
    TDoc doc(xmlCtxtReadMemory(esquema.leitor, dados.data(), static_cast<int>(dados.size()), nullptr, nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                   XML_PARSE_NOCDATA));
    if (!doc)
        throw TRecusa{TRecusa::Conteudo, RejEsquema.cccc, RejEsquema.mensagem + " (XML mal formado)"};
    // A document with a DTD is refused even if it is well formed, before the schema validation
    // runs.
    if (doc->intSubset || doc->extSubset)
        throw TRecusa{TRecusa::Conteudo, RejEsquema.cccc, RejEsquema.mensagem + " (DTD não permitida)"};
    std::string erro;
    // The context outlives this call but erro does not, so the handler that points to erro is
    // installed for one validation and replaced right afterwards. Otherwise the shared context
    // would keep a dangling pointer.
    xmlSchemaSetValidStructuredErrors(esquema.validacao, GuardaPrimeiroErro, &erro);
    const int r = xmlSchemaValidateDoc(esquema.validacao, doc.get());
    xmlSchemaSetValidStructuredErrors(esquema.validacao, IgnoraErro, nullptr);
    // Zero means valid, a positive value is a validation error and a negative one an internal
    // failure. Both kinds are refused, and the detail is added only if the handler captured a
    // message.
    if (r != 0)
        throw TRecusa{TRecusa::Conteudo, RejEsquema.cccc,
                      RejEsquema.mensagem + (erro.empty() ? std::string() : " (" + erro + ")")};
    return doc;
}

// ---- tree helpers ----

bool Nome(xmlNodePtr n, const char *nome)
{
    // Compares the local name only and ignores the namespace. A null node gives false, so callers
    // need no check of their own.
    return n && n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST nome) == 0;
}

// Looks at direct children only and returns the first match. Null in gives null out, which allows
// nested calls such as Filho(Filho(a, "x"), "y") where an optional level may be absent.
xmlNodePtr Filho(xmlNodePtr pai, const char *nome)
{
    if (!pai)
        return nullptr;
    for (xmlNodePtr n = pai->children; n; n = n->next)
        if (Nome(n, nome))
            return n;
    return nullptr;
}

// Keeps document order, which the item numbering check and the order of the copied payments depend
// on.
std::vector<xmlNodePtr> Filhos(xmlNodePtr pai, const char *nome)
{
    std::vector<xmlNodePtr> r;
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (Nome(n, nome))
            r.push_back(n);
    return r;
}

// Used where the name of the child is itself the information, as with the tax groups or a CNPJ or
// CPF element.
xmlNodePtr PrimeiroElemento(xmlNodePtr pai)
{
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE)
            return n;
    return nullptr;
}

// Missing and empty elements both give an empty string, so code that must tell them apart tests
// the node with Filho. The libxml2 buffer is copied before it is freed.
std::string Texto(xmlNodePtr n)
{
    if (!n)
        return {};
    xmlChar *c = xmlNodeGetContent(n);
    std::string r = c ? reinterpret_cast<const char *>(c) : "";
    xmlFree(c);
    return r;
}

std::string Texto(xmlNodePtr pai, const char *nome) { return Texto(Filho(pai, nome)); }

std::string Atributo(xmlNodePtr n, const char *nome)
{
    xmlChar *c = xmlGetProp(n, BAD_CAST nome);
    std::string r = c ? reinterpret_cast<const char *>(c) : "";
    xmlFree(c);
    return r;
}

// xmlNewTextChild escapes characters such as '&' and '<', so raw text can be passed. Containers
// are created with an empty text and filled afterwards. The node goes to the end of pai, so the
// order of calls is the order of the elements in the output.
xmlNodePtr Novo(xmlNodePtr pai, const char *nome, const std::string &texto)
{
    return xmlNewTextChild(pai, nullptr, BAD_CAST nome, BAD_CAST texto.c_str());
}

// Inserts into a copied group at a given position, where Novo could only append. ancora must not
// be null, because its document is read at once. The new node is returned so that it can be the
// anchor of the next insertion.
xmlNodePtr NovoDepois(xmlNodePtr ancora, const char *nome, const std::string &texto)
{
    xmlNodePtr n = xmlNewDocNode(ancora->doc, nullptr, BAD_CAST nome, nullptr);
    xmlNodeAddContent(n, BAD_CAST texto.c_str());
    return xmlAddNextSibling(ancora, n);
}

// ---- numbers ----

// A decimal as validated by the schema, scaled by 10^casas.
Valor Decimal(const std::string &s, int casas)
{
    // With casas 2, "1.5" is read as 15 and padded to 150, while "1.2345" gives 123 because extra
    // decimals are dropped without rounding. Empty text gives 0, so absent optional fields simply
    // count as zero.
    Valor v = 0;
    int fracao = -1;
    for (char c : s) {
        if (c == '.') {
            fracao = 0;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (fracao >= 0) {
            if (fracao == casas)
                continue;
            ++fracao;
        }
        v = v * 10 + (c - '0');
    }
    for (int i = std::max(fracao, 0); i < casas; ++i)
        v *= 10;
    return v;
}

// Brings a scaled product back to cents, either rounding half up or truncating: 250 by 100 gives 3
// with rounding and 2 without. Adding half the divisor rounds correctly only for values that are
// not negative.
Valor Divide(Valor v, Valor divisor, bool arredonda)
{
    return arredonda ? (v + divisor / 2) / divisor : v / divisor;
}

std::string Reais(Valor centavos)
{
    const bool negativo = centavos < 0;
    if (negativo)
        centavos = -centavos;
    std::string s;
    Valor inteiro = centavos / 100;
    // The do loop runs at least once, so 5 cents become "0.05" and not ".05".
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(inteiro % 10)));
        inteiro /= 10;
    } while (inteiro > 0);
    const int c = static_cast<int>(centavos % 100);
    s += '.';
    s += static_cast<char>('0' + c / 10);
    s += static_cast<char>('0' + c % 10);
    return negativo ? "-" + s : s;
}

constexpr Valor LimiteValor = Valor(1000000000000000LL); // 13 integer digits, in cents

// The limit itself is already too large: 999999999999999 cents, or 9999999999999.99, is the
// highest accepted value.
void ConfereLimite(Valor v, const char *campo)
{
    if (v >= LimiteValor)
        Rejeita("1099", std::string("Valor de ") + campo + " excede o tamanho do campo");
}

// Gives exactly largura characters: 42 with width 6 becomes "000042", and a longer number keeps
// only its last digits. The access key relies on this fixed width.
std::string Digitos(long long n, int largura)
{
    std::string s = std::to_string(n);
    if (static_cast<int>(s.size()) < largura)
        s.insert(0, static_cast<size_t>(largura) - s.size(), '0');
    return s.substr(s.size() - static_cast<size_t>(largura));
}

// ---- apportionment of the subtotal discount or surcharge ----

// Splits `total` over `bases` in proportion; the shares always add up to
// `total`. The remaining cents go to the largest remainders (ties to the
// first item) or, with rule "ultimoItem", all to the last item with a base.
std::vector<Valor> Rateia(Valor total, const std::vector<Valor> &bases, const std::string &regra)
{
    std::vector<Valor> partes(bases.size(), 0);
    const Valor soma = std::accumulate(bases.begin(), bases.end(), Valor(0));
    // Returning zeros here also avoids a division by zero when no item has a base.
    if (total == 0 || soma == 0)
        return partes;
    Valor distribuido = 0;
    std::vector<Valor> restos(bases.size(), 0);
    for (size_t i = 0; i < bases.size(); ++i) {
        // Truncated shares: 100 cents over three bases of 100 give 33 each with a remainder of
        // 100, and one cent is left over. The product is formed before the division, which is why
        // Valor needs 128 bits.
        partes[i] = total * bases[i] / soma;
        restos[i] = total * bases[i] % soma;
        distribuido += partes[i];
    }
    Valor falta = total - distribuido;
    if (regra == "ultimoItem") {
        // In the example above the last item would get 34. Items with a zero base are skipped, so
        // a service item left out of the apportionment receives nothing.
        for (size_t i = bases.size(); i-- > 0;)
            if (bases[i] > 0) {
                partes[i] += falta;
                break;
            }
        return partes;
    }
    std::vector<size_t> ordem(bases.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // The sort is stable, so equal remainders keep item order and the example gives 34, 33, 33.
    // One pass is enough: the remainders add up to falta times soma and each is below soma, so
    // fewer cents are left than there are items with a remainder. An item with a zero base has
    // none and gets no cent.
    std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return restos[a] > restos[b]; });
    for (size_t k = 0; falta > 0 && k < ordem.size(); ++k, --falta)
        partes[ordem[k]] += 1;
    return partes;
}

// ---- items ----

struct TContribuicao
{
    xmlNodePtr grupo = nullptr; // the group that receives the value (PISAliq, PISST, ...)
    Valor valor = 0;
};

// Computes the contribution in cents from the fields that the application sent in the group. A
// group with neither vBC nor qBCProd gives 0.
Valor CalculaContribuicao(xmlNodePtr grupo)
{
    if (Filho(grupo, "vBC")) {
        const Valor base = Decimal(Texto(grupo, "vBC"), 2);
        xmlNodePtr aliq = Filho(grupo, "pPIS") ? Filho(grupo, "pPIS") : Filho(grupo, "pCOFINS");
        // Cents times a rate with four decimals is 10000 times too large. A base of 10.00 at
        // 0.0165 is 1000 * 165 = 165000, which gives 16.5 and is rounded to 17 cents.
        return Divide(base * Decimal(Texto(aliq), 4), 10000, true);
    }
    if (Filho(grupo, "qBCProd"))
        return Divide(Decimal(Texto(grupo, "qBCProd"), 4) * Decimal(Texto(grupo, "vAliqProd"), 4), 1000000, true);
    return 0;
}

// The group holding the computed value of PIS or COFINS, or null for the
// groups without value (NT, SN).
xmlNodePtr GrupoComValor(xmlNodePtr contribuicao)
{
    xmlNodePtr g = PrimeiroElemento(contribuicao);
    if (!g)
        return nullptr;
    const std::string n = reinterpret_cast<const char *>(g->name);
    // The group kind is recognised by the end of its name. A null result makes EmiteVenda skip the
    // calculation and add no value element for that contribution.
    if (n.size() >= 2 && (n.compare(n.size() - 2, 2, "NT") == 0 || n.compare(n.size() - 2, 2, "SN") == 0))
        return nullptr;
    return g;
}

// Working values of one item between the two passes of EmiteVenda. Amounts are in cents, while
// pIcms and vAliqIss are percentages times 100. base is vProd - vDesc + vOutro, and vItem is base
// with the shares of the subtotal discount and surcharge applied. The node pointers belong to the
// output document, so copying a TItem does not copy any XML.
struct TItem
{
    xmlNodePtr det = nullptr; // the copy in the output document
    Valor vProd = 0, vDesc = 0, vOutro = 0, base = 0;
    Valor vRatDesc = 0, vRatAcr = 0, vItem = 0;
    bool servico = false;
    xmlNodePtr grupoIcms = nullptr;
    bool temValorIcms = false;
    Valor pIcms = 0, vIcms = 0;
    Valor vDeducIss = 0, vAliqIss = 0, vBCIss = 0, vIss = 0;
    TContribuicao pis, pisSt, cofins, cofinsSt;
};

std::string Aleatorio6()
{
    // Static, so the generator is seeded once and successive calls continue the same sequence.
    static std::mt19937 gerador{std::random_device{}()};
    return Digitos(std::uniform_int_distribution<int>(0, 999999)(gerador), 6);
}

struct TChave
{
    std::string digitos; // 44
    std::string cNF;
    int cDV = 0;
};

// Builds the key from fixed-width parts: state 2, year and month 4, CNPJ 14, model 2, serial
// number 9, document number 6 and cNF 6. That makes 43 digits, and the check digit is the 44th.
TChave MontaChave(TDispositivo &sat, std::time_t emissao, const std::string &cnpjEmitente, long long nCFe)
{
    TChave c;
    const std::string fixo = sat.Le("cNF");
    // A configured cNF is used only if it consists of exactly six digits, which makes keys
    // reproducible; in other cases a random one is drawn.
    c.cNF = fixo.size() == 6 && std::all_of(fixo.begin(), fixo.end(), ::isdigit) ? fixo : Aleatorio6();
    const std::string base = Digitos(sat.LeInteiro("cUF", 35), 2) + TDispositivo::Formata(emissao, "%y%m") +
                             cnpjEmitente + "59" + Digitos(sat.LeInteiro("numeroSerie"), 9) + Digitos(nCFe, 6) + c.cNF;
    c.cDV = DigitoChave(base);
    c.digitos = base + std::to_string(c.cDV);
    return c;
}

// ide as the device writes it; `comAmbiente` false for cancellations.
xmlNodePtr MontaIde(xmlNodePtr inf, TDispositivo &sat, const TChave &chave, long long nCFe, std::time_t emissao,
                    xmlNodePtr ideEntrada, bool comAmbiente)
{
    xmlNodePtr ide = Novo(inf, "ide", "");
    Novo(ide, "cUF", Digitos(sat.LeInteiro("cUF", 35), 2));
    Novo(ide, "cNF", chave.cNF);
    Novo(ide, "mod", "59");
    Novo(ide, "nserieSAT", Digitos(sat.LeInteiro("numeroSerie"), 9));
    Novo(ide, "nCFe", Digitos(nCFe, 6));
    Novo(ide, "dEmi", TDispositivo::Formata(emissao, "%Y%m%d"));
    Novo(ide, "hEmi", TDispositivo::Formata(emissao, "%H%M%S"));
    Novo(ide, "cDV", std::to_string(chave.cDV));
    // Settings other than "1" are written as "2".
    if (comAmbiente)
        Novo(ide, "tpAmb", sat.Le("ambiente") == "1" ? "1" : "2");
    Novo(ide, "CNPJ", Texto(ideEntrada, "CNPJ"));
    Novo(ide, "signAC", Texto(ideEntrada, "signAC"));
    // Left empty to reserve its place among the elements; Finaliza fills it in once the signature
    // exists.
    Novo(ide, "assinaturaQRCODE", "");
    Novo(ide, "numeroCaixa", Texto(ideEntrada, "numeroCaixa"));
    return ide;
}

// Writes the issuer from the device settings and leaves out xFant, nro, xCpl and IM when they are
// empty. Cancellations pass a null emitEntrada with completo false, which ends the group after IM.
void MontaEmit(xmlNodePtr inf, TDispositivo &sat, xmlNodePtr emitEntrada, bool completo)
{
    xmlNodePtr emit = Novo(inf, "emit", "");
    Novo(emit, "CNPJ", sat.Le("cnpjContribuinte"));
    Novo(emit, "xNome", sat.Le("xNome"));
    if (!sat.Le("xFant").empty())
        Novo(emit, "xFant", sat.Le("xFant"));
    xmlNodePtr ender = Novo(emit, "enderEmit", "");
    Novo(ender, "xLgr", sat.Le("xLgr"));
    if (!sat.Le("nro").empty())
        Novo(ender, "nro", sat.Le("nro"));
    if (!sat.Le("xCpl").empty())
        Novo(ender, "xCpl", sat.Le("xCpl"));
    Novo(ender, "xBairro", sat.Le("xBairro"));
    Novo(ender, "xMun", sat.Le("xMun"));
    Novo(ender, "CEP", sat.Le("CEP"));
    Novo(emit, "IE", sat.Le("ie"));
    // An IM sent by the application takes precedence over the configured one.
    const std::string im = emitEntrada && Filho(emitEntrada, "IM") ? Texto(emitEntrada, "IM") : sat.Le("im");
    if (!im.empty())
        Novo(emit, "IM", im);
    if (!completo)
        return;
    Novo(emit, "cRegTrib", sat.Le("cRegTrib"));
    if (Filho(emitEntrada, "cRegTribISSQN"))
        Novo(emit, "cRegTribISSQN", Texto(emitEntrada, "cRegTribISSQN"));
    Novo(emit, "indRatISSQN", Texto(emitEntrada, "indRatISSQN"));
}

// Distinguishes a device without a link from one linked to other data. Both the CNPJ and signAC of
// the request must equal the stored values exactly.
void ConfereVinculo(TDispositivo &sat, xmlNodePtr ide)
{
    if (sat.Le("vinculado") != "1" || sat.Le("cnpjSoftwareHouse").empty())
        throw TRecusa{TRecusa::NaoVinculado, "0000", "SAT ainda não vinculado ao AC"};
    if (Texto(ide, "CNPJ") != sat.Le("cnpjSoftwareHouse") || Texto(ide, "signAC") != sat.Le("signAC"))
        throw TRecusa{TRecusa::VinculoNaoConfere, "0000", "Vinculação do AC não confere"};
}

// Signs, serialises and keeps the document in the work memory.
void Finaliza(TDispositivo &sat, xmlDocPtr saida, xmlNodePtr raiz, xmlNodePtr inf, TCFeEmitido &r)
{
    TChavesSAT &chaves = sat.Chaves();
    // assinaturaQRCODE: the device's signature over the fields of the QR code.
    r.assinaturaQRCODE = chaves.Assina(r.chave + r.dEmi + r.hEmi + r.vCFe + r.documentoDestinatario);
    // Must precede AssinaXml: the element lies inside inf, so a later change would alter content
    // that was already handed over for signing.
    xmlNodeSetContent(Filho(Filho(inf, "ide"), "assinaturaQRCODE"), BAD_CAST r.assinaturaQRCODE.c_str());
    chaves.AssinaXml(saida, raiz, inf, "CFe" + r.chave);

    xmlChar *buf = nullptr;
    int tam = 0;
    // Serialised after both signatures so that the text contains them. This call adds no
    // indentation, so the signed elements gain no extra whitespace.
    xmlDocDumpMemoryEnc(saida, &buf, &tam, "UTF-8");
    r.xml.assign(reinterpret_cast<const char *>(buf), static_cast<size_t>(std::max(tam, 0)));
    xmlFree(buf);

    std::error_code ec;
    std::filesystem::create_directories(sat.Pasta() + "/memoria", ec);
    std::ofstream f(sat.Pasta() + "/memoria/CFe" + r.chave + ".xml", std::ios::binary | std::ios::trunc);
    f << r.xml;
}

bool MeioPagamentoValido(const std::string &cMP, const std::string &versao)
{
    static const std::set<std::string> v007 = {"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"};
    static const std::set<std::string> v008 = {"15", "16", "17", "18", "19", "90"};
    // The second set is accepted only from layout 0.08 on. Versions are compared as text, which
    // orders values written alike, such as "0.07" and "0.08".
    return v007.count(cMP) || (versao >= "0.08" && v008.count(cMP));
}

} // namespace

// Weighs the digits from right to left with 2 to 9, starting again at 2, and takes 11 minus the
// sum modulo 11. For "123" the sum is 3*2 + 2*3 + 1*4 = 16, the remainder 5 and the digit 6.
// Remainders 0 and 1 would give 11 and 10, which become 0. The input must hold digits only.
int DigitoChave(const std::string &chave43)
{
    int soma = 0, peso = 2;
    for (auto it = chave43.rbegin(); it != chave43.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}

// Works in two passes over the items, because the subtotal discount or surcharge can be split only
// when every item base is known. The first pass copies and checks the items, the second computes
// taxes and writes values into the copies. Totals, payments and additional information are
// appended afterwards, which gives the order of the output.
TCFeEmitido EmiteVenda(TDispositivo &sat, const std::string &dadosVenda, long long nCFe)
{
    TDoc entrada = LeValidado(dadosVenda, false);
    xmlNodePtr infE = Filho(xmlDocGetRootElement(entrada.get()), "infCFe");
    xmlNodePtr ideE = Filho(infE, "ide");
    xmlNodePtr emitE = Filho(infE, "emit");

    const std::string versao = Atributo(infE, "versaoDadosEnt");
    {
        // Both sides are wrapped in ';' so that only a whole entry matches: "0.07" is found in
        // ";0.07;0.08;", whereas "0.0" is not.
        const std::string aceitas = ";" + sat.Le("versoesAceitas") + ";";
        if (aceitas.find(";" + versao + ";") == std::string::npos)
            Rejeita("1010", "Versão do leiaute do arquivo de entrada do SAT não é válida");
    }
    ConfereVinculo(sat, ideE);
    if (Texto(emitE, "CNPJ") != sat.Le("cnpjContribuinte"))
        throw TRecusa{TRecusa::VinculoNaoConfere, "0000", "Vinculação do AC não confere"};
    if (Texto(emitE, "IE") != sat.Le("ie"))
        Rejeita("1023", "IE do emitente diverge da IE cadastrada");

    const bool simples = sat.Le("cRegTrib") == "1";
    const bool rateiaIss = Texto(emitE, "indRatISSQN") == "S";

    // Output document: the device's own groups around copies of what the
    // application sent.
    TDoc saida(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr raiz = xmlNewDocNode(saida.get(), nullptr, BAD_CAST "CFe", nullptr);
    xmlDocSetRootElement(saida.get(), raiz);
    xmlNodePtr inf = Novo(raiz, "infCFe", "");

    // The time is read once and reused for the key, ide and the QR code fields, so they cannot
    // differ when a second or a month changes during the call.
    const std::time_t emissao = sat.Agora();
    const TChave chave = MontaChave(sat, emissao, Texto(emitE, "CNPJ"), nCFe);
    xmlSetProp(inf, BAD_CAST "Id", BAD_CAST("CFe" + chave.digitos).c_str());
    xmlSetProp(inf, BAD_CAST "versao", BAD_CAST versao.c_str());
    xmlSetProp(inf, BAD_CAST "versaoDadosEnt", BAD_CAST versao.c_str());
    xmlSetProp(inf, BAD_CAST "versaoSB", BAD_CAST sat.Le("versaoSB").c_str());
    MontaIde(inf, sat, chave, nCFe, emissao, ideE, true);
    MontaEmit(inf, sat, emitE, true);
    xmlNodePtr destE = Filho(infE, "dest");
    xmlAddChild(inf, xmlDocCopyNode(destE, saida.get(), 1));
    if (xmlNodePtr entrega = Filho(infE, "entrega"))
        xmlAddChild(inf, xmlDocCopyNode(entrega, saida.get(), 1));

    // Items.
    std::vector<TItem> itens;
    int esperado = 1;
    for (xmlNodePtr detE : Filhos(infE, "det")) {
        // Numbers must run 1, 2, 3 and so on. Comparing text also refuses a form such as "01".
        if (Atributo(detE, "nItem") != std::to_string(esperado++))
            Rejeita("1404", "Numeração dos itens não é sequencial");
        TItem it;
        it.det = xmlAddChild(inf, xmlDocCopyNode(detE, saida.get(), 1));
        xmlNodePtr prod = Filho(it.det, "prod");
        xmlNodePtr imposto = Filho(it.det, "imposto");
        if (Filho(prod, "CEST") && versao < "0.08")
            Rejeita("1411", "CEST não pertence ao leiaute " + versao);
        const Valor q = Decimal(Texto(prod, "qCom"), 4);
        const Valor vUn = Decimal(Texto(prod, "vUnCom"), 3);
        if (q == 0)
            Rejeita("1405", "Quantidade comercial do item " + Atributo(detE, "nItem") + " igual a zero");
        // Four decimals times three leave a scale of 10^7, and dividing by 10^5 gives cents. For
        // 1.5000 at 3.333, 15000 * 3333 = 49995000 becomes 5.00 when indRegra is "A" and 4.99
        // otherwise.
        it.vProd = Divide(q * vUn, 100000, Texto(prod, "indRegra") == "A");
        ConfereLimite(it.vProd, "vProd");
        it.vDesc = Decimal(Texto(prod, "vDesc"), 2);
        it.vOutro = Decimal(Texto(prod, "vOutro"), 2);
        it.base = it.vProd - it.vDesc + it.vOutro;
        if (it.base < 0)
            Rejeita("1461", "Desconto do item " + Atributo(detE, "nItem") + " maior que o valor do produto");
        if (xmlNodePtr icms = Filho(imposto, "ICMS")) {
            it.grupoIcms = PrimeiroElemento(icms);
            const bool grupoSimples = Nome(it.grupoIcms, "ICMSSN102") || Nome(it.grupoIcms, "ICMSSN900");
            // The ICMSSN groups are required if the configured cRegTrib is "1" and refused for
            // other values.
            if (grupoSimples != simples)
                Rejeita("1420", std::string("Grupo de ICMS incompatível com o regime tributário do emitente (") +
                                    reinterpret_cast<const char *>(it.grupoIcms->name) + ")");
            it.temValorIcms = Filho(it.grupoIcms, "pICMS") != nullptr;
            it.pIcms = Decimal(Texto(it.grupoIcms, "pICMS"), 2);
        } else {
            // An item without an ICMS group is treated as a service.
            it.servico = true;
            xmlNodePtr iss = Filho(imposto, "ISSQN");
            it.vDeducIss = Decimal(Texto(iss, "vDeducISSQN"), 2);
            it.vAliqIss = Decimal(Texto(iss, "vAliq"), 2);
        }
        it.pis.grupo = GrupoComValor(Filho(imposto, "PIS"));
        // PISST and COFINSST hold their fields directly, so the element itself is the group,
        // unlike PIS and COFINS, which wrap one.
        it.pisSt.grupo = Filho(imposto, "PISST");
        it.cofins.grupo = GrupoComValor(Filho(imposto, "COFINS"));
        it.cofinsSt.grupo = Filho(imposto, "COFINSST");
        itens.push_back(it);
    }

    // Subtotal discount or surcharge over the items, in proportion to their
    // values; service items stay out unless indRatISSQN is S.
    xmlNodePtr totalE = Filho(infE, "total");
    xmlNodePtr descAcr = Filho(totalE, "DescAcrEntr");
    const Valor vDescSubtot = Decimal(Texto(descAcr, "vDescSubtot"), 2);
    const Valor vAcresSubtot = Decimal(Texto(descAcr, "vAcresSubtot"), 2);
    std::vector<Valor> bases;
    for (const TItem &it : itens)
        bases.push_back(it.servico && !rateiaIss ? 0 : it.base);
    const Valor somaBases = std::accumulate(bases.begin(), bases.end(), Valor(0));
    // Rateia would return only zeros here, and the amount would silently vanish from the total.
    if ((vDescSubtot > 0 || vAcresSubtot > 0) && somaBases == 0)
        Rejeita("1534", "Desconto ou acréscimo sobre o subtotal sem itens para rateio");
    if (vDescSubtot > somaBases)
        Rejeita("1535", "Desconto sobre o subtotal maior que o valor dos itens");
    ConfereLimite(vAcresSubtot, "vAcresSubtot");
    const std::string regra = sat.Le("rateioResiduo");
    const std::vector<Valor> rateioDesc = Rateia(vDescSubtot, bases, regra);
    const std::vector<Valor> rateioAcr = Rateia(vAcresSubtot, bases, regra);

    Valor tVProd = 0, tVDesc = 0, tVOutro = 0, tVCFe = 0, tIcms = 0;
    Valor tPis = 0, tCofins = 0, tPisSt = 0, tCofinsSt = 0;
    Valor sBC = 0, sIss = 0, sPis = 0, sCofins = 0, sPisSt = 0, sCofinsSt = 0;
    bool temServico = false;
    for (size_t i = 0; i < itens.size(); ++i) {
        TItem &it = itens[i];
        it.vRatDesc = rateioDesc[i];
        it.vRatAcr = rateioAcr[i];
        it.vItem = it.base - it.vRatDesc + it.vRatAcr;
        xmlNodePtr prod = Filho(it.det, "prod");
        NovoDepois(Filho(prod, "vUnCom"), "vProd", Reais(it.vProd));
        xmlNodePtr ancora = Filho(prod, "vDesc") ? Filho(prod, "vDesc")
                            : Filho(prod, "vOutro") ? Filho(prod, "vOutro")
                                                    : Filho(prod, "indRegra");
        // ancora moves along with each insertion, so the new elements follow one another as vItem,
        // vRatDesc and vRatAcr. The two shares are written for every item once the sale has such
        // an amount, even if an item's share is zero.
        ancora = NovoDepois(ancora, "vItem", Reais(it.vItem));
        if (vDescSubtot > 0)
            ancora = NovoDepois(ancora, "vRatDesc", Reais(it.vRatDesc));
        if (vAcresSubtot > 0)
            NovoDepois(ancora, "vRatAcr", Reais(it.vRatAcr));

        for (TContribuicao *c : {&it.pis, &it.pisSt, &it.cofins, &it.cofinsSt})
            if (c->grupo) {
                c->valor = CalculaContribuicao(c->grupo);
                const bool ehPis = c == &it.pis || c == &it.pisSt;
                // Appended as the last child, after the inputs of the calculation.
                Novo(c->grupo, ehPis ? "vPIS" : "vCOFINS", Reais(c->valor));
            }
        if (it.servico) {
            temServico = true;
            xmlNodePtr iss = Filho(Filho(it.det, "imposto"), "ISSQN");
            // The deduction applies to the value after apportionment, so a subtotal discount can
            // turn a deduction that fitted the item price into a refusal.
            it.vBCIss = it.vItem - it.vDeducIss;
            if (it.vBCIss < 0)
                Rejeita("1468", "Dedução do ISSQN maior que o valor do item " + std::to_string(i + 1));
            // vAliqIss is a percentage times 100, hence the divisor 10000: 100.00 at 5.00 is 10000
            // * 500 / 10000 = 500 cents. vICMS below is computed the same way.
            it.vIss = Divide(it.vBCIss * it.vAliqIss, 10000, true);
            NovoDepois(Filho(iss, "vDeducISSQN"), "vBC", Reais(it.vBCIss));
            NovoDepois(Filho(iss, "vAliq"), "vISSQN", Reais(it.vIss));
            sBC += it.vBCIss;
            sIss += it.vIss;
            // Contributions of service items are summed apart for ISSQNtot, so they do not appear
            // in the ICMSTot values. vProd, vDesc, vOutro and vCFe cover both kinds of item.
            sPis += it.pis.valor;
            sCofins += it.cofins.valor;
            sPisSt += it.pisSt.valor;
            sCofinsSt += it.cofinsSt.valor;
        } else {
            if (it.temValorIcms) {
                it.vIcms = Divide(it.vItem * it.pIcms, 10000, true);
                Novo(it.grupoIcms, "vICMS", Reais(it.vIcms));
            }
            tIcms += it.vIcms;
            tPis += it.pis.valor;
            tCofins += it.cofins.valor;
            tPisSt += it.pisSt.valor;
            tCofinsSt += it.cofinsSt.valor;
        }
        tVProd += it.vProd;
        tVDesc += it.vDesc;
        tVOutro += it.vOutro;
        tVCFe += it.vItem;
        ConfereLimite(tVCFe, "vCFe");
    }

    xmlNodePtr total = Novo(inf, "total", "");
    xmlNodePtr icmsTot = Novo(total, "ICMSTot", "");
    Novo(icmsTot, "vICMS", Reais(tIcms));
    Novo(icmsTot, "vProd", Reais(tVProd));
    Novo(icmsTot, "vDesc", Reais(tVDesc));
    Novo(icmsTot, "vPIS", Reais(tPis));
    Novo(icmsTot, "vCOFINS", Reais(tCofins));
    Novo(icmsTot, "vPISST", Reais(tPisSt));
    Novo(icmsTot, "vCOFINSST", Reais(tCofinsSt));
    Novo(icmsTot, "vOutro", Reais(tVOutro));
    Novo(total, "vCFe", Reais(tVCFe));
    if (temServico) {
        xmlNodePtr issTot = Novo(total, "ISSQNtot", "");
        Novo(issTot, "vBC", Reais(sBC));
        Novo(issTot, "vISS", Reais(sIss));
        Novo(issTot, "vPIS", Reais(sPis));
        Novo(issTot, "vCOFINS", Reais(sCofins));
        Novo(issTot, "vPISST", Reais(sPisSt));
        Novo(issTot, "vCOFINSST", Reais(sCofinsSt));
    }
    if (descAcr)
        xmlAddChild(total, xmlDocCopyNode(descAcr, saida.get(), 1));
    if (xmlNodePtr lei = Filho(totalE, "vCFeLei12741"))
        xmlAddChild(total, xmlDocCopyNode(lei, saida.get(), 1));

    // Payments and change.
    xmlNodePtr pgto = Novo(inf, "pgto", "");
    Valor pago = 0;
    for (xmlNodePtr mp : Filhos(Filho(infE, "pgto"), "MP")) {
        if (!MeioPagamentoValido(Texto(mp, "cMP"), versao))
            Rejeita("1555", "Código do meio de pagamento inválido (" + Texto(mp, "cMP") + ")");
        pago += Decimal(Texto(mp, "vMP"), 2);
        xmlAddChild(pgto, xmlDocCopyNode(mp, saida.get(), 1));
    }
    ConfereLimite(pago, "vMP");
    // Checked before the change is computed, so vTroco is never negative: 50.00 paid for 42.90
    // gives 7.10, and an exact payment gives 0.00.
    if (pago < tVCFe)
        Rejeita("1560", "Valor total pago menor que o valor total do CF-e");
    Novo(pgto, "vTroco", Reais(pago - tVCFe));

    if (xmlNodePtr adic = Filho(infE, "infAdic"))
        xmlAddChild(inf, xmlDocCopyNode(adic, saida.get(), 1));

    TCFeEmitido r;
    r.chave = chave.digitos;
    r.nCFe = Digitos(nCFe, 6);
    r.dEmi = TDispositivo::Formata(emissao, "%Y%m%d");
    r.hEmi = TDispositivo::Formata(emissao, "%H%M%S");
    r.vCFe = Reais(tVCFe);
    // Falls back to CPF when there is no CNPJ, and stays empty if the buyer gave neither.
    r.documentoDestinatario = Filho(destE, "CNPJ") ? Texto(destE, "CNPJ") : Texto(destE, "CPF");
    Finaliza(sat, saida.get(), raiz, inf, r);
    return r;
}

// Cancels the last sale by issuing a new document with its own number and key, which refers to the
// sale through chCanc. Data of the sale comes from the state kept in sat; the request is only
// compared with it.
TCFeEmitido EmiteCancelamento(TDispositivo &sat, const std::string &chave, const std::string &dadosCancelamento,
                              long long nCFe)
{
    // The key is "CFe" plus 44 digits, 47 characters in all. The check digit is recomputed over
    // the 43 digits after the prefix and compared with the last character, before any XML is
    // parsed.
    if (chave.size() != 47 || chave.compare(0, 3, "CFe") != 0 ||
        !std::all_of(chave.begin() + 3, chave.end(), ::isdigit) ||
        DigitoChave(chave.substr(3, 43)) != chave.back() - '0')
        throw TRecusa{TRecusa::CupomInvalido, "0000", "Cupom inválido"};

    TDoc entrada = LeValidado(dadosCancelamento, true);
    xmlNodePtr infE = Filho(xmlDocGetRootElement(entrada.get()), "infCFe");
    xmlNodePtr ideE = Filho(infE, "ide");
    if (Atributo(infE, "chCanc") != chave)
        Rejeita("1231", "Chave do CF-e a cancelar diverge da chave informada");
    ConfereVinculo(sat, ideE);

    const std::string ultima = sat.Le("ultimaChave");
    // Only the latest document can be cancelled, and it must be a sale, marked "V"; the stored key
    // has no "CFe" prefix. If the latest document is the cancellation of this same sale, the
    // refusal says so instead of using the general code.
    if (ultima != chave.substr(3) || sat.Le("ultimoTipo") != "V") {
        if (sat.Le("ultimoTipo") == "C" && sat.Le("ultimaChaveCancelada") == chave.substr(3))
            Rejeita("1218", "CF-e já cancelado");
        Rejeita("1412", "CF-e não é o último emitido pelo SAT");
    }
    const std::time_t agora = sat.Agora();
    std::time_t emissaoVenda = 0;
    TDispositivo::LeDataHora(sat.Le("ultimaEmissao"), emissaoVenda);
    // The limit is exclusive: with 30 minutes, a sale made at 12:00:00 can be cancelled up to
    // 12:29:59. A clock earlier than the sale is refused too, since the elapsed time would be
    // negative and pass the first test.
    if (agora - emissaoVenda >= sat.LeInteiro("minutosCancelamento", 30) * 60 || agora < emissaoVenda)
        Rejeita("1413", "Prazo para cancelamento do CF-e excedido");

    xmlNodePtr destE = Filho(infE, "dest");
    const std::string docVenda = sat.Le("ultimoDestinatario");
    // Reads the first child whether it is a CNPJ or a CPF. Leaving it out is accepted; a document
    // that is given must equal the one of the sale.
    const std::string docInformado = Texto(PrimeiroElemento(destE));
    if (!docInformado.empty() && docInformado != docVenda)
        Rejeita("1234", "Destinatário diverge do CF-e a cancelar");

    TDoc saida(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr raiz = xmlNewDocNode(saida.get(), nullptr, BAD_CAST "CFeCanc", nullptr);
    xmlDocSetRootElement(saida.get(), raiz);
    xmlNodePtr inf = Novo(raiz, "infCFe", "");
    const TChave nova = MontaChave(sat, agora, sat.Le("cnpjContribuinte"), nCFe);
    xmlSetProp(inf, BAD_CAST "Id", BAD_CAST("CFe" + nova.digitos).c_str());
    xmlSetProp(inf, BAD_CAST "chCanc", BAD_CAST chave.c_str());
    xmlSetProp(inf, BAD_CAST "versao", BAD_CAST sat.Le("ultimaVersao").c_str());
    // These two hold the date and time of the sale, while ide carries those of the cancellation.
    // ultimaEmissao is split after eight characters into date and time, and a shorter text would
    // make substr(8) throw.
    Novo(inf, "dEmi", sat.Le("ultimaEmissao").substr(0, 8));
    Novo(inf, "hEmi", sat.Le("ultimaEmissao").substr(8));
    MontaIde(inf, sat, nova, nCFe, agora, ideE, false);
    MontaEmit(inf, sat, nullptr, false);
    xmlNodePtr dest = Novo(inf, "dest", "");
    // The length tells the kind of document, 14 for CNPJ and 11 for CPF. For a sale without a
    // buyer document, dest stays empty.
    if (docVenda.size() == 14)
        Novo(dest, "CNPJ", docVenda);
    else if (docVenda.size() == 11)
        Novo(dest, "CPF", docVenda);
    xmlNodePtr total = Novo(inf, "total", "");
    Novo(total, "vCFe", sat.Le("ultimoTotal"));
    if (xmlNodePtr adic = Filho(infE, "infAdic"))
        xmlAddChild(inf, xmlDocCopyNode(adic, saida.get(), 1));

    TCFeEmitido r;
    r.chave = nova.digitos;
    r.nCFe = Digitos(nCFe, 6);
    r.dEmi = TDispositivo::Formata(agora, "%Y%m%d");
    r.hEmi = TDispositivo::Formata(agora, "%H%M%S");
    // The stored text is reused as it is, so the total element and the signed QR code fields hold
    // the same amount.
    r.vCFe = sat.Le("ultimoTotal");
    r.documentoDestinatario = docVenda;
    Finaliza(sat, saida.get(), raiz, inf, r);
    return r;
}

// Returns false with erro set at the first problem. campos is filled while reading, so after a
// failure it may hold part of the fields and callers should use it only on true. Entries already
// present are kept unless the XML names them, and a repeated element overwrites the earlier one.
bool LeConfiguracaoRede(const std::string &xml, std::map<std::string, std::string> &campos, std::string &erro)
{
    TDoc doc(xmlReadMemory(xml.data(), static_cast<int>(std::min<size_t>(xml.size(), INT32_MAX)), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!raiz || !Nome(raiz, "config") || doc->intSubset) {
        erro = "Erro na formação do arquivo XML de configuração";
        return false;
    }
    static const std::set<std::string> conhecidos = {
        "tipoInter", "SSID", "seg", "codigo", "tipoLan", "lanIP", "lanMask", "lanGW", "lanDNS1", "lanDNS2",
        "usuario", "senha", "proxy", "proxy_ip", "proxy_porta", "proxy_user", "proxy_senha"};
    for (xmlNodePtr n = raiz->children; n; n = n->next) {
        // Comments and text between the fields are skipped; only elements are checked against the
        // known names.
        if (n->type != XML_ELEMENT_NODE)
            continue;
        const std::string nome = reinterpret_cast<const char *>(n->name);
        if (!conhecidos.count(nome)) {
            erro = "Campo desconhecido na configuração: " + nome.substr(0, 40);
            return false;
        }
        campos[nome] = Texto(n);
    }
    // operator[] adds an empty entry for a missing field, and the empty text then fails the check
    // below, so both fields are mandatory.
    const std::string inter = campos["tipoInter"], lan = campos["tipoLan"];
    if ((inter != "ETHE" && inter != "WIFI") || (lan != "DHCP" && lan != "PPPOE" && lan != "IPFIX")) {
        erro = "tipoInter ou tipoLan inválido";
        return false;
    }
    // Only a fixed address needs these three fields; the DNS entries remain optional.
    if (lan == "IPFIX" && (campos["lanIP"].empty() || campos["lanMask"].empty() || campos["lanGW"].empty())) {
        erro = "IP fixo sem lanIP, lanMask ou lanGW";
        return false;
    }
    return true;
}

} // namespace satemulador
