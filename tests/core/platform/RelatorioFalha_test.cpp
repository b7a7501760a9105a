#include "core/platform/RelatorioFalha.h"

#include "BancoTeste.h"
#include "GravadorMensagens.h"
#include "devices/base/Erro.h"
#include "core/base/Relogio.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <vector>
#include <sys/resource.h>

namespace {

const QString Empresa = QStringLiteral("MERCADINHO SÃO JOÃO LTDA");
const QString Usuario = QStringLiteral("JOSÉ DA SILVA");

QByteArray Le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reports in `pasta` (not below it), by file name.
QStringList Relatorios(const QString &pasta)
{
    return QDir(pasta).entryList({QStringLiteral("RelatorioFalha-*.txt")}, QDir::Files, QDir::Name);
}

// Frames of the call stack in one report: the lines after "PILHA DE CHAMADAS:"
// up to the blank line, each naming an address.
int QuadrosDaPilha(const QByteArray &relatorio)
{
    const qsizetype inicio = relatorio.indexOf("PILHA DE CHAMADAS:\n");
    if (inicio < 0)
        return 0;
    static const QRegularExpression endereco(QStringLiteral("\\[0x[0-9a-f]+\\]$"));
    int quadros = 0;
    const QList<QByteArray> linhas = relatorio.mid(inicio).split('\n');
    for (qsizetype i = 1; i < linhas.size() && !linhas[i].isEmpty(); ++i)
        if (endereco.match(QString::fromUtf8(linhas[i])).hasMatch())
            ++quadros;
    return quadros;
}

struct TExecucao
{
    QProcess::ExitStatus Estado;
    int Codigo; // exit code, or the signal for a crash
    qint64 Pid;
    QString Saida;
    QDateTime Inicio, Fim;
};

TExecucao ExecutaFalha(const QString &modo, const QString &pastaPrograma)
{
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PDV_PASTA"), pastaPrograma);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(env);
    filho.setChildProcessModifier([] {
        const rlimit semCore{0, 0}; // no core files from the deaths on purpose
        setrlimit(RLIMIT_CORE, &semCore);
    });
    TExecucao r;
    r.Inicio = QDateTime::currentDateTime();
    filho.start(QStringLiteral(PDV_FALHA_PROPOSITAL), {modo, Empresa, Usuario});
    EXPECT_TRUE(filho.waitForStarted(10000));
    r.Pid = filho.processId();
    EXPECT_TRUE(filho.waitForFinished(60000)) << modo.toStdString();
    r.Fim = QDateTime::currentDateTime();
    r.Estado = filho.exitStatus();
    r.Codigo = filho.exitCode();
    r.Saida = QString::fromUtf8(filho.readAllStandardOutput());
    const QByteArray erro = filho.readAllStandardError();
    if (!erro.isEmpty())
        std::cerr << erro.constData();
    return r;
}

} // namespace

