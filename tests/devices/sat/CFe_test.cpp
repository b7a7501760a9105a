// The CF-e object model: the sale data built from a filled model, the tax
// groups the codes choose, a completed CF-e loaded back and its cancellation.
#include "FixturesSAT.h"
#include "devices/base/Erro.h"
#include "devices/sat/CFe.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Three goods that between them use every shape of tax group, a recipient
// whose name needs escaping, a delivery address and two payments.
TCFe VendaExemplo()
{
    TCFe c;
    c.infCFe.versaoDadosEnt = 0.08;
    // Punctuated here and given as bare digits in the service test, so both ways of writing the
    // number go through the generator.
    c.ide.CNPJ = "16.716.114/0001-72";
    c.ide.signAC = "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT";
    c.ide.numeroCaixa = 2;
    c.Emit.CNPJ = "61.099.008/0001-41";
    c.Emit.IE = "111.111.111.111";
    // Blanks only, which is a different input from an empty string.
    c.Emit.IM = "  ";
    c.dest.CNPJCPF = "123.456.789-09";
    c.dest.xNome = "João & Maria <Ltda>";
    c.entrega = {"Rua das Flores", "100", "", "Centro", "São Paulo", "SP"};

    // Each reference is filled completely before the next AdicionarItem call, so nothing here
    // relies on it once the list has grown.
    Tdet &a = c.AdicionarItem();
    a.prod.cProd = "001";
    a.prod.cEAN = "7891000315507";
    a.prod.xProd = "ARROZ TIPO 1 5KG";
    a.prod.NCM = "10063021";
    a.prod.CEST = "1703800";
    a.prod.CFOP = "5102";
    a.prod.uCom = "UN";
    a.prod.qCom = 2;
    a.prod.vUnCom = 21.9;
    a.prod.vDesc = 1.5;
    a.imposto.vItem12741 = 5.98;
    // CSOSN 102 leads to the group ICMSSN102, and code 49 to the SN group of both PIS and COFINS;
    // none of the three needs a base or a rate here.
    a.imposto.ICMS.CSOSN = "102";
    a.imposto.PIS.CST = "49";
    a.imposto.COFINS.CST = "49";

    Tdet &b = c.AdicionarItem();
    b.prod.cProd = "002";
    b.prod.xProd = "CERVEJA LATA";
    b.prod.NCM = "22030000";
    b.prod.CFOP = "5405";
    b.prod.uCom = "LT";
    b.prod.qCom = 1.5;
    b.prod.vUnCom = 3.499;
    // The rule matters for this item: 1.5 x 3.499 is 5.2485, which truncates to 5.24 but rounds to
    // 5.25.
    b.prod.indRegra = irTruncamento;
    b.prod.vOutro = 0.25;
    b.imposto.ICMS.orig = 2;
    b.imposto.ICMS.CST = "00";
    b.imposto.ICMS.pICMS = 18;
    // Code 01 is charged on value, so it takes a base and a rate. The COFINS below has code 03,
    // charged on quantity, and takes qBCProd and vAliqProd instead.
    b.imposto.PIS.CST = "01";
    b.imposto.PIS.vBC = 5.25;
    // A fraction, 0.0165 for 1.65%, unlike pICMS above, where 18 means 18%.
    b.imposto.PIS.p = 0.0165;
    b.imposto.PISST.vBC = 5.25;
    b.imposto.PISST.p = 0.0065;
    b.imposto.COFINS.CST = "03";
    b.imposto.COFINS.qBCProd = 1.5;
    b.imposto.COFINS.vAliqProd = 0.1234;
    b.infAdProd = "Gelada";

    Tdet &d = c.AdicionarItem();
    d.prod.cProd = "003";
    d.prod.xProd = "REFRIGERANTE 2L";
    d.prod.NCM = "22021000";
    d.prod.CFOP = "5405";
    d.prod.uCom = "UN";
    d.prod.qCom = 1;
    d.prod.vUnCom = 8.5;
    d.imposto.ICMS.CST = "60";
    // Code 99 can be charged by quantity or by value. This item uses the quantity form;
    // OutrasPorValorLevaBaseEAliquota swaps in the other.
    d.imposto.PIS.CST = "99";
    d.imposto.PIS.qBCProd = 1;
    d.imposto.PIS.vAliqProd = 0.05;
    d.imposto.COFINS.CST = "07";

    c.total.DescAcrEntr.vDescSubtot = 0.51;
    c.total.vCFeLei12741 = 7.10;
    // The values are cMP, vMP and cAdmC, in that order.
    c.pgto.MP.append({1, 50.0, 0});
    c.pgto.MP.append({3, 12.34, 999});
    c.infAdic.infCpl = "Venda Número: 123|Trib aprox";
    return c;
}

