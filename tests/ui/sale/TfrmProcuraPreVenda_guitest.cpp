// The pre-sale search and its preview as the till opens them (real windows,
// offscreen, demo shop): F9 loads a pre-sale that the payment screen then
// stores and closes; F9 with a sale open refuses; finished and cancelled
// pre-sales in their colours, never loaded; the timer's refresh; the preview; a
// failure half-way through loading.
#include "DialogosPDV.h"
#include "core/sale/PreVenda.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/sale/LigacaoVenda.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/TfrmPreVisualizacao.h"
#include "ui/sale/TfrmProcuraPreVenda.h"

#include <QAction>
#include <QDateEdit>
#include <QFontInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

using namespace dialogos;

namespace {

// Drives the pre-sale search window, its preview and the till against three pre-sales written
// straight into the tables. Some tests press F9 on the till and work the window from a handler run
// when it opens; others build the window themselves on the fixture's till. Loading turns a
// pre-sale into an open sale in the till's session, and the first test follows it through payment
// into VENDA and ITEM_VENDA. Results are read from the grid, the session, the recorded messages
// and the database. The till's hooks are shared by the class, so the fixture resets them after
// each test.
class ProcuraPreVendaTest : public TTesteDialogosPDV
{
protected:
    // 3001 open today (three lines, the last 3 x 1,99), 3002 finished today,
    // 3003 cancelled five days ago; the demo shop's taken out.
    void SetUp() override
    {
        TTesteDialogosPDV::SetUp();
        ExecutaSQL(QStringLiteral("DELETE FROM ITEM_PRE_VENDA"));
        ExecutaSQL(QStringLiteral("DELETE FROM PRE_VENDA"));
        // The IDs run against the numbers on purpose: 3001 has the highest. The lists expected
        // below follow the ID downwards (3, 2, 1 gives 3001, 3003, 3002), which neither the number
        // nor the date would give.
        PreVenda(1, "3002", Hoje(), "F", "ANA MARIA COSTA", 12.50);
        PreVenda(2, "3003", Hoje().addDays(-5), "C", "PADARIA D'OURO", 3.00);
        PreVenda(3, "3001", Hoje(), "A", "ANA PAULA RODRIGUES", 54.87);
        // The three line totals, 27,90 + 21,00 + 5,97, make the 54,87 written in the header above;
        // keep both in step when changing a line.
        Item("3001", "7898024006244", "ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", 1, 27.90);
        Item("3001", "7890000000000", "ITEM AVULSO DO BALCAO", 2, 10.50);
        Item("3001", "7898024005926", "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG PROMOCAO", 3, 1.99);
        Item("3002", "7898024006244", "ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", 1, 12.50);
    }

    void TearDown() override
    {
        // A hook replaced by a test may refer to that test's locals, so all of them go back to
        // their defaults before the base class takes the till down.
        TfrmPDV::Ganchos() = TGanchosPDV();
        TTesteDialogosPDV::TearDown();
    }

    static void PreVenda(int id, const char *numero, const QDate &data, const char *status,
                         const char *cliente, double total)
    {
        // Time, employee and customer code are the same for every row; the tests rely on 09:30:00
        // in the grid and on customer 1002 in the stored sale.
        ExecutaSQL(
            QStringLiteral(
                "INSERT INTO PRE_VENDA (ID, N_PRE_VENDA, DATA_PRE_VENDA, HORA_PRE_VENDA, "
                "COD_FUNC, NOME_FUNC, COD_CLIENTE, NOME_CLIENTE, VALOR_TOTAL, STATUS) VALUES "
                "(:id, :n, :d, '09:30:00', '002', 'MARIA APARECIDA DA SILVA', '1002', :cli, "
                ":total, :status)"),
            {{"id", id},
             {"n", QString::fromUtf8(numero)},
             {"d", data},
             {"cli", QString::fromUtf8(cliente)},
             {"total", total},
             {"status", QString::fromUtf8(status)}});
    }

    static void Item(const char *numero, const char *ean, const char *descricao, double qtde,
                     double unitario)
    {
        // The line total is worked out here, so 3 x 1,99 is stored as 5,97 and cannot disagree
        // with its quantity and price.
        ExecutaSQL(
            QStringLiteral("INSERT INTO ITEM_PRE_VENDA (N_PRE_VENDA, EAN13, DESC_PROD, QTDE, "
                           "UND, VALOR_UNITARIO, VALOR_TOTAL_PROD) VALUES (:n, :ean, :desc, "
                           ":qtde, 'UN', :unit, :total)"),
            {{"n", QString::fromUtf8(numero)},
             {"ean", QString::fromUtf8(ean)},
             {"desc", QString::fromUtf8(descricao)},
             {"qtde", qtde},
             {"unit", unitario},
             {"total", qtde * unitario}});
    }

