// The customer lookup on the demo shop (embedded database, real windows
// offscreen): listing, filters, the available balance, sorting, the report, the
// customer handed to the till's sale and its store credit on the payment screen,
// and the supervisor before registering or editing.
#include "DialogosPDV.h"

#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Formatacao.h"
#include "devices/reports/TRelatorio.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/base/ModeloZebrado.h"
#include "ui/customers/TfrmCadastroRapidoCliente.h"
#include "ui/customers/TfrmProcura_Cliente.h"
#include "ui/sale/LigacaoVenda.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace dialogos;

namespace {

// Exercises the customer search alone, then wired to the till and the payment screen, and finally
// behind the supervisor's password. SetUp opens today's register and gives JOÃO open instalments,
// so that his 380,00 of available credit can be followed from the search to the payment. Windows
// that open in response to a key or click are handled by an acoes::QuandoAbrir registered
// beforehand: it acts inside the window and closes it, and the checks after the key then see the
// outcome. AbrePDV wires the windows for a till, and TearDown resets the hooks that TfrmPDV shares
// between tills.
class ProcuraClienteTest : public TTestePDV
{
protected:
    void SetUp() override
    {
        // The base comes first, because the setting and the rows below are written to the database
        // it prepares.
        TTestePDV::SetUp();
        // No lookup of these tests leaves the machine.
        modulo->Grava(Chaves::CEP::URL, QStringLiteral("https://127.0.0.1:9/ws"));
        // Today's register is open: the till can start a sale.
        ExecutaSQL(QStringLiteral("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, "
                                  "TIPO_DOCUMENTO, RESPONSAVEL, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) "
                                  "VALUES (:d, :h, 100, 'ABERTURA', 'TESTE', '1', 'DINHEIRO')"),
                   {{"d", Hoje()}, {"h", Agora().time()}});
        // JOÃO (1003): 500,00 of credit, 120,00 open (a paid instalment does not count).
        ExecutaSQL(
            QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, VAL_TOTAL, "
                           "SUB_TOTAL) VALUES (9001, '9001', '1003', CURRENT_DATE, 150, 150)"));
        // Status A is open and P is paid: 70 + 50 = 120 is owed and the 30 is left out, so 500 -
        // 120 = 380 is available.
        int id = 1;
        for (const auto &[valor, status] : {std::pair{70.0, "A"}, {50.0, "A"}, {30.0, "P"}})
            ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (ID, N_VENDA, VALOR_PARCELA, STATUS) "
                                      "VALUES (:id, '9001', :valor, :s)"),
                       {{"id", id++}, {"valor", valor}, {"s", QString::fromLatin1(status)}});
        // Leaves the list empty, so that a test counts only its own messages.
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        // The hooks belong to the class and not to one till, so they would carry over to the next
        // test. The TfrmPrincipal given to the wiring was a local of the test body and no longer
        // exists at this point.
        TfrmPDV::Ganchos() = {};
        TTestePDV::TearDown();
    }

    // The codes the grid shows, in order.
    static QStringList Codigos(const TfrmProcura_Cliente &j)
    {
        // Reads column 0 of the model. Sorting reorders the model itself, so its row order is the
        // one on screen; with no rows the list is empty.
        const QAbstractItemModel *m = j.grdClientes->model();
        QStringList c;
        for (int i = 0; i < m->rowCount(); ++i)
            c << m->data(m->index(i, 0)).toString();
        return c;
    }

    static QString Saldo(const TfrmProcura_Cliente &j) { return j.lblSaldoDisponivel->text(); }

    // ACAO @ ID_REGISTRO of the customer rows of the log.
    static QStringList Logs()
    {
        // The prefix keeps out log rows written by other operations, and ordering by ID gives the
        // order in which they were written.
        TConsulta c(QStringLiteral("SELECT ACAO, ID_REGISTRO FROM LOG WHERE ACAO STARTING WITH "
                                   "'CLIENTE' ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo())
            l << c.Campo(0).toString() + QStringLiteral(" @ ") + c.Campo(1).toString();
        return l;
    }

    // Keeps a picture of `janela` in $PDV_CAPTURAS when set.
    static void Captura(QWidget &janela, const QString &nome)
    {
        if (qEnvironmentVariableIsSet("PDV_CAPTURAS"))
            janela.grab().save(qEnvironmentVariable("PDV_CAPTURAS") + u'/' + nome
                               + QStringLiteral(".png"));
    }

    // The till, shown, with the lookup wired as the program wires it.
    TfrmPDV &AbrePDV(TfrmPrincipal &principal)
    {
        // Loads the configuration before the till is built, so a test has to store its settings
        // before calling AbrePDV. `principal` belongs to the caller and must last as long as the
        // till is in use.
        principal.LoadConfig();
        LigaJanelasVenda(principal);
        pdv = std::make_unique<TfrmPDV>();
        pdv->show();
        QCoreApplication::processEvents();
        mensagens->Mensagens.clear();
        return *pdv;
    }
};

} // namespace

