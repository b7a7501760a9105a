/*
 * Builds the batch consultation window, sends the query and turns the answer into a two-level
 * tree. The constructor creates every widget and only then fills the settings fields from the
 * stored configuration. Consultar reads those fields back, stops at a missing one, saves them and
 * runs the service, then hands over to MostraRetorno on success or to MostraFalha on a refusal or
 * an exception. The label lblTotal serves both as progress line during the query and as total
 * afterwards, so each way out has to rewrite or clear it.
 */
#include "ui/fiscal/TfrmConsLoteCupom.h"

#include "core/base/Mensagens.h"
#include "core/fiscal/ConsultaLoteCupom.h"
#include "core/net/SATWebService.h"
#include "devices/base/Erro.h"
#include "ui/base/BarraTitulo.h"
#include "ui/base/EstiloSenha.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTituloErro = QStringLiteral("ERRO AO CONSULTAR LOTES");

// The object name is what the window's style sheet selects on ("QLabel#lblCampo"), so many labels
// share one name on purpose; findChild by that name would return just one of them.
QLabel *Rotulo(const QString &texto, QWidget *pai, const QString &nome = QStringLiteral("lblCampo"))
{
    auto *rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    return rotulo;
}

QLineEdit *Campo(const QString &nome, QWidget *pai)
{
    auto *campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    return campo;
}

QDateEdit *Data(const QString &nome, QWidget *pai)
{
    auto *data = new QDateEdit(pai);
    data->setObjectName(nome);
    data->setCalendarPopup(true);
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return data;
}

// Restores the cursor however the consultation ends.
struct TCursorEspera
{
    // Qt keeps override cursors on a stack, so each push needs exactly one pop. Tying the pair to
    // a scope covers early returns and exceptions alike.
    TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

// A round mark in `cor`, a tick (accepted) or a cross (rejected) in white,
// drawn here so that it looks the same on every platform and style.
QIcon Icone(const QColor &cor, bool aceito)
{
    QIcon icone;
    // Two sizes are drawn so that QIcon has an exact pixmap for small views and a sharper one for
    // larger or high-density ones, instead of stretching a single image.
    for (const int lado : {16, 32}) {
        QPixmap imagem(lado, lado);
        imagem.fill(Qt::transparent);
        QPainter p(&imagem);
        p.setRenderHint(QPainter::Antialiasing);
        // The shapes below use a 16-unit grid whatever the pixmap's size. At 32 pixels the factor
        // is 2, so the circle from 1 to 15 covers pixels 2 to 30 and the pen of width 2 becomes 4
        // pixels wide.
        p.scale(lado / 16.0, lado / 16.0);
        p.setPen(Qt::NoPen);
        p.setBrush(cor);
        p.drawEllipse(QRectF(1, 1, 14, 14));
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (aceito) {
            p.drawPolyline(QPolygonF({QPointF(4.5, 8.5), QPointF(7, 11), QPointF(11.5, 5.5)}));
        } else {
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        }
        // The painter must let go of the pixmap before the icon takes its copy; its own destructor
        // would run only at the end of the loop body, after addPixmap.
        p.end();
        icone.addPixmap(imagem);
    }
    return icone;
}

} // namespace

