/*
 * Keeps what the whole program shares in one Tdm, reached through dm(): the configuration records,
 * the device components and the named datasets. Construction creates the components, registers the
 * instance, then fills the records from the database through LoadConfig, so the connection must be
 * ready by then. Single settings take another route: Le and Grava go to the settings file, with
 * section, field and default packed in a key. Cadeia creates datasets on first request from a
 * table of SQL statements. The free functions at the end are plain helpers that use none of this
 * state.
 */
#include "core/data/Tdm.h"

#include "core/config/ArquivoConfiguracao.h"
#include "core/data/Consulta.h"
#include "devices/base/Erro.h"
#include "devices/base/Formatacao.h"
#include "core/base/Mensagens.h"
#include "core/base/PastaPrograma.h"
#include "core/base/Relogio.h"
#include "core/data/TdmConexao.h"
#include "core/net/ComponenteEmail.h"
#include "devices/posprinter/TImpressoraPOS.h"
#include "devices/sat/ExtratoSATESCPOS.h"
#include "devices/sat/ExtratoSATRelatorio.h"
#include "devices/sat/TComponenteSAT.h"
#include "devices/tax/TabelaIBPTax.h"
#include "core/platform/Processos.h"
#include "core/sale/ConjuntosPagamento.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// The instance dm() returns, not owned here. The first Tdm built takes the place and later ones
// leave it alone; its destructor empties it again.
Tdm *g_instancia = nullptr;

// Builds a new object for each access, so Tdm itself holds no copy of the settings.
TArquivoConfiguracao Configuracao()
{
    return TArquivoConfiguracao(ArquivoConfiguracao());
}

QString Texto(const TConsulta &c, int i)
{
    return c.Campo(i).toString();
}

// A value that does not convert to a number comes out as 0, and the model fields below then end up
// at -1.
int Inteiro(const TConsulta &c, int i)
{
    return c.Campo(i).toInt();
}

// The shared chains and their base statements.
struct TDefinicaoCadeia
{
    const char *nome;
    const char *sql;
};

