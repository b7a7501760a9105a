// The customers as the till reads and records them, on a fresh embedded
// database: the lookup's search by each filter, the available credit, a new
// customer's defaults, and recording with its refusals.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/customers/Clientes.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "devices/reports/TRelatorio.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The helpers put rows in with plain SQL, not through GravarCliente, so the search, credit and
// report tests do not depend on the recording code.
class ClientesTest : public TTesteBanco
{
protected:
    // The clock is put back first, so a time fixed by one test does not reach the next. The module
    // is then destroyed before the base class tears down, so it never outlives what TTesteBanco
    // set up.
    void TearDown() override
    {
        DefinirRelogio({});
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // Values are bound as parameters, so a name such as D'ÁVILA needs no escaping. Nothing is
    // trimmed, upper-cased or checked on this path: the row holds what the test wrote, even a
    // document shared by two customers.
    static void Cliente(int id, const QString &codigo, const QString &nome,
                        const QString &documento = {},
                        const QString &status = QStringLiteral("ATIVO"))
    {
        ExecutaSQL(
            QStringLiteral("INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO, CNPJ_CPF, STATUS) "
                           "VALUES (:id, :cod, :nome, :doc, :status)"),
            {{"id", id}, {"cod", codigo}, {"nome", nome}, {"doc", documento}, {"status", status}});
    }

    // Keeps the order of the result, so comparing these lists checks the sorting as well as the
    // matches.
    static QStringList Codigos(const QVector<TCliente> &clientes)
    {
        QStringList codigos;
        for (const TCliente &c : clientes)
            codigos << c.COD_CLI;
        return codigos;
    }

    // The till's module with this till number.
    void Caixa(int numero)
    {
        // The till number is stored before the Tdm is built, so the module never meets the table
        // without it.
        ExecutaSQL(QStringLiteral("INSERT INTO SAT (ID, NUMERO_CAIXA) VALUES (1, :n)"),
                   {{"n", numero}});
        modulo = std::make_unique<Tdm>();
    }

    // Stays null unless the test calls Caixa. The search and report tests run without it.
    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(ClientesTest, PesquisaPorCadaFiltroComOTextoComoParametro)
{
    // The codes overlap on purpose: 10, 100 and 1005 start with "10", while 210 only contains it
    // and must not be found by code.
    Cliente(1, QStringLiteral("10"), QStringLiteral("CARLOS SILVA"), QStringLiteral("52998224725"));
    Cliente(2, QStringLiteral("100"), QStringLiteral("ANA SILVEIRA"),
            QStringLiteral("11.222.333/0001-81"));
    Cliente(3, QStringLiteral("1005"), QStringLiteral("BRUNO COSTA"));
    Cliente(4, QStringLiteral("210"), QStringLiteral("FERNANDA D'ÁVILA"),
            QStringLiteral("28461935764"));
    Cliente(5, QStringLiteral("300"), QStringLiteral("100% NATURAL LTDA"));
    // This one would match the code "10", the name "silv" and the document "2998", so its absence
    // from those results shows that inactive customers are left out by default.
    Cliente(6, QStringLiteral("101"), QStringLiteral("SILVIO INATIVO"),
            QStringLiteral("52998224725"), QStringLiteral("INATIVO"));

    // Codes match from the start; names and documents match anywhere, names without regard to
    // case. Results come in name order, hence 100 (ANA), 1005 (BRUNO), 10 (CARLOS). The characters
    // %, _ and ' are searched for literally: "%" finds only "100% NATURAL LTDA", where a live
    // wildcard would list everyone. An empty name lists all active customers.
    const struct
    {
        TFiltroCliente filtro;
        const char *texto;
        QStringList codigos; // by name
    } casos[] = {
        {fcCodigo, "10", {"100", "1005", "10"}},
        {fcCodigo, "0", {}},
        {fcNomeRazao, "silv", {"100", "10"}},
        {fcNomeRazao, "", {"300", "100", "1005", "10", "210"}},
        {fcNomeRazao, "D'ÁVILA", {"210"}},
        {fcNomeRazao, "'", {"210"}},
        {fcNomeRazao, "%", {"300"}},
        {fcNomeRazao, "_", {}},
        {fcNomeRazao, "' OR '1'='1", {}},
        {fcCnpjCpf, "2998", {"10"}},
        {fcCnpjCpf, "0001-81", {"100"}},
        {fcCnpjCpf, "%", {}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(Codigos(PesquisaClientes(c.filtro, QString::fromUtf8(c.texto))), c.codigos)
            << c.filtro << " " << c.texto;

    // Another status lists its own; the row comes whole.
    const QVector<TCliente> inativos = PesquisaClientes(fcNomeRazao, {}, QStringLiteral("INATIVO"));
    // Fatal on purpose, since the checks below index the first element.
    ASSERT_EQ(Codigos(inativos), QStringList{QStringLiteral("101")});
    EXPECT_EQ(inativos[0].NOME_RAZAO, QStringLiteral("SILVIO INATIVO"));
    EXPECT_EQ(inativos[0].CNPJ_CPF, QStringLiteral("52998224725"));
}

TEST_F(ClientesTest, PesquisaTrazNoMaximoCinquenta)
{
    // The names are padded to three digits so that text order equals number order; without
    // padding, "CLIENTE 10" would sort before "CLIENTE 2". Five rows more than the limit give the
    // cut something to drop.
    for (int i = 1; i <= 55; ++i)
        Cliente(i, QString::number(i),
                QStringLiteral("CLIENTE %1").arg(i, 3, 10, QLatin1Char('0')));
    const QVector<TCliente> clientes = PesquisaClientes(fcNomeRazao, {});
    // Together with the first and last names below, this shows that the limit applies after the
    // sort: 001 to 050 are kept and 051 to 055 dropped.
    ASSERT_EQ(clientes.size(), 50);
    EXPECT_EQ(clientes.first().NOME_RAZAO, QStringLiteral("CLIENTE 001"));
    EXPECT_EQ(clientes.last().NOME_RAZAO, QStringLiteral("CLIENTE 050"));
}

TEST_F(ClientesTest, SaldoDisponivelDescontaAsParcelasEmAberto)
{
    Caixa(1);
    Cliente(1, QStringLiteral("1001"), QStringLiteral("A"));
    Cliente(2, QStringLiteral("1002"), QStringLiteral("B"));
    ExecutaSQL(QStringLiteral("UPDATE CLIENTE SET CREDITO = 500 WHERE COD_CLI = '1001'"));
    // An installment carries only the sale number, so these sales are what ties each PARCELA row
    // to its customer.
    ExecutaSQL(
        QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI) VALUES (1, '1000126', '1001')"));
    ExecutaSQL(
        QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI) VALUES (2, '1000226', '1002')"));
    // Only status A counts as open. Customer 1001 has 500 - 70 - 50 = 380, with the 30 under
    // status P ignored. Customer 1002 was given no credit, which counts as zero, so the open 40
    // leaves -40: the balance may go negative and is not held at zero.
    const struct
    {
        const char *venda;
        double valor;
        const char *status;
    } parcelas[] = {{"1000126", 70.00, "A"},
                    {"1000126", 50.00, "A"},
                    {"1000126", 30.00, "P"},
                    {"1000226", 40.00, "A"}};
    for (const auto &p : parcelas)
        ExecutaSQL(
            QStringLiteral(
                "INSERT INTO PARCELA (N_VENDA, VALOR_PARCELA, STATUS) VALUES (:v, :valor, :s)"),
            {{"v", p.venda}, {"valor", p.valor}, {"s", p.status}});

    const std::optional<TCliente> cliente = LeCliente(QStringLiteral("1001"));
    ASSERT_TRUE(cliente);
    EXPECT_DOUBLE_EQ(cliente->CREDITO, 500.00);
    EXPECT_DOUBLE_EQ(SaldoDisponivel(*cliente), 380.00);
    EXPECT_DOUBLE_EQ(SaldoDisponivel(*LeCliente(QStringLiteral("1002"))), -40.00);
    // An unknown code gives an empty optional, so callers have to test the result before using it.
    EXPECT_FALSE(LeCliente(QStringLiteral("9999")));
}

TEST_F(ClientesTest, NovoClienteGravadoComOsPadroesEAsCaixas)
{
    Caixa(2);
    // The highest ID goes in first and a lower one after it, so the expected 42 comes from the
    // largest ID plus one and not from the latest row.
    Cliente(41, QStringLiteral("1041"), QStringLiteral("ÚLTIMO"));
    Cliente(7, QStringLiteral("1007"), QStringLiteral("OUTRO"));
    // Fixes the time that the new customer's registration date is compared with further down.
    DefinirRelogio(QDateTime(QDate(2026, 3, 9), QTime(14, 5)));

    TCliente novo = NovoCliente();
    EXPECT_EQ(novo.ID, 42);
    // The code joins the till number and the ID: till 2 and ID 42 give 2042. Tills therefore
    // number their customers in separate ranges.
    EXPECT_EQ(novo.COD_CLI, QStringLiteral("2042"));
    EXPECT_EQ(novo.STATUS, QStringLiteral("ATIVO"));
    // These fields are typed untidily so that recording has something to normalize: text is
    // trimmed and upper-cased, accents included, while the e-mail is trimmed and lower-cased.
    novo.NOME_RAZAO = QStringLiteral("  joão da silva ");
    novo.RUA = QStringLiteral("rua das flores");
    novo.NUMERO = 120;
    novo.BAIRRO = QStringLiteral("centro");
    novo.CIDADE = QStringLiteral("são paulo");
    novo.COMPLEMENTO = QStringLiteral("apto 3");
    novo.EMAIL = QStringLiteral(" Joao.Silva@Example.COM ");
    novo.CEP = QStringLiteral("01001-000");
    novo.FONE = QStringLiteral("(11) 5555-1234");
    // The letters are upper-cased, but the punctuation is stored as typed and not stripped.
    novo.CNPJ_CPF = QStringLiteral("12.abc.345/01de-35"); // alphanumeric CNPJ
    // A third decimal is rounded when recording, so 250.555 is read back as 250.56.
    novo.CREDITO = 250.555;
    novo.BLOQUEAR_CLIENTE = true;
    ASSERT_TRUE(GravarCliente(novo, opInsert)) << mensagens->Titulos().join(',').toStdString();
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    const std::optional<TCliente> lido = LeCliente(QStringLiteral("2042"));
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->ID, 42);
    EXPECT_EQ(lido->NOME_RAZAO, QStringLiteral("JOÃO DA SILVA"));
    EXPECT_EQ(lido->RUA, QStringLiteral("RUA DAS FLORES"));
    EXPECT_EQ(lido->NUMERO, 120);
    EXPECT_EQ(lido->BAIRRO, QStringLiteral("CENTRO"));
    EXPECT_EQ(lido->CIDADE, QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(lido->COMPLEMENTO, QStringLiteral("APTO 3"));
    EXPECT_EQ(lido->EMAIL, QStringLiteral("joao.silva@example.com"));
    EXPECT_EQ(lido->CNPJ_CPF, QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(lido->CEP, QStringLiteral("01001-000"));
    EXPECT_EQ(lido->FONE, QStringLiteral("(11) 5555-1234"));
    EXPECT_DOUBLE_EQ(lido->CREDITO, 250.56);
    EXPECT_TRUE(lido->BLOQUEAR_CLIENTE);
    EXPECT_EQ(lido->DATA_CADASTRO.date(), QDate(2026, 3, 9));
    EXPECT_EQ(lido->STATUS, QStringLiteral("ATIVO"));
    // The next one follows it.
    EXPECT_EQ(NovoCliente().COD_CLI, QStringLiteral("2043"));
}

TEST_F(ClientesTest, RecusasNaoGravamNada)
{
    Caixa(1);
    // Both formatted and bare documents are accepted if the check digits agree, and an empty one
    // is allowed. The CNPJ pairs differ only in the last digit: 12ABC34501DE35 passes and
    // 12ABC34501DE36 does not. A document one digit short of a CPF is reported as an invalid CPF.
    const struct
    {
        const char *nome;
        const char *documento;
        const char *titulo; // empty: recorded
        const char *texto;
    } casos[] = {
        {"", "52998224725", "ALERTA", "INFORME O NOME DO CLIENTE !"},
        {"   ", "", "ALERTA", "INFORME O NOME DO CLIENTE !"},
        {"A", "12345678900", "CPF INVÁLIDO", "VERIFIQUE SE O CPF INFORMADO É VÁLIDO !"},
        {"B", "529.982.247-2", "CPF INVÁLIDO", "VERIFIQUE SE O CPF INFORMADO É VÁLIDO !"},
        {"C", "11.222.333/0001-82", "CNPJ INVÁLIDO", "VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !"},
        {"D", "12ABC34501DE36", "CNPJ INVÁLIDO", "VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !"},
        {"E", "", "", ""},
        {"F", "529.982.247-25", "", ""},
        {"G", "11222333000181", "", ""},
        {"H", "12ABC34501DE35", "", ""},
    };
    for (const auto &c : casos) {
        // Messages pile up across the loop, so the list is emptied to let each case count its own.
        mensagens->Mensagens.clear();
        TCliente cliente = NovoCliente();
        cliente.NOME_RAZAO = QString::fromUtf8(c.nome);
        cliente.CNPJ_CPF = QString::fromUtf8(c.documento);
        const bool gravado = GravarCliente(cliente, opInsert);
        const bool esperado = c.titulo[0] == '\0';
        EXPECT_EQ(gravado, esperado) << c.nome << c.documento;
        // Looks in the database under the code NovoCliente gave, so a refusal that returned false
        // but still stored the row would be caught.
        EXPECT_EQ(LeCliente(cliente.COD_CLI).has_value(), esperado) << c.nome << c.documento;
        if (esperado) {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << c.nome;
            continue;
        }
        // Fatal, because the next checks read the first message.
        ASSERT_EQ(mensagens->Mensagens.size(), 1) << c.nome;
        EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
        EXPECT_EQ(mensagens->Mensagens[0].Titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens->Mensagens[0].Texto, QString::fromUtf8(c.texto));
    }
}

TEST_F(ClientesTest, AlteracaoGravaSoOCliente)
{
    Caixa(1);
    Cliente(1, QStringLiteral("1001"), QStringLiteral("ANA"), QStringLiteral("52998224725"));
    Cliente(2, QStringLiteral("1002"), QStringLiteral("BIA"));
    TCliente ana = *LeCliente(QStringLiteral("1001"));
    ana.NOME_RAZAO = QStringLiteral("ana maria");
    // Emptied document and house number: an edit must be able to erase a value, not only replace
    // it.
    ana.CNPJ_CPF.clear();
    ana.CREDITO = 90;
    ana.NUMERO.reset();
    ASSERT_TRUE(GravarCliente(ana, opUpdate));
    const TCliente lida = *LeCliente(QStringLiteral("1001"));
    EXPECT_EQ(lida.NOME_RAZAO, QStringLiteral("ANA MARIA"));
    EXPECT_TRUE(lida.CNPJ_CPF.isEmpty());
    // The customer's field reads as empty either way, so the column is queried directly to show
    // that it holds NULL and not an empty string.
    EXPECT_TRUE(ConsultaValor(QStringLiteral("SELECT CNPJ_CPF FROM CLIENTE WHERE COD_CLI = '1001'"))
                    .isNull());
    EXPECT_DOUBLE_EQ(lida.CREDITO, 90);
    EXPECT_FALSE(lida.NUMERO);
    EXPECT_EQ(LeCliente(QStringLiteral("1002"))->NOME_RAZAO, QStringLiteral("BIA"));

    // An invalid document on an edit is refused too.
    ana.CNPJ_CPF = QStringLiteral("11111111111");
    EXPECT_FALSE(GravarCliente(ana, opUpdate));
    // Exactly one title is expected, so this also shows that the successful edit before it raised
    // no message.
    EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("CPF INVÁLIDO")});
    EXPECT_TRUE(LeCliente(QStringLiteral("1001"))->CNPJ_CPF.isEmpty());
}

TEST_F(ClientesTest, RecusaDoBancoMostraOMotivo)
{
    Caixa(1);
    Cliente(1, QStringLiteral("1002"), QStringLiteral("JÁ EXISTE"));
    const struct
    {
        const char *caso;
        // Alters the customer after NovoCliente has filled it, just before the save, so each case
        // sets up its own failure.
        std::function<void(TCliente &)> altera;
        TOperacao operacao;
        const char *motivo; // part of the database's reason
    } casos[] = {
        // Another till already used the code.
        {"código repetido", [](TCliente &c) { c.COD_CLI = QStringLiteral("1002"); }, opInsert,
         "PK_CLIENTE"},
        {"bairro longo demais", [](TCliente &c) { c.BAIRRO = QString(31, QLatin1Char('B')); },
         opInsert, "truncation"},
        {"cliente que não existe mais", [](TCliente &c) { c.COD_CLI = QStringLiteral("9999"); },
         opUpdate, "O cliente 9999 não existe mais no banco de dados."},
    };
    for (const auto &c : casos) {
        mensagens->Mensagens.clear();
        TCliente cliente = NovoCliente();
        // A name is given so that the missing-name check does not stop the save before it reaches
        // the database.
        cliente.NOME_RAZAO = QStringLiteral("NOVO");
        c.altera(cliente);
        EXPECT_FALSE(GravarCliente(cliente, c.operacao)) << c.caso;
        ASSERT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO GRAVAR CLIENTE")})
            << c.caso;
        // The wording around the reason is the same for all three failures. The last one is not a
        // database error: an update that matches no row is itself treated as a failure, where it
        // could have passed as a save that did nothing.
        const QString texto = mensagens->Mensagens[0].Texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Motivo: \r\n"))) << c.caso;
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.motivo)))
            << c.caso << ": " << texto.toStdString();
    }
    // Still one row after two refused inserts and one refused update. The check after it shows
    // that the repeated code did not overwrite the customer who already had it.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 1);
    EXPECT_EQ(LeCliente(QStringLiteral("1002"))->NOME_RAZAO, QStringLiteral("JÁ EXISTE"));
}

