/*
 * Checks how SepararScript cuts an SQL script into commands, without opening a database. Every
 * case pairs a script with the list of texts expected from it; Textos flattens the returned
 * commands into such a list, and the one parameterized test compares the two. A new case needs
 * just another entry in the table at the end.
 */
#include "core/data/CriacaoBanco.h"

#include <gtest/gtest.h>

namespace {

// Commit entries become the marker <COMMIT>, so their place in the sequence is compared too.
// simplified() folds runs of whitespace, so the gap left by a removed comment does not matter.
QStringList Textos(const QList<TComandoScript> &comandos)
{
    QStringList t;
    for (const auto &c : comandos)
        t << (c.Commit ? QStringLiteral("<COMMIT>") : c.Texto.simplified());
    return t;
}

struct CasoScript
{
    // Shown when the comparison fails, to tell which case broke.
    const char *nome;
    const char *script;
    QStringList esperado;
};

class SepararScriptTest : public ::testing::TestWithParam<CasoScript> {};

TEST_P(SepararScriptTest, SeparaComandos)
{
    const CasoScript &caso = GetParam();
    EXPECT_EQ(Textos(SepararScript(QString::fromUtf8(caso.script))), caso.esperado) << caso.nome;
}

// In the SET TERM case, ^ becomes the terminator, so the semicolon after VALUES (1) stays inside
// the procedure and END^ closes it. The two SET TERM lines yield no command, and COMMIT yields the
// marker: three entries in all.
INSTANTIATE_TEST_SUITE_P(
    Casos, SepararScriptTest,
    ::testing::Values(
        CasoScript{"simples", "CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y INTEGER);",
                   {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        CasoScript{"sem ponto e vírgula no fim", "SELECT 1 FROM RDB$DATABASE",
                   {"SELECT 1 FROM RDB$DATABASE"}},
        CasoScript{"ponto e vírgula dentro de texto",
                   "INSERT INTO T VALUES ('a;b', 'it''s; ok');",
                   {"INSERT INTO T VALUES ('a;b', 'it''s; ok')"}},
        CasoScript{"comentários", "-- uma linha; com ponto\nCREATE /* x; y */ TABLE A (X INTEGER);",
                   {"CREATE TABLE A (X INTEGER)"}},
        CasoScript{"set term para procedimentos",
                   "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (1); END^\n"
                   "SET TERM ; ^\nCOMMIT;\nSELECT 1 FROM RDB$DATABASE;",
                   {"CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (1); END", "<COMMIT>",
                    "SELECT 1 FROM RDB$DATABASE"}},
        CasoScript{"comandos do isql são descartados",
                   "SET SQL DIALECT 3;\nSET NAMES UTF8;\nSET AUTODDL ON;\nSET GENERATOR G TO 0;",
                   {"SET GENERATOR G TO 0"}},
        CasoScript{"identificador entre aspas", "CREATE TABLE \"A;B\" (X INTEGER);",
                   {"CREATE TABLE \"A;B\" (X INTEGER)"}},
        CasoScript{"vazio", "  \n-- nada\n", {}}));

} // namespace
