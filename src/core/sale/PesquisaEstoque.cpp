#include "core/sale/PesquisaEstoque.h"

#include "core/data/Consulta.h"
#include "core/sale/UItemVenda.h"
#include "core/sale/UVenda.h"

#include <QSet>
#include <QtMath>
#include <algorithm>
#include <limits>

namespace {

const QString kServico = QStringLiteral("SERVIÇO");

const QString kColunas = QStringLiteral(
    "P.EAN13, P.COD_PROD, P.DESC_PROD, G.DESC_GRUPO, E.QTDE, P.ESTOQUE_MINIMO, P.UND_VENDA, "
    "E.VAL_CUSTO, E.VAL_VENDA, P.IMAGEM, P.ATIVO, P.DESC_CUPOM, P.TIPO_PROD, E.VAL_CUSTO");
const QString kJuncao = QStringLiteral(
    "FROM ESTOQUE E INNER JOIN PRODUTO P ON E.EAN13 = P.EAN13 "
    "INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO ");
// The same join reached from the index: the candidate product first.
const QString kJuncaoIndice = QStringLiteral(
    "INNER JOIN PRODUTO P ON P.ID = X.ID_PRODUTO INNER JOIN ESTOQUE E ON E.EAN13 = P.EAN13 "
    "INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO ");

// How many entries of a piece's list are counted before it is taken as common,
// and how many pieces of a long text are looked at.
// A piece whose list is shorter than kListaCurta is taken at once.
int kLimiteContagem = qEnvironmentVariableIntValue("AJUSTE_CAP") ? qEnvironmentVariableIntValue("AJUSTE_CAP") : 600;
int kPedacosExaminados = qEnvironmentVariableIntValue("AJUSTE_PED") ? qEnvironmentVariableIntValue("AJUSTE_PED") : 16;
int kListaCurta = qEnvironmentVariableIntValue("AJUSTE_CURTA") ? qEnvironmentVariableIntValue("AJUSTE_CURTA") : 64;
// The description column's size: no description holds a longer text.
constexpr int kTamanhoDescricao = 100;

QString CampoTexto(TFiltroPesquisaEstoque filtro)
{
    switch (filtro) {
    case fpCodigoProduto:
        return QStringLiteral("P.COD_PROD");
    case fpCodigoBarras:
        return QStringLiteral("P.EAN13");
    case fpDescricao:
        break;
    }
    return QStringLiteral("P.DESC_PROD");
}

// The balance and service condition of the two check boxes; binds :servico.
QString CondicaoSaldo(const TCriterioEstoque &c)
{
    const QString naoServico = QStringLiteral(" AND COALESCE(P.TIPO_PROD, '') <> :servico");
    if (c.SaldoZero && c.Servicos)
        return {};
    if (!c.SaldoZero && c.Servicos)
        return QStringLiteral(" AND (E.QTDE > 0 OR P.TIPO_PROD = :servico)");
    if (c.SaldoZero)
        return naoServico;
    return QStringLiteral(" AND E.QTDE > 0") + naoServico;
}

TLinhaEstoque LeLinha(const TConsulta &q)
{
    TLinhaEstoque l;
    l.EAN13 = q.Campo(0).toString();
    l.COD_PROD = q.Campo(1).toString();
    l.DESC_PROD = q.Campo(2).toString();
    l.DESC_GRUPO = q.Campo(3).toString();
    l.QTDE = q.Campo(4).toDouble();
    l.ESTOQUE_MINIMO = q.Campo(5).toDouble();
    l.UND_VENDA = q.Campo(6).toString();
    l.VAL_CUSTO = q.Campo(7).toDouble();
    l.VAL_VENDA = q.Campo(8).toDouble();
    l.IMAGEM = q.Campo(9).toString();
    l.ATIVO = q.Campo(10).toInt();
    l.DESC_CUPOM = q.Campo(11).toString();
    l.TIPO_PROD = q.Campo(12).toString();
    return l;
}

void ParametrosComuns(TConsulta &q, const TCriterioEstoque &c, bool comTexto)
{
    if (comTexto)
        q.Param(QStringLiteral("texto"), c.Texto);
    if (!(c.SaldoZero && c.Servicos))
        q.Param(QStringLiteral("servico"), kServico);
}

// The text in upper case as the database writes it (the index holds the
// database's own upper case), as characters.
QList<uint> MaiusculasDoBanco(const QString &texto)
{
    const QString maiusculo =
        ConsultaValor(QStringLiteral("SELECT UPPER(CAST(:texto AS VARCHAR(%1))) FROM RDB$DATABASE")
                          .arg(kTamanhoDescricao),
                      {{"texto", texto}})
            .toString();
    return maiusculo.toUcs4();
}

// The piece of the text whose list of products is the shortest among the
// pieces looked at, or an empty text when one of them has no product at all.
QString PedacoMaisRaro(const QList<uint> &caracteres)
{
    QStringList pedacos;
    QSet<QString> vistos;
    for (qsizetype i = 0; i + 3 <= caracteres.size(); ++i) {
        const QString p = QString::fromUcs4(reinterpret_cast<const char32_t *>(caracteres.constData() + i), 3);
        if (!vistos.contains(p)) {
            vistos.insert(p);
            pedacos << p;
        }
    }
    // A long text: pieces spread over it.
    if (pedacos.size() > kPedacosExaminados) {
        QStringList escolhidos;
        for (int k = 0; k < kPedacosExaminados; ++k)
            escolhidos << pedacos.at(k * (pedacos.size() - 1) / (kPedacosExaminados - 1));
        pedacos = escolhidos;
    }
    TConsulta contagem(QStringLiteral("SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS X "
                                      "FROM PRODUTO_TRIGRAMA WHERE TRIGRAMA = :pedaco)")
                           .arg(kLimiteContagem));
    QString melhor;
    int menor = std::numeric_limits<int>::max();
    for (const QString &p : pedacos) {
        contagem.Param(QStringLiteral("pedaco"), p).Executa();
        const int n = contagem.Proximo() ? contagem.Campo(0).toInt() : 0;
        if (n == 0)
            return {};
        if (n < menor) {
            menor = n;
            melhor = p;
        }
        if (n < kListaCurta)
            break;
    }
    return melhor;
}

std::vector<TLinhaEstoque> PorDescricao(const TCriterioEstoque &c)
{
    if (c.Texto.size() > kTamanhoDescricao)
        return {};
    const QString pedaco = PedacoMaisRaro(MaiusculasDoBanco(c.Texto));
    if (pedaco.isEmpty())
        return {};
    TConsulta q(QStringLiteral("SELECT FIRST %1 %2 FROM PRODUTO_TRIGRAMA X %3"
                               "WHERE X.TRIGRAMA = :pedaco AND P.ATIVO = 1 "
                               "AND P.DESC_PROD CONTAINING :texto%4")
                    .arg(c.Limite)
                    .arg(kColunas, kJuncaoIndice, CondicaoSaldo(c)));
    q.Param(QStringLiteral("pedaco"), pedaco);
    ParametrosComuns(q, c, true);
    q.Executa();
    std::vector<TLinhaEstoque> linhas;
    while (q.Proximo())
        linhas.push_back(LeLinha(q));
    return linhas;
}

// A code or barcode: the products with an ending that starts with the text.
// A product may have two such endings ("1212" for "12"), so rows are read until
// the limit counts distinct stock rows.
std::vector<TLinhaEstoque> PorCodigo(const TCriterioEstoque &c)
{
    const bool barras = c.Filtro == fpCodigoBarras;
    TConsulta q(QStringLiteral("SELECT %1, E.ID FROM PRODUTO_SUFIXO X %2"
                               "WHERE X.CAMPO = :campo AND X.SUFIXO STARTING WITH UPPER(:inicio) "
                               "AND P.ATIVO = 1 AND %3 CONTAINING :texto%4")
                    .arg(kColunas, kJuncaoIndice, CampoTexto(c.Filtro), CondicaoSaldo(c)));
    q.Param(QStringLiteral("campo"), barras ? QStringLiteral("B") : QStringLiteral("C"));
    q.Param(QStringLiteral("inicio"), c.Texto);
    ParametrosComuns(q, c, true);
    q.Executa();
    std::vector<TLinhaEstoque> linhas;
    QSet<qlonglong> vistas;
    while (int(linhas.size()) < c.Limite && q.Proximo()) {
        const qlonglong estoque = q.Campo(14).toLongLong();
        if (vistas.contains(estoque))
            continue;
        vistas.insert(estoque);
        linhas.push_back(LeLinha(q));
    }
    return linhas;
}

} // namespace

