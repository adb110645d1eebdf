#pragma once
// The dataset field that holds a column of the engine's result.
#include "platform/DataPacket.h"
#include "platform/Firebird.h"

#include <QString>


namespace vivez {

// The field of a client dataset that holds a column: its type (text,
// fixed-length text, whole numbers, exact amounts for NUMERIC and DECIMAL,
// dates, memos for text BLOBs ...), length, table and whether it is required.
FieldDef DefinicaoCampo(const ColunaFirebird& coluna);

} // namespace vivez
