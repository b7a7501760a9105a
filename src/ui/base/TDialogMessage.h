#pragma once
// The wait window: a dark blue band with "Aguarde" and a message that covers the
// active window while a long operation runs. While it shows, the other windows
// are disabled, the cursor is the busy one and keys and clicks are thrown away.
//
// One instance, reached through GetInstance(); constructing another one raises
// EErro.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

class TDialogMessage : public QObject
{
    Q_OBJECT

public:
    // Never gives an instance: the one instance comes from GetInstance().
    TDialogMessage();
    ~TDialogMessage() override;

    static TDialogMessage &GetInstance();

    // Shows the wait window, or changes its text when it is already shown.
    void ShowWaitMessage(const QString &AMessage);
    // Removes the wait window; does nothing when none is shown.
    void CloseWaitMessage();

    bool Exibindo() const { return !FForm.isNull(); }
    // The wait window, its owner and the text it shows (while shown).
    QWidget *Janela() const { return FForm.data(); }
    QWidget *Dono() const { return FOwner.data(); }
    QString Mensagem() const;

    // Whether `janela` is a wait window.
    static bool EJanelaEspera(const QWidget *janela);

    static constexpr int AlturaFaixa = 120;
    static constexpr int LarguraSemDono = 450;
    static constexpr int AlturaSemDono = 120;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    struct TCriacao {};
    explicit TDialogMessage(TCriacao);
    void CriaJanela();
    void RestauraDono();

    QPointer<QWidget> FForm;
    QPointer<QWidget> FOwner;
    QPointer<QWidget> FFocoDono;
    QList<QPointer<QWidget>> FJanelasDesabilitadas;
    QLabel *FMensagem = nullptr;
    bool FCursor = false;
    bool FDonoCongelado = false;
    bool FFiltro = false;
    bool FFechando = false;
};
