// The sale model: its arithmetic, its refusals and what it sends to the receipt
// view, with a printing object that records every call.
#include "GravadorMensagens.h"
#include "core/base/Arredondamento.h"
#include "devices/base/Erro.h"
#include "core/base/Relogio.h"
#include "core/sale/UVenda.h"
#include "devices/base/Formatacao.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// Readable QString values in failure messages.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Records each notification as "Name|arg|arg...", the amounts as the receipt
// view shows them.
class TImpressaoGravada : public TObservadorVenda
{
public:
    // The notices in the order they arrived. Tests clear the list after their preparation, so that
    // only the calls of interest are compared.
    QStringList Chamadas;

    static QString Valor(double v) { return FormatFloat("##0.00", v); }

    void VendaIniciada(const TTVenda &venda) override { Chamadas << "Cabecalho|" + venda.FNumeroVenda; }
    void ItemAdicionado(const TTVenda &, const TItemVenda &i) override
    {
        Chamadas << QStringList{"Item", QString::number(i.FIdItem), i.FEan13, i.FDescricaoCupom,
                                FormatFloat("#0.000", i.FQtde), i.FUnidade, Valor(i.FValorProduto),
                                Valor(i.FValorTotalProduto)}
                        .join('|');
    }
    // Recorded as two entries, the removal of the last printed line and then the line printed
    // anew, which is how a changed price should look on the receipt.
    void PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item) override
    {
        Chamadas << "RemoverUltimaLinha";
        ItemAdicionado(venda, item);
    }
    void ItemCancelado(const TTVenda &, int indice, const TItemVenda &item) override
    {
        Chamadas << "Cancelamento|" + QString::number(indice) + "|" + item.FDescricaoCupom;
    }
    // One notice serves both directions: the flag selects the name, and the amount is shown with
    // two decimals even where the sale passes on more.
    void ItemModificado(const TTVenda &, int indice, bool desconto, double valor) override
    {
        Chamadas << QString(desconto ? "Desconto|" : "Acrescimo|") + QString::number(indice) + "|" +
                        Valor(valor);
    }
    // The order of the fields is part of the expected text in the closing test. FTicket is not
    // among them. QString::number writes up to six significant digits and no trailing zeros, so
    // 105.0 becomes 105.
    void VendaEncerrada(const TTVenda &v) override
    {
        QStringList l{"Finalizacao"};
        for (double d : {v.FTotal, v.FSubTotal, v.FAcrescimo, v.FDesconto, v.FDinheiro, v.FCheque,
                         v.FCartaoDebito, v.FCartaoCredito, v.FCreditoLoja, v.FValeAlimentacao,
                         v.FValeRefeicao, v.FValePresente, v.FValeCombustivel, v.FOutros,
                         v.FValPago, v.FTroco})
            l << QString::number(d);
        Chamadas << l.join('|');
    }
};

// Tests the sale without a database, so the open state is set by hand and not through
// IniciarVenda. The sale is declared after the printing object it points to and is therefore
// destroyed before it.
class VendaTest : public ::testing::Test
{
protected:
    TGravadorMensagens mensagens;
    TImpressaoGravada impressao;
    TTVenda venda;

    void SetUp() override
    {
        venda.FObservador = &impressao;
        venda.FStatusPDV = spAberto;
        venda.FStatusVenda = svAberta;
    }
    // The tests never delete the lines they hand over; emptying the list through the sale takes
    // care of that.
    void TearDown() override { venda.LimparLista(); }

    // A line as the till makes it: total = qty x price, ABNT-rounded.
    TItemVenda *Adiciona(double qtde, double preco, const QString &descricao = "ARROZ 1KG")
    {
        auto *item = new TItemVenda;
        item->FEan13 = "7898024005926";
        item->FCodigoProduto = "001";
        item->FDescricaoCupom = descricao;
        item->FUnidade = "UN";
        item->FQtde = qtde;
        item->FValorProduto = preco;
        item->FValorTotalProduto = ArredondaABNT(qtde * preco, 2);
        // From here on the line belongs to the sale. The returned pointer is for looking at it and
        // is no longer to be used once the list has been emptied.
        venda.AdicionarItem(item);
        return item;
    }

