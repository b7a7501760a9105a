#pragma once
// The card-acquirer lookup: the acquirers whose code or description contains
// what was typed, ordered by code.
#include <QString>

class TCadeiaDados;

// Opens `cadeia` (columns ID, CODIGO, DESCRICAO) on every acquirer when `texto` is
// empty, else on those whose code contains its first seven characters or whose
// description contains it. The text is a parameter, never part of the statement.
// Raises EErroBanco.
void PesquisaCredenciadoras(TCadeiaDados &cadeia, const QString &texto);
