// The payment screen driven by keys on a till with an open sale (demo shop in an
// embedded database, real widgets offscreen): payments and change, removal,
// discount, store credit and its instalments, finishing, quote and going back.
#include "DialogosPDV.h"

#include "LeitorEscPos.h"
#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Formatacao.h"
#include "core/sale/ConjuntosPagamento.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

using namespace dialogos;

namespace {

// One line with a round total, so that the expected change and instalment limits can be worked out
// by eye: 100,00 paid on 80,00 leaves 20,00. Tests that call AbreVenda without lines get a sale of
// three active items totalling 29,99 instead.
const TLinhaTeste kLinha80 = {"010", "CESTA BASICA", 1, 80.00};

// Runs the real payment window on the till's own session and judges it from two sides: what the
// widgets show and what the session's sale, payment and instalment lists hold. A test opens the
// sale first, writes any setting it needs, and then calls Abre, since the window takes its figures
// from the sale when it opens. Messages do not block: mensagens records them and answers questions
// from Respostas, so replies have to be queued before the key that raises the question.
class FormaPagamentoTest : public TTesteDialogosPDV
{
protected:
    // The window was built on the till's session and pointer, so it goes before the base takes its
    // fixture down. The hooks are reached through a static call and outlive a test; the one set in
    // the F1 test captures a local variable by reference, so leaving it in place would hand later
    // tests a dangling reference.
    void TearDown() override
    {
        frm.reset();
        TfrmPDV::Ganchos() = {};
        TTesteDialogosPDV::TearDown();
    }

    // Each call replaces the previous window, so a reference returned earlier dangles after the
    // next call or after frm.reset(). The new window is constructed before the old one is
    // destroyed, because the assignment happens after make_unique.
    TfrmForma_Pagamento &Abre()
    {
        frm = std::make_unique<TfrmForma_Pagamento>(pdv->Sessao(), pdv.get());
        frm->show();
        frm->activateWindow();
        // Focus events only reach the controls of the active window.
        EXPECT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == frm.get(); }));
        QApplication::processEvents();
        // Emptied after the pending events have run, so a message raised while opening is not
        // counted by the checks that follow.
        mensagens->Mensagens.clear();
        return *frm;
    }

    // The sale's customer, as the customer lookup leaves it.
    void Cliente(const QString &codigo, const QString &nome)
    {
        // Writes code and name straight into the session, without a document and without telling
        // the window. A test may call it before Abre or in the middle of a screen; the
        // store-credit checks pick up the new customer code either way.
        pdv->Sessao().Venda().FCodigoCliente = codigo;
        pdv->Sessao().Venda().FNomeCliente = nome;
    }

    // Into the method code box (as a click puts it), the code, Enter, the
    // amount, Enter.
    void Paga(const QString &codigo, const QString &valor)
    {
        // Nothing is cleared here, although the boxes are already filled at opening ("01" and the
        // open balance): the typed text has to end up replacing them. The ASSERTs return from this
        // helper but do not stop the calling test, so a focus failure here may be followed by
        // further failures in the caller.
        frm->edtFormaPagamento->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(frm->focusWidget(), frm->edtFormaPagamento);
        Digita(frm->edtFormaPagamento, codigo);
        Enter(frm->edtFormaPagamento);
        QApplication::processEvents();
        ASSERT_EQ(frm->focusWidget(), frm->edtValor);
        Digita(frm->edtValor, valor);
        Enter(frm->edtValor);
        QApplication::processEvents();
    }

    // The key goes to the widget that acoes::Foco gives for the window, so its effect depends on
    // where the previous step left the focus: Delete after F4, for instance, is pressed in the
    // payment grid.
    void Tecla(int tecla) { acoes::Tecla(acoes::Foco(frm.get()), tecla); }

    // Live references into the session, looked up through pdv on each call. They therefore show
    // changes made by the screen at once and stay right in the quote test, which replaces the
    // till.
    const TcdsPagamentoVenda &Pagamentos() const { return pdv->Sessao().Pagamentos(); }
    const TcdsParcela &Parcelas() const { return pdv->Sessao().Parcelas(); }

    // "03=80,00 01=..." for the payment lines, in order.
    QString Linhas() const
    {
        // An empty list gives an empty string. The amount is the one stored on the line, which can
        // be lower than the amount typed: 100,00 typed on a sale of 80,00 reads "03=80,00".
        QStringList l;
        for (const TPagamentoVenda &p : Pagamentos().Linhas())
            l << p.FORMA_PAGAMENTO + QLatin1Char('=') + FormatFloat(QStringLiteral("0.00"), p.VALOR_PAGO);
        return l.join(QLatin1Char(' '));
    }

    QStringList Textos() const
    {
        // Alerts and questions come out together in the order they were raised, so comparing the
        // whole list also proves that no extra message appeared.
        QStringList t;
        for (const TMensagemGravada &m : mensagens->Mensagens)
            t << m.Texto;
        return t;
    }

    // The lines read back from a printer file.
    static QStringList Impresso(const QString &arquivo)
    {
        // A file that cannot be opened gives an empty list, so a missing printout shows up as a
        // failed content check. Trimming makes the comparison independent of the padding used for
        // alignment.
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        TLeitorEscPos leitor;
        leitor.Ler(f.readAll());
        QStringList linhas;
        for (const TLinhaLida &l : leitor.linhas)
            linhas << l.texto.trimmed();
        return linhas;
    }

    // Null until Abre. It keeps owning the window after the screen is closed, which is why tests
    // can still read the widgets of a hidden window.
    std::unique_ptr<TfrmForma_Pagamento> frm;
};

} // namespace

// ---------------------------------------------------------------------------
// Opening

