// The finished-sale console on the demo shop, its documents issued through the
// SAT emulator of this build: the day's list and the number search with
// accepted, refused, cancelled and undocumented sales; the extrato and the
// plain receipt printed again; cancelling and sending from the console, with
// the rows they leave; the refusals.
#include "DialogosPDV.h"
#include "EmuladorSAT.h"
#include "FerramentasPdf.h"
#include "LeitorEscPos.h"
#include "ServidorSMTPTeste.h"
#include "VendaAceitacao.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/EmailCupomCliente.h"
#include "core/fiscal/EmissaoFiscal.h"
#include "core/fiscal/EmissorSAT.h"
#include "core/fiscal/VendasFinalizadas.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "devices/sat/ExtratoSAT.h"
#include "ui/fiscal/TfrmConsultaVendaFinalizada.h"
#include "ui/fiscal/TfrmEmailCupomCliente.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/sale/TfrmDocumento.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QDateEdit>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTableView>
#include <QTcpServer>

using namespace dialogos;

namespace {

// Swallows the lines, progress and pauses of an emission, so the fixture can send and cancel
// documents without a progress window. Whether a document was accepted is then read from the
// database or from the console, not from this panel.
class TPainelMudo : public TPainelEmissaoFiscal
{
    void Linha(const QString &, TCorLinhaFiscal) override {}
    void Progresso(int) override {}
    void Pausa(int) override {}
};

// Each test builds its own day: GravaVenda stores a sale, Emite sends its document, Cancela
// cancels it, and Abre opens the console on the result. The console lists the day when it is
// built, so sales go in before Abre, or the test calls ListaDia afterwards.
class ConsultaVendaFinalizadaTest : public TTesteDialogosPDV
{
protected:
    void SetUp() override
    {
        TTesteDialogosPDV::SetUp();
        // An ASSERT that fails in the base SetUp only leaves that function. Without this check the
        // lines below would go on to use a folder and a module that may not be there.
        if (HasFatalFailure())
            return;
        aparelho = std::make_unique<TEmuladorSATNaPasta>(*pasta);
        modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
        // The accessor hands out a reference to one value shared by the whole process, so the
        // change outlives this test unless TearDown puts a value back.
        TfrmProgressoNFCe::PausaLinhaMs() = 0;
        // The hook is shared by the process too. It lets the password window find out whether the
        // console is open, judged by the console's current instance.
        TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = [] {
            return TfrmConsultaVendaFinalizada::Instancia() != nullptr;
        };
        // The sale the fixture stored is of no interest here.
        ExecutaSQL(QStringLiteral("UPDATE VENDA SET DATA_VENDA = DATA_VENDA - 400"));
    }

    // GoogleTest runs this even after SetUp has failed, so each step must also work when
    // `aparelho` was never created; resetting an empty pointer does nothing.
    void TearDown() override
    {
        TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = {};
        // SetUp does not save the earlier value, so later tests in the same process get the 200
        // written here.
        TfrmProgressoNFCe::PausaLinhaMs() = 200;
        // The emulator was built on the test folder, so it goes before the base class tears its
        // own things down.
        aparelho.reset();
        TTesteDialogosPDV::TearDown();
    }

    // Sale `numero` of the demo's rice, stored as the till stores it at
    // `hora` today, paid in cash.
    void GravaVenda(const QString &numero, const QTime &hora, const QString &cpf = {})
    {
        TTVenda venda;
        venda.FNumeroVenda = numero;
        venda.FCodigoCliente = QStringLiteral("001");
        venda.FDataVenda = Hoje();
        venda.FHoraVenda = hora;
        venda.FCpfCnpjCliente = cpf;
        venda.FStatusPDV = spAberto;
        // Created on the heap because the sale receives the pointer at AdicionarItem; nothing here
        // deletes it.
        auto *item = new TItemVenda;
        item->FNVenda = numero;
        item->FEan13 = QStringLiteral("7898024005926");
        item->FCodigoProduto = QStringLiteral("001");
        item->FDescricaoProduto = QStringLiteral("ARROZ BRANCO TIPO 1");
        item->FDescricaoCupom = item->FDescricaoProduto;
        item->FUnidade = QStringLiteral("UN");
        // Quantity, price and line total are set by hand and must agree: 2 x 6.49 = 12.98, which
        // the console tests expect as "12,98" in both the items and the payments grid.
        item->FQtde = 2;
        item->FValorProduto = 6.49;
        item->FValorTotalProduto = 12.98;
        item->FStatusProduto = QStringLiteral("A");
        venda.AdicionarItem(item);
        // FTotal is not set in this method, so it is read only after the item has been added. The
        // same total serves as cash, as amount paid and as the single payment line.
        venda.FDinheiro = venda.FTotal;
        venda.FValPago = venda.FTotal;
        venda.FStatusVenda = svFinalizada;
        QSqlDatabase banco = dmConexao().Conexao();
        // The whole store is one transaction, confirmed only after it returns. The call below
        // needs its leading "::", because this method has the same name and would otherwise hide
        // the free function.
        TTransacao transacao(banco);
        ::GravaVenda(banco, venda, {{numero, venda.FTotal, QStringLiteral("01"), 1}}, {}, 1);
        transacao.Confirma();
    }

