#pragma once
// The writes the program makes to the accounting database each time it
// starts, before any work: data left by older releases brought to the form
// that the registrations and the SAGRES run expect.
#include "data/Conexao.h"

namespace vivez {

// On the current year's connection, in order:
//  - orderers without a budget unit keep a null, not a blank;
//  - court codes of an older release move from BALCO_TCE to COD_TCE, once per
//    table (DESDIS, RECDIS): a table where some row has a COD_TCE is left
//    alone, and in the other both columns change in one transaction, or neither.
// A database error stops at the step that failed and is thrown (ErroBanco).
void AcertaDadosAoIniciar(Conexao& conexao);

} // namespace vivez
