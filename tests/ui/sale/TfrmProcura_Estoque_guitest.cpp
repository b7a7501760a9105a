// The product lookup on the demo shop with a few products of its own: the
// controls search as the core does, the rows in colour, a pick rung up through
// the quantity dialog, the price edit behind its setting, the stock report.
#include "DialogosPDV.h"

#include "core/sale/PesquisaEstoque.h"
#include "devices/reports/TRelatorio.h"
#include "ui/sale/ModeloEstoque.h"
#include "ui/sale/TfrmProcura_Estoque.h"
#include "ui/sale/TfrmQtde.h"

#include <QAbstractItemModel>
#include <QDeadlineTimer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <gtest/gtest.h>

using namespace dialogos;

// Checks the product lookup through its controls, mostly by comparing its grid with known products
// or with the core's own search. Abre() builds the window, with or without a till behind it, and
// keeps one at a time. With a till, a pick goes through the quantity dialog into the till's sale;
// reports end in a recorder that keeps their name and HTML. Answers to questions and handlers for
// dialogs have to be set before the key that needs them. PrintTo makes GoogleTest show a QString
// as quoted text when a check fails.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// The report road as far as a test sees it: the previews asked for.
class TPreviaGravada : public TSaidaRelatorio
{
public:
    // Takes over the report output for as long as the object lives, so a test creates it before
    // asking for a report.
    TPreviaGravada() { DefinirSaidaRelatorio(this); }
    // Leaves no output set, rather than a pointer to an object that is gone.
    ~TPreviaGravada() override { DefinirSaidaRelatorio(nullptr); }
    // These tests expect previews only, so a request to print fails the test.
    void Imprimir(const TRelatorio &, const QString &) override { ADD_FAILURE() << "impressão"; }
    void Visualizar(const TRelatorio &relatorio) override
    {
        // Both lists grow together: the same index gives the name and the HTML of one preview.
        Modelos << relatorio.Nome();
        Html << relatorio.Html();
    }
    QStringList Modelos, Html;
};

class ProcuraEstoqueTest : public TTestePDV
{
protected:
    void SetUp() override
    {
        TTestePDV::SetUp();
        ExecutaSQL("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, TIPO_DOCUMENTO, "
                   "RESPONSAVEL, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) VALUES (:d, :h, 100, "
                   "'ABERTURA', 'TESTE', '1', 'DINHEIRO')",
                   {{"d", Hoje()}, {"h", Agora().time()}});
        // A service, a product below its minimum and one with no stock, beside
        // the demo's.
        Produto("7899990000017", "T01", "TROCA DE RESISTENCIA DE CHUVEIRO", "SERVIÇO", 0, 0);
        // Stock 2 against a minimum of 6 makes it low but not empty; T03 has 0 against 3, and T01
        // is a service with no stock. The colour and report tests depend on these differences.
        Produto("7899990000024", "T02", "TRAVESSA DE VIDRO REFRATARIO 2L", "PRODUTO", 2, 6);
        Produto("7899990000031", "T03", "TRAVESSEIRO DE PLUMAS", "PRODUTO", 0, 3);
        // Each test starts with an empty message list, whatever the setup produced.
        mensagens->Mensagens.clear();
    }

    static void Produto(const char *ean, const char *codigo, const char *descricao,
                        const char *tipo, double qtde, double minimo)
    {
        // The description is bound once and fills both the product and the receipt column.
        ExecutaSQL("INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, UND_VENDA, "
                   "COD_GRUPO, TIPO_PROD, ATIVO, ESTOQUE_MINIMO) VALUES (:e, :c, :d, :d, 'UN', '1', "
                   ":t, 1, :m)",
                   {{"e", ean}, {"c", codigo}, {"d", descricao}, {"t", QString::fromUtf8(tipo)},
                    {"m", minimo}});
        // Every product made here costs 10 and sells at 25,90, the figures the sale checks are
        // worked from.
        ExecutaSQL("INSERT INTO ESTOQUE (EAN13, QTDE, VAL_CUSTO, VAL_VENDA) VALUES (:e, :q, 10, 25.90)",
                   {{"e", ean}, {"q", qtde}});
    }

