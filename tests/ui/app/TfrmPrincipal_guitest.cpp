// The main menu: creation with the login, first show, enabling rules, access
// tests, actions, timers and the support window (real widgets, offscreen, demo
// shop in an embedded database).
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"
#include "core/program/Suporte.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmLogin.h"
#include "ui/app/TfrmPrincipal.h"
#include "ui/app/TfrmSobre.h"
#include "core/program/Versao.h"
#include "core/platform/Processos.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

const QString kAdm = QStringLiteral("ADMINISTRAÇÃO");
const QString kFunc = QStringLiteral("FUNCIONÁRIO");

// Fixture for the main menu. A test that changes settings tables by SQL calls RecriaModulo()
// afterwards and only then creates its window, because the window works from the records held by
// the data module.
class TfrmPrincipalTest : public TTesteBanco
{
protected:
    TfrmPrincipalTest() { m_demo = true; }
    void SetUp() override
    {
        TTesteBanco::SetUp();
        // Without this file actPDV stays disabled after LoadConfig (the case "sem tabela IBPT"
        // below), so it is in place before each test starts.
        CriaTabelaIBPT();
        RecriaModulo();
        mensagens->Mensagens.clear();
    }
    void TearDown() override
    {
        // These two replacements are set through free functions and would outlive the fixture.
        // Resetting them here keeps a test's substitutes out of the next one, even when a fatal
        // check ended the test early.
        DefinirInicioElevado({});
        DefinirRelogio({});
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // A fresh main data module: LoadConfig of the data module only fills records.
    void RecriaModulo()
    {
        // The old module is destroyed first. Assigning the result of make_unique directly would
        // construct the second Tdm while the first was still alive.
        modulo.reset();
        modulo = std::make_unique<Tdm>();
    }
    void CriaTabelaIBPT() const
    {
        // A fatal check in a helper leaves only the helper, so the calling test goes on after a
        // failure here. The file is flushed and closed when `tabela` goes out of scope.
        QFile tabela(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv")));
        ASSERT_TRUE(tabela.open(QIODevice::WriteOnly));
        tabela.write("codigo;ex;tipo;descricao\n");
    }
    // A small program in the program folder that writes a line into `marca`.
    void CriaPrograma(const QString &nome, const QString &marca) const
    {
        // The name may contain a subfolder, so the folder of the final path is created before the
        // file.
        const QString caminho = ArquivoNaPasta(nome);
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile script(caminho);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends with >>, so the number of lines in `marca` is the number of times the
        // program was started.
        script.write(QStringLiteral("#!/bin/sh\necho iniciado >> '%1'\n").arg(marca).toUtf8());
        // The file is closed before it is made executable and run: Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // Lines an outside program wrote, once it has written any (up to 20 s).
    static QStringList LinhasQuandoExistir(const QString &arquivo)
    {
        // The shell creates the file before echo writes into it, so its existence alone is not
        // enough. The second condition is never true and simply waits out its 100 ms. If the
        // program never starts, the open fails and the empty list makes the caller's count wrong.
        acoes::Espera([&] { return QFileInfo::exists(arquivo); }, 20000);
        acoes::Espera([] { return false; }, 100); // a line being written
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Logs in from the login window that FormCreate shows.
    static void LoginAoAbrir(const QString &usuario, int privilegio, const QString &senha)
    {
        // Call this before FormCreate, which does not return until the login is over. The callback
        // runs after this function has returned, so it captures copies of the arguments rather
        // than references.
        acoes::QuandoAbrir<TfrmLogin>([=](TfrmLogin *login) {
            login->edtUsuario->setText(usuario);
            login->cbbPrivilegio->setCurrentIndex(privilegio);
            login->edtSenha->setText(senha);
            acoes::Tecla(login->edtSenha, Qt::Key_Return);
        });
    }
    static void Entra(TfrmPrincipal &frm, const QString &codigo, const QString &privilegio)
    {
        // Sets the user without the login window. The name is built from the code: "002" gives the
        // user "USUARIO002".
        frm.DefineUsuario({codigo, QStringLiteral("USUARIO") + codigo, QStringLiteral("NOME"), privilegio});
    }
    void AbreCaixaHoje() const
    {
        // Opens today's register with a float of 150.5. Without it the first show warns that the
        // register is closed and disables actPDV.
        ExecutaSQL(QStringLiteral("EXECUTE PROCEDURE SP_CAIXA(150.5, 'S/N', 'ABERTURA', 'JOSÉ', '', 1, "
                                  "'DINHEIRO')"));
    }
    QStringList Titulos() const { return mensagens->Titulos(); }

    std::unique_ptr<Tdm> modulo;
};

} // namespace

// ---------------------------------------------------------------------------
// Creation

TEST_F(TfrmPrincipalTest, CriacaoComLoginPreencheTituloBarraDeStatusEAcoes)
{
    // actSincronizar needs a row in SERVIDOR. The module is created again so that its records
    // include the new row.
    ExecutaSQL(QStringLiteral("INSERT INTO SERVIDOR (BANCO_DADOS, IP_HOSTNAME) VALUES ('x', 'y')"));
    RecriaModulo();
    TfrmPrincipal frm;
    int replicacao = 0;
    // The hook is set before FormCreate, which is expected to call it exactly once after a
    // successful login.
    frm.Ganchos.IniciarReplicacao = [&] { ++replicacao; };
    LoginAoAbrir(QStringLiteral("admin"), 0, QStringLiteral("admin123"));
    ASSERT_TRUE(frm.FormCreate());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << Titulos().join(',').toStdString();

    EXPECT_EQ(frm.FCodUser, QStringLiteral("001"));
    EXPECT_EQ(frm.FUser, QStringLiteral("ADMIN"));
    EXPECT_EQ(frm.FNomeUser, QStringLiteral("JOSÉ CARLOS PEREIRA"));
    EXPECT_EQ(frm.FPrivilegio, kAdm);
    EXPECT_EQ(frm.findChildren<TfrmLogin *>().size(), 0); // destroyed after use
    EXPECT_TRUE(frm.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(replicacao, 1);

    EXPECT_EQ(frm.windowTitle(),
              QApplication::applicationDisplayName() + QStringLiteral(" - Versão: [") + GetBuildInfo() +
                  QStringLiteral("] - Última atualização: [") +
                  DataTexto(DataUltimaAtualizacao().date()) + QStringLiteral("] - Estação: [") +
                  dmConexao().conn->Host + QStringLiteral("] ..."));

    EXPECT_EQ(frm.lblUsuario->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(frm.lblPrivilegio->text(), kAdm);
    EXPECT_EQ(frm.lblNomeMaquina->text(), NomeComputador());
    EXPECT_EQ(frm.lblCaixa->text(), QStringLiteral("001"));
    EXPECT_TRUE(frm.lblMensagens->text().isEmpty());
    const QHostAddress ip(frm.lblIP->text());
    EXPECT_EQ(ip.protocol(), QAbstractSocket::IPv4Protocol) << frm.lblIP->text().toStdString();
    // The address shown must belong to one of this computer's own interfaces.
    EXPECT_TRUE(QNetworkInterface::allAddresses().contains(ip));
    // Loopback only when the computer has no other IPv4 address.
    bool outro = false;
    // The expected result is worked out from the machine running the test. If one non-loopback
    // IPv4 address exists, `outro` becomes true and the label must not show loopback; on a
    // computer without a network it stays false and loopback is expected.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        outro |= a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback();
    EXPECT_EQ(ip.isLoopback(), !outro);

    // The captions of the status bar, in order.
    QStringList rotulos;
    // The labels that hold values have an object name and the captions have none, so the empty
    // name picks out the captions.
    for (QLabel *l : frm.statusBar()->findChildren<QLabel *>())
        if (l->objectName().isEmpty())
            rotulos << l->text();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("USUÁRIO:"), QStringLiteral("PRIVILÉGIO:"),
                                    QStringLiteral("IP:"), QStringLiteral("NOME DA MÁQUINA:"),
                                    QStringLiteral("CAIXA:"), QStringLiteral("MENSAGENS:")}));

    EXPECT_TRUE(frm.actPDV->isEnabled());
    EXPECT_TRUE(frm.actSincronizar->isEnabled());
    // After creation the update timer waits for its single shot at 5 s and the bina timer ticks
    // every second. The e-mail timer is still idle because the first show starts it.
    EXPECT_TRUE(frm.tmrAtualizacao->isActive());
    EXPECT_TRUE(frm.tmrAtualizacao->isSingleShot());
    EXPECT_EQ(frm.tmrAtualizacao->interval(), 5000);
    EXPECT_TRUE(frm.tmrBina->isActive());
    EXPECT_EQ(frm.tmrBina->interval(), 1000);
    EXPECT_FALSE(frm.tmrEmail->isActive());
}

TEST_F(TfrmPrincipalTest, FecharOLoginNaCriacaoEncerraOPrograma)
{
    TfrmPrincipal frm;
    int replicacao = 0;
    frm.Ganchos.IniciarReplicacao = [&] { ++replicacao; };
    // The callback is registered first because FormCreate blocks while the login window is open.
    acoes::QuandoAbrir<TfrmLogin>([](TfrmLogin *login) {
        acoes::Tecla(login->edtUsuario, Qt::Key_Escape); // ignored
        EXPECT_TRUE(login->isVisible());
        acoes::Clique(login->btnFechar);
    });
    // With the login closed, FormCreate returns false before any later step: no user is set,
    // replication is not started and the timers stay off.
    EXPECT_FALSE(frm.FormCreate());
    EXPECT_TRUE(frm.FCodUser.isEmpty());
    EXPECT_EQ(replicacao, 0);
    EXPECT_FALSE(frm.tmrBina->isActive());
    EXPECT_FALSE(frm.tmrAtualizacao->isActive());
}

TEST_F(TfrmPrincipalTest, CaixaNaBarraDeStatusSoComORegistroDoSAT)
{
    // The number is padded to three digits, so 7 becomes "007". The module has to be created again
    // for the changed row to be seen.
    ExecutaSQL(QStringLiteral("UPDATE SAT SET NUMERO_CAIXA = 7"));
    RecriaModulo();
    TfrmPrincipal comSat;
    comSat.PreencheBarraStatus();
    EXPECT_EQ(comSat.lblCaixa->text(), QStringLiteral("007"));

    // Without a SAT record the label stays empty instead of showing "000". A second window is used
    // so that no text from the first can remain.
    ExecutaSQL(QStringLiteral("DELETE FROM SAT"));
    RecriaModulo();
    TfrmPrincipal semSat;
    semSat.PreencheBarraStatus();
    EXPECT_TRUE(semSat.lblCaixa->text().isEmpty());
}

// ---------------------------------------------------------------------------
// Enabling rules of LoadConfig

namespace {
// The first five flags say what exists and the last two what must be enabled. The cases agree with
// this rule: pdv needs empresa, impressao, sat and tabela, while sincronizar needs sat and
// servidor. So "sem SAT" turns both off and "sem servidor" only the second.
struct TCasoHabilitacao
{
    const char *caso;
    bool empresa, impressao, sat, servidor, tabela;
    bool pdv, sincronizar;
};

// The fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second test base.
class HabilitacaoTest : public TfrmPrincipalTest, public ::testing::WithParamInterface<TCasoHabilitacao>
{
};
} // namespace

TEST_P(HabilitacaoTest, AcoesIniciais)
{
    const TCasoHabilitacao &c = GetParam();
    // The demo shop starts with company, printing and SAT records but no server, so three flags
    // delete rows when false and `servidor` inserts one when true.
    if (!c.empresa)
        ExecutaSQL(QStringLiteral("DELETE FROM EMPRESA"));
    if (!c.impressao)
        ExecutaSQL(QStringLiteral("DELETE FROM CONFIG"));
    if (!c.sat)
        ExecutaSQL(QStringLiteral("DELETE FROM SAT"));
    if (c.servidor)
        ExecutaSQL(QStringLiteral("INSERT INTO SERVIDOR (BANCO_DADOS, IP_HOSTNAME) VALUES ('x', 'y')"));
    // The removal itself is checked: if the file stayed, the case would run under the wrong
    // condition.
    if (!c.tabela) {
        ASSERT_TRUE(QFile::remove(ArquivoNaPasta(QStringLiteral("TabelaIBPT.csv"))));
    }
    // This comes after all the changes above, so that the new module is built from the final
    // state.
    RecriaModulo();

    TfrmPrincipal frm;
    frm.LoadConfig();
    EXPECT_EQ(frm.actPDV->isEnabled(), c.pdv);
    EXPECT_EQ(frm.actSincronizar->isEnabled(), c.sincronizar);
    // The button on the bar must follow its action, not keep a state of its own.
    EXPECT_EQ(frm.findChild<QToolButton *>(QStringLiteral("btnPDV"))->isEnabled(), c.pdv);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    // A later LoadConfig (after the settings are saved) recomputes the same way.
    frm.actPDV->setEnabled(!c.pdv);
    // The action was just set to the opposite of the expected value, so only a real recalculation
    // can bring it back.
    frm.LoadConfig();
    EXPECT_EQ(frm.actPDV->isEnabled(), c.pdv);
}

// Apart from the first and the last, each case takes away a single item, which ties a wrong result
// to one condition. The tests are named by index because the descriptions contain spaces and
// accents, which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(
    Principal, HabilitacaoTest,
    ::testing::Values(TCasoHabilitacao{"tudo", true, true, true, true, true, true, true},
                      TCasoHabilitacao{"sem servidor", true, true, true, false, true, true, false},
                      TCasoHabilitacao{"sem empresa", false, true, true, true, true, false, true},
                      TCasoHabilitacao{"sem impressão", true, false, true, true, true, false, true},
                      TCasoHabilitacao{"sem SAT", true, true, false, true, true, false, false},
                      TCasoHabilitacao{"sem tabela IBPT", true, true, true, true, false, false, true},
                      TCasoHabilitacao{"nada", false, false, false, false, false, false, false}),
    [](const auto &info) { return std::to_string(info.index); });

// ---------------------------------------------------------------------------
// Access list and cash register

TEST_F(TfrmPrincipalTest, VerificaAcessoPorPrivilegio)
{
    // The two added windows cover what the other cases do not: one that only employees may open,
    // and one open to both privileges but registered for another system.
    ExecutaSQL(QStringLiteral("INSERT INTO ACL (JANELA, DESCRICAO, ADMINISTRADOR, FUNCIONARIO, SISTEMA) "
                              "VALUES ('frmSoFuncionario', 'X', 0, 1, 'PDV')"));
    ExecutaSQL(QStringLiteral("INSERT INTO ACL (JANELA, DESCRICAO, ADMINISTRADOR, FUNCIONARIO, SISTEMA) "
                              "VALUES ('frmRetaguarda', 'X', 1, 1, 'RETAGUARDA')"));
    // A privilege other than administrator is judged by the employee column: "GERENTE" may open
    // frmSoFuncionario but not frmConfig, just like kFunc. A window missing from the list, or
    // listed only under RETAGUARDA, is refused even to the administrator.
    const struct
    {
        QString privilegio;
        const char *janela;
        bool acesso;
    } casos[] = {
        {kAdm, "frmPDV", true},
        {kAdm, "frmConfig", true},
        {kAdm, "frmBackupRestore", true},
        {kAdm, "frmSoFuncionario", false},
        {kFunc, "frmPDV", true},
        {kFunc, "frmFechamento_Caixa", true},
        {kFunc, "frmConfig", false},
        {kFunc, "frmEnviarEmail", false},
        {kFunc, "frmSoFuncionario", true},
        {QStringLiteral("GERENTE"), "frmPDV", true},
        {QStringLiteral("GERENTE"), "frmConfig", false},
        {QStringLiteral("GERENTE"), "frmSoFuncionario", true},
        {QString(), "frmConfig", false},
        {kAdm, "frmRetaguarda", false},
        {kAdm, "frmQueNaoExiste", false},
    };
    TfrmPrincipal frm;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.privilegio.toStdString() + " " + c.janela);
        frm.FPrivilegio = c.privilegio;
        mensagens->Mensagens.clear();
        // The second argument decides only whether a refusal is shown. The answer is the same
        // either way, and the silent call must record nothing.
        EXPECT_EQ(frm.VerificaAcesso(QString::fromLatin1(c.janela), false), c.acesso);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        EXPECT_EQ(frm.VerificaAcesso(QString::fromLatin1(c.janela), true), c.acesso);
        if (c.acesso) {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        } else {
            ASSERT_EQ(mensagens->Mensagens.size(), 1);
            EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
            EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ALERTA"));
            EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("USUÁRIO NÃO POSSUI PERMISÃO !"));
        }
    }
}

