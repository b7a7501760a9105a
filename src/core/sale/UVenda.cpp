/*
 * Keeps the lines and the money of one sale and tells an optional observer of its opening, its
 * line changes and its closing. A line change finds an active line by 1-based position, alters it,
 * rebuilds FSubTotal and FTotal through AtualizarTotalizadoresVenda and only then notifies.
 * Cancelled lines stay in the list with status "C", so positions hold while the sums skip them.
 * FStatusPDV gates the opening: a sale starts only from spFechado, and FinalizarVenda goes back to
 * it. Refused line changes show a message and return, while a refused sale-level discount throws.
 */
#include "core/sale/UVenda.h"

#include "core/sale/NumeracaoVenda.h"

#include "core/base/Arredondamento.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"

namespace {

const QString kTituloAlerta = QStringLiteral("ALERTA");

void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, kTituloAlerta, texto);
}

// "R$ 12,50" as the refusal texts show the amounts.
QString Reais(double valor)
{
    return FormatFloat(QStringLiteral("R$ ##0.00"), valor);
}

bool Desconto(TTipoCalculo tipo)
{
    return tipo == tcDescontoDinheiro || tipo == tcDescontoPorcentagem;
}

} // namespace

TTVenda::TTVenda() = default;

TTVenda::~TTVenda() = default;

// The shared empty vector lets callers loop without asking whether a list exists. A reference to
// the real list dies with LimparLista.
const std::vector<std::unique_ptr<TItemVenda>> &TTVenda::Itens() const
{
    static const std::vector<std::unique_ptr<TItemVenda>> vazia;
    return FListaItens ? *FListaItens : vazia;
}

// ---------------------------------------------------------------------------
// Lifecycle

void TTVenda::IniciarVenda()
{
    switch (FStatusPDV) {
    case spAberto:
        Alerta(QStringLiteral("EXISTEM UMA VENDA EM ANDAMENTO !"));
        return;
    case spBloqueado:
        Alerta(QStringLiteral("O CAIXA ESTÁ BLOQUEADO !"));
        return;
    case spFechado:
        break;
    }

    // The number is requested only once the till is known to be free, so a refused opening leaves
    // the current sale's FIdVenda and FNumeroVenda alone.
    const TNumeroVenda numero = GerarNumeroVenda();
    FIdVenda = numero.Id;
    FNumeroVenda = numero.Numero;
    FStatusPDV = spAberto;
    FStatusVenda = svAberta;
    FCodigoCliente = QStringLiteral("001");
    FNomeCliente = QStringLiteral("CONSUMIDOR");
    // One reading of the clock feeds both fields; two readings around midnight could pair one
    // day's date with the other day's time.
    const QDateTime agora = Agora();
    FDataVenda = agora.date();
    FHoraVenda = agora.time();
    FDinheiro = 0;
    FCheque = 0;
    FCartaoCredito = 0;
    FCartaoDebito = 0;
    FTicket = 0;
    FCreditoLoja = 0;
    FOutros = 0;
    FDesconto = 0;
    FAcrescimo = 0;
    FSubTotal = 0;
    FTotal = 0;
    if (FObservador)
        FObservador->VendaIniciada(*this);
    dm().GravaLog(QStringLiteral("VENDA - ABERTURA"), FNumeroVenda);
}

// The observer is told before LimparLista because it may still read the lines for the closing
// block. Afterwards, item pointers taken from this sale are dangling.
void TTVenda::FinalizarVenda()
{
    FStatusPDV = spFechado;
    if (FObservador)
        FObservador->VendaEncerrada(*this);
    LimparLista();
}

// ---------------------------------------------------------------------------
// Lines

void TTVenda::AdicionarItem(TItemVenda *Item)
{
    // A null item goes to ImprimeItem just for its message; the list and the totals are not
    // touched.
    if (!Item) {
        ImprimeItem(nullptr);
        return;
    }
    if (!FListaItens)
        FListaItens = std::make_unique<std::vector<std::unique_ptr<TItemVenda>>>();
    // From here the list owns the raw pointer, so the caller must not delete it.
    FListaItens->emplace_back(Item);
    // Lines are never taken out of an open sale, so the position is the number.
    Item->FIdItem = int(FListaItens->size());
    // Totals come before ImprimeItem so that the observer reads sums that already include the new
    // line.
    AtualizarTotalizadoresVenda();
    ImprimeItem(Item);
}

// FIdItem and the totals stay as they came. A later AtualizarTotalizadoresVenda would count only
// attached lines with status "A".
void TTVenda::AnexarItemGravado(std::unique_ptr<TItemVenda> Item)
{
    if (!FListaItens)
        FListaItens = std::make_unique<std::vector<std::unique_ptr<TItemVenda>>>();
    FListaItens->push_back(std::move(Item));
}

