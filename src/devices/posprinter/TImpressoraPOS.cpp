/*
 * Prints receipts written in a small tag language. Ativar builds the command set and the port from
 * the model and port name, and both live until Desativar. For a print, DecodificarTags splits each
 * line into pieces, Codificar turns them into one block of bytes, and EnviarTrabalho opens the
 * port, may ask the printer's status, sends the block and closes. The port is therefore held only
 * during a job, and encoding is complete before anything is sent.
 */
#include "devices/posprinter/TImpressoraPOS.h"

#include <QRegularExpression>
#include <QSet>

// ---- tags ----

namespace {

// Tags that act at one point and have no content. A slash makes no difference to them: the closing
// form acts like the opening one.
const QSet<QString> &TagsComando()
{
    static const QSet<QString> s{
        QStringLiteral("ce"), QStringLiteral("ae"), QStringLiteral("ad"),
        QStringLiteral("linha_simples"), QStringLiteral("linha_dupla"),
        QStringLiteral("corte_parcial"), QStringLiteral("corte_total"),
        QStringLiteral("pular_linhas"), QStringLiteral("abre_gaveta"), QStringLiteral("zera")};
    return s;
}

const QSet<QString> &TagsLiga()
{
    static const QSet<QString> s{QStringLiteral("n"), QStringLiteral("c"), QStringLiteral("e"),
                                 QStringLiteral("s")};
    return s;
}

// Tags whose content is data up to the closing tag; tags inside it are not interpreted.
const QSet<QString> &TagsConteudo()
{
    static const QSet<QString> s{QStringLiteral("ean8"), QStringLiteral("ean13"),
                                 QStringLiteral("code39"), QStringLiteral("code128"),
                                 QStringLiteral("qrcode")};
    return s;
}

} // namespace

// Splits one line into pieces in reading order. For example, <n>Total</n> 5 gives Liga n, the text
// Total, Desliga n, and the text 5 with its leading blank. Tag names are lowered, so case does not
// matter.
QList<TPedacoTag> DecodificarTags(const QString &linha)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z0-9_]+)>"));
    QList<TPedacoTag> pedacos;
    QString texto;
    // Ends the pending run of text before a tag is added, which keeps text and commands in order;
    // exchange leaves the buffer empty for the next run.
    auto fechaTexto = [&] {
        if (!texto.isEmpty())
            pedacos.append({TPedacoTag::Texto, {}, std::exchange(texto, {})});
    };
    qsizetype i = 0;
    while (i < linha.size()) {
        if (linha.at(i) != QLatin1Char('<')) {
            texto.append(linha.at(i++));
            continue;
        }
        // Anchored at i, because a free search could match a later tag and lose the characters
        // before it.
        const auto m = tag.match(linha, i, QRegularExpression::NormalMatch,
                                 QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            texto.append(linha.at(i++));
            continue;
        }
        const bool barra = !m.captured(1).isEmpty();
        const QString nome = m.captured(2).toLower();
        const qsizetype depois = m.capturedEnd(0);
        if (TagsComando().contains(nome)) {
            fechaTexto();
            pedacos.append({TPedacoTag::Comando, nome, {}});
        } else if (TagsLiga().contains(nome)) {
            fechaTexto();
            pedacos.append({barra ? TPedacoTag::Desliga : TPedacoTag::Liga, nome, {}});
        } else if (!barra && TagsConteudo().contains(nome)) {
            fechaTexto();
            const QString fim = QStringLiteral("</") + nome + QLatin1Char('>');
            // Without a closing tag the content runs to the end of the line.
            qsizetype f = linha.indexOf(fim, depois, Qt::CaseInsensitive);
            const qsizetype ate = f < 0 ? linha.size() : f;
            pedacos.append({TPedacoTag::Conteudo, nome, linha.mid(depois, ate - depois)});
            i = f < 0 ? linha.size() : f + fim.size();
            continue;
        } else {
            // Unknown tags, and a closing content tag with no opening one, print as they were
            // typed.
            texto.append(m.captured(0));
        }
        i = depois;
    }
    fechaTexto();
    return pedacos;
}

