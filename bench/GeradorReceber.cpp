/*
 * Builds ten years of credit sales, with their instalments and receipts, among many cash sales.
 * GerarReceber creates the database and runs TGerador, first its customers and then its sales.
 * Planeja draws all sales and sorts them by time; Venda then writes each one, asking Recebimentos
 * what was paid on each instalment. The random generator and the next cash movement id are state
 * shared by these steps, so their order shapes the data. Dates are measured against the fixed day
 * of HojeReceber, not the clock.
 */
#include "GeradorReceber.h"

#include "GeradorCatalogo.h"
#include "GeradorMovimento.h"
#include "InsercaoGerador.h"

#include "core/base/Arredondamento.h"
#include "core/data/Consulta.h"
#include "core/data/CriacaoBanco.h"
#include "core/receivables/QuitacaoParcela.h"
#include "core/sale/PagamentoVenda.h"
#include "devices/base/Erro.h"

#include <QDateTime>
#include <QSqlError>
#include <QTime>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kClientes = 400;        // besides the demo's; the first is the benchmark's
constexpr int kIdClienteReceber = 11; // COD_CLI "1011"
// At four instalments each, this customer alone has 5000 of them.
constexpr int kVendasClienteReceber = 1250;
constexpr int kParcelasOutros = 45000; // about; the last sale may go over
constexpr int kVendasBalcao = 40000;
constexpr int kVendasPorLote = 1000;

const char *const kNomeClienteReceber = "ROSÂNGELA APARECIDA BITTENCOURT";
const char *const kPrenomes[] = {
    "ADRIANA", "ALEXANDRE", "ALINE",   "ANDERSON", "BRUNO",    "CAMILA",   "CARLOS",  "CLÁUDIA",
    "DANIEL",  "EDUARDO",   "ELIANE",  "FÁBIO",    "FERNANDO", "GABRIELA", "HELENA",  "IVONE",
    "JÚLIO",   "JULIANA",   "LEANDRO", "LUCIANA",  "MARCOS",   "MARIANA",  "NATÁLIA", "OSVALDO",
    "PAULO",   "RAFAEL",    "REGINA",  "RODRIGO",  "SANDRA",   "TATIANE",  "VAGNER",  "VÂNIA"};
const char *const kSobrenomes[] = {
    "ALMEIDA", "BARBOSA", "CARDOSO", "CARVALHO", "CASTRO", "CORREIA",  "DIAS",    "FERNANDES",
    "FREITAS", "GOMES",   "LOPES",   "MARTINS",  "MENDES", "MONTEIRO", "MOREIRA", "NASCIMENTO",
    "PINTO",   "RAMOS",   "RIBEIRO", "ROCHA",    "SOARES", "TEIXEIRA", "VIEIRA",  "XAVIER"};

// A payment method as the payment row (INDICE_SAT) and the cash movement
// (description) name it; cash most often.
struct TForma
{
    const char *Codigo;
    const char *Descricao;
};
const TForma kFormas[] = {{"01", "DINHEIRO"},          {"01", "DINHEIRO"},
                          {"01", "DINHEIRO"},          {"04", "CARTÃO DE DÉBITO"},
                          {"03", "CARTÃO DE CRÉDITO"}, {"02", "CHEQUE"}};

// Pads the id to three digits: 11 gives "1011" and 410, the last customer generated here, gives
// "1410".
QString CodigoCliente(int id)
{
    return QStringLiteral("1") + QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0'));
}

// A sale as planned, before it has a number: numbers follow the order in time, known only after
// the sort in Planeja.
struct TVendaGerada
{
    QDate Data;
    QTime Hora;
    QString Cliente;
    int Parcelas = 0; // none: paid in cash at the till
};

// What the instalment holds once its payments are in.
struct TRecebimento
{
    QDateTime Momento;
    double Valor = 0;
};

// Needs a database with the scripts already loaded, since the constructor reads its products. Call
// Clientes before Vendas, whose rows carry the customer codes.
class TGerador
{
public:
    // Keeps only the first two names, the demo shop's own operators: the other three are added by
    // GerarMovimento and are not in this database.
    explicit TGerador(QSqlDatabase banco)
        : m_banco(banco),
          m_produtos(ProdutosDaLoja(banco)),
          m_operadores(OperadoresGerados().mid(0, 2))
    {}