// The first entry whose name matches wins, so names must be unique, and letter case counts.
// Statements with "1 <> 1" return no rows as they stand, only their columns. Those with :N_VENDA,
// :N_PRE_VENDA, :DATA or :STATUS need these bound before they can run. "ORDER BY 2 DESC" in
// Totalizadores sorts by the summed total.
const TDefinicaoCadeia kCadeias[] = {
    {"Estoque",
     "SELECT FIRST 50 P.EAN13, P.COD_PROD, P.DESC_PROD, G.DESC_GRUPO, E.QTDE, P.ESTOQUE_MINIMO, "
     "P.UND_VENDA, E.VAL_CUSTO, E.VAL_VENDA, P.IMAGEM, P.ATIVO, P.DESC_CUPOM, P.TIPO_PROD "
     "FROM ESTOQUE E INNER JOIN PRODUTO P ON E.EAN13 = P.EAN13 "
     "INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO WHERE 1 <> 1"},
    {"Caixa",
     "SELECT CAIXA.*, CAST(DATA_ENTRADA||' - '||HORA_ENTRADA as timestamp) AS DATA_HORA FROM "
     "CAIXA ORDER BY ID DESC"},
    {"Cliente", "SELECT * FROM CLIENTE"},
    {"Produto",
     "SELECT P.*, G.DESC_GRUPO FROM PRODUTO P LEFT JOIN GRUPO G ON G.COD_GRUPO = P.COD_GRUPO"},
    {"Venda", "SELECT * FROM VENDA"},
    {"Item_Venda",
     "SELECT ID, ID_ITEM, N_VENDA, EAN13, COD_PROD, DESC_PROD, QTDE, VAL_PROD, TOTAL_PROD, "
     "DESCONTO, STATUS, UND, DATA_CADASTRO, ACRESCIMO, VALOR_ORIGINAL FROM ITEM_VENDA "
     "WHERE N_VENDA = :N_VENDA ORDER BY ID_ITEM"},
    {"Devolucao",
     "SELECT D.*, P.DESC_CUPOM FROM DEVOLUCAO D LEFT JOIN PRODUTO P ON P.EAN13 = D.EAN13"},
    {"ACL", "SELECT * FROM ACL ORDER BY DESCRICAO"},
    {"ItemVendaCompleto",
     "SELECT I.ID_ITEM, I.EAN13, I.DESC_PROD, I.QTDE, I.VAL_PROD, I.TOTAL_PROD, "
     "COALESCE(I.DESCONTO, 0) AS DESCONTO, I.STATUS, I.UND, P.COD_PROD, "
     "COALESCE(I.ACRESCIMO, 0) AS ACRESCIMO, P.POSSUI_CODIGO_BARRA, P.NCM, P.CFOP, P.CSOSN, "
     "P.CST, P.PIS, P.COFINS, P.REGRA_CALCULO, P.DESC_CUPOM, P.TIPO_PROD, P.CEST, P.ORIGEM, "
     "P.BASE_ICMS, P.VALOR_ICMS, P.ALIQUOTA_ICMS, P.BASE_PIS, P.VALOR_PIS, P.ALIQUOTA_PIS, "
     "P.BASE_COFINS, P.VALOR_COFINS, P.ALIQUOTA_COFINS, P.VALOR_DEDUCOES_ISSQN, P.BASE_ISSQN, "
     "P.ALIQUOTA_ISSQN, P.VALOR_ISSQN, P.NBS, P.CODIGO_ISSQN_MUNICIPIO, P.NATUREZA_OPERACAO, "
     "P.INCENTIVO_FISCAL_ISSQN, P.VALOR_SERVICO, P.INFO_PRODUTO "
     "FROM ITEM_VENDA I INNER JOIN produto P ON I.EAN13 = P.EAN13 WHERE I.N_VENDA = :N_VENDA"},
    {"NFCE",
     "SELECT FIRST 20 N.ID, N.N_VENDA, N.DATA, N.HORA, N.NUMERO_NFC_E, N.ARQUIVO, N.STATUS, "
     "N.MENSAGEM, N.NUMERO_SESSAO, N.CHAVE, N.TIPO, N.SITUACAO, N.ID_USUARIO, "
     "N.NUMERO_NFCE_CANCELAMENTO, U.NOME FROM NFC_E N INNER JOIN USUARIO U ON N.ID_USUARIO = "
     "U.ID ORDER BY DATA DESC, HORA DESC"},
    {"VendaCompleto",
     "SELECT V.n_venda, V.cod_cli, c.nome_razao, V.cod_func, V.sub_total, V.data_venda, "
     "V.desconto, V.cpf_cliente, V.val_total, V.dinheiro, V.cheque, V.ticket, V.cartao_credito, "
     "V.cartao_debito, V.status as status_venda, V.valor_troca, V.acrescimo, V.n_devolucao, "
     "V.n_pre_venda, V.hora_venda, v.credito_loja, v.outros, N.numero_nfc_e, N.numero_sessao, "
     "N.chave, N.hora, N.status, N.arquivo, N.data, N.tipo, U.nome AS FUNCIONARIO, "
     "A.nome AS ADMINISTRADOR, ve.nome as VENDEDOR FROM venda V LEFT JOIN NFC_E N ON "
     "V.n_venda = N.n_venda LEFT JOIN usuario U ON v.cod_func = U.cod_user LEFT JOIN usuario a "
     "ON v.cod_admin = a.cod_user LEFT JOIN usuario Ve ON v.cod_vendedor = ve.cod_user LEFT "
     "JOIN cliente c ON v.cod_cli = c.cod_cli ORDER BY V.DATA_VENDA DESC, V.HORA_VENDA DESC"},
    {"VendaCancelada",
     "SELECT VC.*, U.NOME AS FUNCIONARIO, A.NOME AS ADMINISTRADOR FROM VENDA_CANCELADA VC "
     "LEFT JOIN USUARIO U ON U.COD_USER = VC.COD_FUNC "
     "LEFT JOIN USUARIO A ON A.COD_USER = VC.COD_ADMIN"},
    {"ItemCancelado",
     "SELECT IC.*, U.NOME AS FUNCIONARIO, A.NOME AS ADMINISTRADOR FROM ITEM_CANCELADO IC "
     "LEFT JOIN USUARIO U ON U.COD_USER = IC.COD_FUNC "
     "LEFT JOIN USUARIO A ON A.COD_USER = IC.COD_ADMIN"},
    {"VendasGeral", "SELECT * FROM v_vendas_geral"},
    {"PreVenda", "SELECT * FROM PRE_VENDA ORDER BY ID DESC"},
    {"ItemPreVenda", "SELECT * FROM ITEM_PRE_VENDA WHERE N_PRE_VENDA = :N_PRE_VENDA ORDER BY ID"},
    {"Credenciadora", "SELECT ID, CODIGO, DESCRICAO FROM CREDENCIADORA_CARTAO"},
    {"FormaPagamento", "SELECT * FROM FORMA_PAGAMENTO WHERE STATUS = 'A'"},
    {"PagamentoVenda", "SELECT * FROM PAGAMENTO_VENDA"},
    {"Parcela", "SELECT * FROM PARCELA WHERE 1 <> 1 ORDER BY ID_PARCELA"},
    {"Totalizadores",
     "SELECT F.DESCRICAO, SUM(P.VALOR_PAGO) AS TOTAL FROM PAGAMENTO_VENDA P "
     "INNER JOIN FORMA_PAGAMENTO F ON F.INDICE_SAT = P.FORMA_PAGAMENTO "
     "INNER JOIN VENDA V ON V.N_VENDA = P.N_VENDA "
     "WHERE V.DATA_VENDA = :DATA AND P.STATUS = :STATUS GROUP BY F.DESCRICAO ORDER BY 2 DESC"},
    {"Origem", "SELECT O.*, (CODIGO || ' - ' || DESCRICAO) AS ROTULO FROM CST_ORIGEM O"},
    {"CSOSN", "SELECT C.*, (CODIGO || ' - ' || DESCRICAO) AS ROTULO FROM CSOSN C"},
    {"PIS", "SELECT P.*, (CODIGO || ' - ' || DESCRICAO) AS ROTULO FROM CST_PIS P"},
    {"COFINS", "SELECT C.*, (CODIGO || ' - ' || DESCRICAO) AS ROTULO FROM CST_COFINS C"},
    {"NCM", "SELECT * FROM NCM"},
    {"CFOP", "SELECT * FROM CFOP"},
    {"CEST", "SELECT * FROM CEST"},
};

} // namespace

