// The line dialogs of the till (quantity, line cancellation, line surcharge and
// discount), typed into as an operator would, on a till with an open sale.
#include "DialogosPDV.h"

#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/TfrmQtde.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace dialogos;

namespace {

// Drives the line dialogs with simulated keys and clicks, then compares what they leave behind:
// the sale's lines and total, the display fields, the recorded messages, the log and the
// cancelled-items table. Each dialog is built on the stack from the session and the till window
// and opened with show(), so the test keeps control and can send keys while it is open. The
// quantity and scale hooks are static and outlive a test, so this fixture resets them, also for
// the quantity tests that derive from it.
class DialogosItemTest : public TTesteDialogosPDV
{
protected:
    // The tests store lambdas in these hooks that capture their own locals by reference. Left in
    // place, a hook would let a later test call into variables that no longer exist, so they are
    // emptied before the base class tears down the rest.
    void TearDown() override
    {
        TfrmQtde::PesquisaVendasAberta = nullptr;
        TfrmQtde::FecharProcuraProduto = nullptr;
        TfrmPDV::Balanca() = {};
        TTesteDialogosPDV::TearDown();
    }

    // Shows the cancellation dialog, types `item` and Enter.
    void CancelaPorTeclado(const QString &item)
    {
        // show() returns at once, unlike exec(), so the keys below reach an open dialog. The
        // helper expects the dialog to be closed after Enter whatever the outcome, which makes it
        // fit for refused items as well as cancelled ones.
        TfrmCancelaItem dlg(pdv->Sessao(), pdv.get());
        dlg.show();
        EXPECT_EQ(dlg.focusWidget(), dlg.edtItem);
        Digita(acoes::Foco(&dlg), item);
        Enter(acoes::Foco(&dlg));
        EXPECT_FALSE(dlg.isVisible());
    }

    static int Linhas(const QString &sql) { return ConsultaValor(sql).toInt(); }
};

} // namespace

// ---------------------------------------------------------------------------
// Line cancellation

TEST_F(DialogosItemTest, CancelaItemPedeConfirmacaoGravaERefazOVisor)
{
    // A reference, not a copy, so FTotal read further down is the value after the cancellation.
    // The default sale has three lines: 1 x 10,00, 2 x 7,50 and 1 x 4,99, together 29,99.
    const TTVenda &venda = AbreVenda();
    CancelaPorTeclado(QStringLiteral("2"));

    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    const TMensagemGravada &pergunta = mensagens->Mensagens.first();
    // The flag is what tells a question from a plain notice here; the type is tmErro for both, as
    // the refusal cases further down show.
    EXPECT_TRUE(pergunta.Pergunta);
    EXPECT_EQ(pergunta.Tipo, tmErro);
    EXPECT_EQ(pergunta.Titulo, QStringLiteral("CONFIRMAÇÃO"));
    EXPECT_EQ(pergunta.Texto, QStringLiteral("DESEJA CANCELAR ESSE ITEM ?"));

    EXPECT_EQ(Linha(2).FStatusProduto, QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(venda.FTotal, 14.99);
    // The line as it was before the cancellation, by whom.
    TConsulta c(QStringLiteral("SELECT ID_ITEM, N_VENDA, COD_PROD, DESC_PROD, QTDE, VAL_PROD, "
                               "TOTAL_PROD, STATUS, COD_FUNC FROM ITEM_CANCELADO"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Campo(0).toInt(), 2);
    EXPECT_EQ(c.Campo(1).toString(), venda.FNumeroVenda);
    EXPECT_EQ(c.Campo(2).toString(), QStringLiteral("002"));
    EXPECT_EQ(c.Campo(3).toString(), QStringLiteral("FEIJAO CARIOCA TIPO 1 KICALDO 1KG"));
    EXPECT_DOUBLE_EQ(c.Campo(4).toDouble(), 2);
    EXPECT_DOUBLE_EQ(c.Campo(5).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(c.Campo(6).toDouble(), 15);
    // The row holds the status from before the cancellation, "A", although the line in the sale
    // already reads "C".
    EXPECT_EQ(c.Campo(7).toString(), QStringLiteral("A"));
    EXPECT_EQ(c.Campo(8).toString(), QStringLiteral("002"));
    EXPECT_FALSE(c.Proximo());
    // The whole list is compared, so this also proves that one cancellation writes exactly one log
    // entry. An entry ends with " @ " and the sale number.
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("ITEM - CANCELAMENTO ITEM 2 | CÓD: 002 @ ") + venda.FNumeroVenda});
    // The display keeps the last active line, line 3, with its whole description.
    EXPECT_EQ(Visor(), (QStringList{QStringLiteral("ACUCAR REFINADO UNIAO PACOTE 1KG COM DESCRICAO LONGA"),
                                    QStringLiteral("1,000"), QStringLiteral("4,99"), QStringLiteral("4,99"),
                                    QStringLiteral("14,99")}));

    // Cancelling the last line shows the one before it.
    CancelaPorTeclado(QStringLiteral("3"));
    EXPECT_EQ(Visor(), (QStringList{QStringLiteral("ARROZ BRANCO TIPO 1 BOA SAFRA 1KG"), QStringLiteral("1,000"),
                                    QStringLiteral("10,00"), QStringLiteral("10,00"), QStringLiteral("10,00")}));
    // A cancelled line cannot be cancelled again.
    mensagens->Mensagens.clear();
    // The list was cleared just before because the two successful cancellations each left a
    // question in it. Now the only message is the refusal: a cancelled line is treated as not
    // found and no question is asked.
    CancelaPorTeclado(QStringLiteral("3"));
    EXPECT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("ITEM NÃO ENCONTRADO !"));
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM ITEM_CANCELADO")), 2);
}