// Gives only the first reason that applies. Paper and cover come before offline because they often
// cause it and tell the operator what to do.
QString TStatusImpressoraPOS::Motivo() const
{
    if (!Respondeu)
        return {};
    if (SemPapel)
        return QStringLiteral("Impressora sem papel.");
    if (TampaAberta)
        return QStringLiteral("Tampa da impressora aberta.");
    if (Offline)
        return QStringLiteral("Impressora desligada ou fora de linha (offline).");
    if (Erro)
        return QStringLiteral("Impressora com erro.");
    return {};
}

// ---- component ----

TImpressoraPOS::TImpressoraPOS()
{
    m_parametros.LarguraQRCode = 4;
    // Serial and TempoLimite are read when Ativar calls this, so values set after construction
    // count. The lambda holds this and is valid only while the object stays at its address.
    FabricaPorta = [this](const QString &porta) {
        return CriarPortaImpressora(porta, Serial, TempoLimite);
    };
}

TImpressoraPOS::~TImpressoraPOS() = default;

void TImpressoraPOS::ExigirInativo(const char *oque) const
{
    if (m_ativo)
        throw EImpressoraPOS(QStringLiteral("Não é possível alterar %1 com a impressora ativa.")
                                 .arg(QString::fromUtf8(oque)));
}

void TImpressoraPOS::ExigirAtivo() const
{
    if (!m_ativo)
        throw EImpressoraPOS(QStringLiteral("A impressora não está ativa."));
}

void TImpressoraPOS::SetModelo(int modelo)
{
    ExigirInativo("o modelo");
    m_modelo = modelo;
}

void TImpressoraPOS::SetPorta(const QString &porta)
{
    ExigirInativo("a porta");
    m_porta = porta;
}

void TImpressoraPOS::SetColunas(int colunas)
{
    // Zero or a negative width falls back to 48. Unlike the model and the port, the width may
    // change while active.
    m_colunas = colunas > 0 ? colunas : 48;
}

void TImpressoraPOS::SetAtivo(bool ativo)
{
    if (ativo)
        Ativar();
    else
        Desativar();
}

void TImpressoraPOS::Ativar()
{
    if (m_ativo)
        return;
    // The range is checked before the cast, since CriarComandos would treat an unknown value as
    // ESC/POS.
    if (m_modelo < 0 || m_modelo >= QuantidadeModelosPOS)
        throw EImpressoraPOS(QStringLiteral("Modelo de impressora inválido: %1").arg(m_modelo));
    auto comandos = CriarComandos(static_cast<TModeloImpressoraPOS>(m_modelo));
    auto porta = FabricaPorta(m_porta);
    // Checks the port without opening it. Both objects stay in locals until this passes, so a
    // failure leaves the component inactive and unchanged.
    porta->Verificar();
    m_comandos = std::move(comandos);
    m_portaObj = std::move(porta);
    m_ativo = true;
}

void TImpressoraPOS::Desativar()
{
    if (m_portaObj)
        m_portaObj->Fechar();
    m_portaObj.reset();
    m_comandos.reset();
    m_ativo = false;
}

