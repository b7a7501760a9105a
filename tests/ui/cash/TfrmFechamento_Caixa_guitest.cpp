// The cash-movement window driven as an operator drives it (real widgets,
// offscreen, demo shop in an embedded database): opening the register, the
// status and operator list, the pages, deleting supplies behind the supervisor,
// the closing report on the receipt printer and the report road's papers.
#include "AcoesJanela.h"
#include "LeitorEscPos.h"
#include "DialogosPDV.h"
#include "BancoTeste.h"
#include "FerramentasPdf.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Formatacao.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/cash/RelatoriosCaixa.h"
#include "ui/cash/TfrmFechamento_Caixa.h"
#include "ui/cash/TfrmSuprimento.h"
#include "ui/printing/TfrmProgresso.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using dialogos::Digita;

// GoogleTest calls this when a check on a QString fails. The quotes around the text make empty
// strings and stray spaces visible in the failure output.
static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// These names and the codes in Entra() have to match the demo shop's employees: CAIXA rows carry
// the name in RESPONSAVEL while VENDA rows carry the code in COD_FUNC, and the window's operator
// filter is expected to bring both together.
const QString kJose = QStringLiteral("JOSÉ CARLOS PEREIRA");
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA");
// The day the report cases stand the clock on.
const QDate kDia(2031, 5, 20);

// Fixture that gives each case a demo database, a data module with MARIA logged in and at most one
// cash window. The static helpers write rows straight into the tables or read them back, so a
// check can compare what the window shows with what is stored.
class TfrmFechamentoCaixaTest : public TTesteBanco
{
protected:
    // GoogleTest builds the fixture before it calls SetUp(), so the flag is already set when the
    // base class prepares the database.
    TfrmFechamentoCaixaTest() { m_demo = true; }

