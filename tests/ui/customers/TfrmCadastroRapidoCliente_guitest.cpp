// The quick customer registration on the demo shop (embedded database, real
// windows offscreen): typing and recording a new customer and an edit, the
// refusals, and the address from the CEP service on loopback, up, slow or down.
#include "DialogosPDV.h"
#include "ServidorCEPTeste.h"

#include "core/config/ChavesConfiguracao.h"
#include "ui/customers/TfrmCadastroRapidoCliente.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

using namespace dialogos;

namespace {

using TModo = TServidorCEPTeste::TModo;

// Drives the real registration window with keys and clicks, then checks both what its widgets show
// and what reached the CLIENTE table. Abre configures a window, shows it and returns a reference
// into janela, which stays valid only until the next Abre or TearDown. The address lookup runs
// while the window stays usable, so the tests wait on visible effects: a filled field, a message
// or the lookup note going away. Messages collect in mensagens, which has to be cleared before a
// step whose messages are to be counted. The expected codes follow on from the ten demo customers,
// so new ones are 1011, 1012 and 1013 in the order they are recorded.
class CadastroClienteTest : public TTestePDV
{
protected:
    void SetUp() override
    {
        // Runs first, so that the setting written next lands on the state the base prepares and is
        // in place before any window is built.
        TTestePDV::SetUp();
        // No lookup of these tests leaves the machine: the service is on loopback.
        modulo->Grava(Chaves::CEP::URL, QStringLiteral("https://127.0.0.1:9/ws"));
    }

    void TearDown() override
    {
        // The window goes before the base takes down what it prepared. Left to the member's own
        // destructor, it would outlive that, since the fixture is destroyed after TearDown.
        janela.reset();
        TTestePDV::TearDown();
    }

    // The window for `operacao`, shown, its lookup pointed at `servidor`.
    TfrmCadastroRapidoCliente &Abre(TOperacao operacao, const QString &codigo = {},
                                    const TServidorCEPTeste *servidor = nullptr, int tempo = 10)
    {
        // The new window is built first and the assignment then destroys the previous one, so a
        // reference kept from an earlier Abre dangles from here on.
        janela = std::make_unique<TfrmCadastroRapidoCliente>(operacao);
        // Has to precede Prepara: with opUpdate the fields already hold this customer's data when
        // Abre returns. With opInsert it stays empty and the window shows a code of its own.
        janela->FCodigoCliente = codigo;
        // Without a server the address is left as the window has it, and a test can still replace
        // it after Abre. Url and ArquivoCA come from the same server, so that they match.
        if (servidor) {
            janela->ConsultaCEP().Url = servidor->Url();
            janela->ConsultaCEP().ArquivoCA = servidor->ArquivoCA();
        }
        // In seconds. The default of 10 is longer than the 8000 ms the tests usually wait, so a
        // stuck lookup fails the wait; a test about the time limit passes a smaller value.
        janela->ConsultaCEP().TempoLimiteSegundos = tempo;
        EXPECT_TRUE(janela->Prepara());
        janela->show();
        janela->activateWindow();
        // Activation comes through the event loop, and the focus checks and key presses depend on
        // it. EXPECT is used because ASSERT returns void, which a function returning a reference
        // cannot do.
        EXPECT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == janela.get(); }));
        QApplication::processEvents();
        // Drops whatever was told while opening, so that a test counts its messages from zero.
        mensagens->Mensagens.clear();
        return *janela;
    }

    // Types `texto` into `campo` (emptied first) and leaves it with Enter.
    void Preenche(QLineEdit *campo, const QString &texto)
    {
        // Focus comes first so that Enter really leaves the field, which in edtCEP is what starts
        // a lookup. Clearing matters on an edit, where typing alone would add to the loaded text.
        campo->setFocus();
        campo->clear();
        Digita(campo, texto);
        Enter(campo);
        QApplication::processEvents();
    }

    QString Coluna(const QString &coluna, const QString &codigo) const
    {
        // A column name cannot be a bound parameter, so it is placed in the text, while the code
        // is bound. A NULL column also reads as an empty string, so a test for a missing row
        // should ask for a column that is filled, such as NOME_RAZAO.
        return ConsultaValor(
                   QStringLiteral("SELECT %1 FROM CLIENTE WHERE COD_CLI = :c").arg(coluna),
                   {{"c", codigo}})
            .toString();
    }

    // Waits for the lookup to end (its note goes away).
    bool FimDaConsulta(int ms = 8000)
    {
        // Also true at once when no lookup is running, so call it only after the step that starts
        // one. It returns false if the note is still there after `ms`.
        return acoes::Espera([&] { return janela->lblConsultaCEP->text().isEmpty(); }, ms);
    }

    std::unique_ptr<TfrmCadastroRapidoCliente> janela;
};

} // namespace

