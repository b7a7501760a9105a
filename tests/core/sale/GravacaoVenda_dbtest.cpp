// Storing a settled sale on a real database and reading it back: active lines
// only, the latest amount tendered and the change, payments, instalments and the
// consumed pre-sale, all or nothing when the database refuses a row.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/UVenda.h"

#include <QProcess>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo through the namespace of its argument. QString lives in the global one,
// so this stays outside the anonymous namespace below.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// The fixed "now" of these tests; the stored dates and times are compared with it.
const QDateTime kAgora(QDate(2026, 12, 15), QTime(10, 20, 30));

// The members are public because the lambdas in the refusal test reach them through a
// GravacaoVendaTest reference, which protected access would not allow from a derived test class.
class GravacaoVendaTest : public TTesteBanco
{
public:
    // Set in the constructor so that it already holds when TTesteBanco::SetUp runs.
    GravacaoVendaTest() { m_demo = true; }
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TTVenda> venda;
    std::vector<TPagamentoVenda> pagamentos;
    std::vector<TLinhaParcela> parcelas;

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // The clock is fixed before the module and the sale are created, so the sale starts and is
        // stored on the same known day.
        DefinirRelogio(kAgora);
        modulo = std::make_unique<Tdm>();
        // A stored sale of today, so the first sale of the day asks nothing.
        ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA) VALUES (1, '100000126', :d)",
                   {{"d", kAgora.date()}});
        mensagens->Mensagens.clear();

        // Three lines, the second cancelled: 2 x 8,99 + (cancelled) + 1 x 24,32 = 42,30.
        venda = std::make_unique<TTVenda>();
        // Starting the sale comes first: the lines and the payments below copy its FNumeroVenda.
        venda->IniciarVenda();
        Linha("7894900013801", "002", "FEIJÃO CARIOCA TIPO 1", 2, 8.99);
        Linha("7898024006701", "003", "ÓLEO DE SOJA SOJAL 900ML", 1, 7.49);
        Linha("7898024006244", "001", "ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", 1, 24.32);
        venda->CancelarItem(2, nullptr);
        // Three different amounts: 42.30 of the sale is settled in cash, 50.00 was handed over and
        // 7.70 is the change. The payment row below carries the 42.30, not the 50.00.
        venda->FDinheiro = 42.30;
        venda->FValPago = 50.00;
        venda->FTroco = 7.70;
        venda->FCodigoFuncionario = QStringLiteral("002");
        venda->FCredenciadoraDebito = QStringLiteral("999");
        venda->FCredenciadoraCredito = QStringLiteral("999");
        venda->FStatusVenda = svFinalizada;
        pagamentos = {{venda->FNumeroVenda, 42.30, QStringLiteral("01"), 1}};
    }

    // The sale and the module go before the base class tears down the database they work with, and
    // the fixed clock is cleared so that it does not reach later tests.
    void TearDown() override
    {
        venda.reset();
        modulo.reset();
        DefinirRelogio({});
        TTesteBanco::TearDown();
    }

    void Linha(const char *ean, const char *codigo, const char *descricao, double qtde, double preco)
    {
        // The line is allocated here and handed to the sale through AdicionarItem; nothing in the
        // tests deletes it.
        auto *item = new TItemVenda;
        item->FNVenda = venda->FNumeroVenda;
        item->FEan13 = QString::fromLatin1(ean);
        item->FCodigoProduto = QString::fromLatin1(codigo);
        item->FDescricaoProduto = QString::fromUtf8(descricao);
        item->FDescricaoCupom = item->FDescricaoProduto;
        item->FUnidade = QStringLiteral("UN");
        item->FQtde = qtde;
        item->FValorProduto = preco;
        item->FValorTotalProduto = qtde * preco;
        item->FValorCusto = preco / 2;
        item->FStatusProduto = QStringLiteral("A");
        venda->AdicionarItem(item);
    }

    // Stores the sale as the fixture describes it, in one transaction. If GravaVenda throws,
    // Confirma is not reached and `transacao` is destroyed unconfirmed, which is what undoes the
    // rows already written. The result tells whether instalments were stored, not whether the sale
    // was.
    bool Grava()
    {
        QSqlDatabase banco = conexao->Conexao();
        TTransacao transacao(banco);
        const bool gravouParcelas = GravaVenda(banco, *venda, pagamentos, parcelas, 1);
        transacao.Confirma();
        return gravouParcelas;
    }

    // A table name cannot be a bound parameter, so it is put into the text and must be one of the
    // fixed names the tests pass; the sale number is bound. It needs `venda` to exist.
    int Conta(const char *tabela) const
    {
        return ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE N_VENDA = :n")
                                 .arg(QLatin1String(tabela)),
                             {{"n", venda->FNumeroVenda}})
            .toInt();
    }
};

} // namespace

