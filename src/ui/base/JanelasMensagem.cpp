/*
 * Routes the program's messages, questions and wait notices to windows, or to standard error when
 * no widget application exists. Each call checks for the application anew, so the presenter can be
 * installed before QApplication is created and starts using windows once it is there.
 */
#include "ui/base/JanelasMensagem.h"

#include "core/base/Mensagens.h"
#include "ui/base/TDialogMessage.h"
#include "ui/base/TfrmMensagemCustom.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

namespace {

// The cast gives null both when there is no application object and when it is a plain
// QCoreApplication, which cannot show widgets.
bool TemTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

void Registra(const QString &texto)
{
    QTextStream(stderr) << texto << "\n";
}

// The real windows when there is a screen; standard error when there is none.
class TApresentadorJanelas : public TApresentadorMensagens
{
public:
    void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                  int fonte) override
    {
        if (!TemTela()) {
            Registra(titulo + QLatin1Char('\n') + texto);
            return;
        }
        TfrmMensagemCustom::ExibirMensagem(tipo, titulo, texto, fonte);
    }
    bool Pergunta(TTipoMensagem tipo, const QString &titulo, const QString &texto,
                  TTipoBotao padrao, int fonte) override
    {
        if (!TemTela()) {
            Registra(titulo + QLatin1Char('\n') + texto);
            // Nobody can answer, so the default button decides: true only when it is tbSim.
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
        // Nothing is printed here, since the text written at the start of the wait has no window
        // to remove.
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

} // namespace

void InstalaJanelasMensagem()
{
    // Static, so the address handed over stays valid after this function returns, and a second
    // call hands over the same object.
    static TApresentadorJanelas janelas;
    DefinirApresentadorPadrao(&janelas);
}
