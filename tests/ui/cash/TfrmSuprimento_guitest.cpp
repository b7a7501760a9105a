// The supply and withdrawal window: required fields and the password, the CAIXA
// row through SP_CAIXA, the paper on both printer roads, the drawer, the log and
// the failures that close it (real widgets, offscreen, demo shop).
#include "AcoesJanela.h"
#include "LeitorEscPos.h"
#include "BancoTeste.h"
#include "FerramentasPdf.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/cash/RelatoriosCaixa.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "core/cash/TotalizadoresCaixa.h"
#include "ui/printing/TfrmProgresso.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// These names are what the tests expect back in RESPONSAVEL, in USUARIO and on the slips. The
// window is given just the password, so each constant has to match the demo user who owns the
// password beside it.
const QString kAdmin = QStringLiteral("JOSÉ CARLOS PEREIRA"); // password admin123
const QString kCaixa1 = QStringLiteral("MARIA APARECIDA DA SILVA"); // password caixa123

// Fixture for the supply and withdrawal window. A test sets the configuration through `modulo`,
// opens the window with Abre(), fills it with Preenche() and saves, then reads the result back
// from CAIXA, LOG, the recorded messages or the file standing in for the printer.
class TfrmSuprimentoTest : public TTesteBanco
{
protected:
    // Set in the constructor because TTesteBanco::SetUp() runs later and must already find the
    // demo shop requested.
    TfrmSuprimentoTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        // The logged-in user is deliberately not the administrator: most tests save with admin123,
        // so a row that took the session user instead of the password's owner would show the wrong
        // name.
        modulo->UsuarioLogado = {QStringLiteral("002"), kCaixa1, QStringLiteral("FUNCIONÁRIO")};
        // Off by default, so a test that says nothing about printing produces no slip. The 7 below
        // is the till number expected in the sixth field of Linhas().
        modulo->ConfigImpressao->FImpressoraAtiva = false;
        modulo->ConfigSAT->FNumeroCaixa = 7;
        // Fixes the date and time printed on the slips: 15/03/2024 and 14:30:05. The stored rows
        // do not follow it; Linhas() checks them against the real day.
        DefinirRelogio(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        // Tests compare the whole table or its row count, so no earlier cash row may remain.
        ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
        // Tests count messages from zero, so anything recorded during the set-up is dropped.
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        // The window goes before the Tdm whose configuration it works with, and the fixed clock is
        // undone afterwards so that the 2024 date does not leak into later tests.
        frm.reset();
        modulo.reset();
        DefinirRelogio({});
        TTesteBanco::TearDown();
    }

    // The receipt printer on, speaking tags, writing to `arquivo`.
    void ImpressoraEmArquivo(const QString &arquivo) const
    {
        // FImpressoraESCPOS 1 selects the tag road and 0 the report road. On the tag road FPorta
        // can be a file path, which is what lets the tests read the printed bytes back.
        modulo->ConfigImpressao->FImpressoraAtiva = true;
        modulo->ConfigImpressao->FImpressoraESCPOS = 1;
        modulo->ConfigImpressao->FPorta = arquivo;
    }

    // Opens a fresh window and keeps it in `frm`. The new window is built before the old one is
    // destroyed, and any reference from an earlier call is dead afterwards. Set the configuration
    // first: the state of the receipt box already depends on it when the window appears.
    TfrmSuprimento &Abre()
    {
        frm = std::make_unique<TfrmSuprimento>();
        frm->show();
        QCoreApplication::processEvents();
        return *frm;
    }

    // Needs a window from Abre(). The texts are set directly, not typed, so the amount skips the
    // key-by-key path. Leaving out the observation empties that field.
    void Preenche(const QString &valor, const QString &senha, const QString &observacao = {})
    {
        frm->edtValor->setText(valor);
        frm->edtSenha->setText(senha);
        frm->mmoObservacao->setPlainText(observacao);
    }

