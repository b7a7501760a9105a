/*
 * Fills a database with a year of sales and cash movements, and can also ask Firebird how it would
 * run a query. BancoMovimento gets the kept file or has GerarMovimento make it: operators first,
 * then GeraVendas, then GeraCaixa. Both take their draws from one generator with a fixed seed, so
 * adding, removing or reordering a draw changes the rows that follow. PlanoConsulta stands apart:
 * it works on an open connection through the Firebird client library and does not run the query.
 */
#include "GeradorMovimento.h"

#include "GeradorCatalogo.h"
#include "InsercaoGerador.h"

#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/data/StatusFirebird.h"
#include "devices/base/Erro.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVector>
#include <cstdio>
#include <ibase.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Code and name, following on from operators 001 and 002. Elsewhere the code is rebuilt as "00"
// plus the index in OperadoresGerados plus one, so the rows must stay in code order; the draws of
// an operator also assume five in all.
const char *const kNovosOperadores[][2] = {
    {"003", "ANTÔNIO FERREIRA LIMA"},
    {"004", "FRANCISCA SOUZA SANTOS"},
    {"005", "PEDRO HENRIQUE ALVES"},
};

// The inserts of the sales, prepared inside the transaction they run in (a
// statement of the driver keeps the transaction it was prepared in).
struct TComandosVenda
{
    // The placeholders are positional: the value lists in GeraVendas must follow the column order
    // given here. Columns that do not vary, such as the till number and the customer, are written
    // into the SQL.
    explicit TComandosVenda(QSqlDatabase banco)
        : venda(banco,
                QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, HORA_VENDA, "
                               "VAL_TOTAL, SUB_TOTAL, DESCONTO, ACRESCIMO, COD_FUNC, NUMERO_CAIXA, "
                               "STATUS) VALUES (?, ?, '001', ?, ?, ?, ?, 0, 0, ?, 1, ?)")),
          item(banco, QStringLiteral(
                          "INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, "
                          "UND, QTDE, VAL_PROD, TOTAL_PROD, DESCONTO, ACRESCIMO, STATUS, "
                          "DATA_CADASTRO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'F', ?)")),
          pagamento(banco, QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, "
                                          "FORMA_PAGAMENTO, NUMERO_CAIXA, STATUS) "
                                          "VALUES (?, ?, ?, 1, ?)")),
          sat(banco, QStringLiteral("INSERT INTO NFC_E (NUMERO_NFC_E, DATA, HORA, STATUS, "
                                    "N_VENDA, TIPO, NUMERO_CAIXA) VALUES (?, ?, ?, ?, ?, 'V', 1)")),
          log(banco, QStringLiteral("INSERT INTO LOG (ID_USUARIO, USUARIO, ACAO, ID_REGISTRO, "
                                    "DATA, HORA) VALUES (?, ?, 'VENDA - FINALIZADA', ?, ?, ?)"))
    {}
    TInsere venda, item, pagamento, sat, log;
};

