// Sales drawn at random from the demo shop's goods, each rung up, settled and
// stored as the till does and issued through the SAT emulator: the document the
// device accepted holds, to the cent, what the till stored.
//
// Each sale: 1 to 60 lines (quantities with three decimals, typed unit prices
// with awkward cents, now and then a cancelled line), discounts and surcharges
// on lines (TTVenda::ModificarValorItem) and on the sale (the payment screen's
// ModificarValorVenda), 1 to 3 payments through the session's payment
// arithmetic, with and without change. For every sale:
//   - the device answers 6000 and NFC_E records it;
//   - VENDA.VAL_TOTAL = vCFe and VENDA.OUTROS (the change) = vTroco;
//   - each stored line, in order, is the document's item with its code and
//     ITEM_VENDA.TOTAL_PROD = vProd - vDesc + vOutro;
//   - the apportioned shares add up to the sale's discount (vRatDesc) and
//     surcharge (vRatAcr);
//   - vCFeLei12741 is the sum of the items' vItem12741.
//
// The draw is fixed: seed 20261215 unless PDV_SORTEIO_SEMENTE gives another;
// PDV_SORTEIO_VENDAS changes how many sales (10 000), and PDV_SORTEIO_VENDA=n
// draws sale n alone (in the lot it belongs to; the others skip). Each sale's
// draw depends only on the seed and its number, so a failure reported as
// "venda n" comes back with the same seed and PDV_SORTEIO_VENDA=n; the report
// shows what was done to the sale and every value that differs.
//
// The sales go in ten lots, each a test of its own on a fresh database and
// device, so that none comes near the time limit of a test. Within a lot,
// sales are stored fifty to a transaction and their answers recorded fifty to
// a transaction: no sale reads another, so the grouping changes nothing that
// is checked. Each document is built and sent as the issuing does it
// (TEmissorSAT::MontaVenda, then EnviaVenda), without the reconciliation the
// issuing runs before each sale, which reads every document of the month.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/CadeiaDados.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/EmissorSAT.h"
#include "core/fiscal/NFCe.h"
#include "core/fiscal/VendaFiscal.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/ConsultaProduto.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/NovaLinhaVenda.h"
#include "core/sale/SessaoVenda.h"
#include "devices/base/Erro.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::uint64_t kSementePadrao = 20261215;
constexpr int kVendasPadrao = 10000;
constexpr int kLotes = 10;
constexpr int kVendasPorTransacao = 50;
constexpr int kCaixa = 1;

using Centavos = long long;

Centavos EmCentavos(double valor)
{
    return std::llround(valor * 100);
}

double EmReais(Centavos c)
{
    return double(c) / 100;
}

QString Dinheiro(double valor)
{
    return QString::number(valor, 'f', 2);
}

// The draw of one sale: its own stream, from the seed and the sale's number.
class TSorteio
{
public:
    TSorteio(std::uint64_t semente, int venda)
    {
        // splitmix64 of the pair, so neighbouring sales get unrelated streams.
        std::uint64_t z = semente + 0x9E3779B97F4A7C15ULL * std::uint64_t(venda + 1);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        m_gerador.seed(z ^ (z >> 31));
    }
    // a ... b, both included.
    long long Inteiro(long long a, long long b) { return a + (long long)(m_gerador() % std::uint64_t(b - a + 1)); }
    bool Chance(int porCento) { return Inteiro(1, 100) <= porCento; }
    template <typename T>
    const T &Um(const std::vector<T> &v) { return v[std::size_t(Inteiro(0, (long long)v.size() - 1))]; }

private:
    std::mt19937_64 m_gerador;
};

// A typed unit price: mostly below R$ 100, any cents, the shops' favourite
// endings (,99 ,49 ,95 ...) often; almost none has an exact binary form.
double PrecoSorteado(TSorteio &s)
{
    static const std::vector<int> centavosDificeis = {1, 5, 9, 15, 29, 33, 35, 49, 57, 67, 95, 99};
    const long long reais = s.Chance(90) ? s.Inteiro(0, 99) : s.Inteiro(100, 2999);
    const long long centavos = s.Chance(40) ? s.Um(centavosDificeis) : s.Inteiro(0, 99);
    return EmReais(std::max(1LL, reais * 100 + centavos));
}

