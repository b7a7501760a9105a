/*
  PDV - database schema of the till (Firebird 3.0, dialect 3, database charset UTF8).

  Run by isql-fb or by the program's own script runner (pdv --criar-banco). The file
  creates, in this order: sequences, tables, indexes, triggers, procedures (with the
  triggers that call them) and the view of the sales report.

  Conventions
  - Money the till stores as a sale, a payment, an instalment or a cash movement is
    NUMERIC with 2 decimals, so that the totals the till compares (paid against due)
    add up exactly; prices, costs, stock and tax rates that come from the back office
    are DOUBLE PRECISION.
  - Flags are SMALLINT 0/1; status columns are one letter: "A" open/active,
    "F" finished, "C" cancelled.
  - Every ID column has its sequence GEN_<TABLE>_ID and a BEFORE INSERT trigger that
    draws the id when the insert brings none. When the insert brings an explicit id
    (customers numbered by the till itself, the sale id drawn from GEN_VENDA_ID,
    rows copied in by the back office) the trigger moves the sequence up to it, so a
    later insert without id never collides with it.
  - The sale id comes from GEN_VENDA_ID and starts again at 1 every year, so a sale is
    identified by its number N_VENDA, not by its ID.
  - No foreign keys: the back office and the replication fill many of these tables on
    their own, and the history clean-up deletes parents before their children.
*/


/* ---------------------------------------------------------------------------------
   Sequences
   --------------------------------------------------------------------------------- */

CREATE SEQUENCE GEN_VENDA_ID;                  /* the sale id; reset every new year */
CREATE SEQUENCE GEN_ITEM_VENDA_ID;
CREATE SEQUENCE GEN_PAGAMENTO_VENDA_ID;
CREATE SEQUENCE GEN_ITEM_CANCELADO_ID;
CREATE SEQUENCE GEN_VENDA_CANCELADA_ID;
CREATE SEQUENCE GEN_PRE_VENDA_ID;
CREATE SEQUENCE GEN_ITEM_PRE_VENDA_ID;
CREATE SEQUENCE GEN_PARCELA_ID;
CREATE SEQUENCE GEN_PAGAMENTO_PARCELA_ID;
CREATE SEQUENCE GEN_NFC_E_ID;
CREATE SEQUENCE GEN_NFC_E_PENDENTE_ID;
CREATE SEQUENCE GEN_CAIXA_ID;
CREATE SEQUENCE GEN_FORMA_PAGAMENTO_ID;
CREATE SEQUENCE GEN_CREDENCIADORA_CARTAO_ID;
CREATE SEQUENCE GEN_CLIENTE_ID;
CREATE SEQUENCE GEN_PRODUTO_ID;
CREATE SEQUENCE GEN_ESTOQUE_ID;
CREATE SEQUENCE GEN_GRUPO_ID;
CREATE SEQUENCE GEN_UNIDADE_ID;
CREATE SEQUENCE GEN_DEVOLUCAO_ID;
CREATE SEQUENCE GEN_USUARIO_ID;
CREATE SEQUENCE GEN_ACL_ID;
CREATE SEQUENCE GEN_LOG_ID;
CREATE SEQUENCE GEN_EMPRESA_ID;
CREATE SEQUENCE GEN_CONFIG_ID;
CREATE SEQUENCE GEN_SAT_ID;
CREATE SEQUENCE GEN_SERVIDOR_ID;
CREATE SEQUENCE GEN_EMAIL_ID;
CREATE SEQUENCE GEN_IBPT_ID;
CREATE SEQUENCE GEN_CFOP_ID;
CREATE SEQUENCE GEN_NCM_ID;
CREATE SEQUENCE GEN_CEST_ID;
CREATE SEQUENCE GEN_CSOSN_ID;
CREATE SEQUENCE GEN_CST_PIS_ID;
CREATE SEQUENCE GEN_CST_COFINS_ID;
CREATE SEQUENCE GEN_CST_ORIGEM_ID;
CREATE SEQUENCE GEN_LOG_VERSAO_ID;


/* ---------------------------------------------------------------------------------
   Sales
   --------------------------------------------------------------------------------- */

/* One row per stored sale. DINHEIRO holds the amount of the latest payment entry and
   OUTROS the change given; the amount per payment method is in PAGAMENTO_VENDA. */
CREATE TABLE VENDA (
    ID                            INTEGER NOT NULL,
    N_VENDA                       VARCHAR(10) NOT NULL,
    COD_CLI                       VARCHAR(10),
    CPF_CLIENTE                   VARCHAR(20),
    DATA_VENDA                    DATE,
    HORA_VENDA                    TIME,
    VAL_TOTAL                     NUMERIC(15,2),
    SUB_TOTAL                     NUMERIC(15,2),
    DESCONTO                      NUMERIC(18,2) DEFAULT 0,
    ACRESCIMO                     NUMERIC(18,2) DEFAULT 0,
    DINHEIRO                      NUMERIC(18,2) DEFAULT 0,
    CHEQUE                        NUMERIC(18,2) DEFAULT 0,
    CARTAO_DEBITO                 NUMERIC(18,2) DEFAULT 0,
    CARTAO_CREDITO                NUMERIC(18,2) DEFAULT 0,
    TICKET                        NUMERIC(18,2) DEFAULT 0,
    CREDITO_LOJA                  NUMERIC(18,2) DEFAULT 0,
    OUTROS                        NUMERIC(18,2) DEFAULT 0,
    VALOR_TROCA                   NUMERIC(18,2) DEFAULT 0,
    COD_FUNC                      VARCHAR(10),
    COD_ADMIN                     VARCHAR(10),
    COD_VENDEDOR                  VARCHAR(10),
    N_DEVOLUCAO                   VARCHAR(20),
    N_PRE_VENDA                   VARCHAR(10),
    NUMERO_CAIXA                  INTEGER,
    CODIGO_CREDENCIADORA_CREDITO  VARCHAR(20),
    CODIGO_CREDENCIADORA_DEBITO   VARCHAR(20),
    STATUS                        VARCHAR(1) DEFAULT 'F',
    DATA_CANCELAMENTO             DATE,
    HORA_CANCELAMENTO             TIME,
    CONSTRAINT PK_VENDA PRIMARY KEY (N_VENDA)
);

/* One row per active line of a stored sale (cancelled lines go to ITEM_CANCELADO). */
CREATE TABLE ITEM_VENDA (
    ID              INTEGER NOT NULL,
    ID_ITEM         INTEGER,
    N_VENDA         VARCHAR(10),
    EAN13           VARCHAR(13),
    COD_PROD        VARCHAR(10),
    DESC_PROD       VARCHAR(100),
    UND             VARCHAR(10),
    QTDE            NUMERIC(18,3),
    VAL_PROD        NUMERIC(15,2),
    TOTAL_PROD      NUMERIC(15,2),
    DESCONTO        NUMERIC(15,2) DEFAULT 0,
    ACRESCIMO       NUMERIC(18,2) DEFAULT 0,
    VALOR_ORIGINAL  NUMERIC(18,2) DEFAULT 0,
    VALOR_CUSTO     NUMERIC(18,2) DEFAULT 0,
    STATUS          VARCHAR(1) DEFAULT 'F',
    DATA_CADASTRO   DATE,
    CONSTRAINT PK_ITEM_VENDA PRIMARY KEY (ID)
);

/* One row per payment method of a sale; FORMA_PAGAMENTO is the two-digit SAT code. */
CREATE TABLE PAGAMENTO_VENDA (
    ID               INTEGER NOT NULL,
    N_VENDA          VARCHAR(10),
    VALOR_PAGO       NUMERIC(18,2),
    FORMA_PAGAMENTO  VARCHAR(10),
    NUMERO_CAIXA     INTEGER,
    STATUS           VARCHAR(1) DEFAULT 'F',
    CONSTRAINT PK_PAGAMENTO_VENDA PRIMARY KEY (ID)
);

/* Lines cancelled on the till, and lines of sales cancelled before they were stored. */
CREATE TABLE ITEM_CANCELADO (
    ID             INTEGER NOT NULL,
    ID_ITEM        INTEGER,
    N_VENDA        VARCHAR(10),
    EAN13          VARCHAR(13),
    COD_PROD       VARCHAR(10),
    DESC_PROD      VARCHAR(100),
    UND            VARCHAR(10),
    QTDE           NUMERIC(18,3),
    VAL_PROD       NUMERIC(15,2),
    TOTAL_PROD     NUMERIC(15,2),
    DESCONTO       NUMERIC(15,2) DEFAULT 0,
    STATUS         VARCHAR(1),
    DATA_CADASTRO  DATE,
    HORA           TIME,
    COD_FUNC       VARCHAR(10),
    COD_ADMIN      VARCHAR(10),
    CONSTRAINT PK_ITEM_CANCELADO PRIMARY KEY (ID)
);

/* Sales cancelled on the till before they were stored. DATA_VENDA is the date of the
   cancellation; VALOR_TROCA the store credit the sale carried. */
CREATE TABLE VENDA_CANCELADA (
    ID            INTEGER NOT NULL,
    N_VENDA       VARCHAR(10),
    COD_CLI       VARCHAR(10),
    CPF_CLIENTE   VARCHAR(20),
    DATA_VENDA    DATE,
    HORA          TIME,
    VAL_TOTAL     NUMERIC(15,2),
    SUB_TOTAL     NUMERIC(15,2),
    DESCONTO      NUMERIC(18,2) DEFAULT 0,
    VALOR_TROCA   NUMERIC(18,2) DEFAULT 0,
    N_DEVOLUCAO   VARCHAR(20),
    COD_FUNC      VARCHAR(10),
    COD_ADMIN     VARCHAR(10),
    NUMERO_CAIXA  INTEGER,
    CONSTRAINT PK_VENDA_CANCELADA PRIMARY KEY (ID)
);

