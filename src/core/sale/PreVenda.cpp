/*
 * Finds pre-sales in the database, copies one into the running sale and lays out its text preview.
 * Every header search goes through one SELECT whose columns are read back by position; a search
 * supplies only its condition and parameters. Loading and previewing take the lines from the same
 * query by pre-sale number, so both see the same lines in the same order. Loading depends on
 * order: the caller's callback starts the sale, the session must then report it open, and only
 * after that are the number, customer code and lines put in.
 */
#include "core/sale/PreVenda.h"

#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/sale/SessaoVenda.h"
#include "core/sale/UItemVenda.h"
#include "devices/base/Formatacao.h"

#include <QStringList>
#include <memory>

namespace {

// LePreVendas reads these columns by index, 0 to 11, so a column added, dropped or moved here
// needs the same change there. The trailing space keeps the condition apart from the table name.
const QString kSqlPreVenda =
    QStringLiteral("SELECT ID, N_PRE_VENDA, DATA_PRE_VENDA, COD_FUNC, COD_CLIENTE, VALOR_TOTAL, "
                   "STATUS, HORA_PRE_VENDA, TERMINAL, N_ORCAMENTO, NOME_FUNC, NOME_CLIENTE ")
    + QStringLiteral("FROM PRE_VENDA ");
// The leading space matters: this text is joined straight onto the condition, or onto the table
// name when the condition is empty.
const QString kOrdem = QStringLiteral(" ORDER BY ID DESC");

// Runs `q` (the pre-sale columns in their order) and reads every row.
std::vector<TPreVenda> LePreVendas(TConsulta &q)
{
    q.Executa();
    std::vector<TPreVenda> lista;
    while (q.Proximo()) {
        TPreVenda p;
        p.ID = q.Campo(0).toInt();
        p.N_PRE_VENDA = q.Campo(1).toString();
        p.DATA_PRE_VENDA = q.Campo(2).toDate();
        p.COD_FUNC = q.Campo(3).toString();
        p.COD_CLIENTE = q.Campo(4).toString();
        p.VALOR_TOTAL = q.Campo(5).toDouble();
        p.STATUS = q.Campo(6).toString();
        p.HORA_PRE_VENDA = q.Campo(7).toTime();
        p.TERMINAL = q.Campo(8).toString();
        p.N_ORCAMENTO = q.Campo(9).toString();
        p.NOME_FUNC = q.Campo(10).toString();
        p.NOME_CLIENTE = q.Campo(11).toString();
        lista.push_back(std::move(p));
    }
    return lista;
}

std::vector<TPreVenda> Pesquisa(const QString &condicao, TParametros parametros)
{
    // The condition becomes part of the statement text, so callers build it from fixed strings and
    // column names; whatever the user typed travels in the parameters.
    TConsulta q(kSqlPreVenda + condicao + kOrdem);
    q.Params(parametros);
    return LePreVendas(q);
}

// The column a text option looks in.
QString ColunaTexto(TOpcaoPesquisaPreVenda opcao)
{
    switch (opcao) {
    case TOpcaoPesquisaPreVenda::NumeroPreVenda:
        return QStringLiteral("N_PRE_VENDA");
    case TOpcaoPesquisaPreVenda::Cliente:
        return QStringLiteral("NOME_CLIENTE");
    case TOpcaoPesquisaPreVenda::Funcionario:
        return QStringLiteral("NOME_FUNC");
    // A date search has no text column. PesquisaPreVendas handles that option before it asks for a
    // column, so the empty name returned below never reaches a statement.
    case TOpcaoPesquisaPreVenda::Data:
        break;
    }
    return {};
}

// The sale line of one pre-sale line.
std::unique_ptr<TItemVenda> LinhaVenda(const TItemPreVenda &i)
{
    auto item = std::make_unique<TItemVenda>();
    item->FEan13 = i.EAN13;
    item->FUnidade = i.UND;
    item->FDescricaoProduto = i.DESC_PROD;
    item->FValorProduto = i.VALOR_UNITARIO;
    item->FQtde = i.QTDE;
    // Worked out from quantity and unit price; the stored VALOR_TOTAL_PROD is not used. For
    // example, 0.335 x 9.99 stays 3.34665 here, with no rounding to cents.
    item->FValorTotalProduto = i.QTDE * i.VALOR_UNITARIO;
    // One lookup for each line loaded. When no active product has the barcode, the line is still
    // returned, with the description and price the pre-sale stored.
    TConsulta produto(QStringLiteral(
        "SELECT COD_PROD, DESC_CUPOM FROM PRODUTO WHERE EAN13 = :EAN13 AND ATIVO = 1"));
    produto.Param(QStringLiteral("EAN13"), i.EAN13).Executa();
    if (produto.Proximo()) {
        item->FCodigoProduto = produto.Campo(0).toString();
        item->FDescricaoCupom = produto.Campo(1).toString();
    }
    return item;
}

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

QString TextoStatus(const QString &status)
{
    if (status == QLatin1String("A"))
        return QStringLiteral("Status: EM ABERTO");
    if (status == QLatin1String("C"))
        return QStringLiteral("Status: CANCELADO");
    if (status == QLatin1String("F"))
        return QStringLiteral("Status: FINALIZADO");
    // Any other status, an empty one included, leaves the label with nothing after it.
    return QStringLiteral("Status: ");
}

} // namespace

