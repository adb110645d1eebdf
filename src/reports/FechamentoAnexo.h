#pragma once
// The closing block of the monthly payment, personnel, credit and
// extra-budget annexes: the client's city over today's long date at the
// left, then the signatures of the head of the body and of the accountant.
#include "reports/RelatorioAnexo.h"

namespace vivez {

// From `y` in `banda`: `cidade` over `nomedata`, then rules with `nome2` over
// `cargo2` and `nome1` over `cargo1`. Returns the height used.
double MontaFechamento(Banda& banda, double y, double largura);
// Fills `cidade` and `nomedata` (today, "dddddd"); the names and titles are
// filled with the heading (PreencheCabecalho).
void PreencheFechamento(Relatorio& r, const ClienteRelatorio& cliente, const QDate& hoje = QDate::currentDate());

} // namespace vivez
