#pragma once
// How the Qt Firebird driver describes and gives text columns and reports
// errors, shared by the query layer and the dataset provider.
#include <QString>

class QSqlError;

namespace vivez {

// Firebird's SQL type codes as the driver reports them in QSqlField::typeID()
// (an odd code is the nullable form: compare with `codigo & ~1`).
enum TipoSqlFirebird : int {
    SqlVarying = 448,
    SqlText = 452,
    SqlShort = 500,
    SqlBlob = 520,
};

// The driver reads text through a UTF-8 connection, so a CHAR(n) or
// VARCHAR(n) column is described with 4 bytes per character: the declared
// length in characters of a column described with `bytes` (a length that is
// not a whole number of characters is kept as it is).
int TamanhoEmCaracteres(int bytes);

// A CHAR value comes padded with blanks to as many characters as its bytes
// hold: cuts it back to `tamanho` characters. Only padding goes; when
// something other than blanks lies beyond (the connection's bytes per
// character differ) the value is kept whole and false is returned.
bool CortaPreenchimentoChar(QString& valor, int tamanho);

// The message of a failure: the database's own text, or the driver's when the
// database gave none.
QString TextoErroSql(const QSqlError& erro);

} // namespace vivez