TEST_F(FormaPagamentoTest, AbreComOsDadosDaVendaSemNadaDeVendaAnterior)
{
    const TTVenda &venda = AbreVenda();
    // Rows an earlier sale left behind.
    pdv->Sessao().Pagamentos().Acrescentar({QStringLiteral("123"), 5, QStringLiteral("01"), 1});
    // Both lists are filled after AbreVenda, so if they are empty further down, it is the opening
    // of the payment window that emptied and closed them.
    pdv->Sessao().Parcelas().Acrescentar({});
    // Settings are written before the window is created. The second half of the test turns both on
    // and opens a new window instead of expecting the open one to follow.
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, false);
    modulo->Grava(Chaves::Geral::PERMITE_ORCAMENTO_PDV, false);
    pdv->Sessao().Venda().FCpfCnpjCliente = QStringLiteral("28461935764");

    TfrmForma_Pagamento &f = Abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Finalizando Venda"));
    EXPECT_TRUE(MostraTexto(f, QStringLiteral("FINALIZAÇÃO DE VENDA")));
    EXPECT_TRUE(MostraTexto(f, QStringLiteral("(F1 Pesquisar Cliente)")));
    EXPECT_EQ(f.lblExcluir->text(),
              QStringLiteral("* EXCLUIR - Pressione [F4], selecione a linha e depois pressione [DEL]"));
    EXPECT_EQ(f.btnVoltar->text(), QStringLiteral("VOLTAR (ESC)"));
    EXPECT_EQ(f.btnFinalizar->text(), QStringLiteral("FINALIZAR VENDA (F5)"));
    EXPECT_EQ(f.btnOrcamento->text(), QStringLiteral("FINALIZAR ORÇAMENTO (F10)"));
    EXPECT_EQ(f.pgcPagamento->tabText(0), QStringLiteral("TOTALIZADORES (F2)"));
    EXPECT_EQ(f.pgcPagamento->tabText(1), QStringLiteral("PARCELAMENTO (F3)"));
    QStringList lista;
    // Compared in order as well as content, because other tests pick methods by their row in this
    // list.
    for (int i = 0; i < f.lstFormaPagamento->count(); ++i)
        lista << f.lstFormaPagamento->item(i)->text();
    EXPECT_EQ(lista, TextosFormasPagamento());

    // Compared as one list so that a failure shows the state of the whole screen. With nothing
    // paid yet, the amount box offers the full total of 29,99, and the document comes from the
    // sale although the name is still CONSUMIDOR.
    EXPECT_EQ((QStringList{f.lblSubTotal->text(), f.lblTotal->text(), f.lblTroco->text(), f.edtValor->text(),
                           f.edtNumeroVenda->text(), f.lblNomeCliente->text(), f.edtCpfCnpj->text(),
                           f.edtFormaPagamento->text(), f.cmbDesconto->currentText(), f.edtDesconto->text()}),
              (QStringList{"29,99", "29,99", "0,00", "29,99", venda.FNumeroVenda, "CONSUMIDOR", "28461935764",
                           "01", "Desc. em Dinheiro", "0,00"}));
    EXPECT_TRUE(Pagamentos().Vazio());
    EXPECT_FALSE(Pagamentos().Aberto());
    EXPECT_TRUE(Parcelas().Vazio());
    EXPECT_FALSE(Parcelas().Aberto());
    // Both switched off by default.
    EXPECT_FALSE(f.pgcPagamento->isTabVisible(1));
    EXPECT_FALSE(f.btnOrcamento->isVisible());
    // Hiding the button is not enough: its shortcut must be dead too, or F10 would end the sale as
    // a quote in a shop that does not allow quotes.
    Tecla(Qt::Key_F10);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spAberto);

    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    modulo->Grava(Chaves::Geral::PERMITE_ORCAMENTO_PDV, true);
    TfrmForma_Pagamento &g = Abre();
    EXPECT_TRUE(g.pgcPagamento->isTabVisible(1));
    EXPECT_TRUE(g.btnOrcamento->isVisible());
}

TEST_F(FormaPagamentoTest, CamposDeValorSoDigitosEUmaVirgula)
{
    AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    // Typing 1a.2,3,4- keeps 1, drops the letter and the dot, keeps 2, the first comma and 3,
    // drops the second comma, keeps 4 and drops the minus, which leaves 12,34.
    for (QLineEdit *campo : {f.edtValor, f.edtDesconto}) {
        campo->clear();
        campo->setFocus();
        Digita(campo, QStringLiteral("1a.2,3,4-"));
        EXPECT_EQ(campo->text(), QStringLiteral("12,34")) << campo->objectName().toStdString();
        // Sent with its own text because "\b" is neither a digit nor a comma: a filter that looks
        // at the key's text must still let it through, or the user could not correct an amount.
        acoes::Tecla(campo, Qt::Key_Backspace, QStringLiteral("\b"));
        EXPECT_EQ(campo->text(), QStringLiteral("12,3"));
    }
}

