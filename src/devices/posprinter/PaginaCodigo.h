#pragma once
// Text to the bytes of a receipt printer's character table.
#include <QByteArray>
#include <QString>

// The character tables a receipt printer can be told to use. The ESC t number of
// each (Epson numbering) is given by NumeroEscPos. pcNenhuma prints plain ASCII:
// accents are stripped.
enum class TPaginaCodigo { pcNenhuma, pc437, pc850, pc860, pc858, pc1252 };

// The 128 characters of bytes 0x80..0xFF of `pagina`, or nullptr for pcNenhuma.
const char16_t *TabelaPaginaCodigo(TPaginaCodigo pagina);

// The n of ESC t n for `pagina`; -1 for pcNenhuma (no table command is sent).
int NumeroEscPos(TPaginaCodigo pagina);

// Converts `texto` to `pagina`. A character the table lacks is printed without its
// accent when that gives a character the table has (or plain ASCII), else as "?".
QByteArray ConverterPaginaCodigo(const QString &texto, TPaginaCodigo pagina);

// The inverse, for readers of printer output: bytes of `pagina` to text.
QString LerPaginaCodigo(const QByteArray &bytes, TPaginaCodigo pagina);
