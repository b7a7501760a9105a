#include "core/base/Relogio.h"

namespace {
// Starts out invalid, so Agora() reads the system clock until a valid moment is set.
QDateTime g_fixo;
}

QDateTime Agora()
{
    return g_fixo.isValid() ? g_fixo : QDateTime::currentDateTime();
}

QDate Hoje()
{
    return Agora().date();
}

void DefinirRelogio(const QDateTime &momento)
{
    g_fixo = momento;
}
