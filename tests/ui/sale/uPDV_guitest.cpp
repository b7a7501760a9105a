// The till screen typed into as a scanner and an operator type (real widgets,
// offscreen, demo shop in an embedded database).
#include "DialogosPDV.h"

#include "ui/printing/uImpressao.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/uPDV.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace dialogos;

namespace {

// Rings up sales in a real till window and checks the fields, the focus, the messages, the sale in
// memory and the stored rows. SetUp() opens the day's register and adds products with known codes
// and prices; Abre() then creates the window, and Registra() and Tecla() send input to whatever
// has the focus, as a scanner or keyboard would. Settings and rows that the window reads on
// opening must be written before Abre(). Hooks on TfrmPDV are static, so tests that install them
// put them back before their local variables go.
class TfrmPDVTest : public TTestePDV
{
protected:
    void SetUp() override
    {
        TTestePDV::SetUp();
        // Without an opening dated today the window blocks the till when it is first shown, and no
        // entry would be accepted. The test for the blocked till deletes this row again.
        AbreCaixa();
        // The products the cases ring up, next to the demo's.
        Produto(QStringLiteral("7894561231234"), QStringLiteral("900"),
                QStringLiteral("BISCOITO RECHEADO CHOCOLATE 140G"), QStringLiteral("UN"), 3.49);
        // The code 123 at 4.99 is the plain item of most cases; totals such as 3 x 4.99 = 14.97
        // come from here.
        Produto(QStringLiteral("7890000001231"), QStringLiteral("123"),
                QStringLiteral("DETERGENTE LIQUIDO NEUTRO 500ML"), QStringLiteral("UN"), 4.99);
        // Sold by weight at 25.00 per kg. Code 1234 is also what the scale labels below carry as
        // 01234.
        Produto(QStringLiteral("2000000012340"), QStringLiteral("1234"),
                QStringLiteral("QUEIJO MUSSARELA FATIADO KG"), QStringLiteral("KG"), 25.00);
        // Sold by the unit although scale labels refer to it, which makes the weight field of such
        // a label a count.
        Produto(QStringLiteral("2000000000123"), QStringLiteral("012"),
                QStringLiteral("PAO DE QUEIJO UNIDADE"), QStringLiteral("UN"), 0.80);
        // Tests compare exact message counts, so whatever the preparation recorded is dropped.
        mensagens->Mensagens.clear();
    }

    // Adds a product with its stock row, replacing whichever product held the code before. The old
    // stock goes first, because it is found through the product row that is deleted next. Only the
    // code is freed: a caller that reuses an EAN must delete that one itself.
    static void Produto(const QString &ean, const QString &codigo, const QString &descricao,
                        const QString &und, double preco, int ativo = 1)
    {
        // The product takes over the code from a demo product that has it.
        ExecutaSQL(QStringLiteral("DELETE FROM ESTOQUE WHERE EAN13 IN (SELECT EAN13 FROM PRODUTO "
                                  "WHERE COD_PROD = :c)"),
                   {{"c", codigo}});
        ExecutaSQL(QStringLiteral("DELETE FROM PRODUTO WHERE COD_PROD = :c"), {{"c", codigo}});
        ExecutaSQL(QStringLiteral("INSERT INTO PRODUTO (EAN13, COD_PROD, DESC_PROD, DESC_CUPOM, "
                                  "UND_VENDA, COD_GRUPO, ATIVO) VALUES (:e, :c, :d, :d2, :u, '1', "
                                  ":a)"),
                   {{"e", ean}, {"c", codigo}, {"d", descricao}, {"d2", descricao}, {"u", und},
                    {"a", ativo}});
        // Ten in stock, with half the selling price as cost: a product at 25.00 costs 12.50. The
        // selling price is read from here and not from PRODUTO.
        ExecutaSQL(QStringLiteral("INSERT INTO ESTOQUE (EAN13, QTDE, VAL_CUSTO, VAL_VENDA) "
                                  "VALUES (:e, 10, :custo, :preco)"),
                   {{"e", ean}, {"custo", preco / 2}, {"preco", preco}});
    }

    static void AbreCaixa()
    {
        // An ABERTURA row of 100 in cash dated today. Deleting it, or dating it otherwise, leaves
        // the till blocked.
        ExecutaSQL(QStringLiteral("INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, "
                                  "TIPO_DOCUMENTO, RESPONSAVEL, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA) "
                                  "VALUES (:d, :h, 100, 'ABERTURA', 'TESTE', '1', 'DINHEIRO')"),
                   {{"d", Hoje()}, {"h", Agora().time()}});
    }

    TfrmPDV &Abre()
    {
        // Replaces any earlier window, so a reference returned by a previous call is no longer
        // valid. Tests that loop over cases rely on this to start each one in a new window.
        pdv = std::make_unique<TfrmPDV>();
        pdv->show();
        QCoreApplication::processEvents(); // the checks that follow the first show
        return *pdv;
    }