    // Goes through the resend path, which takes just the sale number, so the sale must already be
    // stored. The outcome is not checked here, since a refusal is one of the states the tests
    // want.
    void Emite(const QString &numero)
    {
        TEmissorSAT emissor;
        TPainelMudo painel;
        TEmissaoFiscal(emissor, painel).ReenviarNFCe(numero);
    }

    // The device cancels only its last CF-e, so this has to follow the emission of the same sale
    // with no other accepted in between.
    void Cancela(const QString &numero)
    {
        TEmissorSAT emissor;
        TPainelMudo painel;
        TEmissaoFiscal(emissor, painel).CancelarNFCe(numero, QStringLiteral("001"));
    }

    // 901 accepted; 902 refused, then accepted; 903 stored without a document;
    // 904 accepted and cancelled; 905 refused; 906 accepted, yesterday.
    void PreparaVendas()
    {
        GravaVenda(QStringLiteral("901"), QTime(9, 1));
        Emite(QStringLiteral("901"));
        GravaVenda(QStringLiteral("902"), QTime(9, 2));
        // The setting stays in force until it is written again: with 2 the device refuses, with 0
        // it accepts. Each refused emission is therefore followed by a return to 0, or the later
        // sales would be refused as well.
        aparelho->Configura("estadoOperacao=2\n");
        Emite(QStringLiteral("902"));
        aparelho->Configura("estadoOperacao=0\n");
        // The second attempt adds a row beside the refused one, so 902 has two sale documents and
        // appears twice in the console.
        Emite(QStringLiteral("902"));
        GravaVenda(QStringLiteral("903"), QTime(9, 3));
        GravaVenda(QStringLiteral("904"), QTime(9, 4));
        Emite(QStringLiteral("904"));
        // Must stay directly after 904's emission; once 906 is accepted the device would no longer
        // cancel 904.
        Cancela(QStringLiteral("904"));
        GravaVenda(QStringLiteral("905"), QTime(9, 5), QStringLiteral("52998224725"));
        aparelho->Configura("estadoOperacao=2\n");
        Emite(QStringLiteral("905"));
        aparelho->Configura("estadoOperacao=0\n");
        // Issued last on purpose: 906 is then the device's last document, the one the cancellation
        // test can really cancel.
        GravaVenda(QStringLiteral("906"), QTime(9, 6));
        Emite(QStringLiteral("906"));
        // The sale is moved to yesterday only after its document was issued, and only the date in
        // VENDA changes. It leaves today's list but can still be found by number.
        ExecutaSQL(QStringLiteral("UPDATE VENDA SET DATA_VENDA = :d WHERE N_VENDA = '906'"),
                   {{"d", Hoje().addDays(-1)}});
        // Drops whatever the preparation reported, so that a test sees only the messages of its
        // own steps.
        mensagens->Mensagens.clear();
    }

    // The window is shown and not just built, because the tests read its focus and send it keys.
    std::unique_ptr<TfrmConsultaVendaFinalizada> Abre()
    {
        auto janela = std::make_unique<TfrmConsultaVendaFinalizada>();
        janela->show();
        return janela;
    }

    // The sale number of every row, in order (each row with its icon).
    static QStringList Linhas(const TfrmConsultaVendaFinalizada &j)
    {
        QStringList r;
        const QAbstractItemModel *m = j.grdVendas->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            EXPECT_FALSE(m->index(i, 0).data(Qt::DecorationRole).isNull());
            r << m->index(i, 2).data().toString();
        }
        return r;
    }

    // Gives one text for each sale, such as "901:enviada", so that a whole day compares in a
    // single check. A situation outside the four cases would leave the part after the colon empty
    // and fail the comparison.
    static QStringList Situacoes(const std::vector<TVendaFinalizada> &vendas)
    {
        QStringList r;
        for (const TVendaFinalizada &v : vendas) {
            const char *s = "";
            switch (SituacaoVendaFinalizada(v)) {
            case TSituacaoVendaFinalizada::Enviada:
                s = "enviada";
                break;
            case TSituacaoVendaFinalizada::Cancelada:
                s = "cancelada";
                break;
            case TSituacaoVendaFinalizada::ComErro:
                s = "erro";
                break;
            case TSituacaoVendaFinalizada::Nenhuma:
                s = "nenhuma";
                break;
            }
            r << v.N_VENDA + QLatin1Char(':') + QLatin1String(s);
        }
        return r;
    }

    // `ocorrencia` picks among rows with the same number and is counted down only on a match. For
    // 902 with 1, the first row takes it to 0 and the second is chosen. When no row fits, the test
    // is marked as failed but goes on with the earlier selection.
    void Seleciona(TfrmConsultaVendaFinalizada &j, const QString &numero, int ocorrencia = 0)
    {
        const QAbstractItemModel *m = j.grdVendas->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 2).data().toString() == numero && ocorrencia-- == 0) {
                j.grdVendas->setCurrentIndex(m->index(i, 1));
                return;
            }
        ADD_FAILURE() << "venda fora da lista: " << numero.toStdString();
    }

    // Binds the sale number to :v, so each statement passed in must use that name.
    static QString Valor(const QString &sql, const QString &venda)
    {
        return ConsultaValor(sql, {{"v", venda}}).toString();
    }

    std::unique_ptr<TEmuladorSATNaPasta> aparelho;
};

