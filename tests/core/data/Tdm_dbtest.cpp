/*
 * Runs the data module Tdm against the fixture's database and checks what it loads, writes and
 * reports. A test prepares the tables, makes the module and then compares its records, return
 * values or files with the same facts read directly through SQL or the INI file. The plain
 * constructor loads the configuration at once, while the SemCarregar one leaves it out for tests
 * that need no records. Failures that the module reports instead of raising are seen in the
 * fixture's list of messages. The clock set with DefinirRelogio outlives the module, so the
 * fixture clears it after the test.
 */
#include "BancoTeste.h"
#include "core/config/ArquivoConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The module is made in the test bodies and not in SetUp, because some tests must insert a row or
// drop a column before the constructor reads the tables.
class TdmTest : public TTesteBanco
{
protected:
    // Empty until the test chooses between the loading constructor and SemCarregar.
    std::unique_ptr<Tdm> modulo;
    void TearDown() override
    {
        DefinirRelogio({});
        // Released before the base TearDown. Left to the fixture's destructor, the module would
        // outlive whatever the base class takes down.
        modulo.reset();
        TTesteBanco::TearDown();
    }
    // Reads through a fresh TArquivoConfiguracao, so the answer comes from the file and not from
    // the module. The default "<ausente>" keeps a missing key apart from one that is stored empty.
    QString CnpjNoIni() const
    {
        return TArquivoConfiguracao(ArquivoConfiguracao())
            .LeString(QStringLiteral("EMPRESA"), QStringLiteral("CNPJ"), QStringLiteral("<ausente>"));
    }
};

class TdmDemoTest : public TdmTest
{
protected:
    // The constructor runs before SetUp, so the flag already holds when the base fixture begins
    // its work.
    TdmDemoTest() { m_demo = true; }
};

} // namespace

TEST_F(TdmDemoTest, LoadConfigPreencheOsRegistrosDaLojaDeDemonstracao)
{
    modulo = std::make_unique<Tdm>();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    // ASSERT and not EXPECT, since the next lines dereference the record and a null one would
    // crash the test program.
    ASSERT_TRUE(modulo->ConfigEmpresa);
    const QString cnpj = ConsultaValor(QStringLiteral("SELECT CNPJ FROM EMPRESA")).toString();
    EXPECT_EQ(modulo->ConfigEmpresa->FCNPJ, cnpj);
    // Loading has a side effect: the company's CNPJ is also written to the INI file. With no row
    // in EMPRESA the key stays absent, as the test with empty tables shows.
    EXPECT_EQ(CnpjNoIni(), cnpj);
    EXPECT_EQ(modulo->ConfigEmpresa->FCodigoUF, 35);
    EXPECT_FALSE(modulo->ConfigEmpresa->FRazaoSocial.isEmpty());

    ASSERT_TRUE(modulo->ConfigImpressao);
    // The column counts from one and the field from zero, so a stored 3 is loaded as 2. MODELO_SAT
    // below follows the same rule.
    EXPECT_EQ(modulo->ConfigImpressao->FModeloImpressora,
              ConsultaValor(QStringLiteral("SELECT MODELO_IMPRESSORA FROM CONFIG")).toInt() - 1);
    EXPECT_EQ(modulo->ConfigImpressao->FColunas, 48);
    EXPECT_EQ(modulo->ConfigImpressao->FImpressoraESCPOS, 1);

    ASSERT_TRUE(modulo->ConfigSAT);
    EXPECT_EQ(modulo->ConfigSAT->FNumeroCaixa, 1);
    EXPECT_EQ(modulo->ConfigSAT->FModeloSAT,
              ConsultaValor(QStringLiteral("SELECT MODELO_SAT FROM SAT")).toInt() - 1);

    ASSERT_TRUE(modulo->ConfigPDV);
    EXPECT_EQ(modulo->ConfigPDV->FBancoDados, arquivoBanco);
    EXPECT_EQ(modulo->ConfigPDV->FUsuario, QStringLiteral("SYSDBA"));
    ASSERT_TRUE(modulo->ConfigEmail);
    EXPECT_EQ(modulo->ConfigEmail->FSMTP, QStringLiteral("localhost"));
}

