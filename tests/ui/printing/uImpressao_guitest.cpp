// The receipt view and the management reports of the printing object.
#include "core/base/Relogio.h"
#include "core/printing/FormatacaoLinhas.h"
#include "core/data/Tdm.h"
#include "ui/printing/uImpressao.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Checks the receipt view by turning the QTextEdit back into comparable lines, and the cash
// closing report by its raw list of tagged strings. Linhas reads the document block by block into
// TLinhaVisor, and the tests compare the whole list, so an extra empty line or a changed alignment
// fails like a wrong text. The clock is fixed while texts are produced, since dates and hours are
// part of them. The fixture's TImpressao has a view but no printer component, which lets the tests
// show that the view works without paper.
struct TLinhaVisor
{
    QString texto;
    Qt::Alignment alinhamento;
    bool negrito;
    // EXPECT_EQ on two vectors compares their elements through this operator, so a field left out
    // here would no longer be checked.
    bool operator==(const TLinhaVisor &o) const
    {
        return texto == o.texto && alinhamento == o.alinhamento && negrito == o.negrito;
    }
};

// Lets a failed comparison print readable lines. It has to stay in the namespace of TLinhaVisor,
// where argument-dependent lookup finds it.
std::ostream &operator<<(std::ostream &os, const TLinhaVisor &l)
{
    return os << "[" << l.texto.toStdString() << "|" << int(l.alinhamento) << "|" << l.negrito << "]";
}

// The view read back line by line: text, paragraph alignment, weight.
QVector<TLinhaVisor> Linhas(QTextEdit &visor)
{
    QVector<TLinhaVisor> linhas;
    for (QTextBlock b = visor.document()->firstBlock(); b.isValid(); b = b.next()) {
        // An empty paragraph has no fragments and stays false, while one bold fragment is enough
        // to count the whole line as bold.
        bool negrito = false;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            negrito |= it.fragment().charFormat().fontWeight() >= QFont::Bold;
        // The mask drops the vertical bits, so the value compares equal to the plain horizontal
        // constants in the expected lists.
        linhas.append({b.text(), b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, negrito});
    }
    // An empty QTextDocument still holds one block. Without this step an emptied view would read
    // as one blank line instead of none.
    if (linhas.size() == 1 && linhas.first().texto.isEmpty() && visor.document()->isEmpty())
        linhas.clear();
    return linhas;
}

const Qt::Alignment C = Qt::AlignHCenter;
const Qt::Alignment E = Qt::AlignLeft;
const Qt::Alignment D = Qt::AlignRight;

class ImpressaoVisorTest : public ::testing::Test
{
protected:
    QTextEdit visor;
    // Takes the address of visor, which is declared above it and so is built earlier and destroyed
    // later. The last argument is the printer component, absent here.
    TImpressao impressao{false, &visor, "MERCADINHO BOA VISTA", "48371529000148", "148273062508",
                         "RUA DOMINGOS DE MORAIS", "1200", "VILA MARIANA", "SÃO PAULO",
                         "(11) 5555-0101", "contato@boavista.com.br", nullptr};
    // Compared as full text, so its length has to equal that of the separator written to the view.
    const QString traco = QString(69, QLatin1Char('-'));

    // Gives the header and the reports a known date and hour; TearDown passes an empty value so
    // that the fixed time does not leak into other tests.
    void SetUp() override { DefinirRelogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30, 5))); }
    void TearDown() override { DefinirRelogio({}); }
};

} // namespace

TEST_F(ImpressaoVisorTest, CabecalhoLimpaEEscreveCentralizado)
{
    // This item is missing from the expected list, which proves that the header clears the view
    // before writing.
    impressao.ImprimirItem("9", "1", "VELHO", "1,000", "UN", "1,00", "1,00");
    impressao.ImprimirCabecalho("1000126");
    const QVector<TLinhaVisor> esperado{
        {traco, C, false},
        {"*** MERCADINHO BOA VISTA ***", C, false},
        {"CNPJ: 48371529000148 Inscrição Estadual: 148273062508", C, false},
        {"Rua: RUA DOMINGOS DE MORAIS, Número: 1200 Bairro: VILA MARIANA", C, false},
        {"Cidade: SÃO PAULO - Telefone : (11) 5555-0101 - E-mail: contato@boavista.com.br", C, false},
        {traco, C, false},
        {"DATA: 15/12/2026 - HORA: 10:30:05         VENDA NUMERO: 1000126", C, false},
        {"ITEM CODIGO           DESCRICAO           QTDE UND   VALOR  TOTAL", C, false},
        {traco, C, false}};
    EXPECT_EQ(Linhas(visor), esperado);
}