QString SemIdentacao(QString xml)
{
    // Drops each line break with the indentation after it, and leaves spaces inside a line alone.
    // It suits only documents whose text fields hold no line breaks, as is the case with the
    // sample sale.
    return xml.remove(QRegularExpression("\n *"));
}

} // namespace

TEST(CFeDadosVenda, ModeloPreenchidoGeraODocumentoDoLayout)
{
    // Trimmed because a text file may end in a newline that the generated document lacks.
    const QString esperado = Fixture("dadosVenda_008.xml").trimmed();
    const TCFe venda = VendaExemplo();
    // Compares the whole text, so the order of the elements, the number of decimals and the
    // escaping are all fixed by the fixture.
    EXPECT_EQ(venda.GerarXMLDadosVenda(3), esperado);
    // Without indentation: the same document on one line.
    EXPECT_EQ(venda.GerarXMLDadosVenda(0), SemIdentacao(esperado));
}

TEST(CFeDadosVenda, SignACDoEventoSubstituiODoModeloELayout007LevaCESTComoObservacao)
{
    TCFe venda = VendaExemplo();
    // Only the version changes; the item still has its CEST, and the generator must choose where
    // to put it from this number.
    venda.infCFe.versaoDadosEnt = 0.07;
    const QString xml = venda.GerarXMLDadosVenda(0, "ASSINATURA-DO-EVENTO");
    EXPECT_TRUE(xml.contains("<infCFe versaoDadosEnt=\"0.07\">"));
    // The signature passed as argument wins over ide.signAC, whose text must not appear anywhere.
    EXPECT_TRUE(xml.contains("<signAC>ASSINATURA-DO-EVENTO</signAC>"));
    EXPECT_FALSE(xml.contains("SGR-SAT"));
    EXPECT_FALSE(xml.contains("<CEST>"));
    // The note stands at the end of prod, after the discount, and carries the same code that 0.08
    // writes in a CEST element.
    EXPECT_TRUE(xml.contains("<vDesc>1.50</vDesc><obsFiscoDet xCampoDet=\"Cod. CEST\"><xTextoDet>1703800</xTextoDet>"
                             "</obsFiscoDet></prod>"));
}