    TfrmProcura_Estoque &Abre(bool comPdv = true, const QString &texto = {})
    {
        if (comPdv && !pdv)
            pdv = std::make_unique<TfrmPDV>();
        // A null till stands for the lookup opened from the main menu. Assigning also destroys the
        // previous window, so a reference from an earlier Abre() must not be used any more.
        procura = std::make_unique<TfrmProcura_Estoque>(comPdv ? pdv.get() : nullptr);
        // Set before show(), because the window takes over the typed letter when it opens.
        procura->FTextoDigitado = texto;
        procura->show();
        QCoreApplication::processEvents();
        return *procura;
    }

    // The codes the grid shows, sorted.
    QStringList CodigosNaGrade() const
    {
        QStringList codigos;
        const QAbstractItemModel *m = procura->grdEstoque->model();
        for (int l = 0; l < m->rowCount(); ++l)
            codigos << m->index(l, TModeloEstoque::cCodigo).data().toString();
        // Sorted here and in Codigos(), so the comparison is about which rows are found and not
        // about their order.
        codigos.sort();
        return codigos;
    }

    static QStringList Codigos(const std::vector<TLinhaEstoque> &linhas)
    {
        QStringList codigos;
        for (const TLinhaEstoque &l : linhas)
            codigos << l.COD_PROD;
        codigos.sort();
        return codigos;
    }

    void TearDown() override
    {
        // The window goes first, since it was built on the till that the base class owns.
        procura.reset();
        TTestePDV::TearDown();
    }

    std::unique_ptr<TfrmProcura_Estoque> procura;
};

} // namespace

