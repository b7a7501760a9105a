#pragma once
// The till's application object. An exception that escapes an event handler
// (a click, a key, a timer) ends up here instead of unwinding through Qt's event
// loop: it goes to the crash reporter (RelatorioFalha.h), the operator sees
// "ERRO INESPERADO", and the program goes on with the next event.
#include <QApplication>

class TAplicacaoPDV : public QApplication
{
public:
    TAplicacaoPDV(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
