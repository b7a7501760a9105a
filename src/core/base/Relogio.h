#pragma once
// The till's clock. Everything that stamps a date or time asks here, so tests
// can stand the clock at a year change, a due date or half an hour later.
#include <QDateTime>

QDateTime Agora();
QDate Hoje();

// Tests only: fixes the clock at `momento`; an invalid value gives back the system clock.
void DefinirRelogio(const QDateTime &momento);
