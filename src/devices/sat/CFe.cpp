/*
 * Converts sale and cancellation receipts between in-memory objects and their XML. Writing runs
 * from GerarXMLDadosVenda or GerarXMLCancelamento through TEscritor and the Escreve helpers into
 * one string, whose pipes are escaped at the very end. Reading runs the other way: LeArvore builds
 * a tree of TNoXML nodes, Raiz checks the root element, and the Le helpers copy fields into an
 * object that has just been cleared. CFe2CFeCanc joins the two kinds by filling a cancellation
 * from a loaded sale. Malformed XML and unlisted CST or CSOSN codes raise EErro.
 */
#include "devices/sat/CFe.h"

#include "devices/base/Erro.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

#include <cmath>

// ---------------------------------------------------------------- code tables

TRegTrib StrToRegTrib(const QString &codigo)
{
    // Codes "1" and "2" both fall into Simples Nacional, so the distinction between them is lost
    // after reading. An empty code throws, which is why LeEmit calls this only when the element
    // has text.
    const QString c = codigo.trimmed();
    if (c == QLatin1String("1") || c == QLatin1String("2"))
        return RTSimplesNacional;
    if (c == QLatin1String("3"))
        return RTRegimeNormal;
    throw EErro(QStringLiteral("Código de regime tributário inválido: \"%1\"").arg(codigo));
}

// Never throws: anything outside the accepted spellings of yes, an empty value included, counts as
// no.
TIndRatISSQN StrToIndRatISSQN(const QString &valor)
{
    const QString v = valor.trimmed().toUpper();
    if (v == QLatin1String("S") || v == QLatin1String("1") || v == QLatin1String("TRUE")
        || v == QLatin1String("SIM"))
        return irSim;
    return irNao;
}

TRegTribISSQN StrToRegTribISSQN(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == QLatin1String("0"))
        return RTISSNenhum;
    bool ok = false;
    const int n = c.toInt(&ok);
    if (!ok || n < 1 || n > 5)
        throw EErro(QStringLiteral("Código de regime especial do ISSQN inválido: \"%1\"").arg(codigo));
    // The cast relies on the enumerators having the values 1 to 5 of the codes themselves.
    // GerarXMLDadosVenda relies on the same match when it writes the enum back as a number.
    return static_cast<TRegTribISSQN>(n);
}

QString IndRegraToStr(TIndRegra regra)
{
    return regra == irTruncamento ? QStringLiteral("T") : QStringLiteral("A");
}

// Only "T", in either case, selects truncation; an absent or unknown letter falls back to
// rounding.
TIndRegra StrToIndRegra(const QString &letra)
{
    return letra.trimmed().toUpper() == QLatin1String("T") ? irTruncamento : irArredondamento;
}

QString FormatarDecimalSAT(double valor, int decimais)
{
    // Values come already rounded; the small nudge keeps 2.675 from printing 2.67.
    const double fator = std::pow(10.0, decimais);
    // Scaling can land just under a half: 1.005 * 100 gives 100.49999999999999, which would round
    // to 100. The nudge lifts it to about 100.5000001, so it rounds to 101 and prints "1.01". The
    // nudge takes the sign of the value, so -1.005 gives "-1.01" in the same way.
    const double arredondado = std::round(valor * fator + (valor >= 0 ? 1e-7 : -1e-7)) / fator;
    return QString::number(arredondado, 'f', decimais);
}

QString TinfCFe::Chave() const
{
    // Drops the three letters of the "CFe" prefix when present: "CFe3519" gives "3519". An ID
    // without the prefix is returned whole.
    return ID.startsWith(QLatin1String("CFe")) ? ID.mid(3) : ID;
}

// ---------------------------------------------------------------- tax groups

QString TICMS::Grupo() const
{
    static const QStringList sn102 = {"102", "300", "400", "500"};
    static const QStringList cst00 = {"00", "20", "90"};
    static const QStringList cst40 = {"40", "41", "50", "60"};
    // A filled CSOSN decides alone and CST is then ignored, even if CSOSN is invalid and throws.
    // Codes are compared exactly, so one with blanks around it is not found.
    if (!CSOSN.isEmpty()) {
        if (sn102.contains(CSOSN))
            return QStringLiteral("ICMSSN102");
        if (CSOSN == QLatin1String("900"))
            return QStringLiteral("ICMSSN900");
        throw EErro(QStringLiteral("CSOSN do ICMS inválido para o CF-e: \"%1\"").arg(CSOSN));
    }
    if (cst00.contains(CST))
        return QStringLiteral("ICMS00");
    if (cst40.contains(CST))
        return QStringLiteral("ICMS40");
    throw EErro(QStringLiteral("CST do ICMS inválido para o CF-e: \"%1\"").arg(CST));
}

