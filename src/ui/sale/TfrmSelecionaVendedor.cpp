/*
 * Offers the users in a list and writes the chosen one into the session's sale. CarregarUsuario
 * fills the list, and Gravar reads the TUsuario stored with the current entry, passes its code and
 * name to the session and accepts the dialog. The sale must already be started, as NovaVenda does
 * before opening this; closing without a choice leaves its seller as it was.
 */
#include "ui/sale/TfrmSelecionaVendedor.h"
#include "ui/base/Janelas.h"

#include "ui/base/BarraTitulo.h"
#include "core/config/ConfigRegistros.h"
#include "core/data/Tdm.h"
#include "core/sale/SessaoVenda.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSelecionaVendedor::TfrmSelecionaVendedor(TSessaoVenda &sessao, QWidget *parent)
    : TFormBase(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("frmSelecionaVendedor"));
    setWindowTitle(QStringLiteral("Formulário :- Vendedor"));
    resize(480, 200);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QComboBox { font: bold 14pt \"Arial\"; padding: 3px; }"
        "QPushButton { font: bold 11pt \"Arial\"; min-height: 36px; padding: 0 16px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("Informe o Vendedor"));
    lblTitulo = barra.lblTitulo;
    btnFechar = barra.btnFechar;

    cmbVendedor = new QComboBox(this);
    cmbVendedor->setObjectName(QStringLiteral("cmbVendedor"));
    CarregarUsuario(cmbVendedor);
    // A combo box selects its first entry when filled. Clearing that makes the operator choose,
    // since Gravar does nothing at index -1.
    cmbVendedor->setCurrentIndex(-1);

    btnGravar = new QPushButton(QStringLiteral("Gravar [F5]"), this);
    btnGravar->setObjectName(QStringLiteral("btnGravar"));
    // Keeps Enter from pressing this button through the dialog's default handling;
    // TeclaPressionada decides what Enter does.
    btnGravar->setAutoDefault(false);
    connect(btnGravar, &QPushButton::clicked, this, &TfrmSelecionaVendedor::Gravar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(24, 16, 24, 16);
    conteudo->addWidget(cmbVendedor);
    conteudo->addStretch();
    conteudo->addWidget(btnGravar, 0, Qt::AlignRight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    cmbVendedor->setFocus();
}

bool TfrmSelecionaVendedor::TeclaPressionada(QKeyEvent *evento)
{
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int tecla = evento->key();
        const bool enterNaLista =
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && focusWidget() == cmbVendedor;
        if (tecla == Qt::Key_F5 || enterNaLista) {
            Gravar();
            return true;
        }
    }
    return TFormBase::TeclaPressionada(evento);
}

void TfrmSelecionaVendedor::Gravar()
{
    if (cmbVendedor->currentIndex() < 0)
        return;
    // Relies on every entry carrying a TUsuario as its data; with another type, value() would give
    // a default-built user.
    const TUsuario usuario = cmbVendedor->currentData().value<TUsuario>();
    m_sessao.DefinirVendedor(usuario.Codigo, usuario.Nome);
    accept();
}
