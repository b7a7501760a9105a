// The payment screen's rules without the window: methods, payments and change,
// instalments (dates, numbers, barcodes) and the checks before finishing.
#include "devices/base/Erro.h"
#include "core/sale/PagamentoVenda.h"

#include <QStringList>
#include <gtest/gtest.h>

// GoogleTest finds this by looking in the namespace of QString, which is the global one, so it has
// to stay outside the unnamed namespace below. Being static, it can be repeated in other test
// files without clashing when they are linked.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// An open sale of one line worth `total`, numbered "1012326".
struct TVendaTeste
{
    // With a quantity of one, the unit price and the line total are the same figure, so the sale
    // total is exactly `total`. The sale number matters as well: payment lines copy it, and
    // instalments are matched to the sale by it.
    explicit TVendaTeste(double total)
    {
        auto *item = new TItemVenda;
        item->FCodigoProduto = QStringLiteral("001");
        item->FQtde = 1;
        item->FValorProduto = total;
        item->FValorTotalProduto = total;
        venda.AdicionarItem(item);
        venda.FNumeroVenda = QStringLiteral("1012326");
        venda.FIdVenda = 12;
        venda.FCodigoCliente = QStringLiteral("1003");
    }
    // The line made with `new` in the constructor is handed to the sale and not touched again
    // here; the list is emptied when the fixture goes.
    ~TVendaTeste() { venda.LimparLista(); }

    TTVenda venda;
    TcdsPagamentoVenda pagamentos;
    TcdsParcela parcelas;
};

// The EAN-13 check digit as the barcode standard states it: from the right,
// the digits next to the check digit weigh 3, the others 1.
int DigitoEan13(const QString &doze)
{
    int soma = 0;
    for (int i = 0; i < 12; ++i) {
        const int posicaoDaDireita = 12 - i; // 1 = next to the check digit
        soma += doze.at(i).digitValue() * (posicaoDaDireita % 2 == 1 ? 3 : 1);
    }
    // For "100001121345" the weighted digits add up to 1+3+1+6+1+9+4+15 = 40, and 10 - 0 gives 10,
    // which the outer remainder turns into 0. Without it, a sum ending in zero would give a
    // two-digit check digit.
    return (10 - soma % 10) % 10;
}

} // namespace

TEST(PagamentoVenda, AsDezFormasECodigoDaLista)
{
    EXPECT_EQ(TextosFormasPagamento(),
              (QStringList{"01 - DINHEIRO", "02 - CHEQUE", "03 - CARTÃO DE CRÉDITO", "04 - CARTÃO DE DÉBITO",
                           "05 - CRÉDITO LOJA", "10 - VALE ALIMENTAÇÃO", "11 - VALE REFEIÇÃO",
                           "12 - VALE PRESENTE", "13 - VALE COMBUSTÍVEL", "99 - OUTROS"}));
    // Each entry's code finds its own method, and no other number is taken.
    for (const QString &texto : TextosFormasPagamento()) {
        // A full round trip: text to code, code to method, and back to the same text. A list entry
        // whose number did not match its method would fail here.
        const TFormaPagamentoVenda *forma = FormaPagamentoVenda(doRetornaIndice(texto));
        ASSERT_NE(forma, nullptr) << texto.toStdString();
        EXPECT_EQ(QString::fromUtf8(forma->Texto), texto);
    }
    // These numbers lie in the gaps of the list and just past its ends. The -1 matters most,
    // because it is what doRetornaIndice gives for a text it can't read, and it must not select a
    // method.
    for (int codigo : {0, 6, 9, 14, 98, 100, -1})
        EXPECT_EQ(FormaPagamentoVenda(codigo), nullptr) << codigo;
    // Codes are written with two digits, the form in which payment lines keep them in
    // FORMA_PAGAMENTO.
    EXPECT_EQ(CodigoFormaPagamento(5), QStringLiteral("05"));
    EXPECT_EQ(CodigoFormaPagamento(99), QStringLiteral("99"));

    // The code is read from the digits before " - ". A bare "05" is refused although it is a valid
    // code, because the separator is not there, and so are a text with letters or nothing in front
    // of it.
    const struct
    {
        const char *texto;
        int codigo;
    } casos[] = {
        {"01 - DINHEIRO", 1}, {"13 - VALE COMBUSTÍVEL", 13}, {"99 - OUTROS", 99}, {"", -1},
        {"DINHEIRO", -1},     {"05", -1},                    {"XX - OUTROS", -1}, {" - OUTROS", -1},
    };
    for (const auto &c : casos)
        EXPECT_EQ(doRetornaIndice(QString::fromUtf8(c.texto)), c.codigo) << c.texto;
}