TEST_F(TfrmPrincipalTest, VerificaAcessoComErroNoBancoNega)
{
    // The query fails because the column for this privilege is gone. An error counts as a refusal,
    // and the database error is the one message shown; the usual permission text does not follow
    // it.
    ExecutaSQL(QStringLiteral("ALTER TABLE ACL DROP FUNCIONARIO"));
    TfrmPrincipal frm;
    frm.FPrivilegio = kFunc;
    EXPECT_FALSE(frm.VerificaAcesso(QStringLiteral("frmPDV"), true));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ERRO AO CARREGAR DADOS"));
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("Motivo:\r\n")));
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.contains(QStringLiteral("FUNCIONARIO")));
}

// ---------------------------------------------------------------------------
// First show

TEST_F(TfrmPrincipalTest, PrimeiraExibicaoSemCaixaAberto)
{
    // With the demo records LoadConfig leaves actPDV enabled, so finding it disabled after show()
    // is the work of the closed-register check.
    TfrmPrincipal frm;
    frm.LoadConfig();
    int caixa = 0;
    // The order is checked inside the hook, since after show() both the message and the window
    // would have happened and their sequence could no longer be seen.
    frm.Ganchos.AbrirFechamentoCaixa = [&] {
        // The message comes first, then the cash-register window.
        EXPECT_EQ(mensagens->Mensagens.size(), 1);
        ++caixa;
    };
    frm.show();
    EXPECT_FALSE(frm.actPDV->isEnabled());
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmInformation);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("O CAIXA AINDA NÃO FOI ABERTO HOJE !\r\n\r\nÉ NECESSÁRIO INFORMAR O TROCO "
                             "NA PRÓXIMA TELA PARA HABILITAR O PDV."));
    EXPECT_EQ(caixa, 1);
    // The first show also arms the e-mail check, once, after 2 s.
    EXPECT_TRUE(frm.tmrEmail->isActive());
    EXPECT_TRUE(frm.tmrEmail->isSingleShot());
    EXPECT_EQ(frm.tmrEmail->interval(), 2000);

    // Only the first show runs the checks.
    frm.hide();
    // The register is still closed here, so a repeated check would raise both counts to 2.
    frm.show();
    EXPECT_EQ(caixa, 1);
    EXPECT_EQ(mensagens->Mensagens.size(), 1);
}

