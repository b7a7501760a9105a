/*
 * Builds the till's movement and closing reports as lists of tagged text lines and sends them to
 * the receipt printer. The line builders are static and touch no printer, so the text can be had
 * without one. The print methods test their switches first, then build the lines, then hand them
 * to EnviaRelatorio, where a missing printer raises EErro. Movement amounts arrive as ready text
 * and are printed as given, while closing amounts arrive as doubles and are formatted here. The
 * date and time stamps are read from Agora() while the lines are being built, not passed in by the
 * caller.
 */
#include "core/printing/PapelCaixa.h"

#include "core/base/Relogio.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "devices/posprinter/TImpressoraPOS.h"

namespace {

QString Hoje_()
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), Agora());
}

QString Agora_()
{
    return FormatDateTime(QStringLiteral("hh:mm:ss"), Agora());
}

// The zeros in the mask are fixed places, so an amount of zero still prints digits and two
// decimals instead of an empty field.
QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

} // namespace

// The printer is kept as a plain pointer and never deleted here, so it must outlive this object.
// It may be null: that only matters once something is really sent.
TPapelCaixa::TPapelCaixa(bool ImpressoraAtiva, TImpressoraPOS *Impressora)
    : FImpressora(Impressora),
      FImpressoraAtiva(ImpressoraAtiva)
{}

// `Especie` is a pointer so that "no kind of money" differs from an empty one: null leaves the
// line out, an empty string still prints its label.
QStringList TPapelCaixa::LinhasMovimento(const QString &titulo, const QString &Valor,
                                         const QString &Responsavel, const QString *Especie,
                                         const QString &Observacao)
{
    // Tags such as </ce> and </ae> stand alone as commands, although they look like closing tags;
    // only <n>…</n> works as a pair around its text.
    QStringList linhas{QStringLiteral("</linha_simples>"),
                       QStringLiteral("</ce><n>RELATÓRIO GERENCIAL</n>"),
                       QStringLiteral("</ce>") + titulo, QString(),
                       QStringLiteral("</ae>Responsável: ") + Responsavel};
    if (Especie)
        linhas << QStringLiteral("</ae>Espécie: ") + *Especie;
    // Only the reason is turned to upper case; the other texts print as they came. The cut has to
    // stay the last line, or the rest of the report would land on the next piece of paper.
    linhas << QStringLiteral("</ae>Valor: ") + Valor << QStringLiteral("</ae>Data: ") + Hoje_()
           << QStringLiteral("</ae>Hora: ") + Agora_()
           << QStringLiteral("</ae>Motivo: ") + Observacao.toUpper()
           << QStringLiteral("</linha_simples>") << QStringLiteral("</corte_parcial>");
    return linhas;
}

void TPapelCaixa::ImprimirAberturaCaixa(const QString &Valor, const QString &Responsavel,
                                        const QString &Observacao, bool ImprimirPapel)
{
    // Both switches are tested before the printer pointer is, so a till without a printer raises
    // nothing here as long as one of them is off.
    if (!ImprimirPapel || !FImpressoraAtiva)
        return;
    // An opening has no kind of money, hence the null; supplies and withdrawals pass theirs.
    QStringList linhas = LinhasMovimento(QStringLiteral("ABERTURA DE CAIXA"), Valor, Responsavel,
                                         nullptr, Observacao);
    EnviaRelatorio(linhas);
}

void TPapelCaixa::ImprimirSuprimento(const QString &Valor, const QString &Responsavel,
                                     const QString &Especie, const QString &Observacao,
                                     bool ImprimirPapel)
{
    if (!ImprimirPapel || !FImpressoraAtiva)
        return;
    // The address of the caller's string is only read during this call, while the lines are built;
    // nothing keeps it afterwards.
    QStringList linhas =
        LinhasMovimento(QStringLiteral("SUPRIMENTO"), Valor, Responsavel, &Especie, Observacao);
    EnviaRelatorio(linhas);
}