TEST_F(ProcuraEstoqueTest, AbreComALetraDaTelaEOsControlesPesquisamComoONucleo)
{
    TfrmProcura_Estoque &f = Abre(true, QStringLiteral("t"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulário :- Pesquisa de Estoque / Serviços"));
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("CONSULTAR ESTOQUE / SERVIÇO"));
    EXPECT_EQ(f.edtCodigo->text(), QStringLiteral("t"));
    EXPECT_TRUE(f.rbDescricao->isChecked());
    EXPECT_TRUE(f.chkSaldoZero->isChecked());
    EXPECT_TRUE(f.chkServicos->isChecked());
    EXPECT_EQ(f.edtLimite->value(), 100);
    EXPECT_TRUE(f.grdEstoque->isColumnHidden(TModeloEstoque::cValorCusto));
    // One letter: no condition, the first hundred rows.
    EXPECT_EQ(f.grdEstoque->model()->rowCount(), 100);
    EXPECT_EQ(f.lblTotalEncontrado->text(), QStringLiteral("Total de registros encontados .: 100"));
    // The same joins the lookup needs: a product without stock row or group is not counted.
    const int total = ConsultaValor("SELECT COUNT(*) FROM ESTOQUE E JOIN PRODUTO P ON E.EAN13 = "
                                    "P.EAN13 JOIN GRUPO G ON G.COD_GRUPO = P.COD_GRUPO WHERE "
                                    "P.ATIVO = 1")
                          .toInt();
    // Counted in the background.
    const QString cadastrado = QStringLiteral("Total Cadastrado .: %1").arg(total);
    // The count arrives through the event loop, so events are processed in short turns until the
    // label changes or ten seconds pass. The check after the loop reports a timeout.
    for (QDeadlineTimer prazo(10000); f.lblTotalCadastrado->text() != cadastrado && !prazo.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(f.lblTotalCadastrado->text(), cadastrado);
    // Opening the lookup writes a single entry to the log.
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM LOG WHERE ACAO = 'ESTOQUE - CONSULTA' AND "
                            "ID_REGISTRO = '0'")
                  .toInt(),
              1);

    // The next key adds to the letter.
    QCoreApplication::processEvents();
    // Sent to whichever widget has the focus: the letter brought from the till must be neither
    // selected nor replaced, or the result would be "r" instead of "tr".
    Digita(acoes::Foco(&f), QStringLiteral("r"));
    EXPECT_EQ(f.edtCodigo->text(), QStringLiteral("tr"));

    // Each filter and check-box combination gives the core's rows.
    struct
    {
        QRadioButton *filtro;
        TFiltroPesquisaEstoque tipo;
        const char *texto;
    } const filtros[] = {{f.rbDescricao, fpDescricao, "trav"},
                         {f.rbCodProduto, fpCodigoProduto, "T0"},
                         {f.rbCodBarras, fpCodigoBarras, "789999"}};
    // The focus is put back each time, because Enter in the text moves it to the grid.
    const auto enterNoTexto = [&f] {
        f.edtCodigo->setFocus();
        Enter(f.edtCodigo);
    };
    for (const auto &filtro : filtros) {
        filtro.filtro->setChecked(true);
        f.edtCodigo->setText(QString::fromUtf8(filtro.texto));
        if (filtro.tipo == fpCodigoBarras) // a barcode waits for Enter
            enterNoTexto();
        for (bool zero : {true, false})
            for (bool servicos : {true, false}) {
                f.chkSaldoZero->setChecked(zero);
                f.chkServicos->setChecked(servicos);
                // The expected rows come from the core with the same text, filter and boxes, four
                // combinations for each filter.
                TCriterioEstoque c;
                c.Filtro = filtro.tipo;
                c.Texto = QString::fromUtf8(filtro.texto);
                c.SaldoZero = zero;
                c.Servicos = servicos;
                SCOPED_TRACE(testing::Message() << filtro.texto << zero << servicos);
                EXPECT_EQ(CodigosNaGrade(), Codigos(PesquisaEstoqueSimples(c)));
            }
    }
    f.chkSaldoZero->setChecked(true);
    f.chkServicos->setChecked(true);
    // The barcode filter is still on with 789999, the start that the three products from SetUp
    // share.
    EXPECT_EQ(CodigosNaGrade(), (QStringList{"T01", "T02", "T03"}));
    // Enter in the text moves to the grid.
    EXPECT_EQ(f.focusWidget(), f.grdEstoque);

    // A barcode typed without Enter searches nothing yet.
    f.edtCodigo->setText(QStringLiteral("7899990000024"));
    EXPECT_EQ(CodigosNaGrade(), (QStringList{"T01", "T02", "T03"}));
    enterNoTexto();
    EXPECT_EQ(CodigosNaGrade(), QStringList{"T02"});
    // Nothing found: the grid empties and the last count stays.
    f.edtCodigo->setText(QStringLiteral("0000000000000"));
    enterNoTexto();
    EXPECT_EQ(f.grdEstoque->model()->rowCount(), 0);
    // The 1 is left over from the search that found T02.
    EXPECT_EQ(f.lblTotalEncontrado->text(), QStringLiteral("Total de registros encontados .: 1"));
}

TEST_F(ProcuraEstoqueTest, LinhasEmCoresEOrdemPeloTitulo)
{
    TfrmProcura_Estoque &f = Abre(false, QStringLiteral("T0"));
    // Changing the filter searches again by itself: T0 is now looked for in the codes.
    f.rbCodProduto->setChecked(true);
    const QAbstractItemModel *m = f.grdEstoque->model();
    ASSERT_EQ(m->rowCount(), 3);
    QMap<QString, QString> cores;
    for (int l = 0; l < m->rowCount(); ++l) {
        const QVariant fundo = m->index(l, TModeloEstoque::cDescricao).data(Qt::BackgroundRole);
        // A row with no background gives an empty text, so it cannot be mistaken for a colour.
        cores[m->index(l, TModeloEstoque::cCodigo).data().toString()] =
            fundo.isValid() ? fundo.value<QColor>().name().toUpper() : QString();
    }
    // The service has no stock either, yet takes the service colour and not that of an empty
    // stock.
    EXPECT_EQ(cores.value("T01"), "#A8DBA8");
    EXPECT_EQ(cores.value("T02"), "#DFCD45");
    // Zero is also below its minimum of 3; the colour for no stock wins over the one for low
    // stock.
    EXPECT_EQ(cores.value("T03"), "#FF9F80");
    EXPECT_TRUE(MostraTexto(f, QStringLiteral("- Saldo abaixo do estoque mínimo")));
    EXPECT_TRUE(MostraTexto(f, QStringLiteral("- Saldo igual ou menor que zero")));
    EXPECT_TRUE(MostraTexto(f, QStringLiteral("- Serviços cadastrados")));

    // A click on a title sorts by that column (stock, as numbers).
    f.grdEstoque->sortByColumn(TModeloEstoque::cEstoqueAtual, Qt::DescendingOrder);
    EXPECT_EQ(m->index(0, TModeloEstoque::cCodigo).data().toString(), "T02");
}

