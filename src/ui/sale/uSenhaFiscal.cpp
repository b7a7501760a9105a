#include "ui/sale/uSenhaFiscal.h"
#include "ui/base/Janelas.h"

#include "ui/base/BarraTitulo.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "ui/base/EstiloSenha.h"
#include "core/base/Mensagens.h"
#include "core/security/SenhaUsuario.h"
#include "core/data/Tdm.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "ui/sale/TfrmAcrescimoDesconto.h"
#include "ui/sale/TfrmCancelaItem.h"
#include "ui/sale/uPDV.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

TfrmSenhaFiscal *g_instancia = nullptr;

const QString kAdministracao = QStringLiteral("ADMINISTRAÇÃO");
const QString kFuncionario = QStringLiteral("FUNCIONÁRIO");

// Whether an accepted password authorises `acao` here. afEstornarValor and
// afExcluirParcela are asked for by no window, and afNone only stands for the
// fiscal-document cancellation while the finished-sale console is open.
bool AcaoAutorizavel(TAcaoFiscal acao)
{
    switch (acao) {
    case afNone: {
        const TGanchosSenhaFiscal &ganchos = TfrmSenhaFiscal::Ganchos();
        return ganchos.ConsoleVendasAberto && ganchos.ConsoleVendasAberto();
    }
    case afEstornarValor:
    case afExcluirParcela:
        return false;
    default:
        return true;
    }
}

// The setting that lets an employee authorise `acao` too, or nullptr when only a
// supervisor may.
const TChaveBool *PermiteFuncionario(TAcaoFiscal acao)
{
    switch (acao) {
    case afAbrirGaveta:
        return &Chaves::Gaveta::PERMITE_FUNCIONARIO_ABRIR_GAVETA;
    case afEditarJurosParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_JUROS;
    case afEditarDescontoParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_DESCONTO;
    case afEditarValorParcela:
        return &Chaves::Geral::PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA;
    default:
        return nullptr;
    }
}

void AbreGavetaAutorizada()
{
    Tdm &modulo = dm();
    if (!modulo.AjustaGaveta())
        return;
    try {
        modulo.ImpressoraPOSGaveta->AbrirGaveta(1);
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO ABRIR GAVETA"),
                                                TextoMotivo(TextoErro(e)));
    }
}

// What follows an authorisation once the window is gone, so that no modal
// window opens from inside the closing one.
void ExecutaAutorizacao(TAcaoFiscal acao)
{
    TfrmPDV *pdv = TfrmPDV::Instancia();
    switch (acao) {
    case afCancelarItem: {
        TfrmCancelaItem dlg(pdv);
        dlg.exec();
        break;
    }
    case afAcrescimoDescontoItem: {
        TfrmAcrescimoDesconto dlg(pdv);
        dlg.exec();
        break;
    }
    case afCancelarVenda:
        if (pdv)
            pdv->CancelarVenda();
        break;
    case afNone:
        if (TfrmSenhaFiscal::Ganchos().CancelarCupomFiscal)
            TfrmSenhaFiscal::Ganchos().CancelarCupomFiscal();
        break;
    case afAbrirGaveta:
        AbreGavetaAutorizada();
        break;
    default:
        // The requesting window reads its answer flag.
        break;
    }
}

} // namespace

