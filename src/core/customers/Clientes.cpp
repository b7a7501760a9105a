/*
 * Moves customers between the CLIENTE table, the TCliente struct and the printed list. Reading
 * goes through one row mapper, so the search and the single lookup fill a customer alike. Writing
 * goes through GravarCliente, which normalises the fields, checks them and only then runs the
 * insert or update; both statements share one set of bound columns. A new customer has to get its
 * ID and code from NovoCliente before it is inserted. Database errors leave the reading functions
 * as exceptions, while GravarCliente turns them into a message and false.
 */
#include "core/customers/Clientes.h"

#include "core/base/Arredondamento.h"
#include "core/base/Mensagens.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/reports/ModelosRelatorio.h"
#include "core/sale/PagamentoVenda.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/reports/TRelatorio.h"

#include <QVariantMap>

namespace {

// The text as a parameter: empty text is stored as NULL.
QVariant TextoOuNulo(const QString &texto)
{
    // The null still carries the QString type, so the parameter is bound as a text NULL rather
    // than an untyped one.
    return texto.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

// A NULL column comes out as empty text, the reverse of TextoOuNulo, and trimming drops any
// padding of fixed-width columns.
QString Texto(const TConsulta &c, const char *coluna)
{
    return c.Campo(QString::fromLatin1(coluna)).toString().trimmed();
}

// Copies the current row, so Proximo must have returned true first.
TCliente LeLinha(const TConsulta &c)
{
    TCliente cliente;
    cliente.ID = c.Campo(QStringLiteral("ID")).toInt();
    cliente.COD_CLI = Texto(c, "COD_CLI");
    cliente.NOME_RAZAO = Texto(c, "NOME_RAZAO");
    cliente.CNPJ_CPF = Texto(c, "CNPJ_CPF");
    cliente.FONE = Texto(c, "FONE");
    cliente.CEP = Texto(c, "CEP");
    cliente.RUA = Texto(c, "RUA");
    // toInt would turn NULL into 0, and a customer without a house number would then be listed as
    // number 0. Leaving the optional empty keeps the two apart.
    if (const QVariant numero = c.Campo(QStringLiteral("NUMERO")); !numero.isNull())
        cliente.NUMERO = numero.toInt();
    cliente.BAIRRO = Texto(c, "BAIRRO");
    cliente.CIDADE = Texto(c, "CIDADE");
    cliente.UF = Texto(c, "UF");
    cliente.COMPLEMENTO = Texto(c, "COMPLEMENTO");
    cliente.EMAIL = Texto(c, "EMAIL");
    cliente.CREDITO = c.Campo(QStringLiteral("CREDITO")).toDouble();
    // Only a stored 1 blocks the customer; NULL and other numbers read as not blocked.
    cliente.BLOQUEAR_CLIENTE = c.Campo(QStringLiteral("BLOQUEAR_CLIENTE")).toInt() == 1;
    cliente.DATA_CADASTRO = c.Campo(QStringLiteral("DATA_CADASTRO")).toDateTime();
    cliente.STATUS = Texto(c, "STATUS");
    return cliente;
}

// The columns the quick registration edits, bound under their own names.
void ParametrosEditados(TConsulta &c, const TCliente &cliente)
{
    // These names must match the placeholders of both the INSERT and the UPDATE; a column added
    // here has to be added to both statements. The credit is brought to two decimals before it is
    // stored, so 10.256 goes in as 10.26.
    c.Param(QStringLiteral("NOME_RAZAO"), TextoOuNulo(cliente.NOME_RAZAO))
        .Param(QStringLiteral("CNPJ_CPF"), TextoOuNulo(cliente.CNPJ_CPF))
        .Param(QStringLiteral("FONE"), TextoOuNulo(cliente.FONE))
        .Param(QStringLiteral("CEP"), TextoOuNulo(cliente.CEP))
        .Param(QStringLiteral("RUA"), TextoOuNulo(cliente.RUA))
        .Param(QStringLiteral("NUMERO"),
               cliente.NUMERO ? QVariant(*cliente.NUMERO) : QVariant(QMetaType::fromType<int>()))
        .Param(QStringLiteral("BAIRRO"), TextoOuNulo(cliente.BAIRRO))
        .Param(QStringLiteral("CIDADE"), TextoOuNulo(cliente.CIDADE))
        .Param(QStringLiteral("COMPLEMENTO"), TextoOuNulo(cliente.COMPLEMENTO))
        .Param(QStringLiteral("EMAIL"), TextoOuNulo(cliente.EMAIL))
        .Param(QStringLiteral("CREDITO"), ArredondaABNT(cliente.CREDITO, 2))
        .Param(QStringLiteral("BLOQUEAR_CLIENTE"), cliente.BLOQUEAR_CLIENTE ? 1 : 0);
}

// Expects ID, COD_CLI, DATA_CADASTRO and STATUS to be filled already, as NovoCliente does. They
// are bound here and not in ParametrosEditados because an update must not change them.
void Insere(const TCliente &cliente)
{
    TConsulta c(QStringLiteral(
        "INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO, CNPJ_CPF, FONE, CEP, RUA, NUMERO, BAIRRO, "
        "CIDADE, COMPLEMENTO, EMAIL, CREDITO, BLOQUEAR_CLIENTE, DATA_CADASTRO, STATUS) VALUES "
        "(:ID, "
        ":COD_CLI, :NOME_RAZAO, :CNPJ_CPF, :FONE, :CEP, :RUA, :NUMERO, :BAIRRO, :CIDADE, "
        ":COMPLEMENTO, :EMAIL, :CREDITO, :BLOQUEAR_CLIENTE, :DATA_CADASTRO, :STATUS)"));
    // Only the date part is bound; the time of day held in the struct is dropped.
    c.Param(QStringLiteral("ID"), cliente.ID)
        .Param(QStringLiteral("COD_CLI"), cliente.COD_CLI)
        .Param(QStringLiteral("DATA_CADASTRO"), cliente.DATA_CADASTRO.date())
        .Param(QStringLiteral("STATUS"), cliente.STATUS);
    ParametrosEditados(c, cliente);
    c.Executa();
}

// Finds the row by COD_CLI, not by ID, and leaves ID, DATA_CADASTRO and STATUS as they are in the
// table.
void Atualiza(const TCliente &cliente)
{
    TConsulta c(QStringLiteral(
        "UPDATE CLIENTE SET NOME_RAZAO = :NOME_RAZAO, CNPJ_CPF = :CNPJ_CPF, FONE = :FONE, CEP = "
        ":CEP, "
        "RUA = :RUA, NUMERO = :NUMERO, BAIRRO = :BAIRRO, CIDADE = :CIDADE, COMPLEMENTO = "
        ":COMPLEMENTO, EMAIL = :EMAIL, CREDITO = :CREDITO, BLOQUEAR_CLIENTE = :BLOQUEAR_CLIENTE "
        "WHERE COD_CLI = :COD_CLI"));
    c.Param(QStringLiteral("COD_CLI"), cliente.COD_CLI);
    ParametrosEditados(c, cliente);
    c.Executa();
    // An UPDATE that matches no row is no error to the database, so the row count is the only sign
    // that the customer has been deleted meanwhile. Without this test the save would be reported
    // as done.
    if (c.Query().numRowsAffected() == 0)
        throw EErroBanco(
            QStringLiteral("O cliente %1 não existe mais no banco de dados.").arg(cliente.COD_CLI));
}

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

} // namespace

QVector<TCliente> PesquisaClientes(TFiltroCliente filtro, const QString &texto,
                                   const QString &status)
{
    // CONTAINING and STARTING WITH take the text as it is: a "%" or "_" typed
    // is looked for, not a wildcard. CONTAINING ignores upper and lower case.
    QString sql = QStringLiteral("SELECT FIRST 50 * FROM CLIENTE ")
                  + QStringLiteral("WHERE STATUS = :status");
    // With no text the statement has no :texto placeholder, so the binding further down repeats
    // this same test. Change one and the other must follow.
    if (!texto.isEmpty()) {
        switch (filtro) {
        case fcNomeRazao:
            sql += QStringLiteral(" AND NOME_RAZAO CONTAINING :texto");
            break;
        case fcCnpjCpf:
            sql += QStringLiteral(" AND CNPJ_CPF CONTAINING :texto");
            break;
        case fcCodigo:
            sql += QStringLiteral(" AND COD_CLI STARTING WITH :texto");
            break;
        }
    }
    // The order applies before FIRST 50 cuts the result, so the rows kept are the first 50 by name
    // and not an arbitrary 50.
    sql += QStringLiteral(" ORDER BY NOME_RAZAO ASC");
    TConsulta c(sql);
    c.Param(QStringLiteral("status"), status);
    if (!texto.isEmpty())
        c.Param(QStringLiteral("texto"), texto);
    c.Executa();
    QVector<TCliente> clientes;
    while (c.Proximo())
        clientes << LeLinha(c);
    return clientes;
}

// Does not filter by status, unlike the search, so a customer who is not active is found as well.
std::optional<TCliente> LeCliente(const QString &codigo)
{
    TConsulta c(QStringLiteral("SELECT * FROM CLIENTE WHERE COD_CLI = :codigo"));
    c.Param(QStringLiteral("codigo"), codigo).Executa();
    if (!c.Proximo())
        return std::nullopt;
    return LeLinha(c);
}

// Uses the credit held in the struct, not a fresh read. A credit of 500.00 with 120.50 open gives
// 379.50; a credit of 100.00 with 150.00 open gives -50.00, as nothing stops the result at zero.
double SaldoDisponivel(const TCliente &cliente)
{
    return ArredondaABNT(cliente.CREDITO - dm().TotalEmAbertoCliente(cliente.COD_CLI), 2);
}

// The remaining fields keep their struct defaults: empty texts, no house number, zero credit, not
// blocked. GravarCliente with opInsert is what adds the row to CLIENTE.
TCliente NovoCliente()
{
    const TNovoCliente novo = dm().cdsClienteNewRecord();
    TCliente cliente;
    cliente.ID = novo.ID;
    cliente.COD_CLI = novo.COD_CLI;
    cliente.DATA_CADASTRO = novo.DATA_CADASTRO;
    cliente.STATUS = novo.STATUS;
    return cliente;
}

// Works in place through pointers to the fields, so " ana souza " becomes "ANA SOUZA" in the
// caller's own struct.
void AjustaCaixaCliente(TCliente &c)
{
    for (QString *campo :
         {&c.NOME_RAZAO, &c.RUA, &c.BAIRRO, &c.CIDADE, &c.COMPLEMENTO, &c.CNPJ_CPF})
        *campo = campo->trimmed().toUpper();
    c.EMAIL = c.EMAIL.trimmed().toLower();
    for (QString *campo : {&c.CEP, &c.FONE})
        *campo = campo->trimmed();
}

// Trims for itself, so it gives the same answer on raw input as after AjustaCaixaCliente. The name
// is tested first: if both name and document are wrong, only the name is reported.
TRecusaCliente RecusaCliente(const TCliente &cliente)
{
    if (cliente.NOME_RAZAO.trimmed().isEmpty())
        return {QStringLiteral("ALERTA"), QStringLiteral("INFORME O NOME DO CLIENTE !"),
                TRecusaCliente::rcNome};
    const TRecusaDocumento documento = RecusaDocumento(cliente.CNPJ_CPF.trimmed());
    if (documento.Recusado())
        return {documento.Titulo, documento.Texto, TRecusaCliente::rcDocumento};
    // Campo defaults to rcNenhum, which Recusado reads as accepted.
    return {};
}

// The caller's struct keeps the normalised fields even when the record is refused or the write
// fails.
bool GravarCliente(TCliente &cliente, TOperacao operacao)
{
    AjustaCaixaCliente(cliente);
    if (const TRecusaCliente recusa = RecusaCliente(cliente); recusa.Recusado()) {
        MensagemStatusModal(tmErro, recusa.Titulo, recusa.Texto);
        return false;
    }
    // Exceptions stop here, including the one Atualiza raises for a vanished row, so callers only
    // have to test the result. An operation other than insert or update returns false without a
    // message.
    try {
        if (operacao == opInsert)
            Insere(cliente);
        else if (operacao == opUpdate)
            Atualiza(cliente);
        else
            return false;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR CLIENTE"),
                            TextoMotivo(TextoErro(e)));
        return false;
    }
    return true;
}