// Builds the components without reading any configuration, so the records stay unset.
// ExtratoSATESCPOS receives a plain pointer to ImpressoraPOS. Members are initialised in the order
// the class declares them, so ImpressoraPOS has to be declared first and must live as long as the
// extract does.
Tdm::Tdm(SemCarregar)
    : ImpressoraPOS(std::make_unique<TImpressoraPOS>()),
      ImpressoraPOSGaveta(std::make_unique<TImpressoraPOS>()),
      ComponenteSAT(std::make_unique<TComponenteSAT>()),
      ExtratoSATESCPOS(std::make_unique<TExtratoSATESCPOS>(ImpressoraPOS.get())),
      ExtratoSATRelatorio(std::make_unique<TExtratoSATRelatorio>()),
      ComponenteEmail(std::make_unique<TComponenteEmail>()),
      TabelaIBPTax(std::make_unique<TTabelaIBPTax>())
{
    // Called in the body because all the components exist by then.
    LigaCallbacksSAT();
    if (!g_instancia)
        g_instancia = this;
}

// Once the delegated constructor has finished, the object counts as constructed. If loading then
// throws, the destructor still runs and clears g_instancia.
Tdm::Tdm() : Tdm(SemCarregar{})
{
    DataModuleCreate();
}

Tdm::~Tdm()
{
    // A Tdm that was not the registered one must leave the pointer as it is.
    if (g_instancia == this)
        g_instancia = nullptr;
}

// Returns null when there is no instance, for callers that can do without one; dm() throws
// instead.
Tdm *Tdm::Instancia()
{
    return g_instancia;
}

Tdm &dm()
{
    if (!g_instancia)
        throw EErro(QStringLiteral("O módulo de dados não foi criado."));
    return *g_instancia;
}

// LoadConfig deals with its own errors, so the steps after it run even when the records could not
// be filled.
void Tdm::DataModuleCreate()
{
    LoadConfig();
    FUltimoPeso = 0;
    m_skin = Le(Chaves::Geral::ATIVA_SKIN);
}

// ---------------------------------------------------------------------------
// Configuration store

bool Tdm::LeBoolean(const QString &Secao, const QString &Campo, bool Padrao) const
{
    return Configuracao().LeBoolean(Secao, Campo, Padrao);
}

int Tdm::LeInteger(const QString &Secao, const QString &Campo, int Padrao) const
{
    return Configuracao().LeInteger(Secao, Campo, Padrao);
}

QString Tdm::LeString(const QString &Secao, const QString &Campo, const QString &Padrao) const
{
    return Configuracao().LeString(Secao, Campo, Padrao);
}

void Tdm::GravaBoolean(const QString &Secao, const QString &Campo, bool Valor)
{
    Configuracao().GravaBoolean(Secao, Campo, Valor);
}

void Tdm::GravaInteger(const QString &Secao, const QString &Campo, int Valor)
{
    Configuracao().GravaInteger(Secao, Campo, Valor);
}

void Tdm::GravaString(const QString &Secao, const QString &Campo, const QString &Valor)
{
    Configuracao().GravaString(Secao, Campo, Valor);
}

