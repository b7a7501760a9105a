/*
 * Carries one sale at the till from its start to its storage, owning the current TTVenda with its
 * payments and instalments and passing the sale's events on to observers. A sale object exists
 * from construction on, even with no sale open; starting or cancelling replaces it, so references
 * to it must not be kept across those calls. Settling runs from IniciarPagamento through payments
 * and instalments to MarcarFinalizada and then Gravar, which refuses a sale not marked finished.
 * Gravar confirms the database transaction before it issues or prints the sale's document, so a
 * failure there leaves the sale stored.
 */
#include "core/sale/SessaoVenda.h"

#include "core/base/Arredondamento.h"
#include "core/base/Mensagens.h"
#include "core/base/Relogio.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "core/printing/CaminhoPapel.h"
#include "core/printing/PapelVenda.h"
#include "core/sale/CarregaVenda.h"
#include "core/sale/GravacaoVenda.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"

#include <algorithm>

namespace {

void Alerta(const QString &texto)
{
    MensagemStatusModal(tmErro, QStringLiteral("ALERTA"), texto);
}

} // namespace

TSessaoVenda::TSessaoVenda()
    : m_pagamentos(std::make_unique<TcdsPagamentoVenda>()),
      m_parcelas(std::make_unique<TcdsParcela>())
{
    // Makes m_venda non-null from the start; the other methods use it without checking. No
    // observer is registered yet, so the state notice reaches nobody.
    NovaVendaVazia();
}

TSessaoVenda::~TSessaoVenda() = default;

// ---------------------------------------------------------------------------
// Observers

void TSessaoVenda::AdicionarObservador(TObservadorVenda *observador)
{
    // Null and repeated pointers are ignored, so an observer hears each event once and a single
    // removal is enough.
    if (observador
        && std::find(m_observadores.begin(), m_observadores.end(), observador)
               == m_observadores.end())
        m_observadores.push_back(observador);
}

void TSessaoVenda::RemoverObservador(TObservadorVenda *observador)
{
    // The list holds plain pointers and does not delete them, so an observer must be removed
    // before it is destroyed. Removing one that is not registered changes nothing.
    m_observadores.erase(std::remove(m_observadores.begin(), m_observadores.end(), observador),
                         m_observadores.end());
}

void TSessaoVenda::Avisa(const std::function<void(TObservadorVenda &)> &aviso)
{
    // A copy: an observer may leave while it is told.
    const std::vector<TObservadorVenda *> observadores = m_observadores;
    // Because the copy is walked, an observer removed during the round is still called if its turn
    // has not come, and must live until the round ends. One added during the round hears only the
    // next event.
    for (TObservadorVenda *o : observadores)
        aviso(*o);
}

void TSessaoVenda::AvisaEstado()
{
    // Read once, so all observers of this round get the same state even if one of them changes it.
    const TStatusPDV status = Status();
    Avisa([status](TObservadorVenda &o) { o.EstadoAlterado(status); });
}

// The sale reports to the session because NovaVendaVazia makes the session its observer. This
// method and the ones down to VendaEncerrada pass each event on unchanged.
void TSessaoVenda::VendaIniciada(const TTVenda &venda)
{
    Avisa([&](TObservadorVenda &o) { o.VendaIniciada(venda); });
}

void TSessaoVenda::ItemAdicionado(const TTVenda &venda, const TItemVenda &item)
{
    Avisa([&](TObservadorVenda &o) { o.ItemAdicionado(venda, item); });
}

void TSessaoVenda::PrecoItemAlterado(const TTVenda &venda, const TItemVenda &item)
{
    Avisa([&](TObservadorVenda &o) { o.PrecoItemAlterado(venda, item); });
}

void TSessaoVenda::ItemCancelado(const TTVenda &venda, int indice, const TItemVenda &item)
{
    Avisa([&](TObservadorVenda &o) { o.ItemCancelado(venda, indice, item); });
}

void TSessaoVenda::ItemModificado(const TTVenda &venda, int indice, bool desconto, double valor)
{
    Avisa([&](TObservadorVenda &o) { o.ItemModificado(venda, indice, desconto, valor); });
}

