// F5 on the till: the payment screen, the sale stored in one transaction, the
// change shown and the till freed; going back, a refused row, a number already
// stored, the fiscal question; the receipt and the quote on the printer.
#include "DialogosPDV.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/NFCe.h"
#include "core/printing/PapelVenda.h"
#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "ui/printing/uImpressao.h"
#include "core/sale/ConjuntosPagamento.h"
#include "ui/sale/TfrmForma_Pagamento.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace dialogos;

namespace {

class FinalizacaoVendaTest : public TTesteDialogosPDV
{
protected:
    void TearDown() override
    {
        // The hook is shared by the whole program, not owned by a till, and a test may store in it
        // a lambda that captures its locals by reference. Left set, it would be called by a later
        // test after those locals are gone.
        TfrmPDV::Ganchos().EmitirCupomFiscal = {};
        TTesteDialogosPDV::TearDown();
    }

    // Three lines (10,00 + 15,00 + 4,99), the second cancelled: 14,99 to pay.
    TTVenda &VendaComCancelada()
    {
        // The cancelled line stays in the list, so the sale holds 3 lines with 2 active, and 10,00
        // + 4,99 gives the 14,99. The reference is to the session's own sale: changes made through
        // it are seen by the till.
        TTVenda &v = AbreVenda();
        v.CancelarItem(2, nullptr);
        // Opening and cancelling may leave messages behind, and the tests count or index the list
        // from here on.
        mensagens->Mensagens.clear();
        return v;
    }

    static int Conta(const QString &sql, const QString &numero)
    {
        // The statement must name its parameter :n. It runs on the program's own connection, so it
        // also sees rows that are not committed yet; ContaEmOutraConexao is the one that does not.
        return ConsultaValor(sql, {{"n", numero}}).toInt();
    }

    // Sales numbered `numero` that a second connection sees: only committed rows.
    static int ContaEmOutraConexao(const QString &numero)
    {
        const QSqlDatabase principal = dmConexao().Conexao();
        // Stays -1 when the second connection cannot be opened, which keeps that failure apart
        // from a true count of 0.
        int n = -1;
        {
            // The inner block ends the life of this handle before removeDatabase: Qt requires that
            // no QSqlDatabase object of a connection is left when it is removed. Cloning copies
            // the settings, not the open state, hence the open() below.
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(principal, QStringLiteral("outra-conexao"));
            if (outra.open()) {
                n = ConsultaValor(outra, QStringLiteral("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n"),
                                  {{"n", numero}})
                        .toInt();
                outra.close();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra-conexao"));
        return n;
    }
};

} // namespace

TEST_F(FinalizacaoVendaTest, F5PagaGravaMostraOTrocoELiberaOCaixa)
{
    // Copied, not referred to: once finished, the sale leaves the till, and its rows still have to
    // be found by number.
    const QString numero = VendaComCancelada().FNumeroVenda;
    pdv->AtualizaControlesCaixa(); // F5 is on while a sale is open
    // The payment is prepared first, because the payment screen opens and is answered while the F5
    // key event is still being handled. 20,00 against 14,99 leaves the 5,01 of change.
    PagaEmDinheiro(QStringLiteral("20,00"));
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F5);

