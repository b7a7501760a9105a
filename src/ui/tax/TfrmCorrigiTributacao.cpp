/*
 * Lets the operator complete a product's tax codes during a sale. The constructor fills three text
 * fields and four lists from the item received, and each text field has a button that opens a
 * search window through Procura. The window only collects values: it closes with accept or reject,
 * and the caller then reads the result through Tributacao. The lists show the core's shared tables
 * directly, so a list's current index is also the row from which its code is read back.
 */
#include "ui/tax/TfrmCorrigiTributacao.h"

#include "core/base/Mensagens.h"
#include "core/data/CadeiaDados.h"
#include "core/tax/CodigosFiscais.h"
#include "devices/base/Erro.h"
#include "ui/base/BarraTitulo.h"
#include "ui/tax/TfrmProcuraCodigoFiscal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The item is needed only during construction. Its codes are copied into the widgets and its
// description into m_descricao, so that Tributacao can return a complete record later.
TfrmCorrigiTributacao::TfrmCorrigiTributacao(const TTributacaoProduto &item, QWidget *parent)
    : TFormBase(parent),
      m_descricao(item.DESC_PROD)
{
    setObjectName(QStringLiteral("frmCorrigiTributacao"));
    setWindowTitle(QStringLiteral("Formulário :: Corrigir Tributação"));
    resize(760, 470);
    setStyleSheet(
        EstiloBarraTitulo(this, QStringLiteral("#a31515"))
        + QStringLiteral(
            "QGroupBox { font: bold 10pt \"Arial\"; color: #1f3a5f; margin-top: 14px; padding-top: "
            "8px; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 10px; }"
            "QLabel { font: bold 10pt \"Arial\"; color: #1f3a5f; }"
            "QLabel#lblProduto { font: bold 12pt \"Arial\"; color: black; }"
            "QLineEdit { font: bold 12pt \"Arial\"; color: red; padding: 2px; }"
            "QComboBox { font: 10pt \"Arial\"; min-height: 26px; }"
            "QLabel#lblNota1 { font: bold 9pt \"Arial\"; color: #1f3a5f; }"
            "QLabel#lblNota2 { font: bold 9pt \"Arial\"; color: red; }"
            "QPushButton { font: bold 10pt \"Arial\"; min-height: 34px; padding: 0 18px; }"));

    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("CORRIGIR TRIBUTAÇÃO"));
    lblTitulo = barra.lblTitulo;

    lblProduto = new QLabel(QStringLiteral("Produto: ") + item.DESC_PROD, this);
    lblProduto->setObjectName(QStringLiteral("lblProduto"));
    lblProduto->setWordWrap(true);

    auto *grupo = new QGroupBox(QStringLiteral("Tributações"), this);
    grupo->setObjectName(QStringLiteral("gbTributacoes"));
    auto *grade = new QGridLayout(grupo);
    grade->setHorizontalSpacing(12);

    // Builds one code field with its search button and hands both back through the reference
    // parameters. Each logical column takes two grid columns, with the label across both: NCM has
    // coluna 1, so its field sits in grid column 2 and its button in column 3.
    auto campoComBusca = [&](const QString &nome, const QString &rotulo, const QString &valor,
                             const QString &dica, QLineEdit *&campo, QToolButton *&botao,
                             int coluna) {
        campo = new QLineEdit(valor, grupo);
        campo->setObjectName(QStringLiteral("edt") + nome);
        // Also applies to the text already set: a longer code from the item would be cut to its
        // first 10 characters.
        campo->setMaxLength(10);
        botao = new QToolButton(grupo);
        botao->setObjectName(QStringLiteral("btnProcurar") + nome);
        botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        botao->setToolTip(dica);
        // Without keyboard focus on the button, Tab goes from one code field straight to the next.
        botao->setFocusPolicy(Qt::NoFocus);
        auto *rotuloCampo = new QLabel(rotulo, grupo);
        rotuloCampo->setBuddy(campo);
        grade->addWidget(rotuloCampo, 0, coluna * 2, 1, 2);
        grade->addWidget(campo, 1, coluna * 2);
        grade->addWidget(botao, 1, coluna * 2 + 1);
    };
    campoComBusca(QStringLiteral("CFOP"), QStringLiteral("CFOP *"), item.CFOP,
                  QStringLiteral("PROCURAR CFOP"), edtCFOP, btnProcurarCFOP, 0);
    campoComBusca(QStringLiteral("NCM"), QStringLiteral("NCM *"), item.NCM,
                  QStringLiteral("PROCURAR NCM"), edtNCM, btnProcurarNCM, 1);
    campoComBusca(QStringLiteral("CEST"), QStringLiteral("CEST"), item.CEST,
                  QStringLiteral("PROCURAR CEST"), edtCEST, btnProcurarCEST, 2);
    // Each search window is created at the click and destroyed when the handler ends, so it has to
    // stay alive throughout Procura.
    connect(btnProcurarCFOP, &QToolButton::clicked, this, [this] {
        TfrmProcuraCFOP janela(this);
        Procura(janela, edtCFOP);
    });
    connect(btnProcurarNCM, &QToolButton::clicked, this, [this] {
        TfrmProcurarNCM janela(this);
        Procura(janela, edtNCM);
    });
    connect(btnProcurarCEST, &QToolButton::clicked, this, [this] {
        TfrmProcuraCEST janela(this);
        Procura(janela, edtCEST);
    });

    // The four lists, each on the item's own code (blank when it has none).
    try {
        // A failure to load is shown but does not stop the construction, so the rest of the window
        // is still built.
        AbreListasSituacao();
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO CARREGAR TRIBUTAÇÕES"),
                            TextoMotivo(TextoErro(e)));
    }
    // One row per list. The codigo and combo members are references, so assigning l.combo in the
    // loop sets the form's own pointer, such as cmbCSOSN, even though the array is const.
    const struct
    {
        const char *nome;
        const char *rotulo;
        TListaSituacao lista;
        const QString &codigo;
        QComboBox *&combo;
        int linha, coluna;
    } listas[] = {
        {"CSOSN", "CSOSN *", TListaSituacao::CSOSN, item.CSOSN, cmbCSOSN, 2, 0},
        {"COFINS", "COFINS *", TListaSituacao::COFINS, item.COFINS, cmbCOFINS, 2, 3},
        {"PIS", "PIS *", TListaSituacao::PIS, item.PIS, cmbPIS, 4, 0},
        {"Origem", "ORIGEM *", TListaSituacao::Origem, item.ORIGEM, cmbOrigem, 4, 3},
    };
    // Each list spans three grid columns, with the label in row linha and the box one row below.
    // CSOSN (2, 0) takes rows 2 and 3 in columns 0 to 2, and COFINS (2, 3) the same rows in
    // columns 3 to 5.
    for (const auto &l : listas) {
        l.combo = CriaLista(QString::fromLatin1(l.nome), CadeiaSituacao(l.lista), l.codigo);
        auto *rotulo = new QLabel(QString::fromLatin1(l.rotulo), grupo);
        rotulo->setBuddy(l.combo);
        grade->addWidget(rotulo, l.linha, l.coluna, 1, 3);
        grade->addWidget(l.combo, l.linha + 1, l.coluna, 1, 3);
    }
    // Columns 0, 2 and 4 hold the text fields and share the spare width; the button columns
    // between them stay narrow.
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(2, 1);
    grade->setColumnStretch(4, 1);

    imgAviso = new QToolButton(this);
    imgAviso->setObjectName(QStringLiteral("imgAviso"));
    imgAviso->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    imgAviso->setIconSize(QSize(40, 40));
    imgAviso->setAutoRaise(true);
    imgAviso->setFocusPolicy(Qt::NoFocus);
    // Clicking the warning icon accepts the window, just as the "Corrigir" button does.
    connect(imgAviso, &QToolButton::clicked, this, &QDialog::accept);
    auto *lblNota1 = new QLabel(
        QStringLiteral("Após finalizar a venda será necessário acessar o módulo Retaguarda e "
                       "atualizar os dados de tributação no cadastro do produto."),
        this);
    lblNota1->setObjectName(QStringLiteral("lblNota1"));
    auto *lblNota2 = new QLabel(
        QStringLiteral("PRODUTO NÃO POSSUI TODAS INFORMAÇÕES SOBRE TRIBUTAÇÕES, PREENCHA OS "
                       "CAMPOS OBRIGATÓRIOS (*) PARA GERAR O CUPOM!"),
        this);
    lblNota2->setObjectName(QStringLiteral("lblNota2"));
    for (QLabel *nota : {lblNota1, lblNota2})
        nota->setWordWrap(true);

    btnCorrigir = new QPushButton(QStringLiteral("Corrigir (F5)"), this);
    btnCorrigir->setObjectName(QStringLiteral("btnCorrigir"));
    btnFechar = new QPushButton(QStringLiteral("Fechar (ESC)"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {btnCorrigir, btnFechar}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // would then press one of them.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnCorrigir, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *notas = new QVBoxLayout;
    notas->addWidget(lblNota1);
    notas->addWidget(lblNota2);
    auto *aviso = new QHBoxLayout;
    aviso->addWidget(imgAviso, 0, Qt::AlignTop);
    aviso->addLayout(notas, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnCorrigir);
    botoes->addWidget(btnFechar);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(18, 12, 18, 16);
    conteudo->addWidget(lblProduto);
    conteudo->addWidget(grupo);
    conteudo->addLayout(aviso);
    conteudo->addStretch(1);
    conteudo->addLayout(botoes);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Each call places the second widget right after the first, so the pairs have to be set in
    // this sequence to form one chain from CFOP to Origem.
    setTabOrder(edtCFOP, edtNCM);
    setTabOrder(edtNCM, edtCEST);
    setTabOrder(edtCEST, cmbCSOSN);
    setTabOrder(cmbCSOSN, cmbCOFINS);
    setTabOrder(cmbCOFINS, cmbPIS);
    setTabOrder(cmbPIS, cmbOrigem);
    edtCFOP->setFocus();
}

// Creates a list that shows the rows of `cadeia` and stands on the row of `codigo`. The box does
// not take ownership of the model, so the table has to outlive it.
QComboBox *TfrmCorrigiTributacao::CriaLista(const QString &nome, TCadeiaDados &cadeia,
                                            const QString &codigo)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("cmb") + nome);
    // Long descriptions are cut in the closed list, shown whole when it opens.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(24);
    combo->setModel(cadeia.Modelo());
    // indexOf gives -1 when the table has no ROTULO column; the box then keeps showing its default
    // column, 0.
    const int rotulo = cadeia.Modelo()->record().indexOf(QStringLiteral("ROTULO"));
    if (rotulo >= 0)
        combo->setModelColumn(rotulo);
    // Has to follow setModel, which makes its own choice of current row and would overwrite this
    // one.
    combo->setCurrentIndex(LinhaDoCodigo(cadeia, codigo));
    return combo;
}

