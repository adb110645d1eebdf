#pragma once
// An amount written out in Portuguese words, as cheques and statements carry
// it: "mil, duzentos e trinta e quatro reais e cinquenta centavos".
#include "platform/Dinheiro.h"

#include <QString>

namespace vivez {

// The absolute value of `valor` in reais and centavos (rounded to the cent):
// "zero reais" for nothing, "cinquenta centavos", "um real", "dois reais",
// "um milhão de reais", "mil e cem reais e um centavo".
QString ValorPorExtenso(Dinheiro valor);

// A whole number in words ("duzentos e três", "um milhão e dez"); 0 is "zero".
QString NumeroPorExtenso(std::int64_t numero);

} // namespace vivez
