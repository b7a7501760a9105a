/*
 * Runs one query on a pool thread and queues the answer for the main thread. The caller's thread
 * only picks the connection names. The worker then clones, opens, queries, closes and removes its
 * connection before posting `pronto`.
 */
#include "core/data/ConsultaSegundoPlano.h"

#include "core/data/Consulta.h"
#include "core/data/TdmConexao.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThreadPool>
#include <atomic>

void ConsultaValorEmSegundoPlano(QObject *contexto, const QString &sql,
                                 std::function<void(const QVariant &, const QString &)> pronto)
{
    static std::atomic<int> sequencia{0};
    const QString origem = dmConexao().Conexao().connectionName();
    // The counter keeps names unique; reusing one would replace a connection another worker may
    // still hold.
    const QString nome = QStringLiteral("segundo-plano-%1").arg(++sequencia);
    QPointer<QObject> alvo(contexto);
    QThreadPool::globalInstance()->start([origem, nome, sql, alvo, pronto] {
        QVariant valor;
        QString erro;
        {
            // Only the name crosses threads, since a QSqlDatabase belongs to the thread that
            // created it.
            QSqlDatabase banco = QSqlDatabase::cloneDatabase(origem, nome);
            if (!banco.open()) {
                erro = TextoErroSql(banco.lastError());
            } else {
                try {
                    valor = ConsultaValor(banco, sql);
                } catch (const std::exception &e) {
                    erro = TextoErro(e);
                }
                banco.close();
            }
        }
        // `banco` must be destroyed before this, hence the inner block.
        QSqlDatabase::removeDatabase(nome);
        // The answer goes to the main thread, where the context is checked.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [alvo, pronto, valor, erro] {
                    if (alvo)
                        pronto(valor, erro);
                },
                Qt::QueuedConnection);
    });
}
