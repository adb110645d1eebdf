// `previews DIR`: from then on every report preview is written as a PDF into
// DIR instead of being shown, and "PREVIEW <file>" is printed.
// `cuts`: from then on each preview is followed by one "CUT <finding>" line
// for every text of it that did not print whole.
#include "Driver.h"

#include "platform/report/Relatorio.h"

#include <QDir>

namespace vivez::driver {

namespace {
bool g_cortes = false;
} // namespace

static const bool registrado = registraPasso(QStringLiteral("previews"), [](const QString& pasta) {
    if (pasta.isEmpty() || !QDir().mkpath(pasta))
        return Resultado::Falhou;
    Relatorio::defineDestinoVisualizacao(QDir(pasta).absolutePath(), [](const QString& arquivo, const Documento& doc) {
        imprime(QStringLiteral("PREVIEW ") + arquivo);
        if (g_cortes)
            for (const TextoCortado& c : doc.textosCortados())
                imprime(QStringLiteral("CUT ") + umaLinha(c.descricao()));
    });
    return Resultado::Feito;
});

static const bool registradoCortes = registraPasso(QStringLiteral("cuts"), [](const QString&) {
    g_cortes = true;
    return Resultado::Feito;
});

} // namespace vivez::driver
