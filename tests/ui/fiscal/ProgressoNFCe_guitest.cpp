// The issuing window on the demo shop with the SAT emulator of this build: a
// sale stored at the till and issued through it (the tax-correction window
// opening for a product without CFOP), its coloured lines and its closing; the
// supervisor's authorisation in front of a cancellation.
#include "DialogosPDV.h"
#include "EmuladorSAT.h"
#include "core/base/Arredondamento.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/sale/UVenda.h"
#include "ui/fiscal/CancelamentoAutorizado.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/sale/uSenhaFiscal.h"
#include "ui/tax/TfrmCorrigiTributacao.h"

#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QTimer>

using namespace dialogos;

namespace {

// Runs a sale through a real session, the SAT emulator and the database, then compares what the
// windows showed with the rows that were stored. Both tests begin with VendeEEmite(), which leaves
// the sale's number in m_numero for their queries. The line pause and the password hook are static
// state that outlives a test, so what SetUp() or a test changes there has to be undone in
// TearDown().
class ProgressoNFCeTest : public TTesteDialogosPDV
{
protected:
    void SetUp() override
    {
        TTesteDialogosPDV::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so the failure is
        // tested here before pasta is dereferenced.
        if (HasFatalFailure())
            return;
        aparelho = std::make_unique<TEmuladorSATNaPasta>(*pasta);
        modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
        // A reference to a value shared by the whole class: zero keeps the status lines from
        // slowing the test, and TearDown() puts 200 back.
        TfrmProgressoNFCe::PausaLinhaMs() = 0;
    }

    void TearDown() override
    {
        // Emptied so that the hook set by the cancellation test cannot reach the next one.
        // GoogleTest calls TearDown() even after a failed SetUp(), and reset() on an empty
        // aparelho does nothing.
        TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = {};
        TfrmProgressoNFCe::PausaLinhaMs() = 200;
        // The emulator was built on *pasta, so it goes before the base class tears down its own
        // things.
        aparelho.reset();
        TTesteDialogosPDV::TearDown();
    }

    // Rice 3 x 6,49 and the 5 kg pack, paid 30,00 in cash, stored with "Sim" to
    // the fiscal question; the window's status list as it last stood.
    QString VendeEEmite()
    {
        TSessaoVenda &sessao = pdv->Sessao();
        sessao.NovaVendaVazia();
        sessao.IniciarVenda();
        const struct
        {
            const char *ean, *codigo;
            double qtde, preco;
        } linhas[] = {{"7898024005926", "001", 3, 6.49}, {"7898024006244", "003", 0.25, 27.90}};
        for (const auto &l : linhas) {
            auto item = std::make_unique<TItemVenda>();
            item->FEan13 = QString::fromLatin1(l.ean);
            item->FCodigoProduto = QString::fromLatin1(l.codigo);
            item->FDescricaoProduto = QStringLiteral("ARROZ ") + item->FCodigoProduto;
            item->FUnidade = QStringLiteral("UN");
            item->FQtde = l.qtde;
            item->FValorProduto = l.preco;
            // Worked out: 3 x 6,49 = 19,47 and 0,25 x 27,90 = 6,975, which rounds to 6,98. The
            // sale comes to 26,45.
            item->FValorTotalProduto = ArredondaABNT(l.qtde * l.preco, 2);
            sessao.AdicionarItem(std::move(item));
        }
        sessao.IniciarPagamento();
        sessao.AdicionarPagamento(1, 30.00);
        sessao.MarcarFinalizada(QString());
        m_numero = sessao.Venda().FNumeroVenda;

        // The window's list, read while it is open.
        auto status = std::make_shared<QString>();
        // The issuing window is gone by the time Gravar() returns, so its list has to be read from
        // a timer that fires while events are processed inside that call. Each tick overwrites
        // *status; the caller gets the last copy taken, or an empty string if no window was seen.
        auto *espia = new QTimer;
        QObject::connect(espia, &QTimer::timeout, [espia, status] {
            if (TfrmProgressoNFCe *j = TfrmProgressoNFCe::Instancia()) {
                *status = j->redtStatusCFe->toHtml();
                EXPECT_EQ(j->windowTitle(), QStringLiteral("NFC-e"));
            }
            (void)espia;
        });
        espia->start(1);
        // Has to be in place before Gravar(), which reaches the issuing window through this step.
        sessao.Etapas.EmitirDocumentoFiscal = [this](const TTVenda &v) {
            EmitirCupomFiscal(v, pdv.get());
        };
        EXPECT_TRUE(sessao.Gravar());
        espia->stop();
        delete espia;
        return *status;
    }