TEST_F(ClientesTest, RelatorioDaListaComOsCamposDeCadaCliente)
{
    // The angle brackets test that names are escaped before they enter the HTML; unescaped, <ME>
    // would be taken for a tag and vanish from the page.
    Cliente(1, QStringLiteral("1001"), QStringLiteral("FERNANDA D'ÁVILA <ME>"),
            QStringLiteral("52998224725"));
    // There is no WHERE, so this has to run while the first customer is the only row. Moved below
    // the next insert, it would give the second one an address too.
    ExecutaSQL(
        QStringLiteral("UPDATE CLIENTE SET RUA = 'RUA A', NUMERO = 12, BAIRRO = 'CENTRO', CIDADE = "
                       "'SANTOS', UF = 'SP', FONE = '(13) 3222-0000', CREDITO = 1234.5"));
    Cliente(2, QStringLiteral("1002"), QStringLiteral("SEM ENDEREÇO"));
    const QString html =
        RelatorioClientes(PesquisaClientes(fcNomeRazao, {}), QStringLiteral("PDV - 1.0.0.7"))
            ->Html();
    // The credit 1234.5 must appear as 1.234,50, and the address parts joined as "RUA A, 12 -
    // CENTRO" and "SANTOS/SP". The name fragment starts after the apostrophe, so the test does not
    // depend on how that character is escaped.
    for (const char *texto : {"RELATÓRIO DE CLIENTES", "ÁVILA &lt;ME&gt;", "52998224725",
                              "(13) 3222-0000", "RUA A, 12 - CENTRO", "SANTOS/SP", "1.234,50",
                              "SEM ENDEREÇO", "Total de registros: 2", "PDV - 1.0.0.7"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(texto))) << texto;
}
