#include "core/sale/PesquisaEstoque.h"

#include "core/data/Consulta.h"
#include "core/data/TdmConexao.h"
#include "core/sale/UItemVenda.h"
#include "core/sale/UVenda.h"

#include <QHash>
#include <QSet>
#include <QtMath>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

const QString kServico = QStringLiteral("SERVIÇO");

const QString kColunas = QStringLiteral(
    "P.EAN13, P.COD_PROD, P.DESC_PROD, G.DESC_GRUPO, E.QTDE, P.ESTOQUE_MINIMO, P.UND_VENDA, "
    "E.VAL_CUSTO, E.VAL_VENDA, P.IMAGEM, P.ATIVO, P.DESC_CUPOM, P.TIPO_PROD, E.VAL_CUSTO");
const QString kJuncao = QStringLiteral("FROM ESTOQUE E INNER JOIN PRODUTO P ON E.EAN13 = P.EAN13 "
                                       "INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO ");
// The same join reached from the index: the candidate product first.
const QString kJuncaoIndice = QStringLiteral(
    "INNER JOIN PRODUTO P ON P.ID = X.ID_PRODUTO INNER JOIN ESTOQUE E ON E.EAN13 = P.EAN13 "
    "INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO ");

// A range of the index counted up to kLimiteContagem entries is taken as
// common; one under kListaCurta is taken at once. Endings keep their first
// kTamanhoFinal characters.
constexpr int kLimiteContagem = 600;
constexpr int kListaCurta = 300;
constexpr int kTamanhoFinal = 13;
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

// Where a piece of the typed text is looked up: its first characters, as the
// index keeps them.
QString InicioNoIndice(const QString &pedaco)
{
    return pedaco.left(kTamanhoFinal);
}

// A range of the index: its field ("D" a word's ending, "P" two words in a
// row) and the start its entries share, as typed: the statements put it in
// upper case with the database's own UPPER, as the index was written.
struct TFaixa
{
    QString Campo;
    QString Inicio;
};

// The ranges that hold every product whose description holds the text: each
// blank-parted piece (a piece is part of one word), and each two pieces in a
// row as the index keeps them (the last four characters at most of the first,
// a blank, the second), pairs first from the end, then the longer pieces.
QList<TFaixa> FaixasDoTexto(const QString &texto)
{
    const QStringList pedacos = texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<TFaixa> faixas;
    // The last two words first: typing narrows the text at its end.
    for (qsizetype k = pedacos.size() - 2; k >= 0; --k)
        faixas.append({QStringLiteral("P"),
                       InicioNoIndice(pedacos[k].right(4) + QLatin1Char(' ') + pedacos[k + 1])});
    QStringList simples = pedacos;
    simples.removeDuplicates();
    std::stable_sort(simples.begin(), simples.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &p : simples)
        faixas.append({QStringLiteral("D"), InicioNoIndice(p)});
    return faixas;
}

// Of those ranges the narrowest (the first found among the common ones), or
// none when one of them holds no product at all.
std::optional<TFaixa> FaixaMaisEstreita(const QString &texto)
{
    // In the index's order the engine walks the range and stops at the limit;
    // otherwise it would first gather the whole range, however long.
    TConsulta contagem(
        QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT FIRST %1 1 AS X FROM "
            "PRODUTO_SUFIXO WHERE CAMPO = :campo AND SUFIXO STARTING "
            "WITH UPPER(CAST(:inicio AS VARCHAR(%2))) ORDER BY CAMPO, SUFIXO, ID_PRODUTO)")
            .arg(kLimiteContagem)
            .arg(kTamanhoFinal));
    std::optional<TFaixa> melhor;
    int menor = std::numeric_limits<int>::max();
    for (const TFaixa &f : FaixasDoTexto(texto)) {
        contagem.Param(QStringLiteral("campo"), f.Campo).Param(QStringLiteral("inicio"), f.Inicio);
        contagem.Executa();
        const int n = contagem.Proximo() ? contagem.Campo(0).toInt() : 0;
        if (n == 0)
            return std::nullopt;
        if (n < menor) {
            menor = n;
            melhor = f;
        }
        if (n < kListaCurta)
            break;
    }
    return melhor;
}

// The rows whose field `campo` of the index has an ending that starts with
// `inicio`, checked with the plain condition. A product may have two such
// endings ("ANANA" and "ANA" for "AN"), so rows are read until the limit counts
// distinct stock rows.
std::vector<TLinhaEstoque> PeloIndice(const TCriterioEstoque &c, const QString &campo,
                                      const QString &inicio)
{
    TConsulta q(QStringLiteral("SELECT %1, E.ID FROM PRODUTO_SUFIXO X %2"
                               "WHERE X.CAMPO = :campo AND X.SUFIXO STARTING WITH "
                               "UPPER(CAST(:inicio AS VARCHAR(%5))) "
                               "AND P.ATIVO = 1 AND %3 CONTAINING :texto%4 "
                               "ORDER BY X.CAMPO, X.SUFIXO, X.ID_PRODUTO")
                    .arg(kColunas, kJuncaoIndice, CampoTexto(c.Filtro), CondicaoSaldo(c))
                    .arg(kTamanhoFinal));
    q.Param(QStringLiteral("campo"), campo);
    q.Param(QStringLiteral("inicio"), inicio);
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

std::vector<TLinhaEstoque> PorDescricao(const TCriterioEstoque &c)
{
    if (c.Texto.size() > kTamanhoDescricao)
        return {};
    if (c.Texto.trimmed().isEmpty())
        return PesquisaEstoqueSimples(c); // blanks only: no word to look up
    const std::optional<TFaixa> faixa = FaixaMaisEstreita(c.Texto);
    if (!faixa)
        return {}; // a piece no product holds
    return PeloIndice(c, faixa->Campo, faixa->Inicio);
}

// A code or barcode: endings of the whole code.
std::vector<TLinhaEstoque> PorCodigo(const TCriterioEstoque &c)
{
    if (c.Texto.size() > kTamanhoFinal)
        return {};
    return PeloIndice(c, c.Filtro == fpCodigoBarras ? QStringLiteral("B") : QStringLiteral("C"),
                      c.Texto);
}

// Whether the database has the lookup's index: a database made before it
// came is searched by the plain statement until its schema is brought up to
// date. Asked once per database.
bool IndiceDisponivel()
{
    static QHash<QString, bool> conhecidos;
    const QString banco = dmConexao().Conexao().databaseName();
    auto i = conhecidos.constFind(banco);
    if (i == conhecidos.constEnd())
        i = conhecidos.insert(
            banco, ConsultaValor(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE "
                                                "RDB$RELATION_NAME = 'PRODUTO_SUFIXO'"))
                           .toInt()
                       > 0);
    return *i;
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
    if (!TextoFiltraEstoque(c.Filtro, c.Texto) || !IndiceDisponivel())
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
        sql +=
            QStringLiteral("WHERE (P.EAN13 STARTING WITH :texto OR UPPER(P.DESC_PROD) STARTING "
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