// The key's type selects the overload, and the key brings its own default, so callers need not
// repeat it.
bool Tdm::Le(const TChaveBool &chave) const
{
    return LeBoolean(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), chave.Padrao);
}

int Tdm::Le(const TChaveInteiro &chave) const
{
    return LeInteger(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), chave.Padrao);
}

QString Tdm::Le(const TChaveTexto &chave) const
{
    // Section and field names are read as Latin-1 but the default as UTF-8, so only the default
    // may hold accented letters written in UTF-8 source.
    return LeString(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo),
                    QString::fromUtf8(chave.Padrao));
}

// Writes to the same section and field that Le reads; the key's default plays no part.
void Tdm::Grava(const TChaveBool &chave, bool Valor)
{
    GravaBoolean(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), Valor);
}

void Tdm::Grava(const TChaveInteiro &chave, int Valor)
{
    GravaInteger(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), Valor);
}

void Tdm::Grava(const TChaveTexto &chave, const QString &Valor)
{
    GravaString(QLatin1StringView(chave.Secao), QLatin1StringView(chave.Campo), Valor);
}

// ---------------------------------------------------------------------------
// Configuration records

void Tdm::LoadConfig()
{
    // A single try spans all the tables: the first failure skips the rest, and records filled
    // before it stay filled. Each query has a block of its own, so it is destroyed before the next
    // one starts. A table without rows leaves its record as it was: unset on the first load, with
    // the old values on a reload.
    try {
        {
            // Fields are fetched by position: RAZAO is 1, CNPJ is 7. A column added in the middle
            // shifts all the numbers after it, so put new ones at the end.
            TConsulta c(QStringLiteral(
                "SELECT ID, RAZAO, RUA, NUMERO, BAIRRO, CIDADE, UF, CNPJ, INSCRICAO_ESTADUAL, "
                "PROPRIETARIO, FONE, CRT, ISSQN, INSCRICAO_MUNICIPAL, REGIME_ISSQN, SITE, EMAIL, "
                "FONE2, CEP FROM EMPRESA"));
            c.Executa();
            if (c.Proximo()) {
                // An existing record is refilled in place, so references to it remain valid after
                // a reload.
                if (!ConfigEmpresa)
                    ConfigEmpresa = std::make_unique<TConfigEmpresa>();
                // Copies the company's CNPJ to the settings file at each load, where it can be
                // read without the database.
                GravaString(QStringLiteral("EMPRESA"), QStringLiteral("CNPJ"), Texto(c, 7));
                TConfigEmpresa &e = *ConfigEmpresa;
                e.FID = Inteiro(c, 0);
                e.FRazaoSocial = Texto(c, 1);
                e.FRua = Texto(c, 2);
                e.FNumero = Texto(c, 3);
                e.FBairro = Texto(c, 4);
                e.FCidade = Texto(c, 5);
                e.FUF = Texto(c, 6);
                e.FCodigoUF = 35;
                e.FCNPJ = Texto(c, 7);
                e.FInscricaoEstadual = Texto(c, 8);
                e.FProprietario = Texto(c, 9);
                e.FFone = Texto(c, 10);
                e.FCRT = Texto(c, 11);
                e.FISSQN = Texto(c, 12);
                e.FInscricaoMunicipal = Texto(c, 13);
                e.FRegimeISSQN = Texto(c, 14);
                e.FSite = Texto(c, 15);
                e.FEmail = Texto(c, 16);
                e.FFone2 = Texto(c, 17);
                e.FCEP = Texto(c, 18);
            }
        }
        {
            TConsulta c(QStringLiteral(
                "SELECT ID, MODELO_IMPRESSORA, PORTA, IMPRESSORA_ATIVA, SOLICITA_SENHA, COLUNAS, "
                "LINHA_ENTRE_CUPONS, IMPRIME_DANFE_COMPLETO, LARGURA_LINHA_CODIGO_BARRA, "
                "ESPACO_ENTRE_LINHAS, LARGURA_EXTRATO, MARGEM_TOPO, MARGEM_RODAPE, "
                "MARGEM_ESQUERDA, MARGEM_DIREITA, PREVIEW_EXTRATO, IMPRESSORA_ESCPOS FROM CONFIG"));
            c.Executa();
            if (c.Proximo()) {
                if (!ConfigImpressao)
                    ConfigImpressao = std::make_unique<TConfigImpressao>();
                TConfigImpressao &i = *ConfigImpressao;
                i.FID = Inteiro(c, 0);
                // The table counts models from 1 and the record from 0: a stored 1 becomes 0.
                i.FModeloImpressora = Inteiro(c, 1) - 1;
                i.FPorta = Texto(c, 2);
                // The casts keep only the low byte, so these columns must hold 0 to 255; 256 would
                // turn into 0.
                i.FImpressoraAtiva = quint8(Inteiro(c, 3));
                i.FSolicitaSenha = quint8(Inteiro(c, 4));
                i.FColunas = Inteiro(c, 5);
                i.FLinhasEntreCupons = Inteiro(c, 6);
                i.FImprimeDANFECompleto = quint8(Inteiro(c, 7));
                i.FLarguraLinhaCodigoBarra = Inteiro(c, 8);
                i.FEspacoEntreLinhas = Inteiro(c, 9);
                i.FLarguraExtrato = Inteiro(c, 10);
                i.FMargemTopo = Inteiro(c, 11);
                i.FMargemRodape = Inteiro(c, 12);
                i.FMargemEsquerda = Inteiro(c, 13);
                i.FMargemDireita = Inteiro(c, 14);
                i.FPreviewExtrato = Inteiro(c, 15);
                i.FImpressoraESCPOS = Inteiro(c, 16);
            }
        }
        {
            // Takes one row with no ORDER BY, so with several rows the engine decides which one is
            // used. The table is meant to hold a single row.
            TConsulta c(QStringLiteral(
                "SELECT FIRST 1 SKIP 0 ID, MODELO_SAT, NOME_DLL, ARQUIVO_LOG, CODIGO_ATIVACAO, "
                "CNPJ_SOFTWARE_HOUSE, ASSINATURA, JUSTIFICATIVA, NOME_AC, PASTA_CANCELADA, "
                "PASTA_ENVIO, PASTA_VENDA, NUMERO_CAIXA, VERSAO_NFCE, CODIGO_CREDENCIADORA FROM "
                "SAT"));
            c.Executa();
            if (c.Proximo()) {
                if (!ConfigSAT)
                    ConfigSAT = std::make_unique<TConfigSAT>();
                TConfigSAT &s = *ConfigSAT;
                s.FID = Inteiro(c, 0);
                // Shifted from 1-based to 0-based like the printer model: 3 in the table becomes
                // 2.
                s.FModeloSAT = Inteiro(c, 1) - 1;
                s.FNomeDll = Texto(c, 2);
                s.FArquivoLog = Texto(c, 3);
                s.FCodicoAtivacao = Texto(c, 4);
                s.FCNPJSoftwareHouse = Texto(c, 5);
                s.FAssinatura = Texto(c, 6);
                s.FJustificativa = Texto(c, 7);
                s.FNomeAC = Texto(c, 8);
                s.FPastaCancelamento = Texto(c, 9);
                s.FPastaEnvio = Texto(c, 10);
                s.FPastaVenda = Texto(c, 11);
                s.FNumeroCaixa = Inteiro(c, 12);
                s.FVersaoNFCe = Texto(c, 13);
                s.FCodigoCredenciadora = Texto(c, 14);
            }
        }
        {
            TConsulta c(QStringLiteral(
                "SELECT FIRST 1 SKIP 0 ID, BANCO_DADOS, IP_HOSTNAME, USUARIO, SENHA, INTERVALO, "
                "SINCRONIZAR_INICIAR, PORTA, SINCRONIZAR_FECHAR FROM SERVIDOR"));
            c.Executa();
            if (c.Proximo()) {
                if (!ConfigServidor)
                    ConfigServidor = std::make_unique<TConfigServidor>();
                TConfigServidor &s = *ConfigServidor;
                s.FID = Inteiro(c, 0);
                s.FBancoDados = Texto(c, 1);
                s.FHostname = Texto(c, 2);
                s.FUsuario = Texto(c, 3);
                s.FSenha = Texto(c, 4);
                s.FIntervalo = Inteiro(c, 5);
                s.FIniciarSistema = Inteiro(c, 6);
                s.FPorta = Inteiro(c, 7);
                s.FFecharSistema = Inteiro(c, 8);
            }
        }
        // Unlike the other records, this one is created even when there is nothing to fill it
        // with. Its values come from the main connection's settings, not from a table.
        if (!ConfigPDV)
            ConfigPDV = std::make_unique<TConfigPDV>();
        // Without a connection object the fields keep their present values.
        if (const TConexao *conexao = dmConexao().conn.get()) {
            ConfigPDV->FBancoDados = conexao->Database;
            ConfigPDV->FHostname = conexao->Host;
            ConfigPDV->FUsuario = conexao->User;
            ConfigPDV->FSenha = conexao->Password;
            ConfigPDV->FPorta = conexao->Porta;
        }
        {
            TConsulta c(QStringLiteral(
                "SELECT FIRST 1 SKIP 0 ID, SMTP, USUARIO, SENHA, PORTA, CORPO_HTML, AUTENTICACAO, "
                "NOME_REMETENTE, EMAIL_REMETENTE, DESTINATARIO, ASSUNTO FROM EMAIL"));
            c.Executa();
            if (c.Proximo()) {
                if (!ConfigEmail)
                    ConfigEmail = std::make_unique<TConfigEmail>();
                TConfigEmail &m = *ConfigEmail;
                m.FID = Inteiro(c, 0);
                m.FSMTP = Texto(c, 1);
                m.FUsuario = Texto(c, 2);
                m.FSenha = Texto(c, 3);
                // The mail port is kept as text, while the SERVIDOR port above is a number.
                m.FPorta = Texto(c, 4);
                m.FCorpoHTML = Inteiro(c, 5);
                m.FAutenticacao = Inteiro(c, 6);
                m.FNomeRemetente = Texto(c, 7);
                m.FEmailRementente = Texto(c, 8);
                m.FEmailDestinatario = Texto(c, 9);
                m.FAssunto = Texto(c, 10);
            }
        }
    } catch (const std::exception &e) {
        // Recognises a lost connection by the wording of Firebird's message, "Unable to complete
        // network request". The text is put in upper case first, so letter case does not matter.
        // Without the database the program cannot go on, so it ends itself after the message.
        if (TextoErro(e).toUpper().contains(QLatin1StringView("COMPLETE NETWORK"))) {
            MensagemStatusModal(
                tmErro, QStringLiteral("ERRO AO CARREGAR PARÂMETROS DO BANCO DE DADOS !"),
                QStringLiteral("O SISTEMA NÃO CONSEGUIU CONEXÃO COM O BANCO DE DADOS\r\n\r\nTENTE "
                               "REINCIAR O COMPUTADOR !"));
            KillTask(NomeExecutavelProprio());
            // Keeps the general message below from appearing too, should control come back from
            // KillTask.
            return;
        }
        // For other errors the program goes on with whatever was loaded, so code that uses a
        // record has to allow for it being unset.
        MensagemStatusModal(
            tmErro, QStringLiteral("ERRO AO CARREGAR DADOS !"),
            QStringLiteral("HOUVE UM ERRO AO CARREGAR OS PARÂMETROS DE CONFIGURAÇÃO."));
    }
}

