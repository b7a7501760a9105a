#include "core/security/Autenticacao.h"

#include "core/data/Consulta.h"
#include "core/security/SenhaUsuario.h"

std::optional<TUsuarioAutenticado> AutenticaBanco(const QString &user, const QString &privilegio,
                                                  const QString &senha)
{
    // USUARIO keeps password hashes, so the password is checked here rather than
    // in the statement; the first row whose password matches wins.
    TConsulta c(QStringLiteral("SELECT COD_USER, DESC_USUARIO, NOME, PRIVILEGIO, SENHA FROM USUARIO "
                               "WHERE DESC_USUARIO = :user AND PRIVILEGIO = :privilegio"));
    c.Params({{"user", user}, {"privilegio", privilegio}});
    c.Executa();
    while (c.Proximo()) {
        const QVariant armazenada = c.Campo(4);
        if (armazenada.isNull() || !ConfereSenha(senha, armazenada.toString()))
            continue;
        return TUsuarioAutenticado{c.Campo(0).toString(), c.Campo(1).toString(),
                                   c.Campo(2).toString(), c.Campo(3).toString()};
    }
    return std::nullopt;
}

std::optional<TUsuarioSenha> UsuarioPelaSenha(const QString &senha, const QString &privilegio,
                                              bool aceitaCracha)
{
    const QString digitada = senha.trimmed();
    if (digitada.isEmpty())
        return std::nullopt;
    // The stored passwords are hashes: each row is checked here, not in SQL. Only
    // the fixed condition is chosen; the privilege is a parameter.
    TConsulta c(QStringLiteral("SELECT COD_USER, NOME, SENHA, GTIN FROM USUARIO") +
                (privilegio.isEmpty() ? QString() : QStringLiteral(" WHERE PRIVILEGIO = :privilegio")) +
                QStringLiteral(" ORDER BY ID"));
    if (!privilegio.isEmpty())
        c.Param(QStringLiteral("privilegio"), privilegio);
    c.Executa();
    while (c.Proximo()) {
        const QVariant cracha = c.Campo(3);
        const QVariant armazenada = c.Campo(2);
        const bool peloCracha = aceitaCracha && !cracha.isNull() && cracha.toString() == digitada;
        if (peloCracha || (!armazenada.isNull() && ConfereSenha(digitada, armazenada.toString())))
            return TUsuarioSenha{c.Campo(0).toString(), c.Campo(1).toString()};
    }
    return std::nullopt;
}