    // Uses no random draws, so changing the customers' fields leaves the sales as they were.
    void Clientes()
    {
        IniciaTransacao(m_banco);
        TInsere cliente(
            m_banco, QStringLiteral("INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO, CNPJ_CPF, "
                                    "TIPO_PESSOA, CIDADE, UF, CELULAR, EMAIL, STATUS, "
                                    "DATA_CADASTRO, CREDITO, BLOQUEAR_CLIENTE) VALUES (?, ?, ?, ?, "
                                    "'FÍSICA', 'SÃO PAULO', 'SP', ?, ?, 'ATIVO', ?, ?, 0)"));
        constexpr int prenomes = int(std::size(kPrenomes));
        constexpr int sobrenomes = int(std::size(kSobrenomes));
        for (int i = 0; i < kClientes; ++i) {
            const int id = kIdClienteReceber + i;
            // First names change with each customer and the first surname after each 32, so pairs
            // would repeat only after 32 * 24 = 768 customers. The second surname steps by seven
            // to vary the rest.
            const QString nome =
                i == 0 ? QString::fromUtf8(kNomeClienteReceber)
                       : QString::fromUtf8(kPrenomes[i % prenomes]) + QLatin1Char(' ')
                             + QString::fromUtf8(kSobrenomes[(i / prenomes) % sobrenomes])
                             + QLatin1Char(' ')
                             + QString::fromUtf8(kSobrenomes[(i * 7 + 3) % sobrenomes]);
            // The values derive from the id. Id 11 gets the document number 31000000000 + 11 *
            // 7919 = 31000087109, and a credit of 500 + 7 * 250 = 2250.00; credits range from 500
            // to 5250.
            cliente({id, CodigoCliente(id), nome,
                     QStringLiteral("%1").arg(quint64(31000000000ull + quint64(id) * 7919u), 11, 10,
                                              QLatin1Char('0')),
                     QStringLiteral("(11) 9%1-%2").arg(4000 + id).arg(1000 + id * 3 % 9000),
                     QStringLiteral("cliente%1@example.com").arg(id), Inicio(),
                     double(500 + (id * 37) % 20 * 250)});
        }
        ConfirmaTransacao(m_banco);
    }

