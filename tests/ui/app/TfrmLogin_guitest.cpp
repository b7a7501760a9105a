// The login window, typed into as an operator would (real widgets, offscreen,
// demo shop in an embedded database).
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "ui/app/TfrmLogin.h"
#include "ui/app/TfrmPrincipal.h"
#include "core/program/Versao.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One key per character, as a keyboard types it.
void Digita(QWidget *alvo, const QString &texto)
{
    // Qt's key codes for A to Z and 0 to 9 equal their ASCII values, so the upper-cased character
    // doubles as the key code. For "a", u is 0x41, which is Qt::Key_A, while the event text stays
    // "a" and keeps the case typed. A character outside those ranges goes out as Key_unknown and
    // reaches the field through its text alone.
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        const bool ascii = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        acoes::Tecla(alvo, ascii ? int(u) : int(Qt::Key_unknown), QString(c));
    }
}

// The data module is created after the base set-up and destroyed before the base teardown, so it
// never outlives what the base prepared.
class TfrmLoginTest : public TTesteBanco
{
protected:
    TfrmLoginTest() { m_demo = true; }
    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        // The tests count messages exactly, so whatever was recorded while the module was created
        // is dropped first.
        mensagens->Mensagens.clear();
    }
    void TearDown() override
    {
        modulo.reset();
        TTesteBanco::TearDown();
    }

    static void Mostra(TfrmLogin &login) { login.show(); }
    // Types into whatever has the window's focus, then Enter.
    static void DigitaEnter(TfrmLogin &login, const QString &texto)
    {
        // The focused widget is read once, so text and Enter go to the same field even though
        // Enter moves the focus. The next call then finds the new field, and calls in a row walk
        // through the window. An empty text sends Enter alone.
        QWidget *foco = acoes::Foco(&login);
        Digita(foco, texto);
        acoes::Tecla(foco, Qt::Key_Return);
    }

    std::unique_ptr<Tdm> modulo;
};

} // namespace

TEST_F(TfrmLoginTest, JanelaCamposETitulo)
{
    TfrmLogin login;
    EXPECT_EQ(login.windowTitle(), QStringLiteral("Login :- ") + QGuiApplication::applicationDisplayName());
    EXPECT_EQ(login.lblTitulo->text(), QGuiApplication::applicationDisplayName());
    EXPECT_EQ(login.lblVersao->text(), QStringLiteral("Versão: ") + GetBuildInfo());
    EXPECT_TRUE(login.windowState().testFlag(Qt::WindowMaximized));
    ASSERT_EQ(login.cbbPrivilegio->count(), 2);
    EXPECT_EQ(login.cbbPrivilegio->itemText(0), QStringLiteral("ADMINISTRAÇÃO"));
    EXPECT_EQ(login.cbbPrivilegio->itemText(1), QStringLiteral("FUNCIONÁRIO"));
    // No privilege is preselected: the operator has to choose one, and leaving it at -1 is one of
    // the refused cases below.
    EXPECT_EQ(login.cbbPrivilegio->currentIndex(), -1);
    EXPECT_EQ(login.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login.btnLogar->text(), QStringLiteral("LOGAR NO SISTEMA"));
    EXPECT_EQ(login.btnFechar->text(), QStringLiteral("FECHAR"));
}

