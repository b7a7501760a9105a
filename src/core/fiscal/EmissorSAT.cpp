/*
 * Carries out the till's fiscal operations on the SAT component owned by the data module, turning
 * its numeric return codes into accepted or refused answers. That component is shared state:
 * building, loading and asking for an old session all write its CFe or CFeCanc, and sending,
 * cancelling and printing use what they find there. A build must therefore directly precede a
 * send, and a load must precede a cancellation. Documents already saved are read from the month's
 * folders into separate objects, which leaves the component's document alone. Previews and PDFs go
 * through the same printing call with a report extrato swapped in for its duration.
 */
#include "core/fiscal/EmissorSAT.h"

#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "core/printing/AjustaImpressora.h"
#include "devices/base/Erro.h"
#include "devices/sat/ExtratoSAT.h"
#include "devices/sat/ExtratoSATRelatorio.h"
#include "devices/sat/TComponenteSAT.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The answer of a sale or cancellation call; the document the component holds
// after an acceptance.
TRespostaFiscal Resposta(const TRespostaSAT &r, int aceito, const QString &chave, int numero,
                         const QString &arquivo, const QString &xml)
{
    // `aceito` is the single code that means success for the kind of call, for example 6000 for a
    // sale; any other code is a refusal.
    TRespostaFiscal f;
    f.Codigo = r.codigoDeRetorno;
    f.Aceito = r.codigoDeRetorno == aceito;
    f.Mensagem = r.mensagemRetorno;
    f.NumeroSessao = r.numeroSessao;
    f.Momento = Agora();
    // The document's data is copied only on acceptance. After a refusal the component still holds
    // the document that was tried, so number, file and XML stay at their defaults and the key is
    // the one the device reported.
    if (f.Aceito) {
        f.Chave = chave;
        f.Numero = numero;
        f.Arquivo = arquivo;
        f.Xml = xml.toUtf8();
    } else {
        f.Chave = r.chaveConsulta;
    }
    return f;
}

TRespostaFiscal RespostaVenda(const TComponenteSAT &sat)
{
    return Resposta(sat.Resposta, 6000, sat.CFe.infCFe.ID, sat.CFe.ide.nCFe, sat.CFe.NomeArquivo,
                    sat.CFe.XMLOriginal);
}

// Same scheme as a sale, but with 7000 as the accepting code and CFeCanc as the source. The key of
// the cancelled sale document is filled in only on acceptance.
TRespostaFiscal RespostaCancelamento(const TComponenteSAT &sat)
{
    TRespostaFiscal r = Resposta(sat.Resposta, 7000, sat.CFeCanc.infCFe.ID, sat.CFeCanc.ide.nCFe,
                                 sat.CFeCanc.NomeArquivo, sat.CFeCanc.XMLOriginal);
    if (r.Aceito)
        r.ChaveCancelada = sat.CFeCanc.chCanc;
    return r;
}

// The end-to-end test's fixed document.
void MontaCFeTeste(TCFe &cfe)
{
    cfe.ide.numeroCaixa = 1;
    cfe.dest.CNPJCPF = QStringLiteral("11222333000181");
    cfe.dest.xNome = QStringLiteral("EMPRESA TESTE");
    cfe.entrega.xLgr = QStringLiteral("logradouro");
    cfe.entrega.nro = QStringLiteral("112233");
    cfe.entrega.xCpl = QStringLiteral("complemento");
    cfe.entrega.xBairro = QStringLiteral("bairro");
    cfe.entrega.xMun = QStringLiteral("municipio");
    cfe.entrega.UF = QStringLiteral("RJ");

    Tdet &det = cfe.AdicionarItem();
    // Pads the item number to three digits, so item 1 gives "001" and the code "PROD001".
    const QString n = QString::number(det.nItem).rightJustified(3, QLatin1Char('0'));
    Tprod &p = det.prod;
    p.cProd = QStringLiteral("PROD") + n;
    p.cEAN = QStringLiteral("6291041500213");
    p.xProd = QStringLiteral("DESCRICAO DO PRODUTO GIGANTE ") + n;
    p.NCM = QStringLiteral("99");
    p.CFOP = QStringLiteral("5001");
    p.uCom = QStringLiteral("UN");
    p.indRegra = irArredondamento;
    p.qCom = 1;
    p.vUnCom = 654.32;
    Timposto &imp = det.imposto;
    imp.ICMS.orig = 0;
    // The tax regime is read from the document, not set here, so it must be in place before this
    // function runs. The normal regime takes CST codes with rates and bases; the other branch
    // takes a CSOSN and codes without values.
    if (cfe.Emit.cRegTrib == RTRegimeNormal) {
        imp.ICMS.CST = QStringLiteral("00");
        imp.ICMS.pICMS = 12.00;
        imp.PIS.CST = QStringLiteral("01");
        imp.PIS.vBC = 654.32;
        imp.PIS.p = 0.06;
        imp.COFINS.CST = QStringLiteral("01");
        imp.COFINS.vBC = 654.32;
        imp.COFINS.p = 0.04;
    } else {
        imp.ICMS.CSOSN = QStringLiteral("102");
        imp.PIS.CST = QStringLiteral("49");
        imp.COFINS.CST = QStringLiteral("49");
    }
    det.infAdProd = QStringLiteral("Informacoes adicionais");
    // 654.32 × 0.12 = 78.5184, rounded to 78.52; it is a literal, so it has to change along with
    // the price above.
    imp.vItem12741 = 78.52; // 12 % of the item
    cfe.total.vCFeLei12741 = imp.vItem12741;
    // The discount leaves 654.32 - 10.00 = 644.32 to pay, which the payment of 1990.00 below
    // covers.
    cfe.total.DescAcrEntr.vDescSubtot = 10.00;
    cfe.pgto.MP.append({1, 1990.00, 0});
    cfe.infAdic.infCpl = QStringLiteral("Teste Fim a Fim com SAT");
}

