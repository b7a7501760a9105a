#pragma once
// The device's answers: one line of fields separated by "|", laid out per
// function. The parsers keep what each layout carries and decode the CF-e.
#include <QDateTime>
#include <QString>
#include <QStringList>

// Which layout an answer follows.
enum TLayoutResposta {
    lrPadrao,          // numeroSessao|EEEEE|mensagem|cod|mensagemSEFAZ
    lrVendaCancelamento, // EnviarDadosVenda / CancelarUltimaVenda
    lrTesteFimAFim,
    lrAtivacao,        // default + CSR
    lrLogs,            // default + arquivoLog
    lrStatus,          // default + 23 status fields
};

struct TRespostaSAT
{
    QString RetornoStr;            // the line as the device gave it
    QStringList Campos;
    int numeroSessao = 0;
    int codigoDeRetorno = 0;       // EEEEE as a number (06000 -> 6000)
    int codigoAviso = 0;           // CCCC of the sale and cancellation answers
    QString mensagemRetorno;
    QString codigoSEFAZ;
    QString mensagemSEFAZ;
    // Sale, cancellation and end-to-end test answers.
    QString arquivoCFeBase64;
    QString XML;                   // decoded CF-e
    QDateTime timeStamp;
    QString chaveConsulta;         // "CFe" + 44 digits
    double valorTotalCFe = 0;
    QString CPFCNPJValue;
    QString assinaturaQRCODE;
    int numDocFiscal = 0;
    // Activation and log extraction.
    QString CSR;
    QString arquivoLog;            // decoded text
};

// Splits and reads one answer. A line too short for even the default fields
// still gives a reply whose message says so (return code 0), never an error.
TRespostaSAT LerResposta(const QString &retorno, TLayoutResposta layout);

// The layout a stored answer follows, from its code family (for the
// session-number query, which returns another function's answer).
TLayoutResposta LayoutPorCodigo(int codigoDeRetorno);

// The operational status (ConsultarStatusOperacional, code 10000).
struct TStatusSAT
{
    QString NSERIE;
    QString TIPO_LAN;
    QString LAN_IP;
    QString LAN_MAC;
    QString LAN_MASK;
    QString LAN_GW;
    QString LAN_DNS_1;
    QString LAN_DNS_2;
    QString STATUS_LAN;
    QString NIVEL_BATERIA;
    QString MT_TOTAL;
    QString MT_USADA;
    QDateTime DH_ATUAL;
    QString VER_SB;
    QString VER_LAYOUT;
    QString ULTIMO_CFe;
    QString LISTA_INICIAL;
    QString LISTA_FINAL;
    QDateTime DH_CFe;
    QDateTime DH_ULTIMA;
    QDate CERT_EMISSAO;
    QDate CERT_VENCIMENTO;
    int ESTADO_OPERACAO = 0;

    void Clear() { *this = TStatusSAT(); }
};

// Fills the status from a successful answer; EErro when the answer is not
// one or lacks fields.
TStatusSAT LerStatusOperacional(const TRespostaSAT &resposta);

// The operator's texts for the status codes.
QString TextoStatusLAN(const QString &status);
QString TextoNivelBateria(const QString &nivel);
QString TextoEstadoOperacao(int estado);
