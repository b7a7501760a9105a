/*
 * Sends each message, question and wait text to one presenter and keeps its failures from reaching
 * the caller. The calls ask ApresentadorMensagens() each time, which gives the installed presenter
 * or, without one, the default built here. That default chooses on every call between real windows
 * and standard error. An installed presenter is held by bare pointer, so it must stay alive until
 * it is replaced or taken out.
 */
#include "app/Mensagens.h"

#include "app/Erro.h"
#include "app/TDialogMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace {

// The cast succeeds only for a QApplication, the kind that supports widgets; a plain
// QCoreApplication or no application at all gives false. Asking on each call lets g_padrao be
// constructed before the application object.
bool TemTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void Registra(const QString &texto)
{
    // The temporary stream flushes when it is destroyed at the end of the statement, so the text
    // does not linger in its buffer.
    QTextStream(stderr) << texto << "\n";
}

// The real windows when there is a screen; standard error when there is none.
class TApresentadorPadrao : public TApresentadorMensagens
{
public:
    void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                  int fonte) override
    {
        if (!TemTela()) {
            Registra(titulo + QLatin1Char('\n') + texto);
            return;
        }
        // MensagemStatusModal arrives here through the presenter, so this has to open the window
        // itself; calling MensagemStatusModal again would recurse without end.
        TfrmMensagemCustom::ExibirMensagem(tipo, titulo, texto, fonte);
    }
    bool Pergunta(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                  TTipoBotao padrao, int fonte) override
    {
        if (!TemTela()) {
            Registra(titulo + QLatin1Char('\n') + texto);
            // Nobody can answer here, so the caller's default button decides: tbSim gives true,
            // tbNao gives false. A presenter that throws is treated differently:
            // MensagemConfimation then returns false whatever the default.
            return padrao == tbSim;
        }
        return TfrmMensagemCustom::ExibirPergunta(tipo, titulo, texto, padrao, fonte);
    }
    void MostraEspera(const QString &texto) override
    {
        if (!TemTela()) {
            Registra(texto);
            return;
        }
        TDialogMessage::GetInstance().ShowWaitMessage(texto);
    }
    void FechaEspera() override
    {
        // Without a screen MostraEspera only wrote a line, so there is no window to close.
        if (TemTela())
            TDialogMessage::GetInstance().CloseWaitMessage();
    }
    void CaixaSimples(const QString &texto) override
    {
        if (!TemTela()) {
            Registra(texto);
            return;
        }
        // The plain box: no caption, one OK button.
        QMessageBox::critical(nullptr, QString(), texto);
    }
};

TApresentadorPadrao g_padrao;
// Null means that nothing is installed and g_padrao answers.
TApresentadorMensagens *g_apresentador = nullptr;

} // namespace

void DefinirApresentadorMensagens(TApresentadorMensagens *apresentador)
{
    g_apresentador = apresentador;
}

TApresentadorMensagens &ApresentadorMensagens()
{
    return g_apresentador ? *g_apresentador : g_padrao;
}

// A message call never fails towards its caller: whatever goes wrong while
// showing is written to standard error, and a question that could not be asked
// counts as answered NÃO.
void TfrmMensagemCustom::MensagemStatusModal(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                             const QString &AMensagem, int AFonteSize)
{
    try {
        ApresentadorMensagens().Mensagem(TipoMensagem, ATitulo, AMensagem, AFonteSize);
    } catch (const std::exception &e) {
        // Only a std::exception has an error text to add; the catch-all below logs the title and
        // message alone.
        Registra(ATitulo + QLatin1Char('\n') + AMensagem + QLatin1Char('\n') + TextoErro(e));
    } catch (...) {
        Registra(ATitulo + QLatin1Char('\n') + AMensagem);
    }
}

bool TfrmMensagemCustom::MensagemConfimation(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                             const QString &AMensagem, TTipoBotao BtnDefault,
                                             int AFonteSize)
{
    try {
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
        // A failure here is dropped without a log line, as this call carries no text that could be
        // lost.
        ApresentadorMensagens().FechaEspera();
    } catch (...) {
    }
}

void ShowMessage(const QString &texto)
{
    try {
        ApresentadorMensagens().CaixaSimples(texto);
    } catch (...) {
        Registra(texto);
    }
}

QString TextoMotivo(const QString &erro)
{
    return QStringLiteral("Motivo: \r\n") + erro;
}