// Returns only the suffix of the group name, because PIS and COFINS share the table: CST "01"
// gives "Aliq", which EscrevePISCOFINS turns into PISAliq or COFINSAliq.
QString TPISCOFINS::Grupo() const
{
    static const QStringList aliq = {"01", "02", "05"};
    static const QStringList nt = {"04", "06", "07", "08", "09"};
    if (aliq.contains(CST))
        return QStringLiteral("Aliq");
    if (CST == QLatin1String("03"))
        return QStringLiteral("Qtde");
    if (nt.contains(CST))
        return QStringLiteral("NT");
    if (CST == QLatin1String("49"))
        return QStringLiteral("SN");
    if (CST == QLatin1String("99"))
        return QStringLiteral("Outr");
    throw EErro(QStringLiteral("CST do PIS/COFINS inválido para o CF-e: \"%1\"").arg(CST));
}

// ---------------------------------------------------------------- writing

namespace {

// Strips punctuation from document numbers, so "12.345/6" becomes "123456". Text with no digits
// gives an empty string.
QString SoDigitos(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c.isDigit())
            r += c;
    return r;
}

// Thin layer over QXmlStreamWriter that applies the layout's text rules. Abre and Fecha must pair
// up; the output string is borrowed and has to outlive this object.
class TEscritor
{
public:
    TEscritor(QString *saida, int identacao) : w(saida), m_saida(saida)
    {
        // Written to text the writer leaves the encoding out of the declaration.
        saida->append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
        // Zero or a negative indentation gives the XML without added line breaks.
        w.setAutoFormatting(identacao > 0);
        if (identacao > 0)
            w.setAutoFormattingIndent(identacao);
    }
    void Abre(const QString &nome) { w.writeStartElement(nome); }
    void Fecha() { w.writeEndElement(); }
    void Atributo(const QString &nome, const QString &valor) { w.writeAttribute(nome, valor); }
    // Text goes without the blanks around it (fixed-width columns pad them),
    // which the layout does not accept.
    void Campo(const QString &nome, const QString &valor)
    {
        const QString texto = valor.trimmed();
        // The usual case has no carriage return and needs no special treatment.
        if (!texto.contains(QLatin1Char('\r'))) {
            w.writeTextElement(nome, texto);
            return;
        }
        // A bare CR would come back as a line feed: it goes as a reference.
        w.writeStartElement(nome);
        const QStringList partes = texto.split(QLatin1Char('\r'));
        // The pieces between carriage returns are written as normal escaped text with a reference
        // in each gap: "a\rb" becomes a&#13;b. Writing the reference as plain text would have its
        // ampersand escaped.
        for (int i = 0; i < partes.size(); ++i) {
            if (i > 0)
                w.writeEntityReference(QStringLiteral("#13"));
            w.writeCharacters(partes.at(i));
        }
        w.writeEndElement();
    }
    void CampoOpc(const QString &nome, const QString &valor)
    {
        // Blank counts as empty, so a field padded with spaces is left out instead of becoming an
        // empty element.
        if (!valor.trimmed().isEmpty())
            Campo(nome, valor);
    }
    void Decimal(const QString &nome, double valor, int casas) { Campo(nome, FormatarDecimalSAT(valor, casas)); }
    void Vazio(const QString &nome) { w.writeEmptyElement(nome); }
    void Fim()
    {
        w.writeEndDocument();
        // writeEndDocument ends the text with a newline, which is removed so that the string ends
        // at the root's closing tag.
        while (m_saida->endsWith(QLatin1Char('\n')))
            m_saida->chop(1);
    }

    QXmlStreamWriter w;

private:
    QString *m_saida;
};

// The device takes "|" as its field separator: no bare pipe may reach it.
QString SemBarraVertical(QString xml)
{
    // Has to run on the finished XML: done earlier, the writer would escape the ampersand and the
    // reader would get the literal text "&#124;". Both element text and attribute values are
    // covered.
    return xml.replace(QLatin1Char('|'), QLatin1String("&#124;"));
}

void EscreveIdeAC(TEscritor &e, const Tide &ide, const QString &signAC)
{
    e.Abre("ide");
    e.Campo("CNPJ", SoDigitos(ide.CNPJ));
    // A signature passed by the caller takes precedence over the one stored in ide.
    e.Campo("signAC", signAC.isEmpty() ? ide.signAC : signAC);
    // Padded with zeros to three places: register 7 goes as "007".
    e.Campo("numeroCaixa", QString::number(ide.numeroCaixa).rightJustified(3, '0'));
    e.Fecha();
}

void EscrevePISCOFINS(TEscritor &e, const QString &tributo, const TPISCOFINS &t)
{
    // Resolved before anything is opened, so an unlisted CST throws before this tax's element is
    // begun.
    const QString grupo = t.Grupo();
    const QString aliquota = tributo == QLatin1String("PIS") ? QStringLiteral("pPIS") : QStringLiteral("pCOFINS");
    e.Abre(tributo);
    e.Abre(tributo + grupo);
    e.Campo("CST", t.CST);
    // CST 99 ("Outr") may be charged by percentage or by quantity, and PorQuantidade picks the
    // pair of fields. Groups NT and SN match neither branch and carry the CST alone. The tax
    // amount t.v is not written.
    if (grupo == QLatin1String("Aliq") || (grupo == QLatin1String("Outr") && !t.PorQuantidade())) {
        e.Decimal("vBC", t.vBC, 2);
        e.Decimal(aliquota, t.p, 4);
    } else if (grupo == QLatin1String("Qtde") || grupo == QLatin1String("Outr")) {
        e.Decimal("qBCProd", t.qBCProd, 4);
        e.Decimal("vAliqProd", t.vAliqProd, 4);
    }
    e.Fecha();
    e.Fecha();
}