TEST_F(FormaPagamentoTest, FocoPintaOCampoEAbreALista)
{
    AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    // Checked in both directions: the focused field must show this fill, and it must be gone once
    // Enter has moved the focus on.
    const QColor caqui(0xF0, 0xE6, 0x8C);
    f.edtCpfCnpj->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(acoes::MostraCor(f.edtCpfCnpj, caqui));
    EXPECT_FALSE(acoes::MostraCor(f.edtValor, caqui));

    // Enter walks document -> kind (its list dropped) -> value -> code -> amount.
    Enter(f.edtCpfCnpj);
    EXPECT_EQ(f.focusWidget(), f.cmbDesconto);
    // Pending events run before the check, so a list that drops through a queued event is already
    // visible when it is examined.
    QApplication::processEvents();
    EXPECT_TRUE(f.cmbDesconto->view()->isVisible());
    EXPECT_FALSE(acoes::MostraCor(f.edtCpfCnpj, caqui));
    // Enter in the dropped list takes the entry and moves on.
    f.cmbDesconto->view()->setCurrentIndex(f.cmbDesconto->model()->index(2, 0));
    // The key is sent to the list's view and not to the combo box, since the open list is what
    // receives keys. Row 2 is the surcharge in money, the same index that
    // DescontoOuAcrescimoAoSairDoValor uses as tipo 2.
    Enter(f.cmbDesconto->view());
    EXPECT_EQ(f.cmbDesconto->currentText(), QStringLiteral("Acresc. em Dinheiro"));
    EXPECT_FALSE(f.cmbDesconto->view()->isVisible());
    EXPECT_EQ(f.focusWidget(), f.edtDesconto);
    Enter(f.edtDesconto);
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);
    Enter(f.edtFormaPagamento);
    EXPECT_EQ(f.focusWidget(), f.edtValor);

    // A click in the list writes the code; Enter in it goes to the amount.
    QListWidget *lista = f.lstFormaPagamento;
    lista->setFocus(Qt::MouseFocusReason);
    // The row is not the code: row 7 holds method 12 and row 9 holds method 99. The rectangle is
    // in viewport coordinates, which is why the mouse events below go to the viewport and not to
    // the list itself.
    const QRect item = lista->visualItemRect(lista->item(7));
    {
        const QPointF ponto = item.center();
        QMouseEvent press(QEvent::MouseButtonPress, ponto, lista->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // On release the button is named as the cause but no longer as held down, which is the
        // state Qt reports for a real click.
        QMouseEvent solta(QEvent::MouseButtonRelease, ponto, lista->viewport()->mapToGlobal(ponto), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(lista->viewport(), &press);
        QApplication::sendEvent(lista->viewport(), &solta);
    }
    EXPECT_EQ(f.edtFormaPagamento->text(), QStringLiteral("12"));
    // Selecting the row from code stands in for the arrow keys; it is the Enter that follows which
    // must leave the code 99 in the box and move on to the amount.
    lista->setCurrentRow(9);
    Enter(lista);
    EXPECT_EQ(f.edtFormaPagamento->text(), QStringLiteral("99"));
    EXPECT_EQ(f.focusWidget(), f.edtValor);
}

// ---------------------------------------------------------------------------
// Payments

TEST_F(FormaPagamentoTest, TrocoEmQualquerFormaEFinalizacaoComPergunta)
{
    // The stored line is capped at what is owed and the rest becomes change: 100,00 on 80,00 gives
    // a line of 80,00 and 20,00 back. The second case also shows that code "1" is completed to
    // "01" and that 1314,56 - 80,00 is displayed with its thousands separator, 1.234,56.
    const struct
    {
        const char *forma;
        const char *valor;
        const char *linha;
        const char *troco;
        double trocoVenda;
        const char *credenciadora;
    } casos[] = {
        {"03", "100,00", "03=80,00", "20,00", 20, "999"},
        {"1", "1314,56", "01=80,00", "1.234,56", 1234.56, "999"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.forma);
        TTVenda &venda = AbreVenda({kLinha80});
        TfrmForma_Pagamento &f = Abre();
        Paga(QString::fromUtf8(c.forma), QString::fromUtf8(c.valor));

        EXPECT_EQ(Linhas(), QString::fromUtf8(c.linha));
        EXPECT_EQ(f.lblTroco->text(), QString::fromUtf8(c.troco));
        // The label shows the amount handed over, not the capped value of the line, so it is
        // compared with the typed text after parsing.
        EXPECT_EQ(f.lblValorPago->text(), FormatFloat(QStringLiteral("##,##0.00"), LeDecimal(c.valor)));
        // Nothing left to pay and no store credit: the finishing button asks.
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        // No reply was queued, and the question then counts as answered with "Sim": the window
        // closes and the sale is marked as finished.
        EXPECT_TRUE(mensagens->Mensagens.first().Pergunta);
        EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("DESEJA FINALIZAR A VENDA ?"));
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(venda.FStatusVenda, svFinalizada);
        EXPECT_DOUBLE_EQ(venda.FTroco, c.trocoVenda);
        EXPECT_DOUBLE_EQ(venda.FValPago, LeDecimal(c.valor));
        EXPECT_EQ(venda.FCodigoFuncionario, QStringLiteral("002"));
        EXPECT_EQ(venda.FCredenciadoraCredito, QString::fromUtf8(c.credenciadora));
        // The lines stay for the storage.
        EXPECT_EQ(Pagamentos().Quantidade(), 1);
        // The screen marks the sale as finished but leaves it in the session, so each round drops
        // the window and ends the sale itself before AbreVenda runs again.
        frm.reset();
        pdv->Sessao().Venda().FinalizarVenda();
    }
}

