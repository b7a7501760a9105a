/*
 * Turns a loaded sale or cancellation into display-ready texts, so a printer only has to lay them
 * out. The two content builders at the end drive everything: the anonymous-namespace helpers
 * format the issuer, consumer, item and identification blocks, and the public formatters supply
 * the key groups, document numbers, payment names and QR text. The test flag is worked out before
 * the extrato number, because the number depends on it. No state is kept between calls, and
 * optional data that is absent leaves its text or list empty.
 */
#include "devices/sat/ExtratoSAT.h"

#include "devices/base/Formatacao.h"

namespace {

// The signAC the development kits accept; a document carrying it is a test.
const QString kSignACTeste = QStringLiteral("SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT");

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("#,##0.00"), valor);
}

// The minus sign is literal text in the mask, so callers pass a positive amount and test that it
// is above zero first.
QString Menos(double valor)
{
    return FormatFloat(QStringLiteral("-#,##0.00"), valor);
}

QString Mais(double valor)
{
    return FormatFloat(QStringLiteral("+#,##0.00"), valor);
}

// Trims each part and drops the blank ones before joining, so a missing field leaves no stray
// separator. Calls can be nested: an inner call whose parts are all blank returns an empty text,
// which the outer call drops too.
QString Junta(const QStringList &partes, const QString &separador)
{
    QStringList cheias;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(separador);
}

QString FormatarCEP(const QString &cep)
{
    // Eight characters are split five and three, so 01234567 becomes 01234-567; any other length
    // is returned unchanged.
    return cep.size() == 8 ? cep.left(5) + QLatin1Char('-') + cep.mid(5) : cep;
}

// Builds one list entry per printed line. The company name and CNPJ lines are added
// unconditionally, while the fantasy name, address, city and IM lines appear only when they have
// content.
QStringList Emitente(const Temit &e)
{
    QStringList l;
    if (!e.xFant.trimmed().isEmpty())
        l << e.xFant.trimmed();
    l << e.xNome.trimmed();
    const TenderEmit &a = e.enderEmit;
    const QString rua = Junta({a.xLgr, a.nro, a.xCpl}, QStringLiteral(", "));
    const QString local = Junta({rua, a.xBairro}, QStringLiteral(" - "));
    if (!local.isEmpty())
        l << local;
    const QString cidade = Junta({a.xMun, a.CEP.isEmpty() ? QString() : QStringLiteral("CEP: ") + FormatarCEP(a.CEP)},
                                 QStringLiteral(" - "));
    if (!cidade.isEmpty())
        l << cidade;
    l << Junta({QStringLiteral("CNPJ: ") + FormatarCPFCNPJ(e.CNPJ),
                e.IE.isEmpty() ? QString() : QStringLiteral("IE: ") + e.IE},
               QStringLiteral(" "));
    if (!e.IM.trimmed().isEmpty())
        l << QStringLiteral("IM: ") + e.IM.trimmed();
    return l;
}

QString NumeroExtrato(const Tide &ide, bool teste)
{
    // Six is a minimum width: 123 becomes 000123, and a number with more digits is not cut. A test
    // document shows 000000 whatever its nCFe.
    return QStringLiteral("Extrato No. %1").arg(teste ? 0 : ide.nCFe, 6, 10, QLatin1Char('0'));
}

// Shared by the sale and the cancellation. The caller supplies the key and the QR text, and both
// must belong to the same document as `ide`, which gives the serial number, date and time.
TDocumentoExtratoSAT Documento(const QString &chave, const Tide &ide, const QString &qrcode)
{
    TDocumentoExtratoSAT d;
    d.numeroSerie = QStringLiteral("SAT no. %1").arg(ide.nserieSAT, 9, 10, QLatin1Char('0'));
    d.dataHora = DataTexto(ide.dEmi) + QStringLiteral(" - ") + HoraTexto(ide.hEmi);
    d.chave = chave;
    d.chaveGrupos = ChaveEmGrupos(chave);
    d.qrcode = qrcode;
    return d;
}

void Consumidor(TConteudoExtratoSAT &c, const Tdest &dest, bool comNome)
{
    if (!dest.CNPJCPF.trimmed().isEmpty())
        c.consumidor = QStringLiteral("CPF/CNPJ do Consumidor: ") + FormatarCPFCNPJ(dest.CNPJCPF.trimmed());
    if (comNome && !dest.xNome.trimmed().isEmpty())
        c.nomeConsumidor = QStringLiteral("Razão Social/Nome: ") + dest.xNome.trimmed();
}