TEST_F(GravacaoVendaTest, GravaAsLinhasAtivasOPagamentoEOTroco)
{
    // Makes sure the cancelled 7.49 is out of the total before anything is stored: 17.98 + 24.32 =
    // 42.30.
    ASSERT_DOUBLE_EQ(venda->FTotal, 42.30);
    EXPECT_FALSE(VendaJaGravada(conexao->Conexao(), venda->FNumeroVenda));
    // False because there are no instalments; the next check shows that the sale itself was
    // stored.
    EXPECT_FALSE(Grava());
    EXPECT_TRUE(VendaJaGravada(conexao->Conexao(), venda->FNumeroVenda));

    TConsulta v(QStringLiteral("SELECT * FROM VENDA WHERE N_VENDA = :n"));
    v.Param(QStringLiteral("n"), venda->FNumeroVenda).Executa();
    ASSERT_TRUE(v.Proximo());
    // The DINHEIRO column takes the 50.00 handed over and OUTROS the 7.70 change, so neither
    // equals FDinheiro.
    EXPECT_DOUBLE_EQ(v.Campo("DINHEIRO").toDouble(), 50.00);
    EXPECT_DOUBLE_EQ(v.Campo("OUTROS").toDouble(), 7.70);
    EXPECT_DOUBLE_EQ(v.Campo("VAL_TOTAL").toDouble(), 42.30);
    EXPECT_DOUBLE_EQ(v.Campo("SUB_TOTAL").toDouble(), 42.30);
    EXPECT_EQ(v.Campo("ID").toInt(), venda->FIdVenda);
    // The fixture sets no customer, and the sale is stored under "001".
    EXPECT_EQ(v.Campo("COD_CLI").toString(), QStringLiteral("001"));
    EXPECT_EQ(v.Campo("COD_FUNC").toString(), QStringLiteral("002"));
    EXPECT_EQ(v.Campo("NUMERO_CAIXA").toInt(), 1);
    EXPECT_EQ(v.Campo("HORA_VENDA").toTime(), kAgora.time());
    EXPECT_EQ(v.Campo("STATUS").toString(), QStringLiteral("F"));
    EXPECT_EQ(v.Campo("CODIGO_CREDENCIADORA_DEBITO").toString(), QStringLiteral("999"));

    TConsulta itens(QStringLiteral("SELECT ID_ITEM, STATUS, TOTAL_PROD, VALOR_CUSTO, DATA_CADASTRO "
                                   "FROM ITEM_VENDA WHERE N_VENDA = :n ORDER BY ID_ITEM"));
    itens.Param(QStringLiteral("n"), venda->FNumeroVenda).Executa();
    QList<int> ids;
    while (itens.Proximo()) {
        ids << itens.Campo(0).toInt();
        // The lines are "A" in memory and are written as "F".
        EXPECT_EQ(itens.Campo(1).toString(), QStringLiteral("F"));
        EXPECT_EQ(itens.Campo(4).toDate(), kAgora.date());
    }
    // The cancelled second line is not written and the third keeps its number, so a gap remains.
    EXPECT_EQ(ids, (QList<int>{1, 3}));

    TConsulta p(QStringLiteral("SELECT FORMA_PAGAMENTO, VALOR_PAGO, STATUS, NUMERO_CAIXA FROM "
                               "PAGAMENTO_VENDA WHERE N_VENDA = :n"));
    p.Param(QStringLiteral("n"), venda->FNumeroVenda).Executa();
    ASSERT_TRUE(p.Proximo());
    EXPECT_EQ(p.Campo(0).toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(p.Campo(1).toDouble(), 42.30);
    EXPECT_EQ(p.Campo(2).toString(), QStringLiteral("F"));
    EXPECT_FALSE(p.Proximo());
}

TEST_F(GravacaoVendaTest, ParcelasEPreVendaConsumida)
{
    venda->FNumeroPreVenda = QStringLiteral("1001");
    venda->FCodigoCliente = QStringLiteral("1002");
    // The 42.30 is now split into 12.30 in cash and 30.00 of store credit, which the three
    // instalments of 10.00 below cover.
    venda->FDinheiro = 12.30;
    venda->FCreditoLoja = 30.00;
    pagamentos = {{venda->FNumeroVenda, 12.30, QStringLiteral("01"), 1},
                  {venda->FNumeroVenda, 30.00, QStringLiteral("05"), 1}};
    for (int k = 1; k <= 3; ++k)
        parcelas.push_back({venda->FNumeroVenda, QStringLiteral("%1126%2").arg(k).arg(venda->FIdVenda),
                            10.00, k, 3, QDate(2027, k, 15), QStringLiteral("1002"),
                            QStringLiteral("100000000000")});
    // True this time, as there are instalments to write.
    EXPECT_TRUE(Grava());

    EXPECT_EQ(Conta("PARCELA"), 3);
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM PARCELA WHERE N_VENDA = :n AND STATUS = 'A' "
                            "AND TOTAL_PARCELA = 3 AND VALOR_PARCELA = 10",
                            {{"n", venda->FNumeroVenda}})
                  .toInt(),
              3);
    // Storing the sale also closes the pre-sale it came from, both its header and its lines.
    EXPECT_EQ(ConsultaValor("SELECT STATUS FROM PRE_VENDA WHERE N_PRE_VENDA = '1001'").toString(),
              QStringLiteral("F"));
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM ITEM_PRE_VENDA WHERE N_PRE_VENDA = '1001' "
                            "AND STATUS <> 'F'")
                  .toInt(),
              0);
    // The open amount of the customer's credit now counts these instalments.
    EXPECT_DOUBLE_EQ(modulo->TotalEmAbertoCliente(QStringLiteral("1002")), 30.00);
}

