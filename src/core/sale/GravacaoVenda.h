#pragma once
// Storing a settled sale: the VENDA row, its active lines, the payment lines and
// the instalments, and the consumed pre-sale marked finished. The caller owns the
// transaction; every statement here runs in it, so a refusal anywhere leaves
// nothing behind once the caller rolls back.
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

class TTVenda;
struct TPagamentoVenda;
struct TLinhaParcela;

// True when VENDA already holds a row with `numero`. Raises EErroBanco.
bool VendaJaGravada(QSqlDatabase banco, const QString &numero);

// Writes the sale on `banco`, inside its open transaction. Raises EErroBanco on a
// refused row (EErro with "Falha ao Gravar Formas de Pagamento" or "Falha ao
// Gravar Parcelamento" for the payment and instalment rows). Returns whether
// instalments were written. `aposLinha`, when set, runs after each sale line is
// written, with the line's number.
bool GravaVenda(QSqlDatabase banco, const TTVenda &venda,
                const std::vector<TPagamentoVenda> &pagamentos,
                const std::vector<TLinhaParcela> &parcelas, int numeroCaixa,
                const std::function<void(int)> &aposLinha = {});

// The stored instalments of sale `numeroVenda`, in the order they were written
// (the booklet's order). Raises EErroBanco.
std::vector<TLinhaParcela> ParcelasDaVenda(const QString &numeroVenda);

// Undoes what the payment screen wrote into a sale whose storage failed, so that
// it can be settled again from the start: method totals, amount tendered and
// change zeroed, state back to open. Lines, discount and surcharge stay.
void DesfazPagamentoVenda(TTVenda &venda);
