#pragma once
// Globals of the main window that the work areas and reports read. They live
// below the application folder so that every feature folder can reach them;
// the main window (app/PrincipalPE) fills them.
#include <QString>
#include <array>

namespace vivez {

// Month names, January first; filled when the main window is created.
extern std::array<QString, 12> MesesExtenso;
// The same names with "Marco" for March (no cedilla); never changes.
extern const std::array<QString, 12> MesesSemAcento;
// True once the client's own entity is of type "2" (set at the main window's first show).
extern bool EntidadeTipo2;
// Report period as "dd.mm.yyyy"; written and read by the annex menu only.
extern QString PeriodoInicio;
extern QString PeriodoFim;
// The program's short date format. The main window sets it to "dd/MM/yyyy" at
// start; every conversion of a date text goes through it.
extern QString FormatoDataCurta;

} // namespace vivez
