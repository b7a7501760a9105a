// The cash register's writer on a real database (demo shop): the rows each
// movement leaves through the stored procedure, their paper on a receipt printer
// writing to a file (read back byte by byte) or on the report road, the drawer
// each flow answers to, the order of the steps when one fails, the closing
// report, the deletion rules and whether the register was opened on a day.
#include "BancoTeste.h"
#include "LeitorEscPos.h"
#include "core/base/Relogio.h"
#include "core/cash/MovimentoCaixa.h"
#include "core/cash/TotalizadoresCaixa.h"
#include "core/config/ChavesConfiguracao.h"
#include "core/data/Consulta.h"
#include "core/data/Tdm.h"
#include "core/data/TdmConexao.h"
#include "devices/base/Erro.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/reports/TRelatorio.h"

#include <QFile>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

static void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

const QString kJose = QStringLiteral("JOSÉ CARLOS PEREIRA");
const QString kMaria = QStringLiteral("MARIA APARECIDA DA SILVA");

// Keeps what each observer call received, one line per call.
class TObservadorGravado : public TObservadorMovimentoCaixa
{
public:
    void MovimentoRegistrado(const QString &titulo, const QString &valor,
                             const QString &responsavel, const QString &especie,
                             const QString &observacao) override
    {
        Chamadas << QStringList{titulo, valor, responsavel, especie, observacao}.join(
            QLatin1Char('|'));
        if (AoSerAvisado)
            AoSerAvisado();
    }
    QStringList Chamadas;
    std::function<void()> AoSerAvisado;
};

// The system printer of the report road, as far as a test can see it: the
// printer named and the filled template of every report sent to it.
class TSaidaGravada : public TSaidaRelatorio
{
public:
    TSaidaGravada() { DefinirSaidaRelatorio(this); }
    ~TSaidaGravada() override { DefinirSaidaRelatorio(nullptr); }
    void Imprimir(const TRelatorio &relatorio, const QString &impressora) override
    {
        Impressoras << impressora;
        Modelos << relatorio.Nome();
        Html << relatorio.Html();
    }
    void Visualizar(const TRelatorio &) override { ADD_FAILURE() << "prévia inesperada"; }
    QStringList Impressoras, Modelos, Html;
};

class MovimentoCaixaTest : public TTesteBanco
{
protected:
    MovimentoCaixaTest() { m_demo = true; }

