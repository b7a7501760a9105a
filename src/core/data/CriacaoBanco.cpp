/*
 * Builds a Firebird database in stages: a direct client library call creates the empty file, then
 * a temporary Qt connection runs the schema and, on request, the demo data. The scripts come out
 * of the built-in resources as one text; SepararScript cuts it into statements and commit marks,
 * and ExecutarScript groups those into transactions. CriarBancoDados joins the stages and deletes
 * the file when one fails after its creation. Errors travel as exceptions, so the steps undo their
 * own part and rethrow.
 */
#include "core/data/CriacaoBanco.h"

#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/PastaPrograma.h"
#include "core/data/StatusFirebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <ibase.h>

// The scripts live in the library's resources, which a static library must
// register itself.
static void RegistraScripts()
{
    // The static makes the registration run once. Q_INIT_RESOURCE cannot be used inside a
    // namespace, which is why this function stands above the anonymous one.
    static const bool feito = [] {
        Q_INIT_RESOURCE(banco);
        return true;
    }();
    (void)feito;
}

namespace {


// Collapses white space so that "SET   TERM" and "SET\nTERM" look alike.
QString Simplificado(const QString &texto)
{
    return texto.simplified().toUpper();
}

// Matches by prefix on text from Simplificado. "SET STATS" does not catch "SET STATISTICS", which
// is a statement for the server.
bool ComandoDoIsql(const QString &simples)
{
    static const char *const comandos[] = {"SET TERM ", "SET AUTODDL", "SET NAMES",
                                           "SET SQL DIALECT", "SET ECHO", "SET BAIL",
                                           "SET LIST", "SET STATS", "SET HEADING"};
    for (const char *c : comandos)
        if (simples.startsWith(QLatin1StringView(c)))
            return true;
    return false;
}

// Needs upper case and single spaces, as Simplificado gives. SET GENERATOR and SET STATISTICS
// count as definitions, so ExecutarScript runs them outside its data transaction.
bool Definicao(const QString &simples)
{
    static const char *const inicios[] = {"CREATE ", "ALTER ", "DROP ", "RECREATE ",
                                          "DECLARE ", "COMMENT ", "GRANT ", "REVOKE ",
                                          "SET GENERATOR ", "SET STATISTICS ",
                                          "CREATE OR ALTER "};
    for (const char *c : inicios)
        if (simples.startsWith(QLatin1StringView(c)))
            return true;
    return false;
}

QString LeRecurso(const QString &nome)
{
    RegistraScripts();
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Script não encontrado: %1").arg(nome));
    return QString::fromUtf8(arquivo.readAll());
}

} // namespace

// One pass over the text, gathering the current statement in `atual`. The order of the tests
// matters: comments, then quotes, then the terminator. So a ';' in a comment or a literal ends
// nothing, and an apostrophe in a comment opens no literal.
QList<TComandoScript> SepararScript(const QString &script)
{
    QList<TComandoScript> comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = script.size();
    qsizetype i = 0;

    auto fechar = [&]() {
        const QString texto = atual.trimmed();
        atual.clear();
        if (texto.isEmpty())
            return;
        const QString simples = Simplificado(texto);
        // "SET TERM ^ ;" arrives here as "SET TERM ^", cut by the old terminator, and its third
        // word becomes the new one. Later "SET TERM ; ^" restores ';' the same way.
        if (simples.startsWith(QLatin1StringView("SET TERM "))) {
            const QStringList partes = texto.simplified().split(QLatin1Char(' '));
            if (partes.size() >= 3)
                terminador = partes.at(2);
            return;
        }
        if (ComandoDoIsql(simples))
            return;
        if (simples == QLatin1StringView("COMMIT") || simples == QLatin1StringView("COMMIT WORK")) {
            comandos.append({QString(), true});
            return;
        }
        comandos.append({texto, false});
    };

    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n'))
                ++i;
            atual += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype fim = script.indexOf(QLatin1StringView("*/"), i + 2);
            // An unclosed comment swallows the rest of the script.
            i = fim < 0 ? n : fim + 2;
            // The space keeps the words on both sides of the comment apart.
            atual += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With no closing quote `j` equals `n`; mid() stops at the end of the text and the
            // loop ends.
            atual += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // Compares the whole terminator, so one of several characters, such as "!!", works too.
        if (script.mid(i, terminador.size()) == terminador) {
            i += terminador.size();
            fechar();
            continue;
        }
        atual += c;
        ++i;
    }
    // The last statement may lack a terminator.
    fechar();
    return comandos;
}

