#pragma once
// The session of the running program: the data module's connections and the
// entity type the main window read at its first show. The command factories
// pass it to the windows they create.
#include "data/Sessao.h"

namespace vivez {

// Needs the data module (`dm`) to exist.
Sessao SessaoDoPrograma();

} // namespace vivez
