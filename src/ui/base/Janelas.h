#pragma once
// Helpers every window uses: filling the common combo boxes from the data
// module's lookups, the screen-width scaling and the folder chooser.
#include <QString>
#include <utility>

class QComboBox;
class QWidget;

// The users (name shown, TUsuario as the item's data). A failure shows
// "Erro ao carregar usuário: ..." in the plain box and leaves the list as it is.
void CarregarUsuario(QComboBox *Combo);
// "Todos" and every operator who moved the register, the last one chosen; empty
// when there is none. Raises EErroBanco.
void CarregarOperadorCaixa(QComboBox *Combobox);
// "01 - DINHEIRO" ... with TFormaPagamento as the item's data. A failure shows
// "Erro ao carregar forma de pagamento: ..." in the plain box.
void CarregaFormaPagamento(QComboBox *Combo);

// The window a dialog opened from a hook goes over: the topmost modal window
// (the till's screen or a dialog of it), else the active window, else
// `padrao`. The modal one comes first: a dialog that just closed may leave no
// window active until the window system activates the next one.
QWidget *JanelaAtiva(QWidget *padrao);

// The window over the whole free area of its screen, maximised.
void Maximiza(QWidget *janela);

QString SelecionarDiretorio(QWidget *pai = nullptr);

// What an action whose window comes in a later version says instead of doing
// nothing: "Função não disponível nesta versão." in the information window.
void FuncaoNaoDisponivel();
// Runs `acao` when the program has it, else FuncaoNaoDisponivel().
template <typename F, typename... A> void ExecutaOuAvisa(const F &acao, A &&...argumentos)
{
    if (acao)
        acao(std::forward<A>(argumentos)...);
    else
        FuncaoNaoDisponivel();
}
// Lays `Formulario` out for the screen width of GERAL/RESOLUCAO_MONITOR.
void AjustaResolucao(QWidget *Formulario);
