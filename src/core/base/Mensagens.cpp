/*
 * Delivers messages and questions through a presenter chosen in two steps: the installed one
 * first, then the replaceable default, which starts as the standard-error one built here. The free
 * functions look the presenter up on every call, so a change takes effect with the next message.
 * They catch whatever it throws and log the text instead. Both pointers are shared by the whole
 * program and own nothing, so the objects behind them must outlive their use.
 */
#include "core/base/Mensagens.h"

#include "devices/base/Erro.h"

#include <QTextStream>

namespace {

void Registra(const QString &texto)
{
    QTextStream(stderr) << texto << "\n";
}

// Without windows: standard error; a question takes its default answer.
class TApresentadorTexto : public TApresentadorMensagens
{
public:
    void Mensagem(TTipoMensagem, const QString &titulo, const QString &texto, int) override
    {
        Registra(titulo + QLatin1Char('\n') + texto);
    }
    bool Pergunta(TTipoMensagem, const QString &titulo, const QString &texto, TTipoBotao padrao,
                  int) override
    {
        Registra(titulo + QLatin1Char('\n') + texto);
        // The question is only logged, and the default button stands for the answer: tbSim gives
        // true, tbNao gives false.
        return padrao == tbSim;
    }
    void MostraEspera(const QString &texto) override { Registra(texto); }
    // MostraEspera left just a line of text, so nothing is open.
    void FechaEspera() override {}
    void CaixaSimples(const QString &texto) override { Registra(texto); }
};

TApresentadorTexto g_texto;
// Never null: it starts at g_texto, and DefinirApresentadorPadrao puts g_texto back when given
// nullptr. ApresentadorMensagens() relies on this when it dereferences the pointer unchecked.
TApresentadorMensagens *g_padrao = &g_texto;

TApresentadorMensagens *g_apresentador = nullptr;

} // namespace

void DefinirApresentadorMensagens(TApresentadorMensagens *apresentador)
{
    g_apresentador = apresentador;
}

// Leaves an installed presenter in charge: the new default is used only once
// DefinirApresentadorMensagens has been given nullptr.
void DefinirApresentadorPadrao(TApresentadorMensagens *apresentador)
{
    g_padrao = apresentador ? apresentador : &g_texto;
}

TApresentadorMensagens &ApresentadorMensagens()
{
    return g_apresentador ? *g_apresentador : *g_padrao;
}

// A message call never fails towards its caller: whatever goes wrong while
// showing is written to standard error, and a question that could not be asked
// counts as answered NÃO.
void MensagemStatusModal(TTipoMensagem TipoMensagem, const QString &ATitulo, const QString &AMensagem,
                         int AFonteSize)
{
    try {
        ApresentadorMensagens().Mensagem(TipoMensagem, ATitulo, AMensagem, AFonteSize);
    } catch (const std::exception &e) {
        Registra(ATitulo + QLatin1Char('\n') + AMensagem + QLatin1Char('\n') + TextoErro(e));
    } catch (...) {
        Registra(ATitulo + QLatin1Char('\n') + AMensagem);
    }
}

bool MensagemConfimation(TTipoMensagem TipoMensagem, const QString &ATitulo,
                         const QString &AMensagem, TTipoBotao BtnDefault, int AFonteSize)
{
    try {
        // An answer comes back only from here; after either catch the function falls through to
        // the false at its end, even when BtnDefault is tbSim.
        return ApresentadorMensagens().Pergunta(TipoMensagem, ATitulo, AMensagem, BtnDefault,
                                                AFonteSize);
    } catch (const std::exception &e) {
        Registra(ATitulo + QLatin1Char('\n') + AMensagem + QLatin1Char('\n') + TextoErro(e));
    } catch (...) {
        Registra(ATitulo + QLatin1Char('\n') + AMensagem);
    }
    // Unanswered: nothing that needs a yes is done.
    return false;
}

void ShowWaitMessage(const QString &AMessage)
{
    try {
        ApresentadorMensagens().MostraEspera(AMessage);
    } catch (...) {
        Registra(AMessage);
    }
}

void CloseWaitMessage()
{
    try {
        ApresentadorMensagens().FechaEspera();
    } catch (...) {
    }
}

void ShowMessage(const QString &texto)
{
    try {
        ApresentadorMensagens().CaixaSimples(texto);
    } catch (...) {
        // Keeps the text readable on standard error when the box itself could not be shown.
        Registra(texto);
    }
}

QString TextoMotivo(const QString &erro)
{
    return QStringLiteral("Motivo: \r\n") + erro;
}