/* Pre-sales, written by the sales counter; the till only reads them and marks the one it
   consumed as finished. */
CREATE TABLE PRE_VENDA (
    ID              INTEGER NOT NULL,
    N_PRE_VENDA     VARCHAR(10),
    DATA_PRE_VENDA  DATE,
    HORA_PRE_VENDA  TIME,
    COD_FUNC        VARCHAR(10),
    NOME_FUNC       VARCHAR(100),
    COD_CLIENTE     VARCHAR(10),
    NOME_CLIENTE    VARCHAR(100),
    VALOR_TOTAL     NUMERIC(18,2) DEFAULT 0,
    N_ORCAMENTO     VARCHAR(10),
    TERMINAL        VARCHAR(50),
    STATUS          VARCHAR(1) DEFAULT 'A',
    CONSTRAINT PK_PRE_VENDA PRIMARY KEY (ID)
);

CREATE TABLE ITEM_PRE_VENDA (
    ID                INTEGER NOT NULL,
    N_PRE_VENDA       VARCHAR(10),
    EAN13             VARCHAR(13),
    DESC_PROD         VARCHAR(100),
    QTDE              NUMERIC(18,3),
    UND               VARCHAR(10),
    VALOR_UNITARIO    NUMERIC(18,2),
    VALOR_TOTAL_PROD  NUMERIC(18,2),
    STATUS            VARCHAR(1) DEFAULT 'A',
    CONSTRAINT PK_ITEM_PRE_VENDA PRIMARY KEY (ID)
);