    // Types into the entry field and presses Enter.
    void Registra(const QString &texto)
    {
        // The focus is looked up again for Enter, because typing may have moved it. Text already
        // in the field is kept, so the new text is added to it.
        Digita(acoes::Foco(pdv.get()), texto);
        Enter(acoes::Foco(pdv.get()));
    }

    void Tecla(int tecla, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Sent without text, as a function key would be. Where Enter is meant to carry its
        // character, the tests call acoes::Tecla() directly with "\r".
        acoes::Tecla(acoes::Foco(pdv.get()), tecla, QString(), mods);
    }
};

TEST_F(TfrmPDVTest, AbreLivreComOperadorCaixaEFocoNaEntrada)
{
    TfrmPDV &t = Abre();
    EXPECT_EQ(t.edtStatus->text(), QStringLiteral("Caixa Livre"));
    EXPECT_EQ(t.edtOperador->text(), QStringLiteral("MARIA APARECIDA DA SILVA"));
    EXPECT_EQ(t.edtNumeroCaixa->text(), QStringLiteral("001"));
    EXPECT_TRUE(t.windowTitle().endsWith(QStringLiteral(" : PDV")));
    EXPECT_TRUE(t.lblVersao->text().startsWith(QStringLiteral("Versão: ")));
    EXPECT_EQ(t.focusWidget(), t.edtConsulta);
    // A free till can start a sale but has nothing yet to finish or to cancel a line from.
    EXPECT_TRUE(t.actIniciarVenda->isEnabled());
    EXPECT_FALSE(t.actFinalizarVenda->isEnabled());
    EXPECT_FALSE(t.actCancelarItem->isEnabled());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(TfrmPDVTest, SemAberturaDoDiaOCaixaFicaBloqueado)
{
    // Undoes the opening made by SetUp(), and does so before Abre(), since the check runs when the
    // window is first shown.
    ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
    TfrmPDV &t = Abre();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("É NECESSÁRIO ABRIR O CAIXA PARA A DATA ATUAL !\r\nINFORE O SUPRIMENTO INICIAL."));
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spBloqueado);
    EXPECT_EQ(t.edtStatus->text(), QStringLiteral("Bloqueado"));
    EXPECT_FALSE(t.actIniciarVenda->isEnabled());
    // The auxiliary menu must stay reachable on a blocked till, as the register is opened from
    // there.
    EXPECT_TRUE(t.actMenuAuxiliar->isEnabled());

    mensagens->Mensagens.clear();
    Registra(QStringLiteral("123"));
    ASSERT_FALSE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("CAIXA ESTÁ BLOQUEADO !"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 0);
    // The entry is discarded, unlike a malformed one on a free till, which stays in the field for
    // correction.
    EXPECT_TRUE(t.edtConsulta->text().isEmpty());
}

TEST_F(TfrmPDVTest, RegistraQuantidadeVezesCodigoDeBarras)
{
    TfrmPDV &t = Abre();
    // Quantity, asterisk, code. No sale was started beforehand: the first accepted item opens it
    // and gives it a number.
    Registra(QStringLiteral("3*7894561231234"));
    ASSERT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Mensagens[0].Texto.toStdString();
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spAberto);
    EXPECT_EQ(t.edtStatus->text(), QStringLiteral("Venda Aberta"));
    EXPECT_FALSE(t.edtNumeroVenda->text().isEmpty());
    EXPECT_EQ(t.pnNomeCliente->text(), QStringLiteral("CONSUMIDOR"));
    ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
    EXPECT_DOUBLE_EQ(Linha(1).FQtde, 3);
    // 3 x 3.49 = 10.47. The same amount appears as subtotal and as total because this is the only
    // line.
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 10.47);
    EXPECT_EQ(t.edtProduto->text(), QStringLiteral("BISCOITO RECHEADO CHOCOL"
                                                   "A")); // 25 characters
    EXPECT_EQ(t.edtQtde->text(), QStringLiteral("3,000"));
    EXPECT_EQ(t.edtValor_Unitario->text(), QStringLiteral("3,49"));
    EXPECT_EQ(t.edtSub_total->text(), QStringLiteral("10,47"));
    EXPECT_EQ(t.edtTotal->text(), QStringLiteral("10,47"));
    EXPECT_TRUE(t.edtConsulta->text().isEmpty());
    EXPECT_EQ(t.focusWidget(), t.edtConsulta);
    // Only the presence of the name and the amount is checked, so the layout of the item list may
    // change freely.
    EXPECT_TRUE(t.redtItem->toPlainText().contains(QStringLiteral("BISCOITO RECHEADO")));
    EXPECT_TRUE(t.redtItem->toPlainText().contains(QStringLiteral("10,47")));
}

