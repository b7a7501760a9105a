#pragma once
// The whole "Atualizar Tabela IBPT" of the settings window: the question, the
// download of the state's table from the update server (or, when it cannot be
// reached, a file of the user's own), the import, and the button's caption.
#include <QString>
#include <functional>

class TAtualizacaoTabelaIBPT
{
public:
    // The file-open dialog (filter "CSV|*.csv"); empty when nothing was chosen.
    std::function<QString()> EscolheArquivo;
    // Keeps the windows alive during the import.
    std::function<void()> ProcessaEventos;
    // Sets the import button's caption (AtualizaBotoesTributacao).
    std::function<void(const QString &legenda)> DefineLegenda;

    // Runs the update. A failure of the download, of the renaming of the table
    // files or of the reading of the table file raises EErro for the program's
    // general error handling; database errors are shown by the import itself.
    // The caption is brought up to date in every case.
    void Executa();

    // The caption from the table in the database; left as it is while the
    // table is empty.
    void AtualizaBotoesTributacao();
};
