/*
 * Answers the main window's questions and builds its texts. VerificaAcesso and
 * ExistemParcelasVencendo each run a query and take the presence of a first row as the answer; the
 * former turns a failure into a refusal, the latter lets it reach the caller.
 * AcoesIniciaisHabilitadas combines records held by the data module with one file on disk. The
 * process test and the address lookup ask the system afresh at each call, and the remaining
 * functions only compose text, so nothing here keeps state between calls.
 */
#include "core/program/Principal.h"

#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/data/Tdm.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>

namespace {

QString Motivo(const std::exception &e)
{
    return QStringLiteral("Motivo:\r\n") + TextoErro(e);
}

} // namespace

QString TituloAplicacao()
{
    return QGuiApplication::applicationDisplayName();
}

bool VerificaAcesso(const QString &privilegio, const QString &nameForm, bool mensagem)
{
    bool acesso = false;
    try {
        // Only the column name is chosen here; every value is a parameter.
        const QString coluna = privilegio == PrivilegioAdministracao()
                                   ? QStringLiteral(" AND ADMINISTRADOR = :valor")
                                   : QStringLiteral(" AND FUNCIONARIO = :valor");
        TConsulta c(QStringLiteral("SELECT ID FROM ACL WHERE JANELA = :form AND SISTEMA = :sistema") +
                    coluna);
        c.Params({{"form", nameForm}, {"sistema", QStringLiteral("PDV")}, {"valor", 1}});
        c.Executa();
        // Access needs a matching row: a window that has no ACL row for this system and privilege
        // column is denied.
        acesso = c.Proximo();
    } catch (const std::exception &e) {
        // Shown even when `mensagem` is false, because that flag silences only the plain refusal
        // below.
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR DADOS"),
                                                Motivo(e));
        return false;
    }
    if (!acesso && mensagem)
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                QStringLiteral("USUÁRIO NÃO POSSUI PERMISÃO !"));
    return acesso;
}

bool ExistemParcelasVencendo(const QDate &vencimento)
{
    // The date must match exactly: asked for the 10th, an open instalment due on the 9th does not
    // count. The inner join also leaves out instalments whose customer has no record.
    TConsulta c(QStringLiteral("SELECT P.*, C.NOME_RAZAO FROM PARCELA P INNER JOIN CLIENTE C ON "
                               "P.COD_CLIENTE = C.COD_CLI WHERE P.DATA_VENCIMENTO = :VENCIMENTO AND "
                               "P.STATUS = 'A' ORDER BY COD_CLIENTE"));
    c.Param(QStringLiteral("VENCIMENTO"), vencimento);
    c.Executa();
    return c.Proximo();
}

bool ProcessoExiste(const QString &ExeFileName, const QVector<TProcesso> &processos)
{
    const QString procurado = ExeFileName.toUpper();
    for (const TProcesso &processo : processos) {
        // Whole texts are compared, not parts: "pdv" does not match "PDV.EXE". The second test
        // lets a caller search by full path as well as by file name.
        if (processo.NomeExecutavel.toUpper() == procurado ||
            processo.CaminhoExecutavel.toUpper() == procurado)
            return true;
    }
    return false;
}

bool ProcessoExiste(const QString &ExeFileName)
{
    return ProcessoExiste(ExeFileName, ListaProcessos());
}

TAcoesIniciais AcoesIniciaisHabilitadas()
{
    const Tdm &modulo = dm();
    TAcoesIniciais acoes;
    // The file is looked up last, only once the three records are present. With server and SAT
    // records but no company record, PDV stays false while Sincronizar is true.
    acoes.PDV = modulo.ConfigEmpresa && modulo.ConfigImpressao && modulo.ConfigSAT &&
                QFileInfo::exists(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv")));
    acoes.Sincronizar = modulo.ConfigServidor && modulo.ConfigSAT;
    return acoes;
}

QString TituloJanelaPrincipal(const QString &tituloAplicacao, const QString &versao,
                              const QDateTime &ultimaAtualizacao, const QString &host)
{
    // An invalid date leaves its brackets empty, "Última atualização: []", so the title keeps all
    // its parts.
    return tituloAplicacao + QStringLiteral(" - Versão: [") + versao + QStringLiteral("]") +
           QStringLiteral(" - Última atualização: [") +
           (ultimaAtualizacao.isValid()
                ? FormatDateTime(QStringLiteral("dd/mm/yyyy"), ultimaAtualizacao)
                : QString()) +
           QStringLiteral("]") + QStringLiteral(" - Estação: [") + host + QStringLiteral("] ...");
}

QString EnderecoIPLocal()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &rede : interfaces) {
        const auto flags = rede.flags();
        // An interface can be enabled yet not operational, so both flags are required before its
        // addresses are considered.
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entrada : rede.addressEntries()) {
            const QHostAddress ip = entrada.ip();
            // IPv6 entries are passed over. With several usable interfaces, the order in which the
            // system lists them decides the result.
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
                return ip.toString();
        }
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString TextoNumeroCaixa(int numero)
{
    return FormatFloat(QStringLiteral("000"), numero);
}

QString TextoDiasSemEnviarSAT(int dias)
{
    // `dias` is only inserted into the text; the 10 days are fixed wording and no comparison is
    // made, so the caller decides when the message is due.
    return QStringLiteral("O APARELHO SAT NÃO ENVIA CUPONS A ") + QString::number(dias) +
           QStringLiteral(" DIAS !") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("VERIFIQUE SE NO APARELHO EXISTEM CUPONS PENDENTES, CASO SIM CONECTE O "
                          "APARELHO A INTERNET.") +
           QStringLiteral("\r\n\r\n") +
           QStringLiteral("SE O CUPOM FICAR PENDENTE POR 10 DIAS OU MAIS O APARELHO SAT SERÁ "
                          "BLOQUEADO");
}
