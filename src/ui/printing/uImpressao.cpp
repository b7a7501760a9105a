/*
 * Writes the running receipt and the cash reports to a text view, and passes the cash movements on
 * to paper. The sale's events (started, item added, changed or cancelled, closed) are turned into
 * text that goes through Escreve, which appends it as aligned blocks at the end of the view.
 * VendaIniciada clears the view, so it has to come before the other events of a sale. Without a
 * view the writing methods do nothing, while the cash movements still reach TPapelCaixa, which
 * Papel builds on request.
 */
#include "ui/printing/uImpressao.h"
#include "core/printing/FormatacaoLinhas.h"

#include "devices/base/Formatacao.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/printing/ImpressaoVenda.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The clock is read anew at each call, so a report shows the moment its line was written.
QString Hoje_()
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy"), Agora());
}

QString Agora_()
{
    return FormatDateTime(QStringLiteral("hh:mm:ss"), Agora());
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

// For an object that serves the paper alone: it is given neither a view nor the company's data.
TImpressao::TImpressao(bool ImpressoraAtiva, TImpressoraPOS *Impressora)
    : FImpressora(Impressora), FImpressoraAtiva(ImpressoraAtiva)
{
}

// Takes no telephone, e-mail or printer; those members keep their defaults.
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
    // All the rules on the view come from here, so their width is changed in one place.
    return InseriTraco(69, false, false);
}

void TImpressao::LimpaVisor()
{
    if (!FRichEdit)
        return;
    FRichEdit->clear();
}

// Appends a text to the view with its own alignment and weight. One line break at the start and
// one at the end each stand for an empty line: "\nITEM 2 * DESCONTO 1,00\n" becomes three blocks,
// an empty one, the text and another empty one.
void TImpressao::Escreve(const QString &texto, Qt::Alignment alinhamento, bool negrito)
{
    if (!FRichEdit)
        return;
    QString corpo = texto;
    QStringList linhas;
    // The breaks are taken off and turned into separate entries, so that the empty lines get the
    // same block format as the text.
    if (corpo.startsWith(QLatin1Char('\n'))) {
        linhas << QString();
        corpo.remove(0, 1);
    }
    bool vaziaDepois = false;
    if (corpo.endsWith(QLatin1Char('\n'))) {
        vaziaDepois = true;
        corpo.chop(1);
    }
    linhas << corpo;
    if (vaziaDepois)
        linhas << QString();

    QTextDocument *documento = FRichEdit->document();
    // A cursor of its own, moved to the end: a click or selection made in the view does not change
    // where the text goes.
    QTextCursor cursor(documento);
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat bloco;
    bloco.setAlignment(alinhamento);
    QTextCharFormat letra;
    // Set for both cases, so a bold line does not pass its weight on to the next one.
    letra.setFontWeight(negrito ? QFont::Bold : QFont::Normal);
    // The first line written to an empty view takes the view's only block.
    // (No caller writes a lone empty line, so an empty view is always unwritten.)
    bool primeira = documento->isEmpty() && documento->blockCount() == 1;
    for (const QString &linha : linhas) {
        if (primeira) {
            cursor.setBlockFormat(bloco);
            cursor.setBlockCharFormat(letra);
            primeira = false;
        } else {
            cursor.insertBlock(bloco, letra);
        }
        cursor.insertText(linha, letra);
    }
    // The view follows the receipt: the line just written is in sight.
    FRichEdit->moveCursor(QTextCursor::End);
    FRichEdit->ensureCursorVisible();
}

// Removes the last block, whatever it holds. After a notice that ends in a line break, that block
// is the empty line and not the notice.
void TImpressao::RemoverUltimaLinha()
{
    if (!FRichEdit)
        return;
    QTextDocument *documento = FRichEdit->document();
    // A cleared view still has one empty block, which is not a written line.
    if (documento->isEmpty() && documento->blockCount() == 1)
        return;
    QTextCursor cursor(documento->lastBlock());
    cursor.select(QTextCursor::BlockUnderCursor);
    // BlockUnderCursor takes the separator before the block: the line goes whole.
    cursor.removeSelectedText();
}

// Aligns just the paragraph at the view's text cursor; lines written by Escreve carry their own
// alignment.
void TImpressao::ImprimirMsgCabecalho()
{
    if (FRichEdit)
        FRichEdit->setAlignment(Qt::AlignHCenter);
}

void TImpressao::ImprimirMsgRodape()
{
    if (FRichEdit)
        FRichEdit->setAlignment(Qt::AlignHCenter);
}

// Starts a receipt: whatever the view held is discarded. The column titles are padded on the left
// and joined by single spaces, and a title longer than its width stays whole: "CODIGO" asks for 5
// columns and takes 6, "DESCRICAO" gets 10 spaces to fill 19. The row is 59 characters of titles
// plus 6 separators, 65 in all. It is centred like the item lines, so changing a width here shifts
// the titles against the items.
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
    Escreve(Traco(), c);
}

