#pragma once
// The budget units for which managers and expense orderers are registered:
// units with budget allocations, units named as the former unit of
// commitments, and units of commitments still payable at the start of the
// fiscal year. One row per unit code, with its power and name, ordered by
// code.
#include <QString>

namespace vivez {

// Parameter of the query: the first day of the fiscal year.
inline const QString ParametroInicioAno = QStringLiteral("INICIO_ANO");

// `apagarSoComUnidade`: the payable commitments count only when their former
// unit is registered (an inner join), or also when it is not (a left join).
// `condicao` is added to the WHERE of each of the three selections (it starts
// with " AND "; alias T is TABUNIDADE, and may carry parameters).
QString SqlUnidadesOrcamentarias(bool apagarSoComUnidade, const QString& condicao = {});

} // namespace vivez
