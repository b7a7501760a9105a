// The fiscal actions against the SAT emulator of this build, on the demo shop:
// a stored sale issued, refused and sent again, saved for later without a
// device, stopped by incomplete tax data; cancellations within and after the 30
// minutes and without a document; the device's end-to-end test; and the
// reconciliation that records what the device accepted and the database missed.
#include "BancoTeste.h"
#include "EmuladorSAT.h"
#include "LeitorEscPos.h"
#include "VendaAceitacao.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/EmissaoFiscal.h"
#include "core/fiscal/EmissorSAT.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/UVenda.h"
#include "devices/sat/ExtratoSAT.h"
#include "devices/sat/TComponenteSAT.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Takes the place of the emission window and keeps what the fiscal code tells the operator. Linhas
// and Cores grow together, so the same index gives a line and its colour. Nothing empties them
// between emissions, which is why tests with several emissions look at the last line.
class TPainelGravado : public TPainelEmissaoFiscal
{
public:
    QStringList Linhas;
    QList<TCorLinhaFiscal> Cores;
    // -1 means that no progress has been reported yet, which a real 0 could not tell.
    int UltimoProgresso = -1;
    void Linha(const QString &texto, TCorLinhaFiscal cor) override
    {
        Linhas << texto;
        Cores << cor;
    }
    void Progresso(int valor) override { UltimoProgresso = valor; }
    // Returns at once, so the pauses meant for a person do not slow the tests.
    void Pausa(int) override {}
};

// One line of a test sale. The discount is an amount of money taken off the whole line, not a
// percentage.
struct TLinhaDemo
{
    const char *ean;
    const char *codigo;
    double qtde;
    double preco;
    double desconto;
};