// The details keep a fixed order: the item's own discount and surcharge, its share of the subtotal
// ones, ISSQN, then fiscal notes. Each amount is tested above zero, so zero values add no line.
TItemExtratoSAT Item(const Tdet &det, bool codigoEan)
{
    const Tprod &p = det.prod;
    TItemExtratoSAT i;
    i.numero = QStringLiteral("%1").arg(det.nItem, 3, 10, QLatin1Char('0'));
    // The product code remains the fallback for an item whose EAN is blank.
    i.codigo = codigoEan && !p.cEAN.trimmed().isEmpty() ? p.cEAN.trimmed() : p.cProd;
    i.descricao = p.xProd;
    i.quantidade = FormatFloat(QStringLiteral("#,##0.####"), p.qCom);
    i.unidade = p.uCom;
    i.valorUnitario = Dinheiro(p.vUnCom);
    if (det.imposto.vItem12741 > 0)
        i.valorTributos = Dinheiro(det.imposto.vItem12741);
    i.valor = Dinheiro(p.vProd);
    if (p.vDesc > 0)
        i.detalhes << TLinhaValorExtrato{QStringLiteral("desconto sobre item"), Menos(p.vDesc)};
    if (p.vOutro > 0)
        i.detalhes << TLinhaValorExtrato{QStringLiteral("acréscimo sobre item"), Mais(p.vOutro)};
    if (p.vRatDesc > 0)
        i.detalhes << TLinhaValorExtrato{QStringLiteral("rateio de desconto sobre subtotal"), Menos(p.vRatDesc)};
    if (p.vRatAcr > 0)
        i.detalhes << TLinhaValorExtrato{QStringLiteral("rateio de acréscimo sobre subtotal"), Mais(p.vRatAcr)};
    const TISSQN &iss = det.imposto.ISSQN;
    // An ICMS code takes precedence, so the ISSQN lines need an item without CST or CSOSN and with
    // a cNatOp. The base is printed only alongside a deduction, to show what is left after it.
    if (!det.imposto.ICMS.Preenchido() && iss.Preenchido() && iss.vDeducISSQN > 0) {
        i.detalhes << TLinhaValorExtrato{QStringLiteral("dedução para ISSQN"), Menos(iss.vDeducISSQN)};
        i.detalhes << TLinhaValorExtrato{QStringLiteral("base de cálculo ISSQN"), Dinheiro(iss.vBC)};
    }
    for (const TobsFiscoDet &o : p.obsFiscoDet)
        i.detalhes << TLinhaValorExtrato{o.xCampoDet + QStringLiteral(": ") + o.xTextoDet, QString()};
    return i;
}

} // namespace

QString TextoQRCodeSAT(const QString &chave, const QDate &dEmi, const QTime &hEmi, double vCFe,
                       const QString &documentoConsumidor, const QString &assinaturaQRCODE)
{
    // Field order and separators are fixed. With no consumer document the field stays empty but
    // its bar remains, giving key|20250714153012|10.00||signature for a 10.00 sale on 14/07/2025
    // at 15:30:12.
    return QStringList{chave, dEmi.toString(QStringLiteral("yyyyMMdd")) + hEmi.toString(QStringLiteral("HHmmss")),
                       FormatarDecimalSAT(vCFe, 2), documentoConsumidor.trimmed(), assinaturaQRCODE}
        .join(QLatin1Char('|'));
}

QString TextoQRCodeSAT(const TCFe &cfe)
{
    return TextoQRCodeSAT(cfe.infCFe.Chave(), cfe.ide.dEmi, cfe.ide.hEmi, cfe.total.vCFe,
                          cfe.dest.CNPJCPF, cfe.ide.assinaturaQRCODE);
}

QString TextoQRCodeSAT(const TCFeCanc &canc)
{
    // The total and consumer come from `canc` itself, not from the sale, so both must be filled in
    // before this is called.
    return TextoQRCodeSAT(canc.infCFe.Chave(), canc.ide.dEmi, canc.ide.hEmi, canc.total.vCFe,
                          canc.dest.CNPJCPF, canc.ide.assinaturaQRCODE);
}

QString ChaveEmGrupos(const QString &chave)
{
    QStringList grupos;
    // mid() stops at the end of the text, so a length that is not a multiple of four gives a
    // shorter last group, and an empty key gives an empty text.
    for (qsizetype i = 0; i < chave.size(); i += 4)
        grupos << chave.mid(i, 4);
    return grupos.join(QLatin1Char(' '));
}

