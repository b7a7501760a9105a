/*
 * Loads a SAT device library at run time and forwards calls to it through function pointers.
 * Carregar must succeed first: it fills one m_ pointer per exported function by way of Resolver,
 * and a failure leaves nothing loaded. Each forwarding method then takes the same path: Exige
 * checks that the library is loaded, the pointer is called with raw text pointers, and Copia turns
 * the answer into an owned QByteArray. Descarregar drops the library and the pointers together.
 * Errors found along the way are thrown as EErro.
 */
#include "devices/sat/BibliotecaSAT.h"

#include "devices/base/Erro.h"

#include <QDir>
#include <QFileInfo>

// Looks up one exported symbol and casts its address to F. The cast checks nothing, so F must
// match the library's real signature; a mismatch makes the later call undefined behaviour.
template <typename F> F TBibliotecaSAT::Resolver(const char *nome)
{
    auto f = reinterpret_cast<F>(m_lib.resolve(nome));
    if (!f) {
        const QString caminho = m_caminho;
        // Unloading before the throw keeps loading all or nothing: if the fifth name is missing,
        // the four pointers already resolved are cleared too.
        Descarregar();
        throw EErro(QStringLiteral("Função \"%1\" não encontrada na biblioteca do SAT \"%2\"")
                        .arg(QString::fromLatin1(nome), caminho));
    }
    return f;
}

// The library in use is dropped before the new path is even checked, so a failed call does not
// bring the earlier library back.
void TBibliotecaSAT::Carregar(const QString &caminho)
{
    Descarregar();
    if (caminho.trimmed().isEmpty())
        throw EErro(QStringLiteral("Nome da biblioteca do SAT não informado"));
    // A relative path is resolved against the current directory and then cleaned, so
    // "/opt/x/../sat.so" becomes "/opt/sat.so". The file must exist under exactly this name,
    // suffix included, because the isFile test comes before QLibrary could try suffixes of its
    // own.
    m_caminho = QDir::cleanPath(QFileInfo(caminho.trimmed()).absoluteFilePath());
    if (!QFileInfo(m_caminho).isFile())
        throw EErro(QStringLiteral("Biblioteca do SAT não encontrada: \"%1\"").arg(m_caminho));
    m_lib.setFileName(m_caminho);
    if (!m_lib.load())
        throw EErro(QStringLiteral("Não foi possível carregar a biblioteca do SAT \"%1\": %2")
                        .arg(m_caminho, m_lib.errorString()));
    // The first missing name ends this sequence with an exception, so a library that exports only
    // part of the set is refused.
    m_AtivarSAT = Resolver<FnAtivar>("AtivarSAT");
    m_ComunicarCertificadoICPBRASIL = Resolver<FnCodigoTexto>("ComunicarCertificadoICPBRASIL");
    m_EnviarDadosVenda = Resolver<FnCodigoTexto>("EnviarDadosVenda");
    m_CancelarUltimaVenda = Resolver<FnCodigoTextoTexto>("CancelarUltimaVenda");
    m_ConsultarSAT = Resolver<FnSessao>("ConsultarSAT");
    m_TesteFimAFim = Resolver<FnCodigoTexto>("TesteFimAFim");
    m_ConsultarStatusOperacional = Resolver<FnCodigo>("ConsultarStatusOperacional");
    m_ConsultarNumeroSessao = Resolver<FnCodigoInt>("ConsultarNumeroSessao");
    m_ConfigurarInterfaceDeRede = Resolver<FnCodigoTexto>("ConfigurarInterfaceDeRede");
    m_AssociarAssinatura = Resolver<FnCodigoTextoTexto>("AssociarAssinatura");
    m_AtualizarSoftwareSAT = Resolver<FnCodigo>("AtualizarSoftwareSAT");
    m_ExtrairLogs = Resolver<FnCodigo>("ExtrairLogs");
    m_BloquearSAT = Resolver<FnCodigo>("BloquearSAT");
    m_DesbloquearSAT = Resolver<FnCodigo>("DesbloquearSAT");
    m_TrocarCodigoDeAtivacao = Resolver<FnTrocar>("TrocarCodigoDeAtivacao");
}

// Addresses inside an unloaded library dangle, so the pointers are nulled along with it. A pointer
// added to Carregar needs its line here as well. With nothing loaded this only resets the
// pointers.
void TBibliotecaSAT::Descarregar()
{
    if (m_lib.isLoaded())
        m_lib.unload();
    m_AtivarSAT = nullptr;
    m_ComunicarCertificadoICPBRASIL = nullptr;
    m_EnviarDadosVenda = nullptr;
    m_CancelarUltimaVenda = nullptr;
    m_ConsultarSAT = nullptr;
    m_TesteFimAFim = nullptr;
    m_ConsultarStatusOperacional = nullptr;
    m_ConsultarNumeroSessao = nullptr;
    m_ConfigurarInterfaceDeRede = nullptr;
    m_AssociarAssinatura = nullptr;
    m_AtualizarSoftwareSAT = nullptr;
    m_ExtrairLogs = nullptr;
    m_BloquearSAT = nullptr;
    m_DesbloquearSAT = nullptr;
    m_TrocarCodigoDeAtivacao = nullptr;
}