// The preparation gives six rows for today from five sales: 901, 903, 904 and 905 once each and
// 902 twice. 906 belongs to yesterday.
TEST_F(ConsultaVendaFinalizadaTest, ListaDoDiaEPesquisaPorNumero)
{
    PreparaVendas();
    auto j = Abre();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Formulário :- Consultar Vendas"));
    EXPECT_TRUE(MostraTexto(*j, QStringLiteral("CONSULTAR VENDAS")));
    EXPECT_EQ(j->dtpData->date(), Hoje());
    // Each sale once per sale document row, the latest first; the cancellation
    // row of 904 is not listed.
    EXPECT_EQ(Linhas(*j), (QStringList{"905", "904", "903", "902", "902", "901"}));
    EXPECT_EQ(j->lblQuantidade->text(), QStringLiteral("Vendas Finalizadas (06)"));
    // The grid shows the situation only as an icon, so the same day is also asked from the query
    // directly and classified by name.
    const std::vector<TVendaFinalizada> dia = VendasDoDia(Hoje());
    // Only positions 3 and 4, the two rows of 902, are sorted; "902:enviada" comes before
    // "902:erro". The order of the other rows is still checked as the query gave it.
    QStringList situacoes = Situacoes(dia);
    // The two rows of 902 in either order.
    std::sort(situacoes.begin() + 3, situacoes.begin() + 5);
    EXPECT_EQ(situacoes, (QStringList{"905:erro", "904:cancelada", "903:erro", "902:enviada",
                                      "902:erro", "901:enviada"}));
    // The first row is chosen, with its details, lines and payments.
    EXPECT_EQ(j->VendaSelecionada()->N_VENDA, QStringLiteral("905"));
    EXPECT_EQ(j->Detalhe(QStringLiteral("CPF_CLIENTE"))->text(), QStringLiteral("52998224725"));
    EXPECT_EQ(j->grdItens->model()->rowCount(), 1);
    EXPECT_EQ(j->grdItens->model()->index(0, 2).data().toString(),
              QStringLiteral("ARROZ BRANCO TIPO 1"));
    EXPECT_EQ(j->grdItens->model()->index(0, 6).data().toString(), QStringLiteral("12,98"));
    // Fatal, because the next line reads the first payment row.
    ASSERT_EQ(j->grdPagamentos->model()->rowCount(), 1);
    EXPECT_EQ(j->grdPagamentos->model()->index(0, 1).data().toString(), QStringLiteral("12,98"));

    // The number typed: only sales with a sale document, of any day.
    // It is looked up once the typing pauses.
    j->edtNumeroVenda->setFocus();
    Digita(j->edtNumeroVenda, QStringLiteral("90"));
    // Right after the keys the list is still the day's, as the search waits for a pause in the
    // typing.
    EXPECT_EQ(Linhas(*j).size(), 6);
    // The row count cannot show that the search has run: there are six rows before and six after
    // (901, 902 twice, 904, 905 and 906). The sign is 903 leaving the list, since it has no
    // document.
    EXPECT_TRUE(acoes::Espera([&] { return !Linhas(*j).contains(QStringLiteral("903")); }, 3000));
    QStringList prefixo = Linhas(*j);
    EXPECT_FALSE(prefixo.contains(QStringLiteral("903")));
    EXPECT_TRUE(prefixo.contains(QStringLiteral("906")));
    EXPECT_EQ(prefixo.size(), 6);
    // Enter looks it up at once, and the grid takes the keys.
    j->edtNumeroVenda->setFocus();
    // The typing continues the text in the field: "90" and "1" make "901". The "9" typed further
    // down makes "9019", which matches no sale.
    Digita(j->edtNumeroVenda, QStringLiteral("1"));
    Enter(j->edtNumeroVenda);
    EXPECT_EQ(Linhas(*j), QStringList{"901"});
    EXPECT_EQ(j->focusWidget(), j->grdVendas);
    EXPECT_EQ(j->lblQuantidade->text(), QStringLiteral("Vendas Finalizadas (01)"));
    // TIPO 'V' is the sale's own document; a cancellation is stored as a separate row with TIPO
    // 'C'.
    const QString chave =
        Valor(QStringLiteral("SELECT CHAVE FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"), "901");
    EXPECT_EQ(j->Detalhe(QStringLiteral("CHAVE"))->text(), chave);
    EXPECT_EQ(j->Detalhe(QStringLiteral("FUNCIONARIO"))->text(),
              Valor(QStringLiteral("SELECT NOME FROM USUARIO WHERE COD_USER = "
                                   "(SELECT COD_FUNC FROM VENDA WHERE N_VENDA = :v)"),
                    "901"));
    j->edtNumeroVenda->setFocus();
    Digita(j->edtNumeroVenda, QStringLiteral("9"));
    Enter(j->edtNumeroVenda);
    EXPECT_TRUE(Linhas(*j).isEmpty());
    // An empty list has its own caption, with a plain (0) instead of two digits, and the details
    // of the sale shown before are cleared.
    EXPECT_EQ(j->lblQuantidade->text(), QStringLiteral("Venda Finalizadas (0)"));
    EXPECT_EQ(j->Detalhe(QStringLiteral("CHAVE"))->text(), QString());

    // Emptied: the day again; another day: its sales.
    j->edtNumeroVenda->clear();
    // Called directly, so the test need not wait for the typing pause. With the field empty the
    // console goes back to the chosen date.
    j->PesquisaNumero();
    EXPECT_EQ(Linhas(*j).size(), 6);
    j->dtpData->setDate(Hoje().addDays(-1));
    EXPECT_EQ(Linhas(*j), QStringList{"906"});
    // Searching is silent throughout, even for the number that was not found.
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();
}

