#pragma once
// The sale being rung up at the till (and a stored sale read back for reprints).
//
// Every change is told at once to its observer (FObservador, not owned: the sale
// session, which passes it on to the till's receipt view): the sale started, each
// line, each line surcharge, discount, price change or cancellation, and the sale
// closed. All the money arithmetic of the sale happens here; windows only read
// the totals.
#include "core/sale/UItemVenda.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

enum TStatusPDV { spAberto, spFechado, spBloqueado };
enum TStatusVenda { svNone, svAberta, svFinalizada };
enum TTipoCalculo {
    tcAcrescimoDinheiro,
    tcAcrescimoPorcentagem,
    tcDescontoDinheiro,
    tcDescontoPorcentagem
};

class TTVenda;

// Whoever shows the sale as it changes (the till's receipt view and its fields).
// Each notification comes after the change; the defaults ignore it.
class TObservadorVenda
{
public:
    virtual ~TObservadorVenda() = default;
    virtual void VendaIniciada(const TTVenda &) {}
    virtual void ItemAdicionado(const TTVenda &, const TItemVenda &) {}
    // The price of the line, the last one shown, was changed.
    virtual void PrecoItemAlterado(const TTVenda &, const TItemVenda &) {}
    virtual void ItemCancelado(const TTVenda &, int /*indice*/, const TItemVenda &) {}
    // A discount (or surcharge) of `valor` on line `indice`.
    virtual void ItemModificado(const TTVenda &, int /*indice*/, bool /*desconto*/,
                                double /*valor*/) {}
    // The sale was stored or ended as a quote: its closing block.
    virtual void VendaEncerrada(const TTVenda &) {}
    // The open sale `numero` was cancelled.
    virtual void VendaCancelada(const QString & /*numero*/) {}
    // The till became free, open or blocked.
    virtual void EstadoAlterado(TStatusPDV) {}
    // The sale's customer was chosen (code, document and name in the sale).
    virtual void ClienteDefinido(const TTVenda &) {}
};

class TTVenda
{
public:
    TTVenda();
    ~TTVenda();
    TTVenda(const TTVenda &) = delete;
    TTVenda &operator=(const TTVenda &) = delete;

    // Opens the sale: number, header on the receipt view, "VENDA - ABERTURA" log.
    void IniciarVenda();
    // Takes ownership of `Item`, recomputes the totals and prints the line.
    void AdicionarItem(TItemVenda *Item);
    void ImprimeItem(const TItemVenda *Item);
    // A line of a stored sale read back: kept with its stored number, nothing
    // recomputed or printed.
    void AnexarItemGravado(std::unique_ptr<TItemVenda> Item);
    void CancelarItem(int Indice, const TItemVenda *ItemVenda);
    void EditarValorItem(int Indice, double NovoValor);
    void ModificarValorItem(int Item, TTipoCalculo TipoCalculo, double ValorUsuario);
    // Sale-level surcharge or discount. A refused discount raises EErro with the
    // text for the operator; the sale is left as it was.
    void ModificarValorVenda(TTipoCalculo TipoCalculo, double ValorUsuario);
    void CancelarModificacaoValorVenda();
    double CalcularValorRestantePagamentoVenda();
    void AtualizarTotalizadoresVenda();
    double SomarItensVenda() const;
    // The active line at 1-based `Indice`, or nullptr.
    TItemVenda *ProcurarItem(int Indice) const;
    TItemVenda *UltimoItem() const;
    int QtdeItemLista() const;
    int QtdeItemAtivoLista() const;
    void LimparLista();
    // Till free, closing block printed, lines freed.
    void FinalizarVenda();

    // The lines in the order they were rung up (cancelled ones included); empty
    // while the sale has no list.
    const std::vector<std::unique_ptr<TItemVenda>> &Itens() const;
    bool PossuiLista() const { return FListaItens != nullptr; }

    int FIdVenda = 0;
    QString FNumeroCaixa;
    QString FNumeroVenda;
    QDate FDataVenda;
    QTime FHoraVenda;
    QString FCpfCnpjCliente;
    QString FNomeCliente;
    QString FNomeVendedor;
    QString FNumeroPreVenda;
    TStatusVenda FStatusVenda = svNone;
    QString FCodigoFuncionario;
    QString FCodigoCliente;
    QString FCodigoAdmin;
    QString FCodigoVendedor;
    double FDesconto = 0;
    double FAcrescimo = 0;
    double FSubTotal = 0;
    double FTotal = 0;
    double FDinheiro = 0;
    double FCheque = 0;
    double FCartaoCredito = 0;
    double FCartaoDebito = 0;
    double FTicket = 0;
    double FCreditoLoja = 0;
    double FValePresente = 0;
    double FValeCombustivel = 0;
    double FValeRefeicao = 0;
    double FValeAlimentacao = 0;
    double FOutros = 0;
    double FValPago = 0;
    double FTroco = 0;
    TStatusPDV FStatusPDV = spFechado;
    QString FCodigoDevolucao;
    QString FCredenciadoraDebito;
    QString FCredenciadoraCredito;
    TObservadorVenda *FObservador = nullptr;

    int idVenda() const { return FIdVenda; }
    double ValorPago() const { return FValPago; }

private:
    std::unique_ptr<std::vector<std::unique_ptr<TItemVenda>>> FListaItens;
};