    void SetUp() override
    {
        TTesteBanco::SetUp();
        modulo = std::make_unique<Tdm>();
        modulo->UsuarioLogado = {QStringLiteral("002"), kMaria, QStringLiteral("FUNCIONÁRIO")};
        modulo->ConfigImpressao->FImpressoraAtiva = false;
        modulo->ConfigSAT->FNumeroCaixa = 7;
        DefinirRelogio(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        ExecutaSQL(QStringLiteral("DELETE FROM CAIXA"));
        RegistraObservadorCaixa(&observador);
        mensagens->Mensagens.clear();
    }

    void TearDown() override
    {
        RemoveObservadorCaixa(&observador);
        modulo.reset();
        DefinirRelogio({});
        TTesteBanco::TearDown();
    }

    // The receipt printer on, speaking tags, writing to a file of the test folder.
    QString ImpressoraEmArquivo()
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("cupom.prn"));
        QFile::remove(arquivo);
        modulo->ConfigImpressao->FImpressoraAtiva = true;
        modulo->ConfigImpressao->FImpressoraESCPOS = 1;
        modulo->ConfigImpressao->FPorta = arquivo;
        return arquivo;
    }

    // A drawer on a file port, controlled, with none of the flows' keys on.
    QString GavetaEmArquivo()
    {
        const QString arquivo = pasta->Caminho(QStringLiteral("gaveta.prn"));
        modulo->Grava(Chaves::Gaveta::MODELO, 1);
        modulo->Grava(Chaves::Gaveta::PORTA, arquivo);
        modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, true);
        return arquivo;
    }

    static QByteArray Bytes(const QString &arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The printed lines that carry text, trimmed.
    static QStringList Impresso(const QString &arquivo)
    {
        TLeitorEscPos leitor;
        leitor.Ler(Bytes(arquivo));
        QStringList textos;
        for (const TLinhaLida &l : leitor.linhas)
            if (!l.texto.trimmed().isEmpty())
                textos << l.texto.trimmed();
        return textos;
    }

    static bool GavetaAberta(const QString &arquivo)
    {
        TLeitorEscPos leitor;
        leitor.Ler(Bytes(arquivo));
        return leitor.eventos.contains(QStringLiteral("gaveta 0 25 250"));
    }

    // Every CAIXA row, oldest first, as "valor|doc|tipo|responsável|obs|caixa|espécie";
    // each one dated by the database today.
    static QStringList Linhas()
    {
        TConsulta c(
            QStringLiteral("SELECT VALOR_PAGAMENTO, N_DOCUMENTO, TIPO_DOCUMENTO, RESPONSAVEL, "
                           "OBSERVACAO, NUMERO_CAIXA, TIPO_ENTRADA_SAIDA, DATA_ENTRADA, "
                           "HORA_ENTRADA FROM CAIXA ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo()) {
            EXPECT_EQ(c.Campo(7).toDate(), QDate::currentDate());
            EXPECT_TRUE(c.Campo(8).toTime().isValid());
            QStringList campos;
            for (int i = 0; i < 7; ++i)
                campos << c.Campo(i).toString();
            l << campos.join(QLatin1Char('|'));
        }
        return l;
    }

    static int IdDoTipo(const QString &tipo)
    {
        return ConsultaValor(QStringLiteral("SELECT MIN(ID) FROM CAIXA WHERE TIPO_DOCUMENTO = :t"),
                             {{"t", tipo}})
            .toInt();
    }

    // The cash log rows as "ação @ registro @ usuário".
    static QStringList Logs()
    {
        TConsulta c(QStringLiteral("SELECT ACAO, ID_REGISTRO, USUARIO FROM LOG "
                                   "WHERE ACAO STARTING WITH 'CAIXA' ORDER BY ID"));
        c.Executa();
        QStringList l;
        while (c.Proximo())
            l << c.Campo(0).toString() + QStringLiteral(" @ ") + c.Campo(1).toString() +
                     QStringLiteral(" @ ") + c.Campo(2).toString();
        return l;
    }

    std::unique_ptr<Tdm> modulo;
    TObservadorGravado observador;
};

// The three kinds of movement a window records, each as a test case.
struct TCasoMovimento
{
    const char *nome;
    std::function<void(bool imprimir, const TAntesDoPapel &antes)> registra;
    QString titulo;
    QString especie; // printed; empty: the paper has no kind of money
};

const QList<TCasoMovimento> &CasosMovimento()
{
    static const QList<TCasoMovimento> casos{
        {"abertura",
         [](bool imprimir, const TAntesDoPapel &antes) {
             AbreCaixa(1234.5, kJose, QStringLiteral("troco do dia"), imprimir, antes);
         },
         QStringLiteral("ABERTURA DE CAIXA"), QString()},
        {"suprimento",
         [](bool imprimir, const TAntesDoPapel &antes) {
             RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 1234.5, kJose,
                                   QStringLiteral("CHEQUE"), QStringLiteral("troco do dia"),
                                   imprimir, antes);
         },
         QStringLiteral("SUPRIMENTO"), QStringLiteral("CHEQUE")},
        {"sangria",
         [](bool imprimir, const TAntesDoPapel &antes) {
             RegistraOperacaoCaixa(TOperacaoCaixa::Sangria, 1234.5, kJose,
                                   QStringLiteral("DINHEIRO"), QStringLiteral("troco do dia"),
                                   imprimir, antes);
         },
         QStringLiteral("SANGRIA"), QStringLiteral("DINHEIRO")},
    };
    return casos;
}

} // namespace

// ---------------------------------------------------------------------------
// Rows

