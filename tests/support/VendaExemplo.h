#pragma once
// The company and the sale both roads of the sale's paper print in their tests.
#include "core/config/ConfigRegistros.h"
#include "core/sale/UVenda.h"

#include <QDate>
#include <QTime>

namespace exemplo {

inline TConfigEmpresa Empresa()
{
    TConfigEmpresa e;
    e.FRazaoSocial = QStringLiteral("MERCADINHO BOA VISTA LTDA");
    e.FCNPJ = QStringLiteral("48371529000148");
    e.FInscricaoEstadual = QStringLiteral("148273062508");
    e.FRua = QStringLiteral("RUA DOMINGOS DE MORAIS");
    e.FNumero = QStringLiteral("1287");
    e.FBairro = QStringLiteral("VILA MARIANA");
    e.FCidade = QStringLiteral("SÃO PAULO");
    e.FFone = QStringLiteral("(11) 5083-4127");
    e.FEmail = QStringLiteral("contato@boavista.example.com");
    return e;
}

inline TItemVenda *Linha(const char *ean, const char *descricao, double qtde, double preco)
{
    auto *item = new TItemVenda;
    item->FEan13 = QString::fromLatin1(ean);
    item->FDescricaoCupom = QString::fromUtf8(descricao);
    item->FUnidade = QStringLiteral("UN");
    item->FQtde = qtde;
    item->FValorProduto = preco;
    item->FValorTotalProduto = qtde * preco;
    return item;
}

// Three lines: the second cancelled, the third with a 1,00 discount; paid
// 30,00 in cash and then 5,00 on the debit card (sub-total 32,03), change 2,97.
struct TVendaExemplo
{
    TTVenda venda;
    TVendaExemplo()
    {
        venda.FNumeroVenda = QStringLiteral("1002326");
        venda.FDataVenda = QDate(2026, 12, 15);
        venda.FHoraVenda = QTime(9, 5, 7);
        venda.FStatusPDV = spAberto;
        venda.AdicionarItem(Linha("7898024005926", "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG", 3, 6.49));
        venda.AdicionarItem(Linha("7897255022016", "ARROZ BRANCO 2KG", 1, 12.49));
        venda.AdicionarItem(Linha("7896005014318", "BISCOITO RECHEADO", 4, 3.39));
        venda.CancelarItem(2, venda.ProcurarItem(2));
        venda.ModificarValorItem(3, tcDescontoDinheiro, 1.00);
        venda.FDinheiro = 30;
        venda.FCartaoDebito = 5;
        venda.FValPago = 5; // the latest amount tendered
        venda.FTroco = 2.97;
    }
    ~TVendaExemplo() { venda.LimparLista(); }
};

} // namespace exemplo