// Holds the device emulator, the data module and the emitter for one test. They are made in that
// order and released in the opposite one, so the emitter goes first and the device last.
class EmissaoFiscalTest : public TTesteBanco
{
protected:
    EmissaoFiscalTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the module would be made on a database that is not ready.
        if (HasFatalFailure())
            return;
        aparelho = std::make_unique<TEmuladorSATNaPasta>(*pasta);
        modulo = std::make_unique<Tdm>();
        ASSERT_TRUE(modulo->ConfigSAT);
        // Keeps the printer out of the emissions; the test of the printed extrato sets it up
        // itself.
        modulo->ConfigImpressao->FImpressoraAtiva = 0;
        sat = std::make_unique<TEmissorSAT>();
        // Messages from the preparation are dropped, so the tests see only what their own actions
        // report.
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        // Released by hand and before the base TearDown, because the members would otherwise live
        // on until the fixture object is destroyed.
        sat.reset();
        modulo.reset();
        aparelho.reset();
        DefinirRelogio(QDateTime());
        TTesteBanco::TearDown();
    }

    // A sale of the demo's products stored as the till stores it, paid in cash
    // with `troco` change; its lines loaded in the item view.
    std::unique_ptr<TTVenda> GravaVenda(std::initializer_list<TLinhaDemo> linhas, double troco = 0)
    {
        auto venda = std::make_unique<TTVenda>();
        // The first sale of a test is "9000001" and the next "9000002". The counter belongs to the
        // fixture object, which is new for each test, so the numbers start again.
        venda->FNumeroVenda = QStringLiteral("90%1").arg(++m_vendas, 5, 10, QLatin1Char('0'));
        venda->FCodigoCliente = QStringLiteral("001");
        venda->FNomeCliente = QStringLiteral("CONSUMIDOR");
        venda->FDataVenda = Hoje();
        venda->FHoraVenda = Agora().time();
        venda->FStatusPDV = spAberto;
        for (const TLinhaDemo &l : linhas) {
            auto *item = new TItemVenda;
            item->FNVenda = venda->FNumeroVenda;
            item->FEan13 = QString::fromLatin1(l.ean);
            item->FCodigoProduto = QString::fromLatin1(l.codigo);
            item->FDescricaoProduto = QStringLiteral("PRODUTO ") + item->FCodigoProduto;
            item->FUnidade = QStringLiteral("UN");
            item->FQtde = l.qtde;
            item->FValorProduto = l.preco;
            // The total before the discount. A line with a discount is corrected further down,
            // once the sale holds the item.
            item->FValorTotalProduto = l.qtde * l.preco;
            item->FStatusProduto = QStringLiteral("A");
            venda->AdicionarItem(item);
            // The discount is applied by position, so the item must already be in the list. The
            // count after adding is the position of the last item, counting from one.
            if (l.desconto > 0)
                venda->ModificarValorItem(venda->QtdeItemLista(), tcDescontoDinheiro, l.desconto);
        }
        // The cash kept is the total, while the amount paid includes the change: 45.47 + 5.53 =
        // 51.00.
        venda->FDinheiro = venda->FTotal;
        venda->FValPago = venda->FTotal + troco;
        venda->FTroco = troco;
        venda->FStatusVenda = svFinalizada;
        // The payment row carries the total and not the amount handed over, so change does not
        // inflate it.
        const std::vector<TPagamentoVenda> pagamentos{
            {venda->FNumeroVenda, venda->FTotal, QStringLiteral("01"), 1}};
        QSqlDatabase banco = dmConexao().Conexao();
        // The sale is stored inside one transaction, confirmed only after the whole call has
        // succeeded. The "::" below is needed because this method has the same name as the free
        // function and would hide it.
        TTransacao transacao(banco);
        ::GravaVenda(banco, *venda, pagamentos, {}, 1);
        transacao.Confirma();
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(Busca_ItemPedido(venda->FNumeroVenda));
        return venda;
    }

    // Gives the first row of the query as a list of values, with the sale number bound to :v. No
    // row gives an empty list, so callers check the size before indexing.
    QVariantList Linha(const QString &sql, const QString &venda)
    {
        TConsulta c(sql);
        c.Param(QStringLiteral("v"), venda).Executa();
        QVariantList r;
        if (c.Proximo())
            for (int i = 0; i < c.Query().record().count(); ++i)
                r << c.Campo(i);
        return r;
    }

    // The parameter v is passed even when the SQL has no :v, as in the plain counts of a table, so
    // ConsultaValor has to accept a name that the query does not use.
    int Conta(const QString &sql, const QString &venda = {})
    {
        return ConsultaValor(sql, {{"v", venda}}).toInt();
    }

    QStringList Arquivos(const QString &pasta, const QString &filtro)
    {
        QStringList r;
        // "this->" reaches the fixture's folder, which the parameter of the same name hides. The
        // search goes into subfolders because documents are filed by month.
        QDirIterator it(this->pasta->Caminho(pasta), {filtro}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        return r;
    }

    std::unique_ptr<TEmuladorSATNaPasta> aparelho;
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TEmissorSAT> sat;
    TPainelGravado painel;
    int m_vendas = 0;
};

// Three units at 6.49 make 19.47. The codes must exist in the demo shop's PRODUTO, where the
// emission finds the tax data.
const TLinhaDemo kArroz{"7898024005926", "001", 3, 6.49, 0};
// One unit at 27.90 less 1.90 makes 26.00, so a sale with both lines comes to 45.47.
const TLinhaDemo kArroz5{"7898024006244", "003", 1, 27.90, 1.90};

