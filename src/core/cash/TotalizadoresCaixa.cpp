#include "core/cash/TotalizadoresCaixa.h"

#include "core/data/Consulta.h"
#include "core/cash/ConsultasCaixa.h"

#include <QMap>
#include <algorithm>
#include <cmath>

namespace {

// Sums are kept in cents, so the formulas add and subtract exactly.
qint64 Centavos(const QVariant &valor)
{
    return valor.isNull() ? 0 : std::llround(valor.toDouble() * 100.0);
}

double Reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

// Text columns compare as the database compares them: trailing blanks do not count.
QString Chave(const QVariant &valor)
{
    QString s = valor.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// FORMA_PAGAMENTO holds the two-digit code ("01"); "1", "001" or a padded code
// are the same cash code.
bool CodigoDinheiro(const QVariant &codigo)
{
    QString s = codigo.toString().trimmed();
    while (s.size() > 1 && s.startsWith(QLatin1Char('0')))
        s.remove(0, 1);
    return s == QLatin1String("1");
}

struct TSomaTexto
{
    QString Descricao;
    qint64 Centavos = 0;
};

// Largest sum first; equal sums by description, so the order is stable.
QVector<TTotalizador> Ordenados(const QList<TSomaTexto> &somas)
{
    QList<TSomaTexto> ordem = somas;
    std::stable_sort(ordem.begin(), ordem.end(), [](const TSomaTexto &a, const TSomaTexto &b) {
        if (a.Centavos != b.Centavos)
            return a.Centavos > b.Centavos;
        return a.Descricao < b.Descricao;
    });
    QVector<TTotalizador> lista;
    lista.reserve(ordem.size());
    for (const TSomaTexto &s : ordem)
        lista.append({s.Descricao, Reais(s.Centavos)});
    return lista;
}

TConsulta Executada(QSqlDatabase banco, const TConsultaCaixa &c)
{
    TConsulta consulta(banco, c.Sql);
    c.Vincula(consulta);
    consulta.Executa();
    return consulta;
}

// The period's CAIXA rows summed by kind of movement and kind of money: the
// movement totals, the receipts by kind, and whether there is any row at all.
TConsultaCaixa MovimentosPorTipo(const TFiltroCaixa &filtro)
{
    return ConsultaFiltradaCaixa(QStringLiteral("SELECT C.TIPO_DOCUMENTO, C.TIPO_ENTRADA_SAIDA, "
                                                "SUM(C.VALOR_PAGAMENTO) AS TOTAL FROM CAIXA C"),
                                 QStringLiteral("C.DATA_ENTRADA"), QStringLiteral("C.RESPONSAVEL"),
                                 filtro,
                                 QStringLiteral("GROUP BY C.TIPO_DOCUMENTO, C.TIPO_ENTRADA_SAIDA"));
}

// Finished payment lines of sales whose COD_FUNC is a user, summed per code,
// with the description of every method carrying the code (none when no method
// does): the sales by method and the cash sales.
TConsultaCaixa PagamentosPorCodigo(const TFiltroCaixa &filtro)
{
    TConsultaCaixa c = ConsultaPagamentosPorCodigo(filtro);
    c.Sql = QStringLiteral("SELECT S.FORMA_PAGAMENTO, S.TOTAL, F.DESCRICAO FROM (") + c.Sql +
        QStringLiteral(") S LEFT JOIN FORMA_PAGAMENTO F ON F.INDICE_SAT = S.FORMA_PAGAMENTO");
    return c;
}

// Sales accepted by the SAT (counted once however many accepted answers they
// have) and cancelled sales, from the sums the triggers keep per day and operator.
TConsultaCaixa VendasSatECanceladas(const TFiltroCaixa &filtro)
{
    return ConsultaFiltradaCaixa(
        QStringLiteral("SELECT SUM(R.TOTAL_SAT) AS TOTAL_SAT, SUM(R.CANCELADAS) AS CANCELADAS "
                       "FROM RESUMO_VENDA R INNER JOIN USUARIO U ON U.COD_USER = R.COD_FUNC"),
        QStringLiteral("R.DATA"), QStringLiteral("U.NOME"), filtro);
}

} // namespace

QStringList TotaisCaixaSql(const TFiltroCaixa &filtro)
{
    return {MovimentosPorTipo(filtro).Sql, PagamentosPorCodigo(filtro).Sql,
            VendasSatECanceladas(filtro).Sql};
}

TTotaisCaixa CalculaTotaisCaixa(QSqlDatabase banco, const TFiltroCaixa &filtro)
{
    TTotaisCaixa t;

    // One pass over the period's CAIXA rows; without any, every total is 0 and
    // nothing else is read.
    qint64 retiradaDinheiro = 0, retiradaCheque = 0, estorno = 0, suprimentos = 0;
    qint64 suprimentoDinheiro = 0, suprimentoCheque = 0, saldoInicial = 0, recebimentos = 0;
    qint64 recebimentosDinheiro = 0;
    QList<TSomaTexto> porTipo;
    {
        TConsulta caixa = Executada(banco, MovimentosPorTipo(filtro));
        while (caixa.Proximo()) {
            t.ComMovimento = true;
            const QString documento = Chave(caixa.Campo(0));
            const QString especie = Chave(caixa.Campo(1));
            const qint64 valor = Centavos(caixa.Campo(2));
            const bool dinheiro = especie == QLatin1String("DINHEIRO");
            const bool cheque = especie == QLatin1String("CHEQUE");
            if (documento == QLatin1String("SANGRIA")) {
                if (dinheiro)
                    retiradaDinheiro += valor;
                else if (cheque)
                    retiradaCheque += valor;
            } else if (documento == QLatin1String("ESTORNO")) {
                if (cheque)
                    estorno += valor;
            } else if (documento == QLatin1String("SUPRIMENTO")) {
                suprimentos += valor;
                if (dinheiro)
                    suprimentoDinheiro += valor;
                else if (cheque)
                    suprimentoCheque += valor;
            } else if (documento == QLatin1String("ABERTURA")) {
                saldoInicial += valor;
            } else if (documento == QLatin1String("PARCELA")) {
                recebimentos += valor;
                if (dinheiro)
                    recebimentosDinheiro += valor;
                porTipo.append({caixa.Campo(1).toString(), valor});
            }
        }
    }
    if (!t.ComMovimento)
        return t;
    t.RecebimentosPorTipo = Ordenados(porTipo);

    // One pass over the period's payment lines.
    qint64 vendasDinheiro = 0, totalVendas = 0;
    {
        TConsulta pagamentos = Executada(banco, PagamentosPorCodigo(filtro));
        // A code appears once per method row that carries it (and once with no
        // method at all); the cash sum takes each code once.
        QMap<QString, qint64> codigos;
        QList<TSomaTexto> porForma;
        QMap<QString, int> posicao;
        while (pagamentos.Proximo()) {
            const qint64 valor = Centavos(pagamentos.Campo(1));
            codigos.insert(Chave(pagamentos.Campo(0)), CodigoDinheiro(pagamentos.Campo(0)) ? valor : 0);
            if (pagamentos.Campo(2).isNull())
                continue;
            const QString chave = Chave(pagamentos.Campo(2));
            const auto onde = posicao.constFind(chave);
            if (onde == posicao.constEnd()) {
                posicao.insert(chave, int(porForma.size()));
                porForma.append({pagamentos.Campo(2).toString(), valor});
            } else {
                porForma[*onde].Centavos += valor;
            }
            totalVendas += valor;
        }
        for (qint64 v : std::as_const(codigos))
            vendasDinheiro += v;
        t.VendasPorForma = Ordenados(porForma);
    }

    // One pass over the period's sales.
    {
        TConsulta vendas = Executada(banco, VendasSatECanceladas(filtro));
        if (vendas.Proximo()) {
            t.TotalSAT = Reais(Centavos(vendas.Campo(0)));
            t.VendasCanceladas = Reais(Centavos(vendas.Campo(1)));
        }
    }

    // The balances, in cents.
    const qint64 dinheiro = vendasDinheiro + saldoInicial + suprimentoDinheiro +
        recebimentosDinheiro - (retiradaDinheiro + estorno);
    const qint64 entradas = recebimentos + suprimentos + totalVendas + saldoInicial;
    const qint64 retiradas = estorno + retiradaDinheiro + retiradaCheque;

    t.RetiradaDinheiro = Reais(retiradaDinheiro);
    t.RetiradaCheque = Reais(retiradaCheque);
    t.TotalEstorno = Reais(estorno);
    t.TotalSuprimentos = Reais(suprimentos);
    t.SuprimentoDinheiro = Reais(suprimentoDinheiro);
    t.SuprimentoCheque = Reais(suprimentoCheque);
    t.SaldoInicial = Reais(saldoInicial);
    t.TotalRecebimentos = Reais(recebimentos);
    t.RecebimentosDinheiro = Reais(recebimentosDinheiro);
    t.VendasDinheiro = Reais(vendasDinheiro);
    t.TotalVendas = Reais(totalVendas);
    t.TotalDinheiro = Reais(dinheiro);
    t.TotalEntradas = Reais(entradas);
    t.TotalRetiradas = Reais(retiradas);
    t.SaldoFinal = Reais(entradas - retiradas);
    return t;
}