    EXPECT_EQ(pdv->lblTroco->text(), QStringLiteral("Troco: R$ 5,01"));
    EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spFechado);
    EXPECT_EQ(pdv->edtStatus->text(), QStringLiteral("Caixa Livre"));
    EXPECT_TRUE(pdv->edtNumeroVenda->text().isEmpty());
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemLista(), 0);

    TConsulta v(QStringLiteral("SELECT VAL_TOTAL, DINHEIRO, OUTROS, COD_FUNC, "
                               "CODIGO_CREDENCIADORA_DEBITO FROM VENDA WHERE N_VENDA = :n"));
    v.Param(QStringLiteral("n"), numero).Executa();
    ASSERT_TRUE(v.Proximo());
    // VENDA keeps the total due, the cash handed over and, in OUTROS, the change: 20,00 - 14,99 =
    // 5,01.
    EXPECT_DOUBLE_EQ(v.Campo(0).toDouble(), 14.99);
    EXPECT_DOUBLE_EQ(v.Campo(1).toDouble(), 20.00);
    EXPECT_DOUBLE_EQ(v.Campo(2).toDouble(), 5.01);
    EXPECT_EQ(v.Campo(3).toString(), QStringLiteral("002"));
    EXPECT_EQ(v.Campo(4).toString(), QStringLiteral("999"));
    // The stored lines keep the numbers they had on the till, 1 and 3, with no renumbering over
    // the cancelled one. The plain count that follows rules out a third row.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = :n AND ID_ITEM IN (1, 3)",
                    numero),
              2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = :n", numero), 2);
    // The payment row holds the amount settled, 14,99, and not the 20,00 handed over.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTO_VENDA WHERE N_VENDA = :n AND "
                    "FORMA_PAGAMENTO = '01' AND VALOR_PAGO = 14.99",
                    numero),
              1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("VENDA - FINALIZADA @ ") + numero));
    EXPECT_FALSE(pdv->Sessao().Pagamentos().Aberto());
    EXPECT_TRUE(pdv->Sessao().Pagamentos().Vazio());
    // The printer is off: no receipt offered.
    EXPECT_FALSE(mensagens->Titulos().contains(QStringLiteral("CONFIRMAÇÃO")) &&
                 mensagens->Mensagens.last().Texto == QStringLiteral("DESEJA IMPRIMIR A VENDA?"));

    // The next sale starts with the change still on show until it opens.
    pdv->NovaVenda();
    EXPECT_TRUE(pdv->lblTroco->text().isEmpty());
}

TEST_F(FinalizacaoVendaTest, VoltarNaoGravaEMantemAVendaAberta)
{
    TTVenda &v = VendaComCancelada();
    // Esc inside the payment screen is the operator going back, and FinalizarVenda then returns
    // normally, without an exception.
    acoes::QuandoAbrir<TfrmForma_Pagamento>([](TfrmForma_Pagamento *f) {
        Esc(acoes::Foco(f));
    });
    pdv->FinalizarVenda();
    // The addresses are compared: the session must still hold the very same sale object, not a new
    // one with equal contents.
    EXPECT_EQ(&pdv->Sessao().Venda(), &v);
    EXPECT_EQ(v.FStatusPDV, spAberto);
    EXPECT_EQ(v.FStatusVenda, svAberta);
    // Counts the cancelled line too, so going back has not dropped it from the list.
    EXPECT_EQ(v.QtdeItemLista(), 3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n", v.FNumeroVenda), 0);
}

// A row refused during storage: the error goes up with its reason, nothing is
// stored, and the sale stays on the till to be settled again from scratch.
TEST_F(FinalizacaoVendaTest, RecusaDoBancoDesfazTudoEAVendaContinuaAberta)
{
    ExecutaSQL("CREATE EXCEPTION E_TESTE 'item recusado'");
    ExecutaSQL("CREATE TRIGGER TR_TESTE FOR ITEM_VENDA BEFORE INSERT AS "
               "BEGIN IF (NEW.ID_ITEM = 3) THEN EXCEPTION E_TESTE; END");
    TTVenda &v = VendaComCancelada();
    PagaEmDinheiro(QStringLiteral("20,00"));
    try {
        pdv->FinalizarVenda();
        // Reached only if nothing was thrown; the checks in the handler alone would let that pass
        // unnoticed.
        ADD_FAILURE() << "gravou";
    } catch (const EErro &e) {
        // The error joins a fixed prefix to the reason given by the database, here the text of the
        // trigger's exception.
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Erro ao gravar Venda:\r")));
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("item recusado")))
            << e.Mensagem().toStdString();
    }
    for (const char *tabela : {"VENDA", "ITEM_VENDA", "PAGAMENTO_VENDA"})
        EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE N_VENDA = :n")
                            .arg(QLatin1String(tabela)),
                        v.FNumeroVenda),
                  0)
            << tabela;
    EXPECT_FALSE(Logs().contains(QStringLiteral("VENDA - FINALIZADA @ ") + v.FNumeroVenda));
    EXPECT_EQ(&pdv->Sessao().Venda(), &v);
    EXPECT_EQ(v.FStatusPDV, spAberto);
    EXPECT_EQ(v.QtdeItemAtivoLista(), 2);
    EXPECT_EQ(v.FStatusVenda, svAberta);
    // Cash and change return to zero, although 20,00 was accepted before the failure; otherwise
    // the next attempt would start from amounts of a payment that was undone.
    EXPECT_DOUBLE_EQ(v.FDinheiro, 0);
    EXPECT_DOUBLE_EQ(v.FTroco, 0);

    // By the key the error goes to the error report's message; the sale stays.
    pdv->AtualizaControlesCaixa();
    PagaEmDinheiro(QStringLiteral("20,00"));
    mensagens->Mensagens.clear();
    // The same failure by another path. Called directly, FinalizarVenda throws to its caller; from
    // a key press the exception must not leave the event handling, so it ends as a message and no
    // try is needed here.
    acoes::Tecla(pdv->edtConsulta, Qt::Key_F5);
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(mensagens->Mensagens.last().Titulo, QStringLiteral("ERRO INESPERADO"));
    EXPECT_TRUE(mensagens->Mensagens.last().Texto.contains(QStringLiteral("Erro ao gravar Venda:")))
        << mensagens->Mensagens.last().Texto.toStdString();
    EXPECT_EQ(v.FStatusPDV, spAberto);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n", v.FNumeroVenda), 0);

    // Once the fault is gone, F5 settles and stores the same sale.
    ExecutaSQL("DROP TRIGGER TR_TESTE");
    // Paid to the cent this time, so the change shown is 0,00.
    PagaEmDinheiro(QStringLiteral("14,99"));
    pdv->FinalizarVenda();
    // Two rows, the active lines: the two failed attempts left nothing behind that would add to
    // the count or clash with it.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = :n", v.FNumeroVenda), 2);
    EXPECT_EQ(pdv->lblTroco->text(), QStringLiteral("Troco: R$ 0,00"));
}

