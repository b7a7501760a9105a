/*
 * Writes a finished sale to the database, reads its instalments back and clears the payment
 * amounts of a sale in memory. GravaVenda drives the writing on the caller's connection: header,
 * active lines, payments, instalments, then the closing of the pre-sale it came from. The helpers
 * share one prepared-insert wrapper and raise on the first failure, which stops the later steps.
 * GravaVenda itself neither starts nor commits a transaction, so undoing the rows already written
 * is up to the caller.
 */
#include "core/sale/GravacaoVenda.h"

#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/Relogio.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/UVenda.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// One prepared statement per table, run once per row.
class TInsercao
{
public:
    // Preparing here makes a faulty statement fail before a row is bound. The QSqlDatabase is a
    // handle to the same connection, so the inserts join whatever transaction is open on it.
    TInsercao(QSqlDatabase banco, const QString &sql) : m_query(banco)
    {
        if (!m_query.prepare(sql))
            throw EErroBanco(TextoErroSql(m_query.lastError()));
    }
    // Returns the object itself so that a row reads as one chain ending in Executa. The query is
    // reused between rows, so a new row must bind every placeholder again or it could carry a
    // value over from the row before.
    TInsercao &operator()(const char *nome, const QVariant &valor)
    {
        // Callers give the name without its colon: "total" binds :total.
        m_query.bindValue(QLatin1Char(':') + QLatin1String(nome), valor);
        return *this;
    }
    void Executa()
    {
        if (!m_query.exec())
            throw EErroBanco(TextoErroSql(m_query.lastError()));
    }

private:
    QSqlQuery m_query;
};

// Qt binds a null QString as SQL NULL, so just that case is replaced; other text passes through
// unchanged.
QVariant Texto(const QString &s)
{
    // Empty text is stored as empty text, not NULL, as the other writers do.
    return s.isNull() ? QString(QLatin1String("")) : s;
}

void GravaCabecalho(QSqlDatabase banco, const TTVenda &v, int numeroCaixa)
{
    TInsercao ins(banco,
                  QStringLiteral(
                      "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, CPF_CLIENTE, DATA_VENDA, VAL_TOTAL, "
                      "COD_FUNC, DESCONTO, SUB_TOTAL, N_DEVOLUCAO, VALOR_TROCA, ACRESCIMO, "
                      "NUMERO_CAIXA, HORA_VENDA, N_PRE_VENDA, CODIGO_CREDENCIADORA_CREDITO, "
                      "CODIGO_CREDENCIADORA_DEBITO, COD_ADMIN, OUTROS, DINHEIRO, COD_VENDEDOR) "
                      "VALUES (:id, :n_venda, :cod_cli, :cpf, :data, :total, :cod_func, :desconto, "
                      ":sub_total, :n_devolucao, :valor_troca, :acrescimo, :numero_caixa, :hora, "
                      ":n_pre_venda, :cred_credito, :cred_debito, :cod_admin, :outros, :dinheiro, "
                      ":cod_vendedor)"));
    // Some columns take fields of another name: OUTROS gets FTroco, DINHEIRO gets FValPago and
    // VALOR_TROCA gets FCreditoLoja. With FValPago 50 and FTroco 8, the row holds DINHEIRO 50 and
    // OUTROS 8.
    ins("id", v.FIdVenda)("n_venda", v.FNumeroVenda)("cod_cli", Texto(v.FCodigoCliente))(
        "cpf", Texto(v.FCpfCnpjCliente))("data", v.FDataVenda)("total", v.FTotal)(
        "cod_func", Texto(v.FCodigoFuncionario))("desconto", v.FDesconto)("sub_total", v.FSubTotal)(
        "n_devolucao", Texto(v.FCodigoDevolucao))("valor_troca", v.FCreditoLoja)(
        "acrescimo", v.FAcrescimo)("numero_caixa", numeroCaixa)("hora", v.FHoraVenda)(
        "n_pre_venda", Texto(v.FNumeroPreVenda))("cred_credito", Texto(v.FCredenciadoraCredito))(
        "cred_debito", Texto(v.FCredenciadoraDebito))("cod_admin", Texto(v.FCodigoAdmin))(
        "outros", v.FTroco)("dinheiro", v.FValPago)("cod_vendedor", Texto(v.FCodigoVendedor))
        .Executa();
}

