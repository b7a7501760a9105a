/*
 * Drives an SAT device through its library: builds the sale and cancellation XML, calls the device
 * functions, reads the answers and stores accepted documents. Inicializar must succeed first. The
 * device methods go through Chamar, which takes a session number, logs and runs the call, and
 * leaves the parsed answer in Resposta; the reference returned is to that member, so the next call
 * changes it. Accepted sales and cancellations replace CFe or CFeCanc with the device's XML.
 * Secrets met on the way gather in m_segredos and are masked in every log line.
 */
#include "devices/sat/TComponenteSAT.h"

#include "devices/base/Erro.h"
#include "devices/sat/ExtratoSAT.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

QString TextoSemAparelhoSAT()
{
    return QStringLiteral("Nenhum aparelho SAT configurado (modelo satNenhum)");
}

// ---------------------------------------------------------------- sessions

int TGeradorSessao::Proximo()
{
    int n;
    // The upper bound is exclusive, so numbers run from 100000 to 999999, always six digits. A
    // number still remembered is drawn again, so kMemoria must stay far below the 900000 possible
    // ones for the loop to end.
    do
        n = QRandomGenerator::global()->bounded(100000, 1000000);
    while (Recente(n));
    m_ultimos.push_back(n);
    // Only the latest kMemoria numbers are remembered; the oldest may come up again.
    if (m_ultimos.size() > size_t(kMemoria))
        m_ultimos.pop_front();
    return n;
}

bool TGeradorSessao::Recente(int numero) const
{
    return std::find(m_ultimos.begin(), m_ultimos.end(), numero) != m_ultimos.end();
}

// ---------------------------------------------------------------- files

QString TConfigArquivosSAT::CalcPath(const QString &pasta, const QString &cnpj, const QDate &data,
                                     const TAmbienteDispositivo &ambiente) const
{
    // Creates the folder as well as naming it, so merely asking for a file name makes its folders.
    // With both options on the result is pasta/CNPJ/yyyyMM; an empty CNPJ drops its level.
    QDir dir(ambiente.Caminho(pasta));
    QString caminho = dir.absolutePath();
    if (SepararPorCNPJ && !cnpj.isEmpty())
        caminho = QDir(caminho).filePath(cnpj);
    // A document without a valid date goes to the current month.
    if (SepararPorMes)
        caminho = QDir(caminho).filePath((data.isValid() ? data : ambiente.Hoje()).toString(QStringLiteral("yyyyMM")));
    // mkpath also succeeds when the folder is already there, so this throws only when it cannot be
    // had.
    if (!QDir().mkpath(caminho))
        throw EErro(QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(caminho));
    return QDir::cleanPath(caminho);
}

QString TComponenteSAT::SalvaTexto(const QString &pasta, const QString &nome, const QString &texto) const
{
    const QString arquivo = QDir(pasta).filePath(nome);
    QSaveFile f(arquivo);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure halfway
    // leaves an earlier file of that name whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0 || !f.commit())
        throw EErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(arquivo, f.errorString()));
    return arquivo;
}

QString TComponenteSAT::CalcCFeNomeArq() const
{
    // The month folder follows the document's issue date, not the day it is saved.
    const QString pasta = ConfigArquivos.CalcPath(ConfigArquivos.PastaCFeVenda, CFe.Emit.CNPJ, CFe.ide.dEmi, Ambiente);
    return QDir(pasta).filePath(ConfigArquivos.PrefixoArqCFe + CFe.infCFe.Chave() + QStringLiteral(".xml"));
}

QString TComponenteSAT::CalcCFeCancNomeArq() const
{
    const QString pasta = ConfigArquivos.CalcPath(ConfigArquivos.PastaCFeCancelamento, CFeCanc.Emit.CNPJ,
                                                  CFeCanc.ide.dEmi, Ambiente);
    return QDir(pasta).filePath(ConfigArquivos.PrefixoArqCFeCanc + CFeCanc.infCFe.Chave() + QStringLiteral(".xml"));
}