TfrmConsLoteCupom::TfrmConsLoteCupom(QWidget *parent) : TFormBase(parent)
{
    setObjectName(QStringLiteral("frmConsLoteCupom"));
    setWindowTitle(QStringLiteral("Formulário :: Consultar Lote de Cupom Fiscal no SEFAZ"));
    resize(760, 640);
    setStyleSheet(
        EstiloBarraTitulo(this)
        + QStringLiteral(
            "QLabel#lblCampo { color: #1f3a5f; font: bold 11pt \"Arial\"; }"
            "QLabel#lblDica { color: #b00000; font: 9pt \"Arial\"; }"
            "QLabel#lblFormato { color: #606060; font: 9pt \"Courier New\"; }"
            "QLabel#lblTotal { color: #1f3a5f; font: bold 12pt \"Arial\"; }"
            "QGroupBox { color: #1f3a5f; font: bold 11pt \"Arial\"; }"
            "QLineEdit, QDateEdit { font: 11pt \"Arial\"; padding: 2px; }"
            "QTreeWidget { font: 10pt \"Arial\"; }"
            "QPushButton { font: bold 11pt \"Arial\"; min-height: 32px; padding: 0 16px; }"));

    // "Sair" below closes the window, and so does Esc.
    const TBarraTitulo barra =
        CriaBarraTitulo(this, QStringLiteral("Consultar Cupom SEFAZ"), false);
    lblTitulo = barra.lblTitulo;

    gbConfiguracoes = new QGroupBox(QStringLiteral("Configurações"), this);
    gbConfiguracoes->setObjectName(QStringLiteral("gbConfiguracoes"));
    edtVersaoLayout = Campo(QStringLiteral("edtVersaoLayout"), gbConfiguracoes);
    edtChaveSeguranca = Campo(QStringLiteral("edtChaveSeguranca"), gbConfiguracoes);
    MascaraSenha(edtChaveSeguranca, this);
    lblDicaChave = Rotulo(QStringLiteral("* Gerar chave de segurança no SGRSAT do SEFAZ"),
                          gbConfiguracoes, QStringLiteral("lblDica"));
    auto *configuracoes = new QGridLayout(gbConfiguracoes);
    configuracoes->addWidget(Rotulo(QStringLiteral("Versão do Layout"), gbConfiguracoes), 0, 0);
    configuracoes->addWidget(edtVersaoLayout, 1, 0);
    configuracoes->addWidget(Rotulo(QStringLiteral("Chave de Segurança"), gbConfiguracoes), 0, 1);
    configuracoes->addWidget(edtChaveSeguranca, 1, 1);
    configuracoes->addWidget(lblDicaChave, 2, 1);
    configuracoes->setColumnStretch(0, 1);
    configuracoes->setColumnStretch(1, 3);

    gbFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    edtNumeroSerie = Campo(QStringLiteral("edtNumeroSerie"), gbFiltros);
    // Nine characters at most, as many as the zeros of the pattern label under the field. The
    // "-00" beside it is a plain label and never part of the text that Consultar reads.
    edtNumeroSerie->setMaxLength(9);
    lblFormatoSerie = Rotulo(QStringLiteral("000000000"), gbFiltros, QStringLiteral("lblFormato"));
    lblDigitoSerie = Rotulo(QStringLiteral("-00"), gbFiltros, QStringLiteral("lblFormato"));
    dtpInicial = Data(QStringLiteral("dtpInicial"), gbFiltros);
    dtpFinal = Data(QStringLiteral("dtpFinal"), gbFiltros);
    auto *serie = new QHBoxLayout;
    serie->setSpacing(4);
    serie->addWidget(edtNumeroSerie, 1);
    serie->addWidget(lblDigitoSerie);
    auto *filtros = new QGridLayout(gbFiltros);
    filtros->addWidget(Rotulo(QStringLiteral("Número de Série do Aparelho SAT"), gbFiltros), 0, 0);
    filtros->addLayout(serie, 1, 0);
    filtros->addWidget(lblFormatoSerie, 2, 0);
    filtros->addWidget(Rotulo(QStringLiteral("Data Inicial"), gbFiltros), 0, 1);
    filtros->addWidget(dtpInicial, 1, 1);
    filtros->addWidget(Rotulo(QStringLiteral("Data Final"), gbFiltros), 0, 2);
    filtros->addWidget(dtpFinal, 1, 2);
    filtros->setColumnStretch(0, 2);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(2, 1);

    btnConsultar = new QPushButton(QStringLiteral("Consultar"), this);
    btnConsultar->setObjectName(QStringLiteral("btnConsultar"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    // Push buttons in a dialog are auto-default, so without this Enter typed in a field could
    // press one of them.
    for (QPushButton *botao : {btnConsultar, btnSair})
        botao->setAutoDefault(false);
    connect(btnConsultar, &QPushButton::clicked, this, &TfrmConsLoteCupom::Consultar);
    connect(btnSair, &QPushButton::clicked, this, &TfrmConsLoteCupom::close);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConsultar);
    botoes->addWidget(btnSair);

    tvwCupons = new QTreeWidget(this);
    tvwCupons->setObjectName(QStringLiteral("tvwCupons"));
    tvwCupons->setHeaderHidden(true);
    tvwCupons->setColumnCount(1);
    tvwCupons->setItemsExpandable(true);
    lblTotal = Rotulo(QString(), this, QStringLiteral("lblTotal"));

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(16, 12, 16, 12);
    conteudo->setSpacing(10);
    conteudo->addWidget(gbConfiguracoes);
    conteudo->addWidget(gbFiltros);
    conteudo->addLayout(botoes);
    conteudo->addWidget(tvwCupons, 1);
    conteudo->addWidget(lblTotal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);

    // Each call places its second widget right after its first, so the chain has to be written in
    // the order the focus should travel.
    setTabOrder(edtVersaoLayout, edtChaveSeguranca);
    setTabOrder(edtChaveSeguranca, edtNumeroSerie);
    setTabOrder(edtNumeroSerie, dtpInicial);
    setTabOrder(dtpInicial, dtpFinal);
    setTabOrder(dtpFinal, btnConsultar);
    setTabOrder(btnConsultar, btnSair);
    setTabOrder(btnSair, tvwCupons);

    // Runs last because it writes into the fields created above and may show a message over this
    // window.
    CarregaConfiguracoes();
    edtVersaoLayout->setFocus();
}

QIcon TfrmConsLoteCupom::IconeAceito()
{
    // Drawn on the first call and kept. A global constant would not do, since a QPixmap needs the
    // application object to exist already.
    static const QIcon icone = Icone(CorAceito(), true);
    return icone;
}

QIcon TfrmConsLoteCupom::IconeRejeitado()
{
    static const QIcon icone = Icone(CorRejeitado(), false);
    return icone;
}

QColor TfrmConsLoteCupom::CorAceito()
{
    // Used for both the round mark and the node's text, so a change here moves the two together.
    return QColor(0x00, 0x80, 0x00);
}

QColor TfrmConsLoteCupom::CorRejeitado()
{
    return QColor(0xff, 0x00, 0x00);
}

void TfrmConsLoteCupom::CarregaConfiguracoes()
{
    try {
        // The whole configuration is read before any field is written: if reading fails, the three
        // fields stay empty rather than half filled.
        const TConfigConsLoteCupom config = LeConfigConsLoteCupom();
        edtVersaoLayout->setText(config.VersaoLayout);
        edtChaveSeguranca->setText(config.ChaveSeguranca);
        edtNumeroSerie->setText(config.NumeroSerie);
    } catch (const std::exception &e) {
        // A damaged key is typed again; the window still opens.
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO LER AS CONFIGURAÇÕES"),
                            TextoMotivo(TextoErro(e)));
    }
}

