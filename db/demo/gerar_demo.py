#!/usr/bin/env python3
"""Gerador da loja de demonstração do PDV.

Escreve, ao lado deste arquivo:

  demo.sql          script isql com os INSERTs da loja de demonstração (empresa,
                    impressora, SAT, e-mail, usuários, lista de acesso, formas de
                    pagamento, credenciadoras, tabelas fiscais, grupos, produtos com
                    estoque, clientes, uma pré-venda aberta e as alíquotas IBPT dos
                    NCMs vendidos). `pdv --criar-banco ARQUIVO --demo` roda este
                    script logo depois de db/schema.sql.
  TabelaIBPT.csv    tabela de alíquotas aproximadas no leiaute publicado pelo IBPT
                    (separador ";", Windows-1252, mais de 1000 registros), com
                    chave "DEMO01" e versão "DEMO.1": são dados de demonstração, as
                    alíquotas são fictícias.

Os dois arquivos gerados ficam no repositório; este script é como regerá-los:

    python3 db/demo/gerar_demo.py

Só usa a biblioteca padrão e é determinístico (semente fixa, sais fixos, nenhuma
leitura de relógio): rodar duas vezes gera arquivos idênticos byte a byte. Ao final
ele confere de novo, com rotinas independentes, todo EAN-13, CPF e CNPJ emitido,
a inscrição estadual, os hashes de senha e a coerência entre demo.sql e o CSV; se
existir db/schema.sql, confere também que toda tabela e coluna usada existe lá.
Qualquer falha termina com código de saída diferente de zero.

A pré-venda aberta é gravada com CURRENT_DATE (data do banco ao carregar o script),
para aparecer na busca inicial de pré-vendas do dia.

Senhas da demonstração: ADMIN / admin123 (ADMINISTRAÇÃO) e CAIXA1 / caixa123
(FUNCIONÁRIO). A coluna SENHA guarda só o hash:
pbkdf2_sha256$<iterações>$<sal hex>$<hash hex>.
"""

import base64
import hashlib
import os
import random
import re
import sys

PASTA = os.path.dirname(os.path.abspath(__file__))
ARQUIVO_SQL = os.path.join(PASTA, "demo.sql")
ARQUIVO_CSV = os.path.join(PASTA, "TabelaIBPT.csv")
ARQUIVO_SCHEMA = os.path.join(PASTA, os.pardir, "schema.sql")

SEMENTE = 20261215
rnd = random.Random(SEMENTE)

# --------------------------------------------------------------------------
# Dígitos verificadores
# --------------------------------------------------------------------------


def dv_ean13(doze):
    """Dígito verificador de um EAN-13 a partir dos 12 primeiros dígitos."""
    assert len(doze) == 12 and doze.isdigit(), doze
    soma = sum(int(c) * (3 if i % 2 else 1) for i, c in enumerate(doze))
    return str((10 - soma % 10) % 10)


def ean13(doze):
    return doze + dv_ean13(doze)


def _dv_mod11(valores, pesos):
    resto = sum(v * p for v, p in zip(valores, pesos)) % 11
    return 0 if resto < 2 else 11 - resto


def cpf(nove):
    """CPF completo (11 dígitos) a partir dos 9 dígitos da base."""
    assert len(nove) == 9 and nove.isdigit()
    d = [int(c) for c in nove]
    d.append(_dv_mod11(d, range(10, 1, -1)))
    d.append(_dv_mod11(d, range(11, 1, -1)))
    return "".join(map(str, d))


def cnpj(doze):
    """CNPJ completo (14 dígitos) a partir da raiz + ordem (12 dígitos)."""
    assert len(doze) == 12 and doze.isdigit()
    d = [int(c) for c in doze]
    d.append(_dv_mod11(d, [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]))
    d.append(_dv_mod11(d, [6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]))
    return "".join(map(str, d))


def ie_sp(base):
    """Inscrição estadual de SP (12 dígitos): 8 da base, DV, 2 de ordem, DV.

    base: 10 dígitos = 8 primeiros + os 2 que vêm depois do 1º DV.
    """
    assert len(base) == 10 and base.isdigit()
    d = [int(c) for c in base[:8]]
    d.append(sum(v * p for v, p in zip(d, [1, 3, 4, 5, 6, 7, 8, 10])) % 11 % 10)
    d += [int(base[8]), int(base[9])]
    d.append(sum(v * p for v, p in zip(d, [3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2])) % 11 % 10)
    return "".join(map(str, d))


# Tudo o que for emitido passa por aqui para a conferência final.
EMITIDOS = {"EAN13": set(), "CPF": set(), "CNPJ": set()}


def registra(tipo, valor):
    EMITIDOS[tipo].add(valor)
    return valor


# --------------------------------------------------------------------------
# SQL
# --------------------------------------------------------------------------


class Sql:
    """Literal já pronto (CURRENT_DATE, expressões)."""

    def __init__(self, texto):
        self.texto = texto


def literal(v):
    if v is None:
        return "NULL"
    if isinstance(v, Sql):
        return v.texto
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, int):
        return str(v)
    if isinstance(v, float):
        texto = f"{v:.3f}".rstrip("0")
        return texto + "0" if texto.endswith(".") else texto
    if isinstance(v, Dinheiro):
        return f"{v.valor:.2f}"
    return "'" + str(v).replace("'", "''") + "'"


class Dinheiro:
    """Valor monetário: sempre escrito com duas casas."""

    def __init__(self, valor):
        self.valor = round(valor + 1e-9, 2)


class Script:
    def __init__(self):
        self.linhas = []
        self.colunas_usadas = {}  # tabela -> set de colunas

    def comentario(self, texto):
        self.linhas.append("")
        self.linhas.append("-- " + texto)

    def insere(self, tabela, linha):
        colunas = list(linha.keys())
        self.colunas_usadas.setdefault(tabela, set()).update(colunas)
        valores = ", ".join(literal(linha[c]) for c in colunas)
        self.linhas.append(f"INSERT INTO {tabela} ({', '.join(colunas)}) VALUES ({valores});")

    def bruto(self, texto):
        self.linhas.append(texto)

    def texto(self):
        return "\n".join(self.linhas).lstrip("\n") + "\n"


# --------------------------------------------------------------------------
# Dados fixos da loja
# --------------------------------------------------------------------------

CHAVE_IBPT = "DEMO01"
VERSAO_IBPT = "DEMO.1"
FONTE_IBPT = "IBPT/DEMONSTRACAO"
VIGENCIA_INICIO = "01/01/2026"
VIGENCIA_FIM = "31/12/2027"

CNPJ_EMPRESA = registra("CNPJ", cnpj("483715290001"))
IE_EMPRESA = ie_sp("1482730650")
CNPJ_SOFTWARE_HOUSE = registra("CNPJ", cnpj("271946830001"))

EMPRESA = {
    "RAZAO": "MERCADINHO BOA VISTA COMÉRCIO DE ALIMENTOS LTDA",
    "RUA": "RUA DOMINGOS DE MORAIS",
    "NUMERO": "1287",
    "BAIRRO": "VILA MARIANA",
    "CIDADE": "SÃO PAULO",
    "UF": "SP",
    "CNPJ": CNPJ_EMPRESA,
    "INSCRICAO_ESTADUAL": IE_EMPRESA,
    "PROPRIETARIO": "JOSÉ CARLOS PEREIRA",
    "FONE": "(11) 5083-4127",
    "FONE2": "(11) 98456-3210",
    "CRT": "1",  # Simples Nacional
    "ISSQN": "N",  # ISSQN não entra no rateio do desconto sobre o subtotal
    "INSCRICAO_MUNICIPAL": "58214736",
    "REGIME_ISSQN": "0",  # nenhum regime especial
    "SITE": "www.mercadinhoboavista.example.com",
    "EMAIL": "contato@mercadinhoboavista.example.com",
    "CEP": "04010-100",
}

# Configuração da impressora (tabela CONFIG).
# MODELO_IMPRESSORA guarda a posição na lista de modelos + 1: 2 = "ESC/POS Epson".
# LARGURA_EXTRATO e as margens valem para o extrato em impressora do Windows
# (milímetros, bobina de 80 mm); com IMPRESSORA_ESCPOS = 1 ficam sem uso.
CONFIG = {
    "MODELO_IMPRESSORA": 2,
    "PORTA": "impressora.prn",
    "IMPRESSORA_ATIVA": 1,
    "SOLICITA_SENHA": 0,
    "COLUNAS": 48,
    "LINHA_ENTRE_CUPONS": 3,
    "IMPRIME_DANFE_COMPLETO": 1,
    "LARGURA_LINHA_CODIGO_BARRA": 2,
    "ESPACO_ENTRE_LINHAS": 0,
    "LARGURA_EXTRATO": 80,
    "MARGEM_TOPO": 2,
    "MARGEM_RODAPE": 4,
    "MARGEM_ESQUERDA": 2,
    "MARGEM_DIREITA": 2,
    "PREVIEW_EXTRATO": 0,
    "IMPRESSORA_ESCPOS": 1,
}


def assinatura_demo():
    """Texto de 344 caracteres em base64 (256 bytes): só para demonstração.

    Não é uma assinatura de verdade da SEFAZ; serve para preencher o campo signAC
    do emulador do SAT.
    """
    gerador = random.Random(SEMENTE + 1)
    return base64.b64encode(bytes(gerador.randrange(256) for _ in range(256))).decode("ascii")


# MODELO_SAT guarda a posição na lista de modelos + 1: 2 = satDinamico_cdecl.
SAT = {
    "MODELO_SAT": 2,
    "NOME_DLL": "libsatemulador.so",
    "ARQUIVO_LOG": "logSAT.txt",
    "CODIGO_ATIVACAO": "12345678",
    "CNPJ_SOFTWARE_HOUSE": CNPJ_SOFTWARE_HOUSE,
    "ASSINATURA": assinatura_demo(),
    "JUSTIFICATIVA": None,
    "NOME_AC": "PDV",
    "PASTA_CANCELADA": "CFe/Canceladas",
    "PASTA_ENVIO": "CFe/Envio",
    "PASTA_VENDA": "CFe/Vendas",
    "NUMERO_CAIXA": 1,
    "VERSAO_NFCE": "0,07",
    "CODIGO_CREDENCIADORA": "012",
}

EMAIL = {
    "SMTP": "localhost",
    "USUARIO": "pdv@example.com",
    "SENHA": "",
    "PORTA": "25",
    "CORPO_HTML": 0,
    "AUTENTICACAO": 0,  # "None"
    "NOME_REMETENTE": "MERCADINHO BOA VISTA",
    "EMAIL_REMETENTE": "pdv@example.com",
    "DESTINATARIO": "contador@example.com",
    "ASSUNTO": "Arquivos XML dos cupons fiscais (CF-e SAT) - Mercadinho Boa Vista",
}

ITERACOES_PBKDF2 = 100000


def hash_senha(senha, sal_hex):
    sal = bytes.fromhex(sal_hex)
    assert len(sal) == 16
    dk = hashlib.pbkdf2_hmac("sha256", senha.encode("utf-8"), sal, ITERACOES_PBKDF2, 32)
    return f"pbkdf2_sha256${ITERACOES_PBKDF2}${sal_hex}${dk.hex()}"


USUARIOS = [
    # código, login, nome, privilégio, senha, sal (fixo), crachá (12 dígitos, DV calculado)
    ("001", "ADMIN", "JOSÉ CARLOS PEREIRA", "ADMINISTRAÇÃO", "admin123",
     "5f3a9c1e7b2d4086a1c3e5f709b2d4e6", "290000000001"),
    ("002", "CAIXA1", "MARIA APARECIDA DA SILVA", "FUNCIONÁRIO", "caixa123",
     "c4e1a7093b5d2f68e0a9c7b1d3f5e824", "290000000002"),
]

# Janelas testadas pela lista de acesso: (janela, descrição, administrador, funcionário)
ACL = [
    ("frmPDV", "PDV - FRENTE DE CAIXA", 1, 1),
    ("frmProcura_Estoque", "CONSULTA DE ESTOQUE / SERVIÇOS", 1, 1),
    ("frmConsultaVendas", "RELATÓRIO DE VENDAS", 1, 1),
    ("frmFechamento_Caixa", "FLUXO DE CAIXA", 1, 1),
    ("frmSuprimento", "SUPRIMENTO / SANGRIA", 1, 1),
    ("frmConsultaVendaFinalizada", "CONSULTAR VENDAS FINALIZADAS (REIMPRESSÃO E CANCELAMENTO DE CF-e)", 1, 0),
    ("frmConfig", "CONFIGURAÇÕES DO SISTEMA", 1, 0),
    ("frmBackupRestore", "BACKUP / RESTORE", 1, 0),
    ("frmEnviarEmail", "ENVIAR E-MAIL AO CONTADOR", 1, 0),
]

FORMAS_PAGAMENTO = [
    ("01", "DINHEIRO"),
    ("02", "CHEQUE"),
    ("03", "CARTÃO DE CRÉDITO"),
    ("04", "CARTÃO DE DÉBITO"),
    ("05", "CRÉDITO LOJA"),
    ("10", "VALE ALIMENTAÇÃO"),
    ("11", "VALE REFEIÇÃO"),
    ("12", "VALE PRESENTE"),
    ("13", "VALE COMBUSTÍVEL"),
    ("99", "OUTROS"),
]

# Códigos de credenciadora (cAdmC) da tabela de credenciadoras do SAT.
CREDENCIADORAS = [
    ("001", "ADMINISTRADORA DE CARTÕES SICREDI LTDA."),
    ("003", "BANCO AMERICAN EXPRESS S/A - AMEX"),
    ("010", "CABAL BRASIL LTDA."),
    ("012", "CIELO S/A"),
    ("019", "HIPERCARD BANCO MÚLTIPLO S/A"),
    ("023", "POLICARD SYSTEMS E SERVIÇOS LTDA."),
    ("025", "REDECARD S/A"),
    ("029", "SODEXHO PASS DO BRASIL SERVIÇOS E COMÉRCIO S/A"),
    ("032", "TICKET SERVIÇOS S/A"),
    ("999", "OUTROS"),
]

CST_ORIGEM = [
    ("0", "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8"),
    ("1", "Estrangeira - Importação direta, exceto a indicada no código 6"),
    ("2", "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7"),
    ("3", "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou igual a 70%"),
    ("4", "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos (PPB)"),
    ("5", "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%"),
    ("6", "Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX e gás natural"),
    ("7", "Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista da CAMEX e gás natural"),
    ("8", "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"),
]

CSOSN = [
    ("101", "Tributada pelo Simples Nacional com permissão de crédito"),
    ("102", "Tributada pelo Simples Nacional sem permissão de crédito"),
    ("103", "Isenção do ICMS no Simples Nacional para faixa de receita bruta"),
    ("201", "Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição tributária"),
    ("202", "Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição tributária"),
    ("203", "Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por substituição tributária"),
    ("300", "Imune"),
    ("400", "Não tributada pelo Simples Nacional"),
    ("500", "ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação"),
    ("900", "Outros"),
]

