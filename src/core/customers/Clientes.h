#pragma once
// The shop's customers as the till sees them (table CLIENTE): the lookup's
// search, a customer's available store credit, and the quick registration's
// reading and recording of one customer.
#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

class TRelatorio;

// What the quick registration does with its row.
enum TOperacao {
    opNone,
    opInsert,
    opUpdate,
    opDelete
};

// The lookup's filters ("Filtrar Por").
enum TFiltroCliente {
    fcNomeRazao,
    fcCnpjCpf,
    fcCodigo
};

// The columns of a customer the till reads and writes.
struct TCliente
{
    int ID = 0;
    QString COD_CLI;
    QString NOME_RAZAO;
    QString CNPJ_CPF;
    QString FONE;
    QString CEP;
    QString RUA;
    std::optional<int> NUMERO;
    QString BAIRRO;
    QString CIDADE;
    QString UF;
    QString COMPLEMENTO;
    QString EMAIL;
    double CREDITO = 0;
    bool BLOQUEAR_CLIENTE = false;
    QDateTime DATA_CADASTRO;
    QString STATUS;
};

// The status of the customers the lookup lists.
inline const QString kClienteAtivo = QStringLiteral("ATIVO");

// The first 50 customers of status `status` whose name or document contains
// `texto`, or whose code starts with it (as `filtro` says), by name. An empty
// text lists them all. The text is a parameter, never part of the statement.
// Raises EErroBanco.
QVector<TCliente> PesquisaClientes(TFiltroCliente filtro, const QString &texto,
                                   const QString &status = kClienteAtivo);

// The customer with code `codigo`, or nothing. Raises EErroBanco.
std::optional<TCliente> LeCliente(const QString &codigo);

// The authorised credit less the open instalments (Tdm::TotalEmAbertoCliente).
// Raises EErroBanco.
double SaldoDisponivel(const TCliente &cliente);

// A new customer with the defaults of the data module (Tdm::cdsClienteNewRecord:
// ID, COD_CLI, DATA_CADASTRO, STATUS). Raises EErro.
TCliente NovoCliente();

// The case rules of the fields: name, street, district, city and complement in
// upper case, e-mail in lower case, the document in upper case (the letters of
// an alphanumeric CNPJ); blanks at both ends dropped.
void AjustaCaixaCliente(TCliente &cliente);

// Records `cliente` (opInsert: a new row; opUpdate: the row of its COD_CLI),
// after the case rules. An empty name ("INFORME O NOME DO CLIENTE !") or an
// invalid CPF/CNPJ ("CPF INVÁLIDO" / "CNPJ INVÁLIDO"; an empty one is allowed)
// is refused with its message, a refusal of the database shows "ERRO AO GRAVAR
// CLIENTE" with its reason; false then, and nothing is written.
bool GravarCliente(TCliente &cliente, TOperacao operacao);

// Why `cliente` cannot be recorded as it is, as the message shows it (empty
// title and text: it can).
struct TRecusaCliente
{
    QString Titulo;
    QString Texto;
    enum TCampo {
        rcNenhum,
        rcNome,
        rcDocumento
    } Campo = rcNenhum;
    bool Recusado() const { return Campo != rcNenhum; }
};
TRecusaCliente RecusaCliente(const TCliente &cliente);

// The customer list (frxReportClientes, A4 landscape) of `clientes`; `sistema`
// is the program's title and build shown in the footer.
std::unique_ptr<TRelatorio> RelatorioClientes(const QVector<TCliente> &clientes,
                                              const QString &sistema);