void TfrmConsLoteCupom::Consultar()
{
    // Trimmed once here, so the check, the query and the saved settings all work on the same text.
    const TConfigConsLoteCupom config{edtVersaoLayout->text().trimmed(),
                                      edtChaveSeguranca->text().trimmed(),
                                      edtNumeroSerie->text().trimmed()};
    // A missing field gets no message; the focus moves to it and nothing is saved or sent.
    switch (CampoFaltando(config)) {
    case TCampoConsLoteCupom::VersaoLayout:
        edtVersaoLayout->setFocus();
        return;
    case TCampoConsLoteCupom::ChaveSeguranca:
        edtChaveSeguranca->setFocus();
        return;
    case TCampoConsLoteCupom::Nenhum:
        break;
    }

    try {
        TSATWebService servico;
        // Comes before the label changes and before the settings are saved, so parameters refused
        // here by an exception leave the stored configuration as it was.
        PreparaConsultaLotes(servico, config, dtpInicial->date(), dtpFinal->date());
        lblTotal->setText(QStringLiteral("Consultando ..."));
        // setText only schedules a paint for the event loop, which does not run again before
        // Executar starts; repaint draws the text at once.
        lblTotal->repaint();
        // Kept before asking, so that a failed consultation does not lose them.
        GravaConfigConsLoteCupom(config);
        bool ok = false;
        {
            // The inner block ends the wait cursor before MostraFalha or MostraRetorno can open a
            // message. On an exception, unwinding restores it before the catch runs.
            TCursorEspera espera;
            ok = servico.Executar();
        }
        // The service reports failure in two ways, a false result with its text in Erro() or an
        // exception; both end in MostraFalha.
        if (!ok) {
            MostraFalha(servico.Erro());
            return;
        }
        MostraRetorno(servico.Retorno());
    } catch (const std::exception &e) {
        MostraFalha(TextoErro(e));
    }
}

void TfrmConsLoteCupom::MostraFalha(const QString &motivo)
{
    // Removes "Consultando ...", which would otherwise stay on screen after the query has ended.
    lblTotal->clear();
    MensagemStatusModal(tmErro, kTituloErro, TextoMotivo(motivo));
}

void TfrmConsLoteCupom::MostraRetorno(const TRetornoConsultaLotes &retorno)
{
    // Deletes the nodes of the previous query, children included, so results never pile up.
    tvwCupons->clear();
    const QIcon aceito = IconeAceito();
    const QIcon rejeitado = IconeRejeitado();
    for (const TNoCupom &no : NosDosCupons(retorno)) {
        // Passing the tree as parent both appends the node and gives the tree its ownership; the
        // detail nodes below belong to their CF-e's node in the same way.
        auto *item = new QTreeWidgetItem(tvwCupons, {no.Texto});
        item->setIcon(0, no.Aceito ? aceito : rejeitado);
        // Icon and text colour come from two separate tests, the Aceito flag and the node's text,
        // so changing one rule does not change the other.
        item->setForeground(0, NoProcessadoComSucesso(no.Texto) ? CorAceito() : CorRejeitado());
        for (const QString &detalhe : no.Detalhes)
            new QTreeWidgetItem(item, {detalhe});
    }
    // Expands only the nodes that exist at this moment, hence after the loop.
    tvwCupons->expandAll();
    lblTotal->setText(TextoTotalCupons(retorno));
    // Without a batch the authority may say why (a wrong key, a device of
    // another shop): an empty tree alone would leave the operator guessing.
    if (retorno.Lote.isEmpty() && !retorno.Mensagem.isEmpty())
        MensagemStatusModal(tmInformation, QStringLiteral("AVISO"), retorno.Mensagem);
}