// Each kind leaves the row the windows always wrote through SP_CAIXA: the
// responsible person typed (not the logged-in user), this till's number (0
// without SAT settings), and the log row of the logged-in user. The cash flow
// reads them back into the right totals.
TEST_F(MovimentoCaixaTest, CadaMovimentoGravaSuaLinhaPeloProcedimento)
{
    AbreCaixa(100, kJose, QStringLiteral("troco"), true);
    RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 20.5, kMaria, QStringLiteral("DINHEIRO"),
                          QString(), true);
    RegistraOperacaoCaixa(TOperacaoCaixa::Sangria, 7.25, kJose, QStringLiteral("CHEQUE"),
                          QStringLiteral("banco"), false);
    RegistraRecebimentoParcela(dmConexao().Conexao(), QStringLiteral("P0012"), 45.9, kMaria,
                               QStringLiteral("CARTÃO DE DÉBITO"), QStringLiteral("cliente 001"));
    modulo->ConfigSAT.reset();
    RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 1, kMaria, QStringLiteral("CHEQUE"),
                          QString(), true);

    EXPECT_EQ(Linhas(),
              (QStringList{
                  QStringLiteral("100|S/N|ABERTURA|") + kJose + QStringLiteral("|troco|7|DINHEIRO"),
                  QStringLiteral("20.5|S/N|SUPRIMENTO|") + kMaria + QStringLiteral("||7|DINHEIRO"),
                  QStringLiteral("7.25|S/N|SANGRIA|") + kJose + QStringLiteral("|banco|7|CHEQUE"),
                  QStringLiteral("45.9|P0012|PARCELA|") + kMaria +
                      QStringLiteral("|cliente 001|7|CARTÃO DE DÉBITO"),
                  QStringLiteral("1|S/N|SUPRIMENTO|") + kMaria + QStringLiteral("||0|CHEQUE")}));
    // The instalment receipt is a row only; its window logs what it does.
    const QString incluir = QStringLiteral("CAIXA - INCLUIR(SUPRIMENTO/SANGRIA) @ 0 @ ") + kMaria;
    EXPECT_EQ(Logs(), (QStringList{QStringLiteral("CAIXA - ABERTURA DE CAIXA @ 0 @ ") + kMaria,
                                   incluir, incluir, incluir}));
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    TFiltroCaixa filtro;
    filtro.Inicial = filtro.Final = QDate::currentDate();
    const TTotaisCaixa t = CalculaTotaisCaixa(dmConexao().Conexao(), filtro);
    EXPECT_DOUBLE_EQ(t.SaldoInicial, 100);
    EXPECT_DOUBLE_EQ(t.SuprimentoDinheiro, 20.5);
    EXPECT_DOUBLE_EQ(t.SuprimentoCheque, 1);
    EXPECT_DOUBLE_EQ(t.RetiradaCheque, 7.25);
    EXPECT_DOUBLE_EQ(t.RetiradaDinheiro, 0);
    EXPECT_DOUBLE_EQ(t.TotalRecebimentos, 45.9);
    ASSERT_EQ(t.RecebimentosPorTipo.size(), 1);
    EXPECT_EQ(t.RecebimentosPorTipo[0].DESCRICAO, QStringLiteral("CARTÃO DE DÉBITO"));
}

// ---------------------------------------------------------------------------
// Paper

