/*
 * Lays out the till's receipt and its management reports, as formatted lines in a text view, as
 * tagged lines for the receipt printer, or as both. Text for the view passes through Escreve,
 * which does nothing without a FRichEdit; reports for paper pass through EnviaRelatorio. A receipt
 * is a running text: ImprimirCabecalho clears the view, item and adjustment lines are appended,
 * and ImprimirFinalizacaoVenda closes it. Cash movements go to the view and, on request, to paper,
 * the cash closing only to paper and the refund only to the view. Amounts are printed as the
 * callers give them; no total is computed here.
 */
#include "printing/uImpressao.h"

#include "app/Erro.h"
#include "app/Formatacao.h"
#include "app/Relogio.h"
#include "app/Tdm.h"
#include "components/posprinter/TImpressoraPOS.h"
#include "printing/ImpressaoVenda.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QString Hoje_()
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), Agora());
}

QString Agora_()
{
    return FormatDateTime(QStringLiteral("hh:mm:ss"), Agora());
}

// Used by the cash closing lines. Inside ImprimirFinalizacaoVenda a parameter of the same name
// hides this function, so that method calls FormatFloat itself.
QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

} // namespace

TImpressao::TImpressao(bool ImpressoraAtiva, QTextEdit *RichEdit, const QString &Empresa,
                       const QString &CNPJ, const QString &Inscricao, const QString &Rua,
                       const QString &Numero, const QString &Bairro, const QString &Cidade,
                       const QString &Telefone, const QString &Email, TImpressoraPOS *Impressora)
    : FRichEdit(RichEdit), FEmpresa(Empresa), FCNPJ(CNPJ), FInscricao(Inscricao), FRua(Rua),
      FNumero(Numero), FBairro(Bairro), FCidade(Cidade), FTelefone(Telefone), FEmail(Email),
      FImpressora(Impressora), FImpressoraAtiva(ImpressoraAtiva)
{
}

// Takes no view and no shop data: an object built this way serves the paper reports, and the tests
// on FRichEdit rest on the default the class gives it.
TImpressao::TImpressao(bool ImpressoraAtiva, TImpressoraPOS *Impressora)
    : FImpressora(Impressora), FImpressoraAtiva(ImpressoraAtiva)
{
}

// Takes neither a printer nor a telephone and e-mail. ImprimirCabecalho still writes the labels of
// those two fields, and a paper report relies on FImpressora being tested in EnviaRelatorio.
TImpressao::TImpressao(bool ImpressoraAtiva, QTextEdit *RichEdit, const QString &Empresa,
                       const QString &CNPJ, const QString &Inscricao, const QString &Rua,
                       const QString &Numero, const QString &Bairro, const QString &Cidade)
    : FRichEdit(RichEdit), FEmpresa(Empresa), FCNPJ(CNPJ), FInscricao(Inscricao), FRua(Rua),
      FNumero(Numero), FBairro(Bairro), FCidade(Cidade), FImpressoraAtiva(ImpressoraAtiva)
{
}

// ---------------------------------------------------------------------------
// The receipt view

QString TImpressao::Traco() const
{
    // 69 dashes leave room for an item line: its padded columns and blanks take 61 characters, so
    // a three-character item number and a two-character unit make 66.
    return Tdm::InseriTraco(69, false, false);
}

void TImpressao::LimpaVisor()
{
    if (!FRichEdit)
        return;
    // Leaves the document with a single empty block, the state that Escreve recognises as a view
    // not yet written.
    FRichEdit->clear();
}

