/*
 * Keeps the money of a sale in two places that have to move together: a running total per method
 * inside the sale, and one payment line per method in the in-memory set. The method table links a
 * code to its text and to the sale field it feeds, so adding and removing payments need no branch
 * per method. Instalments are built from dates, numbers and barcodes made by separate functions;
 * GerarParcelas does not repeat the two refusal checks, so a caller runs those first. Refusals are
 * returned as text or a reason for the caller to show, and an empty text means accepted.
 */
#include "core/sale/PagamentoVenda.h"

#include "core/base/Arredondamento.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/data/Tdm.h"
#include "devices/validator/TValidadorDocumento.h"

namespace {

const QString kFormatoTotal = QStringLiteral("###,##0.00");

// Amounts are rounded again after each addition or subtraction, so that binary residue does not
// build up in the running totals, which are later compared with the sale total.
double Dinheiro(double valor)
{
    return ArredondaABNT(valor, 2);
}

} // namespace

// ---------------------------------------------------------------------------
// Payment methods

const std::vector<TFormaPagamentoVenda> &FormasPagamentoVenda()
{
    // Built once and kept for the whole run, so references and pointers into it stay valid. Codes
    // jump from 5 to 10 and from 13 to 99, so a code is not a position in the list. A new method
    // needs its own total field in the sale.
    static const std::vector<TFormaPagamentoVenda> formas = {
        {1, "01 - DINHEIRO", &TTVenda::FDinheiro},
        {2, "02 - CHEQUE", &TTVenda::FCheque},
        {3, "03 - CARTÃO DE CRÉDITO", &TTVenda::FCartaoCredito},
        {4, "04 - CARTÃO DE DÉBITO", &TTVenda::FCartaoDebito},
        {5, "05 - CRÉDITO LOJA", &TTVenda::FCreditoLoja},
        {10, "10 - VALE ALIMENTAÇÃO", &TTVenda::FValeAlimentacao},
        {11, "11 - VALE REFEIÇÃO", &TTVenda::FValeRefeicao},
        {12, "12 - VALE PRESENTE", &TTVenda::FValePresente},
        {13, "13 - VALE COMBUSTÍVEL", &TTVenda::FValeCombustivel},
        {99, "99 - OUTROS", &TTVenda::FOutros},
    };
    return formas;
}

QStringList TextosFormasPagamento()
{
    QStringList textos;
    for (const TFormaPagamentoVenda &f : FormasPagamentoVenda())
        textos << QString::fromUtf8(f.Texto);
    return textos;
}

// The pointer refers to an entry of the static table; the caller must not delete it and must test
// for nullptr.
const TFormaPagamentoVenda *FormaPagamentoVenda(int codigo)
{
    for (const TFormaPagamentoVenda &f : FormasPagamentoVenda())
        if (f.Codigo == codigo)
            return &f;
    return nullptr;
}

QString CodigoFormaPagamento(int codigo)
{
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
}

// Reverses the list text: "03 - CARTÃO DE CRÉDITO" gives 3. The result is a method code and not a
// list index, despite the name.
int doRetornaIndice(const QString &aTexto)
{
    const int separador = aTexto.indexOf(QStringLiteral(" - "));
    if (separador < 0)
        return -1;
    bool ok = false;
    const int codigo = aTexto.left(separador).trimmed().toInt(&ok);
    return ok ? codigo : -1;
}

// ---------------------------------------------------------------------------
// Payments

