#pragma once
// How text columns arrive from the engine, for every layer that reads them.
#include "platform/DataPacket.h"
#include "platform/Firebird.h"

#include <QString>


namespace vivez {

// The layer reads text through a UTF-8 connection, so a CHAR(n) or
// VARCHAR(n) column is described with 4 bytes per character: the declared
// length in characters of a column described with `bytes` (a length that is
// not a whole number of characters is kept as it is).
int TamanhoEmCaracteres(int bytes);

// A CHAR value comes padded with blanks to as many characters as its bytes
// hold: cuts it back to `tamanho` characters. Only padding goes; when
// something other than blanks lies beyond (the connection's bytes per
// character differ) the value is kept whole and false is returned.
bool CortaPreenchimentoChar(QString& valor, int tamanho);

// The field of a client dataset that holds a column: its type (text,
// fixed-length text, whole numbers, exact amounts for NUMERIC and DECIMAL,
// dates, memos for text BLOBs ...), length, table and whether it is required.
FieldDef DefinicaoCampo(const ColunaFirebird& coluna);

} // namespace vivez
