/*
 * Holds a dynamically loaded library and one typed function pointer per SAT command, offered as
 * methods that take and return byte arrays. An object starts unloaded, becomes usable after
 * Carregar and returns to unloaded through Descarregar or the destructor; while unloaded, the
 * command methods throw EErro. The library handle and the pointers share one lifetime, so they are
 * kept private and reset together.
 */
#pragma once
// The device maker's library, loaded by path, with the SAT function set
// resolved from it. Every function answers one line of text, copied at once.
#include <QLibrary>
#include <QString>

class TBibliotecaSAT
{
public:
    TBibliotecaSAT() = default;
    ~TBibliotecaSAT() { Descarregar(); }
    // Two copies would hold pointers into the same library, and unloading through one could leave
    // the other's dangling.
    TBibliotecaSAT(const TBibliotecaSAT &) = delete;
    TBibliotecaSAT &operator=(const TBibliotecaSAT &) = delete;

    // Loads `caminho` (an absolute path: see TAmbienteDispositivo::Caminho) and
    // resolves every function; EErro naming the file or the missing function.
    void Carregar(const QString &caminho);
    void Descarregar();
    bool Carregada() const { return m_lib.isLoaded(); }
    // The last non-blank path given to Carregar. It survives a failed load and Descarregar, so use
    // Carregada to learn whether the library is usable.
    QString Caminho() const { return m_caminho; }

    // Byte arrays reach the library as zero-terminated text, so a zero byte inside one cuts the
    // value there. The session number is passed through unchanged; this class neither generates
    // nor checks it.
    QByteArray AtivarSAT(int sessao, int subComando, const QByteArray &codigo, const QByteArray &cnpj, int cUF);
    QByteArray ComunicarCertificadoICPBRASIL(int sessao, const QByteArray &codigo, const QByteArray &certificado);
    QByteArray EnviarDadosVenda(int sessao, const QByteArray &codigo, const QByteArray &dados);
    QByteArray CancelarUltimaVenda(int sessao, const QByteArray &codigo, const QByteArray &chave, const QByteArray &dados);
    QByteArray ConsultarSAT(int sessao);
    QByteArray TesteFimAFim(int sessao, const QByteArray &codigo, const QByteArray &dados);
    QByteArray ConsultarStatusOperacional(int sessao, const QByteArray &codigo);
    QByteArray ConsultarNumeroSessao(int sessao, const QByteArray &codigo, int sessaoConsultada);
    QByteArray ConfigurarInterfaceDeRede(int sessao, const QByteArray &codigo, const QByteArray &config);
    QByteArray AssociarAssinatura(int sessao, const QByteArray &codigo, const QByteArray &cnpjs, const QByteArray &assinatura);
    QByteArray AtualizarSoftwareSAT(int sessao, const QByteArray &codigo);
    QByteArray ExtrairLogs(int sessao, const QByteArray &codigo);
    QByteArray BloquearSAT(int sessao, const QByteArray &codigo);
    QByteArray DesbloquearSAT(int sessao, const QByteArray &codigo);
    QByteArray TrocarCodigoDeAtivacao(int sessao, const QByteArray &codigo, int opcao, const QByteArray &novo, const QByteArray &confirmacao);

private:
    using FnSessao = const char *(*)(int);
    using FnCodigo = const char *(*)(int, const char *);
    using FnCodigoTexto = const char *(*)(int, const char *, const char *);
    using FnCodigoTextoTexto = const char *(*)(int, const char *, const char *, const char *);
    using FnAtivar = const char *(*)(int, int, const char *, const char *, int);
    using FnCodigoInt = const char *(*)(int, const char *, int);
    using FnTrocar = const char *(*)(int, const char *, int, const char *, const char *);

    // Defined in the .cpp file, so it can be instantiated only there.
    template <typename F> F Resolver(const char *nome);
    QByteArray Copia(const char *resposta, const char *funcao) const;
    void Exige(const char *funcao) const;

    QLibrary m_lib;
    QString m_caminho;
    // Null means not resolved. Each pointer's type has to agree with the argument order used by
    // the method of the same name, which the compiler checks, and with the library's export, which
    // nothing checks.
    FnAtivar m_AtivarSAT = nullptr;
    FnCodigoTexto m_ComunicarCertificadoICPBRASIL = nullptr;
    FnCodigoTexto m_EnviarDadosVenda = nullptr;
    FnCodigoTextoTexto m_CancelarUltimaVenda = nullptr;
    FnSessao m_ConsultarSAT = nullptr;
    FnCodigoTexto m_TesteFimAFim = nullptr;
    FnCodigo m_ConsultarStatusOperacional = nullptr;
    FnCodigoInt m_ConsultarNumeroSessao = nullptr;
    FnCodigoTexto m_ConfigurarInterfaceDeRede = nullptr;
    FnCodigoTextoTexto m_AssociarAssinatura = nullptr;
    FnCodigo m_AtualizarSoftwareSAT = nullptr;
    FnCodigo m_ExtrairLogs = nullptr;
    FnCodigo m_BloquearSAT = nullptr;
    FnCodigo m_DesbloquearSAT = nullptr;
    FnTrocar m_TrocarCodigoDeAtivacao = nullptr;
};
