/*
 * Marks a sale cancelled in each table that holds a part of it. MarcaVendaCancelada only runs the
 * updates; it neither opens nor confirms a transaction. Its two callers open one on the data
 * module's connection, pass that connection down and confirm as their last step, so an exception
 * on the way leaves nothing half marked.
 */
#include "core/fiscal/CancelamentoVenda.h"

#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"

void MarcaVendaCancelada(QSqlDatabase banco, const QString &numeroVenda, const QString &admin)
{
    const QString c = QStringLiteral("C");
    ExecutaSQL(banco,
               QStringLiteral("UPDATE ITEM_VENDA SET STATUS = :status WHERE N_VENDA = :venda"),
               {{"status", c}, {"venda", numeroVenda}});
    ExecutaSQL(banco,
               QStringLiteral("UPDATE PAGAMENTO_VENDA SET STATUS = :status WHERE N_VENDA = :venda"),
               {{"status", c}, {"venda", numeroVenda}});
    // Must run before the next two updates. Their subqueries pick this sale's instalments by
    // STATUS = 'C', so if they ran first, a sale with three open instalments would match none, and
    // its cash rows and instalment payments would stay unmarked.
    ExecutaSQL(banco, QStringLiteral("UPDATE PARCELA SET STATUS = :status WHERE N_VENDA = :venda"),
               {{"status", c}, {"venda", numeroVenda}});
    // Only this sale's instalments: the cash rows and payments of instalments
    // cancelled earlier, elsewhere, keep what they say.
    ExecutaSQL(
        banco,
        QStringLiteral("UPDATE CAIXA SET TIPO_DOCUMENTO = 'PARCELA CANCELADA' WHERE N_DOCUMENTO IN "
                       "(SELECT N_PARCELA FROM PARCELA WHERE STATUS = 'C' AND N_VENDA = :venda)"),
        {{"venda", numeroVenda}});
    ExecutaSQL(
        banco,
        QStringLiteral("UPDATE PAGAMENTO_PARCELA SET STATUS = :status WHERE N_PARCELA IN "
                       "(SELECT N_PARCELA FROM PARCELA WHERE STATUS = 'C' AND N_VENDA = :venda)"),
        {{"status", c}, {"venda", numeroVenda}});
    // The clock is read once so that date and time belong to the same instant. Two readings around
    // midnight could pair the old day with 00:00:00.
    const QDateTime agora = Agora();
    ExecutaSQL(
        banco,
        QStringLiteral("UPDATE VENDA SET STATUS = :status, COD_ADMIN = :admin, DATA_CANCELAMENTO = "
                       ":data, HORA_CANCELAMENTO = :hora  WHERE N_VENDA = :venda"),
        {{"status", c},
         {"admin", admin},
         {"data", agora.date()},
         {"hora", agora.time()},
         {"venda", numeroVenda}});
}

void CancelarVendaSemCupom(const QString &numeroVenda, const QString &admin)
{
    // QSqlDatabase is a handle: the copy passed by value below refers to the same connection,
    // which keeps the updates inside this transaction.
    QSqlDatabase banco = dmConexao().Conexao();
    TTransacao transacao(banco);
    MarcaVendaCancelada(banco, numeroVenda, admin);
    // Reached only when each update succeeded; leaving earlier through an exception skips it and
    // the changes are rolled back.
    transacao.Confirma();
}

void RegistraVendaCancelada(const QString &numeroVenda, const QString &numeroCancelado,
                            const QString &chaveCancelada, const QString &numeroCancelamento,
                            const QString &admin)
{
    QSqlDatabase banco = dmConexao().Conexao();
    TTransacao transacao(banco);
    const QDateTime agora = Agora();
    // The key too: two tills with devices of their own number their documents
    // alike.
    ExecutaSQL(
        banco,
        QStringLiteral(
            "UPDATE NFC_E SET SITUACAO = :situacao, NUMERO_NFCE_CANCELAMENTO = :cancelamento, "
            "ID_ADMIN = :admin, DATA_CANCELAMENTO = :data, HORA_CANCELAMENTO = :hora, "
            "NUMERO_CAIXA=:caixa WHERE NUMERO_NFC_E = :numero AND CHAVE = :chave"),
        {{"situacao", QStringLiteral("C")},
         {"cancelamento", numeroCancelamento},
         {"admin", admin},
         {"data", agora.date()},
         {"hora", agora.time()},
         {"caixa", dm().NumeroCaixa()},
         {"numero", numeroCancelado},
         {"chave", chaveCancelada}});
    // Runs on the same connection before the confirmation, so the document row and the sale are
    // cancelled together or not at all. It takes its own clock reading, so the sale's time can be
    // slightly later than the document's.
    MarcaVendaCancelada(banco, numeroVenda, admin);
    transacao.Confirma();
}