TEST_F(TfrmLoginTest, EnterPercorreOsCamposEEntra)
{
    TfrmPrincipal principal;
    TfrmLogin login(&principal);
    Mostra(login);
    EXPECT_EQ(login.focusWidget(), login.edtUsuario);

    DigitaEnter(login, QStringLiteral("admin"));
    EXPECT_EQ(login.edtUsuario->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(login.focusWidget(), login.cbbPrivilegio);
    DigitaEnter(login, QStringLiteral("A")); // picks the line that starts with A
    EXPECT_EQ(login.cbbPrivilegio->currentText(), QStringLiteral("ADMINISTRAÇÃO"));
    EXPECT_EQ(login.focusWidget(), login.edtSenha);
    // The password is typed without Enter so that its mask, one asterisk for each of the 8
    // characters, can be read before the login closes the window.
    Digita(acoes::Foco(&login), QStringLiteral("admin123"));
    EXPECT_EQ(login.edtSenha->displayText(), QStringLiteral("********"));
    DigitaEnter(login, QString());

    // The streamed text is evaluated only when the expectation fails, so first() is not called on
    // an empty list.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Mensagens.first().Texto.toStdString();
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.Usuario().COD_USER, QStringLiteral("001"));

    // A login must reach two places, the fields of the main window and UsuarioLogado in the data
    // module.
    EXPECT_EQ(principal.FCodUser, QStringLiteral("001"));
    EXPECT_EQ(principal.FUser, QStringLiteral("ADMIN"));
    EXPECT_EQ(principal.FNomeUser, QStringLiteral("JOSÉ CARLOS PEREIRA"));
    EXPECT_EQ(principal.FPrivilegio, QStringLiteral("ADMINISTRAÇÃO"));
    EXPECT_EQ(dm().UsuarioLogado.FCodUser, QStringLiteral("001"));
    EXPECT_EQ(dm().UsuarioLogado.FNomeUser, QStringLiteral("JOSÉ CARLOS PEREIRA"));
    EXPECT_EQ(dm().UsuarioLogado.FPrivilegio, QStringLiteral("ADMINISTRAÇÃO"));

    // Exactly one LOG row is expected: the first Proximo() finds it and the second finds no more.
    TConsulta log(QStringLiteral("SELECT ID_USUARIO, USUARIO, ACAO, ID_REGISTRO FROM LOG"));
    log.Executa();
    ASSERT_TRUE(log.Proximo());
    EXPECT_EQ(log.Campo(0).toString(), QStringLiteral("001"));
    EXPECT_EQ(log.Campo(1).toString(), QStringLiteral("JOSÉ CARLOS PEREIRA"));
    EXPECT_EQ(log.Campo(2).toString(), QStringLiteral("LOGAR"));
    EXPECT_EQ(log.Campo(3).toString(), QStringLiteral("0"));
    EXPECT_FALSE(log.Proximo());

    EXPECT_EQ(principal.lblUsuario->text(), QStringLiteral("ADMIN"));
    EXPECT_EQ(principal.lblPrivilegio->text(), QStringLiteral("ADMINISTRAÇÃO"));
    EXPECT_EQ(principal.lblCaixa->text(), QStringLiteral("001"));
}

TEST_F(TfrmLoginTest, BotaoLogarComOFuncionario)
{
    TfrmPrincipal principal;
    TfrmLogin login(&principal);
    Mostra(login);
    // The fields are filled directly and the button is clicked, so this login does not depend on
    // Enter moving the focus.
    Digita(login.edtUsuario, QStringLiteral("caixa1"));
    login.cbbPrivilegio->setCurrentIndex(1);
    Digita(login.edtSenha, QStringLiteral("caixa123"));
    acoes::Clique(login.btnLogar);
    EXPECT_EQ(login.result(), QDialog::Accepted);
    EXPECT_EQ(principal.FCodUser, QStringLiteral("002"));
    EXPECT_EQ(principal.FPrivilegio, QStringLiteral("FUNCIONÁRIO"));
}