TEST_F(TdmTest, TabelasVaziasDeixamOsRegistrosAusentes)
{
    // An empty table is no error: the constructor gives no message and the matching record stays
    // null, so users of the module must test a record before reading it.
    modulo = std::make_unique<Tdm>();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_FALSE(modulo->ConfigEmpresa);
    EXPECT_FALSE(modulo->ConfigImpressao);
    EXPECT_FALSE(modulo->ConfigSAT);
    EXPECT_FALSE(modulo->ConfigServidor);
    EXPECT_FALSE(modulo->ConfigEmail);
    EXPECT_TRUE(modulo->ConfigPDV); // always made
    EXPECT_EQ(CnpjNoIni(), QStringLiteral("<ausente>"));
}

TEST_F(TdmDemoTest, LoadConfigDeNovoAtualizaEGuardaOQueSumiu)
{
    modulo = std::make_unique<Tdm>();
    ExecutaSQL(QStringLiteral("UPDATE EMPRESA SET RAZAO = 'NOVA RAZÃO LTDA'"));
    // Loading again replaces the values in memory; until then the module still holds what the
    // constructor read.
    modulo->LoadConfig();
    EXPECT_EQ(modulo->ConfigEmpresa->FRazaoSocial, QStringLiteral("NOVA RAZÃO LTDA"));
    ExecutaSQL(QStringLiteral("DELETE FROM EMPRESA"));
    // A row that has vanished does not clear its record. The name from the previous load stays, so
    // a null record means that no load has found a row yet.
    modulo->LoadConfig();
    ASSERT_TRUE(modulo->ConfigEmpresa);
    EXPECT_EQ(modulo->ConfigEmpresa->FRazaoSocial, QStringLiteral("NOVA RAZÃO LTDA"));
}

TEST_F(TdmDemoTest, LoadConfigComErroAvisaEGuardaOQueJaCarregou)
{
    // Dropping a column makes the read of EMAIL fail. It must happen before the module is made,
    // because the constructor is what loads.
    ExecutaSQL(QStringLiteral("ALTER TABLE EMAIL DROP ASSUNTO"));
    modulo = std::make_unique<Tdm>();
    // The constructor reports the failure with a single message and raises nothing, so the caller
    // still gets a usable module.
    ASSERT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO CARREGAR DADOS !")});
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("HOUVE UM ERRO AO CARREGAR OS PARÂMETROS DE CONFIGURAÇÃO."));
    // Records loaded in the same pass survive the failure; only the one whose table could not be
    // read is null.
    EXPECT_TRUE(modulo->ConfigEmpresa);
    EXPECT_TRUE(modulo->ConfigSAT);
    EXPECT_FALSE(modulo->ConfigEmail);
}

TEST_F(TdmTest, GerarIdDaOMaiorMaisUm)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    // An empty table gives 1, so the missing maximum counts as zero.
    EXPECT_EQ(modulo->GerarId(QStringLiteral("UNIDADE")), 1);
    ExecutaSQL(QStringLiteral("INSERT INTO UNIDADE (ID, SIGLA) VALUES (41, 'UN')"));
    ExecutaSQL(QStringLiteral("INSERT INTO UNIDADE (ID, SIGLA) VALUES (7, 'KG')"));
    // The rows went in as 41 and then 7. The answer 42 follows the highest ID, not the last one
    // inserted (8) nor the number of rows (3).
    EXPECT_EQ(modulo->GerarId(QStringLiteral("UNIDADE")), 42);
    // Text that is more than a table name raises EErro. A well-formed name without a table behind
    // it fails in the database instead, and that error has its own type, EErroBanco.
    EXPECT_THROW(modulo->GerarId(QStringLiteral("UNIDADE; DELETE FROM LOG")), EErro);
    EXPECT_THROW(modulo->GerarId(QStringLiteral("TABELA_QUE_NAO_EXISTE")), EErroBanco);
}