// On the receipt printer: the printer is set up, then the caller's check runs
// (the row is there, nothing printed yet), then the management report, and the
// observers hear of it once the paper is out.
TEST_F(MovimentoCaixaTest, PapelNaImpressoraDeRecibosDepoisDaVerificacao)
{
    const QString traco(modulo->ConfigImpressao->FColunas, QLatin1Char('-'));
    for (const TCasoMovimento &c : CasosMovimento()) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = ImpressoraEmArquivo();
        // Left pointing elsewhere and off: setting the printer up is the core's.
        modulo->ImpressoraPOS->Desativar();
        modulo->ImpressoraPOS->SetPorta(QStringLiteral("/outra/porta.prn"));
        observador.Chamadas.clear();
        observador.AoSerAvisado = [&]() { EXPECT_FALSE(Bytes(arquivo).isEmpty()); };
        int verificacoes = 0;
        const int linhasAntes = Linhas().size();
        c.registra(true, [&]() {
            ++verificacoes;
            EXPECT_EQ(modulo->ImpressoraPOS->Porta(), arquivo);
            EXPECT_TRUE(modulo->ImpressoraPOS->Ativo());
            EXPECT_EQ(Linhas().size(), linhasAntes + 1);
            EXPECT_TRUE(Bytes(arquivo).isEmpty());
        });
        EXPECT_EQ(verificacoes, 1);

        QStringList esperado{traco, QStringLiteral("RELATÓRIO GERENCIAL"), c.titulo,
                             QStringLiteral("Responsável: ") + kJose};
        if (!c.especie.isEmpty())
            esperado << QStringLiteral("Espécie: ") + c.especie;
        esperado << QStringLiteral("Valor: 1.234,50") << QStringLiteral("Data: 15/03/2024")
                 << QStringLiteral("Hora: 14:30:05") << QStringLiteral("Motivo: TROCO DO DIA")
                 << traco;
        EXPECT_EQ(Impresso(arquivo), esperado);
        TLeitorEscPos leitor;
        leitor.Ler(Bytes(arquivo));
        EXPECT_EQ(leitor.eventos.last(), QStringLiteral("corte parcial"));

        const QString aviso = QStringList{c.titulo, QStringLiteral("1.234,50"), kJose, c.especie,
                                          QStringLiteral("troco do dia")}
                                  .join(QLatin1Char('|'));
        EXPECT_EQ(observador.Chamadas, QStringList{aviso});
        observador.AoSerAvisado = nullptr;
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

// With the printer off or the slip not asked for, no road is taken: no check,
// no bytes, no report (the report road has no output here and would raise).
// The movement is recorded and logged, and the observers are told all the same;
// once removed, an observer hears nothing more.
TEST_F(MovimentoCaixaTest, NadaNoPapelComImpressoraDesligadaOuSemPedido)
{
    const struct
    {
        bool ativa;
        int escpos;
        bool imprimir;
    } casos[] = {{false, 1, true}, {true, 1, false}, {false, 0, true}, {true, 0, false}};
    int registrados = 0;
    for (const auto &p : casos) {
        for (const TCasoMovimento &c : CasosMovimento()) {
            SCOPED_TRACE(QStringLiteral("%1 ativa %2 escpos %3 imprimir %4")
                             .arg(QLatin1String(c.nome))
                             .arg(p.ativa)
                             .arg(p.escpos)
                             .arg(p.imprimir)
                             .toStdString());
            const QString arquivo = ImpressoraEmArquivo();
            modulo->ConfigImpressao->FImpressoraAtiva = p.ativa;
            modulo->ConfigImpressao->FImpressoraESCPOS = p.escpos;
            observador.Chamadas.clear();
            c.registra(p.imprimir, []() { ADD_FAILURE() << "verificação sem papel"; });
            ++registrados;
            EXPECT_FALSE(QFile::exists(arquivo));
            EXPECT_EQ(observador.Chamadas.size(), 1);
        }
    }
    EXPECT_EQ(Linhas().size(), registrados);
    EXPECT_EQ(Logs().size(), registrados);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    observador.Chamadas.clear();
    RemoveObservadorCaixa(&observador);
    AbreCaixa(1, kJose, QString(), false);
    EXPECT_TRUE(observador.Chamadas.isEmpty());
}

// The report road: the operations slip on the printer PORTA names, without its
// "RAW:" prefix; the opening's slip names cash as its kind of money.
TEST_F(MovimentoCaixaTest, RelatorioDeOperacaoNaImpressoraDoSistema)
{
    TSaidaGravada saida;
    modulo->ConfigImpressao->FImpressoraAtiva = true;
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->ConfigImpressao->FPorta = QStringLiteral("RAW:EPSON_TM20");
    for (const TCasoMovimento &c : CasosMovimento())
        c.registra(true, []() { ADD_FAILURE() << "verificação fora da impressora de recibos"; });

    EXPECT_EQ(saida.Impressoras, QStringList(3, QStringLiteral("EPSON_TM20")));
    EXPECT_EQ(saida.Modelos, QStringList(3, QStringLiteral("frxReportOperacoes")));
    ASSERT_EQ(saida.Html.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const TCasoMovimento &c = CasosMovimento()[i];
        SCOPED_TRACE(c.nome);
        const QString especie = c.especie.isEmpty() ? QStringLiteral("DINHEIRO") : c.especie;
        for (const QString &texto : {c.titulo, kJose.toHtmlEscaped(), QStringLiteral("1.234,50"),
                                     especie, QStringLiteral("troco do dia"),
                                     QStringLiteral("15/03/2024"), QStringLiteral("14:30:05")})
            EXPECT_TRUE(saida.Html[i].contains(texto)) << texto.toStdString();
    }
    EXPECT_EQ(Linhas().size(), 3);
}

// Each step raises and stops the flow: a paper that cannot be printed leaves
// the row (it is already written) but no drawer, no log and no observer call.
TEST_F(MovimentoCaixaTest, FalhaNoPapelDeixaALinhaEParaOFluxo)
{
    const QString gaveta = GavetaEmArquivo();
    modulo->Grava(Chaves::Gaveta::ABRIR_OPERACAO_SUPRIMENTO_SANGRIA, true);
    ImpressoraEmArquivo();
    modulo->ConfigImpressao->FPorta = pasta->Caminho(QStringLiteral("nao-existe/cupom.prn"));
    EXPECT_THROW(RegistraOperacaoCaixa(TOperacaoCaixa::Sangria, 10, kJose,
                                       QStringLiteral("DINHEIRO"), QString(), true),
                 std::exception);
    EXPECT_EQ(Linhas().size(), 1);
    EXPECT_TRUE(Logs().isEmpty());
    EXPECT_FALSE(GavetaAberta(gaveta));
    EXPECT_TRUE(observador.Chamadas.isEmpty());
}

// ---------------------------------------------------------------------------
// Drawer

// Each flow opens the drawer for its own setting only, and none without the
// drawer being controlled at all.
TEST_F(MovimentoCaixaTest, GavetaSegueAChaveDeCadaFluxo)
{
    const QString gaveta = GavetaEmArquivo();
    const TChaveBool *chaves[] = {&Chaves::Gaveta::ABRIR_ABERTURA_FLUXO_CAIXA,
                                  &Chaves::Gaveta::ABRIR_OPERACAO_SUPRIMENTO_SANGRIA,
                                  &Chaves::Gaveta::ABRIR_APOS_IMPRIMIR_TOTALIZADORES};
    const std::function<void()> fluxos[] = {
        [] { AbreCaixa(1, kJose, QString(), false); },
        [] {
            RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 1, kJose, QStringLiteral("DINHEIRO"),
                                  QString(), false);
        },
        [] { ImprimeFechamentoCaixa(kJose, TFiltroCaixa(), TTotaisCaixa()); },
    };
    for (bool controla : {true, false}) {
        modulo->Grava(Chaves::Gaveta::CONTROLA_GAVETA, controla);
        for (int chave = 0; chave < 3; ++chave) {
            for (const TChaveBool *c : chaves)
                modulo->Grava(*c, c == chaves[chave]);
            for (int fluxo = 0; fluxo < 3; ++fluxo) {
                SCOPED_TRACE(QStringLiteral("controla %1 chave %2 fluxo %3")
                                 .arg(controla)
                                 .arg(chave)
                                 .arg(fluxo)
                                 .toStdString());
                QFile::remove(gaveta);
                fluxos[fluxo]();
                EXPECT_EQ(GavetaAberta(gaveta), controla && chave == fluxo);
            }
        }
    }
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

// ---------------------------------------------------------------------------
// Closing report

TEST_F(MovimentoCaixaTest, FechamentoNaImpressoraDeRecibosOuNoRelatorio)
{
    TFiltroCaixa filtro;
    filtro.Inicial = QDate(2024, 3, 1);
    filtro.Final = QDate(2024, 3, 15);
    TTotaisCaixa totais;
    totais.VendasPorForma = {{QStringLiteral("DINHEIRO"), 50}, {QStringLiteral("CHEQUE"), 30}};
    totais.TotalVendas = 80;
    totais.SaldoInicial = 100;
    totais.SuprimentoCheque = 12;
    totais.TotalSuprimentos = 12;

    // Receipt printer: after the check; the till's number and the period.
    const QString arquivo = ImpressoraEmArquivo();
    int verificacoes = 0;
    ImprimeFechamentoCaixa(kJose, filtro, totais, [&]() {
        ++verificacoes;
        EXPECT_TRUE(Bytes(arquivo).isEmpty());
    });
    EXPECT_EQ(verificacoes, 1);
    const QStringList papel = Impresso(arquivo);
    for (const QString &linha :
         {QStringLiteral("FECHAMENTO DE CAIXA"), QStringLiteral("Responsável: ") + kJose,
          QStringLiteral("Caixa: 7"),
          QStringLiteral("Data da Movimentação: 01/03/2024 à 15/03/2024"),
          QStringLiteral("+ CHEQUE: 30,00"), QStringLiteral("TOTAL VENDIDO: 80,00"),
          QStringLiteral("+ ABERTURA DE CAIXA: 100,00"),
          QStringLiteral("++ SUPRIMENTOS EM CHEQUE: 12,00")})
        EXPECT_TRUE(papel.contains(linha)) << linha.toStdString() << "\n"
                                           << papel.join('\n').toStdString();

    // A period without sales: the check, but no report.
    QFile::remove(arquivo);
    ImprimeFechamentoCaixa(kJose, filtro, TTotaisCaixa(), [&]() { ++verificacoes; });
    EXPECT_EQ(verificacoes, 2);
    EXPECT_TRUE(Impresso(arquivo).isEmpty());

    // Printer off: no check, nothing printed.
    modulo->ConfigImpressao->FImpressoraAtiva = false;
    ImprimeFechamentoCaixa(kJose, filtro, totais, [&]() { ++verificacoes; });
    EXPECT_EQ(verificacoes, 2);
    EXPECT_TRUE(Impresso(arquivo).isEmpty());

    // Report road: the totals report, sales or not.
    TSaidaGravada saida;
    modulo->ConfigImpressao->FImpressoraAtiva = true;
    modulo->ConfigImpressao->FImpressoraESCPOS = 0;
    modulo->ConfigImpressao->FPorta = QStringLiteral("EPSON_TM20");
    ImprimeFechamentoCaixa(kMaria, filtro, TTotaisCaixa(), [&]() { ++verificacoes; });
    EXPECT_EQ(verificacoes, 2);
    EXPECT_EQ(saida.Impressoras, QStringList{QStringLiteral("EPSON_TM20")});
    EXPECT_EQ(saida.Modelos, QStringList{QStringLiteral("frxReportTotalizadores")});
    ASSERT_EQ(saida.Html.size(), 1);
    EXPECT_TRUE(saida.Html[0].contains(kMaria.toHtmlEscaped()));

    // Every closing print is logged, whatever reached the paper.
    EXPECT_EQ(Logs(), QStringList(4, QStringLiteral("CAIXA - CUPOM(FECHAMENTO) @ 0 @ ") + kMaria));
    EXPECT_TRUE(Linhas().isEmpty());
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(MovimentoCaixaTest, SoSuprimentoESangriaSaoExcluidos)
{
    const struct
    {
        const char *tipo;
        bool excluivel;
    } tipos[] = {{"SUPRIMENTO", true},  {"SANGRIA", true},  {"ABERTURA", false},
                 {"PARCELA", false},    {"ESTORNO", false}, {"PARCELA CANCELADA", false},
                 {"suprimento", false}, {"", false}};
    for (const auto &t : tipos)
        EXPECT_EQ(MovimentoExcluivel(QString::fromUtf8(t.tipo)), t.excluivel) << t.tipo;

    AbreCaixa(100, kJose, QString(), false);
    RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 20, kJose, QStringLiteral("DINHEIRO"),
                          QString(), false);
    RegistraOperacaoCaixa(TOperacaoCaixa::Sangria, 5, kJose, QStringLiteral("CHEQUE"), QString(),
                          false);
    RegistraRecebimentoParcela(dmConexao().Conexao(), QStringLiteral("P1"), 30, kJose, QStringLiteral("DINHEIRO"));
    ExecutaSQL(QStringLiteral("DELETE FROM LOG"));

    // Another kind is refused before anything is written.
    for (const QString &tipo : {QStringLiteral("ABERTURA"), QStringLiteral("PARCELA")}) {
        SCOPED_TRACE(tipo.toStdString());
        try {
            ExcluiSuprimentoSangria(IdDoTipo(tipo));
            ADD_FAILURE() << "excluiu";
        } catch (const EErro &e) {
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("SÓ É POSSÍVEL EXCLUIR MOVIMENTAÇÕES DE SUPRIMENTO E SANGRIA !"));
        }
    }
    EXPECT_EQ(Linhas().size(), 4);
    EXPECT_TRUE(Logs().isEmpty());

    // A supply and a withdrawal go, each logged with its id; one already gone is
    // left at that.
    const int suprimento = IdDoTipo(QStringLiteral("SUPRIMENTO"));
    const int sangria = IdDoTipo(QStringLiteral("SANGRIA"));
    ExcluiSuprimentoSangria(suprimento);
    ExcluiSuprimentoSangria(sangria);
    ExcluiSuprimentoSangria(sangria);
    const QString exclusao =
        QStringLiteral("CAIXA - EXCLUSÃO(SUPRIMENTO/SANGRIA) @ %1 @ ") + kMaria;
    EXPECT_EQ(Logs(), (QStringList{exclusao.arg(suprimento), exclusao.arg(sangria)}));
    EXPECT_EQ(
        Linhas(),
        (QStringList{QStringLiteral("100|S/N|ABERTURA|") + kJose + QStringLiteral("||7|DINHEIRO"),
                     QStringLiteral("30|P1|PARCELA|") + kJose + QStringLiteral("||7|DINHEIRO")}));
}

