// The forms that the main window's commands open, one registration a line.
// A command without a registration here is shown disabled.
#include "app/Comandos.h"

namespace vivez {

void registraComandosDoPrograma()
{
}

} // namespace vivez
