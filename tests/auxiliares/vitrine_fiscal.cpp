// Shows the issuing window at work on the program folder's database (PDV_PASTA)
// and its SAT device (the demo's emulator beside the program), for the
// screenshot script (tools/capturas-tela.sh): a sale of two demo products is
// stored and its CF-e issued, each line held for a second and a half. With
// "--console", the finished-sale console on that database instead.
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/UVenda.h"
#include "ui/fiscal/TfrmConsultaVendaFinalizada.h"
#include "ui/fiscal/TfrmProgressoNFCe.h"
#include "ui/printing/SaidaRelatorio.h"

#include "ui/base/JanelasMensagem.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("PDV"));
    InstalaJanelasMensagem();
    TdmConexao conexao;
    Tdm modulo;
    if (modulo.ConfigImpressao)
        modulo.ConfigImpressao->FImpressoraAtiva = 0;
    if (app.arguments().contains(QStringLiteral("--console"))) {
        InstalaSaidaRelatorio();
        modulo.UsuarioLogado.FCodUser = QStringLiteral("001");
        AbrirConsultaVendaFinalizada(nullptr);
        return 0;
    }

    TTVenda venda;
    venda.FNumeroVenda =
        QString::number(QDateTime::currentSecsSinceEpoch() % 10000000); // a new one each run
    venda.FCodigoCliente = QStringLiteral("001");
    venda.FDataVenda = QDate::currentDate();
    venda.FHoraVenda = QTime::currentTime();
    venda.FStatusPDV = spAberto;
    const struct
    {
        const char *ean, *codigo, *descricao;
        double qtde, preco;
    } linhas[] = {{"7898024005926", "001", "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG", 3, 6.49},
                  {"7898024006244", "003", "ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", 1, 27.90}};
    for (const auto &l : linhas) {
        auto *item = new TItemVenda;
        item->FNVenda = venda.FNumeroVenda;
        item->FEan13 = QString::fromLatin1(l.ean);
        item->FCodigoProduto = QString::fromLatin1(l.codigo);
        item->FDescricaoProduto = QString::fromLatin1(l.descricao);
        item->FUnidade = QStringLiteral("UN");
        item->FQtde = l.qtde;
        item->FValorProduto = l.preco;
        item->FValorTotalProduto = l.qtde * l.preco;
        item->FStatusProduto = QStringLiteral("A");
        venda.AdicionarItem(item);
    }
    venda.FDinheiro = venda.FTotal;
    QSqlDatabase banco = conexao.Conexao();
    {
        TTransacao transacao(banco);
        GravaVenda(banco, venda, {{venda.FNumeroVenda, venda.FTotal, QStringLiteral("01"), 1}}, {},
                   1);
        transacao.Confirma();
    }
    Busca_ItemPedido(venda.FNumeroVenda);
    TfrmProgressoNFCe::PausaLinhaMs() = 1500;
    EmitirCupomFiscal(venda, nullptr);
    venda.LimparLista();
    return 0;
}
