/*
 * Turns printing operations such as bold, feed, cut, drawer pulse, bar code and QR code into byte
 * strings, and performs no output itself. CriarComandos picks the command set for a model, and the
 * caller joins the returned arrays in print order. The plain text set gives back only data and
 * line feeds. ESC/Bema derives from ESC/POS and replaces just the commands that differ, so a
 * change to the ESC/POS alignment, underline, bar code or QR code bytes reaches both families.
 */
#include "devices/posprinter/ComandosImpressora.h"

#include <QtGlobal>

namespace {
constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char DLE = 0x10;
constexpr char EOT = 0x04;

QByteArray Bytes(std::initializer_list<int> valores)
{
    QByteArray b;
    for (int v : valores)
        b.append(static_cast<char>(v));
    return b;
}
} // namespace

QByteArray TComandosImpressora::AvancarLinhas(int linhas) const
{
    // A negative count gives an empty array, since QByteArray would read a negative size with a
    // fill character differently from zero lines.
    return QByteArray(qMax(0, linhas), '\n');
}

QByteArray TComandosImpressora::PedidoStatus(int) const
{
    return {};
}

std::unique_ptr<TComandosImpressora> CriarComandos(TModeloImpressoraPOS modelo)
{
    switch (modelo) {
    case TModeloImpressoraPOS::ppTexto:
        return std::make_unique<TComandosTexto>();
    case TModeloImpressoraPOS::ppEscBematech:
        return std::make_unique<TComandosEscBema>();
    default:
        return std::make_unique<TComandosEscPos>();
    }
}

// ---- plain text ----

QByteArray TComandosTexto::CodigoBarras(TTipoCodigoBarras, const QByteArray &dados,
                                        const TParametrosComandos &) const
{
    return dados + '\n';
}

QByteArray TComandosTexto::QRCode(const QByteArray &dados, const TParametrosComandos &) const
{
    return dados + '\n';
}

// ---- ESC/POS ----

QByteArray TComandosEscPos::Inicializar(const TParametrosComandos &p) const
{
    QByteArray b = Bytes({ESC, '@'});
    // A negative number means no table is selected, so the printer keeps the one ESC @ left
    // active.
    const int tabela = NumeroEscPos(p.PaginaCodigo);
    if (tabela >= 0)
        b += Bytes({ESC, 't', tabela});
    if (p.EspacoEntreLinhas > 0)
        b += Bytes({ESC, '3', qBound(0, p.EspacoEntreLinhas, 255)});
    return b;
}

QByteArray TComandosEscPos::Alinhamento(TAlinhamentoPOS alinhamento) const
{
    return Bytes({ESC, 'a', static_cast<int>(alinhamento)});
}

QByteArray TComandosEscPos::Negrito(bool ligado) const
{
    return Bytes({ESC, 'E', ligado ? 1 : 0});
}

QByteArray TComandosEscPos::Condensado(bool ligado) const
{
    return Bytes({ESC, 'M', ligado ? 1 : 0});
}

QByteArray TComandosEscPos::Expandido(bool ligado) const
{
    // The high half of n is the width factor and the low half the height, so 0x10 doubles the
    // width only; line widths are halved to match in Codificar.
    return Bytes({GS, '!', ligado ? 0x10 : 0x00});
}

QByteArray TComandosEscPos::Sublinhado(bool ligado) const
{
    return Bytes({ESC, '-', ligado ? 1 : 0});
}

QByteArray TComandosEscPos::AvancarLinhas(int linhas) const
{
    QByteArray b;
    // ESC d carries its count in one byte, so long feeds are split: 600 lines become 255, 255 and
    // 90, and zero or less sends nothing.
    for (int resta = qMax(0, linhas); resta > 0; resta -= 255)
        b += Bytes({ESC, 'd', qMin(resta, 255)});
    return b;
}

QByteArray TComandosEscPos::Corte(bool parcial) const
{
    // Form B: feed to the cutting position, then cut.
    return Bytes({GS, 'V', parcial ? 66 : 65, 0});
}

