// Applying the printer configuration and the printer check window, on the demo
// shop's printer settings with real ports.
#include "BancoTeste.h"
#include "core/config/ArquivoConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/PastaPrograma.h"
#include "core/data/Tdm.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "ui/printing/TfrmProgresso.h"
#include "ui/printing/uImpressao.h"

#include <QFile>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Drives the printer settings from the CONFIG row down to the bytes on the port. SetUp stores a
// file path as the port and then builds Tdm; that order matters, because two of the tests expect
// those values without calling LoadConfig. AjustaImpressora carries the record over to the receipt
// printer, and TfrmProgresso runs its check through static hooks that the window tests fill with a
// local TImpressao.
class ProgressoTest : public TTesteBanco
{
protected:
    ProgressoTest() { m_demo = true; }
    std::unique_ptr<Tdm> modulo;
    QString porta;

    void SetUp() override
    {
        TTesteBanco::SetUp();
        porta = pasta->Caminho(QStringLiteral("impressora.prn"));
        ExecutaSQL(QStringLiteral("UPDATE CONFIG SET PORTA = :p, IMPRESSORA_ESCPOS = 1, "
                                  "IMPRESSORA_ATIVA = 1, COLUNAS = 48, MODELO_IMPRESSORA = 2"),
                   {{"p", porta}});
        modulo = std::make_unique<Tdm>();
    }
    void TearDown() override
    {
        // The hooks are static and hold lambdas that capture locals of the test body by reference,
        // so they are emptied before another test can call them.
        TfrmProgresso::ImpressaoPDV = {};
        TfrmProgresso::ImpressaoCaixa = {};
        TfrmProgresso::TesteImpressoraConfiguracao = {};
        modulo.reset();
        TTesteBanco::TearDown();
    }
    // An absent file and an empty one both give an empty array, so a non-empty result proves that
    // the port was opened and written.
    QByteArray Enviado() const
    {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ProgressoTest, AjustaImpressoraAplicaAConfiguracao)
{
    TArquivoConfiguracao(ArquivoConfiguracao())
        .GravaInteger(QStringLiteral("IMPRESSAO"), QStringLiteral("LARGURA_QRCODE"), 6);
    // Zeroed first, so the 1 expected below can only come from AjustaImpressora.
    modulo->ConfigImpressao->FStatusImpressora = 0;
    modulo->AjustaImpressora();
    // The reference is used again after the later AjustaImpressora call, which therefore has to
    // reconfigure this same object.
    TImpressoraPOS &impressora = *modulo->ImpressoraPOS;
    EXPECT_TRUE(impressora.Ativo());
    EXPECT_EQ(impressora.Porta(), porta);
    EXPECT_EQ(impressora.Colunas(), 48);
    EXPECT_EQ(impressora.Modelo(), 1); // stored 2, one less in the record
    EXPECT_EQ(impressora.LarguraQRCode(), 6);
    EXPECT_EQ(modulo->ConfigImpressao->FStatusImpressora, 1);

    // A system printer: the receipt printer stays off.
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->AjustaImpressora();
    EXPECT_FALSE(impressora.Ativo());

    // A model that does not exist is refused with the printer's own text.
    modulo->ConfigImpressao->FImpressoraESCPOS = 1;
    // The record holds the stored number less one, so -1 is what a stored 0 would become.
    modulo->ConfigImpressao->FModeloImpressora = -1;
    EXPECT_THROW(modulo->AjustaImpressora(), EErro);
}

TEST_F(ProgressoTest, VerificacaoImprimeUmaLinhaVaziaEFecha)
{
    TImpressao impressaoPDV(false, modulo->ImpressoraPOS.get());
    TfrmProgresso::ImpressaoPDV = [&]() { return &impressaoPDV; };
    bool testouConfiguracao = false;
    TfrmProgresso::TesteImpressoraConfiguracao = [&]() { testouConfiguracao = true; };

    TfrmProgresso janela;
    janela.Executa();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.lblMensagem->text(), QStringLiteral("Aguarde, verificando impressora ....."));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_TRUE(impressaoPDV.FImpressoraAtiva); // copied from the configuration
    EXPECT_TRUE(testouConfiguracao);
    EXPECT_FALSE(Enviado().isEmpty()); // the empty line reached the port
    EXPECT_EQ(modulo->ConfigImpressao->FStatusImpressora, 1);
}

TEST_F(ProgressoTest, ImpressoraQueNaoRespondeAvisaEMarcaOStatus)
{
    ExecutaSQL(QStringLiteral("UPDATE CONFIG SET PORTA = 'TCP:127.0.0.1:1'"));
    // The module was built in SetUp with the file port, so the new address has to be loaded again.
    modulo->LoadConfig();
    TImpressao impressaoCaixa(true, modulo->ImpressoraPOS.get());
    TfrmProgresso::ImpressaoCaixa = [&]() { return &impressaoCaixa; };

    TfrmProgresso janela;
    janela.Executa();
    // Fatal on a mismatch, because first() below needs at least one message.
    ASSERT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO VERIFICAR IMPRESSORA !")});
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("Motivo: \r\n")));
    EXPECT_EQ(modulo->ConfigImpressao->FStatusImpressora, 0);
}