void TTVenda::ImprimeItem(const TItemVenda *Item)
{
    if (!Item) {
        Alerta(QStringLiteral("NÃO FOI INFORMADO NENHUM ITEM!"));
        return;
    }
    if (FObservador)
        FObservador->ItemAdicionado(*this, *Item);
}

void TTVenda::CancelarItem(int Indice, const TItemVenda *ItemVenda)
{
    if (QtdeItemLista() == 0) {
        Alerta(QStringLiteral("NÃO EXISTE ITENS NA VENDA !"));
        return;
    }
    // ProcurarItem ignores cancelled lines, so cancelling the same line twice ends in the "not
    // found" message.
    TItemVenda *item = ProcurarItem(Indice);
    if (!item) {
        Alerta(QStringLiteral("ITEM NÃO ENCONTRADO !"));
        return;
    }
    item->FStatusProduto = QStringLiteral("C");
    AtualizarTotalizadoresVenda();
    if (FObservador)
        FObservador->ItemCancelado(*this, Indice, ItemVenda ? *ItemVenda : *item);
}

void TTVenda::EditarValorItem(int Indice, double NovoValor)
{
    TItemVenda *item = ProcurarItem(Indice);
    if (!item) {
        Alerta(QStringLiteral("ITEM NÃO ENCONTRADO !"));
        return;
    }
    item->FValorProduto = NovoValor;
    // The line total is rebuilt from quantity and price, not adjusted: 3 units at 2.50 give 7.50.
    item->FValorTotalProduto = ArredondaABNT(item->FQtde * NovoValor, 2);
    AtualizarTotalizadoresVenda();
    if (FObservador)
        FObservador->PrecoItemAlterado(*this, *item);
}

// Turns the request into a money amount, applies it to the current line total and keeps the
// starting total for undoing. On a 10.00 line, a 10% discount takes 1.00 and leaves 9.00; a second
// takes 0.90 and leaves 8.10; a 0% discount then restores 10.00.
void TTVenda::ModificarValorItem(int Item, TTipoCalculo TipoCalculo, double ValorUsuario)
{
    TItemVenda *item = ProcurarItem(Item);
    if (!item) {
        // A percentage surcharge on a missing line passes in silence.
        if (TipoCalculo != tcAcrescimoPorcentagem)
            Alerta(QStringLiteral("ITEM NÃO ENCONTRADO !"));
        return;
    }

    const double total = item->FValorTotalProduto;
    double valor = ValorUsuario;
    switch (TipoCalculo) {
    case tcAcrescimoDinheiro:
    case tcDescontoDinheiro:
        break;
    case tcAcrescimoPorcentagem:
        valor = total * ValorUsuario / 100;
        break;
    case tcDescontoPorcentagem:
        valor = ArredondaABNT(total * ValorUsuario / 100, 2);
        break;
    }

    const bool desconto = Desconto(TipoCalculo);
    // The check runs after a percentage has become money, so both kinds of discount share it. A
    // discount equal to the total passes and leaves the line at zero.
    if (desconto && valor > total) {
        Alerta(QStringLiteral("DESCONTO (") + Reais(valor) +
               QStringLiteral(") É MAIOR QUE O SUB-TOTAL (") + Reais(total) +
               QStringLiteral(") DO ITEM !"));
        return;
    }

    // The first change remembers the line total it started from; a change of
    // zero goes back to it. Changes add up on the current total.
    const double gatilho = TipoCalculo == tcDescontoPorcentagem ? valor : ValorUsuario;
    // FValorOriginal is written only while it is 0, so later changes cannot overwrite the first
    // starting total.
    if (gatilho > 0 && item->FValorOriginal == 0)
        item->FValorOriginal = total;
    double novoTotal;
    if (gatilho == 0 && item->FValorOriginal > 0)
        novoTotal = item->FValorOriginal;
    else
        novoTotal = desconto ? total - valor : total + valor;

    if (desconto)
        item->FDesconto = ArredondaABNT(valor, 2);
    else
        item->FAcrescimo = ArredondaABNT(valor, 2);
    item->FValorTotalProduto = ArredondaABNT(novoTotal, 2);

    AtualizarTotalizadoresVenda();
    if (FObservador)
        FObservador->ItemModificado(*this, Item, desconto, valor);
}

// ---------------------------------------------------------------------------
// Sale totals