    void Vendas()
    {
        const std::vector<TVendaGerada> vendas = Planeja();
        // Cash movements get their ids here rather than from the database, because each payment
        // row must name its movement. Counting starts above the rows already present, or at 1 in
        // an empty table.
        m_proximoCaixa =
            ConsultaValor(m_banco, QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM CAIXA"))
                .toInt();
        IniciaTransacao(m_banco);
        auto comandos = std::make_unique<TComandos>(m_banco);
        int ano = 0, id = 0;
        for (size_t k = 0; k < vendas.size(); ++k) {
            const TVendaGerada &v = vendas[k];
            // The till's numbering: the id starts again every year.
            if (v.Data.year() != ano) {
                ano = v.Data.year();
                id = 0;
            }
            ++id;
            Venda(*comandos, v, id);
            // The statements go with their transaction: dropped before the commit, prepared again
            // in the next one.
            if (k % kVendasPorLote == kVendasPorLote - 1) {
                comandos.reset();
                ConfirmaTransacao(m_banco);
                IniciaTransacao(m_banco);
                comandos = std::make_unique<TComandos>(m_banco);
            }
        }
        comandos.reset();
        ConfirmaTransacao(m_banco);
    }

private:
    // The inserts, prepared inside the transaction they run in.
    struct TComandos
    {
        // Placeholders are filled by position, so Venda must list its values in the order of these
        // columns.
        explicit TComandos(QSqlDatabase banco)
            : venda(banco, QStringLiteral(
                               "INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, HORA_VENDA, "
                               "VAL_TOTAL, SUB_TOTAL, DESCONTO, ACRESCIMO, COD_FUNC, "
                               "NUMERO_CAIXA, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 1, "
                               "'F')")),
              item(banco,
                   QStringLiteral("INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, "
                                  "COD_PROD, DESC_PROD, UND, QTDE, VAL_PROD, TOTAL_PROD, "
                                  "DESCONTO, ACRESCIMO, STATUS, DATA_CADASTRO) VALUES (?, ?, "
                                  "?, ?, ?, ?, ?, ?, ?, 0, 0, 'F', ?)")),
              pagamentoVenda(banco, QStringLiteral("INSERT INTO PAGAMENTO_VENDA (N_VENDA, "
                                                   "VALOR_PAGO, FORMA_PAGAMENTO, NUMERO_CAIXA, "
                                                   "STATUS) VALUES (?, ?, ?, 1, 'F')")),
              parcela(banco, QStringLiteral(
                                 "INSERT INTO PARCELA (N_VENDA, N_PARCELA, ID_PARCELA, "
                                 "TOTAL_PARCELA, VALOR_PARCELA, VALOR_PAGO, VALOR_DESCONTO, "
                                 "VALOR_ACRESCIMO, DATA_VENCIMENTO, DATA_HORA_PAGAMENTO, "
                                 "COD_CLIENTE, EAN13, STATUS) VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, "
                                 "?, ?, ?, ?)")),
              // What SP_CAIXA writes, on the payment's own day.
              caixa(banco, QStringLiteral(
                               "INSERT INTO CAIXA (ID, DATA_ENTRADA, HORA_ENTRADA, "
                               "VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, "
                               "OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) VALUES (?, ?, ?, ?, "
                               "?, 'PARCELA', ?, ?, '1', ?)")),
              pagamentoParcela(
                  banco, QStringLiteral("INSERT INTO PAGAMENTO_PARCELA (N_PARCELA, "
                                        "FORMA_PAGAMENTO, VALOR_PAGO, NUMERO_CAIXA, "
                                        "DATA_PAGAMENTO, OBSERVACAO, STATUS, ID_CAIXA) VALUES "
                                        "(?, ?, ?, 1, ?, '', 'F', ?)"))
        {}
        TInsere venda, item, pagamentoVenda, parcela, caixa, pagamentoParcela;
    };

    // The first day of sales, also used as the customers' registration date, so no generated sale
    // comes before its customer.
    static QDate Inicio() { return QDate(2017, 1, 2); }

    // From 08:00:00 to 19:59:59. Each call advances the shared generator.
    QTime Hora()
    {
        return QTime(8, 0).addSecs(std::uniform_int_distribution<int>(0, 12 * 3600 - 1)(m_sorteio));
    }

    // A draw from 0 to 99: `Cem() < 3` holds three times in a hundred, `1 + Cem() % 3` gives 1 to
    // 3.
    int Cem() { return std::uniform_int_distribution<int>(0, 99)(m_sorteio); }

    // Every sale of the ten years, in the order they were made.
    std::vector<TVendaGerada> Planeja()
    {
        // 3634 days. The last day that can be drawn is the one before HojeReceber, so no sale lies
        // in the future, as the clamp in Recebimentos requires.
        const qint64 dias = Inicio().daysTo(HojeReceber());
        std::uniform_int_distribution<qint64> dia(0, dias - 1);
        std::uniform_int_distribution<int> parcelas(1, 10);
        std::uniform_real_distribution<double> cliente(0.0, 1.0);
        std::vector<TVendaGerada> vendas;
        // The benchmark's customer: every three days or so, four instalments each time.
        for (int k = 0; k < kVendasClienteReceber; ++k)
            vendas.push_back({Inicio().addDays(k * dias / kVendasClienteReceber), Hora(),
                              CodigoCliente(kIdClienteReceber), 4});
        // The others, some much more often than others.
        for (int total = 0; total < kParcelasOutros;) {
            const double x = cliente(m_sorteio);
            // Squaring favours low numbers: x = 0.5 gives 1 + int(99.75) = 100, so about half of
            // these sales go to the first 100 of the 399 other customers. Starting at 1 keeps the
            // benchmark's customer out.
            const int outro = 1 + int(x * x * (kClientes - 1));
            const int n = parcelas(m_sorteio);
            vendas.push_back({Inicio().addDays(dia(m_sorteio)), Hora(),
                              CodigoCliente(kIdClienteReceber + outro), n});
            // Counts instalments, not sales. The last sale can take the total at most nine over
            // the limit.
            total += n;
        }
        for (int k = 0; k < kVendasBalcao; ++k)
            vendas.push_back({Inicio().addDays(dia(m_sorteio)), Hora(), QStringLiteral("001"), 0});
        // Venda depends on this order for numbering. A stable sort keeps sales with equal date and
        // time in the order they were planned, so ties do not change the result.
        std::stable_sort(vendas.begin(), vendas.end(),
                         [](const TVendaGerada &a, const TVendaGerada &b) {
                             return a.Data != b.Data ? a.Data < b.Data : a.Hora < b.Hora;
                         });
        return vendas;
    }

    // Writes the items, the sale and its payment, then, for a credit sale, each instalment with
    // its receipts.
    void Venda(TComandos &c, const TVendaGerada &v, int id)
    {
        // The third sale of 2017 is "1000317". The year at the end keeps numbers apart although
        // ids restart.
        const QString numero =
            QStringLiteral("1") + QString::number(id).rightJustified(4, QLatin1Char('0'))
            + QString::number(v.Data.year() % 100).rightJustified(2, QLatin1Char('0'));
        // Credit sales are the larger ones.
        const int linhas = v.Parcelas > 0 ? 2 + Cem() % 4 : 1 + Cem() % 3;
        double total = 0;
        for (int l = 1; l <= linhas; ++l) {
            const TProdutoLoja &p = m_produtos.at(
                std::uniform_int_distribution<int>(0, int(m_produtos.size()) - 1)(m_sorteio));
            const int qtde = 1 + Cem() % 3;
            const double linha = Centavos(p.Preco * qtde);
            total += linha;
            c.item(
                {l, numero, p.Ean, p.Codigo, p.Descricao, p.Unidade, qtde, p.Preco, linha, v.Data});
        }
        total = Centavos(total);
        c.venda({id, numero, v.Cliente, v.Data, v.Hora, total, total,
                 QStringLiteral("00%1").arg(1 + Cem() % 2)});
        // One payment line for the whole total; the code tells a credit sale from one paid at the
        // till.
        c.pagamentoVenda({numero, total, v.Parcelas > 0 ? "05" : "01"});
        if (v.Parcelas == 0)
            return;

        // As the payment screen makes them: equal parts, a month apart.
        const double valor = ArredondaABNT(total / v.Parcelas, 2);
        // The parts are not adjusted to the total: 100.00 in three gives 33.33 each, 99.99
        // together.
        for (int k = 1; k <= v.Parcelas; ++k) {
            const QString codigo = NumeroParcela(k, 1, v.Data.year(), id);
            // Counted from the sale, not from the previous due date. A sale on 31 January falls
            // due at the end of February and then on 31 March, where counting on from February
            // would lose the 31st.
            const QDate vencimento = v.Data.addMonths(k);
            // Must start at zero, because Recebimentos writes it only when interest is charged.
            double acrescimo = 0;
            const std::vector<TRecebimento> recebimentos =
                Recebimentos(v.Data, vencimento, valor, acrescimo);
            double pago = 0;
            for (const TRecebimento &r : recebimentos)
                pago += r.Valor;
            pago = Centavos(pago);
            // Settled only when the payments cover the value and the interest. For 50.00 with 5.00
            // of interest, 55.00 settles it; a part payment of 25.00 leaves it open, with the
            // 25.00 recorded and a null payment time. The last receipt is the latest, so its time
            // is the settlement's.
            const bool quitada = !recebimentos.empty() && pago >= Centavos(valor + acrescimo);
            c.parcela({numero, codigo, k, v.Parcelas, valor, pago, acrescimo, vencimento,
                       quitada ? QVariant(recebimentos.back().Momento)
                               : QVariant(QMetaType::fromType<QDateTime>()),
                       v.Cliente, GerarCodigoBarra(codigo),
                       quitada ? QStringLiteral("F") : QStringLiteral("A")});
            // Each payment as a payment writes it: its cash movement, then its row.
            for (const TRecebimento &r : recebimentos) {
                // One entry supplies both the code and the description, so the payment row and the
                // cash movement name the same method.
                const TForma &forma = kFormas[Cem() % std::size(kFormas)];
                // Taken once and used in both rows, which links the payment to its cash movement.
                const int idCaixa = m_proximoCaixa++;
                c.caixa({idCaixa, r.Momento.date(), r.Momento.time(), r.Valor, codigo,
                         m_operadores.at(Cem() % m_operadores.size()),
                         ObservacaoCaixaParcela(numero, k, v.Parcelas),
                         QString::fromUtf8(forma.Descricao)});
                c.pagamentoParcela(
                    {codigo, QString::fromLatin1(forma.Codigo), r.Valor, r.Momento, idCaixa});
            }
        }
    }

    // The payments of an instalment of `valor` due `vencimento` (sold on
    // `venda`) by the generation day, and the late interest they brought.
    std::vector<TRecebimento> Recebimentos(const QDate &venda, const QDate &vencimento,
                                           double valor, double &acrescimo)
    {
        const QDate hoje = HojeReceber();
        // Keeps a payment between the sale and the generation day: one drawn for 25 December 2026
        // is moved to the 15th. The time of day is a fresh draw.
        auto momento = [&](QDate dia) {
            dia = std::clamp(dia, venda, hoje);
            return QDateTime(dia, Hora());
        };
        // Days since the due date on the generation day. Zero, due that very day, is handled as
        // due.
        const qint64 atraso = vencimento.daysTo(hoje);
        if (atraso < 0) {
            // Not due yet: a few paid in advance.
            if (Cem() >= 3)
                return {};
            // The draw is at most 99 days after the sale and cannot pass the generation day: with
            // 10 days elapsed, the remainder by 11 gives 0 to 10.
            return {{momento(venda.addDays(Cem() % std::max<qint64>(1, venda.daysTo(hoje) + 1))),
                     valor}};
        }
        // Due: the older, the likelier paid.
        const int chance = atraso > 90 ? 97 : atraso > 30 ? 85 : 60;
        if (Cem() >= chance) {
            // Unpaid, a quarter of them in part.
            const double metade = Centavos(valor / 2);
            // Three in four of the unpaid have no payment at all. The second test leaves out
            // values so small that their half, in cents, is not below the whole, which would count
            // as settled.
            if (Cem() >= 25 || metade >= valor)
                return {};
            return {{momento(vencimento.addDays(Cem() % 20)), metade}};
        }
        // Mostly on time or a little early; the late ones half of the time with
        // interest.
        const QDate dia = std::min(hoje, Cem() < 70 ? vencimento.addDays(-(Cem() % 10))
                                                    : vencimento.addDays(1 + Cem() % 40));
        // Lateness on the day of payment, unlike `atraso`; zero or negative when paid on time or
        // early.
        const qint64 diasAtraso = vencimento.daysTo(dia);
        if (diasAtraso > 0 && Cem() < 50)
            acrescimo = Centavos(0.5 * double(diasAtraso));
        const double devido = Centavos(valor + acrescimo);
        // One in ten pays in two parts, 15 days apart. The second is the difference, so both add
        // up to what is owed and the instalment counts as settled.
        if (Cem() < 10) {
            const double primeira = Centavos(devido / 2);
            return {{momento(dia.addDays(-15)), primeira},
                    {momento(dia), Centavos(devido - primeira)}};
        }
        return {{momento(dia), devido}};
    }

    QSqlDatabase m_banco;
    QVector<TProdutoLoja> m_produtos;
    QStringList m_operadores;
    // A fixed seed, so each run draws the same sales; an extra draw anywhere shifts all that
    // follow.
    std::mt19937 m_sorteio{2017};
    // Replaced in Vendas before the first use.
    int m_proximoCaixa = 1;
};

} // namespace

// A fixed day, so that a file made once stays valid: what is due, late or paid does not depend on
// when it was generated.
QDate HojeReceber()
{
    return QDate(2026, 12, 15);
}

// The index statistics are recomputed last, over the filled tables; a failure there raises
// EErroBanco.
void GerarReceber(const QString &arquivo)
{
    CriarArquivoBanco(arquivo, QStringLiteral("SYSDBA"), QString(), {}, 0, true);
    CarregarScripts(arquivo, true, [](QSqlDatabase banco) {
        TGerador gerador(banco);
        gerador.Clientes();
        gerador.Vendas();
        QSqlQuery estatisticas(banco);
        if (!estatisticas.exec(QStringLiteral("EXECUTE PROCEDURE REINDEX")))
            throw EErroBanco(TextoErroSql(estatisticas.lastError()));
    });
}

// There are no parameters, so the schema version is the only part of the file name that varies.
QString BancoReceber()
{
    return ArquivoGerado(QStringLiteral("receber"), GerarReceber);
}
