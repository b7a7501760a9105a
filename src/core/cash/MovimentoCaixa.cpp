/*
 * Stores cash movements through SP_CAIXA and drives what follows each one. Openings, supplies and
 * withdrawals fill one TPapelMovimento that feeds both the paper and the observers, so the two
 * agree; instalment receipts stop after the insert. Printer, drawer, till number and log come from
 * the shared object behind dm(), and the printer is set up before the paper object is made. The
 * row goes in first and no later step undoes it, so an exception on the way skips only the
 * remaining steps. Observers sit in one static list that holds plain pointers.
 */
#include "core/cash/MovimentoCaixa.h"

#include "core/base/Mensagens.h"
#include "core/cash/RelatoriosCaixa.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/printing/PapelCaixa.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/posprinter/TImpressoraPOS.h"

#include <QList>

namespace {

// The kinds from here to PARCELA are matched by exact text in the queries below and in
// CalculaTotaisCaixa, so a changed spelling would make rows vanish from the opening check and the
// closing totals.
const QString kAbertura = QStringLiteral("ABERTURA");
const QString kSuprimento = QStringLiteral("SUPRIMENTO");
const QString kSangria = QStringLiteral("SANGRIA");
const QString kParcela = QStringLiteral("PARCELA");
const QString kDinheiro = QStringLiteral("DINHEIRO");
// Fills the document number of movements that have none; an instalment receipt passes its own
// number instead.
const QString kSemDocumento = QStringLiteral("S/N");
const QString kTituloAbertura = QStringLiteral("ABERTURA DE CAIXA");

QList<TObservadorMovimentoCaixa *> &Observadores()
{
    // Created on the first call, so an observer registered during another file's static
    // initialisation already finds a list.
    static QList<TObservadorMovimentoCaixa *> observadores;
    return observadores;
}

// The one writer of CAIXA rows, on `banco` (inside its transaction when one is
// open). The procedure stamps the database's date and time; NUMERO_CAIXA is
// this till's. Gives the new row's ID.
int GravaMovimento(QSqlDatabase banco, const QString &tipoDocumento, double valor,
                   const QString &documento, const QString &responsavel,
                   const QString &observacao, const QString &especie)
{
    // The procedure takes its arguments by position, so the order inside the parentheses matters;
    // the pairs below carry the placeholder names. An empty result becomes 0 through toInt.
    return ConsultaValor(banco,
                         QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(:valor, :nDoc, :tipoDoc, "
                                        ":resp, :observ, :caixa, :tipo)"),
                         {{"valor", valor},
                          {"nDoc", documento},
                          {"tipoDoc", tipoDocumento},
                          {"resp", responsavel},
                          {"observ", observacao},
                          {"caixa", dm().NumeroCaixa()},
                          {"tipo", especie}})
        .toInt();
}

// For movements outside a caller's transaction: uses the shared connection and drops the new ID.
void GravaMovimento(const QString &tipoDocumento, double valor, const QString &documento,
                    const QString &responsavel, const QString &observacao, const QString &especie)
{
    GravaMovimento(dmConexao().Conexao(), tipoDocumento, valor, documento, responsavel,
                   observacao, especie);
}

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

// What one movement prints: `titulo` as the papers name it and the kind of money
// the paper shows (none on the receipt printer for an opening).
struct TPapelMovimento
{
    QString titulo;
    double valor = 0;
    QString responsavel;
    QString especie;
    // Governs the receipt printer and the observers only; the report slip prints `especie`
    // whatever this says.
    bool mostraEspecie = true;
    QString observacao;
};

// The receipt printer is set up before `antesDoPapel` runs, so whatever the
// caller checks there (the printer check window) sees the settings of this print.
TPapelCaixa PapelNaImpressoraRecibos(const TAntesDoPapel &antesDoPapel)
{
    Tdm &modulo = dm();
    modulo.AjustaImpressora();
    if (antesDoPapel)
        antesDoPapel();
    // The printer pointer is read only after the setup and the callback, so the paper gets the
    // object as they left it. Tdm keeps ownership.
    return TPapelCaixa(ImpressoraAtiva(), modulo.ImpressoraPOS.get());
}

// Prints only when both the caller and the printer setting want paper. The report road returns
// early, so `antesDoPapel` runs on the receipt printer alone.
void ImprimeMovimento(const TPapelMovimento &m, bool imprimir, const TAntesDoPapel &antesDoPapel)
{
    if (!imprimir || !ImpressoraAtiva())
        return;
    if (CaminhoPapel() == TCaminhoPapel::Relatorio) {
        RelatorioOperacaoCaixa(m.titulo, m.responsavel, m.valor, m.especie, m.observacao)
            ->ImprimirEm(ImpressoraRelatorios());
        return;
    }
    TPapelCaixa papel = PapelNaImpressoraRecibos(antesDoPapel);
    const QString valor = Dinheiro(m.valor);
    // The flag is tested before the title, which sends openings to their own layout. Any title
    // other than SANGRIA then prints as a supply, so a new kind of movement needs its own branch
    // here.
    if (!m.mostraEspecie)
        papel.ImprimirAberturaCaixa(valor, m.responsavel, m.observacao, true);
    else if (m.titulo == kSangria)
        papel.ImprimirSangria(valor, m.responsavel, m.especie, m.observacao, true);
    else
        papel.ImprimirSuprimento(valor, m.responsavel, m.especie, m.observacao, true);
}

// An opening passes DINHEIRO to the report slip but an empty kind here, because `mostraEspecie` is
// false for it.
void AvisaObservadores(const TPapelMovimento &m)
{
    // A copy: an observer may remove itself while it is told.
    const QList<TObservadorMovimentoCaixa *> observadores = Observadores();
    // Walking the copy also means that an observer added during this round is first told of the
    // next movement.
    for (TObservadorMovimentoCaixa *observador : observadores)
        observador->MovimentoRegistrado(m.titulo, Dinheiro(m.valor), m.responsavel,
                                        m.mostraEspecie ? m.especie : QString(), m.observacao);
}

// The drawer opens when it is controlled at all and `quando` asks for it; a
// drawer that cannot be set up was already reported by AjustaGaveta.
void AbreGavetaSe(const TChaveBool &quando)
{
    Tdm &modulo = dm();
    // The order of the tests matters: the drawer is set up only when both settings are on, and its
    // object is used only after AjustaGaveta succeeded.
    if (modulo.Le(Chaves::Gaveta::CONTROLA_GAVETA) && modulo.Le(quando) && modulo.AjustaGaveta())
        modulo.ImpressoraPOSGaveta->AbrirGaveta(1);
}

} // namespace

