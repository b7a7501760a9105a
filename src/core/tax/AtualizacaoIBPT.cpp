/*
 * Runs the tax table update from the user's confirmation to the import. Executa picks a source,
 * either the table that BaixaTabelaIBPT puts in the program folder or a file chosen by the user,
 * and passes its path to TImportacaoIBPT. The callbacks for choosing a file and setting the
 * caption may be left unset.
 */
#include "core/tax/AtualizacaoIBPT.h"

#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/data/Tdm.h"
#include "core/net/ServidorAtualizacao.h"
#include "core/tax/DownloadIBPT.h"
#include "core/tax/ImportacaoIBPT.h"

#include <QFileInfo>
#include <QScopeGuard>

void TAtualizacaoTabelaIBPT::AtualizaBotoesTributacao()
{
    const QString legenda = LegendaBotaoIBPT();
    if (!legenda.isEmpty() && DefineLegenda)
        DefineLegenda(legenda);
}

void TAtualizacaoTabelaIBPT::Executa()
{
    // Declared first so that it runs on every exit, including a refusal or an exception, and after
    // the import has finished.
    const auto legenda = qScopeGuard([this] { AtualizaBotoesTributacao(); });
    if (!MensagemConfimation(
            tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
            QStringLiteral("ESSA ATUALIZAÇÃO PODE DEMORAR ALGUNS MINUTOS, DESEJA CONTINUAR ?"),
            tbSim))
        return;

    QString arquivo;
    if (FTPConectado()) {
        ShowWaitMessage(QStringLiteral("Baixando tabela IBPT ..."));
        // Closes the wait message even when the download throws.
        const auto espera = qScopeGuard([] { CloseWaitMessage(); });
        BaixaTabelaIBPT(ClienteFTPAtualizacao(), dm().Le(Chaves::Empresa::UF));
        arquivo = ArquivoNaPasta(QString::fromLatin1(NomeTabelaIBPT));
    } else if (MensagemConfimation(
                   tmErro, QStringLiteral("CONFIRMAÇÃO"),
                   QStringLiteral("NÃO FOI POSSÍVEL SE CONECTAR AO NOSSO SERVIDOR !")
                       + QStringLiteral("\r\n")
                       + QStringLiteral("DESEJA ATUALIZAR A TABELA IBPT BUSCANDO DADOS DO SEU "
                                        "COMPUTADOR ?"),
                   tbSim)) {
        if (EscolheArquivo)
            arquivo = EscolheArquivo();
    }
    // An empty path covers a refused offer, a cancelled dialog and an unset EscolheArquivo.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;

    TImportacaoIBPT importacao;
    importacao.ProcessaEventos = ProcessaEventos;
    importacao.Importa(arquivo);
}