TEST_F(FormaPagamentoTest, NaoNaPerguntaDeixaAJanelaAberta)
{
    const TTVenda &venda = AbreVenda({kLinha80});
    TfrmForma_Pagamento &f = Abre();
    // Queued before Paga because the question is raised inside it, by the Enter that settles the
    // balance.
    mensagens->Respostas = {false};
    Paga(QStringLiteral("04"), QStringLiteral("80"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(venda.FStatusVenda, svAberta);
    // The sale is fully paid, so the box is left blank instead of offering 0,00 as a further
    // payment.
    EXPECT_EQ(f.edtValor->text(), QString());
    // F5 finishes without asking.
    mensagens->Mensagens.clear();
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(venda.FStatusVenda, svFinalizada);
    EXPECT_EQ(venda.FCredenciadoraDebito, QStringLiteral("999"));
}

TEST_F(FormaPagamentoTest, DuasEntradasEmDinheiroNumaLinha)
{
    // A second entry of the same method is added to its existing line: 10,00 and 15,00 become one
    // line of 25,00. The open balance goes from 29,99 to 19,99 and then to 4,99, and since
    // something is still owed, no finishing question appears.
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    Paga(QStringLiteral("01"), QStringLiteral("10,00"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("19,99"));
    // While a balance remains, the focus returns to the code box so that the next method can be
    // entered at once.
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);
    Paga(QStringLiteral("01"), QStringLiteral("15,00"));

    EXPECT_EQ(Linhas(), QStringLiteral("01=25,00"));
    EXPECT_DOUBLE_EQ(venda.FDinheiro, 25);
    // The amount of the latest entry, not a sum.
    EXPECT_EQ(f.lblValorPago->text(), QStringLiteral("15,00"));
    EXPECT_EQ(f.lblTroco->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("4,99"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    // The grid shows the method's description from its table.
    const QAbstractItemModel *grade = f.grdPagamento->model();
    EXPECT_EQ(grade->data(grade->index(0, 0)).toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(grade->data(grade->index(0, 1)).toString(), QStringLiteral("25,00"));
}

TEST_F(FormaPagamentoTest, RecusasAoAdicionarNaoMudamAVenda)
{
    // Each case breaks a single rule, so the message can be tied to it. focoNoCodigo says where
    // the user must land: a bad code sends the focus back to the code box, while the other
    // refusals leave it in the amount.
    const struct
    {
        const char *caso;
        const char *forma;
        const char *valor;
        const char *texto;
        bool focoNoCodigo;
    } casos[] = {
        {"sem forma", "", "5", "É NECESSÁRIO INFORMAR UMA FORMA DE PAGAMENTO EXISTENTE !", true},
        {"forma que não existe", "07", "5", "É NECESSÁRIO INFORMAR UMA FORMA DE PAGAMENTO EXISTENTE !", true},
        {"sem valor", "01", "", "É NECESSÁRIO INFORMAR UM VALOR !", false},
        {"valor zero", "01", "0,00", "É NECESSÁRIO INFORMAR UM VALOR !", false},
        {"crédito loja do consumidor", "05", "5",
         "CRÉDITO LOJA É NECESSÁRIO SELECIONAR UM CLIENTE !\r\n\r\nPRESSIONE A TECLA [F1] PARA PESQUISAR CLIENTES.",
         false},
    };
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    // One window serves the whole table, so each refusal must also leave the screen fit for the
    // next attempt.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        // Set directly instead of through Paga, which leaves the code box with Enter; here the
        // wrong code and the amount both have to be in place when Enter is pressed in the amount.
        f.edtFormaPagamento->setText(QString::fromUtf8(c.forma));
        f.edtValor->setText(QString::fromUtf8(c.valor));
        f.edtValor->setFocus();
        Enter(f.edtValor);
        EXPECT_EQ(Textos(), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ALERTA"));
        if (c.focoNoCodigo)
            EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);
        else
            EXPECT_EQ(f.focusWidget(), f.edtValor);
        EXPECT_TRUE(Pagamentos().Vazio());
        // One sum covers the totals of methods 01 and 05, the two existing methods that the cases
        // try to add.
        EXPECT_DOUBLE_EQ(venda.FDinheiro + venda.FCreditoLoja, 0);
    }
}

TEST_F(FormaPagamentoTest, ExcluirLinhaZeraAFormaEDevolveOValor)
{
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    // Nothing to remove: no question.
    Tecla(Qt::Key_Delete);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    Paga(QStringLiteral("01"), QStringLiteral("5"));
    Paga(QStringLiteral("12"), QStringLiteral("10"));
    // 29,99 - 5,00 - 10,00.
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("14,99"));
    EXPECT_DOUBLE_EQ(venda.FValePresente, 10);

    Tecla(Qt::Key_F4);
    EXPECT_EQ(f.focusWidget(), f.grdPagamento);
    f.grdPagamento->selectRow(1);
    // "Não" keeps the line.
    mensagens->Respostas = {false, true};
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(Linhas(), QStringLiteral("01=5,00 12=10,00"));
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);

    // Refusing the question also moved the focus out of the grid, so F4 and the selection have to
    // be repeated before Delete can act on the line again.
    Tecla(Qt::Key_F4);
    f.grdPagamento->selectRow(1);
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(Textos(), QStringList(2, QStringLiteral("DESEJA EXCLUIR ESSA FORMA DE PAGAMENTO ?")));
    EXPECT_EQ(Linhas(), QStringLiteral("01=5,00"));
    // Removing the line must also clear that method's total on the sale and leave the others
    // alone. The 10,00 goes back to the open balance: 14,99 + 10,00 = 24,99.
    EXPECT_DOUBLE_EQ(venda.FValePresente, 0);
    EXPECT_DOUBLE_EQ(venda.FDinheiro, 5);
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("24,99"));
    EXPECT_EQ(f.lblTroco->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);
}

// ---------------------------------------------------------------------------
// Discount, surcharge, going back

TEST_F(FormaPagamentoTest, DescontoOuAcrescimoAoSairDoValor)
{
    // tipo is the index in the combo box: 0 and 1 are discounts in money and in percent, 2 and 3
    // the same for surcharges. Percentages are rounded to cents: 10% of 29,99 is 2,999, applied as
    // 3,00, which gives 26,99 as a discount and 32,99 as a surcharge.
    const struct
    {
        int tipo;
        const char *valor;
        const char *total;
        double desconto, acrescimo;
    } casos[] = {
        {0, "5", "24,99", 5, 0},
        {1, "10", "26,99", 3, 0},
        {2, "1,5", "31,49", 0, 1.5},
        {3, "10", "32,99", 0, 3},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const TTVenda &venda = AbreVenda();
        TfrmForma_Pagamento &f = Abre();
        f.cmbDesconto->setCurrentIndex(c.tipo);
        f.edtDesconto->setFocus();
        // The field already holds 0,00, so its content is selected for the typed value to replace
        // it.
        f.edtDesconto->selectAll();
        Digita(f.edtDesconto, QString::fromUtf8(c.valor));
        Enter(f.edtDesconto);
        // The new total is waited for instead of read straight after Enter, as the calculation
        // need not be complete when the key call returns. The other discount tests wait for the
        // same reason.
        ASSERT_TRUE(acoes::Espera([&] { return f.lblTotal->text() == QString::fromUtf8(c.total); }))
            << f.lblTotal->text().toStdString();
        EXPECT_EQ(f.edtValor->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(f.lblSubTotal->text(), QStringLiteral("29,99"));
        EXPECT_DOUBLE_EQ(venda.FDesconto, c.desconto);
        EXPECT_DOUBLE_EQ(venda.FAcrescimo, c.acrescimo);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        Tecla(Qt::Key_Escape);
    }
}

// A discount (29,99 - 4,99 = 25,00) and a part payment are both in place before Esc, so one key
// has two things to undo. What must survive is the sale itself: still open, with its three items
// and its original total.
TEST_F(FormaPagamentoTest, VoltarDesfazDescontoEPagamentos)
{
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    f.edtDesconto->setFocus();
    f.edtDesconto->setText(QStringLiteral("4,99"));
    Enter(f.edtDesconto);
    ASSERT_TRUE(acoes::Espera([&] { return venda.FTotal == 25; }));
    Paga(QStringLiteral("01"), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(venda.FDinheiro, 10);

    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(venda.FStatusVenda, svAberta);
    EXPECT_DOUBLE_EQ(venda.FTotal, 29.99);
    EXPECT_DOUBLE_EQ(venda.FDesconto, 0);
    EXPECT_DOUBLE_EQ(venda.FDinheiro, 0);
    EXPECT_TRUE(Pagamentos().Vazio());
    EXPECT_EQ(venda.QtdeItemAtivoLista(), 3);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(FormaPagamentoTest, DescontoMaiorQueOTotalMostraOErro)
{
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    f.edtDesconto->setFocus();
    // Just one cent above the subtotal of 29,99. The refusal must leave the sale and the displayed
    // total unchanged and return the focus to the field for correction.
    f.edtDesconto->setText(QStringLiteral("30"));
    Enter(f.edtDesconto);
    ASSERT_TRUE(acoes::Espera([&] { return !mensagens->Mensagens.isEmpty(); }));
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ERRO AO CALCULAR"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("Motivo: \r\nDESCONTO (R$ 30,00) É MAIOR QUE O SUB-TOTAL (R$ 29,99) DA VENDA !"));
    EXPECT_EQ(f.focusWidget(), f.edtDesconto);
    EXPECT_DOUBLE_EQ(venda.FTotal, 29.99);
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("29,99"));
}

TEST_F(FormaPagamentoTest, DescontoComSenhaDoFiscal)
{
    const TTVenda &venda = AbreVenda();
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_ACRESCIMO_DESCONTO_VENDA, true);
    TfrmForma_Pagamento &f = Abre();

    // The supervisor's badge authorises it.
    bool pediu = false;
    // Registered before the Enter that opens the password window, because the answer has to be
    // given from within that window while it is open. The captured flag carries the requested
    // action out, where it can be checked.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *j) {
        pediu = j->FAcaoFiscal == afAcrescimoDescontoVenda;
        Digita(j->edtSenha, QStringLiteral("2900000000018"));
        Enter(j->edtSenha);
    });
    f.edtDesconto->setFocus();
    f.edtDesconto->setText(QStringLiteral("2"));
    Enter(f.edtDesconto);
    ASSERT_TRUE(acoes::Espera([&] { return venda.FDesconto == 2; }, 5000));
    EXPECT_TRUE(pediu);
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("27,99"));

    // Refused (Esc): the field goes back to zero and the earlier discount stays.
    f.activateWindow();
    ASSERT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == &f; }));
    bool abriu = false;
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *j) {
        abriu = true;
        Esc(j->edtSenha);
    });
    f.edtDesconto->setFocus();
    f.edtDesconto->setText(QStringLiteral("9"));
    Enter(f.edtDesconto);
    // Both conditions are needed to prove a refusal: the window did open, and the 9 typed was then
    // discarded. From here the field shows 0,00 while the sale still carries the discount of 2.
    ASSERT_TRUE(acoes::Espera([&] { return abriu && f.edtDesconto->text() == QStringLiteral("0,00"); }, 5000));
    EXPECT_DOUBLE_EQ(venda.FDesconto, 2);

    // Zero clears it without asking.
    f.activateWindow();
    ASSERT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == &f; }));
    // The field still holds the 0,00 left by the refusal, so leaving it now applies zero: the
    // discount goes from 2 to 0 and the total from 27,99 back to 29,99.
    f.edtDesconto->setFocus();
    Enter(f.edtDesconto);
    ASSERT_TRUE(acoes::Espera([&] { return venda.FDesconto == 0; }));
    EXPECT_EQ(f.lblTotal->text(), QStringLiteral("29,99"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------
// Store credit and instalments

TEST_F(FormaPagamentoTest, AbaDeParcelamentoRecusada)
{
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    // A click on the tab with the walk-in customer.
    f.pgcPagamento->setCurrentIndex(1);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("NÃO É POSSÍVEL GERAR PARCELAS PARA O CLIENTE CONSUMIDOR !\r\n"
                                                   "INFORME UM CLIENTE VÁLIDO.")});
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsTotalizadores);

    // F3 without a store-credit line.
    Cliente(QStringLiteral("1004"), QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    Paga(QStringLiteral("01"), QStringLiteral("5"));
    mensagens->Mensagens.clear();
    Tecla(Qt::Key_F3);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("É NECESSÁRIO QUE A VENDA TENHA UMA FORMA DE PAGAMENTO COMO CRÉDITO LOJA !")});
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsTotalizadores);

    // Instalments are refused for the walk-in customer.
    Paga(QStringLiteral("05"), QStringLiteral("10"));
    // 5,00 and 10,00 do not cover 29,99, so the tab does not open by itself as it does when store
    // credit settles the sale; F3 opens it.
    Tecla(Qt::Key_F3);
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsParcela);
    // The customer is switched with the tab already open, so it is the button's own check that has
    // to refuse, not the one made on entering the tab.
    Cliente(QStringLiteral("001"), QStringLiteral("CONSUMIDOR"));
    mensagens->Mensagens.clear();
    acoes::Clique(f.btnGerarParcelas);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("NÃO É POSSÍVEL GERAR PARCELAS PARA O CLIENTE CONSUMIDOR !\r\n"
                                                   "INFORME UM CLIENTE VÁLIDO.")});
    EXPECT_TRUE(Parcelas().Vazio());
}

