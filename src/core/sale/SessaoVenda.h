#pragma once
// The sale session: the one object that owns the till's open sale.
//
// It holds the sale (lines, cancellations, discounts), what the payment screen
// adds to it (payment lines, instalments, amount tendered and change), stores it
// in one transaction with its paper and hands it to the fiscal issuing. Windows
// call it and draw what it tells its observers; none of them owns the sale.
//
// Everything the session writes besides the sale itself (the log, the records of
// cancelled lines and sales) goes through the data module's connection.
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/PagamentoVenda.h"
#include "core/sale/UVenda.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TSessaoVenda : private TObservadorVenda
{
public:
    TSessaoVenda();
    ~TSessaoVenda() override;
    TSessaoVenda(const TSessaoVenda &) = delete;
    TSessaoVenda &operator=(const TSessaoVenda &) = delete;

    // Observers are told of every change, in the order they were added (not
    // owned; remove them before they go).
    void AdicionarObservador(TObservadorVenda *observador);
    void RemoverObservador(TObservadorVenda *observador);

    TTVenda &Venda() { return *m_venda; }
    const TTVenda &Venda() const { return *m_venda; }
    TStatusPDV Status() const { return m_venda->FStatusPDV; }
    bool Aberta() const { return Status() == spAberto; }

    // The till blocked (today's register not open) or freed again; an open sale
    // is never blocked.
    void Bloquear();
    void Liberar();

    // ---- The sale

    // A new, empty sale: the till is free.
    void NovaVendaVazia();
    // A new sale opened: its number, "VENDA - ABERTURA" in the log. Refused with
    // a message while a sale is open or the till is blocked.
    void IniciarVenda();
    // Adds `item` at the end, numbered by its position, under the sale's number.
    void AdicionarItem(std::unique_ptr<TItemVenda> item);
    // The line a product lookup prepared, waiting for its quantity; owned here
    // until it joins the sale or another takes its place.
    void PrepararLinha(std::unique_ptr<TItemVenda> item);
    TItemVenda *LinhaPreparada() const { return m_linhaPreparada.get(); }
    // The prepared line with quantity `qtde` (its total at the unit price) joins
    // the sale; nothing without a prepared line.
    void ConfirmarLinhaPreparada(double qtde);
    // The user who sells, kept with the sale.
    void DefinirVendedor(const QString &codigo, const QString &nome);
    // The customer of the open sale (code, document, name); observers are told.
    void DefinirCliente(const QString &codigo, const QString &documento, const QString &nome);
    // The supervisor who authorised a cancellation, kept with the sale.
    void DefinirSupervisor(const QString &codigo);
    // Cancels active line `numero`: the log ("ITEM - CANCELAMENTO ITEM n | CÓD: x")
    // and the cancelled-line record, then the line leaves the totals. Raises
    // EErroBanco when a record cannot be written (the line stays).
    void CancelarItem(int numero);
    // A discount or surcharge on line `numero` (refused with a message as the sale
    // says); logged while the line exists.
    void ModificarValorItem(int numero, TTipoCalculo tipo, double valor);
    // The unit price of the last active line.
    void EditarValorUltimoItem(double valor);
    // Cancels the open sale: its active lines and the sale in the cancellation
    // records (a failure there is shown, not raised), "VENDA - CANCELADA" in the
    // log, and a new empty sale.
    void CancelarVenda();

    // ---- Settling (the payment screen)

    TcdsPagamentoVenda &Pagamentos() { return *m_pagamentos; }
    TcdsParcela &Parcelas() { return *m_parcelas; }
    // Starts settling: no payment line or instalment of an earlier try, the
    // method descriptions from the payment-method table (raises EErroBanco).
    void IniciarPagamento();
    // `valor` tendered in method `codigo`: credited up to the remainder, the
    // rest is change. Amount tendered and change are this entry's.
    TEntradaPagamento AdicionarPagamento(int codigo, double valor);
    // Removes payment line `linha`; the change goes back to zero. Returns the
    // line's amount.
    double RemoverPagamento(int linha);
    // Sale-level discount or surcharge; a refused discount raises EErro.
    void ModificarValorVenda(TTipoCalculo tipo, double valor);
    // Replaces the instalments by those of `p`.
    void GerarParcelas(const TParcelamento &p,
                       const std::function<void(const QString &)> &falhaCodigo = {});
    TVerificacaoFinalizacao VerificarFinalizacao();
    // The sale settled: the customer's document, the operator, the acquirers,
    // ready to store.
    void MarcarFinalizada(const QString &documento);
    // Back to the till: payments, discount and surcharge undone.
    void VoltarDoPagamento();

    // ---- Storing and paper

    // What the session asks of the program while it stores a sale.
    struct TEtapas
    {
        // Issues the fiscal document of the sale just stored (the issuing
        // window), its lines in the data module's item view; unset: the plain
        // receipt.
        std::function<void(const TTVenda &venda)> EmitirDocumentoFiscal;
    };
    TEtapas Etapas;

    // Stores the settled sale in one transaction: the sale, its active lines,
    // payments and instalments, the pre-sale closed, "VENDA - FINALIZADA"; the
    // booklet when set to print by itself; the commit. Then the fiscal document
    // (when the shop has a SAT device and the operator wants it) or the plain
    // receipt and its second copy, as the operator answers: a failure there is
    // shown, and the sale stays stored. A refusal before the transaction is
    // shown and false returned, the sale as it was. A failure inside rolls
    // everything back, leaves the sale open to be settled again from the start
    // and raises EErro ("Erro ao gravar Venda:" ...). Stored, the sale closes and
    // a new empty one takes its place.
    bool Gravar();

    // The quote of the open sale on the till printer or on `impressora`; with
    // "ORÇAMENTO - [CLIENTE: …] - [VALOR: …]" in the log when on the till printer.
    void ImprimirOrcamento(const QString &impressora = QString());
    // A quote stores nothing: the sale ends here and the till is free.
    void EncerrarOrcamento();
    // The receipt of the current sale (again, with `reimpressao`).
    void ImprimirVenda(bool reimpressao);
    // After a sale stored without a fiscal document: the receipt and a second
    // copy, as the settings have the operator asked.
    void EnviarImpressaoSimples();

private:
    // The sale's own notifications, passed on to the observers.
    void VendaIniciada(const TTVenda &venda) override;
    void ItemAdicionado(const TTVenda &venda, const TItemVenda &item) override;
    void PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item) override;
    void ItemCancelado(const TTVenda &venda, int indice, const TItemVenda &item) override;
    void ItemModificado(const TTVenda &venda, int indice, bool desconto, double valor) override;
    void VendaEncerrada(const TTVenda &venda) override;
    void Avisa(const std::function<void(TObservadorVenda &)> &aviso);
    void AvisaEstado();

    void GravarItemCancelado(const TItemVenda &item);
    void GravarVendaCancelada();
    void FecharPagamento();

    std::unique_ptr<TTVenda> m_venda;
    std::unique_ptr<TItemVenda> m_linhaPreparada;
    std::unique_ptr<TcdsPagamentoVenda> m_pagamentos;
    std::unique_ptr<TcdsParcela> m_parcelas;
    std::vector<TObservadorVenda *> m_observadores;
};