TEST_F(ImpressaoVisorTest, ItemENotasDeLinha)
{
    impressao.ImprimirCabecalho("1");
    // Cleared directly on the widget, without telling the printing object. The next item must
    // still land in the first block, with no blank line before it.
    visor.clear();
    impressao.ImprimirItem("1", "123", "ARROZ TIPO 1 5KG", "1,000", "UN", "23,90", "23,90");
    impressao.ImprimirAcrescimoItem("1", "2,00");
    impressao.ImprimirDescontoItem("1", "1,50");
    impressao.ImprimirCancelamentoItem("1", "ARROZ TIPO 1 5KG");
    impressao.ImprimirCancelamentoVenda();
    // The item line is built with the same formatter, so this checks its use and the width 21, not
    // the column layout itself. Each of the three item notes brings a blank line before and after,
    // hence two blanks between neighbours, while the sale cancellation brings a separator instead.
    const QVector<TLinhaVisor> esperado{
        {FormataImpressaoItem("1", "123", "ARROZ TIPO 1 5KG", "1,000", "UN", "23,90", "23,90", 21),
         C, false},
        {"", E, false}, {"ITEM 1 * ACRÉSCIMO 2,00", E, false}, {"", E, false},
        {"", E, false}, {"ITEM 1 * DESCONTO 1,50", E, false}, {"", E, false},
        {"", E, false}, {"ITEM 1 *ARROZ TIPO 1 5KG* CANCELADO", E, false}, {"", E, false},
        {"VENDA CANCELADA", C, false}, {traco, C, false}};
    EXPECT_EQ(Linhas(visor), esperado);
}

TEST_F(ImpressaoVisorTest, FinalizacaoComFormasDePagamento)
{
    // The figures agree with one another: 100 + 10 - 4.5 gives the total 105.5, the payments 50 +
    // 30 + 0.5 + 30 give 110.5 paid, and the difference is the change of 5.
    impressao.ImprimirFinalizacaoVenda(/*Total*/ 105.5, /*SubTotal*/ 100.0, /*Acrescimo*/ 10.0,
                                       /*Desconto*/ 4.5, /*Dinheiro*/ 50.0, 0, /*Debito*/ 30.0, 0,
                                       /*CreditoLoja*/ 0.5, 0, 0, 0, 0, /*Outros*/ 30.0,
                                       /*ValorPago*/ 110.5, /*Troco*/ 5.0);
    // Store credit of 0.5 appears twice, as VALE TROCA among the totals and as CRÉDITO LOJA among
    // the payments. Payment forms passed as 0 get no line.
    const QVector<TLinhaVisor> esperado{
        {traco, C, false},
        {"SUBTOTAL R$ 100,00", D, true},
        {"VALE TROCA R$ ,50", D, true},
        {"ACRÉSCIMO R$ +10,00", D, true},
        {"DESCONTO R$ -4,50", D, true},
        {"TOTAL R$ 105,50", D, true},
        {"Forma de Pagamento:", E, false},
        {"DINHEIRO R$ 50,00", E, false},
        {"CARTÃO DÉBITO R$ 30,00", E, false},
        {"CRÉDITO LOJA R$ 0,50", E, false},
        {"OUTROS R$ 30,00", E, false},
        {"", E, false},
        {"VALOR PAGO R$ 110,50", E, false},
        {"TROCO R$ 5,00", E, false},
        {traco, C, false}};
    EXPECT_EQ(Linhas(visor), esperado);
}

TEST_F(ImpressaoVisorTest, FinalizacaoZeradaEValeTrocaIgualAoSubtotal)
{
    // With everything at zero, the subtotal and the total remain, while the surcharge, discount,
    // payment and change lines disappear together with their heading.
    impressao.ImprimirFinalizacaoVenda(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Linhas(visor), (QVector<TLinhaVisor>{{traco, C, false},
                                                   {"SUBTOTAL R$ 0,00", D, true},
                                                   {"TOTAL R$ 0,00", D, true},
                                                   {traco, C, false}}));
    visor.clear();
    // The ninth argument is the store credit, here equal to the subtotal of 20. Nothing is left to
    // pay, so the payment heading must be absent although one form is not zero.
    impressao.ImprimirFinalizacaoVenda(0, 20, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0);
    for (const TLinhaVisor &l : Linhas(visor))
        EXPECT_NE(l.texto, QStringLiteral("Forma de Pagamento:"));
}