QString FormatarCPFCNPJ(const QString &d)
{
    // Only the length decides the format; digits are not checked. For example, 12345678901 becomes
    // 123.456.789-01.
    if (d.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
    if (d.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
    return d;
}

QString DescricaoMeioPagamento(int cMP)
{
    switch (cMP) {
    case 1: return QStringLiteral("Dinheiro");
    case 2: return QStringLiteral("Cheque");
    case 3: return QStringLiteral("Cartão de Crédito");
    case 4: return QStringLiteral("Cartão de Débito");
    case 5: return QStringLiteral("Crédito Loja");
    case 10: return QStringLiteral("Vale Alimentação");
    case 11: return QStringLiteral("Vale Refeição");
    case 12: return QStringLiteral("Vale Presente");
    case 13: return QStringLiteral("Vale Combustível");
    case 15: return QStringLiteral("Boleto Bancário");
    case 16: return QStringLiteral("Depósito Bancário");
    case 17: return QStringLiteral("PIX");
    case 18: return QStringLiteral("Transferência Bancária, Carteira Digital");
    case 19: return QStringLiteral("Programa de Fidelidade, Cashback, Crédito Virtual");
    case 90: return QStringLiteral("Sem Pagamento");
    // Codes without a case of their own, such as 6, are printed under this generic name.
    default: return QStringLiteral("Outros");
    }
}

bool AmbienteTeste(const Tide &ide)
{
    // Either sign is enough, so a document whose tpAmb is still 0 counts as a test when it carries
    // the test signAC.
    return ide.tpAmb == 2 || ide.signAC.trimmed() == kSignACTeste;
}

TConteudoExtratoSAT ConteudoExtratoSAT(const TCFe &cfe, bool codigoEan)
{
    TConteudoExtratoSAT c;
    c.emitente = Emitente(cfe.Emit);
    c.teste = AmbienteTeste(cfe.ide);
    c.numero = NumeroExtrato(cfe.ide, c.teste);
    Consumidor(c, cfe.dest, true);

    for (const Tdet &det : cfe.det) {
        c.itens << Item(det, codigoEan);
        c.temTributosItem = c.temTributosItem || det.imposto.vItem12741 > 0;
    }

    const Ttotal &t = cfe.total;
    // The net effect of item adjustments: surcharges of 2 and discounts of 5 give -3. The
    // two-section mask below picks the sign, unlike the fixed-sign helpers.
    const double ajusteItens = t.ICMSTot.vOutro - t.ICMSTot.vDesc;
    const TDescAcrEntr &subtotal = t.DescAcrEntr;
    // The gross total is useful only when something separates it from the final total, so a sale
    // without adjustments goes straight to the total.
    if (ajusteItens != 0 || subtotal.vDescSubtot > 0 || subtotal.vAcresSubtot > 0)
        c.totais << TLinhaValorExtrato{QStringLiteral("Total bruto de itens"), Dinheiro(t.ICMSTot.vProd)};
    if (ajusteItens != 0)
        c.totais << TLinhaValorExtrato{QStringLiteral("Total de descontos/acréscimos sobre item"),
                                       FormatFloat(QStringLiteral("+#,##0.00;-#,##0.00"), ajusteItens)};
    if (subtotal.vDescSubtot > 0)
        c.totais << TLinhaValorExtrato{QStringLiteral("Desconto sobre subtotal"), Menos(subtotal.vDescSubtot)};
    if (subtotal.vAcresSubtot > 0)
        c.totais << TLinhaValorExtrato{QStringLiteral("Acréscimo sobre subtotal"), Mais(subtotal.vAcresSubtot)};
    c.total = Dinheiro(t.vCFe);

    for (const TMP &mp : cfe.pgto.MP)
        c.pagamentos << TLinhaValorExtrato{DescricaoMeioPagamento(mp.cMP), Dinheiro(mp.vMP)};
    c.troco = Dinheiro(cfe.pgto.vTroco);

    for (const TobsFisco &o : cfe.infAdic.obsFisco)
        c.obsFisco << o.xCampo + QStringLiteral(": ") + o.xTexto;

    if (cfe.entrega.Preenchido()) {
        const Tentrega &e = cfe.entrega;
        c.entrega << QStringLiteral("Endereço: ")
                         + Junta({e.xLgr, e.nro, e.xCpl, e.xBairro,
                                  Junta({e.xMun, e.UF}, QStringLiteral("/"))},
                                 QStringLiteral(", "));
        if (!cfe.dest.xNome.trimmed().isEmpty())
            c.entrega << QStringLiteral("Destinatário: ") + cfe.dest.xNome.trimmed();
    }

    if (!cfe.infAdic.infCpl.trimmed().isEmpty())
        c.obsContribuinte << cfe.infAdic.infCpl.trimmed();
    if (t.vCFeLei12741 > 0)
        c.obsContribuinte << QStringLiteral("Valor aproximado dos tributos deste cupom (conforme Lei Fed. 12.741/2012) R$ ")
                                 + Dinheiro(t.vCFeLei12741);

    c.documento = Documento(cfe.infCFe.Chave(), cfe.ide, TextoQRCodeSAT(cfe));
    return c;
}

TConteudoExtratoSAT ConteudoExtratoCancelamentoSAT(const TCFe &cfe, const TCFeCanc &canc)
{
    TConteudoExtratoSAT c;
    // Falls back to the sale's issuer as a whole when the cancellation has no company name; fields
    // of the two are never mixed.
    c.emitente = Emitente(canc.Emit.xNome.isEmpty() ? cfe.Emit : canc.Emit);
    // One test document of the pair marks the whole extrato as a test, which also zeroes the
    // number taken from the cancellation.
    c.teste = AmbienteTeste(cfe.ide) || AmbienteTeste(canc.ide);
    c.numero = NumeroExtrato(canc.ide, c.teste);
    Consumidor(c, cfe.dest, false);
    // Consumer and total are the sale's; items, payments and the other sale-only lists stay empty.
    c.total = Dinheiro(cfe.total.vCFe);
    c.documento = Documento(cfe.infCFe.Chave(), cfe.ide, TextoQRCodeSAT(cfe));
    c.cancelamento = Documento(canc.infCFe.Chave(), canc.ide, TextoQRCodeSAT(canc));
    return c;
}