// ---------------------------------------------------------------------------
// Logging and identifiers

int Tdm::GerarId(const QString &Tabela)
{
    // The table name is the program's own; anything else is refused rather than
    // pasted into the statement.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    if (!nome.match(Tabela).hasMatch())
        throw EErro(QStringLiteral("Nome de tabela inválido: %1").arg(Tabela));
    // COALESCE covers the empty table: MAX gives NULL, which becomes 0, and the first id is 1.
    // With 41 as the highest id the result is 42.
    return ConsultaValor(QStringLiteral("SELECT (COALESCE(MAX(ID), 0) + 1) AS ID FROM ") + Tabela)
        .toInt();
}

// A failed insert is shown to the user but not thrown, so a logging problem does not break off the
// operation being logged.
void Tdm::GravaLog(const QString &acao, const QString &idRegistro)
{
    try {
        // Read once, so that date and time belong to the same moment even around midnight.
        const QDateTime agora = Agora();
        ExecutaSQL(QStringLiteral("INSERT INTO LOG(ID_USUARIO, USUARIO, ACAO, ID_REGISTRO, DATA, "
                                  "HORA)VALUES(:id_user, :user, :acao, :id_registro, :data, :hora)"),
                   {{"id_user", UsuarioLogado.FCodUser},
                    {"user", UsuarioLogado.FNomeUser},
                    {"acao", acao},
                    {"id_registro", idRegistro},
                    {"data", agora.date()},
                    {"hora", agora.time()}});
    } catch (const std::exception &e) {
        MensagemStatusModal(tmErro, QStringLiteral("ERRO AO GRAVAR LOG"),
                                                TextoMotivo(TextoErro(e)));
    }
}

