// `previews DIR`: from then on every report preview is written as a PDF into
// DIR instead of being shown, and "PREVIEW <file>" is printed.
#include "Driver.h"

#include "platform/report/Relatorio.h"

#include <QDir>

namespace vivez::driver {

static const bool registrado = registraPasso(QStringLiteral("previews"), [](const QString& pasta) {
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return Resultado::Falhou;
    Relatorio::defineDestinoVisualizacao(QDir(pasta).absolutePath(),
                                         [](const QString& arquivo) { imprime(QStringLiteral("PREVIEW ") + arquivo); });
    return Resultado::Feito;
});

} // namespace vivez::driver
