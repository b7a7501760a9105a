/*
 * Keeps the settings, state, session answers, log and keys of one device in one folder. Prepara
 * chooses the folder and rereads the two ini files when they change; the other methods build their
 * paths on the m_pasta it sets, so it must run first. Le searches estado.ini, then config.ini,
 * then the built-in defaults, while Grava writes only estado.ini, so a value the device stores
 * hides a configured one. Times are wall-clock figures held in a time_t as if they were UTC.
 */
#include "Dispositivo.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Declared here only for its address, which PastaPadrao uses to find the binary that contains it.
extern "C" const char *ConsultarSAT(int numeroSessao);

namespace satemulador {

namespace {

// A new folder is a device the demo shop can use at once: activated, in the
// testing environment, bound to the demo software house and company.
const std::map<std::string, std::string, std::less<>> &Padroes()
{
    // std::less<> lets Le search with a string_view without building a std::string.
    static const std::map<std::string, std::string, std::less<>> p = {
        {"numeroSerie", "900000001"},
        {"codigoAtivacao", "12345678"},
        {"codigoEmergencia", "87654321"},
        {"cnpjSoftwareHouse", "27194683000111"},
        {"signAC",
         "J+Bo/vNRgB8Z7Z3SoBDc30awQ0vg+GLVGzg17nVuxDS5FRYa4FeWv0cItFNM2+Na4/Hkxm4DIMpSXXCV40i5ZsuJBDhdWgOacvnwIoJGZ+/"
         "87TwOdDw7XIZE6GrSyi8l1HhZ82Vu+GW0ViKDllhJ5VdthOvSFLbwmAW0jPhpnmegX1bd8UbJ6amUnf9NNxbINSGmDBsFoEFCqdSJ/"
         "MJnjlNYyOhcpwV41wWjQhluJoGj3hXI1JPJ4yaL9Ccy9hhUW6l2SGGqt9lSCJlcCRwEgz6tEYDtlxfrHGctnAsieguKbJhzA4DsYyInKyb3a75+"
         "DsexExyD7SqPToVvcbBlqA=="},
        {"cnpjContribuinte", "48371529000148"},
        {"ie", "148273062508"},
        {"im", "58214736"},
        {"cRegTrib", "1"},
        {"xNome", "MERCADINHO BOA VISTA COMÉRCIO DE ALIMENTOS LTDA"},
        {"xFant", "MERCADINHO BOA VISTA"},
        {"xLgr", "RUA DOMINGOS DE MORAIS"},
        {"nro", "1287"},
        {"xCpl", ""},
        {"xBairro", "VILA MARIANA"},
        {"xMun", "SÃO PAULO"},
        {"CEP", "04010100"},
        {"cUF", "35"},
        {"ambiente", "2"},
        {"ativado", "1"},
        {"vinculado", "1"},
        {"estadoOperacao", "0"},
        {"proximoCFe", "1"},
        {"tamanhoChave", "2048"},
        {"minutosCancelamento", "30"},
        {"tentativasCodigo", "3"},
        {"minutosBloqueioCodigo", "30"},
        {"transmite", "1"},
        {"rateioResiduo", "maiorResto"},
        {"versaoSB", "010000"},
        {"versaoLayout", "0.08"},
        {"versoesAceitas", "0.07;0.08"},
        {"tipoLan", "DHCP"},
        {"lanIP", "192.168.001.100"},
        {"lanMAC", "00:1a:2b:3c:4d:5e"},
        {"lanMask", "255.255.255.000"},
        {"lanGW", "192.168.001.001"},
        {"lanDNS1", "008.008.008.008"},
        {"lanDNS2", "008.008.004.004"},
        {"statusLan", "CONECTADO"},
        {"nivelBateria", "ALTO"},
        {"memoriaTotal", "4096 Mbytes"},
    };
    return p;
}

std::string PastaPadrao()
{
    Dl_info info{};
    // Puts the folder beside the binary that holds ConsultarSAT: /opt/loja/libsat.so gives
    // /opt/loja/sat-emulador. If that cannot be found, the name is relative to the current
    // directory.
    if (dladdr(reinterpret_cast<void *>(&ConsultarSAT), &info) && info.dli_fname)
        return (std::filesystem::path(info.dli_fname).parent_path() / "sat-emulador").string();
    return "sat-emulador";
}

// Trims both ends and keeps inner spaces. Removing '\r' as well lets ini files with Windows line
// ends read the same.
std::string Apara(const std::string &s)
{
    const auto i = s.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return {};
    const auto f = s.find_last_not_of(" \t\r\n");
    return s.substr(i, f - i + 1);
}

} // namespace

void TDispositivo::Recarrega(const std::string &caminho, TArquivo &arq)
{
    struct stat st;
    if (stat(caminho.c_str(), &st) != 0) {
        // A missing file drops its values and its stamps, so lookups fall through to the next
        // source and a file created later is read.
        arq = TArquivo{};
        return;
    }
    // A file replaced within the clock's tick by one of the same size keeps
    // mtime and size: the inode tells the new one.
    const long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    if (mtime == arq.mtime && st.st_size == arq.tamanho && static_cast<long long>(st.st_ino) == arq.inode)
        return;
    // Cleared first so that keys deleted from the file do not linger.
    arq.valores.clear();
    arq.mtime = mtime;
    arq.tamanho = st.st_size;
    arq.inode = static_cast<long long>(st.st_ino);
    std::ifstream f(caminho);
    std::string linha;
    while (std::getline(f, linha)) {
        linha = Apara(linha);
        // Section headers are skipped like comments, so the same key under two sections is one key
        // and the later line wins.
        if (linha.empty() || linha[0] == '#' || linha[0] == ';' || linha[0] == '[')
            continue;
        // Splits at the first '=' only, which keeps base64 values ending in "==" whole.
        const auto eq = linha.find('=');
        if (eq == std::string::npos)
            continue;
        arq.valores[Apara(linha.substr(0, eq))] = Apara(linha.substr(eq + 1));
    }
}

TDispositivo::~TDispositivo()
{
    if (m_log)
        std::fclose(m_log);
}

void TDispositivo::Prepara()
{
    const char *env = std::getenv("PDV_SAT_EMULADOR_PASTA");
    // An empty variable counts as unset.
    const std::string pasta = (env && *env) ? std::string(env) : PastaPadrao();
    if (pasta != m_pasta) {
        std::error_code ec;
        std::filesystem::create_directories(pasta, ec);
        // This test decides, not `ec`, so a folder that already exists and one just made are
        // treated alike.
        if (!std::filesystem::is_directory(pasta))
            throw std::runtime_error("pasta do SAT inacessível: " + pasta);
        m_pasta = pasta;
        if (m_log)
            std::fclose(m_log);
        // The old log belongs to the previous folder; null makes Log open the new one on its next
        // line.
        m_log = nullptr;
        // Resetting the stamps forces both files of the new folder to be read.
        m_config = TArquivo{};
        m_estado = TArquivo{};
        CarregaSessoes();
    }
    Recarrega(m_pasta + "/config.ini", m_config);
    Recarrega(m_pasta + "/estado.ini", m_estado);
}

std::string TDispositivo::Le(std::string_view chave) const
{
    // Presence counts, not content: an empty value in estado.ini still hides the one in
    // config.ini.
    if (auto i = m_estado.valores.find(chave); i != m_estado.valores.end())
        return i->second;
    if (auto i = m_config.valores.find(chave); i != m_config.valores.end())
        return i->second;
    if (auto i = Padroes().find(chave); i != Padroes().end())
        return i->second;
    return {};
}

long long TDispositivo::LeInteiro(std::string_view chave, long long padrao) const
{
    const std::string v = Le(chave);
    if (v.empty())
        return padrao;
    char *fim = nullptr;
    const long long n = std::strtoll(v.c_str(), &fim, 10);
    // The whole text must be a number: "30" gives 30, while "30 min" gives `padrao`.
    return (fim && *fim == '\0') ? n : padrao;
}

void TDispositivo::Grava(const std::string &chave, const std::string &valor) { Grava({{chave, valor}}); }

void TDispositivo::Grava(const std::map<std::string, std::string> &valores)
{
    // Merges into the state already in memory; keys not named keep their values, and the whole map
    // is then written out.
    for (const auto &[k, v] : valores)
        m_estado.valores.insert_or_assign(k, v);
    const std::string caminho = m_pasta + "/estado.ini";
    const std::string temp = caminho + ".tmp";
    {
        std::ofstream f(temp, std::ios::trunc);
        f << "# Estado mantido pelo próprio SAT\n";
        for (const auto &[k, v] : m_estado.valores)
            f << k << '=' << v << '\n';
        if (!f)
            throw std::runtime_error("falha ao gravar o estado do SAT");
    }
    // The rename replaces the old file in one step, so a reader finds either the old state or the
    // new one, not a half-written file.
    std::filesystem::rename(temp, caminho);
    // Remember what was written so the next call does not read it back.
    struct stat st;
    if (stat(caminho.c_str(), &st) == 0) {
        // Must be computed just as in Recarrega, seconds times 10^9 plus nanoseconds, or the next
        // Prepara would see a change.
        m_estado.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        m_estado.tamanho = st.st_size;
        m_estado.inode = static_cast<long long>(st.st_ino);
    }
}

std::time_t TDispositivo::Agora() const
{
    std::time_t t;
    // A valid `relogio` stops the clock at that moment. It has no built-in default, so normally
    // the system time below is used.
    if (LeDataHora(Le("relogio"), t))
        return t;
    const std::time_t agora = std::time(nullptr);
    struct tm local{};
    localtime_r(&agora, &local);
    // Reads the local fields as if they were UTC. At 15:00 in a zone three hours behind UTC, the
    // result is the time_t of 15:00 UTC, and Formata, which uses gmtime_r, prints 15:00 again. Do
    // not compare it with std::time.
    return timegm(&local);
}

std::string TDispositivo::Formata(std::time_t t, const char *formato)
{
    struct tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    // strftime returns 0 when the text does not fit in the buffer, which gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, formato, &tm);
    return std::string(buf, n);
}

bool TDispositivo::LeDataHora(const std::string &texto, std::time_t &t)
{
    // Either a date with time (20250109150000) or a date alone (20250109), which means midnight
    // because `tm` starts zeroed.
    if (texto.size() != 14 && texto.size() != 8)
        return false;
    // With digits only, std::stoi cannot throw and no field can carry a sign, so hours, minutes
    // and seconds need just an upper bound.
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    struct tm tm{};
    tm.tm_year = std::stoi(texto.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(texto.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(texto.substr(6, 2));
    if (texto.size() == 14) {
        tm.tm_hour = std::stoi(texto.substr(8, 2));
        tm.tm_min = std::stoi(texto.substr(10, 2));
        tm.tm_sec = std::stoi(texto.substr(12, 2));
    }
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 59)
        return false;
    // Written only on success; after a false result the caller's value is unchanged.
    t = timegm(&tm);
    return true;
}

void TDispositivo::Log(const std::string &nivel, const std::string &mensagem)
{
    if (!m_log)
        m_log = std::fopen((m_pasta + "/sat.log").c_str(), "a");
    // If the log cannot be opened the line is dropped and the operation goes on.
    if (!m_log)
        return;
    // One record is one line with fields split by '|', so those characters inside a message would
    // break the format.
    std::string limpa = mensagem;
    for (char &c : limpa)
        if (c == '\n' || c == '\r' || c == '|')
            c = ' ';
    const std::string linha = Formata(Agora(), "%Y%m%d%H%M%S") + "|SAT|" + nivel + '|' + limpa + '\n';
    std::fwrite(linha.data(), 1, linha.size(), m_log);
    // Routine lines reach the file with the buffer (at the latest when the
    // log is extracted or the library unloaded); anything else at once.
    if (nivel != "info")
        std::fflush(m_log);
}

std::string TDispositivo::LeLog() const
{
    // The file is read through a second handle, which would miss the lines still in this one's
    // buffer.
    if (m_log)
        std::fflush(m_log);
    std::ifstream f(m_pasta + "/sat.log", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TChavesSAT &TDispositivo::Chaves()
{
    // Loaded on first use and again when the folder changes. The serial number and key size count
    // only while the key files are being made; editing them later does not alter existing files.
    if (!m_chaves.Carregada() || m_chaves.Pasta() != m_pasta)
        m_chaves.Carrega(m_pasta, Le("numeroSerie"), static_cast<int>(LeInteiro("tamanhoChave", 2048)), Agora());
    return m_chaves;
}

// The answers live in files, one per session, so that they outlast the
// program that made the calls (the device is a box of its own).
void TDispositivo::CarregaSessoes()
{
    m_ordemSessoes.clear();
    std::error_code ec;
    std::vector<std::pair<std::filesystem::file_time_type, int>> achadas;
    // If the folder does not exist, `ec` is set and the list stays empty.
    for (auto it = std::filesystem::directory_iterator(m_pasta + "/sessoes", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string nome = it->path().filename().string();
        // Keeps only names made of digits, which also passes over ".tmp" files left by an
        // interrupted GuardaSessao.
        if (nome.empty() || nome.find_first_not_of("0123456789") != std::string::npos)
            continue;
        achadas.emplace_back(it->last_write_time(ec), std::stoi(nome));
    }
    // Sorts by time and then by number, so the oldest comes first, as GuardaSessao expects when it
    // removes from the front.
    std::sort(achadas.begin(), achadas.end());
    for (const auto &a : achadas)
        m_ordemSessoes.push_back(a.second);
}

void TDispositivo::GuardaSessao(int sessao, const std::string &resposta)
{
    const std::string pasta = m_pasta + "/sessoes";
    std::error_code ec;
    std::filesystem::create_directories(pasta, ec);
    const std::string caminho = pasta + "/" + std::to_string(sessao);
    {
        std::ofstream f(caminho + ".tmp", std::ios::binary | std::ios::trunc);
        f << resposta;
        if (!f)
            throw std::runtime_error("falha ao gravar a sessão do SAT");
    }
    // The answer takes its final name only once written, so Sessao does not pick up a partial one.
    std::filesystem::rename(caminho + ".tmp", caminho);
    // A session number used again moves to the newest place instead of being listed twice.
    m_ordemSessoes.erase(std::remove(m_ordemSessoes.begin(), m_ordemSessoes.end(), sessao), m_ordemSessoes.end());
    m_ordemSessoes.push_back(sessao);
    // Keeps the 100 newest answers: storing a 101st session deletes the file of the oldest.
    while (m_ordemSessoes.size() > 100) {
        std::filesystem::remove(pasta + "/" + std::to_string(m_ordemSessoes.front()), ec);
        m_ordemSessoes.pop_front();
    }
}

bool TDispositivo::Sessao(int sessao, std::string &resposta) const
{
    std::ifstream f(m_pasta + "/sessoes/" + std::to_string(sessao), std::ios::binary);
    // Looks at the file and not at m_ordemSessoes. When there is none, `resposta` is left as it
    // was.
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    resposta = s.str();
    return true;
}

long long TDispositivo::MemoriaUsada() const
{
    long long total = 0;
    std::error_code ec;
    // Adds up the files directly inside the folder, without entering subfolders. A missing folder
    // gives 0.
    for (auto it = std::filesystem::directory_iterator(m_pasta + "/memoria", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            total += static_cast<long long>(it->file_size(ec));
    return total;
}

} // namespace satemulador
