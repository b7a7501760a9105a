#pragma once
// User passwords of table USUARIO.
//
// The till keeps a password as "pbkdf2_sha256$<iterations>$<salt hex>$<hash hex>"
// (PBKDF2-HMAC-SHA256, 16 random bytes of salt, 32-byte hash). The back-office
// system that also maintains USUARIO may still write a password in clear; such a
// value is compared as text, exactly as the database compared it before.
#include <QString>

// Iterations of every hash the till makes.
inline constexpr int kIteracoesSenha = 100000;

// A new stored value for `senha`, with fresh random salt. Raises EErro when the
// system cannot give random bytes.
QString GerarHashSenha(const QString &senha);

// Whether `digitada` is the password behind `armazenada`. A stored value that
// starts with "pbkdf2_sha256$" is a hash: recomputed and compared in constant
// time; a malformed one accepts nothing. Any other value is a password in clear
// and must equal the typed text. An empty stored value accepts nothing.
bool ConfereSenha(const QString &digitada, const QString &armazenada);