TEST_F(FormaPagamentoTest, CreditoLojaGeraParcelasEFinaliza)
{
    // Fixes the clock so that due dates can be written out: 2 March plus thirty days is 1 April
    // 2026.
    DefinirRelogio(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    TTVenda &venda = AbreVenda({{"020", "TELEVISOR", 1, 300.00}});
    Cliente(QStringLiteral("1004"), QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    TfrmForma_Pagamento &f = Abre();

    // Store credit settles it: the instalment tab opens with the amount and a
    // first due date thirty days on.
    Paga(QStringLiteral("05"), QStringLiteral("300"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsParcela);
    EXPECT_EQ(f.edtValorParcelar->text(), QStringLiteral("300,00"));
    EXPECT_EQ(f.dtpPrimeiraParcela->date(), QDate(2026, 4, 1));
    EXPECT_EQ(f.focusWidget(), f.edtValorParcelar);

    // Finishing before the instalments exist is refused.
    Tecla(Qt::Key_F5);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("PARA USAR A FORMA DE PAGAMENTO CRÉDITO LOJA É NECESSÁRIO PARCELAS NO VALOR !")});
    EXPECT_TRUE(f.isVisible());

    f.spnQtdeParcelas->setFocus();
    f.spnQtdeParcelas->selectAll();
    Digita(f.spnQtdeParcelas, QStringLiteral("3"));
    acoes::Clique(f.btnGerarParcelas);
    // Reads the session's list anew at each call, one string per instalment: position/total,
    // number, due date and value. The number starts with the position and ends with the sale's id.
    auto parcelas = [&] {
        QStringList l;
        for (const TLinhaParcela &p : Parcelas().Linhas())
            l << QStringLiteral("%1/%2 %3 %4 %5").arg(p.ID_PARCELA).arg(p.TOTAL_PARCELA).arg(p.N_PARCELA,
                   DataTexto(p.DATA_VENCIMENTO), FormatFloat(QStringLiteral("0.00"), p.VALOR_PARCELA));
        return l;
    };
    const QString id = QString::number(venda.FIdVenda);
    // The steps are thirty days and not calendar months, so 1 April is followed by 1 May and then
    // 31 May. 300,00 in three parts is 100,00 each.
    EXPECT_EQ(parcelas(), (QStringList{"1/3 1126" + id + " 01/04/2026 100,00", "2/3 2126" + id + " 01/05/2026 100,00",
                                       "3/3 3126" + id + " 31/05/2026 100,00"}));
    for (const TLinhaParcela &p : Parcelas().Linhas()) {
        EXPECT_EQ(p.N_VENDA, venda.FNumeroVenda);
        EXPECT_EQ(p.COD_CLIENTE, QStringLiteral("1004"));
        EXPECT_EQ(p.EAN13, GerarCodigoBarra(p.N_PARCELA));
    }

    // On a fixed day: day 10 from a first due date of 15 March.
    f.rbTodoDia->setChecked(true);
    f.spnDia->setValue(10);
    f.dtpPrimeiraParcela->setDate(QDate(2026, 3, 15));
    acoes::Clique(f.btnGerarParcelas);
    EXPECT_EQ(parcelas(), (QStringList{"1/3 1126" + id + " 10/03/2026 100,00", "2/3 2126" + id + " 10/04/2026 100,00",
                                       "3/3 3126" + id + " 10/05/2026 100,00"}));

    // Removing one spreads the amount over the rest, numbered again.
    mensagens->Mensagens.clear();
    // Although the first row is removed, the instalments of 10/03 and 10/04 are the ones left:
    // position, number and date are assigned again from the start, and 300,00 over two gives
    // 150,00 each.
    f.grdParcela->selectRow(0);
    acoes::Clique(f.btnExcluirParcela);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("DESEJA EXCLUIR ESSA PARCELA ?")});
    EXPECT_EQ(parcelas(), (QStringList{"1/2 1126" + id + " 10/03/2026 150,00", "2/2 2126" + id + " 10/04/2026 150,00"}));

    // The booklet goes to the preview, logged.
    QString previa;
    // The second function leaves the payment window out, so the handler acts on the preview.
    // Rejecting it lets the click return; previa stays null if no dialog came up.
    acoes::QuandoAbrir<QDialog>([&](QDialog *j) {
        previa = j->windowTitle();
        j->reject();
    }, [&](QDialog *j) { return j != &f; });
    acoes::Clique(f.btnImprimirCarne);
    EXPECT_FALSE(previa.isNull());
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("IMPRIMIR - CARNÊ @ 0")});

    mensagens->Mensagens.clear();
    // Two instalments of 150,00 now match the 300,00 of store credit, so the F5 refused earlier
    // goes through, and both stay in the session afterwards.
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(venda.FStatusVenda, svFinalizada);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(Parcelas().Quantidade(), 2);
    // Gives the clock back, so the fixed day does not carry over into whatever runs next.
    DefinirRelogio({});
}

