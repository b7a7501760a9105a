// The sums the database keeps for the cash-flow totals and the products sold:
// after every kind of write to sales, their lines and their SAT answers, the
// figures read from the sums must equal the same figures read from the rows
// themselves, for several periods and operators; and two connections storing
// sales of the same day and operator must not get in each other's way.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/cash/ConsultasCaixa.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const QString kJose = QStringLiteral("JOSÉ CARLOS PEREIRA");   // 001
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA"); // 002

// Filters across month ends: a period with whole months and loose days on both
// sides, a whole month, one day, days inside one month, the whole year.
const std::vector<TFiltroCaixa> kFiltros = {
    {QDate(2026, 1, 20), QDate(2026, 3, 5), QStringLiteral("Todos")},
    {QDate(2026, 1, 20), QDate(2026, 3, 5), kJose},
    {QDate(2026, 2, 1), QDate(2026, 2, 28), kMaria},
    {QDate(2026, 2, 15), QDate(2026, 2, 15), QStringLiteral("Todos")},
    {QDate(2026, 2, 10), QDate(2026, 2, 20), kJose},
    {QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("Todos")},
};

// The same figures straight from the sales and their lines.
QString FiltroDireto(const TFiltroCaixa &f)
{
    // Both ends of the period are included. The operator is matched by name through the alias U,
    // so a statement that gets this text for a named operator must already join USUARIO as U. The
    // text opens the WHERE clause, so callers add further conditions with AND.
    return f.Todos() ? QStringLiteral(" WHERE V.DATA_VENDA BETWEEN :I AND :F")
                     : QStringLiteral(" WHERE V.DATA_VENDA BETWEEN :I AND :F AND U.NOME = :O");
}

const char *kPagamentosDireto =
    "SELECT P.FORMA_PAGAMENTO, SUM(P.VALOR_PAGO) FROM VENDA V "
    "INNER JOIN PAGAMENTO_VENDA P ON P.N_VENDA = V.N_VENDA "
    "INNER JOIN USUARIO U ON U.COD_USER = V.COD_FUNC";
// EXISTS instead of a join keeps a sale with two accepted answers from being added twice. A sale
// cancelled after acceptance leaves the first sum and enters the second.
const char *kVendasDireto =
    "SELECT SUM(CASE WHEN V.STATUS = 'F' AND EXISTS (SELECT 1 FROM NFC_E N "
    "WHERE N.N_VENDA = V.N_VENDA AND N.STATUS = '6000' AND N.TIPO = 'V') "
    "THEN V.VAL_TOTAL ELSE 0 END), SUM(CASE WHEN V.STATUS = 'C' THEN V.VAL_TOTAL ELSE 0 END) "
    "FROM VENDA V INNER JOIN USUARIO U ON U.COD_USER = V.COD_FUNC";

