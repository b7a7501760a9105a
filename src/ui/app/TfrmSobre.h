#pragma once
// The support window: a small borderless window with the support contacts.
#include <QDialog>

class QLabel;
class QPushButton;
class QToolButton;

class TfrmSobre : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSobre(QWidget *parent = nullptr);

    QLabel *lblTitulo = nullptr;
    QLabel *lblTelefone = nullptr;
    QLabel *lblEmail = nullptr;
    QPushButton *btnFechar = nullptr;
    QToolButton *btnFecharTopo = nullptr;
};
