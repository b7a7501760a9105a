// The main menu's process test and texts that need no database.
#include "core/program/Principal.h"
#include "core/platform/Processos.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

// A name matches when it equals either the file name or the whole path, ignoring case. A part of
// either is not enough: "Replicador" lacks the extension and "bin/sh" lacks the leading slash, so
// both are refused, and so is an empty name.
TEST(ProcessoExiste, PeloNomeDoArquivoOuPeloTextoInteiro)
{
    const QVector<TProcesso> lista{
        {10, QStringLiteral("Replicador.exe"), QStringLiteral("C:\\PDV\\Replicador\\Replicador.exe")},
        {11, QStringLiteral("sh"), QStringLiteral("/bin/sh")},
    };
    const struct
    {
        const char *nome;
        bool existe;
    } casos[] = {
        {"Replicador.exe", true},
        {"REPLICADOR.EXE", true},
        {"replicador.exe", true},
        {"C:\\pdv\\replicador\\REPLICADOR.EXE", true},
        {"/BIN/SH", true},
        {"Replicador_10.exe", false},
        {"Replicador", false},
        {"bin/sh", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ProcessoExiste(QString::fromUtf8(c.nome), lista), c.existe) << c.nome;
}

TEST(ProcessoExiste, ProcessosDestaMaquina)
{
    // The test's own process is certain to be running, which gives a positive case without
    // starting another program.
    const QString proprio = NomeExecutavelProprio();
    ASSERT_FALSE(proprio.isEmpty());
    EXPECT_TRUE(ProcessoExiste(proprio));
    EXPECT_TRUE(ProcessoExiste(proprio.toLower()));
    EXPECT_TRUE(ProcessoExiste(proprio.toUpper()));
    EXPECT_TRUE(ProcessoExiste(QCoreApplication::applicationFilePath()));
    // Shows that the list of real processes does not simply match everything.
    EXPECT_FALSE(ProcessoExiste(QStringLiteral("ProgramaQueNaoExiste-pdv.exe")));
}

TEST(TextosPrincipal, DiasSemEnviarENumeroDoCaixa)
{
    // The argument goes into the first sentence only; the 10 days near the end are fixed text, so
    // 12 must not appear there.
    EXPECT_EQ(TextoDiasSemEnviarSAT(12),
              QStringLiteral("O APARELHO SAT NÃO ENVIA CUPONS A 12 DIAS !\r\n\r\nVERIFIQUE SE NO "
                             "APARELHO EXISTEM CUPONS PENDENTES, CASO SIM CONECTE O APARELHO A "
                             "INTERNET.\r\n\r\nSE O CUPOM FICAR PENDENTE POR 10 DIAS OU MAIS O "
                             "APARELHO SAT SERÁ BLOQUEADO"));
    // Three digits are a minimum width: 42 is padded to "042", while 1234 keeps its four digits
    // instead of being cut.
    EXPECT_EQ(TextoNumeroCaixa(1), QStringLiteral("001"));
    EXPECT_EQ(TextoNumeroCaixa(0), QStringLiteral("000"));
    EXPECT_EQ(TextoNumeroCaixa(42), QStringLiteral("042"));
    EXPECT_EQ(TextoNumeroCaixa(1234), QStringLiteral("1234"));
}

TEST(TextosPrincipal, TituloDaJanela)
{
    EXPECT_EQ(TituloJanelaPrincipal(QStringLiteral("PDV"), QStringLiteral("1.0.0.12"),
                                    QDateTime(QDate(2024, 3, 5), QTime(14, 7)),
                                    QStringLiteral("servidor-loja")),
              QStringLiteral("PDV - Versão: [1.0.0.12] - Última atualização: [05/03/2024] - "
                             "Estação: [servidor-loja] ..."));
    // A null date and an empty station leave their brackets empty; the rest of the title keeps its
    // shape.
    EXPECT_EQ(TituloJanelaPrincipal(QStringLiteral("PDV"), QStringLiteral("1.0.0.1"), QDateTime(),
                                    QString()),
              QStringLiteral("PDV - Versão: [1.0.0.1] - Última atualização: [] - Estação: [] ..."));
}