// Needs at least one product in the shop, because the product draw covers 0 to size - 1. Dates
// rise with `k`, so the sales are inserted in the order of their days.
void GeraVendas(QSqlDatabase banco, const TParametrosMovimento &p, std::mt19937 &sorteio)
{
    const QVector<TProdutoLoja> produtos = ProdutosDaLoja(banco);
    const QStringList nomes = OperadoresGerados();
    const QDate inicio(p.Ano, 1, 1);
    const QDate aumento(p.Ano, 7, 1);
    const int dias = inicio.daysInYear();
    const QString ano2 = QString::number(p.Ano % 100).rightJustified(2, QLatin1Char('0'));
    // Cash most often, then cards; the codes are the SAT's.
    const char *const formas[] = {"01", "01", "01", "01", "03", "03", "04", "04", "02", "05", "10"};

    std::uniform_int_distribution<int> qualProduto(0, int(produtos.size()) - 1);
    std::uniform_int_distribution<int> qualOperador(0, 4);
    std::uniform_int_distribution<int> qualForma(0, int(std::size(formas)) - 1);
    std::uniform_int_distribution<int> cem(0, 99);
    std::uniform_int_distribution<int> quantidade(1, 4);

    IniciaTransacao(banco);
    auto comandos = std::make_unique<TComandosVenda>(banco);
    QDate diaAnterior;
    int noDia = 0;
    for (int k = 0; k < p.Vendas; ++k) {
        const int id = k + 1;
        // Spreads the sales evenly over the year. With 100000 sales in 365 days, k = 0 to 273 fall
        // on 1 January and k = 274 on the 2nd. The 64-bit product keeps larger counts from
        // overflowing.
        const QDate data = inicio.addDays(qint64(k) * dias / p.Vendas);
        // Position of the sale within its day, from which the time is made at 157 seconds a step:
        // the 274th sale of a day is at 19:54:21. The first sale meets a null date and so starts
        // at zero.
        noDia = data == diaAnterior ? noDia + 1 : 0;
        diaAnterior = data;
        // Spread over the shop's twelve hours.
        const QTime hora = QTime(8, 0).addSecs((noDia * 157) % (12 * 3600));
        // "1", the id padded to at least four digits, and the two-digit year: sale 1 of 2026 is
        // "1000126" and sale 12345 is "11234526".
        const QString numero =
            QStringLiteral("1") + QString::number(id).rightJustified(4, QLatin1Char('0')) + ano2;
        const int operador = qualOperador(sorteio);
        const bool cancelada = cem(sorteio) < 3;

        // 2 or 3 lines.
        double total = 0;
        // Even `k` gives two lines, odd `k` three.
        const int linhas = 2 + k % 2;
        for (int l = 1; l <= linhas; ++l) {
            const TProdutoLoja &prod = produtos.at(qualProduto(sorteio));
            // The rise depends on the day of the sale; the product list keeps the original price.
            // A product at 10.00 is sold at 10.50 from 1 July on.
            const double preco = Centavos(data < aumento ? prod.Preco : prod.Preco * 1.05);
            const double qtde = quantidade(sorteio);
            // About one line in twenty gets 5 % off. The discount is brought to cents before it is
            // subtracted, so the stored price, quantity, discount and line total agree.
            const double desconto = cem(sorteio) < 5 ? Centavos(preco * qtde * 0.05) : 0;
            const double linha = Centavos(preco * qtde - desconto);
            total += linha;
            comandos->item({l, numero, prod.Ean, prod.Codigo, prod.Descricao, prod.Unidade, qtde,
                            preco, linha, desconto, data});
        }
        total = Centavos(total);
        // Written after its items, because the total is known only once the lines have been drawn.
        comandos->venda({id, numero, data, hora, total, total,
                         QStringLiteral("00%1").arg(operador + 1), cancelada ? "C" : "F"});

        // 1 to 4 payment lines sharing the total; the last takes what is left.
        const int partes = 1 + k % 4;
        // Taking what is left makes the parts add up to the total: 10.00 in three parts is 3.33,
        // 3.33 and 3.34. Bringing `resto` to cents at each step keeps binary fractions from
        // building up.
        double resto = total;
        for (int i = 0; i < partes; ++i) {
            const double valor = i + 1 == partes ? resto : Centavos(total / partes);
            resto = Centavos(resto - valor);
            comandos->pagamento({numero, valor, QString::fromLatin1(formas[qualForma(sorteio)]),
                                 cancelada ? "C" : "F"});
        }
        if (!cancelada)
            comandos->sat({QString::number(100000 + id), data, hora,
                           cem(sorteio) < 97 ? "6000" : "7000", numero});
        // Cancelled sales get this row too, with the same action text; the cancellation shows in
        // the status of the sale and of its payments.
        comandos->log(
            {QStringLiteral("00%1").arg(operador + 1), nomes.at(operador), numero, data, hora});

        // Commits after each 5000 sales to keep transactions bounded. The statements belong to the
        // transaction they were prepared in, so they are dropped before the commit and prepared
        // again after the new one starts.
        if (k % 5000 == 4999) {
            comandos.reset();
            ConfirmaTransacao(banco);
            IniciaTransacao(banco);
            comandos = std::make_unique<TComandosVenda>(banco);
        }
    }
    // Commits the sales after the last full batch. When the count is a multiple of 5000 this
    // transaction holds no rows.
    comandos.reset();
    ConfirmaTransacao(banco);
}

