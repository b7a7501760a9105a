// The card-acquirer lookup on the demo shop's acquirers: narrowing by what is
// typed, choosing by Enter or a double click, the code handed to the caller.
#include "BancoTeste.h"
#include "DialogosPDV.h"

#include "ui/sale/TfrmProcuraCredenciadora.h"

#include <QAbstractItemModel>
#include <QTableView>

using namespace dialogos;

namespace {

// Drives the acquirer lookup with simulated keys and reads its grid back as a list of codes. One
// test narrows the rows by typed text; the other chooses a row and checks the code passed to the
// callback in DestinoCodigo(). That callback belongs to the class, not to one window, so it is set
// before a choice and shared by the windows that follow.
class ProcuraCredenciadoraTest : public TTestePDV
{
protected:
    void TearDown() override
    {
        // A test's callback holds a reference to its local list, so it must not stay set once the
        // test has ended.
        TfrmProcuraCredenciadora::DestinoCodigo() = nullptr;
        TTestePDV::TearDown();
    }

    // The codes the grid shows, in order.
    static QStringList Codigos(const TfrmProcuraCredenciadora &j)
    {
        // Column 0 is hidden in the grid but still counts in the model, so the code is column 1.
        const QAbstractItemModel *m = j.grdCredenciadora->model();
        QStringList c;
        for (int i = 0; i < m->rowCount(); ++i)
            c << m->data(m->index(i, 1)).toString();
        return c;
    }
};

} // namespace

TEST_F(ProcuraCredenciadoraTest, FiltraPeloCodigoOuDescricao)
{
    TfrmProcuraCredenciadora j;
    j.show();
    EXPECT_EQ(j.focusWidget(), j.edtPesquisa);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Formulário :- Pesquisa de Credenciadora de Cartão"));
    EXPECT_EQ(j.lblTitulo->text(), QStringLiteral("CONSULTAR CREDENCIADORA DE CARTÃO"));
    EXPECT_EQ(j.edtPesquisa->placeholderText(), QStringLiteral("Código ou Descrição"));
    // Every acquirer, by code.
    ASSERT_EQ(Codigos(j).size(), 10);
    EXPECT_EQ(Codigos(j).first(), QStringLiteral("001"));
    QStringList ordenados = Codigos(j);
    ordenados.sort();
    EXPECT_EQ(Codigos(j), ordenados);
    EXPECT_EQ(j.grdCredenciadora->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(j.grdCredenciadora->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("DESCRIÇÃO"));
    EXPECT_TRUE(j.grdCredenciadora->isColumnHidden(0));

    const struct
    {
        const char *texto;
        // The text may match inside a field: "02" keeps 023, 025 and 029, but not 012 or 032.
        QStringList codigos;
    } casos[] = {
        {"CIELO", {"012"}},
        {"S/A", {"003", "012", "019", "025", "029", "032"}},
        {"02", {"023", "025", "029"}},
        {"'; DROP", {}},
    };
    for (const auto &c : casos) {
        // Digita types into the field as it stands, so the previous case's text has to go first.
        j.edtPesquisa->clear();
        Digita(j.edtPesquisa, QString::fromUtf8(c.texto));
        EXPECT_EQ(Codigos(j), c.codigos) << c.texto;
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(ProcuraCredenciadoraTest, EnterOuDuploCliqueEntregaOCodigo)
{
    QStringList recebidos;
    TfrmProcuraCredenciadora::DestinoCodigo() = [&](const QString &codigo) { recebidos << codigo; };
    {
        TfrmProcuraCredenciadora j;
        j.show();
        Digita(j.edtPesquisa, QStringLiteral("CARD"));
        EXPECT_EQ(Codigos(j), (QStringList{"019", "023", "025"}));
        // The arrow walks the rows from the search field; Enter chooses.
        acoes::Tecla(j.edtPesquisa, Qt::Key_Down);
        // The rows are 019, 023, 025 with the first one current; one Down makes it 023.
        Enter(j.edtPesquisa);
        EXPECT_FALSE(j.isVisible());
    }
    {
        TfrmProcuraCredenciadora j;
        j.show();
        Digita(j.edtPesquisa, QStringLiteral("AMEX"));
        // The click lands on the description column, yet the row's code is what must arrive.
        emit j.grdCredenciadora->doubleClicked(j.grdCredenciadora->model()->index(0, 2));
        EXPECT_FALSE(j.isVisible());
    }
    {
        // Nothing found: Enter does nothing.
        TfrmProcuraCredenciadora j;
        j.show();
        Digita(j.edtPesquisa, QStringLiteral("xyz"));
        Enter(j.edtPesquisa);
        EXPECT_TRUE(j.isVisible());
    }
    // One code per choice, in order; the empty search added none.
    EXPECT_EQ(recebidos, (QStringList{"023", "003"}));

    {
        // F5 chooses as Enter does; Esc only closes.
        TfrmProcuraCredenciadora j;
        j.show();
        // Nothing was typed, so the current row is the first of the full list, 001.
        acoes::Tecla(j.edtPesquisa, Qt::Key_F5);
        EXPECT_FALSE(j.isVisible());
        TfrmProcuraCredenciadora k;
        k.show();
        Esc(k.edtPesquisa);
        EXPECT_FALSE(k.isVisible());
    }
    EXPECT_EQ(recebidos, (QStringList{"023", "003", "001"}));

    // Without a destination choosing only closes.
    TfrmProcuraCredenciadora::DestinoCodigo() = nullptr;
    TfrmProcuraCredenciadora j;
    j.show();
    Enter(j.edtPesquisa);
    EXPECT_FALSE(j.isVisible());
}
