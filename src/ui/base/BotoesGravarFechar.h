#pragma once
// The "Gravar (F5)" / "Fechar (ESC)" pair of the small entry windows.
class QHBoxLayout;
class QPushButton;
class QWidget;

// Makes both buttons on `janela` (object names btnGravar and btnFechar, neither
// an auto-default, so Enter stays with the fields) and returns the row that
// holds them at its right. The window connects their clicks.
QHBoxLayout *LinhaGravarFechar(QWidget *janela, QPushButton *&btnGravar, QPushButton *&btnFechar);
