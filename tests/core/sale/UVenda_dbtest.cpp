// Opening a sale on a real database: the sale number, the id sequence starting
// again with the first sale of a year, a number already taken, a database fault.
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/sale/UVenda.h"

#include <gtest/gtest.h>
#include <vector>

// Readable QString values in failure messages.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Keeps the sale number from each opening notice, so a test can check both the number sent and how
// many notices came. The other notices are ignored.
class TImpressaoCabecalho : public TObservadorVenda
{
public:
    QStringList Cabecalhos;
    void VendaIniciada(const TTVenda &venda) override { Cabecalhos << venda.FNumeroVenda; }
    void ItemAdicionado(const TTVenda &, const TItemVenda &) override {}
    void PrecoItemAlterado(const TTVenda &, const TItemVenda &) override {}
    void ItemCancelado(const TTVenda &, int, const TItemVenda &) override {}
    void ItemModificado(const TTVenda &, int, bool, double) override {}
    void VendaEncerrada(const TTVenda &) override {}
};

// A sale for Prepara to store. The number is given apart from the id, so a row can occupy a number
// that the sequence has not reached yet.
struct TVendaGravada
{
    int id;
    const char *numero;
    QDate data;
};

// There is no SetUp here: each test creates the Tdm itself, because one of them must first delete
// the SAT configuration.
class AberturaVendaTest : public TTesteBanco
{
protected:
    AberturaVendaTest() { m_demo = true; } // till number 1
    std::unique_ptr<Tdm> modulo;
    TImpressaoCabecalho impressao;

    void TearDown() override
    {
        DefinirRelogio({});
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // Brings the tables, the sequence and the recorders back to a known state, and can be called
    // again within a test, as the loop over the cases does. The sequence is set to 0 before the
    // inserts, since these move it; the recorders are cleared last.
    void Prepara(const std::vector<TVendaGravada> &vendas)
    {
        ExecutaSQL("DELETE FROM VENDA");
        ExecutaSQL("DELETE FROM VENDA_CANCELADA");
        ExecutaSQL("DELETE FROM LOG");
        ExecutaSQL("SET GENERATOR gen_venda_id TO 0");
        // An explicit id moves the sequence up to it (the insert trigger); id 0 leaves it.
        for (const TVendaGravada &v : vendas)
            ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA) VALUES (:id, :n, :data)",
                       {{"id", v.id}, {"n", QString::fromLatin1(v.numero)}, {"data", v.data}});
        mensagens->Mensagens.clear();
        impressao.Cabecalhos.clear();
    }

    // Returns the sale number that the opening wrote to the log. Prepara empties LOG, so an entry
    // from an earlier case cannot be taken for the current one.
    QString Log() const
    {
        return ConsultaValor("SELECT ID_REGISTRO FROM LOG WHERE ACAO = 'VENDA - ABERTURA'").toString();
    }
};

// A few days into the year, which leaves room for a sale of 2 January that is from this year but
// not from today.
const QDate kHoje(2027, 1, 4);
const QDateTime kAgora(kHoje, QTime(8, 15, 30));
const QString kAviso = QStringLiteral("SISTEMA DETECTOU QUE ESSA VENDA É A PRIMEIRA DE 2027 !\r\n\r\n"
                                      "O CONTADOR DE VENDAS SERÁ ZERADO PARA O NOVO ANO.");

} // namespace

// A number is made of the till, the id padded to four digits and the year in two: till 1, id 46
// and 2027 give 1 + 0046 + 27 = 1004627.
TEST_F(AberturaVendaTest, NumeroDaVendaEContadorDoAno)
{
    struct Caso
    {
        const char *nome;
        std::vector<TVendaGravada> vendas;
        bool aviso;
        const char *numero;
        int id;
    };
    // In the case of the taken number the sequence stands at 45, and the row with id 0 holds
    // 1004627 without moving it. Id 46 gives just that number, so 47 is drawn and the sale becomes
    // 1004727.
    const std::vector<Caso> casos = {
        {"no sale ever: the year check runs", {}, true, "1000127", 1},
        {"last sale in the old year: the counter starts again",
         {{45, "1004526", QDate(2026, 12, 30)}}, true, "1000127", 1},
        {"a sale earlier this year: the counter goes on",
         {{45, "1004527", QDate(2027, 1, 2)}}, false, "1004627", 46},
        {"a sale of today: the counter goes on", {{45, "1004527", kHoje}}, false, "1004627", 46},
        {"a taken number draws one more id",
         {{45, "1004527", kHoje}, {0, "1004627", kHoje}}, false, "1004727", 47},
        {"the second number is used without a further look",
         {{45, "1004527", kHoje}, {0, "1004627", kHoje}, {0, "1004727", kHoje}}, false, "1004727",
         47},
        {"ids above 9999 keep all their digits", {{12345, "11234527", kHoje}}, false, "11234627",
         12346},
    };
    modulo = std::make_unique<Tdm>();
    DefinirRelogio(kAgora);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Prepara(caso.vendas);
        TTVenda venda;
        venda.FObservador = &impressao;
        venda.IniciarVenda();

        if (caso.aviso) {
            // ASSERT, because the lines below read the first message and must not run on an empty
            // list.
            ASSERT_EQ(mensagens->Mensagens.size(), 1);
            EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmInformation);
            EXPECT_EQ(mensagens->Mensagens[0].Titulo, "AVISO");
            EXPECT_EQ(mensagens->Mensagens[0].Texto, kAviso);
        } else {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        }
        EXPECT_EQ(venda.FNumeroVenda, caso.numero);
        EXPECT_EQ(venda.idVenda(), caso.id);
        // One notice with the final number: a number that was drawn and found taken must not reach
        // the receipt, and the log must agree with it.
        EXPECT_EQ(impressao.Cabecalhos, QStringList{caso.numero});
        EXPECT_EQ(Log(), caso.numero);
    }
}

