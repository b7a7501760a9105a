#pragma once
// Every key of String_Conexao.ini that the till reads or writes, with the
// default its readers pass. Read and write them through the main data module:
//     dm().Le(Chaves::Geral::ATIVA_CREDIARIO)
// A few keys have a second default in one place (noted beside them); that
// reader passes its own default to LeInteger.

struct TChaveBool
{
    const char *Secao;
    const char *Campo;
    bool Padrao;
};
struct TChaveInteiro
{
    const char *Secao;
    const char *Campo;
    int Padrao;
};
struct TChaveTexto
{
    const char *Secao;
    const char *Campo;
    const char *Padrao; // UTF-8
};

namespace Chaves {

namespace Geral {
inline constexpr TChaveBool ATIVA_SKIN{"GERAL", "ATIVA_SKIN", true};
inline constexpr TChaveBool ATIVA_CREDIARIO{"GERAL", "ATIVA_CREDIARIO", false};
inline constexpr TChaveBool ATUALIZACAO_AUTOMATICA{"GERAL", "ATUALIZACAO_AUTOMATICA", false};
inline constexpr TChaveBool COMPUTADOR_SERVIDOR{"GERAL", "COMPUTADOR_SERVIDOR", true};
inline constexpr TChaveBool EXIBIR_INFORMACAO_ADICIONAL_PRODUTO{"GERAL", "EXIBIR_INFORMACAO_ADICIONAL_PRODUTO", false};
inline constexpr TChaveBool EXIBIR_PARCELAS_VENCENDO{"GERAL", "EXIBIR_PARCELAS_VENCENDO", false};
inline constexpr TChaveBool IMPRIMIR_CARNE_AUTOMATICAMENTE{"GERAL", "IMPRIMIR_CARNE_AUTOMATICAMENTE", false};
inline constexpr TChaveBool IMPRIMIR_PAGAMENTO_UNICO{"GERAL", "IMPRIMIR_PAGAMENTO_UNICO", false};
inline constexpr TChaveInteiro LIMITE_REGISTROS_ESTOQUE{"GERAL", "LIMITE_REGISTROS_ESTOQUE", 100};
inline constexpr TChaveBool PERMITE_EDITAR_VALOR_PRODUTO{"GERAL", "PERMITE_EDITAR_VALOR_PRODUTO", false};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_CADASTRAR_CLIENTE{"GERAL", "PERMITE_FUNCIONARIO_CADASTRAR_CLIENTE", true};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_EDITAR_CLIENTE{"GERAL", "PERMITE_FUNCIONARIO_EDITAR_CLIENTE", true};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_EDITAR_DESCONTO{"GERAL", "PERMITE_FUNCIONARIO_EDITAR_DESCONTO", false};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_EDITAR_JUROS{"GERAL", "PERMITE_FUNCIONARIO_EDITAR_JUROS", false};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA{"GERAL", "PERMITE_FUNCIONARIO_EDITAR_VALOR_PARCELA", false};
inline constexpr TChaveBool PERMITE_ORCAMENTO_PDV{"GERAL", "PERMITE_ORCAMENTO_PDV", false};
inline constexpr TChaveBool POSSUI_APARELHO_SAT{"GERAL", "POSSUI_APARELHO_SAT", false};
inline constexpr TChaveInteiro RESOLUCAO_MONITOR{"GERAL", "RESOLUCAO_MONITOR", 0}; // the default is the current screen width: read it with LeInteger
inline constexpr TChaveBool SEMPRE_PERGUNTAR_IMPRESSAO{"GERAL", "SEMPRE_PERGUNTAR_IMPRESSAO", true};
inline constexpr TChaveBool SOLICITA_SENHA_ACRESCIMO_DESCONTO_ITEM{"GERAL", "SOLICITA_SENHA_ACRESCIMO_DESCONTO_ITEM", false};
inline constexpr TChaveBool SOLICITA_SENHA_ACRESCIMO_DESCONTO_VENDA{"GERAL", "SOLICITA_SENHA_ACRESCIMO_DESCONTO_VENDA", false};
inline constexpr TChaveBool SOLICITA_SENHA_CANCELAMENTO_ITEM{"GERAL", "SOLICITA_SENHA_CANCELAMENTO_ITEM", false};
inline constexpr TChaveBool SOLICITA_SENHA_CANCELAMENTO_VENDA{"GERAL", "SOLICITA_SENHA_CANCELAMENTO_VENDA", false};
inline constexpr TChaveBool SOLICITA_SENHA_ESTORNO_FINANCEIRO{"GERAL", "SOLICITA_SENHA_ESTORNO_FINANCEIRO", false};
inline constexpr TChaveBool SOLICITA_SENHA_EXCLUIR_PAGAMENTO{"GERAL", "SOLICITA_SENHA_EXCLUIR_PAGAMENTO", false};
inline constexpr TChaveBool SOLICITA_SENHA_EXCLUIR_PARCELA{"GERAL", "SOLICITA_SENHA_EXCLUIR_PARCELA", false};
inline constexpr TChaveBool SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA{"GERAL", "SOLICITA_SENHA_SUPRIMENTO_SANGRIA_CAIXA", false};
inline constexpr TChaveBool SOLICITA_VENDEDOR_VENDA{"GERAL", "SOLICITA_VENDEDOR_VENDA", false};
inline constexpr TChaveTexto VALOR_JUROS_POR_DIA{"GERAL", "VALOR_JUROS_POR_DIA", "0,00"};
inline constexpr TChaveBool VISUALIZAR_CARNE{"GERAL", "VISUALIZAR_CARNE", false};
inline constexpr TChaveBool VISUALIZAR_COMPROVANTE{"GERAL", "VISUALIZAR_COMPROVANTE", false};
} // namespace Geral

namespace Impressao {
inline constexpr TChaveTexto IMPRESSORA_SECUNDARIA{"IMPRESSAO", "IMPRESSORA_SECUNDARIA", ""};
inline constexpr TChaveInteiro LARGURA_QRCODE{"IMPRESSAO", "LARGURA_QRCODE", 4};
inline constexpr TChaveTexto MENSAGEM_RODAPE{"IMPRESSAO", "MENSAGEM_RODAPE", ""};
inline constexpr TChaveTexto MENSAGEM_RODAPE_ORCAMENTO{"IMPRESSAO", "MENSAGEM_RODAPE_ORCAMENTO", ""};
inline constexpr TChaveBool SOLICITAR_IMPRESSAO_SEGUNDA_VIA{"IMPRESSAO", "SOLICITAR_IMPRESSAO_SEGUNDA_VIA", false};
// The till maker's web address, printed after "visite: " at the foot of receipts and quotes.
inline constexpr TChaveTexto SITE_FABRICANTE{"IMPRESSAO", "SITE_FABRICANTE", ""};
} // namespace Impressao

namespace Gaveta {
inline constexpr TChaveBool CONTROLA_GAVETA{"GAVETA", "CONTROLA_GAVETA", false};
inline constexpr TChaveInteiro MODELO{"GAVETA", "MODELO", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveTexto PORTA{"GAVETA", "PORTA", ""};
inline constexpr TChaveBool ABRIR_POS_VENDA{"GAVETA", "ABRIR_POS_VENDA", false};
inline constexpr TChaveBool ABRIR_POS_CANCELAMENTO{"GAVETA", "ABRIR_POS_CANCELAMENTO", false};
inline constexpr TChaveBool ABRIR_OPERACAO_SUPRIMENTO_SANGRIA{"GAVETA", "ABRIR_OPERACAO_SUPRIMENTO_SANGRIA", false};
inline constexpr TChaveBool ABRIR_ABERTURA_FLUXO_CAIXA{"GAVETA", "ABRIR_ABERTURA_FLUXO_CAIXA", false};
inline constexpr TChaveBool ABRIR_APOS_IMPRIMIR_TOTALIZADORES{"GAVETA", "ABRIR_APOS_IMPRIMIR_TOTALIZADORES", false};
inline constexpr TChaveBool PERMITE_FUNCIONARIO_ABRIR_GAVETA{"GAVETA", "PERMITE_FUNCIONARIO_ABRIR_GAVETA", false};
} // namespace Gaveta

namespace Balanca {
inline constexpr TChaveBool ATIVA_BALANCA{"BALANCA", "ATIVA_BALANCA", false};
inline constexpr TChaveBool EXIBE_ERRO{"BALANCA", "EXIBE_ERRO", false};
inline constexpr TChaveInteiro MODO_CAPTURA{"BALANCA", "MODO_CAPTURA", 1};
inline constexpr TChaveInteiro MODELO_BALANCA{"BALANCA", "MODELO_BALANCA", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveTexto PORTA{"BALANCA", "PORTA", ""};
inline constexpr TChaveInteiro BAUDE{"BALANCA", "BAUDE", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveInteiro DATA{"BALANCA", "DATA", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveInteiro PARITY{"BALANCA", "PARITY", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveInteiro STOP{"BALANCA", "STOP", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveInteiro HANDSHAK{"BALANCA", "HANDSHAK", 0}; // -1 where the peripherals test whether it was ever set
inline constexpr TChaveInteiro TIMEOUT{"BALANCA", "TIMEOUT", 0}; // 2000 where the till reads the scale
inline constexpr TChaveTexto PESO_MINIMO{"BALANCA", "PESO_MINIMO", "0,000"};
} // namespace Balanca

namespace CodigoBalanca {
inline constexpr TChaveBool ATIVA_LEITURA_CODIGO_BALANCA{"CODIGO_BALANCA", "ATIVA_LEITURA_CODIGO_BALANCA", false};
inline constexpr TChaveTexto PADRAO_CODIGO{"CODIGO_BALANCA", "PADRAO_CODIGO", ""};
inline constexpr TChaveInteiro TAMANHO_CODIGO{"CODIGO_BALANCA", "TAMANHO_CODIGO", 13};
inline constexpr TChaveInteiro PREFIXO{"CODIGO_BALANCA", "PREFIXO", 2};
inline constexpr TChaveInteiro TIPO_CODIGO{"CODIGO_BALANCA", "TIPO_CODIGO", 0};
} // namespace CodigoBalanca

namespace Delivery {
inline constexpr TChaveBool ATIVA_BINA{"DELIVERY", "ATIVA_BINA", false};
inline constexpr TChaveBool IGNORA_DDD{"DELIVERY", "IGNORA_DDD", false};
inline constexpr TChaveBool EXIBE_ALERTA_PDV_FECHADO{"DELIVERY", "EXIBE_ALERTA_PDV_FECHADO", false};
inline constexpr TChaveTexto PORTA_SERIAL{"DELIVERY", "PORTA_SERIAL", "COM1"};
inline constexpr TChaveInteiro BAUDE_RAUTE{"DELIVERY", "BAUDE_RAUTE", 0};
inline constexpr TChaveInteiro DATA_BIT{"DELIVERY", "DATA_BIT", 0};
inline constexpr TChaveInteiro PARITY{"DELIVERY", "PARITY", 0};
inline constexpr TChaveInteiro STOP_BIT{"DELIVERY", "STOP_BIT", 0};
inline constexpr TChaveInteiro FLOW_CONTROL{"DELIVERY", "FLOW_CONTROL", 0};
} // namespace Delivery

namespace Email {
inline constexpr TChaveBool ENVIAR_EMAIL_AUTOMATICAMENTE{"EMAIL", "ENVIAR_EMAIL_AUTOMATICAMENTE", false};
inline constexpr TChaveInteiro DIA_EMAIL_CONTADOR{"EMAIL", "DIA_EMAIL_CONTADOR", 0};
inline constexpr TChaveBool UTILIZAR_MODULO_EXTERNO{"EMAIL", "UTILIZAR_MODULO_EXTERNO", false};
// How long a send may wait on the mail server (connecting, or silent), in seconds.
inline constexpr TChaveInteiro TEMPO_LIMITE_SEGUNDOS{"EMAIL", "TEMPO_LIMITE_SEGUNDOS", 30};
// A PEM file of the certificates to trust; empty: the system's trusted certificates.
inline constexpr TChaveTexto CERTIFICADO_CA{"EMAIL", "CERTIFICADO_CA", ""};
} // namespace Email

namespace Empresa {
inline constexpr TChaveTexto CNPJ{"EMPRESA", "CNPJ", ""};
inline constexpr TChaveTexto UF{"EMPRESA", "UF", "SP"};
} // namespace Empresa

namespace Sat {
inline constexpr TChaveTexto ULTIMO_EMAIL{"SAT", "ULTIMO_EMAIL", ""};
} // namespace Sat

namespace Sefaz {
inline constexpr TChaveTexto CHAVE_SEGURANCA{"SEFAZ", "CHAVE_SEGURANCA", ""}; // a secret: kept protected, never in clear text
inline constexpr TChaveTexto NUMERO_SERIE{"SEFAZ", "NUMERO_SERIE", ""};
inline constexpr TChaveTexto VERSAO_LAYOUT{"SEFAZ", "VERSAO_LAYOUT", ""};
// The authority's batch-consultation service (HTTPS only).
inline constexpr TChaveTexto URL_CONSULTA_LOTES{
    "SEFAZ", "URL_CONSULTA_LOTES",
    "https://wssatsp.fazenda.sp.gov.br/CfeConsultarLotes/CfeConsultarLotes.asmx"};
// How long the consultation may wait on the service (connecting, or silent), in seconds.
inline constexpr TChaveInteiro TEMPO_LIMITE_SEGUNDOS{"SEFAZ", "TEMPO_LIMITE_SEGUNDOS", 30};
// A PEM file of the certificates to trust; empty: the system's trusted certificates.
inline constexpr TChaveTexto CERTIFICADO_CA{"SEFAZ", "CERTIFICADO_CA", ""};
} // namespace Sefaz

namespace CEP {
// The address service asked for a postal code: <URL>/<8 digits>/json/ (HTTPS only).
inline constexpr TChaveTexto URL{"CEP", "URL", "https://viacep.com.br/ws"};
// How long a lookup may take in all, in seconds; then the operator types the address.
inline constexpr TChaveInteiro TEMPO_LIMITE_SEGUNDOS{"CEP", "TEMPO_LIMITE_SEGUNDOS", 10};
// A PEM file of the certificates to trust; empty: the system's trusted certificates.
inline constexpr TChaveTexto CERTIFICADO_CA{"CEP", "CERTIFICADO_CA", ""};
} // namespace CEP

namespace RelatorioFalha {
// A folder that receives a copy of every crash report; empty: the program folder only.
inline constexpr TChaveTexto PASTA_COPIA{"RELATORIO_FALHA", "PASTA_COPIA", ""};
} // namespace RelatorioFalha

namespace Atualizacao {
inline constexpr TChaveTexto FTP_HOST{"ATUALIZACAO", "FTP_HOST", ""};
inline constexpr TChaveTexto FTP_USUARIO{"ATUALIZACAO", "FTP_USUARIO", ""};
inline constexpr TChaveTexto FTP_SENHA{"ATUALIZACAO", "FTP_SENHA", ""}; // a secret: kept protected (LeSegredo/GravaSegredo)
inline constexpr TChaveInteiro FTP_PORTA{"ATUALIZACAO", "FTP_PORTA", 21};
// A PEM file of the certificates to trust; empty: the system's trusted certificates.
inline constexpr TChaveTexto FTP_CERTIFICADO_CA{"ATUALIZACAO", "FTP_CERTIFICADO_CA", ""};
} // namespace Atualizacao
} // namespace Chaves
