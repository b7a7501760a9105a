/*
 * Asks for the seller of the sale that is open in the PDV window. The list is filled with users,
 * each carrying a TUsuario as item data, and Gravar copies the chosen code and name into the sale,
 * updates the PDV's seller panel and accepts the dialog. The button, F5 and Enter on the list all
 * lead to Gravar. Closing with the X leaves the sale as it was.
 */
#include "sale/TfrmSelecionaVendedor.h"

#include "app/ConfigRegistros.h"
#include "app/Tdm.h"
#include "sale/uPDV.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSelecionaVendedor::TfrmSelecionaVendedor(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmSelecionaVendedor"));
    setWindowTitle(QStringLiteral("Formulário :- Vendedor"));
    resize(480, 200);
    setStyleSheet(QStringLiteral(
        "QDialog#frmSelecionaVendedor { background: #ffffff; border: 1px solid #10203a; }"
        "QFrame#pnlTitulo { background: #1f3a5f; }"
        "QLabel#lblTitulo { color: white; font: bold 16pt \"Arial\"; }"
        "QToolButton#btnFechar { color: white; font: bold 14pt \"Arial\"; border: none; }"
        "QComboBox { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    auto *pnlTitulo = new QFrame(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    lblTitulo = new QLabel(QStringLiteral("Informe o Vendedor"), pnlTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    btnFechar = new QToolButton(pnlTitulo);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setText(QStringLiteral("X"));
    btnFechar->setFocusPolicy(Qt::NoFocus);
    connect(btnFechar, &QToolButton::clicked, this, &TfrmSelecionaVendedor::close);
    auto *titulo = new QHBoxLayout(pnlTitulo);
    titulo->setContentsMargins(16, 8, 8, 8);
    titulo->addWidget(lblTitulo, 1);
    titulo->addWidget(btnFechar);

    cmbVendedor = new QComboBox(this);
    cmbVendedor->setObjectName(QStringLiteral("cmbVendedor"));
    dm().CarregarUsuario(cmbVendedor);
    // This has to follow the loading, because a combo box selects its first item when it is
    // filled. With index -1 the operator must choose a seller, and Gravar refuses to go on until
    // then.
    cmbVendedor->setCurrentIndex(-1);

    btnGravar = new QPushButton(QStringLiteral("Gravar [F5]"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    // Enter is handled in TeclaPressionada, so the button must not also act as the dialog's
    // automatic default.
    btnGravar->setAutoDefault(false);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmSelecionaVendedor::Gravar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->addWidget(cmbVendedor);
    conteudo->addStretch();
    conteudo->addWidget(btnGravar, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlTitulo);
    layout->addLayout(conteudo, 1);
    cmbVendedor->setFocus();
}

bool TfrmSelecionaVendedor::TeclaPressionada(QKeyEvent *evento)
{
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int tecla = evento->key();
        // Enter saves only while the list has the focus; elsewhere it goes to the base class. F5
        // saves from any field.
        const bool enterNaLista =
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == cmbVendedor;
        if (tecla == Qt::Key_F5 || enterNaLista) {
            // The key counts as handled even when Gravar refuses, so it does not go on to the base
            // class.
            Gravar();
            return true;
        }
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmSelecionaVendedor::Gravar()
{
    TfrmPDV *pdv = TfrmPDV::Instancia();
    // The tests run from left to right, so FVenda is read only when a PDV window exists. If there
    // is no window, no sale or no chosen seller, nothing changes and the dialog stays open without
    // a message.
    if (!pdv || !pdv->FVenda || cmbVendedor->currentIndex() < 0)
        return;
    // The item data must hold a TUsuario: for any type it cannot convert, value() returns a
    // default-constructed user instead of failing.
    const TUsuario usuario = cmbVendedor->currentData().value<TUsuario>();
    pdv->FVenda->FCodigoVendedor = usuario.Codigo;
    pdv->FVenda->FNomeVendedor = usuario.Nome;
    // The panel is set by hand together with the sale's fields, so the screen and the sale show
    // the same seller.
    pdv->pnlVendedor->setText(usuario.Nome);
    accept();
}
