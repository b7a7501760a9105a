// Fails on purpose, with the crash reporter installed, so tests can read the
// report it leaves in the program folder (PDV_PASTA).
//
//   falha_proposital MODO EMPRESA USUARIO
//
// MODO: segv      writes through a null pointer (dies of SIGSEGV)
//       abort     calls abort() (dies of SIGABRT)
//       terminate lets an exception leave main (std::terminate, dies of SIGABRT)
//       excecao   two timers of a TAplicacaoPDV throw; the program goes on,
//                 prints the messages it showed and "continuou", and exits with 0
#include "GravadorMensagens.h"
#include "devices/base/Erro.h"
#include "core/platform/RelatorioFalha.h"
#include "ui/app/TAplicacaoPDV.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <cstdlib>
#include <stdexcept>

namespace {

void Prepara(int argc, char *argv[])
{
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    InstalarRelatorioFalhas();
    const QString empresa = QString::fromLocal8Bit(argv[2]);
    // As the program does: the company after LoadConfig, the user after login.
    AtualizaCabecalhoFalha(empresa, QString());
    AtualizaCabecalhoFalha(empresa, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
}

// The sanitizers would stop at the null pointer themselves; the point here is
// the signal.
__attribute__((no_sanitize("address", "undefined"))) void EscreveNoNulo()
{
    int *volatile nulo = nullptr;
    *nulo = 1;
}

int ExcecoesEmEventos(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TAplicacaoPDV app(argc, argv);
    Prepara(argc, argv);
    TGravadorMensagens mensagens;
    bool continuou = false;
    QTimer::singleShot(0, [] { throw EErroBanco(QStringLiteral("violação de chave estrangeira")); });
    QTimer::singleShot(0, [] { throw std::runtime_error("segundo erro"); });
    QTimer::singleShot(100, [&] {
        continuou = true;
        app.quit();
    });
    app.exec();

    QTextStream saida(stdout);
    for (const TMensagemGravada &m : mensagens.Mensagens)
        saida << (m.Tipo == tmErro ? "tmErro" : "outro") << "\n" << m.Titulo << "\n" << m.Texto << "\n";
    if (continuou)
        saida << "continuou\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return 2;
    const QByteArray modo(argv[1]);
    if (modo == "excecao")
        return ExcecoesEmEventos(argc, argv);

    QCoreApplication app(argc, argv);
    Prepara(argc, argv);
    if (modo == "segv")
        EscreveNoNulo();
    else if (modo == "abort")
        std::abort();
    else if (modo == "terminate")
        throw EErro(QStringLiteral("ESTOQUE INSUFICIENTE"));
    return 3;
}
