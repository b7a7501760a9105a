/*
 * Settles whose code the cancellation carries: the logged-in user's, unless the password window,
 * which receives its address, puts another there; a refusal stops before CancelarCupomFiscal.
 */
#include "ui/fiscal/CancelamentoAutorizado.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/sale/uSenhaFiscal.h"

bool CancelarVendaAutorizada(const QString &numeroVenda, QWidget *owner)
{
    Tdm &modulo = dm();
    QString supervisor = modulo.UsuarioLogado.FCodUser;
    if (modulo.Le(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_VENDA)
        && !TfrmSenhaFiscal::Solicitar(afNone, &supervisor))
        return false;
    CancelarCupomFiscal(numeroVenda, supervisor, owner);
    return true;
}
