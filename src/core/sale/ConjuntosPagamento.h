#pragma once
// The two in-memory sets the payment screen fills and the sale storage sends to
// the database inside the sale's transaction: the payment lines (PAGAMENTO_VENDA)
// and the instalments of store credit (PARCELA). Each is a list of row structs
// with a table model over it for the screen's grids. Closing a set discards its
// rows, as nothing in them is stored until the sale is.
#include <QAbstractTableModel>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

// One payment line: at most one per method in a sale. ID and STATUS come from
// the database when the row is stored.
struct TPagamentoVenda
{
    QString N_VENDA;
    double VALOR_PAGO = 0;
    QString FORMA_PAGAMENTO; // the two-digit method code, "01" ... "99"
    int NUMERO_CAIXA = 0;
};

// One instalment of store credit as the sale makes it (a row of TcdsParcela).
// The settlement columns (VALOR_PAGO, STATUS, ...) are left to their database
// defaults.
struct TLinhaParcela
{
    QString N_VENDA;
    QString N_PARCELA;
    double VALOR_PARCELA = 0;
    int ID_PARCELA = 0;
    int TOTAL_PARCELA = 0;
    QDate DATA_VENCIMENTO;
    QString COD_CLIENTE;
    QString EAN13;
};

// The list and its open state; the table model lives in the subclasses.
template <typename TLinha>
class TConjuntoMemoria : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Abrir() { m_aberto = true; }
    // Closes and discards the rows.
    void Fechar()
    {
        Esvaziar();
        m_aberto = false;
    }
    bool Aberto() const { return m_aberto; }
    // Replaces every row at once (a set read from the database).
    void Define(std::vector<TLinha> linhas)
    {
        beginResetModel();
        m_linhas = std::move(linhas);
        m_aberto = true;
        endResetModel();
    }
    void Esvaziar()
    {
        if (m_linhas.empty())
            return;
        beginResetModel();
        m_linhas.clear();
        endResetModel();
    }
    bool Vazio() const { return m_linhas.empty(); }
    int Quantidade() const { return static_cast<int>(m_linhas.size()); }
    const std::vector<TLinha> &Linhas() const { return m_linhas; }
    const TLinha &Linha(int i) const { return m_linhas.at(static_cast<size_t>(i)); }
    // Row `i`, or nullptr outside the set (no current row of a grid).
    const TLinha *LinhaEm(int i) const
    {
        return i >= 0 && i < Quantidade() ? &m_linhas[static_cast<size_t>(i)] : nullptr;
    }

    // Appends a row, opening the set when it was closed.
    void Acrescentar(const TLinha &linha)
    {
        m_aberto = true;
        const int n = Quantidade();
        beginInsertRows({}, n, n);
        m_linhas.push_back(linha);
        endInsertRows();
    }
    void Substituir(int i, const TLinha &linha)
    {
        m_linhas.at(static_cast<size_t>(i)) = linha;
        emit dataChanged(index(i, 0), index(i, columnCount({}) - 1));
    }
    void Remover(int i)
    {
        if (i < 0 || i >= Quantidade())
            return;
        beginRemoveRows({}, i, i);
        m_linhas.erase(m_linhas.begin() + i);
        endRemoveRows();
    }

    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : Quantidade();
    }

protected:
    std::vector<TLinha> m_linhas;
    bool m_aberto = false;
};

// cdsPagamentoVenda. Grid columns "FORMA DE PAGAMENTO" (the method's description
// from FORMA_PAGAMENTO, by INDICE_SAT) and "VALOR PAGO".
class TcdsPagamentoVenda : public TConjuntoMemoria<TPagamentoVenda>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    // Index of the line of `forma` ("01" ...), or -1.
    int Localiza(const QString &forma) const;
    // SUM(VALOR_PAGO).
    double TotalPagamento() const;
    // Descriptions shown in the grid, by method code.
    void DefinirDescricoes(const QMap<QString, QString> &descricoes);
    QString Descricao(const QString &forma) const { return m_descricoes.value(forma); }

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    QMap<QString, QString> m_descricoes;
};

// cdsParcela, kept in ID_PARCELA order. Grid columns "PARCELA", "CÓDIGO",
// "VENCIMENTO", "VALOR".
class TcdsParcela : public TConjuntoMemoria<TLinhaParcela>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