TEST_F(ImpressaoVisorTest, RemoverUltimaLinhaNasBordas)
{
    impressao.RemoverUltimaLinha(); // empty view: nothing
    EXPECT_TRUE(Linhas(visor).isEmpty());
    impressao.ImprimirItem("1", "1", "A", "1,000", "UN", "1,00", "1,00");
    impressao.ImprimirItem("2", "2", "B", "1,000", "UN", "1,00", "1,00");
    impressao.RemoverUltimaLinha();
    // Fatal on a mismatch, because first() below needs a line to read.
    ASSERT_EQ(Linhas(visor).size(), 1);
    // The space after the number matters: it accepts item 1 but would reject an item 10.
    EXPECT_TRUE(Linhas(visor).first().texto.startsWith(QStringLiteral("1 ")));
    impressao.RemoverUltimaLinha();
    EXPECT_TRUE(Linhas(visor).isEmpty());
    impressao.RemoverUltimaLinha();
    EXPECT_TRUE(Linhas(visor).isEmpty());
    // The next line after emptying starts the view again.
    impressao.ImprimirItem("3", "3", "C", "1,000", "UN", "1,00", "1,00");
    EXPECT_EQ(Linhas(visor).size(), 1);

    // With neither a view nor a printer, both calls have nowhere to write and must return quietly.
    TImpressao semVisor(false, nullptr);
    EXPECT_NO_THROW(semVisor.RemoverUltimaLinha());
    EXPECT_NO_THROW(semVisor.ImprimirItem("1", "1", "A", "1,000", "UN", "1,00", "1,00"));
}

TEST_F(ImpressaoVisorTest, RelatoriosGerenciaisNoVisorSemPapel)
{
    // Printer disabled: the view is written and no paper is asked for (there is
    // no printer component at all here).
    impressao.ImprimirSuprimento("R$ 50,00", "MARIA", "DINHEIRO", "troco extra", true);
    // The reason is expected in capitals although it was passed in lower case. The closing
    // separator is left-aligned like the lines before it, unlike the centred opening one.
    const QVector<TLinhaVisor> esperado{{traco, C, false},
                                        {"RELATÓRIO GERENCIAL", C, true},
                                        {"SUPRIMENTO", C, false},
                                        {"", C, false},
                                        {"Responsável: MARIA", E, false},
                                        {"Espécie: DINHEIRO", E, false},
                                        {"Valor: R$ 50,00", E, false},
                                        {"Data: 15/12/2026", E, false},
                                        {"Hora: 10:30:05", E, false},
                                        {"Motivo: ", E, false},
                                        {"TROCO EXTRA", E, false},
                                        {traco, E, false}};
    EXPECT_EQ(Linhas(visor), esperado);
    // The flag now says active while the component is still null, so the report has to check the
    // pointer as well as the flag.
    impressao.FImpressoraAtiva = true;
    EXPECT_NO_THROW(impressao.ImprimirAberturaCaixa("R$ 100,00", "MARIA", "", false));
    // Index 2 held SUPRIMENTO after the previous report. Finding the new title there shows that a
    // report replaces the view's content instead of adding to it.
    EXPECT_EQ(Linhas(visor)[2].texto, QStringLiteral("ABERTURA DE CAIXA"));
    impressao.FImpressoraAtiva = false;
    // Called on the paper object directly, with the printer disabled again and no component behind
    // it.
    EXPECT_NO_THROW(impressao.Papel().ImprimiFechamentoCaixa("MARIA", 1, QDate(2026, 12, 15),
                                                     QDate(2026, 12, 15), {}, {}, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 0, 0, 0, 0, 0));
}