TEST_F(ProcuraClienteTest, ListaFiltraEMostraOSaldo)
{
    // The null argument means there is no till behind the window, which is why choosing a customer
    // at the end of this test merely closes it.
    TfrmProcura_Cliente j(nullptr);
    j.show();
    EXPECT_EQ(TfrmProcura_Cliente::Instancia(), &j);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário :- Pesquisa de Clientes"));
    EXPECT_EQ(j.lblTitulo->text(), QStringLiteral("CLIENTES CADASTRADOS"));
    EXPECT_EQ(j.edtPesquisa->placeholderText(), QStringLiteral("Pesquisar"));
    EXPECT_EQ(j.focusWidget(), j.edtPesquisa);
    EXPECT_EQ(j.rgFiltro->title(), QStringLiteral("Filtrar Por"));
    EXPECT_EQ((QStringList{j.rbNome->text(), j.rbDocumento->text(), j.rbCodigo->text()}),
              (QStringList{"Nome/Razão", "CNPJ/CPF", "Código"}));
    EXPECT_TRUE(j.rbNome->isChecked());
    EXPECT_EQ(j.grpInformacoes->title(), QStringLiteral("Informações do Cliente"));
    for (const char *rotulo : {"CEP", "Rua, Avenida, Travessa", "Número", "E-mail", "UF", "Cidade",
                               "Bairro", "Complemento", "Crédito Autorizado", "Saldo Disponível"})
        EXPECT_TRUE(MostraTexto(j, QString::fromUtf8(rotulo))) << rotulo;
    EXPECT_EQ((QStringList{j.btnEditar->text(), j.btnIncluir->text(), j.btnImprimir->text(),
                           j.btnIniciarVenda->text(), j.btnFechar->text()}),
              (QStringList{"Editar Cliente (F3)", "Incluir Cliente (F4)", "Imprimir (F5)",
                           "Iniciar Venda (F6)", "Fechar (ESC)"}));
    const QAbstractItemModel *m = j.grdClientes->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"CÓDIGO", "NOME / RAZÃO SOCIAL", "CNPJ / CPF", "FONE"}));
    // Opening the window is logged once by itself, with record 0 because no particular customer is
    // involved.
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("CLIENTE - CONSULTA @ 0")});

    // Every active customer, by name; the first one's address and credit.
    EXPECT_EQ(Codigos(j), (QStringList{"1002", "1005", "001", "1009", "1003", "1007", "1004",
                                       "1010", "1006", "1008"}));
    const QStringList colunas = {"CEP",    "RUA",    "NUMERO",      "EMAIL",  "UF",
                                 "CIDADE", "BAIRRO", "COMPLEMENTO", "CREDITO"};
    // Reads the panel by column name in the order of `colunas`, so the expected values below line
    // up by position. The empty one is the complement, between VILA MARIANA and the credit.
    auto painel = [&] {
        QStringList p;
        for (const QString &c : colunas)
            p << j.Informacao(c)->text();
        return p;
    };
    EXPECT_EQ(painel(),
              (QStringList{"04101-300", "RUA VERGUEIRO", "2450", "ana.rodrigues@example.com", "SP",
                           "SÃO PAULO", "VILA MARIANA", "", "800,00"}));
    // Equal to the authorised credit, since this customer has no open instalment: 800 - 0.
    EXPECT_EQ(Saldo(j), QStringLiteral("800,00"));
    // Rows in two colours, black text.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(),
              TModeloZebrado::CorLinhaPar());
    EXPECT_EQ(m->data(m->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    Captura(j, QStringLiteral("TfrmProcura_Cliente"));

    // Typed in any case: the open instalments come off the credit.
    Digita(j.edtPesquisa, QStringLiteral("joão"));
    // The list follows the typing itself; no Enter is needed to apply the filter.
    EXPECT_EQ(Codigos(j), QStringList{QStringLiteral("1003")});
    EXPECT_EQ(j.Informacao(QStringLiteral("CREDITO"))->text(), QStringLiteral("500,00"));
    EXPECT_EQ(Saldo(j), QStringLiteral("380,00"));

    // Codes and documents match from their beginning: 100 finds 1002 to 1009 but not 1010, and 010
    // finds nothing although 1010 contains it. The apostrophe in the name is plain text, and so is
    // %, which finds nothing instead of matching everyone. The results stay ordered by name
    // whatever the filter.
    const struct
    {
        QRadioButton *filtro;
        const char *texto;
        QStringList codigos;
    } casos[] = {
        {j.rbCodigo, "100", {"1002", "1005", "1009", "1003", "1007", "1004", "1006", "1008"}},
        {j.rbCodigo, "1010", {"1010"}},
        {j.rbCodigo, "010", {}},
        {j.rbDocumento, "319275", {"1010"}},
        {j.rbNome, "d'ávila", {"1009"}},
        {j.rbNome, "%", {}},
    };
    for (const auto &c : casos) {
        // The filter is chosen before the text is typed, so each result comes from the pair under
        // test. The last case must leave the list empty, because the checks after the loop rely on
        // it.
        c.filtro->setChecked(true);
        j.edtPesquisa->clear();
        Digita(j.edtPesquisa, QString::fromUtf8(c.texto));
        EXPECT_EQ(Codigos(j), c.codigos) << c.texto;
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();

    // Nothing listed: no balance, and no report.
    EXPECT_TRUE(Saldo(j).isEmpty());
    EXPECT_TRUE(j.Informacao(QStringLiteral("RUA"))->text().isEmpty());
    // F5 works from the search field. With nothing listed it only tells so; no preview opens, and
    // no report is logged, as the log check further down shows.
    acoes::Tecla(j.edtPesquisa, Qt::Key_F5);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("NÃO EXISTEM REGISTROS!"));
    mensagens->Mensagens.clear();

    // The arrows walk the rows from the search field; the balance follows.
    j.rbNome->setChecked(true);
    // Clearing the text brings back all ten customers with the first one, 1002, as the current
    // row.
    j.edtPesquisa->clear();
    // One step down goes from 1002 to 1005, the second by name.
    acoes::Tecla(j.edtPesquisa, Qt::Key_Down);
    EXPECT_EQ(j.ClienteAtual()->COD_CLI, QStringLiteral("1005"));
    EXPECT_EQ(Saldo(j), QStringLiteral("1.000,00"));

    // A click on a title sorts by that column, a second turns the order; the
    // customer chosen stays chosen.
    QHeaderView *cabecalho = j.grdClientes->horizontalHeader();
    // The header's signal is emitted directly in place of a mouse click; section 0 is the code.
    // Codes sort as text, so 001 comes before 1002.
    emit cabecalho->sectionClicked(0);
    EXPECT_EQ(Codigos(j), (QStringList{"001", "1002", "1003", "1004", "1005", "1006", "1007",
                                       "1008", "1009", "1010"}));
    // The choice follows the customer and not the row: 1005 moves from the second row to the
    // fifth, and to the sixth when the order is turned.
    EXPECT_EQ(j.ClienteAtual()->COD_CLI, QStringLiteral("1005"));
    emit cabecalho->sectionClicked(0);
    EXPECT_EQ(Codigos(j).first(), QStringLiteral("1010"));
    EXPECT_EQ(j.ClienteAtual()->COD_CLI, QStringLiteral("1005"));
    // The colour belongs to the position, so the second row stays shaded although it now holds
    // another customer.
    EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(),
              TModeloZebrado::CorLinhaPar());

    // The report of what is listed, in preview.
    QString previa;
    // Registered before the click, since the preview has to be closed from inside for the test to
    // go on. Its title is copied out because the dialog is not available afterwards.
    acoes::QuandoAbrir<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
        previa = p->windowTitle();
        p->reject();
    });
    acoes::Clique(j.btnImprimir);
    EXPECT_EQ(previa, QStringLiteral("Visualizar - frxReportClientes"));
    if (qEnvironmentVariableIsSet("PDV_CAPTURAS"))
        RelatorioClientes(PesquisaClientes(fcNomeRazao, {}), QStringLiteral("PDV"))
            ->RenderizarPng(qEnvironmentVariable("PDV_CAPTURAS")
                                + QStringLiteral("/frxReportClientes.png"),
                            60);
    // One report only: the F5 refused on the empty list left no record.
    EXPECT_EQ(Logs(), (QStringList{"CLIENTE - CONSULTA @ 0", "CLIENTE - RELATORIO @ 0"}));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();

    // Enter goes to the grid; Enter there chooses, and without a till only closes.
    Enter(j.edtPesquisa);
    EXPECT_EQ(j.focusWidget(), j.grdClientes);
    Enter(j.grdClientes);
    EXPECT_FALSE(j.isVisible());
}

