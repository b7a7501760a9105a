#pragma once
// TComponenteSAT: drives the SAT device through the maker's library. It holds
// the configuration the CF-e is built with, the current sale CF-e and its
// cancellation, the last answer and status, and saves the documents to files.
//
// Secrets (activation code, signAC) are asked through the callbacks at every
// use and never reach the log: `OnGravarLog` receives lines with them masked.
#include "devices/base/AmbienteDispositivo.h"
#include "devices/sat/BibliotecaSAT.h"
#include "devices/sat/CFe.h"
#include "devices/sat/RespostaSAT.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>

class TExtratoSAT;

enum TModeloSAT { satNenhum, satDinamico_cdecl, satDinamico_stdcall, mfe_Integrador_XML };

// What the device is configured with; copied into every new CF-e.
struct TConfigComponenteSAT
{
    QString ide_CNPJ;               // software house
    int ide_numeroCaixa = 0;
    QString emit_CNPJ;
    QString emit_IE;
    QString emit_IM;
    TRegTrib emit_cRegTrib = RTSimplesNacional;
    TRegTribISSQN emit_cRegTribISSQN = RTISSNenhum;
    TIndRatISSQN emit_indRatISSQN = irNao;
    int PaginaDeCodigo = 0;
    bool EhUTF8 = true;
    double infCFe_versaoDadosEnt = 0.07;

    void Clear() { *this = TConfigComponenteSAT(); }
};

// Where documents are saved. Relative folders hang from the program folder.
struct TConfigArquivosSAT
{
    bool SalvarCFe = false;         // sale CF-e accepted by the device
    bool SalvarCFeCanc = false;     // cancellation CF-e
    bool SalvarEnvio = false;       // the data sent to the device
    bool SepararPorCNPJ = false;    // one sub-folder per issuer CNPJ
    bool SepararPorMes = false;     // one sub-folder per month (AAAAMM)
    QString PastaCFeVenda;
    QString PastaCFeCancelamento;
    QString PastaEnvio;
    QString PrefixoArqCFe = QStringLiteral("AD");
    QString PrefixoArqCFeCanc = QStringLiteral("ADC");

    void Clear() { *this = TConfigArquivosSAT(); }
    // The folder for a document of `cnpj` issued on `data` (created when missing);
    // an empty or relative `pasta` is taken from the ambient's folder.
    QString CalcPath(const QString &pasta, const QString &cnpj, const QDate &data,
                     const TAmbienteDispositivo &ambiente) const;
};

// Random six-digit session numbers, none repeated within the last 100.
class TGeradorSessao
{
public:
    static constexpr int kMemoria = 100;
    int Proximo();
    bool Recente(int numero) const;

private:
    std::deque<int> m_ultimos;
};

class TComponenteSAT
{
public:
    TComponenteSAT() = default;
    TComponenteSAT(const TComponenteSAT &) = delete;
    TComponenteSAT &operator=(const TComponenteSAT &) = delete;

    TModeloSAT Modelo = satNenhum;
    QString NomeDLL;
    TConfigComponenteSAT Config;
    TConfigArquivosSAT ConfigArquivos;
    // The program folder (the library name and the document folders are taken
    // from it when relative) and the clock of the documents' dates.
    TAmbienteDispositivo Ambiente;
    // The XML built for the device: indented by this many spaces, 0 for one line.
    int IdentacaoXML = 0;

    TCFe CFe;
    TCFeCanc CFeCanc;
    TRespostaSAT Resposta;
    TStatusSAT Status;

    // Prints the extratos; the main data module's printer set-up chooses it.
    TExtratoSAT *Extrato = nullptr;

    std::function<QString()> OnGetcodigoDeAtivacao;
    std::function<QString()> OnGetsignAC;
    std::function<void(const QString &)> OnGravarLog;

    // Loads the library of the model (none for satNenhum); EErro when it
    // cannot. `Inicializado` stays false after a failure and the device calls
    // then fail with its message.
    void Inicializar();
    void DesInicializar();
    bool Inicializado() const { return m_inicializado; }