TEST_F(TfrmPDVTest, PrecoDigitadoSoComPermissao)
{
    TfrmPDV &t = Abre();
    // Quantity 2.5 of code 123 at a typed price of 10.00. The part after the equals sign is what
    // needs the permission.
    Registra(QStringLiteral("2,5*123=10,00"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("VOCÊ NÃO POSSUI PERMISSÃO PARA ALTERAR VALOR DO PRODUTO !"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 0);
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("2,5*123=10,00"));

    modulo->Grava(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO, true);
    mensagens->Mensagens.clear();
    // Enter alone is enough, since the refused text is still in the field. It also shows that the
    // open window picks up the changed setting.
    acoes::Tecla(t.edtConsulta, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(mensagens->Mensagens.isEmpty());
    ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
    EXPECT_DOUBLE_EQ(Linha(1).FQtde, 2.5);
    EXPECT_DOUBLE_EQ(Linha(1).FValorProduto, 10.0);
    // 2.5 x 10.00 = 25.00: the typed price has replaced the product's own 4.99 for this line.
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 25.0);
    EXPECT_EQ(Linha(1).FCodigoProduto, QStringLiteral("123"));
}

TEST_F(TfrmPDVTest, PontoViraVirgulaEUmaVirgulaPorNumeroUmAsteriscoUmIgual)
{
    TfrmPDV &t = Abre();
    QWidget *campo = acoes::Foco(&t);
    // Traced: "1.5" becomes "1,5"; the next comma is dropped, as the quantity has one; "*2" enters
    // and the two further asterisks do not; "=3" enters and the two further equals signs do not;
    // the price takes one comma and refuses the point after it. The letter, the signs and the
    // blank are dropped.
    Digita(campo, QStringLiteral("1.5,*2**=3==,.a#-/ "));
    // One comma per number: the quantity's and the price's.
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("1,5*2=3,"));
    // FPesquisa must follow the filtered text, not the keys as they were pressed.
    EXPECT_EQ(t.FPesquisa, t.edtConsulta->text());
}

TEST_F(TfrmPDVTest, LetraAbreAPesquisaDeProdutoSemEntrarNoCampo)
{
    QStringList aberturas;
    // Stands in for the search window and notes the text it would start with. It refers to a local
    // list, so it is removed before the test ends.
    TfrmPDV::Ganchos().AbrirProcuraProduto = [&](TfrmPDV *, const QString &inicio) {
        aberturas << inicio;
    };
    TfrmPDV &t = Abre();
    Digita(acoes::Foco(&t), QStringLiteral("12a"));
    TfrmPDV::Ganchos().AbrirProcuraProduto = nullptr;
    // Opened once, with the letter alone: the digits typed before it are not handed over but stay
    // in the field.
    EXPECT_EQ(aberturas, QStringList{QStringLiteral("a")});
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("12"));
}

