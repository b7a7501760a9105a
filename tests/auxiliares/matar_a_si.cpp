// Calls KillTask with its own executable name: the process must end there with
// exit code 0. Reaching the end means KillTask returned, which is a failure.
#include "core/platform/Processos.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    KillTask(NomeExecutavelProprio().toLower());
    return 99;
}