// One window serves the whole test: the refused F5 leaves the data in place, and only the document
// is retyped before the second F5 records everything.
TEST_F(CadastroClienteTest, InsereComEnterDeCampoEmCampoERecusaDocumentoInvalido)
{
    TfrmCadastroRapidoCliente &j = Abre(opInsert);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário :: Cadastro de Cliente"));
    // Till 1, highest ID 10.
    EXPECT_EQ(j.lblTitulo->text(), QStringLiteral("CADASTRO RÁPIDO DE CLIENTE - 1011"));
    for (const char *rotulo :
         {"Nome / Razão Social", "CEP", "Rua / Travessa / Logradouro", "Número", "Bairro", "Cidade",
          "Complemento", "E-mail", "Crédito Autorizado", "CPF / CNPJ", "Telefone 1"})
        EXPECT_TRUE(MostraTexto(j, QString::fromUtf8(rotulo))) << rotulo;
    EXPECT_EQ(j.btnProcurarCEP->toolTip(), QStringLiteral("PROCURAR CEP"));
    EXPECT_EQ(j.btnGravar->text(), QStringLiteral("Gravar (F5)"));
    EXPECT_EQ(j.btnFechar->text(), QStringLiteral("Fechar (ESC)"));
    // Nine characters hold a CEP with its hyphen, as in 01001-000, and fourteen hold a phone such
    // as (13) 3222-1234.
    EXPECT_EQ(j.edtCEP->maxLength(), 9);
    EXPECT_EQ(j.edtFone->maxLength(), 14);

    // Enter goes from field to field in order; the cases as the rules say.
    const QList<std::pair<QLineEdit *, QString>> campos = {
        {j.edtNome, "maria de souza"}, {j.edtCEP, ""},
        {j.edtRua, "rua das acácias"}, {j.edtNumero, "77"},
        {j.edtBairro, "jardim"},       {j.edtCidade, "santos"},
        {j.edtComplemento, "casa 2"},  {j.edtEmail, "Maria.Souza@Example.com"},
        {j.edtCredito, "150,5"},       {j.edtCpfCnpj, "12345678900"},
        {j.edtFone, "(13) 3222-1234"}};
    ASSERT_EQ(j.focusWidget(), j.edtNome);
    for (int i = 0; i < campos.size(); ++i) {
        // Checked before typing, so the order of the list is the order Enter must follow. It stops
        // the test because one wrong step would send every later text to the wrong field. The CEP
        // entry is empty, so Enter passes over it without a lookup.
        ASSERT_EQ(j.focusWidget(), campos[i].first) << i;
        Digita(campos[i].first, campos[i].second);
        Enter(campos[i].first);
        QApplication::processEvents();
    }
    EXPECT_EQ(j.focusWidget(), j.ckbBloquear);
    // Accented letters are converted too, as in ACÁCIAS below, while the e-mail goes the other
    // way, to lower case.
    EXPECT_EQ(j.edtNome->text(), QStringLiteral("MARIA DE SOUZA"));
    EXPECT_EQ(j.edtRua->text(), QStringLiteral("RUA DAS ACÁCIAS"));
    EXPECT_EQ(j.edtEmail->text(), QStringLiteral("maria.souza@example.com"));
    // 12345678900 has already been left with Enter and nothing was told: the document is judged
    // when recording, not when leaving the field. The check digits for 123456789 are 09, so the
    // ending 00 is refused.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    // Space toggles the box that the last Enter reached, so the 1 expected in BLOQUEAR_CLIENTE
    // comes from this key and not from a default.
    acoes::Tecla(j.ckbBloquear, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(j.ckbBloquear->isChecked());

    // An invalid CPF: told, focus on it, nothing recorded.
    acoes::Tecla(acoes::Foco(&j), Qt::Key_F5);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("CPF INVÁLIDO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("VERIFIQUE SE O CPF INFORMADO É VÁLIDO !"));
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.focusWidget(), j.edtCpfCnpj);
    EXPECT_TRUE(Coluna(QStringLiteral("NOME_RAZAO"), QStringLiteral("1011")).isEmpty());

    // An alphanumeric CNPJ typed in lower case is recorded in upper case.
    mensagens->Mensagens.clear();
    j.edtCpfCnpj->clear();
    // The digits 35 are right for this number: each character counts as its code minus 48, so A is
    // 17. The first weighted sum is 459, remainder 8 by 11, giving 3; the second is 424, remainder
    // 6, giving 5.
    Digita(j.edtCpfCnpj, QStringLiteral("12.abc.345/01de-35"));
    acoes::Tecla(j.edtCpfCnpj, Qt::Key_F5);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_FALSE(j.isVisible());
    // The window also disappears on Esc, so being hidden does not prove a recording; Gravado tells
    // the two apart.
    EXPECT_TRUE(j.Gravado());
    // The code shown in the title on opening is the one stored: till 1 followed by 10 + 1 in three
    // digits, 011.
    const QString c = QStringLiteral("1011");
    EXPECT_EQ(Coluna(QStringLiteral("NOME_RAZAO"), c), QStringLiteral("MARIA DE SOUZA"));
    EXPECT_EQ(Coluna(QStringLiteral("CNPJ_CPF"), c), QStringLiteral("12.ABC.345/01DE-35"));
    EXPECT_EQ(Coluna(QStringLiteral("RUA"), c), QStringLiteral("RUA DAS ACÁCIAS"));
    EXPECT_EQ(Coluna(QStringLiteral("NUMERO"), c), QStringLiteral("77"));
    EXPECT_EQ(Coluna(QStringLiteral("BAIRRO"), c), QStringLiteral("JARDIM"));
    EXPECT_EQ(Coluna(QStringLiteral("CIDADE"), c), QStringLiteral("SANTOS"));
    EXPECT_EQ(Coluna(QStringLiteral("COMPLEMENTO"), c), QStringLiteral("CASA 2"));
    EXPECT_EQ(Coluna(QStringLiteral("EMAIL"), c), QStringLiteral("maria.souza@example.com"));
    EXPECT_EQ(Coluna(QStringLiteral("FONE"), c), QStringLiteral("(13) 3222-1234"));
    // Typed with a decimal comma as 150,5. The value is exact in binary, so plain equality is
    // enough.
    EXPECT_EQ(Coluna(QStringLiteral("CREDITO"), c).toDouble(), 150.5);
    EXPECT_EQ(Coluna(QStringLiteral("BLOQUEAR_CLIENTE"), c), QStringLiteral("1"));
    // The test filled no field for this: a new customer becomes ATIVO by being recorded.
    EXPECT_EQ(Coluna(QStringLiteral("STATUS"), c), QStringLiteral("ATIVO"));
}

TEST_F(CadastroClienteTest, NomeVazioERecusaDoBancoDeixamAJanelaAberta)
{
    TfrmCadastroRapidoCliente &j = Abre(opInsert);
    // Nothing has been typed, so the empty name is refused and the focus is left on edtNome, ready
    // for the name typed further down.
    acoes::Clique(j.btnGravar);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("INFORME O NOME DO CLIENTE !"));
    EXPECT_EQ(j.focusWidget(), j.edtNome);
    EXPECT_TRUE(j.isVisible());

    // Another till took the code in the meantime: the database refuses, the
    // window keeps what was typed.
    ExecutaSQL(QStringLiteral(
        "INSERT INTO CLIENTE (ID, COD_CLI, NOME_RAZAO) VALUES (500, '1011', 'OUTRO')"));
    mensagens->Mensagens.clear();
    // The window has held code 1011 since it opened, so recording now collides with the row just
    // inserted.
    Digita(j.edtNome, QStringLiteral("JOSÉ"));
    acoes::Clique(j.btnGravar);
    ASSERT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO GRAVAR CLIENTE")});
    // Only the fixed beginning is compared, because the rest is the reason for the failure and not
    // wording to pin down here.
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.edtNome->text(), QStringLiteral("JOSÉ"));
    EXPECT_EQ(Coluna(QStringLiteral("NOME_RAZAO"), QStringLiteral("1011")),
              QStringLiteral("OUTRO"));

    // Esc closes without recording.
    Esc(acoes::Foco(&j));
    EXPECT_FALSE(j.isVisible());
    EXPECT_FALSE(j.Gravado());
}