    // Every CAIXA row, oldest first, as "valor|doc|tipo|responsável|obs|caixa|espécie".
    static QStringList Linhas()
    {
        TConsulta c(QStringLiteral("SELECT VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, "
                                   "OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA, DATA_ENTRADA "
                                   "FROM CAIXA ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo()) {
            // The date is checked here and kept out of the joined text, because it changes from
            // day to day. QDate::currentDate() is the system date, untouched by DefinirRelogio().
            EXPECT_EQ(c.Campo(7).toDate(), QDate::currentDate());
            QStringList campos;
            // Stops before column 7, the date checked above.
            for (int i = 0; i < 7; ++i)
                campos << c.Campo(i).toString();
            l << campos.join(QLatin1Char('|'));
        }
        return l;
    }

    // The cash log rows as "ação @ registro @ usuário".
    static QStringList Logs()
    {
        // The filter keeps log rows of other actions out of the comparison, so tests can compare
        // the complete list.
        TConsulta c(QStringLiteral("SELECT ACAO, ID_REGISTRO, USUARIO FROM LOG "
                                   "WHERE ACAO STARTING WITH 'CAIXA' ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo())
            l << c.Campo(0).toString() + QStringLiteral(" @ ") + c.Campo(1).toString()
                     + QStringLiteral(" @ ") + c.Campo(2).toString();
        return l;
    }

    // What the printer would do with the bytes of `arquivo`, line by line
    // (blank lines left out).
    static QList<TLinhaLida> Lidas(const QString &arquivo)
    {
        QFile f(arquivo);
        // A file that was not created reads as an empty list, so "nothing was printed" needs no
        // special case in the tests.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        TLeitorEscPos leitor;
        leitor.Ler(f.readAll());
        QList<TLinhaLida> linhas;
        for (const TLinhaLida &l : leitor.linhas)
            if (!l.texto.trimmed().isEmpty())
                linhas << l;
        return linhas;
    }
    // Joins the trimmed lines, so indentation is lost; a test that cares about alignment or bold
    // must look at Lidas() instead.
    static QString Impresso(const QString &arquivo)
    {
        QStringList textos;
        for (const TLinhaLida &l : Lidas(arquivo))
            textos << l.texto.trimmed();
        return textos.join(QLatin1Char('\n'));
    }

    // A click on the box of a check box.
    static void ClicaMarca(QCheckBox *marca)
    {
        // Six pixels from the left edge at half height lands on the tick box itself, wherever the
        // centre of the widget may be.
        const QPoint ponto(6, marca->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, ponto, marca->mapToGlobal(ponto), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(marca, &press);
        // The box toggles on the release, so both events are needed. Qt widgets ignore mouse
        // events while disabled, which is why a box that is switched off keeps its tick.
        QMouseEvent solta(QEvent::MouseButtonRelease, ponto, marca->mapToGlobal(ponto), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(marca, &solta);
    }

    // Declared before `frm`, so that even plain member destruction removes the window first.
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TfrmSuprimento> frm;
};

} // namespace

TEST_F(TfrmSuprimentoTest, JanelaPadroesTeclasECampos)
{
    TfrmSuprimento &f = Abre();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulário :- Suprimento"));
    EXPECT_EQ(f.lblTitulo->text(), QStringLiteral("SUPRIMENTO / SANGRIA"));
    EXPECT_EQ(f.Operacao(), QStringLiteral("SUPRIMENTO"));
    EXPECT_EQ(f.Especie(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(f.edtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.lblMaximo->text(), QStringLiteral("** Máximo de 45 caracteres."));
    EXPECT_EQ(f.btnGravar->text(), QStringLiteral("Gravar (F5)"));
    EXPECT_EQ(f.btnFechar->text(), QStringLiteral("Fechar (ESC)"));

    // The amount takes digits and one comma and reads "##,##0.00" once left;
    // back in the field it is plain again.
    f.edtValor->setFocus();
    // The first key has a real key code and the others carry just their text, so the field has to
    // judge the character. Of 1 2 a 3 4 , 5 , . the letter, the second comma and the point are
    // refused, leaving 1234,5.
    acoes::Tecla(f.edtValor, Qt::Key_1, QStringLiteral("1"));
    for (const char *c : {"2", "a", "3", "4", ",", "5", ",", "."})
        acoes::Tecla(f.edtValor, Qt::Key_unknown, QString::fromLatin1(c));
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1234,5"));
    // Moving the focus away triggers the formatting: 1234,5 becomes 1.234,50. Coming back removes
    // the grouping point but keeps the added zero.
    f.edtSenha->setFocus();
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1.234,50"));
    f.edtValor->setFocus();
    EXPECT_EQ(f.edtValor->text(), QStringLiteral("1234,50"));

    // The observation keeps 45 characters, whether typed or pasted in the middle.
    f.mmoObservacao->setFocus();
    // Fifty keys are sent and the last five must have no effect.
    for (int i = 0; i < 50; ++i)
        acoes::Tecla(f.mmoObservacao, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(f.mmoObservacao->toPlainText(), QString(45, QLatin1Char('a')));
    // With 40 characters present there is room for 5 of the 8 inserted at position 3. XYZ12 goes
    // in and 345 is dropped, while the 37 characters behind the cursor stay: 3 + 5 + 37 = 45.
    // Cutting the end of the whole text would give a different result.
    f.mmoObservacao->setPlainText(QString(40, QLatin1Char('a')));
    QTextCursor cursor = f.mmoObservacao->textCursor();
    cursor.setPosition(3);
    f.mmoObservacao->setTextCursor(cursor);
    f.mmoObservacao->insertPlainText(QStringLiteral("XYZ12345"));
    EXPECT_EQ(f.mmoObservacao->toPlainText(),
              QStringLiteral("aaaXYZ12") + QString(37, QLatin1Char('a')));

    // Esc closes without writing anything.
    f.edtSenha->setText(QStringLiteral("admin123"));
    // The key goes to whichever widget has the focus, as it would for a user. A valid password is
    // already in place, so an accidental save would not be stopped by that field.
    acoes::Tecla(acoes::Foco(&f), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(Linhas().isEmpty());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

// Runs all cases in one window, since a refused save must leave it open and usable. A password of
// three spaces counts as filled in, so it passes the required-field check and fails at the user
// lookup, with the other message.
TEST_F(TfrmSuprimentoTest, CamposFaltandoESenhaQueNaoLiberaMantemAJanela)
{
    const struct
    {
        const char *valor;
        const char *senha;
        const char *titulo;
        const char *texto;
    } casos[] = {
        {"", "admin123", "ALERTA", "CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"},
        {"10,00", "", "ALERTA", "CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"},
        {"10,00", "admin12", "ALERTA", "USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA."},
        {"10,00", "   ", "ALERTA", "USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA."},
    };
    TfrmSuprimento &f = Abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.senha);
        // Cleared for each case, so the size of 1 below belongs to this attempt alone.
        mensagens->Mensagens.clear();
        Preenche(QString::fromUtf8(c.valor), QString::fromUtf8(c.senha));
        acoes::Tecla(acoes::Foco(&f), Qt::Key_F5);
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
        EXPECT_EQ(mensagens->Mensagens[0].Titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens->Mensagens[0].Texto, QString::fromUtf8(c.texto));
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_TRUE(Linhas().isEmpty());
    EXPECT_TRUE(Logs().isEmpty());
}

// The row carries the password's user (not the logged-in one), the till number,
// the chosen operation and kind; the log row is the logged-in user's with "0".
TEST_F(TfrmSuprimentoTest, SuprimentoESangriaEmChequeGravamPeloSP_CAIXA)
{
    TfrmSuprimento &f = Abre();
    // The spaces around the password must not prevent the match, and the grouped amount 1.234,56
    // must be stored as 1234.56.
    Preenche(QStringLiteral("1.234,56"), QStringLiteral(" admin123 "), QStringLiteral("troco do dia"));
    // The first save uses F5 and the second the button, so both ways of saving are covered.
    acoes::Tecla(acoes::Foco(&f), Qt::Key_F5);
    EXPECT_FALSE(f.isVisible());

    // This replaces the first window, so `f` must not be used from here on.
    TfrmSuprimento &g = Abre();
    acoes::Clique(g.rbSangria);
    acoes::Clique(g.rbCheque);
    EXPECT_EQ(g.Operacao(), QStringLiteral("SANGRIA"));
    EXPECT_EQ(g.Especie(), QStringLiteral("CHEQUE"));
    // No observation is given, which leaves the empty field between the two bars in the expected
    // row. The amount 80,5 is stored as 80.5.
    Preenche(QStringLiteral("80,5"), QStringLiteral("caixa123"));
    acoes::Clique(g.btnGravar);
    EXPECT_FALSE(g.isVisible());

    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(Linhas(), (QStringList{
                            QStringLiteral("1234.56|S/N|SUPRIMENTO|") + kAdmin + QStringLiteral("|troco do dia|7|DINHEIRO"),
                            QStringLiteral("80.5|S/N|SANGRIA|") + kCaixa1 + QStringLiteral("||7|CHEQUE"),
                        }));
    // Both log rows name the logged-in user, although the first CAIXA row belongs to the
    // administrator.
    const QString log = QStringLiteral("CAIXA - INCLUIR(SUPRIMENTO/SANGRIA) @ 0 @ ") + kCaixa1;
    EXPECT_EQ(Logs(), (QStringList{log, log}));

    // The cheque withdrawal counts among the withdrawals in cheques and leaves
    // the cash in the drawer alone.
    TFiltroCaixa filtro;
    // The filter uses the real day because DATA_ENTRADA holds it; the fixed 2024 date would find
    // no rows.
    filtro.Inicial = filtro.Final = QDate::currentDate();
    const TTotaisCaixa totais = CalculaTotaisCaixa(dmConexao().Conexao(), filtro);
    EXPECT_DOUBLE_EQ(totais.RetiradaCheque, 80.5);
    EXPECT_DOUBLE_EQ(totais.RetiradaDinheiro, 0);
    EXPECT_DOUBLE_EQ(totais.SuprimentoDinheiro, 1234.56);
    // The cash total equals the supply: 1234.56, not 1234.56 - 80.5 = 1154.06.
    EXPECT_DOUBLE_EQ(totais.TotalDinheiro, 1234.56);
}

// Tag road: after the printer check window, the slip goes to the configured
// receipt printer, whether or not any other window is open (no slip was printed
// before with neither the till nor the cash-register window open). With the
// cash-register window open, its printer-only object takes part in the check
// and the slip is still printed once.
TEST_F(TfrmSuprimentoTest, ComprovanteNaImpressoraComOuSemOutrasJanelas)
{
    const QString arquivo = pasta->Caminho(QStringLiteral("cupom.prn"));
    ImpressoraEmArquivo(arquivo);
    int verificacoes = 0;
    // Has to be registered before the click that opens the check window. It is registered again
    // for the second save, and the final count of 2 relies on this first handler not firing a
    // second time.
    acoes::QuandoAbrir<TfrmProgresso>([&](TfrmProgresso *) { ++verificacoes; });

    TfrmSuprimento &f = Abre();
    EXPECT_TRUE(f.ckbCupom->isEnabled());
    acoes::Clique(f.rbSangria);
    Preenche(QStringLiteral("50"), QStringLiteral("admin123"), QStringLiteral("pagamento fornecedor"));
    acoes::Clique(f.btnGravar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_EQ(verificacoes, 1);
    // The rule is as wide as the configured number of columns, so the expected text follows the
    // configuration.
    const QString traco(modulo->ConfigImpressao->FColunas, QLatin1Char('-'));
    // Compares the whole slip, so order matters too. On this road the reason is printed in
    // capitals; the report road keeps it as typed.
    EXPECT_EQ(Impresso(arquivo).toStdString(), (QStringList{
                                     traco,
                                     QStringLiteral("RELATÓRIO GERENCIAL"),
                                     QStringLiteral("SANGRIA"),
                                     QStringLiteral("Responsável: ") + kAdmin,
                                     QStringLiteral("Espécie: DINHEIRO"),
                                     QStringLiteral("Valor: 50,00"),
                                     QStringLiteral("Data: 15/03/2024"),
                                     QStringLiteral("Hora: 14:30:05"),
                                     QStringLiteral("Motivo: PAGAMENTO FORNECEDOR"),
                                     traco,
                                 }).join('\n').toStdString());
    const QList<TLinhaLida> lidas = Lidas(arquivo);
    // Guards the indexes below: 0 is the rule, 1 the title, 2 the operation and 3 the first detail
    // line.
    ASSERT_GT(lidas.size(), 3);
    EXPECT_EQ(lidas[1].Negrito(), QStringLiteral("RELATÓRIO GERENCIAL"));
    EXPECT_EQ(lidas[1].alinhamento, 1);
    EXPECT_EQ(lidas[2].alinhamento, 1);
    EXPECT_TRUE(lidas[3].Negrito().isEmpty());
    EXPECT_EQ(lidas[3].alinhamento, 0);

    {
        // Removes the first slip, so the count of one title further down speaks for the second
        // save alone.
        QFile::remove(arquivo);
        // Exists just for this block and is created before the supply window, so it is present
        // throughout the save. It is not shown.
        TfrmFechamento_Caixa caixa;
        acoes::QuandoAbrir<TfrmProgresso>([&](TfrmProgresso *) { ++verificacoes; });
        TfrmSuprimento &s = Abre();
        Preenche(QStringLiteral("20"), QStringLiteral("admin123"));
        acoes::Clique(s.btnGravar);
        EXPECT_EQ(verificacoes, 2);
        const QString impresso = Impresso(arquivo);
        EXPECT_EQ(impresso.count(QStringLiteral("RELATÓRIO GERENCIAL")), 1)
            << impresso.toStdString();
        EXPECT_TRUE(impresso.contains(QStringLiteral("SUPRIMENTO\nResponsável: ") + kAdmin))
            << impresso.toStdString();
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_EQ(Linhas().size(), 2);
    EXPECT_EQ(Logs().size(), 2);
}

// The tick only prints with the printer on; with it off the box cannot change.
TEST_F(TfrmSuprimentoTest, ImprimirComprovanteSegueAImpressora)
{
    const QString arquivo = pasta->Caminho(QStringLiteral("cupom.prn"));
    const struct
    {
        bool ativa;
        bool desmarca;
        bool imprime;
    } casos[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("ativa %1 desmarca %2").arg(c.ativa).arg(c.desmarca).toStdString());
        // Turns the printer on and points it at the file; the next line then applies the case's
        // own switch. Both must come before Abre().
        ImpressoraEmArquivo(arquivo);
        modulo->ConfigImpressao->FImpressoraAtiva = c.ativa;
        // The first case prints, so without this its slip would still be there when the second
        // case expects none.
        QFile::remove(arquivo);
        TfrmSuprimento &f = Abre();
        EXPECT_EQ(f.ckbCupom->isEnabled(), c.ativa);
        EXPECT_TRUE(f.ckbCupom->isChecked());
        if (c.desmarca)
            ClicaMarca(f.ckbCupom);
        // The tick disappears just when the printer is on and the box was clicked. For printer off
        // with a click, !(false && true) is true, so the box stays ticked, and still nothing is
        // printed.
        EXPECT_EQ(f.ckbCupom->isChecked(), !(c.ativa && c.desmarca));
        Preenche(QStringLiteral("5"), QStringLiteral("admin123"));
        acoes::Clique(f.btnGravar);
        EXPECT_EQ(Impresso(arquivo).contains(QStringLiteral("RELATÓRIO GERENCIAL")), c.imprime);
    }
    // One row per case: printing or not makes no difference to what is stored.
    EXPECT_EQ(Linhas().size(), 4);
}

// Report road: the slip goes to the configured system printer; one that does not
// exist is a failure after the row was stored, shown, and the window closes.
TEST_F(TfrmSuprimentoTest, RelatorioOperacoesNaImpressoraConfigurada)
{
    // Here FPorta is the name of a system printer, not a file path.
    modulo->ConfigImpressao->FImpressoraAtiva = true;
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->ConfigImpressao->FPorta = QStringLiteral("IMPRESSORA_QUE_NAO_EXISTE");
    TfrmSuprimento &f = Abre();
    acoes::Clique(f.rbCheque);
    Preenche(QStringLiteral("300"), QStringLiteral("admin123"), QStringLiteral("reforço"));
    acoes::Clique(f.btnGravar);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO INSERIR MOVIMENTAÇÃO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("Motivo: \r\nA impressora \"IMPRESSORA_QUE_NAO_EXISTE\" não foi encontrada."));
    // The row is already stored when the printing fails, and it stays. The log row is missing
    // because the failure comes before it is written.
    EXPECT_EQ(Linhas().size(), 1);
    EXPECT_TRUE(Logs().isEmpty());

    // The same slip, as the printer would get it.
    const QString pastaPdf = QStringLiteral("/tmp/pdv-pdfs-caixa");
    QDir().mkpath(pastaPdf);
    const QString pdf = pastaPdf + QStringLiteral("/frxReportOperacoes-suprimento.pdf");
    // A PDF left from an earlier run could otherwise satisfy the checks below.
    QFile::remove(pdf);
    // Builds the report directly, as the save above had no printer to send it to. The amount
    // 1234.5 must come out as 1.234,50, and the date and time come from the fixed clock.
    RelatorioOperacaoCaixa(QStringLiteral("SUPRIMENTO"), kAdmin, 1234.5, QStringLiteral("CHEQUE"),
                           QStringLiteral("reforço"))
        ->SalvarPdf(pdf);
    const QStringList linhas = pdf::LinhasPdf(pdf);
    for (const QString &esperada :
         {QStringLiteral("RELATÓRIO GERENCIAL"), QStringLiteral("SUPRIMENTO"),
          QStringLiteral("Responsável: ") + kAdmin, QStringLiteral("Espécie: CHEQUE"),
          QStringLiteral("Valor: 1.234,50"), QStringLiteral("Data: 15/03/2024"),
          QStringLiteral("Hora: 14:30:05"), QStringLiteral("Motivo: reforço")})
        EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << "\n"
                                               << linhas.join('\n').toStdString();
    // The window is closed but still owned by `frm`, so it can be drawn. The picture is not
    // checked.
    f.grab().save(pastaPdf + QStringLiteral("/TfrmSuprimento.png"));
}

// The receipt printer stays off here, as SetUp() left it, so the drawer must open without a slip.
// Its output goes to a file that the ESC/POS reader turns into events.
TEST_F(TfrmSuprimentoTest, GavetaAbreComAsDuasChaves)
{
    const QString arquivo = pasta->Caminho(QStringLiteral("gaveta.prn"));
    modulo->Grava(Chaves::Gaveta::MODELO, 1);
    modulo->Grava(Chaves::Gaveta::PORTA, arquivo);
    const struct
    {
        bool controla;
        bool abrir;
        bool abre;
    } casos[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.controla).arg(c.abrir).toStdString());
        // Clears the pulse of the previous case; with no file the reader gets no bytes and holds
        // no drawer event.
        QFile::remove(arquivo);
        // Both keys are written before the window opens. The pulse is expected when both are true;
        // either one alone must leave the drawer shut.
        modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, c.controla);
        modulo->Grava(Chaves::Gaveta::ABRIR_OPERACAO_SUPRIMENTO_SANGRIA, c.abrir);
        TfrmSuprimento &f = Abre();
        Preenche(QStringLiteral("5"), QStringLiteral("admin123"));
        acoes::Clique(f.btnGravar);
        TLeitorEscPos leitor;
        QFile gaveta(arquivo);
        if (gaveta.open(QIODevice::ReadOnly))
            leitor.Ler(gaveta.readAll());
        EXPECT_EQ(leitor.eventos.contains(QStringLiteral("gaveta 0 25 250")), c.abre)
            << leitor.eventos.join(',').toStdString();
    }
}

// A database refusal: the message, no row, no log, and the window closes.
TEST_F(TfrmSuprimentoTest, FalhaNoBancoMostraErroEFecha)
{
    // Makes the database itself refuse the save: 5000 passes the window's own checks but breaks
    // VALOR_PAGAMENTO < 1000.
    ExecutaSQL(QStringLiteral("ALTER TABLE CAIXA ADD CONSTRAINT CK_CAIXA_TESTE CHECK (VALOR_PAGAMENTO < 1000)"));
    TfrmSuprimento &f = Abre();
    Preenche(QStringLiteral("5000"), QStringLiteral("admin123"));
    acoes::Tecla(acoes::Foco(&f), Qt::Key_F5);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO INSERIR MOVIMENTAÇÃO"));
    // The fixed start is compared exactly. The rest is the database's own wording, so the test
    // looks just for the constraint name, which shows that the real cause reaches the user.
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.contains(QStringLiteral("CK_CAIXA_TESTE")))
        << mensagens->Mensagens[0].Texto.toStdString();
    EXPECT_TRUE(Linhas().isEmpty());
    EXPECT_TRUE(Logs().isEmpty());
}
