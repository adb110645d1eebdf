// Script step `page NAME CAPTION`: shows the page of a page control (a tab
// widget found by object name) whose tab reads CAPTION, as a click on the tab would.
#include "Driver.h"

#include <QTabWidget>

namespace vivez::driver {

namespace {

const bool passoPage = registraPasso(QStringLiteral("page"), [](const QString& argumento) {
    const int espaco = argumento.indexOf(QLatin1Char(' '));
    if (espaco < 0)
        return Resultado::Falhou;
    auto* abas = qobject_cast<QTabWidget*>(procuraWidget(argumento.left(espaco)));
    if (!abas)
        return Resultado::Espera;
    const QString titulo = argumento.mid(espaco + 1);
    for (int i = 0; i < abas->count(); ++i) {
        if (QString(abas->tabText(i)).remove(QLatin1Char('&')) == titulo && abas->isTabEnabled(i)) {
            abas->setCurrentIndex(i);
            return Resultado::Feito;
        }
    }
    return Resultado::Falhou;
});

} // namespace

} // namespace vivez::driver
