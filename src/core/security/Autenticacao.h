#pragma once
// The login check against table USUARIO.
#include <QString>
#include <optional>

// The four columns the main window keeps for the whole run.
struct TUsuarioAutenticado
{
    QString COD_USER;
    QString DESC_USUARIO;
    QString NOME;
    QString PRIVILEGIO;
};

// The user whose login name and privilege are `user` and `privilegio` and whose
// stored password accepts `senha` (ConfereSenha); nothing when no row qualifies.
// Every value is bound as a parameter. Raises EErroBanco on a database error.
std::optional<TUsuarioAutenticado> AutenticaBanco(const QString &user, const QString &privilegio,
                                                  const QString &senha);

// The user a password alone identifies (code and name), as the cash windows and
// the supervisor window ask for it: `senha` is trimmed and checked against the
// stored password of every user (of privilege `privilegio` only, when given) and,
// with `aceitaCracha`, against their badge (GTIN) too; the first such user, in
// the order of their ids. Nothing for an empty password or when none accepts it.
// Raises EErroBanco on a database error.
struct TUsuarioSenha
{
    QString COD_USER;
    QString NOME;
};
std::optional<TUsuarioSenha> UsuarioPelaSenha(const QString &senha,
                                              const QString &privilegio = QString(),
                                              bool aceitaCracha = false);