// ---------------------------------------------------------------------------
// Is the register open?

TEST_F(MovimentoCaixaTest, AberturaDoDiaPelaPrimeiraLinhaDeAbertura)
{
    const QDate hoje = QDate::currentDate();
    EXPECT_FALSE(AberturaCaixa(hoje));
    RegistraOperacaoCaixa(TOperacaoCaixa::Suprimento, 20, kJose, QStringLiteral("DINHEIRO"),
                          QString(), false);
    EXPECT_FALSE(AberturaCaixa(hoje));

    AbreCaixa(150.5, kJose, QString(), false);
    AbreCaixa(40, kMaria, QString(), false);
    const std::optional<TAberturaCaixa> abertura = AberturaCaixa(hoje);
    ASSERT_TRUE(abertura);
    EXPECT_EQ(abertura->ID, IdDoTipo(QStringLiteral("ABERTURA")));
    EXPECT_EQ(abertura->DATA_ENTRADA, hoje);
    EXPECT_TRUE(abertura->HORA_ENTRADA.isValid());
    EXPECT_DOUBLE_EQ(abertura->VALOR_PAGAMENTO, 150.5);
    EXPECT_FALSE(AberturaCaixa(hoje.addDays(-1)));
    EXPECT_FALSE(AberturaCaixa(hoje.addDays(1)));

    // The wrapper gives the same answer and the row, or an empty one.
    TAberturaCaixa lida;
    EXPECT_TRUE(CaixaAberto(hoje, &lida));
    EXPECT_EQ(lida.ID, abertura->ID);
    EXPECT_DOUBLE_EQ(lida.VALOR_PAGAMENTO, 150.5);
    EXPECT_FALSE(CaixaAberto(hoje.addDays(1), &lida));
    EXPECT_EQ(lida.ID, 0);
    EXPECT_FALSE(lida.DATA_ENTRADA.isValid());
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());
}

