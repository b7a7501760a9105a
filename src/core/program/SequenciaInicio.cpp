/*
 * Drives the start-up checks as a loop over progress positions, with a switch that ties each check
 * to one position. Every check reports through MostraStatus, and failures go through Falha, which
 * also logs them. A tax table problem is only reported, whereas a failure at 40, 60 or 80 clears
 * `ok` and ends the loop. The colour in m_cor is shared by all status lines and lasts until
 * another one is set.
 */
#include "core/program/SequenciaInicio.h"

#include "core/program/LogInicializacao.h"
#include "core/base/PastaPrograma.h"
#include "core/data/TConexao.h"
#include "core/data/TdmConexao.h"
#include "devices/base/Formatacao.h"
#include "devices/tax/TabelaIBPTax.h"

#include <QFileInfo>
#include <memory>

const QColor TSequenciaInicio::CorInicial = QColor(0x00, 0x00, 0x00);
const QColor TSequenciaInicio::CorFalha = QColor(0xFF, 0x00, 0x00);
const QColor TSequenciaInicio::CorINI = QColor(0x00, 0x00, 0x80);

void TSequenciaInicio::MostraStatus(const QString &texto)
{
    // The callbacks are optional. Calling an empty std::function throws, hence the test here and
    // before the other callbacks.
    if (Status)
        Status(texto, m_cor);
}

void TSequenciaInicio::MostraStatus(const QString &texto, const QColor &cor)
{
    // Stored before showing, so later lines without a colour of their own inherit this one.
    m_cor = cor;
    MostraStatus(texto);
}

void TSequenciaInicio::Aguarda(int ms)
{
    if (Espera)
        Espera(ms);
}

void TSequenciaInicio::Falha(const QString &status, const QString &log)
{
    MostraStatus(status, CorFalha);
    GravaLogInicializacao(log);
    Aguarda(200);
}

void TSequenciaInicio::CarregaTabela(const QString &arquivo)
{
    if (TabelaIBPTax->AbrirTabela(arquivo)) {
        GravaLogInicializacao(QStringLiteral("Tabela de Alíquotas carregada: %1 registros, versão %2, vigente até %3")
                                  .arg(TabelaIBPTax->Quantidade())
                                  .arg(TabelaIBPTax->Versao(),
                                       DataTexto(TabelaIBPTax->VigenciaFim())));
        return;
    }
    // The till still opens: the rates on documents come from the database.
    Falha(QStringLiteral("Tabela de Alíquotas (TabelaIBPT.csv) inválida ..."),
          QStringLiteral("Tabela de Alíquotas inválida: ") + TabelaIBPTax->Erro());
}

bool TSequenciaInicio::Executa()
{
    // Declared outside the loop because it is created at position 60 and must live until position
    // 80.
    std::unique_ptr<TConexao> configuracao;
    bool ok = true;
    int posicao = 0;
    while (posicao <= 100) {
        // Gives 20, 40, 60, 80 and 100, then min(120, 101) = 101, which fails the loop condition
        // after its own pass. A full run without failures asks for 6 x 450 + 100 = 2800 ms of
        // waiting. The case labels rely on Passo being 20.
        posicao = qMin(posicao + Passo, Maximo);
        if (Posicao)
            Posicao(posicao);
        switch (posicao) {
        case 20: {
            MostraStatus(QStringLiteral("Carregando Tabela de Alíquotas ..."));
            const QString tabela = ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv"));
            if (QFileInfo::exists(tabela)) {
                if (TabelaIBPTax)
                    CarregaTabela(tabela);
            } else {
                Falha(QStringLiteral("Tabela de Alíquotas (TabelaIBPT.csv) não encontrada ..."),
                      QStringLiteral("Tabela de Alíquotas não encontrada"));
            }
            break;
        }
        case 40:
            MostraStatus(QStringLiteral("Verificando arquivo INI ..."));
            if (!QFileInfo::exists(ArquivoConfiguracao())) {
                Falha(QStringLiteral("Arquivo INI não encontrado ..."),
                      QStringLiteral("Arquivo INI não encontrado"));
                ok = false;
            } else {
                // Only the file's existence has been checked so far. Navy then carries over to the
                // success lines of the next steps.
                MostraStatus(QStringLiteral("Carregando arquivo INI..."), CorINI);
            }
            break;
        case 60:
            try {
                configuracao = std::make_unique<TConexao>(ArquivoConfiguracao(),
                                                          QStringLiteral("Conexao"));
                MostraStatus(QStringLiteral("Carregando configurações do arquivo INI..."));
            } catch (const std::exception &) {
                Falha(QStringLiteral("Falha ao configurar conexão ..."),
                      QStringLiteral("Falha ao configurar conexão"));
                ok = false;
            }
            break;
        case 80:
            try {
                // The status text follows the call, so a failed connection goes straight to the
                // red line.
                dmConexao().Conecta();
                MostraStatus(QStringLiteral("Conectando com o banco de dados ..."));
                // Released once the connection is made. If Conecta throws, this is skipped and the
                // unique_ptr frees the object when the function returns.
                configuracao.reset();
            } catch (const std::exception &) {
                Falha(QStringLiteral("Erro na conexão com o banco de dados ..."),
                      QStringLiteral("Erro na conexão com o banco de dados"));
                ok = false;
            }
            break;
        default:
            break;
        }
        // A break inside the switch leaves only the switch; this one leaves the loop, skipping the
        // repaint and the 450 ms wait.
        if (!ok)
            break;
        if (Repinta)
            Repinta();
        Aguarda(450);
    }

    if (ok) {
        MostraStatus(QStringLiteral("Inicializando o programa..."));
        if (Repinta)
            Repinta();
        Aguarda(100);
    } else {
        // Keeps the red set by Falha, since no colour is passed.
        MostraStatus(QStringLiteral("Finalizando programa..."));
        Aguarda(50);
    }
    return ok;
}