    // Joins title and text of each message, in order, so one comparison covers wording, number and
    // sequence of the refusals.
    QStringList Textos() const
    {
        QStringList t;
        for (const auto &m : mensagens.Mensagens)
            t << m.Titulo + "|" + m.Texto;
        return t;
    }
};

const QString kNaoEncontrado = "ALERTA|ITEM NÃO ENCONTRADO !";

} // namespace

TEST(ItemVenda, NovaLinhaAtivaComADataDeHoje)
{
    // The clock is fixed only while the line is constructed and released before the checks, so a
    // failing check cannot leave it set for other tests.
    DefinirRelogio(QDateTime(QDate(2026, 12, 15), QTime(18, 30, 5)));
    const TItemVenda item;
    DefinirRelogio({});
    EXPECT_EQ(item.FStatusProduto, "A");
    // The date is kept with the time at midnight; the 18:30:05 of the clock is dropped.
    EXPECT_EQ(item.FDataCadastro, QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
    EXPECT_EQ(item.FIdItem, 0);
    EXPECT_EQ(item.FValorTotalProduto, 0);
    EXPECT_TRUE(item.FEan13.isEmpty());
}

// A sale that was never opened has no list at all, and the queries must cope with that: they
// answer with zero, an empty list or a null pointer.
TEST(Venda, NovaVendaFechadaEZerada)
{
    const TTVenda venda;
    EXPECT_EQ(venda.FStatusPDV, spFechado);
    EXPECT_EQ(venda.FStatusVenda, svNone);
    EXPECT_EQ(venda.FTotal, 0);
    EXPECT_TRUE(venda.FCodigoAdmin.isEmpty());
    EXPECT_FALSE(venda.PossuiLista());
    EXPECT_TRUE(venda.Itens().empty());
    EXPECT_EQ(venda.QtdeItemLista(), 0);
    EXPECT_EQ(venda.SomarItensVenda(), 0);
    EXPECT_EQ(venda.UltimoItem(), nullptr);
    EXPECT_EQ(venda.ProcurarItem(1), nullptr);
}

TEST_F(VendaTest, IniciarVendaRecusaCaixaOcupadoOuBloqueado)
{
    // Neither state reaches the database (there is none here).
    venda.FNumeroVenda = "1000126";
    // The fixture has already set the sale to open, so this start meets a sale in progress; the
    // next one meets a blocked till. The number, the state and the receipt must stay as they were.
    venda.IniciarVenda();
    venda.FStatusPDV = spBloqueado;
    venda.IniciarVenda();
    EXPECT_EQ(Textos(), (QStringList{"ALERTA|EXISTEM UMA VENDA EM ANDAMENTO !",
                                     "ALERTA|O CAIXA ESTÁ BLOQUEADO !"}));
    EXPECT_EQ(mensagens.Mensagens.first().Tipo, tmErro);
    EXPECT_EQ(venda.FNumeroVenda, "1000126");
    EXPECT_EQ(venda.FStatusPDV, spBloqueado);
    EXPECT_TRUE(impressao.Chamadas.isEmpty());
}

TEST_F(VendaTest, ItensImpressosENumeradosPelaPosicao)
{
    Adiciona(1, 10);
    Adiciona(1.5, 3.99, "FEIJÃO"); // 5.985 -> 5.98 (ABNT: 8 even, exactly half)
    // The totals add the rounded lines: 10.00 + 5.98 = 15.98.
    EXPECT_EQ(venda.FSubTotal, 15.98);
    EXPECT_EQ(venda.FTotal, 15.98);
    EXPECT_EQ(impressao.Chamadas,
              (QStringList{"Item|1|7898024005926|ARROZ 1KG|1,000|UN|10,00|10,00",
                           "Item|2|7898024005926|FEIJÃO|1,500|UN|3,99|5,98"}));

    venda.AdicionarItem(nullptr);
    venda.ImprimeItem(nullptr);
    // Both calls refuse a null line with the same message, and the list keeps its two lines.
    EXPECT_EQ(Textos(), QStringList(2, "ALERTA|NÃO FOI INFORMADO NENHUM ITEM!"));
    EXPECT_EQ(venda.QtdeItemLista(), 2);
}

TEST_F(VendaTest, ItemCanceladoSaiDosTotaisEGuardaSeuNumero)
{
    // With no lines at all the message is a different one from that for a position that is not
    // there.
    venda.CancelarItem(1, nullptr);
    EXPECT_EQ(Textos(), QStringList{"ALERTA|NÃO EXISTE ITENS NA VENDA !"});

    TItemVenda *primeiro = Adiciona(1, 10);
    TItemVenda *segundo = Adiciona(1, 10, "FEIJÃO");
    impressao.Chamadas.clear();
    venda.CancelarItem(2, segundo);
    EXPECT_EQ(segundo->FStatusProduto, "C");
    EXPECT_EQ(venda.FSubTotal, 10);
    EXPECT_EQ(venda.FTotal, 10);
    EXPECT_EQ(venda.QtdeItemAtivoLista(), 1);
    // A cancelled line stays in the list and only drops out of the active count, the totals and
    // the searches. That keeps the positions of the others stable.
    EXPECT_EQ(venda.QtdeItemLista(), 2);
    EXPECT_EQ(venda.ProcurarItem(2), nullptr);
    EXPECT_EQ(venda.UltimoItem(), primeiro);
    EXPECT_EQ(impressao.Chamadas, QStringList{"Cancelamento|2|FEIJÃO"});

    venda.CancelarItem(2, segundo);
    venda.CancelarItem(3, segundo);
    EXPECT_EQ(Textos().mid(1), QStringList(2, kNaoEncontrado));

    // The new line gets 3 and not 2, because the cancelled one still holds its place.
    EXPECT_EQ(Adiciona(1, 2.5)->FIdItem, 3);
    EXPECT_EQ(venda.FSubTotal, 12.5);
    venda.CancelarItem(1, primeiro);
    venda.CancelarItem(3, venda.ProcurarItem(3));
    // With every line cancelled there is no last item, so callers must expect a null pointer even
    // though the list is not empty.
    EXPECT_EQ(venda.UltimoItem(), nullptr);
    EXPECT_EQ(venda.FTotal, 0);
}

// Each case applies its changes in turn to a sale with a single line, then compares the line, the
// totals, the receipt and the messages.
TEST(VendaItem, AcrescimoEDescontoNoItem)
{
    struct Operacao
    {
        TTipoCalculo tipo;
        double valor;
    };
    // The fields after the operations are the state expected at the end. The original total stays
    // 0 until a change is accepted, which is why the cases that are only refused expect 0 there.
    struct Caso
    {
        const char *nome;
        double qtde, preco;
        std::vector<Operacao> operacoes;
        double total, acrescimo, desconto, original;
        QStringList impresso;
        QStringList mensagens;
    };
    const QString recusa = "ALERTA|DESCONTO (R$ %1) É MAIOR QUE O SUB-TOTAL (R$ %2) DO ITEM !";
    // The line keeps the last amount of each kind, not their sum. In the case with three changes
    // the total goes 10, 12, 11, 14, while the surcharge ends at 3, not 5, and the discount at 1.
    // An amount of 0 brings back the original total and clears the amount.
    const std::vector<Caso> casos = {
        {"10% of 19.99 is 1.999, rounded to 2.00",
         1, 19.99, {{tcDescontoPorcentagem, 10}}, 17.99, 0, 2, 19.99, {"Desconto|1|2,00"}, {}},
        {"a discount of 0 restores the total before the first change",
         1, 19.99, {{tcDescontoDinheiro, 3}, {tcDescontoDinheiro, 0}}, 19.99, 0, 0, 19.99,
         {"Desconto|1|3,00", "Desconto|1|0,00"}, {}},
        {"a discount equal to the line total is taken",
         1, 19.99, {{tcDescontoDinheiro, 19.99}}, 0, 0, 19.99, 19.99, {"Desconto|1|19,99"}, {}},
        {"one cent more is refused and changes nothing",
         1, 19.99, {{tcDescontoDinheiro, 20}}, 19.99, 0, 0, 0, {}, {recusa.arg("20,00", "19,99")}},
        {"a percentage above 100 is refused with the amount it gives",
         2, 5, {{tcDescontoPorcentagem, 101}}, 10, 0, 0, 0, {}, {recusa.arg("10,10", "10,00")}},
        {"changes add up on the current total",
         1, 10, {{tcAcrescimoDinheiro, 2}, {tcDescontoDinheiro, 1}, {tcAcrescimoDinheiro, 3}},
         14, 3, 1, 10, {"Acrescimo|1|2,00", "Desconto|1|1,00", "Acrescimo|1|3,00"}, {}},
        {"the discount is checked against the current total",
         1, 10, {{tcDescontoDinheiro, 6}, {tcDescontoDinheiro, 5}}, 4, 0, 6, 10,
         {"Desconto|1|6,00"}, {recusa.arg("5,00", "4,00")}},
        {"percentage surcharge: the amount is not rounded, the total is",
         // 1.05 + 0.105 = 1.155 -> 1.16; rounding 0.105 first would give 1.15
         1, 1.05, {{tcAcrescimoPorcentagem, 10}}, 1.16, 0.10, 0, 1.05, {"Acrescimo|1|0,11"}, {}},
        {"the original total is kept through an undo",
         1, 10, {{tcAcrescimoDinheiro, 5}, {tcAcrescimoDinheiro, 0}, {tcDescontoPorcentagem, 50}},
         5, 0, 5, 10, {"Acrescimo|1|5,00", "Acrescimo|1|0,00", "Desconto|1|5,00"}, {}},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // New objects for each case, so that no message, notice or amount passes from one to the
        // next.
        TTVenda venda;
        TImpressaoGravada impressao;
        TGravadorMensagens mensagens;
        venda.FObservador = &impressao;
        auto *item = new TItemVenda;
        item->FQtde = caso.qtde;
        item->FValorProduto = caso.preco;
        item->FValorTotalProduto = ArredondaABNT(caso.qtde * caso.preco, 2);
        venda.AdicionarItem(item);
        // Forgets the notice of the added line, which is not part of the expected output.
        impressao.Chamadas.clear();

        for (const Operacao &op : caso.operacoes)
            venda.ModificarValorItem(1, op.tipo, op.valor);

        EXPECT_DOUBLE_EQ(item->FValorTotalProduto, caso.total);
        EXPECT_DOUBLE_EQ(item->FAcrescimo, caso.acrescimo);
        EXPECT_DOUBLE_EQ(item->FDesconto, caso.desconto);
        EXPECT_DOUBLE_EQ(item->FValorOriginal, caso.original);
        // Nothing is changed on the sale itself, so with one line the sub-total and the total must
        // both follow the line total.
        EXPECT_DOUBLE_EQ(venda.FSubTotal, caso.total);
        EXPECT_DOUBLE_EQ(venda.FTotal, caso.total);
        EXPECT_EQ(impressao.Chamadas, caso.impresso);
        QStringList textos;
        for (const auto &m : mensagens.Mensagens)
            textos << m.Titulo + "|" + m.Texto;
        EXPECT_EQ(textos, caso.mensagens);
        // This test has no fixture to do it, so the list is emptied at the end of each case.
        venda.LimparLista();
    }
}

TEST_F(VendaTest, AcrescimoEDescontoEmItemAusenteOuCancelado)
{
    TItemVenda *item = Adiciona(1, 10);
    venda.CancelarItem(1, item);
    impressao.Chamadas.clear();
    // Four calls on the cancelled line and one on a position that does not exist make five,
    // against the four messages expected below.
    for (TTipoCalculo tipo : {tcAcrescimoDinheiro, tcAcrescimoPorcentagem, tcDescontoDinheiro,
                              tcDescontoPorcentagem})
        venda.ModificarValorItem(1, tipo, 5);
    venda.ModificarValorItem(2, tcDescontoDinheiro, 5);
    // The percentage surcharge passes in silence.
    EXPECT_EQ(Textos(), QStringList(4, kNaoEncontrado));
    EXPECT_EQ(item->FValorTotalProduto, 10);
    EXPECT_EQ(item->FValorOriginal, 0);
    EXPECT_TRUE(impressao.Chamadas.isEmpty());
}

TEST_F(VendaTest, EditarValorItemReimprimeALinha)
{
    // Before any line is added the list does not exist, and the edit must end in the usual
    // refusal.
    venda.EditarValorItem(1, 5);
    EXPECT_EQ(Textos(), QStringList{kNaoEncontrado});

    Adiciona(1, 10);
    TItemVenda *item = Adiciona(3, 2);
    impressao.Chamadas.clear();
    venda.EditarValorItem(2, 3.335); // 10.005 -> 10.00
    EXPECT_EQ(item->FValorProduto, 3.335);
    EXPECT_EQ(item->FValorTotalProduto, 10);
    EXPECT_EQ(venda.FTotal, 20);
    // The price is shown as 3,34 but the total is worked out from the full 3.335: 3 x 3.335 =
    // 10.005, which gives 10,00 and not the 10,02 that the shown price would give.
    EXPECT_EQ(impressao.Chamadas,
              (QStringList{"RemoverUltimaLinha",
                           "Item|2|7898024005926|ARROZ 1KG|3,000|UN|3,34|10,00"}));

    venda.CancelarItem(2, item);
    impressao.Chamadas.clear();
    // A cancelled line refuses a new price: its own values stay, nothing is printed, and the total
    // remains that of the first line.
    venda.EditarValorItem(2, 99);
    EXPECT_EQ(Textos().last(), kNaoEncontrado);
    EXPECT_EQ(item->FValorProduto, 3.335);
    EXPECT_EQ(item->FValorTotalProduto, 10);
    EXPECT_EQ(venda.FTotal, 10);
    EXPECT_TRUE(impressao.Chamadas.isEmpty());
}

TEST_F(VendaTest, AcrescimoEDescontoNaVenda)
{
    Adiciona(1, 100);
    impressao.Chamadas.clear();

    // A change on the sale replaces the one before it. The first 10% gives 10 and a total of 110;
    // the second is taken of that 110 and gives 11, which is added to the lines again: 100 + 11 =
    // 111, not 121.
    venda.ModificarValorVenda(tcAcrescimoPorcentagem, 10);
    venda.ModificarValorVenda(tcAcrescimoPorcentagem, 10); // 10 % of 110.00
    EXPECT_EQ(venda.FAcrescimo, 11);
    EXPECT_EQ(venda.FTotal, 111);

    // A discount clears the surcharge, and the other way round further down, so the two are never
    // both set after an accepted change: 100 - 20.5 = 79.5.
    venda.ModificarValorVenda(tcDescontoDinheiro, 20.5);
    EXPECT_EQ(venda.FAcrescimo, 0);
    EXPECT_EQ(venda.FDesconto, 20.5);
    EXPECT_EQ(venda.FTotal, 79.5);

    venda.ModificarValorVenda(tcAcrescimoDinheiro, 2.345); // kept as typed
    EXPECT_EQ(venda.FDesconto, 0);
    EXPECT_EQ(venda.FAcrescimo, 2.345);
    // 100 + 2.345 = 102.345 lies exactly between two cents, and the even 4 is kept, so the total
    // is 102.34.
    EXPECT_EQ(venda.FTotal, 102.34);

    // The percentage discount is taken of the lines, not of the total.
    venda.ModificarValorVenda(tcDescontoPorcentagem, 12.345); // 12.345 -> 12.34
    EXPECT_EQ(venda.FAcrescimo, 0);
    EXPECT_EQ(venda.FDesconto, 12.34);
    EXPECT_EQ(venda.FSubTotal, 100);
    EXPECT_EQ(venda.FTotal, 87.66);

    // Checked against the total, applied to the lines (the earlier discount goes).
    venda.ModificarValorVenda(tcDescontoDinheiro, 87.66);
    EXPECT_EQ(venda.FDesconto, 87.66);
    EXPECT_EQ(venda.FTotal, 12.34);

    // Changes on the sale are not sent to the receipt view when they are made; their amounts go
    // out with the closing notice.
    EXPECT_TRUE(impressao.Chamadas.isEmpty());
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
}

// Unlike a line, which reports a discount that is too high as a message, the sale throws EErro,
// and the caller has to catch it.
TEST_F(VendaTest, DescontoNaVendaMaiorQueOTotalERecusado)
{
    Adiciona(1, 100);
    // The surcharge lifts the total to 105 while the lines stay at 100, so the cases can tell
    // which of the two a discount is checked against.
    venda.ModificarValorVenda(tcAcrescimoDinheiro, 5);
    struct
    {
        TTipoCalculo tipo;
        double valor;
        const char *texto;
    } const casos[] = {
        {tcDescontoDinheiro, 105.01,
         "DESCONTO (R$ 105,01) É MAIOR QUE O SUB-TOTAL (R$ 105,00) DA VENDA !"},
        // 150 % of the lines; the text shows the total as the sub-total.
        {tcDescontoPorcentagem, 150,
         "DESCONTO (R$ 150,00) É MAIOR QUE O SUB-TOTAL (R$ 105,00) DA VENDA !"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.texto);
        try {
            venda.ModificarValorVenda(caso.tipo, caso.valor);
            // Reached only if nothing was thrown; without it a missing refusal would pass
            // unnoticed here.
            ADD_FAILURE() << "not refused";
        } catch (const EErro &e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(caso.texto));
        }
        // An accepted discount would have cleared the surcharge, so finding it still at 5 shows
        // that the check comes before any field is touched.
        EXPECT_EQ(venda.FAcrescimo, 5);
        EXPECT_EQ(venda.FDesconto, 0);
        EXPECT_EQ(venda.FSubTotal, 100);
        EXPECT_EQ(venda.FTotal, 105);
    }
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
}