CST_PIS_COFINS = [
    ("01", "Operação Tributável com Alíquota Básica"),
    ("02", "Operação Tributável com Alíquota Diferenciada"),
    ("03", "Operação Tributável com Alíquota por Unidade de Medida de Produto"),
    ("04", "Operação Tributável Monofásica - Revenda a Alíquota Zero"),
    ("05", "Operação Tributável por Substituição Tributária"),
    ("06", "Operação Tributável a Alíquota Zero"),
    ("07", "Operação Isenta da Contribuição"),
    ("08", "Operação sem Incidência da Contribuição"),
    ("09", "Operação com Suspensão da Contribuição"),
    ("49", "Outras Operações de Saída"),
    ("50", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Tributada no Mercado Interno"),
    ("51", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita Não Tributada no Mercado Interno"),
    ("52", "Operação com Direito a Crédito - Vinculada Exclusivamente a Receita de Exportação"),
    ("53", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"),
    ("54", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"),
    ("55", "Operação com Direito a Crédito - Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"),
    ("56", "Operação com Direito a Crédito - Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e de Exportação"),
    ("60", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Tributada no Mercado Interno"),
    ("61", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita Não-Tributada no Mercado Interno"),
    ("62", "Crédito Presumido - Operação de Aquisição Vinculada Exclusivamente a Receita de Exportação"),
    ("63", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno"),
    ("64", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas no Mercado Interno e de Exportação"),
    ("65", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Não-Tributadas no Mercado Interno e de Exportação"),
    ("66", "Crédito Presumido - Operação de Aquisição Vinculada a Receitas Tributadas e Não-Tributadas no Mercado Interno e de Exportação"),
    ("67", "Crédito Presumido - Outras Operações"),
    ("70", "Operação de Aquisição sem Direito a Crédito"),
    ("71", "Operação de Aquisição com Isenção"),
    ("72", "Operação de Aquisição com Suspensão"),
    ("73", "Operação de Aquisição a Alíquota Zero"),
    ("74", "Operação de Aquisição sem Incidência da Contribuição"),
    ("75", "Operação de Aquisição por Substituição Tributária"),
    ("98", "Outras Operações de Entrada"),
    ("99", "Outras Operações"),
]

CFOPS = [
    ("5101", "Venda de produção do estabelecimento"),
    ("5102", "Venda de mercadoria adquirida ou recebida de terceiros"),
    ("5103", "Venda de produção do estabelecimento, efetuada fora do estabelecimento"),
    ("5104", "Venda de mercadoria adquirida ou recebida de terceiros, efetuada fora do estabelecimento"),
    ("5401", "Venda de produção do estabelecimento em operação com produto sujeito ao regime de substituição tributária, na condição de contribuinte substituto"),
    ("5403", "Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituto"),
    ("5405", "Venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria sujeita ao regime de substituição tributária, na condição de contribuinte substituído"),
    ("5656", "Venda de combustível ou lubrificante adquirido ou recebido de terceiros, destinado a consumidor ou usuário final"),
    ("5929", "Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação ou prestação também registrada em equipamento Emissor de Cupom Fiscal - ECF"),
    ("5933", "Prestação de serviço tributado pelo ISSQN"),
    ("5949", "Outra saída de mercadoria ou prestação de serviço não especificado"),
    ("5202", "Devolução de compra para comercialização"),
    ("5927", "Lançamento efetuado a título de baixa de estoque decorrente de perda, roubo ou deterioração"),
    ("1202", "Devolução de venda de mercadoria adquirida ou recebida de terceiros"),
    ("6102", "Venda de mercadoria adquirida ou recebida de terceiros (operação interestadual)"),
    ("6108", "Venda de mercadoria adquirida ou recebida de terceiros, destinada a não contribuinte (operação interestadual)"),
]

UNIDADES = [
    ("UN", "UNIDADE"),
    ("KG", "QUILOGRAMA"),
    ("GR", "GRAMA"),
    ("LT", "LITRO"),
    ("ML", "MILILITRO"),
    ("CX", "CAIXA"),
    ("PC", "PEÇA"),
    ("PCT", "PACOTE"),
    ("DZ", "DÚZIA"),
    ("FD", "FARDO"),
    ("M", "METRO"),
    ("SC", "SACO"),
    ("BD", "BANDEJA"),
]

GRUPOS = [
    (1, "MERCEARIA"),
    (2, "BEBIDAS"),
    (3, "HORTIFRUTI"),
    (4, "AÇOUGUE"),
    (5, "PADARIA"),
    (6, "FRIOS E LATICÍNIOS"),
    (7, "LIMPEZA"),
    (8, "HIGIENE E PERFUMARIA"),
    (9, "BAZAR E UTILIDADES"),
    (10, "SERVIÇOS"),
]

# CEST usados (Convênio ICMS 142/2018), sem pontuação, com o NCM a que se ligam.
CESTS = [
    ("0301000", "22021000", "Refrigerante em vidro descartável"),
    ("0301100", "22021000", "Refrigerante em embalagem diferente das mencionadas nos itens anteriores"),
    ("0302100", "22030000", "Cerveja em garrafa de vidro retornável"),
    ("0302200", "22029100", "Cerveja sem álcool em garrafa de vidro retornável"),
    ("1100200", "34012090", "Sabões em pó, flocos, palhetas, grânulos ou outras formas semelhantes, para lavar roupas"),
]

# --------------------------------------------------------------------------
# Perfis fiscais (empresa do Simples Nacional, CRT 1)
# --------------------------------------------------------------------------
# csosn, cfop, pis/cofins, alíquota ICMS (informativa), alíquotas IBPT base
# (federal nacional, estadual)
PERFIS = {
    "geral": ("102", "5102", "49", 18.0, (13.45, 18.00)),
    "cesta": ("102", "5102", "06", 7.0, (4.20, 7.00)),
    "hort": ("400", "5102", "06", 0.0, (2.10, 0.00)),
    "carne": ("102", "5102", "06", 7.0, (3.90, 7.00)),
    "st": ("500", "5405", "49", 18.0, (15.60, 18.00)),
    "st_mono": ("500", "5405", "04", 18.0, (22.10, 18.00)),
    "mono": ("500", "5405", "04", 18.0, (19.80, 18.00)),
    "alcool": ("500", "5405", "49", 25.0, (28.40, 25.00)),
}

# Descrições de NCM (para as tabelas NCM e IBPT e para o CSV)
NCM_DESC = {
    "10063021": "Arroz semibranqueado ou branqueado, polido ou brunido, não parboilizado",
    "10063011": "Arroz semibranqueado ou branqueado, parboilizado, polido ou brunido",
    "10062020": "Arroz descascado (arroz cargo ou castanho), não parboilizado",
    "07133399": "Outros feijões comuns, secos, em grão",
    "07133319": "Feijão preto, seco, em grão, exceto para semeadura",
    "07134090": "Outras lentilhas, secas, em grão",
    "07132090": "Outros grãos-de-bico, secos, em grão",
    "17019900": "Outros açúcares de cana, em estado sólido (açúcar refinado)",
    "17011400": "Outros açúcares de cana em bruto, sem aromatizantes ou corantes",
    "17011300": "Açúcar de cana mencionado na nota de subposições 2 (mascavo)",
    "09012100": "Café torrado, não descafeinado",
    "21011110": "Café solúvel, mesmo descafeinado",
    "15079011": "Óleo de soja refinado, em recipientes com capacidade inferior ou igual a 5 litros",
    "15092000": "Azeite de oliva extravirgem",
    "25010020": "Sal de mesa",
    "25010090": "Outros sais (sal grosso)",
    "19021900": "Outras massas alimentícias não cozidas, nem recheadas, sem ovos",
    "19021100": "Massas alimentícias não cozidas, nem recheadas, que contenham ovos",
    "19023000": "Outras massas alimentícias (massa instantânea)",
    "11010010": "Farinha de trigo",
    "11062000": "Farinha, sêmola e pó de sagu ou das raízes ou tubérculos (farinha de mandioca)",
    "11022000": "Farinha de milho",
    "11081200": "Amido de milho",
    "11041200": "Grãos esmagados ou em flocos, de aveia",
    "11041900": "Grãos esmagados ou em flocos, de outros cereais (flocão de milho)",
    "04029900": "Outros leites e cremes de leite, concentrados, adicionados de açúcar (leite condensado)",
    "04015010": "Creme de leite com teor de gordura superior a 10%",
    "04022110": "Leite integral em pó, sem adição de açúcar",
    "18069000": "Outras preparações alimentícias que contenham cacau (achocolatado em pó)",
    "20029090": "Outros tomates preparados ou conservados (extrato e molho de tomate)",
    "21039011": "Maionese",
    "21032010": "Ketchup",
    "21033021": "Mostarda preparada",
    "20058000": "Milho doce preparado ou conservado, não congelado",
    "20054000": "Ervilhas preparadas ou conservadas, não congeladas",
    "20059900": "Outros produtos hortícolas e misturas, preparados ou conservados",
    "16041310": "Sardinhas preparadas ou conservadas, inteiras ou em pedaços",
    "16041410": "Atuns preparados ou conservados, inteiros ou em pedaços",
    "21069090": "Outras preparações alimentícias não especificadas nem compreendidas noutras posições",
    "21023000": "Pós para levedar preparados (fermento químico)",
    "21021090": "Outras leveduras vivas (fermento biológico)",
    "22090000": "Vinagres e seus sucedâneos obtidos a partir do ácido acético",
    "21039021": "Condimentos e temperos compostos",
    "21041011": "Preparações para caldos e sopas, em tabletes",
    "19059020": "Bolachas e biscoitos",
    "19053100": "Bolachas e biscoitos adicionados de edulcorante",
    "19053200": "Waffles e wafers",
    "18063210": "Chocolate em tabletes, barras ou paus, não recheados",
    "17049020": "Balas, caramelos, confeitos, pastilhas e produtos semelhantes",
    "19041000": "Produtos à base de cereais, obtidos por expansão ou torrefação",
    "10059010": "Milho em grão, exceto para semeadura (milho de pipoca)",
    "20081100": "Amendoins preparados ou conservados",
    "20052000": "Batatas preparadas ou conservadas, não congeladas (batata palha)",
    "19059010": "Pão de forma",
    "19059090": "Outros produtos de padaria, pastelaria ou da indústria de bolachas e biscoitos",
    "19054000": "Torradas, pão torrado e produtos semelhantes torrados",
    "19012000": "Misturas e pastas para a preparação de produtos de padaria (massa de pão de queijo)",
    "04090000": "Mel natural",
    "20079990": "Outros doces, geleias e pastas de frutas (goiabada)",
    "19019020": "Doce de leite",
    "20089100": "Palmitos preparados ou conservados",
    "20057000": "Azeitonas preparadas ou conservadas, não congeladas",
    "08011100": "Cocos dessecados (coco ralado)",
    "09030090": "Mate, exceto simplesmente cancheado",
    "12119090": "Outras plantas e partes de plantas para infusão (chás)",
    "22021000": "Águas, incluindo as águas minerais e as gaseificadas, adicionadas de açúcar ou de outros edulcorantes ou aromatizadas (refrigerantes)",
    "22011000": "Águas minerais e águas gaseificadas, não adicionadas de açúcar",
    "20091200": "Suco de laranja, não congelado, com valor Brix não superior a 20",
    "20096100": "Suco de uva com valor Brix não superior a 30",
    "22029900": "Outras bebidas não alcoólicas",
    "21069010": "Preparações dos tipos utilizados para elaboração de bebidas (refrescos em pó)",
    "22030000": "Cervejas de malte",
    "22029100": "Cerveja sem álcool",
    "22042100": "Outros vinhos em recipientes de capacidade não superior a 2 litros",
    "22084000": "Rum e outras aguardentes provenientes da cana-de-açúcar (cachaça)",
    "22086000": "Vodca",
    "22083020": "Uísques com teor alcoólico superior a 50% vol, em recipientes de capacidade não superior a 2 litros",
    "20098990": "Outros sucos de frutas ou de produtos hortícolas (água de coco)",
    "08039000": "Bananas frescas ou secas",
    "08081000": "Maçãs frescas",
    "08083000": "Peras frescas",
    "08051000": "Laranjas frescas ou secas",
    "08055000": "Limões e limas frescos ou secos",
    "08072000": "Mamões (papaias) frescos",
    "08071100": "Melancias frescas",
    "08071900": "Melões frescos",
    "08061000": "Uvas frescas",
    "08043000": "Abacaxis frescos ou secos",
    "08045020": "Mangas frescas ou secas",
    "07020000": "Tomates frescos ou refrigerados",
    "07019000": "Batatas frescas ou refrigeradas, exceto batata-semente",
    "07142000": "Batatas-doces frescas ou refrigeradas",
    "07031019": "Cebolas frescas ou refrigeradas",
    "07032090": "Alhos frescos ou refrigerados, exceto alho-semente",
    "07061000": "Cenouras e nabos, frescos ou refrigerados",
    "07069000": "Beterrabas, salsifis, aipo-rábano, rabanetes e raízes comestíveis semelhantes",
    "07099300": "Abóboras, abobrinhas e cabaças, frescas ou refrigeradas",
    "07099990": "Outros produtos hortícolas frescos ou refrigerados",
    "07070000": "Pepinos e pepininhos, frescos ou refrigerados",
    "07096000": "Pimentos e pimentões, frescos ou refrigerados",
    "07141000": "Raízes de mandioca frescas ou refrigeradas",
    "07051100": "Alfaces repolhudas, frescas ou refrigeradas",
    "07049000": "Outras couves e produtos comestíveis semelhantes do gênero Brassica",
    "07041000": "Couves-flores e brócolis, frescos ou refrigerados",
    "04072100": "Ovos frescos de galinhas da espécie Gallus domesticus",
    "02013000": "Carnes desossadas de bovino, frescas ou refrigeradas",
    "02012090": "Outras peças não desossadas de bovino, frescas ou refrigeradas",
    "02071200": "Carnes de galos e galinhas, não cortadas em pedaços, congeladas",
    "02071400": "Pedaços e miudezas de galos e galinhas, congelados",
    "02031900": "Outras carnes de suíno, frescas ou refrigeradas",
    "16010000": "Enchidos e produtos semelhantes, de carne, de miudezas ou de sangue",
    "02102000": "Carnes de bovino, salgadas ou em salmoura, secas ou defumadas",
    "03046100": "Filés de tilápia, congelados",
    "04012010": "Leite UHT com teor de gordura superior a 1% e não superior a 6%",
    "04011010": "Leite UHT com teor de gordura não superior a 1%",
    "04032000": "Iogurte",
    "04039000": "Outros leites fermentados e bebidas lácteas",
    "04051000": "Manteiga",
    "15171000": "Margarina, exceto a margarina líquida",
    "04061090": "Outros queijos frescos e requeijão",
    "04061010": "Queijo mussarela",
    "04069020": "Queijo de massa semidura (queijo prato)",
    "04062000": "Queijos ralados ou em pó",
    "16024100": "Pernas e respectivos pedaços, de suíno, preparados ou conservados (presunto)",
    "16023100": "Preparações e conservas de carne de peru",
    "34025000": "Outras preparações tensoativas acondicionadas para venda a retalho (detergentes)",
    "34012090": "Sabões sob outras formas (sabão em pó)",
    "34011900": "Outros sabões e produtos orgânicos tensoativos em barras (sabão em barra)",
    "28289011": "Hipoclorito de sódio (água sanitária)",
    "38089419": "Outros desinfetantes",
    "38099190": "Outros agentes de apresto e acabamento dos tipos utilizados na indústria têxtil (amaciantes)",
    "39249000": "Outros artigos de uso doméstico e de higiene ou de toucador, de plástico",
    "73231000": "Esponjas, esfregões, luvas e artefatos semelhantes para limpeza, de ferro ou aço",
    "39232190": "Sacos de polímeros de etileno",
    "63071000": "Rodilhas, esfregões, panos de prato ou de cozinha, flanelas e artefatos semelhantes",
    "96031000": "Vassouras e escovas constituídas por pequenos ramos ou outras matérias vegetais",
    "96039000": "Outras vassouras, escovas e rodos",
    "38089199": "Outros inseticidas",
    "34054000": "Pastas, pós e outras preparações para arear",
    "76071990": "Outras folhas e tiras delgadas de alumínio",
    "39204390": "Outras chapas, folhas e películas de polímeros de cloreto de vinila (filme PVC)",
    "36050000": "Fósforos",
    "48183000": "Toalhas e guardanapos de mesa, de papel",
    "39241000": "Serviços de mesa e outros utensílios de mesa ou de cozinha, de plástico",
    "44029000": "Carvão vegetal, exceto de bambu",
    "48182000": "Lenços, incluindo os de desmaquiar, e toalhas de mão, de papel (papel toalha)",
    "48181000": "Papel higiênico",
    "33061000": "Dentifrícios (creme dental)",
    "96032100": "Escovas de dentes",
    "33062000": "Fios utilizados para limpar os espaços interdentais (fio dental)",
    "34011190": "Outros sabões de toucador (sabonetes)",
    "33051000": "Xampus",
    "33059000": "Outras preparações capilares (condicionador)",
    "33072010": "Desodorantes corporais e antiperspirantes, líquidos",
    "33072090": "Outros desodorantes corporais e antiperspirantes",
    "96190000": "Absorventes e tampões higiênicos, cueiros e fraldas",
    "82121020": "Aparelhos de barbear não elétricos",
    "33079000": "Outros produtos de perfumaria ou de toucador preparados (lenço umedecido)",
    "33049910": "Cremes de beleza e cremes nutritivos; loções tônicas",
    "33049990": "Outros produtos de beleza ou de maquiagem (protetor solar)",
    "56012190": "Outros artigos de pasta (ouate) de algodão (hastes flexíveis, algodão)",
    "85061019": "Outras pilhas e baterias de pilhas, de dióxido de manganês",
    "85395000": "Lâmpadas e tubos de diodos emissores de luz (LED)",
    "34060000": "Velas, pavios, círios e artigos semelhantes",
    "39191000": "Chapas, folhas, tiras, fitas, películas e outras formas planas, autoadesivas, em rolos de largura não superior a 20 cm",
    "96131000": "Isqueiros de bolso, a gás, não recarregáveis",
    "23091000": "Alimentos para cães e gatos, acondicionados para venda a retalho",
    "22019000": "Outras águas e gelo",
    "56074900": "Outros cordéis, cordas e cabos de polietileno ou de polipropileno",
}

# --------------------------------------------------------------------------
# Catálogo de produtos
# --------------------------------------------------------------------------
# Cada família: (grupo, descrição, NCM, perfil, CEST, unidade, [(variação, preço)],
#                [marcas] ou None, origem)
# A descrição final é "<descrição> <marca> <variação>".

MARCAS_GRAOS = ["BOA SAFRA", "PRATO CHEIO", "VALE VERDE"]

FAMILIAS = [
    # MERCEARIA
    (1, "ARROZ BRANCO TIPO 1", "10063021", "cesta", None, "UN", [("1KG", 6.49), ("2KG", 12.49), ("5KG", 27.90)], MARCAS_GRAOS, "0"),
    (1, "ARROZ PARBOILIZADO TIPO 1", "10063011", "cesta", None, "UN", [("1KG", 6.99), ("5KG", 29.90)], MARCAS_GRAOS[:2], "0"),
    (1, "ARROZ INTEGRAL", "10062020", "cesta", None, "UN", [("1KG", 8.49)], ["VALE VERDE"], "0"),
    (1, "FEIJÃO CARIOCA TIPO 1", "07133399", "cesta", None, "UN", [("1KG", 8.99)], ["BOA SAFRA", "PRATO CHEIO", "DONA NENA"], "0"),
    (1, "FEIJÃO PRETO TIPO 1", "07133319", "cesta", None, "UN", [("1KG", 9.49)], ["BOA SAFRA", "PRATO CHEIO", "DONA NENA"], "0"),
    (1, "FEIJÃO BRANCO", "07133399", "cesta", None, "UN", [("500G", 7.99)], ["DONA NENA"], "0"),
    (1, "LENTILHA", "07134090", "geral", None, "UN", [("500G", 9.90)], ["VALE VERDE"], "0"),
    (1, "GRÃO DE BICO", "07132090", "geral", None, "UN", [("500G", 11.90)], ["VALE VERDE"], "0"),
    (1, "AÇÚCAR REFINADO", "17019900", "cesta", None, "UN", [("1KG", 4.99), ("5KG", 22.90)], ["DOCE LAR", "CANAVIAL"], "0"),
    (1, "AÇÚCAR CRISTAL", "17011400", "cesta", None, "UN", [("2KG", 8.49), ("5KG", 19.90)], ["CANAVIAL"], "0"),
    (1, "AÇÚCAR MASCAVO", "17011300", "geral", None, "UN", [("1KG", 12.90)], ["CANAVIAL"], "0"),
    (1, "CAFÉ TORRADO E MOÍDO", "09012100", "cesta", None, "UN", [("250G", 9.90), ("500G", 18.90)], ["SERRA ALTA", "GRÃO NOBRE", "CAFEZAL"], "0"),
    (1, "CAFÉ SOLÚVEL", "21011110", "geral", None, "UN", [("100G", 14.90)], ["SERRA ALTA"], "0"),
    (1, "ÓLEO DE SOJA", "15079011", "cesta", None, "UN", [("900ML", 7.49)], ["SOJAL", "BOA SAFRA"], "0"),
    (1, "AZEITE DE OLIVA EXTRA VIRGEM", "15092000", "geral", None, "UN", [("500ML", 32.90)], ["OLIVAL", "QUINTA REAL"], "2"),
    (1, "SAL REFINADO IODADO", "25010020", "cesta", None, "UN", [("1KG", 2.79)], ["MAR AZUL"], "0"),
    (1, "SAL GROSSO PARA CHURRASCO", "25010090", "cesta", None, "UN", [("1KG", 3.49)], ["MAR AZUL"], "0"),
    (1, "MACARRÃO ESPAGUETE", "19021900", "cesta", None, "UN", [("500G", 4.49)], ["DONA NENA", "MASSA FINA"], "0"),
    (1, "MACARRÃO PARAFUSO", "19021900", "cesta", None, "UN", [("500G", 4.49)], ["DONA NENA", "MASSA FINA"], "0"),
    (1, "MACARRÃO PENNE", "19021900", "cesta", None, "UN", [("500G", 4.79)], ["DONA NENA", "MASSA FINA"], "0"),
    (1, "MACARRÃO AVE MARIA", "19021900", "cesta", None, "UN", [("500G", 4.49)], ["DONA NENA"], "0"),
    (1, "MACARRÃO COM OVOS ESPAGUETE", "19021100", "cesta", None, "UN", [("500G", 5.49)], ["MASSA FINA"], "0"),
    (1, "MACARRÃO INSTANTÂNEO", "19023000", "geral", None, "UN", [("GALINHA 85G", 1.99), ("CARNE 85G", 1.99), ("LEGUMES 85G", 1.99)], ["RAPIDINHO"], "0"),
    (1, "FARINHA DE TRIGO TIPO 1", "11010010", "cesta", None, "UN", [("1KG", 5.99), ("5KG", 24.90)], ["MOINHO SUL"], "0"),
    (1, "FARINHA DE MANDIOCA TORRADA", "11062000", "cesta", None, "UN", [("500G", 5.49)], ["DONA NENA"], "0"),
    (1, "FUBÁ MIMOSO", "11022000", "cesta", None, "UN", [("1KG", 4.29)], ["MOINHO SUL"], "0"),
    (1, "FLOCÃO DE MILHO PARA CUSCUZ", "11041900", "cesta", None, "UN", [("500G", 3.49)], ["MOINHO SUL"], "0"),
    (1, "FARINHA DE ROSCA", "19059090", "geral", None, "UN", [("500G", 5.99)], ["MOINHO SUL"], "0"),
    (1, "AMIDO DE MILHO", "11081200", "geral", None, "UN", [("500G", 7.99)], ["MOINHO SUL"], "0"),
    (1, "AVEIA EM FLOCOS", "11041200", "geral", None, "UN", [("200G", 5.49)], ["VALE VERDE"], "0"),
    (1, "LEITE CONDENSADO", "04029900", "geral", None, "UN", [("395G", 6.99)], ["LEITÍSSIMO", "FAZENDA BELA"], "0"),
    (1, "CREME DE LEITE", "04015010", "geral", None, "UN", [("200G", 3.99)], ["LEITÍSSIMO", "FAZENDA BELA"], "0"),
    (1, "LEITE EM PÓ INTEGRAL", "04022110", "cesta", None, "UN", [("400G", 18.90)], ["LEITÍSSIMO", "FAZENDA BELA"], "0"),
    (1, "ACHOCOLATADO EM PÓ", "18069000", "geral", None, "UN", [("400G", 8.99)], ["CHOCOLEITE", "NUTRICAU"], "0"),
    (1, "EXTRATO DE TOMATE", "20029090", "geral", None, "UN", [("190G", 3.29)], ["TOMATÃO", "HORTA VIVA"], "0"),
    (1, "MOLHO DE TOMATE TRADICIONAL", "20029090", "geral", None, "UN", [("340G", 2.99)], ["TOMATÃO", "HORTA VIVA"], "0"),
    (1, "MAIONESE", "21039011", "geral", None, "UN", [("500G", 9.90)], ["CREMOSA"], "0"),
    (1, "KETCHUP TRADICIONAL", "21032010", "geral", None, "UN", [("400G", 8.49)], ["CREMOSA"], "0"),
    (1, "MOSTARDA AMARELA", "21033021", "geral", None, "UN", [("200G", 7.49)], ["CREMOSA"], "0"),
    (1, "MILHO VERDE EM CONSERVA", "20058000", "geral", None, "UN", [("170G", 3.99)], ["HORTA VIVA"], "0"),
    (1, "ERVILHA EM CONSERVA", "20054000", "geral", None, "UN", [("170G", 3.79)], ["HORTA VIVA"], "0"),
    (1, "SELETA DE LEGUMES", "20059900", "geral", None, "UN", [("170G", 4.99)], ["HORTA VIVA"], "0"),
    (1, "SARDINHA EM ÓLEO", "16041310", "geral", None, "UN", [("125G", 6.49)], ["MAR ABERTO", "PESCADOR"], "0"),
    (1, "ATUM SÓLIDO EM ÓLEO", "16041410", "geral", None, "UN", [("170G", 11.90)], ["MAR ABERTO"], "0"),
    (1, "ATUM RALADO EM ÓLEO", "16041410", "geral", None, "UN", [("170G", 8.90)], ["MAR ABERTO"], "0"),
    (1, "GELATINA EM PÓ", "21069090", "geral", None, "UN", [("MORANGO 20G", 1.99), ("UVA 20G", 1.99), ("LIMÃO 20G", 1.99), ("ABACAXI 20G", 1.99)], ["DOCINHO"], "0"),
    (1, "FERMENTO QUÍMICO EM PÓ", "21023000", "geral", None, "UN", [("100G", 4.49)], ["DOCINHO"], "0"),
    (1, "FERMENTO BIOLÓGICO SECO", "21021090", "geral", None, "UN", [("10G", 1.99)], ["DOCINHO"], "0"),
    (1, "VINAGRE DE ÁLCOOL", "22090000", "geral", None, "UN", [("750ML", 2.99)], ["CASA NOVA"], "0"),
    (1, "VINAGRE DE MAÇÃ", "22090000", "geral", None, "UN", [("750ML", 4.49)], ["CASA NOVA"], "0"),
    (1, "TEMPERO COMPLETO", "21039021", "geral", None, "UN", [("300G", 4.99)], ["SABOR DA VÓ"], "0"),
    (1, "CALDO DE GALINHA", "21041011", "geral", None, "UN", [("57G", 2.49)], ["SABOR DA VÓ"], "0"),
    (1, "CALDO DE CARNE", "21041011", "geral", None, "UN", [("57G", 2.49)], ["SABOR DA VÓ"], "0"),
    (1, "BISCOITO CREAM CRACKER", "19059020", "geral", None, "UN", [("400G", 5.49)], ["CROCANTE", "TRIGOLAR"], "0"),
    (1, "BISCOITO MAISENA", "19053100", "geral", None, "UN", [("400G", 5.29)], ["TRIGOLAR"], "0"),
    (1, "BISCOITO RECHEADO", "19053100", "geral", None, "UN", [("CHOCOLATE 130G", 2.99), ("MORANGO 130G", 2.99)], ["CROCANTE", "TRIGOLAR"], "0"),
    (1, "BISCOITO WAFER CHOCOLATE", "19053200", "geral", None, "UN", [("140G", 3.49)], ["CROCANTE"], "0"),
    (1, "ROSQUINHA DE COCO", "19053100", "geral", None, "UN", [("400G", 4.29)], ["TRIGOLAR"], "0"),
    (1, "CHOCOLATE AO LEITE", "18063210", "geral", None, "UN", [("90G", 6.99)], ["CACAU REAL", "CHOCOLEITE"], "0"),
    (1, "CHOCOLATE MEIO AMARGO", "18063210", "geral", None, "UN", [("90G", 7.49)], ["CACAU REAL"], "0"),
    (1, "BALA DE GOMA SORTIDA", "17049020", "geral", None, "UN", [("100G", 3.49)], ["DOCINHO"], "0"),
    (1, "CAIXA DE BOMBONS SORTIDOS", "18063210", "geral", None, "CX", [("250G", 15.90)], ["CACAU REAL"], "0"),
    (1, "PIPOCA PARA MICRO-ONDAS MANTEIGA", "19041000", "geral", None, "UN", [("100G", 3.99)], ["ESTOURA"], "0"),
    (1, "MILHO DE PIPOCA", "10059010", "cesta", None, "UN", [("500G", 4.49)], ["ESTOURA"], "0"),
    (1, "AMENDOIM TORRADO SEM PELE", "20081100", "geral", None, "UN", [("500G", 11.90)], ["ESTOURA"], "0"),
    (1, "BATATA PALHA TRADICIONAL", "20052000", "geral", None, "UN", [("100G", 4.99)], ["CROCANTE"], "0"),
    (1, "SALGADINHO DE MILHO", "19041000", "geral", None, "UN", [("QUEIJO 80G", 4.49), ("REQUEIJÃO 80G", 4.49)], ["CROCANTE"], "0"),
    (1, "CEREAL MATINAL DE MILHO", "19041000", "geral", None, "UN", [("300G", 12.90)], ["TRIGOLAR"], "0"),
    (1, "ADOÇANTE LÍQUIDO SUCRALOSE", "21069090", "geral", None, "UN", [("100ML", 5.99)], ["DOCE LAR"], "0"),
    (1, "MEL DE ABELHA", "04090000", "geral", None, "UN", [("300G", 16.90)], ["APIÁRIO"], "0"),
    (1, "GOIABADA CASCÃO", "20079990", "geral", None, "UN", [("300G", 5.99)], ["DONA NENA"], "0"),
    (1, "DOCE DE LEITE", "19019020", "geral", None, "UN", [("400G", 9.49)], ["FAZENDA BELA"], "0"),
    (1, "PALMITO PUPUNHA EM CONSERVA", "20089100", "geral", None, "UN", [("300G", 14.90)], ["HORTA VIVA"], "0"),
    (1, "AZEITONA VERDE", "20057000", "geral", None, "UN", [("200G", 7.99)], ["OLIVAL"], "0"),
    (1, "LEITE DE COCO", "21069090", "geral", None, "UN", [("200ML", 3.99)], ["COQUEIRAL"], "0"),
    (1, "COCO RALADO", "08011100", "geral", None, "UN", [("100G", 4.49)], ["COQUEIRAL"], "0"),
    (1, "CHÁ MATE TOSTADO", "09030090", "geral", None, "UN", [("250G", 8.49)], ["ERVAL"], "0"),
    (1, "CHÁ DE CAMOMILA 10 SAQUINHOS", "12119090", "geral", None, "UN", [("10G", 3.99)], ["ERVAL"], "0"),
    # BEBIDAS
    (2, "REFRIGERANTE COLA", "22021000", "st_mono", "0301100", "UN", [("2L", 9.99), ("600ML", 5.99), ("350ML LATA", 4.49)], None, "0"),
    (2, "REFRIGERANTE COLA ZERO", "22021000", "st_mono", "0301100", "UN", [("2L", 9.99), ("350ML LATA", 4.49)], None, "0"),
    (2, "REFRIGERANTE GUARANÁ", "22021000", "st_mono", "0301100", "UN", [("2L", 8.49), ("600ML", 5.49), ("350ML LATA", 3.99)], None, "0"),
    (2, "REFRIGERANTE GUARANÁ ZERO", "22021000", "st_mono", "0301100", "UN", [("2L", 8.49), ("350ML LATA", 3.99)], None, "0"),
    (2, "REFRIGERANTE LARANJA", "22021000", "st_mono", "0301100", "UN", [("2L", 7.49), ("350ML LATA", 3.79)], None, "0"),
    (2, "REFRIGERANTE LIMÃO", "22021000", "st_mono", "0301100", "UN", [("2L", 7.49), ("350ML LATA", 3.79)], None, "0"),
    (2, "REFRIGERANTE UVA", "22021000", "st_mono", "0301100", "UN", [("2L", 7.49), ("350ML LATA", 3.79)], None, "0"),
    (2, "REFRIGERANTE TUBAÍNA", "22021000", "st_mono", "0301100", "UN", [("2L", 5.99)], None, "0"),
    (2, "REFRIGERANTE COLA", "22021000", "st_mono", "0301000", "UN", [("290ML VIDRO", 3.49)], None, "0"),
    (2, "ÁGUA MINERAL SEM GÁS", "22011000", "st_mono", None, "UN", [("500ML", 1.99), ("1,5L", 3.49), ("5L", 7.99)], ["FONTE CLARA"], "0"),
    (2, "ÁGUA MINERAL SEM GÁS 1,5L FARDO 6 UNIDADES", "22011000", "st_mono", None, "FD", [("", 18.90)], ["FONTE CLARA"], "0"),
    (2, "ÁGUA MINERAL COM GÁS", "22011000", "st_mono", None, "UN", [("500ML", 2.49)], ["FONTE CLARA"], "0"),
    (2, "SUCO DE LARANJA INTEGRAL", "20091200", "geral", None, "UN", [("1L", 8.99)], ["POMAR"], "0"),
    (2, "SUCO DE UVA INTEGRAL", "20096100", "geral", None, "UN", [("1L", 12.90)], ["POMAR"], "0"),
    (2, "NÉCTAR DE FRUTAS", "22029900", "st_mono", None, "UN", [("PÊSSEGO 1L", 6.49), ("MARACUJÁ 1L", 6.49), ("MANGA 1L", 6.49)], ["POMAR"], "0"),
    (2, "REFRESCO EM PÓ", "21069010", "geral", None, "UN", [("LARANJA 25G", 0.99), ("UVA 25G", 0.99), ("LIMÃO 25G", 0.99), ("MARACUJÁ 25G", 0.99)], ["POMAR"], "0"),
    (2, "CERVEJA PILSEN", "22030000", "st_mono", None, "UN", [("350ML LATA", 3.99), ("269ML LATA", 2.99)], ["BRAVA", "SERRANA"], "0"),
    (2, "CERVEJA PILSEN 600ML GARRAFA RETORNÁVEL", "22030000", "st_mono", "0302100", "UN", [("", 7.99)], ["BRAVA", "SERRANA"], "0"),
    (2, "CERVEJA PURO MALTE", "22030000", "st_mono", None, "UN", [("350ML LATA", 4.99)], ["SERRANA"], "0"),
    (2, "CERVEJA SEM ÁLCOOL 600ML GARRAFA RETORNÁVEL", "22029100", "st_mono", "0302200", "UN", [("", 8.49)], ["BRAVA"], "0"),
    (2, "CERVEJA SEM ÁLCOOL", "22029100", "st_mono", None, "UN", [("350ML LATA", 4.49)], ["BRAVA"], "0"),
    (2, "VINHO TINTO SECO CABERNET SAUVIGNON", "22042100", "alcool", None, "UN", [("750ML", 39.90)], ["VALLE ANDINO"], "2"),
    (2, "VINHO BRANCO SECO CHARDONNAY", "22042100", "alcool", None, "UN", [("750ML", 42.90)], ["VALLE ANDINO"], "2"),
    (2, "VINHO TINTO SUAVE", "22042100", "alcool", None, "UN", [("750ML", 19.90)], ["COLINA GAÚCHA"], "0"),
    (2, "CACHAÇA ENVELHECIDA", "22084000", "alcool", None, "UN", [("965ML", 19.90)], ["ALAMBIQUE VELHO"], "0"),
    (2, "VODCA", "22086000", "alcool", None, "UN", [("1L", 34.90)], ["ESTEPE"], "0"),
    (2, "UÍSQUE 8 ANOS", "22083020", "alcool", None, "UN", [("1L", 89.90)], ["HIGHLAND"], "2"),
    (2, "ENERGÉTICO", "22029900", "st_mono", None, "UN", [("250ML LATA", 8.99)], ["TURBO"], "0"),
    (2, "ISOTÔNICO", "22029900", "st_mono", None, "UN", [("LIMÃO 500ML", 5.49), ("LARANJA 500ML", 5.49)], ["TURBO"], "0"),
    (2, "BEBIDA LÁCTEA ACHOCOLATADA", "22029900", "st_mono", None, "UN", [("200ML", 2.99)], ["CHOCOLEITE"], "0"),
    (2, "CHÁ GELADO DE LIMÃO", "22029900", "st_mono", None, "UN", [("1,5L", 6.99)], ["ERVAL"], "0"),
    (2, "ÁGUA DE COCO", "20098990", "geral", None, "UN", [("1L", 8.99)], ["COQUEIRAL"], "0"),
    # FRIOS E LATICÍNIOS
    (6, "LEITE UHT INTEGRAL", "04012010", "cesta", None, "UN", [("1L", 4.99)], ["LEITÍSSIMO", "FAZENDA BELA"], "0"),
    (6, "LEITE UHT SEMIDESNATADO", "04012010", "cesta", None, "UN", [("1L", 5.29)], ["LEITÍSSIMO"], "0"),
    (6, "LEITE UHT DESNATADO", "04011010", "cesta", None, "UN", [("1L", 5.29)], ["FAZENDA BELA"], "0"),
    (6, "IOGURTE NATURAL INTEGRAL", "04032000", "geral", None, "UN", [("170G", 2.99)], ["FAZENDA BELA"], "0"),
    (6, "BEBIDA LÁCTEA FERMENTADA MORANGO", "04039000", "geral", None, "UN", [("900G", 7.99)], ["FAZENDA BELA"], "0"),
    (6, "LEITE FERMENTADO 6 UNIDADES", "04039000", "geral", None, "UN", [("480G", 7.49)], ["LEITÍSSIMO"], "0"),
    (6, "MANTEIGA COM SAL", "04051000", "geral", None, "UN", [("200G", 13.90)], ["FAZENDA BELA"], "0"),
    (6, "MARGARINA COM SAL", "15171000", "geral", None, "UN", [("500G", 7.99), ("250G", 4.99)], ["CREMOSA"], "0"),
    (6, "REQUEIJÃO CREMOSO", "04061090", "geral", None, "UN", [("200G", 8.99)], ["FAZENDA BELA", "LEITÍSSIMO"], "0"),
    (6, "QUEIJO PARMESÃO RALADO", "04062000", "geral", None, "UN", [("50G", 6.49)], ["FAZENDA BELA"], "0"),
    (6, "QUEIJO MUSSARELA FATIADO", "04061010", "geral", None, "KG", [("", 49.90)], None, "0"),
    (6, "QUEIJO PRATO FATIADO", "04069020", "geral", None, "KG", [("", 54.90)], None, "0"),
    (6, "QUEIJO MINAS FRESCAL", "04061090", "geral", None, "KG", [("", 39.90)], None, "0"),
    (6, "PRESUNTO COZIDO FATIADO", "16024100", "geral", None, "KG", [("", 32.90)], None, "0"),
    (6, "MORTADELA FATIADA", "16010000", "geral", None, "KG", [("", 19.90)], None, "0"),
    (6, "SALAME ITALIANO", "16010000", "geral", None, "KG", [("", 69.90)], None, "0"),
    (6, "PEITO DE PERU DEFUMADO FATIADO", "16023100", "geral", None, "KG", [("", 59.90)], None, "0"),
    (6, "SALSICHA HOT DOG", "16010000", "geral", None, "KG", [("", 14.90)], None, "0"),
    (6, "OVOS BRANCOS GRANDES", "04072100", "hort", None, "DZ", [("DÚZIA", 11.99)], ["GRANJA FELIZ"], "0"),
    (6, "OVOS VERMELHOS GRANDES", "04072100", "hort", None, "DZ", [("DÚZIA", 13.49)], ["GRANJA FELIZ"], "0"),
    (6, "OVOS BRANCOS BANDEJA 30 UNIDADES", "04072100", "hort", None, "BD", [("", 27.90)], ["GRANJA FELIZ"], "0"),
    # PADARIA
    (5, "PÃO FRANCÊS", "19059090", "cesta", None, "KG", [("", 16.90)], None, "0"),
    (5, "PÃO DE FORMA TRADICIONAL", "19059010", "geral", None, "UN", [("500G", 8.49)], ["TRIGOLAR"], "0"),
    (5, "PÃO DE FORMA INTEGRAL", "19059010", "geral", None, "UN", [("500G", 9.49)], ["TRIGOLAR"], "0"),
    (5, "BISNAGUINHA", "19059090", "geral", None, "UN", [("300G", 7.99)], ["TRIGOLAR"], "0"),
    (5, "PÃO PARA HAMBÚRGUER 4 UNIDADES", "19059090", "geral", None, "PCT", [("200G", 6.49)], ["TRIGOLAR"], "0"),
    (5, "PÃO PARA HOT DOG 6 UNIDADES", "19059090", "geral", None, "PCT", [("300G", 5.99)], ["TRIGOLAR"], "0"),
    (5, "TORRADA TRADICIONAL", "19054000", "geral", None, "UN", [("160G", 5.49)], ["TRIGOLAR"], "0"),
    (5, "MASSA DE PÃO DE QUEIJO CONGELADA", "19012000", "geral", None, "UN", [("1KG", 24.90)], ["MINEIRINHO"], "0"),
    (5, "BOLO DE CHOCOLATE CASEIRO", "19059090", "geral", None, "UN", [("", 18.90)], None, "0"),
    (5, "BOLO DE FUBÁ CASEIRO", "19059090", "geral", None, "UN", [("", 14.90)], None, "0"),
    (5, "SONHO DE CREME", "19059090", "geral", None, "UN", [("", 4.50)], None, "0"),
    (5, "CROISSANT DE PRESUNTO E QUEIJO", "19059090", "geral", None, "UN", [("", 6.50)], None, "0"),
    (5, "ROSCA DOCE COM COCO", "19059090", "geral", None, "UN", [("", 12.90)], None, "0"),
    (5, "SALGADO ASSADO", "19059090", "geral", None, "UN", [("", 6.50)], None, "0"),
    (5, "PÃO DE QUEIJO ASSADO", "19059090", "geral", None, "KG", [("", 39.90)], None, "0"),
    # LIMPEZA
    (7, "DETERGENTE LÍQUIDO", "34025000", "geral", None, "UN", [("NEUTRO 500ML", 2.49), ("LIMÃO 500ML", 2.49), ("COCO 500ML", 2.49)], ["BRILHO"], "0"),
    (7, "SABÃO EM PÓ", "34012090", "st", "1100200", "UN", [("1KG", 14.90), ("2KG", 26.90)], ["BRILHO", "LAVA MAIS"], "0"),
    (7, "SABÃO EM BARRA 5 UNIDADES", "34011900", "geral", None, "PCT", [("1KG", 8.99)], ["LAVA MAIS"], "0"),
    (7, "SABÃO LÍQUIDO PARA ROUPAS", "34025000", "geral", None, "UN", [("3L", 29.90)], ["LAVA MAIS"], "0"),
    (7, "ÁGUA SANITÁRIA", "28289011", "geral", None, "UN", [("2L", 5.49)], ["BRILHO"], "0"),
    (7, "DESINFETANTE", "38089419", "geral", None, "UN", [("LAVANDA 2L", 8.99), ("EUCALIPTO 2L", 8.99), ("PINHO 2L", 8.99)], ["BRILHO"], "0"),
    (7, "AMACIANTE DE ROUPAS", "38099190", "geral", None, "UN", [("AZUL 2L", 12.90), ("ROSA 2L", 12.90)], ["LAVA MAIS"], "0"),
    (7, "LIMPADOR MULTIUSO", "34025000", "geral", None, "UN", [("500ML", 4.49)], ["BRILHO"], "0"),
    (7, "ESPONJA DUPLA FACE 3 UNIDADES", "39249000", "geral", None, "PCT", [("", 3.99)], ["BRILHO"], "0"),
    (7, "LÃ DE AÇO 8 UNIDADES", "73231000", "geral", None, "PCT", [("60G", 2.99)], ["BRILHO"], "0"),
    (7, "SACO PARA LIXO 10 UNIDADES", "39232190", "geral", None, "PCT", [("50L", 5.99), ("100L", 7.99)], ["CASA NOVA"], "0"),
    (7, "PANO DE CHÃO ALVEJADO", "63071000", "geral", None, "UN", [("", 4.99)], ["CASA NOVA"], "0"),
    (7, "VASSOURA DE PELO", "96039000", "geral", None, "UN", [("", 14.90)], ["CASA NOVA"], "0"),
    (7, "RODO DE PLÁSTICO", "96039000", "geral", None, "UN", [("40CM", 12.90)], ["CASA NOVA"], "0"),
    (7, "ÁLCOOL ETÍLICO 70%", "38089419", "geral", None, "UN", [("1L", 8.49)], ["BRILHO"], "0"),
    (7, "INSETICIDA AEROSSOL", "38089199", "geral", None, "UN", [("300ML", 15.90)], ["MATA TUDO"], "0"),
    (7, "SAPÓLIO CREMOSO", "34054000", "geral", None, "UN", [("300ML", 7.99)], ["BRILHO"], "0"),
    (7, "PAPEL ALUMÍNIO", "76071990", "geral", None, "UN", [("30CM X 7,5M", 5.99)], ["CASA NOVA"], "0"),
    (7, "FILME PVC", "39204390", "geral", None, "UN", [("28CM X 30M", 6.99)], ["CASA NOVA"], "0"),
    (7, "FÓSFORO 10 CAIXAS", "36050000", "geral", None, "PCT", [("", 3.99)], ["CHAMA"], "0"),
    (7, "GUARDANAPO DE PAPEL 50 UNIDADES", "48183000", "geral", None, "PCT", [("", 2.49)], ["CASA NOVA"], "0"),
    (7, "COPO DESCARTÁVEL 200ML 100 UNIDADES", "39241000", "geral", None, "PCT", [("", 6.99)], ["CASA NOVA"], "0"),
    (7, "CARVÃO VEGETAL", "44029000", "geral", None, "SC", [("3KG", 17.90)], ["BRASA FORTE"], "0"),
    (7, "PAPEL TOALHA 2 ROLOS", "48182000", "geral", None, "PCT", [("", 6.49)], ["MACIEZ"], "0"),
    # HIGIENE E PERFUMARIA
    (8, "PAPEL HIGIÊNICO FOLHA DUPLA 12 ROLOS", "48181000", "geral", None, "PCT", [("30M", 19.90)], ["MACIEZ", "NUVEM"], "0"),
    (8, "PAPEL HIGIÊNICO FOLHA SIMPLES 4 ROLOS", "48181000", "geral", None, "PCT", [("30M", 6.99)], ["NUVEM"], "0"),
    (8, "CREME DENTAL", "33061000", "mono", None, "UN", [("90G", 4.49)], ["SORRISO", "DENTIL"], "0"),
    (8, "ESCOVA DENTAL MACIA", "96032100", "geral", None, "UN", [("", 5.99)], ["SORRISO"], "0"),
    (8, "FIO DENTAL", "33062000", "mono", None, "UN", [("50M", 6.99)], ["DENTIL"], "0"),
    (8, "SABONETE EM BARRA", "34011190", "mono", None, "UN", [("ERVA DOCE 85G", 2.49), ("LAVANDA 85G", 2.49), ("AVEIA 85G", 2.49)], ["PÉTALA"], "0"),
    (8, "XAMPU", "33051000", "mono", None, "UN", [("CABELOS NORMAIS 350ML", 14.90), ("ANTICASPA 350ML", 17.90)], ["PÉTALA"], "0"),
    (8, "CONDICIONADOR", "33059000", "mono", None, "UN", [("350ML", 15.90)], ["PÉTALA"], "0"),
    (8, "DESODORANTE AEROSSOL", "33072010", "mono", None, "UN", [("MASCULINO 150ML", 13.90), ("FEMININO 150ML", 13.90)], ["FRESCOR"], "0"),
    (8, "DESODORANTE ROLL-ON", "33072090", "mono", None, "UN", [("50ML", 9.90)], ["FRESCOR"], "0"),
    (8, "ABSORVENTE COM ABAS 8 UNIDADES", "96190000", "geral", None, "PCT", [("", 5.49)], ["DELICADA"], "0"),
    (8, "FRALDA DESCARTÁVEL", "96190000", "geral", None, "PCT", [("M 30 UNIDADES", 39.90), ("G 30 UNIDADES", 39.90), ("XG 28 UNIDADES", 42.90)], ["BEBÊ FELIZ"], "0"),
    (8, "APARELHO DE BARBEAR 2 UNIDADES", "82121020", "geral", None, "PCT", [("", 7.99)], ["FIO CERTO"], "2"),
    (8, "LENÇO UMEDECIDO 50 UNIDADES", "33079000", "mono", None, "PCT", [("", 9.99)], ["BEBÊ FELIZ"], "0"),
    (8, "CREME HIDRATANTE CORPORAL", "33049910", "mono", None, "UN", [("200ML", 16.90)], ["PÉTALA"], "0"),
    (8, "HASTES FLEXÍVEIS 75 UNIDADES", "56012190", "geral", None, "UN", [("", 3.99)], ["DELICADA"], "0"),
    (8, "ALGODÃO HIDRÓFILO", "56012190", "geral", None, "UN", [("50G", 4.29)], ["DELICADA"], "0"),
    (8, "PROTETOR SOLAR FPS 30", "33049990", "mono", None, "UN", [("120ML", 39.90)], ["FRESCOR"], "0"),
    # BAZAR E UTILIDADES
    (9, "PILHA ALCALINA AA 2 UNIDADES", "85061019", "st", None, "PCT", [("", 11.90)], ["VOLTA"], "2"),
    (9, "PILHA ALCALINA AAA 2 UNIDADES", "85061019", "st", None, "PCT", [("", 11.90)], ["VOLTA"], "2"),
    (9, "LÂMPADA LED BULBO 9W BIVOLT", "85395000", "st", None, "UN", [("", 12.90)], ["CLARIDADE"], "2"),
    (9, "VELA BRANCA 8 UNIDADES", "34060000", "geral", None, "PCT", [("", 7.99)], ["CHAMA"], "0"),
    (9, "FITA ADESIVA TRANSPARENTE", "39191000", "geral", None, "UN", [("12MM X 30M", 2.99)], ["CASA NOVA"], "0"),
    (9, "ISQUEIRO DESCARTÁVEL", "96131000", "geral", None, "UN", [("", 4.99)], ["CHAMA"], "2"),
    (9, "RAÇÃO PARA CÃES ADULTOS CARNE", "23091000", "geral", None, "UN", [("1KG", 15.90)], ["AMIGO FIEL"], "0"),
    (9, "RAÇÃO PARA GATOS ADULTOS PEIXE", "23091000", "geral", None, "UN", [("1KG", 18.90)], ["AMIGO FIEL"], "0"),
    (9, "GELO EM CUBOS", "22019000", "geral", None, "SC", [("5KG", 12.00)], ["POLAR"], "0"),
    (9, "CORDA PARA VARAL", "56074900", "geral", None, "M", [("", 1.50)], None, "0"),
]

# Hortifruti e açougue: produtos de balança e itens sem código de barras
# (grupo, descrição, NCM, perfil, unidade, preço, origem)
GRANEL = [
    (3, "BANANA PRATA", "08039000", "hort", "KG", 6.99, "0"),
    (3, "BANANA NANICA", "08039000", "hort", "KG", 5.49, "0"),
    (3, "MAÇÃ GALA", "08081000", "hort", "KG", 9.99, "0"),
    (3, "MAÇÃ FUJI", "08081000", "hort", "KG", 11.99, "0"),
    (3, "PERA WILLIAMS", "08083000", "hort", "KG", 14.99, "2"),
    (3, "LARANJA PERA", "08051000", "hort", "KG", 4.49, "0"),
    (3, "LIMÃO TAHITI", "08055000", "hort", "KG", 5.99, "0"),
    (3, "MAMÃO PAPAIA", "08072000", "hort", "KG", 8.99, "0"),
    (3, "MELANCIA", "08071100", "hort", "KG", 2.99, "0"),
    (3, "MELÃO AMARELO", "08071900", "hort", "KG", 5.99, "0"),
    (3, "UVA ITÁLIA", "08061000", "hort", "KG", 12.99, "0"),
    (3, "MANGA PALMER", "08045020", "hort", "KG", 7.49, "0"),
    (3, "ABACAXI PÉROLA", "08043000", "hort", "UN", 7.99, "0"),
    (3, "TOMATE ITALIANO", "07020000", "hort", "KG", 7.99, "0"),
    (3, "TOMATE CEREJA BANDEJA 250G", "07020000", "hort", "BD", 5.99, "0"),
    (3, "BATATA INGLESA", "07019000", "hort", "KG", 5.49, "0"),
    (3, "BATATA DOCE", "07142000", "hort", "KG", 4.99, "0"),
    (3, "CEBOLA", "07031019", "hort", "KG", 4.99, "0"),
    (3, "ALHO", "07032090", "hort", "KG", 29.90, "2"),
    (3, "CENOURA", "07061000", "hort", "KG", 4.99, "0"),
    (3, "BETERRABA", "07069000", "hort", "KG", 4.99, "0"),
    (3, "ABOBRINHA ITALIANA", "07099300", "hort", "KG", 5.99, "0"),
    (3, "CHUCHU", "07099990", "hort", "KG", 3.99, "0"),
    (3, "PEPINO JAPONÊS", "07070000", "hort", "KG", 4.99, "0"),
    (3, "PIMENTÃO VERDE", "07096000", "hort", "KG", 8.99, "0"),
    (3, "MANDIOCA DESCASCADA", "07141000", "hort", "KG", 5.49, "0"),
    (3, "ALFACE CRESPA", "07051100", "hort", "UN", 2.99, "0"),
    (3, "REPOLHO VERDE", "07049000", "hort", "KG", 3.99, "0"),
    (3, "BRÓCOLIS NINJA", "07041000", "hort", "UN", 6.99, "0"),
    (3, "COUVE MANTEIGA MAÇO", "07049000", "hort", "UN", 2.99, "0"),
    (3, "CHEIRO VERDE MAÇO", "07099990", "hort", "UN", 2.49, "0"),
    (4, "CARNE BOVINA PATINHO", "02013000", "carne", "KG", 42.90, "0"),
    (4, "CARNE BOVINA ACÉM", "02013000", "carne", "KG", 32.90, "0"),
    (4, "CARNE BOVINA COXÃO MOLE", "02013000", "carne", "KG", 44.90, "0"),
    (4, "CARNE BOVINA ALCATRA", "02013000", "carne", "KG", 49.90, "0"),
    (4, "CARNE BOVINA PICANHA", "02013000", "carne", "KG", 79.90, "0"),
    (4, "CARNE BOVINA MÚSCULO", "02013000", "carne", "KG", 34.90, "0"),
    (4, "CARNE MOÍDA DE PRIMEIRA", "02013000", "carne", "KG", 39.90, "0"),
    (4, "COSTELA BOVINA EM TIRAS", "02012090", "carne", "KG", 26.90, "0"),
    (4, "FRANGO INTEIRO CONGELADO", "02071200", "carne", "KG", 11.99, "0"),
    (4, "PEITO DE FRANGO CONGELADO", "02071400", "carne", "KG", 18.90, "0"),
    (4, "COXA E SOBRECOXA DE FRANGO", "02071400", "carne", "KG", 12.99, "0"),
    (4, "FILÉ DE PEITO DE FRANGO", "02071400", "carne", "KG", 24.90, "0"),
    (4, "ASA DE FRANGO", "02071400", "carne", "KG", 19.90, "0"),
    (4, "LOMBO SUÍNO", "02031900", "carne", "KG", 27.90, "0"),
    (4, "BISTECA SUÍNA", "02031900", "carne", "KG", 22.90, "0"),
    (4, "COSTELINHA SUÍNA", "02031900", "carne", "KG", 29.90, "0"),
    (4, "LINGUIÇA TOSCANA", "16010000", "geral", "KG", 21.90, "0"),
    (4, "LINGUIÇA CALABRESA", "16010000", "geral", "KG", 25.90, "0"),
    (4, "CARNE SECA DIANTEIRO", "02102000", "carne", "KG", 54.90, "0"),
    (4, "FILÉ DE TILÁPIA CONGELADO", "03046100", "carne", "KG", 49.90, "0"),
]

# Serviços: (descrição, preço, item da lista de serviços da LC 116)
SERVICOS = [
    ("SERVIÇO DE ENTREGA EM DOMICÍLIO", 8.00, "1602"),
    ("SERVIÇO DE EMBALAGEM PARA PRESENTE", 5.00, "1405"),
    ("SERVIÇO DE CÓPIA DE CHAVE", 10.00, "1401"),
    ("SERVIÇO DE AFIAÇÃO DE FACAS E TESOURAS", 12.00, "1401"),
]
NBS_SERVICOS = {"1602": "106011900", "1405": "118059000", "1401": "120019000"}
LC116_DESC = {
    "0101": "Análise e desenvolvimento de sistemas",
    "0102": "Programação",
    "0103": "Processamento, armazenamento ou hospedagem de dados, textos, imagens, vídeos, páginas eletrônicas, aplicativos e sistemas de informação",
    "0104": "Elaboração de programas de computadores, inclusive de jogos eletrônicos",
    "0105": "Licenciamento ou cessão de direito de uso de programas de computação",
    "0106": "Assessoria e consultoria em informática",
    "0107": "Suporte técnico em informática, inclusive instalação, configuração e manutenção de programas de computação e bancos de dados",
    "0108": "Planejamento, confecção, manutenção e atualização de páginas eletrônicas",
    "0601": "Barbearia, cabeleireiros, manicuros, pedicuros e congêneres",
    "0602": "Esteticistas, tratamento de pele, depilação e congêneres",
    "0701": "Engenharia, agronomia, agrimensura, arquitetura, geologia, urbanismo, paisagismo e congêneres",
    "0702": "Execução, por administração, empreitada ou subempreitada, de obras de construção civil",
    "0710": "Limpeza, manutenção e conservação de vias e logradouros públicos, imóveis, chaminés, piscinas, parques, jardins e congêneres",
    "0802": "Instrução, treinamento, orientação pedagógica e educacional, avaliação de conhecimentos de qualquer natureza",
    "1101": "Guarda e estacionamento de veículos terrestres automotores, de aeronaves e de embarcações",
    "1302": "Fonografia ou gravação de sons, inclusive trucagem, dublagem, mixagem e congêneres",
    "1303": "Fotografia e cinematografia, inclusive revelação, ampliação, cópia, reprodução, trucagem e congêneres",
    "1305": "Composição gráfica, inclusive confecção de impressos gráficos, fotocomposição, clicheria, zincografia, litografia e fotolitografia",
    "1401": "Lubrificação, limpeza, lustração, revisão, carga e recarga, conserto, restauração, blindagem, manutenção e conservação de máquinas, veículos, aparelhos, equipamentos, motores, elevadores ou de qualquer objeto",
    "1402": "Assistência técnica",
    "1403": "Recondicionamento de motores",
    "1404": "Recauchutagem ou regeneração de pneus",
    "1405": "Restauração, recondicionamento, acondicionamento, pintura, beneficiamento, lavagem, secagem, tingimento, galvanoplastia, anodização, corte, recorte, plastificação, costura, acabamento, polimento e congêneres de objetos quaisquer",
    "1406": "Instalação e montagem de aparelhos, máquinas e equipamentos, prestados ao usuário final",
    "1409": "Alfaiataria e costura, quando o material for fornecido pelo usuário final, exceto aviamento",
    "1410": "Tinturaria e lavanderia",
    "1411": "Tapeçaria e reforma de estofamentos em geral",
    "1412": "Funilaria e lanternagem",
    "1413": "Carpintaria e serralheria",
    "1601": "Serviços de transporte coletivo municipal rodoviário, metroviário, ferroviário e aquaviário de passageiros",
    "1602": "Outros serviços de transporte de natureza municipal",
    "1701": "Assessoria ou consultoria de qualquer natureza, não contida em outros itens desta lista",
    "1702": "Datilografia, digitação, estenografia, expediente, secretaria em geral, resposta audível, redação, edição, interpretação, revisão, tradução, apoio e infraestrutura administrativa e congêneres",
    "1706": "Propaganda e publicidade, inclusive promoção de vendas, planejamento de campanhas ou sistemas de publicidade",
    "1711": "Organização de festas e recepções; bufê",
    "1719": "Contabilidade, inclusive serviços técnicos e auxiliares",
    "2501": "Funerais, inclusive fornecimento de caixão, urna ou esquifes; aluguel de capela",
    "2601": "Serviços de coleta, remessa ou entrega de correspondências, documentos, objetos, bens ou valores, inclusive pelos correios e suas agências franqueadas; courrier e congêneres",
    "3301": "Serviços de desembaraço aduaneiro, comissários, despachantes e congêneres",
    "3501": "Serviços de reportagem, assessoria de imprensa, jornalismo e relações públicas",
    "3801": "Serviços de museologia",
    "3901": "Serviços de ourivesaria e lapidação (quando o material for fornecido pelo tomador do serviço)",
    "4001": "Obras de arte sob encomenda",
}

# Produtos com dados fiscais incompletos (a janela de correção de tributação
# tem trabalho): descrição -> coluna que fica vazia
INCOMPLETOS = {
    "BOLO DE FUBÁ CASEIRO": "NCM",
    "ROSCA DOCE COM COCO": "NCM",
    "SALGADO ASSADO": "NCM",
    "PANO DE CHÃO ALVEJADO CASA NOVA": "CFOP",
    "VASSOURA DE PELO CASA NOVA": "CFOP",
    "GUARDANAPO DE PAPEL 50 UNIDADES CASA NOVA": "CFOP",
    "ISQUEIRO DESCARTÁVEL CHAMA": "CSOSN",
}

# Informação adicional (INFO_PRODUTO) por trecho da descrição
INFO_PRODUTO = [
    ("PÃO DE QUEIJO", "NÃO CONTÉM GLÚTEN."),
    ("SEM ÁLCOOL", "CONTÉM GLÚTEN."),
    ("PÃO", "CONTÉM GLÚTEN."),
    ("BOLO", "CONTÉM GLÚTEN E LACTOSE."),
    ("BISCOITO", "CONTÉM GLÚTEN."),
    ("MACARRÃO", "CONTÉM GLÚTEN."),
    ("LEITE UHT", "APÓS ABERTO, CONSERVAR EM GELADEIRA E CONSUMIR EM ATÉ 3 DIAS."),
    ("QUEIJO", "MANTER REFRIGERADO ENTRE 0 E 10 °C."),
    ("PRESUNTO", "MANTER REFRIGERADO ENTRE 0 E 10 °C."),
    ("CONGELAD", "MANTER CONGELADO A -18 °C OU MAIS FRIO."),
    ("CERVEJA", "EVITE O CONSUMO EXCESSIVO DE ÁLCOOL. VENDA PROIBIDA PARA MENORES DE 18 ANOS."),
    ("VINHO", "EVITE O CONSUMO EXCESSIVO DE ÁLCOOL. VENDA PROIBIDA PARA MENORES DE 18 ANOS."),
    ("CACHAÇA", "EVITE O CONSUMO EXCESSIVO DE ÁLCOOL. VENDA PROIBIDA PARA MENORES DE 18 ANOS."),
    ("VODCA", "EVITE O CONSUMO EXCESSIVO DE ÁLCOOL. VENDA PROIBIDA PARA MENORES DE 18 ANOS."),
    ("UÍSQUE", "EVITE O CONSUMO EXCESSIVO DE ÁLCOOL. VENDA PROIBIDA PARA MENORES DE 18 ANOS."),
    ("ISQUEIRO", "MANTER FORA DO ALCANCE DE CRIANÇAS."),
    ("INSETICIDA", "MANTER FORA DO ALCANCE DE CRIANÇAS E ANIMAIS."),
]

# Produtos fora de linha (ATIVO = 0): não aparecem no PDV
INATIVOS = {"REFRIGERANTE TUBAÍNA 2L", "CHÁ GELADO DE LIMÃO ERVAL 1,5L"}

# Prefixos de empresa (GS1 Brasil: 789/790; importados com o prefixo do país)
PREFIXO_NACIONAL = ["7891234", "7893316", "7894900", "7896005", "7897255", "7898024",
                    "7899658", "7902140", "7908326"]
PREFIXO_ORIGEM = {"2": ["7804320", "5601252", "5000281"]}


# --------------------------------------------------------------------------
# Montagem dos produtos
# --------------------------------------------------------------------------


def preco_custo(preco):
    margem = rnd.uniform(0.58, 0.78)
    return round(preco * margem, 2)


def codigo_loja(cod):
    """Código interno de 13 dígitos (prefixo 2, circulação restrita) para itens
    sem código de barras: 2 + código do produto em 5 dígitos + 6 zeros + DV.
    É o mesmo leiaute das etiquetas da balança com valor zero."""
    return ean13("2" + f"{cod:05d}" + "000000")


def monta_produtos():
    produtos = []
    usados = set()
    proximo_item = {}

    def novo_ean(origem):
        prefixos = PREFIXO_ORIGEM.get(origem, PREFIXO_NACIONAL)
        while True:
            prefixo = rnd.choice(prefixos)
            n = proximo_item.get(prefixo, rnd.randrange(100, 3000))
            proximo_item[prefixo] = n + rnd.randrange(1, 40)
            codigo = ean13(prefixo + f"{n:05d}")
            if codigo not in usados:
                usados.add(codigo)
                return codigo

    def adiciona(grupo, descricao, ncm, perfil, cest, und, preco, origem, com_barra,
                 servico=None):
        cod = len(produtos) + 1
        if com_barra:
            ean = novo_ean(origem)
        else:
            ean = codigo_loja(cod)
            assert ean not in usados
            usados.add(ean)
        produtos.append({
            "cod": cod,
            "grupo": grupo,
            "descricao": descricao,
            "ncm": ncm,
            "perfil": perfil,
            "cest": cest,
            "und": und,
            "preco": preco,
            "origem": origem,
            "ean": ean,
            "com_barra": com_barra,
            "servico": servico,
        })

    for grupo, nome, ncm, perfil, cest, und, variacoes, marcas, origem in FAMILIAS:
        for marca in (marcas or [None]):
            for variacao, preco in variacoes:
                partes = [nome] + ([marca] if marca else []) + ([variacao] if variacao else [])
                descricao = " ".join(partes)
                # pequenas diferenças de preço entre marcas
                ajuste = 0.0 if marca in (None, (marcas or [None])[0]) else rnd.choice([-0.50, -0.30, 0.20, 0.40, 0.60])
                preco_final = max(0.49, round(preco + ajuste, 2))
                # itens de balança/feitos na loja não têm código de barras de fábrica
                com_barra = und != "KG" and not (grupo == 5 and marca is None) and und != "M"
                adiciona(grupo, descricao, ncm, perfil, cest, und, preco_final, origem, com_barra)

    for grupo, nome, ncm, perfil, und, preco, origem in GRANEL:
        adiciona(grupo, nome, ncm, perfil, None, und, preco, origem, False)

    for nome, preco, lc116 in SERVICOS:
        adiciona(10, nome, None, None, None, "UN", preco, "0", False, servico=lc116)

    return produtos


# --------------------------------------------------------------------------
# Alíquotas IBPT (fictícias, coerentes com o perfil fiscal)
# --------------------------------------------------------------------------


def aliquotas_ncm(ncm, perfil):
    gerador = random.Random(f"{SEMENTE}-{ncm}")
    if perfil is None:
        federal = round(gerador.uniform(5.0, 25.0), 2)
        estadual = gerador.choice([0.0, 7.0, 12.0, 18.0, 18.0, 18.0, 25.0])
    else:
        base_fed, estadual = PERFIS[perfil][4]
        federal = round(max(0.0, base_fed + gerador.uniform(-1.5, 1.5)), 2)
    importado = round(federal + gerador.uniform(4.0, 12.0), 2)
    return federal, importado, float(estadual), 0.0


def aliquotas_servico(codigo):
    gerador = random.Random(f"{SEMENTE}-LC{codigo}")
    federal = round(gerador.uniform(13.0, 16.5), 2)
    municipal = gerador.choice([2.0, 2.9, 3.0, 5.0])
    return federal, federal, 0.0, municipal


# NCMs de enchimento: posições reais da nomenclatura, com subitens variados
POSICOES_ENCHIMENTO = [
    ("0101", "Cavalos, asininos e muares, vivos"), ("0102", "Animais vivos da espécie bovina"),
    ("0105", "Galos, galinhas, patos, gansos, perus, peruas e galinhas-d'angola, vivos"),
    ("0202", "Carnes de animais da espécie bovina, congeladas"),
    ("0206", "Miudezas comestíveis de bovinos, suínos, ovinos, caprinos"),
    ("0302", "Peixes frescos ou refrigerados, exceto filés"), ("0303", "Peixes congelados, exceto filés"),
    ("0306", "Crustáceos, mesmo com casca"), ("0402", "Leite e creme de leite, concentrados"),
    ("0406", "Queijos e requeijão"), ("0409", "Mel natural"),
    ("0603", "Flores e seus botões, cortados para buquês ou para ornamentação"),
    ("0703", "Cebolas, chalotas, alhos, alhos-porros e outros produtos hortícolas aliáceos"),
    ("0709", "Outros produtos hortícolas, frescos ou refrigerados"),
    ("0710", "Produtos hortícolas, congelados"), ("0713", "Legumes de vagem, secos, em grão"),
    ("0802", "Outras frutas de casca rija, frescas ou secas"), ("0804", "Tâmaras, figos, abacates, goiabas e mangas"),
    ("0810", "Outras frutas frescas"), ("0813", "Frutas secas"),
    ("0901", "Café, mesmo torrado ou descafeinado"), ("0902", "Chá, mesmo aromatizado"),
    ("0904", "Pimenta do gênero Piper"), ("0910", "Gengibre, açafrão-da-terra, tomilho, louro, caril e outras especiarias"),
    ("1001", "Trigo e mistura de trigo com centeio"), ("1005", "Milho"), ("1006", "Arroz"),
    ("1101", "Farinhas de trigo ou de mistura de trigo com centeio"), ("1104", "Grãos de cereais trabalhados"),
    ("1201", "Soja, mesmo triturada"), ("1507", "Óleo de soja e respectivas frações"),
    ("1511", "Óleo de dendê e respectivas frações"), ("1512", "Óleos de girassol, de cártamo ou de algodão"),
    ("1517", "Margarina; misturas ou preparações alimentícias de gorduras ou de óleos"),
    ("1601", "Enchidos e produtos semelhantes, de carne"), ("1602", "Outras preparações e conservas de carne"),
    ("1604", "Preparações e conservas de peixes"), ("1701", "Açúcares de cana ou de beterraba"),
    ("1704", "Produtos de confeitaria sem cacau"), ("1806", "Chocolate e outras preparações alimentícias que contenham cacau"),
    ("1901", "Extratos de malte; preparações alimentícias de farinhas"), ("1902", "Massas alimentícias"),
    ("1904", "Produtos à base de cereais, obtidos por expansão ou torrefação"),
    ("1905", "Produtos de padaria, pastelaria ou da indústria de bolachas e biscoitos"),
    ("2001", "Produtos hortícolas, frutas e outras partes comestíveis de plantas, preparados em vinagre"),
    ("2002", "Tomates preparados ou conservados"), ("2005", "Outros produtos hortícolas preparados ou conservados, não congelados"),
    ("2007", "Doces, geleias, marmelades, purês e pastas de frutas"), ("2008", "Frutas e outras partes comestíveis de plantas, preparadas ou conservadas"),
    ("2009", "Sucos de frutas ou de produtos hortícolas"), ("2101", "Extratos, essências e concentrados de café, chá ou mate"),
    ("2103", "Preparações para molhos e molhos preparados; condimentos e temperos compostos"),
    ("2104", "Preparações para caldos e sopas"), ("2105", "Sorvetes, mesmo que contenham cacau"),
    ("2106", "Preparações alimentícias não especificadas nem compreendidas noutras posições"),
    ("2201", "Águas, incluindo as águas minerais naturais ou artificiais e as águas gaseificadas"),
    ("2202", "Águas adicionadas de açúcar ou aromatizadas e outras bebidas não alcoólicas"),
    ("2204", "Vinhos de uvas frescas"), ("2208", "Aguardentes, licores e outras bebidas espirituosas"),
    ("2309", "Preparações dos tipos utilizados na alimentação de animais"),
    ("2402", "Charutos, cigarrilhas e cigarros"), ("2501", "Sal e cloreto de sódio puro"),
    ("2710", "Óleos de petróleo ou de minerais betuminosos, exceto óleos brutos"),
    ("2711", "Gás de petróleo e outros hidrocarbonetos gasosos"), ("2828", "Hipocloritos; hipoclorito de cálcio comercial"),
    ("3004", "Medicamentos constituídos por produtos misturados ou não misturados, em doses"),
    ("3005", "Pastas (ouates), gazes, ataduras e artigos análogos"), ("3303", "Perfumes e águas-de-colônia"),
    ("3304", "Produtos de beleza ou de maquiagem preparados e preparações para conservação ou cuidados da pele"),
    ("3305", "Preparações capilares"), ("3306", "Preparações para higiene bucal ou dentária"),
    ("3307", "Preparações para barbear, desodorantes corporais e outros produtos de perfumaria"),
    ("3401", "Sabões; produtos e preparações orgânicos tensoativos"),
    ("3402", "Agentes orgânicos de superfície; preparações tensoativas, para lavagem e limpeza"),
    ("3405", "Pomadas e cremes para calçados, encáusticos, preparações para dar brilho"),
    ("3406", "Velas, pavios, círios e artigos semelhantes"), ("3605", "Fósforos"),
    ("3808", "Inseticidas, rodenticidas, fungicidas, herbicidas e desinfetantes"),
    ("3809", "Agentes de apresto ou de acabamento"), ("3919", "Chapas, folhas, tiras, fitas e películas autoadesivas, de plástico"),
    ("3923", "Artigos de transporte ou de embalagem, de plástico"), ("3924", "Serviços de mesa e artigos de uso doméstico, de plástico"),
    ("4011", "Pneumáticos novos, de borracha"), ("4202", "Malas, maletas, bolsas e artefatos semelhantes"),
    ("4402", "Carvão vegetal"), ("4818", "Papel higiênico, lenços, toalhas e guardanapos de papel"),
    ("4820", "Livros de registro e de contabilidade, cadernos, agendas e artigos semelhantes"),
    ("4901", "Livros, brochuras e impressos semelhantes"), ("4911", "Outros impressos, incluindo as estampas e fotografias"),
    ("5607", "Cordéis, cordas e cabos"), ("6109", "Camisetas, de malha"), ("6115", "Meias-calças, meias e artefatos semelhantes"),
    ("6302", "Roupas de cama, mesa, toucador ou cozinha"), ("6307", "Outros artefatos confeccionados"),
    ("6402", "Outros calçados com sola exterior e parte superior de borracha ou plástico"),
    ("6911", "Serviços de mesa e outros artigos de uso doméstico, de porcelana"),
    ("7013", "Objetos de vidro para serviço de mesa, cozinha, toucador e escritório"),
    ("7323", "Artefatos de uso doméstico, de ferro fundido, ferro ou aço"), ("7607", "Folhas e tiras delgadas de alumínio"),
    ("7615", "Artefatos de uso doméstico, de alumínio"), ("8205", "Ferramentas manuais"),
    ("8211", "Facas com lâmina cortante ou serrilhada"), ("8212", "Navalhas e aparelhos de barbear"),
    ("8215", "Colheres, garfos, conchas, escumadeiras e artefatos semelhantes"),
    ("8414", "Bombas de ar ou de vácuo, ventiladores"), ("8419", "Aparelhos para aquecimento e esterilização"),
    ("8504", "Transformadores elétricos, conversores elétricos estáticos"), ("8506", "Pilhas e baterias de pilhas elétricas"),
    ("8509", "Aparelhos eletromecânicos de uso doméstico"), ("8513", "Lanternas elétricas portáteis"),
    ("8516", "Aquecedores elétricos de água e aparelhos eletrotérmicos para uso doméstico"),
    ("8539", "Lâmpadas e tubos elétricos de incandescência ou de descarga"),
    ("8544", "Fios, cabos e outros condutores, isolados para usos elétricos"),
    ("9025", "Termômetros, pirômetros e barômetros"), ("9403", "Outros móveis e suas partes"),
    ("9405", "Aparelhos de iluminação"), ("9503", "Triciclos, patinetes, carros de pedais e outros brinquedos"),
    ("9603", "Vassouras e escovas"), ("9608", "Canetas esferográficas; canetas e marcadores"),
    ("9609", "Lápis, minas, pastéis, carvões, gizes para escrever ou desenhar"),
    ("9613", "Isqueiros e outros acendedores"), ("9619", "Absorventes e tampões higiênicos, cueiros e fraldas"),
]

SUBITENS = ["1000", "1100", "1900", "2000", "2100", "2900", "3000", "3100", "3900", "4000", "9000", "9100", "9900"]
QUALIFICADORES = ["", " - Outros"]


def ncms_enchimento(excluir):
    escolhidos = []
    gerador = random.Random(SEMENTE + 2)
    for posicao, descricao in POSICOES_ENCHIMENTO:
        subitens = gerador.sample(SUBITENS, 9)
        for i, sub in enumerate(sorted(subitens)):
            codigo = posicao + sub
            if codigo in excluir:
                continue
            escolhidos.append((codigo, descricao + QUALIFICADORES[i % len(QUALIFICADORES)]))
    return escolhidos


# --------------------------------------------------------------------------
# Clientes
# --------------------------------------------------------------------------

CLIENTES_PF = [
    # base do CPF, nome, sexo, estado civil, nascimento, rua, número, bairro, cidade, CEP,
    # fone, celular, e-mail, crédito, bloquear
    ("284619357", "ANA PAULA RODRIGUES", "FEMININO", "CASADA", "1985-03-14", "RUA VERGUEIRO", 2450, "VILA MARIANA", "SÃO PAULO", "04101-300", "(11) 5571-2233", "(11) 99123-4567", "ana.rodrigues@example.com", 800.00, 1),
    ("987654321", "JOÃO BATISTA DE OLIVEIRA", "MASCULINO", "CASADO", "1972-11-02", "RUA SENA MADUREIRA", 410, "VILA CLEMENTINO", "SÃO PAULO", "04021-000", "(11) 5084-7788", "(11) 98765-1122", "joao.oliveira@example.com", 500.00, 1),
    ("456123789", "MÁRCIA DOS SANTOS LIMA", "FEMININO", "SOLTEIRA", "1991-07-23", "AVENIDA JABAQUARA", 1555, "SAÚDE", "SÃO PAULO", "04046-200", "(11) 5058-3344", "(11) 97654-8899", "marcia.lima@example.com", 300.00, 0),
    ("321654987", "ANTÔNIO CARLOS FERREIRA", "MASCULINO", "VIÚVO", "1958-01-30", "RUA LOEFGREN", 88, "VILA CLEMENTINO", "SÃO PAULO", "04040-000", "(11) 5539-1020", "(11) 99887-6655", "antonio.ferreira@example.com", 1000.00, 1),
    ("741852963", "PATRÍCIA GONÇALVES ARAÚJO", "FEMININO", "DIVORCIADA", "1979-09-09", "RUA DOUTOR MÁRIO CARDIM", 312, "VILA MARIANA", "SÃO PAULO", "04019-000", "(11) 5572-9090", "(11) 96543-2109", "patricia.araujo@example.com", 0.00, 0),
    ("852963741", "LUIZ HENRIQUE COSTA", "MASCULINO", "SOLTEIRO", "1995-05-17", "RUA JOAQUIM TÁVORA", 1045, "VILA MARIANA", "SÃO PAULO", "04015-012", "(11) 5083-6547", "(11) 95432-1098", "luiz.costa@example.com", 250.00, 1),
    ("159753486", "SEBASTIÃO PEREIRA NUNES", "MASCULINO", "CASADO", "1966-12-25", "AVENIDA LINS DE VASCONCELOS", 3020, "VILA MARIANA", "SÃO PAULO", "04112-001", "(11) 2061-4433", "(11) 94321-0987", "sebastiao.nunes@example.com", 600.00, 0),
    ("357159852", "FERNANDA D'ÁVILA MACHADO", "FEMININO", "CASADA", "1988-04-04", "RUA TUTÓIA", 770, "PARAÍSO", "SÃO PAULO", "04007-005", "(11) 3887-5566", "(11) 93210-9876", "fernanda.machado@example.com", 400.00, 1),
]


# --------------------------------------------------------------------------
# Geração
# --------------------------------------------------------------------------


def gera():
    s = Script()
    s.bruto("-- Loja de demonstração do PDV (Mercadinho Boa Vista, São Paulo/SP).")
    s.bruto("-- Arquivo gerado por db/demo/gerar_demo.py: não edite à mão, rode o gerador.")
    s.bruto("-- Dados fictícios. Usuários ADMIN e CAIXA1 (as senhas de demonstração estão no")
    s.bruto("-- cabeçalho do gerador; aqui só o hash).")

    s.comentario("Empresa (Simples Nacional)")
    s.insere("EMPRESA", dict(EMPRESA))

    s.comentario("Impressora de cupom: ESC/POS, 48 colunas, porta relativa à pasta do programa")
    s.insere("CONFIG", dict(CONFIG))

    s.comentario("SAT: emulador (satDinamico_cdecl); assinatura de demonstração")
    s.insere("SAT", dict(SAT))

    s.comentario("E-mail: servidor SMTP local, sem senha")
    s.insere("EMAIL", dict(EMAIL))

    s.comentario("Usuários (SENHA = pbkdf2_sha256$iterações$sal$hash; GTIN = crachá)")
    usuarios_emitidos = []
    for cod, login, nome, privilegio, senha, sal, cracha in USUARIOS:
        gtin = registra("EAN13", ean13(cracha))
        hash_ = hash_senha(senha, sal)
        usuarios_emitidos.append((login, senha, hash_, gtin))
        s.insere("USUARIO", {
            "COD_USER": cod,
            "DESC_USUARIO": login,
            "NOME": nome,
            "PRIVILEGIO": privilegio,
            "SENHA": hash_,
            "GTIN": gtin,
        })

    s.comentario("Lista de acesso às janelas")
    for janela, descricao, adm, func in ACL:
        s.insere("ACL", {
            "JANELA": janela,
            "DESCRICAO": descricao,
            "ADMINISTRADOR": adm,
            "FUNCIONARIO": func,
            "SISTEMA": "PDV",
        })

    s.comentario("Formas de pagamento (códigos cMP do CF-e)")
    for indice, descricao in FORMAS_PAGAMENTO:
        s.insere("FORMA_PAGAMENTO", {"DESCRICAO": descricao, "STATUS": "A", "INDICE_SAT": indice})

    s.comentario("Credenciadoras de cartão (cAdmC)")
    for codigo, descricao in CREDENCIADORAS:
        s.insere("CREDENCIADORA_CARTAO", {"CODIGO": codigo, "DESCRICAO": descricao})

    s.comentario("Tabelas de códigos fiscais")
    for codigo, descricao in CST_ORIGEM:
        s.insere("CST_ORIGEM", {"CODIGO": codigo, "DESCRICAO": descricao})
    for codigo, descricao in CSOSN:
        s.insere("CSOSN", {"CODIGO": codigo, "DESCRICAO": descricao})
    for codigo, descricao in CST_PIS_COFINS:
        s.insere("CST_PIS", {"CODIGO": codigo, "DESCRICAO": descricao})
    for codigo, descricao in CST_PIS_COFINS:
        s.insere("CST_COFINS", {"CODIGO": codigo, "DESCRICAO": descricao})
    for codigo, descricao in CFOPS:
        s.insere("CFOP", {"CODIGO": codigo, "DESCRICAO": descricao})

    s.comentario("Unidades de medida")
    for sigla, descricao in UNIDADES:
        s.insere("UNIDADE", {"SIGLA": sigla, "DESCRICAO": descricao})

    s.comentario("Grupos de produtos")
    for cod, descricao in GRUPOS:
        s.insere("GRUPO", {"COD_GRUPO": str(cod), "DESC_GRUPO": descricao})

    produtos = monta_produtos()
    assert len(produtos) >= 300, len(produtos)
    nomes = [p["descricao"] for p in produtos]
    assert len(nomes) == len(set(nomes)), "descrições repetidas"
    for chave in list(INCOMPLETOS) + list(INATIVOS):
        assert chave in nomes, chave

    ncms_usados = sorted({p["ncm"] for p in produtos if p["ncm"]})
    for ncm in ncms_usados:
        assert ncm in NCM_DESC, ncm

    s.comentario("NCM dos produtos vendidos")
    for ncm in ncms_usados:
        s.insere("NCM", {"CODIGO": ncm, "DESCRICAO": NCM_DESC[ncm]})

    s.comentario("CEST")
    for codigo, ncm, descricao in CESTS:
        s.insere("CEST", {"CEST": codigo, "NCM": ncm, "DESCRICAO": descricao})

    s.comentario("Produtos e estoque")
    for p in produtos:
        registra("EAN13", p["ean"])
        servico = p["servico"]
        incompleto = INCOMPLETOS.get(p["descricao"])
        if servico:
            csosn, cfop, pis, aliq_icms = None, "5933", "49", 0.0
        else:
            csosn, cfop, pis, aliq_icms, _ = PERFIS[p["perfil"]]
        ncm = p["ncm"]
        if incompleto == "NCM":
            ncm = None
        elif incompleto == "CFOP":
            cfop = None
        elif incompleto == "CSOSN":
            csosn = None
        info = None
        for trecho, texto in INFO_PRODUTO:
            if trecho in p["descricao"]:
                info = texto
                break
        und = p["und"]
        if und == "KG":
            estoque_minimo = rnd.choice([2, 3, 5, 10])
        else:
            estoque_minimo = rnd.choice([5, 6, 10, 12, 20, 24])
        linha = {
            "EAN13": p["ean"],
            "COD_PROD": f"{p['cod']:03d}",
            "DESC_PROD": p["descricao"],
            "DESC_CUPOM": p["descricao"][:40],
            "UND_VENDA": und,
            "COD_GRUPO": str(p["grupo"]),
            "ATIVO": 0 if p["descricao"] in INATIVOS else 1,
            "TIPO_PROD": "SERVIÇO" if servico else "PRODUTO",
            "ESTOQUE_MINIMO": estoque_minimo,
            "POSSUI_CODIGO_BARRA": "SIM" if p["com_barra"] else "NAO",
            "NCM": ncm,
            "CEST": p["cest"],
            "CFOP": cfop,
            "CSOSN": csosn,
            "PIS": pis,
            "COFINS": pis,
            "ORIGEM": p["origem"],
            "REGRA_CALCULO": "A",
            "ALIQUOTA_ICMS": Dinheiro(aliq_icms),
            "ALIQUOTA_PIS": Dinheiro(0.0),
            "ALIQUOTA_COFINS": Dinheiro(0.0),
            "INFO_PRODUTO": info,
        }
        if servico:
            lc116 = servico
            linha.update({
                "NBS": NBS_SERVICOS[lc116],
                # item da lista de serviços no formato "NN.NN"
                "CODIGO_ISSQN_MUNICIPIO": f"{lc116[:2]}.{lc116[2:]}",
                "ALIQUOTA_ISSQN": Dinheiro(aliquotas_servico(lc116)[3]),
                "NATUREZA_OPERACAO": "01",
                "INCENTIVO_FISCAL_ISSQN": "2",
            })
        s.insere("PRODUTO", linha)

        # Estoque: a maioria com saldo, alguns abaixo do mínimo e alguns zerados
        sorteio = rnd.random()
        if servico:
            qtde = 0.0
        elif und == "KG":
            if sorteio < 0.06:
                qtde = 0.0
            elif sorteio < 0.14:
                qtde = round(rnd.uniform(0.3, estoque_minimo - 0.2), 3)
            else:
                qtde = round(rnd.uniform(estoque_minimo + 2, 60), 3)
        else:
            if sorteio < 0.05:
                qtde = 0.0
            elif sorteio < 0.12:
                qtde = float(rnd.randrange(1, estoque_minimo))
            else:
                qtde = float(rnd.randrange(estoque_minimo + 1, 180))
        s.insere("ESTOQUE", {
            "EAN13": p["ean"],
            "QTDE": qtde,
            "VAL_VENDA": Dinheiro(p["preco"]),
            "VAL_CUSTO": Dinheiro(0.0 if servico else preco_custo(p["preco"])),
        })

    s.comentario("Clientes (\"001\" é o consumidor não identificado)")
    clientes = [{
        "ID": 1,
        "COD_CLI": "001",
        "NOME_RAZAO": "CONSUMIDOR",
        "CNPJ_CPF": None,
        "TIPO_PESSOA": "FÍSICA",
        "UF": "SP",
        "CIDADE": "SÃO PAULO",
        "STATUS": "ATIVO",
        "DATA_CADASTRO": "2026-01-02",
        "CREDITO": Dinheiro(0.0),
        "BLOQUEAR_CLIENTE": 0,
    }]
    for i, (base, nome, sexo, civil, nasc, rua, numero, bairro, cidade, cep, fone, cel, email,
            credito, bloquear) in enumerate(CLIENTES_PF, start=2):
        doc = registra("CPF", cpf(base))
        clientes.append({
            "ID": i,
            "COD_CLI": f"1{i:03d}",
            "NOME_RAZAO": nome,
            "CNPJ_CPF": doc,
            "RG": f"{rnd.randrange(10, 60)}{rnd.randrange(100000, 999999)}{rnd.randrange(0, 9)}",
            "TIPO_PESSOA": "FÍSICA",
            "SEXO": sexo,
            "ESTADO_CIVIL": civil,
            "DATA_NASCIMENTO": nasc,
            "NACIONALIDADE": "BRASILEIRA",
            "NATURALIDADE": "SÃO PAULO - SP",
            "RUA": rua,
            "NUMERO": numero,
            "BAIRRO": bairro,
            "CIDADE": cidade,
            "UF": "SP",
            "CEP": cep,
            "FONE": fone,
            "CELULAR": cel,
            "EMAIL": email,
            "STATUS": "ATIVO",
            "DATA_CADASTRO": f"2026-0{1 + i % 9}-{10 + i:02d}",
            "CREDITO": Dinheiro(credito),
            "BLOQUEAR_CLIENTE": bloquear,
        })
    id_empresa = len(clientes) + 1
    cnpj_cliente = registra("CNPJ", cnpj("319275640001"))
    clientes.append({
        "ID": id_empresa,
        "COD_CLI": f"1{id_empresa:03d}",
        "NOME_RAZAO": "PADARIA E CONFEITARIA SÃO JUDAS TADEU LTDA",
        "NOME_FANTASIA": "PADARIA SÃO JUDAS",
        "NOME_CONTATO": "RENATO ALVES",
        "CNPJ_CPF": cnpj_cliente,
        "INSC_EST": ie_sp("1103527480"),
        "INSC_MUNICIPAL": "31874529",
        "TIPO_PESSOA": "JURÍDICA",
        "RUA": "AVENIDA DOUTOR ALTINO ARANTES",
        "NUMERO": 905,
        "COMPLEMENTO": "LOJA 2",
        "BAIRRO": "VILA CLEMENTINO",
        "CIDADE": "SÃO PAULO",
        "UF": "SP",
        "CEP": "04042-034",
        "FONE": "(11) 5071-3030",
        "FONE2": "(11) 5071-3031",
        "CELULAR": "(11) 91234-5678",
        "EMAIL": "compras@padariasaojudas.example.com",
        "SITE": "www.padariasaojudas.example.com",
        "OBSERVACAO": "COMPRAS FATURADAS: PAGAMENTO EM ATÉ 30 DIAS.",
        "STATUS": "ATIVO",
        "DATA_CADASTRO": "2026-02-20",
        "CREDITO": Dinheiro(3000.00),
        "BLOQUEAR_CLIENTE": 1,
    })
    for c in clientes:
        s.insere("CLIENTE", c)
    # os códigos dos clientes carregam o ID: a sequência passa do maior ID usado
    s.bruto(f"ALTER SEQUENCE GEN_CLIENTE_ID RESTART WITH {max(c['ID'] for c in clientes)};")

    s.comentario("Pré-venda aberta de hoje (CURRENT_DATE: aparece na busca inicial do F9)")
    por_desc = {p["descricao"]: p for p in produtos}
    itens = [
        ("ARROZ BRANCO TIPO 1 BOA SAFRA 5KG", 2.0),
        ("FEIJÃO CARIOCA TIPO 1 BOA SAFRA 1KG", 3.0),
        ("ÓLEO DE SOJA SOJAL 900ML", 2.0),
        ("CAFÉ TORRADO E MOÍDO SERRA ALTA 500G", 1.0),
        ("QUEIJO MUSSARELA FATIADO", 0.455),
    ]
    cliente_pv = clientes[1]
    total = 0.0
    linhas_pv = []
    for desc, qtde in itens:
        p = por_desc[desc]
        valor_total = round(qtde * p["preco"] + 1e-9, 2)
        total += valor_total
        linhas_pv.append({
            "N_PRE_VENDA": "1001",
            "EAN13": p["ean"],
            "DESC_PROD": p["descricao"],
            "QTDE": qtde,
            "UND": p["und"],
            "VALOR_UNITARIO": Dinheiro(p["preco"]),
            "VALOR_TOTAL_PROD": Dinheiro(valor_total),
            "STATUS": "A",
        })
    s.insere("PRE_VENDA", {
        "N_PRE_VENDA": "1001",
        "DATA_PRE_VENDA": Sql("CURRENT_DATE"),
        "HORA_PRE_VENDA": "09:30:00",
        "COD_FUNC": "002",
        "COD_CLIENTE": cliente_pv["COD_CLI"],
        "NOME_FUNC": USUARIOS[1][2],
        "NOME_CLIENTE": cliente_pv["NOME_RAZAO"],
        "STATUS": "A",
        "VALOR_TOTAL": Dinheiro(total),
        "N_ORCAMENTO": None,
        "TERMINAL": "BALCAO01",
    })
    for linha in linhas_pv:
        s.insere("ITEM_PRE_VENDA", linha)

    # Alíquotas por NCM: as mesmas no CSV e na tabela IBPT
    perfil_ncm = {}
    for p in produtos:
        if p["ncm"] and p["ncm"] not in perfil_ncm:
            perfil_ncm[p["ncm"]] = p["perfil"]
    aliquotas = {ncm: aliquotas_ncm(ncm, perfil_ncm[ncm]) for ncm in ncms_usados}

    s.comentario("Tabela IBPT: NCMs dos produtos da loja (mesmas alíquotas de TabelaIBPT.csv)")
    for ncm in ncms_usados:
        fed, imp, est, mun = aliquotas[ncm]
        s.insere("IBPT", {
            "NCM": ncm,
            "DESCRICAO": NCM_DESC[ncm],
            "VERSAO": VERSAO_IBPT,
            "CHAVE": CHAVE_IBPT,
            "DATA_INICIO": VIGENCIA_INICIO,
            "DATA_FIM": VIGENCIA_FIM,
            "ALIQFEDNACIONAL": fed,
            "ALIQFEDIMPORTADO": imp,
            "ALIQESTADUAL": est,
            "ALIQMUNICIPAL": mun,
            "DATA_ATUALIZACAO": "2026-01-02 08:00:00",
        })

    s.bruto("")
    s.bruto("COMMIT;")

    # CSV do IBPT
    registros = []
    for ncm in ncms_usados:
        registros.append((ncm, "", "0", NCM_DESC[ncm]) + aliquotas[ncm])
    for codigo, descricao in ncms_enchimento(set(ncms_usados)):
        registros.append((codigo, "", "0", descricao) + aliquotas_ncm(codigo, None))
    for codigo, descricao in sorted(LC116_DESC.items()):
        registros.append((codigo, "", "2", descricao) + aliquotas_servico(codigo))
    registros.sort(key=lambda r: (r[2], r[0]))

    return s, produtos, clientes, usuarios_emitidos, registros, aliquotas


def csv_texto(registros):
    linhas = ["codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
              "vigenciainicio;vigenciafim;chave;versao;fonte"]
    for codigo, ex, tipo, descricao, fed, imp, est, mun in registros:
        desc = '"' + descricao.replace('"', '""') + '"'
        linhas.append(";".join([codigo, ex, tipo, desc, f"{fed:.2f}", f"{imp:.2f}", f"{est:.2f}",
                                f"{mun:.2f}", VIGENCIA_INICIO, VIGENCIA_FIM, CHAVE_IBPT,
                                VERSAO_IBPT, FONTE_IBPT]))
    return "\r\n".join(linhas) + "\r\n"


# --------------------------------------------------------------------------
# Conferência (rotinas escritas de outro jeito de propósito)
# --------------------------------------------------------------------------


def valida_ean13(codigo):
    if len(codigo) != 13 or not codigo.isdigit():
        return False
    # a soma ponderada (1,3,1,3,...) dos 13 dígitos é múltipla de 10
    return sum(int(c) * (1, 3)[i % 2] for i, c in enumerate(codigo)) % 10 == 0


def valida_cpf(doc):
    if len(doc) != 11 or not doc.isdigit() or len(set(doc)) == 1:
        return False
    for n in (9, 10):
        soma = sum(int(doc[i]) * (n + 1 - i) for i in range(n))
        esperado = (soma * 10) % 11 % 10
        if esperado != int(doc[n]):
            return False
    return True


def valida_cnpj(doc):
    if len(doc) != 14 or not re.fullmatch(r"[0-9A-Z]{12}[0-9]{2}", doc):
        return False
    valores = [ord(c) - 48 for c in doc]
    for n in (12, 13):
        pesos = [(n - 1 - i) % 8 + 2 for i in range(n)]
        resto = sum(v * p for v, p in zip(valores, pesos)) % 11
        if (0 if resto < 2 else 11 - resto) != valores[n]:
            return False
    return True


def valida_ie_sp(ie):
    if len(ie) != 12 or not ie.isdigit():
        return False
    d = [int(c) for c in ie]
    dv1 = sum(a * b for a, b in zip(d[:8], (1, 3, 4, 5, 6, 7, 8, 10))) % 11 % 10
    dv2 = sum(a * b for a, b in zip(d[:11], (3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2))) % 11 % 10
    return d[8] == dv1 and d[11] == dv2


def colunas_do_schema(texto):
    """Tabelas e colunas de db/schema.sql (CREATE TABLE simples)."""
    tabelas = {}
    sem_comentarios = re.sub(r"/\*.*?\*/", "", texto, flags=re.S)
    sem_comentarios = re.sub(r"--[^\n]*", "", sem_comentarios)
    for m in re.finditer(r"CREATE\s+TABLE\s+\"?(\w+)\"?\s*\((.*?)\)\s*;", sem_comentarios, re.S | re.I):
        colunas = set()
        profundidade = 0
        atual = ""
        for ch in m.group(2) + ",":
            if ch == "(":
                profundidade += 1
            elif ch == ")":
                profundidade -= 1
            if ch == "," and profundidade == 0:
                palavra = atual.strip().split()
                if palavra and palavra[0].upper() not in ("CONSTRAINT", "PRIMARY", "FOREIGN", "UNIQUE", "CHECK"):
                    colunas.add(palavra[0].strip('"').upper())
                atual = ""
            else:
                atual += ch
        tabelas[m.group(1).upper()] = colunas
    return tabelas


def confere(script, produtos, clientes, usuarios, registros, aliquotas, sql, csv_bytes):
    erros = []

    # as próprias rotinas de conferência batem com os casos publicados
    casos = [
        (valida_cpf, "11144477735", True), (valida_cpf, "52998224725", True),
        (valida_cpf, "11111111111", False), (valida_cpf, "11144477736", False),
        (valida_cnpj, "11222333000181", True), (valida_cnpj, "12ABC34501DE35", True),
        (valida_cnpj, "11222333000182", False), (valida_ean13, "7891000315507", True),
        (valida_ean13, "2010085025049", True), (valida_ean13, "2014900002840", True),
        (valida_ean13, "2000002001027", True), (valida_ean13, "7891000315508", False),
    ]
    for funcao, valor, esperado in casos:
        if funcao(valor) != esperado:
            erros.append(f"rotina de conferência errada: {funcao.__name__}({valor})")

    for tipo, funcao in (("EAN13", valida_ean13), ("CPF", valida_cpf), ("CNPJ", valida_cnpj)):
        if not EMITIDOS[tipo]:
            erros.append(f"nenhum {tipo} emitido")
        for valor in sorted(EMITIDOS[tipo]):
            if not funcao(valor):
                erros.append(f"{tipo} inválido: {valor}")
            if valor not in sql:
                erros.append(f"{tipo} registrado mas ausente do SQL: {valor}")
    # todo número de 13 dígitos entre aspas no SQL é um EAN-13 emitido e válido
    for valor in set(re.findall(r"'(\d{13})'", sql)):
        if valor not in EMITIDOS["EAN13"]:
            erros.append(f"EAN-13 não registrado no SQL: {valor}")
    for valor in set(re.findall(r"'(\d{11})'", sql)):
        if not valida_cpf(valor):
            erros.append(f"CPF inválido no SQL: {valor}")
    for valor in set(re.findall(r"'(\d{14})'", sql)):
        if not valida_cnpj(valor):
            erros.append(f"CNPJ inválido no SQL: {valor}")
    for ie in re.findall(r"'(\d{12})'", sql):
        if not valida_ie_sp(ie):
            erros.append(f"inscrição estadual inválida: {ie}")
    if not valida_ie_sp(IE_EMPRESA):
        erros.append("IE da empresa inválida")

    eans = [p["ean"] for p in produtos]
    if len(eans) != len(set(eans)):
        erros.append("EAN-13 repetido entre produtos")
    if sum(1 for e in eans if e.startswith("789")) < len(eans) // 2:
        erros.append("a maioria dos produtos deveria ter prefixo 789")
    for p in produtos:
        if p["und"] == "KG" and not p["ean"].startswith("2"):
            erros.append(f"produto de balança sem código interno: {p['descricao']}")

    # etiqueta de balança (máscara 2CCCCC0TTTTTD): o código lido, sem zeros à esquerda e
    # com no mínimo 3 dígitos, é o COD_PROD do produto
    for p in produtos:
        if p["und"] != "KG":
            continue
        etiqueta = ean13("2" + f"{p['cod']:05d}" + "0" + "01234")
        lido = "%.3d" % int(etiqueta[1:6])
        if not valida_ean13(etiqueta) or lido != f"{p['cod']:03d}":
            erros.append(f"etiqueta de balança não acha o produto {p['descricao']}")

    for login, senha, hash_, _ in usuarios:
        algoritmo, iteracoes, sal, valor = hash_.split("$")
        calculado = hashlib.pbkdf2_hmac("sha256", senha.encode(), bytes.fromhex(sal), int(iteracoes)).hex()
        if algoritmo != "pbkdf2_sha256" or int(iteracoes) != 100000 or len(sal) != 32 or valor != calculado or len(valor) != 64:
            erros.append(f"hash de senha errado para {login}")
        if senha in sql:
            erros.append(f"senha em claro no SQL: {login}")

    if len(SAT["ASSINATURA"]) != 344:
        erros.append("assinatura do SAT não tem 344 caracteres")
    base64.b64decode(SAT["ASSINATURA"], validate=True)

    # CSV: leiaute, codificação, volume e coerência com a tabela IBPT do SQL
    texto = csv_bytes.decode("cp1252")
    linhas = texto.split("\r\n")
    if linhas[-1] != "":
        erros.append("CSV não termina com quebra de linha")
    linhas = linhas[:-1]
    if linhas[0] != "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;chave;versao;fonte":
        erros.append("cabeçalho do CSV")
    lidos = {}
    for linha in linhas[1:]:
        m = re.fullmatch(r'(\d+);([^;]*);([012]);"((?:[^"]|"")*)";(\d+\.\d\d);(\d+\.\d\d);(\d+\.\d\d);(\d+\.\d\d);'
                         r'(\d\d/\d\d/\d{4});(\d\d/\d\d/\d{4});([^;]*);([^;]*);([^;]*)', linha)
        if not m:
            erros.append(f"linha do CSV fora do leiaute: {linha[:60]}")
            continue
        if m.group(11) != CHAVE_IBPT or m.group(12) != VERSAO_IBPT:
            erros.append("chave/versão do CSV")
        tamanho = {"0": 8, "1": 9, "2": 4}[m.group(3)]
        if len(m.group(1)) != tamanho:
            erros.append(f"código com tamanho errado: {m.group(1)}")
        if m.group(1) in lidos:
            erros.append(f"código repetido no CSV: {m.group(1)}")
        lidos[m.group(1)] = tuple(float(m.group(i)) for i in range(5, 9))
    if len(lidos) <= 1000:
        erros.append(f"CSV com só {len(lidos)} registros")
    for p in produtos:
        if p["ncm"] and p["ncm"] not in lidos:
            erros.append(f"NCM do produto ausente do CSV: {p['ncm']}")
    for ncm, aliq in aliquotas.items():
        if lidos.get(ncm) != tuple(round(a, 2) for a in aliq):
            erros.append(f"alíquotas do NCM {ncm} diferem entre CSV e SQL")
        if f"'{ncm}'" not in sql:
            erros.append(f"NCM {ncm} ausente do SQL")

    # SQL: estrutura mínima
    if not sql.rstrip().endswith("COMMIT;"):
        erros.append("demo.sql não termina com COMMIT;")
    for proibido in ("CREATE DATABASE", "CONNECT ", "SET NAMES"):
        if proibido in sql.upper():
            erros.append(f"demo.sql contém {proibido}")

    # colunas existentes no schema, quando ele já existe
    if os.path.exists(ARQUIVO_SCHEMA):
        with open(ARQUIVO_SCHEMA, encoding="utf-8") as f:
            tabelas = colunas_do_schema(f.read())
        for tabela, colunas in sorted(script.colunas_usadas.items()):
            if tabela not in tabelas:
                erros.append(f"tabela ausente do schema: {tabela}")
                continue
            for coluna in sorted(colunas - tabelas[tabela]):
                erros.append(f"coluna ausente do schema: {tabela}.{coluna}")

    return erros


def main():
    script, produtos, clientes, usuarios, registros, aliquotas = gera()
    sql = script.texto()
    csv_bytes = csv_texto(registros).encode("cp1252")

    with open(ARQUIVO_SQL, "w", encoding="utf-8", newline="\n") as f:
        f.write(sql)
    with open(ARQUIVO_CSV, "wb") as f:
        f.write(csv_bytes)

    erros = confere(script, produtos, clientes, usuarios, registros, aliquotas, sql, csv_bytes)
    print(f"demo.sql: {len(produtos)} produtos, {len(clientes)} clientes; "
          f"TabelaIBPT.csv: {len(registros)} registros")
    if erros:
        for erro in erros:
            print("ERRO:", erro, file=sys.stderr)
        return 1
    print("conferência: EAN-13, CPF, CNPJ, IE, hashes de senha e CSV/IBPT OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
