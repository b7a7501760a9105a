// The device's answer lines, per function, for success and failure, and the
// 23 fields of the operational status.
#include "FixturesSAT.h"
#include "devices/base/Erro.h"
#include "devices/sat/RespostaSAT.h"

#include <gtest/gtest.h>

// Feeds answer lines, with fields separated by bars, to LerResposta() and compares each field of
// the result. The caller names the layout, because the place of the message and of the data after
// it depends on the function that answered; LayoutPorCodigo() derives that layout from the return
// code. An operational status takes a second step, where LerStatusOperacional() reads the fields
// that follow the default five. The two steps fail differently: a malformed line gives a result
// with code 0 and a message, while a refused or incomplete status throws EErro.
TEST(RespostaSAT, LayoutPadrao)
{
    struct Caso { const char *linha; int sessao, codigo; const char *mensagem, *codSefaz, *msgSefaz; };
    // Numbers lose their leading zeros, 000042 becoming 42 and 08000 becoming 8000. The third line
    // ends in a line feed, which must not end up in the last field.
    const Caso casos[] = {
        {"123456|08000|SAT em operacao||", 123456, 8000, "SAT em operacao", "", ""},
        {"654321|10001|Código de ativação inválido|123|Aviso SEFAZ", 654321, 10001, "Código de ativação inválido", "123", "Aviso SEFAZ"},
        {"000042|16000|Equipamento SAT bloqueado com sucesso.||\n", 42, 16000, "Equipamento SAT bloqueado com sucesso.", "", ""},
        {"111111|13000|Assinatura do AC Registrada||", 111111, 13000, "Assinatura do AC Registrada", "", ""},
    };
    for (const Caso &c : casos) {
        const TRespostaSAT r = LerResposta(c.linha, lrPadrao);
        EXPECT_EQ(r.numeroSessao, c.sessao) << c.linha;
        EXPECT_EQ(r.codigoDeRetorno, c.codigo) << c.linha;
        EXPECT_EQ(r.mensagemRetorno, QString::fromUtf8(c.mensagem)) << c.linha;
        EXPECT_EQ(r.codigoSEFAZ, c.codSefaz) << c.linha;
        EXPECT_EQ(r.mensagemSEFAZ, QString::fromUtf8(c.msgSefaz)) << c.linha;
        EXPECT_TRUE(r.XML.isEmpty());
    }
}

TEST(RespostaSAT, VendaECancelamento)
{
    // The ellipsis is outside ASCII, so the round trip through base64 also proves that the XML is
    // decoded as UTF-8.
    const QString xml = "<CFe><infCFe Id=\"CFe3525…\"><ide><nCFe>000123</nCFe></ide></infCFe></CFe>";
    const QString b64 = QString::fromLatin1(xml.toUtf8().toBase64());
    const QString chave = "CFe35250761099008000141599000040190001236543217";

    // In this layout a four-digit code stands between the return code and the message, which is
    // therefore the fourth field and not the third. The XML is the seventh, after two empty ones.
    const TRespostaSAT ok = LerResposta(
        "482910|06000|0000|Emitido com sucesso + conteúdo notas.|||" + b64 + "|20250714153012|" + chave
            + "|3.00|11222333000181|QRSIG==",
        lrVendaCancelamento);
    EXPECT_EQ(ok.numeroSessao, 482910);
    EXPECT_EQ(ok.codigoDeRetorno, 6000);
    EXPECT_EQ(ok.codigoAviso, 0);
    EXPECT_EQ(ok.mensagemRetorno, "Emitido com sucesso + conteúdo notas.");
    EXPECT_EQ(ok.XML, xml);
    EXPECT_EQ(ok.timeStamp, QDateTime(QDate(2025, 7, 14), QTime(15, 30, 12)));
    // The key keeps its "CFe" prefix.
    EXPECT_EQ(ok.chaveConsulta, chave);
    EXPECT_DOUBLE_EQ(ok.valorTotalCFe, 3.00);
    EXPECT_EQ(ok.CPFCNPJValue, "11222333000181");
    EXPECT_EQ(ok.assinaturaQRCODE, "QRSIG==");

    // A rejection: six fields, the CCCC code kept.
    const TRespostaSAT erro = LerResposta("447626|06010|1999|Erro desconhecido||", lrVendaCancelamento);
    EXPECT_EQ(erro.numeroSessao, 447626);
    EXPECT_EQ(erro.codigoDeRetorno, 6010);
    EXPECT_EQ(erro.codigoAviso, 1999);
    EXPECT_EQ(erro.mensagemRetorno, "Erro desconhecido");
    // The line ends before the XML and key fields; they stay empty and the answer still counts as
    // valid, with its own code and message.
    EXPECT_TRUE(erro.XML.isEmpty());
    EXPECT_TRUE(erro.chaveConsulta.isEmpty());

    // Same layout as the sale, but with no consumer document: the two bars in a row keep the
    // signature in its own field.
    const TRespostaSAT canc = LerResposta(
        "100200|07000|0000|Cupom cancelado com sucesso + conteúdo CF-eSAT cancelado.|||" + b64
            + "|20250714154500|CFe35250761099008000141599000040190001247778881|3.00||QRSIG2==",
        lrVendaCancelamento);
    EXPECT_EQ(canc.codigoDeRetorno, 7000);
    EXPECT_EQ(canc.chaveConsulta, "CFe35250761099008000141599000040190001247778881");
    EXPECT_TRUE(canc.CPFCNPJValue.isEmpty());
}

