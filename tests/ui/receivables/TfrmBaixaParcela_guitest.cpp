// The receivables windows on the demo shop (embedded database, real windows
// offscreen): searching, marking instalments of one customer, paying one and
// several through the payment dialog (with the late interest), the receipt on
// the receipt printer, deleting a payment behind the supervisor, the booklet of
// the listed instalments, and the due-today window.
#include "DialogosPDV.h"
#include "LeitorEscPos.h"
#include "SaidaRelatorioGravada.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/receivables/ModelosReceber.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/reports/TRelatorio.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/receivables/LigacaoReceber.h"
#include "ui/receivables/TfrmAvisoVencimento.h"
#include "ui/receivables/TfrmBaixaParcela.h"
#include "ui/receivables/TfrmQuitacaoParcela.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>

using namespace dialogos;

namespace {

// Seeds two customers' sales straight into the database, drives the receivables windows through
// their real widgets and checks the outcome in the tables, the messages and the printed file.
// Dialogs are handled by actions registered with QuandoAbrir before the click that opens them,
// because the statements after the click already expect the dialog's work to be done. Instalments
// are addressed by a code made of their position and the sale number, so 1700 is the first of sale
// 700. Messages gather in a shared list, which tests clear before checking a new step.
class BaixaParcelaTest : public TTestePDV
{
protected:
    void SetUp() override
    {
        TTestePDV::SetUp();
        // MÁRCIA (1004): sale 700, 3 x 40,00 from 10 days ago; ANA (1002): sale
        // 701, 2 x 50,00, the first paid.
        Venda(QStringLiteral("700"), QStringLiteral("1004"), {40, 40, 40}, Hoje().addDays(-10));
        Venda(QStringLiteral("701"), QStringLiteral("1002"), {50, 50}, Hoje().addDays(5));
        // Marked as paid by a direct UPDATE, without a row in PAGAMENTO_PARCELA or CAIXA, so the
        // counts in the tests cover just the payments made through the windows.
        ExecutaSQL(
            QStringLiteral("UPDATE PARCELA SET VALOR_PAGO = 50, STATUS = 'F', "
                           "DATA_HORA_PAGAMENTO = CURRENT_TIMESTAMP WHERE N_PARCELA = '1701'"));
        // Leaves the list empty, so Titulos shows what the test itself caused.
        mensagens->Mensagens.clear();
    }