void EscrevePISCOFINSST(TEscritor &e, const QString &tributo, const TPISCOFINSST &t)
{
    if (!t.Preenchido())
        return;
    e.Abre(tributo + QStringLiteral("ST"));
    // Either quantity field being nonzero selects the quantity form; otherwise base and percentage
    // are written, even if one of them is zero.
    if (t.qBCProd != 0 || t.vAliqProd != 0) {
        e.Decimal("qBCProd", t.qBCProd, 4);
        e.Decimal("vAliqProd", t.vAliqProd, 4);
    } else {
        e.Decimal("vBC", t.vBC, 2);
        e.Decimal(tributo == QLatin1String("PIS") ? QStringLiteral("pPIS") : QStringLiteral("pCOFINS"), t.p, 4);
    }
    e.Fecha();
}

// Writes one det element. The order of the calls is the order of the elements in the XML, so a new
// field must be inserted at its place in the layout. Amounts such as vProd, vItem and vICMS are
// read back by LeItem but not sent.
void EscreveItem(TEscritor &e, const Tdet &d, double versao)
{
    const Tprod &p = d.prod;
    e.Abre("det");
    e.Atributo("nItem", QString::number(d.nItem));
    e.Abre("prod");
    e.Campo("cProd", p.cProd);
    e.CampoOpc("cEAN", p.cEAN);
    e.Campo("xProd", p.xProd);
    e.CampoOpc("NCM", p.NCM);
    // The tolerance lets a version of 0.08 that is held slightly low as a double still count as
    // 0.08.
    const bool cestNoGrupo = versao >= 0.08 - 1e-9;
    if (cestNoGrupo)
        e.CampoOpc("CEST", p.CEST);
    e.Campo("CFOP", p.CFOP);
    e.Campo("uCom", p.uCom);
    e.Decimal("qCom", p.qCom, 4);
    // Two places, three when the price carries a third.
    const bool tresCasas = std::fabs(p.vUnCom * 100 - std::round(p.vUnCom * 100)) > 1e-6;
    e.Decimal("vUnCom", p.vUnCom, tresCasas ? 3 : 2);
    e.Campo("indRegra", IndRegraToStr(p.indRegra));
    // vDesc and vOutro are exclusive in the layout: the net one goes.
    const double liquido = p.vDesc - p.vOutro;
    if (liquido > 0.000001)
        e.Decimal("vDesc", liquido, 2);
    else if (liquido < -0.000001)
        e.Decimal("vOutro", -liquido, 2);
    // Before the CEST field existed it travelled as a fiscal note of the item.
    if (!cestNoGrupo && !p.CEST.isEmpty()) {
        e.Abre("obsFiscoDet");
        e.Atributo("xCampoDet", QStringLiteral("Cod. CEST"));
        e.Campo("xTextoDet", p.CEST);
        e.Fecha();
    }
    for (const TobsFiscoDet &o : p.obsFiscoDet) {
        e.Abre("obsFiscoDet");
        e.Atributo("xCampoDet", o.xCampoDet);
        e.Campo("xTextoDet", o.xTextoDet);
        e.Fecha();
    }
    e.Fecha(); // prod

    const Timposto &i = d.imposto;
    e.Abre("imposto");
    if (i.vItem12741 != 0)
        e.Decimal("vItem12741", i.vItem12741, 2);
    // ICMS wins when both groups are filled, and the ISSQN data is then not written. An item with
    // neither cannot be represented and stops the whole document.
    if (i.ICMS.Preenchido()) {
        const QString grupo = i.ICMS.Grupo();
        e.Abre("ICMS");
        e.Abre(grupo);
        e.Campo("Orig", QString::number(i.ICMS.orig));
        // The group name tells which code was used to choose it, so the element written always
        // matches the code that Grupo examined.
        if (grupo.startsWith(QLatin1String("ICMSSN")))
            e.Campo("CSOSN", i.ICMS.CSOSN);
        else
            e.Campo("CST", i.ICMS.CST);
        // Only these two groups carry a rate; for the others pICMS is dropped even if set.
        if (grupo == QLatin1String("ICMS00") || grupo == QLatin1String("ICMSSN900"))
            e.Decimal("pICMS", i.ICMS.pICMS, 2);
        e.Fecha();
        e.Fecha();
    } else if (i.ISSQN.Preenchido()) {
        e.Abre("ISSQN");
        e.Decimal("vDeducISSQN", i.ISSQN.vDeducISSQN, 2);
        e.Decimal("vAliq", i.ISSQN.vAliq, 2);
        e.CampoOpc("cMunFG", i.ISSQN.cMunFG);
        e.CampoOpc("cListServ", i.ISSQN.cListServ);
        e.CampoOpc("cServTribMun", i.ISSQN.cServTribMun);
        // Two digits with a leading zero: 1 goes as "01".
        e.Campo("cNatOp", QString::number(i.ISSQN.cNatOp).rightJustified(2, '0'));
        e.Campo("indIncFisc", QString::number(i.ISSQN.indIncFisc));
        e.Fecha();
    } else {
        throw EErro(QStringLiteral("Item %1 sem grupo de ICMS ou ISSQN").arg(d.nItem));
    }
    EscrevePISCOFINS(e, QStringLiteral("PIS"), i.PIS);
    EscrevePISCOFINSST(e, QStringLiteral("PIS"), i.PISST);
    EscrevePISCOFINS(e, QStringLiteral("COFINS"), i.COFINS);
    EscrevePISCOFINSST(e, QStringLiteral("COFINS"), i.COFINSST);
    e.Fecha(); // imposto
    e.CampoOpc("infAdProd", d.infAdProd);
    e.Fecha(); // det
}

