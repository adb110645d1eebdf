#pragma once
// The program's start-up, shared by the program entry and the driver.
#include <QStringList>
#include <memory>

namespace vivez {

class TFrmPrincipalPE2013;

// Sets the application title, creates the data module and then the main
// window (not yet shown). Returns nullptr when the start-up failed: its
// message has been shown and the program is to end.
std::unique_ptr<TFrmPrincipalPE2013> iniciaPrograma(const QStringList& argumentos);

} // namespace vivez
