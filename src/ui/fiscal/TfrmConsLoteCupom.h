#pragma once
// Asks the tax authority which CF-e batches the shop's SAT device transmitted
// in a period and how each CF-e was processed, and shows them as a tree: one
// node per CF-e ("<number> - <status>", green when accepted, red otherwise)
// with its batch, moments, key and errors. The rules live in
// core/fiscal/ConsultaLoteCupom.h, the service in core/net/SATWebService.h.
#include "ui/base/TFormBase.h"

#include <QIcon>

class QDateEdit;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
struct TRetornoConsultaLotes;

class TfrmConsLoteCupom : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmConsLoteCupom(QWidget *parent = nullptr);

    // "Consultar": checks the required fields, keeps the settings, asks the
    // authority and fills the tree; a failure is shown and the tree stays empty.
    void Consultar();

    // The icons of accepted and rejected CF-e.
    static QIcon IconeAceito();
    static QIcon IconeRejeitado();
    // The colours of their nodes.
    static QColor CorAceito();
    static QColor CorRejeitado();

    QLabel *lblTitulo = nullptr;
    QGroupBox *gbConfiguracoes = nullptr;
    QLineEdit *edtVersaoLayout = nullptr;
    QLineEdit *edtChaveSeguranca = nullptr;
    QLabel *lblDicaChave = nullptr;
    QGroupBox *gbFiltros = nullptr;
    QLineEdit *edtNumeroSerie = nullptr;
    QLabel *lblFormatoSerie = nullptr;
    QLabel *lblDigitoSerie = nullptr;
    QDateEdit *dtpInicial = nullptr;
    QDateEdit *dtpFinal = nullptr;
    QPushButton *btnConsultar = nullptr;
    QPushButton *btnSair = nullptr;
    QTreeWidget *tvwCupons = nullptr;
    QLabel *lblTotal = nullptr;

private:
    void CarregaConfiguracoes();
    void MostraRetorno(const TRetornoConsultaLotes &retorno);
    void MostraFalha(const QString &motivo);
};