TEST_F(FormaPagamentoTest, RecusasDoGerarParcelas)
{
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    AbreVenda();
    Cliente(QStringLiteral("1004"), QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    TfrmForma_Pagamento &f = Abre();
    // Only part of the 29,99 is paid, which keeps the sale open and leaves room to try the
    // instalment button repeatedly.
    Paga(QStringLiteral("05"), QStringLiteral("20"));
    Tecla(Qt::Key_F3);
    ASSERT_EQ(f.pgcPagamento->currentWidget(), f.tsParcela);
    // One broken rule per case. 30,00 is above both the sale's 29,99 and the 20,00 on store
    // credit; in the last case the amount fits and only the count is zero.
    const struct
    {
        const char *valor;
        int qtde;
        const char *texto;
    } casos[] = {
        {"0", 2, "INFORME O VALOR À PARCELAR !"},
        {"30,00", 2, "O VALOR TOTAL É MENOR QUE O VALOR À PARCELAR !"},
        {"20", 0, "INFORME A QUANTIDADE DE PARCELAS !"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        mensagens->Mensagens.clear();
        f.edtValorParcelar->setText(QString::fromUtf8(c.valor));
        f.spnQtdeParcelas->setValue(c.qtde);
        acoes::Clique(f.btnGerarParcelas);
        EXPECT_EQ(Textos(), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_TRUE(Parcelas().Vazio());
    }
    // The booklet needs instalments.
    mensagens->Mensagens.clear();
    acoes::Clique(f.btnImprimirCarne);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("NÃO EXISTEM PARCELAS GERADAS !")});
    // A refused booklet must not leave a print entry in the log.
    EXPECT_TRUE(Logs().isEmpty());
}

TEST_F(FormaPagamentoTest, LimiteDeCreditoDoClienteBloqueado)
{
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    // JOÃO (1003): limit enforced, 500,00 of credit, 450,00 open (a paid
    // instalment and another customer's do not count).
    ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, SUB_TOTAL) "
                              "VALUES (9001, '9001', '1003', CURRENT_DATE, 600, 600)"));
    ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, SUB_TOTAL) "
                              "VALUES (9002, '9002', '1004', CURRENT_DATE, 100, 100)"));
    int id = 1;
    // Open for this customer: 300,00 + 150,00 = 450,00, which leaves 50,00 of the 500,00. Counting
    // the paid row would make it 600,00, and counting the other customer's row 550,00, so either
    // mistake changes the amount in the message.
    for (const auto &[venda, valor, status] : {std::tuple{"9001", 300.0, "A"}, {"9001", 150.0, "A"},
                                               {"9001", 150.0, "P"}, {"9002", 100.0, "A"}})
        ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (ID, N_VENDA, VALOR_PARCELA, STATUS) VALUES (:id, :v, :valor, :s)"),
                   {{"id", id++}, {"v", QString::fromLatin1(venda)}, {"valor", valor}, {"s", QString::fromLatin1(status)}});

    AbreVenda({kLinha80});
    Cliente(QStringLiteral("1003"), QStringLiteral("JOÃO BATISTA DE OLIVEIRA"));
    TfrmForma_Pagamento &f = Abre();
    Paga(QStringLiteral("05"), QStringLiteral("80"));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("O CLIENTE SÓ POSSUI R$ 50,00 DISPONÍVEL PARA COMPRAS NO CREDIÁRIO !")});
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsTotalizadores);

    // Within the limit the tab opens and keeps its fields as they were.
    Tecla(Qt::Key_F4);
    Tecla(Qt::Key_Delete);
    Paga(QStringLiteral("05"), QStringLiteral("50"));
    mensagens->Mensagens.clear();
    // A marker value: 30,00 is still owed, so the tab has not opened by itself, and F3 must show
    // it without refilling the amount.
    f.edtValorParcelar->setText(QStringLiteral("1,00"));
    Tecla(Qt::Key_F3);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(f.pgcPagamento->currentWidget(), f.tsParcela);
    EXPECT_EQ(f.edtValorParcelar->text(), QStringLiteral("1,00"));
}

