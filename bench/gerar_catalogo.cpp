// Creates a till database with a large generated catalogue:
//   gerar_catalogo ARQUIVO.FDB [PRODUTOS=100000]
#include "GeradorCatalogo.h"

#include "devices/base/Erro.h"

#include <QCoreApplication>
#include <QTextStream>

// Exit status: 2 when the file name is missing, 1 when a std::exception stops the generator, 0
// when the catalogue was generated.
int main(int argc, char **argv)
{
    // Built before the arguments are read, because arguments() returns an empty list while no
    // application object exists.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "uso: gerar_catalogo ARQUIVO.FDB [PRODUTOS]\n";
        return 2;
    }
    const int produtos = args.size() > 2 ? args.at(2).toInt() : 100000;
    try {
        GerarCatalogo(args.at(1), produtos);
    } catch (const std::exception &e) {
        QTextStream(stderr) << TextoErro(e) << '\n';
        return 1;
    }
    QTextStream(stdout) << args.at(1) << ": " << produtos << " produtos gerados\n";
    return 0;
}