TEST_F(DialogosItemTest, CancelarAUnicaLinhaEsvaziaOVisor)
{
    AbreVenda({{"777", "PAO FRANCES KG", 0.5, 12.90}});
    // Makes sure the display held something first, otherwise the empty fields expected at the end
    // would prove nothing.
    EXPECT_FALSE(pdv->edtProduto->text().isEmpty());
    CancelaPorTeclado(QStringLiteral("1"));
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 0);
    // With no active line left to fall back on, all five display fields go blank, the total
    // included, rather than showing zeros.
    EXPECT_EQ(Visor(), QStringList(5, QString()));
}

TEST_F(DialogosItemTest, CancelaItemRecusasNaoMudamAVenda)
{
    const struct
    {
        const char *caso;
        const char *item;
        // The answer given to the confirmation question. It matters only in the last case; the
        // others are refused before the question is asked, so their single message is the refusal
        // itself.
        bool respostaSim;
        const char *titulo;
        const char *texto; // the start of it
    } casos[] = {
        {"campo vazio", "", true, "ALERTA", "INFORME UM ITEM VÁLIDO !"},
        {"zero", "0", true, "ALERTA", "INFORME UM ITEM VÁLIDO !"},
        {"linha que não existe", "4", true, "ALERTA", "ITEM NÃO ENCONTRADO !"},
        {"número grande demais", "99999999999", true, "ERRO AO CANCELAR ITEM", "Motivo: \r\n'99999999999'"},
        {"resposta Não", "1", false, "CONFIRMAÇÃO", "DESEJA CANCELAR ESSE ITEM ?"},
    };
    // One sale serves all the cases, because none of them may change it. The checks at the end of
    // the loop therefore also catch damage done by an earlier case.
    AbreVenda();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        mensagens->Respostas = {c.respostaSim};
        // The eleven-digit case exceeds the largest 32-bit integer, 2147483647, so it ends in the
        // conversion error that quotes the typed text, not in the "not found" alert that item 4
        // gets.
        CancelaPorTeclado(QString::fromUtf8(c.item));
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
        EXPECT_EQ(mensagens->Mensagens.first().Titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QString::fromUtf8(c.texto)))
            << mensagens->Mensagens.first().Texto.toStdString();
        EXPECT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 3);
        EXPECT_DOUBLE_EQ(pdv->Sessao().Venda().FTotal, 29.99);
        EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM ITEM_CANCELADO")), 0);
        EXPECT_TRUE(Logs().isEmpty());
    }
}