TEST_F(ConsultaVendaFinalizadaTest, ImprimeNovamenteOExtratoEORecibo)
{
    // The printer port is a plain file in the test folder, so what was printed can be read back
    // byte by byte.
    const QString porta = pasta->Caminho(QStringLiteral("impressora.prn"));
    aceitacao::PreparaImpressora(*modulo, porta);
    modulo->Grava(Chaves::Geral::POSSUI_APARELHO_SAT, true);
    PreparaVendas();
    auto j = Abre();
    EXPECT_TRUE(j->btnImprimirSAT->isEnabled());

    // F2 on an accepted sale: its extrato, with its key.
    Seleciona(*j, QStringLiteral("901"));
    // The key goes to whichever widget has the focus in the window, as a real key press would.
    acoes::Tecla(acoes::Foco(j.get()), Qt::Key_F2);
    TLeitorEscPos extrato;
    extrato.Ler(aceitacao::LeArquivo(porta));
    QStringList linhas;
    for (const TLinhaLida &l : extrato.linhas)
        linhas << l.texto;
    const QString chave =
        Valor(QStringLiteral("SELECT CHAVE FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"), "901");
    // The stored key starts with a three-character prefix that is not printed, hence mid(3). The
    // lines are joined and their spaces reduced first, so a key broken over two lines is still
    // found.
    EXPECT_TRUE(linhas.join(QLatin1Char(' ')).simplified().contains(ChaveEmGrupos(chave.mid(3))))
        << linhas.join('\n').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ACAO = 'REIMPRESSÃO - VENDA' "
                                   "AND ID_REGISTRO = :v"),
                    "901"),
              QStringLiteral("1"));

    // The extrato is read from the database when its file is gone.
    QFile::remove(porta);
    // ARQUIVO holds the path of the saved document. With that file deleted, the reprint has to
    // take the document from its row.
    QFile::remove(Valor(
        QStringLiteral("SELECT ARQUIVO FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"), "901"));
    j->btnImprimirSATClick();
    // The raw printer bytes are searched here, where the key is split into groups of four, so only
    // the first group is looked for.
    EXPECT_TRUE(aceitacao::LeArquivo(porta).contains(chave.mid(3, 4).toLatin1()));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty()) << mensagens->Titulos().join(',').toStdString();

    // A sale without a document: its plain receipt as a reprint.
    QFile::remove(porta);
    Seleciona(*j, QStringLiteral("903"));
    // The same button falls back to the plain receipt when the sale has no document; the second
    // button prints that receipt as well.
    j->btnImprimirSATClick();
    const QByteArray recibo = aceitacao::LeArquivo(porta);
    EXPECT_TRUE(recibo.contains("ARROZ BRANCO TIPO 1")) << recibo.toStdString();
    EXPECT_TRUE(recibo.contains("903"));
    // Removed before each print, so the next read can only find what that print wrote.
    QFile::remove(porta);
    j->btnImprimirCupomClick();
    EXPECT_TRUE(aceitacao::LeArquivo(porta).contains("ARROZ BRANCO TIPO 1"));

    // Cancelled or refused: nothing printed, the operator told why.
    QFile::remove(porta);
    mensagens->Mensagens.clear();
    Seleciona(*j, QStringLiteral("904"));
    j->btnImprimirSATClick();
    j->btnImprimirCupomClick();
    Seleciona(*j, QStringLiteral("905"));
    j->btnImprimirSATClick();
    // The file was removed before these three clicks, so its absence shows that none of them
    // printed.
    EXPECT_FALSE(QFile::exists(porta));
    QStringList textos;
    for (const auto &m : mensagens->Mensagens)
        textos << m.Titulo + QLatin1Char('|') + m.Texto;
    // In the order of the clicks: 904 by the SAT button, 904 by the receipt button, then 905 by
    // the SAT button.
    EXPECT_EQ(textos, (QStringList{"ALERTA|NÃO É POSSÍVEL IMPRIMIR 2º VIA, VENDA CANCELADA !",
                                   "ALERTA|NÃO É POSSÍVEL IMPRIMIR 2º VIA, VENDA CANCELADA !",
                                   "ALERTA|CUPOM FISCAL CONTENDO ERROS NÃO PODE SER IMPRESSO !"}));

    // The printer off: both print buttons are off.
    modulo->ConfigImpressao->FImpressoraAtiva = 0;
    // A second window is built because the setting was changed after the first one had been
    // opened.
    auto desligada = std::make_unique<TfrmConsultaVendaFinalizada>();
    EXPECT_FALSE(desligada->btnImprimirSAT->isEnabled());
    EXPECT_FALSE(desligada->btnImprimirCupom->isEnabled());
}

