// The receipt and the quote on the receipt printer's tag road, line by line.
#include "devices/base/Formatacao.h"
#include "core/printing/FormatacaoLinhas.h"
#include "core/data/Tdm.h"
#include "VendaExemplo.h"
#include "core/printing/ImpressaoVenda.h"
#include "core/sale/UVenda.h"

#include <gtest/gtest.h>

// Readable QString values in failure messages.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

using namespace exemplo;

// Builds an expected total line with the same formatter the receipt relies on, so these tests pin
// the label, the value and the tags, while the column layout itself is pinned by the formatter's
// own tests. The arguments are decoded as UTF-8 because labels such as "Acréscimo" carry accents.
QString Total(const char *rotulo, const char *valor)
{
    return QStringLiteral("<c>") +
           FormataImpressaoTotalizadores(QString::fromUtf8(rotulo), QString::fromUtf8(valor),
                                              taDireita) +
           QStringLiteral("</c>");
}

// The rules are 48 characters wide, whereas the total lines between <c> tags are laid out for 64.
const QString kTracos = QString(48, QLatin1Char('-'));

// Compares the whole receipt in three consecutive slices: 19 heading lines, 3 item lines and 22
// closing lines, 44 in all. A line added or lost in one slice shifts the ones after it, so a
// change in the layout usually shows up in more than one comparison.
TEST(ImpressaoVenda, CupomLinhaALinha)
{
    TVendaExemplo v;
    TClienteImpressao cliente;
    cliente.Existe = true;
    cliente.NOME_RAZAO = QStringLiteral("ANA PAULA SOUZA");
    cliente.CNPJ_CPF = QStringLiteral("52998224725");
    cliente.RUA = QStringLiteral("RUA VERGUEIRO");
    cliente.BAIRRO = QStringLiteral("PARAÍSO");
    cliente.CIDADE = QStringLiteral("SÃO PAULO");
    const QStringList l = LinhasImpressaoVenda(v.venda, ivVenda, false, Empresa(), cliente,
                                               QStringLiteral("OBRIGADO PELA PREFERÊNCIA"),
                                               QStringLiteral("www.example.com.br"));
    // Stops the test early when the list is far too short, since itens[0] to itens[2] below are
    // read by index without another check.
    ASSERT_GE(l.size(), 40);
    const QStringList cabecalho = {
        kTracos,
        QStringLiteral("</ce><c>ORÇAMENTO</c>"),
        kTracos,
        QStringLiteral("</ce><c>*** MERCADINHO BOA VISTA LTDA ***</c>"),
        QStringLiteral("</ce><c>CNPJ: 48371529000148 Inscrição Estadual: 148273062508</c>"),
        QStringLiteral("</ce><c>RUA DOMINGOS DE MORAIS, Número: 1287 Bairro: VILA MARIANA</c>"),
        QStringLiteral("</ce><c>Cidade: SÃO PAULO</c>"),
        QStringLiteral("</ce><c>Telefone: (11) 5083-4127 - E-mail: contato@boavista.example.com</c>"),
        kTracos,
        QStringLiteral("</ce><c>*** Informações do Cliente ***</c>"),
        QStringLiteral("</ae><c>Nome: ANA PAULA SOUZA</c>"),
        QStringLiteral("</ae><c>CNPJ/CPF: 52998224725</c>"),
        QStringLiteral("</ae><c>Endereço: RUA VERGUEIRO - PARAÍSO</c>"),
        QStringLiteral("</ae><c>Cidade: SÃO PAULO - SP</c>"),
        kTracos,
        QStringLiteral("</ce><c>Orç. Nº:1002326 | Data: 15/12/2026 | Hora: 09:05:07</c>"),
        kTracos,
        kTracos,
        QStringLiteral("<c>ITEM    CODIGO          DESCRICAO        QTDE  UND  VALOR  TOTAL</c>"),
    };
    EXPECT_EQ(l.mid(0, cabecalho.size()), cabecalho);

    // Active lines only; the description cut to 20; the discount note.
    const QStringList itens = l.mid(cabecalho.size(), 3);
    EXPECT_TRUE(itens[0].startsWith(QStringLiteral("<c>1 ")));
    EXPECT_TRUE(itens[0].contains(QStringLiteral("ARROZ BRANCO TIPO 1 ")));
    EXPECT_FALSE(itens[0].contains(QStringLiteral("BOA SAFRA")));
    EXPECT_TRUE(itens[0].contains(QStringLiteral("19,47")));
    EXPECT_TRUE(itens[1].startsWith(QStringLiteral("<c>3 ")));
    // The discount note is a line of its own under its item. It explains the item's amount: 4 x
    // 3,39 = 13,56, less 1,00, gives 12,56.
    EXPECT_EQ(itens[2], QStringLiteral("<c>ITEM 3 * Desconto 1,00</c>"));

    // The sub-total is 19,47 + 12,56 = 32,03. The discount of item 3 is already inside it, which
    // is why the sale's own discount line shows zero. The change comes from the two payments:
    // 30,00 + 5,00 - 32,03 = 2,97.
    const QStringList fim = {
        QString(),
        Total("SubTotal", "32,03"),
        Total("Acréscimo", "+0,00"),
        Total("Desconto", "-0,00"),
        Total("Total", "32,03"),
        QString(),
        Total("Valor Pago", "-5,00"),
        Total("Troco", "-2,97"),
        QString(),
        QStringLiteral("Forma de Pagamento:"),
        QStringLiteral("DINHEIRO R$ 30,00"),
        QStringLiteral("CARTÃO DÉBITO R$ 5,00"),
        QString(),
        kTracos,
        QStringLiteral("</ce><c>NÃO É VÁLIDO COMO DOCUMENTO FISCAL</c>"),
        QStringLiteral("</ce><c>OBRIGADO PELA PREFERÊNCIA</c>"),
        QString(),
        kTracos,
        QStringLiteral("</ce><c>QMR-SISTEMAS</c>"),
        QStringLiteral("</ce><c>visite: www.example.com.br</c>"),
        QString(),
        QStringLiteral("</corte_parcial>"),
    };
    // Without a length, mid() runs to the end of the list, so extra lines after the paper cut
    // would fail here too.
    EXPECT_EQ(l.mid(cabecalho.size() + 3), fim);
}

