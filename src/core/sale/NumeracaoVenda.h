#pragma once
// The number of a new sale: the till number, the id in at least four digits and
// the year's last two digits ("1000126": till 1, id 1, 2026). The id sequence
// starts again with the first sale of a new year, after a notice.
#include <QString>

struct TNumeroVenda
{
    int Id = 0;
    QString Numero; // empty after a database error (which is shown)
};

TNumeroVenda GerarNumeroVenda();