// For INSERT, INSERT, CREATE TABLE, INSERT: the first INSERT opens a transaction, CREATE TABLE
// commits it and runs outside any, the last INSERT opens another, and the end of the script
// commits that.
void ExecutarScript(QSqlDatabase banco, const QString &script)
{
    bool emTransacao = false;
    auto confirmar = [&]() {
        // When the commit fails the flag stays true, so the handler below still rolls back.
        if (emTransacao && !banco.commit())
            throw EErroBanco(banco.lastError().text());
        emTransacao = false;
    };
    try {
        for (const TComandoScript &comando : SepararScript(script)) {
            if (comando.Commit) {
                confirmar();
                continue;
            }
            // Forty characters are enough to hold the longest prefix Definicao looks for.
            const bool definicao = Definicao(Simplificado(comando.Texto.left(40)));
            if (definicao)
                confirmar();
            else if (!emTransacao) {
                if (!banco.transaction())
                    throw EErroBanco(banco.lastError().text());
                emTransacao = true;
            }
            QSqlQuery query(banco);
            if (!query.exec(comando.Texto)) {
                throw EErroBanco(QStringLiteral("%1\n[%2]")
                                     .arg(query.lastError().databaseText(),
                                          comando.Texto.left(120).simplified()));
            }
        }
        confirmar();
    } catch (...) {
        if (emTransacao)
            banco.rollback();
        throw;
    }
}

void CriarArquivoBanco(const QString &arquivo, const QString &usuario, const QString &senha,
                       const QString &servidor, int porta, bool escritaForcada)
{
    // Only a local path can be tested here; with a server, `arquivo` names a file on that machine.
    if (servidor.isEmpty() && QFileInfo::exists(arquivo))
        throw EErro(QStringLiteral("O arquivo %1 já existe.").arg(arquivo));

    QString alvo = arquivo;
    // Server "srv", port 3051 and "loja.fdb" give "srv/3051:loja.fdb"; with port 0,
    // "srv:loja.fdb".
    if (!servidor.isEmpty())
        alvo = porta > 0 ? QStringLiteral("%1/%2:%3").arg(servidor).arg(porta).arg(arquivo)
                         : QStringLiteral("%1:%2").arg(servidor, arquivo);
    // CREATE DATABASE takes no bound parameters, so values are quoted here and inner quotes
    // doubled: d'agua becomes 'd''agua'.
    auto literal = [](QString texto) {
        return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QLatin1StringView("''")) +
               QLatin1Char('\'');
    };
    QString sql = QStringLiteral("CREATE DATABASE ") + literal(alvo) + QStringLiteral(" USER ") +
                  literal(usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario);
    if (!senha.isEmpty())
        sql += QStringLiteral(" PASSWORD ") + literal(senha);
    sql += QStringLiteral(" PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8");

    ISC_STATUS_ARRAY status{};
    isc_db_handle banco = 0;
    isc_tr_handle transacao = 0;
    const QByteArray comando = sql.toUtf8();
    // Length 0 means the text ends at its null byte, and 3 is the SQL dialect. Success leaves
    // `banco` attached to the new database, so it has to be detached.
    if (isc_dsql_execute_immediate(status, &banco, &transacao, 0, comando.constData(), 3,
                                   nullptr)) {
        throw EErro(TextoStatusFirebird(status, QStringLiteral("\n")));
    }
    isc_detach_database(status, &banco);
    if (escritaForcada)
        return;

    // Forced writes are a database header flag, set through a new attachment.
    const QByteArray caminho = alvo.toUtf8();
    const QByteArray nomeUsuario = (usuario.isEmpty() ? QStringLiteral("SYSDBA") : usuario).toUtf8();
    const QByteArray chave = senha.toUtf8();
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    // After the version byte, an item is a tag, one length byte and the value. User name and
    // password must therefore fit in 255 UTF-8 bytes.
    dpb.append(char(isc_dpb_user_name)).append(char(nomeUsuario.size())).append(nomeUsuario);
    if (!chave.isEmpty())
        dpb.append(char(isc_dpb_password)).append(char(chave.size())).append(chave);
    // One byte of value, 0: forced writes off.
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(0));
    // Attaching requires a zero handle.
    banco = 0;
    if (isc_attach_database(status, 0, caminho.constData(), &banco, short(dpb.size()),
                            dpb.constData()))
        throw EErro(TextoStatusFirebird(status, QStringLiteral("\n")));
    isc_detach_database(status, &banco);
}