TEST_F(FinalizacaoVendaTest, NumeroJaGravadoERecusadoSemEscrever)
{
    TTVenda &v = VendaComCancelada();
    // Takes the number of the open sale beforehand, with just enough columns for the row to exist.
    ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA) VALUES (5, :n, CURRENT_DATE)",
               {{"n", v.FNumeroVenda}});
    PagaEmDinheiro(QStringLiteral("14,99"));
    // Unlike a refused row, a number already in use throws nothing: it is reported by a message,
    // no line is written and the sale stays open.
    pdv->FinalizarVenda();
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("JÁ EXISTE UMA VENDA GRAVA COM ESSE NÚMERO ") + v.FNumeroVenda +
                  QStringLiteral(" !"));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = :n", v.FNumeroVenda), 0);
    EXPECT_EQ(v.FStatusPDV, spAberto);
}

TEST_F(FinalizacaoVendaTest, SemItensAtivosNaoAbreOPagamento)
{
    TTVenda &v = AbreVenda({kTresLinhas.first()});
    // The list still holds one line after this, but none is active. The active lines are what
    // decides whether there is something to pay.
    v.CancelarItem(1, nullptr);
    mensagens->Mensagens.clear();
    pdv->FinalizarVenda(); // no payment screen is answered: it must not open
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("NÃO FOI POSSÍVEL FINALIZAR A VENDA, VERIFIQUE:\r\n"
                             "1 - EXISTE UMA VENDA EM ABERTO\r\n2 - EXISTEM ITENS NA VENDA"));
}