/* Returns of goods (exchange credit); kept by the back office. */
CREATE TABLE DEVOLUCAO (
    ID               INTEGER NOT NULL,
    N_DEVOLUCAO      VARCHAR(20),
    N_VENDA          VARCHAR(10),
    COD_CLI          VARCHAR(10),
    EAN13            VARCHAR(13),
    COD_PROD         VARCHAR(10),
    DESC_PROD        VARCHAR(100),
    UND              VARCHAR(10),
    QTDE             NUMERIC(18,3),
    VALOR_UNITARIO   NUMERIC(18,2),
    VALOR_TOTAL      NUMERIC(18,2),
    DATA_DEVOLUCAO   DATE,
    HORA_DEVOLUCAO   TIME,
    COD_FUNC         VARCHAR(10),
    MOTIVO           VARCHAR(500),
    STATUS           VARCHAR(1) DEFAULT 'A',
    CONSTRAINT PK_DEVOLUCAO PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Instalments (store credit)
   --------------------------------------------------------------------------------- */

/* One row per instalment of a store-credit sale. The amount due is
   VALOR_PARCELA + VALOR_ACRESCIMO - VALOR_DESCONTO; it is paid when VALOR_PAGO reaches it. */
CREATE TABLE PARCELA (
    ID                   INTEGER NOT NULL,
    N_VENDA              VARCHAR(10),
    N_PARCELA            VARCHAR(10),
    ID_PARCELA           INTEGER,
    TOTAL_PARCELA        INTEGER,
    VALOR_PARCELA        NUMERIC(18,2),
    VALOR_PAGO           NUMERIC(18,2) DEFAULT 0,
    VALOR_DESCONTO       NUMERIC(18,2) DEFAULT 0,
    VALOR_ACRESCIMO      NUMERIC(18,2) DEFAULT 0,
    DATA_VENCIMENTO      DATE,
    DATA_HORA_PAGAMENTO  TIMESTAMP,
    COD_CLIENTE          VARCHAR(10),
    EAN13                VARCHAR(100),
    STATUS               VARCHAR(1) DEFAULT 'A',
    FLAG_REPLICACAO      TIMESTAMP,
    CONSTRAINT PK_PARCELA PRIMARY KEY (ID)
);

/* One row per payment received on an instalment. ID_CAIXA is the payment's own
   "PARCELA" row in CAIXA (an instalment paid in parts has several such rows), so
   that deleting the payment takes away its cash movement and no other. */
CREATE TABLE PAGAMENTO_PARCELA (
    ID               INTEGER NOT NULL,
    N_PARCELA        VARCHAR(10),
    FORMA_PAGAMENTO  VARCHAR(10),
    VALOR_PAGO       NUMERIC(18,2),
    NUMERO_CAIXA     INTEGER,
    DATA_PAGAMENTO   TIMESTAMP,
    OBSERVACAO       VARCHAR(500),
    STATUS           VARCHAR(1) DEFAULT 'F',
    FLAG_REPLICACAO  TIMESTAMP,
    ID_CAIXA         INTEGER,
    CONSTRAINT PK_PAGAMENTO_PARCELA PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Fiscal documents and cash register
   --------------------------------------------------------------------------------- */

/* One row per answer of the SAT device to a sale (TIPO "V") or a cancellation ("C"),
   accepted or not. STATUS is the device's return code as text ("6000", "7000"). */
CREATE TABLE NFC_E (
    ID                        INTEGER NOT NULL,
    NUMERO_NFC_E              VARCHAR(100),
    DATA                      DATE,
    HORA                      TIME,
    STATUS                    VARCHAR(10),
    N_VENDA                   VARCHAR(10),
    ARQUIVO                   VARCHAR(500),
    MENSAGEM                  VARCHAR(500),
    NUMERO_SESSAO             VARCHAR(10),
    CHAVE                     VARCHAR(100),
    TIPO                      VARCHAR(3),
    SITUACAO                  VARCHAR(1) DEFAULT 'A',
    ID_USUARIO                VARCHAR(10),
    NUMERO_CAIXA              INTEGER,
    XML                       BLOB SUB_TYPE TEXT,
    NUMERO_NFCE_CANCELAMENTO  VARCHAR(100),
    ID_ADMIN                  VARCHAR(10),
    DATA_CANCELAMENTO         DATE,
    HORA_CANCELAMENTO         TIME,
    CONSTRAINT PK_NFC_E PRIMARY KEY (ID)
);

/* A device call for a fiscal document that was made and whose answer is not yet in
   NFC_E: written (and committed) before the call, removed with the answer's row. A
   row left behind by a program that stopped in between is settled by asking the
   device for the answer of that call. TIPO "V" sale, "C" cancellation. */
CREATE TABLE NFC_E_PENDENTE (
    ID                INTEGER NOT NULL,
    NUMERO_SESSAO     VARCHAR(10),
    N_VENDA           VARCHAR(10),
    TIPO              VARCHAR(3),
    ID_USUARIO        VARCHAR(10),
    ID_ADMIN          VARCHAR(10),
    NUMERO_CAIXA      INTEGER,
    DATA              DATE,
    HORA              TIME,
    CONSTRAINT PK_NFC_E_PENDENTE PRIMARY KEY (ID)
);

/* One row per cash movement, always written through SP_CAIXA. TIPO_DOCUMENTO is
   "ABERTURA", "SUPRIMENTO", "SANGRIA", "PARCELA" (or "ESTORNO", "PARCELA CANCELADA");
   TIPO_ENTRADA_SAIDA the kind of money. */
CREATE TABLE CAIXA (
    ID                  INTEGER NOT NULL,
    DATA_ENTRADA        DATE,
    HORA_ENTRADA        TIME,
    VALOR_PAGAMENTO     NUMERIC(18,2),
    N_DOCUMENTO         VARCHAR(10),
    TIPO_DOCUMENTO      VARCHAR(100),
    RESPONSAVEL         VARCHAR(100),
    OBSERVACAO          VARCHAR(500),
    NUMERO_CAIXA        VARCHAR(10),
    TIPO_ENTRADA_SAIDA  VARCHAR(100),
    FLAG_REPLICACAO     TIMESTAMP,
    CONSTRAINT PK_CAIXA PRIMARY KEY (ID)
);

/* Payment methods; INDICE_SAT is the two-digit SAT payment code. */
CREATE TABLE FORMA_PAGAMENTO (
    ID          INTEGER NOT NULL,
    DESCRICAO   VARCHAR(100),
    INDICE_SAT  VARCHAR(10),
    STATUS      VARCHAR(1) DEFAULT 'A',
    CONSTRAINT PK_FORMA_PAGAMENTO PRIMARY KEY (ID)
);

/* Card acquirers (code cAdmC of the CF-e). */
CREATE TABLE CREDENCIADORA_CARTAO (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(20),
    DESCRICAO  VARCHAR(150),
    CONSTRAINT PK_CREDENCIADORA_CARTAO PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Customers, products and stock (kept by the back office)
   --------------------------------------------------------------------------------- */

/* Customers. COD_CLI is the key ("001" is the walk-in customer CONSUMIDOR); ID is the
   number the till gives a customer it registers (highest ID + 1), COD_CLI then being
   the till number followed by that ID. */
CREATE TABLE CLIENTE (
    ID                INTEGER NOT NULL,
    COD_CLI           VARCHAR(10) NOT NULL,
    NOME_RAZAO        VARCHAR(100),
    NOME_FANTASIA     VARCHAR(100),
    TIPO_PESSOA       VARCHAR(100),
    CNPJ_CPF          VARCHAR(20),
    INSC_EST          VARCHAR(20),
    INSC_MUNICIPAL    VARCHAR(20),
    RG                VARCHAR(20),
    CEP               VARCHAR(10),
    RUA               VARCHAR(100),
    NUMERO            INTEGER,
    COMPLEMENTO       VARCHAR(100),
    BAIRRO            VARCHAR(30),
    CIDADE            VARCHAR(30),
    UF                VARCHAR(2),
    FONE              VARCHAR(20),
    FONE2             VARCHAR(20),
    FONE3             VARCHAR(20),
    CELULAR           VARCHAR(20),
    EMAIL             VARCHAR(100),
    EMAIL2            VARCHAR(100),
    SITE              VARCHAR(100),
    NOME_CONTATO      VARCHAR(100),
    ESTADO_CIVIL      VARCHAR(100),
    SEXO              VARCHAR(100),
    NACIONALIDADE     VARCHAR(100),
    NATURALIDADE      VARCHAR(100),
    NOME_PAI          VARCHAR(100),
    NOME_MAE          VARCHAR(100),
    DATA_NASCIMENTO   DATE,
    DATA_CADASTRO     DATE DEFAULT CURRENT_DATE,
    EDICAO            TIMESTAMP,
    OBSERVACAO        VARCHAR(500),
    CREDITO           NUMERIC(18,2) DEFAULT 0,
    BLOQUEAR_CLIENTE  INTEGER DEFAULT 0,
    STATUS            VARCHAR(100) DEFAULT 'ATIVO',
    CONSTRAINT PK_CLIENTE PRIMARY KEY (COD_CLI)
);

CREATE TABLE GRUPO (
    ID          INTEGER NOT NULL,
    COD_GRUPO   VARCHAR(10),
    DESC_GRUPO  VARCHAR(100),
    CONSTRAINT PK_GRUPO PRIMARY KEY (ID)
);

/* Products with their fiscal data. The tax codes match the CODIGO of the code tables;
   the ICMS code (CSOSN or CST, by the company's regime) is in CSOSN. TIPO_PROD is
   "PRODUTO" for goods and "SERVIÇO" for services. POSSUI_CODIGO_BARRA is "SIM" when
   EAN13 is a real barcode. */
CREATE TABLE PRODUTO (
    ID                      INTEGER NOT NULL,
    EAN13                   VARCHAR(13),
    COD_PROD                VARCHAR(10),
    DESC_PROD               VARCHAR(100),
    DESC_CUPOM              VARCHAR(100),
    UND_VENDA               VARCHAR(10),
    COD_GRUPO               VARCHAR(10),
    TIPO_PROD               VARCHAR(20) DEFAULT 'PRODUTO',
    ATIVO                   SMALLINT DEFAULT 1,
    ESTOQUE_MINIMO          DOUBLE PRECISION DEFAULT 0,
    IMAGEM                  VARCHAR(500),
    POSSUI_CODIGO_BARRA     VARCHAR(10),
    INFO_PRODUTO            VARCHAR(500),
    NCM                     VARCHAR(10),
    CEST                    VARCHAR(10),
    CFOP                    VARCHAR(10),
    CSOSN                   VARCHAR(10),
    CST                     VARCHAR(10),
    ORIGEM                  VARCHAR(10),
    PIS                     VARCHAR(10),
    COFINS                  VARCHAR(10),
    REGRA_CALCULO           VARCHAR(10),
    BASE_ICMS               DOUBLE PRECISION,
    ALIQUOTA_ICMS           DOUBLE PRECISION,
    VALOR_ICMS              DOUBLE PRECISION,
    BASE_PIS                DOUBLE PRECISION,
    ALIQUOTA_PIS            DOUBLE PRECISION,
    VALOR_PIS               DOUBLE PRECISION,
    BASE_COFINS             DOUBLE PRECISION,
    ALIQUOTA_COFINS         DOUBLE PRECISION,
    VALOR_COFINS            DOUBLE PRECISION,
    BASE_ISSQN              DOUBLE PRECISION,
    ALIQUOTA_ISSQN          DOUBLE PRECISION,
    VALOR_ISSQN             DOUBLE PRECISION,
    VALOR_DEDUCOES_ISSQN    DOUBLE PRECISION,
    VALOR_SERVICO           DOUBLE PRECISION,
    NBS                     VARCHAR(20),
    CODIGO_ISSQN_MUNICIPIO  VARCHAR(20),
    NATUREZA_OPERACAO       VARCHAR(100),
    INCENTIVO_FISCAL_ISSQN  VARCHAR(10),
    CONSTRAINT PK_PRODUTO PRIMARY KEY (ID)
);

/* The product lookup's index, kept by the triggers of PRODUTO (TR_PRODUTO_PESQUISA):
   the endings of every word of the description (CAMPO "D", at most their first 13
   characters), each two words in a row (CAMPO "P", see PRODUTO_PESQUISA_DESCRICAO),
   the endings of the product code (CAMPO "C", two characters or more) and of the
   barcode (CAMPO "B", four or more), all in upper case, once per product. A text
   held in a word starts one of that word's endings, so the products whose
   description or code holds it are found by a range of this index; the lookup
   takes the narrowest range among the words typed and checks the candidates
   with the plain condition. */
CREATE TABLE PRODUTO_SUFIXO (
    CAMPO       CHAR(1) NOT NULL,
    SUFIXO      VARCHAR(13) NOT NULL,
    ID_PRODUTO  INTEGER NOT NULL
);

/* Stock and prices per barcode. */
CREATE TABLE ESTOQUE (
    ID         INTEGER NOT NULL,
    EAN13      VARCHAR(13),
    QTDE       DOUBLE PRECISION DEFAULT 0,
    VAL_CUSTO  DOUBLE PRECISION DEFAULT 0,
    VAL_VENDA  DOUBLE PRECISION DEFAULT 0,
    CONSTRAINT PK_ESTOQUE PRIMARY KEY (ID)
);

/* Units of measure offered to the back office's product form. */
CREATE TABLE UNIDADE (
    ID         INTEGER NOT NULL,
    SIGLA      VARCHAR(10),
    DESCRICAO  VARCHAR(100),
    CONSTRAINT PK_UNIDADE PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Users, access list and audit
   --------------------------------------------------------------------------------- */

/* Users. SENHA holds what the user store keeps for the password (a hash); GTIN is the
   barcode of the user's badge; PRIVILEGIO is "ADMINISTRAÇÃO" or "FUNCIONÁRIO". */
CREATE TABLE USUARIO (
    ID            INTEGER NOT NULL,
    COD_USER      VARCHAR(10),
    NOME          VARCHAR(100),
    DESC_USUARIO  VARCHAR(50),
    SENHA         VARCHAR(200),
    GTIN          VARCHAR(50),
    PRIVILEGIO    VARCHAR(50),
    CONSTRAINT PK_USUARIO PRIMARY KEY (ID)
);

/* Which privilege may open which window, per system ("PDV" for the till). */
CREATE TABLE ACL (
    ID             INTEGER NOT NULL,
    JANELA         VARCHAR(100),
    DESCRICAO      VARCHAR(200),
    ADMINISTRADOR  SMALLINT DEFAULT 0,
    FUNCIONARIO    SMALLINT DEFAULT 0,
    SISTEMA        VARCHAR(20) DEFAULT 'PDV',
    CONSTRAINT PK_ACL PRIMARY KEY (ID)
);

/* Audit rows: who did what, on which record ("0" when none), and when. */
CREATE TABLE LOG (
    ID           INTEGER NOT NULL,
    ID_USUARIO   VARCHAR(10),
    USUARIO      VARCHAR(100),
    ACAO         VARCHAR(500),
    ID_REGISTRO  VARCHAR(50),
    DATA         DATE,
    HORA         TIME,
    CONSTRAINT PK_LOG PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   One-row settings tables
   --------------------------------------------------------------------------------- */

CREATE TABLE EMPRESA (
    ID                   INTEGER NOT NULL,
    RAZAO                VARCHAR(150),
    PROPRIETARIO         VARCHAR(100),
    CNPJ                 VARCHAR(20),
    INSCRICAO_ESTADUAL   VARCHAR(30),
    INSCRICAO_MUNICIPAL  VARCHAR(30),
    RUA                  VARCHAR(150),
    NUMERO               VARCHAR(20),
    BAIRRO               VARCHAR(100),
    CIDADE               VARCHAR(100),
    UF                   VARCHAR(2),
    CEP                  VARCHAR(10),
    FONE                 VARCHAR(20),
    FONE2                VARCHAR(20),
    EMAIL                VARCHAR(150),
    SITE                 VARCHAR(150),
    CRT                  VARCHAR(10),      /* "1" Simples Nacional, "3" normal regime */
    ISSQN                VARCHAR(10),      /* "S" or "N": ISSQN apportioned */
    REGIME_ISSQN         VARCHAR(10),      /* special ISSQN regime, "0" to "5" */
    CONSTRAINT PK_EMPRESA PRIMARY KEY (ID)
);

/* Receipt printer. MODELO_IMPRESSORA is the model's position in the list plus 1;
   IMPRESSORA_ESCPOS 1 = ESC/POS printer, else a system printer driven by templates. */
CREATE TABLE CONFIG (
    ID                          INTEGER NOT NULL,
    MODELO_IMPRESSORA           INTEGER,
    PORTA                       VARCHAR(500),
    IMPRESSORA_ATIVA            SMALLINT DEFAULT 0,
    SOLICITA_SENHA              SMALLINT DEFAULT 0,
    COLUNAS                     INTEGER,
    LINHA_ENTRE_CUPONS          INTEGER,
    IMPRIME_DANFE_COMPLETO      SMALLINT DEFAULT 0,
    LARGURA_LINHA_CODIGO_BARRA  INTEGER,
    ESPACO_ENTRE_LINHAS         INTEGER,
    LARGURA_EXTRATO             INTEGER,
    MARGEM_TOPO                 INTEGER,
    MARGEM_RODAPE               INTEGER,
    MARGEM_ESQUERDA             INTEGER,
    MARGEM_DIREITA              INTEGER,
    PREVIEW_EXTRATO             SMALLINT DEFAULT 0,
    IMPRESSORA_ESCPOS           INTEGER,
    CONSTRAINT PK_CONFIG PRIMARY KEY (ID)
);

/* SAT device and software house. MODELO_SAT is the model's position plus 1;
   VERSAO_NFCE the layout version written with a decimal comma ("0,07"). */
CREATE TABLE SAT (
    ID                    INTEGER NOT NULL,
    MODELO_SAT            INTEGER,
    NOME_DLL              VARCHAR(500),
    ARQUIVO_LOG           VARCHAR(500),
    CODIGO_ATIVACAO       VARCHAR(100),
    CNPJ_SOFTWARE_HOUSE   VARCHAR(20),
    ASSINATURA            VARCHAR(1000),
    JUSTIFICATIVA         VARCHAR(500),
    NOME_AC               VARCHAR(150),
    PASTA_CANCELADA       VARCHAR(500),
    PASTA_ENVIO           VARCHAR(500),
    PASTA_VENDA           VARCHAR(500),
    NUMERO_CAIXA          INTEGER,
    VERSAO_NFCE           VARCHAR(10),
    CODIGO_CREDENCIADORA  VARCHAR(20),
    CONSTRAINT PK_SAT PRIMARY KEY (ID)
);

/* Back-office server used by the replication program. */
CREATE TABLE SERVIDOR (
    ID                   INTEGER NOT NULL,
    BANCO_DADOS          VARCHAR(500),
    IP_HOSTNAME          VARCHAR(150),
    PORTA                INTEGER,
    USUARIO              VARCHAR(100),
    SENHA                VARCHAR(200),
    INTERVALO            INTEGER,
    SINCRONIZAR_INICIAR  SMALLINT DEFAULT 0,
    SINCRONIZAR_FECHAR   SMALLINT DEFAULT 0,
    CONSTRAINT PK_SERVIDOR PRIMARY KEY (ID)
);

/* Outgoing mail account. AUTENTICACAO: 0 none, 1 SSL, 2 TLS, 3 SSL/TLS. */
CREATE TABLE EMAIL (
    ID               INTEGER NOT NULL,
    SMTP             VARCHAR(150),
    PORTA            VARCHAR(10),
    USUARIO          VARCHAR(150),
    SENHA            VARCHAR(200),
    CORPO_HTML       SMALLINT DEFAULT 0,
    AUTENTICACAO     SMALLINT DEFAULT 0,
    NOME_REMETENTE   VARCHAR(150),
    EMAIL_REMETENTE  VARCHAR(150),
    DESTINATARIO     VARCHAR(500),
    ASSUNTO          VARCHAR(200),
    CONSTRAINT PK_EMAIL PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Tax data
   --------------------------------------------------------------------------------- */

/* Approximate tax burden per NCM (Law 12.741/2012), imported from the IBPT's file.
   DATA_INICIO and DATA_FIM are the file's validity as date text (dd/mm/yyyy). */
CREATE TABLE IBPT (
    ID                INTEGER NOT NULL,
    NCM               VARCHAR(10),
    DESCRICAO         VARCHAR(1000),
    VERSAO            VARCHAR(10),
    CHAVE             VARCHAR(10),
    DATA_INICIO       VARCHAR(10),
    DATA_FIM          VARCHAR(10),
    ALIQFEDNACIONAL   DOUBLE PRECISION,
    ALIQFEDIMPORTADO  DOUBLE PRECISION,
    ALIQESTADUAL      DOUBLE PRECISION,
    ALIQMUNICIPAL     DOUBLE PRECISION,
    DATA_ATUALIZACAO  TIMESTAMP,
    CONSTRAINT PK_IBPT PRIMARY KEY (ID)
);

/* Fiscal code tables. CODIGO (10) || ' - ' || DESCRICAO (500) makes the 513-character
   label of the correction window's lists. */
CREATE TABLE CFOP (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_CFOP PRIMARY KEY (ID)
);

CREATE TABLE NCM (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_NCM PRIMARY KEY (ID)
);

CREATE TABLE CEST (
    ID         INTEGER NOT NULL,
    CEST       VARCHAR(10),
    NCM        VARCHAR(10),
    DESCRICAO  VARCHAR(600),
    CONSTRAINT PK_CEST PRIMARY KEY (ID)
);

CREATE TABLE CSOSN (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_CSOSN PRIMARY KEY (ID)
);

CREATE TABLE CST_PIS (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_CST_PIS PRIMARY KEY (ID)
);

CREATE TABLE CST_COFINS (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_CST_COFINS PRIMARY KEY (ID)
);

CREATE TABLE CST_ORIGEM (
    ID         INTEGER NOT NULL,
    CODIGO     VARCHAR(10),
    DESCRICAO  VARCHAR(500),
    CONSTRAINT PK_CST_ORIGEM PRIMARY KEY (ID)
);


/* ---------------------------------------------------------------------------------
   Program updates
   --------------------------------------------------------------------------------- */

/* One row per completed schema upgrade. */
CREATE TABLE LOG_VERSAO (
    ID                INTEGER NOT NULL,
    VERSAO            VARCHAR(50),
    DATA_LANCAMENTO   TIMESTAMP,
    DATA_ATUALIZACAO  TIMESTAMP,
    CONSTRAINT PK_LOG_VERSAO PRIMARY KEY (ID)
);

/* Sums of the stored sales kept by triggers (below), so that the cash-flow totals and
   the products sold of a long period read a few rows instead of every sale. CONEXAO is
   the connection that wrote the row: every till adds to its own rows, so two tills
   storing sales of the same day and operator never update the same row. The figures
   of a period are the sums over every connection's rows; LINHAS counts the source
   lines, so a key whose lines all went away (LINHAS 0) is not listed. */
CREATE TABLE RESUMO_PAGAMENTO (
    DATA             DATE NOT NULL,
    COD_FUNC         VARCHAR(10),
    FORMA_PAGAMENTO  VARCHAR(10),
    CONEXAO          BIGINT NOT NULL,
    VALOR            NUMERIC(18,2) DEFAULT 0 NOT NULL,
    LINHAS           INTEGER DEFAULT 0 NOT NULL
);

/* Finished sales accepted by the SAT and cancelled sales, per day and operator. */
CREATE TABLE RESUMO_VENDA (
    DATA        DATE NOT NULL,
    COD_FUNC    VARCHAR(10),
    CONEXAO     BIGINT NOT NULL,
    TOTAL_SAT   NUMERIC(18,2) DEFAULT 0 NOT NULL,
    CANCELADAS  NUMERIC(18,2) DEFAULT 0 NOT NULL
);

/* Finished lines of finished sales per product: PERIODO "D" rows are a day's, PERIODO "M"
   rows a month's (dated the month's first day), so a long period reads its whole
   months from the "M" rows. */
CREATE TABLE RESUMO_PRODUTO (
    PERIODO     CHAR(1) NOT NULL,
    DATA        DATE NOT NULL,
    COD_FUNC    VARCHAR(10),
    COD_PROD    VARCHAR(10),
    EAN13       VARCHAR(13),
    DESC_PROD   VARCHAR(100),
    VAL_PROD    NUMERIC(15,2),
    UND         VARCHAR(10),
    CONEXAO     BIGINT NOT NULL,
    QTDE        NUMERIC(18,3) DEFAULT 0 NOT NULL,
    DESCONTO    NUMERIC(18,2) DEFAULT 0 NOT NULL,
    TOTAL_PROD  NUMERIC(18,2) DEFAULT 0 NOT NULL,
    LINHAS      INTEGER DEFAULT 0 NOT NULL
);

COMMIT;


/* ---------------------------------------------------------------------------------
   Indexes (primary keys have their own)
   --------------------------------------------------------------------------------- */

/* Sales. DATA_VENDA descending: it also serves MAX(DATA_VENDA) of the sale number. */
CREATE DESCENDING INDEX IDX_VENDA_DATA ON VENDA (DATA_VENDA);
CREATE INDEX IDX_VENDA_ID ON VENDA (ID);
CREATE INDEX IDX_VENDA_COD_CLI ON VENDA (COD_CLI);
CREATE INDEX IDX_VENDA_COD_FUNC ON VENDA (COD_FUNC);
CREATE INDEX IDX_ITEM_VENDA_N_VENDA ON ITEM_VENDA (N_VENDA);
CREATE INDEX IDX_PAGAMENTO_VENDA_N_VENDA ON PAGAMENTO_VENDA (N_VENDA);
CREATE INDEX IDX_ITEM_CANCELADO_N_VENDA ON ITEM_CANCELADO (N_VENDA);
CREATE INDEX IDX_VENDA_CANCELADA_N_VENDA ON VENDA_CANCELADA (N_VENDA);
CREATE INDEX IDX_VENDA_CANCELADA_DATA ON VENDA_CANCELADA (DATA_VENDA);
CREATE INDEX IDX_PRE_VENDA_N_PRE_VENDA ON PRE_VENDA (N_PRE_VENDA);
CREATE INDEX IDX_PRE_VENDA_DATA ON PRE_VENDA (DATA_PRE_VENDA);
CREATE INDEX IDX_ITEM_PRE_VENDA_N_PRE_VENDA ON ITEM_PRE_VENDA (N_PRE_VENDA);
CREATE INDEX IDX_DEVOLUCAO_N_DEVOLUCAO ON DEVOLUCAO (N_DEVOLUCAO);
CREATE INDEX IDX_DEVOLUCAO_N_VENDA ON DEVOLUCAO (N_VENDA);

/* Instalments and their payments. */
CREATE INDEX IDX_PARCELA_N_VENDA ON PARCELA (N_VENDA);
CREATE INDEX IDX_PARCELA_N_PARCELA ON PARCELA (N_PARCELA);
CREATE INDEX IDX_PARCELA_COD_CLIENTE ON PARCELA (COD_CLIENTE);
CREATE INDEX IDX_PARCELA_VENCIMENTO ON PARCELA (DATA_VENCIMENTO);
CREATE INDEX IDX_PARCELA_STATUS ON PARCELA (STATUS);
CREATE INDEX IDX_PAGAMENTO_PARCELA_N_PARCELA ON PAGAMENTO_PARCELA (N_PARCELA);
CREATE INDEX IDX_PAGAMENTO_PARCELA_DATA ON PAGAMENTO_PARCELA (DATA_PAGAMENTO);
CREATE INDEX IDX_PAGAMENTO_PARCELA_STATUS ON PAGAMENTO_PARCELA (STATUS);

/* Fiscal documents and cash movements. */
CREATE INDEX IDX_NFC_E_N_VENDA ON NFC_E (N_VENDA);
CREATE INDEX IDX_NFC_E_DATA ON NFC_E (DATA);
CREATE INDEX IDX_NFC_E_NUMERO ON NFC_E (NUMERO_NFC_E);
CREATE INDEX IDX_NFC_E_CHAVE ON NFC_E (CHAVE);
CREATE INDEX IDX_CAIXA_DATA_ENTRADA ON CAIXA (DATA_ENTRADA);
CREATE INDEX IDX_CAIXA_N_DOCUMENTO ON CAIXA (N_DOCUMENTO);
CREATE INDEX IDX_FORMA_PAGAMENTO_INDICE_SAT ON FORMA_PAGAMENTO (INDICE_SAT);
CREATE INDEX IDX_CREDENCIADORA_CODIGO ON CREDENCIADORA_CARTAO (CODIGO);

/* Customers, products and stock. CLIENTE.ID descending serves the till's MAX(ID) + 1. */
CREATE DESCENDING INDEX IDX_CLIENTE_ID ON CLIENTE (ID);
CREATE INDEX IDX_CLIENTE_NOME_RAZAO ON CLIENTE (NOME_RAZAO);
CREATE INDEX IDX_PRODUTO_EAN13 ON PRODUTO (EAN13);
CREATE INDEX IDX_PRODUTO_COD_PROD ON PRODUTO (COD_PROD);
CREATE INDEX IDX_PRODUTO_COD_GRUPO ON PRODUTO (COD_GRUPO);
CREATE INDEX IDX_ESTOQUE_EAN13 ON ESTOQUE (EAN13);
CREATE INDEX IDX_PRODUTO_SUFIXO ON PRODUTO_SUFIXO (CAMPO, SUFIXO, ID_PRODUTO);
CREATE INDEX IDX_GRUPO_COD_GRUPO ON GRUPO (COD_GRUPO);
CREATE INDEX IDX_UNIDADE_SIGLA ON UNIDADE (SIGLA);

/* Users, access list and audit. */
CREATE INDEX IDX_USUARIO_COD_USER ON USUARIO (COD_USER);
CREATE INDEX IDX_USUARIO_DESC_USUARIO ON USUARIO (DESC_USUARIO);
CREATE INDEX IDX_USUARIO_GTIN ON USUARIO (GTIN);
CREATE INDEX IDX_ACL_JANELA ON ACL (JANELA, SISTEMA);
CREATE INDEX IDX_LOG_DATA ON LOG (DATA);

/* Tax data. */
CREATE INDEX IDX_IBPT_NCM ON IBPT (NCM);
CREATE INDEX IDX_CFOP_CODIGO ON CFOP (CODIGO);
CREATE INDEX IDX_NCM_CODIGO ON NCM (CODIGO);
CREATE INDEX IDX_CEST_CEST ON CEST (CEST);
CREATE INDEX IDX_CSOSN_CODIGO ON CSOSN (CODIGO);
CREATE INDEX IDX_CST_PIS_CODIGO ON CST_PIS (CODIGO);
CREATE INDEX IDX_CST_COFINS_CODIGO ON CST_COFINS (CODIGO);
CREATE INDEX IDX_CST_ORIGEM_CODIGO ON CST_ORIGEM (CODIGO);

/* Sums kept by the triggers: read by date, updated by date and key. */
CREATE INDEX IDX_RESUMO_PAGAMENTO ON RESUMO_PAGAMENTO (DATA, FORMA_PAGAMENTO);
CREATE INDEX IDX_RESUMO_VENDA ON RESUMO_VENDA (DATA, COD_FUNC);
CREATE INDEX IDX_RESUMO_PRODUTO ON RESUMO_PRODUTO (PERIODO, DATA, COD_PROD);


/* ---------------------------------------------------------------------------------
   Triggers

   Id triggers: a missing ID is drawn from the table's sequence; an explicit ID above
   the sequence moves the sequence up to it.
   --------------------------------------------------------------------------------- */

SET TERM ^ ;

/* VENDA.ID normally comes from the program, which draws it from GEN_VENDA_ID itself. */
CREATE TRIGGER TR_VENDA_BI FOR VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_VENDA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_VENDA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_VENDA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'F';
END^

/* The lines of a sale go with it (the history clean-up deletes sales by date); after
   TR_VENDA_RESUMO, which takes the sale's lines out of the sums. */
CREATE TRIGGER TR_VENDA_AD FOR VENDA
ACTIVE AFTER DELETE POSITION 10
AS
BEGIN
    DELETE FROM ITEM_VENDA WHERE N_VENDA = OLD.N_VENDA;
END^

CREATE TRIGGER TR_ITEM_VENDA_BI FOR ITEM_VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_ITEM_VENDA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_ITEM_VENDA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_ITEM_VENDA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'F';
END^

/* A payment line is stored without STATUS; the sale's reload reads only "F" lines. */
CREATE TRIGGER TR_PAGAMENTO_VENDA_BI FOR PAGAMENTO_VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_PAGAMENTO_VENDA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PAGAMENTO_VENDA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_PAGAMENTO_VENDA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'F';
END^

CREATE TRIGGER TR_ITEM_CANCELADO_BI FOR ITEM_CANCELADO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_ITEM_CANCELADO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_ITEM_CANCELADO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_ITEM_CANCELADO_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_VENDA_CANCELADA_BI FOR VENDA_CANCELADA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_VENDA_CANCELADA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_VENDA_CANCELADA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_VENDA_CANCELADA_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_PRE_VENDA_BI FOR PRE_VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_PRE_VENDA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PRE_VENDA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_PRE_VENDA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'A';
END^

CREATE TRIGGER TR_ITEM_PRE_VENDA_BI FOR ITEM_PRE_VENDA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_ITEM_PRE_VENDA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_ITEM_PRE_VENDA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_ITEM_PRE_VENDA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'A';
END^

CREATE TRIGGER TR_DEVOLUCAO_BI FOR DEVOLUCAO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_DEVOLUCAO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_DEVOLUCAO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_DEVOLUCAO_ID, NEW.ID - ATUAL);
    END
END^

/* An instalment is stored without STATUS and without the running totals: it is open
   ("A") with nothing paid, no discount and no surcharge. */
CREATE TRIGGER TR_PARCELA_BI FOR PARCELA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_PARCELA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PARCELA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_PARCELA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'A';
    IF (NEW.VALOR_PAGO IS NULL) THEN
        NEW.VALOR_PAGO = 0;
    IF (NEW.VALOR_DESCONTO IS NULL) THEN
        NEW.VALOR_DESCONTO = 0;
    IF (NEW.VALOR_ACRESCIMO IS NULL) THEN
        NEW.VALOR_ACRESCIMO = 0;
END^

CREATE TRIGGER TR_PAGAMENTO_PARCELA_BI FOR PAGAMENTO_PARCELA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_PAGAMENTO_PARCELA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PAGAMENTO_PARCELA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_PAGAMENTO_PARCELA_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'F';
END^

CREATE TRIGGER TR_NFC_E_PENDENTE_BI FOR NFC_E_PENDENTE
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_NFC_E_PENDENTE_ID, 1);
END^

CREATE TRIGGER TR_NFC_E_BI FOR NFC_E
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_NFC_E_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_NFC_E_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_NFC_E_ID, NEW.ID - ATUAL);
    END
    IF (NEW.SITUACAO IS NULL) THEN
        NEW.SITUACAO = 'A';
END^

CREATE TRIGGER TR_CAIXA_BI FOR CAIXA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CAIXA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CAIXA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CAIXA_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_FORMA_PAGAMENTO_BI FOR FORMA_PAGAMENTO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_FORMA_PAGAMENTO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_FORMA_PAGAMENTO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_FORMA_PAGAMENTO_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'A';
END^

CREATE TRIGGER TR_CREDENCIADORA_CARTAO_BI FOR CREDENCIADORA_CARTAO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CREDENCIADORA_CARTAO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CREDENCIADORA_CARTAO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CREDENCIADORA_CARTAO_ID, NEW.ID - ATUAL);
    END
END^

/* The till numbers the customers it registers itself (highest ID + 1); rows without an
   id come from elsewhere and take the next free number. */
CREATE TRIGGER TR_CLIENTE_BI FOR CLIENTE
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CLIENTE_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CLIENTE_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CLIENTE_ID, NEW.ID - ATUAL);
    END
    IF (NEW.STATUS IS NULL) THEN
        NEW.STATUS = 'ATIVO';
    IF (NEW.DATA_CADASTRO IS NULL) THEN
        NEW.DATA_CADASTRO = CURRENT_DATE;
END^

CREATE TRIGGER TR_PRODUTO_BI FOR PRODUTO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_PRODUTO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_PRODUTO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_PRODUTO_ID, NEW.ID - ATUAL);
    END
    IF (NEW.ATIVO IS NULL) THEN
        NEW.ATIVO = 1;
    /* a product without a type would be taken for a service and left out of the CF-e */
    IF (NEW.TIPO_PROD IS NULL) THEN
        NEW.TIPO_PROD = 'PRODUTO';