void TPapelCaixa::ImprimirSangria(const QString &Valor, const QString &Responsavel,
                                  const QString &Especie, const QString &Observacao,
                                  bool ImprimirPapel)
{
    if (!ImprimirPapel || !FImpressoraAtiva)
        return;
    QStringList linhas =
        LinhasMovimento(QStringLiteral("SANGRIA"), Valor, Responsavel, &Especie, Observacao);
    EnviaRelatorio(linhas);
}

// Lays out figures already worked out by the caller: nothing is added up or checked against the
// lists here, so a total that disagrees with its lines prints as it is. The amounts form a long
// run of doubles, so two swapped arguments compile without a warning and show up only as wrong
// figures on paper.
QStringList TPapelCaixa::LinhasFechamentoCaixa(
    const QString &Responsavel, int Caixa, const QDate &dtpFechamentoInicial,
    const QDate &dtpFechamentoFinal, const QVector<TTotalizador> &CDSTotalizadores,
    const QVector<TTotalizador> &CDSTotalizadoresParcelas, double TotalVendido, double Retirada,
    double Suprimento, double Estorno, double TotalCaixa, double TotalCancelado, double TotalSAT,
    double TotalParcelas, double TotaDinheiro, double TotalSuprimentoDinheiro,
    double TotalSuprimentoCheque, double TotalRetiradaDinheiro, double TotalRetirdaCheque,
    double AberturaCaixa)
{
    const QString linha = QStringLiteral("</linha_simples>");
    QStringList l{linha,
                  QStringLiteral("</ce><n>RELATÓRIO GERENCIAL</n>"),
                  QStringLiteral("</ce>FECHAMENTO DE CAIXA"),
                  QString(),
                  QStringLiteral("</ae>Responsável: ") + Responsavel,
                  QStringLiteral("</ae>Caixa: ") + QString::number(Caixa),
                  QStringLiteral("</ae>Hora: ") + Agora_(),
                  QStringLiteral("</ae>Data da Movimentação: ") + DataTexto(dtpFechamentoInicial)
                      + QStringLiteral(" à ") + DataTexto(dtpFechamentoFinal),
                  QString(),
                  linha,
                  QString(),
                  QStringLiteral("</ae><n>Formas de Pagamento Vendas</n>")};
    // An empty list leaves just the heading, followed directly by the total.
    for (const TTotalizador &t : CDSTotalizadores)
        l << QStringLiteral("</ae>+ ") + t.DESCRICAO + QStringLiteral(": ") + Dinheiro(t.TOTAL);
    l << QStringLiteral("</ae><n>TOTAL VENDIDO: ") + Dinheiro(TotalVendido) + QStringLiteral("</n>")
      << linha << QString() << QStringLiteral("</ae><n>Formas de Pagamento Parcelas</n>");
    for (const TTotalizador &t : CDSTotalizadoresParcelas)
        l << QStringLiteral("</ae>+ ") + t.DESCRICAO + QStringLiteral(": ") + Dinheiro(t.TOTAL);
    // The plus and minus signs are part of the labels. The amounts are formatted as received, with
    // no sign change for withdrawals.
    l << QStringLiteral("</ae><n>TOTAL PARCELAS PAGAS: ") + Dinheiro(TotalParcelas)
             + QStringLiteral("</n>")
      << linha << QString()
      << QStringLiteral("</ae><n>+ ABERTURA DE CAIXA: ") + Dinheiro(AberturaCaixa)
             + QStringLiteral("</n>")
      << QString()
      << QStringLiteral("</ae><n>+ TOTAL DE SUPRIMENTOS: ") + Dinheiro(Suprimento)
             + QStringLiteral("</n>")
      << QStringLiteral("</ae>++ SUPRIMENTOS EM DINHEIRO: ") + Dinheiro(TotalSuprimentoDinheiro)
      << QStringLiteral("</ae>++ SUPRIMENTOS EM CHEQUE: ") + Dinheiro(TotalSuprimentoCheque)
      << QString()
      << QStringLiteral("</ae><n>- TOTAL DE RETIRADAS: ") + Dinheiro(Retirada)
             + QStringLiteral("</n>")
      << QStringLiteral("</ae>-- RETIRADAS EM DINHEIRO: ") + Dinheiro(TotalRetiradaDinheiro)
      << QStringLiteral("</ae>-- RETIRADAS EM CHEQUE: ") + Dinheiro(TotalRetirdaCheque) << QString()
      << QStringLiteral("</ae>- ESTORNOS FINANCEIROS: ") + Dinheiro(Estorno)
             + QStringLiteral("</n>")
      << linha << QString()
      << QStringLiteral("</ae><n>TOTAL EM DINHEIRO: ") + Dinheiro(TotaDinheiro)
             + QStringLiteral("</n>")
      << QStringLiteral("</ae><n>* TOTAL VENDAS NO SAT: ") + Dinheiro(TotalSAT)
             + QStringLiteral("</n>")
      << QStringLiteral("</ae><n>TOTAL NO CAIXA (Entradas-Saídas): ") + Dinheiro(TotalCaixa)
             + QStringLiteral("</n>")
      << linha << QString() << QStringLiteral("</ae>Observações ")
      << QStringLiteral("</ae>VENDAS CANCELADAS: ") + Dinheiro(TotalCancelado) << linha << QString()
      << QStringLiteral("</corte_parcial>");
    return l;
}

