// The start-up checks behind the splash window, driven without a screen and
// without real waits: every position, status line, colour, wait and log entry.
#include "BancoTeste.h"
#include "core/base/Relogio.h"
#include "core/program/SequenciaInicio.h"
#include "core/data/TdmConexao.h"
#include "devices/tax/TabelaIBPTax.h"

#include <QFile>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

namespace {

// Spelled as QColor::name() returns them, in lower case with six digits, because the trace is
// compared as text.
const QString kPreto = QStringLiteral("#000000");
const QString kVermelho = QStringLiteral("#ff0000");
const QString kAzulMarinho = QStringLiteral("#000080");

// Builds a status entry such as "S:Finalizando programa...|#ff0000". The Status callback and the
// expected lists both go through it, so the two sides cannot drift apart in format.
QString S(const QString &texto, const QString &cor)
{
    return QStringLiteral("S:") + texto + QLatin1Char('|') + cor;
}

// One start-up scenario: what is on disk beforehand, an optional change during the run, and the
// result, trace and log expected from it. The cases are filled in by position, so a new field in
// the middle would shift the values after it.
struct TCaso
{
    const char *nome;
    bool tabelaIBPT;
    bool ini;
    bool bancoExiste;
    // Runs when the status line shows this text (a change on disk mid-sequence).
    QString quandoStatus;
    // Left empty when nothing changes during the run; the Status callback tests it before calling.
    std::function<void(const TPastaTeste &)> acao;
    bool resultado;
    // Entries in call order: P is a position, S a status text with its colour, R a repaint and E a
    // wait in milliseconds.
    QStringList rastro;
    // Without the timestamp, which the test puts in front of each line before comparing.
    QStringList log;
    // Last and with a default, so only the case with a bad table file has to give it. It has no
    // effect when tabelaIBPT is false.
    bool tabelaValida = true;
};

// Positions 40 to 101 and the end of a run that gets through, the colour of the
// status line coming into 40 given.
QStringList RastroAte101(const QString &corDepoisDoIni)
{
    // Only the first status line takes the given colour: it is shown in whatever colour the table
    // step left, black after a good load and red after a table message. From "Carregando arquivo
    // INI..." on the sequence uses navy blue.
    return {QStringLiteral("P40"),
            S(QStringLiteral("Verificando arquivo INI ..."), corDepoisDoIni),
            S(QStringLiteral("Carregando arquivo INI..."), kAzulMarinho),
            QStringLiteral("R"),
            QStringLiteral("E450"),
            QStringLiteral("P60"),
            S(QStringLiteral("Carregando configurações do arquivo INI..."), kAzulMarinho),
            QStringLiteral("R"),
            QStringLiteral("E450"),
            QStringLiteral("P80"),
            S(QStringLiteral("Conectando com o banco de dados ..."), kAzulMarinho),
            QStringLiteral("R"),
            QStringLiteral("E450"),
            QStringLiteral("P100"),
            QStringLiteral("R"),
            QStringLiteral("E450"),
            QStringLiteral("P101"),
            QStringLiteral("R"),
            QStringLiteral("E450"),
            S(QStringLiteral("Inicializando o programa..."), kAzulMarinho),
            QStringLiteral("R"),
            QStringLiteral("E100")};
}

// Built from kPreto, which therefore has to stay defined above it: constants in one source file
// are initialised from top to bottom.
const QStringList kInicioComTabela = {
    QStringLiteral("P20"), S(QStringLiteral("Carregando Tabela de Alíquotas ..."), kPreto),
    QStringLiteral("R"), QStringLiteral("E450")};

// The count, version and end date come from the two rows of the CSV the test writes, so a change
// to those rows has to be made here too.
const QString kTabelaCarregada =
    QStringLiteral("Tabela de Alíquotas carregada: 2 registros, versão T.1, vigente até 30/06/2026");

// Closes every failing case: the red farewell and a wait of 50, after the wait of 200 that follows
// the error message.
const QStringList kFim = {S(QStringLiteral("Finalizando programa..."), kVermelho),
                          QStringLiteral("E50")};

// Found by GoogleTest because it sits in the same namespace as TCaso; a failure then shows the
// case's name instead of its raw bytes.
void PrintTo(const TCaso &caso, std::ostream *saida)
{
    *saida << caso.nome;
}

// The log entries carry the current time, so the clock has to stand still while the sequence runs;
// the destructor withdraws the fixed moment.
struct TRelogioFixo
{
    explicit TRelogioFixo(const QDateTime &momento) { DefinirRelogio(momento); }
    ~TRelogioFixo() { DefinirRelogio(QDateTime()); }
};

// The same moment the test gives to TRelogioFixo, 7 August 2024 at 06:05:04, in the log's format.
// Change both together.
const QString kCarimbo = QStringLiteral("07/08/2024 - 06:05:04 - ");

class SequenciaInicioTest : public ::testing::TestWithParam<TCaso>
{
};

} // namespace

