/*
 * Holds the logic behind the batch consultation window, from its settings to the tree nodes. The
 * settings are read, checked with CampoFaltando and copied into the service by
 * PreparaConsultaLotes; the answer then goes to NosDosCupons and TextoTotalCupons. A node's text
 * is also data: NoAntes and NoProcessadoComSucesso take it apart again, so the format NosDosCupons
 * writes must stay in step with both.
 */
#include "core/fiscal/ConsultaLoteCupom.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/security/Segredo.h"
#include "devices/base/Formatacao.h"

#include <QTime>
#include <algorithm>

namespace {

// The system's date-time text; empty for a moment the answer did not give.
QString Momento(const QDateTime &momento)
{
    return momento.isValid() ? FormatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), momento)
                             : QString();
}

int NumeroDoNo(const QString &texto)
{
    // Only the part before the first "-" counts: "000123 - X" gives 123, and text that is not a
    // number gives 0.
    return texto.section(u'-', 0, 0).trimmed().toInt();
}

} // namespace

TConfigConsLoteCupom LeConfigConsLoteCupom()
{
    TConfigConsLoteCupom config;
    config.VersaoLayout = dm().Le(Chaves::Sefaz::VERSAO_LAYOUT);
    config.NumeroSerie = dm().Le(Chaves::Sefaz::NUMERO_SERIE);
    // The key goes through LeSegredo here and GravaSegredo when saved, unlike the other two
    // values; both sides must stay paired or the stored key cannot be read back.
    config.ChaveSeguranca = LeSegredo(Chaves::Sefaz::CHAVE_SEGURANCA);
    return config;
}

void GravaConfigConsLoteCupom(const TConfigConsLoteCupom &config)
{
    dm().Grava(Chaves::Sefaz::VERSAO_LAYOUT, config.VersaoLayout);
    dm().Grava(Chaves::Sefaz::NUMERO_SERIE, config.NumeroSerie);
    GravaSegredo(Chaves::Sefaz::CHAVE_SEGURANCA, config.ChaveSeguranca);
}

TCampoConsLoteCupom CampoFaltando(const TConfigConsLoteCupom &config)
{
    // The order decides where the operator is sent: with all three fields empty, the layout
    // version is reported first.
    if (config.VersaoLayout.trimmed().isEmpty())
        return TCampoConsLoteCupom::VersaoLayout;
    if (config.ChaveSeguranca.trimmed().isEmpty() || config.NumeroSerie.trimmed().isEmpty())
        return TCampoConsLoteCupom::ChaveSeguranca;
    return TCampoConsLoteCupom::Nenhum;
}

int LeNumeroSerie(const QString &texto)
{
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    // "0012" gives 12, while "12a", "-5" and a number too large for an int all give 0.
    return ok && numero >= 0 ? numero : 0;
}

void PreparaConsultaLotes(TSATWebService &servico, const TConfigConsLoteCupom &config,
                          const QDate &inicial, const QDate &final)
{
    servico.UF = QStringLiteral("SP");
    servico.VersaoLayout = config.VersaoLayout.trimmed();
    servico.NumeroSerie = LeNumeroSerie(config.NumeroSerie);
    // Both days are included in full: the same day given twice covers 00:00:00 to 23:59:59.
    servico.DataInicial = QDateTime(inicial, QTime(0, 0, 0));
    servico.DataFinal = QDateTime(final, QTime(23, 59, 59));
    servico.ChaveSeguranca = config.ChaveSeguranca.trimmed();
    servico.Url = dm().Le(Chaves::Sefaz::URL_CONSULTA_LOTES);
    servico.TempoLimiteSegundos = dm().Le(Chaves::Sefaz::TEMPO_LIMITE_SEGUNDOS);
    servico.ArquivoCA = dm().Le(Chaves::Sefaz::CERTIFICADO_CA);
}

QList<TNoCupom> NosDosCupons(const TRetornoConsultaLotes &retorno)
{
    QList<TNoCupom> nos;
    for (const TLoteCFe &lote : retorno.Lote) {
        for (const TCFeLote &cfe : lote.InfCFe) {
            TNoCupom no;
            no.Texto = cfe.nCupom + QStringLiteral(" - ") + cfe.Situacao;
            no.Aceito = cfe.Situacao == QLatin1StringView(kSituacaoProcessadoComSucesso);
            no.Detalhes = {
                QStringLiteral("Lote= ") + lote.NRec,
                QStringLiteral("Data / Hora Envio do Lote= ") + Momento(lote.dhEnvioLote),
                QStringLiteral("Data / Hora Processamento= ") + Momento(lote.dhProcessamento),
                QStringLiteral("Chave= ") + cfe.Chave,
                QStringLiteral("Erros= ") + cfe.Erros,
            };
            nos << no;
        }
    }
    // The sort is stable, so nodes with equal numbers, including those that count as 0, keep the
    // order of the answer.
    std::stable_sort(nos.begin(), nos.end(), [](const TNoCupom &a, const TNoCupom &b) {
        return NoAntes(a.Texto, b.Texto);
    });
    return nos;
}

bool NoAntes(const QString &a, const QString &b)
{
    return NumeroDoNo(a) < NumeroDoNo(b);
}

bool NoProcessadoComSucesso(const QString &texto)
{
    // The comparison is exact, including the single blank after the dash: "9 - Processado com
    // Sucesso" passes, but a second blank or other letter case does not. Text without a dash is
    // never accepted.
    const qsizetype traco = texto.indexOf(u'-');
    return traco >= 0
           && texto.mid(traco + 1)
                  == QStringLiteral(" ") + QLatin1StringView(kSituacaoProcessadoComSucesso);
}

QString TextoTotalCupons(const TRetornoConsultaLotes &retorno)
{
    // No batch gives empty text, while batches that contain no CF-e still give a total of 0.
    if (retorno.Lote.isEmpty())
        return {};
    qsizetype total = 0;
    for (const TLoteCFe &lote : retorno.Lote)
        total += lote.InfCFe.size();
    return QStringLiteral("Total de Cupons no Período: %1").arg(total);
}