// Builds the whole job in memory. Command printers get text and commands interleaved as written;
// for a text printer the text of a line is collected apart, so that it can be padded once its full
// length is known.
QByteArray TImpressoraPOS::Codificar(const QStringList &linhas) const
{
    ExigirAtivo();
    const TComandosImpressora &cmd = *m_comandos;
    const bool texto = cmd.SomenteTexto();
    const TPaginaCodigo pagina = m_parametros.PaginaCodigo;

    // Alignment and widths are declared outside the loop because they last across lines until
    // another tag changes them, as they do in the printer.
    TAlinhamentoPOS alinhamento = TAlinhamentoPOS::alEsquerda;
    bool condensado = false, expandido = false;

    QByteArray saida = cmd.Inicializar(m_parametros);
    saida.reserve(saida.size() + linhas.size() * (m_colunas + 8));

    for (const QString &linha : linhas) {
        QByteArray bytes;       // commands and text of this line, in order
        QString textoLinha;     // plain text, for the blank-padded alignment
        // Decides whether the line ends in a line feed. An empty line feeds one line, but a line
        // with only commands, such as <n>, adds no blank line to the receipt.
        bool temTexto = linha.isEmpty();
        auto largura = [&] {
            // The number of characters that fill a ruled line in the current style: 48 normal
            // columns give 24 when expanded. A text printer has no such styles, so it keeps the
            // full width.
            int l = condensado && !texto ? ColunasCondensadas() : m_colunas;
            return expandido && !texto ? l / 2 : l;
        };
        auto escreve = [&](const QString &t) {
            temTexto = true;
            if (texto)
                textoLinha += t;
            else
                bytes += ConverterPaginaCodigo(t, pagina);
        };
        for (const TPedacoTag &p : DecodificarTags(linha)) {
            switch (p.tipo) {
            case TPedacoTag::Texto:
                escreve(p.texto);
                break;
            case TPedacoTag::Liga:
            case TPedacoTag::Desliga: {
                const bool liga = p.tipo == TPedacoTag::Liga;
                if (p.nome == QLatin1String("n"))
                    bytes += cmd.Negrito(liga);
                else if (p.nome == QLatin1String("c"))
                    condensado = liga, bytes += cmd.Condensado(liga);
                else if (p.nome == QLatin1String("e"))
                    expandido = liga, bytes += cmd.Expandido(liga);
                else
                    bytes += cmd.Sublinhado(liga);
                break;
            }
            case TPedacoTag::Comando:
                if (p.nome == QLatin1String("ce") || p.nome == QLatin1String("ae")
                    || p.nome == QLatin1String("ad")) {
                    alinhamento = p.nome == QLatin1String("ce")   ? TAlinhamentoPOS::alCentro
                                  : p.nome == QLatin1String("ad") ? TAlinhamentoPOS::alDireita
                                                                  : TAlinhamentoPOS::alEsquerda;
                    bytes += cmd.Alinhamento(alinhamento);
                } else if (p.nome == QLatin1String("linha_simples")) {
                    escreve(QString(largura(), QLatin1Char('-')));
                } else if (p.nome == QLatin1String("linha_dupla")) {
                    escreve(QString(largura(), QLatin1Char('=')));
                } else if (p.nome.startsWith(QLatin1String("corte_"))) {
                    // The feed moves the last printed lines past the cutter before the cut.
                    bytes += cmd.AvancarLinhas(m_linhasEntreCupons);
                    bytes += cmd.Corte(p.nome == QLatin1String("corte_parcial"));
                } else if (p.nome == QLatin1String("pular_linhas")) {
                    bytes += cmd.AvancarLinhas(m_linhasEntreCupons);
                } else if (p.nome == QLatin1String("abre_gaveta")) {
                    bytes += cmd.AbrirGaveta(1);
                } else if (p.nome == QLatin1String("zera")) {
                    // The local state is reset along with the printer's; otherwise later ruled
                    // lines would be measured for a style no longer in force.
                    condensado = expandido = false;
                    alinhamento = TAlinhamentoPOS::alEsquerda;
                    bytes += cmd.Negrito(false) + cmd.Condensado(false) + cmd.Expandido(false)
                             + cmd.Sublinhado(false) + cmd.Alinhamento(alinhamento);
                }
                break;
            case TPedacoTag::Conteudo: {
                if (texto) { // a text printer prints the code itself, aligned like text
                    escreve(p.texto);
                    break;
                }
                const QByteArray dados = ConverterPaginaCodigo(p.texto, pagina);
                if (p.nome == QLatin1String("qrcode"))
                    bytes += cmd.QRCode(dados, m_parametros);
                else
                    bytes += cmd.CodigoBarras(
                        p.nome == QLatin1String("ean8")      ? TTipoCodigoBarras::cbEAN8
                        : p.nome == QLatin1String("ean13")   ? TTipoCodigoBarras::cbEAN13
                        : p.nome == QLatin1String("code39")  ? TTipoCodigoBarras::cbCode39
                                                             : TTipoCodigoBarras::cbCode128,
                        dados, m_parametros);
                break;
            }
            }
        }
        if (texto) {
            // Alignment by blanks, within the paper's width.
            const int sobra = m_colunas - static_cast<int>(textoLinha.size());
            if (sobra > 0 && alinhamento == TAlinhamentoPOS::alCentro)
                textoLinha.prepend(QString(sobra / 2, QLatin1Char(' ')));
            else if (sobra > 0 && alinhamento == TAlinhamentoPOS::alDireita)
                textoLinha.prepend(QString(sobra, QLatin1Char(' ')));
            // Feeds, cuts and bar codes of this line come after its text.
            saida += ConverterPaginaCodigo(textoLinha, pagina);
            if (temTexto)
                saida += '\n';
            saida += bytes;
        } else {
            saida += bytes;
            if (temTexto)
                saida += '\n';
        }
    }
    return saida;
}