void TSessaoVenda::VendaEncerrada(const TTVenda &venda)
{
    Avisa([&](TObservadorVenda &o) { o.VendaEncerrada(venda); });
}

// ---------------------------------------------------------------------------
// The till's state

void TSessaoVenda::Bloquear()
{
    // A till with an open sale cannot be blocked; the call is ignored without a message.
    if (Status() == spAberto)
        return;
    m_venda->FStatusPDV = spBloqueado;
    AvisaEstado();
}

void TSessaoVenda::Liberar()
{
    // Without this check, releasing a till that is not blocked would mark an open sale as closed.
    if (Status() != spBloqueado)
        return;
    m_venda->FStatusPDV = spFechado;
    AvisaEstado();
}

// ---------------------------------------------------------------------------
// The sale

void TSessaoVenda::NovaVendaVazia()
{
    // The old sale's list is cleared before the object is replaced. m_venda is null only on the
    // call from the constructor.
    if (m_venda)
        m_venda->LimparLista();
    m_venda = std::make_unique<TTVenda>();
    // Set before anything is done with the new sale, or its events would not reach the session's
    // observers.
    m_venda->FObservador = this;
    AvisaEstado();
}

void TSessaoVenda::IniciarVenda()
{
    // The object must not be replaced in these states: that would throw away the open sale with
    // its lines, or the blocked state kept in it.
    if (Status() == spBloqueado || Status() == spAberto) {
        // The sale refuses with its own message.
        m_venda->IniciarVenda();
        return;
    }
    // A fresh object keeps the previous sale's customer, discount and totals out of the new one.
    // Observers get two state notices, one for the empty sale and one after it has started.
    NovaVendaVazia();
    m_venda->IniciarVenda();
    AvisaEstado();
}

void TSessaoVenda::AdicionarItem(std::unique_ptr<TItemVenda> item)
{
    // The line number is the list's count plus one, so with 3 lines in the list the next is 4. A
    // number the caller had set is overwritten.
    item->FIdItem = m_venda->QtdeItemLista() + 1;
    if (item->FNVenda.isEmpty())
        item->FNVenda = m_venda->FNumeroVenda;
    // The unique_ptr gives up the line here; from now on it is reached through the sale.
    m_venda->AdicionarItem(item.release());
}

void TSessaoVenda::PrepararLinha(std::unique_ptr<TItemVenda> item)
{
    // Holds one line until its quantity is known. Preparing another discards the one waiting, and
    // passing null just clears it.
    m_linhaPreparada = std::move(item);
}

void TSessaoVenda::ConfirmarLinhaPreparada(double qtde)
{
    if (!m_linhaPreparada)
        return;
    m_linhaPreparada->FQtde = qtde;
    // Rounded to cents under the ABNT rule: 0.335 x 9.99 = 3.34665 becomes 3.35.
    m_linhaPreparada->FValorTotalProduto = ArredondaABNT(qtde * m_linhaPreparada->FValorProduto, 2);
    // The move leaves m_linhaPreparada null, so confirming twice adds the line only once.
    AdicionarItem(std::move(m_linhaPreparada));
}

void TSessaoVenda::DefinirVendedor(const QString &codigo, const QString &nome)
{
    m_venda->FCodigoVendedor = codigo;
    m_venda->FNomeVendedor = nome;
}

void TSessaoVenda::DefinirCliente(const QString &codigo, const QString &documento,
                                  const QString &nome)
{
    m_venda->FCodigoCliente = codigo;
    m_venda->FCpfCnpjCliente = documento;
    m_venda->FNomeCliente = nome;
    const TTVenda &venda = *m_venda;
    // Sent after all three fields are set, so observers see a complete customer. Setting the
    // seller or the supervisor sends no notice.
    Avisa([&venda](TObservadorVenda &o) { o.ClienteDefinido(venda); });
}

void TSessaoVenda::DefinirSupervisor(const QString &codigo)
{
    // This code goes into the records of cancelled lines and sales, so it has to be set before the
    // cancellation it authorises.
    m_venda->FCodigoAdmin = codigo;
}