void TComponenteSAT::SalvaSemPerderResposta(const std::function<void()> &salva)
{
    // The document was accepted: a file that cannot be written must not hide
    // the answer from the caller, who records it (the XML with it).
    try {
        salva();
    } catch (const std::exception &e) {
        // The failure goes no further than the log. Only what derives from std::exception is
        // caught.
        GravarLog(QStringLiteral("Documento aceito não salvo em arquivo: ") + TextoErro(e));
    }
}

int TComponenteSAT::ReservarSessao()
{
    // Zero means that no number is reserved. Repeated calls return the same number until Chamar
    // uses it, so a caller can record the session before the call is made.
    if (!m_sessaoReservada)
        m_sessaoReservada = m_sessoes.Proximo();
    return m_sessaoReservada;
}

QString TComponenteSAT::SalvarCFeVenda()
{
    // An empty result means that saving is switched off; a failure throws instead.
    if (!ConfigArquivos.SalvarCFe)
        return {};
    const QString arquivo = CalcCFeNomeArq();
    // The XML text held in CFe is written as it is, not generated again.
    CFe.NomeArquivo = SalvaTexto(QFileInfo(arquivo).path(), QFileInfo(arquivo).fileName(), CFe.XMLOriginal);
    return CFe.NomeArquivo;
}

QString TComponenteSAT::SalvarCFeCancelamento()
{
    if (!ConfigArquivos.SalvarCFeCanc)
        return {};
    const QString arquivo = CalcCFeCancNomeArq();
    CFeCanc.NomeArquivo =
        SalvaTexto(QFileInfo(arquivo).path(), QFileInfo(arquivo).fileName(), CFeCanc.XMLOriginal);
    return CFeCanc.NomeArquivo;
}

// The ID made up here stays in CFe, so saving the same sale again reuses the name and replaces the
// file. It is ENV, 17 digits of date and time down to the millisecond, and the register number:
// register 7 ends it with 007.
QString TComponenteSAT::SalvarEnvioCFe()
{
    // A CF-e the device never saw has no key yet: the moment names it.
    if (CFe.infCFe.ID.isEmpty())
        CFe.infCFe.ID = QStringLiteral("ENV") + Ambiente.Agora().toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                        + QString::number(Config.ide_numeroCaixa).rightJustified(3, '0');
    const QString xml = GerarXMLDadosVenda();
    // Files of what is sent are sorted by the configured CNPJ and the current day, unlike accepted
    // documents, which go by their own issuer and date.
    const QString pasta = ConfigArquivos.CalcPath(ConfigArquivos.PastaEnvio, Config.emit_CNPJ, Ambiente.Hoje(), Ambiente);
    CFe.NomeArquivo = SalvaTexto(pasta, CFe.infCFe.ID + QStringLiteral(".xml"), xml);
    return CFe.NomeArquivo;
}

// ---------------------------------------------------------------- set-up

void TComponenteSAT::Inicializar()
{
    // Drops the library and error of an earlier set-up, so the settings can be changed and this
    // called again.
    DesInicializar();
    try {
        switch (Modelo) {
        // Needs no library and counts as initialised: Chamar then makes up the answers itself.
        case satNenhum:
            break;
        case satDinamico_cdecl:
        case satDinamico_stdcall: // one calling convention on this platform
            m_biblioteca.Carregar(NomeDLL.trimmed().isEmpty() ? QString() : Ambiente.Caminho(NomeDLL));
            break;
        case mfe_Integrador_XML:
            throw EErro(QStringLiteral("Modelo mfe_Integrador_XML não disponível nesta plataforma"));
        }
    } catch (const EErro &e) {
        // Kept so that a later device call, made in spite of this failure, throws the real cause
        // and not just that nothing is initialised.
        m_erroInicializacao = e.Mensagem();
        GravarLog(QStringLiteral("Inicializar: ") + e.Mensagem());
        throw;
    }
    // Reached only when the switch did not throw; Chamar refuses to work until this is set.
    m_inicializado = true;
    GravarLog(QStringLiteral("Inicializar: modelo %1, biblioteca \"%2\"")
                  .arg(int(Modelo))
                  .arg(Modelo == satNenhum ? QString() : m_biblioteca.Caminho()));
}