// Entries that must not ring anything up: the message, the sale as it was, the
// text kept in the field for correction, and the focus back in the field.
TEST_F(TfrmPDVTest, EntradasInvalidasNaoMudamAVenda)
{
    TfrmPDV &t = Abre();
    // One valid line first, so the cases can show that an existing sale keeps its count and its
    // total.
    Registra(QStringLiteral("7894561231234"));
    ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
    const double total = t.Sessao().Venda().FTotal;

    struct Caso
    {
        const char *entrada;
        const char *titulo;
    };
    // In turn: no digits at all, a quantity without a code, a code without a quantity, and a
    // quantity of zero.
    const Caso casos[] = {
        {",", "ERRO AO CARREGAR ITEM"},
        {"1*", "ERRO AO CARREGAR ITEM"},
        {"*5", "ERRO AO CARREGAR ITEM"},
        {"0*123", "ERRO AO CARREGAR ITEM"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entrada);
        mensagens->Mensagens.clear();
        // The previous case left its text in the field on purpose; without this the next entry
        // would be added to it.
        t.edtConsulta->clear();
        Registra(QString::fromUtf8(c.entrada));
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens[0].Titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo: \r\n")));
        EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
        EXPECT_DOUBLE_EQ(t.Sessao().Venda().FTotal, total);
        EXPECT_EQ(t.edtConsulta->text(), QString::fromUtf8(c.entrada));
        EXPECT_TRUE(t.edtConsulta->isEnabled());
        EXPECT_EQ(t.focusWidget(), t.edtConsulta);
    }

    // "2*=3" needs the permission to get as far as the code.
    modulo->Grava(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO, true);
    mensagens->Mensagens.clear();
    t.edtConsulta->clear();
    Registra(QStringLiteral("2*=3"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    // The title tells the two refusals apart: the entry passed the permission check and failed on
    // its empty code.
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO CARREGAR ITEM"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
}

TEST_F(TfrmPDVTest, ProdutoNaoEncontradoDizODigitadoELimpaOCampo)
{
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("99999"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("PRODUTO NÃO ENCONTRADO [ 99999 ]"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("DICAS:\r\n\r\n1 - O CÓDIGO INFORMADO POSSUI TODOS OS DÍGITOS ?\r\n\r\n"
                             "2 - JÁ FOI FEITA A SYNCRONIZAÇÃO ENTRE O RETAGUARDA E O PDV ?\r\n\r\n"
                             "3 - EXISTE UM PRODUTO COM ESSE CÓDIGO CADASTRADO NO RETAGUARDA ?"));
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spFechado); // no sale was started for nothing
    // A well-formed code that matches nothing is cleared, while a malformed entry stays. The
    // message title repeats what was typed, so nothing is lost to the operator.
    EXPECT_TRUE(t.edtConsulta->text().isEmpty());
}

TEST_F(TfrmPDVTest, CodigoSeteAchaCodigoOuEanPreenchido)
{
    struct Caso
    {
        const char *ean;
        const char *codigo;
    };
    // In the first case 7 is the product's code. In the second the code is X7, so only the EAN can
    // match, with 7 filled up with zeros to 13 digits.
    for (const Caso c : {Caso{"7890000000777", "7"}, Caso{"0000000000007", "X7"}}) {
        SCOPED_TRACE(c.codigo);
        // Both EANs are removed in each round. Otherwise the product of the first case would still
        // answer to 7 in the second.
        ExecutaSQL(QStringLiteral("DELETE FROM ESTOQUE WHERE EAN13 IN ('7890000000777', "
                                  "'0000000000007')"));
        ExecutaSQL(QStringLiteral("DELETE FROM PRODUTO WHERE EAN13 IN ('7890000000777', "
                                  "'0000000000007')"));
        Produto(QString::fromLatin1(c.ean), QString::fromLatin1(c.codigo),
                QStringLiteral("PRODUTO SETE"), QStringLiteral("UN"), 7.00);
        TfrmPDV &t = Abre();
        Registra(QStringLiteral("7"));
        ASSERT_TRUE(mensagens->Mensagens.isEmpty());
        ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
        EXPECT_EQ(Linha(1).FEan13, QString::fromLatin1(c.ean));
        // Empties the sale and starts a new one before the next round replaces the window, so the
        // line does not carry over.
        t.Sessao().Venda().LimparLista();
        t.Sessao().NovaVendaVazia();
    }
}

// Scale labels: mask, kind of label and unit, and the label setting off.
TEST_F(TfrmPDVTest, EtiquetasDeBalanca)
{
    struct Caso
    {
        const char *nome;
        bool ativa;
        int tipo;
        // One letter per digit of the label: C is the product code, T the total price, P the
        // weight or count, D the check digit. Digits in the mask must be equal in the label.
        const char *mascara;
        const char *etiqueta;
        const char *ean;   // product expected
        double qtde;
        double total;
    };
    // Price label: 2 01234 0 01250 4 is code 1234 and 12.50, and 12.50 / 25.00 gives 0.5 kg. By
    // the unit: 2 00012 0 00005 6 is code 012 and 5 pieces, 5 x 0.80 = 4.00. By weight: 01250 is
    // read as 1.250 kg, 1.25 x 25.00 = 31.25. With reading off, the 13 digits are looked up as
    // they stand, with quantity 1.
    const Caso casos[] = {
        // Price label: 12,50 of a product at 25,00/kg is 0,500 kg.
        {"preco", true, 0, "2CCCCC0TTTTTD", "2012340012504", "2000000012340", 0.5, 12.50},
        // Weight label on a product sold by the unit: the field is a count.
        {"peso UN", true, 1, "2CCCCC0PPPPPD", "2000120000056", "2000000000123", 5, 4.00},
        // Weight label on a product sold by weight.
        {"peso KG", true, 1, "2CCCCC0PPPPPD", "2012340012504", "2000000012340", 1.25, 31.25},
        // With the setting off the label is just a barcode.
        {"desligada", false, 0, "2CCCCC0TTTTTD", "2000000012340", "2000000012340", 1, 25.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // All three settings are written for every case and before Abre(), so none is left over
        // from the case before.
        modulo->Grava(Chaves::CodigoBalanca::ATIVA_LEITURA_CODIGO_BALANCA, c.ativa);
        modulo->Grava(Chaves::CodigoBalanca::TIPO_CODIGO, c.tipo);
        modulo->Grava(Chaves::CodigoBalanca::PADRAO_CODIGO, QString::fromLatin1(c.mascara));
        TfrmPDV &t = Abre();
        mensagens->Mensagens.clear();
        Registra(QString::fromLatin1(c.etiqueta));
        ASSERT_TRUE(mensagens->Mensagens.isEmpty())
            << mensagens->Mensagens[0].Titulo.toStdString() << " "
            << mensagens->Mensagens[0].Texto.toStdString();
        ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);
        EXPECT_EQ(Linha(1).FEan13, QString::fromLatin1(c.ean));
        EXPECT_DOUBLE_EQ(Linha(1).FQtde, c.qtde);
        EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, c.total);
        // The next case expects exactly one line, so the sale is emptied before its window is
        // made.
        t.Sessao().Venda().LimparLista();
        t.Sessao().NovaVendaVazia();
    }
}

TEST_F(TfrmPDVTest, EtiquetasComDefeito)
{
    modulo->Grava(Chaves::CodigoBalanca::ATIVA_LEITURA_CODIGO_BALANCA, true);
    modulo->Grava(Chaves::CodigoBalanca::PADRAO_CODIGO, QStringLiteral("2CCCCC0TTTTTD"));
    TfrmPDV &t = Abre();
    // The first twelve digits give a weighted sum of 36, so the check digit has to be 4; the label
    // ends in 5.
    Registra(QStringLiteral("2012340012505")); // wrong check digit
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO AO CARREGAR ITEM"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("Motivo: \r\nDigito verificador do código EAN13 inválido!"));
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("2012340012505"));

    // This mask fixes the second digit as 0 as well. The label below has 1 there but a correct
    // check digit, so the mask is the only thing it can fail on.
    modulo->Grava(Chaves::CodigoBalanca::PADRAO_CODIGO, QStringLiteral("20CCCC0TTTTTD"));
    mensagens->Mensagens.clear();
    // The rejected label is still in the field and would run together with the next one.
    t.edtConsulta->clear();
    Registra(QStringLiteral("2112340012501"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ALERTA"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("PADRÃO DO CÓDIGO INFORMADO NÃO CORRESPONE AO PADRÃO DA BALANÇA"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 0);
}

TEST_F(TfrmPDVTest, DelEnquantoDigitaCancelaItemSemApagarTexto)
{
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("123"));
    Registra(QStringLiteral("7894561231234"));
    Digita(acoes::Foco(&t), QStringLiteral("45"));
    // With the cursor in front of "45", an ordinary Del would erase the 4. At the end of the text
    // the key would have nothing to erase and the test would show nothing.
    t.edtConsulta->setCursorPosition(0);
    bool abriu = false;
    acoes::QuandoAbrir<TfrmCancelaItem>([&](TfrmCancelaItem *d) {
        abriu = true;
        // Only the opening of the dialog matters here; rejecting it keeps both lines active.
        d->reject();
    });
    Tecla(Qt::Key_Delete);
    EXPECT_TRUE(abriu);
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("45"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemAtivoLista(), 2);
}

TEST_F(TfrmPDVTest, EscComVendaAbertaNaoFecha)
{
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("123"));
    // Esc on an open sale is answered with the two ways out, F5 and F4, and the sale stays as it
    // was.
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(t.isVisible());
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("EXISTE UMA VENDA EM ABERTO, EXECUTE UMA DAS OPERAÇÕES ABAIXO:\r\n\r\n"
                             "- PRESSIONE A TECLA [F5] PARA FINALIZAR A VENDA\r\n\r\n"
                             "- PRESSIONE A TECLA [F4] PARA CANCELAR A VENDA"));
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 1);

    t.close(); // the close button takes the same road
    EXPECT_TRUE(t.isVisible());
}

