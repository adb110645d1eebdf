#pragma once
// Database error translator: turns the text of a database error into
// Portuguese message boxes that say what went wrong.
#include <QString>

namespace vivez {

// Shows one box for every pattern that the message matches, in a fixed order
// (deadlock, value check, foreign key, primary key or unique index, required
// field, unknown column, database blocked for maintenance, row changed or
// removed by another user since it was read), or the general box
// when none matched. A deadlock also ends the program (EncerraPrograma). The
// maintenance check reads the blocking columns of CADCLI on a connection of its
// own. Never throws.
void TrataErroBanco(const QString& mensagem);

// True for the refusal of an update or delete whose row another user changed
// or removed after it was read.
bool ehAlteradoPorOutro(const QString& mensagem);

// A line feed, then the characters of `mensagem` from `posicao` (counted from 1)
// up to and including the first double quote at or after it (or to the end).
QString ExtraiAteAspas(int posicao, const QString& mensagem);

} // namespace vivez