TEST(PagamentoVenda, TrocoEmQualquerFormaEUmaLinhaPorForma)
{
    TVendaTeste t(80);
    // 100,00 on a credit card for 80,00: 80,00 credited, 20,00 change.
    TEntradaPagamento e = AdicionaFormaPagamento(t.venda, t.pagamentos, 3, 100, 1);
    EXPECT_TRUE(e.Adicionada);
    // The credit stops at what is still owed: of the 100 handed over, 80 goes to the sale and 100
    // - 80 = 20 comes back, whatever the method.
    EXPECT_DOUBLE_EQ(e.Credito, 80);
    EXPECT_DOUBLE_EQ(e.Troco, 20);
    EXPECT_DOUBLE_EQ(e.Restante, 0);
    // Each payment is kept in two places, as a total per method in the sale and as a line in the
    // list. Both hold the credited 80, not the 100 handed over.
    EXPECT_DOUBLE_EQ(t.venda.FCartaoCredito, 80);
    ASSERT_EQ(t.pagamentos.Quantidade(), 1);
    const TPagamentoVenda &l = t.pagamentos.Linha(0);
    EXPECT_EQ(l.N_VENDA, QStringLiteral("1012326"));
    EXPECT_EQ(l.FORMA_PAGAMENTO, QStringLiteral("03"));
    EXPECT_DOUBLE_EQ(l.VALOR_PAGO, 80);
    EXPECT_EQ(l.NUMERO_CAIXA, 1);
    // Paid in full: nothing more is taken.
    e = AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 5, 1);
    // With nothing left to pay, the credit is zero and the whole 5 is returned as change.
    EXPECT_DOUBLE_EQ(e.Credito, 0);
    EXPECT_DOUBLE_EQ(e.Troco, 5);
}

TEST(PagamentoVenda, SegundaEntradaNaMesmaFormaSomaNaLinha)
{
    TVendaTeste t(29.99);
    AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 10, 1);
    AdicionaFormaPagamento(t.venda, t.pagamentos, 12, 0.1, 1);
    // The second cash entry joins the first: 10 + 15.2 = 25.2. What remains is 29.99 - 25.2 - 0.1
    // = 4.69.
    const TEntradaPagamento e = AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 15.2, 1);
    EXPECT_DOUBLE_EQ(e.Restante, 4.69);
    ASSERT_EQ(t.pagamentos.Quantidade(), 2);
    // Lines stand in the order in which their methods were first used. Cash stays at position 0
    // after its second entry and the gift card stays at 1, which the removal below relies on.
    EXPECT_EQ(t.pagamentos.Linha(0).FORMA_PAGAMENTO, QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(t.pagamentos.Linha(0).VALOR_PAGO, 25.2);
    EXPECT_DOUBLE_EQ(t.venda.FDinheiro, 25.2);
    EXPECT_DOUBLE_EQ(t.venda.FValePresente, 0.1);
    // Nothing is added for a zero amount, an unknown method or a sale of zero.
    EXPECT_FALSE(AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 0, 1).Adicionada);
    // Method 7 is not in the list, so the amount is refused even though the sale still has 4.69
    // open.
    EXPECT_FALSE(AdicionaFormaPagamento(t.venda, t.pagamentos, 7, 1, 1).Adicionada);
    TVendaTeste vazia(0);
    EXPECT_FALSE(AdicionaFormaPagamento(vazia.venda, vazia.pagamentos, 1, 5, 1).Adicionada);
    EXPECT_TRUE(vazia.pagamentos.Vazio());

    // Removing the gift-card line zeroes its total and gives its amount back.
    EXPECT_DOUBLE_EQ(RemoveFormaPagamento(t.venda, t.pagamentos, 1), 0.1);
    EXPECT_DOUBLE_EQ(t.venda.FValePresente, 0);
    EXPECT_DOUBLE_EQ(t.venda.FDinheiro, 25.2);
    EXPECT_EQ(t.pagamentos.Quantidade(), 1);
    // The last argument is a position in the list, not a method code. Only one line is left by
    // now, so position 5 does not exist and the call gives back zero.
    EXPECT_DOUBLE_EQ(RemoveFormaPagamento(t.venda, t.pagamentos, 5), 0);
}