    // Writes one sale and an instalment for each value, due a month apart from primeiro onwards.
    // The sale's own totals stay 0; the amounts the tests rely on are in PARCELA.
    static void Venda(const QString &numero, const QString &cliente, const QVector<double> &valores,
                      const QDate &primeiro)
    {
        ExecutaSQL(QStringLiteral("INSERT INTO VENDA (N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, "
                                  "SUB_TOTAL) VALUES (:n, :c, :d, 0, 0)"),
                   {{"n", numero}, {"c", cliente}, {"d", Hoje().addMonths(-1)}});
        // Counts from 1 because k is stored as the instalment number and also starts its code; the
        // value and the month offset use k - 1.
        for (int k = 1; k <= valores.size(); ++k) {
            // For k = 2 and sale 701 this gives 2701.
            const QString codigo = QString::number(k) + numero;
            // The bar code is a 1, the code padded with zeros to 11 places and a constant 0, which
            // makes 13 digits: 1700 becomes 1000000017000.
            ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, "
                                      "TOTAL_PARCELA, VALOR_PARCELA, DATA_VENCIMENTO, COD_CLIENTE, "
                                      "EAN13) VALUES (:v, :p, :k, :t, :valor, :venc, :c, :ean)"),
                       {{"v", numero},
                        {"p", codigo},
                        {"k", k},
                        {"t", int(valores.size())},
                        {"valor", valores[k - 1]},
                        {"venc", primeiro.addMonths(k - 1)},
                        {"c", cliente},
                        {"ean", QStringLiteral("1") + codigo.rightJustified(11, QLatin1Char('0'))
                                    + QLatin1Char('0')}});
        }
    }

    // The receipt printer on, writing to a file.
    QString ImpressoraEmArquivo()
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("recibos.prn"));
        // Removes earlier output, so the text read later comes from this test's printing.
        QFile::remove(arquivo);
        // Set on the module's record in memory, not in the CONFIG table.
        modulo->ConfigImpressao->FImpressoraAtiva = true;
        modulo->ConfigImpressao->FImpressoraESCPOS = 1;
        modulo->ConfigImpressao->FColunas = 48;
        modulo->ConfigImpressao->FPorta = arquivo;
        return arquivo;
    }
    // If the file cannot be opened the decoder is never fed, so a receipt that was not printed
    // shows up as missing text rather than as an error here.
    static QStringList TextosImpressos(const QString &arquivo)
    {
        QFile f(arquivo);
        TLeitorEscPos leitor;
        if (f.open(QIODevice::ReadOnly))
            leitor.Ler(f.readAll());
        return leitor.Textos();
    }

    // Keeps the order of the list, so a comparison checks the sorting as well as the filter.
    static QStringList Codigos(const TfrmBaixaParcela &j)
    {
        QStringList c;
        for (const TLinhaReceber &l : j.Parcelas().Linhas())
            c << l.N_PARCELA;
        return c;
    }
    // Gives -1 when the code is not listed. Clica would then get an invalid index, so the code
    // must be in the current search result.
    static int Linha(const TfrmBaixaParcela &j, const QString &codigo)
    {
        return int(Codigos(j).indexOf(codigo));
    }
    // Setting the current index does not emit clicked, so the signal is sent by hand afterwards,
    // when the row is already current. The default column toggles the mark; another column just
    // selects the row.
    static void Clica(TfrmBaixaParcela &j, int linha, int coluna = TModeloParcelas::cpMarca)
    {
        const QModelIndex indice = j.grdParcelas->model()->index(linha, coluna);
        j.grdParcelas->setCurrentIndex(indice);
        emit j.grdParcelas->clicked(indice);
    }
    // Reads the table rather than the grid, so it shows what was really saved.
    static QString Status(const QString &codigo)
    {
        return ConsultaValor(QStringLiteral("SELECT STATUS FROM PARCELA WHERE N_PARCELA = :p"),
                             {{"p", codigo}})
            .toString();
    }
    static int Conta(const QString &sql) { return ConsultaValor(sql).toInt(); }
    QStringList Titulos() const
    {
        QStringList t;
        for (const TMensagemGravada &m : mensagens->Mensagens)
            t << m.Titulo + QStringLiteral(": ") + m.Texto;
        return t;
    }
    // Writes a picture when PDV_CAPTURAS names a folder and otherwise does nothing, so no check
    // may depend on it.
    static void Captura(QWidget &janela, const QString &nome)
    {
        if (qEnvironmentVariableIsSet("PDV_CAPTURAS"))
            janela.grab().save(qEnvironmentVariable("PDV_CAPTURAS") + u'/' + nome
                               + QStringLiteral(".png"));
    }
};

} // namespace

