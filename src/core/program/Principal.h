#pragma once
// The main menu's operations that need no window: access test, the start
// actions' conditions, the process test, the window title and the status-bar
// values. Whether the cash register is open is asked in core/cash/MovimentoCaixa.h.
#include "core/platform/Processos.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVector>

// The application title ("PDV"): the application's display name.
QString TituloAplicacao();

// "ADMINISTRAÇÃO" or "FUNCIONÁRIO": the privileges the access list knows.
inline QString PrivilegioAdministracao()
{
    return QStringLiteral("ADMINISTRAÇÃO");
}
inline QString PrivilegioFuncionario()
{
    return QStringLiteral("FUNCIONÁRIO");
}

// Whether `privilegio` may open the window `nameForm` (system "PDV" of table
// ACL). "ADMINISTRAÇÃO" is tested against column ADMINISTRADOR, any other
// privilege against FUNCIONARIO. When denied and `mensagem` is set, shows
// "ALERTA" / "USUÁRIO NÃO POSSUI PERMISÃO !". A database error shows "ERRO AO
// CARREGAR DADOS" and denies.
bool VerificaAcesso(const QString &privilegio, const QString &nameForm, bool mensagem);

// Whether open instalments fall due on `vencimento`. Raises EErroBanco.
bool ExistemParcelasVencendo(const QDate &vencimento);

// Whether a running process bears the executable name `ExeFileName`: compared in
// upper case with the file-name part, then with the whole executable text.
bool ProcessoExiste(const QString &ExeFileName);
bool ProcessoExiste(const QString &ExeFileName, const QVector<TProcesso> &processos);

// Which start actions the main window enables.
struct TAcoesIniciais
{
    bool PDV = false;         // company, printing and SAT records, and TabelaIBPT.csv
    bool Sincronizar = false; // server and SAT records
};
// Reads the records of the main data module and the program folder. Raises on a
// missing data module.
TAcoesIniciais AcoesIniciaisHabilitadas();

// The main window's title: application title, version, the executable's date and
// the database host.
QString TituloJanelaPrincipal(const QString &tituloAplicacao, const QString &versao,
                              const QDateTime &ultimaAtualizacao, const QString &host);

// The computer's local IPv4 address: the first one of an interface that is up and
// not the loopback; the loopback address when there is no other.
QString EnderecoIPLocal();

// The till number as the status bar shows it ("000" picture).
QString TextoNumeroCaixa(int numero);

// The message of the SAT device's days without sending.
QString TextoDiasSemEnviarSAT(int dias);