// Unlike GravaLog this throws when the log cannot be opened, so callers must expect EErro. Append
// mode creates the file if needed and keeps earlier entries.
void Tdm::GravaLogSistema(const QString &Log)
{
    QFile arquivo(ArquivoNaPasta(QStringLiteral("LogSistema.txt")));
    if (!arquivo.open(QIODevice::Append | QIODevice::Text))
        throw EErro(QStringLiteral("Não foi possível abrir %1: %2")
                        .arg(arquivo.fileName(), arquivo.errorString()));
    // Declared after `arquivo` and therefore destroyed before it, which flushes the text while the
    // file is still open.
    QTextStream saida(&arquivo);
    saida << FormatDateTime(QStringLiteral("dd/mm/yyyy hh:mm:ss"), Agora()) << " - " << Log << '\n'
          << QString(108, QLatin1Char('-')) << '\n';
}

// ---------------------------------------------------------------------------
// Lookups

QList<TUsuario> Tdm::Usuarios()
{
    QList<TUsuario> usuarios;
    TConsulta c(QStringLiteral("SELECT COD_USER, NOME FROM USUARIO"));
    c.Executa();
    while (c.Proximo())
        usuarios.append(TUsuario{Texto(c, 0), Texto(c, 1)});
    return usuarios;
}