// The quote uses the same function as the receipt with another type. It starts with a single rule
// and the company name, without the title block the receipt has, and it leaves out the customer's
// document even though the record holds one.
TEST(ImpressaoVenda, OrcamentoSemCabecalhoDeOrcamentoNemDocumentoDoCliente)
{
    TVendaExemplo v;
    TClienteImpressao cliente;
    cliente.Existe = true;
    cliente.NOME_RAZAO = QStringLiteral("ANA PAULA SOUZA");
    cliente.CNPJ_CPF = QStringLiteral("52998224725");
    cliente.FONE = QStringLiteral("(11) 99999-0000");
    const QStringList l =
        LinhasImpressaoVenda(v.venda, ivOrcamento, false, Empresa(), cliente, QString(), QString());
    EXPECT_EQ(l[0], kTracos);
    EXPECT_EQ(l[1], QStringLiteral("</ce><c>*** MERCADINHO BOA VISTA LTDA ***</c>"));
    // The lines are joined first because QStringList::contains only matches whole lines; on the
    // joined text it finds the label anywhere.
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("CNPJ/CPF")));
    EXPECT_TRUE(l.contains(QStringLiteral("</ae><c>Telefone: (11) 99999-0000</c>")));
    EXPECT_TRUE(l.contains(QStringLiteral("</ce><c>Orçamento Nº:1002326 | Data do Orçamento: 15/12/2026</c>")));
    // An empty footer is printed empty between its tags.
    EXPECT_TRUE(l.contains(QStringLiteral("</ce><c></c>")));
}

// The edge cases of what is printed, one sale each.
TEST(ImpressaoVenda, LinhasTotaisEPagamentosConformeAVenda)
{
    // Counts item lines by their shape: "<c>" followed directly by a digit. The column heading,
    // the discount note and the totals have a letter there, and centred lines start with another
    // tag. The size test keeps at(3) within the string, as empty lines are part of the list.
    auto itensImpressos = [](const QStringList &l) {
        int n = 0;
        for (const QString &linha : l)
            if (linha.startsWith(QStringLiteral("<c>")) && linha.size() > 4
                && linha.at(3).isDigit())
                ++n;
        return n;
    };
    {
        SCOPED_TRACE("reprint: every line of the stored sale");
        TVendaExemplo v;
        const QStringList l = LinhasImpressaoVenda(v.venda, ivVenda, true, Empresa(), {}, {}, {});
        EXPECT_EQ(itensImpressos(l), 3);
        EXPECT_FALSE(l.contains(QStringLiteral("</ce><c>*** Informações do Cliente ***</c>")));
    }
    {
        SCOPED_TRACE("every line cancelled: heading and totals, no item");
        TVendaExemplo v;
        v.venda.CancelarItem(1, v.venda.ProcurarItem(1));
        v.venda.CancelarItem(3, v.venda.ProcurarItem(3));
        const QStringList l = LinhasImpressaoVenda(v.venda, ivVenda, false, Empresa(), {}, {}, {});
        EXPECT_EQ(itensImpressos(l), 0);
        EXPECT_TRUE(l.contains(Total("Total", "0,00")));
    }
    {
        SCOPED_TRACE("paid exactly: neither paid amount nor change");
        TVendaExemplo v;
        // Only the change is cleared; the payments of 30,00 and 5,00 stay. Both lines vanish all
        // the same, so it is the change that decides whether the paid amount is printed.
        v.venda.FTroco = 0;
        const QStringList l = LinhasImpressaoVenda(v.venda, ivVenda, false, Empresa(), {}, {}, {});
        EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Valor Pago")));
        EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QStringLiteral("Troco")));
    }
    {
        SCOPED_TRACE("all in store credit equal to the sub-total: no payment heading");
        TVendaExemplo v;
        v.venda.FDinheiro = v.venda.FCartaoDebito = 0;
        // Store credit now covers the full 32,03. The heading is dropped, but the store-credit
        // line itself is still printed.
        v.venda.FCreditoLoja = v.venda.FSubTotal;
        const QStringList l = LinhasImpressaoVenda(v.venda, ivVenda, false, Empresa(), {}, {}, {});
        EXPECT_FALSE(l.contains(QStringLiteral("Forma de Pagamento:")));
        EXPECT_TRUE(l.contains(QStringLiteral("CRÉDITO LOJA R$ 32,03")));
    }
}

} // namespace
