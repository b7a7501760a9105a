#pragma once
// The start-up log: log.txt in the program folder, one line per entry,
// "dd/mm/yyyy - hh:mm:ss - texto".
#include <QDateTime>
#include <QString>

// Appends `texto` stamped with the till's clock (Agora()), creating the file when
// missing. A failure to write shows the plain error box
// "Erro ao gravar log de inicialização: " followed by the error text.
void GravaLogInicializacao(const QString &texto);

// The line written for `texto` at `momento`, without the line break.
QString LinhaLogInicializacao(const QDateTime &momento, const QString &texto);
