#pragma once
// The postal-code (CEP) lookup: asks an address service for the addresses of
// one CEP. The service answers a GET on <Url>/<8 digits>/json/ with one JSON
// object {"cep", "logradouro", "complemento", "bairro", "localidade", "uf"}, a
// list of such objects, or {"erro": true} for a CEP it does not know.
//
// Only https addresses are used; the server's certificate and host name are
// always verified (against ArquivoCA when given). The whole lookup has a time
// limit, so a silent service never holds the operator: the window that asked
// stays responsive while it waits, and learns of the answer by a signal.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

struct TEnderecoCEP
{
    QString CEP;
    QString Logradouro;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    QString UF;
};

class TConsultaCEP : public QObject
{
    Q_OBJECT

public:
    explicit TConsultaCEP(QObject *parent = nullptr);
    ~TConsultaCEP() override;

    // The service's base address, without the CEP ("https://viacep.com.br/ws").
    QString Url;
    // The most a lookup may take, connecting and answering, in seconds.
    int TempoLimiteSegundos = 10;
    QString ArquivoCA; // PEM file of trusted certificates; empty: the system's

    // Url, TempoLimiteSegundos and ArquivoCA from the settings (CEP group).
    void LeConfiguracao();

    // The eight digits of `cep` ("04101-300" gives "04101300"); empty when it
    // does not hold exactly eight.
    static QString Digitos(const QString &cep);

    // Starts a lookup of `cep`; a lookup still running is abandoned. Its end
    // comes once, always after this returns: Concluida with the addresses found
    // (none for a CEP the service does not know), or Falhou with the reason. A
    // CEP without eight digits is never sent.
    void Consultar(const QString &cep);
    bool Consultando() const { return m_resposta != nullptr; }
    // Abandons the running lookup; neither signal comes.
    void Cancelar();

    // The same, waiting in a local event loop (windows keep being drawn).
    // Raises EErro with the reason.
    QList<TEnderecoCEP> Consulta(const QString &cep);

    // Reads the service's answer. Raises EErro when it is no address list.
    static QList<TEnderecoCEP> LeResposta(const QByteArray &json);

signals:
    void Concluida(const QList<TEnderecoCEP> &enderecos);
    void Falhou(const QString &motivo);

private:
    void RespostaRecebida();
    void FalhaAdiada(const QString &motivo);

    QNetworkAccessManager *m_rede = nullptr;
    QNetworkReply *m_resposta = nullptr;
    QTimer *m_prazo = nullptr;
    QString m_erroCertificado;
    bool m_tempoEsgotado = false;
    bool m_excedeu = false;
    unsigned m_geracao = 0;
};