    // The base goes first because the data module and the window work on its database. CAIXA is
    // not emptied here: cases that expect zero rows or exact counts rely on the demo data bringing
    // no cash movements.
    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        Entra(kMaria);
        // With the printer off by default a case prints only after it calls ImpressoraEmArquivo().
        modulo->ConfigImpressao->FImpressoraAtiva = 0;
        // Comes last so that a case counting messages from zero does not see one raised during the
        // set-up.
        mensagens->Mensagens.clear();
    }

    // Undoes SetUp() in reverse: the window goes before the data module, and the module before the
    // database. The empty clock value drops a day fixed by DefinirRelogio(), which would otherwise
    // carry over into the next case.
    void TearDown() override
    {
        janela.reset();
        DefinirRelogio({});
        modulo.reset();
        TTesteBanco::TearDown();
    }

    // Only JOSÉ gets code 001; every other name gets 002, so logging in a third person here would
    // put them under MARIA's code.
    void Entra(const QString &nome)
    {
        modulo->UsuarioLogado = {nome == kJose ? QStringLiteral("001") : QStringLiteral("002"), nome,
                                 QStringLiteral("FUNCIONÁRIO")};
    }

    // Opens a fresh window in place of the previous one. A reference returned by an earlier call
    // dangles from then on, and callbacks set on the old window are gone with it.
    TfrmFechamento_Caixa &Abre()
    {
        // Destroys the old window before the new one is built, so two of them never exist side by
        // side.
        janela.reset();
        janela = std::make_unique<TfrmFechamento_Caixa>();
        janela->show();
        return *janela;
    }

    // The receipt printer writes into a file of the test folder.
    QString ImpressoraEmArquivo()
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("cupom.prn"));
        // A paper left by an earlier case would satisfy the checks of the next one, so the file
        // starts out absent.
        QFile::remove(arquivo);
        // Changes only the settings held in memory, on the current data module; they last until
        // the case sets them again or TearDown() drops the module.
        modulo->ConfigImpressao->FImpressoraAtiva = 1;
        modulo->ConfigImpressao->FImpressoraESCPOS = 1;
        modulo->ConfigImpressao->FPorta = arquivo;
        return arquivo;
    }

    // A file that cannot be opened gives a reader with no events and no text. Checks for a line
    // then fail, while a check that nothing was printed passes, which suits a printer that was
    // never written to.
    static TLeitorEscPos Le(const QString &arquivo)
    {
        TLeitorEscPos leitor;
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            leitor.Ler(f.readAll());
        return leitor;
    }

    // Writes a movement behind the window's back, so an open window shows it only after its next
    // reload. `tipo` goes to TIPO_DOCUMENTO (opening, supply, withdrawal) and `especie` to
    // TIPO_ENTRADA_SAIDA (cash, cheque). The hour is always 08:15:30, so rows of the same day
    // cannot be told apart by time.
    static void Caixa(const QDate &data, const char *tipo, const char *especie, double valor,
                      const QString &responsavel)
    {
        ExecutaSQL("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, N_DOCUMENTO, "
                   "TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) "
                   "VALUES (:data, '08:15:30', :valor, 'S/N', :tipo, :resp, '', '1', :especie)",
                   {{"data", data},
                    {"valor", valor},
                    {"tipo", QString::fromUtf8(tipo)},
                    {"resp", responsavel},
                    {"especie", QString::fromUtf8(especie)}});
    }

    // A finished sale paid with one method, with one line of `produto`.
    static void Venda(int id, const char *funcionario, const char *forma, double valor,
                      const char *produto)
    {
        // The sale number links the three inserts: id 1 gives 900001 in VENDA, PAGAMENTO_VENDA and
        // ITEM_VENDA. The id must be new to the table and also serves as the product code.
        const QString numero = QString::number(900000 + id);
        ExecutaSQL("INSERT INTO VENDA (ID, N_VENDA, DATA_VENDA, HORA_VENDA, STATUS, COD_FUNC, "
                   "VAL_TOTAL, SUB_TOTAL) VALUES (:id, :n, :data, '10:00:00', 'F', :func, :v, :v)",
                   {{"id", id}, {"n", numero}, {"data", kDia}, {"func", QString::fromLatin1(funcionario)},
                    {"v", valor}});
        ExecutaSQL("INSERT INTO PAGAMENTO_VENDA (N_VENDA, VALOR_PAGO, FORMA_PAGAMENTO, NUMERO_CAIXA, "
                   "STATUS) VALUES (:n, :v, :forma, 1, 'F')",
                   {{"n", numero}, {"v", valor}, {"forma", QString::fromLatin1(forma)}});
        // The line always has two units at half the value, so a sale of 50 becomes 2 x 25,00 and
        // the item total agrees with the payment.
        ExecutaSQL("INSERT INTO ITEM_VENDA (ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, UND, QTDE, "
                   "VAL_PROD, TOTAL_PROD, DESCONTO, STATUS) VALUES (1, :n, '7890000000017', :cod, "
                   ":desc, 'UN', 2, :preco, :v, 0, 'F')",
                   {{"n", numero}, {"cod", QString::number(id)}, {"desc", QString::fromUtf8(produto)},
                    {"preco", valor / 2}, {"v", valor}});
    }

    // The day of the report cases: an opening, supplies in cash and cheque, a
    // withdrawal and a withdrawal of an operator without sales; a cash sale of
    // MARIA and a card sale of JOSÉ.
    void DiaComMovimento()
    {
        // The clock must stand on kDia before a window opens, because the window takes its default
        // period and its open or closed status from the current day. The hour 18:00:01 is the one
        // the PDF checks look for.
        DefinirRelogio(QDateTime(kDia, QTime(18, 0, 1)));
        Caixa(kDia, "ABERTURA", "DINHEIRO", 100, kMaria);
        Caixa(kDia, "SUPRIMENTO", "DINHEIRO", 20, kMaria);
        Caixa(kDia, "SUPRIMENTO", "CHEQUE", 30, kJose);
        Caixa(kDia, "SANGRIA", "DINHEIRO", 15, kMaria);
        Caixa(kDia, "SANGRIA", "CHEQUE", 7, QStringLiteral("CARLOS"));
        Venda(1, "002", "01", 50, "ARROZ BRANCO TIPO 1 5KG");
        Venda(2, "001", "03", 30, "FEIJÃO CARIOCA 1KG");
    }

    // Reads a single value, a count or an ID. What does not convert to a number comes back as 0.
    static int Conta(const QString &sql)
    {
        return ConsultaValor(sql).toInt();
    }

    // ACAO @ ID_REGISTRO of the log rows of this window, in order.
    static QStringList Logs()
    {
        // The prefix keeps log rows of other parts of the program out of the comparison.
        // ID_REGISTRO holds the movement's ID for a deletion and 0 for openings and reports, which
        // is why the expected texts end in "@ 0" or in a real ID.
        TConsulta c(QStringLiteral("SELECT ACAO, ID_REGISTRO FROM LOG WHERE ACAO STARTING WITH 'CAIXA' "
                                   "ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo())
            l << c.Campo(0).toString() + QStringLiteral(" @ ") + c.Campo(1).toString();
        return l;
    }

    // The text a grid shows in `linha`, column titled `titulo`.
    static QString Celula(QTableView *grade, int linha, const QString &titulo)
    {
        // Finds the column by its heading, so a check survives a change in column order. The value
        // is the model's display text, already formatted: 100 reads as "100,00". An unknown
        // heading marks the case as failed but lets it run on with an empty string.
        const QAbstractItemModel *m = grade->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                return m->data(m->index(linha, c)).toString();
        ADD_FAILURE() << "sem a coluna " << titulo.toStdString();
        return {};
    }

    // Declared before the window so that, even without TearDown(), the window would be destroyed
    // first.
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TfrmFechamento_Caixa> janela;
};

} // namespace

// ---------------------------------------------------------------------------
// Opening

