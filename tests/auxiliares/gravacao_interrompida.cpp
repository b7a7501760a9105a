// Stores a sale of 100 lines in the database of the program folder (PDV_PASTA)
// and stops for good half-way, with the transaction open, after writing
// "GRAVANDO <sale number>" on stdout: the test kills it there.
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/sale/ConjuntosPagamento.h"
#include "core/sale/GravacaoVenda.h"
#include "core/sale/UVenda.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TdmConexao conexao;
    if (!conexao.Conectado())
        return 2;
    Tdm modulo;
    TTVenda venda;
    venda.IniciarVenda();
    for (int i = 0; i < 100; ++i) {
        auto *item = new TItemVenda;
        item->FNVenda = venda.FNumeroVenda;
        item->FEan13 = QStringLiteral("7898024006244");
        item->FCodigoProduto = QStringLiteral("001");
        item->FDescricaoProduto = QStringLiteral("ARROZ");
        item->FUnidade = QStringLiteral("UN");
        item->FQtde = 1;
        item->FValorProduto = item->FValorTotalProduto = 1.00;
        item->FStatusProduto = QStringLiteral("A");
        venda.AdicionarItem(item);
    }
    venda.FDinheiro = venda.FValPago = venda.FTotal;
    const std::vector<TPagamentoVenda> pagamentos{
        {venda.FNumeroVenda, venda.FTotal, QStringLiteral("01"), 1}};

    QSqlDatabase banco = conexao.Conexao();
    TTransacao transacao(banco);
    GravaVenda(banco, venda, pagamentos, {}, 1, [&](int linha) {
        if (linha != 50)
            return;
        std::printf("GRAVANDO %s\n", qPrintable(venda.FNumeroVenda));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    });
    transacao.Confirma();
    return 1; // never reached
}
