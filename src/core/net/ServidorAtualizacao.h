#pragma once
// The update server: an FTP server over TLS whose address and login are in
// section ATUALIZACAO of the settings file.
#include "core/net/ClienteFTP.h"

// The process-wide FTP client of the update server.
TClienteFTP &ClienteFTPAtualizacao();

// Connects ClienteFTPAtualizacao() to the update server, behind the wait
// window. A failure (an unset address among them) is shown ("ERRO AO CONEXÃO
// FTP") and gives false.
bool FTPConectado();