TEST_F(ProcuraClienteTest, F6LevaOClienteAoPDVEOCrediarioRespeitaOSaldo)
{
    // Stored before AbrePDV, so that the configuration loaded there already has store credit on.
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    TfrmPrincipal principal;
    TfrmPDV &till = AbrePDV(principal);
    ASSERT_FALSE(till.Sessao().Aberta());

    // F11 on the free till: the customer chosen starts a sale and is its customer.
    QString saldo;
    // The search window exists only while F11 is being handled, so its balance is copied out to be
    // checked later. F6 takes the customer on the current row, the only one listed for this name.
    acoes::QuandoAbrir<TfrmProcura_Cliente>([&](TfrmProcura_Cliente *j) {
        Digita(j->edtPesquisa, QStringLiteral("joão"));
        saldo = Saldo(*j);
        acoes::Tecla(j->edtPesquisa, Qt::Key_F6);
    });
    acoes::Tecla(acoes::Foco(&till), Qt::Key_F11);
    EXPECT_EQ(saldo, QStringLiteral("380,00"));
    // The window is gone once the customer has been handed over, so nothing stays registered as
    // open.
    EXPECT_EQ(TfrmProcura_Cliente::Instancia(), nullptr);
    ASSERT_TRUE(till.Sessao().Aberta());
    // A reference to the session's sale and not a copy, so the checks after F1 read the customer
    // changed on this same sale.
    const TTVenda &venda = till.Sessao().Venda();
    EXPECT_EQ(venda.FCodigoCliente, QStringLiteral("1003"));
    EXPECT_EQ(venda.FCpfCnpjCliente, QStringLiteral("98765432100"));
    EXPECT_EQ(venda.FNomeCliente, QStringLiteral("JOÃO BATISTA DE OLIVEIRA"));
    EXPECT_EQ(till.pnNomeCliente->text(), QStringLiteral("JOÃO BATISTA DE OLIVEIRA"));

    // On the payment screen store credit is taken up to the 380,00 available.
    till.Sessao().AdicionarItem(
        std::unique_ptr<TItemVenda>(NovaLinha({"010", "CESTA BASICA", 1, 450.00})));
    // Built once the item of 450,00 is in the sale, so there is an amount above the 380,00 of
    // credit to be paid.
    TfrmForma_Pagamento frm(till.Sessao(), &till);
    frm.show();
    frm.activateWindow();
    ASSERT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == &frm; }));
    EXPECT_EQ(frm.lblNomeCliente->text(), QStringLiteral("JOÃO BATISTA DE OLIVEIRA"));
    mensagens->Mensagens.clear();
    // Takes one payment as the operator would: code 05 and Enter, then the amount and Enter.
    // Events are processed between the steps so that the focus settles before the next text is
    // typed.
    auto paga = [&](const QString &valor) {
        frm.edtFormaPagamento->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        Digita(frm.edtFormaPagamento, QStringLiteral("05"));
        Enter(frm.edtFormaPagamento);
        QApplication::processEvents();
        Digita(frm.edtValor, valor);
        Enter(frm.edtValor);
        QApplication::processEvents();
    };
    // 450 is above the 380 available, and the message names the available amount, not the one
    // typed.
    paga(QStringLiteral("450"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(
        mensagens->Mensagens[0].Texto,
        QStringLiteral("O CLIENTE SÓ POSSUI R$ 380,00 DISPONÍVEL PARA COMPRAS NO CREDIÁRIO !"));
    // The line stays to be removed (F4, Del), as the screen does for any refusal.
    acoes::Tecla(acoes::Foco(&frm), Qt::Key_F4);
    // Needed before the second attempt: the refused line would otherwise remain, and the count of
    // one payment below would not hold.
    acoes::Tecla(acoes::Foco(&frm), Qt::Key_Delete);
    EXPECT_TRUE(till.Sessao().Pagamentos().Vazio());
    mensagens->Mensagens.clear();
    // Exactly the available balance is accepted, so the limit is inclusive. It leaves 450 - 380 =
    // 70 to pay, and the sale stays open for the change of customer.
    paga(QStringLiteral("380"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    ASSERT_EQ(till.Sessao().Pagamentos().Quantidade(), 1);
    EXPECT_EQ(till.Sessao().Pagamentos().Linha(0).FORMA_PAGAMENTO, QStringLiteral("05"));
    EXPECT_DOUBLE_EQ(till.Sessao().Pagamentos().Linha(0).VALOR_PAGO, 380.00);

    // F1 there: another customer for the open sale; the screen follows it.
    acoes::QuandoAbrir<TfrmProcura_Cliente>([&](TfrmProcura_Cliente *j) {
        Digita(j->edtPesquisa, QStringLiteral("ana paula"));
        // The first Enter moves to the grid and the second chooses there, the other way of
        // choosing besides F6.
        Enter(j->edtPesquisa);
        Enter(j->grdClientes);
    });
    acoes::Tecla(acoes::Foco(&frm), Qt::Key_F1);
    EXPECT_EQ(venda.FCodigoCliente, QStringLiteral("1002"));
    // The payment screen and the till behind it both show the new customer without being reopened.
    EXPECT_EQ(frm.lblNomeCliente->text(), QStringLiteral("ANA PAULA RODRIGUES"));
    EXPECT_EQ(frm.edtCpfCnpj->text(), QStringLiteral("28461935764"));
    EXPECT_EQ(till.pnNomeCliente->text(), QStringLiteral("ANA PAULA RODRIGUES"));
    EXPECT_EQ(venda.FNumeroVenda, till.Sessao().Venda().FNumeroVenda);
}

TEST_F(ProcuraClienteTest, IncluirEEditarPedemOFiscalQuandoConfigurado)
{
    // The employee may register: F4 goes straight to the registration, and the
    // new customer is the one chosen afterwards.
    {
        // Kept in a block so that this window is gone before the settings change and the next one
        // is created.
        TfrmProcura_Cliente j(nullptr);
        j.show();
        acoes::QuandoAbrir<TfrmCadastroRapidoCliente>([](TfrmCadastroRapidoCliente *c) {
            EXPECT_EQ(c->FOperacao, opInsert);
            Digita(c->edtNome, QStringLiteral("cliente novo"));
            // The name alone is enough to record a customer; the other fields may stay empty.
            acoes::Tecla(c->edtNome, Qt::Key_F5);
        });
        acoes::Tecla(j.edtPesquisa, Qt::Key_F4);
        EXPECT_EQ(j.ClienteAtual()->NOME_RAZAO, QStringLiteral("CLIENTE NOVO"));
        EXPECT_EQ(j.ClienteAtual()->COD_CLI, QStringLiteral("1011"));
        // The ten demo customers plus the new one, so the list was read again after the
        // registration closed.
        EXPECT_EQ(Codigos(j).size(), 11);
    }

    // Both permissions are withdrawn before the next window is created, so it works under them
    // from the start.
    modulo->Grava(Chaves::Geral::PERMITE_FUNCIONARIO_CADASTRAR_CLIENTE, false);
    modulo->Grava(Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_CLIENTE, false);
    TfrmProcura_Cliente j(nullptr);
    j.show();
    // Narrows the list to one customer, which makes 1004 the one that F3 edits below.
    Digita(j.edtPesquisa, QStringLiteral("márcia"));
    ASSERT_EQ(Codigos(j), QStringList{QStringLiteral("1004")});

    // Refused by the supervisor window: nothing opens.
    TAcaoFiscal pedida = afNone;
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *s) {
        pedida = s->FAcaoFiscal;
        // Turning down the supervisor window ends the operation; the registration has no handler
        // at this point because it is not expected to open.
        s->reject();
    });
    acoes::Tecla(j.edtPesquisa, Qt::Key_F4);
    EXPECT_EQ(pedida, afCadastrarCliente);

    // Authorised: the registration edits the chosen customer, and the list
    // shows the change.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *s) {
        pedida = s->FAcaoFiscal;
        Digita(s->edtSenha, QStringLiteral("admin123"));
        Enter(s->edtSenha);
    });
    QString cabecalho;
    // The second function makes the handler wait until the window is visible and not merely
    // created, since it reads the loaded name and clicks a button.
    acoes::QuandoAbrir<TfrmCadastroRapidoCliente>(
        [&](TfrmCadastroRapidoCliente *c) {
            cabecalho = c->lblTitulo->text();
            EXPECT_EQ(c->FOperacao, opUpdate);
            EXPECT_EQ(c->edtNome->text(), QStringLiteral("MÁRCIA DOS SANTOS LIMA"));
            // Emptied first, because an edit opens with the stored district and typing would add
            // to it.
            c->edtBairro->clear();
            Digita(c->edtBairro, QStringLiteral("jabaquara"));
            acoes::Clique(c->btnGravar);
        },
        [](TfrmCadastroRapidoCliente *c) { return c->isVisible(); });
    acoes::Tecla(j.edtPesquisa, Qt::Key_F3);
    EXPECT_EQ(pedida, afEditarCliente);
    EXPECT_EQ(cabecalho, QStringLiteral("CADASTRO RÁPIDO DE CLIENTE - 1004"));
    // The panel is checked as well as the table: the first shows that the list was refreshed after
    // the edit, the second that the change was stored.
    EXPECT_EQ(j.Informacao(QStringLiteral("BAIRRO"))->text(), QStringLiteral("JABAQUARA"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT BAIRRO FROM CLIENTE WHERE COD_CLI = '1004'"))
                  .toString(),
              QStringLiteral("JABAQUARA"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
}
