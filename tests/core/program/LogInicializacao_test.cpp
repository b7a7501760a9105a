/*
 * Exercises the start-up log from the text of one entry to the file on disk. The tests that write
 * take a test folder and a message recorder before they call GravaLogInicializacao, because the
 * entry goes to log.txt in that folder and a failed write ends up in the recorder. The clock is
 * pinned whenever the exact timestamp is compared.
 */
#include "BancoTeste.h"
#include "core/program/LogInicializacao.h"
#include "core/base/Relogio.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened yields a marker text, so a failed comparison tells a missing log
// from an empty one.
QString LeArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<sem arquivo>");
    return QString::fromUtf8(f.readAll());
}

// Pins the program's clock for one scope; the destructor passes a null QDateTime so the fixed
// moment does not outlive it.
struct TRelogioFixo
{
    explicit TRelogioFixo(const QDateTime &momento) { DefinirRelogio(momento); }
    ~TRelogioFixo() { DefinirRelogio(QDateTime()); }
};

} // namespace

TEST(LogInicializacao, LinhaComDataHoraETexto)
{
    EXPECT_EQ(LinhaLogInicializacao(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)),
                                    QStringLiteral("Arquivo INI não encontrado")),
              QStringLiteral("05/03/2024 - 09:07:03 - Arquivo INI não encontrado"));
    EXPECT_EQ(LinhaLogInicializacao(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)),
                                    QStringLiteral("x")),
              QStringLiteral("31/12/1999 - 23:59:59 - x"));
}

TEST(LogInicializacao, CriaOArquivoEDepoisAcrescenta)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    const QString log = pasta.Caminho(QStringLiteral("log.txt"));
    {
        // Two scopes one second apart: the second entry must land below the first with its own
        // time, which proves appending rather than overwriting.
        TRelogioFixo relogio(QDateTime(QDate(2024, 1, 2), QTime(8, 0, 5)));
        GravaLogInicializacao(QStringLiteral("Tabela de Alíquotas não encontrada"));
    }
    {
        TRelogioFixo relogio(QDateTime(QDate(2024, 1, 2), QTime(8, 0, 6)));
        GravaLogInicializacao(QStringLiteral("Arquivo INI não encontrado"));
    }
    EXPECT_EQ(LeArquivo(log), QStringLiteral("02/01/2024 - 08:00:05 - Tabela de Alíquotas não encontrada\n"
                                             "02/01/2024 - 08:00:06 - Arquivo INI não encontrado\n"));
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
}

TEST(LogInicializacao, FalhaAoGravarMostraACaixaSimples)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    // A folder where the file should be: it cannot be opened for writing.
    ASSERT_TRUE(QDir(pasta.Caminho()).mkdir(QStringLiteral("log.txt")));
    GravaLogInicializacao(QStringLiteral("Arquivo INI não encontrado"));
    ASSERT_EQ(mensagens.Mensagens.size(), 1);
    EXPECT_TRUE(mensagens.Mensagens.first().Simples);
    const QString texto = mensagens.Mensagens.first().Texto;
    const QString prefixo = QStringLiteral("Erro ao gravar log de inicialização: ");
    EXPECT_TRUE(texto.startsWith(prefixo)) << texto.toStdString();
    // Strictly longer than the prefix, so the reason for the failure has to follow it.
    EXPECT_GT(texto.size(), prefixo.size()) << "sem o texto do erro";
}