bool TLinhaEstoque::Servico() const
{
    return TIPO_PROD == kServico;
}

bool TextoFiltraEstoque(TFiltroPesquisaEstoque filtro, const QString &texto)
{
    switch (filtro) {
    case fpDescricao:
        return texto.size() > 2;
    case fpCodigoProduto:
        return texto.size() > 1;
    case fpCodigoBarras:
        return texto.size() > 3;
    }
    return false;
}

std::vector<TLinhaEstoque> PesquisaEstoqueSimples(const TCriterioEstoque &c)
{
    const bool comTexto = TextoFiltraEstoque(c.Filtro, c.Texto);
    QString sql = QStringLiteral("SELECT FIRST %1 %2 ").arg(c.Limite).arg(kColunas) + kJuncao
                  + QStringLiteral("WHERE ATIVO = 1");
    if (comTexto)
        sql += QStringLiteral(" AND %1 CONTAINING :texto").arg(CampoTexto(c.Filtro));
    sql += CondicaoSaldo(c);
    TConsulta q(sql);
    ParametrosComuns(q, c, comTexto);
    q.Executa();
    std::vector<TLinhaEstoque> linhas;
    while (q.Proximo())
        linhas.push_back(LeLinha(q));
    return linhas;
}

std::vector<TLinhaEstoque> PesquisaEstoque(const TCriterioEstoque &c)
{
    if (c.Limite <= 0)
        return {};
    if (!TextoFiltraEstoque(c.Filtro, c.Texto))
        return PesquisaEstoqueSimples(c);
    if (c.Filtro == fpDescricao)
        return PorDescricao(c);
    return PorCodigo(c);
}

