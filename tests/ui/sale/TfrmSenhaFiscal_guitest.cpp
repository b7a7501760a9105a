// The supervisor window, typed into as an operator would (real widgets,
// offscreen, demo shop in an embedded database): who may authorise what, and what
// an authorisation sets off.
#include "DialogosPDV.h"

#include "LeitorEscPos.h"
#include "core/config/ChavesConfiguracao.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/uSenhaFiscal.h"

#include <QFile>
#include <QLabel>

using namespace dialogos;

namespace {

// Shown for a wrong password and for an employee's valid one alike, so the window does not tell
// the operator which it was. The cases below name it by the marker NAO_LIBERADO.
const QString kNaoLiberado =
    QStringLiteral("USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA.");

// What happened in the window during one request.
struct TTentativa
{
    // Set first in the callback. While it is false no window opened, and the other fields still
    // hold their defaults and prove nothing.
    bool abriu = false;
    bool publicada = false;    // Instancia() was the window
    bool ficouAberta = false;  // still open after Enter
    // Filled only when Enter left the window open; after an authorisation it keeps its initial
    // empty value.
    QString campoDepois;       // the password field after Enter
    QString mostrado;          // the field as shown while typed
};

// Queues an answer for the supervisor window, then starts a request either straight through
// Solicitar() or through an action of the till. Responde() records what the window did in a
// TTentativa, and the tests compare that record with the returned answer, the recorded messages,
// the database rows and the bytes sent to the drawer. The answer has to be queued before the
// request, because the request returns only once the window has closed.
class TfrmSenhaFiscalTest : public TTesteDialogosPDV
{
protected:
    // The hooks are static and outlive the test. ConsoleDeVendasEClientes installs one that holds
    // a reference to a local variable, so they are emptied here before the next test can open a
    // window.
    void TearDown() override
    {
        TfrmSenhaFiscal::Ganchos() = {};
        TTesteDialogosPDV::TearDown();
    }

    // Answers the next supervisor window with `senha` and Enter; when the window
    // stays open, Esc.
    static void Responde(TTentativa &t, const QString &senha)
    {
        // `t` is held by reference, so it must live until the request has returned; `senha` is
        // copied. The callback runs while the window is open, which is why it can look at
        // Instancia() and at the field.
        acoes::QuandoAbrir<TfrmSenhaFiscal>([&t, senha](TfrmSenhaFiscal *j) {
            t.abriu = true;
            t.publicada = TfrmSenhaFiscal::Instancia() == j;
            // Typing goes to whatever has the focus instead of naming edtSenha, so a window that
            // opened with the focus elsewhere would fail the cases.
            Digita(acoes::Foco(j), senha);
            // Read before Enter, because a refusal empties the field. displayText() gives the
            // masked characters, text() the real ones.
            t.mostrado = j->edtSenha->displayText();
            Enter(acoes::Foco(j));
            // An authorisation closes the window within this Enter; a refusal leaves it visible,
            // and then Esc must end it or the request would not return.
            t.ficouAberta = j->isVisible();
            if (t.ficouAberta) {
                t.campoDepois = j->edtSenha->text();
                Esc(acoes::Foco(j));
            }
        });
    }

    // The drawer printer writes into a file of the test folder.
    QString ConfiguraGaveta(int modelo = 1)
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("gaveta.prn"));
        // Several cases of one test share this path. Without the removal, a pulse written for an
        // earlier case could be taken for one of the current case.
        QFile::remove(arquivo);
        modulo->Grava(Chaves::Gaveta::MODELO, modelo);
        modulo->Grava(Chaves::Gaveta::PORTA, arquivo);
        return arquivo;
    }

    static QStringList Eventos(const QString &arquivo)
    {
        QFile f(arquivo);
        // No file means that nothing was sent to the port, which is the normal outcome of a
        // refused request, so it yields an empty list and not a failure.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Turns the raw printer bytes into readable events, such as "gaveta 0 25 250" for a drawer
        // pulse, so that tests compare words and not escape codes.
        TLeitorEscPos leitor;
        leitor.Ler(f.readAll());
        return leitor.eventos;
    }

    static int Linhas(const QString &sql)
    {
        // For COUNT(*) queries: the single value of the result as a number.
        return ConsultaValor(sql).toInt();
    }
};

} // namespace