// With comNome false the name plays no part at all: a recipient known only by name becomes an
// empty dest element, which is what a cancellation gets.
void EscreveDestDoc(TEscritor &e, const Tdest &dest, bool comNome)
{
    const QString doc = SoDigitos(dest.CNPJCPF);
    const bool vazio = doc.isEmpty() && (!comNome || dest.xNome.isEmpty());
    if (vazio) {
        e.Vazio("dest");
        return;
    }
    e.Abre("dest");
    // The digit count alone tells the documents apart, 14 for CNPJ and 11 for CPF; check digits
    // are not verified. With no digits but a name, only xNome is written.
    if (doc.size() == 14)
        e.Campo("CNPJ", doc);
    else if (doc.size() == 11)
        e.Campo("CPF", doc);
    else if (!doc.isEmpty())
        throw EErro(QStringLiteral("CPF/CNPJ do destinatário inválido: \"%1\"").arg(dest.CNPJCPF));
    if (comNome)
        e.CampoOpc("xNome", dest.xNome);
    e.Fecha();
}

QString VersaoTexto(double versao)
{
    // Fixed to two places, so 0.08 is written as "0.08" and 0.1 as "0.10".
    return QString::number(versao, 'f', 2);
}

} // namespace

Tdet &TCFe::AdicionarItem()
{
    Tdet d;
    // Numbering continues from the last item, not from the count: after an item numbered 7 comes
    // 8, even if earlier ones were removed.
    d.nItem = det.isEmpty() ? 1 : det.last().nItem + 1;
    det.append(d);
    // The reference is to the element inside det, so fields set through it reach the list. Finish
    // with it before adding another item, since growing the list may move its elements.
    return det.last();
}

// Builds the sale request group by group, in layout order. Being const it leaves XMLOriginal
// alone, and an exception from an item or the recipient discards the partial text.
QString TCFe::GerarXMLDadosVenda(int identacao, const QString &signAC) const
{
    QString xml;
    TEscritor e(&xml, identacao);
    e.Abre("CFe");
    e.Abre("infCFe");
    e.Atributo("versaoDadosEnt", VersaoTexto(infCFe.versaoDadosEnt));
    EscreveIdeAC(e, ide, signAC);

    e.Abre("emit");
    e.Campo("CNPJ", SoDigitos(Emit.CNPJ));
    e.Campo("IE", SoDigitos(Emit.IE));
    e.CampoOpc("IM", Emit.IM.trimmed());
    if (Emit.cRegTribISSQN != RTISSNenhum)
        e.Campo("cRegTribISSQN", QString::number(int(Emit.cRegTribISSQN)));
    e.Campo("indRatISSQN", Emit.indRatISSQN == irSim ? QStringLiteral("S") : QStringLiteral("N"));
    e.Fecha();

    EscreveDestDoc(e, dest, true);

    // Without delivery data the whole group is omitted, unlike dest, which stays as an empty
    // element.
    if (entrega.Preenchido()) {
        e.Abre("entrega");
        e.Campo("xLgr", entrega.xLgr);
        e.Campo("nro", entrega.nro);
        e.CampoOpc("xCpl", entrega.xCpl);
        e.Campo("xBairro", entrega.xBairro);
        e.Campo("xMun", entrega.xMun);
        e.Campo("UF", entrega.UF);
        e.Fecha();
    }

    for (const Tdet &d : det)
        EscreveItem(e, d, infCFe.versaoDadosEnt);

    // Opened and closed unconditionally, so total is present even when it has no content.
    e.Abre("total");
    // Subtotal discount and surcharge are exclusive: the net one goes.
    const double liquido = total.DescAcrEntr.vDescSubtot - total.DescAcrEntr.vAcresSubtot;
    if (std::fabs(liquido) > 0.000001) {
        e.Abre("DescAcrEntr");
        if (liquido > 0)
            e.Decimal("vDescSubtot", liquido, 2);
        else
            e.Decimal("vAcresSubtot", -liquido, 2);
        e.Fecha();
    }
    if (total.vCFeLei12741 != 0)
        e.Decimal("vCFeLei12741", total.vCFeLei12741, 2);
    e.Fecha();

    e.Abre("pgto");
    for (const TMP &mp : pgto.MP) {
        e.Abre("MP");
        e.Campo("cMP", QString::number(mp.cMP).rightJustified(2, '0'));
        e.Decimal("vMP", mp.vMP, 2);
        // Zero or less means no card administrator, and the element is left out.
        if (mp.cAdmC > 0)
            e.Campo("cAdmC", QString::number(mp.cAdmC).rightJustified(3, '0'));
        e.Fecha();
    }
    e.Fecha();

    if (!infAdic.infCpl.isEmpty()) {
        e.Abre("infAdic");
        e.Campo("infCpl", infAdic.infCpl);
        e.Fecha();
    }
    e.Fecha(); // infCFe
    e.Fecha(); // CFe
    e.Fim();
    return SemBarraVertical(xml);
}

