// `item LIST TEXT`: clicks the row of a list whose caption or second column
// is TEXT (the first such row that is enabled), as the user would.
#include "Driver.h"

#include <QTreeWidget>

namespace vivez::driver {

static const bool registrado = registraPasso(QStringLiteral("item"), [](const QString& argumento) {
    const int espaco = argumento.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        return Resultado::Falhou;
    auto* lista = qobject_cast<QTreeWidget*>(procuraWidget(argumento.left(espaco)));
    if (!lista)
        return Resultado::Espera;
    const QString texto = argumento.mid(espaco + 1);
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = lista->topLevelItem(i);
        if (it->isDisabled() || (it->text(0) != texto && it->text(1) != texto))
            continue;
        lista->setCurrentItem(it);
        emit lista->itemClicked(it, 0);
        return Resultado::Feito;
    }
    return Resultado::Falhou;
});

} // namespace vivez::driver