TEntradaPagamento AdicionaFormaPagamento(TTVenda &venda, TcdsPagamentoVenda &pagamentos,
                                         int codigo, double valor, int numeroCaixa)
{
    TEntradaPagamento entrada;
    const TFormaPagamentoVenda *forma = FormaPagamentoVenda(codigo);
    // An unknown code is turned away here as well, which keeps forma non-null for the member
    // pointer below. The returned entry then has Adicionada false, and nothing was changed.
    if (!forma || valor <= 0 || venda.FTotal <= 0)
        return entrada;

    // Read before the credit is added, since both the credit and the change depend on what was
    // unpaid until now. With 80.00 unpaid and 100.00 tendered, Credito is 80.00 and Troco 20.00;
    // with 50.00 tendered, all of it is credited and there is no change.
    const double restante = venda.CalcularValorRestantePagamentoVenda();
    entrada.Credito = valor < restante ? valor : restante;
    // Change is given on any method, not only on cash.
    entrada.Troco = valor > restante ? Dinheiro(valor - restante) : 0;

    venda.*(forma->Total) = Dinheiro(venda.*(forma->Total) + entrada.Credito);

    // One line per method in a sale: a second payment adds to it.
    const QString codigoTexto = CodigoFormaPagamento(codigo);
    int linha = -1;
    for (int i = 0; i < pagamentos.Quantidade(); ++i) {
        const TPagamentoVenda &l = pagamentos.Linha(i);
        // The sale number is matched too, so a line of another sale in the same set is not added
        // to.
        if (l.N_VENDA == venda.FNumeroVenda && l.FORMA_PAGAMENTO == codigoTexto) {
            linha = i;
            break;
        }
    }
    if (linha >= 0) {
        // The line is changed in a copy and put back through Substituir, because Linha is used
        // here for reading only.
        TPagamentoVenda l = pagamentos.Linha(linha);
        l.VALOR_PAGO = Dinheiro(l.VALOR_PAGO + entrada.Credito);
        pagamentos.Substituir(linha, l);
    } else {
        TPagamentoVenda l;
        l.N_VENDA = venda.FNumeroVenda;
        l.VALOR_PAGO = entrada.Credito;
        l.FORMA_PAGAMENTO = codigoTexto;
        l.NUMERO_CAIXA = numeroCaixa;
        pagamentos.Acrescentar(l);
    }

    entrada.Adicionada = true;
    entrada.Restante = venda.CalcularValorRestantePagamentoVenda();
    return entrada;
}

// Clearing the whole method total is right only because AdicionaFormaPagamento keeps a single line
// per method and sale; with two lines, removing one would also wipe the other's amount.
double RemoveFormaPagamento(TTVenda &venda, TcdsPagamentoVenda &pagamentos, int indice)
{
    if (indice < 0 || indice >= pagamentos.Quantidade())
        return 0;
    // A copy, because VALOR_PAGO is returned after the line has left the set.
    const TPagamentoVenda linha = pagamentos.Linha(indice);
    bool ok = false;
    // The conversion in the first part of the if sets ok before the condition reads it. A line
    // whose code is not in the table is still removed, but no total changes.
    if (const TFormaPagamentoVenda *forma = FormaPagamentoVenda(linha.FORMA_PAGAMENTO.toInt(&ok)); ok && forma)
        venda.*(forma->Total) = 0;
    pagamentos.Remover(indice);
    return linha.VALOR_PAGO;
}

// ---------------------------------------------------------------------------
// Sale-level discount and surcharge

namespace {
const QString kDescDinheiro = QStringLiteral("Desc. em Dinheiro");
const QString kDescPercentual = QStringLiteral("Desc. em Percentual");
const QString kAcrescDinheiro = QStringLiteral("Acresc. em Dinheiro");
const QString kAcrescPercentual = QStringLiteral("Acresc. em Percentual");
} // namespace

QStringList TiposDescontoAcrescimo()
{
    return {kDescDinheiro, kDescPercentual, kAcrescDinheiro, kAcrescPercentual};
}

bool EhAcrescimoVenda(const QString &OpcaoDesconto)
{
    return OpcaoDesconto == kAcrescDinheiro || OpcaoDesconto == kAcrescPercentual;
}

// A text outside the list, an empty one included, ends as a discount in money.
TTipoCalculo TipoCalculoVenda(const QString &OpcaoDesconto)
{
    if (EhAcrescimoVenda(OpcaoDesconto))
        return OpcaoDesconto == kAcrescPercentual ? tcAcrescimoPorcentagem : tcAcrescimoDinheiro;
    return OpcaoDesconto == kDescPercentual ? tcDescontoPorcentagem : tcDescontoDinheiro;
}

// ---------------------------------------------------------------------------
// Store credit

TCreditoCliente CreditoCliente(const QString &codigoCliente)
{
    TCreditoCliente credito;
    TConsulta c(QStringLiteral("SELECT BLOQUEAR_CLIENTE, CREDITO FROM CLIENTE WHERE COD_CLI = :cliente"));
    c.Param(QStringLiteral("cliente"), codigoCliente).Executa();
    // A customer without a row gets the defaults: limit not enforced, all amounts zero.
    if (!c.Proximo())
        return credito;
    credito.Bloqueado = c.Campo(0).toInt() == 1;
    credito.Limite = c.Campo(1).toDouble();
    // The open instalments are summed only when the limit is enforced. Otherwise Aberto stays zero
    // and Disponivel() returns the full limit, so Bloqueado has to be looked at before that figure
    // is used.
    if (credito.Bloqueado)
        credito.Aberto = dm().TotalEmAbertoCliente(codigoCliente);
    return credito;
}

