/*
 * Shared helpers for windows: filling combo boxes from the data module, finding the window a
 * dialog should sit over, and sizing windows to the screen. The combo fillers differ in how they
 * fail: two catch the exception and show a message, while the operator one lets it reach the
 * caller. The scaling reads a configured width, turns it into a factor and applies that to the
 * form and its descendants, so running it twice on one form would scale it twice.
 */
#include "ui/base/Janelas.h"

#include "core/base/Mensagens.h"
#include "core/data/Tdm.h"
#include "devices/base/Erro.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Items are appended without clearing the combo first, so a second call adds the users again.
void CarregarUsuario(QComboBox *Combo)
{
    try {
        for (const TUsuario &usuario : dm().Usuarios())
            Combo->addItem(usuario.Nome, QVariant::fromValue(usuario));
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao carregar usuário: ") + TextoErro(e));
    }
}

void CarregarOperadorCaixa(QComboBox *Combobox)
{
    // Cleared before the query, so the old items are gone even when the query raises or returns
    // nothing.
    Combobox->clear();
    const QStringList operadores = dm().OperadoresCaixa();
    if (operadores.isEmpty())
        return;
    Combobox->addItem(QStringLiteral("Todos"));
    Combobox->addItems(operadores);
    Combobox->setCurrentIndex(Combobox->count() - 1);
}

void CarregaFormaPagamento(QComboBox *Combo)
{
    try {
        for (const TFormaPagamento &forma : dm().FormasPagamento())
            Combo->addItem(forma.IndiceSAT + QStringLiteral(" - ") + forma.Descricao,
                           QVariant::fromValue(forma));
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao carregar forma de pagamento: ") + TextoErro(e));
    }
}

QWidget *JanelaAtiva(QWidget *padrao)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *ativa = QApplication::activeWindow())
        return ativa;
    return padrao;
}

void Maximiza(QWidget *janela)
{
    if (const QScreen *tela = janela->screen())
        janela->setGeometry(tela->availableGeometry());
    // The flag is added to the current state, so other state flags are kept.
    janela->setWindowState(janela->windowState() | Qt::WindowMaximized);
}

void FuncaoNaoDisponivel()
{
    MensagemStatusModal(tmInformation, QStringLiteral("AVISO"),
                        QStringLiteral("Função não disponível nesta versão."));
}

QString SelecionarDiretorio(QWidget *pai)
{
    return QFileDialog::getExistingDirectory(pai, QString(), QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly);
}

void AjustaResolucao(QWidget *Formulario)
{
    const QScreen *tela =
        Formulario->screen() ? Formulario->screen() : QGuiApplication::primaryScreen();
    // The screen's full width is also the default when the setting is absent; it is 0 when there
    // is no screen.
    const int largura = tela ? tela->geometry().width() : 0;
    const TChaveInteiro &chave = Chaves::Geral::RESOLUCAO_MONITOR;
    const int configurada =
        dm().LeInteger(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), largura);
    const double fator = FatorResolucao(configurada, largura);
    if (fator == 1.0)
        return;
    auto escala = [fator](QWidget *w) {
        // With a factor of 1.25, a control at (100, 40) sized 200 x 30 goes to (125, 50) sized 250
        // x 38. Positions are relative to the parent, so the same factor is right at each nesting
        // level.
        const QRect g = w->geometry();
        w->setGeometry(qRound(g.x() * fator), qRound(g.y() * fator), qRound(g.width() * fator),
                       qRound(g.height() * fator));
        // Only fonts set on the widget itself, and those of windows, are scaled. A control that
        // inherits its font gets the parent's scaled one, and scaling it again would apply the
        // factor twice.
        if (w->testAttribute(Qt::WA_SetFont) || w->isWindow()) {
            QFont fonte = w->font();
            // A font sized in pixels reports a point size of -1, so the pixel size is scaled
            // instead, and kept at 1 or more because Qt rejects 0.
            if (fonte.pointSizeF() > 0)
                fonte.setPointSizeF(fonte.pointSizeF() * fator);
            else if (fonte.pixelSize() > 0)
                fonte.setPixelSize(qMax(1, qRound(fonte.pixelSize() * fator)));
            w->setFont(fonte);
        }
    };
    escala(Formulario);
    for (QWidget *filho : Formulario->findChildren<QWidget *>())
        escala(filho);
}
