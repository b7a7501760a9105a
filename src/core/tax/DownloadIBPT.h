#pragma once
// The tax table (IBPT) of a state, downloaded from the update server into the
// program folder: the new table replaces TabelaIBPT.csv, the one it replaces is
// kept as TabelaIBPT_bkp.csv, and TabelaIBPT_temp.csv holds a download in
// progress, resumed by the next attempt while there is no current table.
#include <QString>

class TClienteFTP;

inline constexpr char NomeTabelaIBPT[] = "TabelaIBPT.csv";
inline constexpr char NomeTabelaIBPTTemporaria[] = "TabelaIBPT_temp.csv";
inline constexpr char NomeTabelaIBPTAnterior[] = "TabelaIBPT_bkp.csv";

// The table of `uf` on the update server.
QString CaminhoRemotoTabelaIBPT(const QString &uf);

// With `ftp` connected: downloads the table of `uf` and puts it in place, then
// disconnects. Raises EErro at the first step that fails, leaving the files as
// the last completed step left them (and the connection open).
void BaixaTabelaIBPT(TClienteFTP &ftp, const QString &uf);
