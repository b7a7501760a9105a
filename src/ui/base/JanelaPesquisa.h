#pragma once
// The body every search window shares: the heading bar, "Pesquisar:" over the
// search field, the grid of rows, and "Selecionar (F5)" and "Fechar (ESC)" at
// the bottom right, with their common style. The window wires the signals.
#include <QString>

class QDialog;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

struct TControlesPesquisa
{
    QLabel *lblTitulo = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QTableView *grade = nullptr;
    QPushButton *btnSelecionar = nullptr;
    QPushButton *btnFechar = nullptr;
};

// Builds the body into `janela` (whose object name must be set first: the style
// finds the window by it). The grid selects whole rows, one at a time, and is
// not editable; the buttons take no focus.
TControlesPesquisa MontaJanelaPesquisa(QDialog *janela, const QString &cabecalho,
                                       const QString &dica, const QString &nomeGrade);

// Up and Down typed in the search field walk the grid's rows. True when the
// key was one of them and the focus was in the field.
bool SetasPercorremGrade(const QKeyEvent *evento, const QWidget *foco, const TControlesPesquisa &c);