QStringList Tdm::CarregaPrivilegio() const
{
    return {QStringLiteral("ADMINISTRAÇÃO"), QStringLiteral("FUNCIONÁRIO")};
}

// The names come from the CAIXA rows, not from USUARIO: someone with no row there is missing from
// the list, and DISTINCT lists a repeated name once.
QStringList Tdm::OperadoresCaixa()
{
    QStringList operadores;
    TConsulta c(QStringLiteral("SELECT DISTINCT RESPONSAVEL FROM CAIXA"));
    c.Executa();
    while (c.Proximo())
        operadores.append(Texto(c, 0));
    return operadores;
}

// Reads through the shared chain that Cadeia also gives to other callers. It is closed on both
// ways out, so anyone holding the same chain finds it closed afterwards. The values are copied
// into `formas` before that.
QList<TFormaPagamento> Tdm::FormasPagamento()
{
    QList<TFormaPagamento> formas;
    TCadeiaDados &cadeia = Cadeia(QStringLiteral("FormaPagamento"));
    try {
        cadeia.Abrir();
        // The base statement already limits the rows to STATUS 'A'.
        for (int linha = 0; linha < cadeia.Linhas(); ++linha)
            formas.append(TFormaPagamento{cadeia.Valor(linha, QStringLiteral("INDICE_SAT")).toString(),
                                          cadeia.Valor(linha, QStringLiteral("DESCRICAO")).toString()});
    } catch (...) {
        // Closes before passing the error on, or the shared chain would stay open after a failed
        // read.
        cadeia.Fechar();
        throw;
    }
    cadeia.Fechar();
    return formas;
}

// An empty list has two meanings: there are no units, or the query failed and the user has seen
// the message.
QStringList Tdm::CarregaUnidadeMedida()
{
    try {
        QStringList siglas;
        TConsulta c(QStringLiteral("SELECT SIGLA FROM UNIDADE ") + QStringLiteral("ORDER BY SIGLA"));
        c.Executa();
        while (c.Proximo())
            siglas << Texto(c, 0);
        return siglas;
    } catch (const std::exception &e) {
        ShowMessage(QStringLiteral("Erro ao carregar unidade: ") + TextoErro(e));
        return {};
    }
}

// A PARCELA row is tied to its client only through the sale, hence the join with VENDA. Rows with
// status "A" are summed: 30.00 and 45.50 give 75.50. With no such rows SUM is NULL and COALESCE
// makes it 0.
double Tdm::TotalEmAbertoCliente(const QString &CodigoCliente)
{
    return ConsultaValor(
               QStringLiteral("SELECT COALESCE(SUM(VALOR_PARCELA), 0) AS ABERTO FROM PARCELA P "
                              "INNER JOIN VENDA V ON P.N_VENDA = V.N_VENDA INNER JOIN CLIENTE C ON "
                              "V.COD_CLI = C.COD_CLI WHERE P.STATUS = :STATUS AND C.COD_CLI = "
                              ":CLIENTE"),
               {{"STATUS", QStringLiteral("A")}, {"CLIENTE", CodigoCliente}})
        .toDouble();
}

// Gives 0 while no SAT row has been loaded; cdsClienteNewRecord treats that case as an error
// instead.
int Tdm::NumeroCaixa() const
{
    return ConfigSAT ? ConfigSAT->NumeroCaixa() : 0;
}

QString Tdm::NomeComputador() const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::NomeComputador();
}

