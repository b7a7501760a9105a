/*
 * Turns the device's one-line answers into typed records. LerResposta splits a line and places its
 * fields by the layout the caller names, LayoutPorCodigo finds that layout from a return code, and
 * LerStatusOperacional reads the status out of an answer already split. The first step is lenient,
 * with missing fields left empty, while the status reader throws. The Texto functions turn status
 * values into words for the operator.
 */
#include "devices/sat/RespostaSAT.h"

#include "devices/base/Erro.h"

namespace {

// A field the answer lacks reads as empty, so short answers need no checks of their own.
QString Campo(const QStringList &c, int i)
{
    return i < c.size() ? c.at(i) : QString();
}

QString DecodificaBase64(const QString &texto)
{
    return QString::fromUtf8(QByteArray::fromBase64(texto.trimmed().toLatin1()));
}

// Text in another form gives an invalid QDateTime, not an error; a caller that needs the moment
// must test isValid().
QDateTime LeDataHora(const QString &texto)
{
    return QDateTime::fromString(texto.trimmed(), QStringLiteral("yyyyMMddHHmmss"));
}

} // namespace

TLayoutResposta LayoutPorCodigo(int codigoDeRetorno)
{
    // Integer division leaves the family: 6000 to 6999 give 6, and 10000 gives 10.
    switch (codigoDeRetorno / 1000) {
    case 4: return lrAtivacao;
    case 6:
    case 7: return lrVendaCancelamento;
    case 9: return lrTesteFimAFim;
    case 10: return lrStatus;
    case 15: return lrLogs;
    default: return lrPadrao;
    }
}

TRespostaSAT LerResposta(const QString &retorno, TLayoutResposta layout)
{
    TRespostaSAT r;
    r.RetornoStr = retorno;
    QString linha = retorno;
    // Line ends and zero characters would otherwise stick to the last field. RetornoStr keeps
    // them, as it holds the line unchanged.
    while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r')) || linha.endsWith(QChar(0)))
        linha.chop(1);
    r.Campos = linha.split(QLatin1Char('|'));
    const QStringList &c = r.Campos;

    bool ok = false;
    r.numeroSessao = Campo(c, 0).trimmed().toInt();
    r.codigoDeRetorno = Campo(c, 1).trimmed().toInt(&ok);
    // Three fields and a numeric code are the least that counts as an answer. The code is set back
    // to 0, and the message quotes at most 200 characters.
    if (c.size() < 3 || !ok) {
        r.codigoDeRetorno = 0;
        r.mensagemRetorno = QStringLiteral("Resposta inválida do SAT: \"%1\"").arg(retorno.left(200));
        return r;
    }

    // This layout has a warning code in field 2, which moves the message to field 3 and all that
    // follows one place on from the default layout.
    if (layout == lrVendaCancelamento) {
        r.codigoAviso = Campo(c, 2).trimmed().toInt();
        r.mensagemRetorno = Campo(c, 3);
        r.codigoSEFAZ = Campo(c, 4);
        r.mensagemSEFAZ = Campo(c, 5);
        r.arquivoCFeBase64 = Campo(c, 6);
        r.timeStamp = LeDataHora(Campo(c, 7));
        r.chaveConsulta = Campo(c, 8);
        r.valorTotalCFe = Campo(c, 9).trimmed().toDouble();
        r.CPFCNPJValue = Campo(c, 10);
        r.assinaturaQRCODE = Campo(c, 11);
    } else {
        r.mensagemRetorno = Campo(c, 2);
        r.codigoSEFAZ = Campo(c, 3);
        r.mensagemSEFAZ = Campo(c, 4);
        // The status layout has no branch here: its fields stay in Campos for
        // LerStatusOperacional.
        if (layout == lrTesteFimAFim) {
            r.arquivoCFeBase64 = Campo(c, 5);
            r.timeStamp = LeDataHora(Campo(c, 6));
            r.numDocFiscal = Campo(c, 7).trimmed().toInt();
            r.chaveConsulta = Campo(c, 8);
        } else if (layout == lrAtivacao) {
            r.CSR = Campo(c, 5);
        } else if (layout == lrLogs) {
            r.arquivoLog = DecodificaBase64(Campo(c, 5));
        }
    }
    if (!r.arquivoCFeBase64.isEmpty())
        r.XML = DecodificaBase64(r.arquivoCFeBase64);
    return r;
}