double QuantidadeSorteada(TSorteio &s)
{
    if (s.Chance(25))
        return double(s.Inteiro(1, 12));
    if (s.Chance(5))
        return double(s.Inteiro(1, 9)) / 1000; // a few grams: totals at the edge of a cent
    return double(s.Inteiro(1, 25000)) / 1000;
}

const char *NomeTipo(TTipoCalculo tipo)
{
    switch (tipo) {
    case tcAcrescimoDinheiro:
        return "acréscimo R$";
    case tcAcrescimoPorcentagem:
        return "acréscimo %";
    case tcDescontoDinheiro:
        return "desconto R$";
    case tcDescontoPorcentagem:
        return "desconto %";
    }
    return "?";
}

// One sale on its own session, with the account of what was done to it.
struct TVendaSorteada
{
    int Indice = 0;
    std::unique_ptr<TSessaoVenda> Sessao;
    QStringList Roteiro;
    QStringList Falhas; // the till refused or broke something before the device
    bool SemValor = false; // discounted to zero: never finished, never issued
    bool Negativa = false; // discounted below zero: never finished, never issued
    TTVenda &Venda() { return Sessao->Venda(); }
};

QString NumeroDaVenda(int indice)
{
    return QStringLiteral("8%1").arg(indice, 6, 10, QLatin1Char('0'));
}

// A discount or a surcharge on active line `numero`, as F3 does it.
void AlteraLinha(TSorteio &s, TVendaSorteada &v, int numero)
{
    TItemVenda *item = v.Venda().ProcurarItem(numero);
    const Centavos total = EmCentavos(item->FValorTotalProduto);
    const TTipoCalculo tipo = TTipoCalculo(s.Inteiro(0, 3));
    double valor = 0;
    switch (tipo) {
    case tcDescontoDinheiro:
        if (total == 0)
            return;
        valor = EmReais(s.Chance(5) ? total : s.Inteiro(1, total));
        break;
    case tcDescontoPorcentagem:
        valor = s.Chance(3) ? 100 : double(s.Inteiro(1, 9999)) / 100;
        break;
    case tcAcrescimoDinheiro:
        valor = EmReais(s.Inteiro(1, 5000));
        break;
    case tcAcrescimoPorcentagem:
        valor = double(s.Inteiro(1, 5000)) / 100;
        break;
    }
    if (s.Chance(3))
        valor = 0; // back to the line's total before its first change
    v.Venda().ModificarValorItem(numero, tipo, valor);
    v.Roteiro << QStringLiteral("    linha %1: %2 %3 -> total %4 (desconto %5, acréscimo %6)")
                     .arg(numero)
                     .arg(QString::fromUtf8(NomeTipo(tipo)), QString::number(valor, 'f', 2),
                          Dinheiro(item->FValorTotalProduto), Dinheiro(item->FDesconto),
                          Dinheiro(item->FAcrescimo));
}

int LinhaAtivaSorteada(TSorteio &s, const TTVenda &venda)
{
    std::vector<int> ativas;
    for (const auto &item : venda.Itens())
        if (item->FStatusProduto == QLatin1String("A"))
            ativas.push_back(item->FIdItem);
    return ativas.empty() ? 0 : s.Um(ativas);
}