TEST(RespostaSAT, TesteFimAFimAtivacaoELogs)
{
    const QString b64 = QString::fromLatin1(QByteArray("<CFe/>").toBase64());
    // Here the message is the third field again, with no warning code before it, and the document
    // number sits between the time and the key.
    const TRespostaSAT teste = LerResposta(
        "333333|09000|Emitido com sucesso|||" + b64 + "|20250714153012|000125|CFe35250761099008000141599000040190001236543217",
        lrTesteFimAFim);
    EXPECT_EQ(teste.codigoDeRetorno, 9000);
    EXPECT_EQ(teste.XML, "<CFe/>");
    EXPECT_EQ(teste.numDocFiscal, 125);
    EXPECT_EQ(teste.chaveConsulta, "CFe35250761099008000141599000040190001236543217");

    const TRespostaSAT ativ = LerResposta("222222|04006|CSR ICP-BRASIL criado com sucesso|||MIIBCSR==", lrAtivacao);
    EXPECT_EQ(ativ.codigoDeRetorno, 4006);
    // Kept exactly as received, unlike the XML and the log, which are decoded from base64.
    EXPECT_EQ(ativ.CSR, "MIIBCSR==");

    // The log has bars and line feeds of its own; in base64 they cannot be taken for field
    // separators.
    const QByteArray log = "20250714153012|SAT|info|venda emitida\n20250714154500|SAT|info|cancelamento\n";
    const TRespostaSAT logs = LerResposta("444444|15000|Transferência completa|||" + QString::fromLatin1(log.toBase64()), lrLogs);
    EXPECT_EQ(logs.codigoDeRetorno, 15000);
    EXPECT_EQ(logs.arquivoLog, QString::fromUtf8(log));
}

TEST(RespostaSAT, LinhaInvalidaNaoQuebra)
{
    // In turn: nothing at all, no separator, a return code that is not a number, and separators
    // with nothing between them. None may throw; each yields code 0 and a message with the same
    // beginning.
    for (const char *linha : {"", "lixo", "123|abc|x", "|||||||"}) {
        const TRespostaSAT r = LerResposta(linha, lrVendaCancelamento);
        EXPECT_EQ(r.codigoDeRetorno, 0) << linha;
        EXPECT_TRUE(r.mensagemRetorno.startsWith("Resposta inválida do SAT")) << linha;
    }
}

// The thousands of the code choose the layout, so 7007 goes with the sales and cancellations just
// as 6000 does. Families without a layout of their own, such as 8000 and 11003, get the default.
TEST(RespostaSAT, LayoutPelaFamiliaDoCodigo)
{
    EXPECT_EQ(LayoutPorCodigo(6000), lrVendaCancelamento);
    EXPECT_EQ(LayoutPorCodigo(7007), lrVendaCancelamento);
    EXPECT_EQ(LayoutPorCodigo(9000), lrTesteFimAFim);
    EXPECT_EQ(LayoutPorCodigo(10000), lrStatus);
    EXPECT_EQ(LayoutPorCodigo(4006), lrAtivacao);
    EXPECT_EQ(LayoutPorCodigo(15000), lrLogs);
    EXPECT_EQ(LayoutPorCodigo(8000), lrPadrao);
    EXPECT_EQ(LayoutPorCodigo(11003), lrPadrao);
}

namespace {
// Five default fields followed by the 23 of the status. The last one is the operating state, a
// single digit, and the failure test below depends on that when it cuts characters off the end.
const char *kStatus =
    "765432|10000|Resposta com Sucesso.|||900004019|DHCP|192.168.010.100|00:11:22:aa:bb:cc|255.255.255.000|192.168.010.001|008.008.008.008|"
    "008.008.004.004|CONECTADO|ALTO|4 GB|120 MB|20250726091500|01.00.00|0.07|"
    "35250761099008000141599000040190001236543217|35250761099008000141599000040190001236543217|"
    "35250761099008000141599000040190001247778881|20250714154500|20250714160000|20240101|20290101|0";
}