    std::unique_ptr<TEmuladorSATNaPasta> aparelho;
    QString m_numero;
};

TEST_F(ProgressoNFCeTest, VendaEmitidaComACorrecaoDaTributacao)
{
    ExecutaSQL(QStringLiteral("UPDATE PRODUTO SET CFOP = NULL WHERE COD_PROD = '003'"));
    // Registered before the sale, because the window appears in the middle of VendeEEmite(), where
    // the test has no other chance to type.
    acoes::QuandoAbrir<TfrmCorrigiTributacao>([](TfrmCorrigiTributacao *c) {
        c->edtCFOP->setFocus();
        Digita(c->edtCFOP, QStringLiteral("5405"));
        acoes::Tecla(c->edtCFOP, Qt::Key_F5);
    });
    const QString status = VendeEEmite();

    EXPECT_EQ(TfrmProgressoNFCe::Instancia(), nullptr) << "a janela não se fechou";
    EXPECT_TRUE(status.contains(QStringLiteral("Verificando Conexão com Aparelho SAT ..")));
    // Success lines green and bold.
    EXPECT_TRUE(status.contains(QStringLiteral("color:#008000"))
                && status.contains(QStringLiteral("font-weight:700")))
        << status.toStdString();
    const QVariant xml = ConsultaValor(
        QStringLiteral(
            "SELECT XML FROM NFC_E WHERE N_VENDA = :v AND STATUS = '6000' AND TIPO = 'V'"),
        {{"v", m_numero}});
    ASSERT_TRUE(xml.isValid()) << "nenhum documento aceito";
    EXPECT_TRUE(xml.toString().contains(QStringLiteral("<CFOP>5405</CFOP>")));
    // 30,00 paid less 26,45 gives 3.55; cutting 6,975 to 6,97 instead of rounding it would give
    // 3.56 here.
    EXPECT_TRUE(xml.toString().contains(QStringLiteral("<vTroco>3.55</vTroco>")))
        << xml.toString().toStdString();
    // The till is free again.
    EXPECT_FALSE(pdv->Sessao().Aberta());
}

TEST_F(ProgressoNFCeTest, CancelamentoPedeOSupervisor)
{
    // Product 003 keeps its CFOP in this test, so no answer for the correction window is
    // registered.
    VendeEEmite();
    ASSERT_TRUE(
        ConsultaValor(
            QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v AND STATUS = '6000'"),
            {{"v", m_numero}})
            .toInt()
        == 1);
    // The setting and the hook come after the sale, so the issuing above runs without them.
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_VENDA, true);
    TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = [] { return true; };

    // Esc: nothing happens.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) { Esc(acoes::Foco(s)); });
    EXPECT_FALSE(CancelarVendaAutorizada(m_numero, pdv.get()));
    // A refused authorisation leaves the sale at F, so the second attempt starts from the same
    // state.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :v"),
                            {{"v", m_numero}})
                  .toString(),
              QStringLiteral("F"));

    // The supervisor's password: the sale and its document cancelled in his name.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        Digita(acoes::Foco(s), QStringLiteral("admin123"));
        Enter(acoes::Foco(s));
    });
    EXPECT_TRUE(CancelarVendaAutorizada(m_numero, pdv.get()));
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("VENDA E CUPOM FISCAL CANCELADOS COM SUCESSO !"));
    // One query checks two things: the row is found only if the sale is cancelled, and it must
    // then carry the supervisor's code.
    EXPECT_EQ(ConsultaValor(
                  QStringLiteral("SELECT COD_ADMIN FROM VENDA WHERE N_VENDA = :v AND STATUS = 'C'"),
                  {{"v", m_numero}})
                  .toString(),
              QStringLiteral("001"));
    // The cancellation is a row of its own in NFC_E, with TIPO 'C' beside the 'V' of the sale, and
    // must be there exactly once.
    EXPECT_EQ(ConsultaValor(
                  QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'C' AND "
                                 "STATUS = '7000'"),
                  {{"v", m_numero}})
                  .toInt(),
              1);
}

} // namespace