TEST_F(TfrmPDVTest, EscComCaixaLivreFecha)
{
    TfrmPDV &t = Abre();
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(t.isVisible());
    // With no sale open, leaving asks nothing and warns of nothing.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(TfrmPDVTest, F4CancelaVendaEGravaOsRegistros)
{
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("123"));
    Registra(QStringLiteral("2*7894561231234"));
    Registra(QStringLiteral("3*123"));
    t.Sessao().Venda().CancelarItem(2, &Linha(2)); // one line cancelled before
    // Number and total are copied while the sale exists; after F4 the session holds a new, empty
    // one.
    const QString numero = t.Sessao().Venda().FNumeroVenda;
    const double total = t.Sessao().Venda().FTotal;
    mensagens->Mensagens.clear();

    // The answer to the next question. First "no", which must leave the sale open, then "yes" on a
    // second F4.
    mensagens->Respostas = {false};
    Tecla(Qt::Key_F4);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("CONFIRMAÇÃO"));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("DESEJA CANCELAR ESSA VENDA?"));
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spAberto);

    mensagens->Respostas = {true};
    Tecla(Qt::Key_F4);
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spFechado);
    // The list, the item text and the total are emptied with the sale, so the next customer starts
    // on a clean screen.
    EXPECT_EQ(t.Sessao().Venda().QtdeItemLista(), 0);
    EXPECT_TRUE(t.redtItem->toPlainText().isEmpty());
    EXPECT_TRUE(t.edtTotal->text().isEmpty());
    EXPECT_EQ(t.edtStatus->text(), QStringLiteral("Caixa Livre"));

    TConsulta itens(QStringLiteral("SELECT ID_ITEM, COD_PROD, STATUS, QTDE, TOTAL_PROD, COD_FUNC "
                                   "FROM ITEM_CANCELADO WHERE N_VENDA = :n ORDER BY ID_ITEM"));
    itens.Param(QStringLiteral("n"), numero).Executa();
    // Each row becomes one string, so a missing, extra or altered row shows in a single
    // comparison. Numbers are written in short form: 1 and not 1.00, but 14.97 for 3 x 4.99.
    QStringList linhas;
    while (itens.Proximo())
        linhas << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(itens.Campo(0).toInt())
                      .arg(itens.Campo(1).toString(), itens.Campo(2).toString())
                      .arg(itens.Campo(3).toDouble())
                      .arg(itens.Campo(4).toDouble())
                      .arg(itens.Campo(5).toString());
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("1 123 A 1 4.99 002"),
                                   QStringLiteral("3 123 A 3 14.97 002")}));
    // An aggregate query without GROUP BY returns one row even when nothing matches, so the count,
    // not the presence of a row, proves that exactly one sale was stored.
    TConsulta venda(QStringLiteral("SELECT COUNT(*), MAX(VAL_TOTAL), MAX(COD_FUNC), "
                                   "MAX(NUMERO_CAIXA), MAX(COD_CLI) FROM VENDA_CANCELADA "
                                   "WHERE N_VENDA = :n"));
    venda.Param(QStringLiteral("n"), numero).Executa();
    ASSERT_TRUE(venda.Proximo());
    EXPECT_EQ(venda.Campo(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(venda.Campo(1).toDouble(), total);
    EXPECT_EQ(venda.Campo(2).toString(), QStringLiteral("002"));
    EXPECT_EQ(venda.Campo(3).toInt(), 1);
    EXPECT_EQ(venda.Campo(4).toString(), QStringLiteral("001"));
    // The cancellation must also leave exactly one log entry under the number of the sale.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO = 'VENDA - "
                                           "CANCELADA' AND ID_REGISTRO = :n"),
                            {{"n", numero}})
                  .toInt(),
              1);
}