void TPapelCaixa::ImprimiFechamentoCaixa(
    const QString &Responsavel, int Caixa, const QDate &dtpFechamentoInicial,
    const QDate &dtpFechamentoFinal, const QVector<TTotalizador> &CDSTotalizadores,
    const QVector<TTotalizador> &CDSTotalizadoresParcelas, double TotalVendido, double Retirada,
    double Suprimento, double Estorno, double TotalCaixa, double TotalCancelado, double TotalSAT,
    double TotalParcelas, double TotaDinheiro, double TotalSuprimentoDinheiro,
    double TotalSuprimentoCheque, double TotalRetiradaDinheiro, double TotalRetirdaCheque,
    double AberturaCaixa)
{
    // Unlike the movements, the closing has no paper switch of its own; only the printer setting
    // can hold it back.
    if (!FImpressoraAtiva)
        return;
    // Passed by position in the same order as the parameters above; a new total has to be inserted
    // at the same place in both signatures and in this call.
    QStringList linhas = LinhasFechamentoCaixa(
        Responsavel, Caixa, dtpFechamentoInicial, dtpFechamentoFinal, CDSTotalizadores,
        CDSTotalizadoresParcelas, TotalVendido, Retirada, Suprimento, Estorno, TotalCaixa,
        TotalCancelado, TotalSAT, TotalParcelas, TotaDinheiro, TotalSuprimentoDinheiro,
        TotalSuprimentoCheque, TotalRetiradaDinheiro, TotalRetirdaCheque, AberturaCaixa);
    EnviaRelatorio(linhas);
}

// ---------------------------------------------------------------------------
// Paper

void TPapelCaixa::EnviaRelatorio(QStringList &linhas)
{
    // Checked before the first append, so a missing printer leaves the lines untouched.
    if (!FImpressora)
        throw EErro(QStringLiteral("IMPRESSORA NÃO CONFIGURADA !"));
    // The lines go to the printer's buffer one by one; a failure while printing
    // reaches the caller and leaves them in the buffer.
    for (const QString &linha : std::as_const(linhas))
        FImpressora->Buffer.append(linha);
    // Printed once after all the lines are queued, so that the report goes out as a whole.
    FImpressora->ImprimirBuffer();
    // Reached only when printing did not raise; on failure the list keeps its lines.
    linhas.clear();
}

void TPapelCaixa::VerificaStatusImpressora()
{
    // The active switch is not consulted, so a null printer raises here even when printing is
    // turned off.
    if (!FImpressora)
        throw EErro(QStringLiteral("IMPRESSORA NÃO CONFIGURADA !"));
    FImpressora->ImprimirLinha(QString());
}
