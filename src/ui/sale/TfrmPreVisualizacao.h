#pragma once
// The text preview of a document the till has not printed: for now a pre-sale
// (the search's "Visualizar"), laid out as the receipt printer would, on a
// yellow page in a fixed-pitch font so its columns line up. Esc or
// "Fechar (ESC)" closes it.
#include "ui/base/TFormBase.h"

#include <QString>

class QLabel;
class QPushButton;
class QTextEdit;

enum TPreVisualizacao {
    tpPreVenda
};

class TfrmPreVisualizacao : public TFormBase
{
    Q_OBJECT

public:
    // With `tipo` tpPreVenda, shows the preview of pre-sale `numero`.
    TfrmPreVisualizacao(TPreVisualizacao tipo, const QString &numero, QWidget *parent = nullptr);

    // Fills the view with the preview of pre-sale `NumeroPreVenda`; a database
    // failure is shown and leaves the view empty.
    void PreVisualizarPreVenda(const QString &NumeroPreVenda);

    TPreVisualizacao FTipo;

    QLabel *lblTitulo = nullptr;
    QTextEdit *redtPreVisualizacao = nullptr;
    QPushButton *btnFechar = nullptr;
};
