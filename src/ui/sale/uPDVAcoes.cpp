// The till's function keys, auxiliary-menu actions and scale reading.
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/program/Principal.h"
#include "core/platform/RelatorioFalha.h"
#include "core/data/Tdm.h"
#include "ui/base/Janelas.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/TfrmMenuAuxiliar.h"
#include "ui/sale/TfrmQtde.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QAction>
#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

// Shared by the guards below that refuse a key with a reason. Guards that simply return leave the
// operator without a message.
void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

} // namespace
// ---------------------------------------------------------------------------
// Function keys

void TfrmPDV::IncluirProduto()
{
    if (!FSessao->Aberta())
        return;
    ExecutaOuAvisa(Ganchos().AbrirProcuraProduto, this, QString());
}

// Opens the item cancellation window on the current sale. The checks run from cheapest to most
// intrusive: open sale, items in the list, then the supervisor's password if the setting asks for
// it. Once the password step is reached, every way out puts the focus back on the entry field.
void TfrmPDV::CancelarItem()
{
    if (!FSessao->Aberta())
        return;
    if (Venda().QtdeItemLista() == 0) {
        Alerta(QStringLiteral("NÃO EXISTEM ITENS NESSA VENDA !"));
        return;
    }
    if (dm().Le(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_ITEM)) {
        // The cancellation logs and the stored sale carry the supervisor.
        QString supervisor;
        if (!TfrmSenhaFiscal::Solicitar(afCancelarItem, &supervisor)) {
            VoltaParaEntrada();
            return;
        }
        // Set before the dialog opens, so that whatever is cancelled inside it already finds the
        // supervisor in the session.
        FSessao->DefinirSupervisor(supervisor);
    }
    {
        // The inner block destroys the dialog before VoltaParaEntrada moves the focus.
        TfrmCancelaItem dialogo(*FSessao, this);
        dialogo.exec();
    }
    VoltaParaEntrada();
}

// Same shape as CancelarItem, with two differences: a closed sale is announced instead of ignored,
// and Solicitar is called without a place for the user's code, so the authorisation only opens the
// dialog and is not passed to the session.
void TfrmPDV::DescontoAcrescimoItem()
{
    if (!FSessao->Aberta()) {
        Alerta(QStringLiteral("É NECESSÁRIO UMA VENDA ABERTA !"));
        return;
    }
    if (Venda().QtdeItemLista() == 0) {
        Alerta(QStringLiteral("ESSA VENDA NÃO POSSUI ITENS!"));
        return;
    }
    // The order of the && matters: with the setting off, the password window is not shown at all.
    if (dm().Le(Chaves::Geral::SOLICITA_SENHA_ACRESCIMO_DESCONTO_ITEM)
        && !TfrmSenhaFiscal::Solicitar(afAcrescimoDescontoItem)) {
        VoltaParaEntrada();
        return;
    }
    {
        TfrmAcrescimoDesconto dialogo(*FSessao, this);
        dialogo.exec();
    }
    VoltaParaEntrada();
}

// Asks for the supervisor first and leaves the open-sale check and the yes/no question to
// CancelarVenda. A refused password ends here, before the sale is touched.
void TfrmPDV::CancelarVendaComAutorizacao()
{
    if (dm().Le(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_VENDA)) {
        QString supervisor;
        if (!TfrmSenhaFiscal::Solicitar(afCancelarVenda, &supervisor)) {
            VoltaParaEntrada();
            return;
        }
        FSessao->DefinirSupervisor(supervisor);
    }
    CancelarVenda();
    VoltaParaEntrada();
}

void TfrmPDV::CancelarVenda()
{
    if (!FSessao->Aberta())
        return;
    if (!MensagemConfimation(tmErro, QStringLiteral("CONFIRMAÇÃO"),
                             QStringLiteral("DESEJA CANCELAR ESSA VENDA?"), tbSim))
        return;
    FSessao->CancelarVenda();
}

// The key's entry to FinalizarVenda. It adds the open-sale check, so pressing the key on a free
// till stays silent instead of showing FinalizarVenda's own warning.
void TfrmPDV::FinalizarVendaTecla()
{
    if (!FSessao->Aberta())
        return;
    try {
        FinalizarVenda();
    } catch (...) {
        // A failed storage goes to the error report here rather than through the
        // toolkit's frames; the sale stays open for another F5.
        MadExceptionHandler1Exception(std::current_exception());
    }
    // Reached after a stored sale, a refused one and a reported exception alike, so the operator
    // can always go on from the entry field.
    VoltaParaEntrada();
}