TEST(CFeDadosVenda, VazioSemDestinatarioECamposExclusivosLiquidos)
{
    TCFe c = VendaExemplo();
    // The two empty groups are treated differently: dest is still written, as an empty element,
    // while entrega is left out.
    c.dest = {};
    c.entrega = {};
    c.det[0].prod.vDesc = 0.30;
    c.det[0].prod.vOutro = 0.50; // both set: the net surcharge goes
    // Discount first, surcharge second. Only one of them may be written, so 3.00 - 1.00 goes out
    // as a surcharge of 2.00, just as 0.50 - 0.30 gives 0.20 on the item.
    c.total.DescAcrEntr = {1.00, 3.00};
    // A zero here drops the element, which is why the expected total holds nothing but
    // DescAcrEntr.
    c.total.vCFeLei12741 = 0;
    c.infAdic.infCpl.clear();
    c.det[1].prod.xProd = "CERVEJA LATA        "; // as a padded column gives it
    c.det[1].prod.cEAN = "   ";
    c.Emit.cRegTribISSQN = RTISSMEI;
    c.Emit.indRatISSQN = irSim;
    const QString xml = c.GerarXMLDadosVenda();
    EXPECT_TRUE(xml.contains("<dest/>"));
    EXPECT_FALSE(xml.contains("<entrega>"));
    EXPECT_TRUE(xml.contains("<indRegra>A</indRegra><vOutro>0.20</vOutro></prod>"));
    EXPECT_TRUE(xml.contains("<total><DescAcrEntr><vAcresSubtot>2.00</vAcresSubtot></DescAcrEntr></total>"));
    EXPECT_TRUE(xml.contains("<cRegTribISSQN>5</cRegTribISSQN><indRatISSQN>S</indRatISSQN>"));
    EXPECT_FALSE(xml.contains("<infAdic>"));
    // With xProd directly after cProd, this also proves that the blank cEAN was left out, besides
    // the trimming of the padded name.
    EXPECT_TRUE(xml.contains("<cProd>002</cProd><xProd>CERVEJA LATA</xProd><NCM>"));
    // Nothing of the device's own fields.
    for (const char *campo : {"tpAmb", "xNome>MERC", "versao=", "vProd", "vItem>", "vICMS", "Id="})
        EXPECT_FALSE(xml.contains(campo)) << campo;
}

TEST(CFeDadosVenda, ServicoVaiNoGrupoISSQN)
{
    TCFe c;
    c.ide.CNPJ = "16716114000172";
    c.Emit.CNPJ = "61099008000141";
    c.Emit.IE = "111111111111";
    Tdet &s = c.AdicionarItem();
    // Puts the product back to its default values, so only what is set below reaches the document.
    s.prod = {};
    s.prod.cProd = "S1";
    s.prod.xProd = "INSTALACAO";
    s.prod.CFOP = "5933";
    s.prod.uCom = "SV";
    s.prod.qCom = 1;
    s.prod.vUnCom = 100;
    s.imposto.ISSQN.vDeducISSQN = 10;
    s.imposto.ISSQN.vAliq = 5;
    s.imposto.ISSQN.cListServ = "14.01";
    // A value other than zero marks the item as a service. It is written with two digits, 1 as
    // "01".
    s.imposto.ISSQN.cNatOp = 1;
    s.imposto.ISSQN.indIncFisc = 2;
    s.imposto.PIS.CST = "49";
    s.imposto.COFINS.CST = "49";
    c.pgto.MP.append({1, 100, 0});
    EXPECT_TRUE(c.GerarXMLDadosVenda().contains(
        "<imposto><ISSQN><vDeducISSQN>10.00</vDeducISSQN><vAliq>5.00</vAliq><cListServ>14.01</cListServ>"
        "<cNatOp>01</cNatOp><indIncFisc>2</indIncFisc></ISSQN><PIS><PISSN><CST>49</CST></PISSN></PIS>"));

    // The reference s is still good because no other item was added. With no ICMS code either, the
    // item has no tax group left and generation must fail.
    s.imposto.ISSQN.cNatOp = 0; // neither ICMS nor ISSQN
    EXPECT_THROW(c.GerarXMLDadosVenda(), EErro);
}