TEST(StatusSAT, VinteETresCampos)
{
    // The status starts right after the default five fields.
    const TRespostaSAT r = LerResposta(kStatus, lrStatus);
    // Has to hold before going on, since LerStatusOperacional() throws for an answer that reports
    // a failure.
    ASSERT_EQ(r.codigoDeRetorno, 10000);
    const TStatusSAT s = LerStatusOperacional(r);
    EXPECT_EQ(s.NSERIE, "900004019");
    EXPECT_EQ(s.TIPO_LAN, "DHCP");
    // Addresses are kept as text with their padding zeros, not normalised.
    EXPECT_EQ(s.LAN_IP, "192.168.010.100");
    EXPECT_EQ(s.LAN_MAC, "00:11:22:aa:bb:cc");
    EXPECT_EQ(s.LAN_MASK, "255.255.255.000");
    EXPECT_EQ(s.LAN_GW, "192.168.010.001");
    EXPECT_EQ(s.LAN_DNS_1, "008.008.008.008");
    EXPECT_EQ(s.LAN_DNS_2, "008.008.004.004");
    EXPECT_EQ(s.STATUS_LAN, "CONECTADO");
    EXPECT_EQ(s.NIVEL_BATERIA, "ALTO");
    EXPECT_EQ(s.MT_TOTAL, "4 GB");
    EXPECT_EQ(s.MT_USADA, "120 MB");
    // 20250726091500 is read as year, month, day, hour, minute and second; the certificate dates
    // below have only the first eight digits.
    EXPECT_EQ(s.DH_ATUAL, QDateTime(QDate(2025, 7, 26), QTime(9, 15)));
    EXPECT_EQ(s.VER_SB, "01.00.00");
    EXPECT_EQ(s.VER_LAYOUT, "0.07");
    EXPECT_EQ(s.ULTIMO_CFe, "35250761099008000141599000040190001236543217");
    EXPECT_EQ(s.LISTA_INICIAL, "35250761099008000141599000040190001236543217");
    EXPECT_EQ(s.LISTA_FINAL, "35250761099008000141599000040190001247778881");
    EXPECT_EQ(s.DH_CFe, QDateTime(QDate(2025, 7, 14), QTime(15, 45)));
    EXPECT_EQ(s.DH_ULTIMA, QDateTime(QDate(2025, 7, 14), QTime(16, 0)));
    EXPECT_EQ(s.CERT_EMISSAO, QDate(2024, 1, 1));
    EXPECT_EQ(s.CERT_VENCIMENTO, QDate(2029, 1, 1));
    EXPECT_EQ(s.ESTADO_OPERACAO, 0);
    // Days without sending, as the start-up counts them.
    EXPECT_EQ(s.DH_CFe.date().daysTo(s.DH_ATUAL.date()), 12);
}

TEST(StatusSAT, FalhaOuIncompletoDaErro)
{
    EXPECT_THROW(LerStatusOperacional(LerResposta("1|10001|Código de ativação inválido||", lrStatus)), EErro);
    // The throw itself is proved above; this second call is there to read the message, which must
    // be the device's own.
    try {
        LerStatusOperacional(LerResposta("1|10001|Código de ativação inválido||", lrStatus));
    } catch (const EErro &e) {
        EXPECT_EQ(e.Mensagem(), "Código de ativação inválido");
    }
    // 22 fields only.
    QString linha = QString::fromLatin1(kStatus);
    // Removes the last bar together with the state, leaving 22 status fields.
    linha.chop(2);
    EXPECT_THROW(LerStatusOperacional(LerResposta(linha, lrStatus)), EErro);
    // An operating state outside 0..4.
    QString estado = QString::fromLatin1(kStatus);
    // Removes the digit but leaves its bar, so with the 7 added there are still 23 fields and only
    // the value is out of range.
    estado.chop(1);
    estado += "7";
    EXPECT_THROW(LerStatusOperacional(LerResposta(estado, lrStatus)), EErro);
}

TEST(StatusSAT, TextosParaOOperador)
{
    EXPECT_EQ(TextoEstadoOperacao(0), "Desbloqueado");
    EXPECT_EQ(TextoEstadoOperacao(2), "Bloqueio Contribuinte");
    EXPECT_EQ(TextoEstadoOperacao(4), "Bloqueio para Desativação");
    // The device's word has no accent; the text for the operator does.
    EXPECT_EQ(TextoNivelBateria("MEDIO"), "Médio");
    EXPECT_EQ(TextoStatusLAN("CONECTADO"), "Conectado");
}