TEST_F(ConsultaVendaFinalizadaTest, CancelaEEnviaPeloConsole)
{
    PreparaVendas();
    auto j = Abre();

    // F4 on 901, "Sim": the device cancels only its last CF-e, so it refuses;
    // the operator reads why and the sale stays as it was.
    Seleciona(*j, QStringLiteral("901"));
    // The answer is queued before the key, because the question is asked and answered while the
    // key is being handled.
    mensagens->Respostas = {true};
    acoes::Tecla(acoes::Foco(j.get()), Qt::Key_F4);
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("DESEJA CANCELAR ESSE CUPOM FISCAL ?"));
    EXPECT_TRUE(mensagens->Mensagens.last().Texto.contains(QStringLiteral("Rejeição")))
        << mensagens->Mensagens.last().Texto.toStdString();
    // 'F' is the finished sale and 'C' the cancelled one. A refusal by the device must leave 'F'
    // in place.
    EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :v"), "901"),
              QStringLiteral("F"));

    // 906, the device's last, yesterday's: cancelled with its document,
    // without a supervisor.
    j->dtpData->setDate(Hoje().addDays(-1));
    Seleciona(*j, QStringLiteral("906"));
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    acoes::Tecla(acoes::Foco(j.get()), Qt::Key_F4);
    EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :v"), "906"),
              QStringLiteral("C"));
    // An accepted cancellation leaves two traces: a new row of TIPO 'C' with status 7000, and
    // SITUACAO 'C' on the sale's original row, checked next.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT STATUS FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'C'"), "906"),
        QStringLiteral("7000"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT SITUACAO FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"),
                    "906"),
              QStringLiteral("C"));
    // The row shows it at once, and a second cancellation is refused.
    ASSERT_TRUE(j->VendaSelecionada());
    EXPECT_EQ(j->VendaSelecionada()->N_VENDA, QStringLiteral("906"));
    EXPECT_EQ(SituacaoVendaFinalizada(*j->VendaSelecionada()), TSituacaoVendaFinalizada::Cancelada);
    mensagens->Mensagens.clear();
    j->btnCancelarCupomClick();
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !"));
    // Back to today, as Seleciona finds only listed rows and the sales used below belong to today.
    j->dtpData->setDate(Hoje());

    // "Enviar Cupom" on 903, with the customer's CPF typed.
    Seleciona(*j, QStringLiteral("903"));
    mensagens->Mensagens.clear();
    mensagens->Respostas = {true};
    // Registered before the click, because the document window opens and closes inside it. The
    // callback plays the operator, typing the CPF and saving.
    acoes::QuandoAbrir<TfrmDocumento>([](TfrmDocumento *d) {
        EXPECT_TRUE(d->windowTitle().startsWith(
            QStringLiteral("INFORME O CPF/CNPJ DO CLIENTE OU DEIXE VAZIO")));
        d->edtCPF->setText(QStringLiteral("11144477735"));
        acoes::Clique(d->btnGravar);
    });
    j->btnEnviarCupomClick();
    EXPECT_EQ(mensagens->Mensagens.first().Texto,
              QStringLiteral("DESEJA ENVIAR ESSE CUPOM FISCAL ?"));
    EXPECT_EQ(j->DocumentoCliente, QStringLiteral("11144477735"));
    // The CPF must arrive in three places: the console's field, the stored sale and the XML of the
    // accepted document.
    EXPECT_EQ(Valor(QStringLiteral("SELECT CPF_CLIENTE FROM VENDA WHERE N_VENDA = :v"), "903"),
              QStringLiteral("11144477735"));
    const QString xml = Valor(
        QStringLiteral("SELECT XML FROM NFC_E WHERE N_VENDA = :v AND STATUS = '6000'"), "903");
    EXPECT_TRUE(xml.contains(QStringLiteral("<CPF>11144477735</CPF>"))) << xml.toStdString();
    // The day listed again, 903 now sent.
    EXPECT_EQ(Linhas(*j).count(QStringLiteral("903")), 1);

    // 905 had a CPF: confirmed empty, the CF-e goes without one.
    Seleciona(*j, QStringLiteral("905"));
    mensagens->Respostas = {true};
    acoes::QuandoAbrir<TfrmDocumento>([](TfrmDocumento *d) {
        // The window offers the CPF the sale was stored with, so leaving it out takes a deliberate
        // clearing.
        EXPECT_EQ(d->edtCPF->text(), QStringLiteral("52998224725"));
        d->edtCPF->clear();
        acoes::Clique(d->btnGravar);
    });
    j->btnEnviarCupomClick();
    // COALESCE makes NULL readable as 'nulo'; otherwise it would look the same as an empty text.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT COALESCE(CPF_CLIENTE, 'nulo') FROM VENDA WHERE N_VENDA = :v"),
              "905"),
        QStringLiteral("nulo"));
    const QString xml905 = Valor(
        QStringLiteral("SELECT XML FROM NFC_E WHERE N_VENDA = :v AND STATUS = '6000'"), "905");
    // Fatal, because an empty XML would also contain no CPF tag and the next check would pass for
    // nothing.
    ASSERT_FALSE(xml905.isEmpty());
    EXPECT_FALSE(xml905.contains(QStringLiteral("<CPF>")));

    // The refused row of 902, whose later send was accepted; "Não" sends nothing.
    mensagens->Mensagens.clear();
    // Counted before both attempts and compared after them, so neither the refused resend nor the
    // "Não" may add a row.
    const QString antes =
        Valor(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v"), "902");
    // The two rows of 902 come in either order, so both are tried until one is found that was not
    // accepted.
    for (int i = 0; i < 2; ++i) {
        Seleciona(*j, QStringLiteral("902"), i);
        if (j->VendaSelecionada()->STATUS != QLatin1StringView("6000"))
            break;
    }
    mensagens->Respostas = {true};
    j->btnEnviarCupomClick();
    EXPECT_EQ(mensagens->Mensagens.last().Texto,
              QStringLiteral("ESSE CUPOM FISCAL JÁ FOI ENVIADO !"));
    mensagens->Respostas = {false};
    j->btnEnviarCupomClick();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM NFC_E WHERE N_VENDA = :v"), "902"), antes);

    // With the setting, the supervisor first; Esc leaves the sale as it was.
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_VENDA, true);
    // 905 now has a refused and an accepted row as well; the cancellation needs the accepted one.
    for (int i = 0; i < 2; ++i) {
        Seleciona(*j, QStringLiteral("905"), i);
        if (j->VendaSelecionada()->STATUS == QLatin1StringView("6000"))
            break;
    }
    mensagens->Respostas = {true};
    // Without this flag the test would also pass if the password window never opened, as its
    // callback would just not run.
    bool pediu = false;
    acoes::QuandoAbrir<TfrmSenhaFiscal>([&pediu](TfrmSenhaFiscal *s) {
        pediu = true;
        Esc(acoes::Foco(s));
    });
    j->btnCancelarCupomClick();
    EXPECT_TRUE(pediu);
    EXPECT_EQ(Valor(QStringLiteral("SELECT STATUS FROM VENDA WHERE N_VENDA = :v"), "905"),
              QStringLiteral("F"));
}