void TSessaoVenda::GravarItemCancelado(const TItemVenda &item)
{
    // One clock reading serves both date and time, so the pair cannot straddle midnight.
    const QDateTime agora = Agora();
    // The sale number is taken from the current sale, even for a line that arrived with a number
    // of its own. The caller must pass the line before its status changes, since the status is
    // stored as it stands.
    ExecutaSQL(
        QStringLiteral(
            "INSERT INTO ITEM_CANCELADO (ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, "
            "QTDE, UND, DESCONTO, VAL_PROD, TOTAL_PROD, STATUS, DATA_CADASTRO, HORA, "
            "COD_FUNC, COD_ADMIN) VALUES (:id_item, :n_venda, :ean13, :cod_prod, :desc_prod, "
            ":qtde, :und, :desconto, :val_prod, :total_prod, :status, :data_cadastro, :hora, "
            ":cod_func, :cod_admin)"),
        {{"id_item", item.FIdItem},
         {"n_venda", m_venda->FNumeroVenda},
         {"ean13", item.FEan13},
         {"cod_prod", item.FCodigoProduto},
         {"desc_prod", item.FDescricaoProduto},
         {"qtde", item.FQtde},
         {"und", item.FUnidade},
         {"desconto", item.FDesconto},
         {"val_prod", item.FValorProduto},
         {"total_prod", item.FValorTotalProduto},
         {"status", item.FStatusProduto},
         {"data_cadastro", agora.date()},
         {"hora", agora.time()},
         {"cod_func", dm().UsuarioLogado.FCodUser},
         {"cod_admin", m_venda->FCodigoAdmin}});
}

void TSessaoVenda::CancelarItem(int numero)
{
    TItemVenda *item = m_venda->ProcurarItem(numero);
    if (!item) {
        m_venda->CancelarItem(numero, nullptr); // says why
        return;
    }
    dm().GravaLog(QStringLiteral("ITEM - CANCELAMENTO ITEM ") + QString::number(numero)
                      + QStringLiteral(" | CÓD: ") + item->CodigoProduto(),
                  m_venda->FNumeroVenda);
    // Recorded as the line was, still active.
    GravarItemCancelado(*item);
    // Comes last, so an exception while recording leaves the line active in the sale.
    m_venda->CancelarItem(numero, item);
}

void TSessaoVenda::ModificarValorItem(int numero, TTipoCalculo tipo, double valor)
{
    // The sale applies or refuses the change and says why it refused.
    m_venda->ModificarValorItem(numero, tipo, valor);
    // Looked up after the change; a number with no line behind it leaves no log entry.
    if (const TItemVenda *item = m_venda->ProcurarItem(numero)) {
        // Both surcharge types, in money and in percent, count as a surcharge; any other type is
        // logged as a discount. The value is logged as given, so 10 percent appears as 10, not as
        // the amount it came to.
        const bool acrescimo = tipo == tcAcrescimoDinheiro || tipo == tcAcrescimoPorcentagem;
        dm().GravaLog((acrescimo ? QStringLiteral("ITEM - ACRÉSCIMO ITEM ")
                                 : QStringLiteral("ITEM - DESCONTO ITEM "))
                          + QString::number(item->IdItem()) + QStringLiteral(" | CÓD: ")
                          + item->CodigoProduto() + QStringLiteral(" | VALOR: ")
                          + FormatFloat(QStringLiteral("##0.00"), valor),
                      m_venda->FNumeroVenda);
    }
}

void TSessaoVenda::EditarValorUltimoItem(double valor)
{
    if (const TItemVenda *item = m_venda->UltimoItem())
        m_venda->EditarValorItem(item->FIdItem, valor);
}

