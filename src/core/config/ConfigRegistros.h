/*
 * Plain data holders for settings, with no checks of their own: whoever fills a field decides its
 * value and readers take it directly. The numbers have starting values, so a record that was never
 * filled can still be read. The small structs at the end travel inside a QVariant, which the
 * declarations at the bottom make possible.
 */
#pragma once
// The configuration records that LoadConfig fills from the one-row settings tables.
#include <QString>

class TConfigEmpresa
{
public:
    int FID = 0;
    QString FRazaoSocial;
    QString FRua;
    QString FNumero;
    QString FBairro;
    QString FCidade;
    QString FUF;
    // Starts at 35 rather than 0, so a company record not yet filled already carries that code.
    int FCodigoUF = 35;
    QString FCNPJ;
    QString FInscricaoEstadual;
    QString FProprietario;
    QString FCRT;
    QString FISSQN;
    QString FRegimeISSQN;
    QString FInscricaoMunicipal;
    QString FFone;
    QString FFone2;
    QString FCEP;
    QString FEmail;
    QString FSite;
};

class TConfigImpressao
{
public:
    int FID = 0;
    // A stored 1 is held as 0 and a stored 3 as 2, so the default 0 equals a stored 1, not a
    // missing model.
    int FModeloImpressora = 0; // MODELO_IMPRESSORA minus 1
    QString FPorta;
    int FColunas = 0;
    int FLinhasEntreCupons = 0;
    QString FMensagemPromocional;
    quint8 FImprimeDANFECompleto = 0;
    quint8 FImpressoraAtiva = 0;
    quint8 FSolicitaSenha = 0;
    int FLarguraLinhaCodigoBarra = 0;
    quint8 FStatusImpressora = 0;
    int FEspacoEntreLinhas = 0;
    int FLarguraExtrato = 0;
    int FMargemTopo = 0;
    int FMargemRodape = 0;
    int FMargemEsquerda = 0;
    int FMargemDireita = 0;
    int FPreviewExtrato = 0;
    int FImpressoraESCPOS = 0; // 1 = the printer speaks ESC/POS
};

class TConfigSAT
{
public:
    int FID = 0;
    // Shifted like the printer model: add 1 before comparing it with the stored column.
    int FModeloSAT = 0; // MODELO_SAT minus 1
    QString FNomeDll;
    QString FArquivoLog;
    QString FCodicoAtivacao;
    QString FCNPJSoftwareHouse;
    QString FAssinatura;
    QString FJustificativa;
    QString FNomeAC;
    QString FPastaCancelamento;
    QString FPastaEnvio;
    QString FPastaVenda;
    int FNumeroCaixa = 0;
    QString FVersaoNFCe;
    QString FCodigoCredenciadora;

    int NumeroCaixa() const { return FNumeroCaixa; }
};

class TConfigServidor
{
public:
    int FID = 0;
    QString FBancoDados;
    QString FHostname;
    QString FUsuario;
    QString FSenha;
    int FIntervalo = 0;
    int FIniciarSistema = 0;
    int FFecharSistema = 0;
    int FPorta = 0;
};

class TConfigPDV
{
public:
    QString FBancoDados;
    QString FHostname;
    QString FUsuario;
    QString FSenha;
    int FPorta = 0;
};

class TConfigEmail
{
public:
    int FID = 0;
    QString FSMTP;
    QString FUsuario;
    QString FSenha;
    // Text here, while the port of the server and PDV records is an int.
    QString FPorta;
    int FCorpoHTML = 0;
    int FAutenticacao = 0;
    QString FNomeRemetente;
    QString FEmailRementente;
    QString FEmailDestinatario;
    QString FAssunto;
};

// Items attached to combo-box lines, so a window gets back the key of the chosen line.
struct TUsuario
{
    QString Codigo;
    QString Nome;
};
struct TFormaPagamento
{
    QString IndiceSAT;
    QString Descricao;
};
struct TCredenciadoraCartao
{
    QString Codigo;
    QString Descricao;
};

#include <QMetaType>
// The macro needs the complete struct and global scope, so these lines stay after the definitions
// and outside any namespace.
Q_DECLARE_METATYPE(TUsuario)
Q_DECLARE_METATYPE(TFormaPagamento)
Q_DECLARE_METATYPE(TCredenciadoraCartao)