TEST_F(TfrmFechamentoCaixaTest, AberturaRecusadaSemCamposOuComSenhaErrada)
{
    // The first two rows leave out one required field each; the third fills both but shortens the
    // password by one character, which shows that the field check and the password check give
    // different messages.
    const struct
    {
        const char *valor;
        const char *senha;
        const char *titulo;
        const char *texto;
    } casos[] = {
        {"", "caixa123", "ALERTA", "CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"},
        {"100", "", "ALERTA", "CAMPOS OBRIGATÓRIOS (*) NÃO FORAM PREENCHIDOS !"},
        {"100", "caixa12", "USUÁRIO NÃO ENCONTRADO", "VERIFIQUE SE A SENHA INFORMADA ESTÁ CORRETA !"},
    };
    TfrmFechamento_Caixa &j = Abre();
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + "/" + c.senha);
        // Each attempt is expected to raise exactly one message, so those of the previous row must
        // go first.
        mensagens->Mensagens.clear();
        j.edtValorAbertura->setText(QString::fromLatin1(c.valor));
        j.edtSenha->setText(QString::fromLatin1(c.senha));
        acoes::Clique(j.btnAbrirCaixa);
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
        EXPECT_EQ(mensagens->Mensagens[0].Titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(mensagens->Mensagens[0].Texto, QString::fromUtf8(c.texto));
        // A refusal leaves the window up for a correction, unlike a failure while storing, which
        // closes it.
        EXPECT_TRUE(j.isVisible());
    }
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_TRUE(Logs().isEmpty());

    // The amount takes digits and one comma only.
    j.edtValorAbertura->clear();
    // Typed key by key because the filter acts on input. From "1a2,5,0x" the letters and the
    // second comma are dropped, which leaves 1, 2, comma, 5 and 0.
    Digita(j.edtValorAbertura, QStringLiteral("1a2,5,0x"));
    EXPECT_EQ(j.edtValorAbertura->text(), QStringLiteral("12,50"));
}

// Follows a successful opening through all its effects: the CAIXA row, the log, the callback, the
// paper and the drawer. It then opens a second time on the same day to see the floats added up.
TEST_F(TfrmFechamentoCaixaTest, AberturaGravaImprimeAbreGavetaEAvisaQueAbriu)
{
    const QString cupom = ImpressoraEmArquivo();
    // The drawer gets a file of its own, so its pulse can be checked apart from the paper.
    const QString gaveta = pasta->Caminho(QStringLiteral("gaveta.prn"));
    modulo->Grava(Chaves::Gaveta::MODELO, 1);
    modulo->Grava(Chaves::Gaveta::PORTA, gaveta);
    modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
    modulo->Grava(Chaves::Gaveta::ABRIR_ABERTURA_FLUXO_CAIXA, true);

    TfrmFechamento_Caixa &j = Abre();
    int abriu = 0;
    // The callback captures `j` by reference and dies with that window, so the second opening
    // further down does not raise the counter.
    j.AoAbrirCaixa = [&]() {
        // Told once the register is open and the window shows it.
        EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ABERTO"));
        ++abriu;
    };
    int verificacoes = 0;
    // Hooks are registered before the action that opens the window, because a modal window would
    // keep the action from returning. This one counts the progress window shown on the way to the
    // printer.
    acoes::QuandoAbrir<TfrmProgresso>([&](TfrmProgresso *) { ++verificacoes; });
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("FECHADO"));
    Digita(j.edtValorAbertura, QStringLiteral("1250,5"));
    // The spaces around the password are deliberate: the opening still goes through, so they must
    // be trimmed before the user is looked up.
    j.edtSenha->setText(QStringLiteral(" caixa123 "));
    j.mmoObservacao->setPlainText(QStringLiteral("TROCO DO DIA"));
    j.mmoObservacao->setFocus();
    // Enter inside the notes field confirms the opening instead of starting a new line; the note
    // is later found stored without a line break.
    dialogos::Enter(j.mmoObservacao);

    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
    EXPECT_FALSE(j.isVisible());
    TConsulta c(QStringLiteral("SELECT VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, "
                               "OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA, DATA_ENTRADA FROM CAIXA"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_DOUBLE_EQ(c.Campo(0).toDouble(), 1250.5);
    EXPECT_EQ(c.Campo(1).toString(), QStringLiteral("S/N"));
    EXPECT_EQ(c.Campo(2).toString(), QStringLiteral("ABERTURA"));
    EXPECT_EQ(c.Campo(3).toString(), kMaria);
    EXPECT_EQ(c.Campo(4).toString(), QStringLiteral("TROCO DO DIA"));
    EXPECT_EQ(c.Campo(5).toString(), QStringLiteral("1"));
    EXPECT_EQ(c.Campo(6).toString(), QStringLiteral("DINHEIRO"));
    // No clock is fixed in this case, so the row carries the real day.
    EXPECT_EQ(c.Campo(7).toDate(), QDate::currentDate());
    EXPECT_FALSE(c.Proximo());
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("CAIXA - ABERTURA DE CAIXA @ 0")});
    EXPECT_EQ(abriu, 1);
    EXPECT_EQ(verificacoes, 1);

    // The paper on the receipt printer, and the drawer.
    const QStringList papel = Le(cupom).Textos();
    for (const QString &linha : {QStringLiteral("RELATÓRIO GERENCIAL"), QStringLiteral("ABERTURA DE CAIXA"),
                                 QStringLiteral("Responsável: ") + kMaria, QStringLiteral("Valor: 1.250,50"),
                                 QStringLiteral("Motivo: TROCO DO DIA")})
        EXPECT_TRUE(papel.contains(linha)) << linha.toStdString() << "\n" << papel.join('\n').toStdString();
    EXPECT_FALSE(Le(gaveta).eventos.filter(QStringLiteral("gaveta")).isEmpty())
        << Le(gaveta).eventos.join(',').toStdString();

    // F1 opens a second time the same day: the day counts both floats.
    modulo->ConfigImpressao->FImpressoraAtiva = 0;
    TfrmFechamento_Caixa &k = Abre();
    EXPECT_EQ(k.lblStatus->text(), QStringLiteral("ABERTO"));
    // The float typed as "1250,5" comes back with thousands separator and two decimals.
    EXPECT_EQ(k.edtSaldoInicial->text(), QStringLiteral("1.250,50"));
    k.edtValorAbertura->setText(QStringLiteral("49,5"));
    k.edtSenha->setText(QStringLiteral("caixa123"));
    acoes::Tecla(acoes::Foco(&k), Qt::Key_F1);
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE TIPO_DOCUMENTO = 'ABERTURA'")), 2);
    // 1.250,50 from the first opening plus 49,50 from the second gives 1.300,00. Abre() replaces
    // the window, so neither `j` nor `k` may be used after this line.
    EXPECT_EQ(Abre().edtSaldoInicial->text(), QStringLiteral("1.300,00"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
}

// The fields pass the checks here and the database refuses the row. The window must report the
// reason, close, and leave no row, no log entry and no call to AoAbrirCaixa.
TEST_F(TfrmFechamentoCaixaTest, FalhaAoGravarAberturaMostraMotivoEFecha)
{
    TfrmFechamento_Caixa &j = Abre();
    int abriu = 0;
    j.AoAbrirCaixa = [&]() { ++abriu; };
    // More than numeric(18,2) holds.
    j.edtValorAbertura->setText(QStringLiteral("99999999999999999999"));
    j.edtSenha->setText(QStringLiteral("caixa123"));
    acoes::Clique(j.btnAbrirCaixa);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO INSERIR ABERTURA DE CAIXA"));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")))
        << mensagens->Mensagens[0].Texto.toStdString();
    // The prefix "Motivo: \r\n" is 10 characters long, so more than 12 means that a reason really
    // follows it.
    EXPECT_GT(mensagens->Mensagens[0].Texto.size(), 12);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 0);
    EXPECT_TRUE(Logs().isEmpty());
    EXPECT_EQ(abriu, 0);
}