TEST_F(TfrmPDVTest, F12CorrigeOPrecoDoUltimoItem)
{
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("2*123"));
    Tecla(Qt::Key_F12);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("VOCÊ NÃO POSSUI PERMISSÃO PARA ALTERAR VALOR DO PRODUTO !"));
    // Without the permission F12 shows the message and leaves the price field locked.
    EXPECT_TRUE(t.edtValor_Unitario->isReadOnly());

    modulo->Grava(Chaves::Geral::PERMITE_EDITAR_VALOR_PRODUTO, true);
    mensagens->Mensagens.clear();
    Tecla(Qt::Key_F12);
    ASSERT_FALSE(t.edtValor_Unitario->isReadOnly());
    ASSERT_EQ(t.focusWidget(), t.edtValor_Unitario);
    Tecla(Qt::Key_Backspace);
    // Enter on an empty price must be refused with the field still open for typing, so the
    // operator can correct it at once.
    t.edtValor_Unitario->clear();
    acoes::Tecla(t.edtValor_Unitario, Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("INFORME UM VALOR UNITÁRIO IGUAL OU MAIOR QUE ZERO !"));
    EXPECT_FALSE(t.edtValor_Unitario->isReadOnly());

    mensagens->Mensagens.clear();
    Digita(t.edtValor_Unitario, QStringLiteral("3,5,9x"));
    // The same filter as in the entry field: the second comma and the letter are dropped, which
    // leaves 3,59.
    EXPECT_EQ(t.edtValor_Unitario->text(), QStringLiteral("3,59"));
    acoes::Tecla(t.edtValor_Unitario, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_DOUBLE_EQ(Linha(1).FValorProduto, 3.59);
    // 2 x 3.59 = 7.18: the quantity of the line is kept and its total worked out again.
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 7.18);
    EXPECT_EQ(t.edtSub_total->text(), QStringLiteral("7,18"));
    EXPECT_EQ(t.edtTotal->text(), QStringLiteral("7,18"));
    EXPECT_TRUE(t.edtValor_Unitario->isReadOnly());
    // Once accepted, the price field is locked again and the focus goes back to the entry field,
    // ready for the next scan.
    EXPECT_EQ(t.focusWidget(), t.edtConsulta);
}

