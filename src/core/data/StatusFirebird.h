#pragma once
// The text of a Firebird status vector, for the code that calls the client
// library directly instead of going through Qt's driver.
#include <QString>
#include <ibase.h>

// The library's messages for `status`, in order, joined by `separador`.
QString TextoStatusFirebird(const ISC_STATUS *status, const QString &separador);