// ---------------------------------------------------------------------------
// Status, operators and pages

TEST_F(TfrmFechamentoCaixaTest, StatusOperadoresEPaginas)
{
    // Not open today: closed, nothing loaded, the user not in the list.
    Caixa(kDia.addDays(-1), "ABERTURA", "DINHEIRO", 10, kJose);
    // The only opening in the table is JOSÉ's of the day before, so on kDia the register counts as
    // closed.
    DefinirRelogio(QDateTime(kDia, QTime(18, 0, 1)));
    {
        // The block ends the life of this reference before the second Abre() destroys the window
        // it points to.
        TfrmFechamento_Caixa &j = Abre();
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário : Movimentação do Caixa"));
        EXPECT_EQ(j.lblStatus->text(), QStringLiteral("FECHADO"));
        EXPECT_FALSE(j.pnlMovimentos->isEnabled());
        EXPECT_FALSE(j.pnlTotais->isEnabled());
        EXPECT_EQ(j.cdsCaixa->rowCount(), 0);
        // MARIA is logged in but has no movement in the period, so no entry can be preselected for
        // her.
        EXPECT_EQ(j.cmbOperador->currentIndex(), -1);
        EXPECT_EQ(j.dtpFechamentoInicial->date(), kDia);
        EXPECT_EQ(j.dtpFechamentoFinal->date(), kDia);
    }

    DiaComMovimento();
    TfrmFechamento_Caixa &j = Abre();
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("ABERTO"));
    EXPECT_TRUE(j.pnlMovimentos->isEnabled());
    EXPECT_EQ(j.lblDataHoraAbertura->text(), DataTexto(kDia) + QStringLiteral(" - 08:15:30"));
    QStringList operadores;
    for (int i = 0; i < j.cmbOperador->count(); ++i)
        operadores << j.cmbOperador->itemText(i);
    EXPECT_EQ(operadores, (QStringList{QStringLiteral("Todos"), QStringLiteral("CARLOS"), kJose, kMaria}));
    // Now that the list holds the logged user, she is preselected, and the figures below are hers
    // alone until the filter changes.
    EXPECT_EQ(j.cmbOperador->currentText(), kMaria);
    EXPECT_EQ(j.pgcMovimentacao->currentWidget(), j.tsFluxoCaixa);

    // MARIA's movements, newest first, with the movement's time as the grid shows it.
    ASSERT_EQ(j.cdsCaixa->rowCount(), 3);
    // MARIA's three rows share day and hour, so the withdrawal comes first because it was inserted
    // last, and the opening ends up in row 2.
    EXPECT_EQ(Celula(j.grdCaixa, 0, QStringLiteral("Tipo")), QStringLiteral("SANGRIA"));
    EXPECT_EQ(Celula(j.grdCaixa, 0, QStringLiteral("Data / Hora")),
              FormatDateTime(QStringLiteral("dd/m/yyyy"), QDateTime(kDia, {})) + QStringLiteral(" - 08:15:30"));
    EXPECT_EQ(Celula(j.grdCaixa, 2, QStringLiteral("Valor")), QStringLiteral("100,00"));
    EXPECT_EQ(j.edtTotalVendas->text(), QStringLiteral("50,00"));
    EXPECT_EQ(Celula(j.grdTotalizadores, 0, QStringLiteral("Descrição")), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(Celula(j.grdTotalizadores, 0, QStringLiteral("Total")), QStringLiteral("50,00"));

    // A movement written elsewhere shows at the next change of the filter.
    Caixa(kDia, "SUPRIMENTO", "DINHEIRO", 5, kJose);
    j.cmbOperador->setCurrentIndex(0);
    // Five movements of the day plus the one just written. The opening of the day before stays
    // outside the period.
    EXPECT_EQ(j.cdsCaixa->rowCount(), 6);
    EXPECT_EQ(j.edtTotalVendas->text(), QStringLiteral("80,00"));
    // The supplies of all operators, in cash and cheque together: 20 + 30 + 5 = 55.
    EXPECT_EQ(j.edtTotalSuprimentos->text(), QStringLiteral("55,00"));
    // Runs only when the variable is set and just keeps a picture of the window; no check depends
    // on it.
    if (qEnvironmentVariableIsSet("PDV_GUARDA_RELATORIO")) {
        j.resize(1024, 768);
        j.grab().save(QDir(qEnvironmentVariable("PDV_GUARDA_RELATORIO")).filePath(
            QStringLiteral("TfrmFechamento_Caixa.png")));
    }

    // The other pages load when shown; a sale's lines and payments follow the row.
    j.pgcMovimentacao->setCurrentWidget(j.tsVendasDetalhadas);
    ASSERT_EQ(j.cdsVendas->rowCount(), 2);
    EXPECT_EQ(Celula(j.grdVendas, 0, QStringLiteral("Nº Venda")), QStringLiteral("900002"));
    EXPECT_EQ(Celula(j.grdItensVenda, 0, QStringLiteral("Descrição")), QStringLiteral("FEIJÃO CARIOCA 1KG"));
    // Row 1 is sale 900001. Both detail grids must follow the selection without any other action.
    j.grdVendas->selectRow(1);
    EXPECT_EQ(Celula(j.grdItensVenda, 0, QStringLiteral("Descrição")), QStringLiteral("ARROZ BRANCO TIPO 1 5KG"));
    EXPECT_EQ(Celula(j.grdPagamentosVenda, 0, QStringLiteral("Valor Pago")), QStringLiteral("50,00"));
    j.pgcMovimentacao->setCurrentWidget(j.tsProdutosVendidos);
    ASSERT_EQ(j.cdsProdutos->rowCount(), 2);
    EXPECT_EQ(Celula(j.grdProdutos, 0, QStringLiteral("Qtde")), QStringLiteral("2,000"));
    j.dtpFechamentoInicial->setDate(kDia.addDays(1));
    // The period now starts on the 21st and ends on the 20th. Such a reversed period gives an
    // empty list and raises no message.
    EXPECT_EQ(j.cdsProdutos->rowCount(), 0);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
}