void TSessaoVenda::GravarVendaCancelada()
{
    // A failure here is shown but not passed on, so CancelarVenda still clears the till when the
    // record cannot be written.
    try {
        // Only active lines are recorded now: those cancelled one by one were recorded by
        // CancelarItem and would otherwise appear twice.
        for (const auto &item : m_venda->Itens())
            if (item->FStatusProduto == QLatin1String("A"))
                GravarItemCancelado(*item);
        const QDateTime agora = Agora();
        const TTVenda &v = *m_venda;
        ExecutaSQL(QStringLiteral(
                       "INSERT INTO VENDA_CANCELADA (N_VENDA, COD_CLI, CPF_CLIENTE, DATA_VENDA, "
                       "VAL_TOTAL, COD_FUNC, DESCONTO, SUB_TOTAL, N_DEVOLUCAO, VALOR_TROCA, "
                       "COD_ADMIN, HORA, NUMERO_CAIXA) VALUES (:n_venda, :cod_cli, :cpf, "
                       ":data_venda, :val_total, :cod_func, :desconto, :sub_total, "
                       ":n_devolucao, :valor_troca, :cod_admin, :hora, :numero_caixa)"),
                   {{"n_venda", v.FNumeroVenda},
                    {"cod_cli", v.FCodigoCliente},
                    {"cpf", v.FCpfCnpjCliente},
                    {"data_venda", agora.date()},
                    {"val_total", v.FTotal},
                    {"cod_func", dm().UsuarioLogado.FCodUser},
                    {"desconto", v.FDesconto},
                    {"sub_total", v.FSubTotal},
                    {"n_devolucao", v.FCodigoDevolucao},
                    {"valor_troca", v.FCreditoLoja},
                    {"cod_admin", v.FCodigoAdmin},
                    {"hora", agora.time()},
                    {"numero_caixa", dm().NumeroCaixa()}});
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR LOG"),
                            TextoMotivo(TextoErro(e)));
    }
}

void TSessaoVenda::CancelarVenda()
{
    if (!Aberta())
        return;
    // Copied because NovaVendaVazia destroys the sale that holds the number, which the notice and
    // the log still need.
    const QString numero = m_venda->FNumeroVenda;
    // Must run before the sale is replaced, as it reads the lines and totals from it.
    GravarVendaCancelada();
    NovaVendaVazia();
    // Sent once the till already has its new empty sale, so an observer that looks at the session
    // no longer finds the cancelled one.
    Avisa([&](TObservadorVenda &o) { o.VendaCancelada(numero); });
    dm().GravaLog(QStringLiteral("VENDA - CANCELADA"), numero);
}

// ---------------------------------------------------------------------------
// Settling

void TSessaoVenda::IniciarPagamento()
{
    // Nothing of an earlier try survives.
    m_pagamentos->Fechar();
    m_parcelas->Fechar();
    m_venda->FValPago = 0;
    m_venda->FTroco = 0;
    m_venda->CalcularValorRestantePagamentoVenda();
    // The grid shows each method's description from the payment-method table.
    QMap<QString, QString> descricoes;
    // Keyed by IndiceSAT; if two methods share an index, the later one's description replaces the
    // earlier.
    for (const TFormaPagamento &forma : dm().FormasPagamento())
        descricoes.insert(forma.IndiceSAT, forma.Descricao);
    m_pagamentos->DefinirDescricoes(descricoes);
}

TEntradaPagamento TSessaoVenda::AdicionarPagamento(int codigo, double valor)
{
    const TEntradaPagamento entrada =
        AdicionaFormaPagamento(*m_venda, *m_pagamentos, codigo, valor, dm().NumeroCaixa());
    if (entrada.Adicionada) {
        // The amount tendered in this entry, not a sum of the entries.
        m_venda->FValPago = valor;
        // A refused entry leaves both fields untouched. After entries of 20 and then 50, FValPago
        // is 50, not 70.
        m_venda->FTroco = entrada.Troco;
    }
    return entrada;
}

double TSessaoVenda::RemoverPagamento(int linha)
{
    const double valor = RemoveFormaPagamento(*m_venda, *m_pagamentos, linha);
    // The change was worked out with the removed payment in place, so it no longer holds.
    m_venda->FTroco = 0;
    return valor;
}

void TSessaoVenda::ModificarValorVenda(TTipoCalculo tipo, double valor)
{
    m_venda->ModificarValorVenda(tipo, valor);
}