TEST_F(BaixaParcelaTest, PesquisaMarcaEPagaUmaParcelaComJurosEImprimeORecibo)
{
    // Interest per day of delay. Instalment 1700 is 10 days late, so 10 x 0,50 adds 5,00 and its
    // 40,00 become 45,00 in the payment dialog.
    modulo->Grava(Chaves::Geral::VALOR_JUROS_POR_DIA, QStringLiteral("0,50"));
    const QString arquivo = ImpressoraEmArquivo();
    TfrmBaixaParcela j;
    j.show();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário :: Pagamento de Parcelas"));
    EXPECT_TRUE(j.rbCliente->isChecked());
    EXPECT_TRUE(j.rbTodas->isChecked());
    EXPECT_FALSE(j.chkUsarDataVencimento->isChecked());
    // Newest sale first; cancelled ones never.
    EXPECT_EQ(Codigos(j), (QStringList{"1701", "2701", "1700", "2700", "3700"}));
    EXPECT_EQ(j.edtNome->text(), QStringLiteral("ANA PAULA RODRIGUES"));
    // The limit of 800,00 less ANA's one open instalment of 50,00 leaves 750,00 available.
    EXPECT_EQ(j.edtCredito->text(), QStringLiteral("800,00"));
    EXPECT_EQ(j.edtSaldoAberto->text(), QStringLiteral("50,00"));
    EXPECT_EQ(j.edtSaldoDisponivel->text(), QStringLiteral("750,00"));
    // 3700 and 2701 fall due more than 30 days ahead: outside the default range
    // of the totals, though listed.
    EXPECT_EQ(j.lblTotalAberto->text(), QStringLiteral("80,00"));
    // The late 40,00 of 1700 are also part of the 80,00 open, together with the 40,00 of 2700. The
    // 50,00 paid are those of 1701.
    EXPECT_EQ(j.lblTotalAtraso->text(), QStringLiteral("40,00"));
    EXPECT_EQ(j.lblTotalPago->text(), QStringLiteral("50,00"));

    // Typed in lower case while the stored name is in capitals, so the search has to ignore case,
    // accented letter included.
    Digita(j.edtPesquisa, QStringLiteral("márcia"));
    Enter(j.edtPesquisa);
    EXPECT_EQ(Codigos(j), (QStringList{"1700", "2700", "3700"}));
    const QAbstractItemModel *m = j.grdParcelas->model();
    EXPECT_EQ(m->data(m->index(0, TModeloParcelas::cpAtraso)).toString(),
              QStringLiteral("10 dias"));
    EXPECT_TRUE(m->data(m->index(0, 0), Qt::BackgroundRole).isValid()); // late: red
    // 2700 falls due one month after 1700 and is not late yet, so it gets no colour of its own.
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::BackgroundRole).isValid());

    Clica(j, 0);
    EXPECT_EQ(j.lblRegistrosSelecionados->text(), QStringLiteral("Registros Selecionados: 1"));
    EXPECT_EQ(j.lblTotalSelecionado->text(), QStringLiteral("40,00"));
    Captura(j, QStringLiteral("receber-marcada"));

    // Registered before the click below. The checks inside run while the dialog is open, and the
    // final F5 saves and closes it.
    acoes::QuandoAbrir<TfrmQuitacaoParcela>([](TfrmQuitacaoParcela *q) {
        EXPECT_EQ(q->lblTitulo->text(), QStringLiteral("CLIENTE: MÁRCIA DOS SANTOS LIMA"));
        EXPECT_EQ(q->edtAcrescimo->text(), QStringLiteral("5,00"));
        EXPECT_EQ(q->edtValorPago->text(), QStringLiteral("45,00"));
        // The amount stays locked here; another test unlocks it with the supervisor's password.
        EXPECT_FALSE(q->edtValorPago->isEnabled());
        EXPECT_EQ(q->lblJuros->text(), QStringLiteral("Valor de Juros cobrado ao dia ( R$ 0,50 ) - "
                                                      "Total de 10 dias em atraso"));
        EXPECT_EQ(q->grdParcelas->model()->rowCount(), 1);
        // The choice is stored in two forms, checked below: the code 04 goes to PAGAMENTO_PARCELA
        // and the name without its number goes to CAIXA.
        q->cbFormaPagamento->setCurrentIndex(
            q->cbFormaPagamento->findText(QStringLiteral("04 - CARTÃO DE DÉBITO")));
        Captura(*q, QStringLiteral("receber-quitacao"));
        acoes::Tecla(acoes::Foco(q), Qt::Key_F5);
    });
    j.btnAdicionarPagamento->click();

    EXPECT_EQ(Status(QStringLiteral("1700")), QStringLiteral("F"));
    // Code and amount are joined in one string, so a single comparison covers both. The amount is
    // turned into text by the database, hence the decimal point.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT FORMA_PAGAMENTO || ' ' || VALOR_PAGO FROM "
                                           "PAGAMENTO_PARCELA"))
                  .toString(),
              QStringLiteral("04 45.00"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT TIPO_ENTRADA_SAIDA FROM CAIXA WHERE "
                                           "TIPO_DOCUMENTO = 'PARCELA'"))
                  .toString(),
              QStringLiteral("CARTÃO DE DÉBITO"));
    // The receipt on the receipt printer, then a fresh search.
    const QString impresso = TextosImpressos(arquivo).join(u'\n');
    EXPECT_TRUE(impresso.contains(QStringLiteral("Comprovante de Pagamento")))
        << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("MÁRCIA DOS SANTOS LIMA")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("45,00")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("1/3")));
    EXPECT_TRUE(impresso.contains(QStringLiteral("MARIA APARECIDA DA SILVA")));
    // The search made after the payment drops the marks but keeps the paid instalment as the
    // current row, so its payment is shown at once.
    EXPECT_EQ(j.lblRegistrosSelecionados->text(), QStringLiteral("Registros Selecionados: 0"));
    ASSERT_NE(j.LinhaAtual(), nullptr);
    EXPECT_EQ(j.LinhaAtual()->N_PARCELA, QStringLiteral("1700"));
    EXPECT_TRUE(j.LinhaAtual()->Quitada());
    EXPECT_EQ(j.grdPagamentos->model()->rowCount(), 1);

    // The cash window's instalment page lists the receipt, with its payment.
    TfrmFechamento_Caixa caixa;
    caixa.show();
    caixa.pgcMovimentacao->setCurrentWidget(caixa.tsRecebimentos);
    const QAbstractItemModel *recebidas = caixa.grdParcelas->model();
    // Just one row: 1701 is paid too, but SetUp gave it no payment or cash entry, and it is not
    // listed here.
    ASSERT_EQ(recebidas->rowCount(), 1);
    EXPECT_EQ(caixa.cdsParcelas->record(0).value(QStringLiteral("N_PARCELA")).toString(),
              QStringLiteral("1700"));
    EXPECT_EQ(caixa.grdPagamentosParcela->model()->rowCount(), 1);
}