// ---------------------------------------------------------------------------
// Deleting a supply or withdrawal

TEST_F(TfrmFechamentoCaixaTest, ExcluiSoSuprimentoOuSangriaComConfirmacaoESupervisor)
{
    DiaComMovimento();
    // Puts the supervisor's password between the confirmation and the deletion.
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA, true);
    TfrmFechamento_Caixa &j = Abre();
    ASSERT_EQ(j.cdsCaixa->rowCount(), 3); // MARIA: withdrawal, supply, opening
    auto linhaDoTipo = [&](const QString &tipo) {
        for (int l = 0; l < j.cdsCaixa->rowCount(); ++l)
            if (Celula(j.grdCaixa, l, QStringLiteral("Tipo")) == tipo)
                return l;
        return -1;
    };
    const int abertura = Conta(QStringLiteral("SELECT ID FROM CAIXA WHERE TIPO_DOCUMENTO = 'ABERTURA'"));
    // The day has two supplies. The cash one is MARIA's and so the one her filtered grid shows;
    // JOSÉ's is in cheque.
    const int suprimento = Conta(QStringLiteral("SELECT ID FROM CAIXA WHERE TIPO_DOCUMENTO = 'SUPRIMENTO' "
                                                "AND TIPO_ENTRADA_SAIDA = 'DINHEIRO'"));

    // The opening is refused before anything is asked.
    j.grdCaixa->selectRow(linhaDoTipo(QStringLiteral("ABERTURA")));
    acoes::Clique(j.btnExcluirEntradaSaida);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("SÓ É POSSÍVEL EXCLUIR MOVIMENTAÇÕES DE SUPRIMENTO E SANGRIA !"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE ID = %1").arg(abertura)), 1);

    // "No" to the question, then a supervisor who fails: nothing goes.
    mensagens->Mensagens.clear();
    j.grdCaixa->selectRow(linhaDoTipo(QStringLiteral("SUPRIMENTO")));
    // The answer for the coming question is set before the action, since the question is asked and
    // answered inside trigger().
    mensagens->Respostas = {false};
    j.actExcluirEntradaSaida->trigger();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_TRUE(mensagens->Mensagens[0].Pergunta);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("CONFIRMAÇÃO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("DESEJA EXCLUIR ESSA MOVIMENTAÇÃO ?"));

    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        EXPECT_EQ(s->FAcaoFiscal, afSuprimentoSangria);
        Digita(acoes::Foco(s), QStringLiteral("caixa123")); // an employee may not
        dialogos::Enter(acoes::Foco(s));
        // Gives up after the refused password, so the modal dialog ends without an authorisation
        // and trigger() can return.
        dialogos::Esc(acoes::Foco(s));
    });
    j.actExcluirEntradaSaida->trigger();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 5);
    // The log entry belongs to a deletion that was authorised; abandoned attempts leave no trace.
    EXPECT_TRUE(Logs().isEmpty());

    // The supervisor authorises: logged, deleted, reloaded.
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        Digita(acoes::Foco(s), QStringLiteral("admin123"));
        dialogos::Enter(acoes::Foco(s));
    });
    // The supply is not selected again: the row chosen before the first attempt has to stay
    // selected through the refused ones.
    j.actExcluirEntradaSaida->trigger();
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE ID = %1").arg(suprimento)), 0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM CAIXA")), 4);
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("CAIXA - EXCLUSÃO(SUPRIMENTO/SANGRIA) @ %1").arg(suprimento)});
    // MARIA's three rows less the deleted supply leave the withdrawal and the opening, which shows
    // that the grid was reloaded.
    EXPECT_EQ(j.cdsCaixa->rowCount(), 2);
    // The 30 in cheque still in the table is JOSÉ's, so under MARIA's filter the supplies drop
    // from 20 to zero.
    EXPECT_EQ(j.edtTotalSuprimentos->text(), QStringLiteral("0,00"));
}