TEST(PagamentoVenda, TipoDeDescontoOuAcrescimoPeloTexto)
{
    EXPECT_EQ(TiposDescontoAcrescimo(), (QStringList{"Desc. em Dinheiro", "Desc. em Percentual",
                                                     "Acresc. em Dinheiro", "Acresc. em Percentual"}));
    const struct
    {
        const char *texto;
        TTipoCalculo tipo;
    } casos[] = {
        {"Desc. em Dinheiro", tcDescontoDinheiro},
        {"Desc. em Percentual", tcDescontoPorcentagem},
        {"Acresc. em Dinheiro", tcAcrescimoDinheiro},
        {"Acresc. em Percentual", tcAcrescimoPorcentagem},
        {"", tcDescontoDinheiro}, // anything else is a money discount
        {"acresc. em percentual", tcDescontoDinheiro},
    };
    // The match is exact, including upper and lower case. Since every other text tried here counts
    // as a money discount, a surcharge text that stopped matching would quietly lower the total
    // instead of raising it.
    for (const auto &c : casos)
        EXPECT_EQ(TipoCalculoVenda(QString::fromUtf8(c.texto)), c.tipo) << c.texto;
}

TEST(PagamentoVenda, CodigoDeBarrasDaParcela)
{
    // The id is filled with zeros to 11 digits, "00001121345", a 1 goes in front and the check
    // digit, here 0, at the end: 1 + 11 + 1 = 13 digits.
    EXPECT_EQ(GerarCodigoBarra(QStringLiteral("1121345")), QStringLiteral("1000011213450"));
    // The ids cover the shortest and the longest that fit: "1" needs ten zeros of filling, and
    // eleven nines need none.
    for (const char *id : {"2121345", "1", "99999999999", "0123", "31262"}) {
        const QString codigo = GerarCodigoBarra(QString::fromLatin1(id));
        ASSERT_EQ(codigo.size(), 13) << id;
        EXPECT_TRUE(codigo.startsWith(QLatin1Char('1')));
        // Compared as numbers, so the filling zeros do not count and "0123" equals 123.
        EXPECT_EQ(codigo.mid(1, 11).toLongLong(), QString::fromLatin1(id).toLongLong());
        EXPECT_EQ(codigo.at(12).digitValue(), DigitoEan13(codigo.left(12))) << id;
    }
    // Only plain digits are taken: a letter, a sign or a decimal comma must raise EErro instead of
    // ending up in a barcode.
    for (const char *id : {"", "12A", "-5", "1,5"}) {
        try {
            GerarCodigoBarra(QString::fromLatin1(id));
            // Reached only when no exception came. The failure is recorded without leaving the
            // test, so the remaining ids are still tried.
            ADD_FAILURE() << "aceitou " << id;
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().contains(QString::fromLatin1(id))) << e.Mensagem().toStdString();
        }
    }
}

TEST(PagamentoVenda, DatasDeVencimento)
{
    // Joining the dates into one text lets a single comparison cover their number, order and
    // values, and a failure shows the whole series.
    auto texto = [](const QList<QDate> &datas) {
        QStringList t;
        for (const QDate &d : datas)
            t << d.toString(QStringLiteral("dd/MM/yyyy"));
        return t.join(' ');
    };
    const struct
    {
        const char *caso;
        QDate primeira;
        TModoVencimento modo;
        int diasOuDia;
        // Its meaning depends on the mode: the step in days for mvACadaDias, the day of the month
        // for mvDiaFixo.
        int quantidade;
        const char *datas;
    } casos[] = {
        {"a cada 30 dias", {2026, 1, 31}, mvACadaDias, 30, 3, "31/01/2026 02/03/2026 01/04/2026"},
        {"a cada 7 dias", {2026, 12, 28}, mvACadaDias, 7, 2, "28/12/2026 04/01/2027"},
        {"dia 10, antes do 1º vencimento", {2026, 3, 15}, mvDiaFixo, 10, 3, "10/03/2026 10/04/2026 10/05/2026"},
        {"dia 31 em meses curtos", {2026, 1, 5}, mvDiaFixo, 31, 4, "31/01/2026 28/02/2026 31/03/2026 30/04/2026"},
        {"dia 30 em fevereiro bissexto", {2028, 2, 1}, mvDiaFixo, 30, 1, "29/02/2028"},
        {"dezembro para janeiro", {2026, 11, 20}, mvDiaFixo, 5, 3, "05/11/2026 05/12/2026 05/01/2027"},
    };
    // Stepping by days counts real days, so 31/01/2026 plus 30 is 02/03/2026. With a fixed day
    // only the month and year of the first date count, which may place the first due date before
    // it. A day the month lacks becomes its last day, and each month starts again from the wanted
    // day: 31 gives 28/02 and then 31/03, not 28/03.
    for (const auto &c : casos)
        EXPECT_EQ(texto(DatasVencimento(c.quantidade, c.primeira, c.modo, c.diasOuDia)), QString::fromUtf8(c.datas))
            << c.caso;
}

