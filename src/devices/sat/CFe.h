#pragma once
// The CF-e object model: the sale the issuing window fills and the completed
// document the device returns (or a saved file holds), plus the cancellation.
//
// Only the fields the commercial application sends go into the sale-data XML
// (`GerarXMLDadosVenda`); the fields the device adds (keys, numbers, dates,
// per-item results, totals, signature) are kept when a completed CF-e is loaded.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// Code tables of the layout.
enum TRegTrib { RTSimplesNacional = 1, RTRegimeNormal = 3 };
enum TRegTribISSQN {
    RTISSNenhum = 0, // not sent
    RTISSMicroempresaMunicipal = 1,
    RTISSEstimativa = 2,
    RTISSSociedadeProfissionais = 3,
    RTISSCooperativa = 4,
    RTISSMEI = 5,
};
enum TIndRatISSQN { irSim, irNao };
enum TIndRegra { irArredondamento, irTruncamento };

// Converts the company settings ("1"/"3", "S"/"N" or "1"/"0", "1".."5") to the codes above.
TRegTrib StrToRegTrib(const QString &codigo);
TIndRatISSQN StrToIndRatISSQN(const QString &valor);
TRegTribISSQN StrToRegTribISSQN(const QString &codigo);
// Letters of the layout: "A"/"T", "S"/"N".
QString IndRegraToStr(TIndRegra regra);
TIndRegra StrToIndRegra(const QString &letra); // "T" is truncation, anything else rounding

struct TinfCFe
{
    QString ID;             // "CFe" + the 44-digit key (device)
    QString versao;         // (device)
    double versaoDadosEnt = 0.07;
    QString versaoSB;       // (device)
    // The 44 digits of the key, without the "CFe" prefix.
    QString Chave() const;
};

struct Tide
{
    int cUF = 0;            // (device)
    int cNF = 0;            // (device)
    QString mod;            // (device) "59"
    int nserieSAT = 0;      // (device)
    int nCFe = 0;           // (device)
    QDate dEmi;             // (device)
    QTime hEmi;             // (device)
    int cDV = 0;            // (device)
    int tpAmb = 0;          // (device) 1 production, 2 testing
    QString CNPJ;           // software house
    QString signAC;
    QString assinaturaQRCODE; // (device)
    int numeroCaixa = 0;
};

struct TenderEmit
{
    QString xLgr, nro, xCpl, xBairro, xMun, CEP;
};

struct Temit
{
    QString CNPJ;
    QString xNome;          // (device)
    QString xFant;          // (device)
    TenderEmit enderEmit;   // (device)
    QString IE;
    QString IM;             // not sent when empty
    TRegTrib cRegTrib = RTSimplesNacional; // (device in the XML; chooses the tax groups)
    TRegTribISSQN cRegTribISSQN = RTISSNenhum;
    TIndRatISSQN indRatISSQN = irNao;
};

struct Tdest
{
    QString CNPJCPF;        // 11 digits: CPF, 14 digits: CNPJ, empty: none
    QString xNome;
};

struct Tentrega
{
    QString xLgr, nro, xCpl, xBairro, xMun, UF;
    bool Preenchido() const { return !xLgr.isEmpty(); }
};

struct TobsFiscoDet
{
    QString xCampoDet;
    QString xTextoDet;
};

struct Tprod
{
    QString cProd;
    QString cEAN;
    QString xProd;
    QString NCM;
    QString CEST;
    QString CFOP;
    QString uCom;
    double qCom = 0;
    double vUnCom = 0;
    double vProd = 0;       // (device)
    TIndRegra indRegra = irArredondamento;
    double vDesc = 0;
    double vOutro = 0;
    double vItem = 0;       // (device)
    double vRatDesc = 0;    // (device)
    double vRatAcr = 0;     // (device)
    QList<TobsFiscoDet> obsFiscoDet;
};

// ICMS: the group is chosen by the CSOSN when it is set, else by the CST.
struct TICMS
{
    int orig = 0;
    QString CST;            // 00, 20, 90 -> ICMS00; 40, 41, 50, 60 -> ICMS40
    QString CSOSN;          // 102, 300, 400, 500 -> ICMSSN102; 900 -> ICMSSN900
    double pICMS = 0;       // percent
    double vICMS = 0;       // (device)
    bool Preenchido() const { return !CST.isEmpty() || !CSOSN.isEmpty(); }
    // "ICMS00", "ICMS40", "ICMSSN102" or "ICMSSN900"; EErro for a code outside the layout.
    QString Grupo() const;
};

// PIS and COFINS share one shape; `p` is the rate as a fraction (0.0165 = 1.65 %).
struct TPISCOFINS
{
    QString CST;            // 01 02 05 Aliq; 03 Qtde; 04 06 07 08 09 NT; 49 SN; 99 Outr
    double vBC = 0;
    double p = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
    double v = 0;           // (device) vPIS / vCOFINS
    // "Aliq", "Qtde", "NT", "SN" or "Outr" (appended to PIS/COFINS); EErro otherwise.
    QString Grupo() const;
    bool PorQuantidade() const { return qBCProd != 0 || vAliqProd != 0; }
};

