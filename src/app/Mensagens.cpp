#include "app/Mensagens.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>

namespace {

bool TemTela()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

class TApresentadorPadrao : public TApresentadorMensagens
{
public:
    void Mensagem(TTipoMensagem tipo, const QString &titulo, const QString &texto, int) override
    {
        if (!TemTela()) {
            QTextStream(stderr) << titulo << "\n" << texto << "\n";
            return;
        }
        QMessageBox caixa;
        caixa.setWindowTitle(QStringLiteral("::: MENSAGEM DO SISTEMA :::"));
        caixa.setText(titulo);
        caixa.setInformativeText(texto);
        caixa.setIcon(tipo == tmErro ? QMessageBox::Critical
                      : tipo == tmWarning ? QMessageBox::Warning
                                          : QMessageBox::Information);
        caixa.exec();
    }
    bool Pergunta(TTipoMensagem, const QString &titulo, const QString &texto, TTipoBotao padrao,
                  int) override
    {
        if (!TemTela()) {
            QTextStream(stderr) << titulo << "\n" << texto << "\n";
            return padrao == tbSim;
        }
        QMessageBox caixa;
        caixa.setWindowTitle(QStringLiteral("::: MENSAGEM DO SISTEMA :::"));
        caixa.setText(titulo);
        caixa.setInformativeText(texto);
        auto *sim = caixa.addButton(QStringLiteral("SIM [ S ]"), QMessageBox::YesRole);
        auto *nao = caixa.addButton(QStringLiteral("NÃO [ N ]"), QMessageBox::NoRole);
        caixa.setDefaultButton(padrao == tbSim ? sim : nao);
        caixa.exec();
        return caixa.clickedButton() == sim;
    }
    void MostraEspera(const QString &texto) override
    {
        if (!TemTela())
            QTextStream(stderr) << texto << "\n";
    }
    void FechaEspera() override {}
    void CaixaSimples(const QString &texto) override
    {
        if (!TemTela()) {
            QTextStream(stderr) << texto << "\n";
            return;
        }
        QMessageBox::information(nullptr, QCoreApplication::applicationName(), texto);
    }
};

TApresentadorPadrao g_padrao;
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

void TfrmMensagemCustom::MensagemStatusModal(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                             const QString &AMensagem, int AFonteSize)
{
    ApresentadorMensagens().Mensagem(TipoMensagem, ATitulo, AMensagem, AFonteSize);
}

bool TfrmMensagemCustom::MensagemConfimation(TTipoMensagem TipoMensagem, const QString &ATitulo,
                                             const QString &AMensagem, TTipoBotao BtnDefault,
                                             int AFonteSize)
{
    return ApresentadorMensagens().Pergunta(TipoMensagem, ATitulo, AMensagem, BtnDefault,
                                            AFonteSize);
}

void ShowWaitMessage(const QString &AMessage)
{
    ApresentadorMensagens().MostraEspera(AMessage);
}

void CloseWaitMessage()
{
    ApresentadorMensagens().FechaEspera();
}

void ShowMessage(const QString &texto)
{
    ApresentadorMensagens().CaixaSimples(texto);
}

QString TextoMotivo(const QString &erro)
{
    return QStringLiteral("Motivo: \r\n") + erro;
}
