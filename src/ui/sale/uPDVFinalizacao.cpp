// Settling and storing the till's sale (F5), and the fiscal document's record.
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/fiscal/NFCe.h"
#include "core/printing/RelatorioVenda.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/uPDV.h"

#include <QLabel>
#include <QLineEdit>

namespace {

void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

// The booklet of the instalments just stored, printed or previewed.
void ImprimeCarne(const TTVenda &venda)
{
    Tdm &modulo = dm();
    const std::vector<TParcela> parcelas = ParcelasDaVenda(venda.FNumeroVenda);
    modulo.GravaLog(QStringLiteral("IMPRIMIR - CARNÊ"), QStringLiteral("0"));
    const auto relatorio = RelatorioCarne(
        parcelas, modulo.ConfigEmpresa ? modulo.ConfigEmpresa->FRazaoSocial : QString(),
        venda.FNomeCliente);
    if (modulo.Le(Chaves::Geral::VISUALIZAR_CARNE)) {
        relatorio->Visualizar();
        return;
    }
    QString impressora = modulo.ConfigImpressao ? modulo.ConfigImpressao->FPorta : QString();
    impressora.remove(QStringLiteral("RAW:"), Qt::CaseInsensitive);
    relatorio->ImprimirEm(impressora);
}

} // namespace

void TfrmPDV::FinalizarVenda()
{
    FechaValorUnitario();
    if (!FVenda || FVenda->FStatusPDV != spAberto || FVenda->QtdeItemAtivoLista() == 0) {
        Alerta(QStringLiteral("NÃO FOI POSSÍVEL FINALIZAR A VENDA, VERIFIQUE:") +
               QStringLiteral("\r\n") + QStringLiteral("1 - EXISTE UMA VENDA EM ABERTO") +
               QStringLiteral("\r\n") + QStringLiteral("2 - EXISTEM ITENS NA VENDA"));
        return;
    }

    {
        TfrmForma_Pagamento pagamento(this);
        pagamento.exec();
    }

    TTVenda &venda = *FVenda;
    if (venda.FStatusVenda == svAberta)
        return;
    if (venda.FNumeroVenda.isEmpty()) {
        Alerta(QStringLiteral("NÃO FOI GERADO UM NÚMERO DE VENDA !"));
        return;
    }
    if (venda.FStatusVenda != svFinalizada) {
        Alerta(QStringLiteral("VENDA COM STATUS DIFERENTE DE FINALIZADA !"));
        return;
    }

    Tdm &modulo = dm();
    QSqlDatabase banco = dmConexao().Conexao();
    if (VendaJaGravada(banco, venda.FNumeroVenda)) {
        Alerta(QStringLiteral("JÁ EXISTE UMA VENDA GRAVA COM ESSE NÚMERO ") + venda.FNumeroVenda +
               QStringLiteral(" !"));
        return;
    }

    try {
        TTransacao transacao(banco);
        const bool gravouParcelas =
            GravaVenda(banco, venda, modulo.cdsPagamentoVenda->Linhas(),
                       modulo.cdsParcela->Aberto() ? modulo.cdsParcela->Linhas()
                                                   : std::vector<TParcela>{},
                       modulo.ConfigSAT ? modulo.ConfigSAT->NumeroCaixa() : 0);
        modulo.GravaLog(QStringLiteral("VENDA - FINALIZADA"), venda.FNumeroVenda);

        if (gravouParcelas && modulo.Le(Chaves::Geral::IMPRIMIR_CARNE_AUTOMATICAMENTE))
            ImprimeCarne(venda);

        // The fiscal question is offered only once a fiscal issuing window exists.
        const bool fiscal = modulo.Le(Chaves::Geral::POSSUI_APARELHO_SAT) && modulo.ConfigSAT &&
                            static_cast<bool>(Ganchos().EmitirCupomFiscal);
        if (fiscal && MensagemConfimation(
                          tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                          QStringLiteral("DESEJA EMITIR CUPOM FISCAL ?")))
            GerarNFCe(venda.FNumeroVenda);
        else
            EnviarImpressaoSimples();

        transacao.Confirma();
    } catch (const std::exception &e) {
        // Nothing was stored: the sale stays on the till, to be settled again.
        DesfazPagamentoVenda(venda);
        throw EErro(QStringLiteral("Erro ao gravar Venda:") + QLatin1Char('\r') + TextoErro(e));
    }

    modulo.cdsPagamentoVenda->Fechar();
    modulo.cdsParcela->Fechar();
    lblTroco->setText(QStringLiteral("Troco: R$ ") +
                      FormatFloat(QStringLiteral("##,##0.00"), venda.FTroco));
    venda.FinalizarVenda();
    LimpaCampos();
    AtualizaControlesCaixa();
    AtualizaCDSVenda();
    edtConsulta->setFocus();
}

void TfrmPDV::GerarNFCe(const QString &Venda)
{
    if (Venda.isEmpty())
        throw EErro(QStringLiteral("É NECESSÁRIO SELECIONAR UMA VENDA !"));
    if (!dm().Busca_ItemPedido(Venda))
        throw EErro(QStringLiteral("NÃO EXISTEM ITENS NESSE PEDIDO !"));
    if (Ganchos().EmitirCupomFiscal)
        Ganchos().EmitirCupomFiscal(Venda);
}

void TfrmPDV::GravarNFCe(const TNFCe *NFCe)
{
    if (!NFCe)
        return;
    Tdm &modulo = dm();
    try {
        ExecutaSQL(QStringLiteral("INSERT INTO NFC_E (NUMERO_NFC_E, DATA, HORA, STATUS, N_VENDA, "
                                  "ARQUIVO, MENSAGEM, NUMERO_SESSAO, CHAVE, TIPO, SITUACAO, "
                                  "ID_USUARIO, NUMERO_CAIXA, XML) VALUES (:numero, :data, :hora, "
                                  ":status, :n_venda, :arquivo, :mensagem, :sessao, :chave, "
                                  ":tipo, :situacao, :id_usuario, :numero_caixa, :xml)"),
                   {{"numero", NFCe->FNumeroNFCe},
                    {"data", NFCe->FDataEmissao.date()},
                    {"hora", NFCe->FHoraEmissao.time()},
                    {"status", NFCe->FStatus},
                    {"n_venda", NFCe->FNumeroVenda},
                    {"arquivo", NFCe->FArquivo},
                    {"mensagem", NFCe->FMensagem},
                    {"sessao", NFCe->FNumeroSessao},
                    {"chave", NFCe->FChave},
                    {"tipo", QStringLiteral("V")},
                    {"situacao", QStringLiteral("A")},
                    {"id_usuario", modulo.UsuarioLogado.FCodUser},
                    {"numero_caixa", modulo.ConfigSAT ? modulo.ConfigSAT->NumeroCaixa() : 0},
                    {"xml", QString::fromUtf8(NFCe->FXml)}});
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR SAT"),
                                                TextoMotivo(TextoErro(e)));
    }
}