TEST_F(TfrmLoginTest, DadosIncorretosMantemAJanela)
{
    // The password is case-sensitive, although the user name may be typed in lower case. Correct
    // credentials under another privilege, or with none chosen (-1), are refused with the same
    // text as an unknown user.
    const struct
    {
        const char *caso;
        const char *usuario;
        int privilegio;
        const char *senha;
    } casos[] = {
        {"senha errada", "admin", 0, "admin12"},
        {"senha em maiúsculas", "admin", 0, "ADMIN123"},
        {"privilégio de outro", "admin", 1, "admin123"},
        {"nenhum privilégio", "admin", -1, "admin123"},
        {"usuário desconhecido", "gerente", 0, "admin123"},
        {"tudo vazio", "", -1, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        TfrmPrincipal principal;
        TfrmLogin login(&principal);
        Mostra(login);
        Digita(login.edtUsuario, QString::fromUtf8(c.usuario));
        login.cbbPrivilegio->setCurrentIndex(c.privilegio);
        // The focus is put on the password so that finding it on the user field afterwards proves
        // that the refusal moved it. Key_Enter is the keypad key; the other tests send Key_Return.
        login.edtSenha->setFocus();
        Digita(login.edtSenha, QString::fromUtf8(c.senha));
        acoes::Tecla(login.edtSenha, Qt::Key_Enter);

        // This must be a fatal check, since first() below needs an entry.
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_TRUE(mensagens->Mensagens.first().Simples);
        EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("Dados incorretos, digite novamente!"));
        EXPECT_TRUE(login.isVisible());
        EXPECT_EQ(login.focusWidget(), login.edtUsuario);
        // A refused login leaves no trace in the main window, the data module or the LOG table.
        EXPECT_TRUE(principal.FCodUser.isEmpty());
        EXPECT_TRUE(dm().UsuarioLogado.FCodUser.isEmpty());
        EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(), 0);
    }
}

TEST_F(TfrmLoginTest, ErroDoBancoMantemAJanela)
{
    // Dropping the column while the connection stays good makes only the login query fail, and the
    // database's error then names SENHA, which the test looks for.
    ExecutaSQL(QStringLiteral("ALTER TABLE USUARIO DROP SENHA"));
    TfrmLogin login;
    Mostra(login);
    Digita(login.edtUsuario, QStringLiteral("ADMIN"));
    login.cbbPrivilegio->setCurrentIndex(0);
    Digita(login.edtSenha, QStringLiteral("admin123"));
    login.edtSenha->setFocus();
    acoes::Clique(login.btnLogar);

    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    const TMensagemGravada &m = mensagens->Mensagens.first();
    EXPECT_TRUE(m.Simples);
    const QString prefixo = QStringLiteral("Erro ao valida dados no banco de dados, ");
    EXPECT_TRUE(m.Texto.startsWith(prefixo)) << m.Texto.toStdString();
    EXPECT_TRUE(m.Texto.contains(QStringLiteral("SENHA"))) << m.Texto.toStdString();
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(login.focusWidget(), login.edtUsuario);
}

TEST_F(TfrmLoginTest, EscNaoFazNada)
{
    TfrmLogin login;
    Mostra(login);
    // A QDialog rejects itself on Esc by default, so the login window has to swallow the key
    // whichever field holds the focus. The casts give the list one common element type.
    for (QWidget *campo : {static_cast<QWidget *>(login.edtUsuario),
                           static_cast<QWidget *>(login.cbbPrivilegio),
                           static_cast<QWidget *>(login.edtSenha)}) {
        campo->setFocus();
        acoes::Tecla(campo, Qt::Key_Escape);
        EXPECT_TRUE(login.isVisible()) << campo->objectName().toStdString();
    }
    // The key is also sent to the dialog itself, where QDialog would normally handle it.
    acoes::Tecla(&login, Qt::Key_Escape);
    EXPECT_TRUE(login.isVisible());
    EXPECT_FALSE(login.EncerraPrograma());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(TfrmLoginTest, FecharEncerraOProgramaSoSemJanelaPrincipal)
{
    {
        // Closing gives Rejected in both blocks; only EncerraPrograma() tells them apart. With the
        // main window not shown yet it is true, and with it visible, as when changing user, the
        // program goes on.
        TfrmPrincipal principal;
        TfrmLogin login(&principal);
        Mostra(login);
        acoes::Clique(login.btnFechar);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Rejected);
        EXPECT_TRUE(login.EncerraPrograma());
    }
    {
        TfrmPrincipal principal;
        principal.show();
        TfrmLogin login(&principal);
        Mostra(login);
        acoes::Clique(login.btnFechar);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Rejected);
        EXPECT_FALSE(login.EncerraPrograma());
        EXPECT_TRUE(principal.isVisible());
    }
}