std::vector<TPreVenda> PesquisaInicialPreVendas()
{
    return Pesquisa(QStringLiteral("WHERE STATUS = :STATUS AND DATA_PRE_VENDA = :DATA"),
                    {{"STATUS", QStringLiteral("A")}, {"DATA", Hoje()}});
}

std::vector<TPreVenda> PesquisaPreVendas(TOpcaoPesquisaPreVenda opcao, const QString &texto,
                                         const QDate &inicio, const QDate &fim)
{
    // Handled first because this option ignores the text: an empty text with the date option must
    // not fall into the branch below that lists everything.
    if (opcao == TOpcaoPesquisaPreVenda::Data)
        return Pesquisa(QStringLiteral("WHERE DATA_PRE_VENDA BETWEEN :INICIO AND :FIM"),
                        {{"INICIO", inicio}, {"FIM", fim}});
    if (texto.isEmpty())
        return Pesquisa(QString(), {});
    // CONTAINING: a plain "contains", whatever the case, without wildcards.
    return Pesquisa(QStringLiteral("WHERE ") + ColunaTexto(opcao)
                        + QStringLiteral(" CONTAINING :TEXTO"),
                    {{"TEXTO", texto}});
}

std::vector<TItemPreVenda> ItensPreVenda(const QString &numero)
{
    TConsulta q(QStringLiteral("SELECT ID, N_PRE_VENDA, EAN13, DESC_PROD, QTDE, UND, "
                               "VALOR_UNITARIO, VALOR_TOTAL_PROD, STATUS FROM ITEM_PRE_VENDA "
                               "WHERE N_PRE_VENDA = :N_PRE_VENDA ORDER BY ID"));
    q.Param(QStringLiteral("N_PRE_VENDA"), numero).Executa();
    std::vector<TItemPreVenda> itens;
    while (q.Proximo()) {
        TItemPreVenda i;
        i.ID = q.Campo(0).toInt();
        i.N_PRE_VENDA = q.Campo(1).toString();
        i.EAN13 = q.Campo(2).toString();
        i.DESC_PROD = q.Campo(3).toString();
        i.QTDE = q.Campo(4).toDouble();
        i.UND = q.Campo(5).toString();
        i.VALOR_UNITARIO = q.Campo(6).toDouble();
        i.VALOR_TOTAL_PROD = q.Campo(7).toDouble();
        i.STATUS = q.Campo(8).toString();
        itens.push_back(std::move(i));
    }
    return itens;
}

bool PreVendaCarregavel(const TPreVenda &preVenda)
{
    // Only these two exact values refuse the load; any other status, even an empty one, passes.
    return preVenda.STATUS != QLatin1String("F") && preVenda.STATUS != QLatin1String("C");
}