// Appends at the end of the document, wherever the user's cursor is. One line break at the start
// and one at the end of the text become empty lines of their own: "\nITEM 3 * DESCONTO 1,00\n"
// gives an empty line, the text and another empty line, all with the same alignment and weight.
void TImpressao::Escreve(const QString &texto, Qt::Alignment alinhamento, bool negrito)
{
    if (!FRichEdit)
        return;
    QString corpo = texto;
    QStringList linhas;
    if (corpo.startsWith(QLatin1Char('\n'))) {
        linhas << QString();
        corpo.remove(0, 1);
    }
    bool vaziaDepois = false;
    // Tested after the leading break has been removed, so a single character is not counted at
    // both ends. The flag holds the empty line back until the body has been added, which keeps the
    // order.
    if (corpo.endsWith(QLatin1Char('\n'))) {
        vaziaDepois = true;
        corpo.chop(1);
    }
    linhas << corpo;
    if (vaziaDepois)
        linhas << QString();

    QTextDocument *documento = FRichEdit->document();
    QTextCursor cursor(documento);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat bloco;
    bloco.setAlignment(alinhamento);
    QTextCharFormat letra;
    letra.setFontWeight(negrito ? QFont::Bold : QFont::Normal);
    // The first line written to an empty view takes the view's only block.
    // (No caller writes a lone empty line, so an empty view is always unwritten.)
    bool primeira = documento->isEmpty() && documento->blockCount() == 1;
    for (const QString &linha : linhas) {
        // Inserting a block into an unwritten view would leave an empty line above the receipt, so
        // the first line formats the existing block instead. This holds for one line per call at
        // most; the following ones are new blocks.
        if (primeira) {
            cursor.setBlockFormat(bloco);
            cursor.setBlockCharFormat(letra);
            primeira = false;
        } else {
            // Both formats are passed explicitly; otherwise the new block would take over the
            // alignment and weight of the line before it.
            cursor.insertBlock(bloco, letra);
        }
        cursor.insertText(linha, letra);
    }
    // The view follows the receipt: the line just written is in sight.
    FRichEdit->moveCursor(QTextCursor::End);
    FRichEdit->ensureCursorVisible();
}

void TImpressao::RemoverUltimaLinha()
{
    if (!FRichEdit)
        return;
    QTextDocument *documento = FRichEdit->document();
    // An unwritten view has no line to remove.
    if (documento->isEmpty() && documento->blockCount() == 1)
        return;
    QTextCursor cursor(documento->lastBlock());
    // When the only block left holds text, there is no separator before it: the text goes, the
    // block stays, and the next Escreve treats the view as unwritten again.
    cursor.select(QTextCursor::BlockUnderCursor);
    // BlockUnderCursor takes the separator before the block: the line goes whole.
    cursor.removeSelectedText();
}

// Writes no text: it centres the paragraph where the view's own cursor stands. Lines added by
// Escreve carry their own alignment and do not depend on this.
void TImpressao::ImprimirMsgCabecalho()
{
    if (FRichEdit)
        FRichEdit->setAlignment(Qt::AlignHCenter);
}

// After an Escreve the view's cursor is at the end, so the paragraph centred here is the last line
// written.
void TImpressao::ImprimirMsgRodape()
{
    if (FRichEdit)
        FRichEdit->setAlignment(Qt::AlignHCenter);
}

// Starts a new receipt and has to come before the item lines, since it erases whatever the view
// holds.
void TImpressao::ImprimirCabecalho(const QString &Venda)
{
    LimpaVisor();
    ImprimirMsgCabecalho();
    const Qt::Alignment c = Qt::AlignHCenter;
    Escreve(Traco(), c);
    Escreve(QStringLiteral("*** ") + FEmpresa + QStringLiteral(" ***"), c);
    Escreve(QStringLiteral("CNPJ: ") + FCNPJ + QStringLiteral(" Inscrição Estadual: ") + FInscricao, c);
    Escreve(QStringLiteral("Rua: ") + FRua + QStringLiteral(", Número: ") + FNumero +
                QStringLiteral(" Bairro: ") + FBairro,
            c);
    Escreve(QStringLiteral("Cidade: ") + FCidade + QStringLiteral(" - Telefone : ") + FTelefone +
                QStringLiteral(" - E-mail: ") + FEmail,
            c);
    Escreve(Traco(), c);
    Escreve(QStringLiteral("DATA: ") + Hoje_() + QStringLiteral(" - HORA: ") + Agora_() +
                QStringLiteral("         VENDA NUMERO: ") + Venda,
            c);
    // Delphi's "%Ns": right-aligned in at least N columns, never cut.
    Escreve(QStringList{QStringLiteral("ITEM").rightJustified(1), QStringLiteral("CODIGO").rightJustified(5),
                        QStringLiteral("DESCRICAO").rightJustified(19), QStringLiteral("QTDE").rightJustified(14),
                        QStringLiteral("UND").rightJustified(3), QStringLiteral("VALOR").rightJustified(7),
                        QStringLiteral("TOTAL").rightJustified(6)}
                .join(QLatin1Char(' ')),
            c);
    // The heading above comes to 65 characters. ITEM and CODIGO are longer than the widths 1 and 5
    // given for them and keep their 4 and 6.
    Escreve(Traco(), c);
}