TEST_F(TfrmPrincipalTest, PrimeiraExibicaoComCaixaAbertoEParcelas)
{
    AbreCaixaHoje();
    // The due dates are set relative to the current day, so the test does not depend on when it
    // runs.
    const QDate hoje = QDate::currentDate();
    TfrmPrincipal frm;
    frm.LoadConfig();
    int caixa = 0, vencimentos = 0;
    frm.Ganchos.AbrirFechamentoCaixa = [&] { ++caixa; };
    frm.Ganchos.AbrirAvisoVencimento = [&] { ++vencimentos; };

    // Setting off: no instalment check.
    frm.FormShow();
    // FormShow is called directly because showing the window again would not repeat the checks, as
    // the previous test proves. Each direct call runs them in full.
    EXPECT_TRUE(frm.actPDV->isEnabled());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(caixa, 0);
    EXPECT_EQ(vencimentos, 0);

    // On, with nothing due today (one due tomorrow, one paid today).
    dm().Grava(Chaves::Geral::EXIBIR_PARCELAS_VENCENDO, true);
    // Neither row may count: this one is open but due tomorrow, and the next is due today but
    // already paid.
    ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, COD_CLIENTE, DATA_VENCIMENTO, VALOR_PARCELA, "
                              "STATUS) VALUES ('1', '001', :d, 10, 'A')"),
               {{"d", hoje.addDays(1)}});
    ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, COD_CLIENTE, DATA_VENCIMENTO, VALOR_PARCELA, "
                              "STATUS) VALUES ('2', '001', :d, 10, 'P')"),
               {{"d", hoje}});
    frm.FormShow();
    // With the setting on and nothing due, the user is told so; with the setting off the same
    // situation passed in silence.
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("NÃO EXISTEM VENCIMENTOS PARA A DATA ATUAL"));
    EXPECT_EQ(vencimentos, 0);

    // An open instalment due today opens the due-today window.
    mensagens->Mensagens.clear();
    ExecutaSQL(QStringLiteral("INSERT INTO PARCELA (N_VENDA, COD_CLIENTE, DATA_VENCIMENTO, VALOR_PARCELA, "
                              "STATUS) VALUES ('3', '001', :d, 10, 'A')"),
               {{"d", hoje}});
    frm.FormShow();
    // The third row meets both conditions, today's date and status 'A', so the window opens in
    // place of the message. The register is open, so its window stays closed throughout.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(vencimentos, 1);
    EXPECT_EQ(caixa, 0);
}