TfrmSenhaFiscal::TfrmSenhaFiscal(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSenhaFiscal"));
    setWindowTitle(QStringLiteral("INFORME A SENHA DO FISCAL PARA AUTORIZAÇÃO"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(520, 190);
    setStyleSheet(EstiloBarraTitulo(this) + QStringLiteral(
        "QLabel#lblInstrucao { color: #1f3a5f; font: 11pt \"Arial\"; }"
        "QLineEdit#edtSenha { font: bold 20pt \"Arial\"; padding: 4px; }"));

    // The "X" closes through close(), which rejects the dialog like Esc.
    const TBarraTitulo barra = CriaBarraTitulo(this, QStringLiteral("SENHA DO FISCAL"));
    barra.btnFechar->setCursor(Qt::PointingHandCursor);

    auto *lblInstrucao = new QLabel(
        QStringLiteral("Digite a senha ou passe o crachá e pressione ENTER"), this);
    lblInstrucao->setObjectName(QStringLiteral("lblInstrucao"));

    edtSenha = new QLineEdit(this);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    MascaraSenha(edtSenha, this);
    edtSenha->setMaxLength(50);

    auto *conteudo = new QVBoxLayout;
    conteudo->setContentsMargins(20, 12, 20, 20);
    conteudo->addWidget(lblInstrucao);
    conteudo->addWidget(edtSenha);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra.pnlTitulo);
    layout->addLayout(conteudo, 1);
    edtSenha->setFocus();

    if (Tdm::Instancia()) {
        try {
            AjustaResolucao(this);
        } catch (...) {
            // The design size stays.
        }
    }
    dm().GravaLog(QStringLiteral("SENHA FISCAL"), QStringLiteral("0"));
    g_instancia = this;
}

TfrmSenhaFiscal::~TfrmSenhaFiscal()
{
    if (g_instancia == this)
        g_instancia = nullptr;
}

TfrmSenhaFiscal *TfrmSenhaFiscal::Instancia()
{
    return g_instancia;
}

TGanchosSenhaFiscal &TfrmSenhaFiscal::Ganchos()
{
    static TGanchosSenhaFiscal ganchos;
    return ganchos;
}

bool TfrmSenhaFiscal::Solicitar(TAcaoFiscal acao, TSolicitanteFiscal *solicitante)
{
    if (solicitante)
        solicitante->FResposta = false;
    int resultado = Rejected;
    {
        // No owner: the window lives for this one request.
        auto janela = std::make_unique<TfrmSenhaFiscal>();
        janela->FAcaoFiscal = acao;
        janela->FSolicitante = solicitante;
        resultado = janela->exec();
    }
    const bool autorizado = resultado == Accepted;
    if (autorizado)
        ExecutaAutorizacao(acao);
    if (acao == afCadastrarCliente || acao == afEditarCliente || !solicitante)
        return autorizado;
    return solicitante->FResposta;
}

bool TfrmSenhaFiscal::VerificaSenha(const QString &Senha, const QString &Privilegio,
                                    QString *CodUser)
{
    const QString digitada = Senha.trimmed();
    if (digitada.isEmpty())
        return false;
    // The stored passwords are hashes: each row is checked here, not in SQL.
    TConsulta c(QStringLiteral("SELECT COD_USER, SENHA, GTIN FROM USUARIO WHERE PRIVILEGIO = :privilegio"));
    c.Param(QStringLiteral("privilegio"), Privilegio);
    c.Executa();
    while (c.Proximo()) {
        const QVariant gtin = c.Campo(2);
        const QVariant senha = c.Campo(1);
        const bool cracha = !gtin.isNull() && gtin.toString() == digitada;
        if (!cracha && (senha.isNull() || !ConfereSenha(digitada, senha.toString())))
            continue;
        if (CodUser)
            *CodUser = c.Campo(0).toString();
        return true;
    }
    return false;
}

void TfrmSenhaFiscal::Autorizar()
{
    if (!AcaoAutorizavel(FAcaoFiscal))
        return;
    if (edtSenha->text().isEmpty()) {
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                                                QStringLiteral("É NECESSÁRIO INFORMAR A SENHA DO FISCAL !"));
        edtSenha->setFocus();
        return;
    }

    // Where a setting lets an employee authorise, the employee is tried first.
    QStringList privilegios;
    if (const TChaveBool *chave = PermiteFuncionario(FAcaoFiscal); chave && dm().Le(*chave))
        privilegios << kFuncionario;
    privilegios << kAdministracao;
    QString codUser;
    bool liberado = false;
    for (const QString &privilegio : privilegios) {
        if (VerificaSenha(edtSenha->text(), privilegio, &codUser)) {
            liberado = true;
            break;
        }
    }
    if (!liberado) {
        MensagemStatusModal(
            tmErro, QStringLiteral("ALERTA"),
            QStringLiteral("USUÁRIO NÃO LIBERADO !\r\n\r\nVERIFIQUE SE A SENHA ESTÁ CORRETA."));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }

    if (FAcaoFiscal == afCancelarVenda || FAcaoFiscal == afCancelarItem) {
        // The cancellation logs and the stored sale carry the supervisor.
        if (TfrmPDV *pdv = TfrmPDV::Instancia(); pdv && pdv->FVenda)
            pdv->FVenda->FCodigoAdmin = codUser;
    }
    if (FSolicitante)
        FSolicitante->FResposta = true;
    done(Accepted);
}

void TfrmSenhaFiscal::keyPressEvent(QKeyEvent *evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        evento->accept();
        Autorizar();
        return;
    case Qt::Key_Escape:
        evento->accept();
        reject();
        return;
    default:
        QDialog::keyPressEvent(evento);
    }
}

void TfrmSenhaFiscal::done(int resultado)
{
    FAcaoFiscal = afNone;
    if (g_instancia == this)
        g_instancia = nullptr;
    QDialog::done(resultado);
}
