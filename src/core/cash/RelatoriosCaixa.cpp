/*
 * Fills the report layouts for the movement slip, the closing report and the products-sold list.
 * Each builder registers the layouts, creates a TRelatorio by layout name, sets its data sets and
 * variables by name, and hands ownership to the caller, who chooses where it goes. Amounts enter
 * the report as finished text, so the sums made here are added from the numbers before formatting.
 * ProdutosDoModelo turns an item model into the records that RelatorioProdutos takes.
 */
#include "core/cash/RelatoriosCaixa.h"

#include "core/reports/ModelosRelatorio.h"
#include "devices/base/Formatacao.h"
#include "core/base/Relogio.h"

#include <QAbstractItemModel>

namespace {

// Uses the same pattern as the function of this name in MovimentoCaixa.cpp; keep both equal, or
// one movement would show its amount differently on the slip and on the receipt.
QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

QList<QVariantMap> LinhasTotalizador(const QVector<TTotalizador> &linhas, double *soma)
{
    QList<QVariantMap> r;
    *soma = 0;
    for (const TTotalizador &t : linhas) {
        // Only the printed copy is cut to 100 characters; the description in `linhas` keeps its
        // length.
        r << QVariantMap{{QStringLiteral("DESCRICAO"), t.DESCRICAO.left(100)},
                         {QStringLiteral("TOTAL"), Dinheiro(t.TOTAL)}};
        *soma += t.TOTAL;
    }
    return r;
}

// The column of `modelo` whose title is the field `nome`; -1 when none.
int Coluna(const QAbstractItemModel &modelo, const QString &nome)
{
    // Case is ignored, and with two columns of the same title the first wins.
    for (int c = 0; c < modelo.columnCount(); ++c)
        if (modelo.headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace

std::unique_ptr<TRelatorio> RelatorioOperacaoCaixa(const QString &tipoOperacao,
                                                   const QString &responsavel, double valor,
                                                   const QString &especie, const QString &motivo)
{
    // Each builder calls this before naming its layout, so it runs once per report and has to bear
    // repetition.
    RegistraModelosRelatorio();
    auto relatorio = std::make_unique<TRelatorio>(QStringLiteral("frxReportOperacoes"));
    // One clock reading serves both fields. Two readings around midnight could pair the old day
    // with a time such as 00:00 of the new one.
    const QDateTime agora = Agora();
    relatorio->Variavel(QStringLiteral("TipoOperacao"), tipoOperacao);
    relatorio->Variavel(QStringLiteral("Responsavel"), responsavel);
    relatorio->Variavel(QStringLiteral("Valor"), Dinheiro(valor));
    relatorio->Variavel(QStringLiteral("Data"), DataTexto(agora.date()));
    relatorio->Variavel(QStringLiteral("Hora"), HoraTexto(agora.time()));
    relatorio->Variavel(QStringLiteral("Especie"), especie);
    relatorio->Variavel(QStringLiteral("Motivo"), motivo);
    return relatorio;
}

std::unique_ptr<TRelatorio> RelatorioTotalizadores(const QString &responsavel, int caixa,
                                                   const TFiltroCaixa &filtro,
                                                   const TTotaisCaixa &totais)
{
    RegistraModelosRelatorio();
    auto relatorio = std::make_unique<TRelatorio>(QStringLiteral("frxReportTotalizadores"));
    // LinhasTotalizador fills both sums through their pointers, so the two data sets must be built
    // before the variables below, which format the sums as soon as the list is made.
    double somaVendas = 0;
    double somaParcelas = 0;
    relatorio->Conjunto(QStringLiteral("frxDBDatasetTotalizadores"),
                        LinhasTotalizador(totais.VendasPorForma, &somaVendas));
    relatorio->Conjunto(QStringLiteral("frxDBDatasetTotalizadoresParcelas"),
                        LinhasTotalizador(totais.RecebimentosPorTipo, &somaParcelas));
    // TotalCaixa takes SaldoFinal, entries less withdrawals over every kind of money: entries of
    // 500 and withdrawals of 120 give 380. TotalDinheiro is the cash part alone. A name here must
    // match the layout's variable, since nothing in this code checks it.
    const QList<std::pair<const char *, QVariant>> variaveis{
        {"Responsavel", responsavel},
        {"Caixa", QString::number(caixa)},
        {"Hora", HoraTexto(Agora().time())},
        {"DataMovimentacao", DataTexto(filtro.Inicial)},
        {"DataMovimentacaoFinal", DataTexto(filtro.Final)},
        {"TotalVendido", Dinheiro(totais.TotalVendas)},
        {"TotalParcelas", Dinheiro(totais.TotalRecebimentos)},
        {"AberturaCaixa", Dinheiro(totais.SaldoInicial)},
        {"TotalSuprimentos", Dinheiro(totais.TotalSuprimentos)},
        {"SuprimentosDinheiro", Dinheiro(totais.SuprimentoDinheiro)},
        {"SuprimentosCheque", Dinheiro(totais.SuprimentoCheque)},
        {"TotalRetiradas", Dinheiro(totais.TotalRetiradas)},
        {"RetiradasDinheiro", Dinheiro(totais.RetiradaDinheiro)},
        {"RetiradasCheque", Dinheiro(totais.RetiradaCheque)},
        {"EstornoFinanceiro", Dinheiro(totais.TotalEstorno)},
        {"TotalDinheiro", Dinheiro(totais.TotalDinheiro)},
        {"TotalSAT", Dinheiro(totais.TotalSAT)},
        {"TotalCaixa", Dinheiro(totais.SaldoFinal)},
        {"VendasCanceladas", Dinheiro(totais.VendasCanceladas)},
        // The sums of the two lists, as the report's footers of each list add them.
        {"SomaFormasVendas", Dinheiro(somaVendas)},
        {"SomaFormasParcelas", Dinheiro(somaParcelas)},
    };
    for (const auto &[nome, valor] : variaveis)
        relatorio->Variavel(QString::fromLatin1(nome), valor);
    return relatorio;
}

QVector<TProdutoVendido> ProdutosDoModelo(const QAbstractItemModel &modelo)
{
    // Columns are looked up once, before the rows, so the model may order them freely and the
    // header search is not repeated per row.
    const int cCod = Coluna(modelo, QStringLiteral("COD_PROD"));
    const int cEan = Coluna(modelo, QStringLiteral("EAN13"));
    const int cDesc = Coluna(modelo, QStringLiteral("DESC_PROD"));
    const int cUnd = Coluna(modelo, QStringLiteral("UND"));
    const int cValor = Coluna(modelo, QStringLiteral("VAL_PROD"));
    const int cQtde = Coluna(modelo, QStringLiteral("QTDE"));
    const int cDesconto = Coluna(modelo, QStringLiteral("DESCONTO"));
    const int cTotal = Coluna(modelo, QStringLiteral("TOTAL_PROD"));
    auto valor = [&](int linha, int coluna) {
        return coluna < 0 ? QVariant() : modelo.data(modelo.index(linha, coluna), Qt::EditRole);
    };
    QVector<TProdutoVendido> produtos;
    // Only the rows the model reports now are read, so a model that loads in steps must be fully
    // loaded beforehand.
    produtos.reserve(modelo.rowCount());
    for (int l = 0; l < modelo.rowCount(); ++l) {
        TProdutoVendido p;
        p.COD_PROD = valor(l, cCod).toString();
        p.EAN13 = valor(l, cEan).toString();
        p.DESC_PROD = valor(l, cDesc).toString();
        p.UND = valor(l, cUnd).toString();
        p.VAL_PROD = valor(l, cValor).toDouble();
        p.QTDE = valor(l, cQtde).toDouble();
        p.DESCONTO = valor(l, cDesconto).toDouble();
        p.TOTAL_PROD = valor(l, cTotal).toDouble();
        produtos << p;
    }
    return produtos;
}

std::unique_ptr<TRelatorio> RelatorioProdutos(const QVector<TProdutoVendido> &produtos,
                                              const QDate &inicial, const QDate &final,
                                              const QString &sistema)
{
    RegistraModelosRelatorio();
    // The page size is named here because this list needs landscape; the other two builders leave
    // it out.
    auto relatorio =
        std::make_unique<TRelatorio>(QStringLiteral("frxReportProdutos"), TTamanhoPagina::A4Paisagem);
    QList<QVariantMap> linhas;
    // Totals add the unrounded values, so they can differ from the sum of the printed lines: two
    // lines of 1.004 print as 1.00 each, yet their total of 2.008 prints as 2.01.
    double desconto = 0;
    double total = 0;
    for (const TProdutoVendido &p : produtos) {
        linhas << QVariantMap{
            {QStringLiteral("COD_PROD"), p.COD_PROD},
            {QStringLiteral("EAN13"), p.EAN13},
            {QStringLiteral("DESC_PROD"), p.DESC_PROD},
            {QStringLiteral("UND"), p.UND},
            {QStringLiteral("VAL_PROD"), Dinheiro(p.VAL_PROD)},
            {QStringLiteral("QTDE"), FormatFloat(QStringLiteral("#,##0.000"), p.QTDE)},
            {QStringLiteral("DESCONTO"), Dinheiro(p.DESCONTO)},
            {QStringLiteral("TOTAL_PROD"), Dinheiro(p.TOTAL_PROD)},
        };
        desconto += p.DESCONTO;
        total += p.TOTAL_PROD;
    }
    // An empty product list still yields a report, with no rows, a count of 0 and zero totals.
    relatorio->Conjunto(QStringLiteral("frxDBDatasetProdutos"), linhas);
    relatorio->Variavel(QStringLiteral("sistema"), sistema);
    // Counts the lines of the list, not the units sold: one line with a quantity of 12 counts as
    // 1.
    relatorio->Variavel(QStringLiteral("total_registros"), QString::number(produtos.size()));
    relatorio->Variavel(QStringLiteral("data_inicial"), DataTexto(inicial));
    relatorio->Variavel(QStringLiteral("data_final"), DataTexto(final));
    relatorio->Variavel(QStringLiteral("total_desconto"), Dinheiro(desconto));
    relatorio->Variavel(QStringLiteral("total_geral"), Dinheiro(total));
    return relatorio;
}
