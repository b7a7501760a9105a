// The emulated device: settings, persistent state, clock and log of one
// state folder.
#pragma once

#include "Cripto.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace satemulador {

class TDispositivo
{
public:
    TDispositivo() = default;
    ~TDispositivo();
    TDispositivo(const TDispositivo &) = delete;
    TDispositivo &operator=(const TDispositivo &) = delete;

    // Points the device at the folder named by the environment (or beside
    // the library) and reloads whatever changed on disk since the last call.
    void Prepara();

    std::string Le(std::string_view chave) const;
    long long LeInteiro(std::string_view chave, long long padrao = 0) const;
    // Changes a value of the device's own state and writes the state file.
    void Grava(const std::string &chave, const std::string &valor);
    void Grava(const std::map<std::string, std::string> &valores);

    // Device clock, seconds of the local wall time counted as if it were UTC
    // (the setting "relogio" fixes it: AAAAMMDDhhmmss).
    std::time_t Agora() const;
    static std::string Formata(std::time_t t, const char *formato); // strftime on the wall time
    static bool LeDataHora(const std::string &texto, std::time_t &t); // AAAAMMDDhhmmss

    void Log(const std::string &nivel, const std::string &mensagem);
    std::string LeLog() const;

    TChavesSAT &Chaves();

    // Answers kept for ConsultarNumeroSessao (the last 100 sessions), in the
    // folder "sessoes" of the state folder.
    void GuardaSessao(int sessao, const std::string &resposta);
    bool Sessao(int sessao, std::string &resposta) const;

    const std::string &Pasta() const { return m_pasta; }
    // Bytes of CF-e kept in the work memory folder.
    long long MemoriaUsada() const;

private:
    struct TArquivo
    {
        std::map<std::string, std::string, std::less<>> valores;
        long long mtime = -1;
        long long tamanho = -1;
        long long inode = -1;
    };
    static void Recarrega(const std::string &caminho, TArquivo &arq);

    std::string m_pasta;
    std::FILE *m_log = nullptr; // kept open: the device logs every call
    TArquivo m_config, m_estado;
    TChavesSAT m_chaves;
    void CarregaSessoes();
    std::deque<int> m_ordemSessoes;
};

} // namespace satemulador
