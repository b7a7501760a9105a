/*
 * Makes the compiled-in report templates available, once however often it is called.
 */
#include "core/reports/ModelosRelatorio.h"

#include <QtGlobal>

static void RegistraRecurso()
{
    Q_INIT_RESOURCE(relatorios);
}

void RegistraModelosRelatorio()
{
    static const bool feito = [] {
        RegistraRecurso();
        return true;
    }();
    (void)feito;
}
