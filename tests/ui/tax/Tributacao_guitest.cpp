// The three fiscal-code searches and the tax-correction window, on the demo
// shop's code tables: keys, captions, filters, row colours, what reaches the
// caller, and that nothing is written to the database.
#include "BancoTeste.h"
#include "DialogosPDV.h"

#include "core/data/CadeiaDados.h"
#include "core/data/Consulta.h"
#include "core/tax/CodigosFiscais.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/tax/TfrmCorrigiTributacao.h"
#include "ui/tax/TfrmProcuraCodigoFiscal.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace dialogos;

namespace {

// Reads one column as text through the view's model, so the result follows the filter and row
// order in force at the moment of the call. The column number is the model's own, which also
// counts hidden columns.
QStringList Coluna(const TfrmProcuraCodigoFiscal &j, int coluna)
{
    const QAbstractItemModel *m = j.grdCodigos->model();
    QStringList valores;
    for (int i = 0; i < m->rowCount(); ++i)
        valores << m->data(m->index(i, coluna)).toString();
    return valores;
}

// Collects the headers in model order and leaves out the columns the grid hides, so the tests
// compare only what the user can see.
QStringList TitulosVisiveis(const TfrmProcuraCodigoFiscal &j)
{
    const QAbstractItemModel *m = j.grdCodigos->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!j.grdCodigos->isColumnHidden(c))
            titulos << m->headerData(c, Qt::Horizontal).toString();
    return titulos;
}

using TTributacaoTest = TTestePDV;

} // namespace