// Testing isLoaded is enough to vouch for every pointer, since Carregar either resolves them all
// or unloads.
void TBibliotecaSAT::Exige(const char *funcao) const
{
    if (!m_lib.isLoaded())
        throw EErro(QStringLiteral("Biblioteca do SAT não carregada (%1)").arg(QString::fromLatin1(funcao)));
}

// Only a null pointer counts as no answer; an empty string comes back as an empty array. The copy
// stops at the first zero byte.
QByteArray TBibliotecaSAT::Copia(const char *resposta, const char *funcao) const
{
    if (!resposta)
        throw EErro(QStringLiteral("O SAT não respondeu a %1").arg(QString::fromLatin1(funcao)));
    // The buffer belongs to the library and may be reused by its next call.
    return QByteArray(resposta);
}

// Expands to two statements, the second a return, so it has to stand as the whole body of a
// method. The single name gives both the m_ pointer to call and the text for error messages, so
// the pointer member must be spelled as m_ plus that name.
#define PDV_CHAMA_SAT(funcao, ...)                  \
    Exige(#funcao);                                 \
    return Copia(m_##funcao(__VA_ARGS__), #funcao)

QByteArray TBibliotecaSAT::AtivarSAT(int sessao, int subComando, const QByteArray &codigo, const QByteArray &cnpj, int cUF)
{
    PDV_CHAMA_SAT(AtivarSAT, sessao, subComando, codigo.constData(), cnpj.constData(), cUF);
}

QByteArray TBibliotecaSAT::ComunicarCertificadoICPBRASIL(int sessao, const QByteArray &codigo, const QByteArray &certificado)
{
    PDV_CHAMA_SAT(ComunicarCertificadoICPBRASIL, sessao, codigo.constData(), certificado.constData());
}

QByteArray TBibliotecaSAT::EnviarDadosVenda(int sessao, const QByteArray &codigo, const QByteArray &dados)
{
    PDV_CHAMA_SAT(EnviarDadosVenda, sessao, codigo.constData(), dados.constData());
}

QByteArray TBibliotecaSAT::CancelarUltimaVenda(int sessao, const QByteArray &codigo, const QByteArray &chave, const QByteArray &dados)
{
    PDV_CHAMA_SAT(CancelarUltimaVenda, sessao, codigo.constData(), chave.constData(), dados.constData());
}

QByteArray TBibliotecaSAT::ConsultarSAT(int sessao)
{
    PDV_CHAMA_SAT(ConsultarSAT, sessao);
}

QByteArray TBibliotecaSAT::TesteFimAFim(int sessao, const QByteArray &codigo, const QByteArray &dados)
{
    PDV_CHAMA_SAT(TesteFimAFim, sessao, codigo.constData(), dados.constData());
}

QByteArray TBibliotecaSAT::ConsultarStatusOperacional(int sessao, const QByteArray &codigo)
{
    PDV_CHAMA_SAT(ConsultarStatusOperacional, sessao, codigo.constData());
}

// The two session numbers are easy to swap: sessao identifies this call, while sessaoConsultada
// goes last, after the code.
QByteArray TBibliotecaSAT::ConsultarNumeroSessao(int sessao, const QByteArray &codigo, int sessaoConsultada)
{
    PDV_CHAMA_SAT(ConsultarNumeroSessao, sessao, codigo.constData(), sessaoConsultada);
}

QByteArray TBibliotecaSAT::ConfigurarInterfaceDeRede(int sessao, const QByteArray &codigo, const QByteArray &config)
{
    PDV_CHAMA_SAT(ConfigurarInterfaceDeRede, sessao, codigo.constData(), config.constData());
}

QByteArray TBibliotecaSAT::AssociarAssinatura(int sessao, const QByteArray &codigo, const QByteArray &cnpjs, const QByteArray &assinatura)
{
    PDV_CHAMA_SAT(AssociarAssinatura, sessao, codigo.constData(), cnpjs.constData(), assinatura.constData());
}

QByteArray TBibliotecaSAT::AtualizarSoftwareSAT(int sessao, const QByteArray &codigo)
{
    PDV_CHAMA_SAT(AtualizarSoftwareSAT, sessao, codigo.constData());
}

QByteArray TBibliotecaSAT::ExtrairLogs(int sessao, const QByteArray &codigo)
{
    PDV_CHAMA_SAT(ExtrairLogs, sessao, codigo.constData());
}

QByteArray TBibliotecaSAT::BloquearSAT(int sessao, const QByteArray &codigo)
{
    PDV_CHAMA_SAT(BloquearSAT, sessao, codigo.constData());
}

QByteArray TBibliotecaSAT::DesbloquearSAT(int sessao, const QByteArray &codigo)
{
    PDV_CHAMA_SAT(DesbloquearSAT, sessao, codigo.constData());
}

// Whether novo and confirmacao agree is not compared here; both go to the library as given.
QByteArray TBibliotecaSAT::TrocarCodigoDeAtivacao(int sessao, const QByteArray &codigo, int opcao, const QByteArray &novo, const QByteArray &confirmacao)
{
    PDV_CHAMA_SAT(TrocarCodigoDeAtivacao, sessao, codigo.constData(), opcao, novo.constData(), confirmacao.constData());
}

#undef PDV_CHAMA_SAT