void TSessaoVenda::GerarParcelas(const TParcelamento &p,
                                 const std::function<void(const QString &)> &falhaCodigo)
{
    m_parcelas->Abrir();
    // Emptied first, so generating again with other terms replaces the instalments instead of
    // adding to them.
    m_parcelas->Esvaziar();
    // The leading :: picks the free function that computes the instalments; without it the name
    // would find this method.
    for (const TLinhaParcela &parcela : ::GerarParcelas(p, falhaCodigo))
        m_parcelas->Acrescentar(parcela);
}

TVerificacaoFinalizacao TSessaoVenda::VerificarFinalizacao()
{
    return VerificaFinalizacao(*m_venda, *m_pagamentos, *m_parcelas);
}

// Changes only the sale in memory and must come before Gravar, which accepts no status but
// svFinalizada. The document passed in replaces the one set with the customer, even when it is
// empty.
void TSessaoVenda::MarcarFinalizada(const QString &documento)
{
    TTVenda &v = *m_venda;
    v.FCpfCnpjCliente = documento;
    v.FCodigoFuncionario = dm().UsuarioLogado.FCodUser;
    v.FCredenciadoraCredito = QStringLiteral("999");
    v.FCredenciadoraDebito = QStringLiteral("999");
    v.FStatusVenda = svFinalizada;
}

void TSessaoVenda::FecharPagamento()
{
    m_pagamentos->Fechar();
    m_parcelas->Fechar();
}

void TSessaoVenda::VoltarDoPagamento()
{
    // Payments, discount and surcharge of the payment screen are undone.
    m_venda->CancelarModificacaoValorVenda();
    // Back to open, so that a call to Gravar returns false until the sale is settled again.
    m_venda->FStatusVenda = svAberta;
    FecharPagamento();
}

// ---------------------------------------------------------------------------
// Storing

bool TSessaoVenda::Gravar()
{
    TTVenda &venda = *m_venda;
    // A sale still open is not treated as an error, so this refusal is silent; the ones below show
    // an alert.
    if (venda.FStatusVenda == svAberta)
        return false;
    if (venda.FNumeroVenda.isEmpty()) {
        Alerta(QStringLiteral("NÃO FOI GERADO UM NÚMERO DE VENDA !"));
        return false;
    }
    if (venda.FStatusVenda != svFinalizada) {
        Alerta(QStringLiteral("VENDA COM STATUS DIFERENTE DE FINALIZADA !"));
        return false;
    }

    Tdm &modulo = dm();
    QSqlDatabase banco = dmConexao().Conexao();
    // Checked before the transaction starts, so a number already stored is refused without
    // touching the payments of the sale on the till.
    if (VendaJaGravada(banco, venda.FNumeroVenda)) {
        Alerta(QStringLiteral("JÁ EXISTE UMA VENDA GRAVA COM ESSE NÚMERO ") + venda.FNumeroVenda
               + QStringLiteral(" !"));
        return false;
    }

    try {
        // Everything down to Confirma belongs together: an exception from the log or from printing
        // the instalment booklet also prevents the sale from being confirmed.
        TTransacao transacao(banco);
        // The instalment set is open only if instalments were generated, so a sale without them
        // passes an empty list.
        const std::vector<TLinhaParcela> parcelas =
            m_parcelas->Aberto() ? m_parcelas->Linhas() : std::vector<TLinhaParcela>{};
        const bool gravouParcelas =
            GravaVenda(banco, venda, m_pagamentos->Linhas(), parcelas, dm().NumeroCaixa());
        modulo.GravaLog(QStringLiteral("VENDA - FINALIZADA"), venda.FNumeroVenda);

        // The booklet is built from instalments looked up by sale number, so it has to follow
        // GravaVenda, and it is printed only when GravaVenda reports that it stored some.
        if (gravouParcelas && modulo.Le(Chaves::Geral::IMPRIMIR_CARNE_AUTOMATICAMENTE))
            ImprimirCarne(ParcelasDaVenda(venda.FNumeroVenda), venda.FNomeCliente,
                          modulo.Le(Chaves::Geral::VISUALIZAR_CARNE));
        transacao.Confirma();
    } catch (const std::exception &e) {
        // Nothing was stored: the sale stays on the till, to be settled again.
        DesfazPagamentoVenda(venda);
        // Throwing here skips the closing of payments and all printing below, and tells the caller
        // that the sale was not stored.
        throw EErro(QStringLiteral("Erro ao gravar Venda:") + QLatin1Char('\r') + TextoErro(e));
    }
    FecharPagamento();

    // The sale is stored before its fiscal document is issued: a document the
    // device accepts always has its sale behind it, and a sale whose document
    // fails stays stored without one, to be sent again from the console.
    try {
        // The fiscal step is optional: it is offered only when the setting is on, the device's
        // configuration is present and a handler has been assigned.
        const bool fiscal = modulo.Le(Chaves::Geral::POSSUI_APARELHO_SAT) && modulo.ConfigSAT
                            && static_cast<bool>(Etapas.EmitirDocumentoFiscal);
        if (fiscal
            && MensagemConfimation(tmConfirmation, QStringLiteral("CONFIRMAÇÃO"),
                                   QStringLiteral("DESEJA EMITIR CUPOM FISCAL ?"))) {
            if (Busca_ItemPedido(venda.FNumeroVenda))
                Etapas.EmitirDocumentoFiscal(venda);
            else
                Alerta(QStringLiteral("NÃO EXISTEM ITENS NESSE PEDIDO !"));
        } else {
            // Reached both when no fiscal document is possible and when the operator declines one.
            EnviarImpressaoSimples();
        }
    } catch (const std::exception &e) {
        // Not passed on, because the sale is already confirmed. The message says so first, and the
        // method goes on to finish the sale and return true.
        MensagemStatusModal(tmErro, QStringLiteral("ALERTA"),
                            QStringLiteral("A VENDA %1 FOI GRAVADA.\r\n").arg(venda.FNumeroVenda)
                                + TextoMotivo(TextoErro(e)));
    }

    venda.FinalizarVenda();
    AvisaEstado();
    return true;
}

