#pragma once
// The one place that chooses where this till's paper goes. Two roads: the
// receipt printer in its tag language (printer settings IMPRESSORA_ESCPOS = 1),
// or the report templates on the system printer that PORTA names. Every paper
// of the program (receipt, quote, booklet, cash papers, extrato) asks here.
#include <QString>
#include <functional>

enum class TCaminhoPapel {
    ImpressoraRecibos,
    Relatorio
};

// The road of the printer settings record; the report road while there is none.
TCaminhoPapel CaminhoPapel();
// Whether the printer is on (FImpressoraAtiva). Nothing is printed while it is off.
bool ImpressoraAtiva();
// The system printer of the report road: PORTA, without a "RAW:" prefix.
QString ImpressoraRelatorios();

// What runs once the receipt printer was set up and before its paper: the
// windows show the printer check here. Unset: nothing.
using TAntesDoPapel = std::function<void()>;