QString TCFeCanc::GerarXMLCancelamento(int identacao, const QString &signAC) const
{
    // The key is the only field checked here; without it the device could not tell which receipt
    // is meant.
    if (chCanc.isEmpty())
        throw EErro(QStringLiteral("Chave do CF-e a cancelar não informada"));
    QString xml;
    TEscritor e(&xml, identacao);
    e.Abre("CFeCanc");
    e.Abre("infCFe");
    e.Atributo("chCanc", chCanc);
    EscreveIdeAC(e, ide, signAC);
    // emit and total are written as empty elements whatever the object holds, and dest goes
    // without the name.
    e.Vazio("emit");
    EscreveDestDoc(e, dest, false);
    e.Vazio("total");
    if (!infAdic.infCpl.isEmpty()) {
        e.Abre("infAdic");
        e.Campo("infCpl", infAdic.infCpl);
        e.Fecha();
    }
    e.Fecha();
    e.Fecha();
    e.Fim();
    return SemBarraVertical(xml);
}

void CFe2CFeCanc(const TCFe &cfe, TCFeCanc &canc)
{
    // Tested before Clear, so a failed call leaves the cancellation as it was.
    if (cfe.infCFe.ID.isEmpty())
        throw EErro(QStringLiteral("Nenhum CF-e carregado para cancelar"));
    canc.Clear();
    // The full ID is copied, "CFe" prefix included, not the shortened form from Chave.
    canc.chCanc = cfe.infCFe.ID;
    canc.ide.CNPJ = cfe.ide.CNPJ;
    canc.ide.signAC = cfe.ide.signAC;
    canc.ide.numeroCaixa = cfe.ide.numeroCaixa;
    canc.dest.CNPJCPF = cfe.dest.CNPJCPF;
    // The sale's date, time and total are kept in the object for its users; GerarXMLCancelamento
    // does not write them.
    canc.dEmi = cfe.ide.dEmi;
    canc.hEmi = cfe.ide.hEmi;
    canc.total.vCFe = cfe.total.vCFe;
}

// ---------------------------------------------------------------- reading

namespace {

// A small element tree read with QXmlStreamReader: enough to walk a CF-e.
class TNoXML
{
public:
    QString nome;
    QString texto;
    QHash<QString, QString> atributos;
    std::vector<std::unique_ptr<TNoXML>> filhos;

    // Null is decided by address, so an element that exists but is empty is not null.
    bool isNull() const { return this == &Nulo(); }
    QString tagName() const { return nome; }
    QString text() const { return texto; }
    QString attribute(const QString &n) const { return atributos.value(n); }
    // The first child named `n` (any child when empty); a null node when none.
    const TNoXML &firstChildElement(const QString &n = {}) const
    {
        for (const auto &f : filhos)
            if (n.isEmpty() || f->nome == n)
                return *f;
        return Nulo();
    }
    // Every child named `n`.
    QList<const TNoXML *> Filhos(const QString &n) const
    {
        QList<const TNoXML *> r;
        for (const auto &f : filhos)
            if (f->nome == n)
                r.append(f.get());
        return r;
    }
    static const TNoXML &Nulo()
    {
        static const TNoXML nulo;
        return nulo;
    }
};


// Builds the tree with a stack of open elements: a start tag adds a node under the top and pushes
// it, and an end tag pops it. The stack holds plain pointers, which stay valid because nodes live
// on the heap and only their owners move.
std::unique_ptr<TNoXML> LeArvore(const QString &xml)
{
    QXmlStreamReader r(xml);
    std::unique_ptr<TNoXML> raiz;
    QList<TNoXML *> pilha;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto no = std::make_unique<TNoXML>();
            // The local name is used, so a namespace prefix plays no part in later lookups.
            no->nome = r.name().toString();
            for (const QXmlStreamAttribute &a : r.attributes())
                no->atributos.insert(a.name().toString(), a.value().toString());
            // Taken before the move, since no is empty afterwards.
            TNoXML *p = no.get();
            if (pilha.isEmpty()) {
                if (raiz)
                    break;
                raiz = std::move(no);
            } else {
                pilha.last()->filhos.push_back(std::move(no));
            }
            pilha.append(p);
        } else if (r.isCharacters() && !pilha.isEmpty()) {
            // One text may arrive in several pieces, for instance around CDATA sections, so they
            // are appended instead of assigned.
            pilha.last()->texto += r.text();
        } else if (r.isEndElement()) {
            pilha.removeLast();
        }
    }
    // The reader reports trouble only through its error state, so a document cut short is detected
    // here, after the loop.
    if (r.hasError())
        throw EErro(QStringLiteral("XML do CF-e inválido (linha %1): %2").arg(r.lineNumber()).arg(r.errorString()));
    if (!raiz)
        throw EErro(QStringLiteral("XML do CF-e vazio"));
    return raiz;
}