TEST_F(CadastroClienteTest, EditaOClienteComSeusDados)
{
    TfrmCadastroRapidoCliente &j = Abre(opUpdate, QStringLiteral("1010"));
    EXPECT_EQ(j.lblTitulo->text(), QStringLiteral("CADASTRO RÁPIDO DE CLIENTE - 1010"));
    EXPECT_EQ(j.edtNome->text(), QStringLiteral("PADARIA E CONFEITARIA SÃO JUDAS TADEU LTDA"));
    // Shown as bare digits, without punctuation being added, whereas a document typed with
    // punctuation is stored with it.
    EXPECT_EQ(j.edtCpfCnpj->text(), QStringLiteral("31927564000106"));
    EXPECT_EQ(j.edtCEP->text(), QStringLiteral("04042-034"));
    EXPECT_EQ(j.edtNumero->text(), QStringLiteral("905"));
    EXPECT_EQ(j.edtComplemento->text(), QStringLiteral("LOJA 2"));
    EXPECT_EQ(j.edtCredito->text(), QStringLiteral("3000,00"));
    EXPECT_TRUE(j.ckbBloquear->isChecked());
    Preenche(j.edtCredito, QStringLiteral("3500"));
    Preenche(j.edtFone, QStringLiteral("(11) 5071-9999"));
    acoes::Tecla(acoes::Foco(&j), Qt::Key_F5);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(Coluna(QStringLiteral("CREDITO"), QStringLiteral("1010")).toDouble(), 3500.0);
    EXPECT_EQ(Coluna(QStringLiteral("FONE"), QStringLiteral("1010")),
              QStringLiteral("(11) 5071-9999"));
    // The street was not touched, so this shows that recording an edit keeps the fields that were
    // only loaded.
    EXPECT_EQ(Coluna(QStringLiteral("RUA"), QStringLiteral("1010")),
              QStringLiteral("AVENIDA DOUTOR ALTINO ARANTES"));
    // Still the ten demo customers: the edit changed the row and did not insert a second one.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 10);
}