END^

CREATE TRIGGER TR_ESTOQUE_BI FOR ESTOQUE
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_ESTOQUE_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_ESTOQUE_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_ESTOQUE_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_GRUPO_BI FOR GRUPO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_GRUPO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_GRUPO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_GRUPO_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_UNIDADE_BI FOR UNIDADE
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_UNIDADE_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_UNIDADE_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_UNIDADE_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_USUARIO_BI FOR USUARIO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_USUARIO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_USUARIO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_USUARIO_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_ACL_BI FOR ACL
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_ACL_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_ACL_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_ACL_ID, NEW.ID - ATUAL);
    END
    IF (NEW.SISTEMA IS NULL) THEN
        NEW.SISTEMA = 'PDV';
END^

/* Audit rows never bring an id. */
CREATE TRIGGER TR_LOG_BI FOR LOG
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_LOG_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_LOG_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_LOG_ID, NEW.ID - ATUAL);
    END
    IF (NEW.DATA IS NULL) THEN
        NEW.DATA = CURRENT_DATE;
    IF (NEW.HORA IS NULL) THEN
        NEW.HORA = CURRENT_TIME;
END^

CREATE TRIGGER TR_EMPRESA_BI FOR EMPRESA
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_EMPRESA_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_EMPRESA_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_EMPRESA_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CONFIG_BI FOR CONFIG
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CONFIG_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CONFIG_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CONFIG_ID, NEW.ID - ATUAL);
    END