void TfrmPDV::MenuAuxiliar()
{
    if (FSessao->Aberta())
        return;
    TfrmMenuAuxiliar menu(*this);
    menu.exec();
    VoltaParaEntrada();
}

// A pre-sale can only be loaded into a till that is free. An open sale gets a message; a status
// that is neither open nor spFechado is turned away silently by the second check.
void TfrmPDV::CarregarPreVenda()
{
    if (FSessao->Aberta()) {
        Alerta(QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
        return;
    }
    if (FSessao->Status() != spFechado)
        return;
    ExecutaOuAvisa(Ganchos().AbrirPreVenda, *this);
    VoltaParaEntrada();
}

void TfrmPDV::Parcela()
{
    ExecutaOuAvisa(Ganchos().AbrirParcela);
    VoltaParaEntrada();
}

void TfrmPDV::Cliente()
{
    ExecutaOuAvisa(Ganchos().AbrirProcuraCliente, this);
    VoltaParaEntrada();
}

void TfrmPDV::AbreGaveta()
{
    // The drawer opens only when drawer control is on and a supervisor has authorised it. With
    // control off, the left side of the && stops both the password window and the opening.
    if (dm().Le(Chaves::Gaveta::CONTROLA_GAVETA) && TfrmSenhaFiscal::Solicitar(afAbrirGaveta))
        dm().AbreGaveta();
    VoltaParaEntrada();
}

// Unlocks the unit price field for typing. Nothing in the sale changes yet: ConfirmaValorUnitario
// passes the typed price on, and FechaValorUnitario locks the field again.
void TfrmPDV::EditarValor()
{
    if (!dm().Le(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO)) {
        Alerta(QStringLiteral("VOCÊ NÃO POSSUI PERMISSÃO PARA ALTERAR VALOR DO PRODUTO !"));
        return;
    }
    // An empty field means there is no price on show to edit, so the field stays locked.
    if (edtValor_Unitario->text().isEmpty())
        return;
    edtValor_Unitario->setReadOnly(false);
    edtValor_Unitario->setFocusPolicy(Qt::StrongFocus);
    edtValor_Unitario->setFocus();
    edtValor_Unitario->selectAll();
}

// Reverses EditarValor. Calling it on a field already locked only sets the same state again, which
// is why FinalizarVenda can call it without checking. The read-only state also makes
// ConfirmaValorUnitario return at once.
void TfrmPDV::FechaValorUnitario()
{
    edtValor_Unitario->setReadOnly(true);
    edtValor_Unitario->setFocusPolicy(Qt::NoFocus);
    VoltaParaEntrada();
}

// Passes the typed price to the last item of the sale. Alerts and focus changes happen while it
// runs, and m_confirmandoValor stops a second call that they might set off. Each exit past the
// first check has to release the flag, or later edits would be ignored.
void TfrmPDV::ConfirmaValorUnitario()
{
    if (m_confirmandoValor || edtValor_Unitario->isReadOnly())
        return;
    m_confirmandoValor = true;
    const QString texto = edtValor_Unitario->text().trimmed();
    // The text was trimmed, so a field holding only spaces counts as empty. The field stays
    // unlocked and focused for another try.
    if (texto.isEmpty()) {
        Alerta(QStringLiteral("INFORME UM VALOR UNITÁRIO IGUAL OU MAIOR QUE ZERO !"));
        edtValor_Unitario->setFocus();
        m_confirmandoValor = false;
        return;
    }
    // Without a last item there is nothing to receive the price, so the field is locked again
    // instead of waiting for a new value.
    if (!Venda().UltimoItem()) {
        Alerta(QStringLiteral("ITEM NÃO ENCONTRADO PARA EDIÇÃO !"));
        FechaValorUnitario();
        m_confirmandoValor = false;
        return;
    }
    FSessao->EditarValorUltimoItem(LeDecimal(texto));
    FechaValorUnitario();
    m_confirmandoValor = false;
}

void TfrmPDV::VoltaParaEntrada()
{
    // A hidden window or a disabled entry field keeps the focus where it is.
    if (isVisible() && edtConsulta->isEnabled())
        edtConsulta->setFocus();
}

// ---------------------------------------------------------------------------
// Auxiliary menu actions

bool TfrmPDV::Acesso(const QString &janela)
{
    return ::VerificaAcesso(dm().UsuarioLogado.FPrivilegio, janela, true);
}

void TfrmPDV::FechamentoCaixa()
{
    if (!Acesso(QStringLiteral("frmFechamento_Caixa")))
        return;
    ExecutaOuAvisa(Ganchos().AbrirFechamentoCaixa);
    LiberaSeCaixaAberto();
}

void TfrmPDV::Suprimento()
{
    if (!Acesso(QStringLiteral("frmSuprimento")))
        return;
    if (FSessao->Aberta()) {
        Alerta(QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
        return;
    }
    ExecutaOuAvisa(Ganchos().AbrirSuprimento);
    LiberaSeCaixaAberto();
}

// Asks for the exact status spFechado, whereas Suprimento only refuses while a sale is open.
void TfrmPDV::ConsultarVendas()
{
    if (!Acesso(QStringLiteral("frmConsultaVendaFinalizada")))
        return;
    if (FSessao->Status() != spFechado) {
        Alerta(QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
        return;
    }
    ExecutaOuAvisa(Ganchos().AbrirConsultaVendas);
}

// Uses the same product search hook as IncluirProduto, but without needing an open sale.
void TfrmPDV::ConsultarEstoque()
{
    ExecutaOuAvisa(Ganchos().AbrirProcuraProduto, this, QString());
}

void TfrmPDV::ConfiguracaoPDV()
{
    if (!Acesso(QStringLiteral("frmConfig")))
        return;
    ExecutaOuAvisa(Ganchos().AbrirConfiguracao);
    // The settings window may have changed the scale mode or the instalment option, so both are
    // applied again at once, without waiting for a restart.
    AplicaConfiguracaoBalanca();
    actParcela->setEnabled(dm().Le(Chaves::Geral::ATIVA_CREDIARIO));
}

// ---------------------------------------------------------------------------
// Scale

void TfrmPDV::AplicaConfiguracaoBalanca()
{
    // The timer and the capture action exclude each other: scale off disables both, capture mode 0
    // runs the timer with the action disabled, and any other mode stops the timer and enables the
    // action.
    Tdm &modulo = dm();
    if (!modulo.Le(Chaves::Balanca::ATIVA_BALANCA)) {
        tmrPeso->stop();
        actCapturaPeso->setEnabled(false);
        return;
    }
    if (modulo.Le(Chaves::Balanca::MODO_CAPTURA) == 0) {
        actCapturaPeso->setEnabled(false);
        tmrPeso->start();
    } else {
        tmrPeso->stop();
        actCapturaPeso->setEnabled(true);
    }
}

void TfrmPDV::CapturaPeso()
{
    Tdm &modulo = dm();
    if (!modulo.Le(Chaves::Balanca::ATIVA_BALANCA))
        return;
    TBalancaPDV &balanca = Balanca();
    if (!balanca.AjustaBalanca || !balanca.LePeso) {
        // No scale driver in this version; the timer of the automatic reading
        // stays quiet.
        if (!tmrPeso->isActive())
            FuncaoNaoDisponivel();
        return;
    }
    // A scale that could not be adjusted ends this attempt with the timer untouched, so automatic
    // reading tries again at the next tick.
    if (!balanca.AjustaBalanca())
        return;
    // The timer's state is remembered before it is stopped. Stopping it keeps another tick from
    // starting a second reading while this one, or its error message, is still in progress.
    const bool automatico = tmrPeso->isActive();
    tmrPeso->stop();
    try {
        balanca.LePeso(modulo.LeInteger(QStringLiteral("BALANCA"), QStringLiteral("TIMEOUT"), 2000));
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro,
                                                QStringLiteral("ERRO NA COMUNICAÇÃO COM A BALANÇA"),
                                                TextoMotivo(TextoErro(e)));
    }
    // Also reached after a reported reading error, so one failed reading does not end the
    // automatic mode. A reading asked for by key leaves the timer stopped.
    if (automatico)
        tmrPeso->start();
}
