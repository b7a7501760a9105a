// The till's records of what was cancelled: ITEM_CANCELADO and VENDA_CANCELADA.
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/data/Tdm.h"
#include "ui/sale/uPDV.h"

// Adds one row to ITEM_CANCELADO from the values given, taking the sale number and supervisor from
// FVenda. With no sale present, those two go in as empty strings. Nothing is caught here: a failed
// insert reaches the caller, and GravarLogVendaCancelada relies on that to report it.
void TfrmPDV::GravarLogItemCancelado(int id_item, const QString &ean13, const QString &cod_prod,
                                     const QString &desc, const QString &und,
                                     const QString &status, double desconto, double val_prod,
                                     double total_prod, double qtde)
{
    // A single clock reading feeds both date and time. Two readings around midnight could pair the
    // old day with 00:00:00 of the new one.
    const QDateTime agora = Agora();
    // Values are bound by name, so each key in the list must match a placeholder in the text, and
    // an apostrophe in a description goes in as plain data.
    ExecutaSQL(QStringLiteral(
                   "INSERT INTO ITEM_CANCELADO (ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, "
                   "QTDE, UND, DESCONTO, VAL_PROD, TOTAL_PROD, STATUS, DATA_CADASTRO, HORA, "
                   "COD_FUNC, COD_ADMIN) VALUES (:id_item, :n_venda, :ean13, :cod_prod, :desc_prod, "
                   ":qtde, :und, :desconto, :val_prod, :total_prod, :status, :data_cadastro, :hora, "
                   ":cod_func, :cod_admin)"),
               {{"id_item", id_item},
                {"n_venda", FVenda ? FVenda->FNumeroVenda : QString()},
                {"ean13", ean13},
                {"cod_prod", cod_prod},
                {"desc_prod", desc},
                {"qtde", qtde},
                {"und", und},
                {"desconto", desconto},
                {"val_prod", val_prod},
                {"total_prod", total_prod},
                {"status", status},
                {"data_cadastro", agora.date()},
                {"hora", agora.time()},
                {"cod_func", dm().UsuarioLogado.FCodUser},
                {"cod_admin", FVenda ? FVenda->FCodigoAdmin : QString()}});
}

// Records a cancelled sale: first a row for each item still active, then the row of the sale
// itself. FVenda must exist, as it is used here without a null check. An exception from one insert
// skips the remaining items and the sale's row, and is shown to the operator instead of reaching
// the caller.
void TfrmPDV::GravarLogVendaCancelada()
{
    try {
        for (const auto &item : FVenda->Itens()) {
            // Only items with status "A" are logged here. A sale of three items, one of them with
            // another status, yields two item rows.
            if (item->FStatusProduto != QLatin1String("A"))
                continue;
            GravarLogItemCancelado(item->FIdItem, item->FEan13, item->FCodigoProduto,
                                   item->FDescricaoProduto, item->FUnidade, item->FStatusProduto,
                                   item->FDesconto, item->FValorProduto, item->FValorTotalProduto,
                                   item->FQtde);
        }
        const QDateTime agora = Agora();
        Tdm &modulo = dm();
        // The supervisor comes from the sale and the operator from the logged user. Without a SAT
        // configuration the till number is stored as 0.
        ExecutaSQL(
            QStringLiteral("INSERT INTO VENDA_CANCELADA (N_VENDA, COD_CLI, CPF_CLIENTE, DATA_VENDA, "
                           "VAL_TOTAL, COD_FUNC, DESCONTO, SUB_TOTAL, N_DEVOLUCAO, VALOR_TROCA, "
                           "COD_ADMIN, HORA, NUMERO_CAIXA) VALUES (:n_venda, :cod_cli, :cpf, "
                           ":data_venda, :val_total, :cod_func, :desconto, :sub_total, "
                           ":n_devolucao, :valor_troca, :cod_admin, :hora, :numero_caixa)"),
            {{"n_venda", FVenda->FNumeroVenda},
             {"cod_cli", FVenda->FCodigoCliente},
             {"cpf", FVenda->FCpfCnpjCliente},
             {"data_venda", agora.date()},
             {"val_total", FVenda->FTotal},
             {"cod_func", modulo.UsuarioLogado.FCodUser},
             {"desconto", FVenda->FDesconto},
             {"sub_total", FVenda->FSubTotal},
             {"n_devolucao", FVenda->FCodigoDevolucao},
             {"valor_troca", FVenda->FCreditoLoja},
             {"cod_admin", FVenda->FCodigoAdmin},
             {"hora", agora.time()},
             {"numero_caixa", modulo.ConfigSAT ? modulo.ConfigSAT->NumeroCaixa() : 0}});
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR LOG"),
                                                TextoMotivo(TextoErro(e)));
    }
}
