#pragma once
// The crash report: what the till leaves behind when something goes wrong that
// no handler caught.
//
// Every report is a text file in the program folder,
//     RelatorioFalha-yyyyMMdd-hhmmss-<pid>.txt
// holding the subject line "PDV - " + company name, the header fields
// "CLIENTE: " + company name and "USUARIO LOGADO: " + the logged-in user's name,
// date and time, program version, the error and the call stack. When
// RELATORIO_FALHA/PASTA_COPIA names a folder, a copy of the report goes there
// too (a shared folder that the shop's support collects from, for example).
// Two reports of one process in the same second go to the same file, one after
// the other.
//
// Three roads lead here:
// - a fatal signal (SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS): the report is
//   written from the signal handler and the signal is raised again with its
//   default action, so the process still dies of it (with a core where enabled);
// - std::terminate (an exception that nobody caught, outside the event loop):
//   the report names the exception and the process aborts;
// - an exception escaping an event handler, caught by TAplicacaoPDV::notify:
//   the report is written, the operator sees "ERRO INESPERADO" and the program
//   goes on.
//
// The reporter never touches the database. What Firebird has committed is
// already on disk; what was not committed is rolled back by the engine when the
// connection dies. So nothing is flushed on the way out.
#include <QString>
#include <ctime>
#include <exception>

// Installs the handlers for the fatal signals and std::terminate, and prepares
// the file name and header for the signal road. Call it once, early in main,
// after the application object exists (the version is read from it). Calling it
// again only refreshes what was prepared.
void InstalarRelatorioFalhas();

// The company name and the logged-in user's name for the report's header. The
// program calls it after LoadConfig and after every login. It also reads
// RELATORIO_FALHA/PASTA_COPIA and the program folder again, so the signal road
// uses what was current at the last call.
void AtualizaCabecalhoFalha(const QString &empresa, const QString &usuario);

// The handler of unhandled errors: writes the report for the exception `erro`
// and, when a QApplication exists and this is its thread, shows it as
// "ERRO INESPERADO". Returns the report's path (empty when it could not be
// written).
QString MadExceptionHandler1Exception(std::exception_ptr erro);

// Writes a report for `textoErro` on the ordinary road (no signal). Returns the
// report's path, empty when it could not be written.
QString GravaRelatorioFalha(const QString &textoErro);

// The text of an exception for the report and the message window: the
// exception's own text (TextoErro), or its type when it carries none.
QString TextoExcecao(std::exception_ptr erro);

namespace RelatorioFalhaDetalhe {
// A moment split into the calendar fields of the time zone `deslocamentoUtc`
// seconds east of UTC, computed without the C library's time functions so that
// a signal handler may use it.
struct TMomentoCivil
{
    long long Ano;
    int Mes, Dia, Hora, Minuto, Segundo;
};
TMomentoCivil DecompoeMomento(std::time_t momento, long deslocamentoUtc);
} // namespace RelatorioFalhaDetalhe
