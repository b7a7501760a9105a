/*
 * Asks for a quantity and, when it is above zero, confirms the line the session already holds
 * prepared. The caller must therefore prepare that line before exec(). The number is typed, or
 * arrives from the scale when TfrmPDV::PesoRecebido finds this dialog through Instancia and writes
 * into edtQtde. Enter leads to Confirma, which confirms the line, closes the dialog and then
 * closes the lookup through a static hook.
 */
#include "ui/sale/TfrmQtde.h"

#include "ui/base/BarraTitulo.h"
#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "core/sale/SessaoVenda.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Set at the end of the constructor and cleared on closing. While it is set, incoming weights go
// to this dialog instead of the till's entry field.
TfrmQtde *g_instancia = nullptr;

} // namespace

TfrmQtde::TfrmQtde(TSessaoVenda &sessao, QWidget *parent) : TFormBase(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmQtde"));
    setWindowTitle(QStringLiteral("DIGITE A QUANTIDADE OU PRESSIONE [F8] PARA CAPTURAR PESO DA BALANÇA"));
    resize(460, 180);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLineEdit#edtQtde { font: bold 26pt \"Arial\"; padding: 4px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("INFORME A QUANTIDADE"));
    lblTitulo = barra.lblTitulo;
    btnFechar = barra.btnFechar;

    edtQtde = new QLineEdit(this);
    edtQtde->setObjectName(QStringLiteral("edtQtde"));
    edtQtde->setAlignment(Qt::AlignRight);
    edtQtde->setToolTip(QStringLiteral("PRESSIONE ENTER PARA ADICIONAR A QUANTIDADE DO PRODUTO"));
    edtQtde->setPlaceholderText(QStringLiteral("Peso Balança (F8)"));
    // Digits and one decimal comma.
    edtQtde->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtQtde));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    auto *campo = new QVBoxLayout;
    campo->setContentsMargins(24, 16, 24, 24);
    campo->addWidget(edtQtde);
    layout->addLayout(campo, 1);
    edtQtde->setFocus();

    // A supervisor window still open gives way to this dialog.
    if (TfrmSenhaFiscal *senha = TfrmSenhaFiscal::Instancia(); senha && senha->isVisible())
        senha->close();
    g_instancia = this;
}

TfrmQtde::~TfrmQtde()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TfrmQtde *TfrmQtde::Instancia()
{
    return g_instancia;
}

void TfrmQtde::CarregaValores(double qtde)
{
    if (qtde > 0)
        m_sessao.ConfirmarLinhaPreparada(qtde);
}

void TfrmQtde::CapturaPeso()
{
    Tdm &modulo = dm();
    if (!modulo.Le(Chaves::Balanca::ATIVA_BALANCA) || modulo.Le(Chaves::Balanca::MODO_CAPTURA) != 1)
        return;
    const TBalancaPDV &balanca = TfrmPDV::Balanca();
    try {
        // Each hook is tested before it is called, and a failed adjustment ends the capture
        // without a message; an exception does show one.
        if (!balanca.AjustaBalanca || !balanca.AjustaBalanca() || !balanca.LePeso)
            return;
        // The weight comes back through TfrmPDV::PesoRecebido into edtQtde.
        balanca.LePeso(modulo.LeInteger(QStringLiteral("BALANCA"), QStringLiteral("TIMEOUT"), 2000));
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO COMUNICAÇÃO COM A BALANÇA"),
                                                QStringLiteral("Motivo: ") + TextoErro(e));
    }
}

void TfrmQtde::Confirma()
{
    const QString texto = edtQtde->text();
    bool ok = false;
    // The validator lets a lone comma through, so the result of the parse still has to be checked.
    const double qtde = LeDecimal(texto, &ok);
    if (!ok) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            TextoMotivo(QStringLiteral("'%1' is not a valid floating point value").arg(texto)));
        edtQtde->setFocus();
        return;
    }
    CarregaValores(qtde);
    // Typing 0 closes the dialog as rejected, and CarregaValores has added no line.
    const int resultado = qtde > 0 ? Accepted : Rejected;
    // With the sale search open this ends here: the lookup hook is not called and the last weight
    // is kept.
    if (PesquisaVendasAberta && PesquisaVendasAberta()) {
        done(resultado);
        return;
    }
    done(resultado);
    if (FecharProcuraProduto)
        FecharProcuraProduto();
    // PesoRecebido ignores a weight equal to the last one. Zeroing it lets the next product weigh
    // exactly the same and still be taken.
    dm().FUltimoPeso = 0;
}

bool TfrmQtde::TeclaPressionada(QKeyEvent *evento)
{
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on an empty field is consumed without closing anything.
            if (!edtQtde->text().isEmpty())
                Confirma();
            return true;
        case Qt::Key_F8:
            CapturaPeso();
            return true;
        default:
            break;
        }
    }
    return TFormBase::TeclaPressionada(evento);
}

// Clears the pointer on closing, because the object itself lives until the caller's block ends. A
// weight arriving in between then goes to the till.
void TfrmQtde::done(int resultado)
{
    // Esc and the close button leave the prepared line out of the sale; the
    // line datasets are read-only views, so there are no pending edits to undo.
    if (g_instancia == this)
        g_instancia = nullptr;
    TFormBase::done(resultado);
}
