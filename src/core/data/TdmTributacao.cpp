// The data module's tax lookups.
#include "core/data/Tdm.h"

#include "core/base/Mensagens.h"
#include "core/data/Consulta.h"

// Returns true only when IBPT has a row for the code. A refused code and one without a row return
// false and leave the outputs as the caller set them. A database error also returns false, but the
// operator sees a message first. The three rates are all double references in the order municipal,
// state, federal, so arguments passed in another order still compile and silently swap the rates.
bool Tdm::doConsultaImpostoLeiTransparencia(const QString &NCM, QString &Tabela,
                                            double &AliquotaMunicipal, double &AliquotaEstadual,
                                            double &AliquotaFederal)
{
    // The database ignores trailing blanks when it compares; the lookup takes
    // the code exactly as given.
    if (NCM.endsWith(u' '))
        return false;
    try {
        TConsulta consulta(QStringLiteral("SELECT CHAVE, ALIQFEDNACIONAL, ALIQESTADUAL, "
                                          "ALIQMUNICIPAL FROM IBPT WHERE NCM = :NCM"));
        consulta.Param(QStringLiteral("NCM"), NCM).Executa();
        if (!consulta.Proximo())
            return false;
        Tabela = consulta.Campo(QStringLiteral("CHAVE")).toString();
        AliquotaFederal = consulta.Campo(QStringLiteral("ALIQFEDNACIONAL")).toDouble();
        AliquotaEstadual = consulta.Campo(QStringLiteral("ALIQESTADUAL")).toDouble();
        AliquotaMunicipal = consulta.Campo(QStringLiteral("ALIQMUNICIPAL")).toDouble();
        return true;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONSULTAR ALÍQUOTA"),
                            TextoMotivo(TextoErro(e)));
        return false;
    }
}