TEST_F(DialogosItemTest, CancelaItemTextosCampoSoDigitosEscFecha)
{
    AbreVenda();
    TfrmCancelaItem dlg(pdv->Sessao(), pdv.get());
    dlg.show();
    EXPECT_TRUE(MostraTexto(dlg, QStringLiteral("INFORME O Nº DO ITEM")));
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Letters, the minus sign and the comma are dropped while typing and the digits on either side
    // join up, so "1a-,2" leaves 12. Item numbers are whole, hence no comma here, unlike in the
    // quantity field.
    Digita(dlg.edtItem, QStringLiteral("1a-,2"));
    EXPECT_EQ(dlg.edtItem->text(), QStringLiteral("12"));
    Esc(acoes::Foco(&dlg));
    EXPECT_FALSE(dlg.isVisible());
    // Esc leaves without asking anything, so neither a question nor a refusal is recorded.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 3);
}

// ---------------------------------------------------------------------------
// Line surcharge and discount

TEST_F(DialogosItemTest, AcrescimoDescontoTextosEOrdemDosTipos)
{
    TfrmAcrescimoDesconto dlg(pdv->Sessao(), pdv.get());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Formulário :- Acréscimo / Desconto"));
    EXPECT_TRUE(MostraTexto(dlg, QStringLiteral("DESCONTO / ACRÉSCIMO")));
    for (const char *rotulo : {"Item:", "Tipo:", "Valor:"})
        EXPECT_TRUE(MostraTexto(dlg, QString::fromUtf8(rotulo))) << rotulo;
    QStringList tipos;
    for (int i = 0; i < dlg.cmbDescontoAcrescimo->count(); ++i)
        tipos << dlg.cmbDescontoAcrescimo->itemText(i);
    // Both the order and the exact text count, including the blank at the end of the third entry.
    // The tests below choose an operation by its position in this list.
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("ACRÉSCIMO EM DINHEIRO"), QStringLiteral("ACRÉSCIMO EM PERCENTUAL"),
                                  QStringLiteral("DESCONTO EM DINHEIRO "), QStringLiteral("DESCONTO EM PERCENTUAL")}));
    EXPECT_EQ(dlg.cmbDescontoAcrescimo->currentIndex(), 0);
    EXPECT_EQ(dlg.btnGravar->text(), QStringLiteral("Gravar (F5)"));
    EXPECT_EQ(dlg.btnFechar->text(), QStringLiteral("Fechar (ESC)"));
}