void TImpressao::ImprimirItem(const QString &Item, const QString &Codigo, const QString &Descricao,
                              const QString &Qtde, const QString &Und, const QString &ValUnit,
                              const QString &ValTotal)
{
    // The description gets 21 characters. The line is centred, so the columns of successive items
    // stay under each other only in a fixed-pitch font and while Item and Und keep the same length
    // from one item to the next.
    Escreve(Tdm::FormataImpressaoItem(Item, Codigo, Descricao, Qtde, Und, ValUnit, ValTotal, 21),
            Qt::AlignHCenter);
    if (FRichEdit) {
        FRichEdit->moveCursor(QTextCursor::End);
        FRichEdit->ensureCursorVisible();
    }
}

// Adds a note below what is already written, set off by an empty line on each side; the line of
// the item itself is not changed.
void TImpressao::ImprimirAcrescimoItem(const QString &Item, const QString &Valor)
{
    Escreve(QStringLiteral("\nITEM ") + Item + QStringLiteral(" * ACRÉSCIMO ") + Valor +
                QStringLiteral("\n"),
            Qt::AlignLeft);
}

void TImpressao::ImprimirDescontoItem(const QString &Item, const QString &Valor)
{
    Escreve(QStringLiteral("\nITEM ") + Item + QStringLiteral(" * DESCONTO ") + Valor +
                QStringLiteral("\n"),
            Qt::AlignLeft);
}

// The description stands between the asterisks, as in "ITEM 3 *CAFE* CANCELADO". The cancelled
// item's own line stays in the view above it.
void TImpressao::ImprimirCancelamentoItem(const QString &Item, const QString &Descricao)
{
    Escreve(QStringLiteral("\nITEM ") + Item + QStringLiteral(" *") + Descricao +
                QStringLiteral("* CANCELADO\n"),
            Qt::AlignLeft);
}

// Closes the receipt in place: the lines already written remain, with the notice and a rule below
// them.
void TImpressao::ImprimirCancelamentoVenda()
{
    Escreve(QStringLiteral("VENDA CANCELADA"), Qt::AlignHCenter);
    Escreve(Traco(), Qt::AlignHCenter);
}

// Writes the closing block in a fixed order: subtotal, adjustments, total, forms of payment,
// amount paid and change. Adjustments, amount paid and change appear only when greater than zero,
// while subtotal and total are always written. The many double parameters are told apart by
// position alone, so a swapped pair would still compile.
void TImpressao::ImprimirFinalizacaoVenda(double Total, double SubTotal, double Acrescimo,
                                          double Desconto, double Dinheiro, double Cheque,
                                          double CartaoDebito, double CartaoCredito,
                                          double CreditoLoja, double ValeAlimentacao,
                                          double ValeRefeicao, double ValePresente,
                                          double ValeCombustivel, double Outros, double ValorPago,
                                          double Troco)
{
    const QString f = QStringLiteral("##0.00");
    Escreve(Traco(), Qt::AlignHCenter);
    Escreve(QStringLiteral("SUBTOTAL R$ ") + FormatFloat(f, SubTotal), Qt::AlignRight, true);
    if (CreditoLoja > 0)
        Escreve(QStringLiteral("VALE TROCA R$ ") + FormatFloat(QStringLiteral("##.00"), CreditoLoja),
                Qt::AlignRight, true);
    if (Acrescimo > 0)
        Escreve(QStringLiteral("ACRÉSCIMO R$ ") + FormatFloat(QStringLiteral("+##.00"), Acrescimo),
                Qt::AlignRight, true);
    // Desconto arrives as a positive number; the minus sign comes from the format, as the plus
    // sign does for the surcharge.
    if (Desconto > 0)
        Escreve(QStringLiteral("DESCONTO R$ ") + FormatFloat(QStringLiteral("-##.00"), Desconto),
                Qt::AlignRight, true);
    Escreve(QStringLiteral("TOTAL R$ ") + FormatFloat(f, Total), Qt::AlignRight, true);
    // The heading is left out when store credit equals the whole subtotal. The comparison is exact
    // and uses SubTotal, not Total: with a subtotal of 50, a discount of 5 and a credit of 45 the
    // heading is still written.
    if (SubTotal != CreditoLoja)
        Escreve(QStringLiteral("Forma de Pagamento:"), Qt::AlignLeft);
    // Each entry is a label and its amount. They are joined with nothing in between, so the label
    // has to bring its own separator.
    for (const auto &forma : FormasPagamentoImpressas(Dinheiro, Cheque, CartaoDebito, CartaoCredito,
                                                      CreditoLoja, ValeAlimentacao, ValeRefeicao,
                                                      ValePresente, ValeCombustivel, Outros))
        Escreve(forma.first + FormatFloat(f, forma.second), Qt::AlignLeft);
    // The leading line break sets this off from the forms of payment with an empty line.
    if (ValorPago > 0)
        Escreve(QStringLiteral("\nVALOR PAGO R$ ") + FormatFloat(f, ValorPago), Qt::AlignLeft);
    if (Troco > 0)
        Escreve(QStringLiteral("TROCO R$ ") + FormatFloat(f, Troco), Qt::AlignLeft);
    Escreve(Traco(), Qt::AlignHCenter);
}

