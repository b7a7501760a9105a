#pragma once
// What the tests of the till and its dialogs share: the demo shop, the main data
// module, the till screen (not shown) with an open sale of known lines, keys
// typed as an operator types them.
#include "AcoesJanela.h"
#include "BancoTeste.h"
#include "core/data/Consulta.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "ui/sale/TfrmForma_Pagamento.h"
#include "ui/sale/uPDV.h"

#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace dialogos {

// One key per character, as a keyboard types it.
inline void Digita(QWidget *alvo, const QString &texto)
{
    for (QChar c : texto) {
        const char16_t u = c.toUpper().unicode();
        const bool ascii = (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        acoes::Tecla(alvo, ascii ? int(u) : int(Qt::Key_unknown), QString(c));
    }
}

inline void Enter(QWidget *alvo)
{
    acoes::Tecla(alvo, Qt::Key_Return, QStringLiteral("\r"));
}

inline void Esc(QWidget *alvo)
{
    acoes::Tecla(alvo, Qt::Key_Escape, QStringLiteral("\x1b"));
}

// `valor` tendered in method `forma` ("01" cash) on the payment screen `f`, as
// the operator types them; a payment that settles the sale finishes it there.
inline void Paga(TfrmForma_Pagamento *f, const QString &forma, const QString &valor)
{
    f->edtFormaPagamento->setFocus();
    f->edtFormaPagamento->clear();
    Digita(f->edtFormaPagamento, forma);
    Enter(f->edtFormaPagamento);
    f->edtValor->setFocus();
    f->edtValor->clear();
    Digita(f->edtValor, valor);
    Enter(f->edtValor);
}

// The next payment screen that opens is paid `valor` in cash.
inline void PagaEmDinheiro(const QString &valor)
{
    acoes::QuandoAbrir<TfrmForma_Pagamento>(
        [valor](TfrmForma_Pagamento *f) { Paga(f, QStringLiteral("01"), valor); });
}

// Whether one of the window's labels reads `texto`.
inline bool MostraTexto(const QWidget &janela, const QString &texto)
{
    for (const QLabel *l : janela.findChildren<QLabel *>())
        if (l->text() == texto)
            return true;
    return false;
}

struct TLinhaTeste
{
    const char *codigo;
    const char *descricao;
    double qtde;
    double preco;
};

// The three lines most cases start from: 10,00 + 15,00 + 4,99 = 29,99.
inline const QList<TLinhaTeste> kTresLinhas = {
    {"001", "ARROZ BRANCO TIPO 1 BOA SAFRA 1KG", 1, 10.00},
    {"002", "FEIJAO CARIOCA TIPO 1 KICALDO 1KG", 2, 7.50},
    {"003", "ACUCAR REFINADO UNIAO PACOTE 1KG COM DESCRICAO LONGA", 1, 4.99},
};

// A sale line as the till builds one.
inline TItemVenda *NovaLinha(const TLinhaTeste &l)
{
    auto *item = new TItemVenda;
    item->FCodigoProduto = QString::fromUtf8(l.codigo);
    item->FEan13 = QStringLiteral("789000000") + item->FCodigoProduto + QLatin1Char('0');
    item->FDescricaoProduto = QString::fromUtf8(l.descricao);
    item->FDescricaoCupom = item->FDescricaoProduto;
    item->FUnidade = QStringLiteral("UN");
    item->FQtde = l.qtde;
    item->FValorProduto = l.preco;
    item->FValorTotalProduto = l.qtde * l.preco;
    return item;
}

// The demo shop ready for the till: the main data module with an operator
// logged in, the receipt printer off, a sale of this year already stored. The
// test makes the till screen (`pdv`) when it needs it.
class TTestePDV : public TTesteBanco
{
protected:
    TTestePDV() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), QStringLiteral("MARIA APARECIDA DA SILVA"),
                                 QStringLiteral("FUNCIONÁRIO")};
        if (modulo->ConfigImpressao)
            modulo->ConfigImpressao->FImpressoraAtiva = false;
        // A sale of this year already stored: no new-year message.
        ExecutaSQL(QStringLiteral("INSERT INTO VENDA (ID, N_VENDA, COD_CLI, DATA_VENDA, HORA_VENDA, "
                                  "VAL_TOTAL, SUB_TOTAL) VALUES (9999, '9999999', '001', :d, :h, 0, 0)"),
                   {{"d", Hoje()}, {"h", Agora().time()}});
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        pdv.reset();
        modulo.reset();
        TTesteBanco::TearDown();
    }

    const TItemVenda &Linha(int n) const { return *pdv->Sessao().Venda().Itens().at(n - 1); }

    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TfrmPDV> pdv;
};

// The same with the till screen made (not shown).
class TTesteDialogosPDV : public TTestePDV
{
protected:
    void SetUp() override
    {
        TTestePDV::SetUp();
        pdv = std::make_unique<TfrmPDV>();
        mensagens->Mensagens.clear();
    }

    // A new open sale on the till with `linhas`; the till shows the last one.
    TTVenda &AbreVenda(const QList<TLinhaTeste> &linhas = kTresLinhas)
    {
        pdv->Sessao().NovaVendaVazia();
        pdv->Sessao().IniciarVenda();
        for (const TLinhaTeste &l : linhas)
            pdv->Sessao().AdicionarItem(std::unique_ptr<TItemVenda>(NovaLinha(l)));
        mensagens->Mensagens.clear();
        return pdv->Sessao().Venda();
    }

    // The till's display: description, quantity, unit price, line total, sale total.
    QStringList Visor() const
    {
        return {pdv->edtProduto->text(), pdv->edtQtde->text(), pdv->edtValor_Unitario->text(),
                pdv->edtSub_total->text(), pdv->edtTotal->text()};
    }

    // ACAO of every LOG row after the sale's opening, in order, with its record id.
    static QStringList Logs()
    {
        TConsulta c(QStringLiteral("SELECT ACAO, ID_REGISTRO FROM LOG WHERE ACAO <> 'VENDA - ABERTURA' "
                                   "ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo())
            l << c.Campo(0).toString() + QStringLiteral(" @ ") + c.Campo(1).toString();
        return l;
    }
};

} // namespace dialogos
