#pragma once
// The SAT emulator of this build in a test's program folder, where the demo
// SAT row names it ("libsatemulador.so" beside the program), with its state in
// "sat-emulador" there; the environment is put back when the object goes.
#include "BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <gtest/gtest.h>

class TEmuladorSATNaPasta
{
public:
    explicit TEmuladorSATNaPasta(const TPastaTeste &pasta)
        : m_estado(pasta.Caminho(QStringLiteral("sat-emulador")))
    {
        EXPECT_TRUE(QFile::link(QString::fromUtf8(PDV_SAT_EMULADOR),
                                pasta.Caminho(QStringLiteral("libsatemulador.so"))));
        qputenv("PDV_SAT_EMULADOR_PASTA", m_estado.toLocal8Bit());
    }
    ~TEmuladorSATNaPasta() { qunsetenv("PDV_SAT_EMULADOR_PASTA"); }

    // The device's own settings (config.ini of its folder), replaced whole so
    // that the device sees the change at its next call.
    void Configura(const QByteArray &linhas) const
    {
        QDir().mkpath(m_estado);
        QSaveFile f(m_estado + QStringLiteral("/config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas);
        ASSERT_TRUE(f.commit());
    }

private:
    QString m_estado;
};
