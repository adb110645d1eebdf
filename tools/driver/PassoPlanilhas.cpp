// `planilhas DIR`: from then on every workbook the program would open with the
// desktop's spreadsheet program is copied into DIR instead, and
// "PLANILHA <file>" is printed.
#include "Driver.h"

#include "platform/Planilha.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vivez::driver {

static const bool registrado = registraPasso(QStringLiteral("planilhas"), [](const QString& pasta) {
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return Resultado::Falhou;
    const QString destino = QDir(pasta).absolutePath();
    defineAbridorPlanilha([destino](const QString& caminho) {
        const QString copia = destino + QLatin1Char('/') + QFileInfo(caminho).fileName();
        QFile::remove(copia);
        if (!QFile::copy(caminho, copia))
            return false;
        imprime(QStringLiteral("PLANILHA ") + copia);
        return true;
    });
    return Resultado::Feito;
});

} // namespace vivez::driver
