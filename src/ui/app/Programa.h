#pragma once
// The program's run with windows: one running copy, the data modules in their
// fixed order, the splash checks, then the main window.
#include <QString>

class QApplication;
class QTextStream;

// Runs the till on `app` and returns the process exit code:
//   0  a second copy (the running copy was asked to come to the front), or the
//      main window closed;
//   1  the splash checks failed.
int ExecutarPDV(QApplication &app);
// The windows' services of the core: the message and wait windows as the way to
// speak to the operator, system printers and the preview for the reports.
void InstalarJanelas();

// Creates the main window (its creation runs the login) and runs the message
// loop until it closes. Returns the exit code.
int AbrirJanelaPrincipal(QApplication &app);

// Writes where the program is connected (database, company, till number,
// program folder) to `saida`; needs both data modules.
void RelataConexao(QTextStream &saida);

// The run without a screen: creates the data modules and reports the connection
// on the terminal. Returns 1 when the database cannot be reached.
int ExecutarSemTela();