void TTVenda::ModificarValorVenda(TTipoCalculo TipoCalculo, double ValorUsuario)
{
    // Builds the exception without throwing it. Both discount cases throw before assigning
    // anything, which keeps the sale unchanged on refusal.
    auto recusa = [](double desconto, double subTotal) {
        return EErro(QStringLiteral("DESCONTO (") + Reais(desconto) +
                     QStringLiteral(") É MAIOR QUE O SUB-TOTAL (") + Reais(subTotal) +
                     QStringLiteral(") DA VENDA !"));
    };

    switch (TipoCalculo) {
    case tcAcrescimoDinheiro:
        FAcrescimo = ValorUsuario;
        FDesconto = 0;
        break;
    case tcAcrescimoPorcentagem:
        // Taken of the total as it stands, earlier surcharge included.
        FAcrescimo = ArredondaABNT(FTotal * ValorUsuario / 100, 2);
        FDesconto = 0;
        break;
    case tcDescontoDinheiro:
        if (ValorUsuario > FTotal)
            throw recusa(ValorUsuario, FTotal);
        FDesconto = ValorUsuario;
        FAcrescimo = 0;
        break;
    case tcDescontoPorcentagem: {
        // The base is the sum of active lines, without any earlier surcharge or discount: 10% on
        // lines worth 50.00 gives 5.00 and a total of 45.00. Repeating it replaces the discount
        // instead of adding to it.
        const double itens = SomarItensVenda();
        const double desconto = ArredondaABNT(itens * ValorUsuario / 100, 2);
        if (desconto > itens)
            throw recusa(desconto, FTotal);
        FSubTotal = itens;
        FDesconto = desconto;
        FAcrescimo = 0;
        break;
    }
    }
    AtualizarTotalizadoresVenda();
}

void TTVenda::CancelarModificacaoValorVenda()
{
    FDinheiro = 0;
    FCheque = 0;
    FCartaoCredito = 0;
    FCartaoDebito = 0;
    FCreditoLoja = 0;
    FValeAlimentacao = 0;
    FValeRefeicao = 0;
    FValePresente = 0;
    FValeCombustivel = 0;
    FOutros = 0;
    FDesconto = 0;
    FAcrescimo = 0;
    FSubTotal = 0;
    FTotal = 0;
    FCodigoAdmin.clear();
    // Must follow the clearing of FDesconto and FAcrescimo; the total then equals the sum of the
    // active lines.
    AtualizarTotalizadoresVenda();
}

double TTVenda::CalcularValorRestantePagamentoVenda()
{
    AtualizarTotalizadoresVenda();
    const double pago = FDinheiro + FCheque + FCartaoCredito + FCartaoDebito + FTicket +
                        FCreditoLoja + FValePresente + FValeCombustivel + FValeRefeicao +
                        FValeAlimentacao + FOutros;
    // Rounding removes floating-point residue that could leave a fraction of a cent unpaid.
    // Overpayment counts as nothing left: 60.00 paid on 50.00 gives -10.00, returned as 0.
    const double restante = ArredondaABNT(FTotal - pago, 2);
    return restante < 0 ? 0 : restante;
}

// FSubTotal and FTotal are derived here from the lines, FAcrescimo and FDesconto, so code that
// changes any of these must call it afterwards.
void TTVenda::AtualizarTotalizadoresVenda()
{
    FSubTotal = SomarItensVenda();
    FTotal = ArredondaABNT(FSubTotal + FAcrescimo - FDesconto, 2);
}

double TTVenda::SomarItensVenda() const
{
    if (!FListaItens)
        return 0;
    double soma = 0;
    for (const auto &item : *FListaItens)
        if (item->FStatusProduto == QLatin1String("A"))
            soma += item->FValorTotalProduto;
    return ArredondaABNT(soma, 2);
}

// ---------------------------------------------------------------------------
// The list

TItemVenda *TTVenda::ProcurarItem(int Indice) const
{
    // The bounds check precedes the conversion to a 0-based index, so 0, negative and too large
    // positions yield nullptr.
    if (!FListaItens || Indice < 1 || Indice > int(FListaItens->size()))
        return nullptr;
    TItemVenda *item = (*FListaItens)[Indice - 1].get();
    return item->FStatusProduto == QLatin1String("A") ? item : nullptr;
}

TItemVenda *TTVenda::UltimoItem() const
{
    if (!FListaItens)
        return nullptr;
    for (auto it = FListaItens->rbegin(); it != FListaItens->rend(); ++it)
        if ((*it)->FStatusProduto == QLatin1String("A"))
            return it->get();
    return nullptr;
}

// Counts cancelled lines too; QtdeItemAtivoLista leaves them out.
int TTVenda::QtdeItemLista() const
{
    return FListaItens ? int(FListaItens->size()) : 0;
}

int TTVenda::QtdeItemAtivoLista() const
{
    if (!FListaItens)
        return 0;
    int ativos = 0;
    for (const auto &item : *FListaItens)
        if (item->FStatusProduto == QLatin1String("A"))
            ++ativos;
    return ativos;
}

// Destroys the lines together with the vector, after which PossuiLista is false until another line
// is added.
void TTVenda::LimparLista()
{
    FListaItens.reset();
}