TEST(RelatorioFalha, CadaFalhaDeixaORelatorioNaPastaENaCopia)
{
    const struct
    {
        const char *modo;
        int sinal; // 0: the program goes on and exits normally
        std::vector<const char *> erros; // one per report, in order
    } casos[] = {
        {"segv", SIGSEGV,
         {"ERRO: sinal SIGSEGV (11), acesso inválido à memória, endereço 0x0000000000000000\n"}},
        {"abort", SIGABRT, {"ERRO: sinal SIGABRT (6), programa abortado\n"}},
        // The abort that ends std::terminate writes no second report.
        {"terminate", SIGABRT, {"ERRO: exceção não tratada: EErro: ESTOQUE INSUFICIENTE\n"}},
        // Two exceptions from event handlers, usually within one second: the
        // second report joins the first in the same file.
        {"excecao", 0,
         {"ERRO: EErroBanco: violação de chave estrangeira\n",
          "ERRO: std::runtime_error: segundo erro\n"}},
    };
    const QByteArray cabecalho = ("PDV - " + Empresa + "\nCLIENTE: " + Empresa +
                                  "\nUSUARIO LOGADO: " + Usuario + "\n").toUtf8();

    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.modo);
        TPastaTeste pasta;
        QTemporaryDir copia;
        // An existing absolute folder for the signal road (it only writes where
        // it was told in advance); a relative one still to be made for the others.
        const bool sinal = caso.sinal != 0;
        const QString pastaCopia =
            sinal ? copia.path() : pasta.Caminho(QStringLiteral("copias/falhas"));
        pasta.EscreveIni(QStringLiteral("[RELATORIO_FALHA]\nPASTA_COPIA=") +
                         (sinal ? copia.path() : QStringLiteral("copias/falhas")) + "\n");

        const TExecucao r = ExecutaFalha(QString::fromLatin1(caso.modo), pasta.Caminho());
        if (sinal) {
            EXPECT_EQ(r.Estado, QProcess::CrashExit);
            EXPECT_EQ(r.Codigo, caso.sinal);
        } else {
            EXPECT_EQ(r.Estado, QProcess::NormalExit);
            EXPECT_EQ(r.Codigo, 0);
            // Both errors were shown, and the event loop went on after them.
            EXPECT_EQ(r.Saida, QStringLiteral("tmErro\nERRO INESPERADO\nMotivo: \r\n"
                                              "violação de chave estrangeira\n"
                                              "tmErro\nERRO INESPERADO\nMotivo: \r\n"
                                              "segundo erro\n"
                                              "continuou\n"));
        }

        const QStringList nomes = Relatorios(pasta.Caminho());
        ASSERT_FALSE(nomes.isEmpty());
        const QRegularExpression padrao(QStringLiteral("^RelatorioFalha-(\\d{8}-\\d{6})-%1\\.txt$")
                                            .arg(r.Pid));
        QByteArray todos;
        for (const QString &nome : nomes) {
            const QRegularExpressionMatch m = padrao.match(nome);
            ASSERT_TRUE(m.hasMatch()) << nome.toStdString();
            const QDateTime momento =
                QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-hhmmss"));
            EXPECT_GE(momento, r.Inicio.addSecs(-1)) << nome.toStdString();
            EXPECT_LE(momento, r.Fim.addSecs(1)) << nome.toStdString();

            const QByteArray texto = Le(pasta.Caminho(nome));
            EXPECT_TRUE(texto.startsWith(cabecalho)) << texto.left(300).constData();
            EXPECT_EQ(Le(QDir(pastaCopia).filePath(nome)), texto) << "copy of " << nome.toStdString();
            todos += texto;
        }
        EXPECT_EQ(Relatorios(pastaCopia), nomes);

        // One report per failure, each whole: header, version, error, stack.
        qsizetype de = 0;
        for (const char *erro : caso.erros) {
            const qsizetype inicio = todos.indexOf(cabecalho, de);
            ASSERT_GE(inicio, 0) << erro;
            qsizetype fim = todos.indexOf(cabecalho, inicio + 1);
            if (fim < 0)
                fim = todos.size();
            const QByteArray relatorio = todos.mid(inicio, fim - inicio);
            EXPECT_TRUE(relatorio.contains("\nVERSAO: 9.8.7\n")) << relatorio.constData();
            EXPECT_TRUE(relatorio.contains("\nPROCESSO: " + QByteArray::number(r.Pid) + "\n"));
            EXPECT_TRUE(relatorio.contains(QByteArray(erro))) << relatorio.constData();
            EXPECT_GE(QuadrosDaPilha(relatorio), 4) << relatorio.constData();
            de = fim;
        }
        EXPECT_EQ(todos.count("\nERRO: "), qsizetype(caso.erros.size())) << todos.constData();
    }
}

TEST(RelatorioFalha, ExcecaoDeTipoQualquerSemQApplicationSoGravaORelatorio)
{
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    DefinirRelogio(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58)));
    AtualizaCabecalhoFalha(Empresa, Usuario);

    QString caminho;
    try {
        throw 42;
    } catch (...) {
        caminho = MadExceptionHandler1Exception(std::current_exception());
    }
    DefinirRelogio({});

    EXPECT_EQ(caminho, pasta.Caminho(QStringLiteral("RelatorioFalha-20250131-235958-%1.txt")
                                         .arg(QCoreApplication::applicationPid())));
    const QByteArray texto = Le(caminho);
    EXPECT_TRUE(texto.contains("\nDATA/HORA: 31/01/2025 23:59:58\n")) << texto.constData();
    EXPECT_TRUE(texto.contains("\nERRO: int: exceção do tipo int\n")) << texto.constData();
    // No copy folder set: the program folder holds the only report.
    EXPECT_EQ(QDir(pasta.Caminho()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(caminho).fileName()});
    // The unit tests run without a QApplication: nothing to show the error on.
    EXPECT_TRUE(mensagens.Mensagens.isEmpty());
}

TEST(RelatorioFalha, DecompoeMomentoComoOCalendario)
{
    using RelatorioFalhaDetalhe::DecompoeMomento;
    const struct
    {
        qint64 momento;
        long deslocamento;
    } casos[] = {
        {0, 0},
        {0, -3 * 3600},                 // 1969-12-31 21:00 in Brasília
        {-1, 0},
        {951782400, 0},                 // 2000-02-29
        {1709164800 + 86399, -3 * 3600}, // 2024-02-29 20:59:59 local
        {1735689599, 0},                // 2024-12-31 23:59:59
        {1735689599, 5 * 3600 + 1800},  // the next year already, east of UTC
        {4107542400, 0},                // 2100-03-01 (2100 is no leap year)
        {4107542400 - 1, -3 * 3600},
        {-2208988800, 0},               // 1900-01-01
    };
    for (const auto &c : casos) {
        const QDateTime esperado = QDateTime::fromSecsSinceEpoch(c.momento, Qt::OffsetFromUTC,
                                                                 int(c.deslocamento));
        const auto m = DecompoeMomento(std::time_t(c.momento), c.deslocamento);
        const QDateTime obtido(QDate(int(m.Ano), m.Mes, m.Dia), QTime(m.Hora, m.Minuto, m.Segundo),
                               Qt::OffsetFromUTC, int(c.deslocamento));
        EXPECT_EQ(obtido.toString(Qt::ISODate), esperado.toString(Qt::ISODate)) << c.momento;
    }
}