// ---------------------------------------------------------------------------
// Creation step: the SAT device's days without sending

TEST_F(TfrmPrincipalTest, DiasSemEnviarDoSAT)
{
    TfrmPrincipal frm;
    int perguntas = 0;
    int dias = 0;
    bool falha = false;
    // The hook reads `dias` and `falha` by reference, so the test changes the device's answer
    // between calls without setting the hook again.
    frm.Ganchos.DiasSemEnviarSAT = [&] {
        ++perguntas;
        if (falha)
            throw EErro(QStringLiteral("Porta não responde"));
        return dias;
    };
    dias = 30;
    // The value 30 would bring up the warning if the device were asked, so a check that ignored
    // the setting would be noticed.
    frm.VerificaDiasSemEnviarSAT(); // setting off: the device is not asked
    EXPECT_EQ(perguntas, 0);

    dm().Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
    // The limit lies between the two values tried: 9 days pass silently and 10 bring up the
    // warning.
    dias = 9;
    frm.VerificaDiasSemEnviarSAT();
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    dias = 10;
    frm.VerificaDiasSemEnviarSAT();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, TextoDiasSemEnviarSAT(10));

    mensagens->Mensagens.clear();
    falha = true;
    // The exception must not leave the method. Its text, "Porta não responde", is added to the
    // fixed introduction and shown as a message.
    frm.VerificaDiasSemEnviarSAT();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("AVISO"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("ERRO AO TENTAR COMUNICAÇÃO COM O APARELHO SAT, MOTIVO: \r\n\r\nPorta não responde"));
}