TEST_F(ProcuraEstoqueTest, EscolhaIniciaAVendaEPassaPelaQuantidade)
{
    TfrmProcura_Estoque &f = Abre(true, QStringLiteral("travessa"));
    ASSERT_EQ(CodigosNaGrade(), QStringList{"T02"});
    mensagens->Respostas = {true}; // "DESEJA INICIAR UMA VENDA ?"
    // Prepared before Enter, because the quantity dialog is answered while that key is being
    // handled.
    acoes::QuandoAbrir<TfrmQtde>([](TfrmQtde *q) {
        q->edtQtde->setText(QStringLiteral("3"));
        Enter(q->edtQtde);
    });
    f.grdEstoque->setFocus();
    Enter(f.grdEstoque);

    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("CONFIRMAÇÃO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("DESEJA INICIAR UMA VENDA ?"));
    EXPECT_TRUE(pdv->Sessao().Aberta());
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 1);
    EXPECT_EQ(Linha(1).FCodigoProduto, QStringLiteral("T02"));
    EXPECT_DOUBLE_EQ(Linha(1).FQtde, 3);
    // 3 x 25,90 = 77,70; the cost of 10 stays per unit.
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 77.70);
    EXPECT_DOUBLE_EQ(Linha(1).FValorCusto, 10);
    // The quantity closed the lookup.
    EXPECT_FALSE(f.isVisible());

    // Declining a new sale picks nothing.
    pdv->Sessao().NovaVendaVazia();
    // This replaces the first window, so f is no longer valid from here on.
    TfrmProcura_Estoque &g = Abre(true, QStringLiteral("travessa"));
    mensagens->Respostas = {false};
    g.grdEstoque->setFocus();
    Enter(g.grdEstoque);
    EXPECT_FALSE(pdv->Sessao().Aberta());
    // The refusal leaves the lookup open for another choice.
    EXPECT_TRUE(g.isVisible());
}