// The fiscal question comes only with the SAT setting, its record and an issuing
// window; "Sim" hands the sale, already stored and committed, with its lines
// loaded, to the issuing.
TEST_F(FinalizacaoVendaTest, PerguntaFiscalEEmissao)
{
    modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
    // The record is one of the conditions for the question; without it the checks below would fail
    // for a reason that has nothing to do with the issuing.
    ASSERT_NE(modulo->ConfigSAT, nullptr);
    QString emitida;
    // Both counters start at -1, so a hook that never ran is not mistaken for one that saw no
    // rows.
    int linhasCarregadas = -1;
    int vendasVistas = -1;
    // Runs inside FinalizarVenda, so it records what is loaded and committed at that moment; the
    // checks come after the call returns.
    TfrmPDV::Ganchos().EmitirCupomFiscal = [&](const TTVenda &venda) {
        emitida = venda.FNumeroVenda;
        linhasCarregadas = dm().Cadeia(QStringLiteral("ItemVendaCompleto")).Linhas();
        // Seen from a connection of its own: committed before the issuing.
        vendasVistas = ContaEmOutraConexao(venda.FNumeroVenda);
    };

    // Lines whose barcodes match no product: there is nothing to issue; the
    // operator is told and the sale stays stored without a document.
    TTVenda &v = VendaComCancelada();
    const QString numero = v.FNumeroVenda;
    PagaEmDinheiro(QStringLiteral("14,99"));
    pdv->FinalizarVenda();
    EXPECT_TRUE(emitida.isEmpty());
    EXPECT_EQ(mensagens->Mensagens.last().Texto, QStringLiteral("NÃO EXISTEM ITENS NESSE PEDIDO !"));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n", numero), 1);

    // The demo's products: the lines load with their tax data.
    TTVenda &w = VendaComCancelada();
    const QString outra = w.FNumeroVenda;
    // Indexes 0 and 2 are the two active lines; index 1 is the cancelled one and is left without a
    // product. That is why the hook counts 2 loaded lines and not 3.
    w.Itens()[0]->FEan13 = QStringLiteral("7898024006244");
    w.Itens()[2]->FEan13 = QStringLiteral("7894900013801");
    PagaEmDinheiro(QStringLiteral("14,99"));
    pdv->FinalizarVenda();
    EXPECT_EQ(mensagens->Mensagens.last().Texto, QStringLiteral("DESEJA EMITIR CUPOM FISCAL ?"));
    EXPECT_EQ(mensagens->Mensagens.last().Titulo, QStringLiteral("CONFIRMAÇÃO"));
    EXPECT_EQ(emitida, outra);
    EXPECT_EQ(linhasCarregadas, 2);
    EXPECT_EQ(vendasVistas, 1);

    // "Não": no document, the sale stored all the same.
    emitida.clear();
    const QString segunda = VendaComCancelada().FNumeroVenda;
    pdv->Sessao().Venda().Itens()[0]->FEan13 = QStringLiteral("7898024006244");
    PagaEmDinheiro(QStringLiteral("14,99"));
    mensagens->Respostas = {true, false}; // finish the sale; no fiscal document
    pdv->FinalizarVenda();
    EXPECT_TRUE(emitida.isEmpty());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n", segunda), 1);

    // Without an issuing window the question is not offered.
    TfrmPDV::Ganchos().EmitirCupomFiscal = {};
    mensagens->Respostas.clear();
    VendaComCancelada();
    PagaEmDinheiro(QStringLiteral("14,99"));
    pdv->FinalizarVenda();
    // VendaComCancelada has emptied the list, so the loop goes over the messages of this sale and
    // not the fiscal questions asked earlier in the test.
    for (const TMensagemGravada &m : mensagens->Mensagens)
        EXPECT_NE(m.Texto, QStringLiteral("DESEJA EMITIR CUPOM FISCAL ?"));
}

