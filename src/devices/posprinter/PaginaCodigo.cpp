/*
 * Converts between Unicode text and the single-byte character tables of receipt printers. The
 * tables for bytes 0x80 to 0xFF come from TabelaPaginaCodigo; reading indexes them directly, while
 * writing uses a reverse hash built from them on first use. Bytes below 0x80 are ASCII in both
 * directions.
 */
#include "devices/posprinter/PaginaCodigo.h"

#include <QHash>

int NumeroEscPos(TPaginaCodigo pagina)
{
    switch (pagina) {
    case TPaginaCodigo::pc437: return 0;
    case TPaginaCodigo::pc850: return 2;
    case TPaginaCodigo::pc860: return 3;
    case TPaginaCodigo::pc1252: return 16;
    case TPaginaCodigo::pc858: return 19;
    case TPaginaCodigo::pcNenhuma: break;
    }
    return -1;
}

namespace {

// Character -> byte of one table, built once per table.
const QHash<char16_t, char> &Reverso(TPaginaCodigo pagina)
{
    // Indexed by the enum's position, so a new page needs both arrays enlarged.
    static QHash<char16_t, char> tabelas[6];
    static bool prontas[6] = {};
    const int i = static_cast<int>(pagina);
    if (!prontas[i]) {
        if (const char16_t *t = TabelaPaginaCodigo(pagina)) {
            // Zero marks a byte with no character. When a character appears twice in a table, the
            // lowest byte is kept.
            for (int b = 0; b < 128; ++b)
                if (t[b] != 0 && !tabelas[i].contains(t[b]))
                    tabelas[i].insert(t[b], static_cast<char>(0x80 + b));
        }
        prontas[i] = true;
    }
    return tabelas[i];
}

bool Converte(char16_t c, const QHash<char16_t, char> &tabela, char &saida)
{
    if (c < 0x80) {
        saida = static_cast<char>(c);
        return true;
    }
    auto it = tabela.constFind(c);
    if (it == tabela.constEnd())
        return false;
    saida = it.value();
    return true;
}

} // namespace

// Gives exactly one byte for each QChar, which lets the text printer path pad a line by its
// QString length before converting it. With pcNenhuma the hash is empty, so ç decomposes to c plus
// a cedilla and prints as c, while € has no plain form and prints as a question mark.
QByteArray ConverterPaginaCodigo(const QString &texto, TPaginaCodigo pagina)
{
    static const QHash<char16_t, char> vazia;
    const QHash<char16_t, char> &tabela =
        pagina == TPaginaCodigo::pcNenhuma ? vazia : Reverso(pagina);
    QByteArray saida;
    saida.reserve(texto.size());
    for (QChar qc : texto) {
        char b = 0;
        if (Converte(qc.unicode(), tabela, b)) {
            saida.append(b);
            continue;
        }
        // Without its accent: the first character of the decomposed form.
        const QString base = QString(qc).normalized(QString::NormalizationForm_D);
        // The comparison with qc skips a second lookup for characters that do not decompose.
        if (!base.isEmpty() && base.at(0) != qc && Converte(base.at(0).unicode(), tabela, b))
            saida.append(b);
        else
            saida.append('?');
    }
    return saida;
}

QString LerPaginaCodigo(const QByteArray &bytes, TPaginaCodigo pagina)
{
    const char16_t *t = TabelaPaginaCodigo(pagina);
    QString saida;
    saida.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            saida.append(QChar(b));
        else if (t && t[b - 0x80] != 0)
            saida.append(QChar(t[b - 0x80]));
        else
            saida.append(QChar(0xFFFD));
    }
    return saida;
}
