#pragma once
// The window bases. TFormBase gives a window the program's common look and its
// keys: Enter moves to the next control in tab order, Esc closes the window.
// TFormBasePesquisa, the base of the search windows, keeps the title bar with
// its system menu.
//
// The common set-up (ConfiguraTela) needs the window's controls, so it runs just
// before the window first shows, after the screen-width scaling of AjustaResolucao
// (when the main data module exists). A window that sets its own dates or pages in
// its constructor calls ConfiguraTela() there first, once its controls exist; the
// base then leaves it alone.
#include <QDialog>

class QKeyEvent;
class QTableView;

class TFormBase : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBase(QWidget *parent = nullptr);
    ~TFormBase() override;

    // Centres the window, removes its border, gives buttons, combo boxes, date
    // editors and tables the hand cursor, sets up the tables, puts date editors
    // on today and tab widgets on their first page.
    virtual void ConfiguraTela();
    // Empties the window's input controls: line edits and text edits are cleared,
    // combo boxes lose their selection, date editors go to now, check boxes are
    // unchecked and tables (any item view) lose their selection.
    virtual void LimpaCampos();

    void setVisible(bool visible) override;

protected:
    // Sees every key before the window's controls. Returns true when it used the
    // key (the key then stops there); a derived window that acts on a key returns
    // true, and hands the others to the base.
    virtual bool TeclaPressionada(QKeyEvent *evento);

    bool eventFilter(QObject *objeto, QEvent *evento) override;

    // Centres the window on its screen (or on the whole desktop).
    void Centraliza(bool areaDeTrabalho = false);
    // Shows or removes the title bar, keeping the window visible if it was.
    void DefineBorda(bool comBorda);
    static void ConfiguraGrade(QTableView *grade);

private:
    bool FTelaConfigurada = false;
    bool FPreparada = false;
    const QEvent *FTeclaRecusada = nullptr;
};

class TFormBasePesquisa : public TFormBase
{
    Q_OBJECT

public:
    explicit TFormBasePesquisa(QWidget *parent = nullptr);

    // The TFormBase set-up, centred on the desktop and with the title bar and its
    // system menu kept.
    void ConfiguraTela() override;
};
