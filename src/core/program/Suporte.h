#pragma once
// The support contacts the program shows (support window, splash window).
#include <QString>

inline QString TelefoneSuporte()
{
    return QStringLiteral("(11) 4000-0000");
}

inline QString EmailSuporte()
{
    return QStringLiteral("suporte@pdv.local");
}
