// Applying the drawer configuration to the printer that drives the cash drawer.
#include "core/config/ChavesConfiguracao.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "devices/posprinter/TImpressoraPOS.h"

bool Tdm::AjustaGaveta()
{
    try {
        // A drawer that was never set up has no model in the settings file at all
        // (the catalogue's default 0 is a real model, so ask with -1).
        const TChaveInteiro &modelo = Chaves::Gaveta::MODELO;
        if (LeInteger(QLatin1StringView(modelo.Secao), QLatin1StringView(modelo.Campo), -1) == -1)
            return false;
        const QString porta = Le(Chaves::Gaveta::PORTA);
        if (porta.trimmed().isEmpty())
            return false;

        ImpressoraPOSGaveta->Desativar();
        ImpressoraPOSGaveta->SetModelo(Le(modelo));
        ImpressoraPOSGaveta->SetPorta(porta);
        ImpressoraPOSGaveta->Ativar();
        return true;
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CONFIGURAR GAVETA !"),
                                                TextoMotivo(TextoErro(e)));
        return false;
    }
}

void Tdm::AbreGaveta()
{
    if (!AjustaGaveta())
        return;
    try {
        ImpressoraPOSGaveta->AbrirGaveta(1);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ABRIR GAVETA"),
                            TextoMotivo(TextoErro(e)));
    }
}
