// Script step `hidden CAPTION`: runs an enabled command whose group or menu
// is hidden (nothing in the program shows it, such as "4.320" of the group
// "LAYOUT COP"), as the user would once the group were shown. A command the
// user can reach already is run with `command`, so here it fails.
#include "Driver.h"

#include "app/PrincipalPE.h"

#include <QAction>

namespace vivez::driver {

namespace {

const bool passoHidden = registraPasso(QStringLiteral("hidden"), [](const QString& caption) {
    TFrmPrincipalPE2013* w = principal();
    QAction* a = w ? w->comando(caption) : nullptr;
    if (!a || w->comandoVisivel(caption))
        return Resultado::Falhou;
    // A hidden action is disabled too: shown for the moment of the click, it
    // is enabled as its registration says.
    const bool visivel = a->isVisible();
    a->setVisible(true);
    const bool habilitado = a->isEnabled();
    if (habilitado)
        a->trigger();
    a->setVisible(visivel);
    return habilitado ? Resultado::Feito : Resultado::Falhou;
});

} // namespace

} // namespace vivez::driver