void TComponenteSAT::DesInicializar()
{
    // A reserved session number and the known secrets are not dropped here.
    m_biblioteca.Descarregar();
    m_inicializado = false;
    m_erroInicializacao.clear();
}

void TComponenteSAT::AplicaConfiguracao(TCFe &cfe) const
{
    // The texts replace the document's own only when they are set, while register number, tax
    // regimes and layout version always do. A sale keeps its CNPJ when the setting is empty, but
    // never its numeroCaixa.
    if (!Config.ide_CNPJ.isEmpty())
        cfe.ide.CNPJ = Config.ide_CNPJ;
    cfe.ide.numeroCaixa = Config.ide_numeroCaixa;
    if (!Config.emit_CNPJ.isEmpty())
        cfe.Emit.CNPJ = Config.emit_CNPJ;
    if (!Config.emit_IE.isEmpty())
        cfe.Emit.IE = Config.emit_IE;
    if (!Config.emit_IM.isEmpty())
        cfe.Emit.IM = Config.emit_IM;
    cfe.Emit.cRegTrib = Config.emit_cRegTrib;
    cfe.Emit.cRegTribISSQN = Config.emit_cRegTribISSQN;
    cfe.Emit.indRatISSQN = Config.emit_indRatISSQN;
    cfe.infCFe.versaoDadosEnt = Config.infCFe_versaoDadosEnt;
}

void TComponenteSAT::InicializaCFe()
{
    // The settings come after the clearing, which would wipe them.
    CFe.Clear();
    AplicaConfiguracao(CFe);
}

QString TComponenteSAT::GerarXMLDadosVenda()
{
    // Works on a copy, so CFe itself does not change, and settings altered since InicializaCFe
    // still reach the XML.
    TCFe cfe = CFe;
    AplicaConfiguracao(cfe);
    return cfe.GerarXMLDadosVenda(IdentacaoXML, SignAC());
}

// The `::` picks the free function of the same name, which fills CFeCanc from the sale; without it
// the method would name itself. The settings go on afterwards, over what that function filled in.
void TComponenteSAT::CFe2CFeCanc()
{
    ::CFe2CFeCanc(CFe, CFeCanc);
    if (!Config.ide_CNPJ.isEmpty())
        CFeCanc.ide.CNPJ = Config.ide_CNPJ;
    CFeCanc.ide.numeroCaixa = Config.ide_numeroCaixa;
}

QString TComponenteSAT::GerarXMLCancelamento()
{
    // Applies no settings, unlike the sale's XML: they enter CFeCanc through CFe2CFeCanc, which
    // therefore comes first.
    return CFeCanc.GerarXMLCancelamento(IdentacaoXML, SignAC());
}

// ---------------------------------------------------------------- secrets and log

QString TComponenteSAT::CodigoDeAtivacao()
{
    // Asked at every call: a code changed in the settings is used at once.
    const QString codigo = OnGetcodigoDeAtivacao ? OnGetcodigoDeAtivacao() : QString();
    // An empty text must stay out of the set, as Mascarar would find it between all characters.
    if (!codigo.isEmpty())
        m_segredos.insert(codigo);
    // Left for the next Chamar, which logs the code, masked, and clears it. The separate flag lets
    // the log show that a code was asked for even when it came back empty.
    m_codigoDaChamada = codigo;
    m_chamadaComCodigo = true;
    return codigo;
}

QString TComponenteSAT::SignAC()
{
    // The callback has precedence; without one the signature held in CFe serves.
    QString sign = OnGetsignAC ? OnGetsignAC() : CFe.ide.signAC;
    if (!sign.isEmpty())
        m_segredos.insert(sign);
    return sign;
}

