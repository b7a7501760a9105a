#pragma once
// The instalments marked in the receivables window for one payment: only open
// ones, all of one customer. The list's rows carry the marks the grid shows;
// the selection keeps what each instalment held when it was marked.
#include "core/receivables/ConsultaParcelas.h"
#include "core/receivables/uParcela.h"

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