QString Texto(const TNoXML &pai, const QString &nome)
{
    return pai.firstChildElement(nome).text();
}

// An absent or blank element counts as 0, but text that is not a number throws and names the
// field. A point is the decimal separator: "12.50" is read and "12,50" is refused.
double Decimal(const TNoXML &pai, const QString &nome)
{
    const QString t = Texto(pai, nome).trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        throw EErro(QStringLiteral("Valor inválido no CF-e em %1: \"%2\"").arg(nome, t));
    return v;
}

int Inteiro(const TNoXML &pai, const QString &nome)
{
    const QString t = Texto(pai, nome).trimmed();
    // More lenient than Decimal: text that is not a whole number also gives 0, without an
    // exception.
    return t.isEmpty() ? 0 : t.toInt();
}

// Keeps a cancellation from being loaded as a sale and the reverse, then returns the infCFe node,
// which belongs to the tree passed in.
const TNoXML &Raiz(const TNoXML &raiz, const QString &nomeRaiz)
{
    if (raiz.tagName() != nomeRaiz)
        throw EErro(QStringLiteral("O XML não é um %1: elemento raiz \"%2\"").arg(nomeRaiz, raiz.tagName()));
    const TNoXML &inf = raiz.firstChildElement("infCFe");
    if (inf.isNull())
        throw EErro(QStringLiteral("O XML não tem o grupo infCFe"));
    return inf;
}

void LeInfCFe(const TNoXML &inf, TinfCFe &i)
{
    i.ID = inf.attribute("Id");
    i.versao = inf.attribute("versao");
    i.versaoSB = inf.attribute("versaoSB");
    const QString ent = inf.attribute("versaoDadosEnt");
    // When the attribute is absent, the value left by Clear stays.
    if (!ent.isEmpty())
        i.versaoDadosEnt = ent.toDouble();
}

void LeIde(const TNoXML &e, Tide &ide)
{
    ide.cUF = Inteiro(e, "cUF");
    ide.cNF = Inteiro(e, "cNF");
    ide.mod = Texto(e, "mod");
    ide.nserieSAT = Inteiro(e, "nserieSAT");
    ide.nCFe = Inteiro(e, "nCFe");
    // Text that does not fit the pattern yields an invalid date or time, not an exception.
    ide.dEmi = QDate::fromString(Texto(e, "dEmi"), "yyyyMMdd");
    ide.hEmi = QTime::fromString(Texto(e, "hEmi"), "HHmmss");
    ide.cDV = Inteiro(e, "cDV");
    ide.tpAmb = Inteiro(e, "tpAmb");
    ide.CNPJ = Texto(e, "CNPJ");
    ide.signAC = Texto(e, "signAC");
    ide.assinaturaQRCODE = Texto(e, "assinaturaQRCODE");
    ide.numeroCaixa = Inteiro(e, "numeroCaixa");
}

void LeEmit(const TNoXML &e, Temit &Emit)
{
    Emit.CNPJ = Texto(e, "CNPJ");
    Emit.xNome = Texto(e, "xNome");
    Emit.xFant = Texto(e, "xFant");
    const TNoXML &end = e.firstChildElement("enderEmit");
    // The braces fill the members by position, so this order must follow the order of the address
    // struct's declaration.
    Emit.enderEmit = {Texto(end, "xLgr"), Texto(end, "nro"), Texto(end, "xCpl"),
                      Texto(end, "xBairro"), Texto(end, "xMun"), Texto(end, "CEP")};
    Emit.IE = Texto(e, "IE");
    Emit.IM = Texto(e, "IM");
    const QString rt = Texto(e, "cRegTrib");
    if (!rt.isEmpty())
        Emit.cRegTrib = StrToRegTrib(rt);
    Emit.cRegTribISSQN = StrToRegTribISSQN(Texto(e, "cRegTribISSQN"));
    Emit.indRatISSQN = StrToIndRatISSQN(Texto(e, "indRatISSQN"));
}

void LeDest(const TNoXML &e, Tdest &dest)
{
    // Both documents share one field; CNPJ is tried first. EscreveDestDoc separates them again by
    // length.
    dest.CNPJCPF = Texto(e, "CNPJ");
    if (dest.CNPJCPF.isEmpty())
        dest.CNPJCPF = Texto(e, "CPF");
    dest.xNome = Texto(e, "xNome");
}

