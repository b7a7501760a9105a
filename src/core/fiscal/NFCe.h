#pragma once
// The record of a fiscal document's answer, stored in NFC_E, and the calls to
// the device that are recorded before they are made (NFC_E_PENDENTE), so that
// an answer the program did not live to store can be asked for again.
#include <QByteArray>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <vector>

struct TRespostaFiscal;

struct TNFCe
{
    int FID = 0;
    int FNumeroNFCe = 0;
    QDateTime FDataEmissao;
    QDateTime FHoraEmissao;
    int FStatus = 0;
    QString FNumeroVenda;
    QString FArquivo;
    QString FMensagem;
    int FNumeroSessao = 0;
    QString FChave;
    QByteArray FXml; // 8-bit text, as the device returned it
};

// The record of `resposta`, a device answer about sale `numeroVenda`.
TNFCe NFCeDaResposta(const TRespostaFiscal &resposta, const QString &numeroVenda);

// A device call about to be made, or one whose answer was never stored.
struct TChamadaPendente
{
    int ID = 0;
    int NumeroSessao = 0;
    QString NumeroVenda;
    QString Tipo; // "V" sale, "C" cancellation
    QString IdUsuario;
    QString IdAdmin; // cancellation: the supervisor who authorised it
    int NumeroCaixa = 0;
};

// Records (and commits) call `sessao` about to be made; returns its id.
// Raises EErroBanco.
int RegistraChamadaPendente(int sessao, const QString &numeroVenda, const QString &tipo,
                            const QString &idAdmin = QString());
// The recorded calls, oldest first. Raises EErroBanco.
std::vector<TChamadaPendente> ChamadasPendentes();
// Drops a recorded call whose answer needs no row (on `banco`, inside its
// transaction). Raises EErroBanco.
void RemoveChamadaPendente(int id);
void RemoveChamadaPendente(QSqlDatabase banco, int id);

// Whether NFC_E holds a row for the document `chave`. Raises EErroBanco.
bool DocumentoRegistrado(const QString &chave);

// Inserts the row of an answer on `banco`, inside its transaction: tipo "V"
// (with the till number) or "C" (without), the user given. Raises EErroBanco.
void InsereNFCe(QSqlDatabase banco, const TNFCe &NFCe, const QString &tipo,
                const QString &idUsuario, int numeroCaixa);

// The row of an answer (as InsereNFCe) and the recorded call `pendente` (0:
// none) settled, in one short transaction. Raises EErroBanco.
void RegistraResposta(const TNFCe &NFCe, const QString &tipo, const QString &idUsuario,
                      int numeroCaixa, int pendente);

// Stores the record of a sale document (NFC_E, of the logged user and this
// till), settling the recorded call `pendente` (0: none) in the same
// transaction; nothing for nullptr. A failure is shown ("ERRO AO GRAVAR SAT"),
// not raised, and false returned: the recorded call stays for later.
bool GravarNFCe(const TNFCe *NFCe, int pendente = 0);
// The same for a cancellation document ("ERRO AO GRAVA CUPOM SAT").
bool GravarNFCeCancelamento(const TNFCe *NFCe, int pendente = 0);