TEST(ImpressaoFechamento, LinhaALinha)
{
    // This test does not use the fixture, so it fixes the clock itself and releases it as soon as
    // the lines are built.
    DefinirRelogio(QDateTime(QDate(2026, 12, 15), QTime(18, 0, 1)));
    // A static method returning plain strings, so neither a view nor a printer is needed. The
    // totals are separate arguments next to the two lists of payment forms; here the sales list
    // adds up to the total sold, 1234.5 + 300 = 1534.5.
    const QStringList linhas = TPapelCaixa::LinhasFechamentoCaixa(
        "MARIA", 1, QDate(2026, 12, 14), QDate(2026, 12, 15),
        {{"DINHEIRO", 1234.5}, {"CARTÃO DÉBITO", 300}}, {{"DINHEIRO", 80}},
        /*TotalVendido*/ 1534.5, /*Retirada*/ 200, /*Suprimento*/ 50, /*Estorno*/ 10,
        /*TotalCaixa*/ 1254.5, /*TotalCancelado*/ 45.9, /*TotalSAT*/ 1534.5, /*TotalParcelas*/ 80,
        /*TotaDinheiro*/ 1164.5, /*SupDinheiro*/ 50, /*SupCheque*/ 0, /*RetDinheiro*/ 150,
        /*RetCheque*/ 50, /*AberturaCaixa*/ 100);
    DefinirRelogio({});
    const QStringList esperado{
        "</linha_simples>",
        "</ce><n>RELATÓRIO GERENCIAL</n>",
        "</ce>FECHAMENTO DE CAIXA",
        "",
        "</ae>Responsável: MARIA",
        "</ae>Caixa: 1",
        "</ae>Hora: 18:00:01",
        "</ae>Data da Movimentação: 14/12/2026 à 15/12/2026",
        "",
        "</linha_simples>",
        "",
        "</ae><n>Formas de Pagamento Vendas</n>",
        "</ae>+ DINHEIRO: 1.234,50",
        "</ae>+ CARTÃO DÉBITO: 300,00",
        "</ae><n>TOTAL VENDIDO: 1.534,50</n>",
        "</linha_simples>",
        "",
        "</ae><n>Formas de Pagamento Parcelas</n>",
        "</ae>+ DINHEIRO: 80,00",
        "</ae><n>TOTAL PARCELAS PAGAS: 80,00</n>",
        "</linha_simples>",
        "",
        "</ae><n>+ ABERTURA DE CAIXA: 100,00</n>",
        "",
        "</ae><n>+ TOTAL DE SUPRIMENTOS: 50,00</n>",
        "</ae>++ SUPRIMENTOS EM DINHEIRO: 50,00",
        "</ae>++ SUPRIMENTOS EM CHEQUE: 0,00",
        "",
        "</ae><n>- TOTAL DE RETIRADAS: 200,00</n>",
        "</ae>-- RETIRADAS EM DINHEIRO: 150,00",
        "</ae>-- RETIRADAS EM CHEQUE: 50,00",
        "",
        "</ae>- ESTORNOS FINANCEIROS: 10,00</n>",
        "</linha_simples>",
        "",
        "</ae><n>TOTAL EM DINHEIRO: 1.164,50</n>",
        "</ae><n>* TOTAL VENDAS NO SAT: 1.534,50</n>",
        "</ae><n>TOTAL NO CAIXA (Entradas-Saídas): 1.254,50</n>",
        "</linha_simples>",
        "",
        "</ae>Observações ",
        "</ae>VENDAS CANCELADAS: 45,90",
        "</linha_simples>",
        "",
        "</corte_parcial>"};
    EXPECT_EQ(linhas, esperado);

    // Empty datasets: both titles and both totals lines are still there.
    const QStringList vazio = TPapelCaixa::LinhasFechamentoCaixa(
        "MARIA", 1, QDate(2026, 12, 15), QDate(2026, 12, 15), {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0);
    EXPECT_TRUE(vazio.contains("</ae><n>Formas de Pagamento Vendas</n>"));
    EXPECT_TRUE(vazio.contains("</ae><n>Formas de Pagamento Parcelas</n>"));
    EXPECT_TRUE(vazio.contains("</ae><n>TOTAL VENDIDO: 0,00</n>"));
    EXPECT_TRUE(vazio.contains("</ae><n>TOTAL PARCELAS PAGAS: 0,00</n>"));
    // The full report has two sales rows and one instalment row. Without those three rows the
    // remaining lines are the same in number.
    EXPECT_EQ(vazio.size(), esperado.size() - 3);
}
