/*
 * Keeps the device's answers in NFC_E and the calls still awaiting one in NFC_E_PENDENTE. A call
 * is committed first, under its own id; its answer, turned into a TNFCe by NFCeDaResposta, is then
 * inserted together with the deletion of that id in one transaction. A pending row therefore lasts
 * until its answer is stored or it is removed outright. The two Gravar functions run through
 * Grava, which supplies the logged user and the till and turns errors into a message; the other
 * functions let exceptions reach the caller.
 */
#include "core/fiscal/NFCe.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/EmissorFiscal.h"
#include "devices/base/Erro.h"

namespace {

// Returns true only after RegistraResposta has committed. A null record gives false with no
// message and leaves the recorded call alone, so false does not imply that the operator was told
// anything.
bool Grava(const TNFCe *NFCe, int pendente, const QString &tipo, const QString &titulo)
{
    if (!NFCe)
        return false;
    Tdm &modulo = dm();
    try {
        RegistraResposta(*NFCe, tipo, modulo.UsuarioLogado.FCodUser, modulo.NumeroCaixa(),
                         pendente);
        return true;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, titulo, TextoMotivo(TextoErro(e)));
        return false;
    }
}

} // namespace

TNFCe NFCeDaResposta(const TRespostaFiscal &resposta, const QString &numeroVenda)
{
    // FID keeps its 0, since InsereNFCe names no id column. Momento goes into both date fields,
    // and the insert takes the date from one and the time from the other.
    TNFCe n;
    n.FNumeroNFCe = resposta.Numero;
    n.FDataEmissao = resposta.Momento;
    n.FHoraEmissao = resposta.Momento;
    n.FStatus = resposta.Codigo;
    n.FNumeroVenda = numeroVenda;
    n.FArquivo = resposta.Arquivo;
    n.FMensagem = resposta.Mensagem;
    n.FNumeroSessao = resposta.NumeroSessao;
    n.FChave = resposta.Chave;
    n.FXml = resposta.Xml;
    return n;
}

int RegistraChamadaPendente(int sessao, const QString &numeroVenda, const QString &tipo,
                            const QString &idAdmin)
{
    Tdm &modulo = dm();
    QSqlDatabase banco = dmConexao().Conexao();
    TTransacao transacao(banco);
    // The id is drawn before the insert because the caller needs it later to settle the call.
    // Firebird generators stand outside transactions, so a rollback leaves a gap in the ids, not a
    // reused one.
    const int id =
        ConsultaValor(banco,
                      QStringLiteral("SELECT GEN_ID(GEN_NFC_E_PENDENTE_ID, 1) FROM RDB$DATABASE"))
            .toInt();
    // A single clock reading fills DATA and HORA, so a call made around midnight cannot pair one
    // day with the other's time.
    const QDateTime agora = Agora();
    ExecutaSQL(
        banco,
        QStringLiteral("INSERT INTO NFC_E_PENDENTE (ID, NUMERO_SESSAO, N_VENDA, TIPO, ID_USUARIO, "
                       "ID_ADMIN, NUMERO_CAIXA, DATA, HORA) VALUES (:id, :sessao, :venda, :tipo, "
                       ":usuario, :admin, :caixa, :data, :hora)"),
        {{"id", id},
         {"sessao", QString::number(sessao)},
         {"venda", numeroVenda},
         {"tipo", tipo},
         {"usuario", modulo.UsuarioLogado.FCodUser},
         {"admin", idAdmin},
         {"caixa", modulo.NumeroCaixa()},
         {"data", agora.date()},
         {"hora", agora.time()}});
    transacao.Confirma();
    return id;
}

std::vector<TChamadaPendente> ChamadasPendentes()
{
    std::vector<TChamadaPendente> r;
    // Ids come from a rising generator, so ordering by them gives the oldest first. Fields are
    // read by position: a changed column list needs the indexes below changed too.
    TConsulta c(QStringLiteral("SELECT ID, NUMERO_SESSAO, N_VENDA, TIPO, ID_USUARIO, ID_ADMIN, "
                               "NUMERO_CAIXA FROM NFC_E_PENDENTE ORDER BY ID"));
    c.Executa();
    while (c.Proximo()) {
        TChamadaPendente p;
        p.ID = c.Campo(0).toInt();
        p.NumeroSessao = c.Campo(1).toString().toInt();
        p.NumeroVenda = c.Campo(2).toString();
        p.Tipo = c.Campo(3).toString();
        p.IdUsuario = c.Campo(4).toString();
        p.IdAdmin = c.Campo(5).toString();
        p.NumeroCaixa = c.Campo(6).toInt();
        r.push_back(p);
    }
    return r;
}

