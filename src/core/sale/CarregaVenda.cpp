// Reading a stored sale back into a sale object, and its lines with tax data.
#include "core/sale/CarregaVenda.h"

#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/sale/PagamentoVenda.h"
#include "core/sale/UVenda.h"

namespace {

// The sale field a stored payment-method code ("01" ... "99") accumulates in,
// or nullptr for a code that is not one of the ten.
double *CampoForma(TTVenda &v, const QString &codigo)
{
    // The length test turns away "1" and "001", which toInt would read as 1. Text that is not a
    // number becomes 0. The method's entry holds a pointer to member, applied to `v`, so the
    // result points into that sale and lasts only as long as it does.
    const TFormaPagamentoVenda *forma =
        codigo.size() == 2 ? FormaPagamentoVenda(codigo.toInt()) : nullptr;
    return forma ? &(v.*(forma->Total)) : nullptr;
}

QString Texto(const TConsulta &c, const char *campo)
{
    return c.Campo(QLatin1String(campo)).toString();
}

// A NULL column reads as 0, as a null QVariant converts to it.
double Numero(const TConsulta &c, const char *campo)
{
    return c.Campo(QLatin1String(campo)).toDouble();
}

} // namespace

std::unique_ptr<TTVenda> CarregarObjetoVenda(const QString &NumeroVenda)
{
    TConsulta venda(QStringLiteral("SELECT * FROM VENDA WHERE N_VENDA = :VENDA"));
    venda.Param(QStringLiteral("VENDA"), NumeroVenda).Executa();
    // Checked before the object is built; the payments and lines are not queried for a sale that
    // is not there.
    if (!venda.Proximo())
        return nullptr;

    auto v = std::make_unique<TTVenda>();
    v->FStatusPDV = spFechado;
    v->FStatusVenda = svNone;
    v->FNumeroVenda = NumeroVenda;
    v->FNumeroCaixa = Texto(venda, "NUMERO_CAIXA");
    v->FIdVenda = venda.Campo(QStringLiteral("ID")).toInt();
    v->FCodigoCliente = Texto(venda, "COD_CLI");
    v->FCpfCnpjCliente = Texto(venda, "CPF_CLIENTE");
    // The totals are taken from the sale's own columns and are not recomputed from the lines
    // loaded further down.
    v->FSubTotal = Numero(venda, "SUB_TOTAL");
    v->FTotal = Numero(venda, "VAL_TOTAL");
    v->FDesconto = Numero(venda, "DESCONTO");
    v->FAcrescimo = Numero(venda, "ACRESCIMO");
    v->FCodigoFuncionario = Texto(venda, "COD_FUNC");
    v->FCodigoDevolucao = Texto(venda, "N_DEVOLUCAO");
    v->FCreditoLoja = Numero(venda, "VALOR_TROCA");
    v->FDataVenda = venda.Campo(QStringLiteral("DATA_VENDA")).toDate();
    v->FHoraVenda = venda.Campo(QStringLiteral("HORA_VENDA")).toTime();
    v->FNumeroPreVenda = Texto(venda, "N_PRE_VENDA");
    v->FCredenciadoraDebito = Texto(venda, "CODIGO_CREDENCIADORA_DEBITO");
    v->FCredenciadoraCredito = Texto(venda, "CODIGO_CREDENCIADORA_CREDITO");
    // The change is kept in the OUTROS column and the amount paid in DINHEIRO, which the column
    // names do not tell.
    v->FTroco = Numero(venda, "OUTROS");
    v->FValPago = Numero(venda, "DINHEIRO");

    TConsulta pagamentos(QStringLiteral(
        "SELECT * FROM PAGAMENTO_VENDA WHERE N_VENDA = :VENDA AND STATUS = :STATUS"));
    // Only payment rows with STATUS "F" count.
    pagamentos.Params({{"VENDA", NumeroVenda}, {"STATUS", QStringLiteral("F")}}).Executa();
    // The code is trimmed because CampoForma wants exactly two characters, and padding would make
    // it unknown. Rows with an unknown code are skipped. The amount is assigned, not added, which
    // relies on a sale having at most one row per method.
    while (pagamentos.Proximo())
        if (double *campo = CampoForma(*v, Texto(pagamentos, "FORMA_PAGAMENTO").trimmed()))
            *campo = Numero(pagamentos, "VALOR_PAGO");

    // Ordered so that the lines are attached in the sequence of their item numbers.
    TConsulta itens(
        QStringLiteral("SELECT * FROM ITEM_VENDA WHERE N_VENDA = :VENDA ORDER BY ID_ITEM"));
    itens.Param(QStringLiteral("VENDA"), NumeroVenda).Executa();
    while (itens.Proximo()) {
        auto item = std::make_unique<TItemVenda>();
        item->FNVenda = NumeroVenda;
        item->FIdItem = itens.Campo(QStringLiteral("ID_ITEM")).toInt();
        item->FEan13 = Texto(itens, "EAN13");
        item->FCodigoProduto = Texto(itens, "COD_PROD");
        item->FDescricaoProduto = Texto(itens, "DESC_PROD");
        // The receipt description has no column of its own here; it repeats DESC_PROD.
        item->FDescricaoCupom = item->FDescricaoProduto;
        item->FQtde = Numero(itens, "QTDE");
        item->FUnidade = Texto(itens, "UND");
        item->FDesconto = Numero(itens, "DESCONTO");
        item->FAcrescimo = Numero(itens, "ACRESCIMO");
        item->FValorProduto = Numero(itens, "VAL_PROD");
        item->FValorOriginal = Numero(itens, "VALOR_ORIGINAL");
        item->FValorTotalProduto = Numero(itens, "TOTAL_PROD");
        item->FStatusProduto = Texto(itens, "STATUS");
        // Only the date is read; the empty QTime makes the moment midnight.
        item->FDataCadastro = QDateTime(itens.Campo(QStringLiteral("DATA_CADASTRO")).toDate(), QTime());
        // Ownership passes to the sale, so `item` is empty afterwards.
        v->AnexarItemGravado(std::move(item));
    }
    return v;
}

bool Busca_ItemPedido(const QString &Venda)
{
    // The chain is held by the data module and found by name, so it is closed first to drop the
    // lines of an earlier sale. It stays open on return for the caller to read, until the next
    // call replaces its contents.
    TCadeiaDados &cadeia = dm().Cadeia(QStringLiteral("ItemVendaCompleto"));
    cadeia.Fechar();
    cadeia.Abrir({{"N_VENDA", Venda}});
    return cadeia.Linhas() > 0;
}