void TSessaoVenda::EnviarImpressaoSimples()
{
    Tdm &modulo = dm();
    const bool ativa = ImpressoraAtiva();
    const QString titulo = QStringLiteral("CONFIRMAÇÃO");
    // The question stands last in the condition, so the operator is asked only when the setting is
    // on and a printer is active.
    if (modulo.Le(Chaves::Geral::SEMPRE_PERGUNTAR_IMPRESSAO) && ativa
        && MensagemConfimation(tmConfirmation, titulo, QStringLiteral("DESEJA IMPRIMIR A VENDA?")))
        ImprimirVenda(false);
    // Independent of the first question: a second copy can be printed even when the first was
    // declined or not offered.
    if (modulo.Le(Chaves::Impressao::SOLICITAR_IMPRESSAO_SEGUNDA_VIA) && ativa
        && MensagemConfimation(tmConfirmation, titulo,
                               QStringLiteral("DESEJA IMPRIMIR SEGUNDA VIA DA VENDA ?")))
        ImprimirVenda(false);
}

void TSessaoVenda::ImprimirVenda(bool reimpressao)
{
    ImprimirDocumentoVenda(*m_venda, ivVenda, reimpressao);
}

void TSessaoVenda::ImprimirOrcamento(const QString &impressora)
{
    // The estimate is logged only when no printer is named; with one named, it is just printed.
    if (impressora.isEmpty())
        dm().GravaLog(QStringLiteral("ORÇAMENTO - [CLIENTE: %1] - [VALOR: %2]")
                          .arg(m_venda->FNomeCliente,
                               FormatFloat(QStringLiteral("R$ ##,##0.00"), m_venda->FTotal)),
                      m_venda->FNumeroVenda);
    ImprimirDocumentoVenda(*m_venda, ivOrcamento, false, impressora);
}

void TSessaoVenda::EncerrarOrcamento()
{
    m_venda->FinalizarVenda();
    // An estimate is not stored as a sale: with the status back at svAberta after FinalizarVenda,
    // Gravar would return false for it.
    m_venda->FStatusVenda = svAberta;
    FecharPagamento();
    AvisaEstado();
}