END^

/* The settings window inserts the SAT row without an id. */
CREATE TRIGGER TR_SAT_BI FOR SAT
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_SAT_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_SAT_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_SAT_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_SERVIDOR_BI FOR SERVIDOR
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_SERVIDOR_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_SERVIDOR_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_SERVIDOR_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_EMAIL_BI FOR EMAIL
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_EMAIL_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_EMAIL_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_EMAIL_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_IBPT_BI FOR IBPT
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_IBPT_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_IBPT_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_IBPT_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CFOP_BI FOR CFOP
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CFOP_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CFOP_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CFOP_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_NCM_BI FOR NCM
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_NCM_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_NCM_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_NCM_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CEST_BI FOR CEST
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CEST_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CEST_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CEST_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CSOSN_BI FOR CSOSN
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CSOSN_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CSOSN_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CSOSN_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CST_PIS_BI FOR CST_PIS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CST_PIS_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CST_PIS_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CST_PIS_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CST_COFINS_BI FOR CST_COFINS
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CST_COFINS_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CST_COFINS_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CST_COFINS_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_CST_ORIGEM_BI FOR CST_ORIGEM
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_CST_ORIGEM_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_CST_ORIGEM_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_CST_ORIGEM_ID, NEW.ID - ATUAL);
    END
END^

