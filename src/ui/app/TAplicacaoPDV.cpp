#include "ui/app/TAplicacaoPDV.h"

#include "core/platform/RelatorioFalha.h"

#include <exception>

TAplicacaoPDV::TAplicacaoPDV(int &argc, char **argv) : QApplication(argc, argv) {}

bool TAplicacaoPDV::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // The event counts as handled: the window that raised the error stays
        // as it was and the event loop carries on.
        MadExceptionHandler1Exception(std::current_exception());
        return true;
    }
}
