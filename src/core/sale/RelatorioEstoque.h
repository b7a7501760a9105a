#pragma once
// The stock report of the product lookup (frxReportEstoque, A4 landscape): the
// rows shown, `sistema` (program and version) and the row count.
#include "core/sale/PesquisaEstoque.h"

#include <QString>
#include <memory>
#include <vector>

class TRelatorio;

std::unique_ptr<TRelatorio> RelatorioEstoque(const std::vector<TLinhaEstoque> &linhas,
                                             const QString &sistema);