std::unique_ptr<TRelatorio> RelatorioClientes(const QVector<TCliente> &clientes,
                                              const QString &sistema)
{
    RegistraModelosRelatorio();
    auto relatorio = std::make_unique<TRelatorio>(QStringLiteral("frxReportClientes"),
                                                  TTamanhoPagina::A4Paisagem);
    QList<QVariantMap> linhas;
    for (const TCliente &c : clientes) {
        // Joins the parts that exist: "RUA A", 10 and "CENTRO" give "RUA A, 10 - CENTRO". With
        // only a district there is no leading dash, just "CENTRO".
        QString endereco = c.RUA;
        if (c.NUMERO)
            endereco += QStringLiteral(", ") + QString::number(*c.NUMERO);
        if (!c.BAIRRO.isEmpty())
            endereco += (endereco.isEmpty() ? QString() : QStringLiteral(" - ")) + c.BAIRRO;
        // Same idea with a slash: "SANTOS" and "SP" give "SANTOS/SP", and a missing city gives
        // just "SP".
        QString cidade = c.CIDADE;
        if (!c.UF.isEmpty())
            cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + c.UF;
        // Values are handed over as finished text, the credit included, under the keys given here;
        // renaming a key breaks its link with the report layout.
        linhas << QVariantMap{
            {QStringLiteral("COD_CLI"), c.COD_CLI},
            {QStringLiteral("NOME_RAZAO"), c.NOME_RAZAO},
            {QStringLiteral("CNPJ_CPF"), c.CNPJ_CPF},
            {QStringLiteral("FONE"), c.FONE},
            {QStringLiteral("ENDERECO"), endereco},
            {QStringLiteral("CIDADE"), cidade},
            {QStringLiteral("CREDITO"), Dinheiro(c.CREDITO)},
        };
    }
    relatorio->Conjunto(QStringLiteral("frxDBDatasetClientes"), linhas);
    relatorio->Variavel(QStringLiteral("sistema"), sistema);
    relatorio->Variavel(QStringLiteral("total_registros"), QString::number(clientes.size()));
    return relatorio;
}