// ---------------------------------------------------------------------------
// Finishing, quote, drawer, customer

TEST_F(FormaPagamentoTest, RecusasDoF5)
{
    // One window goes through the refusals in turn, each step mending the previous cause: no
    // payment, too little paid, a wrong CPF, a wrong CNPJ, and finally a sale that finishes.
    const TTVenda &venda = AbreVenda();
    TfrmForma_Pagamento &f = Abre();
    Tecla(Qt::Key_F5);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("É NECESSÁRIO INFORMAR PELO MENOS UMA FORMA DE PAGAMENTO !")});
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);

    Paga(QStringLiteral("02"), QStringLiteral("20"));
    mensagens->Mensagens.clear();
    // Moves the focus away from the code box first, so the check after F5 proves that the refusal
    // brought it back.
    f.edtValor->setFocus();
    Tecla(Qt::Key_F5);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("VALOR TOTAL (R$ 29,99) É DIFERENTE DA SOMA DAS FORMAS DE "
                                                   "PAGAMENTO (R$ 20,00) !")});
    EXPECT_EQ(f.focusWidget(), f.edtFormaPagamento);

    // Paid in full, but the document is not a valid CPF.
    mensagens->Respostas = {false};
    Paga(QStringLiteral("02"), QStringLiteral("9,99"));
    f.edtCpfCnpj->setText(QStringLiteral("123.456.789-00"));
    mensagens->Mensagens.clear();
    Tecla(Qt::Key_F5);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("CPF INVÁLIDO"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("VERIFIQUE SE O CPF INFORMADO É VÁLIDO !"));
    EXPECT_EQ(f.focusWidget(), f.edtCpfCnpj);
    EXPECT_EQ(venda.FStatusVenda, svAberta);
    EXPECT_TRUE(f.isVisible());

    // Leaving the field with a wrong CNPJ: the message, and the field keeps the focus.
    f.edtCpfCnpj->setFocus();
    f.edtCpfCnpj->setText(QStringLiteral("48.371.529/0001-49"));
    mensagens->Mensagens.clear();
    Tecla(Qt::Key_Return);
    // Lets a queued return of the focus happen before it is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("CNPJ INVÁLIDO"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !"));
    EXPECT_EQ(f.focusWidget(), f.edtCpfCnpj);

    // The valid document finishes the sale with F5 pressed inside the field itself, and it reaches
    // the sale with its punctuation, as it was entered.
    f.edtCpfCnpj->setText(QStringLiteral("284.619.357-64"));
    Tecla(Qt::Key_F5);
    EXPECT_EQ(venda.FStatusVenda, svFinalizada);
    EXPECT_EQ(venda.FCpfCnpjCliente, QStringLiteral("284.619.357-64"));
}