    // The numbers the grid shows, in order.
    static QStringList Numeros(const TfrmProcuraPreVenda &j)
    {
        const QAbstractItemModel *m = j.grdPreVenda->model();
        QStringList n;
        for (int i = 0; i < m->rowCount(); ++i)
            n << m->data(m->index(i, 0)).toString();
        return n;
    }

    static int Linha(const TfrmProcuraPreVenda &j, const QString &numero)
    {
        // Gives -1 when the number is not listed, so callers look up only rows they know are
        // shown.
        return int(Numeros(j).indexOf(numero));
    }

    static QString Status(const char *tabela, const QString &numero)
    {
        // LIST(DISTINCT) folds the rows into one text: three lines all at F read as "F", while
        // mixed states would show more than one letter. The table name goes in by arg() because
        // SQL parameters stand only for values.
        return ConsultaValor(
                   QStringLiteral("SELECT LIST(DISTINCT STATUS) FROM %1 WHERE N_PRE_VENDA = :n")
                       .arg(QLatin1String(tabela)),
                   {{"n", numero}})
            .toString();
    }
};

} // namespace

TEST_F(ProcuraPreVendaTest, F9CarregaAPreVendaQueAVendaGravadaFinaliza)
{
    TfrmPrincipal principal;
    // The windows are connected before the key is pressed, since F9 reaches the search through the
    // till's hooks.
    LigaJanelasVenda(principal);
    bool abriu = false;
    // Registered before F9, because the handler does its work while the window is open. The flag
    // matters: the checks inside would pass unnoticed if the handler never ran.
    acoes::QuandoAbrir<TfrmProcuraPreVenda>([&](TfrmProcuraPreVenda *j) {
        abriu = true;
        EXPECT_EQ(j->windowTitle(), QStringLiteral("Formulário :- Pesquisa Pré Venda"));
        EXPECT_EQ(j->lblTitulo->text(), QStringLiteral("CARREGAR PRÉ-VENDA"));
        EXPECT_EQ(j->parentWidget(), pdv.get());
        // The open pre-sales of today.
        EXPECT_EQ(Numeros(*j), QStringList({"3001"}));
        EXPECT_EQ(j->lblTotalRegistros->text(),
                  QStringLiteral("Total de registros encontrados.: 1"));
        // Enter in the text goes to the grid, Enter there loads.
        j->edtPesquisa->setFocus();
        Enter(j->edtPesquisa);
        EXPECT_EQ(j->focusWidget(), j->grdPreVenda);
        Enter(j->grdPreVenda);
    });
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F9);
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // The sale: the pre-sale's lines and customer code, the name left as it was.
    const TTVenda &v = pdv->Sessao().Venda();
    ASSERT_TRUE(pdv->Sessao().Aberta());
    // A copy, not a reference: v follows the session's current sale, and the number is still
    // needed to find the stored rows after the sale is closed.
    const QString numero = v.FNumeroVenda;
    EXPECT_EQ(pdv->edtNumeroVenda->text(), numero);
    EXPECT_EQ(v.FNumeroPreVenda, QStringLiteral("3001"));
    EXPECT_EQ(v.FCodigoCliente, QStringLiteral("1002"));
    EXPECT_EQ(pdv->pnNomeCliente->text(), QStringLiteral("CONSUMIDOR"));
    ASSERT_EQ(v.QtdeItemAtivoLista(), 3);
    // The same total ends the display below, where the description is cut to its first 25
    // characters.
    EXPECT_DOUBLE_EQ(v.FTotal, 54.87);
    // The till shows the last line as a loaded line.
    EXPECT_EQ(Visor(),
              QStringList({"ARROZ BRANCO TIPO 1 BOA S", "3,000", "3 x 1,99", "5,97", "54,87"}));
    EXPECT_EQ(pdv->edtStatus->text(), QStringLiteral("Venda Aberta"));
    // With a sale open, no second pre-sale can be loaded over it.
    EXPECT_FALSE(pdv->actCarregarPreVenda->isEnabled());

    // Settled and stored through the payment screen: the pre-sale is finished.
    PagaEmDinheiro(QStringLiteral("60,00"));
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F5);
    // 60,00 paid for 54,87 leaves 5,13.
    EXPECT_EQ(pdv->lblTroco->text(), QStringLiteral("Troco: R$ 5,13"));
    EXPECT_EQ(pdv->Sessao().Status(), spFechado);

    // Read from the table rather than the session, to show that the link to the pre-sale and the
    // customer code were really stored.
    TConsulta venda(
        QStringLiteral("SELECT N_PRE_VENDA, COD_CLI, VAL_TOTAL FROM VENDA WHERE N_VENDA = :n"));
    venda.Param(QStringLiteral("n"), numero).Executa();
    // Proximo() moves to the first row and must come before Campo(); the assertion ends the test
    // here if no sale was stored.
    ASSERT_TRUE(venda.Proximo());
    EXPECT_EQ(venda.Campo(0).toString(), QStringLiteral("3001"));
    EXPECT_EQ(venda.Campo(1).toString(), QStringLiteral("1002"));
    EXPECT_DOUBLE_EQ(venda.Campo(2).toDouble(), 54.87);
    TConsulta itens(QStringLiteral("SELECT COD_PROD, TOTAL_PROD FROM ITEM_VENDA WHERE N_VENDA = :n "
                                   "ORDER BY ID_ITEM"));
    itens.Param(QStringLiteral("n"), numero).Executa();
    QStringList gravados;
    while (itens.Proximo())
        gravados << itens.Campo(0).toString() + QLatin1Char('=')
                        + FormatFloat(QStringLiteral("0.00"), itens.Campo(1).toDouble());
    // The loose item has no product code, so its entry starts at the equals sign; it is stored
    // with its value all the same.
    EXPECT_EQ(gravados, QStringList({"003=27,90", "=21,00", "001=5,97"}));
    EXPECT_EQ(Status("PRE_VENDA", QStringLiteral("3001")), QStringLiteral("F"));
    EXPECT_EQ(Status("ITEM_PRE_VENDA", QStringLiteral("3001")), QStringLiteral("F"));
    // The others are as they were.
    EXPECT_EQ(Status("PRE_VENDA", QStringLiteral("3002")), QStringLiteral("F"));
    // This is the telling one: 3002 was already F, but a closing that touched other numbers would
    // turn this C into F.
    EXPECT_EQ(Status("PRE_VENDA", QStringLiteral("3003")), QStringLiteral("C"));
}