TEST_F(VendaTest, CancelarModificacaoValorVendaZeraPagamentosEAjustes)
{
    Adiciona(2, 25);
    venda.ModificarValorVenda(tcDescontoDinheiro, 10);
    // The fields get different non-zero amounts, so one that was left out of the reset shows by
    // its value.
    venda.FCodigoAdmin = "001";
    venda.FDinheiro = 10;
    venda.FCheque = 1;
    venda.FCartaoCredito = 2;
    venda.FCartaoDebito = 3;
    venda.FCreditoLoja = 4;
    venda.FValeAlimentacao = 5;
    venda.FValeRefeicao = 6;
    venda.FValePresente = 7;
    venda.FValeCombustivel = 8;
    venda.FOutros = 9;
    venda.FTicket = 11;
    venda.FValPago = 12;
    venda.FTroco = 13;

    // Clears the means of payment, both adjustments and the administrator code, and works out the
    // totals again from the lines: 2 x 25 = 50. FTicket, FValPago and FTroco keep their values.
    venda.CancelarModificacaoValorVenda();
    for (double campo : {venda.FDinheiro, venda.FCheque, venda.FCartaoCredito, venda.FCartaoDebito,
                         venda.FCreditoLoja, venda.FValeAlimentacao, venda.FValeRefeicao,
                         venda.FValePresente, venda.FValeCombustivel, venda.FOutros,
                         venda.FDesconto, venda.FAcrescimo})
        EXPECT_EQ(campo, 0);
    EXPECT_TRUE(venda.FCodigoAdmin.isEmpty());
    EXPECT_EQ(venda.FSubTotal, 50);
    EXPECT_EQ(venda.FTotal, 50);
    EXPECT_EQ(venda.FTicket, 11);
    EXPECT_EQ(venda.FValPago, 12);
    EXPECT_EQ(venda.FTroco, 13);
}

