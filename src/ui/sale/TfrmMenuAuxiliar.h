#pragma once
// The auxiliary menu of the till (F6 while no sale is open): cash register,
// supply and withdrawal, sales and stock queries, settings. Each entry runs the
// till's own action; the menu stays open until "Fechar" or Esc.
#include "ui/base/TFormBase.h"

class QKeyEvent;
class TfrmPDV;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class TfrmMenuAuxiliar : public TFormBase
{
    Q_OBJECT

public:
    // The menu of `pdv`, over it.
    explicit TfrmMenuAuxiliar(TfrmPDV &pdv);

    // Runs entry `linha` of the list (0-based); the last one closes the menu.
    void Executa(int linha);

    QLabel *lblTitulo = nullptr;
    QListWidget *tvMenuAuxiliar = nullptr;
    QToolButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;

private:
    TfrmPDV &m_pdv;
};