void GravaItens(QSqlDatabase banco, const TTVenda &v, const std::function<void(int)> &aposLinha)
{
    TInsercao ins(banco,
                  QStringLiteral("INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, COD_PROD, UND, "
                                 "DESC_PROD, QTDE, VAL_PROD, TOTAL_PROD, DESCONTO, ACRESCIMO, "
                                 "VALOR_ORIGINAL, STATUS, DATA_CADASTRO, VALOR_CUSTO) VALUES "
                                 "(:id_item, :n_venda, :ean13, :cod_prod, :und, :desc_prod, :qtde, "
                                 ":val_prod, :total_prod, :desconto, :acrescimo, :valor_original, "
                                 ":status, :data_cadastro, :valor_custo)"));
    // Read once, so the lines of one sale share a date even if midnight passes during the loop.
    const QDate hoje = Hoje();
    // Every line goes under the sale's own number, whatever the line kept.
    for (const auto &item : v.Itens()) {
        // Lines in another status get neither a row nor a call to aposLinha. The stored row gets
        // status "F", while the line in memory keeps "A".
        if (item->FStatusProduto != QLatin1String("A"))
            continue;
        ins("id_item", item->FIdItem)("n_venda", v.FNumeroVenda)("ean13", item->FEan13)(
            "cod_prod", item->FCodigoProduto)("und", item->FUnidade)(
            "desc_prod", item->FDescricaoProduto)("qtde", item->FQtde)(
            "val_prod", item->FValorProduto)("total_prod", item->FValorTotalProduto)(
            "desconto", item->FDesconto)("acrescimo", item->FAcrescimo)(
            "valor_original", item->FValorOriginal)("status", QStringLiteral("F"))(
            "data_cadastro", hoje)("valor_custo", item->FValorCusto)
            .Executa();
        // Runs after the insert of that line has succeeded. The test is needed because calling an
        // empty std::function throws, and an exception from the callback stops the remaining
        // lines.
        if (aposLinha)
            aposLinha(item->FIdItem);
    }
}

void GravaPagamentos(QSqlDatabase banco, const std::vector<TPagamentoVenda> &pagamentos)
{
    // The prepare is inside the try as well, so its failure gets the same message as a failed row.
    // With no payments the statement is prepared but not run.
    try {
        TInsercao ins(banco, QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, "
                                            "FORMA_PAGAMENTO, NUMERO_CAIXA) VALUES (:n_venda, "
                                            ":valor_pago, :forma, :numero_caixa)"));
        for (const TPagamentoVenda &p : pagamentos)
            ins("n_venda", p.N_VENDA)("valor_pago", p.VALOR_PAGO)("forma", p.FORMA_PAGAMENTO)(
                "numero_caixa", p.NUMERO_CAIXA)
                .Executa();
    } catch (const EErroBanco &e) {
        // Payment and instalment failures leave as EErro with a heading and the database text on
        // the next line, while those of the header and the items stay EErroBanco.
        throw EErro(QStringLiteral("Falha ao Gravar Formas de Pagamento") + QStringLiteral("\r\n") +
                    TextoErro(e));
    }
}

void GravaParcelas(QSqlDatabase banco, const std::vector<TLinhaParcela> &parcelas)
{
    try {
        TInsercao ins(banco,
                      QStringLiteral("INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, "
                                     "TOTAL_PARCELA, VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, "
                                     "EAN13) VALUES (:n_venda, :n_parcela, :id_parcela, "
                                     ":total_parcela, :valor_parcela, :vencimento, :cod_cliente, "
                                     ":ean13)"));
        for (const TLinhaParcela &p : parcelas)
            ins("n_venda", p.N_VENDA)("n_parcela", p.N_PARCELA)("id_parcela", p.ID_PARCELA)(
                "total_parcela", p.TOTAL_PARCELA)("valor_parcela", p.VALOR_PARCELA)(
                "vencimento", p.DATA_VENCIMENTO)("cod_cliente", p.COD_CLIENTE)("ean13", p.EAN13)
                .Executa();
    } catch (const EErroBanco &e) {
        throw EErro(QStringLiteral("Falha ao Gravar Parcelamento") + QStringLiteral("\r\n") +
                    TextoErro(e));
    }
}

} // namespace