void RemoveChamadaPendente(int id)
{
    RemoveChamadaPendente(dmConexao().Conexao(), id);
}

// Confirms nothing itself, so that RegistraResposta can run it inside its own transaction. An id
// with no row deletes nothing and is no error.
void RemoveChamadaPendente(QSqlDatabase banco, int id)
{
    ExecutaSQL(banco, QStringLiteral("DELETE FROM NFC_E_PENDENTE WHERE ID = :id"), {{"id", id}});
}

void RegistraResposta(const TNFCe &NFCe, const QString &tipo, const QString &idUsuario,
                      int numeroCaixa, int pendente)
{
    QSqlDatabase banco = dmConexao().Conexao();
    // Insert and deletion are confirmed together: if the insert raises, the deletion is not
    // reached and the call remains recorded.
    TTransacao transacao(banco);
    InsereNFCe(banco, NFCe, tipo, idUsuario, numeroCaixa);
    if (pendente)
        RemoveChamadaPendente(banco, pendente);
    transacao.Confirma();
}

bool DocumentoRegistrado(const QString &chave)
{
    return ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE CHAVE = :chave"),
                         {{"chave", chave}})
               .toInt()
           > 0;
}

void InsereNFCe(QSqlDatabase banco, const TNFCe &NFCe, const QString &tipo,
                const QString &idUsuario, int numeroCaixa)
{
    const bool venda = tipo == QLatin1String("V");
    // Both templates take the optional till column right after the user, so column and placeholder
    // must be added or dropped as a pair.
    const QString colunas = QStringLiteral(
        "INSERT INTO NFC_E(NUMERO_NFC_E, DATA, HORA, STATUS, N_VENDA, ARQUIVO, MENSAGEM, "
        "NUMERO_SESSAO, CHAVE, TIPO, SITUACAO, ID_USUARIO%1, XML)VALUES");
    const QString valores = QStringLiteral(
        " (:numero, :data, :hora, :status, :n_venda, :arquivo, :mensagem, :sessao, :chave, :tipo, "
        ":situacao, :id_usuario%1, :xml)");
    TConsulta insere(banco,
                     colunas.arg(venda ? QStringLiteral(", NUMERO_CAIXA") : QString())
                         + valores.arg(venda ? QStringLiteral(", :numero_caixa") : QString()));
    insere.Params({{"numero", QString::number(NFCe.FNumeroNFCe)},
                   {"data", NFCe.FDataEmissao.date()},
                   {"hora", NFCe.FHoraEmissao.time()},
                   {"status", QString::number(NFCe.FStatus)},
                   {"n_venda", NFCe.FNumeroVenda},
                   {"arquivo", NFCe.FArquivo},
                   {"mensagem", NFCe.FMensagem.left(500)},
                   {"sessao", QString::number(NFCe.FNumeroSessao)},
                   {"chave", NFCe.FChave},
                   {"tipo", tipo},
                   {"situacao", QStringLiteral("A")},
                   {"id_usuario", idUsuario},
                   {"xml", QString::fromUtf8(NFCe.FXml)}});
    // Bound only for sales, because the statement has no such placeholder otherwise.
    if (venda)
        insere.Param(QStringLiteral("numero_caixa"), numeroCaixa);
    insere.Executa();
}

bool GravarNFCe(const TNFCe *NFCe, int pendente)
{
    return Grava(NFCe, pendente, QStringLiteral("V"), QStringLiteral("ERRO AO GRAVAR SAT"));
}

bool GravarNFCeCancelamento(const TNFCe *NFCe, int pendente)
{
    return Grava(NFCe, pendente, QStringLiteral("C"), QStringLiteral("ERRO AO GRAVA CUPOM SAT"));
}