TEST_F(ConsultaVendaFinalizadaTest, RecusasSemVendaOuSemDocumento)
{
    // The list is empty here: the fixture moved its own sale 400 days back and this test has
    // stored nothing yet.
    auto j = Abre();
    EXPECT_EQ(j->lblQuantidade->text(), QStringLiteral("Venda Finalizadas (0)"));
    j->btnImprimirSATClick();
    j->btnCancelarCupomClick();
    j->btnEmailClick();
    GravaVenda(QStringLiteral("910"), QTime(10, 0));
    // 910 was stored after the window opened, so the day is listed again by hand. It is never
    // issued, which makes it a selected sale without a document.
    j->ListaDia();
    j->btnGerarPDFClick();
    j->btnEmailClick();
    QStringList textos;
    for (const auto &m : mensagens->Mensagens)
        textos << m.Texto;
    // The first three messages come from the buttons with nothing selected, where printing has its
    // own wording. The last two are for 910: the PDF speaks of printing, the e-mail of sending.
    EXPECT_EQ(textos, (QStringList{"NENHUMA VENDA FOI SELECIONADA !",
                                   "NENHUM REGISTRO SELECIONADO !", "NENHUM REGISTRO SELECIONADO !",
                                   "CUPOM FISCAL CONTENDO ERROS NÃO PODE SER IMPRESSO !",
                                   "CUPOM FISCAL CONTENDO ERROS NÃO PODE SER ENVIADO !"}));
}