TEST_F(EmissaoFiscalTest, EmissaoGravaODocumentoComOsTotaisDaVenda)
{
    const auto venda = GravaVenda({kArroz, kArroz5}, 5.53); // 19,47 + 26,00 = 45,47; 51,00 paid
    // The emission object lasts for this one statement. What must survive it is in the database,
    // the files, the emitter and the panel.
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);

    EXPECT_EQ(
        painel.Linhas,
        (QStringList{QStringLiteral("Verificando Conexão com Aparelho SAT .."),
                     QStringLiteral("Gerando XML .."),
                     QStringLiteral("Transmitindo Cupom Fiscal Eletrônico ..."),
                     QStringLiteral("Cupom Fiscal Eletrônico gerado e transmitido com sucesso ..."),
                     QStringLiteral("Venda finalizada com sucesso ...")}));
    EXPECT_EQ(painel.UltimoProgresso, 100);
    const QVariantList nfce =
        Linha(QStringLiteral("SELECT STATUS, TIPO, SITUACAO, CHAVE, ARQUIVO, NUMERO_CAIXA, "
                             "NUMERO_NFC_E, XML FROM NFC_E WHERE N_VENDA = :v"),
              venda->FNumeroVenda);
    ASSERT_EQ(nfce.size(), 8);
    EXPECT_EQ(nfce[0].toString(), QStringLiteral("6000"));
    EXPECT_EQ(nfce[1].toString(), QStringLiteral("V"));
    EXPECT_EQ(nfce[2].toString(), QStringLiteral("A"));
    EXPECT_TRUE(nfce[3].toString().startsWith(QStringLiteral("CFe")));
    // The prefix "CFe" and the 44 digits of the access key.
    EXPECT_EQ(nfce[3].toString().size(), 47);
    EXPECT_TRUE(QFileInfo::exists(nfce[4].toString())) << nfce[4].toString().toStdString();
    // The document is filed in a folder named after the month, for example 202612 for December
    // 2026.
    EXPECT_EQ(QFileInfo(nfce[4].toString()).dir().dirName(),
              Hoje().toString(QStringLiteral("yyyyMM")));
    EXPECT_EQ(nfce[5].toInt(), 1);
    // The call recorded as pending is removed once the answer has been stored; a row left here
    // would be taken up by the reconciliation.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E_PENDENTE")), 0);

    // The device's totals are the till's.
    TCFe cfe;
    // The totals are read back from the stored XML, so the check covers what was recorded and not
    // only what was in memory.
    cfe.SetXMLString(nfce[7].toString());
    EXPECT_DOUBLE_EQ(cfe.total.vCFe, 45.47);
    EXPECT_DOUBLE_EQ(cfe.pgto.vTroco, 5.53);
    EXPECT_DOUBLE_EQ(cfe.det[1].prod.vDesc, 1.90);
    // The sale number travels in the document's additional information, so the XML alone is enough
    // to find the sale.
    EXPECT_EQ(NumeroVendaDoCFe(cfe.infAdic.infCpl), venda->FNumeroVenda);
}

// The extrato on the receipt printer after "Sim"; without the setting that
// has the operator asked, nothing is printed.
TEST_F(EmissaoFiscalTest, ExtratoImpressoQuandoPerguntado)
{
    // A plain file takes the place of the printer port, so the bytes sent can be read afterwards.
    const QString porta = pasta->Caminho(QStringLiteral("impressora.prn"));
    aceitacao::PreparaImpressora(*modulo, porta);
    const auto venda = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("DESEJA IMPRIMIR O CUPOM FISCAL ?"));
    // Read from the database, where the key has its "CFe" prefix. The mid(3) below drops it,
    // because the paper shows only the digits.
    const QString chave =
        Linha(QStringLiteral("SELECT CHAVE FROM NFC_E WHERE N_VENDA = :v"), venda->FNumeroVenda)[0]
            .toString();
    TLeitorEscPos extrato;
    extrato.Ler(aceitacao::LeArquivo(porta));
    // The lines are joined with spaces and simplified before the search, so it does not matter
    // where the paper's width breaks the key.
    QStringList linhas;
    for (const TLinhaLida &l : extrato.linhas)
        linhas << l.texto;
    // The key in its groups, on two lines of the narrow paper.
    EXPECT_TRUE(linhas.join(QLatin1Char(' ')).simplified().contains(ChaveEmGrupos(chave.mid(3))))
        << linhas.join('\n').toStdString();
    EXPECT_TRUE(painel.Linhas.contains(
        QStringLiteral("Imprimindo Extrato do Cupom Fiscal Eletrônico ...")));

    // Removed so that a file found at the end could only come from the second emission.
    QFile::remove(porta);
    modulo->Grava(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO, false);
    mensagens->Mensagens.clear();
    // The sale is a temporary that lives until the end of the statement, long enough for the
    // emission that uses it.
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*GravaVenda({kArroz}));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_FALSE(QFile::exists(porta));
}

