// The rules of the batch-consultation window, without the window: required
// fields, the serial number, the nodes of the tree, their order and colour.
#include "core/fiscal/ConsultaLoteCupom.h"

#include <gtest/gtest.h>

TEST(ConsultaLoteCupom, CamposObrigatoriosENumeroDeSerie)
{
    const struct
    {
        const char *versao;
        const char *chave;
        const char *serie;
        TCampoConsLoteCupom falta;
    } casos[] = {
        {"0.08", "chave", "123", TCampoConsLoteCupom::Nenhum},
        {"  ", "chave", "123", TCampoConsLoteCupom::VersaoLayout},
        {"", "", "", TCampoConsLoteCupom::VersaoLayout},
        {"0.08", " ", "123", TCampoConsLoteCupom::ChaveSeguranca},
        // An empty serial number sends the operator to the key as well.
        {"0.08", "chave", " ", TCampoConsLoteCupom::ChaveSeguranca},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.versao) + "|" + c.chave + "|" + c.serie);
        EXPECT_EQ(CampoFaltando({QString::fromUtf8(c.versao), QString::fromUtf8(c.chave),
                                 QString::fromUtf8(c.serie)}),
                  c.falta);
    }

    const struct
    {
        const char *texto;
        int numero;
    } series[] = {{"000123456", 123456},    {" 42 ", 42},      {"12AB", 0}, {"-5", 0}, {"", 0},
                  {"999999999", 999999999}, {"99999999999", 0}};
    for (const auto &s : series)
        EXPECT_EQ(LeNumeroSerie(QString::fromUtf8(s.texto)), s.numero) << s.texto;
}

TEST(ConsultaLoteCupom, NosDosCuponsEmOrdemNumericaComSeusDetalhes)
{
    TRetornoConsultaLotes retorno;
    TLoteCFe a;
    a.NRec = QStringLiteral("111");
    a.dhEnvioLote = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
    // No processing moment: the line stays, empty after "=".
    a.InfCFe = {{QStringLiteral("CFe-A"), QStringLiteral("100"), QStringLiteral("Rejeitado"),
                 QStringLiteral("1234 - total")},
                {QStringLiteral("CFe-B"),
                 QStringLiteral("9"),
                 QStringLiteral("Processado com Sucesso"),
                 {}},
                {QStringLiteral("CFe-C"), QStringLiteral("X"), QStringLiteral("Rejeitado"), {}}};
    TLoteCFe b;
    b.NRec = QStringLiteral("222");
    b.InfCFe = {
        {QStringLiteral("CFe-D"),
         QStringLiteral("10"),
         QStringLiteral("Processado com Sucesso"),
         {}},
        {QStringLiteral("CFe-E"), QStringLiteral("9"), QStringLiteral("Em processamento"), {}}};
    retorno.Lote = {a, b};

    const QList<TNoCupom> nos = NosDosCupons(retorno);
    QStringList textos;
    for (const TNoCupom &no : nos)
        textos << no.Texto + (no.Aceito ? QStringLiteral(" [aceito]") : QString());
    // A node without a number counts as 0; equal numbers keep the answer's order.
    EXPECT_EQ(textos.join(u'\n').toStdString(), "X - Rejeitado\n"
                                                "9 - Processado com Sucesso [aceito]\n"
                                                "9 - Em processamento\n"
                                                "10 - Processado com Sucesso [aceito]\n"
                                                "100 - Rejeitado");
    EXPECT_EQ(nos.last().Detalhes,
              (QStringList{QStringLiteral("Lote= 111"),
                           QStringLiteral("Data / Hora Envio do Lote= 02/01/2024 03:04:05"),
                           QStringLiteral("Data / Hora Processamento= "),
                           QStringLiteral("Chave= CFe-A"), QStringLiteral("Erros= 1234 - total")}));
    EXPECT_EQ(TextoTotalCupons(retorno), QStringLiteral("Total de Cupons no Período: 5"));

    // A batch without CF-e still counts as an answer; no batch at all leaves it blank.
    EXPECT_EQ(TextoTotalCupons({{}, {}, {}, {TLoteCFe{}}}),
              QStringLiteral("Total de Cupons no Período: 0"));
    EXPECT_EQ(TextoTotalCupons({}), QString());
}

// Drawn green only when the text after the first "-" is exactly
// " Processado com Sucesso".
TEST(ConsultaLoteCupom, CorDoNoPeloTextoDepoisDoTraco)
{
    const struct
    {
        const char *texto;
        bool verde;
    } casos[] = {
        {"10 - Processado com Sucesso", true},
        {" - Processado com Sucesso", true},
        {"10 - Processado com sucesso", false},
        {"10 -Processado com Sucesso", false},
        {"10 - Processado com Sucesso - 2", false},
        {"Processado com Sucesso", false},
        {"10 - Rejeitado", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NoProcessadoComSucesso(QString::fromUtf8(c.texto)), c.verde) << c.texto;
}
