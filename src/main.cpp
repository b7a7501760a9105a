// PDV: the till program.
//
//   pdv                               starts the till with the program folder's settings
//   pdv --criar-banco ARQUIVO [--demo] creates a database (embedded engine) from the
//                                      schema, with the demo shop on request
#include "app/CriacaoBanco.h"
#include "app/Erro.h"
#include "app/PastaPrograma.h"
#include "app/Tdm.h"
#include "app/TdmConexao.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <memory>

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

int Iniciar()
{
    QTextStream saida(stdout);
    TdmConexao conexao;
    if (!conexao.Conectado()) {
        QTextStream(stderr) << "Sem conexão com o banco de dados.\n";
        return 1;
    }
    Tdm modulo;
    saida << "Conectado ao banco de dados "
          << (conexao.conn->Host.isEmpty() ? QStringLiteral("(embarcado) ")
                                           : conexao.conn->Host + QLatin1Char(':'))
          << conexao.conn->Database << "\n";
    if (modulo.ConfigEmpresa)
        saida << "Empresa: " << modulo.ConfigEmpresa->FRazaoSocial << "\n";
    if (modulo.ConfigSAT)
        saida << "Caixa número " << modulo.ConfigSAT->FNumeroCaixa << "\n";
    saida << "Pasta do programa: " << PastaPrograma() << "\n";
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

    std::unique_ptr<QCoreApplication> app;
    if (TemTela())
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PDV"));
    return Iniciar();
}
