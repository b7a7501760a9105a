/*
 * Checks the version text and the date of last update. TextoVersao is tested with plain numbers,
 * since the running program's own version may change; GetBuildInfo is therefore held only to the
 * shape of the text and to agreement with itself. The date tests use a file with a modification
 * time set by hand, then the running executable.
 */
#include "core/program/Versao.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Versao, CadaNumeroFicaComSeusDoisPrimeirosDigitos)
{
    struct Caso
    {
        unsigned a, b, c, d;
        const char *texto;
    };
    // Digits beyond the second are cut, not rounded: 123 gives 12, 65535 gives 65 and the largest
    // 32-bit value, 4294967295, gives 42. Shorter numbers get no padding.
    const Caso casos[] = {
        {3, 0, 0, 0, "3.0.0.0"},
        {1, 0, 0, 123, "1.0.0.12"},
        {10, 99, 100, 65535, "10.99.10.65"},
        {0, 0, 0, 0, "0.0.0.0"},
        {4294967295u, 7, 12, 9, "42.7.12.9"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoVersao(c.a, c.b, c.c, c.d), QString::fromUtf8(c.texto))
            << c.a << "." << c.b << "." << c.c << "." << c.d;
}

TEST(Versao, OProprioExecutavelEOsOutros)
{
    const QString propria = GetBuildInfo();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}\\.\\d{1,2}$"))
                    .match(propria)
                    .hasMatch())
        << propria.toStdString();
    // The own executable named by its path is the running program.
    EXPECT_EQ(GetBuildInfo(QCoreApplication::applicationFilePath()), propria);
    // Other executables carry no version readable here.
    EXPECT_EQ(GetBuildInfo(QStringLiteral("/bin/sh")), QString());
    // A path that does not exist gives an empty text, not an error.
    EXPECT_EQ(GetBuildInfo(QStringLiteral("/nao/existe/PDV.exe")), QString());
}

TEST(Versao, DataUltimaAtualizacaoEADoArquivo)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Programa.exe"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QDateTime quando(QDate(2023, 11, 4), QTime(15, 30, 0));
    // Set through the open file, because QFile needs an open handle to change its times.
    ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(DataUltimaAtualizacao(arquivo), quando);
    // A missing file is reported by an invalid date, which the caller can test.
    EXPECT_FALSE(DataUltimaAtualizacao(pasta.filePath(QStringLiteral("outro.exe"))).isValid());
    // Without an argument the date is that of the running executable.
    EXPECT_EQ(DataUltimaAtualizacao().date(),
              QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date());
}
