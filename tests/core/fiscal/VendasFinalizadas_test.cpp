// The console's refusals and icons for each kind of row: no document, an
// accepted one, a refused one, a cancelled sale, a sale whose document has a
// cancellation row.
#include "core/fiscal/VendasFinalizadas.h"

#include <gtest/gtest.h>

namespace {

using A = TAcaoVendaFinalizada;
using S = TSituacaoVendaFinalizada;

// The sale's state is "F" for finished or "C" for cancelled. The document's status is "6000" when
// accepted, empty when there is no document, and another code when refused. The flag marks a
// cancelled document independently of the sale's own state.
TVendaFinalizada Venda(const char *statusVenda, const char *statusDocumento,
                       bool documentoCancelado = false)
{
    TVendaFinalizada v;
    v.N_VENDA = QStringLiteral("1001");
    v.STATUS_VENDA = QString::fromLatin1(statusVenda);
    v.STATUS = QString::fromLatin1(statusDocumento);
    v.DocumentoCancelado = documentoCancelado;
    return v;
}

// Turns "no refusal" into "-", so that allowed and refused actions fit one table of expected
// texts. The sale is taken by reference and cannot be null here; NadaSelecionado calls RecusaAcao
// directly for that.
QString Recusa(A acao, const TVendaFinalizada &v, TDocumentosDaVenda d = {})
{
    return RecusaAcao(acao, &v, d).value_or(QStringLiteral("-"));
}

// Must stay equal to the fallback in Recusa, or every allowed row of the table would fail.
const QString Livre = QStringLiteral("-");
const QString SegundaViaCancelada =
    QStringLiteral("NÃO É POSSÍVEL IMPRIMIR 2º VIA, VENDA CANCELADA !");

} // namespace

// Cancellation wins over the document's status: "C" with "6000" is Cancelada, not Enviada, and the
// document's flag alone has the same effect on a finished sale.
TEST(VendasFinalizadas, SituacaoDeCadaLinha)
{
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("F", "6000")), S::Enviada);
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("F", "")), S::ComErro);     // stored without document
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("F", "6006")), S::ComErro); // refused
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("C", "6000")), S::Cancelada);
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("C", "")), S::Cancelada); // cancelled without document
    EXPECT_EQ(SituacaoVendaFinalizada(Venda("F", "6000", true)), S::Cancelada);
}

// With a null sale the wording depends on the action: printing and PDF use one text, the other
// three another.
TEST(VendasFinalizadas, NadaSelecionado)
{
    for (A a : {A::ImprimirSAT, A::GerarPDF, A::ImprimirCupom})
        EXPECT_EQ(RecusaAcao(a, nullptr, {}), QStringLiteral("NENHUMA VENDA FOI SELECIONADA !"));
    for (A a : {A::Cancelar, A::Enviar, A::Email})
        EXPECT_EQ(RecusaAcao(a, nullptr, {}), QStringLiteral("NENHUM REGISTRO SELECIONADO !"));
}

TEST(VendasFinalizadas, RecusasPorAcaoEEstado)
{
    const TVendaFinalizada aceita = Venda("F", "6000");
    const TVendaFinalizada semDocumento = Venda("F", "");
    const TVendaFinalizada recusada = Venda("F", "6006");
    const TVendaFinalizada cancelada = Venda("C", "6000");
    // The first flag says the sale has a sent document, the second that it has a cancellation.
    // Both are passed apart from the selected row, so they can refuse an action that the row alone
    // would allow.
    const TDocumentosDaVenda comCancelamento{true, true};
    const TDocumentosDaVenda jaEnviada{true, false};

    // The same row can be free for one action and refused for another. A sale without document may
    // be printed, cancelled or sent, but has no PDF or e-mail. The accepted sale paired with
    // comCancelamento keeps its own cancelled flag false, so those refusals must come from the
    // documents. Where a sale is cancelled and also lacks a document, as in the "C" row for
    // sending, the cancellation text is the one expected.
    const struct
    {
        A acao;
        TVendaFinalizada venda;
        TDocumentosDaVenda documentos;
        QString esperado;
    } casos[] = {
        {A::ImprimirSAT, aceita, {}, Livre},
        {A::ImprimirSAT, semDocumento, {}, Livre}, // the plain receipt again
        {A::ImprimirSAT,
         recusada,
         {},
         QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER IMPRESSO !")},
        {A::ImprimirSAT, cancelada, {}, SegundaViaCancelada},
        {A::GerarPDF, aceita, {}, Livre},
        {A::GerarPDF,
         semDocumento,
         {},
         QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER IMPRESSO !")},
        {A::GerarPDF, cancelada, {}, SegundaViaCancelada},
        {A::ImprimirCupom, semDocumento, {}, Livre},
        {A::ImprimirCupom, cancelada, {}, SegundaViaCancelada},
        {A::Cancelar, aceita, jaEnviada, Livre},
        {A::Cancelar, semDocumento, {}, Livre}, // cancelled without a document
        {A::Cancelar,
         recusada,
         {},
         QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER CANCELADO !")},
        {A::Cancelar, cancelada, {}, QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !")},
        {A::Cancelar, aceita, comCancelamento,
         QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !")},
        {A::Enviar, semDocumento, {}, Livre},
        {A::Enviar, recusada, {}, Livre},
        {A::Enviar, aceita, jaEnviada, QStringLiteral("ESSE CUPOM FISCAL JÁ FOI ENVIADO !")},
        // A refused row of a sale sent later: its other row counts.
        {A::Enviar, recusada, jaEnviada, QStringLiteral("ESSE CUPOM FISCAL JÁ FOI ENVIADO !")},
        {A::Enviar, Venda("C", ""), {}, QStringLiteral("ESSE CUPOM FISCAL JÁ FOI CANCELADO !")},
        {A::Email, aceita, jaEnviada, Livre},
        {A::Email,
         semDocumento,
         {},
         QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER ENVIADO !")},
        {A::Email,
         recusada,
         {},
         QStringLiteral("CUPOM FISCAL CONTENDO ERROS NÃO PODE SER ENVIADO !")},
        {A::Email, cancelada, {}, QStringLiteral("ESSE CUPOM FISCAL ESTÁ CANCELADO !")},
        {A::Email, aceita, comCancelamento, QStringLiteral("ESSE CUPOM FISCAL ESTÁ CANCELADO !")},
    };
    int i = 0;
    for (const auto &c : casos) {
        // EXPECT lets the remaining rows run after a failure, and the index, counted from zero,
        // tells which row failed.
        EXPECT_EQ(Recusa(c.acao, c.venda, c.documentos), c.esperado) << "caso " << i;
        ++i;
    }
}

TEST(VendasFinalizadas, TextoDaQuantidade)
{
    // Zero takes the singular "Venda" and a single digit. Other counts take the plural and are
    // padded to two digits, so 7 gives "07" while 123 is not cut.
    EXPECT_EQ(TextoQuantidadeVendas(0), QStringLiteral("Venda Finalizadas (0)"));
    EXPECT_EQ(TextoQuantidadeVendas(7), QStringLiteral("Vendas Finalizadas (07)"));
    EXPECT_EQ(TextoQuantidadeVendas(123), QStringLiteral("Vendas Finalizadas (123)"));
}