void TImpressao::ImprimirItem(const QString &Item, const QString &Codigo, const QString &Descricao,
                              const QString &Qtde, const QString &Und, const QString &ValUnit,
                              const QString &ValTotal)
{
    // The columns are laid out by FormataImpressaoItem; the line is centred like the column
    // titles, so the two share an axis.
    Escreve(FormataImpressaoItem(Item, Codigo, Descricao, Qtde, Und, ValUnit, ValTotal, 21),
            Qt::AlignHCenter);
    if (FRichEdit) {
        FRichEdit->moveCursor(QTextCursor::End);
        FRichEdit->ensureCursorVisible();
    }
}

// The line breaks around the text set the notice off with an empty line above and below, and it is
// left-aligned to stand out from the centred items.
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

// Adds a notice and leaves the item's own line in place: cancelling item 3, "CAFE", writes "ITEM 3
// *CAFE* CANCELADO".
void TImpressao::ImprimirCancelamentoItem(const QString &Item, const QString &Descricao)
{
    Escreve(QStringLiteral("\nITEM ") + Item + QStringLiteral(" *") + Descricao +
                QStringLiteral("* CANCELADO\n"),
            Qt::AlignLeft);
}

// Written below the receipt so far, which stays in view.
void TImpressao::ImprimirCancelamentoVenda()
{
    Escreve(QStringLiteral("VENDA CANCELADA"), Qt::AlignHCenter);
    Escreve(Traco(), Qt::AlignHCenter);
}

// Writes the closing part of the receipt: totals in bold on the right, payments on the left,
// between two rules. Subtotal and total are written even at zero; credit, surcharge, discount,
// amount paid and change appear only when above zero.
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
    // The minus sign belongs to the format, so the discount comes in as a positive amount; the
    // surcharge gets its plus sign in the same way.
    if (Desconto > 0)
        Escreve(QStringLiteral("DESCONTO R$ ") + FormatFloat(QStringLiteral("-##.00"), Desconto),
                Qt::AlignRight, true);
    Escreve(QStringLiteral("TOTAL R$ ") + FormatFloat(f, Total), Qt::AlignRight, true);
    // When store credit equals the subtotal the heading is left out: 50.00 of credit on a subtotal
    // of 50.00 drops it, 30.00 keeps it. The comparison is exact.
    if (SubTotal != CreditoLoja)
        Escreve(QStringLiteral("Forma de Pagamento:"), Qt::AlignLeft);
    // FormasPagamentoImpressas decides which forms are listed and under what label; its pairs are
    // written in the order it returns them.
    for (const auto &forma : FormasPagamentoImpressas(Dinheiro, Cheque, CartaoDebito, CartaoCredito,
                                                      CreditoLoja, ValeAlimentacao, ValeRefeicao,
                                                      ValePresente, ValeCombustivel, Outros))
        Escreve(forma.first + FormatFloat(f, forma.second), Qt::AlignLeft);
    // The leading line break leaves an empty line between the payment forms and the amount paid.
    if (ValorPago > 0)
        Escreve(QStringLiteral("\nVALOR PAGO R$ ") + FormatFloat(f, ValorPago), Qt::AlignLeft);
    if (Troco > 0)
        Escreve(QStringLiteral("TROCO R$ ") + FormatFloat(f, Troco), Qt::AlignLeft);
    Escreve(Traco(), Qt::AlignHCenter);
}

// ---------------------------------------------------------------------------
// Management reports: on the view, and on paper through the cash papers

void TImpressao::RelatorioMovimento(const QString &titulo, const QString &Valor,
                                    const QString &Responsavel, const QString *Especie,
                                    const QString &Observacao)
{
    // Leaves only the view's part undone; the callers go on to the paper afterwards.
    if (!FRichEdit)
        return;
    // The report takes the place of the receipt or report that was on the view.
    LimpaVisor();
    Escreve(Traco(), Qt::AlignHCenter);
    Escreve(QStringLiteral("RELATÓRIO GERENCIAL"), Qt::AlignHCenter, true);
    Escreve(titulo + QLatin1Char('\n'), Qt::AlignHCenter);
    Escreve(QStringLiteral("Responsável: ") + Responsavel, Qt::AlignLeft);
    // A pointer, so that null can mean "no such line": the opening of the till passes null, while
    // SUPRIMENTO and SANGRIA pass their value.
    if (Especie)
        Escreve(QStringLiteral("Espécie: ") + *Especie, Qt::AlignLeft);
    Escreve(QStringLiteral("Valor: ") + Valor, Qt::AlignLeft);
    Escreve(QStringLiteral("Data: ") + Hoje_(), Qt::AlignLeft);
    Escreve(QStringLiteral("Hora: ") + Agora_(), Qt::AlignLeft);
    Escreve(QStringLiteral("Motivo: "), Qt::AlignLeft);
    // Upper case on the view alone; the paper methods receive the text as it was typed.
    Escreve(Observacao.toUpper(), Qt::AlignLeft);
    Escreve(Traco(), Qt::AlignLeft);
}