CREATE TRIGGER TR_LOG_VERSAO_BI FOR LOG_VERSAO
ACTIVE BEFORE INSERT POSITION 0
AS
DECLARE VARIABLE ATUAL BIGINT;
BEGIN
    IF (NEW.ID IS NULL) THEN
        NEW.ID = GEN_ID(GEN_LOG_VERSAO_ID, 1);
    ELSE
    BEGIN
        ATUAL = GEN_ID(GEN_LOG_VERSAO_ID, 0);
        IF (NEW.ID > ATUAL) THEN
            ATUAL = GEN_ID(GEN_LOG_VERSAO_ID, NEW.ID - ATUAL);
    END
END^


/* ---------------------------------------------------------------------------------
   Procedures
   --------------------------------------------------------------------------------- */

/* One cash movement, dated now; gives the new row's ID. */
CREATE PROCEDURE SP_CAIXA (
    VALOR     DOUBLE PRECISION,
    NDOC      VARCHAR(10),
    TIPODOC   VARCHAR(100),
    RESP      VARCHAR(100),
    OBSERV    VARCHAR(500),
    CAIXA     INTEGER,
    TIPO      VARCHAR(100)
)
RETURNS (ID INTEGER)
AS
BEGIN
    INSERT INTO CAIXA (DATA_ENTRADA, HORA_ENTRADA, VALOR_PAGAMENTO, N_DOCUMENTO,
                       TIPO_DOCUMENTO, RESPONSAVEL, OBSERVACAO, NUMERO_CAIXA,
                       TIPO_ENTRADA_SAIDA)
    VALUES (CURRENT_DATE, CURRENT_TIME, :VALOR, :NDOC,
            :TIPODOC, :RESP, :OBSERV, :CAIXA,
            :TIPO)
    RETURNING ID INTO :ID;
END^

/* Recomputes the selectivity of every user index, after large deletions. */
CREATE PROCEDURE REINDEX
AS
DECLARE VARIABLE NOME VARCHAR(63);
BEGIN
    FOR SELECT TRIM(RDB$INDEX_NAME)
          FROM RDB$INDICES
         WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
           AND COALESCE(RDB$INDEX_INACTIVE, 0) = 0
          INTO :NOME
    DO
        EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(NOME, '"', '""') || '"';
END^

/* ---------------------------------------------------------------------------------
   Sums kept for the cash-flow totals and the products sold (the RESUMO_* tables).
   What a sale adds: its finished payment lines per code; its total when it is
   finished and accepted by the SAT, or when it is cancelled; its finished lines per
   product when it is finished. A line counts only while its sale exists, so the
   sale's trigger adds or takes away its lines, and a line's trigger looks its sale
   up. Each adds to the rows of the connection it runs in.
   --------------------------------------------------------------------------------- */

CREATE PROCEDURE RESUMO_SOMA_PAGAMENTO (
    DIA    DATE,
    FUNC   VARCHAR(10),
    FORMA  VARCHAR(10),
    SOMA   NUMERIC(18,2),
    QTD    INTEGER
)
AS
BEGIN
    IF (DIA IS NULL) THEN
        EXIT;
    UPDATE RESUMO_PAGAMENTO
       SET VALOR = VALOR + :SOMA, LINHAS = LINHAS + :QTD
     WHERE DATA = :DIA AND FORMA_PAGAMENTO IS NOT DISTINCT FROM :FORMA
       AND COD_FUNC IS NOT DISTINCT FROM :FUNC AND CONEXAO = CURRENT_CONNECTION;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO RESUMO_PAGAMENTO (DATA, COD_FUNC, FORMA_PAGAMENTO, CONEXAO, VALOR, LINHAS)
        VALUES (:DIA, :FUNC, :FORMA, CURRENT_CONNECTION, :SOMA, :QTD);
END^

CREATE PROCEDURE RESUMO_SOMA_VENDA (
    DIA    DATE,
    FUNC   VARCHAR(10),
    SAT    NUMERIC(18,2),
    CANC   NUMERIC(18,2)
)
AS
BEGIN
    IF (DIA IS NULL) THEN
        EXIT;
    UPDATE RESUMO_VENDA
       SET TOTAL_SAT = TOTAL_SAT + :SAT, CANCELADAS = CANCELADAS + :CANC
     WHERE DATA = :DIA AND COD_FUNC IS NOT DISTINCT FROM :FUNC
       AND CONEXAO = CURRENT_CONNECTION;
    IF (ROW_COUNT = 0) THEN
        INSERT INTO RESUMO_VENDA (DATA, COD_FUNC, CONEXAO, TOTAL_SAT, CANCELADAS)
        VALUES (:DIA, :FUNC, CURRENT_CONNECTION, :SAT, :CANC);
END^

CREATE PROCEDURE RESUMO_SOMA_PRODUTO (
    DIA     DATE,
    FUNC    VARCHAR(10),
    PROD    VARCHAR(10),
    EAN     VARCHAR(13),
    DESCR   VARCHAR(100),
    PRECO   NUMERIC(15,2),
    UN      VARCHAR(10),
    QTD     NUMERIC(18,3),
    DESCTO  NUMERIC(18,2),
    TOTAL   NUMERIC(18,2),
    N       INTEGER
)
AS
DECLARE VARIABLE PERIODO CHAR(1) = 'D';
DECLARE VARIABLE DATA_LINHA DATE;
BEGIN
    IF (DIA IS NULL) THEN
        EXIT;
    DATA_LINHA = DIA;
    WHILE (TRUE) DO
    BEGIN
        UPDATE RESUMO_PRODUTO
           SET QTDE = QTDE + :QTD, DESCONTO = DESCONTO + :DESCTO,
               TOTAL_PROD = TOTAL_PROD + :TOTAL, LINHAS = LINHAS + :N
         WHERE PERIODO = :PERIODO AND DATA = :DATA_LINHA AND COD_PROD IS NOT DISTINCT FROM :PROD
           AND EAN13 IS NOT DISTINCT FROM :EAN AND DESC_PROD IS NOT DISTINCT FROM :DESCR
           AND VAL_PROD IS NOT DISTINCT FROM :PRECO AND UND IS NOT DISTINCT FROM :UN
           AND COD_FUNC IS NOT DISTINCT FROM :FUNC AND CONEXAO = CURRENT_CONNECTION;
        IF (ROW_COUNT = 0) THEN
            INSERT INTO RESUMO_PRODUTO (PERIODO, DATA, COD_FUNC, COD_PROD, EAN13, DESC_PROD,
                                        VAL_PROD, UND, CONEXAO, QTDE, DESCONTO, TOTAL_PROD, LINHAS)
            VALUES (:PERIODO, :DATA_LINHA, :FUNC, :PROD, :EAN, :DESCR, :PRECO, :UN,
                    CURRENT_CONNECTION, :QTD, :DESCTO, :TOTAL, :N);
        IF (PERIODO = 'M') THEN
            LEAVE;
        /* The same line again, in its month's row. */
        PERIODO = 'M';
        DATA_LINHA = DATEADD(1 - EXTRACT(DAY FROM DIA) DAY TO DIA);
    END
