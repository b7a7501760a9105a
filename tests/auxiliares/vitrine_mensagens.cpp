// Shows one message of a given kind with the real message window, for the
// screenshot script (tools/capturas-tela.sh):
//   vitrine_mensagens erro|sucesso|aviso|informacao|pergunta|espera
#include "core/base/Mensagens.h"
#include "ui/base/TfrmMensagemCustom.h"

#include "ui/base/JanelasMensagem.h"

#include <QApplication>
#include <QTimer>

// Each run shows a single window, chosen by comparing the first argument with the known kinds in
// turn. The exit code is 0 once a known kind has been shown and 2 when the word matches none, in
// which case no window opens.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PDV"));
    InstalaJanelasMensagem();
    // A run without arguments shows the error message. The comparisons below are case-sensitive,
    // so "ERRO" matches nothing and ends with 2.
    const QString tipo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("erro");
    if (tipo == QLatin1StringView("erro")) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO AO GRAVAR DADOS"),
            QStringLiteral("Motivo: \r\nviolation of PRIMARY or UNIQUE KEY constraint \"PK_VENDA\" "
                           "on table \"VENDA\""));
    } else if (tipo == QLatin1StringView("sucesso")) {
        MensagemStatusModal(tmSucesso, QStringLiteral("SUCESSO"),
                                                QStringLiteral("CONFIGURAÇÕES GRAVADAS COM SUCESSO !"));
    } else if (tipo == QLatin1StringView("aviso")) {
        MensagemStatusModal(
            tmWarning, QStringLiteral("ALERTA"),
            QStringLiteral("É NECESSÁRIO ATIVAR O USO DO CREDIÁRIO NAS CONFIGURAÇÕES"));
    } else if (tipo == QLatin1StringView("informacao")) {
        MensagemStatusModal(
            tmInformation, QStringLiteral("AVISO"),
            QStringLiteral("O CAIXA AINDA NÃO FOI ABERTO HOJE !\r\n\r\nÉ NECESSÁRIO INFORMAR O "
                           "TROCO NA PRÓXIMA TELA PARA HABILITAR O PDV."));
    } else if (tipo == QLatin1StringView("pergunta")) {
        // The answer is dropped: whichever button closes the question, the program ends with 0.
        MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                                QStringLiteral("DESEJA REALMENTE CANCELAR A VENDA ?"),
                                                tbSim);
    } else if (tipo == QLatin1StringView("espera")) {
        ShowWaitMessage(QStringLiteral("Enviando CF-e para o aparelho SAT ..."));
        // The wait message has no button to wait for here, so the event loop below keeps the
        // program alive. After 60000 ms, one minute, the timer quits the loop and exec() returns
        // 0.
        QTimer::singleShot(60000, &app, &QCoreApplication::quit);
        return app.exec();
    } else {
        return 2;
    }
    return 0;
}
