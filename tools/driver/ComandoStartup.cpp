// `startup`: runs the program's start-up and prints the main window's caption
// and status-bar panels.
#include "Driver.h"

#include "app/PrincipalPE.h"

namespace vivez::driver {

static const bool registrado = registraComando(QStringLiteral("startup"), [](const QStringList&) {
    TFrmPrincipalPE2013* w = iniciaPrincipal();
    if (!w)
        return 1;
    imprime(QStringLiteral("CAPTION ") + w->windowTitle());
    for (int i = 0; i < TFrmPrincipalPE2013::NumPaineis; ++i)
        imprime(QStringLiteral("PANEL %1 %2").arg(i).arg(w->textoPainel(i)));
    return 0;
});

} // namespace vivez::driver
