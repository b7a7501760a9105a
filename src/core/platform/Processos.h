#pragma once
// Operating-system services: the process list, ending a program by name,
// starting a program with administrator rights, the computer name.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

struct TProcesso
{
    qint64 Pid = 0;
    QString NomeExecutavel;    // file-name part of the executable ("PDV.exe", "pdv")
    QString CaminhoExecutavel; // the whole executable text as the system reports it
};

QVector<TProcesso> ListaProcessos();

// Ends every running process whose executable file name (or, failing that, whole
// executable text) equals `ExeFileName`, without regard to case. The own process
// ends at once with exit code 0 and no clean-up. Returns whether the last
// termination tried succeeded (false when no process bore the name).
bool KillTask(const QString &ExeFileName);

// File name of this program's executable.
QString NomeExecutavelProprio();

// Starts `programa` with administrator rights and does not wait for it. Where the
// platform asks for elevation, this raises its prompt. Returns false when the
// start itself failed.
bool IniciarElevado(const QString &programa, const QStringList &argumentos = {});
// Tests only: replaces the elevated start; an empty function restores it.
void DefinirInicioElevado(std::function<bool(const QString &, const QStringList &)> inicio);

// The computer's name, at most 15 characters.
QString NomeComputador();