    // A new, empty CF-e carrying the configuration.
    void InicializaCFe();
    // Sale data of the current CF-e with the configuration applied.
    QString GerarXMLDadosVenda();
    // The current CF-e turned into its cancellation, and its XML.
    void CFe2CFeCanc();
    QString GerarXMLCancelamento();

    // ---- device functions; each fills `Resposta` and returns it ----
    const TRespostaSAT &AtivarSAT(int subComando, const QString &CNPJ, int cUF);
    const TRespostaSAT &ComunicarCertificadoICPBRASIL(const QString &certificado);
    // Sends `dadosVenda`, or the current CF-e when empty. On 6000 the
    // returned CF-e is loaded into `CFe` and saved when so configured (a file
    // that cannot be written is logged, and `CFe.NomeArquivo` stays empty).
    const TRespostaSAT &EnviarDadosVenda(const QString &dadosVenda = {});
    // Cancels with `chave` and `dadosCancelamento`, or those of `CFeCanc`. On
    // 7000 the returned cancellation is loaded into `CFeCanc` and saved.
    const TRespostaSAT &CancelarUltimaVenda(const QString &chave = {}, const QString &dadosCancelamento = {});
    const TRespostaSAT &ConsultarSAT();
    const TRespostaSAT &TesteFimAFim(const QString &dadosVenda = {});
    // Fills `Status` on 10000.
    const TRespostaSAT &ConsultarStatusOperacional();
    const TRespostaSAT &ConsultarNumeroSessao(int numeroSessaoConsultado);
    const TRespostaSAT &ConfigurarInterfaceDeRede(const QString &dadosConfiguracao);
    const TRespostaSAT &AssociarAssinatura(const QString &CNPJvalue, const QString &assinaturaCNPJs);
    const TRespostaSAT &AtualizarSoftwareSAT();
    // Writes the extracted log to `arquivo` when one is given.
    const TRespostaSAT &ExtrairLogs(const QString &arquivo = {});
    const TRespostaSAT &BloquearSAT();
    const TRespostaSAT &DesbloquearSAT();
    const TRespostaSAT &TrocarCodigoDeAtivacao(int opcao, const QString &novoCodigo);

    // The number given to the last device call.
    int numeroSessao() const { return m_numeroSessao; }
    // Draws the number the next device call will carry, so that it can be
    // recorded before the call (and its answer asked for again afterwards).
    int ReservarSessao();

    // Saves the current sale CF-e / cancellation (as the device returned it) to
    // its folder when so configured; returns the file, empty when not saved.
    QString SalvarCFeVenda();
    QString SalvarCFeCancelamento();

    // ---- extratos of the current CF-e (and of its cancellation) through
    // `Extrato`; EErro when none is set ----
    void ImprimirExtrato();
    void ImprimirExtratoResumido();
    void ImprimirExtratoCancelamento();

    // ---- files ----
    // Saves the sale data of the current CF-e to the sending folder, for a
    // device that cannot be reached; names it by its identifier, giving it one
    // first when it has none. Returns the file.
    QString SalvarEnvioCFe();
    // Where the current CF-e / cancellation is (or would be) saved.
    QString CalcCFeNomeArq() const;
    QString CalcCFeCancNomeArq() const;

    // Text for the log with the secrets masked.
    QString Mascarar(const QString &texto) const;

private:
    QString CodigoDeAtivacao();
    QString SignAC();
    QByteArray Bytes(const QString &texto) const;
    void AplicaConfiguracao(TCFe &cfe) const;
    void GravarLog(const QString &linha) const;
    // Runs `chamada` with a new session number unless the model has no device.
    template <typename F>
    const TRespostaSAT &Chamar(const char *funcao, TLayoutResposta layout, const QString &parametros, F chamada);
    void SalvaSemPerderResposta(const std::function<void()> &salva);
    QString SalvaTexto(const QString &pasta, const QString &nome, const QString &texto) const;

    TBibliotecaSAT m_biblioteca;
    bool m_inicializado = false;
    QString m_erroInicializacao;
    TGeradorSessao m_sessoes;
    int m_numeroSessao = 0;
    int m_sessaoReservada = 0;
    QSet<QString> m_segredos;
    QString m_codigoDaChamada;
    bool m_chamadaComCodigo = false;
};

// The text every call answers when the model has no device.
QString TextoSemAparelhoSAT();