// Runs one job from opening to closing, and closes the port on failure too before passing the
// exception on.
void TImpressoraPOS::EnviarTrabalho(const QByteArray &dados, bool verificarStatus)
{
    ExigirAtivo();
    IPortaImpressora &porta = *m_portaObj;
    try {
        porta.Abrir();
        // The drawer passes false here. The empty request test leaves out command sets without a
        // readable status, even on a port that could answer.
        if (verificarStatus && VerificarStatusAoImprimir && porta.PodeResponder()
            && !m_comandos->PedidoStatus(1).isEmpty()) {
            const TStatusImpressoraPOS status = LerStatusAberta();
            if (status.Impede())
                throw EImpressoraPOS(status.Motivo());
        }
        porta.Enviar(dados);
        // Inside the try because the spooler submits its job here and may raise.
        porta.Fechar();
    } catch (...) {
        porta.Fechar();
        throw;
    }
}

void TImpressoraPOS::Imprimir(const QStringList &linhas)
{
    EnviarTrabalho(Codificar(linhas), true);
}

void TImpressoraPOS::ImprimirBuffer()
{
    Imprimir(Buffer);
    // Reached only when printing did not raise, so after a failure the lines remain for another
    // attempt.
    Buffer.clear();
}

void TImpressoraPOS::ImprimirLinha(const QString &linha)
{
    Imprimir(QStringList{linha});
}

// Needs the port already open; LerStatus and EnviarTrabalho see to that. Sends three one-byte
// queries in turn and decodes the answers together.
TStatusImpressoraPOS TImpressoraPOS::LerStatusAberta()
{
    TStatusImpressoraPOS st;
    IPortaImpressora &porta = *m_portaObj;
    auto pede = [&](int n, quint8 &b) {
        porta.Enviar(m_comandos->PedidoStatus(n));
        const QByteArray r = porta.Ler(1, TempoLimiteStatus);
        // Bits 0, 1, 4 and 7 of a real-time status byte are fixed, so the mask tells it from other
        // data: 0x16 & 0x93 is 0x12 and passes, while 0x00 is refused.
        if (r.size() != 1 || (static_cast<quint8>(r.at(0)) & 0x93) != 0x12)
            return false;
        b = static_cast<quint8>(r.at(0));
        return true;
    };
    quint8 b1 = 0, b2 = 0, b4 = 0;
    // One missing or invalid answer ends the reading before any field is set, so a partial status
    // is never reported.
    if (!pede(1, b1) || !pede(2, b2) || !pede(4, b4))
        return st;
    st.Respondeu = true;
    st.GavetaAberta = b1 & 0x04;
    st.Offline = b1 & 0x08;
    st.TampaAberta = b2 & 0x04;
    // Paper end comes from either answer; in the fourth both sensor bits must be set, as in 0x72.
    st.SemPapel = (b2 & 0x20) || (b4 & 0x60) == 0x60;
    st.Erro = b2 & 0x40;
    st.PoucoPapel = (b4 & 0x0C) == 0x0C;
    return st;
}

TStatusImpressoraPOS TImpressoraPOS::LerStatus()
{
    ExigirAtivo();
    IPortaImpressora &porta = *m_portaObj;
    // Returns a status with nothing filled in, without opening the port, when the port or the
    // command set cannot answer.
    if (!porta.PodeResponder() || m_comandos->PedidoStatus(1).isEmpty())
        return {};
    try {
        porta.Abrir();
        TStatusImpressoraPOS st = LerStatusAberta();
        porta.Fechar();
        return st;
    } catch (...) {
        porta.Fechar();
        throw;
    }
}

void TImpressoraPOS::AbrirGaveta(int gaveta)
{
    ExigirAtivo();
    // Sent without a status query, so neither missing paper nor an open cover is looked at before
    // the pulse.
    EnviarTrabalho(m_comandos->Inicializar(m_parametros) + m_comandos->AbrirGaveta(gaveta), false);
}
