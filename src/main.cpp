// PDV: the till program.
//
//   pdv                               starts the till with the program folder's settings
//   pdv --criar-banco ARQUIVO [--demo] creates a database (embedded engine) from the
//                                      schema, with the demo shop on request
//
// Without a screen (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM) the till cannot
// show its windows: it then connects to the database and reports on the terminal.
#include "core/data/CriacaoBanco.h"
#include "devices/base/Erro.h"
#include "ui/app/Programa.h"
#include "core/platform/RelatorioFalha.h"
#include "ui/app/TAplicacaoPDV.h"
#include "core/program/Versao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

namespace {

bool TemTela()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int CriarBanco(const QStringList &argumentos)
{
    QTextStream saida(stdout);
    QTextStream erro(stderr);
    const qsizetype i = argumentos.indexOf(QStringLiteral("--criar-banco"));
    if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1StringView("--"))) {
        erro << "Uso: pdv --criar-banco ARQUIVO [--demo]\n";
        return 2;
    }
    const QString arquivo = argumentos.at(i + 1);
    const bool demo = argumentos.contains(QStringLiteral("--demo"));
    try {
        CriarBancoDados(arquivo, demo);
    } catch (const std::exception &e) {
        erro << "Erro ao criar o banco de dados " << arquivo << ":\n" << TextoErro(e) << "\n";
        return 1;
    }
    saida << "Banco de dados criado: " << arquivo << (demo ? " (loja de demonstração)" : "")
          << "\n";
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);

    if (argumentos.contains(QStringLiteral("--criar-banco"))) {
        QCoreApplication app(argc, argv);
        return CriarBanco(argumentos);
    }

    if (!TemTela()) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("PDV"));
        QCoreApplication::setApplicationVersion(GetBuildInfo());
        return ExecutarSemTela();
    }
    TAplicacaoPDV app(argc, argv);
    InstalarJanelas();
    InstalarRelatorioFalhas();
    return ExecutarPDV(app);
}
