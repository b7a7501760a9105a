#include "core/receivables/ComprovantePagamento.h"

#include "core/data/Tdm.h"
#include "core/printing/CaminhoPapel.h"
#include "core/reports/ModelosRelatorio.h"
#include "devices/base/Formatacao.h"
#include "devices/posprinter/TImpressoraPOS.h"

namespace {

// Receipts on one 297 mm page of the roll: a receipt is about 40 mm high, and
// a page of five leaves room for names over several lines. A receipt is never
// cut between two pages.
constexpr int kComprovantesPorPagina = 5;

QString Dinheiro(double valor)
{
    return FormatFloat(QStringLiteral("##,##0.00"), valor);
}

QString DataHora(const QDateTime &momento)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), momento);
}

// `texto` between the opening and closing `tag`; nothing for an empty text.
QString Marcado(const QString &texto, const QString &tag)
{
    if (texto.isEmpty())
        return {};
    return QLatin1Char('<') + tag + QLatin1Char('>') + texto + QStringLiteral("</") + tag
           + QLatin1Char('>');
}

// `esquerda` at the left edge and `direita` at the right edge of one line, both
// in `tag`. When the two do not fit side by side, `direita` goes to a line of
// its own at the right instead of wrapping under the left one.
QStringList DuasColunas(const QString &esquerda, const QString &direita, const QString &tag,
                        int colunas)
{
    if (direita.isEmpty())
        return {QStringLiteral("</ae>") + Marcado(esquerda, tag)};
    const int brancos = colunas - static_cast<int>(esquerda.size() + direita.size());
    if (brancos < 1)
        return {QStringLiteral("</ae>") + Marcado(esquerda, tag),
                QStringLiteral("</ad>") + Marcado(direita, tag)};
    return {QStringLiteral("</ae>") + Marcado(esquerda, tag) + QString(brancos, QLatin1Char(' '))
            + Marcado(direita, tag)};
}

const QString kSublinhado = QStringLiteral("s");
const QString kNegrito = QStringLiteral("n");

} // namespace

QString ParcelaComprovante(const TComprovantePagamento &comprovante)
{
    if (comprovante.Parcela.isEmpty() && comprovante.TotalParcela.isEmpty())
        return {};
    return comprovante.Parcela + QLatin1Char('/') + comprovante.TotalParcela;
}

QStringList LinhasComprovantes(const std::vector<TComprovantePagamento> &comprovantes,
                               const QString &estabelecimento, const QString &responsavel,
                               int colunas)
{
    QStringList l;
    for (const TComprovantePagamento &c : comprovantes) {
        l << QStringLiteral("</ce><n>Comprovante de Pagamento</n>")
          << QStringLiteral("</ae>") + Marcado(QStringLiteral("Cliente"), kSublinhado)
          << QStringLiteral("</ae>") + Marcado(c.Cliente, kNegrito);
        l << DuasColunas(QStringLiteral("Venda"), QStringLiteral("Parcela"), kSublinhado, colunas);
        l << DuasColunas(c.Venda, ParcelaComprovante(c), kNegrito, colunas);
        l << DuasColunas(QStringLiteral("Valor Pago R$"), QStringLiteral("Responsável"),
                         kSublinhado, colunas);
        l << DuasColunas(Dinheiro(c.ValorPago), responsavel, kNegrito, colunas);
        l << QStringLiteral("</ce>") + DataHora(c.DataHora)
          << QStringLiteral("</ce>") + estabelecimento << QStringLiteral("</linha_simples>")
          << QStringLiteral("</corte_parcial>");
    }
    return l;
}

std::unique_ptr<TRelatorio>
RelatorioComprovantes(const std::vector<TComprovantePagamento> &comprovantes, bool multiplos,
                      const QString &estabelecimento, const QString &responsavel)
{
    RegistraModelosRelatorio();
    // One template for both names: the single receipt is a list of one.
    auto r = std::make_unique<TRelatorio>(multiplos ? QStringLiteral("frxReportMultipagamento")
                                                    : QStringLiteral("frxReportComprovante"),
                                          TTamanhoPagina::Bobina80mm);
    QList<QVariantMap> linhas;
    for (const TComprovantePagamento &c : comprovantes) {
        const int n = static_cast<int>(linhas.size());
        QVariantMap linha{
            {QStringLiteral("venda"), c.Venda},
            {QStringLiteral("cliente"), c.Cliente},
            {QStringLiteral("valor_pago"), Dinheiro(c.ValorPago)},
            {QStringLiteral("data_hora"), DataHora(c.DataHora)},
            {QStringLiteral("QUEBRA_PAGINA"), n > 0 && n % kComprovantesPorPagina == 0
                                                  ? QStringLiteral("always")
                                                  : QStringLiteral("auto")},
        };
        // Left out on the grouped receipt, so the template prints no lone "/".
        if (!ParcelaComprovante(c).isEmpty()) {
            linha.insert(QStringLiteral("parcela"), c.Parcela);
            linha.insert(QStringLiteral("total_parcela"), c.TotalParcela);
        }
        linhas << linha;
    }
    r->Conjunto(QStringLiteral("frxDBDatasetComprovante"), linhas);
    r->Variavel(QStringLiteral("estabelecimento"), estabelecimento);
    r->Variavel(QStringLiteral("responsavel"), responsavel);
    return r;
}

void ImprimirComprovantes(const std::vector<TComprovantePagamento> &comprovantes, bool multiplos,
                          bool visualizar)
{
    if (comprovantes.empty())
        return;
    Tdm &modulo = dm();
    const QString estabelecimento =
        modulo.ConfigEmpresa ? modulo.ConfigEmpresa->FRazaoSocial : QString();
    const QString responsavel = modulo.UsuarioLogado.FNomeUser;
    if (visualizar) {
        RelatorioComprovantes(comprovantes, multiplos, estabelecimento, responsavel)->Visualizar();
        return;
    }
    if (!ImpressoraAtiva())
        return;
    if (CaminhoPapel() == TCaminhoPapel::Relatorio) {
        RelatorioComprovantes(comprovantes, multiplos, estabelecimento, responsavel)
            ->ImprimirEm(ImpressoraRelatorios());
        return;
    }
    modulo.AjustaImpressora();
    TImpressoraPOS &pos = *modulo.ImpressoraPOS;
    pos.Buffer.append(
        LinhasComprovantes(comprovantes, estabelecimento, responsavel, pos.Colunas()));
    pos.ImprimirBuffer();
}