TEST_F(BaixaParcelaTest, MarcacoesRecusadasEParcelaQuitada)
{
    TfrmBaixaParcela j;
    j.show();
    Clica(j, Linha(j, QStringLiteral("1701"))); // paid
    // This mark is accepted without a message and sets the customer for the selection, so the next
    // click, on MÁRCIA's instalment, is refused and the count stays at 1.
    Clica(j, Linha(j, QStringLiteral("2701")));
    Clica(j, Linha(j, QStringLiteral("1700"))); // another customer
    EXPECT_EQ(
        Titulos(),
        (QStringList{"ALERTA: SÓ É POSSÍVEL MARCAR PARCELAS EM ABERTO !",
                     "ALERTA: FORAM SELECIONADAS PARCELAS COM DIFERENTES CLIENTES, VERIFIQUE !"}));
    EXPECT_EQ(j.lblRegistrosSelecionados->text(), QStringLiteral("Registros Selecionados: 1"));

    mensagens->Mensagens.clear();
    // A click on the customer column makes the paid instalment current without trying to mark it.
    // The button then refuses because of the current row, although 2701 is still marked.
    Clica(j, Linha(j, QStringLiteral("1701")), TModeloParcelas::cpCliente);
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(Titulos(), QStringList{"ALERTA: NÃO É POSSÍVEL ADICIONAR PAGAMENTOS EM UMA PARCELA "
                                     "QUITADA !"});

    // "Marcar Todos" stops at the second customer; a new search empties the marks.
    mensagens->Mensagens.clear();
    // Goes down the list: 1701 is paid and passed over without a message, 2701 is marked, and 1700
    // belongs to another customer. One message and one mark show that it stops there.
    j.chkMarcarTodos->click();
    EXPECT_EQ(Titulos(), QStringList{"ALERTA: FORAM SELECIONADAS PARCELAS COM DIFERENTES CLIENTES, "
                                     "VERIFIQUE !"});
    EXPECT_EQ(j.FListaParcelasSelecionadas.Quantidade(), 1);
    // The click on the filter searches again by itself; the paid 1701 leaves the list.
    j.rbEmAberto->click();
    EXPECT_EQ(Codigos(j), (QStringList{"2701", "1700", "2700", "3700"}));
    EXPECT_TRUE(j.FListaParcelasSelecionadas.Vazia());
}

