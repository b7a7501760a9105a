#pragma once
// What every extrato of a CF-e shows, whatever prints it: the QR code text, the
// key in groups of four, the names of the payment methods, and the content of
// the full, summary and cancellation extratos as texts ready to be laid out.
// TExtratoSAT is the printer the SAT component hands a document to; the ESC/POS
// receipt printer and the report engine each have one.
#include "devices/sat/CFe.h"

#include <QList>
#include <QString>
#include <QStringList>

// The QR code of a document: key | dEmi+hEmi | vCFe | CPF or CNPJ of the
// consumer (empty when none) | assinaturaQRCODE.
QString TextoQRCodeSAT(const QString &chave, const QDate &dEmi, const QTime &hEmi, double vCFe,
                       const QString &documentoConsumidor, const QString &assinaturaQRCODE);
QString TextoQRCodeSAT(const TCFe &cfe);
// The cancellation's own QR code: its key, its date and time, the cancelled total.
QString TextoQRCodeSAT(const TCFeCanc &canc);

// The 44 digits as 11 groups of 4 separated by a blank.
QString ChaveEmGrupos(const QString &chave);
// A CPF (11 digits) or CNPJ (14 digits) with its punctuation; other texts unchanged.
QString FormatarCPFCNPJ(const QString &documento);
// The payment method's name for its cMP code.
QString DescricaoMeioPagamento(int cMP);
// Whether the document was issued by a device in the testing environment.
bool AmbienteTeste(const Tide &ide);

struct TLinhaValorExtrato
{
    QString rotulo;
    QString valor;
};

struct TItemExtratoSAT
{
    QString numero;        // nItem in 3 digits
    QString codigo;        // cProd, or cEAN when the extrato shows EAN codes
    QString descricao;
    QString quantidade;
    QString unidade;
    QString valorUnitario;
    QString valorTributos; // vItem12741; empty when not informed
    QString valor;         // vProd
    // Discounts, surcharges, apportionments, ISSQN and fiscal notes of the item.
    QList<TLinhaValorExtrato> detalhes;
};

// The identification block of one document (the foot of the extrato).
struct TDocumentoExtratoSAT
{
    QString numeroSerie;   // "SAT no. 900004019"
    QString dataHora;      // "14/07/2025 - 15:30:12"
    QString chave;         // 44 digits
    QString chaveGrupos;
    QString qrcode;
};

struct TConteudoExtratoSAT
{
    QStringList emitente;          // fantasy name, company name, address, registrations
    bool teste = false;
    QString numero;                // "Extrato No. 000123" ("000000" in testing)
    QString consumidor;            // "CPF/CNPJ do Consumidor: ..." or empty
    QString nomeConsumidor;        // "Razão Social/Nome: ..." or empty
    QList<TItemExtratoSAT> itens;
    bool temTributosItem = false;  // some item informs vItem12741
    QList<TLinhaValorExtrato> totais;  // before the total
    QString total;                 // vCFe
    QList<TLinhaValorExtrato> pagamentos;
    QString troco;
    QStringList obsFisco;
    QStringList entrega;
    QStringList obsContribuinte;
    TDocumentoExtratoSAT documento;
    // Cancellation extrato only: the cancelling document (`documento` is the sale).
    TDocumentoExtratoSAT cancelamento;
};

// The content of a sale's extrato; `codigoEan` shows each item's EAN (when it
// has one) in place of its code.
TConteudoExtratoSAT ConteudoExtratoSAT(const TCFe &cfe, bool codigoEan = false);
// The content of the cancellation extrato of `cfe`.
TConteudoExtratoSAT ConteudoExtratoCancelamentoSAT(const TCFe &cfe, const TCFeCanc &canc);

// Fixed texts of the extratos.
namespace TextosExtratoSAT {
inline const QString Titulo = QStringLiteral("CUPOM FISCAL ELETRÔNICO - SAT");
inline const QString Cancelamento = QStringLiteral("CANCELAMENTO");
inline const QString Teste = QStringLiteral("= T E S T E =");
inline const QString DadosCancelado = QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO CANCELADO");
inline const QString DadosCancelamento = QStringLiteral("DADOS DO CUPOM FISCAL ELETRÔNICO DE CANCELAMENTO");
inline const QString ObsFisco = QStringLiteral("OBSERVAÇÕES DO FISCO");
inline const QString Entrega = QStringLiteral("DADOS PARA ENTREGA");
inline const QString ObsContribuinte = QStringLiteral("OBSERVAÇÕES DO CONTRIBUINTE");
inline const QString Legenda1 = QStringLiteral("# COD DESC");
inline const QString Legenda2 = QStringLiteral("QTD UN VL UN R$ (VL TR R$)*");
inline const QString Legenda3 = QStringLiteral("VL ITEM R$");
inline const QString Total = QStringLiteral("TOTAL R$");
inline const QString Troco = QStringLiteral("Troco R$");
inline const QString NotaTributosItem = QStringLiteral("*Valor aproximado dos tributos do item");
inline const QString ConsulteQRCode = QStringLiteral(
    "Consulte o QR Code pelo aplicativo \"De olho na nota\", disponível na AppStore (Apple) e PlayStore (Android)");
} // namespace TextosExtratoSAT

// The extrato printer of the SAT component.
class TExtratoSAT
{
public:
    virtual ~TExtratoSAT() = default;

    // Items show their EAN in place of the product code.
    bool ImprimeCodigoEan = false;

    virtual void ImprimirExtrato(const TCFe &cfe) = 0;
    // Without the item list.
    virtual void ImprimirExtratoResumido(const TCFe &cfe) = 0;
    virtual void ImprimirExtratoCancelamento(const TCFe &cfe, const TCFeCanc &canc) = 0;
};
