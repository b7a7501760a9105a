/*
 * Brings NFC_E up to date with what the device did, in two passes. The first asks the device again
 * for the answer of each recorded call; the second goes through the saved documents of last month
 * and this one. Both hand a TRespostaFiscal to Registra, which stores the row and, for an accepted
 * cancellation, cancels the sale. The passes run in this order so that documents stored by the
 * first already have rows when the second looks for missing ones. TextoConciliacao turns the
 * collected result into the operator's message.
 */
#include "core/fiscal/ConciliacaoFiscal.h"

#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/fiscal/CancelamentoVenda.h"
#include "core/fiscal/EmissorFiscal.h"
#include "core/fiscal/NFCe.h"

namespace {

// The audit log's record of each document recorded after the fact.
const QString kLogRecuperado = QStringLiteral("SAT - DOCUMENTO RECUPERADO");

// An empty sale number is shown as "?", and the document number is padded to six digits: sale
// 1000126 with number 123 gives "VENDA 1000126 - CF-e 000123".
QString Linha(const QString &venda, const QString &tipo, int numero)
{
    return QStringLiteral("VENDA %1 - %2 %3")
        .arg(venda.isEmpty() ? QStringLiteral("?") : venda,
             tipo == QLatin1String("C") ? QStringLiteral("CANCELAMENTO CF-e")
                                        : QStringLiteral("CF-e"))
        .arg(numero, 6, 10, QLatin1Char('0'));
}

bool VendaExiste(const QString &numero)
{
    // An empty number answers false without a query, so a document that names no sale counts as
    // one without a sale.
    return !numero.isEmpty()
           && ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :venda"),
                            {{"venda", numero}})
                      .toInt()
                  > 0;
}

// The sale document cancelled by a cancellation, as NFC_E has it.
struct TDocumentoVenda
{
    QString NumeroVenda;
    QString Numero;
    QString Situacao;
};

// An unknown key returns the struct with its strings empty; callers test NumeroVenda to tell. If
// several sale rows carry the key, the one with the lowest ID is used.
TDocumentoVenda DocumentoDaChave(const QString &chave)
{
    TConsulta c(QStringLiteral(
        "SELECT FIRST 1 N_VENDA, NUMERO_NFC_E, SITUACAO FROM NFC_E WHERE CHAVE = :chave "
        "AND TIPO = 'V' ORDER BY ID"));
    c.Param(QStringLiteral("chave"), chave).Executa();
    TDocumentoVenda d;
    if (c.Proximo()) {
        d.NumeroVenda = c.Campo(0).toString();
        d.Numero = c.Campo(1).toString();
        d.Situacao = c.Campo(2).toString();
    }
    return d;
}

// Records an answer found after the fact: its row (of the user and till that
// made the call) and, for an accepted cancellation, the sale cancelled; the
// recorded call settled in the same transaction.
void Registra(const TRespostaFiscal &r, const QString &tipo, const QString &numeroVenda,
              const QString &usuario, int caixa, int pendente, const QString &admin,
              const QString &chaveCancelada)
{
    RegistraResposta(NFCeDaResposta(r, numeroVenda), tipo, usuario, caixa, pendente);
    if (tipo == QLatin1String("C") && r.Aceito && !chaveCancelada.isEmpty()) {
        const TDocumentoVenda venda = DocumentoDaChave(chaveCancelada);
        // A sale document already marked "C" is left alone, so the supervisor, date and time of
        // its first cancellation are not overwritten.
        if (!venda.NumeroVenda.isEmpty() && venda.Situacao != QLatin1String("C"))
            RegistraVendaCancelada(venda.NumeroVenda, venda.Numero, chaveCancelada,
                                   QString::number(r.Numero), admin);
    }
}

} // namespace

