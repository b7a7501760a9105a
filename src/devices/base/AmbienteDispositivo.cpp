/*
 * Resolves a device's file name to an absolute path: with Pasta `/loja`, `saida/../log.txt`
 * becomes `/loja/log.txt`.
 */
#include "devices/base/AmbienteDispositivo.h"

#include <QDir>

QString TAmbienteDispositivo::Caminho(const QString &nome) const
{
    const QString limpo = QDir::fromNativeSeparators(nome.trimmed());
    if (QDir::isAbsolutePath(limpo))
        return QDir::cleanPath(limpo);
    const QString base = Pasta.isEmpty() ? QDir::currentPath() : Pasta;
    return QDir::cleanPath(QDir(base).filePath(limpo));
}
