#pragma once
// What the receivables window reads: the instalments a search finds (customer
// reached through the sale), the three totals, a customer's open balance, an
// instalment's payments and sale, the instalments marked for a payment, and
// the instalments falling due on a day.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <vector>

// "Filtrar Por".
enum TFiltroParcela {
    frCliente,
    frNumeroVenda,
    frCodigoParcela,
    frCodigoBarras
};

// "Status".
enum class TStatusPesquisaParcela {
    EmAberto,
    Pago,
    Atrasado,
    Todas
};

struct TPesquisaParcelas
{
    TFiltroParcela Filtro = frCliente;
    QString Texto;
    TStatusPesquisaParcela Status = TStatusPesquisaParcela::Todas;
    // "Início" and "Fim": the totals always keep to them, the list only when
    // UsarDataVencimento.
    QDate Inicio;
    QDate Fim;
    bool UsarDataVencimento = false;
};

// The most instalments a search lists.
inline constexpr int kLimiteParcelas = 1000;

// One instalment as the list shows it.
struct TLinhaReceber
{
    int ID = 0;
    QString N_VENDA;
    QString N_PARCELA;
    int ID_PARCELA = 0;
    int TOTAL_PARCELA = 0;
    double VALOR_PARCELA = 0;
    double VALOR_PAGO = 0;
    double VALOR_DESCONTO = 0;
    double VALOR_ACRESCIMO = 0;
    QDate DATA_VENCIMENTO;
    QDateTime DATA_HORA_PAGAMENTO;
    QString STATUS;
    QString EAN13;
    QString COD_CLI;
    QString NOME_RAZAO;
    QString CNPJ_CPF;
    QString CELULAR;
    QString EMAIL;
    QDate DATA_VENDA;
    double CREDITO = 0;
    int DIAS_ATRASO = 0; // open and due before today: the days since
    bool SELECIONADO = false;

    // "k / n".
    QString PARCELA() const;
    bool Aberta() const { return STATUS == QLatin1String("A"); }
    bool Quitada() const { return STATUS == QLatin1String("F"); }
};

// The text condition's LIKE pattern: "%" + text + "%"; for the barcode, the 4th
// to the 10th character of a 13-character text (a scanned booklet), else
// nothing between the two "%".
QString PadraoPesquisaParcela(TFiltroParcela filtro, const QString &texto);

// The instalments `pesquisa` finds, at most kLimiteParcelas, the newest sale
// first; cancelled ones never. `hoje` decides what is late. Raises EErroBanco.
std::vector<TLinhaReceber> PesquisaParcelas(const TPesquisaParcelas &pesquisa, const QDate &hoje);
// The statement and its parameters, for the benchmark and the tests.
QString SqlPesquisaParcelas(const TPesquisaParcelas &pesquisa);

// "Total em Aberto", "Total em Atraso" and "Total Pago".
struct TTotaisReceber
{
    double EmAberto = 0;
    double EmAtraso = 0;
    double Pago = 0;
};
// The totals of the search's text within "Início" and "Fim" (ticked or not).
// Raises EErroBanco.
TTotaisReceber TotaisParcelas(const TPesquisaParcelas &pesquisa, const QDate &hoje);

// "Crédito Autorizado", "Saldo Em Aberto" and "Saldo Disponível" of a customer.
struct TSaldoCliente
{
    double Credito = 0;
    double EmAberto = 0;
    double Disponivel = 0;
};
// The open balance is the customer's open instalments (through their sales)
// less their payment rows still open ("A"); the available one, `credito` less
// that. Raises EErroBanco.
TSaldoCliente SaldoCliente(const QString &codigoCliente, double credito);

// One payment of an instalment ("Valores Pagos").
struct TPagamentoParcela
{
    int ID = 0;
    QString N_PARCELA;
    QString FORMA_PAGAMENTO;
    QString DESCRICAO; // the method's
    double VALOR_PAGO = 0;
    QDateTime DATA_PAGAMENTO;
    QString OBSERVACAO;
};
// The payments of instalment `nParcela` that are not cancelled, in the order the
// database gives them. Raises EErroBanco.
std::vector<TPagamentoParcela> PagamentosParcela(const QString &nParcela);

// The sale behind an instalment ("Informações da Venda").
struct TVendaParcela
{
    QString N_VENDA;
    QDate DATA_VENDA;
    double ACRESCIMO = 0;
    double DESCONTO = 0;
    double VAL_TOTAL = 0;
};
// Nothing found: an empty N_VENDA. Raises EErroBanco.
TVendaParcela VendaDaParcela(const QString &nVenda);

// One line of that sale.
struct TItemVendaParcela
{
    QString COD_PROD;
    QString DESC_PROD;
    double QTDE = 0;
    QString UND;
    double VAL_PROD = 0;
    double ACRESCIMO = 0;
    double DESCONTO = 0;
    double TOTAL_PROD = 0;
};
// The lines of sale `nVenda`, in their order. Raises EErroBanco.
std::vector<TItemVendaParcela> ItensVendaParcela(const QString &nVenda);

// The marked instalments as the payment dialog lists them, by sale number,
// read on the second connection. Raises EErroBanco.
std::vector<TLinhaReceber> ParcelasMarcadas(const QVector<int> &ids);

// The open instalments due on `vencimento`, with the customer's name, by
// customer code; and what they still owe. Raise EErroBanco.
std::vector<TLinhaReceber> ParcelasVencendo(const QDate &vencimento);
double TotalVencendo(const QDate &vencimento);
