#pragma once
// Secrets kept in String_Conexao.ini (passwords of outside servers), never in
// the clear.
//
// A protected value is "ENC1:" + base64 of nonce (12 bytes) | ciphertext | tag
// (16 bytes), AES-256-GCM under a 32-byte key of the program folder's
// ArquivoChaveSegredos, made on first use and readable by its owner alone.
// A value without the prefix is a secret typed by hand into the file, in the
// clear; reading it through LeSegredo stores it protected.
#include "core/config/ChavesConfiguracao.h"

#include <QString>

inline constexpr char NomeArquivoChaveSegredos[] = "ChaveSegredos.bin";
// The key's file in the program folder.
QString ArquivoChaveSegredos();

// The protected form of `texto` (a fresh nonce each time). Creates the key on
// first use. Raises EErro when the key cannot be made or read.
QString ProtegeSegredo(const QString &texto);
// The secret behind `guardado`; a value without the prefix comes back as it
// is. Raises EErro on a damaged or tampered value, or one protected with
// another key (or when the key is missing).
QString RevelaSegredo(const QString &guardado);

// Read and write a secret of the settings file through dm(). An empty value is
// kept empty. Raise EErro as above.
QString LeSegredo(const TChaveTexto &chave);
void GravaSegredo(const TChaveTexto &chave, const QString &valor);