// Rows as text; numeric columns (by position) as numbers with 3 decimals, a
// missing sum as 0.
QStringList Linhas(TConsulta &consulta, int colunas, const QList<int> &numericas)
{
    QStringList linhas;
    while (consulta.Proximo()) {
        QStringList campos;
        for (int i = 0; i < colunas; ++i) {
            const QVariant v = consulta.Campo(i);
            // Fixed decimals make both readings comparable as text: a sum of 20 reads "20.000"
            // whichever numeric type the database returns for it. Text columns keep a null visible
            // as "NULL", so a null and an empty text stay different.
            if (numericas.contains(i))
                campos << QString::number(v.isNull() ? 0.0 : v.toDouble(), 'f', 3);
            else
                campos << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        linhas << campos.join(QLatin1Char('|'));
    }
    return linhas;
}

QStringList Direto(const QString &sql, const TFiltroCaixa &f, int colunas, const QList<int> &numericas)
{
    TConsulta c(sql);
    c.Param(QStringLiteral("I"), f.Inicial).Param(QStringLiteral("F"), f.Final);
    // The :O parameter exists in the text only when FiltroDireto added it, so this test has to
    // stay the same as the one there.
    if (!f.Todos())
        c.Param(QStringLiteral("O"), f.Operador);
    c.Executa();
    return Linhas(c, colunas, numericas);
}

// The counterpart of Direto for the statements under test: the text and the parameters both come
// from the TConsultaCaixa, and the rows go through the same Linhas, so a difference can only come
// from the figures or their order.
QStringList DasSomas(const TConsultaCaixa &consulta, int colunas, const QList<int> &numericas)
{
    TConsulta c(consulta.Sql);
    consulta.Vincula(c);
    c.Executa();
    return Linhas(c, colunas, numericas);
}

// One row per line, so a failure shows the rows.
std::string Texto(const QStringList &linhas)
{
    return linhas.join(QLatin1Char('\n')).toStdString();
}

// Takes its list by value, so sorting leaves the caller's rows alone. It serves results whose
// order is not part of the comparison.
std::string Ordenadas(QStringList linhas)
{
    linhas.sort();
    return Texto(linhas);
}

QString Descreve(const TFiltroCaixa &f)
{
    return f.Inicial.toString(Qt::ISODate) + QStringLiteral("..") + f.Final.toString(Qt::ISODate) +
        QLatin1Char(' ') + f.Operador;
}

// Every figure of every filter read both ways.
void ConfereSomas(const char *passo)
{
    // Three comparisons per filter: payments by code, the two sales totals, and the products sold.
    // They use EXPECT, so one bad figure does not hide the others of the same step.
    for (const TFiltroCaixa &f : kFiltros) {
        SCOPED_TRACE(std::string(passo) + " / " + Descreve(f).toStdString());
        // The direct statement groups without an ORDER BY, so the database may return its rows in
        // any order; both sides are sorted first.
        EXPECT_EQ(Ordenadas(Direto(QString::fromLatin1(kPagamentosDireto) + FiltroDireto(f) +
                                        QStringLiteral(" AND P.STATUS = 'F' GROUP BY P.FORMA_PAGAMENTO"),
                                    f, 2, {1})),
                  Ordenadas(DasSomas(ConsultaPagamentosPorCodigo(f), 2, {1})));
        // The sales totals of the cash flow come from the same statement the
        // totals run; its text is the third of TotaisCaixaSql.
        TConsultaCaixa vendas;
        // Position 2 ties this to the order of the list TotaisCaixaSql returns; if a statement is
        // inserted before it, another one is compared here.
        vendas.Sql = TotaisCaixaSql(f).at(2);
        // Only the text comes from TotaisCaixaSql, so the parameters are built by hand and their
        // names must match the placeholders in that text.
        vendas.Parametros = {{QStringLiteral("DATA_INICIAL"), f.Inicial},
                             {QStringLiteral("DATA_FINAL"), f.Final}};
        if (!f.Todos())
            vendas.Parametros.append({QStringLiteral("OPERADOR"), f.Operador});
        // Sums without GROUP BY give exactly one row, even for a period with no sales. The sums
        // are then null and read as "0.000|0.000", so no sorting is needed.
        EXPECT_EQ(Texto(Direto(QString::fromLatin1(kVendasDireto) + FiltroDireto(f) +
                                   QStringLiteral(" AND V.STATUS IN ('F', 'C')"),
                               f, 2, {0, 1})),
                  Texto(DasSomas(vendas, 2, {0, 1})));
        const QString produtos = QStringLiteral(
            "SELECT I.COD_PROD, I.EAN13, I.DESC_PROD, I.VAL_PROD, I.UND, SUM(I.QTDE), "
            "SUM(I.DESCONTO), SUM(I.TOTAL_PROD) FROM VENDA V "
            "INNER JOIN ITEM_VENDA I ON I.N_VENDA = V.N_VENDA ") +
            (f.Todos() ? QString() : QStringLiteral("INNER JOIN USUARIO U ON U.COD_USER = V.COD_FUNC")) +
            FiltroDireto(f) +
            QStringLiteral(" AND V.STATUS = 'F' AND I.STATUS = 'F' "
                           "GROUP BY I.COD_PROD, I.EAN13, I.DESC_PROD, I.VAL_PROD, I.UND "
                           "ORDER BY I.DESC_PROD, I.COD_PROD, I.VAL_PROD");
        // Compared without sorting, so the order by description, code and price is checked as
        // well.
        EXPECT_EQ(Texto(Direto(produtos, f, 8, {3, 5, 6, 7})),
                  Texto(DasSomas(ConsultaProdutosVendidos(f), 8, {3, 5, 6, 7})));
    }
}

class ResumoVendasTest : public TTesteBanco
{
protected:
    // Set in the constructor because GoogleTest builds the fixture before it calls SetUp, where
    // the flag must already have its value.
    ResumoVendasTest() { m_demo = true; }

    // A null func stores a null COD_FUNC, which gives a sale without an operator.
    static void Venda(const char *numero, const QDate &data, const char *func, const char *status,
                      double total)
    {
        ExecutaSQL("INSERT INTO VENDA (N_VENDA, DATA_VENDA, HORA_VENDA, COD_FUNC, STATUS, "
                   "VAL_TOTAL, SUB_TOTAL) VALUES (:n, :d, '10:00:00', :f, :s, :t, :t)",
                   {{"n", QString::fromLatin1(numero)},
                    {"d", data},
                    {"f", func ? QVariant(QString::fromLatin1(func)) : QVariant(QMetaType(QMetaType::QString))},
                    {"s", QString::fromLatin1(status)},
                    {"t", total}});
    }
    // The amount is a QVariant so that a test can also store a payment with a null VALOR_PAGO.
    static void Pagamento(const char *venda, const char *forma, const QVariant &valor,
                          const char *status = "F")
    {
        ExecutaSQL("INSERT INTO PAGAMENTO_VENDA (N_VENDA, FORMA_PAGAMENTO, VALOR_PAGO, STATUS) "
                   "VALUES (:n, :f, :v, :s)",
                   {{"n", QString::fromLatin1(venda)},
                    {"f", QString::fromLatin1(forma)},
                    {"v", valor},
                    {"s", QString::fromLatin1(status)}});
    }
    // The total is derived from the other values: 1 x 9.5 with a discount of 0.5 stores 9.0. The
    // description is read as UTF-8 because it can hold accents; the codes are plain ASCII.
    static void Item(const char *venda, const char *codigo, const char *descricao, double qtde,
                     double preco, double desconto = 0, const char *status = "F")
    {
        ExecutaSQL("INSERT INTO ITEM_VENDA (N_VENDA, COD_PROD, EAN13, DESC_PROD, UND, QTDE, "
                   "VAL_PROD, DESCONTO, TOTAL_PROD, STATUS) VALUES (:n, :c, :e, :d, 'UN', :q, :p, "
                   ":desc, :t, :s)",
                   {{"n", QString::fromLatin1(venda)},
                    {"c", QString::fromLatin1(codigo)},
                    {"e", QStringLiteral("789") + QString::fromLatin1(codigo)},
                    {"d", QString::fromUtf8(descricao)},
                    {"q", qtde},
                    {"p", preco},
                    {"desc", desconto},
                    {"t", qtde * preco - desconto},
                    {"s", QString::fromLatin1(status)}});
    }
    // ID is left to the database; the steps below find the first and last answer of a sale through
    // MIN(ID) and MAX(ID).
    static void Sat(const char *venda, const char *status)
    {
        ExecutaSQL("INSERT INTO NFC_E (N_VENDA, STATUS, TIPO) VALUES (:n, :s, 'V')",
                   {{"n", QString::fromLatin1(venda)}, {"s", QString::fromLatin1(status)}});
    }
};

TEST_F(ResumoVendasTest, SomasSeguemCadaEscritaDasVendas)
{
    struct TPasso
    {
        const char *nome;
        std::function<void()> escreve;
    };
    // The steps share one database and each starts from the rows the previous one left, so their
    // order matters and a step cannot be moved or run alone.
    const std::vector<TPasso> passos = {
        {"linhas gravadas antes da venda",
         [] {
             // Lines and SAT answer go in while no sale has this number, so they belong to no day
             // or operator yet. They must start counting when the sale row arrives last, with 15.5
             // = 10 + 5.5.
             Pagamento("900126", "01", 10.0);
             Pagamento("900126", "03", 5.5);
             Item("900126", "11", "ARROZ", 2, 3.0);
             Item("900126", "12", "FEIJÃO", 1, 9.5, 0.5);
             Sat("900126", "6000");
             Venda("900126", QDate(2026, 2, 15), "001", "F", 15.5);
         }},
        {"venda gravada antes das linhas, com linhas canceladas",
         [] {
             // The first day of February, sold by Maria, so it falls on the edge of the filter for
             // the whole month.
             Venda("900226", QDate(2026, 2, 1), "002", "F", 20);
             Item("900226", "11", "ARROZ", 1, 3.0);
             Item("900226", "11", "ARROZ", 1, 3.1);
             // A cancelled line of 17.0 and, below, a cancelled payment of 7.0: neither may enter
             // the sums.
             Item("900226", "13", "CAFÉ", 1, 17.0, 0, "C");
             Pagamento("900226", "01", 20.0);
             Pagamento("900226", "04", 7.0, "C");
             // A refused answer, so the 20 of this sale stays out of the accepted total although
             // the sale is finished.
             Sat("900226", "7000");
         }},
        {"venda cancelada", [] { ExecutaSQL("UPDATE VENDA SET STATUS = 'C' WHERE N_VENDA = '900126'"); }},
        {"venda finalizada de novo",
         [] { ExecutaSQL("UPDATE VENDA SET STATUS = 'F' WHERE N_VENDA = '900126'"); }},
        {"outro dia, outro mês e outro operador",
         [] {
             // Only the sale row is written, yet its payments and products must move with it: out
             // of José's figures and out of February, into Maria's and January's.
             ExecutaSQL("UPDATE VENDA SET DATA_VENDA = '2026-01-31', COD_FUNC = '002' "
                        "WHERE N_VENDA = '900126'");
             // The sale is still refused, so the new total of 21 shows nowhere yet; it comes up
             // once its answer turns into an accepted one two steps later.
             ExecutaSQL("UPDATE VENDA SET VAL_TOTAL = 21 WHERE N_VENDA = '900226'");
         }},
        {"linhas alteradas e apagadas",
         [] {
             // The new total keeps to the price of the line: 5 x 3.0 = 15.
             ExecutaSQL("UPDATE ITEM_VENDA SET QTDE = 5, TOTAL_PROD = 15 WHERE N_VENDA = '900126' "
                        "AND COD_PROD = '11'");
             ExecutaSQL("UPDATE ITEM_VENDA SET STATUS = 'C' WHERE N_VENDA = '900226' "
                        "AND VAL_PROD = 3.1");
             // Moves 5.5 from code 03 to code 04. With the 7.0 that the next statement brings back
             // from cancelled, the two sales together hold 12.5 under 04.
             ExecutaSQL("UPDATE PAGAMENTO_VENDA SET FORMA_PAGAMENTO = '04' WHERE N_VENDA = '900126' "
                        "AND FORMA_PAGAMENTO = '03'");
             ExecutaSQL("UPDATE PAGAMENTO_VENDA SET STATUS = 'F' WHERE N_VENDA = '900226' "
                        "AND FORMA_PAGAMENTO = '04'");
             ExecutaSQL("DELETE FROM PAGAMENTO_VENDA WHERE N_VENDA = '900126' AND FORMA_PAGAMENTO = '01'");
             // The line changes sale, and with it the day: its 9.0 leaves 31 January and appears
             // on 1 February.
             ExecutaSQL("UPDATE ITEM_VENDA SET N_VENDA = '900226' WHERE N_VENDA = '900126' "
                        "AND COD_PROD = '12'");
         }},
        {"respostas do SAT: segunda aceita, a primeira apagada, recusada que passa a aceita",
         [] {
             // With a second accepted answer the 15.5 must still count once, and it must survive
             // the deletion of the first answer, since one accepted answer remains.
             Sat("900126", "6000");
             ExecutaSQL("DELETE FROM NFC_E WHERE ID = (SELECT MIN(ID) FROM NFC_E WHERE N_VENDA = '900126')");
             // From refused to accepted, so the 21 of this sale enters the accepted total.
             ExecutaSQL("UPDATE NFC_E SET STATUS = '6000' WHERE N_VENDA = '900226'");
         }},
        {"resposta aceita trocada de venda, e a última apagada",
         [] {
             // The sale 900126 loses its last accepted answer and its 15.5 drops out, while 900226
             // now has two. Deleting one of these next must leave its 21 counted.
             ExecutaSQL("UPDATE NFC_E SET N_VENDA = '900226' WHERE N_VENDA = '900126'");
             ExecutaSQL("DELETE FROM NFC_E WHERE N_VENDA = '900226' AND ID = (SELECT MAX(ID) FROM "
                        "NFC_E WHERE N_VENDA = '900226')");
         }},
        {"valores nulos: sem operador, sem data, pagamento sem valor",
         [] {
             Venda("900326", QDate(2026, 3, 1), nullptr, "F", 8);
             Item("900326", "11", "ARROZ", 1, 3.0);
             Pagamento("900326", "01", 8.0);
             Venda("900426", QDate(), "001", "F", 4);
             // Makes the date null whatever the insert stored for an invalid QDate. A null date
             // lies in no period, so the sale counts nowhere.
             ExecutaSQL("UPDATE VENDA SET DATA_VENDA = NULL WHERE N_VENDA = '900426'");
             Item("900426", "11", "ARROZ", 1, 4.0);
             // A group holding nothing but this payment still gives a row, "02|0.000", so the sums
             // have to show the code too and not drop it for having no amount.
             Pagamento("900226", "02", QVariant(QMetaType(QMetaType::Double)));
         }},
        {"número da venda trocado",
         [] { ExecutaSQL("UPDATE VENDA SET N_VENDA = '900526' WHERE N_VENDA = '900226'"); }},
        {"vendas apagadas",
         [] {
             // Deletes the sale row alone, with no statement for its lines; they must stop
             // counting because no sale carries their number.
             ExecutaSQL("DELETE FROM VENDA WHERE N_VENDA = '900126'");
             // Gives the sale back the number under which its lines were stored, so they count
             // again.
             ExecutaSQL("UPDATE VENDA SET N_VENDA = '900226' WHERE N_VENDA = '900526'");
             ExecutaSQL("DELETE FROM VENDA WHERE DATA_VENDA = '2026-03-01'");
         }},
    };
    // Checks the demo data before any write, so that a difference already present there is not
    // blamed on the first step.
    ConfereSomas("banco de demonstração");
    for (const TPasso &passo : passos) {
        passo.escreve();
        ConfereSomas(passo.nome);
        // Later steps build on this state, so after a failure they would only repeat the same
        // difference.
        if (HasFailure())
            return;
    }
    // The walk above left something to count.
    const TFiltroCaixa ano{QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("Todos")};
    // Two empty readings would also be equal; these two lines make sure the comparisons had rows
    // to compare.
    EXPECT_FALSE(DasSomas(ConsultaProdutosVendidos(ano), 8, {3, 5, 6, 7}).isEmpty());
    EXPECT_FALSE(DasSomas(ConsultaPagamentosPorCodigo(ano), 2, {1}).isEmpty());
}

TEST_F(ResumoVendasTest, DuasConexoesGravamOMesmoDiaEOperadorSemConflito)
{
    QSqlDatabase principal = conexao->Conexao();
    QSqlDatabase segunda = conexao->ConexaoZEOS();
    const QDate dia(2026, 2, 15);
    {
        // The inner block ends both transactions before the figures are read below.
        TTransacao a(principal);
        TTransacao b(segunda);
        // Both open at once, both adding to the same day, operator, code and
        // product: with one shared row the second would wait for the first.
        for (QSqlDatabase banco : {principal, segunda}) {
            // The numbers differ so that the two sales clash in nothing but what they add up to.
            const QString n = banco.connectionName() == principal.connectionName()
                ? QStringLiteral("910126")
                : QStringLiteral("910226");
            ExecutaSQL(banco,
                       "INSERT INTO VENDA (N_VENDA, DATA_VENDA, COD_FUNC, STATUS, VAL_TOTAL) "
                       "VALUES (:n, :d, '001', 'F', 10)",
                       {{"n", n}, {"d", dia}});
            // STATUS is not given here or for the item, so the expected figures rely on the
            // column's default counting as 'F'.
            ExecutaSQL(banco,
                       "INSERT INTO PAGAMENTO_VENDA (N_VENDA, FORMA_PAGAMENTO, VALOR_PAGO) "
                       "VALUES (:n, '01', 10)",
                       {{"n", n}});
            ExecutaSQL(banco,
                       "INSERT INTO ITEM_VENDA (N_VENDA, COD_PROD, DESC_PROD, QTDE, VAL_PROD, "
                       "TOTAL_PROD) VALUES (:n, '11', 'ARROZ', 1, 10, 10)",
                       {{"n", n}});
        }
        a.Confirma();
        b.Confirma();
    }
    const TFiltroCaixa filtro{dia, dia, kJose};
    // 10 from each connection under code 01; a contribution lost on either side would give 10.000.
    EXPECT_EQ(Texto(DasSomas(ConsultaPagamentosPorCodigo(filtro), 2, {1})), "01|20.000");
    // EAN13 and UND were not stored, hence the two NULL texts; the quantity is 1 + 1 and the total
    // 10 + 10.
    EXPECT_EQ(Texto(DasSomas(ConsultaProdutosVendidos(filtro), 8, {3, 5, 6, 7})),
              "11|NULL|ARROZ|10.000|NULL|2.000|0.000|20.000");
    ConfereSomas("duas conexões");
}

} // namespace
