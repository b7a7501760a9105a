#pragma once
// The settings window's "Atualizar Tabela IBPT" button: its click and its
// caption (AtualizaBotoesTributacao). The window that holds the button calls
// these; the work itself is the core's.
class QAbstractButton;
class QWidget;

// The click: question, download or file of the user's own, import, caption.
// An error the core raises goes to the program's general error handling.
void AtualizarTabelaIBPT(QWidget *janela, QAbstractButton *botao);

// "Atualizar tabela do IBPT" and the table's validity end; unchanged while the
// table is empty.
void AtualizaBotoesTributacao(QAbstractButton *botao);
