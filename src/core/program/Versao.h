#pragma once
// The program's version text and the date of its last update.
#include <QDateTime>
#include <QString>

// The four numbers of the version, major first, joined by "."; each number is
// written in decimal and keeps only its first two digits (3,0,0,0 -> "3.0.0.0";
// a build number 123 -> "12"). With an empty `Executavel`, or the path of this
// program's own executable, it describes the running program. Other executables
// carry no version this system can read here: the text is then empty.
QString GetBuildInfo(const QString &Executavel = {});

// The version text for four numbers, cut as GetBuildInfo cuts them.
QString TextoVersao(unsigned maior, unsigned menor, unsigned revisao, unsigned build);

// Date and time of the last change of the executable file (this program's own
// when `Executavel` is empty). Invalid when the file cannot be found.
QDateTime DataUltimaAtualizacao(const QString &Executavel = {});