// Prepares the disk for the case, runs the whole sequence with callbacks that only take notes,
// then compares the result, the trace, the table, the connection and the log.
TEST_P(SequenciaInicioTest, Rastro)
{
    const TCaso &caso = GetParam();
    TPastaTeste pasta;
    TGravadorMensagens mensagens;
    TRelogioFixo relogio(QDateTime(QDate(2024, 8, 7), QTime(6, 5, 4)));
    const QString banco = pasta.Caminho(QStringLiteral("PDV.FDB"));
    // The settings file names this path even when the copy is not made; that is how a case gets
    // valid settings and a database that is not there.
    if (caso.bancoExiste)
        CopiaBancoTeste(banco);
    if (caso.ini)
        pasta.EscreveIni(IniEmbarcado(banco));
    const QString tabela = pasta.Caminho(QStringLiteral("TabelaIBPT.csv"));
    if (caso.tabelaIBPT) {
        QFile f(tabela);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.tabelaValida
                    ? "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                      "vigenciainicio;vigenciafim;chave;versao;fonte\n"
                      "22030000;;0;Cervejas de malte;13.45;15.45;23.00;0.00;01/01/2026;30/06/2026;AB12;T.1;IBPT\n"
                      "04011010;;0;Leite UHT;2.80;9.82;7.00;0.00;01/01/2026;30/06/2026;AB12;T.1;IBPT\n"
                    : "codigo;ex;tipo;descricao\n");
    }
    // Created unconnected, so a connection found at the end can only come from the sequence.
    TdmConexao conexao(TdmConexao::SemConectar{});

    QStringList rastro;
    TTabelaIBPTax componente;
    TSequenciaInicio sequencia;
    // Notes the wait instead of sleeping; the trace then proves the length of each pause while the
    // test itself takes no such time.
    sequencia.Espera = [&](int ms) { rastro << QStringLiteral("E%1").arg(ms); };
    sequencia.Posicao = [&](int p) { rastro << QStringLiteral("P%1").arg(p); };
    sequencia.Repinta = [&] { rastro << QStringLiteral("R"); };
    // The entry is noted before the action runs, and the action runs before the callback returns.
    // The sequence thus goes on from exactly this status line with the disk already changed.
    sequencia.Status = [&](const QString &texto, const QColor &cor) {
        rastro << S(texto, cor.name());
        if (caso.acao && texto == caso.quandoStatus)
            caso.acao(pasta);
    };
    sequencia.TabelaIBPTax = &componente;

    // All callbacks and the table component are in place by now, since the sequence makes its
    // calls during this one.
    const bool resultado = sequencia.Executa();

    EXPECT_EQ(resultado, caso.resultado);
    // Compares order as well as content; on failure the trace is printed one entry per line, ready
    // to be held against the expected list.
    EXPECT_EQ(rastro, caso.rastro) << rastro.join(QLatin1Char('\n')).toStdString();
    // The component holds the two rows only after a good file; a missing or refused one must leave
    // it empty.
    EXPECT_EQ(componente.Quantidade(), caso.tabelaIBPT && caso.tabelaValida ? 2 : 0);
    // In these cases a run succeeds exactly when it ends connected, so one expected value serves
    // both checks.
    EXPECT_EQ(conexao.Conectado(), caso.resultado);

    QStringList log;
    QFile arquivoLog(pasta.Caminho(QStringLiteral("log.txt")));
    // A log that cannot be opened leaves the list empty, which fails the comparison below because
    // each case expects at least one entry. SkipEmptyParts drops the empty piece after the final
    // line break.
    if (arquivoLog.open(QIODevice::ReadOnly))
        log = QString::fromUtf8(arquivoLog.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList esperado;
    for (const QString &linha : caso.log)
        esperado << kCarimbo + linha;
    EXPECT_EQ(log, esperado);
    // The checks speak through the status line and the log only.
    EXPECT_TRUE(mensagens.Mensagens.isEmpty())
        << mensagens.Mensagens.first().Titulo.toStdString() << ": "
        << mensagens.Mensagens.first().Texto.toStdString();
}