// Everything goes into one transaction. The movements come in date order, and the first of each
// day is turned into the opening.
void GeraCaixa(QSqlDatabase banco, const TParametrosMovimento &p, std::mt19937 &sorteio)
{
    const QStringList nomes = OperadoresGerados();
    const QDate inicio(p.Ano, 1, 1);
    const int dias = inicio.daysInYear();
    const char *const recebimento[] = {"DINHEIRO", "DINHEIRO", "CARTÃO DE DÉBITO",
                                       "CARTÃO DE CRÉDITO", "CHEQUE"};

    IniciaTransacao(banco);
    TInsere caixa(
        banco, QStringLiteral("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, "
                              "N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, NUMERO_CAIXA, "
                              "TIPO_ENTRADA_SAIDA) VALUES (?, ?, ?, ?, ?, ?, '', '1', ?)"));
    TInsere parcela(
        banco, QStringLiteral("INSERT INTO PARCELA (ID, N_VENDA, N_PARCELA, ID_PARCELA, "
                              "TOTAL_PARCELA, VALOR_PARCELA, VALOR_PAGO, DATA_VENCIMENTO, "
                              "COD_CLIENTE, STATUS) VALUES (?, ?, ?, 1, 1, ?, ?, ?, '1002', 'P')"));
    TInsere pagamento(banco,
                      QStringLiteral("INSERT INTO PAGAMENTO_PARCELA (N_PARCELA, FORMA_PAGAMENTO, "
                                     "VALOR_PAGO, NUMERO_CAIXA, DATA_PAGAMENTO, STATUS) "
                                     "VALUES (?, ?, ?, 1, ?, 'F')"));
    // Quotes leave only log rows here; no quote is stored.
    TInsere orcamento(
        banco, QStringLiteral("INSERT INTO LOG (ID_USUARIO, USUARIO, ACAO, ID_REGISTRO, DATA, "
                              "HORA) VALUES (?, ?, ?, ?, ?, ?)"));

    std::uniform_int_distribution<int> qualOperador(0, 4);
    std::uniform_int_distribution<int> cem(0, 99);
    std::uniform_int_distribution<int> valor(1000, 50000); // cents

    int parcelas = 0;
    QDate ultimoDia;
    for (int r = 0; r < p.Movimentos; ++r) {
        // With 3000 movements a day gets eight or nine. An opening on every day of the year needs
        // at least as many movements as days; with fewer, some days have no rows.
        const QDate data = inicio.addDays(qint64(r) * dias / p.Movimentos);
        // Hours and minutes cycle separately, from 07:30 to 15:36, so times do not rise steadily
        // within a day: r = 10 gives one hour and three minutes, 08:33.
        const QTime hora = QTime(7, 30).addSecs(r % 9 * 3600 + r % 7 * 60);
        const QString responsavel = nomes.at(qualOperador(sorteio));
        const double quanto = valor(sorteio) / 100.0;
        // Shares of the movements that are not openings: below 30 a withdrawal, 30 to 44 a supply,
        // 45 to 49 a reversal, and the remaining half instalment receipts. The draws are made for
        // openings as well, which ignore the amount and use 200.00.
        const int sorte = cem(sorteio);
        const bool dinheiro = cem(sorteio) < 80;
        const QString especie = dinheiro ? QStringLiteral("DINHEIRO") : QStringLiteral("CHEQUE");
        if (data != ultimoDia) {
            ultimoDia = data;
            caixa({data, QTime(7, 30), 200.0, "S/N", "ABERTURA", responsavel, "DINHEIRO"});
        } else if (sorte < 30) {
            caixa({data, hora, quanto, "S/N", "SANGRIA", responsavel, especie});
        } else if (sorte < 45) {
            caixa({data, hora, quanto, "S/N", "SUPRIMENTO", responsavel, especie});
        } else if (sorte < 50) {
            caixa({data, hora, quanto, "S/N", "ESTORNO", responsavel, especie});
        } else {
            ++parcelas;
            // This number ties together the three rows of a receipt: the cash movement, the
            // instalment and its payment.
            const QString numero = QStringLiteral("P%1").arg(parcelas);
            // Cycles through `recebimento`: receipt 1 takes index 1, receipt 5 index 0. The codes
            // chosen for the payment below depend on the same positions, so a change to the list
            // must be made there too.
            const int tipo = parcelas % int(std::size(recebimento));
            caixa({data, hora, quanto, numero, "PARCELA", responsavel,
                   QString::fromUtf8(recebimento[tipo])});
            // Due three days before the payment, so a receipt on 1 January has its due date in the
            // previous year.
            parcela({parcelas, QStringLiteral("1%1").arg(parcelas, 4, 10, QLatin1Char('0')), numero,
                     quanto, quanto, data.addDays(-3)});
            pagamento({numero,
                       tipo < 2    ? "01"
                       : tipo == 2 ? "04"
                       : tipo == 3 ? "03"
                                   : "02",
                       quanto, QDateTime(data, hora)});
        }
    }
    const char *const acoes[] = {"ORÇAMENTO - INCLUSÃO", "ORÇAMENTO - IMPRESSÃO",
                                 "ORÇAMENTO - EXCLUSÃO"};
    // The three actions take turns, each row with a record number of its own. Times go minute by
    // minute from 09:00 to 18:59 and start again after 600 rows.
    for (int o = 0; o < p.Orcamentos; ++o) {
        const int operador = qualOperador(sorteio);
        orcamento({QStringLiteral("00%1").arg(operador + 1), nomes.at(operador),
                   QString::fromUtf8(acoes[o % 3]), QString::number(o + 1),
                   inicio.addDays(qint64(o) * dias / p.Orcamentos),
                   QTime(9, 0).addSecs(o % 600 * 60)});
    }
    ConfirmaTransacao(banco);
}

} // namespace

