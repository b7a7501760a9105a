// The sale-level dialogs of the till (seller, customer document, auxiliary
// menu), typed into and clicked as an operator would.
#include "DialogosPDV.h"

#include "core/config/ChavesConfiguracao.h"
#include "ui/sale/TfrmDocumento.h"
#include "ui/sale/TfrmMenuAuxiliar.h"
#include "ui/sale/TfrmSelecionaVendedor.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace dialogos;

namespace {

// A left click on the entry at `linha` of a list, where the operator sees it.
void CliqueNaLinha(QListWidget *lista, int linha)
{
    // Item views take mouse events on their viewport, and visualItemRect already answers in
    // viewport coordinates, so the centre of the entry needs no conversion. Only the global point
    // does.
    QWidget *area = lista->viewport();
    const QPointF ponto = QRectF(lista->visualItemRect(lista->item(linha))).center();
    const QPointF global = area->mapToGlobal(ponto);
    // A click is a press and a release on the same entry. The buttons argument is the state after
    // the event: left held on the press, none on the release. sendEvent delivers at once, so
    // whatever the click triggers has run when the function returns.
    QMouseEvent press(QEvent::MouseButtonPress, ponto, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    QMouseEvent solta(QEvent::MouseButtonRelease, ponto, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &solta);
}

class DialogosVendaTest : public TTesteDialogosPDV
{
};

} // namespace

// ---------------------------------------------------------------------------
// Seller

TEST_F(DialogosVendaTest, VendedorEscolhidoAoIniciarAVenda)
{
    const struct
    {
        const char *caso;
        int selecao;   // key that picks a line (0: none)
        int gravar;    // key that records
        const char *codigo;
        const char *nome;
    } casos[] = {
        {"seta para baixo e Enter", Qt::Key_Down, Qt::Key_Return, "001", "JOSÉ CARLOS PEREIRA"},
        {"letra e F5", Qt::Key_M, Qt::Key_F5, "002", "MARIA APARECIDA DA SILVA"},
    };
    modulo->Grava(Chaves::Geral::SOLICITA_VENDEDOR_VENDA, true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // An empty sale and a cleared panel, so that the seller left by the previous case cannot
        // satisfy the checks of this one.
        pdv->Sessao().NovaVendaVazia();
        pdv->pnlVendedor->clear();
        bool aindaAberto = false;
        QStringList nomes;
        // Armed before NovaVenda, because the dialog opens and closes inside that call. The
        // handler reports through captured locals; aindaAberto starts false, so a dialog that
        // never opened fails the test.
        acoes::QuandoAbrir<TfrmSelecionaVendedor>([&](TfrmSelecionaVendedor *d) {
            for (int i = 0; i < d->cmbVendedor->count(); ++i)
                nomes << d->cmbVendedor->itemText(i);
            EXPECT_EQ(d->cmbVendedor->currentIndex(), -1);
            // Nothing selected: recording does nothing.
            acoes::Tecla(acoes::Foco(d), c.gravar);
            // Read between the two recording keys: the first, with nothing selected, must leave
            // the dialog open, and the second closes it.
            aindaAberto = d->isVisible();
            // A letter is looked up by the text of the key event, so Key_M has to carry "M". The
            // arrow carries no text: from index -1 it lands on the first seller, code 001, while
            // "M" jumps to the second, code 002.
            const QString letra = c.selecao == Qt::Key_M ? QStringLiteral("M") : QString();
            acoes::Tecla(acoes::Foco(d), c.selecao, letra);
            acoes::Tecla(acoes::Foco(d), c.gravar);
        });
        pdv->NovaVenda(); // the seller dialog opens at the start of a sale
        EXPECT_TRUE(aindaAberto);
        EXPECT_EQ(nomes, (QStringList{QStringLiteral("JOSÉ CARLOS PEREIRA"), QStringLiteral("MARIA APARECIDA DA SILVA")}));
        EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spAberto);
        EXPECT_EQ(pdv->Sessao().Venda().FCodigoVendedor, QString::fromUtf8(c.codigo));
        EXPECT_EQ(pdv->Sessao().Venda().FNomeVendedor, QString::fromUtf8(c.nome));
        EXPECT_EQ(pdv->pnlVendedor->text(), QString::fromUtf8(c.nome));
    }
}

