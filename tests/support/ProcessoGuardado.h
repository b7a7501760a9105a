#pragma once
#include <QProcess>

// A process that is ended, whatever happens to the test, when it goes out of scope.
class TProcessoGuardado
{
public:
    QProcess processo;
    ~TProcessoGuardado()
    {
        if (processo.state() != QProcess::NotRunning) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
};
