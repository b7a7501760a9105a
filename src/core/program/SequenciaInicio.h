#pragma once
// The start-up checks that run behind the splash window.
//
// The progress runs from 0 to 101 in steps of 20 and visits 20, 40, 60, 80, 100
// and 101; after each position the window repaints and waits 450 ms:
//   20  the tax table TabelaIBPT.csv, loaded into the tax component; the log
//       says what was loaded (missing or unreadable: red line, log entry, goes on)
//   40  String_Conexao.ini (missing: red line, log entry, fails)
//   60  the connection settings object for that file, section "Conexao"
//   80  the main connection of the connection module
// The window is reached only through the functions below, so a test drives the
// whole sequence without a screen and without real waits.
#include <QColor>
#include <QString>
#include <functional>

class TTabelaIBPTax;

class TSequenciaInicio
{
public:
    // Status line colours: the line keeps its colour until a step changes it.
    static const QColor CorInicial;
    static const QColor CorFalha; // red
    static const QColor CorINI;   // navy

    // Waits `ms` milliseconds (the window keeps painting meanwhile).
    std::function<void(int ms)> Espera;
    // Shows the status line with its colour.
    std::function<void(const QString &texto, const QColor &cor)> Status;
    // Moves the progress bar.
    std::function<void(int posicao)> Posicao;
    // Repaints the window.
    std::function<void()> Repinta;
    // The tax component that TabelaIBPT.csv is loaded into (the data module's).
    // Without one only the file's presence is checked.
    TTabelaIBPTax *TabelaIBPTax = nullptr;

    static constexpr int Maximo = 101;
    static constexpr int Passo = 20;

    // Runs the checks. True when the program may go on to the main window;
    // false when it must end.
    bool Executa();

private:
    QColor m_cor = CorInicial;
    void MostraStatus(const QString &texto);
    void MostraStatus(const QString &texto, const QColor &cor);
    void Aguarda(int ms);
    // Red line, log entry and 200 ms wait: what every failed check does.
    void Falha(const QString &status, const QString &log);
    void CarregaTabela(const QString &arquivo);
};