TEST_F(TfrmSenhaFiscalTest, JanelaTextosEAsteriscos)
{
    // Built directly and never shown: the title, flags, Instancia() and the log entry must all be
    // in place once the constructor has finished.
    TfrmSenhaFiscal janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("INFORME A SENHA DO FISCAL PARA AUTORIZAÇÃO"));
    bool cabecalho = false;
    // The heading is looked for among all child labels by its text, so the test does not depend on
    // the label's name or position.
    for (const QLabel *l : janela.findChildren<QLabel *>())
        cabecalho = cabecalho || l->text() == QStringLiteral("SENHA DO FISCAL");
    EXPECT_TRUE(cabecalho);
    EXPECT_TRUE(janela.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(TfrmSenhaFiscal::Instancia(), &janela);
    EXPECT_EQ(Logs(), QStringList{QStringLiteral("SENHA FISCAL @ 0")});
}

// Runs each credential through the same request and checks both sides of it: what the window did
// and what the requester got back.
TEST_F(TfrmSenhaFiscalTest, QuemAutorizaUmaRespostaDoSolicitante)
{
    // Blanks around a password are ignored, yet a field with nothing but blanks gets the general
    // refusal. The message asking for a password belongs to the truly empty field.
    const struct
    {
        const char *caso;
        const char *senha;
        bool autoriza;
        const char *mensagem; // nullptr: none
    } casos[] = {
        {"senha do supervisor", "admin123", true, nullptr},
        {"crachá do supervisor", "2900000000018", true, nullptr},
        {"senha com brancos em volta", "  admin123 ", true, nullptr},
        {"senha errada", "admin12", false, "NAO_LIBERADO"},
        {"senha do funcionário", "caixa123", false, "NAO_LIBERADO"},
        {"crachá do funcionário", "2900000000025", false, "NAO_LIBERADO"},
        {"só brancos", "   ", false, "NAO_LIBERADO"},
        {"campo vazio", "", false, "É NECESSÁRIO INFORMAR A SENHA DO FISCAL !"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The recorder keeps adding messages, and each case counts exactly one or none, so it
        // starts from an empty list.
        mensagens->Mensagens.clear();
        // A mark that no user code equals. If it is still there after a refusal, the request left
        // the caller's variable alone; after an authorisation it must have become the supervisor's
        // code 001.
        QString quem = QStringLiteral("?");
        TTentativa t;
        Responde(t, QString::fromUtf8(c.senha));
        const bool resposta = TfrmSenhaFiscal::Solicitar(afSuprimentoSangria, &quem);

        ASSERT_TRUE(t.abriu);
        EXPECT_TRUE(t.publicada);
        EXPECT_EQ(resposta, c.autoriza);
        EXPECT_EQ(quem, c.autoriza ? QStringLiteral("001") : QStringLiteral("?"));
        EXPECT_EQ(t.ficouAberta, !c.autoriza);
        // One asterisk per typed character, blanks included: "  admin123 " is 2 + 8 + 1, so 11
        // asterisks. The size is taken after decoding UTF-8, as bytes could outnumber characters.
        EXPECT_EQ(t.mostrado, QString(QString::fromUtf8(c.senha).size(), QLatin1Char('*')));
        // The published pointer must be gone after either outcome, since the window it named has
        // been closed.
        EXPECT_EQ(TfrmSenhaFiscal::Instancia(), nullptr);
        if (!c.mensagem) {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty());
            continue;
        }
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        const TMensagemGravada &m = mensagens->Mensagens.first();
        EXPECT_EQ(m.Tipo, tmErro);
        EXPECT_EQ(m.Titulo, QStringLiteral("ALERTA"));
        // The marker stands for the long refusal text; any other entry in the table is the
        // expected text itself.
        EXPECT_EQ(m.Texto, qstrcmp(c.mensagem, "NAO_LIBERADO") == 0 ? kNaoLiberado
                                                                   : QString::fromUtf8(c.mensagem));
        // A refused password is emptied for the next try; an empty one stays empty.
        EXPECT_TRUE(t.campoDepois.isEmpty());
    }
}

TEST_F(TfrmSenhaFiscalTest, EscNaoAutorizaNemMudaNada)
{
    // An open sale with three lines gives the refused requests something they could change: a
    // discount and a cancellation of the sale are both asked for and both abandoned.
    AbreVenda();
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *j) { Esc(acoes::Foco(j)); });
    EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(afAcrescimoDescontoVenda));
    acoes::QuandoAbrir<TfrmSenhaFiscal>([](TfrmSenhaFiscal *j) { Esc(acoes::Foco(j)); });
    EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(afCancelarVenda));

    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
    EXPECT_EQ(TfrmSenhaFiscal::Instancia(), nullptr);
    EXPECT_EQ(pdv->Sessao().Venda().FStatusPDV, spAberto);
    EXPECT_EQ(pdv->Sessao().Venda().QtdeItemAtivoLista(), 3);
    // An authorised cancellation leaves the supervisor's code here, so an empty value shows that
    // Esc got no such step started.
    EXPECT_TRUE(pdv->Sessao().Venda().FCodigoAdmin.isEmpty());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM VENDA_CANCELADA")), 0);
    // Opening the window is logged even when it is left with Esc, hence two equal entries for the
    // two requests.
    EXPECT_EQ(Logs(), (QStringList{QStringLiteral("SENHA FISCAL @ 0"), QStringLiteral("SENHA FISCAL @ 0")}));
}

