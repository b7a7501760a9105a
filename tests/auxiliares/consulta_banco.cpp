// Runs one query on an embedded database file and writes its rows on stdout as
// a JSON array of arrays (dates and times as ISO text, NULL as null).
//
//   consulta_banco ARQUIVO SQL
//
// The end-to-end tests read the till's database through it: an embedded engine
// in the test process itself would keep the file from a till started after the
// read, closed connection or not.
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: consulta_banco ARQUIVO SQL\n");
        return 2;
    }
    QJsonArray linhas;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        db.setUserName(QStringLiteral("SYSDBA"));
        db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            return 1;
        }
        QSqlQuery q(db);
        if (!q.exec(QString::fromUtf8(argv[2]))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 1;
        }
        while (q.next()) {
            QJsonArray linha;
            for (int i = 0; i < q.record().count(); ++i) {
                // A NULL comes typed (a null int), which fromVariant makes 0.
                const QVariant valor = q.value(i);
                linha.append(valor.isNull() ? QJsonValue() : QJsonValue::fromVariant(valor));
            }
            linhas.append(linha);
        }
        q.finish();
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    const QByteArray json = QJsonDocument(linhas).toJson(QJsonDocument::Compact);
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    return 0;
}
