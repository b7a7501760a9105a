/*
 * Presents the customers held by the base TConjuntoMemoria as a read-out for a grid, one customer
 * per row and one TColuna value per column. Cells and titles switch on the same enum, so a new
 * column needs a case in both, placed before ccQuantidade.
 */
#include "core/customers/ModeloClientes.h"

// Scans from the top and compares exactly, case included; the first match wins.
int TModeloClientes::Localiza(const QString &codigo) const
{
    for (int i = 0; i < Quantidade(); ++i)
        if (Linha(i).COD_CLI == codigo)
            return i;
    return -1;
}

int TModeloClientes::columnCount(const QModelIndex &pai) const
{
    // A flat table has no children, so a valid parent must report zero columns.
    return pai.isValid() ? 0 : ccQuantidade;
}

QVariant TModeloClientes::data(const QModelIndex &indice, int papel) const
{
    const TCliente *c = LinhaEm(indice.row());
    // Other roles, such as alignment or colour, get an empty value and leave the view to its
    // defaults.
    if (!c || (papel != Qt::DisplayRole && papel != Qt::EditRole))
        return {};
    switch (indice.column()) {
    case ccCodigo:
        return c->COD_CLI;
    case ccNome:
        return c->NOME_RAZAO;
    case ccDocumento:
        return c->CNPJ_CPF;
    case ccFone:
        return c->FONE;
    default:
        return {};
    }
}

QVariant TModeloClientes::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return TConjuntoMemoria::headerData(secao, orientacao, papel);
    switch (secao) {
    case ccCodigo:
        return QStringLiteral("CÓDIGO");
    case ccNome:
        return QStringLiteral("NOME / RAZÃO SOCIAL");
    case ccDocumento:
        return QStringLiteral("CNPJ / CPF");
    case ccFone:
        return QStringLiteral("FONE");
    default:
        return {};
    }
}
