/*
 * Finds the program folder and derives file paths and the device environment from it. The folder
 * is looked up again on each call, so a changed PDV_PASTA takes effect at once.
 */
#include "core/base/PastaPrograma.h"

#include "core/base/Relogio.h"
#include "devices/base/AmbienteDispositivo.h"

#include <QCoreApplication>
#include <QDir>

QString PastaPrograma()
{
    const QByteArray env = qgetenv("PDV_PASTA");
    if (!env.isEmpty())
        return QDir(QString::fromLocal8Bit(env)).absolutePath();
    // applicationDirPath() needs an application object; without one the current directory is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString ArquivoNaPasta(const QString &nome)
{
    return QDir(PastaPrograma()).filePath(nome);
}

QString ArquivoConfiguracao()
{
    return ArquivoNaPasta(QStringLiteral("String_Conexao.ini"));
}

TAmbienteDispositivo AmbienteDispositivos()
{
    TAmbienteDispositivo ambiente;
    ambiente.Pasta = PastaPrograma();
    // Asks Agora() on each use, so devices follow a clock fixed later.
    ambiente.Relogio = [] { return Agora(); };
    return ambiente;
}