// Rings up, settles and marks finished sale `indice` of the draw `semente`.
TVendaSorteada SorteiaVenda(std::uint64_t semente, int indice, const std::vector<TProdutoPDV> &produtos)
{
    TSorteio s(semente, indice);
    TVendaSorteada v;
    v.Indice = indice;
    v.Sessao = std::make_unique<TSessaoVenda>();
    TTVenda &venda = v.Venda();
    venda.FIdVenda = indice + 1;
    venda.FNumeroVenda = NumeroDaVenda(indice);
    venda.FCodigoCliente = QStringLiteral("001");
    venda.FNomeCliente = QStringLiteral("CONSUMIDOR");
    venda.FDataVenda = Hoje();
    venda.FHoraVenda = Agora().time();
    venda.FStatusPDV = spAberto;
    venda.FStatusVenda = svAberta;

    // The lines, with their changes as the operator makes them along the way.
    const int linhas = int(s.Inteiro(1, 60));
    for (int n = 1; n <= linhas; ++n) {
        const TProdutoPDV &produto = s.Um(produtos);
        TEntradaItem entrada;
        entrada.Codigo = produto.COD_PROD;
        entrada.Qtde = QuantidadeSorteada(s);
        entrada.ValorDigitado = s.Chance(10) ? 0 : PrecoSorteado(s);
        std::unique_ptr<TItemVenda> item = NovaLinhaVenda(produto, entrada, 0);
        v.Roteiro << QStringLiteral("  linha %1: %2 x %3 a %4 = %5")
                         .arg(n)
                         .arg(QString::number(item->FQtde, 'f', 3), produto.COD_PROD,
                              QString::number(item->FValorProduto, 'f', 2), Dinheiro(item->FValorTotalProduto));
        v.Sessao->AdicionarItem(std::move(item));
        while (s.Chance(n == linhas ? 25 : 20))
            AlteraLinha(s, v, LinhaAtivaSorteada(s, venda));
        if (venda.QtdeItemAtivoLista() > 1 && s.Chance(4)) {
            const int cancelada = LinhaAtivaSorteada(s, venda);
            venda.CancelarItem(cancelada, nullptr);
            v.Roteiro << QStringLiteral("    linha %1 cancelada").arg(cancelada);
        }
    }

    // The payment screen: a discount or surcharge on the sale (a second one
    // replaces the first), then the payments.
    v.Sessao->IniciarPagamento();
    const int mudancas = s.Chance(70) ? 0 : int(s.Inteiro(1, 2));
    for (int m = 0; m < mudancas; ++m) {
        const TTipoCalculo tipo = TTipoCalculo(s.Inteiro(0, 3));
        double valor = 0;
        switch (tipo) {
        case tcDescontoDinheiro: // what the screen takes: up to a cent below the total shown
            valor = EmReais(s.Inteiro(1, std::max(1LL, EmCentavos(venda.FTotal) - 1)));
            break;
        case tcDescontoPorcentagem:
            valor = double(s.Inteiro(1, 9999)) / 100;
            break;
        case tcAcrescimoDinheiro:
            valor = EmReais(s.Inteiro(1, 10000));
            break;
        case tcAcrescimoPorcentagem:
            valor = double(s.Inteiro(1, 2000)) / 100;
            break;
        }
        QString resultado;
        try {
            v.Sessao->ModificarValorVenda(tipo, valor);
            resultado = QStringLiteral("total %1 (desconto %2, acréscimo %3)")
                            .arg(Dinheiro(venda.FTotal), Dinheiro(venda.FDesconto), Dinheiro(venda.FAcrescimo));
        } catch (const EErro &e) {
            resultado = QStringLiteral("recusado: ") + TextoErro(e);
        }
        v.Roteiro << QStringLiteral("  venda: %1 %2 -> %3")
                         .arg(QString::fromUtf8(NomeTipo(tipo)), QString::number(valor, 'f', 2), resultado);
    }
    if (EmCentavos(venda.FTotal) < 0) {
        // A sale discount checked against the total with the surcharge it
        // replaces: the till takes no payment for it and never stores it, so
        // there is no document to hold it to (counted apart).
        v.Negativa = true;
        return v;
    }
    if (EmCentavos(venda.FTotal) == 0) {
        // Discounted to nothing: the payment screen takes no payment and the
        // sale cannot be finished, so there is no document to hold it to.
        v.SemValor = true;
        return v;
    }

    static const std::vector<int> formas = {1, 2, 3, 4, 10, 11, 12, 13, 99};
    const int pagamentos = int(s.Inteiro(1, 3));
    for (int p = 1; p <= pagamentos; ++p) {
        const Centavos restante = EmCentavos(venda.CalcularValorRestantePagamentoVenda());
        const bool ultimo = p == pagamentos || restante < 2;
        Centavos entregue = ultimo ? restante : s.Inteiro(1, restante - 1);
        if (ultimo && s.Chance(40)) {
            // Change: a round note above the remainder, or any amount.
            const Centavos nota = s.Um(std::vector<Centavos>{500, 1000, 2000, 5000, 10000});
            const Centavos acima = (restante / nota + 1) * nota;
            entregue = s.Chance(50) ? acima : restante + s.Inteiro(1, 5000);
        }
        const int forma = s.Um(formas);
        const TEntradaPagamento e = v.Sessao->AdicionarPagamento(forma, EmReais(entregue));
        v.Roteiro << QStringLiteral("  pagamento %1: entregue %2 -> crédito %3, troco %4")
                         .arg(CodigoFormaPagamento(forma), Dinheiro(EmReais(entregue)), Dinheiro(e.Credito),
                              Dinheiro(e.Troco));
        if (ultimo)
            break;
    }
    const TVerificacaoFinalizacao verificacao = v.Sessao->VerificarFinalizacao();
    if (verificacao.Recusa != rfNenhuma)
        v.Falhas << QStringLiteral("o pagamento não fecha a venda: ") + verificacao.Texto;
    v.Sessao->MarcarFinalizada(QString());
    return v;
}

