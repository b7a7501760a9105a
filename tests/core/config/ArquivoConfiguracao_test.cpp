/*
 * The tests run an INI reader and writer against real files in a temporary folder. A test usually
 * lays down exact bytes with Escreve, opens a TArquivoConfiguracao on the same path through Ini,
 * then checks the values it returns or the raw bytes seen by Conteudo. The byte comparisons pin
 * what a value check would miss: line ends, encoding, comments, spacing and the order of sections.
 * Lookup and conversion rules come first, then writes that must leave the rest of the file alone,
 * then writes that must fail and change nothing.
 */
#include "core/config/ArquivoConfiguracao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <unistd.h>

namespace {

// googletest builds a new fixture object for each test, so every test begins with an empty folder
// and no INI file. A test that needs one must write it first.
class ArquivoConfiguracaoTest : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on to build paths
    // from a folder that was never created.
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    QString Caminho(const QString &nome = QStringLiteral("String_Conexao.ini")) const
    {
        return pasta.filePath(nome);
    }

    // Replaces the whole file with these bytes. It is opened without the Text flag, so "\r\n" and
    // "\n" reach the disk exactly as a case spells them. A failing ASSERT only leaves this helper;
    // the test that called it goes on.
    void Escreve(const QByteArray &bytes) const
    {
        QFile f(Caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Reads the raw bytes without going through the class under test, so an error shared by its
    // reader and writer cannot hide. The "<missing>" marker keeps an absent file distinct from an
    // empty one.
    QByteArray Conteudo() const
    {
        QFile f(Caminho());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    TArquivoConfiguracao Ini() const { return TArquivoConfiguracao(Caminho()); }

    // Owns the folder and removes it with its contents when the fixture is destroyed, which also
    // clears what a failed test left behind.
    QTemporaryDir pasta;
};

// --- reads -------------------------------------------------------------------

TEST_F(ArquivoConfiguracaoTest, LeIntegerConverteOTextoOuDevolveOPadrao)
{
    // Hexadecimal text is taken as a 32-bit pattern, so 0xFFFFFFFF gives -1, while 0x100000000
    // needs a 33rd bit and falls back to the default. Decimal text must fit an int: 2147483647 is
    // accepted and 2147483648 is not. The default, 42, is not the value of any valid text in the
    // table, so a result of 42 can only mean that the text was refused.
    const struct
    {
        const char *texto;
        int esperado;
    } casos[] = {
        {"0x1F", 31},
        {"0X10", 16},
        {"0xff", 255},
        {"0xFFFFFFFF", -1},
        {"0x", 42},
        {"0xG1", 42},
        {"0x100000000", 42},
        {"-0x10", 42},
        {"12", 12},
        {"007", 7},
        {"-3", -3},
        {"+5", 5},
        {" 7 ", 7},
        {"\"8\"", 8},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", 42},
        {"99999999999", 42},
        {"abc", 42},
        {"", 42},
        {"-", 42},
        {"1.5", 42},
        {"12abc", 42},
        {"1 2", 42},
    };
    for (const auto &c : casos) {
        // The empty text still produces a present key, "K=", so that case tests the conversion of
        // an empty value and not a missing key.
        Escreve(QByteArray("[S]\r\nK=") + c.texto + "\r\n");
        EXPECT_EQ(Ini().LeInteger("S", "K", 42), c.esperado) << "text [" << c.texto << "]";
    }
}

TEST_F(ArquivoConfiguracaoTest, LeBooleanENaoZeroComOPadraoParaTextoInvalido)
{
    // A boolean goes through the same integer rules and is true for any number but zero: -1 is
    // true, and 0x0 is false even with a true default. Text that is no number gives the default,
    // so "x" appears with both defaults, and the word "true" with a false default stays false.
    const struct
    {
        const char *texto;
        bool padrao;
        bool esperado;
    } casos[] = {
        {"2", false, true},   {"1", false, true}, {"-1", false, true}, {"0x0", true, false},
        {"0", true, false},   {"x", true, true},  {"x", false, false}, {"", true, true},
        {"true", false, false},
    };
    for (const auto &c : casos) {
        Escreve(QByteArray("[S]\nK=") + c.texto + "\n");
        EXPECT_EQ(Ini().LeBoolean("S", "K", c.padrao), c.esperado)
            << "text [" << c.texto << "] default " << c.padrao;
    }
}

TEST_F(ArquivoConfiguracaoTest, FaltandoArquivoSecaoOuChaveDevolveOPadrao)
{
    // The path is never created. Building the object does not need the file, and each read simply
    // answers with its default.
    const TArquivoConfiguracao semArquivo(Caminho("nao_existe.ini"));
    EXPECT_EQ(semArquivo.LeString("GERAL", "X", "padrao"), "padrao");
    EXPECT_EQ(semArquivo.LeInteger("GERAL", "X", 100), 100);
    EXPECT_TRUE(semArquivo.LeBoolean("GERAL", "X", true));
    EXPECT_FALSE(semArquivo.ExisteChave("GERAL", "X"));
    EXPECT_FALSE(QFile::exists(Caminho("nao_existe.ini"))) << "a read must not create the file";

    // The two empty forms are kept apart from an absent key: VAZIO has nothing after the sign, and
    // ASPAS has a pair of quotes that is stripped down to nothing.
    Escreve("[GERAL]\r\nVAZIO=\r\nASPAS=\"\"\r\n");
    const auto ini = Ini();
    // VAZIO exists, but under GERAL. Asking for it in OUTRA must not find it, so the search may
    // not run past the section asked for.
    EXPECT_EQ(ini.LeString("OUTRA", "VAZIO", "padrao"), "padrao");
    EXPECT_EQ(ini.LeString("GERAL", "NADA", "padrao"), "padrao");
    EXPECT_FALSE(ini.ExisteChave("GERAL", "NADA"));
    // A key present with an empty value is empty text, not the default.
    EXPECT_EQ(ini.LeString("GERAL", "VAZIO", "padrao"), "");
    EXPECT_EQ(ini.LeString("GERAL", "ASPAS", "padrao"), "");
    EXPECT_TRUE(ini.ExisteChave("GERAL", "VAZIO"));
    // LeString returns the empty text of this key, but empty text is no number, so the integer
    // read of the same key gives its default.
    EXPECT_EQ(ini.LeInteger("GERAL", "VAZIO", 9), 9);
}

TEST_F(ArquivoConfiguracaoTest, RegrasDeBuscaDoArquivoDePerfil)
{
    // Packs the awkward cases into one file: a key before any section, a repeated key, a repeated
    // section, stray text, padded names, CRLF and LF mixed, and a last line without an end. Chave
    // shows the rule for repeats: "segunda" and "terceira" must both lose to "primeira".
    Escreve("ORFA=fora de secao\r\n"
            "; comentario\r\n"
            "lixo sem igual\r\n"
            "[Geral]\r\n"
            "Chave=primeira\r\n"
            "CHAVE=segunda\r\n"
            "  Espacos  =   valor com espacos   \r\n"
            "Aspas=\"entre aspas\"\r\n"
            "Simples=' simples '\r\n"
            "Desparelhadas=\"abc'\r\n"
            "UmaAspa=\"\r\n"
            "Igual=a=b=c\r\n"
            ";Comentada=1\r\n"
            "#Cerquilha=1\r\n"
            "SoNaPrimeira=1\n"
            "[ Conexao ]\n"
            "Hostname=servidor\n"
            "[GERAL]\n"
            "SoNaSegunda=2\n"
            "Chave=terceira\n"
            "[Acentuação]\n"
            "Razão=Loja\n"
            "[Fim]\n"
            "Ultima=sem quebra");
    // Names are trimmed and compared without regard to case, accented letters included, so
    // ACENTUAÇÃO finds Acentuação. Values are trimmed, then lose one matching pair of quotes; the
    // blanks inside ' simples ' survive because they are removed only outside the quotes. A lone
    // quote or an unmatched pair stays as it is. Only the first equals sign splits the line, so
    // Igual yields "a=b=c".
    const struct
    {
        const char *secao;
        const char *campo;
        const char *esperado;
    } casos[] = {
        {"Geral", "Chave", "primeira"},
        {"gErAl", "chave", "primeira"},
        {" Geral ", " Chave ", "primeira"},
        {"Geral", "Espacos", "valor com espacos"},
        {"Geral", "Aspas", "entre aspas"},
        {"Geral", "Simples", " simples "},
        {"Geral", "Desparelhadas", "\"abc'"},
        {"Geral", "UmaAspa", "\""},
        {"Geral", "Igual", "a=b=c"},
        {"Geral", ";Comentada", "<padrao>"},
        {"Geral", "Comentada", "<padrao>"},
        {"Geral", "#Cerquilha", "<padrao>"},
        {"Geral", "SoNaPrimeira", "1"},
        // Only the first section of a name counts.
        {"Geral", "SoNaSegunda", "<padrao>"},
        {"", "ORFA", "<padrao>"},
        {"Conexao", "hostname", "servidor"},
        {"ACENTUAÇÃO", "RAZÃO", "Loja"},
        {"Fim", "Ultima", "sem quebra"},
    };
    const auto ini = Ini();
    for (const auto &c : casos)
        EXPECT_EQ(ini.LeString(c.secao, c.campo, "<padrao>"), QString::fromUtf8(c.esperado))
            << c.secao << "/" << c.campo;

    // The list follows file order, uses the trimmed name in its first spelling, and shows the
    // second GERAL only once.
    EXPECT_EQ(ini.LeSecoes(), QStringList({"Geral", "Conexao", "Acentuação", "Fim"}));
    // The repeated CHAVE, both comment forms and the stray text are left out, and so are the keys
    // of the second GERAL section, in step with what LeString can find.
    EXPECT_EQ(ini.LeChaves("GERAL"),
              QStringList({"Chave", "Espacos", "Aspas", "Simples", "Desparelhadas", "UmaAspa",
                           "Igual", "SoNaPrimeira"}));
    EXPECT_TRUE(ini.LeChaves("Nenhuma").isEmpty());
}

TEST_F(ArquivoConfiguracaoTest, ValorLongoECortadoEm2047Caracteres)
{
    // One value is over the limit and one exactly on it, so an off-by-one cut would show. ASPAS
    // holds 3002 characters with its quotes and must still give 2047 letters: the quotes have to
    // go before the cut, because cutting first would lose the closing quote and leave the opening
    // one in the value.
    const QByteArray longo(3000, 'a');
    const QByteArray exato(2047, 'b');
    Escreve("[S]\nLONGO=" + longo + "\nEXATO=" + exato + "\nASPAS=\"" + longo + "\"\n");
    const auto ini = Ini();
    EXPECT_EQ(ini.LeString("S", "LONGO", ""), QString(2047, 'a'));
    EXPECT_EQ(ini.LeString("S", "EXATO", ""), QString(2047, 'b'));
    EXPECT_EQ(ini.LeString("S", "ASPAS", ""), QString(2047, 'a'));
}

TEST_F(ArquivoConfiguracaoTest, LeArquivoLatin1Utf8EComBom)
{
    // Bytes that are not valid UTF-8 are read as Windows-1252, where 0x80 is the euro sign. A BOM
    // is skipped but does not settle the encoding: with a lone 0xE3 after it, the text still falls
    // back. A file that stops after the first byte of a UTF-8 pair falls back as well, and its
    // final 0xC3 is read as "Ã".
    const struct
    {
        const char *nome;
        QByteArray bytes;
        const char *esperado;
    } casos[] = {
        {"latin-1", "[EMPRESA]\r\nRAZAO=Raz\xE3o Social\r\n", "Razão Social"},
        {"windows-1252", "[EMPRESA]\r\nRAZAO=\x80 \x93x\x94\r\n", "€ “x”"},
        {"utf-8", "[EMPRESA]\r\nRAZAO=Raz\xC3\xA3o Social\r\n", "Razão Social"},
        {"utf-8 with BOM", "\xEF\xBB\xBF[EMPRESA]\r\nRAZAO=Raz\xC3\xA3o\r\n", "Razão"},
        {"BOM then latin-1", "\xEF\xBB\xBF[EMPRESA]\r\nRAZAO=Raz\xE3o\r\n", "Razão"},
        {"cut UTF-8 sequence at the end", "[EMPRESA]\r\nRAZAO=Raz\xC3", "Raz\xC3\x83"},
    };
    for (const auto &c : casos) {
        Escreve(c.bytes);
        EXPECT_EQ(Ini().LeString("EMPRESA", "RAZAO", "?"), QString::fromUtf8(c.esperado)) << c.nome;
    }
}

TEST_F(ArquivoConfiguracaoTest, CadaLeituraVeOArquivoAtual)
{
    // The object is built before the file exists and is kept across both rewrites, so a reader
    // that cached the content would fail. Each default is the opposite of the stored value, so a
    // fallback cannot pass for a real read.
    const auto ini = Ini();
    Escreve("[BINA]\nATIVA=0\n");
    EXPECT_FALSE(ini.LeBoolean("BINA", "ATIVA", true));
    Escreve("[BINA]\nATIVA=1\n");
    EXPECT_TRUE(ini.LeBoolean("BINA", "ATIVA", false));
}

// --- writes ------------------------------------------------------------------

TEST_F(ArquivoConfiguracaoTest, GravaEDevolveOValorLido)
{
    // No file exists yet, so the first write has to create it. The later GERAL write must join the
    // section already there, although BALANCA was written in between.
    auto ini = Ini();
    ini.GravaBoolean("GERAL", "ATIVA_CREDIARIO", true);
    ini.GravaBoolean("GERAL", "POSSUI_APARELHO_SAT", false);
    ini.GravaInteger("BALANCA", "TIMEOUT", -2000);
    ini.GravaString("GERAL", "VALOR_JUROS_POR_DIA", "0,35");
    ini.GravaString("IMPRESSAO", "MENSAGEM_RODAPE", "");

    // Reading the booleans back as integers shows that they are stored as 1 and 0. The default of
    // 7 could not be mistaken for either.
    EXPECT_EQ(ini.LeInteger("GERAL", "ATIVA_CREDIARIO", 7), 1);
    EXPECT_EQ(ini.LeInteger("GERAL", "POSSUI_APARELHO_SAT", 7), 0);
    EXPECT_EQ(ini.LeInteger("BALANCA", "TIMEOUT", 0), -2000);
    EXPECT_EQ(ini.LeString("GERAL", "VALOR_JUROS_POR_DIA", ""), "0,35");
    // The default "x" proves that the key was stored with an empty value and not left out.
    EXPECT_EQ(ini.LeString("IMPRESSAO", "MENSAGEM_RODAPE", "x"), "");
    // A new file is written the way the Windows program wrote it.
    EXPECT_EQ(Conteudo(), "[GERAL]\r\n"
                          "ATIVA_CREDIARIO=1\r\n"
                          "POSSUI_APARELHO_SAT=0\r\n"
                          "VALOR_JUROS_POR_DIA=0,35\r\n"
                          "\r\n"
                          "[BALANCA]\r\n"
                          "TIMEOUT=-2000\r\n"
                          "\r\n"
                          "[IMPRESSAO]\r\n"
                          "MENSAGEM_RODAPE=\r\n");
}

// One file written by hand and by old Windows tools: Latin-1 accents, comments,
// garbage, duplicates, a key outside any section, CRLF and no final line end.
const QByteArray ArquivoAntigo = "; configuracao da loja\r\n"
                                 "ORFA=1\r\n"
                                 "[Conexao]\r\n"
                                 "Hostname=localhost\r\n"
                                 "  Database = C:\\PDV\\BANCO.FDB  \r\n"
                                 "\r\n"
                                 "[EMPRESA]\r\n"
                                 "Raz\xE3o=Loja do Jo\xE3o\r\n"
                                 "CNPJ=11.222.333/0001-81\r\n"
                                 "cnpj=duplicada\r\n"
                                 "lixo qualquer \xA7\r\n"
                                 "; fim da empresa\r\n"
                                 "\r\n"
                                 "[GERAL]\r\n"
                                 "ATIVA_SKIN=1";

TEST_F(ArquivoConfiguracaoTest, GravacaoMudaSoALinhaDaChave)
{
    // Each case spells out the whole expected file, so any stray change to a comment, duplicate,
    // blank line or Latin-1 byte fails. A replaced line takes the key's spelling from the file and
    // drops its padding: writing "database" turns "  Database = ..." into "Database=...". A new
    // key goes after the section's last key line, so UF lands below "cnpj=duplicada" and above the
    // stray text.
    const struct
    {
        const char *nome;
        const char *secao;
        const char *campo;
        const char *valor;
        QByteArray esperado;
    } casos[] = {
        {"replaces the first of two keys, keeping its spelling", "empresa", "Cnpj", "99",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "  Database = C:\\PDV\\BANCO.FDB  \r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=99\r\n"
         "cnpj=duplicada\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=1"},
        {"replaces a spaced key", "Conexao", "database", "D:\\novo.fdb",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "Database=D:\\novo.fdb\r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=11.222.333/0001-81\r\n"
         "cnpj=duplicada\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=1"},
        {"replaces the last line, which has no line end", "GERAL", "ATIVA_SKIN", "0",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "  Database = C:\\PDV\\BANCO.FDB  \r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=11.222.333/0001-81\r\n"
         "cnpj=duplicada\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=0"},
        {"adds a key after the section's last key line, in Latin-1", "EMPRESA", "UF", "SÃO",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "  Database = C:\\PDV\\BANCO.FDB  \r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=11.222.333/0001-81\r\n"
         "cnpj=duplicada\r\n"
         "UF=S\xC3O\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=1"},
        {"adds a key to the last section, ending its last line first", "geral", "ATIVA_CREDIARIO",
         "1",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "  Database = C:\\PDV\\BANCO.FDB  \r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=11.222.333/0001-81\r\n"
         "cnpj=duplicada\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=1\r\n"
         "ATIVA_CREDIARIO=1\r\n"},
        {"adds a missing section at the end", "GAVETA", "PORTA", "COM2",
         "; configuracao da loja\r\n"
         "ORFA=1\r\n"
         "[Conexao]\r\n"
         "Hostname=localhost\r\n"
         "  Database = C:\\PDV\\BANCO.FDB  \r\n"
         "\r\n"
         "[EMPRESA]\r\n"
         "Raz\xE3o=Loja do Jo\xE3o\r\n"
         "CNPJ=11.222.333/0001-81\r\n"
         "cnpj=duplicada\r\n"
         "lixo qualquer \xA7\r\n"
         "; fim da empresa\r\n"
         "\r\n"
         "[GERAL]\r\n"
         "ATIVA_SKIN=1\r\n"
         "\r\n"
         "[GAVETA]\r\n"
         "PORTA=COM2\r\n"},
        {"a key outside any section is not the section's key", "ORFA", "ORFA", "2",
         ArquivoAntigo + "\r\n\r\n[ORFA]\r\nORFA=2\r\n"},
    };
    for (const auto &c : casos) {
        // The old file is restored for every case, so no case depends on what an earlier one
        // wrote.
        Escreve(ArquivoAntigo);
        auto ini = Ini();
        ini.GravaString(c.secao, c.campo, QString::fromUtf8(c.valor));
        EXPECT_EQ(Conteudo(), c.esperado) << c.nome;
        EXPECT_EQ(ini.LeString(c.secao, c.campo, "?"), QString::fromUtf8(c.valor)) << c.nome;
        // This key is never written here. Finding it with "RAZÃO" after each write shows that the
        // untouched Latin-1 name and value still decode correctly.
        EXPECT_EQ(ini.LeString("EMPRESA", "RAZÃO", "?"), "Loja do João") << c.nome;
    }
}

TEST_F(ArquivoConfiguracaoTest, LinhasNovasSeguemOFimDeLinhaDoArquivo)
{
    // A new line ends in CRLF if the file holds even one CRLF or has no line end at all, and in LF
    // otherwise; existing line ends are not converted. A new section is set off by one blank line,
    // which is not doubled when the file already ends in one. A section with no keys gets its
    // first one directly under its header, above the blank lines.
    const struct
    {
        const char *nome;
        QByteArray antes;
        QByteArray depois;
    } casos[] = {
        {"LF file", "[A]\nX=1\n", "[A]\nX=1\nK=v\n\n[B]\nK=v\n"},
        {"LF file without final line end", "[A]\nX=1", "[A]\nX=1\nK=v\n\n[B]\nK=v\n"},
        {"mixed file with a CRLF line", "[A]\nX=1\r\n", "[A]\nX=1\r\nK=v\r\n\r\n[B]\r\nK=v\r\n"},
        {"one line, no line end", "[A]", "[A]\r\nK=v\r\n\r\n[B]\r\nK=v\r\n"},
        {"empty file", "", "[A]\r\nK=v\r\n\r\n[B]\r\nK=v\r\n"},
        {"only a BOM", "\xEF\xBB\xBF", "\xEF\xBB\xBF[A]\r\nK=v\r\n\r\n[B]\r\nK=v\r\n"},
        {"section without keys, then blank lines", "[A]\n\n\n[C]\n",
         "[A]\nK=v\n\n\n[C]\n\n[B]\nK=v\n"},
        {"file ending in a blank line", "[A]\r\nK=v\r\n\r\n", "[A]\r\nK=v\r\n\r\n[B]\r\nK=v\r\n"},
    };
    for (const auto &c : casos) {
        Escreve(c.antes);
        auto ini = Ini();
        // The first write adds to section A, or creates it in the empty files; the second always
        // has to append section B. Together they cover both ways of adding a line.
        ini.GravaString("A", "K", "v");
        ini.GravaString("B", "K", "v");
        EXPECT_EQ(Conteudo(), c.depois) << c.nome;
    }
}

TEST_F(ArquivoConfiguracaoTest, CodificacaoDoArquivoEMantida)
{
    // The file's encoding is kept as long as it can carry the new value. The tick mark has no
    // Windows-1252 byte, so the whole file moves to UTF-8 and the old 0xE3 becomes 0xC3 0xA3. The
    // last case is subtler: "Ã£" in Windows-1252 is the bytes 0xC3 0xA3, which would read back as
    // "ã" in UTF-8, so the file is written as UTF-8 instead.
    const struct
    {
        const char *nome;
        QByteArray antes;
        const char *valor;
        QByteArray depois;
    } casos[] = {
        {"latin-1 stays latin-1", "[E]\r\nA=Jo\xE3o\r\n", "Ação €", "[E]\r\nA=Jo\xE3o\r\nV=A\xE7\xE3o \x80\r\n"},
        {"utf-8 stays utf-8", "[E]\r\nA=Jo\xC3\xA3o\r\n", "Ação",
         "[E]\r\nA=Jo\xC3\xA3o\r\nV=A\xC3\xA7\xC3\xA3o\r\n"},
        {"ascii becomes utf-8", "[E]\r\n", "Ação", "[E]\r\nV=A\xC3\xA7\xC3\xA3o\r\n"},
        {"BOM is kept", "\xEF\xBB\xBF[E]\r\n", "Ação",
         "\xEF\xBB\xBF[E]\r\nV=A\xC3\xA7\xC3\xA3o\r\n"},
        {"latin-1 that cannot hold the value becomes utf-8", "[E]\r\nA=Jo\xE3o\r\n", "Ação ✓",
         "[E]\r\nA=Jo\xC3\xA3o\r\nV=A\xC3\xA7\xC3\xA3o \xE2\x9C\x93\r\n"},
        {"latin-1 whose result would read as utf-8 becomes utf-8", "[E]\r\nV=\xE3\r\n", "Ã£",
         "[E]\r\nV=\xC3\x83\xC2\xA3\r\n"},
    };
    for (const auto &c : casos) {
        Escreve(c.antes);
        auto ini = Ini();
        ini.GravaString("E", "V", QString::fromUtf8(c.valor));
        EXPECT_EQ(Conteudo(), c.depois) << c.nome;
        // Reading the value back catches a file whose bytes look plausible but would be decoded in
        // another encoding.
        EXPECT_EQ(ini.LeString("E", "V", "?"), QString::fromUtf8(c.valor)) << c.nome;
    }
}

TEST_F(ArquivoConfiguracaoTest, QuebraDeLinhaNoValorViraEspaco)
{
    auto ini = Ini();
    // Each break becomes one space, whether CRLF, LF or CR, with CRLF counting once. Left in
    // place, the breaks would turn the rest of the value into a real [GERAL] section with its own
    // key.
    ini.GravaString("IMPRESSAO", "MENSAGEM_RODAPE", "Obrigado\r\nVolte sempre\n[GERAL]\rX=1");
    // A second write makes the class parse the file that holds the flattened value; OUTRA must
    // still land in IMPRESSAO.
    ini.GravaString("IMPRESSAO", "OUTRA", "x");
    EXPECT_EQ(ini.LeString("IMPRESSAO", "MENSAGEM_RODAPE", ""),
              "Obrigado Volte sempre [GERAL] X=1");
    EXPECT_EQ(ini.LeSecoes(), QStringList({"IMPRESSAO"}));
    EXPECT_EQ(Conteudo(), "[IMPRESSAO]\r\nMENSAGEM_RODAPE=Obrigado Volte sempre [GERAL] X=1\r\n"
                          "OUTRA=x\r\n");
}

TEST_F(ArquivoConfiguracaoTest, GravacaoMantemAsPermissoesDoArquivo)
{
    Escreve("[A]\nK=1\n");
    // Owner read and write plus group read. A writer that swaps in a new file has to carry these
    // bits over, as a newly created file may get others.
    const auto permissoes = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Caminho(), permissoes));
    Ini().GravaInteger("A", "K", 2);
    EXPECT_EQ(Conteudo(), "[A]\nK=2\n");
    // The mask keeps Qt's owner, group and other bits and drops the separate "user" bits, which
    // describe the access of whoever runs the test and are not part of what was set.
    EXPECT_EQ(QFile::permissions(Caminho()) & 0x7077, permissoes);
}

// --- refused writes ----------------------------------------------------------

TEST_F(ArquivoConfiguracaoTest, GravacaoRecusadaLancaErroSemMudarNada)
{
    // Two targets that cannot be written: a file inside a folder that does not exist, and a path
    // that is itself a folder.
    const QString semPasta = Caminho("nao_existe/String_Conexao.ini");
    const QString ehPasta = Caminho("uma_pasta");
    ASSERT_TRUE(QDir(pasta.path()).mkdir("uma_pasta"));

    for (const QString &caminho : {semPasta, ehPasta}) {
        TArquivoConfiguracao ini(caminho);
        try {
            ini.GravaBoolean("GERAL", "ATIVA_CREDIARIO", true);
            // Reached only if the write returned without throwing, which would hide the failure
            // from the caller. The try block is used because the message is checked as well as the
            // type.
            ADD_FAILURE() << "no error for " << caminho.toStdString();
        } catch (const EErroConfiguracao &e) {
            EXPECT_STREQ(e.what(), ("Unable to write to " + caminho).toUtf8().constData());
            EXPECT_EQ(e.Mensagem(), "Unable to write to " + caminho);
        }
        // After the failed write the object still answers, and the refused value true is not
        // remembered: the read gives its default, false.
        EXPECT_EQ(ini.LeBoolean("GERAL", "ATIVA_CREDIARIO", false), false);
    }
    EXPECT_FALSE(QFileInfo::exists(semPasta));
    EXPECT_TRUE(QFileInfo(ehPasta).isDir());
    EXPECT_TRUE(QDir(ehPasta).isEmpty());
    // Hidden is included so that a temporary file with a leading dot, left behind by the failed
    // write, would be noticed. The folder made above is not listed, since only files are asked
    // for.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ArquivoConfiguracaoTest, ArquivoSemPermissaoDeEscritaERecusado)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes whatever the permission bits say";
    const QByteArray antes = "[GERAL]\r\nATIVA_CREDIARIO=0\r\n";
    Escreve(antes);
    // Only the file is made read-only, and only after Escreve has filled it. The folder stays
    // writable, so replacing the file by a rename would still be possible; the refusal has to come
    // from the file's own permission.
    ASSERT_TRUE(QFile::setPermissions(Caminho(), QFile::ReadOwner | QFile::ReadGroup));
    auto ini = Ini();
    EXPECT_THROW(ini.GravaBoolean("GERAL", "ATIVA_CREDIARIO", true), EErroConfiguracao);
    EXPECT_EQ(Conteudo(), antes);
    // The default is true and the stored value 0, so false proves that the old content is still
    // there and readable.
    EXPECT_FALSE(ini.LeBoolean("GERAL", "ATIVA_CREDIARIO", true));
}

} // namespace