// Each row pairs an action with one permission setting and a credential. The permission widens who
// may authorise and takes nothing from the supervisor, who passes with it on or off.
TEST_F(TfrmSenhaFiscalTest, FuncionarioSoOndeAConfiguracaoPermite)
{
    const struct
    {
        const char *caso;
        TAcaoFiscal acao;
        TChaveBool chave;
        bool permite;
        const char *senha;
        bool autoriza;
    } casos[] = {
        {"gaveta, funcionário sem permissão", afAbrirGaveta, Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, false, "caixa123", false},
        {"gaveta, funcionário com permissão", afAbrirGaveta, Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, true, "caixa123", true},
        {"gaveta, crachá do funcionário com permissão", afAbrirGaveta, Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, true, "2900000000025", true},
        {"gaveta, supervisor com permissão ao funcionário", afAbrirGaveta, Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, true, "admin123", true},
        {"gaveta, supervisor", afAbrirGaveta, Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA, false, "admin123", true},
        {"juros, funcionário com permissão", afEditarJurosParcela, Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_JUROS, true, "caixa123", true},
        {"desconto da parcela, funcionário sem permissão", afEditarDescontoParcela, Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_DESCONTO, false, "caixa123", false},
        {"desconto da parcela, funcionário com permissão", afEditarDescontoParcela, Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_DESCONTO, true, "caixa123", true},
        {"valor da parcela, funcionário com permissão", afEditarValorParcela, Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA, true, "caixa123", true},
        // Another action's permission lets no employee through.
        {"excluir pagamento, permissão de outra ação", afExcluirPagamento, Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA, true, "caixa123", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        const QString arquivo = ConfiguraGaveta();
        // Settings written for one row stay for the next. All four permissions are switched off
        // first, so that the row's own setting, written after this loop, is the only one that can
        // let an employee through.
        for (const TChaveBool &chave : {Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA,
                                        Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_JUROS,
                                        Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_DESCONTO,
                                        Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA})
            modulo->Grava(chave, false);
        modulo->Grava(c.chave, c.permite);

        TTentativa t;
        Responde(t, QString::fromUtf8(c.senha));
        if (c.acao == afAbrirGaveta) {
            // The till's Ctrl+G: the supervisor window, then the drawer.
            modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
            // Here the request is made inside the till's action, so its answer is not visible to
            // the test; the window's state and the bytes in the port file stand in for it.
            pdv->actAbreGaveta->trigger();
            EXPECT_TRUE(t.abriu);
        } else {
            EXPECT_EQ(TfrmSenhaFiscal::Solicitar(c.acao), c.autoriza);
        }
        EXPECT_EQ(t.ficouAberta, !c.autoriza);
        // Checked in both directions: a pulse must be there after an authorisation and must be
        // missing after a refusal.
        if (c.acao == afAbrirGaveta) {
            // Drawer 1 through the drawer printer: ESC p 0 25 250 in its port.
            EXPECT_EQ(Eventos(arquivo).contains(QStringLiteral("gaveta 0 25 250")), c.autoriza)
                << Eventos(arquivo).join(QLatin1Char(',')).toStdString();
        }
        // A refusal adds exactly one alert. An authorised action must finish without any message,
        // which also covers errors from the drawer itself.
        EXPECT_EQ(mensagens->Titulos(), c.autoriza ? QStringList() : QStringList{QStringLiteral("ALERTA")});
    }
}

TEST_F(TfrmSenhaFiscalTest, AjustaGavetaPelaConfiguracao)
{
    const QString arquivo = pasta->Caminho(QStringLiteral("gaveta.prn"));
    // The order of the rows matters, because what one row writes stays in the settings. The rows
    // that leave MODELO or PORTA out come first, before any row has written that setting.
    const struct
    {
        const char *caso;
        int modelo;        // -2: MODELO left out of the settings file
        const char *porta; // nullptr: PORTA left out
        bool ajusta;
        const char *fragmentoErro; // nullptr: no message
    } casos[] = {
        {"nada configurado", -2, nullptr, false, nullptr},
        {"porta sem modelo", -2, "ARQUIVO", false, nullptr},
        {"modelo sem porta", 1, "", false, nullptr},
        {"porta só de brancos", 1, "   ", false, nullptr},
        {"porta que não existe", 1, "/dev/pdv-teste-sem-gaveta", false, "/dev/pdv-teste-sem-gaveta"},
        {"modelo desconhecido", 99, "ARQUIVO", false, "99"},
        {"Bematech em arquivo", 2, "ARQUIVO", true, nullptr},
        {"ESC/POS em arquivo", 1, "ARQUIVO", true, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens->Mensagens.clear();
        // PORTA may be a null pointer here: qstrcmp() accepts null and reports a difference, and
        // QString::fromUtf8() makes a null string of it. The word ARQUIVO stands for the file in
        // the test folder.
        const QString porta = qstrcmp(c.porta, "ARQUIVO") == 0 ? arquivo : QString::fromUtf8(c.porta);
        if (c.modelo != -2)
            modulo->Grava(Chaves::Gaveta::MODELO, c.modelo);
        if (c.porta)
            modulo->Grava(Chaves::Gaveta::PORTA, porta);
        EXPECT_EQ(modulo->AjustaGaveta(), c.ajusta);
        TImpressoraPOS &gaveta = *modulo->ImpressoraPOSGaveta;
        // The printer object must agree with the returned value, so a failed set-up may not leave
        // the drawer printer active.
        EXPECT_EQ(gaveta.Ativo(), c.ajusta);
        if (c.ajusta) {
            EXPECT_EQ(gaveta.Modelo(), c.modelo);
            EXPECT_EQ(gaveta.Porta(), porta);
        }
        // Missing or blank settings count as "no drawer" and fail silently; only a port that
        // cannot be used or an unknown model is reported.
        if (!c.fragmentoErro) {
            EXPECT_TRUE(mensagens->Mensagens.isEmpty());
            continue;
        }
        ASSERT_EQ(mensagens->Mensagens.size(), 1);
        const TMensagemGravada &m = mensagens->Mensagens.first();
        EXPECT_EQ(m.Tipo, tmErro);
        EXPECT_EQ(m.Titulo, QStringLiteral("ERRO AO CONFIGURAR GAVETA !"));
        EXPECT_TRUE(m.Texto.startsWith(QStringLiteral("Motivo: \r\n"))) << m.Texto.toStdString();
        // Only the fragment naming the culprit, the path or the model number, is fixed here; the
        // rest of the reason may vary.
        EXPECT_TRUE(m.Texto.contains(QString::fromUtf8(c.fragmentoErro))) << m.Texto.toStdString();
    }
}

TEST_F(TfrmSenhaFiscalTest, GavetaQueNaoAbreMostraOErro)
{
    // A folder as the port: the set-up accepts it, the pulse cannot be written.
    modulo->Grava(Chaves::Gaveta::MODELO, 1);
    modulo->Grava(Chaves::Gaveta::PORTA, pasta->Caminho());
    modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
    TTentativa t;
    Responde(t, QStringLiteral("admin123"));
    pdv->actAbreGaveta->trigger();
    EXPECT_TRUE(t.abriu);
    // The password was accepted and the window closed before the drawer failed, so the error
    // belongs to the action and not to the authorisation.
    EXPECT_FALSE(t.ficouAberta);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    // This title differs from the one AjustaGaveta() uses, which shows that the set-up passed and
    // the pulse itself failed.
    EXPECT_EQ(mensagens->Mensagens.first().Titulo, QStringLiteral("ERRO AO ABRIR GAVETA"));
    EXPECT_TRUE(mensagens->Mensagens.first().Texto.startsWith(QStringLiteral("Motivo: \r\n")));
}

TEST_F(TfrmSenhaFiscalTest, CancelamentoDaVendaGuardaOSupervisor)
{
    const TTVenda &venda = AbreVenda();
    // Copied now, because cancelling replaces the sale object and the number is needed afterwards
    // to find the stored row.
    const QString numero = venda.FNumeroVenda;
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_VENDA, true);
    TTentativa t;
    Responde(t, QStringLiteral("2900000000018"));
    pdv->actCancelarVenda->trigger(); // F4
    EXPECT_TRUE(t.abriu);

    // The till asked its own question and cancelled: a new, empty sale object.
    EXPECT_TRUE(mensagens->Titulos().contains(QStringLiteral("CONFIRMAÇÃO")));
    EXPECT_NE(pdv->Sessao().Venda().FStatusPDV, spAberto);
    TConsulta c(QStringLiteral("SELECT N_VENDA, COD_ADMIN, COD_FUNC FROM VENDA_CANCELADA"));
    c.Executa();
    ASSERT_TRUE(c.Proximo());
    EXPECT_EQ(c.Campo(0).toString(), numero);
    // The two codes are kept apart: COD_ADMIN is the supervisor who showed the badge, COD_FUNC the
    // operator logged in at the till.
    EXPECT_EQ(c.Campo(1).toString(), QStringLiteral("001"));
    EXPECT_EQ(c.Campo(2).toString(), QStringLiteral("002"));
    EXPECT_FALSE(c.Proximo());
    // The supervisor's code goes to the three lines of the sale too, not just to its header row.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM ITEM_CANCELADO WHERE COD_ADMIN = '001'")), 3);
}

TEST_F(TfrmSenhaFiscalTest, LinhaAutorizadaAbreODialogoDepoisDeFechar)
{
    AbreVenda();
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_CANCELAMENTO_ITEM, true);
    modulo->Grava(Chaves::Geral::SOLICITA_SENHA_ACRESCIMO_DESCONTO_ITEM, true);
    TTentativa t;
    Responde(t, QStringLiteral("admin123"));
    bool senhaFechada = false;
    // Queued before the action is triggered, since that one call runs through both windows, first
    // the supervisor's and then this one.
    acoes::QuandoAbrir<TfrmCancelaItem>([&](TfrmCancelaItem *d) {
        // Taken at the moment the item dialog opens: the supervisor window must already have
        // withdrawn its pointer, so the two are never open together.
        senhaFechada = TfrmSenhaFiscal::Instancia() == nullptr;
        Digita(acoes::Foco(d), QStringLiteral("2"));
        Enter(acoes::Foco(d));
    });
    pdv->actCancelarItem->trigger(); // Del
    EXPECT_TRUE(senhaFechada);
    EXPECT_EQ(pdv->Sessao().Venda().FCodigoAdmin, QStringLiteral("001"));
    // The line stays in the list, marked "C", so the numbers of the other lines do not shift.
    EXPECT_EQ(Linha(2).FStatusProduto, QStringLiteral("C"));
    EXPECT_EQ(ConsultaValor(QStringLiteral("SELECT COD_ADMIN FROM ITEM_CANCELADO WHERE ID_ITEM = 2")).toString(),
              QStringLiteral("001"));

    // The line discount: its dialog opens the same way; the code is not stored.
    pdv->Sessao().Venda().FCodigoAdmin.clear();
    Responde(t, QStringLiteral("admin123"));
    bool abriu = false;
    acoes::QuandoAbrir<TfrmAcrescimoDesconto>([&](TfrmAcrescimoDesconto *d) {
        abriu = true;
        // Left with Esc, so the empty code checked below concerns a discount that was authorised
        // but not applied.
        Esc(acoes::Foco(d));
    });
    pdv->actDescontoAcrescimoItem->trigger(); // F3
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(pdv->Sessao().Venda().FCodigoAdmin.isEmpty());
}