// Selecting the constant 1 means a matching row can't yield NULL, so the validity of the value
// alone tells whether the number is taken.
bool VendaJaGravada(QSqlDatabase banco, const QString &numero)
{
    return ConsultaValor(banco, QStringLiteral("SELECT 1 FROM VENDA WHERE N_VENDA = :N_VENDA"),
                         {{"N_VENDA", numero}})
        .isValid();
}

bool GravaVenda(QSqlDatabase banco, const TTVenda &venda,
                const std::vector<TPagamentoVenda> &pagamentos,
                const std::vector<TLinhaParcela> &parcelas, int numeroCaixa,
                const std::function<void(int)> &aposLinha)
{
    GravaCabecalho(banco, venda, numeroCaixa);
    GravaItens(banco, venda, aposLinha);
    GravaPagamentos(banco, pagamentos);
    const bool gravouParcelas = !parcelas.empty();
    // An empty list skips even the prepare of the instalment insert.
    if (gravouParcelas)
        GravaParcelas(banco, parcelas);
    // Comes after the inserts, so a sale that fails to write leaves its pre-sale open. Header and
    // items are both closed by the pre-sale number; an empty number means the sale had none.
    if (!venda.FNumeroPreVenda.isEmpty()) {
        ExecutaSQL(banco,
                   QStringLiteral("UPDATE PRE_VENDA SET STATUS = 'F' WHERE N_PRE_VENDA = :N_PRE_VENDA"),
                   {{"N_PRE_VENDA", venda.FNumeroPreVenda}});
        ExecutaSQL(banco,
                   QStringLiteral(
                       "UPDATE ITEM_PRE_VENDA SET STATUS = 'F' WHERE N_PRE_VENDA = :N_PRE_VENDA"),
                   {{"N_PRE_VENDA", venda.FNumeroPreVenda}});
    }
    // Tells the caller whether instalment rows were written, not whether the sale was: failure is
    // reported by exception.
    return gravouParcelas;
}

// Gives the rows in the same type GravaVenda takes, in ascending ID order. A sale without
// instalments gives an empty vector, not an error.
std::vector<TLinhaParcela> ParcelasDaVenda(const QString &numeroVenda)
{
    std::vector<TLinhaParcela> parcelas;
    TConsulta c(QStringLiteral("SELECT * FROM PARCELA ") +
                QStringLiteral("WHERE N_VENDA = :VENDA ORDER BY ID"));
    c.Param(QStringLiteral("VENDA"), numeroVenda).Executa();
    while (c.Proximo()) {
        TLinhaParcela p;
        p.N_VENDA = c.Campo(QStringLiteral("N_VENDA")).toString();
        p.N_PARCELA = c.Campo(QStringLiteral("N_PARCELA")).toString();
        p.VALOR_PARCELA = c.Campo(QStringLiteral("VALOR_PARCELA")).toDouble();
        p.ID_PARCELA = c.Campo(QStringLiteral("ID_PARCELA")).toInt();
        p.TOTAL_PARCELA = c.Campo(QStringLiteral("TOTAL_PARCELA")).toInt();
        p.DATA_VENCIMENTO = c.Campo(QStringLiteral("DATA_VENCIMENTO")).toDate();
        p.COD_CLIENTE = c.Campo(QStringLiteral("COD_CLIENTE")).toString();
        p.EAN13 = c.Campo(QStringLiteral("EAN13")).toString();
        parcelas.push_back(p);
    }
    return parcelas;
}

// Works on memory alone and deletes no stored row. Items, total, discount and surcharge stay as
// they are, so the sale can be paid again from the start.
void DesfazPagamentoVenda(TTVenda &venda)
{
    venda.FDinheiro = 0;
    venda.FCheque = 0;
    venda.FCartaoCredito = 0;
    venda.FCartaoDebito = 0;
    venda.FCreditoLoja = 0;
    venda.FValeAlimentacao = 0;
    venda.FValeRefeicao = 0;
    venda.FValePresente = 0;
    venda.FValeCombustivel = 0;
    venda.FOutros = 0;
    // These two are reset with the separate amounts because GravaCabecalho stores them; old values
    // would otherwise remain beside zeroed payment forms.
    venda.FValPago = 0;
    venda.FTroco = 0;
    venda.FStatusVenda = svAberta;
}