// Runs one set of checks over the three searches, with everything that differs between them held
// in a table. The steps build on each other: the full row count is taken first, then the filter
// must reduce it, then clearing must restore it.
TEST_F(TTributacaoTest, AsTresPesquisas)
{
    // One search and what it should show. The function in cria returns a new window that the
    // caller must own. An empty achados means that no exact list is compared, only the general
    // rules on count and order.
    struct TCaso
    {
        std::function<TfrmProcuraCodigoFiscal *()> cria;
        QString titulo, cabecalho, dica;
        QStringList colunas;
        int colunaCodigo;
        QString digitado, mostrado;
        QStringList achados;
        QString tabela;
    };
    // The CFOP field turns what is typed into capitals ("serviço" becomes "SERVIÇO"), while the
    // CEST field keeps "Cerveja" as typed. That is why typed and shown text are separate columns.
    const TCaso casos[] = {
        {[] { return new TfrmProcuraCFOP; },
         QStringLiteral("Formulário :- Pesquisa de Código Fiscal de Operações e Prestações"),
         QStringLiteral("CONSULTAR CFOP"),
         QStringLiteral("Código ou Descrição"),
         {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")},
         1,
         QStringLiteral("serviço"),
         QStringLiteral("SERVIÇO"),
         {QStringLiteral("5933"), QStringLiteral("5949")},
         QStringLiteral("CFOP")},
        {[] { return new TfrmProcurarNCM; },
         QStringLiteral("Formulário :- Pesquisa de Nomenclatura Comum do Mercosul"),
         QStringLiteral("CONSULTAR NCM"),
         QStringLiteral("Código ou Descrição"),
         {QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO")},
         1,
         QStringLiteral("0401"),
         QStringLiteral("0401"),
         {},
         QStringLiteral("NCM")},
        {[] { return new TfrmProcuraCEST; },
         QStringLiteral(
             "Formulário :- Pesquisa de Código Especificador de Substituição Tributária"),
         QStringLiteral("CONSULTAR CEST"),
         QStringLiteral("CEST, NCM ou Descrição"),
         {QStringLiteral("CEST"), QStringLiteral("NCM"), QStringLiteral("DESCRIÇÃO")},
         1,
         QStringLiteral("Cerveja"),
         QStringLiteral("Cerveja"),
         {},
         QStringLiteral("CEST")},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.tabela.toStdString());
        // Takes ownership of the window, so each one is destroyed at the end of its pass, before
        // the next is created.
        std::unique_ptr<TfrmProcuraCodigoFiscal> j(c.cria());
        j->show();
        EXPECT_EQ(j->windowTitle(), c.titulo);
        EXPECT_EQ(j->lblTitulo->text(), c.cabecalho);
        EXPECT_EQ(j->edtPesquisa->placeholderText(), c.dica);
        EXPECT_EQ(j->focusWidget(), j->edtPesquisa);
        EXPECT_EQ(TitulosVisiveis(*j), c.colunas);
        // A table name cannot be a bound parameter in SQL, so it is joined into the text. It comes
        // only from the fixed cases above.
        const int total = ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM ") + c.tabela).toInt();
        // The later checks depend on this: rows 0 and 1 must exist for the colours, and the filter
        // needs room to return some rows but not all of them. With too few rows the test stops
        // here.
        ASSERT_GT(total, 2);
        EXPECT_EQ(j->grdCodigos->model()->rowCount(), total);

        // Alternate rows: white, then light grey, black text.
        const QAbstractItemModel *m = j->grdCodigos->model();
        EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(),
                  QColor(243, 242, 241));
        EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        // The model's answers above only say which colour it offers. This one looks for the grey
        // in the grid as painted, so a style or delegate that ignored the model would be noticed.
        EXPECT_TRUE(acoes::MostraCor(j->grdCodigos->viewport(), QColor(243, 242, 241)));

        Digita(j->edtPesquisa, c.digitado);
        EXPECT_EQ(j->edtPesquisa->text(), c.mostrado);
        const QStringList achados = Coluna(*j, c.colunaCodigo);
        if (!c.achados.isEmpty())
            EXPECT_EQ(achados, c.achados);
        // Together with the next check, this requires 0 < found < total: a filter that finds
        // nothing fails, and so does one that lets everything through.
        EXPECT_GT(achados.size(), 0);
        EXPECT_LT(achados.size(), total);
        // Sorting a copy and comparing it with the original shows that the filtered rows come in
        // ascending code order, compared as text.
        QStringList ordenados = achados;
        ordenados.sort();
        EXPECT_EQ(achados, ordenados);

        // Clearing the text brings every row back.
        j->edtPesquisa->clear();
        EXPECT_EQ(j->grdCodigos->model()->rowCount(), total);
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

// Covers the ways to leave a search: F5, a double click and Esc. Each block has its own window, so
// a result left by one cannot pass for that of the next.
TEST_F(TTributacaoTest, SelecionarOuFecharPelasTeclas)
{
    {
        // The arrows walk the rows from the search field; F5 takes the third.
        TfrmProcuraCFOP j;
        j.show();
        // The walk starts on row 0: three times down gives 1, 2, 3, and once up gives 2, which is
        // index 2 in the list read below. Keys go to the search field, so it must pass the arrows
        // on to the grid.
        acoes::Tecla(j.edtPesquisa, Qt::Key_Down);
        acoes::Tecla(j.edtPesquisa, Qt::Key_Down);
        acoes::Tecla(j.edtPesquisa, Qt::Key_Down);
        acoes::Tecla(j.edtPesquisa, Qt::Key_Up);
        // Read before F5, while the list is still on screen, so the choice is compared with what
        // the user saw. at(2) needs at least three rows.
        const QString esperado = Coluna(j, 1).at(2);
        acoes::Tecla(j.edtPesquisa, Qt::Key_F5);
        EXPECT_EQ(j.result(), QDialog::Accepted);
        EXPECT_EQ(j.CodigoEscolhido(), esperado);
    }
    {
        // A double click on a row.
        TfrmProcuraCEST j;
        j.show();
        // This is an NCM, not a CEST: the search also matches on that column, yet the value
        // returned below is the row's CEST.
        Digita(j.edtPesquisa, QStringLiteral("22030000"));
        ASSERT_GE(j.grdCodigos->model()->rowCount(), 1);
        // The click lands on column 3, away from the code in column 1, so the choice must depend
        // on the row and not on the cell.
        const QModelIndex indice = j.grdCodigos->model()->index(0, 3);
        emit j.grdCodigos->doubleClicked(indice);
        EXPECT_EQ(j.result(), QDialog::Accepted);
        EXPECT_EQ(j.CodigoEscolhido(), QStringLiteral("0302100"));
    }
    {
        // Esc cancels; F5 with no row does nothing.
        TfrmProcurarNCM j;
        j.show();
        Digita(j.edtPesquisa, QStringLiteral("XYZ NENHUM"));
        EXPECT_EQ(j.grdCodigos->model()->rowCount(), 0);
        acoes::Tecla(j.edtPesquisa, Qt::Key_F5);
        EXPECT_TRUE(j.isVisible());
        Esc(j.edtPesquisa);
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(j.result(), QDialog::Rejected);
    }
}

// Follows one item through the window: its codes fill the fields, the searches and lists change
// some of them, and Tributacao() returns the outcome. The caller gets the new values while the
// product row stays untouched.
TEST_F(TTributacaoTest, CorrecaoAbreComOsDadosDoItemEDevolveOsCampos)
{
    // Joins four columns into one value, so a single comparison at the end detects a change in any
    // of them. NCM goes through COALESCE because in SQL a null joined with || makes the whole
    // result null, and the comparison would then prove nothing.
    const QString antes =
        ConsultaValor(QStringLiteral("SELECT COALESCE(NCM,'') || '|' || CFOP || '|' || CSOSN || "
                                     "'|' || PIS FROM PRODUTO WHERE COD_PROD = '213'"))
            .toString();
    // The fields are filled by position, so their order must match the struct. The empty strings
    // are the codes the item lacks.
    const TTributacaoProduto item{QStringLiteral("BOLO DE FUBÁ CASEIRO"),
                                  QString(),
                                  QStringLiteral("5102"),
                                  QString(),
                                  QStringLiteral("102"),
                                  QStringLiteral("49"),
                                  QStringLiteral("49"),
                                  QString()};
    TfrmCorrigiTributacao j(item);
    j.show();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário :: Corrigir Tributação"));
    EXPECT_EQ(j.lblTitulo->text(), QStringLiteral("CORRIGIR TRIBUTAÇÃO"));
    EXPECT_EQ(j.lblProduto->text(), QStringLiteral("Produto: BOLO DE FUBÁ CASEIRO"));
    EXPECT_TRUE(MostraTexto(
        j, QStringLiteral("PRODUTO NÃO POSSUI TODAS INFORMAÇÕES SOBRE TRIBUTAÇÕES, PREENCHA OS "
                          "CAMPOS OBRIGATÓRIOS (*) PARA GERAR O CUPOM!")));
    EXPECT_TRUE(MostraTexto(
        j, QStringLiteral("Após finalizar a venda será necessário acessar o módulo Retaguarda e "
                          "atualizar os dados de tributação no cadastro do produto.")));
    // The asterisk marks the required fields; CEST is the only label here without one.
    for (const char *rotulo :
         {"CFOP *", "NCM *", "CEST", "CSOSN *", "COFINS *", "PIS *", "ORIGEM *"})
        EXPECT_TRUE(MostraTexto(j, QString::fromUtf8(rotulo))) << rotulo;
    EXPECT_EQ(j.btnProcurarCFOP->toolTip(), QStringLiteral("PROCURAR CFOP"));
    EXPECT_EQ(j.btnProcurarNCM->toolTip(), QStringLiteral("PROCURAR NCM"));
    EXPECT_EQ(j.btnProcurarCEST->toolTip(), QStringLiteral("PROCURAR CEST"));
    EXPECT_EQ(j.edtCFOP->text(), QStringLiteral("5102"));
    EXPECT_TRUE(j.edtNCM->text().isEmpty());
    // The lists on the item's codes, by their labels; blank where it has none.
    EXPECT_TRUE(j.cmbCSOSN->currentText().startsWith(QStringLiteral("102 - ")));
    EXPECT_TRUE(j.cmbPIS->currentText().startsWith(QStringLiteral("49 - ")));
    EXPECT_TRUE(j.cmbCOFINS->currentText().startsWith(QStringLiteral("49 - ")));
    // -1 is Qt's index for no selection: a missing code must leave the list blank and not fall on
    // its first entry, which would look like a real choice. The count below shows that the list
    // itself was filled.
    EXPECT_EQ(j.cmbOrigem->currentIndex(), -1);
    EXPECT_GT(j.cmbOrigem->count(), 5);

    // Enter walks the fields.
    EXPECT_EQ(j.focusWidget(), j.edtCFOP);
    Enter(j.edtCFOP);
    EXPECT_EQ(j.focusWidget(), j.edtNCM);

    // The NCM search: cancelled, the field stays; chosen, the code goes in. The
    // set is closed after each.
    acoes::QuandoAbrir<TfrmProcurarNCM>([](TfrmProcurarNCM *busca) { Esc(busca->edtPesquisa); });
    j.btnProcurarNCM->click();
    EXPECT_TRUE(j.edtNCM->text().isEmpty());
    EXPECT_FALSE(CadeiaFiscal(TTabelaFiscal::NCM).Aberta());
    // No arrow key is pressed before F5, so the first row left by the filter must already be the
    // current one.
    acoes::QuandoAbrir<TfrmProcurarNCM>([](TfrmProcurarNCM *busca) {
        Digita(busca->edtPesquisa, QStringLiteral("04012010"));
        acoes::Tecla(busca->edtPesquisa, Qt::Key_F5);
    });
    j.btnProcurarNCM->click();
    EXPECT_EQ(j.edtNCM->text(), QStringLiteral("04012010"));
    EXPECT_FALSE(CadeiaFiscal(TTabelaFiscal::NCM).Aberta());
    acoes::QuandoAbrir<TfrmProcuraCEST>([](TfrmProcuraCEST *busca) {
        Digita(busca->edtPesquisa, QStringLiteral("0302100"));
        acoes::Tecla(busca->edtPesquisa, Qt::Key_F5);
    });
    j.btnProcurarCEST->click();
    EXPECT_EQ(j.edtCEST->text(), QStringLiteral("0302100"));

    // The position is looked up by code, so the test does not depend on the order of the list.
    // Moving from 102 to 500 also shows that the result is read from the list and not copied from
    // the item.
    j.cmbCSOSN->setCurrentIndex(
        LinhaDoCodigo(CadeiaSituacao(TListaSituacao::CSOSN), QStringLiteral("500")));

    // F5 closes with OK whatever is still empty (the origin here).
    acoes::Tecla(j.edtCFOP, Qt::Key_F5);
    EXPECT_EQ(j.result(), QDialog::Accepted);
    // Read after the window has closed, which works because closing only hides it: the object and
    // its fields live until the end of the test.
    const TTributacaoProduto t = j.Tributacao();
    EXPECT_EQ(t.DESC_PROD, item.DESC_PROD);
    EXPECT_EQ(t.NCM, QStringLiteral("04012010"));
    EXPECT_EQ(t.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(t.CEST, QStringLiteral("0302100"));
    EXPECT_EQ(t.CSOSN, QStringLiteral("500"));
    EXPECT_EQ(t.PIS, QStringLiteral("49"));
    EXPECT_EQ(t.COFINS, QStringLiteral("49"));
    EXPECT_TRUE(t.ORIGEM.isEmpty());
    // ORIGEM is the only one of the fields checked above that is still empty, and that is enough
    // to count as incomplete. Accepted therefore does not mean complete, and the caller has to
    // test for it.
    EXPECT_TRUE(TributacaoIncompleta(t));

    // The product in the database is as it was.
    EXPECT_EQ(
        ConsultaValor(
            QStringLiteral("SELECT COALESCE(NCM,'') || '|' || CFOP || '|' || CSOSN || '|' || PIS "
                           "FROM PRODUTO WHERE COD_PROD = '213'"))
            .toString(),
        antes);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

// Tries each way of closing the window and the result it must give. Esc and the two close buttons
// reject; the warning icon gives the same result as Corrigir.
TEST_F(TTributacaoTest, CorrecaoFechaPeloEscPeloXOuPeloAviso)
{
    // Only the first three fields are given; the rest start as empty strings. The item is thus
    // incomplete, and the accepting cases show that this does not hold the window open.
    const TTributacaoProduto item{QStringLiteral("SALGADO"), QString(), QStringLiteral("5102")};
    struct TCaso
    {
        const char *nome;
        std::function<void(TfrmCorrigiTributacao &)> acao;
        int resultado;
    };
    const TCaso casos[] = {
        {"Esc", [](TfrmCorrigiTributacao &j) { Esc(j.edtCFOP); }, QDialog::Rejected},
        {"Fechar (ESC)", [](TfrmCorrigiTributacao &j) { j.btnFechar->click(); }, QDialog::Rejected},
        {"X do título",
         [](TfrmCorrigiTributacao &j) {
             // Found by type and object name, unlike the case above, which uses the window's own
             // btnFechar member. Renaming the title bar button would make findChild return null
             // here.
             j.findChild<QToolButton *>(QStringLiteral("btnFechar"))->click();
         },
         QDialog::Rejected},
        {"ícone do aviso", [](TfrmCorrigiTributacao &j) { j.imgAviso->click(); },
         QDialog::Accepted},
        {"Corrigir (F5)", [](TfrmCorrigiTributacao &j) { j.btnCorrigir->click(); },
         QDialog::Accepted},
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new window for every case, since result() keeps its value after closing and could
        // otherwise carry over into the next check.
        TfrmCorrigiTributacao j(item);
        j.show();
        c.acao(j);
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(j.result(), c.resultado);
    }
}