// ---------------------------------------------------------------------------
// Actions

TEST_F(TfrmPrincipalTest, BarraSuperiorLegendasETeclas)
{
    TfrmPrincipal frm;
    QStringList legendas;
    // Botoes is compared in order, so moving a button on the bar fails here even when its caption
    // is right.
    for (QToolButton *b : frm.Botoes)
        legendas << b->toolTip();
    EXPECT_EQ(legendas, (QStringList{
                            QStringLiteral("Fechar (ESC)"), QStringLiteral("Abrir PDV (F1)"),
                            QStringLiteral("Estoque (F2)"), QStringLiteral("Relatório (F4)"),
                            QStringLiteral("Fluxo de Caixa (F5)"), QStringLiteral("Contas à Receber (F7)"),
                            QStringLiteral("Configurações (F6)"), QStringLiteral("Enviar E-mail (F8)"),
                            QStringLiteral("Suporte (F10)"), QStringLiteral("Acesso Remoto (F9)"),
                            QStringLiteral("Manutenção")}));
    for (QToolButton *b : frm.Botoes)
        EXPECT_EQ(QString(b->text()).replace(QLatin1Char('\n'), QLatin1Char(' ')), b->toolTip());

    // The key cannot be read from the caption: F4 belongs to actSobre and F7 to actCrediario, so
    // actSincronizar ("F4 - SINCRONIZAR") answers to Shift+F4 and actBackupRestore to Shift+F7.
    const struct
    {
        QAction *acao;
        const char *legenda;
        QKeySequence tecla;
    } acoes[] = {
        {frm.actPDV, "Abrir PDV (F1)", Qt::Key_F1},
        {frm.actConsultarEstoque, "Estoque (F2)", Qt::Key_F2},
        {frm.actBaixarParcela, "Contas à Receber (F3)", Qt::Key_F3},
        {frm.actSobre, "Relatório (F4)", Qt::Key_F4},
        {frm.actSincronizar, "F4 - SINCRONIZAR", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
        {frm.actFechamentoCaixa, "Fluxo de Caixa (F5)", Qt::Key_F5},
        {frm.actConfiguracaoPDV, "Configurações (F6)", Qt::Key_F6},
        {frm.actCrediario, "Contas à Receber (F7)", Qt::Key_F7},
        {frm.actBackupRestore, "F7 - Backup/Restore", QKeySequence(Qt::SHIFT | Qt::Key_F7)},
        {frm.actEnviarEmail, "Enviar E-mail (F8)", Qt::Key_F8},
        {frm.actRemoto, "Acesso Remoto (F9)", Qt::Key_F9},
        {frm.actSuporte, "Suporte (F10)", Qt::Key_F10},
        {frm.actSair, "Fechar (ESC)", Qt::Key_Escape},
        {frm.actLimpaBanco, "Manutenção", QKeySequence()},
        {frm.actAbrirGaveta, "", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {frm.actConsLoteCupom, "CF-e no SEFAZ", QKeySequence(Qt::CTRL | Qt::Key_L)},
    };
    QList<QKeySequence> teclas;
    for (const auto &a : acoes) {
        EXPECT_EQ(a.acao->text(), QString::fromUtf8(a.legenda));
        EXPECT_EQ(a.acao->shortcut(), a.tecla) << a.legenda;
        // Two enabled actions with the same shortcut are ambiguous to Qt and neither is triggered,
        // so every key may appear once. An action without a key is left out of this comparison.
        if (!a.tecla.isEmpty()) {
            EXPECT_FALSE(teclas.contains(a.tecla)) << a.legenda;
            teclas << a.tecla;
        }
    }
}

TEST_F(TfrmPrincipalTest, AcoesComTesteDeAcesso)
{
    TfrmPrincipal frm;
    QStringList abertas;
    // Builds a hook that notes the name of the window it stands for. The inner function copies the
    // `nome` pointer because it runs long after `registra` has returned; the list is shared by
    // reference.
    auto registra = [&](const char *nome) { return [&abertas, nome] { abertas << QString::fromLatin1(nome); }; };
    frm.Ganchos.AbrirPDV = registra("PDV");
    frm.Ganchos.AbrirProcuraEstoque = registra("Estoque");
    frm.Ganchos.AbrirConsultaVendas = registra("Vendas");
    frm.Ganchos.AbrirFechamentoCaixa = registra("Caixa");
    frm.Ganchos.AbrirConfig = registra("Config");
    frm.Ganchos.AbrirBackupRestore = registra("Backup");
    frm.Ganchos.AbrirEnviarEmail = registra("Email");
    const struct
    {
        QAction *acao;
        const char *janela;
        bool funcionario; // the demo access list
    } casos[] = {
        {frm.actPDV, "PDV", true},
        {frm.actConsultarEstoque, "Estoque", true},
        {frm.actSobre, "Vendas", true},
        {frm.actFechamentoCaixa, "Caixa", true},
        {frm.actConfiguracaoPDV, "Config", false},
        {frm.actBackupRestore, "Backup", false},
        {frm.actEnviarEmail, "Email", false},
    };
    for (const QString &privilegio : {kAdm, kFunc}) {
        // The privilege is set straight on the field, so the access list is tested without a
        // login.
        frm.FPrivilegio = privilegio;
        for (const auto &c : casos) {
            SCOPED_TRACE(privilegio.toStdString() + " " + c.janela);
            abertas.clear();
            mensagens->Mensagens.clear();
            // trigger() does nothing on a disabled action. This window has had neither LoadConfig
            // nor a show, so its actions are still enabled and the access test alone decides.
            c.acao->trigger();
            // Exactly one of two things must happen: the window opens or an "ALERTA" appears. For
            // kFunc and actConfiguracaoPDV, `abertas` stays empty and one title is recorded; for
            // kAdm it is the reverse.
            const bool permitido = privilegio == kAdm || c.funcionario;
            EXPECT_EQ(abertas, permitido ? QStringList{QString::fromLatin1(c.janela)} : QStringList{});
            EXPECT_EQ(Titulos(), permitido ? QStringList{} : QStringList{QStringLiteral("ALERTA")});
        }
    }
}

TEST_F(TfrmPrincipalTest, CrediarioGavetaManutencaoELote)
{
    TfrmPrincipal frm;
    int crediario = 0, gaveta = 0, limpeza = 0, lote = 0;
    frm.Ganchos.AbrirBaixaParcela = [&] { ++crediario; };
    frm.Ganchos.AbrirAutorizacaoGaveta = [&] { ++gaveta; };
    frm.Ganchos.AbrirLimpaBanco = [&] { ++limpeza; };
    frm.Ganchos.AbrirConsLoteCupom = [&] { ++lote; };

    // The instalment setting is still off, so the action explains what to activate and the hook is
    // not called.
    frm.actCrediario->trigger();
    EXPECT_EQ(crediario, 0);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("É NECESSÁRIO ATIVAR O USO DO CREDIÁRIO NAS CONFIGURAÇÕES"));
    mensagens->Mensagens.clear();
    dm().Grava(Chaves::Geral::ATIVA_CREDIARIO, true);
    // The new setting takes effect at once: the action reads it when triggered, so neither the
    // module nor the window is created again.
    frm.actCrediario->trigger();
    EXPECT_EQ(crediario, 1);

    // The drawer follows the same pattern with its own setting: off, the hook is not reached; on,
    // it is called once.
    frm.actAbrirGaveta->trigger();
    EXPECT_EQ(gaveta, 0);
    dm().Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
    frm.actAbrirGaveta->trigger();
    EXPECT_EQ(gaveta, 1);

    // Both users have the administrator privilege, so it is the code that decides here: "002" is
    // turned away and "001" gets in.
    Entra(frm, QStringLiteral("002"), kAdm);
    frm.actLimpaBanco->trigger();
    EXPECT_EQ(limpeza, 0);
    Entra(frm, QStringLiteral("001"), kAdm);
    frm.actLimpaBanco->trigger();
    EXPECT_EQ(limpeza, 1);

    // Batch lookup opens with no setting written for it.
    frm.actConsLoteCupom->trigger();
    EXPECT_EQ(lote, 1);

    // Without their windows set, each action says so after its own checks,
    // instead of doing nothing (remote access starts its own program).
    mensagens->Mensagens.clear();
    TfrmPrincipal vazio;
    // User "001" as administrator, together with the two settings switched on above, gets each
    // action past its own checks and as far as the hook that is not set.
    Entra(vazio, QStringLiteral("001"), kAdm);
    int acoes = 0;
    // Besides remote access, the exit action is skipped because it closes the window, and support
    // because it opens a window of its own and waits for it. The counter gives the number of
    // messages expected, so adding an action needs no change here.
    for (QAction *a : vazio.actions())
        if (a != vazio.actSair && a != vazio.actSuporte && a != vazio.actRemoto) {
            a->trigger();
            ++acoes;
        }
    EXPECT_EQ(mensagens->Mensagens.size(), acoes) << mensagens->Titulos().join(',').toStdString();
    for (const TMensagemGravada &m : mensagens->Mensagens) {
        EXPECT_EQ(m.Tipo, tmInformation);
        EXPECT_EQ(m.Texto, QStringLiteral("Função não disponível nesta versão."));
    }
}

TEST_F(TfrmPrincipalTest, EnviarEmailPeloModuloExterno)
{
    TfrmPrincipal frm;
    int janela = 0;
    // This hook stands for the built-in e-mail window. With the external module switched on it
    // must stay unused, whether or not the module is found.
    frm.Ganchos.AbrirEnviarEmail = [&] { ++janela; };
    Entra(frm, QStringLiteral("001"), kAdm);
    dm().Grava(Chaves::Email::UTILIZAR_MODULO_EXTERNO, true);

    frm.actEnviarEmail->trigger();
    EXPECT_EQ(janela, 0);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ALERTA !"));
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("MÓDULO EXTERNO NÃO ENCONTRADO !\r\n\r\nTENTE BAIXAR NOVAMENTE ATRAVÉS DA "
                             "TELA CONFIGURAÇÕES >> ABA E-MAIL."));

    mensagens->Mensagens.clear();
    const QString marca = pasta->Caminho(QStringLiteral("modulo.txt"));
    CriaPrograma(QStringLiteral("ModuloEnviarEmailContador.exe"), marca);
    // The same window now finds the program, so its presence is checked at each trigger and not
    // remembered from the failed attempt.
    frm.actEnviarEmail->trigger();
    // One line in the file means that the module was started once.
    EXPECT_EQ(LinhasQuandoExistir(marca).size(), 1);
    EXPECT_EQ(janela, 0);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(TfrmPrincipalTest, AcessoRemotoEncerraEReiniciaComDireitos)
{
    // A running "TeamViewer.exe" (a copy of sleep under that name).
    const QString copia = pasta->Caminho(QStringLiteral("outro/TeamViewer.exe"));
    // The process is recognised by its file name, so a harmless program is copied under the name
    // looked for. QFile::copy keeps the permissions, and the copy can be executed. It ends by
    // itself after 60 s if nothing stops it.
    QDir().mkpath(QFileInfo(copia).absolutePath());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), copia));
    QProcess remoto;
    remoto.start(copia, {QStringLiteral("60")});
    ASSERT_TRUE(remoto.waitForStarted());
    // Confirms that the running copy is visible to the lookup before the action has to find it.
    ASSERT_TRUE(ProcessoExiste(QStringLiteral("TeamViewer.exe")));

    QStringList iniciados;
    // Takes the place of the elevated start: it notes the program asked for and reports success,
    // so nothing is launched. TearDown removes it again.
    DefinirInicioElevado([&](const QString &programa, const QStringList &) {
        iniciados << programa;
        return true;
    });
    TfrmPrincipal frm;
    frm.actRemoto->trigger();
    // The 10 s limit is well under the 60 s of sleep, so an end within it was forced. On Unix,
    // CrashExit means that a signal ended the process, whereas sleep finishing by itself would
    // give NormalExit.
    EXPECT_TRUE(remoto.waitForFinished(10000));
    EXPECT_EQ(remoto.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(iniciados, QStringList{QDir(PastaPrograma()).filePath(QStringLiteral("Extras/TeamViewer.exe"))});
}

