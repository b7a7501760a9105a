// The cash papers: the management reports, the receipt-printer component and a
// real file port, read back byte by byte.
#include "LeitorEscPos.h"
#include "core/base/Relogio.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "core/printing/PapelCaixa.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test its own printer that writes to a file in a fresh temporary folder, so the bytes
// sent can be read back and nothing carries over from one test to the next.
class ImpressaoPapelTest : public ::testing::Test
{
protected:
    // Must stay declared before the two members below: arquivo is initialised from it, and members
    // are destroyed in reverse order, so the printer goes away before its folder is removed.
    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("impressora.prn"));
    TImpressoraPOS impressora;

    void SetUp() override
    {
        // The closing report prints the current time, so the clock is fixed; the expected "Hora:
        // 18:00:01" comes from here.
        DefinirRelogio(QDateTime(QDate(2026, 12, 15), QTime(18, 0, 1)));
        impressora.SetModelo(1); // ESC/POS
        impressora.SetPorta(arquivo);
        impressora.SetColunas(48);
        impressora.Ativar();
    }
    // The clock setting outlives the fixture, so it is cleared for the tests that follow.
    void TearDown() override { DefinirRelogio({}); }

    // A file that was never created and an empty one both give an empty result, which lets a test
    // check that nothing was printed without caring which of the two happened.
    QByteArray Enviado() const
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ImpressaoPapelTest, FechamentoDeCaixaLinhaALinha)
{
    // The first argument switches printing on. The amounts go in already summed and are consistent
    // in their parts: sales 1.234,50 + 300,00 = 1.534,50 and withdrawals 150,00 + 50,00 = 200,00.
    TPapelCaixa impressao(true, &impressora);
    impressao.ImprimiFechamentoCaixa("MARIA", 1, QDate(2026, 12, 15), QDate(2026, 12, 15),
                                     {{"DINHEIRO", 1234.5}, {"CARTÃO DÉBITO", 300}}, {{"DINHEIRO", 80}},
                                     1534.5, 200, 50, 10, 1254.5, 45.9, 1534.5, 80, 1164.5, 50, 0,
                                     150, 50, 100);
    // A job that went through leaves nothing waiting in the printer; the failing port at the end
    // of this suite shows the opposite case.
    EXPECT_TRUE(impressora.Buffer.isEmpty());
    TLeitorEscPos leitor;
    leitor.Ler(Enviado());
    const QString traco(48, QLatin1Char('-'));
    // Blank lines and rules are compared too, so the spacing of the paper is fixed along with its
    // text.
    EXPECT_EQ(leitor.Textos(),
              (QStringList{traco, "RELATÓRIO GERENCIAL", "FECHAMENTO DE CAIXA", "",
                           "Responsável: MARIA", "Caixa: 1", "Hora: 18:00:01",
                           "Data da Movimentação: 15/12/2026 à 15/12/2026", "", traco, "",
                           "Formas de Pagamento Vendas", "+ DINHEIRO: 1.234,50",
                           "+ CARTÃO DÉBITO: 300,00", "TOTAL VENDIDO: 1.534,50", traco, "",
                           "Formas de Pagamento Parcelas", "+ DINHEIRO: 80,00",
                           "TOTAL PARCELAS PAGAS: 80,00", traco, "", "+ ABERTURA DE CAIXA: 100,00",
                           "", "+ TOTAL DE SUPRIMENTOS: 50,00", "++ SUPRIMENTOS EM DINHEIRO: 50,00",
                           "++ SUPRIMENTOS EM CHEQUE: 0,00", "", "- TOTAL DE RETIRADAS: 200,00",
                           "-- RETIRADAS EM DINHEIRO: 150,00", "-- RETIRADAS EM CHEQUE: 50,00", "",
                           "- ESTORNOS FINANCEIROS: 10,00", traco, "",
                           "TOTAL EM DINHEIRO: 1.164,50", "* TOTAL VENDAS NO SAT: 1.534,50",
                           "TOTAL NO CAIXA (Entradas-Saídas): 1.254,50", traco, "",
                           "Observações ", "VENDAS CANCELADAS: 45,90", traco, ""}));
    // In ESC/POS alignment 1 is centred and 0 is left.
    EXPECT_EQ(leitor.Linha("RELATÓRIO")->alinhamento, 1);
    EXPECT_EQ(leitor.Linha("RELATÓRIO")->Negrito(), QStringLiteral("RELATÓRIO GERENCIAL"));
    EXPECT_EQ(leitor.Linha("Responsável")->alinhamento, 0);
    EXPECT_EQ(leitor.Linha("TOTAL VENDIDO")->Negrito(), QStringLiteral("TOTAL VENDIDO: 1.534,50"));
    // Headings and totals are bold over their full length, while the single amounts have no bold
    // part at all.
    EXPECT_EQ(leitor.Linha("+ DINHEIRO")->Negrito(), QString());
    EXPECT_EQ(leitor.Linha("- ESTORNOS")->Negrito(), QString());
    // Calling last() on an empty list is undefined, so the test has to stop here if no event was
    // read.
    ASSERT_FALSE(leitor.eventos.isEmpty());
    EXPECT_EQ(leitor.eventos.last(), QStringLiteral("corte parcial"));
}