TEST_F(TfrmFechamentoCaixaTest, SuprimentoSangriaAbreAJanelaDepoisDoSupervisorERecarrega)
{
    DiaComMovimento();
    TfrmFechamento_Caixa &j = Abre();
    ASSERT_EQ(j.cdsCaixa->rowCount(), 3);
    bool abriu = false;
    auto fechaSuprimento = [&](TfrmSuprimento *s) {
        abriu = true;
        // What the supply window stores shows once it closes.
        Caixa(kDia, "SANGRIA", "DINHEIRO", 1, kMaria);
        // The window closes as cancelled, yet the cash window must reload all the same: three rows
        // become four.
        s->reject();
    };

    // Stored after the cash window opened, so the setting has to be read at the click and not when
    // the window is built.
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA, true);
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) { dialogos::Esc(acoes::Foco(s)); });
    acoes::Clique(j.sSpeedButton2);
    EXPECT_FALSE(abriu);

    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) {
        Digita(acoes::Foco(s), QStringLiteral("admin123"));
        dialogos::Enter(acoes::Foco(s));
    });
    // Both hooks must be in place before the click, because the password dialog and the supply
    // window open one after the other within it.
    acoes::QuandoAbrir<TfrmSuprimento>(fechaSuprimento);
    acoes::Clique(j.sSpeedButton2);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(j.cdsCaixa->rowCount(), 4);
}

// ---------------------------------------------------------------------------
// Closing report on the receipt printer

