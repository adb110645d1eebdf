#pragma once
// A report shaped like the court annexes, on made-up data: the common
// heading, groups by budget unit kept together, amounts, totals, signatures.
#include "platform/report/Relatorio.h"

#include <memory>

namespace vivez::teste {

std::shared_ptr<TabelaMemoria> dadosAmostra(int linhas);
std::unique_ptr<Relatorio> relatorioAmostra(int linhas);

} // namespace vivez::teste