// ---------------------------------------------------------------------------
// Is the register open?

std::optional<TAberturaCaixa> AberturaCaixa(const QDate &data)
{
    TConsulta c(
        QStringLiteral("SELECT ID, DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO FROM CAIXA "
                       "WHERE DATA_ENTRADA = :data AND TIPO_DOCUMENTO = :tipo ORDER BY ID"));
    c.Params({{"data", data}, {"tipo", kAbertura}}).Executa();
    if (!c.Proximo())
        return std::nullopt;
    // Fields are read by position, so the indexes 0 to 3 must follow the SELECT list above.
    TAberturaCaixa abertura;
    abertura.ID = c.Campo(0).toInt();
    abertura.DATA_ENTRADA = c.Campo(1).toDate();
    abertura.HORA_ENTRADA = c.Campo(2).toTime();
    abertura.VALOR_PAGAMENTO = c.Campo(3).toDouble();
    return abertura;
}

// A failed query leaves `encontrada` empty, so false means either "not opened" or "could not
// tell"; only the message shown sets the two apart.
bool CaixaAberto(const QDate &data, TAberturaCaixa *abertura)
{
    std::optional<TAberturaCaixa> encontrada;
    try {
        encontrada = AberturaCaixa(data);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO VERIFICAR ABERTURA DE CAIXA"),
                            QStringLiteral("Motivo:\r\n") + TextoErro(e));
    }
    // Written on failure too, so a struct reused from another day does not keep its old row: with
    // no opening its ID is 0.
    if (abertura)
        *abertura = encontrada.value_or(TAberturaCaixa());
    return encontrada.has_value();
}

// ---------------------------------------------------------------------------
// Movements

void AbreCaixa(double valor, const QString &responsavel, const QString &observacao, bool imprimir,
               const TAntesDoPapel &antesDoPapel)
{
    // The row's kind is ABERTURA, which AberturaCaixa searches for, while the paper's title is the
    // longer ABERTURA DE CAIXA. If this insert raises, nothing is printed or announced.
    GravaMovimento(kAbertura, valor, kSemDocumento, responsavel, observacao, kDinheiro);
    // The report road's slip names the kind of money; the receipt printer's does not.
    const TPapelMovimento papel{kTituloAbertura, valor, responsavel, kDinheiro, false, observacao};
    ImprimeMovimento(papel, imprimir, antesDoPapel);
    AvisaObservadores(papel);
    AbreGavetaSe(Chaves::Gaveta::ABRIR_ABERTURA_FLUXO_CAIXA);
    dm().GravaLog(QStringLiteral("CAIXA - ABERTURA DE CAIXA"), QStringLiteral("0"));
}

void RegistraOperacaoCaixa(TOperacaoCaixa operacao, double valor, const QString &responsavel,
                           const QString &especie, const QString &observacao, bool imprimir,
                           const TAntesDoPapel &antesDoPapel)
{
    // The same text serves as the row's kind and the paper's title, which is what lets
    // ImprimeMovimento pick the withdrawal layout by comparing the title with kSangria.
    const QString tipo = operacao == TOperacaoCaixa::Sangria ? kSangria : kSuprimento;
    GravaMovimento(tipo, valor, kSemDocumento, responsavel, observacao, especie);
    const TPapelMovimento papel{tipo, valor, responsavel, especie, true, observacao};
    ImprimeMovimento(papel, imprimir, antesDoPapel);
    AvisaObservadores(papel);
    AbreGavetaSe(Chaves::Gaveta::ABRIR_OPERACAO_SUPRIMENTO_SANGRIA);
    dm().GravaLog(QStringLiteral("CAIXA - INCLUIR(SUPRIMENTO/SANGRIA)"), QStringLiteral("0"));
}