// "SAT por E-mail" to a mail server on loopback that wants STARTTLS and a
// login: the XML and the extrato's PDF attached, named after the key and left
// in the program folder; a refused login, a closed port and a silent server
// each end in the error message within the time limit, nothing sent.
TEST_F(ConsultaVendaFinalizadaTest, EmailDoCupomAoCliente)
{
    const TServidorSMTPTeste smtp({TOpcoesSMTPTeste::STARTTLS, true});
    // Replaces the only row of EMAIL and loads the settings again, so the module works with the
    // new account. The failure cases reuse it with another port or password.
    const auto configuraConta = [&](int porta, const QString &senha) {
        ExecutaSQL(QStringLiteral("DELETE FROM EMAIL"));
        ExecutaSQL(
            QStringLiteral("INSERT INTO EMAIL (ID, SMTP, PORTA, USUARIO, SENHA, AUTENTICACAO, "
                           "NOME_REMETENTE, EMAIL_REMETENTE) VALUES (1, :h, :p, :u, :s, 2, "
                           "'PADARIA', 'contato@padaria.com.br')"),
            {{"h", smtp.Host()},
             {"p", QString::number(porta)},
             {"u", smtp.Usuario()},
             {"s", senha}});
        modulo->LoadConfig();
    };
    configuraConta(smtp.Porta(), smtp.Senha());
    // Names the test server's own CA, so that its certificate can be verified during STARTTLS.
    modulo->Grava(Chaves::Email::CERTIFICADO_CA, smtp.ArquivoCA());
    // A short limit in seconds, so that the silent server at the end does not hold up the test.
    modulo->Grava(Chaves::Email::TEMPO_LIMITE_SEGUNDOS, 3);
    const QString empresa = modulo->ConfigEmpresa->FRazaoSocial;
    GravaVenda(QStringLiteral("901"), QTime(9, 1));
    Emite(QStringLiteral("901"));
    const QString chave =
        Valor(QStringLiteral("SELECT CHAVE FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"), "901");
    const QString numero = Valor(
        QStringLiteral("SELECT NUMERO_NFC_E FROM NFC_E WHERE N_VENDA = :v AND TIPO = 'V'"), "901");
    // Kept for comparison: making the PDF must leave the printer settings as they were.
    const int escposAntes = modulo->ConfigImpressao->FImpressoraESCPOS;
    auto j = Abre();

    // One complete send: "Sim" to the question, then the address typed and confirmed with Enter.
    // The messages are cleared first, so each run should leave exactly two, the question and the
    // result.
    const auto envia = [&] {
        mensagens->Mensagens.clear();
        mensagens->Respostas = {true};
        acoes::QuandoAbrir<TfrmEmailCupomCliente>([](TfrmEmailCupomCliente *e) {
            e->edtEmail->setText(QStringLiteral("joao.silva@exemplo.com.br"));
            Enter(e->edtEmail);
        });
        j->btnEmailClick();
    };
    envia();
    ASSERT_EQ(mensagens->Mensagens.size(), 2) << mensagens->Titulos().join(',').toStdString();
    EXPECT_EQ(mensagens->Mensagens[0].Texto,
              QStringLiteral("DESEJA ENVIAR O CUPOM FISCAL POR EMAIL ?"));
    EXPECT_EQ(mensagens->Mensagens[1].Titulo, QStringLiteral("E-MAIL ENVIADO COM SUCESSO !"));
    EXPECT_EQ(mensagens->Mensagens[1].Texto,
              QStringLiteral("FOI ENVIADO UM E-MAIL CONTENDO XML E O PDF DO CUPOM FISCAL.\r\n\r\n"
                             "E-MAIL DO DESTINATÁRIO: joao.silva@exemplo.com.br\r\n"
                             "CUPOM FISCAL Nº: ")
                  + numero + QStringLiteral("\r\nCHAVE DE ACESSO Nº: ") + chave);

    ASSERT_EQ(smtp.Mensagens().size(), 1);
    const QJsonObject m = TServidorSMTPTeste::LeMensagem(smtp.Mensagens().first());
    EXPECT_EQ(m[QStringLiteral("assunto")].toString(),
              QStringLiteral("CUPOM FISCAL SAT - ") + empresa);
    // The mail goes out under the login's address, while the configured sender address is used for
    // replies.
    EXPECT_EQ(
        m[QStringLiteral("de")].toArray()[0].toObject()[QStringLiteral("endereco")].toString(),
        smtp.Usuario());
    EXPECT_EQ(m[QStringLiteral("responder")]
                  .toArray()[0]
                  .toObject()[QStringLiteral("endereco")]
                  .toString(),
              QStringLiteral("contato@padaria.com.br"));
    EXPECT_EQ(
        m[QStringLiteral("para")].toArray()[0].toObject()[QStringLiteral("endereco")].toString(),
        QStringLiteral("joao.silva@exemplo.com.br"));
    // Line ends and outer blank space are levelled on both sides, so only the wording of the body
    // is compared.
    EXPECT_EQ(
        m[QStringLiteral("corpo")].toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed(),
        CorpoEmailCupom(numero, chave, empresa)
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .trimmed());
    EXPECT_TRUE(m[QStringLiteral("defeitos")].toArray().isEmpty());
    const QJsonArray anexos = m[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 2);
    const QDir programa(pasta->Caminho());
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("nome")].toString(),
              chave + QStringLiteral(".xml"));
    EXPECT_EQ(anexos[1].toObject()[QStringLiteral("nome")].toString(),
              chave + QStringLiteral(".pdf"));
    const QByteArray xml = aceitacao::LeArquivo(programa.filePath(chave + QStringLiteral(".xml")));
    // The attachment is decoded from base64 and must equal, byte for byte, the file left in the
    // folder.
    EXPECT_EQ(
        QByteArray::fromBase64(anexos[0].toObject()[QStringLiteral("dados")].toString().toLatin1()),
        xml);
    EXPECT_TRUE(xml.contains(chave.toLatin1()));
    const QString arquivoPdf = programa.filePath(chave + QStringLiteral(".pdf"));
    EXPECT_EQ(
        QByteArray::fromBase64(anexos[1].toObject()[QStringLiteral("dados")].toString().toLatin1()),
        aceitacao::LeArquivo(arquivoPdf));
    // The PDF is the extrato of that document: its key in groups.
    const QString texto = pdf::LinhasPdf(arquivoPdf).join(QLatin1Char(' ')).simplified();
    EXPECT_TRUE(texto.contains(ChaveEmGrupos(chave.mid(3)))) << texto.toStdString();
    // The printer's own road is as it was.
    EXPECT_EQ(modulo->ConfigImpressao->FImpressoraESCPOS, escposAntes);
    EXPECT_EQ(modulo->ConfigImpressao->FPreviewExtrato, 0);

    // The failures: the message names the reason; nothing reaches the server.
    QTcpServer fechado;
    // Listening without naming a port lets the system pick a free one. Once the listener is closed
    // again, that port should refuse connections.
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost));
    const int portaFechada = fechado.serverPort();
    fechado.close();
    const TServidorSMTPTeste lento({TOpcoesSMTPTeste::STARTTLS, true, 30});
    // Each case changes one thing from the account that worked: the password, the port, or the
    // server behind the port.
    const struct
    {
        const char *caso;
        int porta;
        QString senha;
    } falhas[] = {{"senha recusada", smtp.Porta(), QStringLiteral("errada")},
                  {"porta fechada", portaFechada, smtp.Senha()},
                  {"servidor mudo", lento.Porta(), smtp.Senha()}};
    for (const auto &f : falhas) {
        configuraConta(f.porta, f.senha);
        QElapsedTimer relogio;
        relogio.start();
        envia();
        // 20 seconds leave ample room above the 3-second limit on a slow machine, yet still catch
        // a send that hangs.
        EXPECT_LT(relogio.elapsed(), 20000) << f.caso;
        ASSERT_EQ(mensagens->Mensagens.size(), 2) << f.caso;
        EXPECT_EQ(mensagens->Mensagens[1].Titulo, QStringLiteral("ERRO AO ENVIAR E-MAIL"))
            << f.caso;
        EXPECT_TRUE(mensagens->Mensagens[1].Texto.startsWith(QStringLiteral("Motivo:\r\n")))
            << f.caso;
        // "Motivo:" with its line break takes 9 characters, so more than 12 means that at least
        // four characters of reason follow.
        EXPECT_GT(mensagens->Mensagens[1].Texto.size(), 12) << f.caso;
        // The reason shown to the operator must not repeat the password that was tried.
        EXPECT_FALSE(mensagens->Mensagens[1].Texto.contains(f.senha)) << f.caso;
    }
    // Still the one mail of the successful send.
    EXPECT_EQ(smtp.Mensagens().size(), 1);
    EXPECT_TRUE(lento.Mensagens().isEmpty());
}