TResultadoConciliacao ConciliaDocumentosFiscais(TEmissorFiscal &emissor, const QDate &hoje)
{
    TResultadoConciliacao resultado;

    for (const TChamadaPendente &p : ChamadasPendentes()) {
        std::optional<TRespostaFiscal> r;
        try {
            r = emissor.RespostaDaSessao(p.NumeroSessao);
        } catch (const std::exception &) {
            // The call keeps its record and will be asked again on the next run; one failure does
            // not stop the remaining calls.
            ++resultado.Pendentes;
            continue;
        }
        // Two cases need no new row: the device returned no answer for the session, or the
        // accepted document already has one. A refused answer is neither, so it goes on to
        // Registra.
        if (!r || (r->Aceito && DocumentoRegistrado(r->Chave))) {
            RemoveChamadaPendente(p.ID);
            continue;
        }
        Registra(*r, p.Tipo, p.NumeroVenda, p.IdUsuario, p.NumeroCaixa, p.ID, p.IdAdmin,
                 r->ChaveCancelada);
        // Refused answers are stored above too, but only accepted ones are documents to report and
        // log.
        if (r->Aceito) {
            resultado.Recuperados << Linha(p.NumeroVenda, p.Tipo, r->Numero);
            dm().GravaLog(kLogRecuperado, p.NumeroVenda);
        }
    }

    // The documents recorded since the start of last month, read once: only
    // the files of the others are opened.
    QSet<QString> registrados;
    {
        // Going to day 1 before stepping back makes the result independent of today's day: 15
        // March becomes 1 March, 1 February, then 31 January. The query thus covers the whole of
        // last month plus one day.
        const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1).addDays(-1);
        TConsulta c(
            QStringLiteral("SELECT CHAVE FROM NFC_E WHERE DATA >= :inicio AND CHAVE IS NOT NULL"));
        c.Param(QStringLiteral("inicio"), inicio).Executa();
        while (c.Proximo())
            registrados.insert(c.Campo(0).toString());
    }
    Tdm &modulo = dm();
    // Last month comes first, so a sale document saved then has its row before a cancellation
    // saved this month looks it up. addMonths clamps the day: 31 March gives the last day of
    // February, still the right month.
    for (const QDate &mes : {hoje.addMonths(-1), hoje}) {
        for (const TDocumentoGuardado &d : emissor.DocumentosGuardados(mes, registrados)) {
            // The set read above holds only rows dated from inicio on and is not updated in the
            // loop; this direct check also finds older rows and those added during this run.
            if (d.Chave.isEmpty() || DocumentoRegistrado(d.Chave))
                continue;
            // The saved file is turned into an accepted answer so that it takes the same path as
            // one from the device. Aceito must be true, or Registra would not cancel the sale of a
            // recovered cancellation.
            TRespostaFiscal r;
            r.Aceito = true;
            r.Codigo = d.Tipo == QLatin1String("C") ? 7000 : 6000;
            r.Mensagem = QStringLiteral("Documento recuperado do arquivo");
            r.Numero = d.Numero;
            r.Chave = d.Chave;
            r.Arquivo = d.Arquivo;
            r.Xml = d.Xml;
            r.Momento = d.Emissao;
            // For a cancellation, the sale is found through the key of the document it cancels. If
            // that key has no row, the number is empty and the line shows "?".
            QString venda = d.NumeroVenda;
            if (d.Tipo == QLatin1String("C"))
                venda = DocumentoDaChave(d.ChaveCancelada).NumeroVenda;
            // The user and till are the current ones, the supervisor is left empty, and 0 is
            // passed because no recorded call stands behind a saved file.
            Registra(r, d.Tipo, venda, modulo.UsuarioLogado.FCodUser, modulo.NumeroCaixa(), 0,
                     QString(), d.ChaveCancelada);
            resultado.Recuperados << Linha(venda, d.Tipo, d.Numero);
            modulo.GravaLog(kLogRecuperado, venda);
            if (!VendaExiste(venda))
                resultado.SemVenda << Linha(venda, d.Tipo, d.Numero);
        }
    }
    return resultado;
}

QString TextoConciliacao(const TResultadoConciliacao &resultado)
{
    QString texto;
    if (!resultado.Recuperados.isEmpty())
        texto +=
            QStringLiteral("O APARELHO SAT EMITIU DOCUMENTOS QUE NÃO ESTAVAM REGISTRADOS E FORAM "
                           "REGISTRADOS AGORA:\r\n\r\n")
            + resultado.Recuperados.join(QStringLiteral("\r\n"));
    // This part starts with its own blank lines because a document listed here is always in
    // Recuperados as well. Pending calls can occur alone, so the next part adds blank lines only
    // after other text.
    if (!resultado.SemVenda.isEmpty())
        texto +=
            QStringLiteral("\r\n\r\nDOCUMENTOS SEM VENDA CORRESPONDENTE NO SISTEMA, VERIFIQUE:\r\n")
            + resultado.SemVenda.join(QStringLiteral("\r\n"));
    if (resultado.Pendentes > 0)
        texto += (texto.isEmpty() ? QString() : QStringLiteral("\r\n\r\n"))
                 + QStringLiteral("EXISTEM %1 CHAMADA(S) AO APARELHO SAT SEM RESPOSTA REGISTRADA. "
                                  "ELAS SERÃO CONFERIDAS QUANDO O APARELHO RESPONDER.")
                       .arg(resultado.Pendentes);
    return texto;
}