TEST_F(EmissaoFiscalTest, RecusaFicaRegistradaEOReenvioEmite)
{
    aparelho->Configura("estadoOperacao=2\n"); // blocked by the taxpayer
    const auto venda = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);
    // A refusal is told on the panel and not raised, so the caller goes on.
    EXPECT_EQ(painel.Linhas.last(), QStringLiteral("Erro: SAT bloqueado pelo contribuinte."));
    EXPECT_EQ(painel.Cores.last(), clfErro);
    const QVariantList recusa =
        Linha(QStringLiteral("SELECT STATUS, SITUACAO, MENSAGEM FROM NFC_E WHERE N_VENDA = :v"),
              venda->FNumeroVenda);
    ASSERT_EQ(recusa.size(), 3);
    EXPECT_EQ(recusa[0].toString(), QStringLiteral("6006"));
    // A refused document has the same SITUACAO as an accepted one. The STATUS tells them apart:
    // 6006 here, 6000 for an issued sale.
    EXPECT_EQ(recusa[1].toString(), QStringLiteral("A"));
    EXPECT_FALSE(VendaPossuiDocumentoFiscal(venda->FNumeroVenda));

    aparelho->Configura("estadoOperacao=0\n");
    // Only the number is given, so the sale is loaded again from the database and not taken from
    // the object above.
    TEmissaoFiscal(*sat, painel).ReenviarNFCe(venda->FNumeroVenda);
    // The refused row stays as history and the accepted one is added beside it. Code that looks
    // for a sale's document must therefore expect several rows.
    EXPECT_EQ(
        Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v"), venda->FNumeroVenda),
        2);
    EXPECT_TRUE(VendaPossuiDocumentoFiscal(venda->FNumeroVenda));

    // A sale with its document is not issued twice.
    mensagens->Mensagens.clear();
    // The sale now has an accepted document, so the count stays at 2 and the operator is told why.
    TEmissaoFiscal(*sat, painel).ReenviarNFCe(venda->FNumeroVenda);
    EXPECT_EQ(
        Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v"), venda->FNumeroVenda),
        2);
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_TRUE(
        mensagens->Mensagens.last().Texto.contains(QStringLiteral("JÁ POSSUI CUPOM FISCAL")));
}

TEST_F(EmissaoFiscalTest, SemAparelhoGuardaParaEnvioSemLinha)
{
    // Changed in the loaded record and not in the table, so it holds for this module only.
    modulo->ConfigSAT->FModeloSAT = satNenhum;
    const auto venda = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);
    EXPECT_TRUE(painel.Linhas.contains(QStringLiteral("Aparelho SAT não encontrado ..")));
    EXPECT_EQ(painel.Linhas.last(), QStringLiteral("Gravando XML Cupom Fiscal Eletrônico ..."));
    // Nothing was transmitted, so no document is recorded. The sale's XML waits in the sending
    // folder instead.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E")), 0);
    EXPECT_EQ(Arquivos(QStringLiteral("CFe/Envio"), QStringLiteral("ENV*.xml")).size(), 1);
}

