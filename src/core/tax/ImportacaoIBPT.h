#pragma once
// Replacing the database's IBPT table with the rows of a table file.
//
// The file is read whole by the data module's table component and staged in
// memory; only then is the database touched, in one transaction: the old rows
// are deleted and the new ones inserted with one prepared statement. Any error
// rolls everything back, so the shop keeps the rates it had. A file of 1000
// records or fewer is not taken (a real state's table has about 13 000).
#include <QDate>
#include <QString>
#include <QVector>
#include <functional>

// One staged row, cut to the widths of the table's columns.
struct TLinhaIBPT
{
    QString NCM;         // 10
    QString VERSAO;      // 10
    QString CHAVE;       // 10
    QString DATA_INICIO; // 10, dd/mm/yyyy
    QString DATA_FIM;    // 10
    double ALIQUOTA_FEDERAL = 0;
    double ALIQUOTA_IMPORTADO = 0;
    double ALIQUOTA_ESTADUAL = 0;
    double ALIQUOTA_MUNICIPAL = 0;
    QString DESCRICAO; // 1000
};

class TTabelaIBPTax;

// The rows of an open table file, in its order.
QVector<TLinhaIBPT> StageTabelaIBPT(const TTabelaIBPTax &tabela);

struct TResultadoImportacaoIBPT
{
    bool Substituida = false; // false: the file was too small and nothing changed
    int Excluidos = 0;
    int Inseridos = 0;
};

class TImportacaoIBPT
{
public:
    // Keeps the windows alive during a long import; called every few hundred rows.
    std::function<void()> ProcessaEventos;
    // How often (in rows) the wait text and the windows are brought up to date.
    int IntervaloProgresso = 250;
    static constexpr int MinimoRegistros = 1000;

    // Opens `arquivo` with the data module's table component, stages it and
    // replaces the table when it holds more than 1000 records. The wait window
    // shows the progress. A file that cannot be read raises EErro ("Arquivo de
    // tabela IBPT não pode ser aberto!" and why) with the table untouched. A
    // database error is shown ("ERRO AO ATUALIZAR TABELA IBPT") and not raised.
    // Success is shown with the counts.
    TResultadoImportacaoIBPT Importa(const QString &arquivo);

    // The database half alone (no messages): raises EErroBanco, leaving the
    // previous rows, on any error.
    TResultadoImportacaoIBPT Grava(const QVector<TLinhaIBPT> &linhas, int registros);

private:
    void Progresso(int numero, int total);
};

// The caption of the settings window's import button: "Atualizar tabela do
// IBPT", a line break and "Vigente até: " with the validity end of the table in
// the database; empty (caption unchanged) while the table is empty.
QString LegendaBotaoIBPT();