TEST_F(DialogosItemTest, CadaTipoAplicaSuaOperacaoNaLinha)
{
    const struct
    {
        int tipo; // position in the list
        const char *valor;
        // Worked from 10,00: plus 2 is 12,00; plus 10% is 11,00; minus 2,50 is 7,50; minus 10% is
        // 9,00.
        double totalLinha; // line 1 starts at 10,00
        // The log shows the number as typed, with two decimals, and does not say whether it was
        // money or a percentage: "10" percent is logged as 10,00.
        const char *log;
    } casos[] = {
        {0, "2", 12.00, "ITEM - ACRÉSCIMO ITEM 1 | CÓD: 001 | VALOR: 2,00"},
        {1, "10", 11.00, "ITEM - ACRÉSCIMO ITEM 1 | CÓD: 001 | VALOR: 10,00"},
        {2, "2,5", 7.50, "ITEM - DESCONTO ITEM 1 | CÓD: 001 | VALOR: 2,50"},
        {3, "10", 9.00, "ITEM - DESCONTO ITEM 1 | CÓD: 001 | VALOR: 10,00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Logs() is compared as a whole list below, so entries from the previous case have to go
        // first.
        ExecutaSQL(QStringLiteral("DELETE FROM LOG"));
        const TTVenda &venda = AbreVenda();
        TfrmAcrescimoDesconto dlg(pdv->Sessao(), pdv.get());
        dlg.show();
        dlg.cmbDescontoAcrescimo->setCurrentIndex(c.tipo);
        // Enter walks the fields; in the value it records.
        Digita(acoes::Foco(&dlg), QStringLiteral("1"));
        // The focused field is looked up again before each key, so the keys follow the focus as it
        // moves from item to type to value. Only the Enter in the value field records and closes.
        Enter(acoes::Foco(&dlg));
        EXPECT_EQ(dlg.focusWidget(), dlg.cmbDescontoAcrescimo);
        Enter(acoes::Foco(&dlg));
        EXPECT_EQ(dlg.focusWidget(), dlg.edtValor);
        Digita(acoes::Foco(&dlg), QString::fromUtf8(c.valor));
        Enter(acoes::Foco(&dlg));

        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, c.totalLinha);
        EXPECT_DOUBLE_EQ(venda.FTotal, c.totalLinha + 19.99);
        EXPECT_EQ(Logs(), QStringList{QString::fromUtf8(c.log) + QStringLiteral(" @ ") + venda.FNumeroVenda});
        // The display: the last active line and the total, "##0.00".
        EXPECT_EQ(pdv->edtProduto->text(), QStringLiteral("ACUCAR REFINADO UNIAO PACOTE 1KG COM DESCRICAO LONGA"));
        EXPECT_EQ(pdv->edtTotal->text(), FormatFloat(QStringLiteral("##0.00"), venda.FTotal));
    }
}

TEST_F(DialogosItemTest, DescontoRecusadoAindaGravaLogEFecha)
{
    const TTVenda &venda = AbreVenda();
    TfrmAcrescimoDesconto dlg(pdv->Sessao(), pdv.get());
    dlg.show();
    dlg.edtItem->setText(QStringLiteral("2"));
    dlg.cmbDescontoAcrescimo->setCurrentIndex(2);
    dlg.edtValor->setText(QStringLiteral("15,01"));
    acoes::Tecla(acoes::Foco(&dlg), Qt::Key_F5);

    EXPECT_FALSE(dlg.isVisible());
    // The sale's own refusal, and the line as it was.
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("DESCONTO ("))) << mensagens->Mensagens.first().Texto.toStdString();
    EXPECT_DOUBLE_EQ(Linha(2).FValorTotalProduto, 15.00);
    EXPECT_DOUBLE_EQ(venda.FTotal, 29.99);
    // The log entry carries the value that was asked for, although neither the line nor the total
    // changed.
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("ITEM - DESCONTO ITEM 2 | CÓD: 002 | VALOR: 15,01 @ ") + venda.FNumeroVenda});
}