TEST_F(TfrmPrincipalTest, SuporteFechaPeloBotaoPeloXEPeloEsc)
{
    for (int modo = 0; modo < 3; ++modo) {
        SCOPED_TRACE(modo);
        TfrmPrincipal frm;
        // The checks on the support window live inside the callback. If the window never opened
        // they would simply not run, and this flag turns that into a failure.
        bool viu = false;
        // Registered before the trigger, which blocks until the window closes. Capturing by
        // reference works because the callback runs within that call. The three rounds close the
        // window by the lower button, the top button and Esc.
        acoes::QuandoAbrir<TfrmSobre>([&](TfrmSobre *sobre) {
            viu = true;
            EXPECT_EQ(sobre->windowTitle(), QStringLiteral("Suporte"));
            EXPECT_TRUE(sobre->windowFlags().testFlag(Qt::FramelessWindowHint));
            EXPECT_EQ(sobre->lblTitulo->text(), QStringLiteral("SUPORTE TÉCNICO"));
            EXPECT_TRUE(sobre->lblTelefone->text().contains(TelefoneSuporte()));
            EXPECT_TRUE(sobre->lblEmail->text().contains(EmailSuporte()));
            EXPECT_EQ(sobre->btnFechar->text(), QStringLiteral("Fechar (ESC)"));
            if (modo == 0)
                acoes::Clique(sobre->btnFechar);
            else if (modo == 1)
                acoes::Clique(sobre->btnFecharTopo);
            else
                acoes::Tecla(sobre, Qt::Key_Escape);
        });
        frm.actSuporte->trigger(); // returns once the window is closed
        EXPECT_TRUE(viu);
        // The support window is destroyed after each use and not kept hidden as a child.
        EXPECT_EQ(frm.findChildren<TfrmSobre *>().size(), 0);
    }
}