TEST_F(DialogosVendaTest, VendedorEscOuFecharDeixaSemVendedor)
{
    AbreVenda();
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "botão de fechar");
        // Built directly and shown without exec(), so the test goes on and can drive the dialog in
        // line.
        TfrmSelecionaVendedor dlg(pdv->Sessao(), pdv.get());
        dlg.show();
        EXPECT_TRUE(MostraTexto(dlg, QStringLiteral("Informe o Vendedor")));
        EXPECT_EQ(dlg.btnGravar->text(), QStringLiteral("Gravar [F5]"));
        // A seller is picked before leaving. The empty code and name below therefore show that a
        // selection reaches the sale by recording it, not by being made.
        dlg.cmbVendedor->setCurrentIndex(1);
        if (esc)
            Esc(acoes::Foco(&dlg));
        else
            acoes::Clique(dlg.btnFechar);
        EXPECT_FALSE(dlg.isVisible());
        // Rejected is also the result of a dialog that has not finished yet, so this check means
        // something only together with the visibility one above.
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(pdv->Sessao().Venda().FCodigoVendedor.isEmpty());
        EXPECT_TRUE(pdv->Sessao().Venda().FNomeVendedor.isEmpty());
        EXPECT_TRUE(pdv->pnlVendedor->text().isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Customer document

TEST_F(DialogosVendaTest, DocumentoTextosENumeroDaVenda)
{
    TfrmDocumento dlg;
    const QString titulo = QStringLiteral("INFORME O CPF/CNPJ DO CLIENTE OU DEIXE VAZIO");
    EXPECT_EQ(dlg.windowTitle(), titulo);
    EXPECT_TRUE(MostraTexto(dlg, QStringLiteral("Informe o CPF/CNPJ do Cliente")));
    EXPECT_EQ(dlg.btnGravar->text(), QStringLiteral("Gravar Documento"));
    // The number is padded with zeros to six digits: "42" becomes 000042. In the second dialog
    // "001012326" loses its leading zeros and keeps its seven digits, so longer numbers are not
    // cut.
    dlg.DefinirNumeroVenda(QStringLiteral("42"));
    EXPECT_EQ(dlg.windowTitle(), titulo + QStringLiteral(" ::::: VENDA Nº 000042"));
    TfrmDocumento outro;
    outro.DefinirNumeroVenda(QStringLiteral("001012326"));
    EXPECT_EQ(outro.windowTitle(), titulo + QStringLiteral(" ::::: VENDA Nº 1012326"));
}

TEST_F(DialogosVendaTest, DocumentoValidadoNoEnter)
{
    // Length picks the message: 10 or 11 characters are judged as a CPF, 12 or more as a CNPJ. Two
    // rows need a rule beyond the check digits: 11111111111 and fourteen zeros both satisfy the
    // arithmetic (a zero sum gives 0 and 0) and must still be refused.
    const struct
    {
        const char *caso;
        const char *documento;
        const char *erro; // nullptr: accepted
    } casos[] = {
        {"vazio", "", nullptr},
        {"CPF", "52998224725", nullptr},
        {"CPF com pontuação", "529.982.247-25", nullptr},
        {"CPF com dígito errado", "52998224724", "VERIFIQUE SE O CPF ESTÁ CORRETO !"},
        {"CPF de um dígito repetido", "11111111111", "VERIFIQUE SE O CPF ESTÁ CORRETO !"},
        {"CPF curto", "5299822472", "VERIFIQUE SE O CPF ESTÁ CORRETO !"},
        {"CNPJ", "11222333000181", nullptr},
        {"CNPJ com pontuação", "11.222.333/0001-81", nullptr},
        {"CNPJ alfanumérico", "12ABC34501DE35", nullptr},
        {"CNPJ com dígito errado", "11222333000182", "VERIFIQUE SE O CNPJ ESTÁ CORRETO !"},
        {"CNPJ de zeros", "00000000000000", "VERIFIQUE SE O CNPJ ESTÁ CORRETO !"},
        {"CNPJ curto", "1122233300018", "VERIFIQUE SE O CNPJ ESTÁ CORRETO !"},
        {"doze dígitos já é CNPJ", "112223330001", "VERIFIQUE SE O CNPJ ESTÁ CORRETO !"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Emptied for each case, since a refusal is checked by an exact number of messages.
        mensagens->Mensagens.clear();
        TfrmDocumento dlg;
        dlg.edtCPF->setText(QString::fromUtf8(c.documento)); // as the caller fills it
        dlg.show();
        Enter(acoes::Foco(&dlg));
        if (!c.erro) {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty());
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            // An accepted document stays as it was filled in: "529.982.247-25" keeps its
            // punctuation, because validation does not rewrite the field.
            EXPECT_EQ(dlg.edtCPF->text(), QString::fromUtf8(c.documento));
            continue;
        }
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.edtCPF);
        // Fatal, because first() below must not be called on an empty list.
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        EXPECT_EQ(mensagens->Mensagens.first().Tipo, tmErro);
        // The title says CPF for a refused CNPJ too; the text is what tells the two apart.
        EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("CPF INVÁLIDO"));
        EXPECT_EQ(mensagens->Mensagens.first().Texto, QString::fromUtf8(c.erro));
        // The button does not let it through either.
        acoes::Clique(dlg.btnGravar);
        EXPECT_TRUE(dlg.isVisible());
        // One message from Enter and one from the click: an attempt reports its error a single
        // time.
        EXPECT_EQ(mensagens->Mensagens.size(), 2);
    }
}

