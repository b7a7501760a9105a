#pragma once
// Cancelling a stored sale from the finished-sale console: a supervisor's
// authorisation when the settings ask for one, then the issuing window with
// "CANCELAR".
#include <QString>

class QWidget;

// Returns false when the authorisation was not given (nothing happened).
// Errors of the cancellation reach the caller.
bool CancelarVendaAutorizada(const QString &numeroVenda, QWidget *owner);
