/*
 * Appends time-stamped UTF-8 lines to the start-up log and reports a failed write in a message box
 * instead of raising it.
 */
#include "core/program/LogInicializacao.h"

#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"

#include <QFile>

QString LinhaLogInicializacao(const QDateTime &momento, const QString &texto)
{
    return FormatDateTime(QStringLiteral("dd/mm/yyyy - hh:mm:ss"), momento) +
           QStringLiteral(" - ") + texto;
}

void GravaLogInicializacao(const QString &texto)
{
    QFile arquivo(ArquivoNaPasta(QStringLiteral("log.txt")));
    const QByteArray linha = (LinhaLogInicializacao(Agora(), texto) + QLatin1Char('\n')).toUtf8();
    // The flush is part of the test because a buffered write may fail only when it reaches the
    // disk.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ||
        arquivo.write(linha) != linha.size() || !arquivo.flush()) {
        ShowMessage(QStringLiteral("Erro ao gravar log de inicialização: ") + arquivo.errorString());
    }
}
