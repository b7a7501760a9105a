/*
 * Builds the paper of a sale or quote as a list of tagged lines, in the order in which they stand
 * on the paper. The customer is read from the database first, into a plain record; the line
 * builder then takes that record with the sale and the company settings and runs no query of its
 * own. Small helpers wrap each text in its alignment and font tags, and the fixed-width columns
 * come from the shared line formatter. Whether the customer block appears depends on the flag that
 * the reading step sets.
 */
#include "core/printing/ImpressaoVenda.h"
#include "core/printing/FormatacaoLinhas.h"

#include "core/data/Consulta.h"
#include "devices/base/Formatacao.h"
#include "core/data/Tdm.h"
#include "core/sale/UVenda.h"

namespace {

QString Dinheiro(double valor)
{
    // Thousands are grouped here; the payment lines use a format of their own without grouping.
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

QString Tracos()
{
    // No line feeds, because each list entry is already a line. The 48 hyphens stand outside the
    // <c> tags that enclose the 64-column totals.
    return InseriTraco(48, false, false);
}

QString Centro(const QString &texto)
{
    return QStringLiteral("</ce><c>") + texto + QStringLiteral("</c>");
}

QString Esquerda(const QString &texto)
{
    return QStringLiteral("</ae><c>") + texto + QStringLiteral("</c>");
}

QString Total(const QString &rotulo, const QString &valor)
{
    // "Total" with "12.00" makes 11 characters, so 53 blanks go in front and the values end in the
    // same column.
    return QStringLiteral("<c>") + FormataImpressaoTotalizadores(rotulo, valor, taDireita) +
           QStringLiteral("</c>");
}

// The name is printed even when empty; the other fields get a line only when filled. The CNPJ/CPF
// is kept for ivVenda.
void BlocoCliente(QStringList &l, const TClienteImpressao &c, TTipoImpressaoVenda tipo)
{
    l << Centro(QStringLiteral("*** Informações do Cliente ***"));
    l << Esquerda(QStringLiteral("Nome: ") + c.NOME_RAZAO);
    if (tipo == ivVenda && !c.CNPJ_CPF.isEmpty())
        l << Esquerda(QStringLiteral("CNPJ/CPF: ") + c.CNPJ_CPF);
    if (!c.FONE.isEmpty())
        l << Esquerda(QStringLiteral("Telefone: ") + c.FONE);
    // The street decides the whole address line: without it, number and district are left out too.
    // With all three the text reads like "Rua A, 10 - Centro".
    if (!c.RUA.isEmpty()) {
        QString endereco = c.RUA;
        if (!c.NUMERO.isEmpty())
            endereco += QStringLiteral(", ") + c.NUMERO;
        if (!c.BAIRRO.isEmpty())
            endereco += QStringLiteral(" - ") + c.BAIRRO;
        l << Esquerda(QStringLiteral("Endereço: ") + endereco);
    }
    if (!c.CIDADE.isEmpty())
        l << Esquerda(QStringLiteral("Cidade: ") + c.CIDADE + QStringLiteral(" - SP"));
    if (!c.COMPLEMENTO.isEmpty())
        l << Esquerda(QStringLiteral("Complemento: ") + c.COMPLEMENTO);
}

} // namespace

// Existe is set only after a row was found, so an empty code and an unknown code both return the
// record as it was constructed.
TClienteImpressao LeClienteImpressao(const QString &codigo)
{
    TClienteImpressao c;
    if (codigo.isEmpty())
        return c;
    TConsulta q(QStringLiteral("SELECT CNPJ_CPF, NOME_RAZAO, FONE, RUA, NUMERO, BAIRRO, CIDADE, "
                               "COMPLEMENTO FROM CLIENTE WHERE COD_CLI = :cod"));
    q.Param(QStringLiteral("cod"), codigo).Executa();
    if (!q.Proximo())
        return c;
    c.Existe = true;
    // The pointers follow the column order of the SELECT, because the loop fills them by position.
    // A new column needs its place in both lists and a higher loop limit.
    QString *campos[] = {&c.CNPJ_CPF, &c.NOME_RAZAO, &c.FONE,   &c.RUA,
                         &c.NUMERO,   &c.BAIRRO,     &c.CIDADE, &c.COMPLEMENTO};
    // Trimming turns a field of blanks into an empty one, which BlocoCliente then skips.
    for (int i = 0; i < 8; ++i)
        *campos[i] = q.Campo(i).toString().trimmed();
    return c;
}

// The ten amounts are all doubles, so two swapped arguments still compile and would print under
// the wrong label. The result keeps the order of the table.
QVector<QPair<QString, double>> FormasPagamentoImpressas(
    double Dinheiro, double Cheque, double CartaoDebito, double CartaoCredito, double CreditoLoja,
    double ValeAlimentacao, double ValeRefeicao, double ValePresente, double ValeCombustivel,
    double Outros)
{
    const QPair<QString, double> todas[] = {
        {QStringLiteral("DINHEIRO R$ "), Dinheiro},
        {QStringLiteral("CHEQUE R$ "), Cheque},
        {QStringLiteral("CARTÃO DÉBITO R$ "), CartaoDebito},
        {QStringLiteral("CARTÃO CRÉDITO R$ "), CartaoCredito},
        {QStringLiteral("CRÉDITO LOJA R$ "), CreditoLoja},
        {QStringLiteral("VALE ALIMENTAÇÃO R$ "), ValeAlimentacao},
        {QStringLiteral("VALE REFEIÇÃO R$ "), ValeRefeicao},
        {QStringLiteral("VALE REPRESENTE R$ "), ValePresente},
        {QStringLiteral("VALE COMBUSTÍVEL R$ "), ValeCombustivel},
        {QStringLiteral("OUTROS R$ "), Outros}};
    QVector<QPair<QString, double>> pagas;
    for (const auto &forma : todas)
        if (forma.second > 0)
            pagas << forma;
    return pagas;
}

// The amounts are printed as the sale holds them; nothing is added up here, so the totals do not
// depend on which items were listed.
QStringList LinhasImpressaoVenda(const TTVenda &venda, TTipoImpressaoVenda tipo, bool reimpressao,
                                 const TConfigEmpresa &empresa, const TClienteImpressao &cliente,
                                 const QString &rodape, const QString &site)
{
    const bool orcamento = tipo == ivOrcamento;
    QStringList l;
    l << Tracos();
    if (!orcamento)
        l << QStringLiteral("</ce><c>ORÇAMENTO</c>") << Tracos();
    l << Centro(QStringLiteral("*** ") + empresa.FRazaoSocial + QStringLiteral(" ***"));
    l << Centro(QStringLiteral("CNPJ: ") + empresa.FCNPJ + QStringLiteral(" Inscrição Estadual: ") +
                empresa.FInscricaoEstadual);
    l << Centro(empresa.FRua + QStringLiteral(", Número: ") + empresa.FNumero +
                QStringLiteral(" Bairro: ") + empresa.FBairro);
    l << Centro(QStringLiteral("Cidade: ") + empresa.FCidade);
    l << Centro(QStringLiteral("Telefone: ") + empresa.FFone + QStringLiteral(" - E-mail: ") +
                empresa.FEmail);
    l << Tracos();
    // Without a customer the two hyphen lines around this block simply follow each other.
    if (cliente.Existe)
        BlocoCliente(l, cliente, tipo);
    l << Tracos();
    const QString data = DataTexto(venda.FDataVenda);
    if (orcamento)
        l << Centro(QStringLiteral("Orçamento Nº:") + venda.FNumeroVenda +
                    QStringLiteral(" | Data do Orçamento: ") + data);
    else
        l << Centro(QStringLiteral("Orç. Nº:") + venda.FNumeroVenda + QStringLiteral(" | Data: ") +
                    data + QStringLiteral(" | Hora: ") + HoraTexto(venda.FHoraVenda));
    l << Tracos() << Tracos();
    l << QStringLiteral("<c>ITEM    CODIGO          DESCRICAO        QTDE  UND  VALOR  TOTAL</c>");
    for (const auto &item : venda.Itens()) {
        // A first printing lists only items with status "A"; a reprint lists them all, whatever
        // their status.
        if (!reimpressao && item->FStatusProduto != QLatin1String("A"))
            continue;
        // The item's own number, not a running count, so skipped items leave gaps. The discount
        // and surcharge lines below repeat it to show which item they belong to.
        const QString numero = QString::number(item->FIdItem);
        l << QStringLiteral("<c>") +
                 FormataImpressaoItem(numero, item->FEan13, item->FDescricaoCupom,
                                           FormatFloat(QStringLiteral("#0.000"), item->FQtde),
                                           item->FUnidade, Dinheiro(item->FValorProduto),
                                           Dinheiro(item->FValorTotalProduto), 20) +
                 QStringLiteral("</c>");
        if (item->FDesconto > 0)
            l << QStringLiteral("<c>ITEM ") + numero + QStringLiteral(" * Desconto ") +
                     Dinheiro(item->FDesconto) + QStringLiteral("</c>");
        if (item->FAcrescimo > 0)
            l << QStringLiteral("<c>ITEM ") + numero + QStringLiteral(" * Acréscimo ") +
                     Dinheiro(item->FAcrescimo) + QStringLiteral("</c>");
    }
    l << QString();
    l << Total(QStringLiteral("SubTotal"), Dinheiro(venda.FSubTotal));
    l << Total(QStringLiteral("Acréscimo"), QStringLiteral("+") + Dinheiro(venda.FAcrescimo));
    l << Total(QStringLiteral("Desconto"), QStringLiteral("-") + Dinheiro(venda.FDesconto));
    l << Total(QStringLiteral("Total"), Dinheiro(venda.FTotal));
    // Amount paid and change appear together, and only when there is change; an exact payment
    // prints neither.
    if (venda.FTroco > 0) {
        l << QString();
        l << Total(QStringLiteral("Valor Pago"), QStringLiteral("-") + Dinheiro(venda.FValPago));
        l << Total(QStringLiteral("Troco"), QStringLiteral("-") + Dinheiro(venda.FTroco));
    }
    l << QString();
    if (venda.FCreditoLoja != venda.FSubTotal)
        l << QStringLiteral("Forma de Pagamento:");
    // The arguments must stay in the parameter order of FormasPagamentoImpressas, which pairs each
    // with its label.
    for (const auto &forma : FormasPagamentoImpressas(
             venda.FDinheiro, venda.FCheque, venda.FCartaoDebito, venda.FCartaoCredito,
             venda.FCreditoLoja, venda.FValeAlimentacao, venda.FValeRefeicao, venda.FValePresente,
             venda.FValeCombustivel, venda.FOutros))
        l << forma.first + FormatFloat(QStringLiteral("##0.00"), forma.second);
    l << QString() << Tracos();
    l << Centro(QStringLiteral("NÃO É VÁLIDO COMO DOCUMENTO FISCAL"));
    l << Centro(rodape);
    l << QString() << Tracos();
    l << Centro(QStringLiteral("QMR-SISTEMAS"));
    l << Centro(QStringLiteral("visite: ") + site);
    // The cut tag comes last so that every line is above the cut.
    l << QString() << QStringLiteral("</corte_parcial>");
    return l;
}