TEST(PagamentoVenda, ParcelasNumeradasComValorIgual)
{
    // The number is made of instalment, till, two-digit year and sale id: "2" "1" "21" "345". The
    // year keeps its zero, so 2005 gives "05", while the id is not filled up.
    EXPECT_EQ(NumeroParcela(2, 1, 2021, 345), QStringLiteral("2121345"));
    EXPECT_EQ(NumeroParcela(12, 3, 2005, 7), QStringLiteral("123057"));

    TParcelamento p;
    p.Quantidade = 3;
    p.PrimeiroVencimento = QDate(2026, 3, 15);
    p.Valor = 100;
    p.Modo = mvDiaFixo;
    p.DiasOuDia = 10;
    p.NumeroVenda = QStringLiteral("1003426");
    p.NumeroCaixa = 1;
    p.Ano = 2026;
    p.IdVenda = 34;
    p.CodigoCliente = QStringLiteral("1003");
    std::vector<TLinhaParcela> parcelas = GerarParcelas(p);
    ASSERT_EQ(parcelas.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const TLinhaParcela &l = parcelas[size_t(k - 1)];
        EXPECT_EQ(l.ID_PARCELA, k);
        EXPECT_EQ(l.TOTAL_PARCELA, 3);
        EXPECT_EQ(l.N_VENDA, QStringLiteral("1003426"));
        // The same pattern with till 1, year 26 and sale id 34: instalment 1 becomes "112634".
        EXPECT_EQ(l.N_PARCELA, QString::number(k) + QStringLiteral("12634"));
        EXPECT_EQ(l.EAN13, GerarCodigoBarra(l.N_PARCELA));
        EXPECT_EQ(l.COD_CLIENTE, QStringLiteral("1003"));
        // The month comes from the first due date, March, and the day from DiasOuDia, so k = 1
        // gives 10/03/2026 even though the chosen date was the 15th.
        EXPECT_EQ(l.DATA_VENCIMENTO, QDate(2026, 2 + k, 10));
        // 100 / 3 on each, no remainder put on the last.
        EXPECT_DOUBLE_EQ(l.VALOR_PARCELA, 33.33);
    }
    p.Quantidade = 0;
    // Zero instalments give an empty list, not an error; refusing that quantity is left to
    // RecusaParcelamento.
    EXPECT_TRUE(GerarParcelas(p).empty());

    // Ten characters at most: a six-digit sale id with ten or more instalments
    // does not fit.
    p.Quantidade = 12;
    p.IdVenda = 99999;
    EXPECT_TRUE(RecusaNumeroParcela(p).isEmpty()); // "12" "1" "26" "99999"
    p.IdVenda = 100000;
    // The refusal quotes the number of the last instalment, which is the longest: "12" "1" "26"
    // "100000" has 11 characters. With nine instalments the same sale would fit, as the first part
    // would then have one digit.
    EXPECT_EQ(RecusaNumeroParcela(p),
              QStringLiteral("O NÚMERO DA PARCELA (12126100000) PASSA DE 10 DÍGITOS !\r\n\r\n"
                             "REDUZA A QUANTIDADE DE PARCELAS."));
}

TEST(PagamentoVenda, RecusasDoParcelamento)
{
    // Each of the first four cases breaks a single rule, so the texts are checked but not which
    // refusal comes first when several apply. Customer "001" is the unnamed consumer, who can't
    // have instalments.
    const struct
    {
        const char *cliente;
        double valor;
        int quantidade;
        const char *texto;
    } casos[] = {
        {"001", 50, 2, "NÃO É POSSÍVEL GERAR PARCELAS PARA O CLIENTE CONSUMIDOR !\r\nINFORME UM CLIENTE VÁLIDO."},
        {"1003", 0, 2, "INFORME O VALOR À PARCELAR !"},
        {"1003", 100.01, 2, "O VALOR TOTAL É MENOR QUE O VALOR À PARCELAR !"},
        {"1003", 100, 0, "INFORME A QUANTIDADE DE PARCELAS !"},
        {"1003", 100, 1, ""},
    };
    // The third argument is the sale total, 100. An amount equal to it passes and one cent more is
    // refused. A single instalment is allowed, and an empty text means no objection.
    for (const auto &c : casos)
        EXPECT_EQ(RecusaParcelamento(QString::fromUtf8(c.cliente), c.valor, 100, c.quantidade),
                  QString::fromUtf8(c.texto))
            << c.texto;
}