END^

/* Adds (SINAL 1) or takes away (SINAL -1) everything a sale in the given state adds
   with the lines it has now. */
CREATE PROCEDURE RESUMO_APLICA_VENDA (
    NV        VARCHAR(10),
    DIA       DATE,
    FUNC      VARCHAR(10),
    SITUACAO  VARCHAR(1),
    TOTAL     NUMERIC(15,2),
    SINAL     INTEGER
)
AS
DECLARE VARIABLE FORMA VARCHAR(10);
DECLARE VARIABLE SOMA NUMERIC(18,2);
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE PROD VARCHAR(10);
DECLARE VARIABLE EAN VARCHAR(13);
DECLARE VARIABLE DESCR VARCHAR(100);
DECLARE VARIABLE PRECO NUMERIC(15,2);
DECLARE VARIABLE UN VARCHAR(10);
DECLARE VARIABLE QTD NUMERIC(18,3);
DECLARE VARIABLE DESCTO NUMERIC(18,2);
BEGIN
    IF (DIA IS NULL OR NV IS NULL) THEN
        EXIT;
    FOR SELECT FORMA_PAGAMENTO, SUM(COALESCE(VALOR_PAGO, 0)), COUNT(*)
          FROM PAGAMENTO_VENDA
         WHERE N_VENDA = :NV AND STATUS = 'F'
         GROUP BY FORMA_PAGAMENTO
          INTO :FORMA, :SOMA, :N
    DO
        EXECUTE PROCEDURE RESUMO_SOMA_PAGAMENTO(:DIA, :FUNC, :FORMA, :SINAL * :SOMA, :SINAL * :N);
    IF (SITUACAO = 'C') THEN
        EXECUTE PROCEDURE RESUMO_SOMA_VENDA(:DIA, :FUNC, 0, :SINAL * COALESCE(:TOTAL, 0));
    IF (SITUACAO = 'F') THEN
    BEGIN
        IF (EXISTS (SELECT 1 FROM NFC_E
                     WHERE N_VENDA = :NV AND STATUS = '6000' AND TIPO = 'V')) THEN
            EXECUTE PROCEDURE RESUMO_SOMA_VENDA(:DIA, :FUNC, :SINAL * COALESCE(:TOTAL, 0), 0);
        FOR SELECT COD_PROD, EAN13, DESC_PROD, VAL_PROD, UND, SUM(COALESCE(QTDE, 0)),
                   SUM(COALESCE(DESCONTO, 0)), SUM(COALESCE(TOTAL_PROD, 0)), COUNT(*)
              FROM ITEM_VENDA
             WHERE N_VENDA = :NV AND STATUS = 'F'
             GROUP BY COD_PROD, EAN13, DESC_PROD, VAL_PROD, UND
              INTO :PROD, :EAN, :DESCR, :PRECO, :UN, :QTD, :DESCTO, :SOMA, :N
        DO
            EXECUTE PROCEDURE RESUMO_SOMA_PRODUTO(:DIA, :FUNC, :PROD, :EAN, :DESCR, :PRECO, :UN,
                                                  :SINAL * :QTD, :SINAL * :DESCTO,
                                                  :SINAL * :SOMA, :SINAL * :N);
    END
END^

/* The SAT total of a sale follows whether it has at least one accepted answer:
   DIFERENCA is how many accepted answers of the sale the change added (1) or took
   away (-1). */
CREATE PROCEDURE RESUMO_MUDOU_SAT (
    NV         VARCHAR(10),
    DIFERENCA  INTEGER
)
AS
DECLARE VARIABLE AGORA INTEGER;
DECLARE VARIABLE DIA DATE;
DECLARE VARIABLE FUNC VARCHAR(10);
DECLARE VARIABLE TOTAL NUMERIC(15,2);
BEGIN
    IF (NV IS NULL) THEN
        EXIT;
    SELECT COUNT(*) FROM NFC_E
     WHERE N_VENDA = :NV AND STATUS = '6000' AND TIPO = 'V'
      INTO :AGORA;
    IF ((AGORA > 0) = (AGORA - DIFERENCA > 0)) THEN
        EXIT;
    FOR SELECT DATA_VENDA, COD_FUNC, VAL_TOTAL FROM VENDA
         WHERE N_VENDA = :NV AND STATUS = 'F'
          INTO :DIA, :FUNC, :TOTAL
    DO
        EXECUTE PROCEDURE RESUMO_SOMA_VENDA(:DIA, :FUNC,
                                            IIF(AGORA > 0, 1, -1) * COALESCE(:TOTAL, 0), 0);
END^

CREATE TRIGGER TR_VENDA_RESUMO FOR VENDA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
BEGIN
    IF (UPDATING) THEN
        IF (NEW.N_VENDA = OLD.N_VENDA AND NEW.DATA_VENDA IS NOT DISTINCT FROM OLD.DATA_VENDA
            AND NEW.COD_FUNC IS NOT DISTINCT FROM OLD.COD_FUNC
            AND NEW.STATUS IS NOT DISTINCT FROM OLD.STATUS
            AND NEW.VAL_TOTAL IS NOT DISTINCT FROM OLD.VAL_TOTAL) THEN
            EXIT;
    IF (NOT INSERTING) THEN
        EXECUTE PROCEDURE RESUMO_APLICA_VENDA(OLD.N_VENDA, OLD.DATA_VENDA, OLD.COD_FUNC,
                                              OLD.STATUS, OLD.VAL_TOTAL, -1);
    IF (NOT DELETING) THEN
        EXECUTE PROCEDURE RESUMO_APLICA_VENDA(NEW.N_VENDA, NEW.DATA_VENDA, NEW.COD_FUNC,
                                              NEW.STATUS, NEW.VAL_TOTAL, 1);
END^

CREATE TRIGGER TR_PAGAMENTO_VENDA_RESUMO FOR PAGAMENTO_VENDA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE VARIABLE DIA DATE;
DECLARE VARIABLE FUNC VARCHAR(10);
BEGIN
    IF (UPDATING) THEN
        IF (NEW.N_VENDA IS NOT DISTINCT FROM OLD.N_VENDA
            AND NEW.VALOR_PAGO IS NOT DISTINCT FROM OLD.VALOR_PAGO
            AND NEW.FORMA_PAGAMENTO IS NOT DISTINCT FROM OLD.FORMA_PAGAMENTO
            AND NEW.STATUS IS NOT DISTINCT FROM OLD.STATUS) THEN
            EXIT;
    IF (NOT INSERTING AND OLD.STATUS = 'F') THEN
        FOR SELECT DATA_VENDA, COD_FUNC FROM VENDA WHERE N_VENDA = OLD.N_VENDA
              INTO :DIA, :FUNC
        DO
            EXECUTE PROCEDURE RESUMO_SOMA_PAGAMENTO(:DIA, :FUNC, OLD.FORMA_PAGAMENTO,
                                                    -COALESCE(OLD.VALOR_PAGO, 0), -1);
    IF (NOT DELETING AND NEW.STATUS = 'F') THEN
        FOR SELECT DATA_VENDA, COD_FUNC FROM VENDA WHERE N_VENDA = NEW.N_VENDA
              INTO :DIA, :FUNC
        DO
            EXECUTE PROCEDURE RESUMO_SOMA_PAGAMENTO(:DIA, :FUNC, NEW.FORMA_PAGAMENTO,
                                                    COALESCE(NEW.VALOR_PAGO, 0), 1);
END^