// ---------------------------------------------------------------------------
// The device's document, read on its own (not through the component), in cents.

struct TItemDocumento
{
    QString cProd;
    Centavos vProd = 0, vDesc = 0, vOutro = 0, vRatDesc = 0, vRatAcr = 0, vItem12741 = 0;
};

struct TDocumento
{
    std::vector<TItemDocumento> Itens;
    Centavos vCFe = 0, vCFeLei12741 = 0, vTroco = 0;
    QString Erro;
};

// "123.45" (the layout's form) in cents; -1 when the text is not one.
Centavos CentavosDoTexto(const QString &texto)
{
    const int ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto < 0 || texto.size() - ponto != 3)
        return -1;
    bool okInteiro = false, okFracao = false;
    const Centavos inteiro = texto.left(ponto).toLongLong(&okInteiro);
    const Centavos fracao = texto.mid(ponto + 1).toLongLong(&okFracao);
    return okInteiro && okFracao ? inteiro * 100 + fracao : -1;
}

TDocumento LeDocumento(const QByteArray &xml)
{
    TDocumento d;
    QXmlStreamReader r(xml);
    QStringList pais;
    auto valor = [&](Centavos &destino) {
        const QString texto = r.readElementText();
        destino = CentavosDoTexto(texto);
        if (destino < 0 && d.Erro.isEmpty())
            d.Erro = QStringLiteral("valor ilegível em <%1>: '%2'").arg(pais.last(), texto);
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            pais.removeLast();
            continue;
        }
        if (!r.isStartElement())
            continue;
        const QString nome = r.name().toString();
        const QString pai = pais.isEmpty() ? QString() : pais.last();
        if (nome == QLatin1String("det"))
            d.Itens.emplace_back();
        pais << nome;
        if (pai == QLatin1String("prod") && !d.Itens.empty()) {
            TItemDocumento &i = d.Itens.back();
            if (nome == QLatin1String("cProd"))
                i.cProd = r.readElementText();
            else if (nome == QLatin1String("vProd"))
                valor(i.vProd);
            else if (nome == QLatin1String("vDesc"))
                valor(i.vDesc);
            else if (nome == QLatin1String("vOutro"))
                valor(i.vOutro);
            else if (nome == QLatin1String("vRatDesc"))
                valor(i.vRatDesc);
            else if (nome == QLatin1String("vRatAcr"))
                valor(i.vRatAcr);
        } else if (pai == QLatin1String("imposto") && nome == QLatin1String("vItem12741") && !d.Itens.empty()) {
            valor(d.Itens.back().vItem12741);
        } else if (pai == QLatin1String("total") && nome == QLatin1String("vCFe")) {
            valor(d.vCFe);
        } else if (pai == QLatin1String("total") && nome == QLatin1String("vCFeLei12741")) {
            valor(d.vCFeLei12741);
        } else if (pai == QLatin1String("pgto") && nome == QLatin1String("vTroco")) {
            valor(d.vTroco);
        }
        // readElementText() consumed the end of the element.
        if (r.isEndElement() && pais.last() == nome)
            pais.removeLast();
    }
    if (r.hasError() && d.Erro.isEmpty())
        d.Erro = QStringLiteral("XML ilegível: ") + r.errorString();
    return d;
}

