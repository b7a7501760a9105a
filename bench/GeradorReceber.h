#pragma once
// Ten years of a shop that sells on store credit, for the receivables
// benchmark: the demo shop plus 400 customers. One of them bought 1 250 times in
// 4 monthly instalments from January 2017 to December 2026 (5 000 instalments);
// the others' credit sales of 1 to 10 instalments bring the instalments to
// about 50 000, and walk-in cash sales (40 000) stand between them. Every sale
// has its lines and its payment row. A paid instalment has its payment rows
// (PAGAMENTO_PARCELA) and their "PARCELA" cash movements as a payment writes
// them: a few paid in two parts, some late with interest. Most old instalments
// are paid, a few are late, some partly paid, the recent ones open.
#include <QDate>
#include <QString>

// The day the data was made for: what is late is late on this day.
QDate HojeReceber();

// The customer of 5 000 instalments, and the part of the name the operator types
// (no other customer's name holds it).
inline constexpr const char *kCodigoClienteReceber = "1011";
inline constexpr const char *kPesquisaClienteReceber = "BITTENCOURT";

// Creates `arquivo` (which must not exist) with forced writes, as a till's
// database, and recomputes the index statistics. Raises EErro on failure.
void GerarReceber(const QString &arquivo);

// That database, generated once into /tmp/pdv-bench (again whenever the schema
// changes). Raises EErro.
QString BancoReceber();