// The first sale of the year was cancelled: the next one must not start the
// counter again and take the same number.
TEST_F(AberturaVendaTest, VendaCanceladaHojeNaoZeraOContadorDeNovo)
{
    modulo = std::make_unique<Tdm>();
    DefinirRelogio(kAgora);
    Prepara({{45, "1004526", QDate(2026, 12, 30)}});
    TTVenda primeira;
    primeira.IniciarVenda();
    ASSERT_EQ(primeira.FNumeroVenda, "1000127");
    // VENDA still holds nothing but the sale of 2026, so the cancelled one is the only trace of a
    // sale this year. With the counter at 1, the next id is 2 and the number 1000227.
    ExecutaSQL("INSERT INTO VENDA_CANCELADA (N_VENDA, DATA_VENDA) VALUES ('1000127', :data)",
               {{"data", kHoje}});
    // The first opening announced the new year; without this the check below would find that
    // message.
    mensagens->Mensagens.clear();

    TTVenda segunda;
    segunda.IniciarVenda();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(segunda.FNumeroVenda, "1000227");
}

TEST_F(AberturaVendaTest, AbreAVendaParaOConsumidor)
{
    modulo = std::make_unique<Tdm>();
    DefinirRelogio(kAgora);
    Prepara({{7, "1000727", kHoje}});
    TTVenda venda;
    venda.FObservador = &impressao;
    // Left-over amounts that opening the sale must set back to zero.
    venda.FDinheiro = 5;
    venda.FTotal = 9;
    venda.IniciarVenda();
    EXPECT_EQ(venda.FStatusPDV, spAberto);
    EXPECT_EQ(venda.FStatusVenda, svAberta);
    EXPECT_EQ(venda.FCodigoCliente, "001");
    EXPECT_EQ(venda.FNomeCliente, "CONSUMIDOR");
    EXPECT_EQ(venda.FDataVenda, kHoje);
    EXPECT_EQ(venda.FHoraVenda, QTime(8, 15, 30));
    EXPECT_EQ(venda.FDinheiro, 0);
    EXPECT_EQ(venda.FTotal, 0);
    EXPECT_EQ(venda.FNumeroVenda, "1000827");

    // A second start on the open sale is refused and draws nothing.
    venda.IniciarVenda();
    EXPECT_EQ(mensagens->Titulos(), QStringList{"ALERTA"});
    EXPECT_EQ(venda.FNumeroVenda, "1000827");
    // An increment of 0 reads the sequence without moving it. It stands at 8, the id of the open
    // sale, so the refused start used up none.
    EXPECT_EQ(ConsultaValor("SELECT gen_id(gen_venda_id, 0) FROM rdb$database").toInt(), 8);
}

TEST_F(AberturaVendaTest, SemConfiguracaoDoSatOCaixaEZero)
{
    // Must come before the Tdm is created, as the configuration is already expected to be absent
    // right after that.
    ExecutaSQL("DELETE FROM SAT");
    modulo = std::make_unique<Tdm>();
    ASSERT_FALSE(modulo->ConfigSAT);
    DefinirRelogio(kAgora);
    Prepara({{41, "1004127", kHoje}});
    TTVenda venda;
    venda.IniciarVenda();
    // The first digit is 0 instead of the till number; the rest follows as usual, id 42 giving
    // 0042 and then 27.
    EXPECT_EQ(venda.FNumeroVenda, "0004227");
}

TEST_F(AberturaVendaTest, ErroDoBancoDeixaAVendaSemNumero)
{
    modulo = std::make_unique<Tdm>();
    DefinirRelogio(kAgora);
    // Has to run before the drops, since it sets the sequence and relies on the insert trigger.
    // The sale of today keeps the new-year notice away, so the one message expected is the error.
    Prepara({{3, "1000327", kHoje}});
    // The trigger uses the sequence, so it is dropped first; Firebird refuses to drop an object
    // that another one depends on.
    ExecutaSQL("DROP TRIGGER TR_VENDA_BI");
    ExecutaSQL("DROP SEQUENCE GEN_VENDA_ID");

    TTVenda venda;
    venda.FObservador = &impressao;
    venda.IniciarVenda();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    const TMensagemGravada &erro = mensagens->Mensagens[0];
    EXPECT_EQ(erro.Tipo, tmErro);
    EXPECT_EQ(erro.Titulo, "ERRO AO GERAR CÓDIGO DA VENDA");
    EXPECT_TRUE(erro.Texto.startsWith("Motivo: \r\n")) << erro.Texto.toStdString();
    // Only the name of the sequence is looked for, in any case, because the rest of the wording
    // comes from the database.
    EXPECT_TRUE(erro.Texto.contains("GEN_VENDA_ID", Qt::CaseInsensitive)) << erro.Texto.toStdString();
    // The sale opens all the same; storing it is refused later for want of a number.
    EXPECT_TRUE(venda.FNumeroVenda.isEmpty());
    EXPECT_EQ(venda.FStatusPDV, spAberto);
    EXPECT_EQ(impressao.Cabecalhos, QStringList{QString()});
}
