#pragma once
// The session of the running program: the data module's connections and the
// entity type the main window read at its first show. The command factories
// pass it to the windows they create.
#include "data/Sessao.h"

namespace vivez {

// Needs the data module (`dm`) to exist.
Sessao SessaoDoPrograma();

// Whether the client's own entity is of type "2": false until the main
// window's first show marks it.
bool EntidadeTipo2DoPrograma();
void MarcaEntidadeTipo2DoPrograma(bool tipo2);

} // namespace vivez
