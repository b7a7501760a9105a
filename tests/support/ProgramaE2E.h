#pragma once
// The till run as a process with real windows under X, for the end-to-end
// tests: the display (an Xvfb of our own when there is no DISPLAY), keys typed
// with xdotool, windows found by title, the program folder with the demo shop
// (settings, tax table, SAT emulator) and the database read once the program is
// gone. Test files derive their fixture from ProgramaE2E.
#include "ProcessoGuardado.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// The title of the program's message and question windows.
inline const QString kTituloMensagem = QStringLiteral("::: MENSAGEM DO SISTEMA :::");

// The X display the till shows its windows on.
class TTela
{
public:
    static QString Display() { return s_display; }
    // Takes DISPLAY, else starts an Xvfb; Display() stays empty when neither works.
    static void Inicia();
    static void Para();

private:
    static bool Responde();

    static inline QString s_display;
    static inline std::unique_ptr<QProcess> s_xvfb;
};

// Runs xdotool on the test's display; its standard output, trimmed.
QString XDoTool(const QStringList &argumentos, bool *ok = nullptr);
QStringList JanelasVisiveis(qint64 pid);
QString NomeJanela(const QString &janela);
void TeclaNaJanela(const QString &janela, const QString &tecla);
qint64 PidDaJanelaComFoco();
// Waits for the first visible window of `processo`; empty when none came in `ms`.
QString EsperaJanela(QProcess &processo, int ms);
// The visible window of `processo` whose title matches `titulo`, once it shows;
// empty after `ms`.
QString EsperaJanelaChamada(QProcess &processo, const QRegularExpression &titulo, int ms);
// Answers the next message window of `processo` with Enter ("Sim" or "OK") and
// waits for it to go; fails the test (naming `qual`) when none shows in `ms`.
void RespondeMensagem(QProcess &processo, const char *qual, int ms = 30000);
// F5 at the till, `valor` typed on the payment screen and Enter; fails the test
// when the payment screen does not open.
void PagaNaTela(QProcess &processo, const QString &valor);
// Types `texto` into the window with the keyboard focus, as a scanner does.
void Digita(const QString &texto);
void Tecla(const QString &tecla);
QString LeArquivo(const QString &caminho);
// What became of a program that did not show the expected window: its exit
// code, or the titles of its visible windows and where each of its threads is.
std::string ComoEsta(QProcess &processo, const QString &pastaPrograma);

// The rows of a query on a database file no program is running on, read in a
// process of its own (consulta_banco), so that the till can open the file again
// afterwards: numbers come as double, dates and times as ISO text (toDate()
// reads them), NULL as a null QVariant. A failed query fails the test.
QList<QVariantList> Linhas(const QString &banco, const QString &sql);
// The first of them; empty when the query gave none (or failed).
QVariantList PrimeiraLinha(const QString &banco, const QString &sql);

// One program folder and what the test learns of its till.
struct TCaixaAberto
{
    QString programa;
    QString banco;
    QString caixa;    // the till's window
    QString pastaSAT; // the SAT emulator's state folder; empty without the emulator
};

// What a test puts in the program folder besides the demo shop; given as
// {.sql = ..., .emuladorSAT = true} (every field has an initialiser, so the
// compiler does not warn of those left out).
struct TPreparo
{
    QString sql{}; // run on the database before the till starts
    // Lines added to String_Conexao.ini, e.g. "[GERAL]\nPOSSUI_APARELHO_SAT=1\n".
    QString ini{};
    // The emulator in the program folder, where the demo's SAT row names it,
    // keeping its state in a folder of the test (TCaixaAberto::pastaSAT).
    bool emuladorSAT = false;
    // The emulator's config.ini (key=value lines); written when not empty.
    QString configSAT{};
};

class ProgramaE2E : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TTela::Inicia(); }
    static void TearDownTestSuite() { TTela::Para(); }

    void SetUp() override;

    QString Caminho(const QString &nome) const;

    // The demo shop's database at `banco` and the settings file beside it, with
    // `ini` added to the settings.
    static void PreparaLojaDemo(const QString &banco, const QString &ini = {});

    // Starts the till with `pastaPrograma` as its program folder and `pastaSAT`
    // as the emulator's state folder (when given); every copy of a test shares
    // the runtime and temporary folders.
    void Inicia(QProcess &processo, const QString &pastaPrograma, const QString &pastaSAT = {});

    // The demo shop in the program folder with the tax table, `preparo` applied
    // and the printer writing into the folder.
    void PreparaPrograma(TCaixaAberto &c, const TPreparo &preparo = {});
    // Starts the till on `c` and logs in as ADMIN; the main window, empty on
    // failure. Again on the same `c` after the program was killed, it starts the
    // till on what that run left.
    QString Entra(TProcessoGuardado &pdv, const TCaixaAberto &c);
    // Types the ADMIN login into the login window.
    static void DigitaLogin(const QString &login);
    // The folder prepared with today's register open and a sale of this year
    // stored (no notice comes between the keys), then VaiAoCaixa.
    void AbreCaixa(TProcessoGuardado &pdv, TCaixaAberto &c, const TPreparo &preparo = {});
    // Entra, F1 from the main menu, and the till focused once it takes keys.
    void VaiAoCaixa(TProcessoGuardado &pdv, TCaixaAberto &c);

    QTemporaryDir m_raiz{QDir::temp().filePath(QStringLiteral("pdv-e2e-XXXXXX"))};
};