TEST_F(TdmTest, NovoClienteUsaONumeroDoCaixa)
{
    // Inserted before the module is made, so that the constructor finds the till number 3.
    ExecutaSQL(QStringLiteral("INSERT INTO SAT (ID, NUMERO_CAIXA) VALUES (1, 3)"));
    modulo = std::make_unique<Tdm>();
    DefinirRelogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    TNovoCliente cliente = modulo->cdsClienteNewRecord();
    EXPECT_EQ(cliente.ID, 1);
    // The code is the till number followed by the customer's ID padded to three digits: till 3 and
    // ID 1 give "3" + "001".
    EXPECT_EQ(cliente.COD_CLI, QStringLiteral("3001"));
    EXPECT_EQ(cliente.STATUS, QStringLiteral("ATIVO"));
    EXPECT_EQ(cliente.DATA_CADASTRO, QDateTime(QDate(2026, 12, 15), QTime(10, 30)));

    ExecutaSQL(QStringLiteral("UPDATE SAT SET NUMERO_CAIXA = 12"));
    ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO) VALUES (1233, "
                              "'1233', 'X')"));
    // Brings the new till number into the configuration record. With till 12 and ID 1234 the code
    // is "12" + "1234": the padding is a minimum width and longer IDs are not cut.
    modulo->LoadConfig();
    EXPECT_EQ(modulo->cdsClienteNewRecord().COD_CLI, QStringLiteral("121234"));
}

TEST_F(TdmTest, GravaLogComUsuarioDataEHora)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    // GravaLog receives only the action and the record number; the user comes from here and the
    // moment from the fixed clock.
    modulo->UsuarioLogado = {QStringLiteral("001"), QStringLiteral("ADMIN"), QString()};
    DefinirRelogio(QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10)));
    modulo->GravaLog(QStringLiteral("VENDA - FINALIZADA"), QStringLiteral("1000126"));
    // The order of the columns fixes the indexes below: Campo(0) is ID and Campo(6) is HORA.
    TConsulta c(QStringLiteral("SELECT ID, ID_USUARIO, USUARIO, ACAO, ID_REGISTRO, DATA, HORA FROM LOG"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_GT(c.Campo(0).toInt(), 0);
    EXPECT_EQ(c.Campo(1).toString(), "001");
    EXPECT_EQ(c.Campo(2).toString(), "ADMIN");
    EXPECT_EQ(c.Campo(3).toString(), "VENDA - FINALIZADA");
    EXPECT_EQ(c.Campo(4).toString(), "1000126");
    EXPECT_EQ(c.Campo(5).toDate(), QDate(2026, 1, 2));
    EXPECT_EQ(c.Campo(6).toTime(), QTime(8, 9, 10));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // A refused row is reported and the caller goes on.
    modulo->GravaLog(QString(5000, QLatin1Char('A')), QStringLiteral("0"));
    ASSERT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO GRAVAR LOG")});
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("Motivo: \r\n")));
    // Still the one row from the first call, so the refused entry left nothing behind.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 1);
}