QString TextoCreditoInsuficiente(double disponivel)
{
    return QStringLiteral("O CLIENTE SÓ POSSUI ") + FormatFloat(QStringLiteral("R$ ##,##0.00"), disponivel)
        + QStringLiteral(" DISPONÍVEL PARA COMPRAS NO CREDIÁRIO !");
}

// ---------------------------------------------------------------------------
// Instalments

QList<QDate> DatasVencimento(int quantidade, const QDate &primeira, TModoVencimento modo,
                             int diasOuDia)
{
    QList<QDate> datas;
    if (modo == mvACadaDias) {
        QDate data = primeira;
        for (int k = 0; k < quantidade; ++k) {
            datas << data;
            data = data.addDays(diasOuDia);
        }
        return datas;
    }
    // Day D of the first due date's month, even when it lies before that date.
    int ano = primeira.year();
    // The day is worked out afresh from diasOuDia for each month, so a short month does not
    // shorten the following ones: day 31 from January 2026 gives 31 January, 28 February and 31
    // March.
    int mes = primeira.month();
    for (int k = 0; k < quantidade; ++k) {
        const int dia = std::min(diasOuDia, QDate(ano, mes, 1).daysInMonth());
        datas << QDate(ano, mes, dia);
        if (++mes > 12) {
            mes = 1;
            ++ano;
        }
    }
    return datas;
}

// Instalment 2 at till 1 in 2026 for sale id 345 gives "2126345". Only the year has a fixed width,
// so the length grows with the other three parts.
QString NumeroParcela(int k, int numeroCaixa, int ano, int idVenda)
{
    return QString::number(k) + QString::number(numeroCaixa)
        + QStringLiteral("%1").arg(ano % 100, 2, 10, QLatin1Char('0')) + QString::number(idVenda);
}

QString GerarCodigoBarra(const QString &Id)
{
    const QString texto = Id.trimmed();
    bool ok = !texto.isEmpty();
    // isDigit alone also accepts digits of other scripts, hence the ASCII limit. An empty text
    // fails before the loop, and toULongLong clears ok when the number is too large.
    for (QChar c : texto)
        ok = ok && c.isDigit() && c.unicode() < 128;
    const qulonglong numero = ok ? texto.toULongLong(&ok) : 0;
    if (!ok)
        throw EErro(QStringLiteral("'%1' is not a valid integer value").arg(Id));

    const QString codigo = QStringLiteral("1") + QStringLiteral("%1").arg(numero, 11, 10, QLatin1Char('0'));
    // EAN-13 check digit over the first twelve digits, weights 1, 3, 1, 3 ...
    // from the left. A longer number has no such digit: the weights then run on
    // over every digit.
    int soma = 0;
    for (int i = 0; i < codigo.size(); ++i)
        soma += codigo.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // The outer remainder turns 10 into 0. Id "1126100" becomes "100001126100", whose weighted sum
    // is 20, so the digit is 0 and the barcode "1000011261000".
    const int digito = (10 - soma % 10) % 10;
    return codigo + QString::number(digito);
}

QString RecusaParcelamento(const QString &codigoCliente, double valor, double totalVenda,
                           int quantidade)
{
    if (codigoCliente == kClienteConsumidor)
        return QStringLiteral("NÃO É POSSÍVEL GERAR PARCELAS PARA O CLIENTE CONSUMIDOR !\r\n"
                              "INFORME UM CLIENTE VÁLIDO.");
    if (valor <= 0)
        return QStringLiteral("INFORME O VALOR À PARCELAR !");
    // Splitting exactly the sale total is allowed.
    if (valor > totalVenda)
        return QStringLiteral("O VALOR TOTAL É MENOR QUE O VALOR À PARCELAR !");
    if (quantidade < 1)
        return QStringLiteral("INFORME A QUANTIDADE DE PARCELAS !");
    return {};
}

QString RecusaNumeroParcela(const TParcelamento &p)
{
    // The last instalment has the longest number.
    const QString maior = NumeroParcela(p.Quantidade, p.NumeroCaixa, p.Ano, p.IdVenda);
    // Ten instalments at till 1 in 2026 for sale id 123456 end in "10126123456", 11 digits, and
    // are refused; nine end in a 10-digit number and pass.
    if (maior.size() <= kTamanhoNumeroParcela)
        return {};
    return QStringLiteral("O NÚMERO DA PARCELA (") + maior + QStringLiteral(") PASSA DE ")
        + QString::number(kTamanhoNumeroParcela)
        + QStringLiteral(" DÍGITOS !\r\n\r\nREDUZA A QUANTIDADE DE PARCELAS.");
}

