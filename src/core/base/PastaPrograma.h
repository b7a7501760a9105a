#pragma once
// The program folder: where String_Conexao.ini, the logs, the tax table and the
// CF-e folders live. It is the executable's folder, or PDV_PASTA when set.
#include <QString>

QString PastaPrograma();
// A file inside the program folder.
QString ArquivoNaPasta(const QString &nome);
// Path of String_Conexao.ini.
QString ArquivoConfiguracao();

struct TAmbienteDispositivo;
// What the devices take from the program: this folder and the till's clock.
TAmbienteDispositivo AmbienteDispositivos();