// ---------------------------------------------------------------------------
// Management reports

void TImpressao::RelatorioMovimento(const QString &titulo, const QString &Valor,
                                    const QString &Responsavel, const QString *Especie,
                                    const QString &Observacao, bool ImprimirPapel)
{
    // Date and time are read once, so the view and the paper show the same moment.
    const QString hoje = Hoje_();
    const QString agora = Agora_();
    // The view is written whether or not paper was asked for, and before the printer is used, so a
    // printing failure leaves the report on screen.
    if (FRichEdit) {
        LimpaVisor();
        Escreve(Traco(), Qt::AlignHCenter);
        Escreve(QStringLiteral("RELATÓRIO GERENCIAL"), Qt::AlignHCenter, true);
        Escreve(titulo + QLatin1Char('\n'), Qt::AlignHCenter);
        Escreve(QStringLiteral("Responsável: ") + Responsavel, Qt::AlignLeft);
        // A null Especie means that the movement has no such line; an empty string would still
        // print the label.
        if (Especie)
            Escreve(QStringLiteral("Espécie: ") + *Especie, Qt::AlignLeft);
        Escreve(QStringLiteral("Valor: ") + Valor, Qt::AlignLeft);
        Escreve(QStringLiteral("Data: ") + hoje, Qt::AlignLeft);
        Escreve(QStringLiteral("Hora: ") + agora, Qt::AlignLeft);
        Escreve(QStringLiteral("Motivo: "), Qt::AlignLeft);
        Escreve(Observacao.toUpper(), Qt::AlignLeft);
        Escreve(Traco(), Qt::AlignLeft);
    }
    // Paper needs both the caller's request and an active printer; lacking either, the method ends
    // without an error.
    if (!ImprimirPapel || !FImpressoraAtiva)
        return;
    // The same report for paper. Layout is carried by tags inside the text, which this class only
    // passes on. The reason follows its label on one line here, whereas the view puts it on a line
    // of its own.
    QStringList linhas{QStringLiteral("</linha_simples>"),
                       QStringLiteral("</ce><n>RELATÓRIO GERENCIAL</n>"),
                       QStringLiteral("</ce>") + titulo,
                       QString(),
                       QStringLiteral("</ae>Responsável: ") + Responsavel};
    if (Especie)
        linhas << QStringLiteral("</ae>Espécie: ") + *Especie;
    linhas << QStringLiteral("</ae>Valor: ") + Valor << QStringLiteral("</ae>Data: ") + hoje
           << QStringLiteral("</ae>Hora: ") + agora
           << QStringLiteral("</ae>Motivo: ") + Observacao.toUpper()
           << QStringLiteral("</linha_simples>") << QStringLiteral("</corte_parcial>");
    EnviaRelatorio(linhas);
}

void TImpressao::ImprimirAberturaCaixa(const QString &Valor, const QString &Responsavel,
                                       const QString &Observacao, bool ImprimirPapel)
{
    // An opening has no kind of payment, hence the null pointer.
    RelatorioMovimento(QStringLiteral("ABERTURA DE CAIXA"), Valor, Responsavel, nullptr, Observacao,
                       ImprimirPapel);
}