TEST_F(ImpressaoPapelTest, NadaNoPapelSemImpressoraAtivaOuSemPedido)
{
    // Two separate switches can silence a paper: the flag given to the constructor, tried here
    // with the print request set to true, and the request of each call, tried below on an active
    // object. The one check of the file covers all four calls.
    TPapelCaixa desligada(false, &impressora);
    desligada.ImprimirAberturaCaixa("R$ 100,00", "MARIA", "", true);
    desligada.ImprimirSangria("R$ 10,00", "MARIA", "DINHEIRO", "", true);
    desligada.ImprimiFechamentoCaixa("MARIA", 1, QDate(), QDate(), {}, {}, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0);
    TPapelCaixa ligada(true, &impressora);
    ligada.ImprimirSuprimento("R$ 10,00", "MARIA", "CHEQUE", "", false);
    EXPECT_TRUE(Enviado().isEmpty());

    // The same kind of call with the request set to true does print, which shows that the silence
    // above came from the flag and not from a dead printer.
    ligada.ImprimirSuprimento("R$ 10,00", "MARIA", "CHEQUE", "troco", true);
    TLeitorEscPos leitor;
    leitor.Ler(Enviado());
    // mid(1, 6) skips the opening rule and stops after the amount.
    EXPECT_EQ(leitor.Textos().mid(1, 6),
              (QStringList{"RELATÓRIO GERENCIAL", "SUPRIMENTO", "", "Responsável: MARIA",
                           "Espécie: CHEQUE", "Valor: R$ 10,00"}));
    // The reason was passed in lower case and is printed in capitals.
    EXPECT_TRUE(leitor.Textos().contains(QStringLiteral("Motivo: TROCO")));
}

TEST(ImpressaoPapelFalha, PortaAusenteDeixaAsLinhasNoBuffer)
{
    TImpressoraPOS impressora;
    impressora.SetModelo(1);
    impressora.SetPorta(QStringLiteral("/pasta-que-nao-existe/impressora.prn"));
    impressora.SetColunas(48);
    // A plain file is only opened by the first job: activation goes through.
    impressora.Ativar();
    TPapelCaixa impressao(true, &impressora);
    // Written as try and catch instead of EXPECT_THROW because the message is checked as well.
    // FAIL() returns from the test at once, so the buffer checks below only run after a real
    // exception.
    try {
        impressao.ImprimirAberturaCaixa("R$ 1,00", "MARIA", "", true);
        FAIL() << "a porta ausente foi aceita";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("impressora")));
    }
    // The report's lines stay in the printer's buffer for another try.
    ASSERT_FALSE(impressora.Buffer.isEmpty());
    // The buffer still holds the tags as they were queued, from the opening rule to the paper cut,
    // so the whole job is kept and not just the part that was not sent.
    EXPECT_EQ(impressora.Buffer.first(), QStringLiteral("</linha_simples>"));
    EXPECT_EQ(impressora.Buffer.last(), QStringLiteral("</corte_parcial>"));
}
