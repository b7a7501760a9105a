#pragma once
// Pre-sales: orders prepared at a counter (by the back office, in PRE_VENDA and
// ITEM_PRE_VENDA) and paid at the till. The search the till's F9 window runs,
// the lines of one pre-sale, loading it into the till's sale and the text of
// its preview. The till only reads these tables; storing the sale that carries
// a pre-sale closes it (GravacaoVenda).
#include "core/printing/FormatacaoLinhas.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <vector>

class TItemVenda;
class TSessaoVenda;

// A row of PRE_VENDA.
struct TPreVenda
{
    int ID = 0;
    QString N_PRE_VENDA;
    QDate DATA_PRE_VENDA;
    QString COD_FUNC;
    QString COD_CLIENTE;
    double VALOR_TOTAL = 0;
    QString STATUS; // "A" open, "C" cancelled, "F" finished
    QTime HORA_PRE_VENDA;
    QString TERMINAL;
    QString N_ORCAMENTO;
    QString NOME_FUNC;
    QString NOME_CLIENTE;
};

// A row of ITEM_PRE_VENDA.
struct TItemPreVenda
{
    int ID = 0;
    QString N_PRE_VENDA;
    QString EAN13;
    QString DESC_PROD;
    double QTDE = 0;
    QString UND;
    double VALOR_UNITARIO = 0;
    double VALOR_TOTAL_PROD = 0;
    QString STATUS;
};

// The search options of the window ("Opções de Pesquisa").
enum class TOpcaoPesquisaPreVenda {
    NumeroPreVenda, // "Nº Pré Venda": the number contains the text
    Cliente,        // "Cliente": NOME_CLIENTE contains the text
    Data,           // "Data": DATA_PRE_VENDA from `inicio` to `fim`, both included
    Funcionario,    // "Funcionário": NOME_FUNC contains the text
};

// The open pre-sales of today, newest first. Raises EErroBanco.
std::vector<TPreVenda> PesquisaInicialPreVendas();
// The pre-sales of `opcao`, newest first. A text option with an empty text lists
// every pre-sale, of any state and date. "Contains" ignores case, and the text
// is a parameter taken literally ('%' and '_' are no wildcards). The dates count
// only for TOpcaoPesquisaPreVenda::Data. Raises EErroBanco.
std::vector<TPreVenda> PesquisaPreVendas(TOpcaoPesquisaPreVenda opcao, const QString &texto,
                                         const QDate &inicio = {}, const QDate &fim = {});

// The lines of pre-sale `numero`, in the order they were stored. Raises EErroBanco.
std::vector<TItemPreVenda> ItensPreVenda(const QString &numero);

// Whether `preVenda` may go to the till: neither finished ("F") nor cancelled ("C").
bool PreVendaCarregavel(const TPreVenda &preVenda);

// Loads `preVenda` into the till's sale. Nothing happens (false) when it may not
// be loaded. Else `iniciarVenda` starts the sale the way the till does (the
// seller asked when configured); when no sale opened, false. The sale takes the
// pre-sale's number and customer code (the customer's name and document stay
// the sale's), then each line of the pre-sale, in stored order, is added
// through the session, and `aposLinha` is told of it: unit price and quantity
// of the pre-sale, line total their product (not rounded), product code and
// receipt description of the active product with that EAN-13 (empty without
// one), no cost. True once every line is in. Raises EErroBanco; the lines added
// before a failure stay in the sale.
bool CarregaPreVenda(TSessaoVenda &sessao, const TPreVenda &preVenda,
                     const std::function<void()> &iniciarVenda,
                     const std::function<void(const TItemVenda &)> &aposLinha = {});

// What the till's unit-price field shows for a loaded line: the quantity in its
// shortest form, " x ", the unit price as "##0.00" ("3 x 1,99").
QString TextoUnitarioPreVenda(double qtde, double valorUnitario);

// One line of the preview, with its alignment in the view.
struct TLinhaPreVisualizacao
{
    TAlinhamento Alinhamento = taEsquerda;
    QString Texto;

    bool operator==(const TLinhaPreVisualizacao &) const = default;
};

// The preview of pre-sale `numero`: a heading, the pre-sale's data and state,
// a column header, one receipt item line per line of the pre-sale and the
// total; no line when there is no such pre-sale. Raises EErroBanco.
std::vector<TLinhaPreVisualizacao> PreVisualizarPreVenda(const QString &numero);
