#pragma once
// The instalments marked in the receivables window for one payment: only open
// ones, all of one customer. The list's rows carry the marks the grid shows;
// the selection keeps what each instalment held when it was marked.
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/uParcela.h"
#include "core/sale/ConjuntosPagamento.h"

#include <vector>

// What a change of a mark did.
enum TResultadoMarcacao {
    rmMarcada,
    rmDesmarcada,
    rmQuitada,     // a paid instalment: nothing changes
    rmOutroCliente // the selection holds another customer: nothing changes
};

// The message of a refused mark (title "ALERTA"); empty for the others.
QString MensagemMarcacao(TResultadoMarcacao resultado);

// The instalment of a listed row, as the payment works from it.
TParcela ParcelaDaLinha(const TLinhaReceber &linha);

class TSelecaoParcelas
{
public:
    const std::vector<TParcela> &Parcelas() const { return m_parcelas; }
    int Quantidade() const { return int(m_parcelas.size()); }
    bool Vazia() const { return m_parcelas.empty(); }
    bool Contem(int idParcela) const;
    // "Total Selecionado": what the marked instalments still owe
    // (VALOR_PARCELA - VALOR_PAGO).
    double TotalSelecionado() const;

    // Appends `linha` unless it is paid or of another customer than the
    // instalments already marked.
    TResultadoMarcacao Marca(const TLinhaReceber &linha);
    void Desmarca(int idParcela);
    void Limpa() { m_parcelas.clear(); }

private:
    std::vector<TParcela> m_parcelas;
};

// The receivables list: the rows of a search, with "[X]" the marks.
// Columns: "[X]", the status, "CLIENTE", "VENCIMENTO", "ATRASO", "CÓD.PARCELA",
// "PARCELA", "VALOR  PARCELA", "DESCONTO", "ACRÉSCIMO", "VALOR PAGO",
// "DATA/HORA PAGAMENTO". An open row due before today has a red background.
class TModeloParcelas : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    enum TColuna {
        cpMarca,
        cpStatus,
        cpCliente,
        cpVencimento,
        cpAtraso,
        cpCodigo,
        cpParcela,
        cpValorParcela,
        cpDesconto,
        cpAcrescimo,
        cpValorPago,
        cpDataPagamento,
        cpQuantidade
    };

    // Sets or clears the mark of row `linha` through `selecao` (which refuses
    // paid rows and a second customer).
    TResultadoMarcacao AlteraMarca(int linha, bool marcar, TSelecaoParcelas &selecao);
    // "Marcar Todos": marks every open row from the first, stopping at a
    // second customer (the rows marked before stay); unticked, unmarks every
    // open row.
    TResultadoMarcacao MarcaTodas(bool marcar, TSelecaoParcelas &selecao);

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
};

// "Valores Pagos": "FORMA DE PAGAMENTO", "VALOR PAGO", "DATA DO PAGAMENTO",
// "OBSERVAÇÃO".
class TModeloPagamentosParcela : public TConjuntoMemoria<TPagamentoParcela>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};

// The payment dialog's list of the marked instalments: "Nº VENDA",
// "VENCIMENTO", "CÓD. PARCELA", "PARCELA", "QTDE PARCELAS", "VALOR PARCELA",
// "VALOR PAGO"; late rows red.
class TModeloParcelasMarcadas : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    // The day rows due before it are late.
    void DefinirHoje(const QDate &hoje) { m_hoje = hoje; }
    double TotalValorParcela() const;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    QDate m_hoje;
};

// The due-today list: "DATA VENCIMENTO", "CÓD. CLIENTE", "CLIENTE", "PARCELA",
// "TOTAL", "VALOR PAGO", "VALOR PARCELA".
class TModeloVencimentos : public TConjuntoMemoria<TLinhaReceber>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;
    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
