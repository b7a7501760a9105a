#pragma once
// The standard message window: errors, warnings, successes, information and
// yes/no questions, all in one fixed-size dialog.
//
// Callers use MensagemStatusModal and MensagemConfimation (Mensagens.h); they go
// through the message presenter, whose default in the program shows this window
// (JanelasMensagem.h). ExibirMensagem and ExibirPergunta are what the presenter
// calls: they build the window, show it modally and destroy it.
#include "core/base/Mensagens.h"

#include <QColor>
#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

class TfrmMensagemCustom : public QDialog
{
    Q_OBJECT

public:
    // Design client size.
    static constexpr int LarguraProjeto = 844;
    static constexpr int AlturaProjeto = 414;
    static constexpr int AlturaTitulo = 73;
    static constexpr int AlturaRodape = 53;
    static constexpr int LarguraBotao = 200;
    // A question is this much lower and narrower than the design.
    static constexpr int ReducaoAlturaPergunta = 100;
    static constexpr int ReducaoLarguraPergunta = 150;
    static constexpr int PixelsPorLinha = 10;

    // The window itself: shows it modally and returns when it closes.
    static void ExibirMensagem(TTipoMensagem TipoMensagem, const QString &ATitulo,
                               const QString &AMensagem, int AFonteSize);
    static bool ExibirPergunta(TTipoMensagem TipoMensagem, const QString &ATitulo,
                               const QString &AMensagem, TTipoBotao BtnDefault, int AFonteSize);

    // The kept answer: true after SIM (or S), false after NÃO (or N).
    static bool Resposta();
    static void DefinirResposta(bool valor);

    // The window being shown, or nullptr.
    static TfrmMensagemCustom *JanelaAtual();

    // Accent colour and picture number of each kind.
    static QColor CorDoTipo(TTipoMensagem tipo);
    static int FiguraDoTipo(TTipoMensagem tipo);
    // Picture `indice` (0..4), 62×67, drawn for a band of colour `fundo`.
    static QPixmap Figura(int indice, const QColor &fundo);

    // The growth rule: `linhas` message lines on a window `alturaBase` high, on a
    // screen `alturaTela` high.
    struct TCrescimento
    {
        int Altura;
        bool Rolagem; // keeps the base height and scrolls
    };
    static TCrescimento Crescimento(int alturaBase, int linhas, int alturaTela);

    TfrmMensagemCustom();
    ~TfrmMensagemCustom() override;

    TTipoMensagem TipoMensagem() const { return FTipoMensagem; }
    bool Pergunta() const { return FPergunta; }
    TTipoBotao BotaoMarcado() const { return FMarcado; }
    // Lines of the message as the message area lays them out (wrapped lines count).
    int LinhasMensagem() const;

    // Controls, from top to bottom.
    QFrame *pnlTitulo;
    QLabel *imgTipo;
    QLabel *lblTitulo;
    QTextEdit *reMensagem;
    QFrame *pnlRodape;
    QPushButton *btnSim;
    QLabel *lblFechar;
    QPushButton *btnNao;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void reject() override;

private:
    void DefineTitulo(const QString &titulo);
    void DefineMensagem(const QString &mensagem, int fonte);
    void AplicaCor(const QColor &cor);
    void AplicaFigura(int indice);
    void MarcaBotao(TTipoBotao botao);
    void AplicaCrescimento(int largura, int alturaBase);
    bool Tecla(int tecla, Qt::KeyboardModifiers modificadores);
    void Responder(bool sim);
    void Fechar();
    static void PreparaExibicao();

    TTipoMensagem FTipoMensagem = tmConfirmation;
    bool FPergunta = false;
    bool FRodapeFecha = true;
    bool FRespondida = false;
    TTipoBotao FMarcado = tbSim;
    QColor FCor;
    int FFigura = 4;
};
