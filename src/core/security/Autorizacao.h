#pragma once
// Who may authorise a guarded operation at the till: a supervisor's password or
// badge and, for the operations whose setting allows it, an employee's. The
// supervisor window asks for the password; this answers yes or no, and the
// caller carries on.
#include "core/security/Autenticacao.h"

#include <QString>
#include <QStringList>
#include <optional>

enum TAcaoFiscal {
    afNone,
    afCancelarVenda,
    afCancelarItem,
    afEstornarValor,
    afAcrescimoDescontoItem,
    afAcrescimoDescontoVenda,
    afAbrirGaveta,
    afSuprimentoSangria,
    afGravarConfiguracao,
    afExcluirParcela,
    afExcluirPagamento,
    afEditarJurosParcela,
    afEditarDescontoParcela,
    afEditarValorParcela,
    afLimparHistorico,
    afCadastrarCliente,
    afEditarCliente
};

// Whether an accepted password authorises `acao` at all. afEstornarValor and
// afExcluirParcela are asked for by no window, and afNone only stands for the
// fiscal-document cancellation while the finished-sale console is open.
bool AcaoAutorizavel(TAcaoFiscal acao, bool consoleVendasAberto);

// The privileges whose password or badge authorises `acao`, in the order they
// are tried: the employee first where its setting lets an employee authorise,
// then the supervisor.
QStringList PrivilegiosAutorizados(TAcaoFiscal acao);

// The user whose password or badge `senha` authorises `acao` (blanks at both
// ends ignored), or nothing. Raises EErroBanco.
std::optional<TUsuarioSenha> Autoriza(TAcaoFiscal acao, const QString &senha);