TEST_F(BaixaParcelaTest, VariasParcelasUmReciboAgrupadoEExclusaoComSupervisor)
{
    // One receipt for the whole payment instead of one for each instalment, which is why AGRUPADO
    // and the sum of 70,00 are expected on paper.
    modulo->Grava(Chaves::Geral::IMPRIMIR_PAGAMENTO_UNICO, true);
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_EXCLUIR_PAGAMENTO, true);
    const QString arquivo = ImpressoraEmArquivo();
    TfrmBaixaParcela j;
    j.show();
    // The search then matches the sale number instead of the customer's name, so ANA's sale 701
    // stays out of the list.
    j.rbNumeroVenda->setChecked(true);
    Digita(j.edtPesquisa, QStringLiteral("700"));
    Enter(j.edtPesquisa);
    ASSERT_EQ(Codigos(j), (QStringList{"1700", "2700", "3700"}));
    Clica(j, 0);
    Clica(j, 1);

    // 70,00 for the two: the first is paid, the second gets 30,00.
    acoes::QuandoAbrir<TfrmQuitacaoParcela>([](TfrmQuitacaoParcela *q) {
        // 40,00 + 40,00 with nothing added: 1700 is late here too, but this test sets no daily
        // interest.
        EXPECT_EQ(q->edtValorPago->text(), QStringLiteral("80,00"));
        // Nested, because the password window opens from inside the payment dialog, on the click
        // on chkEditarValor below. It has to be registered before that click.
        acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
            EXPECT_EQ(s->FAcaoFiscal, afEditarValorParcela);
            Digita(acoes::Foco(s), QStringLiteral("admin123"));
            Enter(acoes::Foco(s));
        });
        q->chkEditarValor->click();
        EXPECT_TRUE(q->edtValorPago->isEnabled());
        q->edtValorPago->setText(QStringLiteral("70,00"));
        q->btnGravar->click();
    });
    j.btnAdicionarPagamento->click();
    EXPECT_EQ(Status(QStringLiteral("1700")), QStringLiteral("F"));
    // After 40,00 for the first instalment, 30,00 remain for one of 40,00, so it keeps the open
    // status with a partial payment.
    EXPECT_EQ(Status(QStringLiteral("2700")), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(
        ConsultaValor(QStringLiteral("SELECT VALOR_PAGO FROM PARCELA WHERE N_PARCELA = '2700'"))
            .toDouble(),
        30);
    const QString impresso = TextosImpressos(arquivo).join(u'\n');
    EXPECT_TRUE(impresso.contains(QStringLiteral("AGRUPADO"))) << impresso.toStdString();
    EXPECT_TRUE(impresso.contains(QStringLiteral("70,00")));

    // Deleting the payment of 1700: the employee's password is refused, then
    // the supervisor's is taken.
    Clica(j, Linha(j, QStringLiteral("1700")), TModeloParcelas::cpCliente);
    ASSERT_EQ(j.grdPagamentos->model()->rowCount(), 1);
    // The answer to the confirmation question has to be waiting before the click. It is set again
    // for the second attempt.
    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        EXPECT_EQ(s->FAcaoFiscal, afExcluirPagamento);
        Digita(acoes::Foco(s), QStringLiteral("caixa123"));
        Enter(acoes::Foco(s));
        // The refused password leaves the window open. Esc closes it, so the click that opened it
        // can return.
        Esc(acoes::Foco(s));
    });
    j.btnExcluirPagamento->click();
    // Still two: the grouped receipt covers one payment row for each instalment, and the refused
    // deletion removed neither.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTO_PARCELA")), 2);

    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        Digita(acoes::Foco(s), QStringLiteral("admin123"));
        Enter(acoes::Foco(s));
    });
    j.btnExcluirPagamento->click();
    // What remains is the 30,00 paid on 2700. The deletion also takes the matching cash entry away
    // and reopens 1700, as the next checks show.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM PAGAMENTO_PARCELA")), 1);
    EXPECT_EQ(Status(QStringLiteral("1700")), QStringLiteral("A"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE TIPO_DOCUMENTO = 'PARCELA'")),
              1);
    // The list is refreshed after the deletion, and the same instalment has to be current again,
    // now with an empty payment grid.
    ASSERT_NE(j.LinhaAtual(), nullptr);
    EXPECT_EQ(j.LinhaAtual()->N_PARCELA, QStringLiteral("1700"));
    EXPECT_EQ(j.grdPagamentos->model()->rowCount(), 0);
}

