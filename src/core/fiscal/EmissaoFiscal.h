#pragma once
// The four fiscal actions of the issuing window, step by step: issuing the
// document of the sale just stored, sending a stored sale's document again,
// cancelling a stored sale (with its document when it has one) and the device's
// end-to-end test. The window shows the lines and progress the actions report;
// questions and messages go through the program's message windows.
//
// Every device call for a document is recorded before it is made and its
// answer stored in its own short transaction, and the device's documents are
// reconciled with NFC_E before each issue: whatever stops the program, an
// accepted document ends up recorded with its sale.
#include "core/fiscal/EmissorFiscal.h"
#include "core/tax/TributacaoProduto.h"

#include <QString>
#include <functional>
#include <optional>

class TTVenda;

enum TCorLinhaFiscal {
    clfProgresso, // black
    clfSucesso,   // green, bold
    clfErro,      // red, bold
};

// Where an action reports (the issuing window).
class TPainelEmissaoFiscal
{
public:
    virtual ~TPainelEmissaoFiscal() = default;
    virtual void Linha(const QString &texto, TCorLinhaFiscal cor) = 0;
    virtual void Progresso(int valor) = 0;
    // Keeps the last line readable for `ms` milliseconds.
    virtual void Pausa(int ms) = 0;
};

class TEmissaoFiscal
{
public:
    TEmissaoFiscal(TEmissorFiscal &emissor, TPainelEmissaoFiscal &painel);

    // The tax-data correction window for a good whose classification is
    // incomplete; unset, the document is not issued.
    std::function<std::optional<TTributacaoProduto>(const TTributacaoProduto &)> CorrigeTributacao;

    // "ENVIAR": the document of the sale the till has just stored, whose object
    // still holds it; its lines are in the data module's item view. Errors end
    // the action with a red line and nothing else: the sale is stored already.
    void EnviarNFCe(const TTVenda &venda);
    // "REENVIAR": stored sale `numeroVenda`, which has no accepted document.
    // Errors of the device reach the caller.
    void ReenviarNFCe(const QString &numeroVenda);
    // "CANCELAR": stored sale `numeroVenda` cancelled, with its document when it
    // has one, authorised by supervisor `codigoAdmin`. A device that cannot be
    // reached raises EErro ("Erro ao cancelar Cupom Fiscal Eletrônico:" ...).
    void CancelarNFCe(const QString &numeroVenda, const QString &codigoAdmin);
    // "TESTE_IMPRESSAO": the device's end-to-end test; nothing is recorded.
    void TesteFimAFimImpressao();

    // Records what the device accepted and the database missed, telling the
    // operator; before each issue, and at start-up.
    void Concilia();

private:
    // The availability step; false (with its red line) when the device is not
    // there or not in operation.
    bool Disponivel();
    // Issues the document built for sale `numero`; true when accepted.
    bool Transmite(const QString &numero);
    void ImprimeDocumento(bool emissao);
    void OfereceReciboNaoFiscal(const TTVenda &venda);
    bool Monta(const TVendaFiscal &venda);

    TEmissorFiscal &m_emissor;
    TPainelEmissaoFiscal &m_painel;
    QString m_ultimaMensagem; // of the last answer to a send
};

// Whether sale `numeroVenda` has an accepted sale document that is not cancelled.
bool VendaPossuiDocumentoFiscal(const QString &numeroVenda);
