#pragma once
// The customers a lookup found, as a table for its grid: "CÓDIGO" (COD_CLI),
// "NOME / RAZÃO SOCIAL" (NOME_RAZAO), "CNPJ / CPF" (CNPJ_CPF) and "FONE".
#include "core/customers/Clientes.h"
#include "core/sale/ConjuntosPagamento.h"

class TModeloClientes : public TConjuntoMemoria<TCliente>
{
public:
    using TConjuntoMemoria::TConjuntoMemoria;

    enum TColuna {
        ccCodigo,
        ccNome,
        ccDocumento,
        ccFone,
        ccQuantidade
    };

    // The row of customer `codigo`, or -1.
    int Localiza(const QString &codigo) const;

    int columnCount(const QModelIndex &pai = {}) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
};