TEST_F(BaixaParcelaTest, CarneDasParcelasListadasEVencimentosDoDia)
{
    // Sends the booklet to the preview, which the recorder logs with the prefix prévia.
    modulo->Grava(Chaves::Geral::VISUALIZAR_CARNE, true);
    // Has to exist before the button is clicked, since it records the report and its HTML in place
    // of a real output.
    TSaidaGravada saida;
    {
        // Lives in its own block, so this window is gone before the dates change and the due-today
        // window opens.
        TfrmBaixaParcela j;
        j.show();
        j.btnReimprimirCarne->click();
        ASSERT_EQ(saida.Saidas, QStringList{"prévia frxReportCarneReimpressao"});
        // Every listed instalment, each with its own customer.
        EXPECT_EQ(saida.Html[0].count(QStringLiteral("MÁRCIA DOS SANTOS LIMA")), 3);
        // ANA's two include the paid 1701: the reprint follows what the list shows, not what is
        // still owed.
        EXPECT_EQ(saida.Html[0].count(QStringLiteral("ANA PAULA RODRIGUES")), 2);

        // A search without results must also reset the totals, and the booklet button then warns
        // instead of producing an empty report.
        Digita(j.edtPesquisa, QStringLiteral("NINGUÉM"));
        Enter(j.edtPesquisa);
        EXPECT_EQ(j.lblTotalAberto->text(), QStringLiteral("0,00"));
        j.btnReimprimirCarne->click();
        EXPECT_EQ(Titulos().last(), QStringLiteral("ALERTA: NÃO EXISTEM PARCELAS GERADAS !"));
    }

    // Due today: one instalment of MÁRCIA, 40,00 less 15,00 paid.
    ExecutaSQL(QStringLiteral("UPDATE PARCELA SET DATA_VENCIMENTO = :h, VALOR_PAGO = 15 WHERE "
                              "N_PARCELA = '2700'"),
               {{"h", Hoje()}});
    // Built after the UPDATE, so it can find 2700 due today. The other instalments fall 10 days
    // back or at least 5 days ahead, which leaves a single row.
    TfrmAvisoVencimento aviso;
    aviso.show();
    EXPECT_EQ(aviso.windowTitle(), QStringLiteral("Formulário :: Vencimentos do Dia"));
    EXPECT_EQ(aviso.lblTotal->text(), QStringLiteral("Total de Hoje -> 25,00"));
    ASSERT_EQ(aviso.grdVencimentos->model()->rowCount(), 1);
    EXPECT_EQ(aviso.grdVencimentos->model()->index(0, 2).data().toString(),
              QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
    Captura(aviso, QStringLiteral("receber-vencimentos"));
    // F5 opens the receivables; closing it closes this one too.
    acoes::QuandoAbrir<TfrmBaixaParcela>([](TfrmBaixaParcela *b) { b->close(); });
    // The receivables window opened by this key is closed at once by the action above, so control
    // comes back here and the notice can be checked as closed.
    acoes::Tecla(&aviso, Qt::Key_F5);
    EXPECT_FALSE(aviso.isVisible());
}

TEST_F(BaixaParcelaTest, LigadaAoMenuPrincipalAoCaixaEAoInicio)
{
    TfrmPrincipal principal;
    principal.LoadConfig();
    // Connects the receivables windows to the menu action, to the till's static hooks and to the
    // start-up hook. It has to run before any of them is triggered below.
    LigaJanelasReceber(principal);
    QStringList abertas;
    // Notes the name and closes the window, so the call that opened it can return. It takes a
    // QDialog, which lets the same action serve both kinds of window.
    const auto fecha = [&abertas](QDialog *janela) {
        abertas << janela->objectName();
        janela->close();
    };

    // F7 on the main menu: refused until store credit is on.
    principal.actCrediario->trigger();
    EXPECT_EQ(Titulos(), QStringList{"ALERTA: É NECESSÁRIO ATIVAR O USO DO CREDIÁRIO NAS "
                                     "CONFIGURAÇÕES"});
    // The configuration is not loaded again before the next trigger, so the action has to see the
    // new value when it runs.
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    acoes::QuandoAbrir<TfrmBaixaParcela>(fecha);
    principal.actCrediario->trigger();
    // The till's F10, and the due-today window at start-up.
    acoes::QuandoAbrir<TfrmBaixaParcela>(fecha);
    // The hook is called directly, so no till window has to be open.
    TfrmPDV::Ganchos().AbrirParcela();
    acoes::QuandoAbrir<TfrmAvisoVencimento>(fecha);
    principal.Ganchos.AbrirAvisoVencimento();
    EXPECT_EQ(abertas, (QStringList{"frmBaixaParcela", "frmBaixaParcela", "frmAvisoVencimento"}));
    // These hooks are static and would outlive principal, so they are emptied before the test
    // ends.
    TfrmPDV::Ganchos() = {};
}
