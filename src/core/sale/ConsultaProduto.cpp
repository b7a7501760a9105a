#include "core/sale/ConsultaProduto.h"

#include "devices/base/Erro.h"
#include "core/data/StatusFirebird.h"
#include "core/data/TdmConexao.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <cstring>
#include <ibase.h>
#include <vector>

// Three positional parameters: the code against EAN13, the code against
// COD_PROD, the code zero-filled to 13 digits against EAN13. Written as an OR of
// plain comparisons so the optimiser joins three index scans of PRODUTO.
const char *const kSqlProdutoPDV =
    "SELECT P.EAN13, P.COD_PROD, P.DESC_PROD, P.UND_VENDA, E.VAL_VENDA, P.DESC_CUPOM, "
    "E.VAL_CUSTO FROM ESTOQUE E INNER JOIN PRODUTO P ON E.EAN13 = P.EAN13 INNER JOIN GRUPO G "
    "ON P.COD_GRUPO = G.COD_GRUPO WHERE (P.EAN13 = ? OR P.COD_PROD = ? OR P.EAN13 = ?) "
    "AND P.ATIVO = 1";

namespace {

// The lookup runs for every item scanned, so the statement is prepared once per
// connection and kept. It is run straight on the client library rather than
// through a kept QSqlQuery: the Qt driver holds the snapshot transaction a select
// started until the query is prepared again, so a kept query would go on seeing
// the prices of its first run and would hold the database's oldest transaction
// back all day. Here each lookup runs in its own short read-committed, read-only
// transaction.

constexpr int kColunas = 7;
constexpr int kParametros = 3;
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;

bool Falhou(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// A handle that no longer belongs to a live attachment: the connection was
// closed and opened again since the statement was prepared.
bool HandleVencido(const ISC_STATUS *status)
{
    return status[1] == isc_bad_stmt_handle || status[1] == isc_bad_db_handle ||
           status[1] == isc_bad_req_handle;
}

class EFirebird : public EErroBanco
{
public:
    explicit EFirebird(const ISC_STATUS *status)
        : EErroBanco(TextoStatusFirebird(status, QStringLiteral(" - "))), Vencido(HandleVencido(status))
    {
    }
    bool Vencido;
};

void Verifica(const ISC_STATUS *status)
{
    if (Falhou(status))
        throw EFirebird(status);
}

class TProdutoPreparado
{
public:
    std::optional<TProdutoPDV> Busca(const QString &codigo);
    QString Plano();

private:
    void Prepara(isc_db_handle banco);
    void Descarta();
    std::optional<TProdutoPDV> Executa(isc_db_handle banco, const QString &codigo);

    isc_db_handle m_banco = 0;
    isc_stmt_handle m_stmt = 0;
    std::vector<char> m_saidaBloco;
    std::vector<char> m_entradaBloco;
    XSQLDA *m_saida = nullptr;
    XSQLDA *m_entrada = nullptr;
    std::vector<std::vector<char>> m_dados;
    short m_nulos[kColunas] = {};
    // How many characters each parameter takes (a longer value can match nothing).
    int m_capacidade[kParametros] = {};
};

// A descriptor area for `n` variables in `bloco` (operator new aligns it for the
// pointers it holds).
XSQLDA *NovaArea(std::vector<char> &bloco, int n)
{
    bloco.assign(XSQLDA_LENGTH(n), 0);
    auto *da = reinterpret_cast<XSQLDA *>(bloco.data());
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    da->sqld = 0;
    return da;
}

isc_db_handle HandleConexao(QSqlDatabase banco)
{
    const QVariant handle = banco.driver() ? banco.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_db_handle>())
        throw EErroBanco(QStringLiteral("A conexão principal não é uma conexão Firebird."));
    return *static_cast<const isc_db_handle *>(handle.constData());
}

void LiberaComando(isc_stmt_handle &stmt)
{
    if (!stmt)
        return;
    ISC_STATUS_ARRAY status;
    // On a closed attachment the handle is gone already; nothing to report.
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    stmt = 0;
}

char kTpbLeitura[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                      isc_tpb_nowait};

// A short read-committed, read-only transaction, rolled back unless committed.
class TTransacaoLeitura
{
public:
    explicit TTransacaoLeitura(isc_db_handle &banco)
    {
        ISC_STATUS_ARRAY status;
        isc_start_transaction(status, &m_tr, 1, &banco, short(sizeof kTpbLeitura), kTpbLeitura);
        Verifica(status);
    }
    ~TTransacaoLeitura()
    {
        if (m_tr) {
            ISC_STATUS_ARRAY status;
            isc_rollback_transaction(status, &m_tr);
        }
    }
    void Confirma()
    {
        ISC_STATUS_ARRAY status;
        isc_commit_transaction(status, &m_tr);
        Verifica(status);
        m_tr = 0;
    }
    isc_tr_handle *Handle() { return &m_tr; }

private:
    isc_tr_handle m_tr = 0;
};

void TProdutoPreparado::Descarta()
{
    LiberaComando(m_stmt);
    m_banco = 0;
}

void TProdutoPreparado::Prepara(isc_db_handle banco)
{
    Descarta();
    ISC_STATUS_ARRAY status;
    TTransacaoLeitura transacao(banco);
    isc_dsql_allocate_statement(status, &banco, &m_stmt);
    Verifica(status);

    m_saida = NovaArea(m_saidaBloco, kColunas);
    isc_dsql_prepare(status, transacao.Handle(), &m_stmt, 0, kSqlProdutoPDV, SQL_DIALECT_V6,
                     m_saida);
    if (Falhou(status)) {
        const EFirebird erro(status);
        LiberaComando(m_stmt);
        throw erro;
    }
    m_entrada = NovaArea(m_entradaBloco, kParametros);
    isc_dsql_describe_bind(status, &m_stmt, SQL_DIALECT_V6, m_entrada);
    Verifica(status);
    transacao.Confirma();
    if (m_saida->sqld != kColunas || m_entrada->sqld != kParametros)
        throw EErroBanco(QStringLiteral("Consulta de produto com colunas inesperadas."));

    // Text columns come as VARCHAR, numbers as DOUBLE PRECISION.
    m_dados.assign(kColunas, {});
    for (int i = 0; i < kColunas; ++i) {
        XSQLVAR &v = m_saida->sqlvar[i];
        const int tipo = v.sqltype & ~1;
        if (tipo == SQL_VARYING || tipo == SQL_TEXT) {
            m_dados[i].resize(std::size_t(v.sqllen) + sizeof(short));
            v.sqltype = SQL_VARYING | 1;
        } else {
            m_dados[i].resize(sizeof(double));
            v.sqltype = SQL_DOUBLE | 1;
            v.sqlscale = 0;
            v.sqllen = sizeof(double);
        }
        v.sqldata = m_dados[i].data();
        v.sqlind = &m_nulos[i];
    }
    for (int i = 0; i < kParametros; ++i) {
        const XSQLVAR &v = m_entrada->sqlvar[i];
        const int charset = v.sqlsubtype & 0xFF;
        const int bytesPorCaractere =
            charset == kCharsetUtf8 ? 4 : charset == kCharsetUnicodeFss ? 3 : 1;
        m_capacidade[i] = v.sqllen / bytesPorCaractere;
    }
    m_banco = banco;
}

std::optional<TProdutoPDV> TProdutoPreparado::Executa(isc_db_handle banco, const QString &codigo)
{
    // The zero-filled code finds barcodes stored with their leading zeros ("7"
    // -> "0000000000007"); a longer code is used as it is.
    const QByteArray valores[kParametros] = {
        codigo.toUtf8(), codigo.toUtf8(),
        (codigo.size() < 13 ? codigo.rightJustified(13, QLatin1Char('0')) : codigo).toUtf8()};
    short nulos[kParametros];
    for (int i = 0; i < kParametros; ++i) {
        XSQLVAR &v = m_entrada->sqlvar[i];
        // A value longer than its column equals nothing in it (and the engine
        // would refuse it): it goes as NULL.
        nulos[i] = valores[i].size() > m_capacidade[i] ? -1 : 0;
        v.sqltype = SQL_TEXT | 1;
        v.sqlsubtype = kCharsetUtf8;
        v.sqllen = short(nulos[i] ? 0 : valores[i].size());
        v.sqldata = const_cast<char *>(valores[i].constData());
        v.sqlind = &nulos[i];
    }

    ISC_STATUS_ARRAY status;
    TTransacaoLeitura transacao(banco);
    isc_dsql_execute(status, transacao.Handle(), &m_stmt, SQL_DIALECT_V6, m_entrada);
    Verifica(status);
    const ISC_STATUS busca = isc_dsql_fetch(status, &m_stmt, SQL_DIALECT_V6, m_saida);
    const bool achou = busca == 0;
    if (busca != 0 && busca != 100) {
        const EFirebird erro(status);
        ISC_STATUS_ARRAY fechamento;
        isc_dsql_free_statement(fechamento, &m_stmt, DSQL_close);
        throw erro;
    }
    std::optional<TProdutoPDV> produto;
    if (achou) {
        auto texto = [&](int i) {
            if (m_nulos[i])
                return QString();
            const char *p = m_dados[i].data();
            short tamanho;
            std::memcpy(&tamanho, p, sizeof tamanho);
            return QString::fromUtf8(p + sizeof(short), tamanho);
        };
        auto numero = [&](int i) {
            double valor = 0;
            if (!m_nulos[i])
                std::memcpy(&valor, m_dados[i].data(), sizeof valor);
            return valor;
        };
        produto = TProdutoPDV{texto(0), texto(1), texto(2), texto(3), numero(4), texto(5), numero(6)};
    }
    isc_dsql_free_statement(status, &m_stmt, DSQL_close);
    Verifica(status);
    transacao.Confirma();
    return produto;
}

std::optional<TProdutoPDV> TProdutoPreparado::Busca(const QString &codigo)
{
    const isc_db_handle banco = HandleConexao(dmConexao().Conexao());
    if (banco != m_banco || !m_stmt)
        Prepara(banco);
    try {
        return Executa(banco, codigo);
    } catch (const EFirebird &erro) {
        // The connection was opened again under the same handle number: the
        // kept statement went with the old attachment.
        if (!erro.Vencido)
            throw;
    }
    Prepara(banco);
    return Executa(banco, codigo);
}

QString TProdutoPreparado::Plano()
{
    const isc_db_handle banco = HandleConexao(dmConexao().Conexao());
    if (banco != m_banco || !m_stmt)
        Prepara(banco);
    char item = isc_info_sql_get_plan;
    std::vector<char> resposta(4096);
    ISC_STATUS_ARRAY status;
    isc_dsql_sql_info(status, &m_stmt, 1, &item, short(resposta.size()), resposta.data());
    Verifica(status);
    if (resposta[0] != isc_info_sql_get_plan)
        return {};
    const int tamanho = int(isc_vax_integer(resposta.data() + 1, 2));
    return QString::fromUtf8(resposta.data() + 3, tamanho).trimmed();
}

TProdutoPreparado &Consulta()
{
    // Not destroyed at exit: its statement goes with the attachment.
    static TProdutoPreparado *const consulta = new TProdutoPreparado;
    return *consulta;
}

} // namespace

std::optional<TProdutoPDV> BuscaProdutoPDV(const QString &codigo)
{
    return Consulta().Busca(codigo);
}

QString PlanoProdutoPDV()
{
    return Consulta().Plano();
}