TEST_F(EmissaoFiscalTest, TributacaoIncompletaSemCorrecaoNaoEmite)
{
    // Only the second product loses its CFOP; one incomplete line is enough to stop the whole
    // sale.
    ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET CFOP = NULL WHERE COD_PROD = '003'"));
    const auto venda = GravaVenda({kArroz, kArroz5});
    TEmissaoFiscal emissao(*sat, painel);
    emissao.EnviarNFCe(*venda);
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(mensagens->Mensagens.last().Titulo, QStringLiteral("ERRO NA TRIBUTAÇÃO DO PRODUTO"));
    // The word appears twice because the test names its products "PRODUTO " plus the code and the
    // message puts its own "PRODUTO" before the name.
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("OS CÓDIGO FISCAIS DO PRODUTO PRODUTO 003 ESTÃO INCOMPLETOS.\r\n"
                             "NÃO É POSSÍVEL EMITIR O CUPOM FISCAL !"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E")), 0);
    // The check comes before the XML is saved, so a refused sale leaves neither a row nor a file.
    EXPECT_TRUE(Arquivos(QStringLiteral("CFe"), QStringLiteral("*.xml")).isEmpty());

    // Corrected in the window: issued with what was typed.
    emissao.CorrigeTributacao =
        [](const TTributacaoProduto &t) -> std::optional<TTributacaoProduto> {
        // Starts from the data received and changes one field, so the product's other codes are
        // sent as they were.
        TTributacaoProduto c = t;
        c.CFOP = QStringLiteral("5405");
        return c;
    };
    // The correction belongs to the object it was set on. This new one has none and refuses the
    // sale like the first time.
    TEmissaoFiscal(*sat, painel).ReenviarNFCe(venda->FNumeroVenda); // no correction: refused again
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E")), 0);
    emissao.ReenviarNFCe(venda->FNumeroVenda);
    const QVariantList nfce =
        Linha(QStringLiteral("SELECT XML FROM NFC_E WHERE N_VENDA = :v"), venda->FNumeroVenda);
    ASSERT_EQ(nfce.size(), 1);
    EXPECT_TRUE(nfce[0].toString().contains(QStringLiteral("<CFOP>5405</CFOP>")));
}

TEST_F(EmissaoFiscalTest, CancelamentoDentroDos30MinutosEDepois)
{
    // Issued at 23:50, fifteen minutes later it is another day: refused.
    const QString dia = Hoje().toString(QStringLiteral("yyyyMMdd"));
    const QString seguinte = Hoje().addDays(1).toString(QStringLiteral("yyyyMMdd"));
    // This sets the device's clock, which is separate from the program's clock in DefinirRelogio.
    aparelho->Configura("relogio=" + dia.toLatin1() + "235000\n");
    const auto noite = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*noite);
    aparelho->Configura("relogio=" + seguinte.toLatin1() + "000500\n");
    // From 23:50:00 to 00:05:00 is only 15 minutes, yet the change of day is enough for the
    // refusal, and the operator sees the same text as for the 30 minutes.
    TEmissaoFiscal(*sat, painel).CancelarNFCe(noite->FNumeroVenda, QStringLiteral("002"));
    EXPECT_EQ(painel.Linhas.last(), QStringLiteral("Erro: CF-e com mais de 30 minutos ... "));
    EXPECT_TRUE(VendaPossuiDocumentoFiscal(noite->FNumeroVenda));

    // The device's clock in the morning: the half hour stays within the day.
    aparelho->Configura("relogio=" + Hoje().toString(QStringLiteral("yyyyMMdd")).toLatin1()
                        + "100000\n");
    const auto venda = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);
    ASSERT_TRUE(VendaPossuiDocumentoFiscal(venda->FNumeroVenda));
    const QVariantList emitido =
        Linha(QStringLiteral("SELECT NUMERO_NFC_E, XML FROM NFC_E WHERE N_VENDA = :v"),
              venda->FNumeroVenda);
    TCFe cfe;
    cfe.SetXMLString(emitido[1].toString());
    // The moment comes from the document itself, so the limits below are exact to the second and
    // do not depend on when the emulator stamped it.
    const QDateTime emissao(cfe.ide.dEmi, cfe.ide.hEmi);

    // The device's clock 30 minutes after the emission: refused, nothing sent.
    aparelho->Configura(
        "relogio=" + emissao.addSecs(30 * 60).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + "\n");
    // Exactly 1800 seconds already counts as too late.
    TEmissaoFiscal(*sat, painel).CancelarNFCe(venda->FNumeroVenda, QStringLiteral("002"));
    EXPECT_EQ(painel.Linhas.last(), QStringLiteral("Erro: CF-e com mais de 30 minutos ... "));
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral(
                  "NÃO É POSSÍVEL CANCELAR CUPOM FISCAL COM MAIS DE 30 MINUTOS APÓS EMISSÃO !"));
    // Counts the whole table, so it also covers the refused cancellation of the night sale.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE TIPO = 'C'")), 0);
    EXPECT_EQ(
        Linha(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :v"), venda->FNumeroVenda)[0]
            .toString(),
        QStringLiteral("F"));

    // 29 minutes after: cancelled, with everything that hangs on the sale.
    aparelho->Configura(
        "relogio="
        + emissao.addSecs(29 * 60 + 59).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
        + "\n");
    // 29 * 60 + 59 = 1799 seconds, the last second in which the cancellation is still accepted.
    TEmissaoFiscal(*sat, painel).CancelarNFCe(venda->FNumeroVenda, QStringLiteral("002"));
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("VENDA E CUPOM FISCAL CANCELADOS COM SUCESSO !"));
    // A cancellation is a document of its own, with TIPO 'C' and its own number, stored beside the
    // sale's row.
    const QVariantList canc = Linha(
        QStringLiteral(
            "SELECT STATUS, SITUACAO, NUMERO_NFC_E FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'C'"),
        venda->FNumeroVenda);
    ASSERT_EQ(canc.size(), 3);
    EXPECT_EQ(canc[0].toString(), QStringLiteral("7000"));
    // The sale's row is kept and marked: it gets the situation C, the number of the cancelling
    // document and the code of the user who allowed it.
    const QVariantList original =
        Linha(QStringLiteral("SELECT SITUACAO, NUMERO_NFCE_CANCELAMENTO, ID_ADMIN FROM NFC_E WHERE "
                             "N_VENDA = :v AND TIPO = 'V'"),
              venda->FNumeroVenda);
    EXPECT_EQ(original[0].toString(), QStringLiteral("C"));
    EXPECT_EQ(original[1].toString(), canc[2].toString());
    EXPECT_EQ(original[2].toString(), QStringLiteral("002"));
    // LIST(DISTINCT ...) joins the different values found, so the result is a bare "C" only if no
    // item or payment was left with another status.
    const QVariantList vendaC = Linha(
        QStringLiteral(
            "SELECT V.STATUS, V.COD_ADMIN, (SELECT LIST(DISTINCT STATUS) FROM ITEM_VENDA WHERE "
            "N_VENDA = V.N_VENDA), (SELECT LIST(DISTINCT STATUS) FROM PAGAMENTO_VENDA WHERE "
            "N_VENDA = V.N_VENDA) FROM VENDA V WHERE V.N_VENDA = :v"),
        venda->FNumeroVenda);
    QStringList textos;
    for (const QVariant &v : vendaC)
        textos << v.toString();
    EXPECT_EQ(textos, (QStringList{QStringLiteral("C"), QStringLiteral("002"), QStringLiteral("C"),
                                   QStringLiteral("C")}));
    EXPECT_EQ(Arquivos(QStringLiteral("CFe/Canceladas"), QStringLiteral("ADC*.xml")).size(), 1);
}