int RegistraRecebimentoParcela(QSqlDatabase banco, const QString &nParcela, double valor,
                               const QString &responsavel, const QString &formaPagamento,
                               const QString &observacao)
{
    // Writing on the caller's connection lets the row commit or roll back with the payment. The
    // payment method takes the place of the kind of money: in the closing totals, DINHEIRO counts
    // towards both receipts and cash, any other description towards receipts only.
    return GravaMovimento(banco, kParcela, valor, nParcela, responsavel, observacao,
                          formaPagamento);
}

void ExcluiRecebimentoParcela(QSqlDatabase banco, int id)
{
    // With the kind in the WHERE clause, the ID of an opening, say, simply matches no row, and no
    // read is needed beforehand.
    ExecutaSQL(banco, QStringLiteral("DELETE FROM CAIXA WHERE ID = :id AND TIPO_DOCUMENTO = :tipo"),
               {{"id", id}, {"tipo", kParcela}});
}

bool MovimentoExcluivel(const QString &tipoDocumento)
{
    // An exact, case-sensitive match. ExcluiSuprimentoSangria applies this same test, so the rule
    // is kept in one place.
    return tipoDocumento == kSuprimento || tipoDocumento == kSangria;
}

void ExcluiSuprimentoSangria(int id)
{
    // The kind is read first because the DELETE below filters by ID alone; this check is what
    // protects other kinds of row. An invalid value means that no row has this ID.
    const QVariant tipo = ConsultaValor(
        QStringLiteral("SELECT TIPO_DOCUMENTO FROM CAIXA WHERE ID = :id"), {{"id", id}});
    if (!tipo.isValid())
        return;
    if (!MovimentoExcluivel(tipo.toString()))
        throw EErro(
            QStringLiteral("SÓ É POSSÍVEL EXCLUIR MOVIMENTAÇÕES DE SUPRIMENTO E SANGRIA !"));
    // If writing the log raises, the DELETE is not reached, so the row stays.
    dm().GravaLog(QStringLiteral("CAIXA - EXCLUSÃO(SUPRIMENTO/SANGRIA)"), QString::number(id));
    ExecutaSQL(QStringLiteral("DELETE FROM CAIXA WHERE ID = :id"), {{"id", id}});
}

// ---------------------------------------------------------------------------
// Closing report

void ImprimeFechamentoCaixa(const QString &responsavel, const TFiltroCaixa &filtro,
                            const TTotaisCaixa &totais, const TAntesDoPapel &antesDoPapel)
{
    const int caixa = dm().NumeroCaixa();
    if (ImpressoraAtiva()) {
        if (CaminhoPapel() == TCaminhoPapel::Relatorio) {
            RelatorioTotalizadores(responsavel, caixa, filtro, totais)
                ->ImprimirEm(ImpressoraRelatorios());
        } else {
            TPapelCaixa papel = PapelNaImpressoraRecibos(antesDoPapel);
            const TTotaisCaixa &t = totais;
            // Without sales by method the paper is skipped, though the printer setup and the
            // callback have already run. The amounts below are passed by position and share one
            // type, so the compiler would not notice two of them swapped.
            if (!t.VendasPorForma.isEmpty())
                papel.ImprimiFechamentoCaixa(
                    responsavel, caixa, filtro.Inicial, filtro.Final, t.VendasPorForma,
                    t.RecebimentosPorTipo, t.TotalVendas, t.TotalRetiradas, t.TotalSuprimentos,
                    t.TotalEstorno, t.SaldoFinal, t.VendasCanceladas, t.TotalSAT,
                    t.TotalRecebimentos, t.TotalDinheiro, t.SuprimentoDinheiro, t.SuprimentoCheque,
                    t.RetiradaDinheiro, t.RetiradaCheque, t.SaldoInicial);
        }
    }
    // Outside the printer test, so the drawer setting is honoured and the log row written even
    // when the printer is off or the paper was skipped.
    AbreGavetaSe(Chaves::Gaveta::ABRIR_APOS_IMPRIMIR_TOTALIZADORES);
    dm().GravaLog(QStringLiteral("CAIXA - CUPOM(FECHAMENTO)"), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Observers

void RegistraObservadorCaixa(TObservadorMovimentoCaixa *observador)
{
    // A null or already listed pointer is ignored, so one movement gives one call per observer and
    // a single removal is enough.
    if (observador && !Observadores().contains(observador))
        Observadores().append(observador);
}

void RemoveObservadorCaixa(TObservadorMovimentoCaixa *observador)
{
    // The list keeps raw pointers, so an observer must be removed before it is destroyed. Removing
    // one that is not listed does nothing.
    Observadores().removeAll(observador);
}