// ---------------------------------------------------------------------------
// What the till stored, read back.

struct TLinhaGravada
{
    int ID_ITEM = 0;
    QString COD_PROD;
    Centavos TOTAL_PROD = 0;
};

struct TVendaGravada
{
    bool Existe = false;
    Centavos VAL_TOTAL = 0, DESCONTO = 0, ACRESCIMO = 0, OUTROS = 0;
    std::vector<TLinhaGravada> Linhas;
    int Documentos = 0;
    QString STATUS, MENSAGEM;
    QByteArray XML;
};

QHash<QString, TVendaGravada> LeVendasGravadas(const QString &primeira, const QString &ultima)
{
    QHash<QString, TVendaGravada> vendas;
    TConsulta v(QStringLiteral("SELECT N_VENDA, VAL_TOTAL, DESCONTO, ACRESCIMO, OUTROS FROM VENDA "
                               "WHERE N_VENDA BETWEEN :a AND :b"));
    v.Params({{"a", primeira}, {"b", ultima}}).Executa();
    while (v.Proximo()) {
        TVendaGravada &g = vendas[v.Campo(0).toString()];
        g.Existe = true;
        g.VAL_TOTAL = EmCentavos(v.Campo(1).toDouble());
        g.DESCONTO = EmCentavos(v.Campo(2).toDouble());
        g.ACRESCIMO = EmCentavos(v.Campo(3).toDouble());
        g.OUTROS = EmCentavos(v.Campo(4).toDouble());
    }
    TConsulta i(QStringLiteral("SELECT N_VENDA, ID_ITEM, COD_PROD, TOTAL_PROD FROM ITEM_VENDA "
                               "WHERE N_VENDA BETWEEN :a AND :b ORDER BY N_VENDA, ID_ITEM"));
    i.Params({{"a", primeira}, {"b", ultima}}).Executa();
    while (i.Proximo())
        vendas[i.Campo(0).toString()].Linhas.push_back(
            {i.Campo(1).toInt(), i.Campo(2).toString(), EmCentavos(i.Campo(3).toDouble())});
    TConsulta n(QStringLiteral("SELECT N_VENDA, STATUS, MENSAGEM, XML FROM NFC_E "
                               "WHERE N_VENDA BETWEEN :a AND :b AND TIPO = 'V'"));
    n.Params({{"a", primeira}, {"b", ultima}}).Executa();
    while (n.Proximo()) {
        TVendaGravada &g = vendas[n.Campo(0).toString()];
        ++g.Documentos;
        g.STATUS = n.Campo(1).toString();
        g.MENSAGEM = n.Campo(2).toString();
        g.XML = n.Campo(3).toString().toUtf8();
    }
    return vendas;
}