TEST_F(TdmTest, GravaLogSistemaAcrescentaEntradasDeDuasLinhas)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    DefinirRelogio(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    modulo->GravaLogSistema(QStringLiteral("SAT: consulta"));
    modulo->GravaLogSistema(QStringLiteral("Balança: peso 1,250"));
    // Opened as text so that line ends are read as "\n" on any platform, which the comparison
    // below counts on.
    QFile log(pasta->Caminho(QStringLiteral("LogSistema.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString traco(108, QLatin1Char('-'));
    // Both entries must be there in order, so the second call appended to the file. An entry is
    // the moment and the text on one line, then a line of 108 dashes.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              QStringLiteral("04/03/2026 05:06:07 - SAT: consulta\n") + traco +
                  QStringLiteral("\n04/03/2026 05:06:07 - Balança: peso 1,250\n") + traco +
                  QStringLiteral("\n"));
}

TEST_F(TdmTest, TotalEmAbertoSomaSoAsParcelasAbertasDoCliente)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO) VALUES (1, '1001', 'A')"));
    ExecutaSQL(QStringLiteral("INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO) VALUES (2, '1002', 'B')"));
    ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI) VALUES (1, '1000126', '1001')"));
    ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI) VALUES (2, '1000226', '1002')"));
    // An instalment names its sale and not its customer, so the total has to go through VENDA. For
    // customer 1001 that is 100.10 + 50.05 = 150.15: the 70.00 with status P is left out, and the
    // 999.00 belongs to the sale of 1002.
    const struct { const char *venda; double valor; const char *status; } parcelas[] = {
        {"1000126", 100.10, "A"}, {"1000126", 50.05, "A"}, {"1000126", 70.00, "P"},
        {"1000226", 999.00, "A"}};
    for (const auto &p : parcelas)
        ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, VALOR_PARCELA, STATUS) VALUES "
                                  "(:v, :valor, :s)"),
                   {{"v", p.venda}, {"valor", p.valor}, {"s", p.status}});
    EXPECT_NEAR(modulo->TotalEmAbertoCliente(QStringLiteral("1001")), 150.15, 1e-9);
    EXPECT_NEAR(modulo->TotalEmAbertoCliente(QStringLiteral("1002")), 999.00, 1e-9);
    // A customer with no instalments gives zero and no error.
    EXPECT_DOUBLE_EQ(modulo->TotalEmAbertoCliente(QStringLiteral("9999")), 0.0);
}

TEST_F(TdmDemoTest, ListasDaLojaDeDemonstracao)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    const QStringList unidades = modulo->CarregaUnidadeMedida();
    EXPECT_TRUE(unidades.contains(QStringLiteral("KG")));
    EXPECT_TRUE(unidades.contains(QStringLiteral("UN")));
    // Sorting a copy and comparing it with the original shows that the list already came in order,
    // whatever units the demo shop holds.
    QStringList ordenadas = unidades;
    ordenadas.sort();
    EXPECT_EQ(unidades, ordenadas);
    EXPECT_EQ(modulo->CarregaPrivilegio(),
              (QStringList{QStringLiteral("ADMINISTRAÇÃO"), QStringLiteral("FUNCIONÁRIO")}));
}

TEST_F(TdmDemoTest, CadaConjuntoDeDadosAbreNoEsquema)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    const QString venda = QStringLiteral("1000126");
    // The names come from the module, so a data set added there is tried here without a change to
    // this test.
    for (const QString &nome : modulo->NomesCadeias()) {
        TCadeiaDados &cadeia = modulo->Cadeia(nome);
        TParametros semParametros = {};
        try {
            // The parameters are chosen by looking for their names in the SQL, and the first match
            // decides. The colon matters: ":N_PRE_VENDA" does not contain ":N_VENDA", so pre-sales
            // do not fall into this branch.
            if (cadeia.SqlBase().contains(QStringLiteral(":N_VENDA")))
                cadeia.Abrir({{"N_VENDA", venda}});
            else if (cadeia.SqlBase().contains(QStringLiteral(":N_PRE_VENDA")))
                cadeia.Abrir({{"N_PRE_VENDA", ConsultaValor(QStringLiteral(
                                                  "SELECT FIRST 1 N_PRE_VENDA FROM PRE_VENDA"))}});
            else if (cadeia.SqlBase().contains(QStringLiteral(":DATA")))
                cadeia.Abrir({{"DATA", QDate::currentDate()}, {"STATUS", QStringLiteral("F")}});
            else
                cadeia.Abrir(semParametros);
        } catch (const EErro &e) {
            // Recorded without ending the loop, so one broken data set does not hide the next. The
            // continue skips the check for an open set, which would only repeat the failure.
            ADD_FAILURE() << nome.toStdString() << ": " << e.Mensagem().toStdString();
            continue;
        }
        EXPECT_TRUE(cadeia.Aberta()) << nome.toStdString();
    }
    // The loop left the sets open, so their rows can be counted here without opening them again.
    EXPECT_EQ(modulo->Cadeia(QStringLiteral("FormaPagamento")).Linhas(), 10);
    EXPECT_EQ(modulo->Cadeia(QStringLiteral("Estoque")).Linhas(), 0); // no rows until filtered
    EXPECT_GT(modulo->Cadeia(QStringLiteral("ItemPreVenda")).Linhas(), 0);
    EXPECT_GT(modulo->Cadeia(QStringLiteral("Produto")).Linhas(), 300);
    EXPECT_THROW(modulo->Cadeia(QStringLiteral("NaoExiste")), EErro);
}