std::vector<TLinhaParcela> GerarParcelas(const TParcelamento &p,
                                    const std::function<void(const QString &)> &falhaCodigo)
{
    std::vector<TLinhaParcela> parcelas;
    // Also keeps the division below away from zero.
    if (p.Quantidade < 1)
        return parcelas;
    const QList<QDate> datas = DatasVencimento(p.Quantidade, p.PrimeiroVencimento, p.Modo, p.DiasOuDia);
    const double valor = ArredondaABNT(p.Valor / p.Quantidade, 2);
    for (int k = 1; k <= p.Quantidade; ++k) {
        TLinhaParcela parcela;
        parcela.TOTAL_PARCELA = p.Quantidade;
        parcela.N_VENDA = p.NumeroVenda;
        parcela.N_PARCELA = NumeroParcela(k, p.NumeroCaixa, p.Ano, p.IdVenda);
        parcela.VALOR_PARCELA = valor;
        parcela.ID_PARCELA = k;
        parcela.DATA_VENCIMENTO = datas.at(k - 1);
        parcela.COD_CLIENTE = p.CodigoCliente;
        // Caught inside the loop, so one failed barcode does not cost the remaining instalments;
        // the instalment is still added.
        try {
            parcela.EAN13 = GerarCodigoBarra(parcela.N_PARCELA);
        } catch (const std::exception &e) {
            if (falhaCodigo)
                falhaCodigo(TextoErro(e));
        }
        parcelas.push_back(parcela);
    }
    return parcelas;
}

// ---------------------------------------------------------------------------
// Finishing

TVerificacaoFinalizacao VerificaFinalizacao(TTVenda &venda, const TcdsPagamentoVenda &pagamentos,
                                            const TcdsParcela &parcelas)
{
    if (pagamentos.Vazio())
        return {rfSemPagamento,
                QStringLiteral("É NECESSÁRIO INFORMAR PELO MENOS UMA FORMA DE PAGAMENTO !")};

    // Instalments of other sales in the set do not count.
    if (venda.FCreditoLoja > 0) {
        bool temParcela = false;
        for (const TLinhaParcela &p : parcelas.Linhas())
            temParcela = temParcela || p.N_VENDA == venda.FNumeroVenda;
        if (!temParcela)
            return {rfSemParcelas, QStringLiteral("PARA USAR A FORMA DE PAGAMENTO CRÉDITO LOJA É "
                                                  "NECESSÁRIO PARCELAS NO VALOR !")};
    }

    // Compared through their shortest decimal text, as the sums of doubles are.
    const double soma = pagamentos.TotalPagamento();
    if (FloatToStr(venda.FTotal) != FloatToStr(soma))
        return {rfSomaDiferente,
                QStringLiteral("VALOR TOTAL (R$ ") + FormatFloat(kFormatoTotal, venda.FTotal)
                    + QStringLiteral(") É DIFERENTE DA SOMA DAS FORMAS DE PAGAMENTO (R$ ")
                    + FormatFloat(kFormatoTotal, soma) + QStringLiteral(") !")};

    // The previous check looked at the payment lines; this one asks the sale itself, so a line and
    // a method total that drifted apart are noticed.
    if (venda.CalcularValorRestantePagamentoVenda() != 0)
        return {rfRestante, QStringLiteral("A SOMA DE TODAS AS FORMAS DE PAGAMENTO É DIFERENTE DO "
                                           "VALOR TOTAL DA VENDA!")};
    return {};
}

TRecusaDocumento RecusaDocumento(const QString &documento)
{
    if (documento.isEmpty())
        return {};
    const QString limpo = TValidadorDocumento::Limpa(documento);
    // Length alone picks the kind, so a document cut short to 11 positions or fewer is checked and
    // reported as a CPF.
    const bool cnpj = limpo.size() > 11;
    const bool valido = cnpj ? TValidadorDocumento::ValidaCNPJ(limpo) : TValidadorDocumento::ValidaCPF(limpo);
    if (valido)
        return {};
    if (cnpj)
        return {QStringLiteral("CNPJ INVÁLIDO"), QStringLiteral("VERIFIQUE SE O CNPJ INFORMADO É VÁLIDO !")};
    return {QStringLiteral("CPF INVÁLIDO"), QStringLiteral("VERIFIQUE SE O CPF INFORMADO É VÁLIDO !")};
}