QString SqlTotalCadastradoEstoque()
{
    return QStringLiteral("SELECT COUNT(*) ") + kJuncao + QStringLiteral("WHERE ATIVO = 1");
}

int TotalCadastradoEstoque()
{
    return ConsultaValor(SqlTotalCadastradoEstoque()).toInt();
}

std::vector<TLinhaEstoque> EstoqueComSaldo(const QString &texto)
{
    QString sql = QStringLiteral("SELECT FIRST 100 %1 ").arg(kColunas) + kJuncao;
    if (texto.isEmpty())
        sql += QStringLiteral("WHERE E.QTDE > 0");
    else
        // The description in either case, as the search shows it.
        sql += QStringLiteral("WHERE (P.EAN13 STARTING WITH :texto OR UPPER(P.DESC_PROD) STARTING "
                              "WITH UPPER(CAST(:texto AS VARCHAR(%1)))) AND E.QTDE > 0 AND ATIVO = 1")
                   .arg(kTamanhoDescricao);
    TConsulta q(sql);
    if (!texto.isEmpty())
        q.Param(QStringLiteral("texto"), texto);
    q.Executa();
    std::vector<TLinhaEstoque> linhas;
    while (q.Proximo())
        linhas.push_back(LeLinha(q));
    return linhas;
}

QString CorLinhaEstoque(const TLinhaEstoque &linha)
{
    if (linha.Servico())
        return QStringLiteral("A8DBA8");
    const qint64 saldo = qRound64(linha.QTDE);
    const qint64 minimo = qRound64(linha.ESTOQUE_MINIMO);
    if (saldo < minimo)
        return saldo > 0 ? QStringLiteral("DFCD45") : QStringLiteral("FF9F80");
    return {};
}

std::unique_ptr<TItemVenda> LinhaDoEstoque(const TLinhaEstoque &linha, const TTVenda &venda)
{
    auto item = std::make_unique<TItemVenda>();
    item->FIdItem = venda.QtdeItemLista() + 1;
    item->FNVenda = venda.FNumeroVenda;
    item->FEan13 = linha.EAN13;
    item->FCodigoProduto = linha.COD_PROD;
    item->FUnidade = linha.UND_VENDA;
    item->FDescricaoProduto = linha.DESC_PROD;
    item->FValorProduto = linha.VAL_VENDA;
    item->FDescricaoCupom = linha.DESC_CUPOM;
    item->FValorCusto = linha.VAL_CUSTO;
    return item;
}