// Store credit in three instalments with the booklet set to show itself: the
// preview comes up inside the storage, with the instalments just written, and
// the sale, its payments and instalments are stored.
TEST_F(FinalizacaoVendaTest, CrediarioGravaAsParcelasEMostraOCarne)
{
    // The first setting makes store credit available; the other two make the booklet come out by
    // itself, and on screen instead of on paper.
    modulo->Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    modulo->Grava(Chaves::Geral::IMPRIMIR_CARNE_AUTOMATICAMENTE, true);
    modulo->Grava(Chaves::Geral::VISUALIZAR_CARNE, true);
    TTVenda &v = VendaComCancelada();
    // The instalments are stored against the customer's code, so the sale must have one before it
    // is settled.
    v.FCodigoCliente = QStringLiteral("1004");
    v.FNomeCliente = QStringLiteral("MÁRCIA DOS SANTOS LIMA");
    const QString numero = v.FNumeroVenda;

    acoes::QuandoAbrir<TfrmForma_Pagamento>([](TfrmForma_Pagamento *f) {
        // Settled in store credit: the instalment tab.
        Paga(f, QStringLiteral("05"), QStringLiteral("14,99"));
        // The count comes before the button, which generates the instalments from it. 14,99 / 3 is
        // 4,9966..., so the three rows are stored as 5,00, while the payment row keeps 14,99.
        f->spnQtdeParcelas->setValue(3);
        acoes::Clique(f->btnGerarParcelas);
        acoes::Tecla(acoes::Foco(f), Qt::Key_F5);
    });
    int paginas = -1;
    int parcelasVistas = -1;
    // Both handlers are armed before FinalizarVenda, because the payment screen and then the
    // preview open within that one call.
    acoes::QuandoAbrir<QPrintPreviewDialog>([&](QPrintPreviewDialog *previa) {
        if (auto *widget = previa->findChild<QPrintPreviewWidget *>())
            paginas = widget->pageCount();
        // Counted while the preview is still open, which shows that the instalments are written
        // before the booklet is drawn.
        parcelasVistas = ConsultaValor("SELECT COUNT(*) FROM PARCELA WHERE N_VENDA = :n",
                                       {{"n", numero}})
                             .toInt();
        // Closes the preview so that the storage can go on. Rejecting it refuses nothing: the
        // checks below still find the sale stored.
        previa->reject();
    });
    pdv->FinalizarVenda();

    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(parcelasVistas, 3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PARCELA WHERE N_VENDA = :n AND COD_CLIENTE = '1004' "
                    "AND VALOR_PARCELA = 5 AND STATUS = 'A'",
                    numero),
              3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM PAGAMENTO_VENDA WHERE N_VENDA = :n AND "
                    "FORMA_PAGAMENTO = '05' AND VALOR_PAGO = 14.99",
                    numero),
              1);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM VENDA WHERE N_VENDA = :n AND COD_CLI = '1004' AND "
                    "VALOR_TROCA = 14.99",
                    numero),
              1);
    EXPECT_TRUE(Logs().contains(QStringLiteral("IMPRIMIR - CARNÊ @ 0")));
    EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spFechado);
    EXPECT_FALSE(pdv->Sessao().Parcelas().Aberto());
}