TEST_F(TfrmPDVTest, DelEF3AtrasDaSenhaDoFiscal)
{
    // With these settings Del and F3 open the supervisor window first and their own dialog only
    // after an authorisation.
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_ITEM, true);
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_ACRESCIMO_DESCONTO_ITEM, true);
    TfrmPDV &t = Abre();
    Registra(QStringLiteral("123"));
    Registra(QStringLiteral("7894561231234"));

    // Esc in the supervisor window: nothing happens.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *s) { acoes::Tecla(s->edtSenha, Qt::Key_Escape); });
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(t.Sessao().Venda().QtdeItemAtivoLista(), 2);
    EXPECT_TRUE(t.Sessao().Venda().FCodigoAdmin.isEmpty());

    // A wrong password keeps the window; the badge then authorises.
    bool cancelou = false;
    // A chain of two windows: this callback answers the supervisor window twice, and from inside
    // it queues the answer for the dialog that the second try brings up.
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *s) {
        Digita(s->edtSenha, QStringLiteral("errada"));
        acoes::Tecla(s->edtSenha, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_TRUE(s->isVisible());
        EXPECT_TRUE(s->edtSenha->text().isEmpty());
        // Queued before the badge is entered, because that Enter is what leads on to the item
        // dialog.
        acoes::QuandoAbrir<TfrmCancelaItem>([&](TfrmCancelaItem *d) {
            cancelou = true;
            QWidget *campo = acoes::Foco(d);
            Digita(campo, QStringLiteral("1"));
            acoes::Tecla(campo, Qt::Key_Return, QStringLiteral("\r"));
        });
        Digita(s->edtSenha, QStringLiteral("2900000000018"));
        acoes::Tecla(s->edtSenha, Qt::Key_Return, QStringLiteral("\r"));
    });
    Tecla(Qt::Key_Delete);
    EXPECT_TRUE(cancelou);
    EXPECT_EQ(t.Sessao().Venda().QtdeItemAtivoLista(), 1);
    EXPECT_EQ(t.Sessao().Venda().FCodigoAdmin, QStringLiteral("001"));
    // The supervisor's code must reach the stored row of the cancelled line, not just the sale in
    // memory.
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COD_ADMIN FROM ITEM_CANCELADO WHERE ID_ITEM = 1"))
                  .toString(),
              QStringLiteral("001"));
    EXPECT_TRUE(mensagens->Titulos().contains(QStringLiteral("ALERTA"))); // the refused password

    // F3 with the supervisor's typed password opens the discount dialog.
    bool descontou = false;
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&](TfrmSenhaFiscal *s) {
        // Waits for any dialog, so the filter has to leave out the supervisor window: it is a
        // dialog too, is still open at this point, and would be taken for the one awaited.
        acoes::QuandoAbrir<QDialog>(
            [&](QDialog *d) {
                descontou = true;
                d->reject();
            },
            [](QDialog *d) { return !qobject_cast<TfrmSenhaFiscal *>(d); });
        Digita(s->edtSenha, QStringLiteral("admin123"));
        acoes::Tecla(s->edtSenha, Qt::Key_Return, QStringLiteral("\r"));
    });
    Tecla(Qt::Key_F3);
    EXPECT_TRUE(descontou);
}

TEST_F(TfrmPDVTest, PesoDaBalancaVaiParaOCampoDeEntrada)
{
    modulo->Grava(Chaves::Balanca::PESO_MINIMO, QStringLiteral("0,010"));
    TfrmPDV &t = Abre();
    // A static call, as made by whoever reads the scale; it finds the open till window by itself.
    // 0.005 is below the minimum of 0,010 and is ignored.
    TfrmPDV::PesoRecebido(0.005); // below the minimum
    EXPECT_TRUE(t.edtConsulta->text().isEmpty());
    TfrmPDV::PesoRecebido(1.25);
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("1,250*"));
    // "1,250*" has six characters, so the cursor stands at its end and the code scanned next
    // completes the entry.
    EXPECT_EQ(t.edtConsulta->cursorPosition(), 6);
    t.edtConsulta->clear();
    // Clearing the field does not make the till forget the weight. Otherwise goods left on the
    // scale would fill the field again after each reading.
    TfrmPDV::PesoRecebido(1.25); // the same weight again is not written twice
    EXPECT_TRUE(t.edtConsulta->text().isEmpty());
    TfrmPDV::PesoRecebido(1.3);
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("1,300*"));
    // The field already holds "1,300*", so typing 1234 gives "1,300*1234": 1.3 kg x 25.00 = 32.50.
    Registra(QStringLiteral("1234"));
    ASSERT_EQ(t.Sessao().Venda().QtdeItemLista(), 1)
        << (mensagens->Mensagens.isEmpty() ? std::string()
                                           : mensagens->Mensagens[0].Texto.toStdString());
    EXPECT_DOUBLE_EQ(Linha(1).FQtde, 1.3);
    EXPECT_DOUBLE_EQ(Linha(1).FValorTotalProduto, 32.5);
    EXPECT_DOUBLE_EQ(modulo->FUltimoPeso, 0); // forgotten after the line
}

TEST_F(TfrmPDVTest, BalancaPorTempoOuPorF8)
{
    int leituras = 0;
    // Replaces the scale with two functions: the set-up always succeeds, and the reading is
    // supplied by the one below.
    TfrmPDV::Balanca().AjustaBalanca = [] { return true; };
    // The first reading delivers 0.5 x 1, shown as "0,500*"; the second fails like a scale that
    // does not answer. The waiting time handed over must be 2000 on each call.
    TfrmPDV::Balanca().LePeso = [&](int espera) {
        ++leituras;
        EXPECT_EQ(espera, 2000);
        if (leituras == 2)
            throw EErro(QStringLiteral("balança não respondeu"));
        TfrmPDV::PesoRecebido(0.5 * leituras);
    };
    modulo->Grava(Chaves::Balanca::ATIVA_BALANCA, true);
    // Capture mode 1 reads on F8 alone, so the timer rests and the action is enabled. Mode 0, set
    // further down, is the reverse.
    modulo->Grava(Chaves::Balanca::MODO_CAPTURA, 1);
    TfrmPDV &t = Abre();
    EXPECT_FALSE(t.tmrPeso->isActive());
    EXPECT_TRUE(t.actCapturaPeso->isEnabled());
    Tecla(Qt::Key_F8);
    EXPECT_EQ(t.edtConsulta->text(), QStringLiteral("0,500*"));
    Tecla(Qt::Key_F8);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    // The exception from the reading must end as a message to the operator and may not escape from
    // the key handler.
    EXPECT_EQ(mensagens->Mensagens[0].Titulo, QStringLiteral("ERRO NA COMUNICAÇÃO COM A BALANÇA"));

    modulo->Grava(Chaves::Balanca::MODO_CAPTURA, 0);
    // Writing the setting does not touch a window that is already open; this call makes it take
    // over the new mode.
    t.AplicaConfiguracaoBalanca();
    EXPECT_TRUE(t.tmrPeso->isActive());
    EXPECT_FALSE(t.actCapturaPeso->isEnabled());
    modulo->Grava(Chaves::Balanca::ATIVA_BALANCA, false);
    t.AplicaConfiguracaoBalanca();
    EXPECT_FALSE(t.tmrPeso->isActive());
    // The functions are static and one of them refers to the local counter, so they are put back
    // before the test ends.
    TfrmPDV::Balanca() = TBalancaPDV();
}