void TImpressao::ImprimirSuprimento(const QString &Valor, const QString &Responsavel,
                                    const QString &Especie, const QString &Observacao,
                                    bool ImprimirPapel)
{
    // The address of the reference is only used during the call, so nothing has to outlive it.
    RelatorioMovimento(QStringLiteral("SUPRIMENTO"), Valor, Responsavel, &Especie, Observacao,
                       ImprimirPapel);
}

void TImpressao::ImprimirSangria(const QString &Valor, const QString &Responsavel,
                                 const QString &Especie, const QString &Observacao,
                                 bool ImprimirPapel)
{
    // Differs from a supply by its title alone: Valor is printed as received, with no sign added.
    RelatorioMovimento(QStringLiteral("SANGRIA"), Valor, Responsavel, &Especie, Observacao,
                       ImprimirPapel);
}

// Replaces the contents of the view and sends nothing to the printer. Unlike the cash movements,
// which receive their value as ready text, it takes a number and formats it here.
void TImpressao::ImprimirEstornoFinanceiro(const QString &Venda, const QString &Documento,
                                           const QString &Responsavel, double Valor)
{
    LimpaVisor();
    Escreve(Traco(), Qt::AlignHCenter);
    // The line break at the end gives an empty line below each of the two titles.
    Escreve(QStringLiteral("RELATÓRIO GERENCIAL\n"), Qt::AlignHCenter, true);
    Escreve(QStringLiteral("ESTORNO FINANCEIRO\n"), Qt::AlignHCenter);
    Escreve(QStringLiteral("Número da Venda: ") + Venda, Qt::AlignLeft);
    Escreve(QStringLiteral("Número da Devolução: ") + Documento, Qt::AlignLeft);
    Escreve(QStringLiteral("Responsável: ") + Responsavel, Qt::AlignLeft);
    Escreve(QStringLiteral("Valor: ") + FormatFloat(QStringLiteral("R$ ##0.00"), Valor), Qt::AlignLeft);
    Escreve(QStringLiteral("Data: ") + Hoje_(), Qt::AlignLeft);
    Escreve(QStringLiteral("Hora: ") + Agora_(), Qt::AlignLeft);
    Escreve(Traco(), Qt::AlignLeft);
}

// Builds the closing report without touching the view or the printer. The totals are printed as
// passed and are not checked against the two lists, so the caller must keep them consistent. The
// time is read on each call, so two calls may differ in that line.
QStringList TImpressao::LinhasFechamentoCaixa(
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
                  QStringLiteral("</ae>Data da Movimentação: ") + DataTexto(dtpFechamentoInicial) +
                      QStringLiteral(" à ") + DataTexto(dtpFechamentoFinal),
                  QString(),
                  linha,
                  QString(),
                  QStringLiteral("</ae><n>Formas de Pagamento Vendas</n>")};
    // An empty list leaves only the heading and the total below it.
    for (const TTotalizador &t : CDSTotalizadores)
        l << QStringLiteral("</ae>+ ") + t.DESCRICAO + QStringLiteral(": ") + Dinheiro(t.TOTAL);
    l << QStringLiteral("</ae><n>TOTAL VENDIDO: ") + Dinheiro(TotalVendido) + QStringLiteral("</n>")
      << linha << QString() << QStringLiteral("</ae><n>Formas de Pagamento Parcelas</n>");
    for (const TTotalizador &t : CDSTotalizadoresParcelas)
        l << QStringLiteral("</ae>+ ") + t.DESCRICAO + QStringLiteral(": ") + Dinheiro(t.TOTAL);
    // The signs in front of the labels are plain text: "+" and "-" mark the main amounts, "++" and
    // "--" their split into cash and cheque. The amounts themselves are not negated.
    l << QStringLiteral("</ae><n>TOTAL PARCELAS PAGAS: ") + Dinheiro(TotalParcelas) +
             QStringLiteral("</n>")
      << linha << QString()
      << QStringLiteral("</ae><n>+ ABERTURA DE CAIXA: ") + Dinheiro(AberturaCaixa) +
             QStringLiteral("</n>")
      << QString()
      << QStringLiteral("</ae><n>+ TOTAL DE SUPRIMENTOS: ") + Dinheiro(Suprimento) +
             QStringLiteral("</n>")
      << QStringLiteral("</ae>++ SUPRIMENTOS EM DINHEIRO: ") + Dinheiro(TotalSuprimentoDinheiro)
      << QStringLiteral("</ae>++ SUPRIMENTOS EM CHEQUE: ") + Dinheiro(TotalSuprimentoCheque)
      << QString()
      << QStringLiteral("</ae><n>- TOTAL DE RETIRADAS: ") + Dinheiro(Retirada) +
             QStringLiteral("</n>")
      << QStringLiteral("</ae>-- RETIRADAS EM DINHEIRO: ") + Dinheiro(TotalRetiradaDinheiro)
      << QStringLiteral("</ae>-- RETIRADAS EM CHEQUE: ") + Dinheiro(TotalRetirdaCheque)
      << QString()
      << QStringLiteral("</ae>- ESTORNOS FINANCEIROS: ") + Dinheiro(Estorno) + QStringLiteral("</n>")
      << linha << QString()
      << QStringLiteral("</ae><n>TOTAL EM DINHEIRO: ") + Dinheiro(TotaDinheiro) +
             QStringLiteral("</n>")
      << QStringLiteral("</ae><n>* TOTAL VENDAS NO SAT: ") + Dinheiro(TotalSAT) +
             QStringLiteral("</n>")
      << QStringLiteral("</ae><n>TOTAL NO CAIXA (Entradas-Saídas): ") + Dinheiro(TotalCaixa) +
             QStringLiteral("</n>")
      << linha << QString() << QStringLiteral("</ae>Observações ")
      << QStringLiteral("</ae>VENDAS CANCELADAS: ") + Dinheiro(TotalCancelado) << linha << QString()
      << QStringLiteral("</corte_parcial>");
    return l;
}