TEST(CFeGruposImposto, CodigoEscolheOGrupo)
{
    // The local type keeps each pair of codes next to the group it must give; an empty string
    // means that code is not set.
    struct Caso { QString cst, csosn, grupo; };
    const Caso icms[] = {
        {"00", "", "ICMS00"}, {"20", "", "ICMS00"}, {"90", "", "ICMS00"},
        {"40", "", "ICMS40"}, {"41", "", "ICMS40"}, {"60", "", "ICMS40"},
        {"", "102", "ICMSSN102"}, {"", "300", "ICMSSN102"}, {"", "400", "ICMSSN102"},
        {"", "500", "ICMSSN102"}, {"", "900", "ICMSSN900"},
        {"00", "102", "ICMSSN102"}, // the CSOSN rules when both are set
    };
    for (const Caso &c : icms) {
        TICMS t;
        t.CST = c.cst;
        t.CSOSN = c.csosn;
        EXPECT_EQ(t.Grupo(), c.grupo) << c.cst.toStdString() << "/" << c.csosn.toStdString();
    }
    // Codes without a group must throw, so that no item leaves with its tax silently missing. The
    // empty string covers an item with neither code set.
    for (const char *invalido : {"10", "30", "70", "51", ""}) {
        TICMS t;
        t.CST = invalido;
        EXPECT_THROW(t.Grupo(), EErro) << invalido;
    }
    TICMS sn;
    sn.CSOSN = "101";
    EXPECT_THROW(sn.Grupo(), EErro);

    const std::pair<const char *, const char *> pis[] = {
        {"01", "Aliq"}, {"02", "Aliq"}, {"05", "Aliq"}, {"03", "Qtde"}, {"04", "NT"}, {"06", "NT"},
        {"07", "NT"}, {"08", "NT"}, {"09", "NT"}, {"49", "SN"}, {"99", "Outr"},
    };
    // The names lack the tax's own prefix because one type serves both taxes; in the document they
    // become PISSN or PISOutr, for example.
    for (const auto &[cst, grupo] : pis) {
        TPISCOFINS t;
        t.CST = cst;
        EXPECT_EQ(t.Grupo(), grupo) << cst;
    }
    // "1" is refused too: a code is not padded to "01".
    for (const char *invalido : {"50", "70", "98", "1", ""}) {
        TPISCOFINS t;
        t.CST = invalido;
        EXPECT_THROW(t.Grupo(), EErro) << invalido;
    }
}

TEST(CFeGruposImposto, OutrasPorValorLevaBaseEAliquota)
{
    TCFe c = VendaExemplo();
    // Clearing the group first removes the quantity and the unit amount of the sample, which would
    // otherwise remain beside the base and the rate.
    c.det[2].imposto.PIS = {};
    c.det[2].imposto.PIS.CST = "99";
    c.det[2].imposto.PIS.vBC = 8.5;
    c.det[2].imposto.PIS.p = 0.0165;
    EXPECT_TRUE(c.GerarXMLDadosVenda().contains(
        "<PISOutr><CST>99</CST><vBC>8.50</vBC><pPIS>0.0165</pPIS></PISOutr>"));
}

TEST(CFeTabelas, CodigosDaEmpresaConvertidos)
{
    EXPECT_EQ(StrToRegTrib("1"), RTSimplesNacional);
    EXPECT_EQ(StrToRegTrib("3"), RTRegimeNormal);
    // An unknown regime is an error, whereas the conversions below accept an empty string as "no"
    // or "none".
    EXPECT_THROW(StrToRegTrib("x"), EErro);
    EXPECT_EQ(StrToIndRatISSQN("S"), irSim);
    EXPECT_EQ(StrToIndRatISSQN("1"), irSim);
    EXPECT_EQ(StrToIndRatISSQN("N"), irNao);
    EXPECT_EQ(StrToIndRatISSQN(""), irNao);
    EXPECT_EQ(StrToRegTribISSQN(""), RTISSNenhum);
    EXPECT_EQ(StrToRegTribISSQN("3"), RTISSSociedadeProfissionais);
    // One past the highest code, 5, which RTISSMEI writes in an earlier test.
    EXPECT_THROW(StrToRegTribISSQN("6"), EErro);
    EXPECT_EQ(StrToIndRegra("T"), irTruncamento);
    EXPECT_EQ(StrToIndRegra("A"), irArredondamento);
}