TEST_F(TfrmSenhaFiscalTest, ConsoleDeVendasEClientes)
{
    bool consoleAberto = false;
    // Holds `consoleAberto` by reference, so changing the variable later changes what the window
    // is told without installing the hook again.
    TfrmSenhaFiscal::Ganchos().ConsoleVendasAberto = [&] { return consoleAberto; };

    // No action and no console: Enter authorises nothing.
    TTentativa t;
    Responde(t, QStringLiteral("admin123"));
    EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(afNone));
    // The password is right, yet the window stays open and shows no message: this is not a
    // refusal, there is simply nothing to authorise.
    EXPECT_TRUE(t.ficouAberta);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    consoleAberto = true;
    // With the console open, a request without an action is judged like the others: the employee
    // is refused and the supervisor accepted.
    Responde(t, QStringLiteral("caixa123"));
    EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(afNone));
    Responde(t, QStringLiteral("admin123"));
    EXPECT_TRUE(TfrmSenhaFiscal::Solicitar(afNone));

    // Customers: the answer is the window's result, also without a requester.
    for (TAcaoFiscal acao : {afCadastrarCliente, afEditarCliente}) {
        // `t` is reused without a reset because this loop checks only the returned answers.
        Responde(t, QStringLiteral("admin123"));
        EXPECT_TRUE(TfrmSenhaFiscal::Solicitar(acao));
        Responde(t, QStringLiteral("caixa123"));
        EXPECT_FALSE(TfrmSenhaFiscal::Solicitar(acao));
    }
}
