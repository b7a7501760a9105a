// satemulador-verifica CERTIFICADO.pem ARQUIVO.xml
// Verifies the enveloped XML signature of a CF-e with the given certificate
// as the only trusted one. Exit 0 when valid, 1 when not, 2 on usage errors.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: %s CERTIFICADO.pem ARQUIVO.xml\n", argv[0]);
        return 2;
    }
    xmlInitParser();
    if (xmlSecInit() < 0 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
        return 2;
    xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
    if (!mngr || xmlSecCryptoAppDefaultKeysMngrInit(mngr) < 0 ||
        xmlSecCryptoAppKeysMngrCertLoad(mngr, argv[1], xmlSecKeyDataFormatPem, xmlSecKeyDataTypeTrusted) < 0)
        return 2;
    xmlDocPtr doc = xmlReadFile(argv[2], nullptr, XML_PARSE_NONET);
    xmlNodePtr raiz = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!raiz)
        return 2;
    // The signed element is referenced by its Id attribute.
    const xmlChar *ids[] = {BAD_CAST "Id", nullptr};
    xmlSecAddIDs(doc, raiz, ids);
    xmlNodePtr sig = xmlSecFindNode(raiz, xmlSecNodeSignature, xmlSecDSigNs);
    if (!sig) {
        std::fprintf(stderr, "sem assinatura\n");
        return 1;
    }
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(mngr);
    int r = xmlSecDSigCtxVerify(ctx, sig);
    const bool ok = r >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    std::printf("%s\n", ok ? "OK" : "FALHOU");
    xmlSecDSigCtxDestroy(ctx);
    xmlFreeDoc(doc);
    xmlSecKeysMngrDestroy(mngr);
    xmlSecCryptoShutdown();
    xmlSecCryptoAppShutdown();
    xmlSecShutdown();
    xmlCleanupParser();
    return ok ? 0 : 1;
}