CREATE TRIGGER TR_ITEM_VENDA_RESUMO FOR ITEM_VENDA
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE VARIABLE DIA DATE;
DECLARE VARIABLE FUNC VARCHAR(10);
BEGIN
    IF (UPDATING) THEN
        IF (NEW.N_VENDA IS NOT DISTINCT FROM OLD.N_VENDA
            AND NEW.COD_PROD IS NOT DISTINCT FROM OLD.COD_PROD
            AND NEW.EAN13 IS NOT DISTINCT FROM OLD.EAN13
            AND NEW.DESC_PROD IS NOT DISTINCT FROM OLD.DESC_PROD
            AND NEW.VAL_PROD IS NOT DISTINCT FROM OLD.VAL_PROD
            AND NEW.UND IS NOT DISTINCT FROM OLD.UND
            AND NEW.QTDE IS NOT DISTINCT FROM OLD.QTDE
            AND NEW.DESCONTO IS NOT DISTINCT FROM OLD.DESCONTO
            AND NEW.TOTAL_PROD IS NOT DISTINCT FROM OLD.TOTAL_PROD
            AND NEW.STATUS IS NOT DISTINCT FROM OLD.STATUS) THEN
            EXIT;
    IF (NOT INSERTING AND OLD.STATUS = 'F') THEN
        FOR SELECT DATA_VENDA, COD_FUNC FROM VENDA
             WHERE N_VENDA = OLD.N_VENDA AND STATUS = 'F'
              INTO :DIA, :FUNC
        DO
            EXECUTE PROCEDURE RESUMO_SOMA_PRODUTO(:DIA, :FUNC, OLD.COD_PROD, OLD.EAN13,
                OLD.DESC_PROD, OLD.VAL_PROD, OLD.UND, -COALESCE(OLD.QTDE, 0),
                -COALESCE(OLD.DESCONTO, 0), -COALESCE(OLD.TOTAL_PROD, 0), -1);
    IF (NOT DELETING AND NEW.STATUS = 'F') THEN
        FOR SELECT DATA_VENDA, COD_FUNC FROM VENDA
             WHERE N_VENDA = NEW.N_VENDA AND STATUS = 'F'
              INTO :DIA, :FUNC
        DO
            EXECUTE PROCEDURE RESUMO_SOMA_PRODUTO(:DIA, :FUNC, NEW.COD_PROD, NEW.EAN13,
                NEW.DESC_PROD, NEW.VAL_PROD, NEW.UND, COALESCE(NEW.QTDE, 0),
                COALESCE(NEW.DESCONTO, 0), COALESCE(NEW.TOTAL_PROD, 0), 1);
END^

CREATE TRIGGER TR_NFC_E_RESUMO FOR NFC_E
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE VARIABLE ANTES BOOLEAN = FALSE;
DECLARE VARIABLE DEPOIS BOOLEAN = FALSE;
BEGIN
    IF (NOT INSERTING) THEN
        ANTES = COALESCE(OLD.STATUS = '6000' AND OLD.TIPO = 'V', FALSE);
    IF (NOT DELETING) THEN
        DEPOIS = COALESCE(NEW.STATUS = '6000' AND NEW.TIPO = 'V', FALSE);
    IF (UPDATING AND ANTES = DEPOIS AND NEW.N_VENDA IS NOT DISTINCT FROM OLD.N_VENDA) THEN
        EXIT;
    IF (ANTES) THEN
        EXECUTE PROCEDURE RESUMO_MUDOU_SAT(OLD.N_VENDA, -1);
    IF (DEPOIS) THEN
        EXECUTE PROCEDURE RESUMO_MUDOU_SAT(NEW.N_VENDA, 1);
END^

/* ---------------------------------------------------------------------------------
   The product lookup's index (PRODUTO_SUFIXO): a product's endings are added when
   it is written and taken away when it changes or goes. A text is indexed in
   upper case, as CONTAINING compares.
   --------------------------------------------------------------------------------- */

CREATE PROCEDURE PRODUTO_PESQUISA_SUFIXO (
    PRODUTO  INTEGER,
    CAMPO    CHAR(1),
    FINAL    VARCHAR(13),
    INCLUIR  SMALLINT
)
AS
BEGIN
    IF (INCLUIR = 1) THEN
    BEGIN
        IF (NOT EXISTS(SELECT 1 FROM PRODUTO_SUFIXO
                        WHERE CAMPO = :CAMPO AND SUFIXO = :FINAL AND ID_PRODUTO = :PRODUTO)) THEN
            INSERT INTO PRODUTO_SUFIXO (CAMPO, SUFIXO, ID_PRODUTO) VALUES (:CAMPO, :FINAL, :PRODUTO);
    END
    ELSE
        DELETE FROM PRODUTO_SUFIXO WHERE CAMPO = :CAMPO AND SUFIXO = :FINAL AND ID_PRODUTO = :PRODUTO;
END^

/* Every ending of every word (words are parted by blanks), CAMPO "D"; and for
   each two words in a row, the last one to four characters of the first, a blank
   and the second, CAMPO "P" (at most 13 characters): so text of two common words
   in a row has a narrow range of its own. */
CREATE PROCEDURE PRODUTO_PESQUISA_DESCRICAO (
    PRODUTO  INTEGER,
    TEXTO    VARCHAR(100),
    INCLUIR  SMALLINT
)
AS
DECLARE VARIABLE I INTEGER = 1;
DECLARE VARIABLE N INTEGER;
DECLARE VARIABLE FIM INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE PALAVRA VARCHAR(100);
DECLARE VARIABLE ANTERIOR VARCHAR(100) = '';
BEGIN
    IF (PRODUTO IS NULL OR TEXTO IS NULL) THEN
        EXIT;
    TEXTO = UPPER(TEXTO);
    N = CHAR_LENGTH(TEXTO);
    WHILE (I <= N) DO
    BEGIN
        IF (SUBSTRING(TEXTO FROM I FOR 1) = ' ') THEN
            I = I + 1;
        ELSE
        BEGIN
            FIM = I;
            WHILE (FIM < N AND SUBSTRING(TEXTO FROM FIM + 1 FOR 1) <> ' ') DO
                FIM = FIM + 1;
            PALAVRA = SUBSTRING(TEXTO FROM I FOR FIM - I + 1);
            L = 1;
            WHILE (L <= MINVALUE(4, CHAR_LENGTH(ANTERIOR))) DO
            BEGIN
                EXECUTE PROCEDURE PRODUTO_PESQUISA_SUFIXO(:PRODUTO, 'P',
                    SUBSTRING(SUBSTRING(ANTERIOR FROM CHAR_LENGTH(ANTERIOR) - L + 1) || ' ' || PALAVRA
                              FROM 1 FOR 13), :INCLUIR);
                L = L + 1;
            END
            WHILE (I <= FIM) DO
            BEGIN
                EXECUTE PROCEDURE PRODUTO_PESQUISA_SUFIXO(:PRODUTO, 'D',
                    SUBSTRING(TEXTO FROM I FOR MINVALUE(FIM - I + 1, 13)), :INCLUIR);
                I = I + 1;
            END
            ANTERIOR = PALAVRA;
        END
    END
END^

CREATE PROCEDURE PRODUTO_PESQUISA_CODIGO (
    PRODUTO  INTEGER,
    CAMPO    CHAR(1),
    TEXTO    VARCHAR(13),
    MINIMO   INTEGER,
    INCLUIR  SMALLINT
)
AS
DECLARE VARIABLE I INTEGER = 1;
DECLARE VARIABLE N INTEGER;
BEGIN
    IF (PRODUTO IS NULL OR TEXTO IS NULL) THEN
        EXIT;
    TEXTO = UPPER(TEXTO);
    N = CHAR_LENGTH(TEXTO);
    WHILE (N - I + 1 >= MINIMO) DO
    BEGIN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_SUFIXO(:PRODUTO, :CAMPO, SUBSTRING(TEXTO FROM I), :INCLUIR);
        I = I + 1;
    END
END^

CREATE TRIGGER TR_PRODUTO_PESQUISA FOR PRODUTO
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
DECLARE VARIABLE MESMO BOOLEAN = FALSE;
BEGIN
    IF (UPDATING) THEN
        MESMO = NEW.ID IS NOT DISTINCT FROM OLD.ID;
    IF (NOT INSERTING AND NOT (MESMO AND NEW.DESC_PROD IS NOT DISTINCT FROM OLD.DESC_PROD)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_DESCRICAO(OLD.ID, OLD.DESC_PROD, 0);
    IF (NOT DELETING AND NOT (MESMO AND NEW.DESC_PROD IS NOT DISTINCT FROM OLD.DESC_PROD)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_DESCRICAO(NEW.ID, NEW.DESC_PROD, 1);
    IF (NOT INSERTING AND NOT (MESMO AND NEW.COD_PROD IS NOT DISTINCT FROM OLD.COD_PROD)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_CODIGO(OLD.ID, 'C', OLD.COD_PROD, 2, 0);
    IF (NOT DELETING AND NOT (MESMO AND NEW.COD_PROD IS NOT DISTINCT FROM OLD.COD_PROD)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_CODIGO(NEW.ID, 'C', NEW.COD_PROD, 2, 1);
    IF (NOT INSERTING AND NOT (MESMO AND NEW.EAN13 IS NOT DISTINCT FROM OLD.EAN13)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_CODIGO(OLD.ID, 'B', OLD.EAN13, 4, 0);
    IF (NOT DELETING AND NOT (MESMO AND NEW.EAN13 IS NOT DISTINCT FROM OLD.EAN13)) THEN
        EXECUTE PROCEDURE PRODUTO_PESQUISA_CODIGO(NEW.ID, 'B', NEW.EAN13, 4, 1);
END^

SET TERM ; ^


/* ---------------------------------------------------------------------------------
   View of the sales report: one row per sale. The report joins the fiscal documents,
   the operator and the customer itself, so they are left out here.
   --------------------------------------------------------------------------------- */

CREATE VIEW V_VENDAS_GERAL (
    N_VENDA, DATA_VENDA, HORA_VENDA, SUB_TOTAL, DESCONTO, ACRESCIMO, VAL_TOTAL, STATUS,
    COD_CLI, CPF_CLIENTE, N_PRE_VENDA, N_DEVOLUCAO, COD_FUNC
) AS
SELECT N_VENDA, DATA_VENDA, HORA_VENDA, SUB_TOTAL, DESCONTO, ACRESCIMO, VAL_TOTAL, STATUS,
       COD_CLI, CPF_CLIENTE, N_PRE_VENDA, N_DEVOLUCAO, COD_FUNC
  FROM VENDA;

COMMIT;
