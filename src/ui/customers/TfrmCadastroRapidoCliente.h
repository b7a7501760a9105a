#pragma once
// The quick customer registration: a new customer (opInsert) or the one the
// lookup had chosen (opUpdate), its name, address, contact, document and
// credit. Enter goes to the next field, F5 records, Esc closes without
// recording. Leaving the CEP field with a value, or the button beside it, asks
// the address service for the street, district and city while the window stays
// in use; when the service fails, is slow or knows no address the operator is
// told and types the address.
#include "core/customers/Clientes.h"
#include "core/net/ConsultaCEP.h"
#include "ui/base/TFormBase.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmCadastroRapidoCliente : public TFormBase
{
    Q_OBJECT

public:
    explicit TfrmCadastroRapidoCliente(TOperacao operacao, QWidget *parent = nullptr);
    ~TfrmCadastroRapidoCliente() override;

    TOperacao FOperacao = opNone;
    // The customer edited with opUpdate.
    QString FCodigoCliente;

    // Loads the row: a new customer with its defaults (opInsert) or the one of
    // FCodigoCliente (opUpdate), and the heading with its code. A failure is
    // shown and false returned; the window is not to be shown then.
    bool Prepara();

    // Records the fields (F5): false, with the message shown and the focus on
    // the field to correct, when refused.
    bool Gravar();
    // Asks the address service for the CEP typed (the button "PROCURAR CEP").
    void ProcurarCEP();

    bool Gravado() const { return m_gravado; }
    const TCliente &Cliente() const { return m_cliente; }
    // The lookup in use (tests point it at their own service).
    TConsultaCEP &ConsultaCEP() { return *m_consultaCEP; }

    QLabel *lblTitulo = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtCEP = nullptr;
    QToolButton *btnProcurarCEP = nullptr;
    QLabel *lblConsultaCEP = nullptr;
    QLineEdit *edtRua = nullptr;
    QLineEdit *edtNumero = nullptr;
    QLineEdit *edtBairro = nullptr;
    QLineEdit *edtCidade = nullptr;
    QLineEdit *edtComplemento = nullptr;
    QLineEdit *edtEmail = nullptr;
    QLineEdit *edtCredito = nullptr;
    QLineEdit *edtCpfCnpj = nullptr;
    QLineEdit *edtFone = nullptr;
    QCheckBox *ckbBloquear = nullptr;
    QPushButton *btnGravar = nullptr;
    QPushButton *btnFechar = nullptr;

protected:
    bool TeclaPressionada(QKeyEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int resultado) override;

private:
    void MostraCliente();
    void LeCampos();
    void EnderecosRecebidos(const QList<TEnderecoCEP> &enderecos);
    void ConsultaFalhou(const QString &motivo);
    void FimConsulta();

    TCliente m_cliente;
    TConsultaCEP *m_consultaCEP = nullptr;
    // The CEP last asked for by leaving the field: leaving it again unchanged
    // does not ask again.
    QString m_ultimoCEP;
    bool m_gravado = false;
    bool m_fechando = false;
};