TEST_F(FinalizacaoVendaTest, GravarNFCeGuardaORegistroOuMostraOErro)
{
    TNFCe nfce;
    nfce.FNumeroNFCe = 123;
    nfce.FDataEmissao = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    // A different time from the one in FDataEmissao, 9:01:02 against 9:00, so the HORA column
    // shows which of the two fields it was filled from.
    nfce.FHoraEmissao = QDateTime(QDate(2026, 12, 15), QTime(9, 1, 2));
    nfce.FStatus = 6000;
    nfce.FNumeroVenda = QStringLiteral("1000126");
    nfce.FArquivo = QStringLiteral("AD35.xml");
    nfce.FMensagem = QStringLiteral("Emitido com sucesso");
    nfce.FNumeroSessao = 424242;
    nfce.FChave = QStringLiteral("CFe35");
    nfce.FXml = QByteArrayLiteral("<CFe>ação</CFe>");
    GravarNFCe(&nfce);
    // A null record must be ignored: the single row and the empty message list checked below cover
    // this call as well.
    GravarNFCe(nullptr);

    TConsulta c(QStringLiteral("SELECT NUMERO_NFC_E, HORA, STATUS, TIPO, SITUACAO, ID_USUARIO, "
                               "NUMERO_CAIXA, XML, NUMERO_SESSAO FROM NFC_E"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Campo(0).toInt(), 123);
    EXPECT_EQ(c.Campo(1).toTime(), QTime(9, 1, 2));
    EXPECT_EQ(c.Campo(2).toInt(), 6000);
    // The type, the situation, the user and the till number are not assigned above, so these
    // values are supplied without the caller's help.
    EXPECT_EQ(c.Campo(3).toString(), QStringLiteral("V"));
    EXPECT_EQ(c.Campo(4).toString(), QStringLiteral("A"));
    EXPECT_EQ(c.Campo(5).toString(), QStringLiteral("002"));
    EXPECT_EQ(c.Campo(6).toInt(), 1);
    EXPECT_EQ(c.Campo(7).toString(), QStringLiteral("<CFe>ação</CFe>"));
    EXPECT_EQ(c.Campo(8).toInt(), 424242);
    EXPECT_FALSE(c.Proximo());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // Nineteen characters, which the database refuses. GravarNFCe turns that into a message and
    // lets no exception out, so the call needs no try.
    nfce.FNumeroVenda = QStringLiteral("NUMERO LONGO DEMAIS");
    GravarNFCe(&nfce);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO GRAVAR SAT"));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
}

// ---------------------------------------------------------------------------
// The receipt and the quote on the receipt printer (a file port).

namespace {

class ImpressaoVendaPDVTest : public FinalizacaoVendaTest
{
protected:
    QString porta;
    QString secundaria;

    void SetUp() override
    {
        // Starts from TTestePDV and creates the till itself at the end, because the printer must
        // be configured before TfrmPDV is built.
        TTestePDV::SetUp();
        porta = pasta->Caminho(QStringLiteral("impressora.prn"));
        secundaria = pasta->Caminho(QStringLiteral("secundaria.prn"));
        // The port is a plain file in the test's folder, so what is printed can be read back as
        // bytes. LoadConfig has to follow: the update changes the table, not the configuration
        // already in memory.
        ExecutaSQL(QStringLiteral("UPDATE CONFIG SET PORTA = :p, IMPRESSORA_ESCPOS = 1, "
                                  "IMPRESSORA_ATIVA = 1, COLUNAS = 48, MODELO_IMPRESSORA = 2"),
                   {{"p", porta}});
        modulo->LoadConfig();
        modulo->Grava(Chaves::Impressao::SITE_FABRICANTE, QStringLiteral("www.exemplo.com.br"));
        pdv = std::make_unique<TfrmPDV>();
        mensagens->Mensagens.clear();
    }

    static QByteArray Le(const QString &arquivo)
    {
        QFile f(arquivo);
        // A file that is missing or cannot be opened reads as empty, so "nothing printed" needs no
        // separate case in the callers.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Called before a print so that the next reading holds that print alone. Removing a file that
    // does not exist merely returns false.
    void Esvazia() const
    {
        QFile::remove(porta);
        QFile::remove(secundaria);
    }
};

} // namespace

TEST_F(ImpressaoVendaPDVTest, ReciboSoComImpressoraAtivaESoAsLinhasAtivas)
{
    TTVenda &v = VendaComCancelada();
    // The sale has not been through the payment screen, so the amounts the receipt shows are set
    // by hand: 14,99 due, 20,00 paid, 5,01 of change.
    v.FDinheiro = 14.99;
    v.FValPago = 20.00;
    v.FTroco = 5.01;
    Esvazia();
    ImprimirDocumentoVenda(v, ivVenda, false);
    const QByteArray recibo = Le(porta);
    EXPECT_TRUE(recibo.contains("ARROZ BRANCO TIPO 1 ")) << recibo.constData();
    // This product is the cancelled line: absent from the first receipt, and present below when
    // the last argument is true.
    EXPECT_FALSE(recibo.contains("FEIJAO CARIOCA"));
    EXPECT_TRUE(recibo.contains("Troco"));
    EXPECT_TRUE(recibo.contains("Forma de Pagamento:"));
    EXPECT_TRUE(recibo.contains("DINHEIRO R$ 14"));
    EXPECT_TRUE(recibo.contains("visite: www.exemplo.com.br"));

    // Printed again, every line of the sale object comes out.
    Esvazia();
    ImprimirDocumentoVenda(v, ivVenda, true);
    EXPECT_TRUE(Le(porta).contains("FEIJAO CARIOCA"));

    // The printer off: nothing.
    Esvazia();
    // Changed in memory only, which is where printing looks. Esvazia has just removed the file, so
    // its absence afterwards shows that neither the receipt nor the quote opened the port.
    modulo->ConfigImpressao->FImpressoraAtiva = 0;
    ImprimirDocumentoVenda(v, ivVenda, false);
    ImprimirDocumentoVenda(v, ivOrcamento, false, QString());
    EXPECT_FALSE(QFile::exists(porta));
}

TEST_F(ImpressaoVendaPDVTest, OrcamentoNaSecundariaDeixaAPortaAteOProximoAjuste)
{
    TTVenda &v = VendaComCancelada();
    Esvazia();
    ImprimirDocumentoVenda(v, ivOrcamento, false, secundaria);
    const QByteArray orcamento = Le(secundaria);
    // The searched text stops before the accented letter, whose bytes depend on the printer's code
    // page.
    EXPECT_TRUE(orcamento.contains("Data do Or")) << orcamento.constData();
    EXPECT_FALSE(orcamento.contains("Troco"));
    EXPECT_FALSE(QFile::exists(porta));
    // The printer is left on the port of the last quote and not put back after printing. The next
    // quote, which names no port, is what returns it to the configured one.
    EXPECT_EQ(modulo->ImpressoraPOS->Porta(), secundaria);

    ImprimirDocumentoVenda(v, ivOrcamento, false, QString());
    EXPECT_TRUE(Le(porta).contains("Data do Or"));
    EXPECT_EQ(modulo->ImpressoraPOS->Porta(), porta);
}

TEST_F(ImpressaoVendaPDVTest, EnviarImpressaoSimplesPerguntaConformeAConfiguracao)
{
    struct Caso
    {
        bool sempre;
        bool segundaVia;
        // Given in the order of the questions. With both settings on, two yeses print two copies;
        // with only the second copy asked for, the first is neither offered nor printed, so one
        // yes gives one receipt.
        QList<bool> respostas;
        QStringList perguntas;
        int recibos;
    } casos[] = {
        {true, false, {true}, {"DESEJA IMPRIMIR A VENDA?"}, 1},
        {true, false, {false}, {"DESEJA IMPRIMIR A VENDA?"}, 0},
        {true, true, {true, true},
         {"DESEJA IMPRIMIR A VENDA?", "DESEJA IMPRIMIR SEGUNDA VIA DA VENDA ?"}, 2},
        {false, true, {true}, {"DESEJA IMPRIMIR SEGUNDA VIA DA VENDA ?"}, 1},
        {false, false, {}, {}, 0},
    };
    // One open sale serves all the cases, since sending it to the printer does not use it up.
    VendaComCancelada();
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.sempre << c.segundaVia);
        // Both settings are written in each pass, so no case inherits a value from the one before.
        modulo->Grava(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO, c.sempre);
        modulo->Grava(Chaves::Impressao::SOLICITAR_IMPRESSAO_SEGUNDA_VIA, c.segundaVia);
        mensagens->Mensagens.clear();
        mensagens->Respostas = c.respostas;
        Esvazia();
        pdv->Sessao().EnviarImpressaoSimples();
        QStringList perguntas;
        for (const TMensagemGravada &m : mensagens->Mensagens) {
            EXPECT_TRUE(m.Pergunta);
            EXPECT_EQ(m.Titulo, QStringLiteral("CONFIRMAÇÃO"));
            perguntas << m.Texto;
        }
        EXPECT_EQ(perguntas, c.perguntas);
        // The searched text comes out once per receipt, so its count is the number of copies. Two
        // copies in one pass go to the same file, and the second must not overwrite the first.
        EXPECT_EQ(Le(porta).count("QMR-SISTEMAS"), c.recibos);
    }
}
