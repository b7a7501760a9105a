#pragma once
// A slow single-value query that must not hold the window up: it runs on a
// connection of its own, cloned from the main one, in a worker thread, and the
// answer comes back on the main thread while `contexto` still exists.
#include <QString>
#include <QVariant>
#include <functional>

class QObject;

// `pronto` gets the first column of the first row, or the error's text.
void ConsultaValorEmSegundoPlano(QObject *contexto, const QString &sql,
                                 std::function<void(const QVariant &valor, const QString &erro)> pronto);