void LeInfAdic(const TNoXML &e, TinfAdic &inf)
{
    inf.infCpl = Texto(e, "infCpl");
    for (const TNoXML *o : e.Filhos("obsFisco"))
        inf.obsFisco.append({o->attribute("xCampo"), Texto(*o, "xTexto")});
}

void LePISCOFINS(const TNoXML &grupo, const QString &tributo, TPISCOFINS &t)
{
    // The tax has a single child whose name varies with the CST (PISAliq, PISNT and so on), so the
    // first child is taken whatever it is called. Fields that the group lacks come out as 0.
    const TNoXML &g = grupo.firstChildElement();
    t.CST = Texto(g, "CST");
    t.vBC = Decimal(g, "vBC");
    t.p = Decimal(g, tributo == QLatin1String("PIS") ? QStringLiteral("pPIS") : QStringLiteral("pCOFINS"));
    t.qBCProd = Decimal(g, "qBCProd");
    t.vAliqProd = Decimal(g, "vAliqProd");
    t.v = Decimal(g, "v" + tributo);
}

void LePISCOFINSST(const TNoXML &g, const QString &tributo, TPISCOFINSST &t)
{
    // Without the group the defaults stay in place, so Preenchido can tell that there is nothing
    // to write.
    if (g.isNull())
        return;
    t.vBC = Decimal(g, "vBC");
    t.p = Decimal(g, tributo == QLatin1String("PIS") ? QStringLiteral("pPIS") : QStringLiteral("pCOFINS"));
    t.qBCProd = Decimal(g, "qBCProd");
    t.vAliqProd = Decimal(g, "vAliqProd");
    t.v = Decimal(g, "v" + tributo);
}

Tdet LeItem(const TNoXML &e)
{
    Tdet d;
    d.nItem = e.attribute("nItem").toInt();
    const TNoXML &p = e.firstChildElement("prod");
    Tprod &prod = d.prod;
    prod.cProd = Texto(p, "cProd");
    prod.cEAN = Texto(p, "cEAN");
    prod.xProd = Texto(p, "xProd");
    prod.NCM = Texto(p, "NCM");
    prod.CEST = Texto(p, "CEST");
    prod.CFOP = Texto(p, "CFOP");
    prod.uCom = Texto(p, "uCom");
    prod.qCom = Decimal(p, "qCom");
    prod.vUnCom = Decimal(p, "vUnCom");
    prod.vProd = Decimal(p, "vProd");
    prod.indRegra = StrToIndRegra(Texto(p, "indRegra"));
    prod.vDesc = Decimal(p, "vDesc");
    prod.vOutro = Decimal(p, "vOutro");
    prod.vItem = Decimal(p, "vItem");
    prod.vRatDesc = Decimal(p, "vRatDesc");
    prod.vRatAcr = Decimal(p, "vRatAcr");
    for (const TNoXML *o : p.Filhos("obsFiscoDet")) {
        const TobsFiscoDet obs{o->attribute("xCampoDet"), Texto(*o, "xTextoDet")};
        // A CEST sent as a note (layouts before the field existed) comes back to its field.
        if (obs.xCampoDet == QLatin1String("Cod. CEST") && prod.CEST.isEmpty())
            prod.CEST = obs.xTextoDet;
        else
            prod.obsFiscoDet.append(obs);
    }

    const TNoXML &imp = e.firstChildElement("imposto");
    Timposto &i = d.imposto;
    i.vItem12741 = Decimal(imp, "vItem12741");
    // The group name is not needed, because Grupo derives it again from CST or CSOSN. If ICMS is
    // missing, the chain ends at the null node and the fields keep their defaults.
    const TNoXML &icms = imp.firstChildElement("ICMS").firstChildElement();
    if (!icms.isNull()) {
        i.ICMS.orig = Inteiro(icms, "Orig");
        i.ICMS.CST = Texto(icms, "CST");
        i.ICMS.CSOSN = Texto(icms, "CSOSN");
        i.ICMS.pICMS = Decimal(icms, "pICMS");
        i.ICMS.vICMS = Decimal(icms, "vICMS");
    }
    const TNoXML &iss = imp.firstChildElement("ISSQN");
    if (!iss.isNull()) {
        i.ISSQN.vDeducISSQN = Decimal(iss, "vDeducISSQN");
        i.ISSQN.vBC = Decimal(iss, "vBC");
        i.ISSQN.vAliq = Decimal(iss, "vAliq");
        i.ISSQN.vISSQN = Decimal(iss, "vISSQN");
        i.ISSQN.cMunFG = Texto(iss, "cMunFG");
        i.ISSQN.cListServ = Texto(iss, "cListServ");
        i.ISSQN.cServTribMun = Texto(iss, "cServTribMun");
        i.ISSQN.cNatOp = Inteiro(iss, "cNatOp");
        i.ISSQN.indIncFisc = Inteiro(iss, "indIncFisc");
    }
    LePISCOFINS(imp.firstChildElement("PIS"), "PIS", i.PIS);
    LePISCOFINSST(imp.firstChildElement("PISST"), "PIS", i.PISST);
    LePISCOFINS(imp.firstChildElement("COFINS"), "COFINS", i.COFINS);
    LePISCOFINSST(imp.firstChildElement("COFINSST"), "COFINS", i.COFINSST);
    d.infAdProd = Texto(e, "infAdProd");
    return d;
}