// Every way the stored sale and the device's document disagree.
QStringList Diferencas(const TVendaGravada &g)
{
    QStringList r;
    auto confere = [&r](const QString &o_que, Centavos caixa, Centavos aparelho) {
        if (caixa != aparelho)
            r << QStringLiteral("%1: caixa %2, aparelho %3").arg(o_que, Dinheiro(EmReais(caixa)), Dinheiro(EmReais(aparelho)));
    };
    if (!g.Existe)
        return {QStringLiteral("a venda não foi gravada")};
    if (g.Documentos != 1)
        return {QStringLiteral("%1 registros em NFC_E").arg(g.Documentos)};
    if (g.STATUS != QLatin1String("6000"))
        return {QStringLiteral("o aparelho respondeu %1: %2").arg(g.STATUS, g.MENSAGEM)};
    const TDocumento d = LeDocumento(g.XML);
    if (!d.Erro.isEmpty())
        return {d.Erro};

    confere(QStringLiteral("VAL_TOTAL / vCFe"), g.VAL_TOTAL, d.vCFe);
    confere(QStringLiteral("OUTROS (troco) / vTroco"), g.OUTROS, d.vTroco);
    Centavos ratDesc = 0, ratAcr = 0, lei = 0;
    for (const TItemDocumento &i : d.Itens) {
        ratDesc += i.vRatDesc;
        ratAcr += i.vRatAcr;
        lei += i.vItem12741;
    }
    // Goods all discounted to nothing leave the device nothing to spread a
    // sale surcharge over: it goes with the last item instead.
    Centavos linhas = 0;
    for (const TLinhaGravada &l : g.Linhas)
        linhas += l.TOTAL_PROD;
    const Centavos noUltimo = linhas == 0 ? g.ACRESCIMO : 0;
    confere(QStringLiteral("DESCONTO / soma de vRatDesc"), g.DESCONTO, ratDesc);
    confere(QStringLiteral("ACRESCIMO / soma de vRatAcr"), g.ACRESCIMO - noUltimo, ratAcr);
    confere(QStringLiteral("soma de vItem12741 / vCFeLei12741"), lei, d.vCFeLei12741);
    if (g.Linhas.size() != d.Itens.size()) {
        r << QStringLiteral("%1 linhas gravadas, %2 itens no documento").arg(g.Linhas.size()).arg(d.Itens.size());
        return r;
    }
    for (std::size_t k = 0; k < g.Linhas.size(); ++k) {
        const TLinhaGravada &l = g.Linhas[k];
        const TItemDocumento &i = d.Itens[k];
        if (l.COD_PROD != i.cProd)
            r << QStringLiteral("item %1: linha %2 do produto %3, item do produto %4")
                     .arg(k + 1)
                     .arg(l.ID_ITEM)
                     .arg(l.COD_PROD, i.cProd);
        confere(QStringLiteral("item %1 (linha %2): TOTAL_PROD / vProd %3 - vDesc %4 + vOutro %5")
                    .arg(k + 1)
                    .arg(l.ID_ITEM)
                    .arg(Dinheiro(EmReais(i.vProd)), Dinheiro(EmReais(i.vDesc)), Dinheiro(EmReais(i.vOutro))),
                l.TOTAL_PROD + (k + 1 == g.Linhas.size() ? noUltimo : 0), i.vProd - i.vDesc + i.vOutro);
    }
    return r;
}

struct TAliquotasIBPT
{
    bool Achada = false;
    QString Tabela;
    double Municipal = 0, Estadual = 0, Federal = 0;
};

std::uint64_t Semente()
{
    bool ok = false;
    const std::uint64_t s = qEnvironmentVariable("PDV_SORTEIO_SEMENTE").toULongLong(&ok);
    return ok ? s : kSementePadrao;
}

int NumeroDoAmbiente(const char *variavel, int padrao)
{
    bool ok = false;
    const int n = qEnvironmentVariable(variavel).toInt(&ok);
    return ok ? n : padrao;
}