TEST_F(MovimentoCaixaTest, ErroAoVerificarAbertura)
{
    AbreCaixa(10, kJose, QString(), false);
    ExecutaSQL(QStringLiteral("DROP PROCEDURE SP_CAIXA"));
    ExecutaSQL(QStringLiteral("ALTER TABLE CAIXA ALTER COLUMN TIPO_DOCUMENTO TO TIPO_DOC"));
    const QDate hoje = QDate::currentDate();
    EXPECT_THROW(AberturaCaixa(hoje), EErroBanco);
    EXPECT_TRUE(mensagens->Mensagens.isEmpty());

    TAberturaCaixa lida;
    lida.ID = 99;
    EXPECT_FALSE(CaixaAberto(hoje, &lida));
    EXPECT_EQ(lida.ID, 0);
    ASSERT_EQ(mensagens->Mensagens.size(), 1);
    EXPECT_EQ(mensagens->Mensagens[0].Tipo, tmErro);
    EXPECT_EQ(mensagens->Mensagens[0].Titulo,
              QStringLiteral("ERRO AO VERIFICAR ABERTURA DE CAIXA"));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.startsWith(QStringLiteral("Motivo:\r\n")));
    EXPECT_TRUE(mensagens->Mensagens[0].Texto.contains(QStringLiteral("TIPO_DOCUMENTO")));
}
