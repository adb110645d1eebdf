#pragma once
// Globals of the main window that the other windows read. They live
// below the application folder so that every feature folder can reach them;
// the main window (app/PrincipalPE) fills them.
#include <QString>

namespace vivez {

// True once the client's own entity is of type "2" (set at the main window's first show).
extern bool EntidadeTipo2;
// The program's short date format. The main window sets it to "dd/MM/yyyy" at
// start; every conversion of a date text goes through it.
extern QString FormatoDataCurta;

} // namespace vivez