TEST_F(ProcuraEstoqueTest, PrecoComF1SoComAPermissaoEComOCaixaAberto)
{
    // Without the setting: no heading note, F1 opens no editor.
    {
        TfrmProcura_Estoque &f = Abre(true, QStringLiteral("travessa"));
        EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("CONSULTAR ESTOQUE / SERVIÇO"));
        f.grdEstoque->setFocus();
        acoes::Tecla(f.grdEstoque, Qt::Key_F1);
        const QModelIndex preco = f.grdEstoque->model()->index(0, TModeloEstoque::cValorVenda);
        EXPECT_FALSE(f.grdEstoque->model()->flags(preco) & Qt::ItemIsEditable);
        // The model itself refuses the new price, not just the F1 key.
        EXPECT_FALSE(f.grdEstoque->model()->setData(preco, 1.0));
    }
    modulo->Grava(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO, true);
    // From the main menu (no till) the setting changes nothing either.
    {
        TfrmProcura_Estoque &f = Abre(false, QStringLiteral("travessa"));
        EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("CONSULTAR ESTOQUE / SERVIÇO"));
        acoes::Tecla(f.grdEstoque, Qt::Key_F1);
        EXPECT_FALSE(f.grdEstoque->model()->flags(f.grdEstoque->model()->index(
                         0, TModeloEstoque::cValorVenda))
                     & Qt::ItemIsEditable);
        Enter(f.grdEstoque); // nothing to pick for
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    }
    // With a sale already open, the pick below goes straight to the quantity without asking to
    // start one.
    pdv->Sessao().IniciarVenda();
    TfrmProcura_Estoque &f = Abre(true, QStringLiteral("travessa"));
    EXPECT_EQ(f.lblTitulo->text(),
              QStringLiteral("CONSULTAR ESTOQUE / SERVIÇO - Editar Valor do Produto [F1]"));
    f.grdEstoque->setFocus();
    acoes::Tecla(f.grdEstoque, Qt::Key_F1);
    auto *editor = qobject_cast<QWidget *>(QApplication::focusWidget());
    // Whatever has the focus must lie inside the grid and not be the grid itself; only then is it
    // the cell's editor.
    ASSERT_TRUE(editor && editor != f.grdEstoque && f.grdEstoque->isAncestorOf(editor));
    // The price is accepted from a plain text field or a spin box, so the test does not depend on
    // which one the grid uses.
    if (auto *campo = qobject_cast<QLineEdit *>(editor))
        campo->setText(QStringLiteral("19,90"));
    else if (auto *numero = qobject_cast<QAbstractSpinBox *>(editor)) {
        numero->selectAll();
        Digita(numero, QStringLiteral("19,90"));
    }
    Enter(editor); // confirms the price, picks nothing yet
    QCoreApplication::processEvents();
    // The first Enter ends in the editor and must not also pick the row.
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 0);
    EXPECT_EQ(f.grdEstoque->model()->index(0, TModeloEstoque::cValorVenda).data().toString(),
              QStringLiteral("19,90"));
    acoes::QuandoAbrir<TfrmQtde>([](TfrmQtde *q) {
        q->edtQtde->setText(QStringLiteral("2"));
        Enter(q->edtQtde);
    });
    f.grdEstoque->setFocus();
    Enter(f.grdEstoque);
    ASSERT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 1);
    EXPECT_DOUBLE_EQ(Linha(1).FValorProduto, 19.90);
    // 2 x 19,90 = 39,80, worked from the edited price.
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 39.80);
    // The edit counts for this pick only: the stock table keeps 25,90.
    EXPECT_DOUBLE_EQ(ConsultaValor("SELECT VAL_VENDA FROM ESTOQUE WHERE EAN13 = '7899990000024'")
                         .toDouble(),
                     25.90);
}

TEST_F(ProcuraEstoqueTest, RelatorioDeEstoqueComOuSemSaldoZero)
{
    // Created before the window, so the output is in place when F5 is pressed.
    TPreviaGravada previa;
    TfrmProcura_Estoque &f = Abre(false, QStringLiteral("trav"));
    ASSERT_EQ(CodigosNaGrade(), (QStringList{"T02", "T03"}));
    mensagens->Respostas = {true};
    acoes::Tecla(f.edtCodigo, Qt::Key_F5);
    ASSERT_EQ(previa.Modelos, QStringList{"frxReportEstoque"});
    EXPECT_TRUE(previa.Html[0].contains("TRAVESSEIRO DE PLUMAS"));
    // "Sim" lets T03 in with its zero stock, so the report has both rows.
    EXPECT_TRUE(previa.Html[0].contains("Total de registros: 2"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("DESEJA INCLUIR SALDO IGUAL OU MENOR QUE ZERO NO RELATÓRIO ?"));

    // "Não": the rows that start with the text and have stock.
    mensagens->Respostas = {false};
    acoes::Tecla(f.edtCodigo, Qt::Key_F5);
    ASSERT_EQ(previa.Html.size(), 2);
    // Only T02 remains, with stock 2; being below its minimum does not leave it out.
    EXPECT_TRUE(previa.Html[1].contains("TRAVESSA DE VIDRO"));
    EXPECT_FALSE(previa.Html[1].contains("TRAVESSEIRO"));
    EXPECT_EQ(CodigosNaGrade(), (QStringList{"T02", "T03"})); // searched again
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM LOG WHERE ACAO = 'ESTOQUE - RELATORIO'").toInt(), 2);

    // No rows: the message, no report.
    f.edtCodigo->setText(QStringLiteral("xyzw"));
    // The earlier questions are removed, so a size of 1 shows that the notice came alone, without
    // the question about zero stock.
    mensagens->Mensagens.clear();
    acoes::Tecla(f.edtCodigo, Qt::Key_F5);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("NÃO EXISTEM REGISTROS !"));
    // Still the two previews from before.
    EXPECT_EQ(previa.Html.size(), 2);
}