TEST_F(ProcuraPreVendaTest, F9ComVendaAbertaRecusaEComOCaixaLivreAbre)
{
    int aberturas = 0;
    // The hook is swapped for a counter, so the test sees whether F9 gets as far as opening the
    // search without any window appearing.
    TfrmPDV::Ganchos().AbrirPreVenda = [&](TfrmPDV &) { ++aberturas; };
    AbreVenda();
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F9);
    EXPECT_EQ(aberturas, 0);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
    // The refusal leaves the open sale with the three lines it had.
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 3);

    // Emptied so that the last check speaks only for the second F9.
    mensagens->Mensagens.clear();
    // Cancelling frees the till, and the same key now reaches the hook once.
    pdv->Sessao().CancelarVenda();
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F9);
    EXPECT_EQ(aberturas, 1);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(ProcuraPreVendaTest, FinalizadaECanceladaEmCorNaoCarregam)
{
    TfrmProcuraPreVenda j(*pdv, pdv.get());
    j.show();
    EXPECT_TRUE(j.rbNumeroPreVenda->isChecked());
    EXPECT_EQ(j.edtPesquisa->placeholderText(), QStringLiteral("PESQUISAR"));
    EXPECT_TRUE(MostraTexto(j, QStringLiteral("- Pré Venda Finalizada")));
    EXPECT_TRUE(MostraTexto(j, QStringLiteral("- Pré Venda Cancelada")));
    const QStringList colunas{"Nº PRÉ VENDA", "CLIENTE", "VALOR TOTAL", "FUNCIONÁRIO",
                              "DATA",         "HORA",    "Nº ORCAMENTO"};
    for (int c = 0; c < colunas.size(); ++c)
        EXPECT_EQ(j.grdPreVenda->model()->headerData(c, Qt::Horizontal).toString(), colunas[c]);

    // "Cliente" with no text: every pre-sale, of any state and date.
    j.rbCliente->setChecked(true);
    // All three appear here, though the blank search by number showed only today's open one. The
    // order is by ID downwards, so row 1 is the cancelled 3003 and row 2 the finished 3002, as the
    // colour checks below assume.
    ASSERT_EQ(Numeros(j), QStringList({"3001", "3003", "3002"}));
    EXPECT_EQ(j.PreVendaAtual()->N_PRE_VENDA, QStringLiteral("3001"));
    const QAbstractItemModel *m = j.grdPreVenda->model();
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("ANA PAULA RODRIGUES"));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("54,87"));
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), DataTexto(Hoje()));
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), QStringLiteral("09:30:00"));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFF, 0x9F, 0x80));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QColor>(),
              QColor(0xA8, 0xDB, 0xA8));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // As drawn (the current row is the open one).
    EXPECT_TRUE(acoes::MostraCor(j.grdPreVenda->viewport(), QColor(0xFF, 0x9F, 0x80)));
    EXPECT_TRUE(acoes::MostraCor(j.grdPreVenda->viewport(), QColor(0xA8, 0xDB, 0xA8)));

    // Enter, a double click or the button on either: nothing happens.
    for (const char *numero : {"3002", "3003"}) {
        // Selecting the row first makes it the current one, which is what all three ways of
        // choosing act on.
        j.grdPreVenda->selectRow(Linha(j, QString::fromUtf8(numero)));
        j.grdPreVenda->setFocus();
        Enter(j.grdPreVenda);
        j.btnCarregar->click();
        // The signal is emitted directly, so no mouse position has to be worked out.
        emit j.grdPreVenda->doubleClicked(j.grdPreVenda->currentIndex());
        EXPECT_TRUE(j.isVisible()) << numero;
        EXPECT_EQ(pdv->Sessao().Status(), spFechado) << numero;
    }
    // The refusal is silent: the window stays open and the operator gets no message.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // By number it is listed as well.
    j.rbNumeroPreVenda->setChecked(true);
    // A typed number finds a pre-sale whatever its state; the limit to open ones of today belongs
    // to the empty text.
    Digita(j.edtPesquisa, QStringLiteral("3002"));
    EXPECT_EQ(Numeros(j), QStringList({"3002"}));

    // "Data": two dates on today in place of the text; a change lists again.
    j.rbData->setChecked(true);
    EXPECT_TRUE(j.edtPesquisa->isHidden());
    EXPECT_FALSE(j.pnlDatas->isHidden());
    EXPECT_EQ(j.dtpInicial->date(), Hoje());
    EXPECT_EQ(j.dtpFinal->date(), Hoje());
    // With both dates on today, 3003 is left out, being five days old; moving the first date back
    // exactly five days brings it in, so the limit itself is included.
    EXPECT_EQ(Numeros(j), QStringList({"3001", "3002"}));
    j.dtpInicial->setDate(Hoje().addDays(-5));
    EXPECT_EQ(Numeros(j), QStringList({"3001", "3003", "3002"}));
    j.dtpInicial->setFocus();
    Enter(j.dtpInicial);
    EXPECT_EQ(j.focusWidget(), j.grdPreVenda);
    j.rbCliente->setChecked(true);
    EXPECT_FALSE(j.edtPesquisa->isHidden());
    EXPECT_TRUE(j.pnlDatas->isHidden());

    // Esc closes, as a cancel.
    Esc(j.grdPreVenda);
    EXPECT_FALSE(j.isVisible());
    // The rejected result keeps Esc distinct from a choice.
    EXPECT_EQ(j.result(), QDialog::Rejected);
}