TEST_F(VendaTest, ValorRestanteNuncaNegativo)
{
    // These amounts have no exact binary form, so the exact comparisons below hold only if the
    // results are rounded to cents.
    Adiciona(1, 0.1);
    Adiciona(1, 0.2);
    Adiciona(1, 99.7);
    EXPECT_EQ(venda.CalcularValorRestantePagamentoVenda(), 100);
    venda.FDinheiro = 30;
    venda.FTicket = 20; // counted, though the payment screen never fills it
    venda.FValeRefeicao = 0.1;
    venda.FCartaoCredito = 0.2;
    // 30 + 20 + 0.10 + 0.20 = 50.30 has been paid, which leaves 49.70 of the 100.
    EXPECT_EQ(venda.CalcularValorRestantePagamentoVenda(), 49.7);
    venda.FOutros = 49.7;
    EXPECT_EQ(venda.CalcularValorRestantePagamentoVenda(), 0);
    // Now 50 more than the total has been paid; the remainder stops at 0 and does not turn into
    // change.
    venda.FCheque = 50;
    EXPECT_EQ(venda.CalcularValorRestantePagamentoVenda(), 0);

    // The totals are brought up to date first.
    venda.FDesconto = 10;
    venda.FCheque = 0;
    venda.FOutros = 0;
    EXPECT_EQ(venda.CalcularValorRestantePagamentoVenda(), 39.7);
    EXPECT_EQ(venda.FTotal, 90);
}