QByteArray TComandosEscPos::AbrirGaveta(int gaveta) const
{
    // 50 ms on, 500 ms off.
    return Bytes({ESC, 'p', gaveta == 2 ? 1 : 0, 25, 250});
}

QByteArray TComandosEscPos::CodigoBarras(TTipoCodigoBarras tipo, const QByteArray &dados,
                                         const TParametrosComandos &p) const
{
    QByteArray conteudo = dados;
    int m = 0;
    switch (tipo) {
    case TTipoCodigoBarras::cbEAN8: m = 68; break;
    case TTipoCodigoBarras::cbEAN13: m = 67; break;
    case TTipoCodigoBarras::cbCode39: m = 69; break;
    case TTipoCodigoBarras::cbCode128:
        m = 73;
        // Code 128 data has to begin with a code set selector. Data that starts with a brace is
        // taken to bring its own; otherwise set B is chosen, so ABC goes out as {BABC with length
        // 5.
        if (!conteudo.startsWith('{'))
            conteudo.prepend("{B");
        break;
    }
    // The length travels in a single byte, and the cut is made after the selector is added so that
    // the selector is counted too.
    conteudo.truncate(255);
    QByteArray b = Bytes({GS, 'h', qBound(1, p.AlturaCodigoBarra, 255),
                          GS, 'w', qBound(2, p.LarguraLinhaCodigoBarra, 6),
                          GS, 'H', 0,
                          GS, 'k', m, static_cast<int>(conteudo.size())});
    return b + conteudo;
}

QByteArray TComandosEscPos::QRCode(const QByteArray &dados, const TParametrosComandos &p) const
{
    const QByteArray conteudo = dados.left(7092);
    // The length covers the three bytes 49, 80, 48 as well as the data, low byte first. For 300
    // bytes of data k is 303, sent as 47 and 1.
    const int k = static_cast<int>(conteudo.size()) + 3;
    QByteArray b;
    // Model, module size and error level go before the data, because the print command at the end
    // builds the symbol from what is set and stored by then.
    b += Bytes({GS, '(', 'k', 4, 0, 49, 65, 50, 0});                           // model 2
    b += Bytes({GS, '(', 'k', 3, 0, 49, 67, qBound(1, p.LarguraQRCode, 16)});  // module
    b += Bytes({GS, '(', 'k', 3, 0, 49, 69, 48 + qBound(0, p.NivelErroQRCode, 3)});
    b += Bytes({GS, '(', 'k', k & 0xFF, k >> 8, 49, 80, 48});                  // store
    b += conteudo;
    b += Bytes({GS, '(', 'k', 3, 0, 49, 81, 48});                              // print
    return b;
}

QByteArray TComandosEscPos::PedidoStatus(int n) const
{
    return Bytes({DLE, EOT, n});
}

// ---- ESC/Bema ----

QByteArray TComandosEscBema::Inicializar(const TParametrosComandos &p) const
{
    QByteArray b = Bytes({ESC, '@'});
    if (p.EspacoEntreLinhas > 0)
        b += Bytes({ESC, '3', qBound(0, p.EspacoEntreLinhas, 255)});
    return b;
}

QByteArray TComandosEscBema::Negrito(bool ligado) const
{
    // On and off are two different letters here, with no argument byte after them, unlike the ESC
    // E n of the base class.
    return Bytes({ESC, ligado ? 'E' : 'F'});
}

QByteArray TComandosEscBema::Condensado(bool ligado) const
{
    // ESC SI condensed; ESC P back to the normal columns.
    return ligado ? Bytes({ESC, 0x0F}) : Bytes({ESC, 'P'});
}

QByteArray TComandosEscBema::Expandido(bool ligado) const
{
    return Bytes({ESC, 'W', ligado ? 1 : 0});
}

QByteArray TComandosEscBema::Corte(bool parcial) const
{
    return Bytes({ESC, parcial ? 'm' : 'w'});
}

QByteArray TComandosEscBema::AbrirGaveta(int) const
{
    // ESC v n: one pulse of n ms. The family has one drawer connector.
    return Bytes({ESC, 'v', 100});
}