TEST_F(DialogosItemTest, AcrescimoDescontoFaltasEFalhas)
{
    const struct
    {
        const char *caso;
        const char *item;
        int tipo;
        const char *valor;
        // Whether the dialog closes after the message. A missing item or type keeps it open so the
        // operator can fill it in; a bad item number or an empty value closes it.
        bool fecha;
        const char *titulo;
        const char *texto; // the start of it
    } casos[] = {
        {"sem item", "", 0, "1", false, "ALERTA", "É NECESSÁRIO INFORMAR O NÚMERO DO ITEM !"},
        {"sem tipo", "1", -1, "1", false, "ALERTA", "É NECESSÁRIO INFORMAR UM TIPO !"},
        {"item zero", "0", 2, "1", true, "ALERTA", "INFORME UM ITEM VÁLIDO !"},
        {"linha que não existe", "7", 2, "1", true, "ALERTA", "ITEM NÃO ENCONTRADO !"},
        {"acréscimo sem valor", "1", 0, "", true, "ERRO AO CALCULAR ACRÉSCIMO", "Motivo:\r\n''"},
        {"desconto sem valor", "1", 3, "", true, "ERRO AO CALCULAR DESCONTO", "Motivo:\r\n''"},
    };
    AbreVenda();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        TfrmAcrescimoDesconto dlg(pdv->Sessao(), pdv.get());
        dlg.show();
        dlg.edtItem->setText(QString::fromUtf8(c.item));
        // Index -1 clears the selection of the combo box, which is how the case without a type is
        // set up.
        dlg.cmbDescontoAcrescimo->setCurrentIndex(c.tipo);
        dlg.edtValor->setText(QString::fromUtf8(c.valor));
        acoes::Clique(dlg.btnGravar);

        EXPECT_EQ(dlg.isVisible(), !c.fecha);
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens.first().Titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QString::fromUtf8(c.texto)))
            << mensagens->Mensagens.first().Texto.toStdString();
        if (!c.fecha) {
            // The focus must land on the field that is missing. The casts give both branches the
            // same pointer type, since the two fields are different widget classes.
            EXPECT_EQ(dlg.focusWidget(), c.tipo < 0 ? static_cast<QWidget *>(dlg.cmbDescontoAcrescimo)
                                                    : static_cast<QWidget *>(dlg.edtItem));
        }
        EXPECT_DOUBLE_EQ(pdv->Sessao().Venda().FTotal, 29.99);
        EXPECT_TRUE(Logs().isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Quantity

class QtdeTest : public DialogosItemTest
{
protected:
    // The line the product lookup prepares before it opens the dialog.
    void PreparaLinha(double preco = 3.98)
    {
        std::unique_ptr<TItemVenda> linha(
            NovaLinha({"050", "QUEIJO MUSSARELA FATIADO KG SADIA", 0, preco}));
        linha->FUnidade = QStringLiteral("KG");
        pdv->Sessao().PrepararLinha(std::move(linha));
    }
};

TEST_F(QtdeTest, EnterAdicionaALinhaComAQuantidade)
{
    const TTVenda &venda = AbreVenda();
    PreparaLinha();
    pdv->edtConsulta->setText(QStringLiteral("QUEIJO"));
    // Set to a non-zero weight so that the reset to 0 checked at the end is a real change.
    modulo->FUltimoPeso = 2.5;
    int fechamentos = 0;
    // Stands in for closing the product lookup and counts how often the dialog asks for it.
    TfrmQtde::FecharProcuraProduto = [&] { ++fechamentos; };

    TfrmQtde dlg(pdv->Sessao(), pdv.get());
    dlg.show();
    EXPECT_EQ(TfrmQtde::Instancia(), &dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("DIGITE A QUANTIDADE OU PRESSIONE [F8] PARA CAPTURAR PESO DA BALANÇA"));
    EXPECT_TRUE(MostraTexto(dlg, QStringLiteral("INFORME A QUANTIDADE")));
    EXPECT_EQ(dlg.edtQtde->placeholderText(), QStringLiteral("Peso Balança (F8)"));
    EXPECT_EQ(dlg.edtQtde->toolTip(), QStringLiteral("PRESSIONE ENTER PARA ADICIONAR A QUANTIDADE DO PRODUTO"));
    EXPECT_EQ(dlg.focusWidget(), dlg.edtQtde);

    // Digits, one comma; nothing else gets in.
    Digita(acoes::Foco(&dlg), QStringLiteral("a2.,5,x"));
    EXPECT_EQ(dlg.edtQtde->text(), QStringLiteral("2,5"));
    Enter(acoes::Foco(&dlg));

    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(TfrmQtde::Instancia(), nullptr);
    ASSERT_EQ(venda.QtdeItemLista(), 4);
    EXPECT_EQ(pdv->Sessao().LinhaPreparada(), nullptr); // the sale owns it
    const TItemVenda &nova = Linha(4);
    EXPECT_DOUBLE_EQ(nova.FQtde, 2.5);
    // 2,5 x 3,98 = 9,95, and the sale goes from 29,99 to 39,94.
    EXPECT_DOUBLE_EQ(nova.FValorTotalProduto, 9.95);
    EXPECT_EQ(nova.FIdItem, 4);
    EXPECT_DOUBLE_EQ(venda.FTotal, 39.94);
    // An added line shows only the first 25 characters of its description, the last of them a
    // blank here, while the display rebuilt after a cancellation shows it whole.
    EXPECT_EQ(Visor(), (QStringList{QStringLiteral("QUEIJO MUSSARELA FATIADO "), QStringLiteral("2,500"),
                                    QStringLiteral("3,98"), QStringLiteral("9,95"), QStringLiteral("39,94")}));
    EXPECT_TRUE(pdv->edtConsulta->text().isEmpty());
    EXPECT_EQ(fechamentos, 1);
    EXPECT_EQ(modulo->FUltimoPeso, 0);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(QtdeTest, TotalArredondadoPelaABNT)
{
    const TTVenda &venda = AbreVenda({});
    PreparaLinha(4.19); // 2,5 x 4,19 = 10,475: the 7 before the 5 is odd, up
    TfrmQtde dlg(pdv->Sessao(), pdv.get());
    // Called directly, without showing the dialog or typing, since only the arithmetic matters
    // here. The two prices are a pair: always rounding the half up would give 10,53 for the
    // second, and cutting it off would give 10,47 for the first.
    dlg.CarregaValores(2.5);
    ASSERT_EQ(venda.QtdeItemLista(), 1);
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 10.48);
    PreparaLinha(4.21); // 10,525: the 2 before the 5 is even, stays
    dlg.CarregaValores(2.5);
    EXPECT_DOUBLE_EQ(Linha(2).FValorTotalProduto, 10.52);
}

TEST_F(QtdeTest, ComAPesquisaDeVendasAbertaSoODialogoFecha)
{
    AbreVenda();
    PreparaLinha();
    modulo->FUltimoPeso = 1.25;
    int fechamentos = 0;
    TfrmQtde::FecharProcuraProduto = [&] { ++fechamentos; };
    // With the sales search reported as open, the line is still added, but the product lookup is
    // not asked to close and the last weight is kept at 1,25.
    TfrmQtde::PesquisaVendasAberta = [] { return true; };
    TfrmQtde dlg(pdv->Sessao(), pdv.get());
    dlg.show();
    Digita(dlg.edtQtde, QStringLiteral("1"));
    Enter(dlg.edtQtde);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 4);
    EXPECT_EQ(fechamentos, 0);
    EXPECT_EQ(modulo->FUltimoPeso, 1.25);
}