TEST_F(TfrmPDVTest, VerificacaoDaImpressoraAoAbrir)
{
    // Set on the shared configuration before the window exists, since the check runs as it opens.
    modulo->ConfigImpressao->FImpressoraAtiva = true;
    modulo->ConfigImpressao->FPorta = pasta->Caminho(QStringLiteral("cupom.prn"));
    TfrmPDV &t = Abre();
    // The check ran and handed the printer setting to the till's printing object.
    EXPECT_TRUE(t.FImpressao->FImpressoraAtiva);
    // The printer check must not leave the focus elsewhere, or the first scan would be lost.
    EXPECT_EQ(t.focusWidget(), t.edtConsulta);
}

} // namespace

namespace {

// The auxiliary menu's actions: the operator's access, the till's state, and a
// blocked till freed once today's register was opened from the menu.
TEST_F(TfrmPDVTest, AcoesDoMenuAuxiliarConferemAcessoEEstado)
{
    QStringList abertas;
    TGanchosPDV &ganchos = TfrmPDV::Ganchos();
    // Stands in for the register window and adds today's opening while it is "open", so the row is
    // there when the action goes on to look at the till's state again.
    ganchos.AbrirFechamentoCaixa = [&] {
        abertas << QStringLiteral("caixa");
        AbreCaixa(); // the register is opened in that window
    };
    ganchos.AbrirSuprimento = [&] { abertas << QStringLiteral("suprimento"); };
    ganchos.AbrirConsultaVendas = [&] { abertas << QStringLiteral("vendas"); };
    ganchos.AbrirConfiguracao = [&] { abertas << QStringLiteral("config"); };
    // Takes away the opening made by SetUp(), so that the window starts blocked.
    ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
    TfrmPDV &t = Abre();
    ASSERT_EQ(t.Sessao().Venda().FStatusPDV, spBloqueado);

    // The operator (FUNCIONÁRIO) may not open the sales console nor the settings.
    mensagens->Mensagens.clear();
    t.actConsultarVendas->trigger();
    t.actConfiguracaoPDV->trigger();
    // One alert for each of the two actions, and neither hook was called: access is checked before
    // anything opens.
    EXPECT_EQ(mensagens->Titulos(), (QStringList{QStringLiteral("ALERTA"), QStringLiteral("ALERTA")}));
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("USUÁRIO NÃO POSSUI PERMISÃO !"));
    EXPECT_TRUE(abertas.isEmpty());

    // Supplies are allowed while blocked; opening the register frees the till.
    t.actSuprimento->trigger();
    // Its hook adds no opening, so the till stays blocked; what frees it is the ABERTURA row, not
    // a visit to the menu.
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spBloqueado);
    t.actFechamentoCaixa->trigger();
    EXPECT_EQ(t.Sessao().Venda().FStatusPDV, spFechado);
    EXPECT_EQ(t.edtStatus->text(), QStringLiteral("Caixa Livre"));
    EXPECT_TRUE(t.actIniciarVenda->isEnabled());

    // With a sale open, the supply is refused.
    Registra(QStringLiteral("123"));
    mensagens->Mensagens.clear();
    t.actSuprimento->trigger();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
    // Still the two entries from before: the refused supply did not reach its hook.
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("suprimento"), QStringLiteral("caixa")}));

    // A supervisor may open the sales console, but not over an open sale.
    modulo->UsuarioLogado.FPrivilegio = QStringLiteral("ADMINISTRAÇÃO");
    mensagens->Mensagens.clear();
    // The access now suffices and the open sale is what stops the action, so the message is about
    // the till's state and no longer about permission.
    t.actConsultarVendas->trigger();
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Texto, QStringLiteral("É NECESSÁRIO QUE O CAIXA ESTEJA LIVRE !"));
    EXPECT_FALSE(abertas.contains(QStringLiteral("vendas")));
    // `ganchos` is a reference to the static hooks, so this assignment empties them while the list
    // and the test object they refer to still exist.
    ganchos = TGanchosPDV();
}

} // namespace
