#pragma once
// The one door through which the till issues, cancels and prints fiscal
// documents, whatever the document model behind it (today the CF-e through the
// SAT device). The issuing procedure and the windows speak only to this; a
// model is added by a new implementation, not by touching them.
#include "core/fiscal/MapeamentoCFe.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// One answer of the device to a call.
struct TRespostaFiscal
{
    bool Aceito =
        false;      // the call did what was asked (in operation, issued, cancelled, test passed)
    int Codigo = 0; // the device's return code, as recorded (6000, 7000 ...)
    QString Mensagem;
    int NumeroSessao = 0;   // the number the call carried
    int Numero = 0;         // number of the document issued
    QString Chave;          // identifier of the document issued
    QString ChaveCancelada; // a cancellation: the identifier of the sale document
    QString Arquivo;        // the file it was saved to
    QByteArray Xml;         // the document as the device returned it
    QDateTime Momento;      // when the answer came (the till's clock)
};

enum TExtratoFiscal {
    efCompleto,
    efResumido,
    efCancelamento
};

// An accepted document kept in the device's folders.
struct TDocumentoGuardado
{
    QString Tipo;  // "V" sale, "C" cancellation
    QString Chave; // identifier
    int Numero = 0;
    QString NumeroVenda;    // the sale it was issued for, as the document says
    QString ChaveCancelada; // cancellation: the identifier of the sale document
    QDateTime Emissao;
    QString Arquivo;
    QByteArray Xml;
};

class TEmissorFiscal
{
public:
    virtual ~TEmissorFiscal() = default;

    // Brings the device into a known state from the settings; before every use.
    virtual void Ajusta() = 0;
    // Whether the device is there and in operation.
    virtual TRespostaFiscal Consulta() = 0;

    // Builds the document of a sale as the next one to send.
    virtual TResultadoDocumento MontaVenda(const TVendaFiscal &venda,
                                           const TAmbienteDocumento &ambiente) = 0;
    // The number the next device call will carry (recorded before the call).
    virtual int ReservaSessao() = 0;
    // Sends the document built; on acceptance it is saved to its folder.
    virtual TRespostaFiscal EnviaVenda() = 0;
    // Saves the document built for sending later (the device unreachable);
    // returns the file.
    virtual QString GuardaParaEnvio() = 0;

    // Loads the accepted sale document saved in `arquivo` (or, when that file
    // is gone, as recorded in `xml`) and prepares its cancellation. Raises EErro
    // when it cannot be read.
    virtual void CarregaDocumento(const QString &arquivo, const QByteArray &xml) = 0;
    // The identifier of the document loaded.
    virtual QString ChaveCarregada() const = 0;
    // The moment the device stamped in a document it returned; invalid when
    // the text is not one.
    virtual QDateTime EmissaoDocumento(const QByteArray &xml) = 0;
    // The device's own clock; invalid when it cannot be read.
    virtual QDateTime Relogio() = 0;
    // Sends the cancellation of the document loaded.
    virtual TRespostaFiscal CancelaDocumento() = 0;

    // The device's end-to-end test with its fixed test document.
    virtual TRespostaFiscal TesteFimAFim() = 0;

    // Prints the extrato of the document last issued, loaded or cancelled;
    // `codigoEan` shows the items' barcodes.
    virtual void Imprime(TExtratoFiscal tipo, bool codigoEan) = 0;
    // The extrato of the document loaded through the report templates on the
    // printer settings' page, whatever printer the till has: shown in the
    // preview window, or written to the PDF file `arquivo`. Raise EErro.
    virtual void VisualizaExtrato(TExtratoFiscal tipo) = 0;
    virtual void ExtratoPdf(TExtratoFiscal tipo, const QString &arquivo) = 0;
    // The document loaded, as the device signed it.
    virtual QByteArray DocumentoCarregado() const = 0;

    // The answer the device gave to call `sessao` (sale or cancellation), the
    // accepted document saved as after a send; nothing when the device does not
    // know that call. Raises EErro when the device cannot be asked.
    virtual std::optional<TRespostaFiscal> RespostaDaSessao(int sessao) = 0;
    // The accepted documents saved for the month of `mes`, but those whose
    // identifier is in `conhecidos` (their files are not even read).
    virtual std::vector<TDocumentoGuardado>
    DocumentosGuardados(const QDate &mes, const QSet<QString> &conhecidos) = 0;
};