bool CarregaPreVenda(TSessaoVenda &sessao, const TPreVenda &preVenda,
                     const std::function<void()> &iniciarVenda,
                     const std::function<void(const TItemVenda &)> &aposLinha)
{
    // Checked before iniciarVenda runs, so a refused pre-sale does not start a sale.
    if (!PreVendaCarregavel(preVenda))
        return false;
    iniciarVenda();
    // The callback returns nothing, so the session's own state tells whether a sale really opened,
    // for instance when the start was given up.
    if (!sessao.Aberta())
        return false;
    // Taken only after iniciarVenda: starting a sale through the session replaces the TTVenda
    // object, and a reference from before would point to a destroyed one.
    TTVenda &venda = sessao.Venda();
    venda.FNumeroPreVenda = preVenda.N_PRE_VENDA;
    venda.FCodigoCliente = preVenda.COD_CLIENTE;
    for (const TItemPreVenda &linha : ItensPreVenda(preVenda.N_PRE_VENDA)) {
        std::unique_ptr<TItemVenda> item = LinhaVenda(linha);
        // The reference is taken before the move because `item` is null afterwards. The session
        // hands on the same object by pointer, so aposLinha sees the line with the number the
        // session gave it.
        const TItemVenda &adicionado = *item;
        sessao.AdicionarItem(std::move(item));
        if (aposLinha)
            aposLinha(adicionado);
    }
    return true;
}

QString TextoUnitarioPreVenda(double qtde, double valorUnitario)
{
    return FloatToStr(qtde) + QStringLiteral(" x ")
           + FormatFloat(QStringLiteral("##0.00"), valorUnitario);
}

std::vector<TLinhaPreVisualizacao> PreVisualizarPreVenda(const QString &numero)
{
    const std::vector<TPreVenda> encontradas =
        Pesquisa(QStringLiteral("WHERE N_PRE_VENDA = :N_PRE_VENDA"), {{"N_PRE_VENDA", numero}});
    if (encontradas.empty())
        return {};
    // Should several rows carry the same number, the search order makes this the one with the
    // highest ID.
    const TPreVenda &p = encontradas.front();
    // One string serves as every separator, so all of them have the same width.
    const QString traco = InseriTraco(70, false, false);

    std::vector<TLinhaPreVisualizacao> l;
    const auto linha = [&l](TAlinhamento alinhamento, const QString &texto) {
        l.push_back({alinhamento, texto});
    };
    linha(taCentro, traco);
    linha(taCentro, QStringLiteral("*** PRÉ-VENDA ***"));
    linha(taCentro, QString());

    linha(taEsquerda, QStringLiteral("Nº Pré-Venda: ") + p.N_PRE_VENDA + QStringLiteral(" | Data: ")
                          + DataTexto(p.DATA_PRE_VENDA) + QStringLiteral(" | Hora: ")
                          + HoraTexto(p.HORA_PRE_VENDA));
    linha(taEsquerda, QStringLiteral("Cliente: ") + p.NOME_CLIENTE);
    linha(taEsquerda, QStringLiteral("Funcionário: ") + p.NOME_FUNC);
    linha(taEsquerda, TextoStatus(p.STATUS));
    linha(taEsquerda, QStringLiteral("Total: ") + Dinheiro(p.VALOR_TOTAL));
    linha(taEsquerda, traco);
    linha(taEsquerda, traco);
    // The column titles, each right-aligned in its width and never cut.
    linha(taEsquerda,
          QStringList{
              QStringLiteral("ITEM").rightJustified(1), QStringLiteral("CODIGO").rightJustified(5),
              QStringLiteral("DESCRICAO").rightJustified(20),
              QStringLiteral("QTDE").rightJustified(14), QStringLiteral("UND").rightJustified(3),
              QStringLiteral("VALOR").rightJustified(7), QStringLiteral("TOTAL").rightJustified(6)}
              .join(QLatin1Char(' ')));
    linha(taEsquerda, traco);

    // Lines are numbered 1, 2, 3 by their place in the preview, not by their ID. Each line's total
    // is quantity times unit price, as in loading, while the total at the foot is the VALOR_TOTAL
    // stored with the pre-sale.
    int numeroLinha = 0;
    for (const TItemPreVenda &i : ItensPreVenda(p.N_PRE_VENDA))
        linha(taCentro, FormataImpressaoItem(QString::number(++numeroLinha), i.EAN13, i.DESC_PROD,
                                             FormatFloat(QStringLiteral("0.000"), i.QTDE), i.UND,
                                             Dinheiro(i.VALOR_UNITARIO),
                                             Dinheiro(i.QTDE * i.VALOR_UNITARIO), 23));

    // Centred, as the item lines above it.
    linha(taCentro, traco);
    linha(taDireita, QStringLiteral("Total: ") + Dinheiro(p.VALOR_TOTAL));
    linha(taCentro, traco);
    linha(taCentro, QStringLiteral("*** APENAS PARA VISUALZAÇÃO ***"));
    return l;
}
