#pragma once
// "SAT por E-mail": the CF-e of a finished sale mailed to the customer, its XML
// and its extrato as PDF attached.
#include <QString>

class TEmissorFiscal;
struct TVendaFinalizada;

struct TArquivosEmailCupom
{
    QString Xml; // <key>.xml in the program folder
    QString Pdf; // <key>.pdf in the program folder
};

// The body of the mail, in plain text.
QString CorpoEmailCupom(const QString &numeroCupom, const QString &chave, const QString &empresa);
// The success message's text.
QString TextoEmailCupomEnviado(const QString &destinatario, const QString &numeroCupom,
                               const QString &chave);

// Loads the row's document, writes its XML and its full extrato as PDF into the
// program folder (they stay there) and mails both to `destinatario` through the
// data module's mail component, with the EMAIL settings record. Waits for the
// server (the window keeps painting), at most the settings' time limit. Raises
// EErro with the reason (the server's words when it gave any).
TArquivosEmailCupom EnviarCupomPorEmail(const TVendaFinalizada &venda, const QString &destinatario,
                                        TEmissorFiscal &emissor);