// Writes the view first and then calls the paper. ImprimirPapel is handed on to the paper call and
// has no effect on the view, which shows the report either way. The two other cash movements work
// the same way.
void TImpressao::ImprimirAberturaCaixa(const QString &Valor, const QString &Responsavel,
                                       const QString &Observacao, bool ImprimirPapel)
{
    RelatorioMovimento(QStringLiteral("ABERTURA DE CAIXA"), Valor, Responsavel, nullptr, Observacao);
    Papel().ImprimirAberturaCaixa(Valor, Responsavel, Observacao, ImprimirPapel);
}

void TImpressao::ImprimirSuprimento(const QString &Valor, const QString &Responsavel,
                                    const QString &Especie, const QString &Observacao,
                                    bool ImprimirPapel)
{
    RelatorioMovimento(QStringLiteral("SUPRIMENTO"), Valor, Responsavel, &Especie, Observacao);
    Papel().ImprimirSuprimento(Valor, Responsavel, Especie, Observacao, ImprimirPapel);
}

void TImpressao::ImprimirSangria(const QString &Valor, const QString &Responsavel,
                                 const QString &Especie, const QString &Observacao,
                                 bool ImprimirPapel)
{
    RelatorioMovimento(QStringLiteral("SANGRIA"), Valor, Responsavel, &Especie, Observacao);
    Papel().ImprimirSangria(Valor, Responsavel, Especie, Observacao, ImprimirPapel);
}

// Built anew at each call from the members as they stand, so a change to FImpressoraAtiva counts
// from the next call on.
TPapelCaixa TImpressao::Papel() const
{
    return TPapelCaixa(FImpressoraAtiva, FImpressora);
}

// Goes to the view alone, with no paper call, so without a view it has no effect. It has its own
// layout because it shows the sale and return numbers and has no reason text.
void TImpressao::ImprimirEstornoFinanceiro(const QString &Venda, const QString &Documento,
                                           const QString &Responsavel, double Valor)
{
    LimpaVisor();
    Escreve(Traco(), Qt::AlignHCenter);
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

// ---------------------------------------------------------------------------
// The sale as the view shows it

void TImpressao::VendaIniciada(const TTVenda &venda)
{
    // Clears the view through the header, so the previous sale's lines go when a new one starts.
    ImprimirCabecalho(venda.FNumeroVenda);
}

void TImpressao::ItemAdicionado(const TTVenda &, const TItemVenda &item)
{
    const QString f = QStringLiteral("##0.00");
    // The quantity is formatted with three decimals and the prices with two; the item number comes
    // from FIdItem.
    ImprimirItem(QString::number(item.FIdItem), item.FEan13, item.FDescricaoCupom,
                 FormatFloat(QStringLiteral("#0.000"), item.FQtde), item.FUnidade,
                 FormatFloat(f, item.FValorProduto), FormatFloat(f, item.FValorTotalProduto));
}

// Replaces the item's line by removing the last block and writing the item again. It therefore
// counts on that item being the last thing written: anything added after it would be removed in
// its place.
void TImpressao::PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item)
{
    RemoverUltimaLinha();
    ItemAdicionado(venda, item);
}

void TImpressao::ItemCancelado(const TTVenda &, int indice, const TItemVenda &item)
{
    // The number shown is the index received, not the item's FIdItem; the item supplies the
    // description.
    ImprimirCancelamentoItem(QString::number(indice), item.FDescricaoCupom);
}

// The flag picks the wording and the amount is written as received, so the words DESCONTO and
// ACRÉSCIMO tell the two apart.
void TImpressao::ItemModificado(const TTVenda &, int indice, bool desconto, double valor)
{
    const QString texto = FormatFloat(QStringLiteral("##0.00"), valor);
    if (desconto)
        ImprimirDescontoItem(QString::number(indice), texto);
    else
        ImprimirAcrescimoItem(QString::number(indice), texto);
}

void TImpressao::VendaEncerrada(const TTVenda &v)
{
    // Sixteen doubles passed by position: the compiler would accept two of them swapped, so the
    // order must follow the parameters exactly, with the total ahead of the subtotal and the
    // amount paid and change last.
    ImprimirFinalizacaoVenda(v.FTotal, v.FSubTotal, v.FAcrescimo, v.FDesconto, v.FDinheiro,
                             v.FCheque, v.FCartaoDebito, v.FCartaoCredito, v.FCreditoLoja,
                             v.FValeAlimentacao, v.FValeRefeicao, v.FValePresente,
                             v.FValeCombustivel, v.FOutros, v.FValPago, v.FTroco);
}