// Prepares the values of a new client but inserts nothing; saving them is up to the caller.
TNovoCliente Tdm::cdsClienteNewRecord()
{
    // The till number becomes part of the client code, so no code can be formed without the SAT
    // record.
    if (!ConfigSAT)
        throw EErro(QStringLiteral("O NÚMERO DO CAIXA NÃO ESTÁ CONFIGURADO (TABELA SAT VAZIA) !"));
    TNovoCliente cliente;
    cliente.ID = GerarId(QStringLiteral("CLIENTE"));
    // Till number followed by the id, padded to at least three digits: till 2 and id 7 give
    // "2007". Longer ids are not cut, so id 1234 gives "21234".
    cliente.COD_CLI = QString::number(ConfigSAT->FNumeroCaixa) +
                      QStringLiteral("%1").arg(cliente.ID, 3, 10, QLatin1Char('0'));
    cliente.DATA_CADASTRO = Agora();
    cliente.STATUS = QStringLiteral("ATIVO");
    return cliente;
}

// ---------------------------------------------------------------------------
// Dataset chains

TCadeiaDados &Tdm::Cadeia(const QString &nome)
{
    // A chain is created at its first request and then reused, so callers asking for the same name
    // share one object and its state.
    auto it = m_cadeias.find(nome);
    if (it != m_cadeias.end())
        return *it->second;
    for (const TDefinicaoCadeia &d : kCadeias) {
        // The comparison is exact: "estoque" does not find "Estoque" and ends in the exception
        // below.
        if (nome == QLatin1StringView(d.nome)) {
            auto cadeia = std::make_unique<TCadeiaDados>(nome, QString::fromUtf8(d.sql));
            // Taken before the move, which leaves `cadeia` null. The object itself stays at the
            // same address, so the reference remains good while the map keeps the entry.
            TCadeiaDados &ref = *cadeia;
            m_cadeias.emplace(nome, std::move(cadeia));
            return ref;
        }
    }
    throw EErro(QStringLiteral("Conjunto de dados desconhecido: %1").arg(nome));
}

// Lists the names in table order, including chains not created yet.
QStringList Tdm::NomesCadeias() const
{
    QStringList nomes;
    for (const TDefinicaoCadeia &d : kCadeias)
        nomes << QString::fromUtf8(d.nome);
    return nomes;
}

// ---------------------------------------------------------------------------
// Text and window utilities

QString LimparString(const QString &Valor)
{
    // Characters dropped wherever they stand: "01.234-5/6" becomes "0123456". The comma and the
    // point go too, so "1,50" turns into "150"; do not pass amounts through here.
    static const QString retirar = QStringLiteral("()_-./\\ ,");
    QString limpo;
    limpo.reserve(Valor.size());
    for (QChar c : Valor)
        if (!retirar.contains(c))
            limpo += c;
    return limpo;
}

// Counts exact matches, so upper and lower case differ: 'a' occurs three times in "Banana" and 'A'
// not at all.
int ContaCaracter(const QString &Texto, QChar Caracter)
{
    return int(Texto.count(Caracter));
}

// False for an empty list.
bool ValueIn(int valor, const QVector<int> &valores)
{
    return valores.contains(valor);
}

// {1, 2, 3} with "-" gives "1-2-3"; a single number gets no separator and an empty list gives
// empty text.
QString IntArrayToString(const QVector<int> &ArrrayDeInteiros, const QString &separador)
{
    QStringList partes;
    for (int n : ArrrayDeInteiros)
        partes << QString::number(n);
    return partes.join(separador).trimmed();
}

// Takes RRGGBB and returns a number with red in the lowest byte. "FF8000" splits into 255, 128 and
// 0, giving 255 + 128 * 256 + 0 = 33023.
int HexToTColor(const QString &sColor)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Exactly six digits, without a leading '#'. After this check the conversions below cannot
    // fail, so they ask for no success flag.
    if (!hex.match(sColor).hasMatch())
        throw EErro(QStringLiteral("'%1' is not a valid integer value").arg(sColor));
    const int r = sColor.mid(0, 2).toInt(nullptr, 16);
    const int g = sColor.mid(2, 2).toInt(nullptr, 16);
    const int b = sColor.mid(4, 2).toInt(nullptr, 16);
    return r + g * 256 + b * 65536;
}

// Scale from the configured size to the screen's: 1024 configured on a screen of 1280 gives 1.25.
double FatorResolucao(int configurada, int tela)
{
    // Zero or a negative size counts as not configured and means no scaling, which also avoids
    // dividing by zero.
    if (configurada <= 0 || configurada == tela)
        return 1.0;
    // Converted before dividing; integer division would turn 1280 / 1024 into 1.
    return double(tela) / double(configurada);
}