// Runs a search window and writes the chosen code into `campo`. The table searched outlives the
// window, so the search is ended here on acceptance and on cancelling alike.
void TfrmCorrigiTributacao::Procura(TfrmProcuraCodigoFiscal &janela, QLineEdit *campo)
{
    const bool ok = janela.exec() == QDialog::Accepted;
    // Read before the search is ended, because bringing back every row could move the position the
    // choice depends on.
    const QString codigo = janela.CodigoEscolhido();
    // Whatever the answer, the next search starts from every row.
    EncerraPesquisaCodigoFiscal(janela.Tabela());
    // Cancelling leaves the code already in the field as it was.
    if (ok)
        campo->setText(codigo);
}

// Builds a new record from what the widgets show now, with the description as it was received. It
// changes nothing in the window, so it can be called after exec() has returned and more than once.
TTributacaoProduto TfrmCorrigiTributacao::Tributacao() const
{
    // Turns a list's position into its code: index 2 gives CODIGO of the table's third row, and
    // -1, nothing selected, gives an empty string. The box and the list passed must belong
    // together, and the table must keep its row order while the window is in use, or the index
    // would point at another code.
    auto codigo = [](const QComboBox *combo, TListaSituacao lista) {
        return combo->currentIndex() < 0
                   ? QString()
                   : CadeiaSituacao(lista)
                         .Valor(combo->currentIndex(), QStringLiteral("CODIGO"))
                         .toString();
    };
    TTributacaoProduto t;
    t.DESC_PROD = m_descricao;
    t.NCM = edtNCM->text();
    t.CFOP = edtCFOP->text();
    t.CEST = edtCEST->text();
    t.CSOSN = codigo(cmbCSOSN, TListaSituacao::CSOSN);
    t.PIS = codigo(cmbPIS, TListaSituacao::PIS);
    t.COFINS = codigo(cmbCOFINS, TListaSituacao::COFINS);
    t.ORIGEM = codigo(cmbOrigem, TListaSituacao::Origem);
    return t;
}

// F5 and Esc act through click(), so they follow the same path as the buttons and do nothing while
// a button is disabled. Returning true marks the key as handled.
bool TfrmCorrigiTributacao::TeclaPressionada(QKeyEvent *evento)
{
    // Shift is not among the modifiers tested, so Shift+F5 works like F5, while Ctrl+F5 goes on to
    // the base class.
    if (!(evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        if (evento->key() == Qt::Key_F5) {
            btnCorrigir->click();
            return true;
        }
        if (evento->key() == Qt::Key_Escape) {
            btnFechar->click();
            return true;
        }
    }
    return TFormBase::TeclaPressionada(evento);
}