QString ScriptEsquema()
{
    return LeRecurso(QStringLiteral(":/db/schema.sql"));
}

QString ScriptDemo()
{
    return LeRecurso(QStringLiteral(":/db/demo/demo.sql"));
}

namespace {

// Points the demo's printer port and CF-e folders at this machine. The SAT
// library keeps the demo's name, relative to the program folder, where the
// device library of the machine goes (./pdv run links the build's emulator).
void AjustaCaminhosDemo(QSqlDatabase banco)
{
    const QDir pasta(PastaPrograma());
    // Neither UPDATE has a WHERE, so all rows get these paths. It must follow the demo script,
    // since an empty table would leave nothing to update.
    ExecutaSQL(banco, QStringLiteral("UPDATE CONFIG SET PORTA = :porta"),
               {{"porta", pasta.filePath(QStringLiteral("impressora.prn"))}});
    ExecutaSQL(banco,
               QStringLiteral("UPDATE SAT SET PASTA_VENDA = :venda, "
                              "PASTA_CANCELADA = :cancelada, PASTA_ENVIO = :envio"),
               {{"venda", pasta.filePath(QStringLiteral("CFe/Vendas"))},
                {"cancelada", pasta.filePath(QStringLiteral("CFe/Canceladas"))},
                {"envio", pasta.filePath(QStringLiteral("CFe/Envio"))}});
}

} // namespace

void CarregarScripts(const QString &arquivo, bool demo,
                     const std::function<void(QSqlDatabase)> &depois)
{
    // A unique name keeps this connection from replacing one already registered.
    const QString nome = QStringLiteral("scripts-") + QUuid::createUuid().toString(QUuid::Id128);
    try {
        {
            QSqlDatabase banco = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
            banco.setDatabaseName(arquivo);
            banco.setUserName(QStringLiteral("SYSDBA"));
            banco.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
            if (!banco.open())
                throw EErroBanco(banco.lastError().text());
            ExecutarScript(banco, ScriptEsquema());
            if (demo)
                ExecutarScript(banco, ScriptDemo());
            if (depois)
                depois(banco);
            banco.close();
        }
        QSqlDatabase::removeDatabase(nome);
    } catch (...) {
        // Unwinding has already destroyed `banco`, so the name can be removed here as well.
        QSqlDatabase::removeDatabase(nome);
        throw;
    }
}

void CriarBancoDados(const QString &arquivo, bool demo)
{
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    // Stays outside the try: when it refuses because the file already exists, the handler below
    // must not delete that file.
    CriarArquivoBanco(caminho, QStringLiteral("SYSDBA"), QString());
    try {
        CarregarScripts(caminho, demo, demo ? AjustaCaminhosDemo : nullptr);
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
}