// A row refused half-way (a trigger that raises, a value too long for its column)
// leaves nothing of the sale once the transaction is rolled back.
TEST_F(GravacaoVendaTest, RecusaNoMeioNaoDeixaNada)
{
    // The trigger refuses only form "03". The "01" row goes in before it, so the refusal comes
    // when part of the sale is already written.
    ExecutaSQL("CREATE EXCEPTION E_TESTE 'pagamento recusado'");
    ExecutaSQL("CREATE TRIGGER TR_TESTE FOR PAGAMENTO_VENDA BEFORE INSERT AS "
               "BEGIN IF (NEW.FORMA_PAGAMENTO = '03') THEN EXCEPTION E_TESTE; END");
    // The sale is tied to an open pre-sale so that the loop can check that closing it is undone as
    // well.
    venda->FNumeroPreVenda = QStringLiteral("1001");
    parcelas.push_back({venda->FNumeroVenda, QStringLiteral("1"), 1, 1, 1, QDate(2027, 1, 1),
                        QStringLiteral("1002"), QStringLiteral("1")});

    // Each case plants one fault through `prepara`; `inicio` is how the resulting message has to
    // begin.
    struct Caso
    {
        const char *nome;
        std::function<void(GravacaoVendaTest &)> prepara;
        const char *inicio;
    } casos[] = {
        {"trigger", [](GravacaoVendaTest &t) {
             t.pagamentos.push_back({t.venda->FNumeroVenda, 1, QStringLiteral("03"), 1});
         }, "Falha ao Gravar Formas de Pagamento"},
        {"coluna curta", [](GravacaoVendaTest &t) {
             t.parcelas.back().N_PARCELA = QStringLiteral("12345678901");
         }, "Falha ao Gravar Parcelamento"},
        {"linha", [](GravacaoVendaTest &t) {
             t.venda->Itens().back()->FUnidade = QStringLiteral("UNIDADE LONGA");
         }, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Copies taken before the fault is planted. They cover the two lists only; the unit of the
        // last line is put back by hand at the end of the loop.
        const auto pagamentosAntes = pagamentos;
        const auto parcelasAntes = parcelas;
        c.prepara(*this);
        try {
            Grava();
            ADD_FAILURE() << "gravou";
        } catch (const EErro &e) {
            EXPECT_TRUE(e.Mensagem().startsWith(QString::fromUtf8(c.inicio))) << e.Mensagem().toStdString();
        }
        for (const char *tabela : {"VENDA", "ITEM_VENDA", "PAGAMENTO_VENDA", "PARCELA"})
            EXPECT_EQ(Conta(tabela), 0) << tabela;
        // The pre-sale is open again, so the refused sale can be tried once more.
        EXPECT_EQ(ConsultaValor("SELECT STATUS FROM PRE_VENDA WHERE N_PRE_VENDA = '1001'").toString(),
                  QStringLiteral("A"));
        // Without this the fault of one case would still be there in the next, which would then
        // fail for the wrong reason.
        pagamentos = pagamentosAntes;
        parcelas = parcelasAntes;
        venda->Itens().back()->FUnidade = QStringLiteral("UN");
    }
    // The same sale stores once the fault is gone.
    EXPECT_TRUE(Grava());
    // The trigger still exists, but no "03" payment is left. Two of the three lines are stored
    // because one is cancelled.
    EXPECT_EQ(Conta("ITEM_VENDA"), 2);
}

TEST_F(GravacaoVendaTest, CarregarObjetoVendaLeAVendaGravada)
{
    venda->FDesconto = 0.50;
    venda->FCodigoCliente = QStringLiteral("1002");
    venda->FCpfCnpjCliente = QStringLiteral("123.456.789-09");
    venda->FCreditoLoja = 1.00; // VALOR_TROCA, replaced by the "05" payment row
    // One row for each form of payment, with amounts unlike those in the sale's own fields, so the
    // checks below can tell which source was read.
    pagamentos = {{venda->FNumeroVenda, 20.00, QStringLiteral("01"), 1},
                  {venda->FNumeroVenda, 12.30, QStringLiteral("04"), 1},
                  {venda->FNumeroVenda, 10.00, QStringLiteral("05"), 1},
                  {venda->FNumeroVenda, 3.00, QStringLiteral("07"), 1}};
    Grava();

    // An unknown sale number gives a null pointer, not an exception.
    EXPECT_EQ(CarregarObjetoVenda(QStringLiteral("999999999")), nullptr);
    const auto lida = CarregarObjetoVenda(venda->FNumeroVenda);
    ASSERT_NE(lida, nullptr);
    // A loaded sale is closed at the till and has no sale status, although it was svFinalizada
    // when stored.
    EXPECT_EQ(lida->FStatusPDV, spFechado);
    EXPECT_EQ(lida->FStatusVenda, svNone);
    EXPECT_EQ(lida->FIdVenda, venda->FIdVenda);
    EXPECT_EQ(lida->FNumeroCaixa, QStringLiteral("1"));
    EXPECT_EQ(lida->FCodigoCliente, QStringLiteral("1002"));
    EXPECT_EQ(lida->FCpfCnpjCliente, QStringLiteral("123.456.789-09"));
    EXPECT_DOUBLE_EQ(lida->FTotal, 42.30);
    EXPECT_DOUBLE_EQ(lida->FDesconto, 0.50);
    // The amount handed over and the change come from the sale row, 50.00 and 7.70. The amounts by
    // form come from the payment rows, so FDinheiro is 20.00 and not the 42.30 it held when
    // stored.
    EXPECT_DOUBLE_EQ(lida->FValPago, 50.00);
    EXPECT_DOUBLE_EQ(lida->FTroco, 7.70);
    EXPECT_DOUBLE_EQ(lida->FDinheiro, 20.00);
    EXPECT_DOUBLE_EQ(lida->FCartaoDebito, 12.30);
    EXPECT_DOUBLE_EQ(lida->FCreditoLoja, 10.00);
    EXPECT_DOUBLE_EQ(lida->FCheque, 0);
    EXPECT_EQ(lida->FDataVenda, kAgora.date());
    EXPECT_EQ(lida->FHoraVenda, kAgora.time());
    EXPECT_EQ(lida->FCredenciadoraCredito, QStringLiteral("999"));

    ASSERT_EQ(lida->QtdeItemLista(), 2);
    // Both lines come back with status "F", and none of them counts as active.
    EXPECT_EQ(lida->QtdeItemAtivoLista(), 0);
    const TItemVenda &ultima = *lida->Itens().back();
    // The line keeps its stored number 3 although it is only the second in the list.
    EXPECT_EQ(ultima.FIdItem, 3);
    EXPECT_EQ(ultima.FEan13, QStringLiteral("7898024006244"));
    EXPECT_EQ(ultima.FDescricaoCupom, ultima.FDescricaoProduto);
    EXPECT_EQ(ultima.FStatusProduto, QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(ultima.FValorTotalProduto, 24.32);
    EXPECT_EQ(lida->Itens().front()->FIdItem, 1);

    // The lines with their products' tax data, through the same connection.
    EXPECT_TRUE(Busca_ItemPedido(venda->FNumeroVenda));
    // Busca_ItemPedido has to run first: its result is read here from the module's
    // ItemVendaCompleto set. The search for an unknown sale comes last, after these rows have been
    // checked.
    TCadeiaDados &completo = modulo->Cadeia(QStringLiteral("ItemVendaCompleto"));
    ASSERT_EQ(completo.Linhas(), 2);
    EXPECT_FALSE(completo.Valor(0, QStringLiteral("NCM")).toString().isEmpty());
    EXPECT_FALSE(Busca_ItemPedido(QStringLiteral("999999999")));
}

// The process storing a sale dies half-way (SIGKILL, the transaction open): the
// database then holds nothing of that sale, and the sales before it are intact.
TEST_F(GravacaoVendaTest, ProcessoMortoDuranteAGravacaoNaoDeixaVendaParcial)
{
    venda.reset();
    modulo.reset();
    conexao.reset(); // the embedded engine keeps the file to one process

    QProcess filho;
    // Only the child's error output goes straight to the test's own; its standard output stays
    // readable here for the line that announces the sale.
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QStringLiteral(PDV_GRAVACAO_INTERROMPIDA), {});
    ASSERT_TRUE(filho.waitForStarted(10000));
    QByteArray saida;
    // Output may arrive in pieces, so it is gathered until a whole line is there. If the child
    // ends or stays silent for 60 seconds the loop stops, and the check below reports what was
    // received.
    while (!saida.contains('\n') && filho.waitForReadyRead(60000))
        saida += filho.readAllStandardOutput();
    ASSERT_TRUE(saida.startsWith("GRAVANDO ")) << saida.constData();
    // The nine characters of "GRAVANDO " are skipped; what follows is the number of the sale being
    // stored.
    const QString numero = QString::fromLatin1(saida.mid(9).trimmed());
    filho.kill();
    ASSERT_TRUE(filho.waitForFinished(10000));
    // Shows that the child was killed while running and did not finish by itself, in which case
    // the counts below would mean nothing.
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);

    // The connection goes back into the fixture's member, as the queries below and the teardown
    // expect to find it there.
    conexao = std::make_unique<TdmConexao>();
    ASSERT_TRUE(conexao->Conectado());
    // Counts by the number the child printed. Conta cannot be used here because it reads the
    // number from `venda`, which has been released.
    for (const char *tabela : {"VENDA", "ITEM_VENDA", "PAGAMENTO_VENDA", "PARCELA"})
        EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE N_VENDA = :n")
                                    .arg(QLatin1String(tabela)),
                                {{"n", numero}})
                      .toInt(),
                  0)
            << tabela;
    // The one sale left is the row that SetUp inserted before the child was started.
    EXPECT_EQ(ConsultaValor("SELECT COUNT(*) FROM VENDA").toInt(), 1);
}
