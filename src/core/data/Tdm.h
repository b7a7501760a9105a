#pragma once
// The main data module: the process-wide service object of the till.
//
// Configuration store (String_Conexao.ini, read on every call), the configuration
// records loaded from the database, ids, the audit log and the device log, the
// combo-box lookups, text utilities, the shared dataset chains and the device
// state. Reach it through dm().
#include "core/data/CadeiaDados.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/config/ConfigRegistros.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <map>
#include <memory>

class TComponenteEmail;
class TComponenteSAT;
class TExtratoSATESCPOS;
class TExtratoSATRelatorio;
class TTabelaIBPTax;
class TImpressoraPOS;

// Who is logged in: the login window fills it, the audit log reads it.
struct TUsuarioLogado
{
    QString FCodUser;
    QString FNomeUser;
    QString FPrivilegio;
};

// The default values a new customer row gets.
struct TNovoCliente
{
    int ID = 0;
    QString COD_CLI;
    QDateTime DATA_CADASTRO;
    QString STATUS;
};

class Tdm
{
public:
    // Creates the module and runs DataModuleCreate. Needs the connection module.
    Tdm();
    struct SemCarregar {};
    explicit Tdm(SemCarregar);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    static Tdm *Instancia();

    void DataModuleCreate();
    void LoadConfig();

    // Configuration store.
    bool LeBoolean(const QString &Secao, const QString &Campo, bool Padrao) const;
    int LeInteger(const QString &Secao, const QString &Campo, int Padrao) const;
    QString LeString(const QString &Secao, const QString &Campo, const QString &Padrao) const;
    void GravaBoolean(const QString &Secao, const QString &Campo, bool Valor);
    void GravaInteger(const QString &Secao, const QString &Campo, int Valor);
    void GravaString(const QString &Secao, const QString &Campo, const QString &Valor);
    // The same through the key catalogue, with the catalogue's default.
    bool Le(const TChaveBool &chave) const;
    int Le(const TChaveInteiro &chave) const;
    QString Le(const TChaveTexto &chave) const;
    void Grava(const TChaveBool &chave, bool Valor);
    void Grava(const TChaveInteiro &chave, int Valor);
    void Grava(const TChaveTexto &chave, const QString &Valor);

    // Logging and identifiers.
    int GerarId(const QString &Tabela);
    void GravaLog(const QString &acao, const QString &idRegistro);
    void GravaLogSistema(const QString &Log);

    // Lookups for windows (the windows fill their lists from these). Raise
    // EErroBanco.
    QList<TUsuario> Usuarios();
    QStringList CarregaPrivilegio() const;
    // Every name that ever moved the cash register.
    QStringList OperadoresCaixa();
    // The payment methods in the order of the table.
    QList<TFormaPagamento> FormasPagamento();
    QStringList CarregaUnidadeMedida();
    double TotalEmAbertoCliente(const QString &CodigoCliente);
    QString NomeComputador() const;
    // This till's number (the SAT settings record); 0 while there is none.
    int NumeroCaixa() const;

    // Applies the printer configuration to the receipt printer before a print,
    // and gives the SAT component the extrato of that printer
    // (core/data/TdmDispositivos.cpp). Raises EErro with the printer's text.
    void AjustaImpressora();
    // Brings the SAT component into the state the settings records describe,
    // before every device operation (core/data/TdmDispositivos.cpp). A failure
    // is shown ("ERRO AO CONFIGURAR PARÂMETROS DO SAT !") and not raised; the
    // next device call then fails with the component's own message.
    void AjustaComponenteSAT();
    // Whole days between the device's date and its last transmission. Raises
    // EErro with the device's message when the status cannot be read.
    int verificarDiasSemEnviar();
    // Applies the drawer settings (GAVETA/MODELO and PORTA) to the drawer printer
    // (core/data/TdmDispositivos.cpp). False when the drawer is not configured, or
    // after showing why it could not be set up.
    bool AjustaGaveta();
    // Opens the cash drawer when it is configured; a failure is shown ("ERRO AO
    // ABRIR GAVETA") and not raised.
    void AbreGaveta();


    // Approximate taxes of Law 12.741 for `NCM`, exactly as given, from the IBPT
    // table (core/data/TdmTributacao.cpp). Found: the table's key and the
    // national federal, state and municipal rates in percent, and true. Not
    // found: false, the out values untouched. A database error is shown ("ERRO
    // AO CONSULTAR ALÍQUOTA") and reads as not found.
    bool doConsultaImpostoLeiTransparencia(const QString &NCM, QString &Tabela,
                                           double &AliquotaMunicipal, double &AliquotaEstadual,
                                           double &AliquotaFederal);
    // Customer rows.
    TNovoCliente cdsClienteNewRecord();

    // Shared dataset chains, by name ("Caixa", "Cliente", "FormaPagamento", ...).
    TCadeiaDados &Cadeia(const QString &nome);
    QStringList NomesCadeias() const;

    // Configuration records; null while their table has no row.
    std::unique_ptr<TConfigEmpresa> ConfigEmpresa;
    std::unique_ptr<TConfigImpressao> ConfigImpressao;
    std::unique_ptr<TConfigSAT> ConfigSAT;
    std::unique_ptr<TConfigServidor> ConfigServidor;
    std::unique_ptr<TConfigPDV> ConfigPDV;
    std::unique_ptr<TConfigEmail> ConfigEmail;

    TUsuarioLogado UsuarioLogado;

    // The receipt printer, and the printer that only drives the cash drawer.
    std::unique_ptr<TImpressoraPOS> ImpressoraPOS;
    std::unique_ptr<TImpressoraPOS> ImpressoraPOSGaveta;
    // The SAT device's component; configured by AjustaComponenteSAT. Its
    // extrato is one of the two below, chosen by AjustaImpressora.
    std::unique_ptr<TComponenteSAT> ComponenteSAT;
    std::unique_ptr<TExtratoSATESCPOS> ExtratoSATESCPOS;
    std::unique_ptr<TExtratoSATRelatorio> ExtratoSATRelatorio;
    // The mail component; set it from ConfigEmail (TComponenteEmail::
    // ServidorDaConfiguracao) before each send.
    std::unique_ptr<TComponenteEmail> ComponenteEmail;
    // The IBPT table file as last loaded (at start-up, from TabelaIBPT.csv).
    // The amounts on documents come from the database table alone.
    std::unique_ptr<TTabelaIBPTax> TabelaIBPTax;

    // Device state kept for the peripherals.
    double FUltimoPeso = 0;
    bool FChamadaRecebida = false;
    bool FTelefoneIdentificado = false;
    QString FTelefoneBina;

    bool SkinAtiva() const { return m_skin; }

private:
    // The component's three callbacks: activation code, signAC, log line.
    void LigaCallbacksSAT();
    std::map<QString, std::unique_ptr<TCadeiaDados>> m_cadeias;
    bool m_skin = false;
};

// The process-wide main data module. Raises when none exists.
Tdm &dm();

// Text and window utilities.
QString LimparString(const QString &Valor);
int ContaCaracter(const QString &Texto, QChar Caracter);
bool ValueIn(int valor, const QVector<int> &valores);
QString IntArrayToString(const QVector<int> &ArrrayDeInteiros, const QString &separador);
// "RRGGBB" to the Windows colour value R + G*256 + B*65536; raises EErro on text
// that is not six hexadecimal digits.
int HexToTColor(const QString &sColor);
// The scale factor the windows apply for a configured and a real screen width.
double FatorResolucao(int configurada, int tela);
