/*
 * Supplies the version text from numbers fixed at build time and the update date from the file
 * system. Both accept a path, and an empty one means the running program.
 */
#include "core/program/Versao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#if !defined(PDV_VERSAO_MAIOR) || !defined(PDV_VERSAO_MENOR) || !defined(PDV_VERSAO_REVISAO) || \
    !defined(PDV_VERSAO_BUILD)
#error "The build passes the four version numbers (see CMakeLists.txt)."
#endif

namespace {

QString ExecutavelProprio()
{
    // applicationFilePath needs an application object; before one exists, the Linux link to the
    // running executable is resolved instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool EhExecutavelProprio(const QString &Executavel)
{
    if (Executavel.isEmpty())
        return true;
    const QString informado = QFileInfo(Executavel).canonicalFilePath();
    // canonicalFilePath resolves links and is empty for a missing file, so the first test keeps a
    // missing path from ever matching.
    return !informado.isEmpty() && informado == QFileInfo(ExecutavelProprio()).canonicalFilePath();
}

} // namespace

QString TextoVersao(unsigned maior, unsigned menor, unsigned revisao, unsigned build)
{
    QStringList partes;
    for (unsigned numero : {maior, menor, revisao, build})
        partes << QString::number(numero).left(2);
    return partes.join(QLatin1Char('.'));
}

QString GetBuildInfo(const QString &Executavel)
{
    if (!EhExecutavelProprio(Executavel))
        return QString();
    return TextoVersao(PDV_VERSAO_MAIOR, PDV_VERSAO_MENOR, PDV_VERSAO_REVISAO, PDV_VERSAO_BUILD);
}

QDateTime DataUltimaAtualizacao(const QString &Executavel)
{
    const QFileInfo arquivo(Executavel.isEmpty() ? ExecutavelProprio() : Executavel);
    if (!arquivo.exists())
        return QDateTime();
    return arquivo.lastModified();
}
