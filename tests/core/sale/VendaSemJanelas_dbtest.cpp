// A sale and a cash day driven through the core alone (this test program links
// no window library), on a real database and the receipt printer's file port:
// the rows stored and the bytes printed are those of the reference, which the
// till window is held to as well (ui/sale/VendaPelaJanela_guitest.cpp).
#include "VendaAceitacao.h"
#include "core/cash/MovimentoCaixa.h"
#include "core/cash/TotalizadoresCaixa.h"
#include "core/data/TdmConexao.h"
#include "core/sale/ConsultaProduto.h"
#include "core/sale/EntradaItem.h"
#include "core/sale/NovaLinhaVenda.h"
#include "core/sale/SessaoVenda.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class VendaSemJanelasTest : public TTesteBanco
{
protected:
    VendaSemJanelasTest() { m_demo = true; }
    std::unique_ptr<Tdm> modulo;
    QString porta;

    void SetUp() override
    {
        TTesteBanco::SetUp();
        // The database stamps cash movements with its own date: the till's
        // clock stands at the reference's time of day on the real date, and
        // the printed date is read as the reference's.
        DefinirRelogio(QDateTime(QDate::currentDate(), aceitacao::kMomento.time()));
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("MARIA"),
                                 QStringLiteral("FUNCIONÁRIO")};
        porta = pasta->Caminho(QStringLiteral("impressora.prn"));
        aceitacao::PreparaImpressora(*modulo, porta);
    }
    void TearDown() override
    {
        modulo.reset();
        DefinirRelogio({});
        TTesteBanco::TearDown();
    }

    // What the till does with a typed code: the product, the line.
    static std::unique_ptr<TItemVenda> Linha(const QString &digitado)
    {
        const TConfigEtiqueta etiqueta = TConfigEtiqueta::DaConfiguracao();
        const TEntradaItem entrada = InterpretaEntrada(digitado, etiqueta);
        const auto produto = BuscaProdutoPDV(entrada.Codigo);
        EXPECT_TRUE(produto) << digitado.toStdString();
        return NovaLinhaVenda(*produto, entrada, etiqueta.Tipo);
    }

    QByteArray Impresso()
    {
        QByteArray bytes = aceitacao::LeArquivo(porta);
        QFile::remove(porta);
        const QString formato = QStringLiteral("dd/MM/yyyy");
        return bytes.replace(Hoje().toString(formato).toLatin1(),
                             aceitacao::kMomento.date().toString(formato).toLatin1());
    }
};

} // namespace

TEST_F(VendaSemJanelasTest, DiaDeCaixaComUmaVenda)
{
    const TFiltroCaixa filtro{Hoje(), Hoje(),
                              QStringLiteral("Todos")};
    AbreCaixa(100.00, QStringLiteral("MARIA"), QStringLiteral("troco inicial"), true);
    ASSERT_TRUE(AberturaCaixa(Hoje()));
    aceitacao::ConfereComReferencia(QStringLiteral("abertura.prn"), Impresso());
    RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 50.00, QStringLiteral("MARIA"),
                          QStringLiteral("DINHEIRO"), QStringLiteral("moedas"), true);
    aceitacao::ConfereComReferencia(QStringLiteral("suprimento.prn"), Impresso());

    // The sale: three lines, one cancelled, a line discount, card and cash.
    TSessaoVenda sessao;
    sessao.IniciarVenda();
    ASSERT_TRUE(sessao.Aberta());
    const QString numero = sessao.Venda().FNumeroVenda;
    for (const char *digitado : {"001", "2*002", "7898024006244"})
        sessao.AdicionarItem(Linha(QString::fromLatin1(digitado)));
    sessao.CancelarItem(2);
    sessao.ModificarValorItem(3, tcDescontoDinheiro, 1.90);
    EXPECT_DOUBLE_EQ(sessao.Venda().FTotal, aceitacao::kTotal);

    sessao.IniciarPagamento();
    EXPECT_DOUBLE_EQ(sessao.AdicionarPagamento(3, 20.00).Restante, 12.49);
    EXPECT_DOUBLE_EQ(sessao.AdicionarPagamento(1, 20.00).Troco, aceitacao::kTroco);
    EXPECT_EQ(sessao.VerificarFinalizacao().Recusa, rfNenhuma);
    sessao.MarcarFinalizada(QString());

    mensagens->Mensagens.clear();
    mensagens->Respostas = {true}; // "DESEJA IMPRIMIR A VENDA?"
    ASSERT_TRUE(sessao.Gravar());
    EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("CONFIRMAÇÃO")});
    EXPECT_EQ(sessao.Status(), spFechado);
    aceitacao::ConfereLinhasDaVenda(numero);
    aceitacao::ConfereComReferencia(QStringLiteral("recibo.prn"), Impresso());

    // The closing report of the day.
    mensagens->Mensagens.clear();
    const TTotaisCaixa totais = CalculaTotaisCaixa(dmConexao().Conexao(), filtro);
    EXPECT_DOUBLE_EQ(totais.SaldoInicial, 100.00);
    EXPECT_DOUBLE_EQ(totais.TotalSuprimentos, 50.00);
    EXPECT_DOUBLE_EQ(totais.TotalVendas, aceitacao::kTotal);
    ImprimeFechamentoCaixa(QStringLiteral("MARIA"), filtro, totais);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    aceitacao::ConfereComReferencia(QStringLiteral("fechamento.prn"), Impresso());
}
