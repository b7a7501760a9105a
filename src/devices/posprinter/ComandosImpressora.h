#pragma once
// The command sets of the receipt printers: what each tag of the printing tag
// language becomes in the bytes of one printer family.
#include "devices/posprinter/PaginaCodigo.h"

#include <QByteArray>
#include <memory>

enum class TAlinhamentoPOS { alEsquerda, alCentro, alDireita };
enum class TTipoCodigoBarras { cbEAN8, cbEAN13, cbCode39, cbCode128 };

// Everything a print job needs from the component's settings.
struct TParametrosComandos
{
    TPaginaCodigo PaginaCodigo = TPaginaCodigo::pc850;
    int EspacoEntreLinhas = 0;       // dots between lines; 0 keeps the printer's own
    int LarguraLinhaCodigoBarra = 2; // module width of bar codes, 2..6
    int AlturaCodigoBarra = 80;      // dots
    int LarguraQRCode = 4;           // module width of QR codes, 1..16
    int NivelErroQRCode = 0;         // 0 L, 1 M, 2 Q, 3 H
};

class TComandosImpressora
{
public:
    virtual ~TComandosImpressora() = default;

    virtual QString Nome() const = 0;
    // A plain text printer: no commands at all; alignment is made with blanks and
    // bar codes print as their text.
    virtual bool SomenteTexto() const { return false; }

    virtual QByteArray Inicializar(const TParametrosComandos &p) const = 0;
    virtual QByteArray Alinhamento(TAlinhamentoPOS alinhamento) const = 0;
    virtual QByteArray Negrito(bool ligado) const = 0;
    virtual QByteArray Condensado(bool ligado) const = 0;
    virtual QByteArray Expandido(bool ligado) const = 0;
    virtual QByteArray Sublinhado(bool ligado) const = 0;
    virtual QByteArray AvancarLinhas(int linhas) const;
    virtual QByteArray Corte(bool parcial) const = 0;
    // Pulse on the drawer connector; gaveta is 1 or 2.
    virtual QByteArray AbrirGaveta(int gaveta) const = 0;
    virtual QByteArray CodigoBarras(TTipoCodigoBarras tipo, const QByteArray &dados,
                                    const TParametrosComandos &p) const = 0;
    virtual QByteArray QRCode(const QByteArray &dados, const TParametrosComandos &p) const = 0;
    // The real-time status request n (DLE EOT n); empty when the family has none
    // this component can read.
    virtual QByteArray PedidoStatus(int n) const;
};

// Model positions as the settings store them (the drawer set-up lists the same 13).
enum class TModeloImpressoraPOS {
    ppTexto, ppEscPosEpson, ppEscBematech, ppEscDaruma, ppEscVox, ppEscDiebold,
    ppEscEpsonP2, ppCustomPos, ppEscStar, ppEscZJiang, ppEscGPrinter, ppEscDatecs,
    ppExterno
};
constexpr int QuantidadeModelosPOS = 13;

// The command set used for a model. Only three are distinct: plain text, Epson
// ESC/POS and Bematech's ESC/Bema; every other model speaks ESC/POS (its own
// emulation, or the mode the clones ship in).
std::unique_ptr<TComandosImpressora> CriarComandos(TModeloImpressoraPOS modelo);

class TComandosTexto : public TComandosImpressora
{
public:
    QString Nome() const override { return QStringLiteral("Texto"); }
    bool SomenteTexto() const override { return true; }
    QByteArray Inicializar(const TParametrosComandos &) const override { return {}; }
    QByteArray Alinhamento(TAlinhamentoPOS) const override { return {}; }
    QByteArray Negrito(bool) const override { return {}; }
    QByteArray Condensado(bool) const override { return {}; }
    QByteArray Expandido(bool) const override { return {}; }
    QByteArray Sublinhado(bool) const override { return {}; }
    QByteArray Corte(bool) const override { return {}; }
    QByteArray AbrirGaveta(int) const override { return {}; }
    QByteArray CodigoBarras(TTipoCodigoBarras, const QByteArray &dados,
                            const TParametrosComandos &) const override;
    QByteArray QRCode(const QByteArray &dados, const TParametrosComandos &) const override;
};

class TComandosEscPos : public TComandosImpressora
{
public:
    QString Nome() const override { return QStringLiteral("ESC/POS"); }
    QByteArray Inicializar(const TParametrosComandos &p) const override;
    QByteArray Alinhamento(TAlinhamentoPOS alinhamento) const override;
    QByteArray Negrito(bool ligado) const override;
    QByteArray Condensado(bool ligado) const override;
    QByteArray Expandido(bool ligado) const override;
    QByteArray Sublinhado(bool ligado) const override;
    QByteArray AvancarLinhas(int linhas) const override;
    QByteArray Corte(bool parcial) const override;
    QByteArray AbrirGaveta(int gaveta) const override;
    QByteArray CodigoBarras(TTipoCodigoBarras tipo, const QByteArray &dados,
                            const TParametrosComandos &p) const override;
    QByteArray QRCode(const QByteArray &dados, const TParametrosComandos &p) const override;
    QByteArray PedidoStatus(int n) const override;
};

// Bematech MP-4000/4200 in their own ESC/Bema mode: FX-style bold, ESC SI
// condensed, ESC m / ESC w cuts, ESC v drawer. Bar codes and QR codes use the
// GS commands both modes share. The table of characters is the printer's default
// (CP850): ESC/Bema is not sent an ESC t.
class TComandosEscBema : public TComandosEscPos
{
public:
    QString Nome() const override { return QStringLiteral("ESC/Bema"); }
    QByteArray Inicializar(const TParametrosComandos &p) const override;
    QByteArray Negrito(bool ligado) const override;
    QByteArray Condensado(bool ligado) const override;
    QByteArray Expandido(bool ligado) const override;
    QByteArray AvancarLinhas(int linhas) const override
    {
        return TComandosImpressora::AvancarLinhas(linhas);
    }
    QByteArray Corte(bool parcial) const override;
    QByteArray AbrirGaveta(int gaveta) const override;
    // ESC/Bema answers ENQ with a status byte of its own layout, which is not read.
    QByteArray PedidoStatus(int) const override { return {}; }
};