TEST_F(DialogosVendaTest, DocumentoDigitadoSaiPeloBotaoGravar)
{
    TfrmDocumento dlg;
    dlg.show();
    EXPECT_EQ(dlg.focusWidget(), dlg.edtCPF);
    // Digits and upper-case letters; typed punctuation stays out.
    Digita(acoes::Foco(&dlg), QStringLiteral("12.abc-345/01de35 "));
    // Of the 18 characters typed, the dot, the hyphen, the slash and the final space are dropped
    // and the letters raised, which leaves the 14 of a valid CNPJ. This filter acts on typing;
    // text put in by setText keeps its punctuation.
    EXPECT_EQ(dlg.edtCPF->text(), QStringLiteral("12ABC34501DE35"));
    acoes::Clique(dlg.btnGravar);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(DialogosVendaTest, DocumentoValidadoAoSairDoCampo)
{
    TfrmDocumento dlg;
    dlg.show();
    dlg.activateWindow();
    // Focus events only reach the controls of the active window.
    ASSERT_TRUE(acoes::Espera([&] { return QApplication::activeWindow() == &dlg; }));
    Digita(dlg.edtCPF, QStringLiteral("11111111111"));
    acoes::Tecla(dlg.edtCPF, Qt::Key_Tab, QStringLiteral("\t"));
    // Awaited instead of read at once, so the check also holds when the validation message comes
    // later, from the event loop.
    ASSERT_TRUE(acoes::Espera([&] { return !mensagens->Mensagens.isEmpty(); }));
    EXPECT_EQ(mensagens->Mensagens.first().Texto, QStringLiteral("VERIFIQUE SE O CPF ESTÁ CORRETO !"));
    EXPECT_EQ(dlg.focusWidget(), dlg.edtCPF);
    EXPECT_TRUE(dlg.isVisible());

    // A valid one leaves in silence.
    mensagens->Mensagens.clear();
    dlg.edtCPF->setText(QStringLiteral("52998224725"));
    acoes::Tecla(dlg.edtCPF, Qt::Key_Tab, QStringLiteral("\t"));
    // Pending events run first, so that a late message or a focus sent back to the field would be
    // seen by the two checks below.
    QApplication::processEvents();
    EXPECT_EQ(dlg.focusWidget(), dlg.btnGravar);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(DialogosVendaTest, DocumentoEscCancelaEFecharPergunta)
{
    {
        TfrmDocumento dlg;
        // An invalid CPF on purpose: had Esc gone through the validation, a message would have
        // been recorded.
        dlg.edtCPF->setText(QStringLiteral("11111111111"));
        dlg.show();
        Esc(acoes::Foco(&dlg));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_TRUE(mensagens->Mensagens.isEmpty()); // no question, no validation
    }
    TfrmDocumento dlg;
    dlg.show();
    acoes::Clique(dlg.btnFechar); // unanswered: the default, "Não"
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    // A reference into the message list, to be used before the next click: that click records
    // another question, and growing the list may move its elements.
    const TMensagemGravada &pergunta = mensagens->Mensagens.first();
    EXPECT_TRUE(pergunta.Pergunta);
    EXPECT_EQ(pergunta.Tipo, tmErro);
    EXPECT_EQ(pergunta.Titulo, QStringLiteral("CANCELAMENTO DE CUPOM"));
    EXPECT_EQ(pergunta.Texto, QStringLiteral("DESEJA CANCELAR ESSE CUPOM ?"));
    EXPECT_TRUE(dlg.isVisible());
    mensagens->Respostas = {true};
    acoes::Clique(dlg.btnFechar);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------
// Auxiliary menu

TEST_F(DialogosVendaTest, MenuAuxiliarDisparaAsAcoesDoCaixaEFicaAberto)
{
    // In the order of the menu entries, so index i here is row i there; row 5, "Fechar", has no
    // action. The array may share its name with the acoes namespace because a name before :: is
    // looked up among namespaces and types, not variables.
    QAction *acoes[] = {pdv->actFechamentoCaixa, pdv->actSuprimento, pdv->actConsultarVendas,
                        pdv->actConsultarEstoque, pdv->actConfiguracaoPDV};
    QList<int> disparos(5, 0);
    for (int i = 0; i < 5; ++i)
        QObject::connect(acoes[i], &QAction::triggered, [&disparos, i] { ++disparos[i]; });

    TfrmMenuAuxiliar menu(*pdv);
    menu.show();
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("Formulário :- Menu Auxiliar"));
    EXPECT_TRUE(MostraTexto(menu, QStringLiteral("MENU AUXILIAR")));
    QStringList entradas;
    for (int i = 0; i < menu.tvMenuAuxiliar->count(); ++i)
        entradas << menu.tvMenuAuxiliar->item(i)->text();
    EXPECT_EQ(entradas, (QStringList{QStringLiteral("Fluxo de Caixa"), QStringLiteral("Suprimento / Sangria"),
                                     QStringLiteral("Consultar Vendas"), QStringLiteral("Consultar Estoque"),
                                     QStringLiteral("Configurações PDV"), QStringLiteral("Fechar")}));

    // Enter on the second entry, chosen with the arrow key.
    EXPECT_EQ(menu.focusWidget(), menu.tvMenuAuxiliar);
    // One step down reaches row 1, so the menu must open with row 0 current. Enter then raises the
    // second counter alone.
    acoes::Tecla(acoes::Foco(&menu), Qt::Key_Down);
    Enter(acoes::Foco(&menu));
    EXPECT_EQ(disparos, (QList<int>{0, 1, 0, 0, 0}));
    EXPECT_TRUE(menu.isVisible());
    // A click on each of the others.
    for (int linha : {0, 2, 3, 4})
        CliqueNaLinha(menu.tvMenuAuxiliar, linha);
    // Exactly one per entry: a click must not fire its action twice, once as a click and once as
    // an activation.
    EXPECT_EQ(disparos, (QList<int>{1, 1, 1, 1, 1}));
    EXPECT_TRUE(menu.isVisible());

    CliqueNaLinha(menu.tvMenuAuxiliar, 5); // "Fechar"
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(disparos, (QList<int>{1, 1, 1, 1, 1}));
}

TEST_F(DialogosVendaTest, MenuAuxiliarFechaComEscEBotao)
{
    // A new menu for each way of closing, since the first pass leaves its own closed.
    for (bool esc : {true, false}) {
        TfrmMenuAuxiliar menu(*pdv);
        menu.show();
        if (esc)
            Esc(acoes::Foco(&menu));
        else
            acoes::Clique(menu.btnFechar);
        EXPECT_FALSE(menu.isVisible()) << esc;
    }
}
