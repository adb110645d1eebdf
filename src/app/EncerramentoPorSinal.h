#pragma once
// Ending the program on SIGINT (Ctrl+C in its terminal) and SIGTERM (`kill`).
//
// The Firebird client library installs handlers of its own for both signals
// on its first use, and they shut the embedded engine down while the program
// goes on running on dead connections. These handlers take their place: the
// signal only writes a byte to a socket pair, and the event loop then runs
// the action (by default QCoreApplication::quit, so the windows, the data
// module and its connections are destroyed in order as the program leaves its
// message loop). A further signal that comes before the action had a chance to
// run (the program busy without looking at its events) ends the process at once
// with the signal's default action, and so does a signal that comes while
// the program is inside an attach (which can wait on a server that does not
// answer, and has nothing half done).
//
// Install after the databases are connected, so that these handlers replace
// the client library's. Until then (the start-up, which writes nothing)
// `instalaEncerramentoImediato` makes a signal end the program at once.
#include <functional>

namespace vivez {

// Handlers that end the process at once, as the signal's default would.
bool instalaEncerramentoImediato();

// Installs (or installs again) the handlers; an empty action means quitting
// the message loop. Returns false when they could not be installed.
bool instalaEncerramentoPorSinal(std::function<void()> acao = {});

} // namespace vivez
