#pragma once
// Ending the program after a fatal database failure (a deadlock, a database
// missing at start-up). The message loop is asked to quit, so the program ends
// when control returns to it; before the loop runs, the request is only noted
// (`EncerramentoPedido`) and the failing start-up step unwinds with its
// exception. Tests and the driver replace the action.
#include <functional>

namespace vivez {

void EncerraPrograma();
bool EncerramentoPedido();
// Replaces what EncerraPrograma does; an empty function restores the default.
void defineEncerramento(std::function<void()> acao);

} // namespace vivez