TEST(PagamentoVenda, VerificacoesAntesDeFinalizar)
{
    TVendaTeste t(50);
    // With no payment line the reason is the missing payment, although the sum differs from the
    // total as well.
    EXPECT_EQ(VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas).Recusa, rfSemPagamento);

    AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 20, 1);
    TVerificacaoFinalizacao v = VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas);
    EXPECT_EQ(v.Recusa, rfSomaDiferente);
    EXPECT_EQ(v.Texto, QStringLiteral("VALOR TOTAL (R$ 50,00) É DIFERENTE DA SOMA DAS FORMAS DE PAGAMENTO (R$ 20,00) !"));

    // Store credit needs instalments of this sale; their sum is not compared.
    AdicionaFormaPagamento(t.venda, t.pagamentos, 5, 30, 1);
    // 20 + 30 now equals the total of 50, so the sum check passes and the check on instalments for
    // store credit is reached.
    v = VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas);
    EXPECT_EQ(v.Recusa, rfSemParcelas);
    EXPECT_EQ(v.Texto, QStringLiteral("PARA USAR A FORMA DE PAGAMENTO CRÉDITO LOJA É NECESSÁRIO PARCELAS NO VALOR !"));
    TLinhaParcela outra;
    outra.N_VENDA = QStringLiteral("9999");
    t.parcelas.Acrescentar(outra);
    // An instalment with another sale's number does not count, so the refusal stays as if the list
    // were empty.
    EXPECT_EQ(VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas).Recusa, rfSemParcelas);
    TLinhaParcela desta;
    desta.N_VENDA = t.venda.FNumeroVenda;
    // An amount of 1 against 30 on store credit shows that only the presence of an instalment is
    // looked at.
    desta.VALOR_PARCELA = 1;
    t.parcelas.Acrescentar(desta);
    EXPECT_EQ(VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas).Recusa, rfNenhuma);

    // Lines that add up to the total while the method totals do not.
    t.venda.FDinheiro = 10;
    // The lines still add up to 50, but the method totals now give 10 + 30 = 40. This last check
    // catches a list and a sale that have drifted apart, so code that changes one must change the
    // other.
    v = VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas);
    EXPECT_EQ(v.Recusa, rfRestante);
    EXPECT_EQ(v.Texto, QStringLiteral("A SOMA DE TODAS AS FORMAS DE PAGAMENTO É DIFERENTE DO VALOR TOTAL DA VENDA!"));
}

TEST(PagamentoVenda, SomaComparadaPeloTextoDecimal)
{
    // 0,10 + 0,20 is not exactly 0,30 in binary; the texts are equal.
    TVendaTeste t(0.3);
    AdicionaFormaPagamento(t.venda, t.pagamentos, 1, 0.1, 1);
    AdicionaFormaPagamento(t.venda, t.pagamentos, 2, 0.2, 1);
    // Added as doubles, the lines give slightly more than 0.3, so a direct comparison would refuse
    // a sale that is paid in full. Both the sum check and the check on the remainder have to let
    // it pass.
    EXPECT_EQ(VerificaFinalizacao(t.venda, t.pagamentos, t.parcelas).Recusa, rfNenhuma);
}

TEST(PagamentoVenda, DocumentoDoCliente)
{
    // A document is accepted with or without punctuation, and leaving it out is accepted too. The
    // wrong ones differ from the right ones in the last check digit, except the last case, which
    // is one digit short and still reported as a CNPJ.
    const struct
    {
        const char *documento;
        const char *titulo;
        const char *texto;
    } casos[] = {
        {"", "", ""},
        {"284.619.357-64", "", ""},
        {"28461935764", "", ""},
        {"28461935765", "CPF INVÁLIDO", "VERIFIQUE SE O CPF INFORMADO É VÁLIDO !"},
        {"48.371.529/0001-48", "", ""},
        {"48371529000149", "CNPJ INVÁLIDO", "VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !"},
        {"48.371.529/0001-4", "CNPJ INVÁLIDO", "VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !"},
    };
    for (const auto &c : casos) {
        // Empty title and text together mean the document is accepted; otherwise they are the
        // heading and body of the message.
        const TRecusaDocumento r = RecusaDocumento(QString::fromUtf8(c.documento));
        EXPECT_EQ(r.Titulo, QString::fromUtf8(c.titulo)) << c.documento;
        EXPECT_EQ(r.Texto, QString::fromUtf8(c.texto)) << c.documento;
    }
}