// Takes its parameters in the same order as LinhasFechamentoCaixa and hands them on by position; a
// change to one list has to be made in the other and in the call below.
void TImpressao::ImprimiFechamentoCaixa(
    const QString &Responsavel, int Caixa, const QDate &dtpFechamentoInicial,
    const QDate &dtpFechamentoFinal, const QVector<TTotalizador> &CDSTotalizadores,
    const QVector<TTotalizador> &CDSTotalizadoresParcelas, double TotalVendido, double Retirada,
    double Suprimento, double Estorno, double TotalCaixa, double TotalCancelado, double TotalSAT,
    double TotalParcelas, double TotaDinheiro, double TotalSuprimentoDinheiro,
    double TotalSuprimentoCheque, double TotalRetiradaDinheiro, double TotalRetirdaCheque,
    double AberturaCaixa)
{
    // With the printer inactive nothing is built or shown, and the caller gets no error.
    if (!FImpressoraAtiva)
        return;
    // Not const, because EnviaRelatorio empties the list once it has been printed.
    QStringList linhas = LinhasFechamentoCaixa(
        Responsavel, Caixa, dtpFechamentoInicial, dtpFechamentoFinal, CDSTotalizadores,
        CDSTotalizadoresParcelas, TotalVendido, Retirada, Suprimento, Estorno, TotalCaixa,
        TotalCancelado, TotalSAT, TotalParcelas, TotaDinheiro, TotalSuprimentoDinheiro,
        TotalSuprimentoCheque, TotalRetiradaDinheiro, TotalRetirdaCheque, AberturaCaixa);
    EnviaRelatorio(linhas);
}

// ---------------------------------------------------------------------------
// Paper

void TImpressao::EnviaRelatorio(QStringList &linhas)
{
    // Tested before any line is queued, so a missing printer leaves both the list and the buffer
    // as they were.
    if (!FImpressora)
        throw EErro(QStringLiteral("IMPRESSORA NÃO CONFIGURADA !"));
    // The lines go to the printer's buffer one by one; a failure while printing
    // reaches the caller and leaves them in the buffer.
    for (const QString &linha : std::as_const(linhas))
        FImpressora->Buffer.append(linha);
    // Lines that were already in the buffer stand ahead of this report. The list is cleared only
    // after this call returns, so the caller still has it if printing throws.
    FImpressora->ImprimirBuffer();
    linhas.clear();
}

// Probes the printer by sending it an empty line. There is no result to read: a problem shows only
// as an exception. FImpressoraAtiva is not consulted, so the attempt is made even when that flag
// is off.
void TImpressao::VerificaStatusImpressora()
{
    if (!FImpressora)
        throw EErro(QStringLiteral("IMPRESSORA NÃO CONFIGURADA !"));
    FImpressora->ImprimirLinha(QString());
}