TEST_F(QtdeTest, ZeroEscEVazioNaoAdicionam)
{
    AbreVenda();
    int fechamentos = 0;
    TfrmQtde::FecharProcuraProduto = [&] { ++fechamentos; };
    const struct
    {
        const char *caso;
        const char *texto;
        int tecla;
        // A zero closes the dialog without adding, as Esc does. An empty field or a lone comma
        // leaves it open for another try.
        bool fecha;
    } casos[] = {
        {"zero", "0", Qt::Key_Return, true},
        {"zero com vírgula", "0,000", Qt::Key_Return, true},
        {"Esc", "3", Qt::Key_Escape, true},
        {"Enter sem quantidade", "", Qt::Key_Return, false},
        {"só a vírgula", ",", Qt::Key_Return, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        // Prepared anew for each case, and still waiting in the session afterwards: leaving the
        // dialog without a quantity does not discard the line.
        PreparaLinha();
        TfrmQtde dlg(pdv->Sessao(), pdv.get());
        dlg.show();
        Digita(dlg.edtQtde, QString::fromUtf8(c.texto));
        acoes::Tecla(dlg.edtQtde, c.tecla);
        EXPECT_EQ(dlg.isVisible(), !c.fecha);
        // The static instance follows the visible state: it is empty once the dialog has closed
        // and points to it while it stays open.
        EXPECT_EQ(TfrmQtde::Instancia(), c.fecha ? nullptr : &dlg);
        EXPECT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 3);
        EXPECT_NE(pdv->Sessao().LinhaPreparada(), nullptr); // still waiting
        EXPECT_DOUBLE_EQ(pdv->Sessao().Venda().FTotal, 29.99);
        // Only a comma alone is not a number.
        EXPECT_EQ(mensagens->Mensagens.size(), qstrcmp(c.texto, ",") == 0 ? 1 : 0);
    }
    // Esc closes the dialog too, but does not ask the product lookup to close, so it is not
    // counted.
    EXPECT_EQ(fechamentos, 2); // the two zeros
}