TEST_F(ProcuraPreVendaTest, OTemporizadorTrazAsNovasSoComOTextoVazioESemDatas)
{
    TfrmProcuraPreVenda j(*pdv, pdv.get());
    j.show();
    // Ten seconds, in milliseconds. The tests below call the timer's slot directly instead of
    // waiting for it.
    EXPECT_EQ(j.tmrAtualiza->interval(), 10000);
    EXPECT_TRUE(j.tmrAtualiza->isActive());
    EXPECT_EQ(Numeros(j), QStringList({"3001"}));

    // ID 10 is above the others, so the new pre-sale enters at the top and pushes 3001 from row 0
    // to row 1. The current row must therefore be found again by its number, not by its position.
    PreVenda(10, "3010", Hoje(), "A", "CONSUMIDOR", 1.00);
    j.tmrAtualizaTimer();
    EXPECT_EQ(Numeros(j), QStringList({"3010", "3001"}));
    EXPECT_EQ(j.lblTotalRegistros->text(), QStringLiteral("Total de registros encontrados.: 2"));
    // The row the operator was on stays current.
    EXPECT_EQ(j.PreVendaAtual()->N_PRE_VENDA, QStringLiteral("3001"));

    // Something typed, or the dates shown: the list stays as it is.
    Digita(j.edtPesquisa, QStringLiteral("3002"));
    // Another open pre-sale of today: a refresh that ignored the typed text would bring it into
    // the list.
    PreVenda(11, "3011", Hoje(), "A", "CONSUMIDOR", 1.00);
    j.tmrAtualizaTimer();
    EXPECT_EQ(Numeros(j), QStringList({"3002"}));
    j.rbData->setChecked(true);
    // The text is emptied so that only the visible dates can be holding the refresh back.
    j.edtPesquisa->clear();
    j.dtpInicial->setDate(Hoje().addDays(-5));
    // Taken before 3012 is inserted. That pre-sale is dated today, inside the range, so a refresh
    // would make the lists differ.
    const QStringList datas = Numeros(j);
    PreVenda(12, "3012", Hoje(), "A", "CONSUMIDOR", 1.00);
    j.tmrAtualizaTimer();
    EXPECT_EQ(Numeros(j), datas);

    // Nothing found: no count.
    j.dtpInicial->setDate(Hoje().addDays(-30));
    // The range now ends twenty days ago, while the oldest pre-sale is five days old.
    j.dtpFinal->setDate(Hoje().addDays(-20));
    EXPECT_TRUE(Numeros(j).isEmpty());
    EXPECT_TRUE(j.lblTotalRegistros->text().isEmpty());
}