TEST_F(EmissaoFiscalTest, CancelamentoDeVendaSemDocumento)
{
    const auto venda = GravaVenda({kArroz});
    TEmissaoFiscal(*sat, painel).CancelarNFCe(venda->FNumeroVenda, QStringLiteral("002"));
    // The exact list shows that a sale without a document is cancelled in the database alone, with
    // no step that talks to the device.
    EXPECT_EQ(painel.Linhas, (QStringList{QStringLiteral("Validando Dados .."),
                                          QStringLiteral("Cancelando Venda ..")}));
    EXPECT_EQ(mensagens->Mensagens.last().Texto, QStringLiteral("VENDA CANCELADA COM SUCESSO !"));
    EXPECT_EQ(mensagens->Mensagens.last().Titulo, QStringLiteral("AVISO"));
    const QVariantList cancelada =
        Linha(QStringLiteral("SELECT STATUS, COD_ADMIN FROM VENDA WHERE N_VENDA = :v"),
              venda->FNumeroVenda);
    ASSERT_EQ(cancelada.size(), 2);
    EXPECT_EQ(cancelada[0].toString(), QStringLiteral("C"));
    EXPECT_EQ(cancelada[1].toString(), QStringLiteral("002"));
    // Counts the items left with another status, so zero means that the cancellation reached the
    // sale's lines too.
    EXPECT_EQ(Conta(QStringLiteral(
                        "SELECT COUNT(*) FROM ITEM_VENDA WHERE N_VENDA = :v AND STATUS <> 'C'"),
                    venda->FNumeroVenda),
              0);
    EXPECT_EQ(
        Conta(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO = 'CANCELAR - Venda Sem Cupom'")),
        1);
}

TEST_F(EmissaoFiscalTest, TesteFimAFimNaoGravaNada)
{
    TEmissaoFiscal(*sat, painel).TesteFimAFimImpressao();
    EXPECT_EQ(
        painel.Linhas.last(),
        QStringLiteral("Cupom Fiscal Eletrônico de Teste gerado e transmitido com sucesso ..."))
        << painel.Linhas.join(QLatin1Char('\n')).toStdString();
    // The document of the device's own test belongs to no sale, so it must not appear among the
    // issued ones.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E")), 0);
}

// The answer could not be stored (the database refused it): the recorded call
// stays, and the next reconciliation asks the device for its answer. A
// database brought back from before a sale's document: the saved file tells it.
TEST_F(EmissaoFiscalTest, ConciliacaoRegistraOQueOAparelhoAceitou)
{
    const auto venda = GravaVenda({kArroz});
    ExecutaSQL(QStringLiteral("CREATE EXCEPTION E_TESTE 'recusado'"));
    // Makes each insert into NFC_E fail, which gives the case to be tested: the device has
    // accepted the sale and the database cannot record it.
    ExecutaSQL(QStringLiteral(
        "CREATE TRIGGER TR_TESTE FOR NFC_E BEFORE INSERT AS BEGIN EXCEPTION E_TESTE; END"));
    TEmissaoFiscal(*sat, painel).EnviarNFCe(*venda);
    EXPECT_EQ(mensagens->Mensagens.last().Titulo, QStringLiteral("ERRO AO GRAVAR SAT"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E")), 0);
    // The pending row is not undone with the refused insert. It is the only trace in the database
    // that the device was called for this sale.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E_PENDENTE WHERE N_VENDA = :v"),
                    venda->FNumeroVenda),
              1);
    // Dropped before the reconciliation, which has to insert into the same table.
    ExecutaSQL(QStringLiteral("DROP TRIGGER TR_TESTE"));

    // A program started afresh (a new component) asks the device.
    sat.reset();
    // Reset first, because assigning the result of make_unique directly would build the new module
    // while the old one still exists.
    modulo.reset();
    modulo = std::make_unique<Tdm>();
    // The new module loaded its records from the database again, so the change made in SetUp is
    // gone and has to be repeated.
    modulo->ConfigImpressao->FImpressoraAtiva = 0;
    // A local object, destroyed at the end of the test and so before TearDown releases the module.
    TEmissorSAT novo;
    novo.Ajusta();
    TEmissaoFiscal(novo, painel).Concilia();
    // The answer is recorded and the pending row removed, so the next reconciliation does not ask
    // for it again.
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM NFC_E_PENDENTE")), 0);
    EXPECT_TRUE(VendaPossuiDocumentoFiscal(venda->FNumeroVenda));
    EXPECT_TRUE(
        mensagens->Mensagens.last().Texto.contains(QStringLiteral("VENDA ") + venda->FNumeroVenda))
        << mensagens->Mensagens.last().Texto.toStdString();
    EXPECT_EQ(Conta(QStringLiteral(
                        "SELECT COUNT(*) FROM LOG WHERE ACAO = 'SAT - DOCUMENTO RECUPERADO' AND "
                        "ID_REGISTRO = :v"),
                    venda->FNumeroVenda),
              1);

    // Again: nothing new, nothing told, no duplicate.
    mensagens->Mensagens.clear();
    // The reconciliation can be repeated without effect once nothing is missing.
    TEmissaoFiscal(novo, painel).Concilia();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // The row lost (an older copy of the database): the file brings it back.
    ExecutaSQL(QStringLiteral("DELETE FROM NFC_E"));
    // No call is pending this time, so the document can only be recovered from the XML saved when
    // the sale was issued.
    TEmissaoFiscal(novo, painel).Concilia();
    const QVariantList rec = Linha(
        QStringLiteral("SELECT COUNT(*), MAX(STATUS), MAX(N_VENDA) FROM NFC_E WHERE N_VENDA = :v"),
        venda->FNumeroVenda);
    ASSERT_EQ(rec.size(), 3);
    // The aggregates return one row even for an empty table, so the size check above proves
    // nothing about the document; this count does, and it also rules out a duplicate.
    EXPECT_EQ(rec[0].toInt(), 1);
    EXPECT_EQ(rec[1].toString(), QStringLiteral("6000"));
}

} // namespace