QString LeArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EErro(QStringLiteral("Não foi possível abrir o arquivo do CF-e \"%1\": %2").arg(arquivo, f.errorString()));
    // Decoded as UTF-8 regardless of the encoding named in the XML declaration.
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Parsing and the root check come before Clear, so malformed XML or the wrong kind of document
// leaves the object untouched. A bad value found later throws with the object already cleared and
// partly filled.
void TCFe::SetXMLString(const QString &xml)
{
    const auto arvore = LeArvore(xml);
    const TNoXML &inf = Raiz(*arvore, "CFe");
    Clear();
    LeInfCFe(inf, infCFe);
    LeIde(inf.firstChildElement("ide"), ide);
    LeEmit(inf.firstChildElement("emit"), Emit);
    LeDest(inf.firstChildElement("dest"), dest);
    const TNoXML &ent = inf.firstChildElement("entrega");
    entrega = {Texto(ent, "xLgr"), Texto(ent, "nro"), Texto(ent, "xCpl"),
               Texto(ent, "xBairro"), Texto(ent, "xMun"), Texto(ent, "UF")};
    for (const TNoXML *d : inf.Filhos("det"))
        det.append(LeItem(*d));

    const TNoXML &tot = inf.firstChildElement("total");
    const TNoXML &icmsTot = tot.firstChildElement("ICMSTot");
    // Filled by position, like the other braced groups here: reordering the struct's members would
    // shift amounts silently, as they are all of the same type.
    total.ICMSTot = {Decimal(icmsTot, "vICMS"), Decimal(icmsTot, "vProd"), Decimal(icmsTot, "vDesc"),
                     Decimal(icmsTot, "vPIS"), Decimal(icmsTot, "vCOFINS"), Decimal(icmsTot, "vPISST"),
                     Decimal(icmsTot, "vCOFINSST"), Decimal(icmsTot, "vOutro")};
    total.vCFe = Decimal(tot, "vCFe");
    const TNoXML &issTot = tot.firstChildElement("ISSQNtot");
    total.ISSQNtot = {Decimal(issTot, "vBC"), Decimal(issTot, "vISS"), Decimal(issTot, "vPIS"),
                      Decimal(issTot, "vCOFINS"), Decimal(issTot, "vPISST"), Decimal(issTot, "vCOFINSST")};
    const TNoXML &desc = tot.firstChildElement("DescAcrEntr");
    total.DescAcrEntr = {Decimal(desc, "vDescSubtot"), Decimal(desc, "vAcresSubtot")};
    total.vCFeLei12741 = Decimal(tot, "vCFeLei12741");

    const TNoXML &pg = inf.firstChildElement("pgto");
    for (const TNoXML *mp : pg.Filhos("MP"))
        pgto.MP.append({Inteiro(*mp, "cMP"), Decimal(*mp, "vMP"), Inteiro(*mp, "cAdmC")});
    pgto.vTroco = Decimal(pg, "vTroco");
    LeInfAdic(inf.firstChildElement("infAdic"), infAdic);
    // Set last, so it is stored only when the whole document was read.
    XMLOriginal = xml;
}

void TCFe::LoadFromFile(const QString &arquivo)
{
    SetXMLString(LeArquivo(arquivo));
    // Recorded after the load, so a file that fails to open or parse does not leave its name here.
    NomeArquivo = arquivo;
}

void TCFeCanc::SetXMLString(const QString &xml)
{
    const auto arvore = LeArvore(xml);
    const TNoXML &inf = Raiz(*arvore, "CFeCanc");
    Clear();
    LeInfCFe(inf, infCFe);
    chCanc = inf.attribute("chCanc");
    // These come from infCFe itself; date and time inside ide, if present, go to the separate
    // fields of ide through LeIde.
    dEmi = QDate::fromString(Texto(inf, "dEmi"), "yyyyMMdd");
    hEmi = QTime::fromString(Texto(inf, "hEmi"), "HHmmss");
    LeIde(inf.firstChildElement("ide"), ide);
    LeEmit(inf.firstChildElement("emit"), Emit);
    LeDest(inf.firstChildElement("dest"), dest);
    // Of the totals only vCFe is read for a cancellation.
    total.vCFe = Decimal(inf.firstChildElement("total"), "vCFe");
    LeInfAdic(inf.firstChildElement("infAdic"), infAdic);
    XMLOriginal = xml;
}

void TCFeCanc::LoadFromFile(const QString &arquivo)
{
    SetXMLString(LeArquivo(arquivo));
    NomeArquivo = arquivo;
}