// One lot of the draw on a database and a device of its own.
class EmissaoSorteadaTest : public TTesteBanco, public ::testing::WithParamInterface<int>
{
protected:
    EmissaoSorteadaTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QFile::link(QString::fromUtf8(PDV_SAT_EMULADOR), pasta->Caminho(QStringLiteral("libsatemulador.so"))));
        qputenv("PDV_SAT_EMULADOR_PASTA", pasta->Caminho(QStringLiteral("sat-emulador")).toLocal8Bit());
        modulo = std::make_unique<Tdm>();
        ASSERT_TRUE(modulo->ConfigSAT);
        modulo->ConfigImpressao->FImpressoraAtiva = 0;
        sat = std::make_unique<TEmissorSAT>();
        sat->Ajusta();
        ASSERT_TRUE(sat->Consulta().Aceito);

        // The demo's goods whose tax data is complete (the others stop the
        // issuing until the operator corrects them).
        TConsulta c(QStringLiteral("SELECT COD_PROD FROM PRODUTO WHERE TIPO_PROD = 'PRODUTO' AND ATIVO = 1 "
                                   "AND COALESCE(NCM, '') <> '' AND COALESCE(CFOP, '') <> '' "
                                   "AND COALESCE(CSOSN, '') <> '' AND COALESCE(PIS, '') <> '' "
                                   "AND COALESCE(COFINS, '') <> '' AND COALESCE(ORIGEM, '') <> '' "
                                   "ORDER BY COD_PROD"));
        c.Executa();
        while (c.Proximo()) {
            // As the till finds it by its code: price, cost, unit.
            if (const std::optional<TProdutoPDV> p = BuscaProdutoPDV(c.Campo(0).toString()))
                produtos.push_back(*p);
        }
        ASSERT_GT(produtos.size(), 300u);

        // The tax table does not change during the run: each NCM is looked up
        // once through the data module, as the issuing looks it up.
        Tdm &m = *modulo;
        ambiente.ConsultaImposto = [&m, achadas = std::make_shared<QHash<QString, TAliquotasIBPT>>()](
                                       const QString &ncm, QString &tabela, double &municipal, double &estadual,
                                       double &federal) {
            auto a = achadas->find(ncm);
            if (a == achadas->end()) {
                TAliquotasIBPT nova;
                nova.Achada = m.doConsultaImpostoLeiTransparencia(ncm, nova.Tabela, nova.Municipal, nova.Estadual,
                                                                 nova.Federal);
                a = achadas->insert(ncm, nova);
            }
            tabela = a->Tabela;
            municipal = a->Municipal;
            estadual = a->Estadual;
            federal = a->Federal;
            return a->Achada;
        };
        ambiente.ExibirInformacaoAdicionalProduto = m.Le(Chaves::Geral::EXIBIR_INFORMACAO_ADICIONAL_PRODUTO);
        ambiente.MensagemRodape = m.Le(Chaves::Impressao::MENSAGEM_RODAPE);
    }

    void TearDown() override
    {
        sat.reset();
        modulo.reset();
        qunsetenv("PDV_SAT_EMULADOR_PASTA");
        TTesteBanco::TearDown();
    }

    // Stores the sales in one transaction, issues each one and records the
    // answers in another.
    void GravaEEmite(std::vector<TVendaSorteada> &vendas)
    {
        QSqlDatabase banco = dmConexao().Conexao();
        {
            TTransacao transacao(banco);
            for (TVendaSorteada &v : vendas) {
                if (!v.Falhas.isEmpty() || v.SemValor || v.Negativa)
                    continue;
                try {
                    GravaVenda(banco, v.Venda(), v.Sessao->Pagamentos().Linhas(), {}, kCaixa);
                } catch (const std::exception &e) {
                    v.Falhas << QStringLiteral("a gravação falhou: ") + TextoErro(e);
                }
            }
            transacao.Confirma();
        }
        std::vector<TNFCe> respostas;
        for (TVendaSorteada &v : vendas) {
            if (!v.Falhas.isEmpty() || v.SemValor || v.Negativa)
                continue;
            if (!Busca_ItemPedido(v.Venda().FNumeroVenda)) {
                v.Falhas << QStringLiteral("a venda gravada não tem linhas");
                continue;
            }
            try {
                const TResultadoDocumento r = sat->MontaVenda(
                    VendaFiscalDaSessao(v.Venda(), modulo->Cadeia(QStringLiteral("ItemVendaCompleto"))), ambiente);
                if (!r.Completo) {
                    v.Falhas << QStringLiteral("tributação incompleta: ") + r.ProdutoIncompleto;
                    continue;
                }
                sat->ReservaSessao();
                respostas.push_back(NFCeDaResposta(sat->EnviaVenda(), v.Venda().FNumeroVenda));
            } catch (const std::exception &e) {
                v.Falhas << QStringLiteral("a emissão falhou: ") + TextoErro(e);
            }
        }
        TTransacao transacao(banco);
        for (const TNFCe &n : respostas)
            InsereNFCe(banco, n, QStringLiteral("V"), modulo->UsuarioLogado.FCodUser, kCaixa);
        transacao.Confirma();
    }

    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TEmissorSAT> sat;
    std::vector<TProdutoPDV> produtos;
    TAmbienteDocumento ambiente;
};

