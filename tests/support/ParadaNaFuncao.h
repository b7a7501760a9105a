#pragma once
// Holds a running program at the entry of one of its functions, through gdb,
// so that a test can kill it exactly there (kill -9) and look at what it left
// behind: gdb attaches to the process, sets a breakpoint and lets it go on;
// once the program reaches the function, all its threads stay stopped until
// the test kills it.
//
//     TParadaNaFuncao parada;
//     ASSERT_TRUE(parada.Arma(pdv.processo.processId(), QStringLiteral("GravarNFCe")))
//         << parada.Saida().toStdString();
//     // ... the keys that make the till store the document ...
//     ASSERT_TRUE(parada.EsperaParada(30000)) << parada.Saida().toStdString();
//     parada.Mata();
//     ASSERT_TRUE(pdv.processo.waitForFinished(10000));
//
// The program is never left stopped, nor running under gdb: Mata(), or the
// destructor when a test failed before that, sends it SIGKILL and ends gdb.
#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

class TParadaNaFuncao
{
public:
    // gdb needs about a second to attach to a small program; to the till's
    // debug build (sanitizers, every Qt library to read) about 3.5 s on an
    // idle machine of two cores and 9 s with both cores busy.
    static constexpr int kPrazoAnexar = 60000;

    TParadaNaFuncao() = default;
    TParadaNaFuncao(const TParadaNaFuncao &) = delete;
    TParadaNaFuncao &operator=(const TParadaNaFuncao &) = delete;
    ~TParadaNaFuncao();

    // Attaches gdb to the running process `pid` with a breakpoint at `funcao`,
    // named as gdb names it (`GravarNFCe`, `TComponenteSAT::EnviarDadosVenda`;
    // one in a library not loaded yet is set when the library loads). True once
    // the program goes on with the breakpoint in place, so that all it does
    // from then on passes through it; false when gdb did not get that far in
    // `ms` (Saida() tells why).
    bool Arma(qint64 pid, const QString &funcao, int ms = kPrazoAnexar);
    // Waits up to `ms` for the program to stop at the function; false when it
    // did not get there (or ended first).
    bool EsperaParada(int ms);
    // Sends SIGKILL to the program, stopped at the function or not, and lets
    // gdb end; true when gdb ended by itself. The program's parent learns of
    // the death only when gdb lets go of it, so wait for the program after this.
    bool Mata();
    // What gdb wrote, for failure messages.
    QString Saida();

private:
    // Reads gdb's output until `padrao` shows in it; what matched, empty when
    // gdb ended or `ms` passed first.
    QString LeAte(const QRegularExpression &padrao, int ms);

    QProcess m_gdb;
    QByteArray m_saida;
    int m_pidfd = -1;
};
