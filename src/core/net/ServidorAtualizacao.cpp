/*
 * Loads the update server's settings into one shared FTP client and connects it, showing the
 * operator any failure.
 */
#include "core/net/ServidorAtualizacao.h"

#include "core/base/Mensagens.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Tdm.h"
#include "core/security/Segredo.h"
#include "devices/base/Erro.h"

namespace {

TConfigFTP ConfigServidorAtualizacao()
{
    TConfigFTP config;
    config.Host = dm().Le(Chaves::Atualizacao::FTP_HOST).trimmed();
    // Raised inside FTPConectado's try block, so a missing address is shown like any failed
    // connection.
    if (config.Host.isEmpty())
        throw EErro(QStringLiteral("O servidor de atualização não está configurado."));
    config.Porta = dm().Le(Chaves::Atualizacao::FTP_PORTA);
    config.Usuario = dm().Le(Chaves::Atualizacao::FTP_USUARIO);
    config.Senha = LeSegredo(Chaves::Atualizacao::FTP_SENHA);
    config.ArquivoCA = dm().Le(Chaves::Atualizacao::FTP_CERTIFICADO_CA);
    config.TempoLimiteConexaoMs = 10000;
    return config;
}

} // namespace

// Built on the first call and kept until the program ends, so callers share one connection.
TClienteFTP &ClienteFTPAtualizacao()
{
    static TClienteFTP cliente;
    return cliente;
}

bool FTPConectado()
{
    ShowWaitMessage(QStringLiteral("Verificando conexão FTP ..."));
    bool conectado = false;
    try {
        TClienteFTP &ftp = ClienteFTPAtualizacao();
        // Settings are read again on each call, so a changed address takes effect without a
        // restart.
        ftp.Configurar(ConfigServidorAtualizacao());
        ftp.Conectar(); // disconnects first when already connected
        conectado = true;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONEXÃO FTP"),
                            TextoMotivo(TextoErro(e)));
    }
    // Reached after success and after a caught failure alike, so the wait window does not stay
    // open.
    CloseWaitMessage();
    return conectado;
}