// The cases follow the order of the checks: table, settings file, settings object, database.
// Trouble with the table costs only a red message and an extra wait of 200, while a failure in a
// later check ends the run with kFim and a false result. The last argument names each test after
// its case, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Casos, SequenciaInicioTest,
    ::testing::Values(
        TCaso{"TudoCerto", true, true, true, {}, {}, true,
              kInicioComTabela + RastroAte101(kPreto), {kTabelaCarregada}},
        // A table file that cannot be read is said so; the program goes on.
        TCaso{"TabelaIBPTInvalida", true, true, true, {}, {}, true,
              QStringList{QStringLiteral("P20"),
                          S(QStringLiteral("Carregando Tabela de Alíquotas ..."), kPreto),
                          S(QStringLiteral("Tabela de Alíquotas (TabelaIBPT.csv) inválida ..."),
                            kVermelho),
                          QStringLiteral("E200"), QStringLiteral("R"), QStringLiteral("E450")} +
                  RastroAte101(kVermelho),
              {QStringLiteral("Tabela de Alíquotas inválida: TabelaIBPT.csv: linha 1: cabeçalho sem a coluna \"nacionalfederal\"")},
              false},
        TCaso{"SemTabelaIBPT", false, true, true, {}, {}, true,
              QStringList{QStringLiteral("P20"),
                          S(QStringLiteral("Carregando Tabela de Alíquotas ..."), kPreto),
                          S(QStringLiteral("Tabela de Alíquotas (TabelaIBPT.csv) não encontrada ..."),
                            kVermelho),
                          QStringLiteral("E200"), QStringLiteral("R"), QStringLiteral("E450")} +
                  RastroAte101(kVermelho),
              {QStringLiteral("Tabela de Alíquotas não encontrada")}},
        TCaso{"SemIni", true, false, true, {}, {}, false,
              kInicioComTabela +
                  QStringList{QStringLiteral("P40"),
                              S(QStringLiteral("Verificando arquivo INI ..."), kPreto),
                              S(QStringLiteral("Arquivo INI não encontrado ..."), kVermelho),
                              QStringLiteral("E200")} +
                  kFim,
              {kTabelaCarregada, QStringLiteral("Arquivo INI não encontrado")}},
        TCaso{"SemTabelaESemIni", false, false, true, {}, {}, false,
              QStringList{QStringLiteral("P20"),
                          S(QStringLiteral("Carregando Tabela de Alíquotas ..."), kPreto),
                          S(QStringLiteral("Tabela de Alíquotas (TabelaIBPT.csv) não encontrada ..."),
                            kVermelho),
                          QStringLiteral("E200"), QStringLiteral("R"), QStringLiteral("E450"),
                          QStringLiteral("P40"),
                          S(QStringLiteral("Verificando arquivo INI ..."), kVermelho),
                          S(QStringLiteral("Arquivo INI não encontrado ..."), kVermelho),
                          QStringLiteral("E200")} +
                  kFim,
              {QStringLiteral("Tabela de Alíquotas não encontrada"),
               QStringLiteral("Arquivo INI não encontrado")}},
        // The settings file disappears between its check and the settings object.
        TCaso{"IniSomeAntesDaConfiguracao", true, true, true,
              QStringLiteral("Carregando arquivo INI..."),
              [](const TPastaTeste &p) {
                  // Runs at the status line shown once the file has been found, so the check at
                  // position 40 passes and the failure only appears at position 60.
                  QFile::remove(p.Caminho(QStringLiteral("String_Conexao.ini")));
              },
              false,
              kInicioComTabela +
                  QStringList{QStringLiteral("P40"),
                              S(QStringLiteral("Verificando arquivo INI ..."), kPreto),
                              S(QStringLiteral("Carregando arquivo INI..."), kAzulMarinho),
                              QStringLiteral("R"), QStringLiteral("E450"), QStringLiteral("P60"),
                              S(QStringLiteral("Falha ao configurar conexão ..."), kVermelho),
                              QStringLiteral("E200")} +
                  kFim,
              {kTabelaCarregada, QStringLiteral("Falha ao configurar conexão")}},
        TCaso{"BancoInexistente", true, true, false, {}, {}, false,
              kInicioComTabela +
                  QStringList{QStringLiteral("P40"),
                              S(QStringLiteral("Verificando arquivo INI ..."), kPreto),
                              S(QStringLiteral("Carregando arquivo INI..."), kAzulMarinho),
                              QStringLiteral("R"), QStringLiteral("E450"), QStringLiteral("P60"),
                              S(QStringLiteral("Carregando configurações do arquivo INI..."),
                                kAzulMarinho),
                              QStringLiteral("R"), QStringLiteral("E450"), QStringLiteral("P80"),
                              S(QStringLiteral("Erro na conexão com o banco de dados ..."),
                                kVermelho),
                              QStringLiteral("E200")} +
                  kFim,
              {kTabelaCarregada, QStringLiteral("Erro na conexão com o banco de dados")}}),
    [](const ::testing::TestParamInfo<TCaso> &info) { return std::string(info.param.nome); });
