#include "core/sale/NumeracaoVenda.h"

#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"

namespace {

int ProximoId()
{
    return ConsultaValor(QStringLiteral("SELECT gen_id(gen_venda_id, 1) AS id FROM rdb$database"))
        .toInt();
}

} // namespace

TNumeroVenda GerarNumeroVenda()
{
    TNumeroVenda resultado;
    try {
        const QDateTime agora = Agora();
        const int ano = agora.date().year();

        // The id sequence starts again with the first sale of a new year. An
        // empty table (no sale ever) counts as a year long past.
        const QVariant ultima = ConsultaValor(QStringLiteral("SELECT MAX(DATA_VENDA) FROM VENDA"));
        const QDate dataUltima = ultima.toDate();
        const int anoUltima = ultima.isNull() || !dataUltima.isValid() ? 0 : dataUltima.year();
        if (anoUltima < ano) {
            const QVariant deHoje =
                ConsultaValor(QStringLiteral("SELECT FIRST 1 ID FROM VENDA WHERE DATA_VENDA = :data"),
                              {{"data", agora.date()}});
            // A sale opened and cancelled today already had the first number of
            // the year; starting the counter again would give the next sale the
            // same number, and the cancellation records of both would mix.
            const QVariant canceladaHoje = deHoje.isValid()
                ? deHoje
                : ConsultaValor(QStringLiteral("SELECT FIRST 1 ID FROM VENDA_CANCELADA WHERE "
                                               "DATA_VENDA = :data"),
                                {{"data", agora.date()}});
            if (!canceladaHoje.isValid()) {
                MensagemStatusModal(
                    tmInformation, QStringLiteral("AVISO"),
                    QStringLiteral("SISTEMA DETECTOU QUE ESSA VENDA É A PRIMEIRA DE ") +
                        QString::number(ano) +
                        QStringLiteral(" !\r\n\r\nO CONTADOR DE VENDAS SERÁ ZERADO PARA O NOVO ANO."));
                ExecutaSQL(QStringLiteral("SET GENERATOR gen_venda_id TO 0"));
            }
        }

        // Till number, the id in at least four digits, the year in two.
        const QString caixa = QString::number(dm().NumeroCaixa());
        const QString ano2 = FormatDateTime(QStringLiteral("yy"), agora);
        auto monta = [&] {
            resultado.Id = ProximoId();
            return caixa + FormatFloat(QStringLiteral("0000"), resultado.Id) + ano2;
        };

        QString numero = monta();
        // A number already taken (a sequence set back by hand, a restored
        // database) gets one more id; that one is used as it comes.
        if (ConsultaValor(QStringLiteral("SELECT ID FROM VENDA WHERE N_VENDA = :n"), {{"n", numero}})
                .isValid())
            numero = monta();
        resultado.Numero = numero;
    } catch (const std::exception &e) {
        resultado.Numero.clear();
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO AO GERAR CÓDIGO DA VENDA"), TextoMotivo(TextoErro(e)));
    }
    return resultado;
}
