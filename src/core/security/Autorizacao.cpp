/*
 * Turns a typed password or badge into the user who may approve a guarded action. Autoriza walks
 * the list from PrivilegiosAutorizados and hands each privilege to UsuarioPelaSenha, stopping at
 * the first user found; the employee privilege enters that list only through a setting read from
 * dm(). AcaoAutorizavel answers a separate question, which Autoriza does not ask.
 */
#include "core/security/Autorizacao.h"

#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/program/Principal.h"

namespace {

// The setting that lets an employee authorise `acao` too, or nullptr when only a
// supervisor may.
const TChaveBool *PermiteFuncionario(TAcaoFiscal acao)
{
    switch (acao) {
    case afAbrirGaveta:
        return &Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA;
    case afEditarJurosParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_JUROS;
    case afEditarDescontoParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_DESCONTO;
    case afEditarValorParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA;
    default:
        return nullptr;
    }
}

} // namespace

bool AcaoAutorizavel(TAcaoFiscal acao, bool consoleVendasAberto)
{
    switch (acao) {
    case afNone:
        return consoleVendasAberto;
    case afEstornarValor:
    case afExcluirParcela:
        return false;
    default:
        return true;
    }
}

QStringList PrivilegiosAutorizados(TAcaoFiscal acao)
{
    QStringList privilegios;
    if (const TChaveBool *chave = PermiteFuncionario(acao); chave && dm().Le(*chave))
        privilegios << PrivilegioFuncionario();
    privilegios << PrivilegioAdministracao();
    return privilegios;
}

std::optional<TUsuarioSenha> Autoriza(TAcaoFiscal acao, const QString &senha)
{
    // The third argument lets a badge count as well as a password. With the employee setting on,
    // USUARIO is searched at most twice, once per privilege.
    for (const QString &privilegio : PrivilegiosAutorizados(acao))
        if (auto usuario = UsuarioPelaSenha(senha, privilegio, true))
            return usuario;
    return std::nullopt;
}