TStatusSAT LerStatusOperacional(const TRespostaSAT &resposta)
{
    // The device's own message is preferred; the code is shown only when there is none.
    if (resposta.codigoDeRetorno != 10000)
        throw EErro(resposta.mensagemRetorno.isEmpty()
                        ? QStringLiteral("Status operacional não disponível (código %1)").arg(resposta.codigoDeRetorno)
                        : resposta.mensagemRetorno);
    const QStringList &c = resposta.Campos;
    constexpr int kInicio = 5;
    constexpr int kCampos = 23;
    // The status follows the 5 default fields, so 28 are needed: with 20 the error says 15 of 23.
    // Extra fields are ignored.
    if (c.size() < kInicio + kCampos)
        throw EErro(QStringLiteral("Status operacional incompleto: %1 de %2 campos")
                        .arg(qMax(0, int(c.size()) - kInicio)).arg(kCampos));
    auto f = [&](int i) { return c.at(kInicio + i).trimmed(); };
    TStatusSAT s;
    s.NSERIE = f(0);
    s.TIPO_LAN = f(1);
    s.LAN_IP = f(2);
    s.LAN_MAC = f(3);
    s.LAN_MASK = f(4);
    s.LAN_GW = f(5);
    s.LAN_DNS_1 = f(6);
    s.LAN_DNS_2 = f(7);
    s.STATUS_LAN = f(8);
    s.NIVEL_BATERIA = f(9);
    s.MT_TOTAL = f(10);
    s.MT_USADA = f(11);
    s.DH_ATUAL = LeDataHora(f(12));
    s.VER_SB = f(13);
    s.VER_LAYOUT = f(14);
    s.ULTIMO_CFe = f(15);
    s.LISTA_INICIAL = f(16);
    s.LISTA_FINAL = f(17);
    s.DH_CFe = LeDataHora(f(18));
    s.DH_ULTIMA = LeDataHora(f(19));
    s.CERT_EMISSAO = QDate::fromString(f(20), QStringLiteral("yyyyMMdd"));
    s.CERT_VENCIMENTO = QDate::fromString(f(21), QStringLiteral("yyyyMMdd"));
    bool ok = false;
    s.ESTADO_OPERACAO = f(22).toInt(&ok);
    // The range matches the states TextoEstadoOperacao has words for.
    if (!ok || s.ESTADO_OPERACAO < 0 || s.ESTADO_OPERACAO > 4)
        throw EErro(QStringLiteral("Estado de operação do SAT inválido: \"%1\"").arg(f(22)));
    // Of the dates only the device's clock is compulsory; the others may stay invalid.
    if (!s.DH_ATUAL.isValid())
        throw EErro(QStringLiteral("Data atual do SAT inválida: \"%1\"").arg(f(12)));
    return s;
}

QString TextoStatusLAN(const QString &status)
{
    const QString s = status.trimmed().toUpper();
    if (s == QLatin1String("CONECTADO"))
        return QStringLiteral("Conectado");
    if (s == QLatin1String("NAO_CONECTADO") || s == QLatin1String("NAO CONECTADO")
        || s == QLatin1String("DESCONECTADO"))
        return QStringLiteral("Não Conectado");
    // An unknown value is returned as it came, untrimmed, so the operator still sees it.
    return status;
}

QString TextoNivelBateria(const QString &nivel)
{
    const QString s = nivel.trimmed().toUpper();
    if (s == QLatin1String("ALTO"))
        return QStringLiteral("Alto");
    if (s == QLatin1String("MEDIO"))
        return QStringLiteral("Médio");
    if (s == QLatin1String("BAIXO"))
        return QStringLiteral("Baixo");
    return nivel;
}

QString TextoEstadoOperacao(int estado)
{
    switch (estado) {
    case 0: return QStringLiteral("Desbloqueado");
    case 1: return QStringLiteral("Bloqueio SEFAZ");
    case 2: return QStringLiteral("Bloqueio Contribuinte");
    case 3: return QStringLiteral("Bloqueio Autônomo");
    case 4: return QStringLiteral("Bloqueio para Desativação");
    default: return QStringLiteral("Desconhecido");
    }
}