TEST_F(TfrmPrincipalTest, SairFechaAJanelaPrincipal)
{
    // With the register open, the first show has no closed-register notice to give and the test
    // deals with closing alone.
    AbreCaixaHoje();
    TfrmPrincipal frm;
    frm.show();
    ASSERT_TRUE(frm.isVisible());
    acoes::Clique(frm.Botoes.first()); // "Fechar (ESC)"
    EXPECT_FALSE(frm.isVisible());
}

// ---------------------------------------------------------------------------
// Timers

TEST_F(TfrmPrincipalTest, AtualizadorSoComAConfiguracaoEOArquivo)
{
    TfrmPrincipal frm;
    const QString marca = pasta->Caminho(QStringLiteral("atualizador.txt"));

    // Setting on, file missing: nothing to start, and the timer switches itself off.
    dm().Grava(Chaves::Geral::ATUALIZACAO_AUTOMATICA, true);
    // The timer is started by hand so that its being inactive afterwards shows the handler
    // stopping it. The handler is called directly, which avoids waiting for the 5 s interval.
    frm.tmrAtualizacao->start();
    frm.tmrAtualizacaoTimer();
    EXPECT_FALSE(frm.tmrAtualizacao->isActive());

    // File present, setting off: not started.
    CriaPrograma(QStringLiteral("Atualizador.exe"), marca);
    dm().Grava(Chaves::Geral::ATUALIZACAO_AUTOMATICA, false);
    frm.tmrAtualizacaoTimer();
    // Both: started once (a start above would have left a second line).
    dm().Grava(Chaves::Geral::ATUALIZACAO_AUTOMATICA, true);
    frm.tmrAtualizacaoTimer();
    // Only the last of the three calls had both the setting and the file, so one line is expected.
    EXPECT_EQ(LinhasQuandoExistir(marca).size(), 1);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(TfrmPrincipalTest, BinaParaNoPrimeiroErroEEmailUmaVez)
{
    TfrmPrincipal frm;
    int bina = 0;
    bool falha = false;
    // Counts the checks and fails on demand, so a good tick and a bad one can be tried on the same
    // window.
    frm.Ganchos.VerificaBina = [&] {
        ++bina;
        if (falha)
            throw EErro(QStringLiteral("porta serial"));
    };
    frm.tmrBina->start();
    frm.tmrBinaTimer();
    EXPECT_EQ(bina, 1);
    // A successful check leaves the timer running for the next tick.
    EXPECT_TRUE(frm.tmrBina->isActive());
    falha = true;
    // The exception is caught in the handler and stops the timer, so a missing device is not tried
    // again every second. The user is not told: the message list is still empty at the end.
    frm.tmrBinaTimer();
    EXPECT_EQ(bina, 2);
    EXPECT_FALSE(frm.tmrBina->isActive());

    int email = 0;
    frm.Ganchos.VerificaEmailContador = [&] { ++email; };
    frm.tmrEmail->start();
    // The e-mail handler switches its own timer off, so the check runs once per start.
    frm.tmrEmailTimer();
    EXPECT_EQ(email, 1);
    EXPECT_FALSE(frm.tmrEmail->isActive());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}