TEST_F(ProcuraPreVendaTest, VisualizarMostraATextoAlinhadoEmFonteFixa)
{
    TfrmProcuraPreVenda j(*pdv, pdv.get());
    j.show();
    bool abriu = false;
    acoes::QuandoAbrir<TfrmPreVisualizacao>([&](TfrmPreVisualizacao *p) {
        abriu = true;
        EXPECT_EQ(p->windowTitle(), QStringLiteral("Pré-Visualização"));
        EXPECT_EQ(p->FTipo, tpPreVenda);
        EXPECT_TRUE(QFontInfo(p->redtPreVisualizacao->font()).fixedPitch());
        const QColor fundo(0xFF, 0xF5, 0xA8);
        // Sampled three pixels from the lower left corner, to read the background and not a
        // letter.
        EXPECT_EQ(acoes::CorEm(p->redtPreVisualizacao->viewport(),
                               QPoint(3, p->redtPreVisualizacao->viewport()->height() - 3)),
                  fundo);
        // Each line of the preview, in its alignment.
        const QTextDocument *doc = p->redtPreVisualizacao->document();
        std::vector<TLinhaPreVisualizacao> vistas;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            const Qt::Alignment a = b.blockFormat().alignment();
            // The alignment is a set of flags, so each one is masked out: centre first, then
            // right, and whatever remains counts as left.
            vistas.push_back({a & Qt::AlignHCenter ? taCentro
                              : a & Qt::AlignRight ? taDireita
                                                   : taEsquerda,
                              b.text()});
        }
        // The window must show exactly the lines the core builds, both text and alignment; the
        // checks after this one pin a few of them to literal text.
        EXPECT_EQ(vistas, PreVisualizarPreVenda(QStringLiteral("3001")));
        ASSERT_GT(vistas.size(), 15u);
        EXPECT_EQ(vistas[1].Texto, QStringLiteral("*** PRÉ-VENDA ***"));
        EXPECT_EQ(vistas[4].Texto, QStringLiteral("Cliente: ANA PAULA RODRIGUES"));
        // Closes the preview through whichever widget has the focus; the search window beneath has
        // to stay open.
        Esc(acoes::Foco(p));
    });
    j.btnVisualizar->click();
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(j.isVisible());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(ProcuraPreVendaTest, FalhaNoMeioParaSemMensagemEMantemAsLinhasJaCarregadas)
{
    // The receipt view fails on the second line (a printer gone, say).
    struct TFalhaNaSegundaLinha : TObservadorVenda
    {
        int linhas = 0;
        void ItemAdicionado(const TTVenda &, const TItemVenda &) override
        {
            // The first line passes and the second throws, which stops the loading between two
            // lines of the same pre-sale.
            if (++linhas == 2)
                throw EErro(QStringLiteral("impressora desligada"));
        }
    } falha;
    // The session is given the address of a local object, so it must be removed again before this
    // test ends.
    pdv->Sessao().AdicionarObservador(&falha);
    {
        TfrmProcuraPreVenda j(*pdv, pdv.get());
        j.show();
        j.grdPreVenda->setFocus();
        Enter(j.grdPreVenda);
        // A failed loading does not close the window.
        EXPECT_TRUE(j.isVisible());
    }
    pdv->Sessao().RemoverObservador(&falha);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_TRUE(pdv->Sessao().Aberta());
    EXPECT_EQ(pdv->Sessao().Venda().FNumeroPreVenda, QStringLiteral("3001"));
    // Two and not one: the second line was already in the sale when the observer threw. The third
    // was never reached.
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 2);
    EXPECT_EQ(pdv->Sessao().Venda().Itens()[1]->FEan13, QStringLiteral("7890000000000"));
}
