#pragma once
// The program's start-up, shared by the program entry and the driver.
#include <QStringList>
#include <memory>

namespace vivez {

class Tdm;
class TFrmPrincipalPE2013;

// What lives for the whole run: the data module and the main window.
struct Programa {
    std::unique_ptr<Tdm> modulo;
    std::unique_ptr<TFrmPrincipalPE2013> principal;
    Programa();
    ~Programa();  // the window goes before the data module
    Programa(Programa&&) noexcept;
    Programa& operator=(Programa&&) noexcept;
};

// Sets the application title, creates the data module and then the main
// window (not yet shown). Returns false when the start-up failed: its message
// has been shown and the program is to end.
bool iniciaPrograma(const QStringList& argumentos, Programa& programa);

} // namespace vivez