// The port is a file, so the bytes sent to the drawer can be read back. The table shows that the
// setting and the button are both required: F5 finishes the sale without a pulse even with
// ABRIR_POS_VENDA on.
TEST_F(FormaPagamentoTest, GavetaAbreSoPeloBotaoQuandoConfigurada)
{
    const QString arquivo = pasta->Caminho(QStringLiteral("gaveta.prn"));
    modulo->Grava(Chaves::Gaveta::MODELO, 1);
    modulo->Grava(Chaves::Gaveta::PORTA, arquivo);
    modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
    const struct
    {
        bool aposVenda;
        bool botao;
        bool abre;
    } casos[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.aposVenda).arg(c.botao).toStdString());
        // Without this, the pulse recorded in the first round would still be in the file when the
        // later rounds expect none.
        QFile::remove(arquivo);
        modulo->Grava(Chaves::Gaveta::ABRIR_POS_VENDA, c.aposVenda);
        const TTVenda &venda = AbreVenda({kLinha80});
        TfrmForma_Pagamento &f = Abre();
        // "Não" to the finishing question leaves the sale paid but open, so each case can choose
        // between the button and F5.
        mensagens->Respostas = {false};
        Paga(QStringLiteral("01"), QStringLiteral("80"));
        if (c.botao)
            acoes::Clique(f.btnFinalizar);
        else
            Tecla(Qt::Key_F5);
        EXPECT_EQ(venda.FStatusVenda, svFinalizada);
        QFile f2(arquivo);
        TLeitorEscPos leitor;
        // A missing file is a valid result here: the reader stays empty, which is what the rounds
        // without a pulse expect.
        if (f2.open(QIODevice::ReadOnly))
            leitor.Ler(f2.readAll());
        EXPECT_EQ(leitor.eventos.contains(QStringLiteral("gaveta 0 25 250")), c.abre)
            << leitor.eventos.join(',').toStdString();
        frm.reset();
        pdv->Sessao().Venda().FinalizarVenda();
    }
}

TEST_F(FormaPagamentoTest, OrcamentoImprimeEEncerraSemGravar)
{
    const QString principal = pasta->Caminho(QStringLiteral("cupom.prn"));
    const QString secundaria = pasta->Caminho(QStringLiteral("segunda.prn"));
    modulo->ConfigImpressao->FImpressoraAtiva = true;
    modulo->ConfigImpressao->FImpressoraESCPOS = 1;
    modulo->ConfigImpressao->FPorta = principal;
    modulo->Grava(Chaves::Impressao::IMPRESSORA_SECUNDARIA, secundaria);
    modulo->Grava(Chaves::Geral::PERMITE_ORCAMENTO_PDV, true);
    // The till is created again so that it starts with the printer settings above. The explicit
    // reset destroys the old one first; assigning alone would have both alive for a moment.
    pdv.reset();
    pdv = std::make_unique<TfrmPDV>();
    const TTVenda &venda = AbreVenda();
    // Copied, because the sale is emptied when the quote ends and the number is still needed for
    // the log, the printouts and the query.
    const QString numero = venda.FNumeroVenda;
    // Clears whatever was printed up to here, so the file read later holds just the quote.
    QFile::remove(principal);
    TfrmForma_Pagamento &f = Abre();

    mensagens->Mensagens.clear();
    Tecla(Qt::Key_F10);
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("DESEJA IMPRIMIR ORÇAMENTO NO CAIXA ?"),
                                     QStringLiteral("DESEJA IMPRIMIR ORÇAMENTO NA IMPRESSORA SECUNDÁRIA ?")}));
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("ORÇAMENTO - [CLIENTE: CONSUMIDOR] - [VALOR: R$ 29,99] @ ") +
                                  numero});
    EXPECT_FALSE(f.isVisible());
    // The sale is not marked as finished even though the till closes it: a quote ends without the
    // status that a paid sale gets.
    EXPECT_EQ(venda.FStatusVenda, svAberta);
    EXPECT_EQ(venda.FStatusPDV, spFechado);
    EXPECT_EQ(venda.QtdeItemLista(), 0);
    EXPECT_EQ(pdv->edtStatus->text(), QStringLiteral("Caixa Livre"));
    EXPECT_TRUE(pdv->edtNumeroVenda->text().isEmpty());
    for (const QString &arquivo : {principal, secundaria}) {
        const QString impresso = Impresso(arquivo).join('\n');
        EXPECT_TRUE(impresso.contains(QStringLiteral("Orçamento Nº:") + numero)) << arquivo.toStdString() << "\n"
                                                                                 << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("ARROZ BRANCO"))) << arquivo.toStdString();
    }
    // Nothing of it is stored.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n"), {{"n", numero}}).toInt(), 0);
    EXPECT_TRUE(Pagamentos().Vazio());

    // "Não" to both questions: nothing printed, the sale still ends unstored.
    frm.reset();
    const TTVenda &outra = AbreVenda();
    QFile::remove(principal);
    QFile::remove(secundaria);
    Abre();
    // Answers the till printer first and the secondary printer second. Both files were deleted
    // above, so their absence afterwards proves that nothing was sent to either.
    mensagens->Respostas = {false, false};
    Tecla(Qt::Key_F10);
    EXPECT_FALSE(QFile::exists(principal));
    EXPECT_FALSE(QFile::exists(secundaria));
    EXPECT_EQ(outra.FStatusPDV, spFechado);
}

TEST_F(FormaPagamentoTest, F1AbreAPesquisaQuePreencheOCliente)
{
    AbreVenda();
    // The lookup attaches the customer to the till's sale; the screen follows.
    TfrmPDV *tillRecebido = nullptr;
    // Stands in for the lookup window and hands over code, document and name in that order. It
    // also keeps the till it was given, to prove that the screen passes on its own till and then
    // reads the customer back from that session.
    TfrmPDV::Ganchos().AbrirProcuraCliente = [&tillRecebido](TfrmPDV *till) {
        tillRecebido = till;
        till->Sessao().DefinirCliente(QStringLiteral("1002"), QStringLiteral("28461935764"),
                                      QStringLiteral("ANA PAULA RODRIGUES"));
    };
    TfrmForma_Pagamento &f = Abre();
    Tecla(Qt::Key_F1);
    EXPECT_EQ(tillRecebido, pdv.get());
    EXPECT_EQ(f.lblNomeCliente->text(), QStringLiteral("ANA PAULA RODRIGUES"));
    EXPECT_EQ(f.edtCpfCnpj->text(), QStringLiteral("28461935764"));
    // Store credit is now taken.
    Paga(QStringLiteral("05"), QStringLiteral("10"));
    EXPECT_EQ(Linhas(), QStringLiteral("05=10,00"));
}