TEST_F(CadastroClienteTest, CepPreencheOEnderecoPeloServico)
{
    // Created before Abre, which takes the address and the CA file from it.
    TServidorCEPTeste servidor;
    TfrmCadastroRapidoCliente &j = Abre(opInsert, {}, &servidor);
    Digita(j.edtNome, QStringLiteral("CLIENTE DO CEP"));
    // Filled before the lookup, so that FUNDOS further down proves an arriving address does not
    // replace a complement already typed.
    Preenche(j.edtComplemento, QStringLiteral("fundos"));

    // Leaving the field with a CEP asks for it; the window stays in use.
    Preenche(j.edtCEP, QStringLiteral("01001-000"));
    EXPECT_EQ(j.focusWidget(), j.edtRua);
    // The street is still empty here, so any text in it marks the arrival of the answer.
    ASSERT_TRUE(acoes::Espera([&] { return !j.edtRua->text().isEmpty(); }, 8000));
    EXPECT_TRUE(FimDaConsulta());
    EXPECT_EQ(j.edtCEP->text(), QStringLiteral("01001-000"));
    EXPECT_EQ(j.edtRua->text(), QStringLiteral("PRAÇA DA SÉ"));
    EXPECT_EQ(j.edtBairro->text(), QStringLiteral("SÉ"));
    EXPECT_EQ(j.edtCidade->text(), QStringLiteral("SÃO PAULO"));
    EXPECT_EQ(j.edtComplemento->text(), QStringLiteral("FUNDOS"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();

    // Leaving it again unchanged does not ask again; the button does, and with
    // several addresses the last one stays.
    j.edtCEP->setFocus();
    Enter(j.edtCEP);
    QApplication::processEvents();
    // The focus has already moved on, so setText changes the CEP without the field being left
    // again, and the button alone starts this lookup.
    j.edtCEP->setText(QStringLiteral("13083-970"));
    acoes::Clique(j.btnProcurarCEP);
    ASSERT_TRUE(FimDaConsulta());
    EXPECT_EQ(j.edtRua->text(), QStringLiteral("AVENIDA ALBERT EINSTEIN"));
    EXPECT_EQ(j.edtBairro->text(), QStringLiteral("BARÃO GERALDO"));
    EXPECT_EQ(j.edtCidade->text(), QStringLiteral("CAMPINAS"));

    // A district longer than its column is cut to it, so the customer records.
    Preenche(j.edtCEP, QStringLiteral("04101300"));
    // Waits for this very street, because the field still holds the previous address and a test
    // for any text would pass at once.
    ASSERT_TRUE(
        acoes::Espera([&] { return j.edtRua->text() == QStringLiteral("RUA VERGUEIRO"); }, 8000));
    // Cut at exactly 30 characters, even in the middle of a word.
    EXPECT_EQ(j.edtBairro->text(), QStringLiteral("CONJUNTO HABITACIONAL JARDIM S"));

    // A CEP the service does not know: told, the fields stay.
    Preenche(j.edtCEP, QStringLiteral("99999-999"));
    ASSERT_TRUE(acoes::Espera([&] { return !mensagens->Mensagens.isEmpty(); }, 8000));
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("CEP NÃO ENCONTRADO !\r\nINFORME O ENDEREÇO."));
    EXPECT_EQ(j.edtRua->text(), QStringLiteral("RUA VERGUEIRO"));
    // An incomplete CEP is not sent.
    mensagens->Mensagens.clear();
    j.edtCEP->setText(QStringLiteral("0100"));
    acoes::Clique(j.btnProcurarCEP);
    // Checked without waiting: the alert comes from the click itself, since four digits never
    // become a request.
    EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ALERTA")});
    // The full history, in order, each CEP reduced to its eight digits. A second 01001000 would
    // mean that leaving the field unchanged asked again, and an entry for 0100 that the incomplete
    // one was sent.
    EXPECT_EQ(servidor.Pedidos(), (QStringList{"/ws/01001000/json/", "/ws/13083970/json/",
                                               "/ws/04101300/json/", "/ws/99999999/json/"}));

    // Puts back the CEP that belongs to the address on screen before recording.
    j.edtCEP->setText(QStringLiteral("04101-300"));
    mensagens->Mensagens.clear();
    acoes::Clique(j.btnGravar);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_EQ(Coluna(QStringLiteral("BAIRRO"), QStringLiteral("1011")),
              QStringLiteral("CONJUNTO HABITACIONAL JARDIM S"));
    EXPECT_EQ(Coluna(QStringLiteral("CEP"), QStringLiteral("1011")), QStringLiteral("04101-300"));
    if (qEnvironmentVariableIsSet("PDV_CAPTURAS")) {
        // Replaces the window behind `j`, which must not be used after this.
        TfrmCadastroRapidoCliente &k = Abre(opUpdate, QStringLiteral("1011"));
        k.grab().save(qEnvironmentVariable("PDV_CAPTURAS")
                      + QStringLiteral("/TfrmCadastroRapidoCliente.png"));
    }
}

TEST_F(CadastroClienteTest, ServicoLentoOuForaDoArNaoImpedeOCadastro)
{
    // Slow: while the lookup waits, the operator types the address and records.
    {
        TServidorCEPTeste lento(TModo::Lento, 30);
        TfrmCadastroRapidoCliente &j = Abre(opInsert, {}, &lento, 2);
        Digita(j.edtNome, QStringLiteral("cliente apressado"));
        Preenche(j.edtCEP, QStringLiteral("01001-000"));
        // The note and the disabled button mark a lookup still waiting, and meanwhile the button
        // cannot start another.
        EXPECT_FALSE(j.lblConsultaCEP->text().isEmpty());
        EXPECT_FALSE(j.btnProcurarCEP->isEnabled());
        Digita(j.edtRua, QStringLiteral("rua digitada"));
        Preenche(j.edtBairro, QStringLiteral("centro"));
        Preenche(j.edtCidade, QStringLiteral("santos"));
        // Recording does not wait for the answer, and giving up on the lookup is not reported as
        // an error.
        acoes::Tecla(acoes::Foco(&j), Qt::Key_F5);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(Coluna(QStringLiteral("RUA"), QStringLiteral("1011")),
                  QStringLiteral("RUA DIGITADA"));
        EXPECT_EQ(Coluna(QStringLiteral("CIDADE"), QStringLiteral("1011")),
                  QStringLiteral("SANTOS"));
    }
    // Slow again, now waiting: the time limit is told and the fields stay as typed.
    {
        TServidorCEPTeste lento(TModo::Lento, 30);
        TfrmCadastroRapidoCliente &j = Abre(opInsert, {}, &lento, 2);
        Digita(j.edtNome, QStringLiteral("cliente paciente"));
        Preenche(j.edtCEP, QStringLiteral("01001-000"));
        Digita(j.edtRua, QStringLiteral("rua digitada"));
        // The wait of 10 s leaves ample room for the window's own limit of 2 s to expire first.
        ASSERT_TRUE(acoes::Espera([&] { return !mensagens->Mensagens.isEmpty(); }, 10000));
        EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO CONSULTAR CEP")});
        EXPECT_TRUE(mensagens->Mensagens[0].Texto.contains(QStringLiteral("tempo limite de 2 s")))
            << mensagens->Mensagens[0].Texto.toStdString();
        // Enabled again after the failure, so the operator can repeat the lookup.
        EXPECT_TRUE(j.btnProcurarCEP->isEnabled());
        EXPECT_EQ(j.edtRua->text(), QStringLiteral("RUA DIGITADA"));
        mensagens->Mensagens.clear();
        acoes::Clique(j.btnGravar);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty());
        // 1011 was used by the block above, so the codes in this test depend on the order of its
        // parts.
        EXPECT_EQ(Coluna(QStringLiteral("NOME_RAZAO"), QStringLiteral("1012")),
                  QStringLiteral("CLIENTE PACIENTE"));
    }
    // Down: told at once, the operator types and records.
    TfrmCadastroRapidoCliente &j = Abre(opInsert);
    // Changed after Prepara and still in time, because the address is needed only when the CEP
    // field is left.
    j.ConsultaCEP().Url = UrlCEPSemServidor();
    Digita(j.edtNome, QStringLiteral("cliente sem servico"));
    Preenche(j.edtCEP, QStringLiteral("01001-000"));
    ASSERT_TRUE(acoes::Espera([&] { return !mensagens->Mensagens.isEmpty(); }, 8000));
    EXPECT_EQ(mensagens->Titulos(), QStringList{QStringLiteral("ERRO AO CONSULTAR CEP")});
    Digita(j.edtRua, QStringLiteral("rua sem servico"));
    mensagens->Mensagens.clear();
    acoes::Clique(j.btnGravar);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(Coluna(QStringLiteral("RUA"), QStringLiteral("1013")),
              QStringLiteral("RUA SEM SERVICO"));
}