TEST_F(QtdeTest, F8LeABalancaQuandoAtivaEmModoDeCaptura)
{
    AbreVenda();
    PreparaLinha();
    QList<int> leituras;
    double peso = 1.25;
    bool falha = false;
    TfrmPDV::Balanca().AjustaBalanca = [] { return true; };
    TfrmPDV::Balanca().LePeso = [&](int timeout) {
        // Recorded before the possible exception, so a failed reading counts as an attempt as
        // well.
        leituras << timeout;
        if (falha)
            throw EErro(QStringLiteral("TEMPO ESGOTADO"));
        // The weight does not come back as a return value; it is delivered through this static
        // call, and the open dialog shows it in its quantity field.
        TfrmPDV::PesoRecebido(peso);
    };
    TfrmQtde dlg(pdv->Sessao(), pdv.get());
    dlg.show();
    auto F8 = [&] { acoes::Tecla(acoes::Foco(&dlg), Qt::Key_F8); };

    F8(); // the scale is off by default
    EXPECT_TRUE(leituras.isEmpty());
    modulo->Grava(Chaves::Balanca::ATIVA_BALANCA, true);
    // The scale is now active, but in mode 2, so the missing reading below is down to the mode
    // alone.
    modulo->Grava(Chaves::Balanca::MODO_CAPTURA, 2);
    F8(); // continuous reading: not on request
    EXPECT_TRUE(leituras.isEmpty());
    modulo->Grava(Chaves::Balanca::MODO_CAPTURA, 1);
    F8();
    // 2000 is the timeout used while none has been configured. The weight 1.25 appears with a
    // decimal comma and three decimals.
    EXPECT_EQ(leituras, QList<int>{2000});
    EXPECT_EQ(dlg.edtQtde->text(), QStringLiteral("1,250"));

    // Read again at each F8, so the new timeout applies to the dialog that is already open.
    modulo->GravaInteger(QStringLiteral("BALANCA"), QStringLiteral("TIMEOUT"), 500);
    falha = true;
    F8();
    EXPECT_EQ(leituras, (QList<int>{2000, 500}));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ERRO COMUNICAÇÃO COM A BALANÇA"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("Motivo: TEMPO ESGOTADO"));

    // A scale that cannot be set up is not read.
    TfrmPDV::Balanca().AjustaBalanca = [] { return false; };
    F8();
    // Still two attempts, the good one and the one that timed out: when the setup reports false,
    // the reading is never started.
    EXPECT_EQ(leituras.size(), 2);

    // The weight read is the quantity Enter adds.
    Enter(acoes::Foco(&dlg));
    // The failed reading and the refused setup left the field at 1,250, so Enter adds that earlier
    // weight.
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 4);
    EXPECT_DOUBLE_EQ(Linha(4).FQtde, 1.25);
}

TEST_F(QtdeTest, AoAbrirFechaAJanelaDoFiscal)
{
    TfrmSenhaFiscal senha;
    senha.show();
    ASSERT_EQ(TfrmSenhaFiscal::Instancia(), &senha);
    // Building the dialog is enough to close the other window; it is never shown here. That window
    // ends as rejected, as if the operator had given up, and its static instance is cleared.
    TfrmQtde dlg(pdv->Sessao(), pdv.get());
    EXPECT_FALSE(senha.isVisible());
    EXPECT_EQ(senha.result(), QDialog::Rejected);
    EXPECT_EQ(TfrmSenhaFiscal::Instancia(), nullptr);
}