// The files of `pasta` named prefix + 44 digits + ".xml" whose document is not
// among `conhecidos` (the name carries the key).
QStringList ArquivosXML(const QString &pasta, const QString &prefixo,
                        const QSet<QString> &conhecidos)
{
    QDir dir(pasta);
    QStringList r;
    for (const QString &nome :
         dir.entryList({prefixo + QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        // Cuts off the prefix and the four characters of ".xml". With a two-letter prefix, a
        // 50-character name leaves 50 - 2 - 4 = 44.
        const QString chave = nome.mid(prefixo.size(), nome.size() - prefixo.size() - 4);
        // Names with anything extra fail the length test. Known identifiers start with "CFe" while
        // file names do not, so it is added before the lookup; this spares opening files already
        // on record.
        if (chave.size() != 44 || conhecidos.contains(QStringLiteral("CFe") + chave))
            continue;
        r << dir.filePath(nome);
    }
    return r;
}

} // namespace

// Recovers the sale number from the document's free text, up to the first semicolon or white
// space: "Venda Número: 1234; ..." gives "1234". Text without the phrase gives an empty string.
QString NumeroVendaDoCFe(const QString &infCpl)
{
    // The wording, accent included, must match what is written into the document when it is built,
    // or saved documents can no longer be linked to their sales.
    static const QRegularExpression venda(QStringLiteral("Venda Número: ([^;\\s]+)"));
    const QRegularExpressionMatch m = venda.match(infCpl);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Binds to the data module's component without owning it, so the component must exist before this
// object is made and outlive it.
TEmissorSAT::TEmissorSAT() : m_sat(*dm().ComponenteSAT)
{}

void TEmissorSAT::Ajusta()
{
    dm().AjustaComponenteSAT();
}

TRespostaFiscal TEmissorSAT::Consulta()
{
    const TRespostaSAT &r = m_sat.ConsultarSAT();
    TRespostaFiscal f;
    f.Codigo = r.codigoDeRetorno;
    f.Aceito = r.codigoDeRetorno == 8000;
    f.Mensagem = r.mensagemRetorno;
    f.NumeroSessao = r.numeroSessao;
    f.Momento = Agora();
    return f;
}

// Starts from a fresh CFe so that nothing of an earlier document is carried over, then fills it in
// place; EnviaVenda and GuardaParaEnvio take it from there.
TResultadoDocumento TEmissorSAT::MontaVenda(const TVendaFiscal &venda,
                                            const TAmbienteDocumento &ambiente)
{
    m_sat.InicializaCFe();
    return MontaCFeVenda(venda, ambiente, m_sat.CFe);
}

int TEmissorSAT::ReservaSessao()
{
    return m_sat.ReservarSessao();
}

TRespostaFiscal TEmissorSAT::EnviaVenda()
{
    m_sat.EnviarDadosVenda();
    return RespostaVenda(m_sat);
}

QString TEmissorSAT::GuardaParaEnvio()
{
    return m_sat.SalvarEnvioCFe();
}

void TEmissorSAT::CarregaDocumento(const QString &arquivo, const QByteArray &xml)
{
    m_sat.CFe.Clear();
    // The saved file wins over the recorded XML. With neither at hand the file is still tried, so
    // the failure comes from the load and not from parsing an empty text.
    if (QFileInfo::exists(arquivo) || xml.isEmpty())
        m_sat.CFe.LoadFromFile(arquivo);
    else
        m_sat.CFe.SetXMLString(QString::fromUtf8(xml));
    // Derives the cancellation from the sale document, so it must follow the load.
    m_sat.CFe2CFeCanc();
}

QString TEmissorSAT::ChaveCarregada() const
{
    return m_sat.CFe.infCFe.ID;
}

// Parses into a local object, which keeps the document held by the component untouched. Text that
// cannot be read gives an invalid moment, and the caller then uses its own record.
QDateTime TEmissorSAT::EmissaoDocumento(const QByteArray &xml)
{
    try {
        TCFe cfe;
        cfe.SetXMLString(QString::fromUtf8(xml));
        return QDateTime(cfe.ide.dEmi, cfe.ide.hEmi);
    } catch (const std::exception &) {
        return {};
    }
}

// Both a status code other than 10000 and an exception end in an invalid value, so an unreadable
// clock never stops the caller.
QDateTime TEmissorSAT::Relogio()
{
    try {
        if (m_sat.ConsultarStatusOperacional().codigoDeRetorno == 10000)
            return m_sat.Status.DH_ATUAL;
    } catch (const std::exception &) {
    }
    return {};
}

TRespostaFiscal TEmissorSAT::CancelaDocumento()
{
    // Takes both the key and the XML from the component, so CarregaDocumento must have run for the
    // sale being cancelled.
    m_sat.CancelarUltimaVenda(m_sat.CFe.infCFe.ID, m_sat.GerarXMLCancelamento());
    return RespostaCancelamento(m_sat);
}

TRespostaFiscal TEmissorSAT::TesteFimAFim()
{
    m_sat.IdentacaoXML = 0;
    m_sat.InicializaCFe();
    MontaCFeTeste(m_sat.CFe);
    const TRespostaSAT &r = m_sat.TesteFimAFim(m_sat.GerarXMLDadosVenda());
    // The file name is passed as empty, so the answer names no saved file for the test document.
    TRespostaFiscal f = Resposta(r, 9000, m_sat.CFe.infCFe.ID, m_sat.CFe.ide.nCFe, QString(),
                                 m_sat.CFe.XMLOriginal);
    return f;
}

void TEmissorSAT::Imprime(TExtratoFiscal tipo, bool codigoEan)
{
    // The flag stays on the extrato object after printing, so it is set on each print and no
    // earlier choice carries over.
    if (m_sat.Extrato)
        m_sat.Extrato->ImprimeCodigoEan = codigoEan;
    switch (tipo) {
    case efCompleto:
        m_sat.ImprimirExtrato();
        break;
    case efResumido:
        m_sat.ImprimirExtratoResumido();
        break;
    case efCancelamento:
        m_sat.ImprimirExtratoCancelamento();
        break;
    }
}

namespace {

// Lends the component a report extrato on the printer settings' page for one
// print, and gives its own extrato back afterwards, whatever happens.
class TExtratoEmprestado
{
public:
    // The current extrato is remembered before the body replaces it, so the destructor can put it
    // back.
    explicit TExtratoEmprestado(TComponenteSAT &sat) : m_sat(sat), m_anterior(sat.Extrato)
    {
        // Without printer settings the report keeps its own defaults and only gets a folder for
        // its documents.
        if (const TConfigImpressao *config = dm().ConfigImpressao.get())
            AplicarConfiguracaoExtrato(m_extrato, *config);
        else
            m_extrato.PastaDocumentos = PastaPrograma();
        m_sat.Extrato = &m_extrato;
    }
    // Also runs when printing throws. The pointer is restored before m_extrato is destroyed, so
    // the component is not left pointing at a dead object.
    ~TExtratoEmprestado() { m_sat.Extrato = m_anterior; }
    // A copy would restore the pointer a second time and own an extrato the component does not
    // use, so copying is ruled out.
    TExtratoEmprestado(const TExtratoEmprestado &) = delete;
    TExtratoEmprestado &operator=(const TExtratoEmprestado &) = delete;

    TExtratoSATRelatorio &Extrato() { return m_extrato; }

private:
    TComponenteSAT &m_sat;
    TExtratoSAT *m_anterior;
    TExtratoSATRelatorio m_extrato;
};

} // namespace

void TEmissorSAT::VisualizaExtrato(TExtratoFiscal tipo)
{
    TExtratoEmprestado emprestado(m_sat);
    emprestado.Extrato().MostrarPreview = true;
    Imprime(tipo, false);
}

void TEmissorSAT::ExtratoPdf(TExtratoFiscal tipo, const QString &arquivo)
{
    TExtratoEmprestado emprestado(m_sat);
    // The filter and file name are set on the borrowed extrato only, so later prints on the till's
    // own extrato are unaffected.
    emprestado.Extrato().Filtro = TFiltroExtratoSAT::fiPDF;
    emprestado.Extrato().NomeDocumento = arquivo;
    Imprime(tipo, false);
}

QByteArray TEmissorSAT::DocumentoCarregado() const
{
    return m_sat.CFe.XMLOriginal.toUtf8();
}

// Gives an answer for sale and cancellation codes, refusals included, nothing for 11003, and
// raises for the rest. A recovered document replaces the one in the component, so this must not be
// called between building or loading a document and sending it.
std::optional<TRespostaFiscal> TEmissorSAT::RespostaDaSessao(int sessao)
{
    const TRespostaSAT &r = m_sat.ConsultarNumeroSessao(sessao);
    // Integer division keeps the thousands: 6000 gives 6, 7000 gives 7 and 11003 gives 11.
    const int familia = r.codigoDeRetorno / 1000;
    if (r.codigoDeRetorno == 11003)
        return std::nullopt; // the device never had that call
    if (familia != 6 && familia != 7)
        throw EErro(r.mensagemRetorno.isEmpty() ? QStringLiteral("Sem resposta do aparelho SAT")
                                                : r.mensagemRetorno);
    // The stored answer carries the number of the call asked about.
    if (familia == 6) {
        if (r.codigoDeRetorno == 6000 && !r.XML.isEmpty()) {
            // The returned XML is loaded into the component because RespostaVenda reads key,
            // number and XML from there.
            m_sat.CFe.SetXMLString(r.XML);
            // Cleared so that, should saving fail, the answer does not carry the path of an
            // earlier document.
            m_sat.CFe.NomeArquivo.clear();
            try {
                m_sat.SalvarCFeVenda();
            } catch (const std::exception &) {
                // The XML goes with the recorded answer.
            }
        }
        return RespostaVenda(m_sat);
    }
    if (r.codigoDeRetorno == 7000 && !r.XML.isEmpty()) {
        m_sat.CFeCanc.SetXMLString(r.XML);
        // As for a sale: the old path is dropped first, and a failed save does not lose the
        // answer, which still carries the XML.
        m_sat.CFeCanc.NomeArquivo.clear();
        try {
            m_sat.SalvarCFeCancelamento();
        } catch (const std::exception &) {
        }
    }
    return RespostaCancelamento(m_sat);
}

std::vector<TDocumentoGuardado> TEmissorSAT::DocumentosGuardados(const QDate &mes,
                                                                 const QSet<QString> &conhecidos)
{
    std::vector<TDocumentoGuardado> r;
    const TConfigArquivosSAT &c = m_sat.ConfigArquivos;
    // The folder depends on the issuer's CNPJ, the month and the environment, so documents saved
    // under other values of these are not looked for.
    const auto pasta = [&](const QString &p) {
        return c.CalcPath(p, m_sat.Config.emit_CNPJ, mes, m_sat.Ambiente);
    };

    for (const QString &arquivo :
         ArquivosXML(pasta(c.PastaCFeVenda), c.PrefixoArqCFe, conhecidos)) {
        // A new object for each file means no field survives from the previous one, and the
        // component's own document is left alone.
        TCFe cfe;
        try {
            cfe.LoadFromFile(arquivo);
        } catch (const std::exception &) {
            continue; // not a CF-e
        }
        TDocumentoGuardado d;
        d.Tipo = QStringLiteral("V");
        d.Chave = cfe.infCFe.ID;
        d.Numero = cfe.ide.nCFe;
        // May be empty when the document's text names no sale.
        d.NumeroVenda = NumeroVendaDoCFe(cfe.infAdic.infCpl);
        d.Emissao = QDateTime(cfe.ide.dEmi, cfe.ide.hEmi);
        d.Arquivo = arquivo;
        d.Xml = cfe.XMLOriginal.toUtf8();
        r.push_back(std::move(d));
    }
    for (const QString &arquivo :
         ArquivosXML(pasta(c.PastaCFeCancelamento), c.PrefixoArqCFeCanc, conhecidos)) {
        TCFeCanc canc;
        try {
            canc.LoadFromFile(arquivo);
        } catch (const std::exception &) {
            continue;
        }
        TDocumentoGuardado d;
        d.Tipo = QStringLiteral("C");
        d.Chave = canc.infCFe.ID;
        d.Numero = canc.ide.nCFe;
        // NumeroVenda is left empty for a cancellation; this key is what links it to the sale
        // document.
        d.ChaveCancelada = canc.chCanc;
        d.Emissao = QDateTime(canc.ide.dEmi, canc.ide.hEmi);
        d.Arquivo = arquivo;
        d.Xml = canc.XMLOriginal.toUtf8();
        r.push_back(std::move(d));
    }
    return r;
}