// The first two are the operators 001 and 002 of the demo shop, and GeradorReceber takes just
// those two. Index i stands for code "00" plus i + 1.
QStringList OperadoresGerados()
{
    QStringList nomes{QStringLiteral("JOSÉ CARLOS PEREIRA"),
                      QStringLiteral("MARIA APARECIDA DA SILVA")};
    for (const auto &op : kNovosOperadores)
        nomes << QString::fromUtf8(op[1]);
    return nomes;
}

void GerarMovimento(const QString &arquivo, const TParametrosMovimento &parametros)
{
    CriarArquivoBanco(arquivo, QStringLiteral("SYSDBA"), QString(), {}, 0, false);
    CarregarScripts(arquivo, true, [&parametros](QSqlDatabase banco) {
        // A fixed seed repeats the same data. The engine's sequence is set by the C++ standard but
        // the distributions are not, so another standard library may give other rows.
        std::mt19937 sorteio(2026);
        IniciaTransacao(banco);
        TInsere usuario(banco, QStringLiteral("INSERT INTO USUARIO (COD_USER, DESC_USUARIO, NOME, "
                                              "PRIVILEGIO) VALUES (?, ?, ?, 'FUNCIONÁRIO')"));
        for (const auto &op : kNovosOperadores)
            usuario({QString::fromLatin1(op[0]),
                     QStringLiteral("CAIXA") + QString::fromLatin1(op[0]),
                     QString::fromUtf8(op[1])});
        ConfirmaTransacao(banco);
        GeraVendas(banco, parametros, sorteio);
        GeraCaixa(banco, parametros, sorteio);
        QSqlQuery estatisticas(banco);
        if (!estatisticas.exec(QStringLiteral("EXECUTE PROCEDURE REINDEX")))
            throw EErroBanco(TextoErroSql(estatisticas.lastError()));
    });
}

// Prepares the statement in a read-only transaction of its own and reads the plan back. Parameters
// need no values because nothing is executed.
QString PlanoConsulta(QSqlDatabase banco, const QString &sql)
{
    const QVariant handle = banco.driver() ? banco.driver()->handle() : QVariant();
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<isc_db_handle>())
        throw EErroBanco(QStringLiteral("A conexão não é uma conexão Firebird."));
    // A copy of the handle of the connection Qt already has open; it must not be detached here.
    isc_db_handle db = *static_cast<const isc_db_handle *>(handle.constData());

    // The client library takes positional markers only.
    QString texto = sql;
    // "DATA >= :inicio" becomes "DATA >= ?". A colon followed by a digit, as in '12:30', is left
    // as it is, because a name must start with a letter or underscore.
    texto.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")),
                  QStringLiteral("?"));
    const QByteArray utf8 = texto.toUtf8();

    ISC_STATUS_ARRAY status;
    isc_tr_handle tr = 0;
    isc_stmt_handle stmt = 0;
    // Reads the message first, since the clean-up calls write to the same `status`. Handles still
    // at zero were not obtained and are skipped, so this serves a failure at any step. It returns
    // the exception for the caller to throw.
    const auto falha = [&] {
        const QString erro = TextoStatusFirebird(status, QStringLiteral("\n"));
        if (stmt)
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
        if (tr)
            isc_rollback_transaction(status, &tr);
        return EErroBanco(erro);
    };
    char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
    if (isc_start_transaction(status, &tr, 1, &db, short(sizeof tpb), tpb))
        throw falha();
    if (isc_dsql_allocate_statement(status, &db, &stmt))
        throw falha();
    // Length zero tells the library that the text ends at its null byte.
    if (isc_dsql_prepare(status, &tr, &stmt, 0, utf8.constData(), SQL_DIALECT_V6, nullptr))
        throw falha();
    char item = isc_info_sql_get_plan;
    // The size is passed as a short, so the buffer cannot grow beyond 32767 bytes.
    std::vector<char> resposta(16384);
    if (isc_dsql_sql_info(status, &stmt, 1, &item, short(resposta.size()), resposta.data()))
        throw falha();
    QString plano;
    // The reply is one byte naming the item, two bytes of length with the low byte first, then the
    // text: lengths 0x2C 0x01 mean 300 bytes starting at offset 3. If the reply begins with
    // another item, the result is an empty string.
    if (resposta[0] == isc_info_sql_get_plan) {
        const int tamanho = int(isc_vax_integer(resposta.data() + 1, 2));
        plano = QString::fromUtf8(resposta.data() + 3, tamanho).trimmed();
    }
    isc_dsql_free_statement(status, &stmt, DSQL_drop);
    isc_rollback_transaction(status, &tr);
    return plano;
}

// The defaults give a name starting with "movimento-2026-100000". Capturing `p` by reference is
// enough because ArquivoGerado calls the function before it returns.
QString BancoMovimento(const TParametrosMovimento &p)
{
    return ArquivoGerado(QStringLiteral("movimento-%1-%2").arg(p.Ano).arg(p.Vendas),
                         [&p](const QString &arquivo) { GerarMovimento(arquivo, p); });
}
