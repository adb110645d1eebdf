#pragma once
// Database error translator: turns a database error into Portuguese message
// boxes that say what went wrong.
#include "platform/Firebird.h"

#include <QString>
#include <exception>

namespace vivez {

// Shows the box of the failure's cause, as the engine's codes named it (the
// boxes in a fixed order: a save that met another user's change of the same
// row, a row another user or task holds, or either of the two, value check, foreign key, primary key or unique index, required field,
// unknown column, row changed or removed by another user since it was read),
// then the maintenance box when the message is the database's own refusal
// for a database blocked for maintenance, or the general box when nothing
// matched. The names of constraints come from the message. The maintenance
// check reads the blocking columns of CADCLI on a connection of its own.
// Nothing here ends the program. Never throws.
void TrataErroBanco(const QString& mensagem, CausaErroBanco causa);
// The same for a caught exception: its text, and its cause when it is a
// database or dataset failure.
void TrataErroBanco(const std::exception& erro);

// The sentence of a save refused because another user changed the same row
// at the same moment: nothing of it was written, and what was typed stays.
extern const QString TextoConflitoGravacao;
// The sentence of a save that waited its time for a row another transaction
// holds (another user's save, a SAGRES run): nothing of it was written, and
// what was typed stays.
extern const QString TextoRegistroEmUso;
// The sentence of a save that waited its time for a row when it cannot be
// told whether the row is still held or was changed meanwhile (the holder is
// another database user's transaction, which this user cannot see): true in
// both cases.
extern const QString TextoRegistroEmUsoOuAlterado;

// A line feed, then the characters of `mensagem` from `posicao` (counted from 1)
// up to and including the first double quote at or after it (or to the end).
QString ExtraiAteAspas(int posicao, const QString& mensagem);

} // namespace vivez