TEST(CFeCarregado, CFeCompletoVoltaAoModelo)
{
    const QString xml = Fixture("CFe_completo.xml");
    TCFe c;
    c.SetXMLString(xml);

    EXPECT_EQ(c.infCFe.ID, "CFe35250761099008000141599000040190001236543217");
    // The ID is "CFe" followed by the 44-digit key; Chave returns it without those three letters.
    EXPECT_EQ(c.infCFe.Chave(), "35250761099008000141599000040190001236543217");
    EXPECT_EQ(c.infCFe.versaoSB, "010100");
    EXPECT_DOUBLE_EQ(c.infCFe.versaoDadosEnt, 0.07);
    EXPECT_EQ(c.ide.cUF, 35);
    EXPECT_EQ(c.ide.nserieSAT, 900004019);
    EXPECT_EQ(c.ide.nCFe, 123);
    EXPECT_EQ(c.ide.dEmi, QDate(2025, 7, 14));
    EXPECT_EQ(c.ide.hEmi, QTime(15, 30, 12));
    EXPECT_EQ(c.ide.cDV, 7);
    EXPECT_EQ(c.ide.tpAmb, 2);
    EXPECT_EQ(c.ide.numeroCaixa, 2);
    EXPECT_EQ(c.ide.assinaturaQRCODE.size(), 344);
    EXPECT_EQ(c.Emit.xNome, "MERCADINHO BOA VISTA LTDA");
    EXPECT_EQ(c.Emit.enderEmit.CEP, "01310100");
    EXPECT_EQ(c.Emit.cRegTrib, RTRegimeNormal);
    EXPECT_EQ(c.dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(c.dest.xNome, "CLIENTE & CIA");

    // Fatal, because det[0] is read next and would be out of range on an empty list.
    ASSERT_EQ(c.det.size(), 1);
    const Tdet &i = c.det[0];
    EXPECT_EQ(i.nItem, 1);
    EXPECT_DOUBLE_EQ(i.prod.vProd, 3.51);
    EXPECT_DOUBLE_EQ(i.prod.vDesc, 0.51);
    // Net of the discount: 3.51 - 0.51 = 3.00.
    EXPECT_DOUBLE_EQ(i.prod.vItem, 3.00);
    EXPECT_EQ(i.prod.CEST, "1703800"); // sent as a note under 0.07
    // The note was moved into CEST on loading and must not stay in the list as well, or the same
    // code would be held twice.
    EXPECT_TRUE(i.prod.obsFiscoDet.isEmpty());
    EXPECT_EQ(i.imposto.ICMS.Grupo(), "ICMS00");
    // A percentage: 7% of 3.00 is 0.21. The PIS rate below is a fraction, and 0.0165 x 3.00 =
    // 0.0495 rounds to 0.05.
    EXPECT_DOUBLE_EQ(i.imposto.ICMS.pICMS, 7.00);
    EXPECT_DOUBLE_EQ(i.imposto.ICMS.vICMS, 0.21);
    EXPECT_EQ(i.imposto.PIS.Grupo(), "Aliq");
    EXPECT_DOUBLE_EQ(i.imposto.PIS.p, 0.0165);
    EXPECT_DOUBLE_EQ(i.imposto.PIS.v, 0.05);
    EXPECT_DOUBLE_EQ(i.imposto.COFINS.v, 0.23);
    EXPECT_DOUBLE_EQ(i.imposto.vItem12741, 0.36);
    EXPECT_EQ(i.infAdProd, "Informacoes adicionais");

    EXPECT_DOUBLE_EQ(c.total.ICMSTot.vProd, 3.51);
    EXPECT_DOUBLE_EQ(c.total.ICMSTot.vDesc, 0.51);
    EXPECT_DOUBLE_EQ(c.total.vCFe, 3.00);
    EXPECT_DOUBLE_EQ(c.total.vCFeLei12741, 0.36);
    ASSERT_EQ(c.pgto.MP.size(), 2);
    EXPECT_EQ(c.pgto.MP[0].cMP, 1);
    EXPECT_DOUBLE_EQ(c.pgto.MP[0].vMP, 6.51);
    EXPECT_EQ(c.pgto.MP[1].cAdmC, 999);
    EXPECT_DOUBLE_EQ(c.pgto.vTroco, 3.51);
    EXPECT_EQ(c.infAdic.infCpl, "Venda Número: 123");
    ASSERT_EQ(c.infAdic.obsFisco.size(), 1);
    EXPECT_EQ(c.infAdic.obsFisco[0].xCampo, "xCampo1");
    // The signed text is kept as it came.
    EXPECT_EQ(c.XMLOriginal, xml);
}

TEST(CFeCarregado, QuebrasDeLinhaDaObservacaoVoltamIguais)
{
    TCFe c = VendaExemplo();
    c.infAdic.infCpl = "Venda Número: 7\n\rTrib aprox R$: Fed. 1,00\rFonte: IBPT";
    const QString xml = c.GerarXMLDadosVenda(3);
    // An XML parser turns a bare carriage return into a line feed. Writing it as a character
    // reference is what lets it survive the reading; the line feed needs no such care.
    EXPECT_TRUE(xml.contains("<infCpl>Venda Número: 7\n&#13;Trib aprox R$: Fed. 1,00&#13;Fonte: IBPT</infCpl>"));
    // Read back as a document of the same shape.
    const QString completo = QString(xml).replace("<infCFe versaoDadosEnt", "<infCFe Id=\"CFe1\" versaoDadosEnt");
    // The Id inserted above is only "CFe1", so loading does not insist on a full key.
    TCFe lido;
    lido.SetXMLString(completo);
    EXPECT_EQ(lido.infAdic.infCpl, c.infAdic.infCpl);
    EXPECT_EQ(lido.dest.xNome, "João & Maria <Ltda>");
    ASSERT_EQ(lido.det.size(), 3);
    EXPECT_EQ(lido.det[1].imposto.COFINS.Grupo(), "Qtde");
    // Four decimals must come through; with two, 0.1234 would return as 0.12.
    EXPECT_DOUBLE_EQ(lido.det[1].imposto.COFINS.vAliqProd, 0.1234);
    EXPECT_DOUBLE_EQ(lido.det[1].imposto.PISST.p, 0.0065);
    // Under 0.08 the code comes back from its own element, not from a note as in the 0.07
    // document.
    EXPECT_EQ(lido.det[0].prod.CEST, "1703800");
}

TEST(CFeCarregado, DocumentoInvalidoDaErroClaro)
{
    TCFe c;
    // These cover text that breaks off, a well-formed document of another kind, no text, a number
    // that is not one, and a missing file. Each must surface as EErro, and "abc" must not be read
    // as zero.
    EXPECT_THROW(c.SetXMLString("<CFe><infCFe>"), EErro);
    EXPECT_THROW(c.SetXMLString("<NFe><infNFe/></NFe>"), EErro);
    EXPECT_THROW(c.SetXMLString(""), EErro);
    EXPECT_THROW(c.SetXMLString("<CFe><infCFe><total><vCFe>abc</vCFe></total></infCFe></CFe>"), EErro);
    EXPECT_THROW(c.LoadFromFile("/nao/existe/AD123.xml"), EErro);
}

TEST(CFeCarregado, DocumentosEstragadosSoDaoErro)
{
    const QString base = Fixture("CFe_completo.xml");
    // Mostly characters that have a meaning in XML, since replacing with them is likeliest to
    // break the structure.
    const QString trocas = "<>&\"/= x9.|";
    // A fixed seed repeats the same 3000 documents on every run, so the case number in a failure
    // is enough to find it again.
    QRandomGenerator gerador(20250714);
    for (int i = 0; i < 3000; ++i) {
        QString xml = base;
        // One to four changes, since bounded(4) gives 0 to 3.
        const int n = 1 + int(gerador.bounded(4));
        for (int k = 0; k < n; ++k) {
            const int pos = int(gerador.bounded(qsizetype(xml.size())));
            switch (gerador.bounded(3)) {
            case 0: xml.truncate(pos); break;
            case 1: xml[pos] = trocas.at(int(gerador.bounded(qsizetype(trocas.size())))); break;
            // Removes 0 to 39 characters; QString stops at the end of the text if fewer remain.
            default: xml.remove(pos, int(gerador.bounded(40))); break;
            }
            // Truncating at position 0 leaves nothing, and the next round could not pick a
            // position in an empty text.
            if (xml.isEmpty())
                break;
        }
        // A new object each time, so nothing left by a half-read document affects the next.
        TCFe c;
        // Damage may also leave a readable document, so loading without an error passes just as
        // EErro does. Any other exception fails the test.
        try {
            c.SetXMLString(xml);
        } catch (const EErro &) {
        } catch (...) {
            FAIL() << "exceção inesperada no caso " << i;
        }
    }
}

TEST(CFeCancelamento, GeradoDoCFeCarregado)
{
    TCFe c;
    c.SetXMLString(Fixture("CFe_completo.xml"));
    TCFeCanc canc;
    CFe2CFeCanc(c, canc);
    EXPECT_EQ(canc.chCanc, "CFe35250761099008000141599000040190001236543217");
    EXPECT_DOUBLE_EQ(canc.total.vCFe, 3.00);
    // Written with three digits, 7 as "007".
    canc.ide.numeroCaixa = 7;

    // The emitter and the total go out empty even though canc holds a total of 3.00.
    EXPECT_EQ(canc.GerarXMLCancelamento(0, "SIGN-DO-EVENTO"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "<CFeCanc><infCFe chCanc=\"CFe35250761099008000141599000040190001236543217\">"
              "<ide><CNPJ>16716114000172</CNPJ><signAC>SIGN-DO-EVENTO</signAC><numeroCaixa>007</numeroCaixa></ide>"
              "<emit/><dest><CNPJ>11222333000181</CNPJ></dest><total/></infCFe></CFeCanc>");

    // A sale without recipient document cancels with an empty dest.
    c.dest = {};
    // Uses the same canc again on purpose: the recipient left from the first conversion has to be
    // overwritten.
    CFe2CFeCanc(c, canc);
    EXPECT_TRUE(canc.GerarXMLCancelamento().contains("<emit/><dest/><total/>"));

    TCFe vazio;
    // A sale that was never loaded has no ID to name in chCanc.
    EXPECT_THROW(CFe2CFeCanc(vazio, canc), EErro);
}

TEST(CFeCancelamento, CancelamentoCompletoCarregado)
{
    TCFeCanc canc;
    canc.SetXMLString(Fixture("CFeCanc_completo.xml"));
    // Two keys are kept apart: the document's own, and chCanc for the sale it cancels.
    EXPECT_EQ(canc.infCFe.Chave(), "35250761099008000141599000040190001247778881");
    EXPECT_EQ(canc.chCanc, "CFe35250761099008000141599000040190001236543217");
    // Date and time outside ide belong to the cancelled sale, issued at 15:30:12; those inside ide
    // belong to the cancellation, made at 15:45:00.
    EXPECT_EQ(canc.dEmi, QDate(2025, 7, 14));
    EXPECT_EQ(canc.hEmi, QTime(15, 30, 12));
    EXPECT_EQ(canc.ide.nCFe, 124);
    EXPECT_EQ(canc.ide.hEmi, QTime(15, 45, 0));
    EXPECT_EQ(canc.dest.CNPJCPF, "11222333000181");
    EXPECT_DOUBLE_EQ(canc.total.vCFe, 3.00);
    EXPECT_EQ(canc.Emit.xNome, "MERCADINHO BOA VISTA LTDA");
    // A sale CF-e is not a cancellation.
    EXPECT_THROW(canc.SetXMLString(Fixture("CFe_completo.xml")), EErro);
}

TEST(CFeFormato, DecimaisDoLayout)
{
    // As a double, 2.675 lies slightly below that value, so rounding its exact binary value would
    // give 2.67.
    EXPECT_EQ(FormatarDecimalSAT(2.675, 2), "2.68");
    EXPECT_EQ(FormatarDecimalSAT(0.0165, 4), "0.0165");
    // A point for the decimals and no thousands separator.
    EXPECT_EQ(FormatarDecimalSAT(1234567.5, 2), "1234567.50");
    EXPECT_EQ(FormatarDecimalSAT(0, 2), "0.00");
}