// The address window: Enter sends, an empty or malformed address keeps it open
// with the reason, Esc closes it without an address.
TEST_F(ConsultaVendaFinalizadaTest, JanelaDoEnderecoDeEmail)
{
    TfrmEmailCupomCliente janela;
    janela.show();
    EXPECT_TRUE(MostraTexto(janela, QStringLiteral("Informe o E-mail do Destinatário")));
    EXPECT_EQ(janela.btnEnviar->text(), QStringLiteral("Enviar E-mail"));
    EXPECT_EQ(janela.focusWidget(), janela.edtEmail);
    Enter(janela.edtEmail);
    // A line break could start a further mail header, here a Bcc, so such an address must be
    // refused as malformed and not cut at the break.
    janela.edtEmail->setText(QStringLiteral("cliente@exemplo\r\nBcc: outro@exemplo.com"));
    Enter(janela.edtEmail);
    janela.edtEmail->setText(QStringLiteral("cliente@"));
    // The button has to apply the same check as Enter.
    acoes::Clique(janela.btnEnviar);
    EXPECT_TRUE(janela.isVisible());
    QStringList textos;
    for (const auto &m : mensagens->Mensagens)
        textos << m.Texto;
    // One message for each attempt, in order: the empty field, the address with the line break,
    // the address without a domain.
    EXPECT_EQ(textos, (QStringList{"PARA ENVIAR O E-MAIL É NECESSÁRIO PREENCHER O DESTINATÁRIO !",
                                   "O E-MAIL DO DESTINATÁRIO NÃO É VÁLIDO !",
                                   "O E-MAIL DO DESTINATÁRIO NÃO É VÁLIDO !"}));
    janela.edtEmail->setText(QStringLiteral("  joao.silva@exemplo.com.br "));
    Enter(janela.edtEmail);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    // The spaces typed around the address are gone from the value handed to the caller.
    EXPECT_EQ(janela.Destinatario(), QStringLiteral("joao.silva@exemplo.com.br"));

    TfrmEmailCupomCliente outra;
    outra.show();
    outra.edtEmail->setText(QStringLiteral("joao@exemplo.com"));
    Esc(outra.edtEmail);
    // Rejected is also the result of a dialog that never finished, so this check is the one that
    // shows Esc closed the window.
    EXPECT_FALSE(outra.isVisible());
    EXPECT_EQ(outra.result(), QDialog::Rejected);
}

} // namespace