TEST_F(VendaTest, FinalizarVendaImprimeOFechamentoELiberaOsItens)
{
    Adiciona(1, 100);
    venda.ModificarValorVenda(tcAcrescimoDinheiro, 5);
    // The amounts differ from one another, so two payment fields swapped in the closing notice
    // would show in the expected text.
    venda.FDinheiro = 50;
    venda.FCheque = 1;
    venda.FCartaoDebito = 2;
    venda.FCartaoCredito = 3;
    venda.FCreditoLoja = 4;
    venda.FValeAlimentacao = 5;
    venda.FValeRefeicao = 6;
    venda.FValePresente = 7;
    venda.FValeCombustivel = 8;
    venda.FOutros = 9;
    venda.FTicket = 99; // not printed
    venda.FValPago = 60;
    venda.FTroco = 10;
    // The caller sets the state of the sale; FinalizarVenda closes the till and leaves this field
    // as it is.
    venda.FStatusVenda = svFinalizada;
    impressao.Chamadas.clear();

    // The notice carries the full totals, so it must go out before the list is released.
    venda.FinalizarVenda();
    EXPECT_EQ(impressao.Chamadas,
              QStringList{"Finalizacao|105|100|5|0|50|1|2|3|4|5|6|7|8|9|60|10"});
    EXPECT_EQ(venda.FStatusPDV, spFechado);
    EXPECT_EQ(venda.FStatusVenda, svFinalizada);
    EXPECT_FALSE(venda.PossuiLista());
    EXPECT_EQ(venda.QtdeItemLista(), 0);

    // Without a printing object the sale still closes.
    TTVenda semImpressao;
    semImpressao.FStatusPDV = spAberto;
    auto *item = new TItemVenda;
    item->FValorTotalProduto = 3;
    semImpressao.AdicionarItem(item);
    // Adding, changing and closing must each check for a missing observer, so all three are called
    // here without one.
    semImpressao.ModificarValorItem(1, tcDescontoDinheiro, 1);
    semImpressao.FinalizarVenda();
    EXPECT_EQ(semImpressao.FStatusPDV, spFechado);
    EXPECT_FALSE(semImpressao.PossuiLista());
}