TEST_F(TfrmFechamentoCaixaTest, FechamentoNaImpressoraDeCupom)
{
    DiaComMovimento();
    const QString dia = DataTexto(kDia);
    const struct
    {
        const char *caso;
        QString logado;
        QString operador;            // chosen in the list
        QString responsavel;         // printed
        QStringList linhas;          // printed; empty: no report at all
    } casos[] = {
        {"Todos", kJose, QStringLiteral("Todos"), kJose,
         {QStringLiteral("Data da Movimentação: %1 à %1").arg(dia), QStringLiteral("+ DINHEIRO: 50,00"),
          QStringLiteral("+ CARTÃO DE CRÉDITO: 30,00"), QStringLiteral("TOTAL VENDIDO: 80,00"),
          QStringLiteral("+ ABERTURA DE CAIXA: 100,00"), QStringLiteral("+ TOTAL DE SUPRIMENTOS: 50,00"),
          QStringLiteral("++ SUPRIMENTOS EM DINHEIRO: 20,00"), QStringLiteral("++ SUPRIMENTOS EM CHEQUE: 30,00"),
          QStringLiteral("- TOTAL DE RETIRADAS: 22,00"), QStringLiteral("-- RETIRADAS EM DINHEIRO: 15,00"),
          QStringLiteral("-- RETIRADAS EM CHEQUE: 7,00"), QStringLiteral("TOTAL EM DINHEIRO: 155,00"),
          QStringLiteral("TOTAL NO CAIXA (Entradas-Saídas): 208,00"), QStringLiteral("Caixa: 1")}},
        {"um operador", kJose, kMaria, kMaria,
         {QStringLiteral("+ DINHEIRO: 50,00"), QStringLiteral("TOTAL VENDIDO: 50,00"),
          QStringLiteral("+ TOTAL DE SUPRIMENTOS: 20,00"), QStringLiteral("- TOTAL DE RETIRADAS: 15,00"),
          QStringLiteral("TOTAL NO CAIXA (Entradas-Saídas): 155,00")}},
        {"sem venda", kMaria, QStringLiteral("CARLOS"), QString(), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the entry of the previous case, since the check at the end expects exactly one.
        ExecutaSQL(QStringLiteral("DELETE FROM LOG"));
        Entra(c.logado);
        modulo->ConfigImpressao->FImpressoraAtiva = 0;
        TfrmFechamento_Caixa &j = Abre();
        // Called for every case so that each starts without a paper. The printer is switched on
        // only now, with the window already open.
        const QString cupom = ImpressoraEmArquivo();
        j.cmbOperador->setCurrentText(c.operador);
        // setCurrentText() leaves the selection alone when the text is not in the list, so without
        // this check a case could run under the wrong operator.
        ASSERT_EQ(j.cmbOperador->currentText(), c.operador);
        mensagens->Mensagens.clear();
        acoes::Clique(j.btnTotalizadores);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();

        const TLeitorEscPos leitor = Le(cupom);
        const QStringList papel = leitor.Textos();
        if (c.linhas.isEmpty()) {
            // CARLOS has a withdrawal but no sale, and then no closing report comes out.
            EXPECT_FALSE(papel.contains(QStringLiteral("FECHAMENTO DE CAIXA"))) << papel.join('\n').toStdString();
        } else {
            EXPECT_TRUE(papel.contains(QStringLiteral("FECHAMENTO DE CAIXA")));
            EXPECT_TRUE(papel.contains(QStringLiteral("Responsável: ") + c.responsavel))
                << papel.join('\n').toStdString();
            for (const QString &linha : c.linhas)
                EXPECT_TRUE(papel.contains(linha)) << linha.toStdString() << "\n" << papel.join('\n').toStdString();
            // The cut must be the last thing sent, or part of the report would end up on the next
            // paper.
            EXPECT_EQ(leitor.eventos.last(), QStringLiteral("corte parcial"));
        }
        // The request is logged even in the case where nothing is printed.
        EXPECT_EQ(Logs(), QStringList{QStringLiteral("CAIXA - CUPOM(FECHAMENTO) @ 0")});
    }
}

// ---------------------------------------------------------------------------
// Products sold

TEST_F(TfrmFechamentoCaixaTest, ProdutosVendidosPedemRegistrosEMostramAPrevia)
{
    DiaComMovimento();
    TfrmFechamento_Caixa &j = Abre();
    j.pgcMovimentacao->setCurrentWidget(j.tsProdutosVendidos);
    // The period runs from the 20th back to the 19th, which leaves the list empty and lets the
    // refusal be tested without deleting any sale.
    j.dtpFechamentoFinal->setDate(kDia.addDays(-1)); // an empty period
    ASSERT_EQ(j.cdsProdutos->rowCount(), 0);
    acoes::Clique(j.btnRegistros);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("NÃO EXISTEM REGISTROS !"));
    EXPECT_TRUE(Logs().isEmpty());

    mensagens->Mensagens.clear();
    j.dtpFechamentoFinal->setDate(kDia);
    // The operator filter covers this page too: with MARIA preselected only the product of her
    // sale is listed.
    ASSERT_EQ(j.cdsProdutos->rowCount(), 1); // MARIA's
    QString titulo;
    acoes::QuandoAbrir<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
        titulo = p->windowTitle();
        // Closes the preview without printing. The log entry is still expected, so it does not
        // depend on a print.
        p->reject();
    });
    acoes::Clique(j.btnRegistros);
    EXPECT_EQ(titulo, QStringLiteral("Visualizar - frxReportProdutos"));
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("CAIXA - PRODUTOS VENDIDOS @ 0")});
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
}

// ---------------------------------------------------------------------------
// The report road's papers