TEST_P(EmissaoSorteadaTest, DocumentoDoAparelhoBateComAVendaGravada)
{
    const std::uint64_t semente = Semente();
    const int vendas = NumeroDoAmbiente("PDV_SORTEIO_VENDAS", kVendasPadrao);
    int primeira = vendas * GetParam() / kLotes;
    int ultima = vendas * (GetParam() + 1) / kLotes - 1;
    if (const int so = NumeroDoAmbiente("PDV_SORTEIO_VENDA", -1); so >= 0) {
        if (so < primeira || so > ultima)
            GTEST_SKIP() << "a venda " << so << " é de outro lote";
        primeira = ultima = so;
    }
    const int total = ultima - primeira + 1;

    int falhas = 0, semValor = 0, negativas = 0;
    QString primeiraFalha;
    QStringList outras;
    for (int inicio = primeira; inicio <= ultima; inicio += kVendasPorTransacao) {
        const int fim = std::min(ultima + 1, inicio + kVendasPorTransacao);
        std::vector<TVendaSorteada> vendas;
        for (int i = inicio; i < fim; ++i) {
            vendas.push_back(SorteiaVenda(semente, i, produtos));
            // Whatever the till told the operator while this sale was made.
            for (const TMensagemGravada &m : mensagens->Mensagens)
                vendas.back().Falhas << QStringLiteral("mensagem \"%1\": %2").arg(m.Titulo, m.Texto);
            mensagens->Mensagens.clear();
        }
        GravaEEmite(vendas);
        for (const TMensagemGravada &m : mensagens->Mensagens)
            ADD_FAILURE() << "mensagem ao gravar ou emitir as vendas " << inicio << " a " << fim - 1 << ": "
                          << m.Titulo.toStdString() << ": " << m.Texto.toStdString();
        mensagens->Mensagens.clear();

        const QHash<QString, TVendaGravada> gravadas = LeVendasGravadas(NumeroDaVenda(inicio), NumeroDaVenda(fim - 1));
        for (TVendaSorteada &v : vendas) {
            if (v.SemValor && v.Falhas.isEmpty()) {
                ++semValor;
                continue;
            }
            if (v.Negativa && v.Falhas.isEmpty()) {
                ++negativas;
                continue;
            }
            QStringList diferencas = v.Falhas;
            if (diferencas.isEmpty())
                diferencas = Diferencas(gravadas.value(v.Venda().FNumeroVenda));
            if (diferencas.isEmpty())
                continue;
            if (++falhas == 1)
                primeiraFalha = QStringLiteral("venda %1 (N_VENDA %2), semente %3; para repetir só ela: "
                                               "PDV_SORTEIO_SEMENTE=%3 PDV_SORTEIO_VENDA=%1\n"
                                               "o que foi feito:\n%4\no que difere:\n  %5")
                                    .arg(v.Indice)
                                    .arg(v.Venda().FNumeroVenda)
                                    .arg(semente)
                                    .arg(v.Roteiro.join(QLatin1Char('\n')), diferencas.join(QStringLiteral("\n  ")));
            else if (outras.size() < 20)
                outras << QString::number(v.Indice);
        }
    }
    if (semValor > 0)
        std::cout << semValor << " vendas descontadas até zero não foram emitidas (o caixa não as fecha)\n";
    if (negativas > 0)
        std::cout << negativas << " vendas com desconto acima do total não foram emitidas (o caixa não as fecha)\n";
    EXPECT_EQ(falhas, 0) << falhas << " de " << total << " vendas diferem do documento do aparelho.\n"
                         << "primeira: " << primeiraFalha.toStdString() << "\n"
                         << (outras.isEmpty() ? std::string()
                                              : "outras: " + outras.join(QStringLiteral(", ")).toStdString()
                                                    + (falhas > 21 ? " ..." : ""));
}

INSTANTIATE_TEST_SUITE_P(Lotes, EmissaoSorteadaTest, ::testing::Range(0, kLotes));

} // namespace
