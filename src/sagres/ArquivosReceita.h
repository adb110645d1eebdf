#pragma once
// Routines of files 8 to 13 (revenue relationship and budget updates).
#include "platform/Dinheiro.h"

#include <QString>

namespace vivez {

// Kind of a budget update of file 12, from the kind of the change (IE),
// whether the allocation is new (no initial allocation) and the sign of the
// amount; a change outside the court's table has no kind: "00".
QString TipoAtualizacaoOrcamentaria(const QString& ie, bool dotacaoZero, Dinheiro valor);

} // namespace vivez