// PISST / COFINSST: sent only when some base or rate is set.
struct TPISCOFINSST
{
    double vBC = 0;
    double p = 0;
    double qBCProd = 0;
    double vAliqProd = 0;
    double v = 0;           // (device)
    bool Preenchido() const { return vBC != 0 || p != 0 || qBCProd != 0 || vAliqProd != 0; }
};

struct TISSQN
{
    double vDeducISSQN = 0;
    double vBC = 0;         // (device)
    double vAliq = 0;       // percent
    double vISSQN = 0;      // (device)
    QString cMunFG;
    QString cListServ;
    QString cServTribMun;
    int cNatOp = 0;         // 1..8
    int indIncFisc = 2;     // 1 yes, 2 no
    bool Preenchido() const { return cNatOp != 0; }
};

struct Timposto
{
    double vItem12741 = 0;
    TICMS ICMS;
    TISSQN ISSQN;           // used when the ICMS has no code
    TPISCOFINS PIS;
    TPISCOFINSST PISST;
    TPISCOFINS COFINS;
    TPISCOFINSST COFINSST;
};

struct Tdet
{
    int nItem = 0;
    Tprod prod;
    Timposto imposto;
    QString infAdProd;
};

struct TICMSTot
{
    double vICMS = 0, vProd = 0, vDesc = 0, vPIS = 0, vCOFINS = 0, vPISST = 0, vCOFINSST = 0, vOutro = 0;
};

struct TISSQNtot
{
    double vBC = 0, vISS = 0, vPIS = 0, vCOFINS = 0, vPISST = 0, vCOFINSST = 0;
};

struct TDescAcrEntr
{
    double vDescSubtot = 0;
    double vAcresSubtot = 0;
};

struct Ttotal
{
    TICMSTot ICMSTot;       // (device)
    double vCFe = 0;        // (device)
    TISSQNtot ISSQNtot;     // (device)
    TDescAcrEntr DescAcrEntr;
    double vCFeLei12741 = 0;
};

struct TMP
{
    int cMP = 1;
    double vMP = 0;
    int cAdmC = 0;          // 0: not sent
};

struct Tpgto
{
    QList<TMP> MP;
    double vTroco = 0;      // (device)
};

struct TobsFisco
{
    QString xCampo;
    QString xTexto;
};

struct TinfAdic
{
    QString infCpl;
    QList<TobsFisco> obsFisco; // (device)
};

class TCFe
{
public:
    TinfCFe infCFe;
    Tide ide;
    Temit Emit;             // the "emit" group ("emit" is a Qt keyword)
    Tdest dest;
    Tentrega entrega;
    QList<Tdet> det;
    Ttotal total;
    Tpgto pgto;
    TinfAdic infAdic;

    // The XML this CF-e was loaded from, kept byte for byte (it is signed).
    QString XMLOriginal;
    // The file it was saved to or loaded from.
    QString NomeArquivo;

    void Clear() { *this = TCFe(); }
    // A new item numbered after the last one.
    Tdet &AdicionarItem();

    // The sale data the commercial application sends: only its own fields,
    // indented by `identacao` spaces (0: one line). `signAC` replaces ide.signAC
    // when not empty.
    QString GerarXMLDadosVenda(int identacao = 0, const QString &signAC = {}) const;

    // Loads a completed CF-e; EErro when the text is not one.
    void SetXMLString(const QString &xml);
    void LoadFromFile(const QString &arquivo);
};

// The cancellation: the data the application sends and, once the device
// answered, the completed cancellation CF-e.
class TCFeCanc
{
public:
    TinfCFe infCFe;         // ID of the cancellation document (device)
    QString chCanc;         // "CFe" + key of the sale being cancelled
    QDate dEmi;             // of the cancelled sale (device)
    QTime hEmi;
    Tide ide;
    Temit Emit;
    Tdest dest;             // the sale's CPF/CNPJ, no name
    Ttotal total;           // vCFe of the sale (device)
    TinfAdic infAdic;

    QString XMLOriginal;
    QString NomeArquivo;

    void Clear() { *this = TCFeCanc(); }
    // The cancellation data the application sends.
    QString GerarXMLCancelamento(int identacao = 0, const QString &signAC = {}) const;
    void SetXMLString(const QString &xml);
    void LoadFromFile(const QString &arquivo);
};

// Fills `canc` with the cancellation of the loaded sale CF-e.
void CFe2CFeCanc(const TCFe &cfe, TCFeCanc &canc);

// Numbers as the layout writes them: a point and `decimais` places.
QString FormatarDecimalSAT(double valor, int decimais);