TEST_F(TfrmFechamentoCaixaTest, PapeisDoCaixaEmPdf)
{
    DiaComMovimento();
    TfrmFechamento_Caixa &j = Abre();
    j.cmbOperador->setCurrentIndex(0);
    j.pgcMovimentacao->setCurrentWidget(j.tsProdutosVendidos);
    QTemporaryDir dir;
    // With PDV_GUARDA_RELATORIO=<folder> the PDFs and PNGs are also kept there.
    auto salva = [&](const TRelatorio &r, const QString &nome) {
        const QString pdf = dir.filePath(nome + QStringLiteral(".pdf"));
        r.SalvarPdf(pdf);
        if (qEnvironmentVariableIsSet("PDV_GUARDA_RELATORIO")) {
            const QDir destino(qEnvironmentVariable("PDV_GUARDA_RELATORIO"));
            // QFile::copy() does not overwrite an existing file, so a PDF kept from an earlier run
            // has to go first.
            QFile::remove(destino.filePath(nome + QStringLiteral(".pdf")));
            QFile::copy(pdf, destino.filePath(nome + QStringLiteral(".pdf")));
            r.RenderizarPng(destino.filePath(nome + QStringLiteral(".png")), 110);
        }
        // The path points into the temporary folder, which is deleted with `dir` at the end of the
        // case.
        return pdf;
    };
    const QString dia = DataTexto(kDia);

    const QString operacao = salva(*RelatorioOperacaoCaixa(QStringLiteral("ABERTURA DE CAIXA"), kMaria, 1250.5,
                                                           QStringLiteral("DINHEIRO"), QStringLiteral("TROCO")),
                                   QStringLiteral("frxReportOperacoes_abertura"));
    // The operations template wraps a long name.
    EXPECT_EQ(pdf::LinhasPdf(operacao),
              (QStringList{QStringLiteral("RELATÓRIO GERENCIAL"), QStringLiteral("ABERTURA DE CAIXA"),
                           QStringLiteral("Responsável: MARIA APARECIDA DA"), QStringLiteral("SILVA"),
                           QStringLiteral("Espécie: DINHEIRO"),
                           QStringLiteral("Valor: 1.250,50"), QStringLiteral("Data: ") + dia,
                           QStringLiteral("Hora: 18:00:01"), QStringLiteral("Motivo: TROCO")}));

    // The name printed is the one passed in, here JOSÉ although MARIA is logged in, while the
    // figures come from the open window.
    const QString totalizadores = salva(*RelatorioTotalizadores(kJose, 1, j.Filtro(), j.Totais()),
                                        QStringLiteral("frxReportTotalizadores"));
    const pdf::TInfoPdf info = pdf::InfoPdf(totalizadores);
    // Sizes are in millimetres: a receipt roll 80 wide, with a small tolerance for rounding in the
    // PDF.
    EXPECT_NEAR(info.largura, 80, 0.5);
    const QStringList linhas = pdf::LinhasPdf(totalizadores);
    // Each text must match a whole line of the PDF, in which label and amount are joined. The sums
    // are those of the receipt: 155 in cash and 208 overall.
    for (const QString &l : {QStringLiteral("Responsável: ") + kJose, QStringLiteral("Horal: 18:00:01"),
                             QStringLiteral("Data da Movimentação:"), QStringLiteral("%1 à %1").arg(dia),
                             QStringLiteral("DINHEIRO 50,00"), QStringLiteral("CARTÃO DE CRÉDITO 30,00"),
                             QStringLiteral("Total Vendido: 80,00"), QStringLiteral("Total Parcelas Pagas: 0,00"),
                             QStringLiteral("+ Abertura de Caixa: 100,00"),
                             QStringLiteral("+ Total de Suprimentos: 50,00"), QStringLiteral("++ Em Cheque: 30,00"),
                             QStringLiteral("- Total de Retiradas: 22,00"), QStringLiteral("-- Em Cheque: 7,00"),
                             QStringLiteral("-- Estornos Financeiros: 0,00"),
                             QStringLiteral("Total em Dinheiro: 155,00"), QStringLiteral("* Vendas no SAT: 0,00"),
                             QStringLiteral("Total (Entradas e Saídas): 208,00"),
                             QStringLiteral("Vendas Canceladas: 0,00")})
        EXPECT_TRUE(linhas.contains(l)) << l.toStdString() << "\n" << linhas.join('\n').toStdString();

    ASSERT_EQ(j.cdsProdutos->rowCount(), 2);
    const QString produtos = salva(*RelatorioProdutos(ProdutosDoModelo(*j.cdsProdutos), kDia, kDia,
                                                      QStringLiteral("PDV - 1.0.0.1")),
                                   QStringLiteral("frxReportProdutos"));
    const pdf::TInfoPdf a4 = pdf::InfoPdf(produtos);
    // An A4 sheet on its side: 297 wide and 210 high.
    EXPECT_NEAR(a4.largura, 297, 1);
    EXPECT_NEAR(a4.altura, 210, 1);
    const QStringList linhasProdutos = pdf::LinhasPdf(produtos);
    // The product row shows the unit price 25,00 and the quantity 2,000, which give 50,00. With
    // the 30,00 of the other sale the closing line reaches 80,00 over two records.
    for (const QString &l : {QStringLiteral("Período: %1 à %1").arg(dia),
                             QStringLiteral("1 7890000000017 ARROZ BRANCO TIPO 1 5KG UN 25,00 2,000 0,00 50,00"),
                             QStringLiteral("Total de registros: 2 0,00 80,00"), QStringLiteral("PDV - 1.0.0.1")})
        EXPECT_TRUE(linhasProdutos.contains(l)) << l.toStdString() << "\n" << linhasProdutos.join('\n').toStdString();
}