TEST_F(TdmTest, ArmazemDeConfiguracaoPeloModulo)
{
    modulo = std::make_unique<Tdm>(Tdm::SemCarregar{});
    modulo->GravaBoolean(QStringLiteral("GERAL"), QStringLiteral("ATIVA_CREDIARIO"), true);
    // A true value is stored as 1 and can be read as an integer. The default 7 would show up if
    // the key had not been found.
    EXPECT_EQ(modulo->LeInteger(QStringLiteral("GERAL"), QStringLiteral("ATIVA_CREDIARIO"), 7), 1);
    // Section and key are found whatever their case.
    EXPECT_TRUE(modulo->LeBoolean(QStringLiteral("geral"), QStringLiteral("ativa_crediario"), false));
    EXPECT_EQ(modulo->LeString(QStringLiteral("GERAL"), QStringLiteral("VALOR_JUROS_POR_DIA"),
                               QStringLiteral("0,00")),
              QStringLiteral("0,00"));
    // The key catalogue gives each key's default when the file lacks it.
    EXPECT_TRUE(modulo->Le(Chaves::Geral::ATIVA_SKIN));
    EXPECT_TRUE(modulo->Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO));
    EXPECT_FALSE(modulo->Le(Chaves::Geral::POSSUI_APARELHO_SAT));
    EXPECT_EQ(modulo->Le(Chaves::Geral::LIMITE_REGISTROS_ESTOQUE), 100);
    EXPECT_EQ(modulo->Le(Chaves::Balanca::MODO_CAPTURA), 1);
    EXPECT_EQ(modulo->Le(Chaves::CodigoBalanca::TAMANHO_CODIGO), 13);
    EXPECT_EQ(modulo->Le(Chaves::Impressao::LARGURA_QRCODE), 4);
    // Decimal settings are kept as text with a comma, so a caller has to convert them before
    // calculating.
    EXPECT_EQ(modulo->Le(Chaves::Balanca::PESO_MINIMO), QStringLiteral("0,000"));
    EXPECT_EQ(modulo->Le(Chaves::Delivery::PORTA_SERIAL), QStringLiteral("COM1"));
    EXPECT_EQ(modulo->Le(Chaves::Empresa::UF), QStringLiteral("SP"));
    modulo->Grava(Chaves::Impressao::MENSAGEM_RODAPE, QStringLiteral("OBRIGADO PELA PREFERÊNCIA"));
    EXPECT_EQ(modulo->Le(Chaves::Impressao::MENSAGEM_RODAPE), QStringLiteral("OBRIGADO PELA PREFERÊNCIA"));
    modulo->Grava(Chaves::Balanca::TIMEOUT, 1500);
    // A value written through the catalogue is read back by plain section and key names. The
    // answer would be the default 2000 if the two ways led to different places.
    EXPECT_EQ(modulo->LeInteger(QStringLiteral("balanca"), QStringLiteral("timeout"), 2000), 1500);

    // The connection section written by the fixture is still there.
    EXPECT_EQ(modulo->LeString(QStringLiteral("Conexao"), QStringLiteral("Database"), QString()),
              arquivoBanco);
}