QString TComponenteSAT::Mascarar(const QString &texto) const
{
    // Earlier secrets stay in the set, so a replaced activation code is still masked.
    QString r = texto;
    // Longest first, so a secret inside another is not left half shown.
    QList<QString> segredos(m_segredos.begin(), m_segredos.end());
    // With "1234" and "12345678" both known, the shorter one first would leave "5678" readable.
    std::sort(segredos.begin(), segredos.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &s : segredos)
        r.replace(s, QStringLiteral("********"));
    return r;
}

void TComponenteSAT::GravarLog(const QString &linha) const
{
    if (OnGravarLog)
        OnGravarLog(Mascarar(linha));
}

QByteArray TComponenteSAT::Bytes(const QString &texto) const
{
    // Chamar decodes the answers by the same setting, so both directions use one encoding.
    return Config.EhUTF8 ? texto.toUtf8() : texto.toLocal8Bit();
}

namespace {

// Answers carry whole documents in Base64 (which would hide a secret from the
// mask): the log keeps only their size.
QString ResumoResposta(const QString &resposta)
{
    QStringList campos = resposta.split(QLatin1Char('|'));
    // A field of 5000 characters becomes "[5000 caracteres]"; those of up to 120 stay readable.
    for (QString &c : campos)
        if (c.size() > 120)
            c = QStringLiteral("[%1 caracteres]").arg(c.size());
    return campos.join(QLatin1Char('|'));
}

} // namespace

// The one way to the device. `chamada` receives the session number, calls one library function and
// returns the raw answer; it runs before Chamar returns, so the lambdas may capture the callers'
// locals by reference.
template <typename F>
const TRespostaSAT &TComponenteSAT::Chamar(const char *funcao, TLayoutResposta layout, const QString &parametros,
                                           F chamada)
{
    if (!m_inicializado) {
        // Cleared here too, or the code of this refused call would show up in the log line of a
        // later call that uses none.
        m_chamadaComCodigo = false;
        m_codigoDaChamada.clear();
        throw EErro(m_erroInicializacao.isEmpty() ? QStringLiteral("Componente SAT não inicializado")
                                                  : m_erroInicializacao);
    }
    // A reserved number serves one call. It is released before the device is reached, so it is not
    // used twice even when the call throws.
    m_numeroSessao = m_sessaoReservada ? m_sessaoReservada : m_sessoes.Proximo();
    m_sessaoReservada = 0;
    const QString nome = QString::fromLatin1(funcao);
    QString linha = QStringLiteral("%1 (sessão %2)").arg(nome).arg(m_numeroSessao);
    if (m_chamadaComCodigo)
        linha += QStringLiteral(" codigoDeAtivacao=") + m_codigoDaChamada;
    // Forgotten as soon as it is in the line, so that a call without a code, such as ConsultarSAT,
    // does not log the previous one.
    m_chamadaComCodigo = false;
    m_codigoDaChamada.clear();
    if (!parametros.isEmpty())
        linha += QLatin1Char(' ') + parametros;
    // Logged before the call, so one that never comes back still leaves a trace.
    GravarLog(linha);
    QString texto;
    if (Modelo == satNenhum) {
        // Builds an answer in the default form, such as "123456|00000|message||". The layout is
        // forced to match, because the sale layout would look for the message one field further
        // on. Code 0 keeps the callers out of their success branches.
        texto = QStringLiteral("%1|00000|%2||").arg(m_numeroSessao).arg(TextoSemAparelhoSAT());
        layout = lrPadrao;
    } else {
        // The text functions copy the bytes, so nothing here depends on the library's buffer
        // afterwards.
        texto = Config.EhUTF8 ? QString::fromUtf8(chamada(m_numeroSessao))
                              : QString::fromLocal8Bit(chamada(m_numeroSessao));
    }
    Resposta = LerResposta(texto, layout);
    GravarLog(QStringLiteral("%1 (sessão %2) resposta: %3").arg(nome).arg(m_numeroSessao).arg(ResumoResposta(texto)));
    return Resposta;
}

