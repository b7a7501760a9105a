#pragma once
// TImpressoraPOS: the receipt printer. Callers fill `Buffer` with lines of the
// printing tag language and print it once; the tags become the commands of the
// chosen model and the text goes out in the printer's character table.
//
// Tags (a tag that is not in this list prints as it is written):
//   </ce> </ae> </ad>            centre, left, right alignment from here on
//   <n>…</n> <c>…</c>            bold, condensed font
//   <e>…</e> <s>…</s>            double width, underline
//   </linha_simples> </linha_dupla>  a rule of "-" or "=" across the paper
//   </corte_parcial> </corte_total>  feed `LinhasEntreCupons` lines and cut
//   </pular_linhas>              feed `LinhasEntreCupons` lines
//   </abre_gaveta>               pulse drawer 1
//   </zera>                      all modes off, left alignment
//   <ean8>…</ean8> <ean13>…</ean13> <code39>…</code39> <code128>…</code128>
//   <qrcode>…</qrcode>           bar codes and QR code of the text inside
#include "devices/posprinter/ComandosImpressora.h"
#include "devices/posprinter/PortaImpressora.h"

#include <QStringList>
#include <functional>
#include <memory>

// One piece of a tag line.
struct TPedacoTag
{
    enum Tipo { Texto, Comando, Liga, Desliga, Conteudo };
    Tipo tipo = Texto;
    QString nome;  // the tag's name, for all but Texto
    QString texto; // the text, or the content of a bar code / QR code
};

// Splits one line of the tag language into its pieces.
QList<TPedacoTag> DecodificarTags(const QString &linha);

// The printer's answer to the real-time status requests.
struct TStatusImpressoraPOS
{
    bool Respondeu = false; // false: the port or model cannot answer, or it did not
    bool Offline = false;
    bool SemPapel = false;
    bool PoucoPapel = false;
    bool TampaAberta = false;
    bool Erro = false;
    bool GavetaAberta = false; // the drawer switch as the printer reads it
    // Whether this state stops a print.
    bool Impede() const { return Respondeu && (Offline || SemPapel || TampaAberta || Erro); }
    // The operator's text for the state that stops a print; empty when none does.
    QString Motivo() const;
};

class TImpressoraPOS
{
public:
    TImpressoraPOS();
    ~TImpressoraPOS();
    TImpressoraPOS(const TImpressoraPOS &) = delete;
    TImpressoraPOS &operator=(const TImpressoraPOS &) = delete;

    // ---- settings (model and port only while inactive) ----
    int Modelo() const { return m_modelo; }
    void SetModelo(int modelo);
    QString Porta() const { return m_porta; }
    void SetPorta(const QString &porta);
    int Colunas() const { return m_colunas; }
    void SetColunas(int colunas);
    // Condensed columns: four thirds of the normal ones (48 -> 64).
    int ColunasCondensadas() const { return m_colunas * 4 / 3; }
    int LinhasEntreCupons() const { return m_linhasEntreCupons; }
    void SetLinhasEntreCupons(int linhas) { m_linhasEntreCupons = qMax(0, linhas); }
    int EspacoEntreLinhas() const { return m_parametros.EspacoEntreLinhas; }
    void SetEspacoEntreLinhas(int pontos) { m_parametros.EspacoEntreLinhas = qMax(0, pontos); }
    int LarguraLinhaCodigoBarra() const { return m_parametros.LarguraLinhaCodigoBarra; }
    void SetLarguraLinhaCodigoBarra(int largura) { m_parametros.LarguraLinhaCodigoBarra = largura; }
    int LarguraQRCode() const { return m_parametros.LarguraQRCode; }
    void SetLarguraQRCode(int largura) { m_parametros.LarguraQRCode = largura; }
    TPaginaCodigo PaginaCodigo() const { return m_parametros.PaginaCodigo; }
    void SetPaginaCodigo(TPaginaCodigo pagina) { m_parametros.PaginaCodigo = pagina; }
    // Serial settings for COMn and /dev/tty* ports.
    TConfiguracaoSerial Serial;
    // Connection and status wait, in ms.
    int TempoLimite = 3000;
    int TempoLimiteStatus = 500;
    // Ask the printer's status before each job, where the port can answer.
    bool VerificarStatusAoImprimir = true;
    // Builds the port for a name; tests and other code plug their own in.
    std::function<std::unique_ptr<IPortaImpressora>(const QString &)> FabricaPorta;

    // ---- state ----
    bool Ativo() const { return m_ativo; }
    void SetAtivo(bool ativo);
    // Checks the settings and prepares model and port. Raises EImpressoraPOS
    // (unknown model, empty or malformed port, device not there); stays inactive then.
    void Ativar();
    void Desativar();
    IPortaImpressora *PortaAtual() const { return m_portaObj.get(); }
    const TComandosImpressora *Comandos() const { return m_comandos.get(); }

    // ---- printing ----
    QStringList Buffer;
    // Prints the buffer as one job and empties it. On any error the buffer is
    // kept as it was, for the caller to print again.
    void ImprimirBuffer();
    // Prints `linhas` as one job; the buffer is not touched.
    void Imprimir(const QStringList &linhas);
    void ImprimirLinha(const QString &linha);
    // The bytes a job of `linhas` is made of, for the current settings.
    QByteArray Codificar(const QStringList &linhas) const;
    // Real-time status through the port (DLE EOT 1, 2 and 4).
    TStatusImpressoraPOS LerStatus();
    // Pulses drawer 1 (or 2).
    void AbrirGaveta(int gaveta = 1);

private:
    void ExigirInativo(const char *oque) const;
    void ExigirAtivo() const;
    void EnviarTrabalho(const QByteArray &dados, bool verificarStatus);
    TStatusImpressoraPOS LerStatusAberta();

    int m_modelo = 1;
    QString m_porta;
    int m_colunas = 48;
    int m_linhasEntreCupons = 0;
    TParametrosComandos m_parametros;
    bool m_ativo = false;
    std::unique_ptr<TComandosImpressora> m_comandos;
    std::unique_ptr<IPortaImpressora> m_portaObj;
};
