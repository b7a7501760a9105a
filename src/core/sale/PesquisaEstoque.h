#pragma once
// The product lookup's search: stock rows of active products found by
// description, product code or barcode, with the zero-balance and service
// filters and a row limit; the row colours; the stock report's rows; the line
// a picked row makes.
//
// A search by text reads the lookup's index (PRODUTO_SUFIXO, the endings of the
// words of descriptions and of the codes, kept by the database's triggers) so
// that a keystroke does not read the whole catalogue, and gives the rows the
// plain "contains" statement gives: every row it finds holds the text, and
// while fewer rows than the limit hold it, exactly those rows.
#include <QString>
#include <memory>
#include <vector>

class TItemVenda;
class TTVenda;

enum TFiltroPesquisaEstoque { fpDescricao, fpCodigoProduto, fpCodigoBarras };

struct TCriterioEstoque
{
    TFiltroPesquisaEstoque Filtro = fpDescricao;
    QString Texto;
    bool SaldoZero = true; // "Exibir produtos com saldo zero"
    bool Servicos = true;  // "Exibir serviços cadastrados"
    int Limite = 100;      // "Limite de Registros Exibidos"
};

// One row of the lookup (a stock entry with its product and group).
struct TLinhaEstoque
{
    QString EAN13;
    QString COD_PROD;
    QString DESC_PROD;
    QString DESC_GRUPO;
    double QTDE = 0;
    double ESTOQUE_MINIMO = 0;
    QString UND_VENDA;
    double VAL_CUSTO = 0;
    double VAL_VENDA = 0;
    QString IMAGEM;
    int ATIVO = 0;
    QString DESC_CUPOM;
    QString TIPO_PROD;

    bool Servico() const;
};

// Whether the text adds a condition: more than 2 characters for a description,
// more than 1 for a product code, more than 3 for a barcode.
bool TextoFiltraEstoque(TFiltroPesquisaEstoque filtro, const QString &texto);

// The search, through the index. Raises EErroBanco.
std::vector<TLinhaEstoque> PesquisaEstoque(const TCriterioEstoque &criterio);
// The same rows by the plain statement, which reads every product (kept to
// measure and check the search against). Raises EErroBanco.
std::vector<TLinhaEstoque> PesquisaEstoqueSimples(const TCriterioEstoque &criterio);

// "Total Cadastrado": the rows of the stock-product-group join of active
// products. It reads the whole catalogue (seconds on a million products), so
// the window runs its statement in the background. Raises EErroBanco.
int TotalCadastradoEstoque();
QString SqlTotalCadastradoEstoque();

// The stock report without zero balances: at most 100 rows whose barcode or
// description (in either case) starts with `texto`, stock above 0, active; with
// an empty text every row with stock above 0. Raises EErroBanco.
std::vector<TLinhaEstoque> EstoqueComSaldo(const QString &texto);

// The row's colour in the grid, "RRGGBB", or empty for the grid's own: a service
// A8DBA8; stock below the minimum (both as whole numbers) and above 0 DFCD45,
// and at most 0 FF9F80.
QString CorLinhaEstoque(const TLinhaEstoque &linha);

// The line a picked row makes in `venda`: numbered after every line rung up
// (cancelled ones too), the row's price as it stands in the lookup.
std::unique_ptr<TItemVenda> LinhaDoEstoque(const TLinhaEstoque &linha, const TTVenda &venda);
