#pragma once
// The buttons of the windows: the "Gravar (F5)" / "Fechar (ESC)" pair of the
// small entry windows, and a button the keys never land on.
#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// Makes both buttons on `janela` (object names btnGravar and btnFechar, neither
// an auto-default, so Enter stays with the fields) and returns the row that
// holds them at its right. The window connects their clicks.
QHBoxLayout *LinhaGravarFechar(QWidget *janela, QPushButton *&btnGravar, QPushButton *&btnFechar);

// A button named `nome` that takes no focus and is no auto-default: the keys
// stay with the fields and the grid, and the button is for the mouse (or its
// own key).
QPushButton *BotaoSemFoco(const QString &texto, const char *nome, QWidget *pai);