// ---------------------------------------------------------------- device functions

const TRespostaSAT &TComponenteSAT::AtivarSAT(int subComando, const QString &CNPJ, int cUF)
{
    // The code is fetched before Chamar, whose log line uses what this call leaves behind.
    const QString codigo = CodigoDeAtivacao();
    return Chamar("AtivarSAT", lrAtivacao,
                  QStringLiteral("subComando=%1 CNPJ=%2 cUF=%3").arg(subComando).arg(CNPJ).arg(cUF),
                  [&](int s) { return m_biblioteca.AtivarSAT(s, subComando, Bytes(codigo), Bytes(CNPJ), cUF); });
}

const TRespostaSAT &TComponenteSAT::ComunicarCertificadoICPBRASIL(const QString &certificado)
{
    const QString codigo = CodigoDeAtivacao();
    // Only the size of the certificate goes to the log.
    return Chamar("ComunicarCertificadoICPBRASIL", lrPadrao, QStringLiteral("certificado=[%1 caracteres]").arg(certificado.size()),
                  [&](int s) { return m_biblioteca.ComunicarCertificadoICPBRASIL(s, Bytes(codigo), Bytes(certificado)); });
}

const TRespostaSAT &TComponenteSAT::EnviarDadosVenda(const QString &dadosVenda)
{
    if (!dadosVenda.isEmpty())
        SignAC(); // so that the signature inside given data is masked too
    // Without data of the caller's the XML is generated from CFe, and that path registers the
    // signature by itself.
    const QString dados = dadosVenda.isEmpty() ? GerarXMLDadosVenda() : dadosVenda;
    const QString codigo = CodigoDeAtivacao();
    Chamar("EnviarDadosVenda", lrVendaCancelamento, QStringLiteral("dadosVenda=") + dados,
           [&](int s) { return m_biblioteca.EnviarDadosVenda(s, Bytes(codigo), Bytes(dados)); });
    // The file takes the number of the session just used, such as ENV-123456.xml, which Chamar has
    // set by now. With no device configured nothing was sent and nothing is kept.
    if (ConfigArquivos.SalvarEnvio && Modelo != satNenhum)
        SalvaTexto(ConfigArquivos.CalcPath(ConfigArquivos.PastaEnvio, Config.emit_CNPJ, Ambiente.Hoje(), Ambiente),
                   QStringLiteral("ENV-%1.xml").arg(m_numeroSessao, 6, 10, QLatin1Char('0')), dados);
    // Acceptance needs both the code 6000 and a decoded document.
    if (Resposta.codigoDeRetorno == 6000 && !Resposta.XML.isEmpty()) {
        // CFe must take in the device's document before it is saved, since the file name comes
        // from its key and the content from its XML.
        CFe.SetXMLString(Resposta.XML);
        SalvaSemPerderResposta([this] { SalvarCFeVenda(); });
    }
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::CancelarUltimaVenda(const QString &chave, const QString &dadosCancelamento)
{
    // Key and data fall back separately, so a caller may give just one of them and have the other
    // taken from CFeCanc.
    const QString ch = chave.isEmpty() ? CFeCanc.chCanc : chave;
    const QString dados = dadosCancelamento.isEmpty() ? GerarXMLCancelamento() : dadosCancelamento;
    const QString codigo = CodigoDeAtivacao();
    Chamar("CancelarUltimaVenda", lrVendaCancelamento, QStringLiteral("chave=%1 dadosCancelamento=%2").arg(ch, dados),
           [&](int s) { return m_biblioteca.CancelarUltimaVenda(s, Bytes(codigo), Bytes(ch), Bytes(dados)); });
    // The prefix keeps these files apart from those of the sales, which lie in the same folder.
    if (ConfigArquivos.SalvarEnvio && Modelo != satNenhum)
        SalvaTexto(ConfigArquivos.CalcPath(ConfigArquivos.PastaEnvio, Config.emit_CNPJ, Ambiente.Hoje(), Ambiente),
                   QStringLiteral("ENV-CANC-%1.xml").arg(m_numeroSessao, 6, 10, QLatin1Char('0')), dados);
    // As for the sale, the accepted XML, here under code 7000, goes into CFeCanc first and is then
    // saved under its new key.
    if (Resposta.codigoDeRetorno == 7000 && !Resposta.XML.isEmpty()) {
        CFeCanc.SetXMLString(Resposta.XML);
        SalvaSemPerderResposta([this] { SalvarCFeCancelamento(); });
    }
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::ConsultarSAT()
{
    // The one device function here that uses no activation code.
    return Chamar("ConsultarSAT", lrPadrao, QString(), [&](int s) { return m_biblioteca.ConsultarSAT(s); });
}

const TRespostaSAT &TComponenteSAT::TesteFimAFim(const QString &dadosVenda)
{
    const QString dados = dadosVenda.isEmpty() ? GerarXMLDadosVenda() : dadosVenda;
    const QString codigo = CodigoDeAtivacao();
    Chamar("TesteFimAFim", lrTesteFimAFim, QStringLiteral("dadosVenda=") + dados,
           [&](int s) { return m_biblioteca.TesteFimAFim(s, Bytes(codigo), Bytes(dados)); });
    // The test document goes into CFe, replacing what was there, but is not stored as a sale.
    if (Resposta.codigoDeRetorno == 9000 && !Resposta.XML.isEmpty())
        CFe.SetXMLString(Resposta.XML);
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::ConsultarStatusOperacional()
{
    const QString codigo = CodigoDeAtivacao();
    // Cleared before the call, so that a refusal or an error leaves an empty status and not that
    // of an earlier query.
    Status.Clear();
    Chamar("ConsultarStatusOperacional", lrStatus, QString(),
           [&](int s) { return m_biblioteca.ConsultarStatusOperacional(s, Bytes(codigo)); });
    // An incomplete status throws from here, with Resposta already filled in.
    if (Resposta.codigoDeRetorno == 10000)
        Status = LerStatusOperacional(Resposta);
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::ConsultarNumeroSessao(int numeroSessaoConsultado)
{
    const QString codigo = CodigoDeAtivacao();
    Chamar("ConsultarNumeroSessao", lrPadrao, QStringLiteral("cNumeroDeSessao=%1").arg(numeroSessaoConsultado),
           [&](int s) { return m_biblioteca.ConsultarNumeroSessao(s, Bytes(codigo), numeroSessaoConsultado); });
    // The device answers with the stored reply of the session asked about.
    const TLayoutResposta layout = LayoutPorCodigo(Resposta.codigoDeRetorno);
    // The return code is field 1 in every layout, so a first reading in the default one is enough
    // to find the right one. A code of 6000, for instance, has the whole line, kept in RetornoStr,
    // read again as a sale. CFe is left as it is, even when the answer carries a document.
    if (layout != lrPadrao)
        Resposta = LerResposta(Resposta.RetornoStr, layout);
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::ConfigurarInterfaceDeRede(const QString &dadosConfiguracao)
{
    const QString codigo = CodigoDeAtivacao();
    return Chamar("ConfigurarInterfaceDeRede", lrPadrao, QStringLiteral("dadosConfiguracao=") + dadosConfiguracao,
                  [&](int s) { return m_biblioteca.ConfigurarInterfaceDeRede(s, Bytes(codigo), Bytes(dadosConfiguracao)); });
}

const TRespostaSAT &TComponenteSAT::AssociarAssinatura(const QString &CNPJvalue, const QString &assinaturaCNPJs)
{
    const QString codigo = CodigoDeAtivacao();
    // Registered before Chamar, which logs the parameters: afterwards would be too late to mask
    // it.
    if (!assinaturaCNPJs.isEmpty())
        m_segredos.insert(assinaturaCNPJs);
    return Chamar("AssociarAssinatura", lrPadrao,
                  QStringLiteral("CNPJvalue=%1 assinaturaCNPJs=%2").arg(CNPJvalue, assinaturaCNPJs),
                  [&](int s) {
                      return m_biblioteca.AssociarAssinatura(s, Bytes(codigo), Bytes(CNPJvalue), Bytes(assinaturaCNPJs));
                  });
}

const TRespostaSAT &TComponenteSAT::AtualizarSoftwareSAT()
{
    const QString codigo = CodigoDeAtivacao();
    return Chamar("AtualizarSoftwareSAT", lrPadrao, QString(),
                  [&](int s) { return m_biblioteca.AtualizarSoftwareSAT(s, Bytes(codigo)); });
}

const TRespostaSAT &TComponenteSAT::ExtrairLogs(const QString &arquivo)
{
    const QString codigo = CodigoDeAtivacao();
    Chamar("ExtrairLogs", lrLogs, QString(), [&](int s) { return m_biblioteca.ExtrairLogs(s, Bytes(codigo)); });
    // The answer holds the log already decoded. It is written only on code 15000 and when a file
    // was named; in other cases the caller finds what there is in Resposta.
    if (Resposta.codigoDeRetorno == 15000 && !arquivo.isEmpty())
        SalvaTexto(QFileInfo(arquivo).absolutePath(), QFileInfo(arquivo).fileName(), Resposta.arquivoLog);
    return Resposta;
}

const TRespostaSAT &TComponenteSAT::BloquearSAT()
{
    const QString codigo = CodigoDeAtivacao();
    return Chamar("BloquearSAT", lrPadrao, QString(), [&](int s) { return m_biblioteca.BloquearSAT(s, Bytes(codigo)); });
}

const TRespostaSAT &TComponenteSAT::DesbloquearSAT()
{
    const QString codigo = CodigoDeAtivacao();
    return Chamar("DesbloquearSAT", lrPadrao, QString(),
                  [&](int s) { return m_biblioteca.DesbloquearSAT(s, Bytes(codigo)); });
}

const TRespostaSAT &TComponenteSAT::TrocarCodigoDeAtivacao(int opcao, const QString &novoCodigo)
{
    const QString codigo = CodigoDeAtivacao();
    // The new code appears in this call's own log line, so it has to be known as a secret first.
    if (!novoCodigo.isEmpty())
        m_segredos.insert(novoCodigo);
    return Chamar("TrocarCodigoDeAtivacao", lrPadrao, QStringLiteral("opcao=%1 novoCodigo=%2").arg(opcao).arg(novoCodigo),
                  [&](int s) {
                      // The library takes the new code twice, and both places receive the same
                      // value, so a mistyped code is not noticed here.
                      return m_biblioteca.TrocarCodigoDeAtivacao(s, Bytes(codigo), opcao, Bytes(novoCodigo),
                                                                 Bytes(novoCodigo));
                  });
}

namespace {

TExtratoSAT &ExtratoDefinido(TExtratoSAT *extrato)
{
    // Turns a missing extrato into a readable error before it is used; the print methods below all
    // pass through here.
    if (!extrato)
        throw EErro(QStringLiteral("Nenhum extrato do SAT definido."));
    return *extrato;
}

} // namespace

void TComponenteSAT::ImprimirExtrato()
{
    // Prints what CFe holds at this moment, which after an accepted sale is the device's document.
    ExtratoDefinido(Extrato).ImprimirExtrato(CFe);
}

void TComponenteSAT::ImprimirExtratoResumido()
{
    ExtratoDefinido(Extrato).ImprimirExtratoResumido(CFe);
}

void TComponenteSAT::ImprimirExtratoCancelamento()
{
    // Needs both documents loaded: the cancelled sale in CFe and its cancellation in CFeCanc.
    ExtratoDefinido(Extrato).ImprimirExtratoCancelamento(CFe, CFeCanc);
}
