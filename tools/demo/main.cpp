// vivez-demo DIR [--scale N]: makes DIR a program folder with the demo
// databases of a municipality of Pernambuco (fiscal year 2013, 2012 as the
// previous year), the PCASP database and the VURN.INI that points at them.
#include "DemoDados.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString pasta;
    int escala = 1;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--scale") && i + 1 < args.size()) {
            bool ok = false;
            escala = args[++i].toInt(&ok);
            if (!ok || escala < 1 || escala > 1000) {
                std::fprintf(stderr, "vivez-demo: --scale takes a whole number from 1 to 1000\n");
                return 2;
            }
        } else if (pasta.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            pasta = args[i];
        } else {
            pasta.clear();
            break;
        }
    }
    if (pasta.isEmpty()) {
        std::fprintf(stderr, "usage: vivez-demo DIR [--scale N]\n");
        return 2;
    }
    QElapsedTimer relogio;
    relogio.start();
    try {
        vivez::demo::CriaPastaDemo(pasta, escala);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vivez-demo: %s\n", e.what());
        return 1;
    }
    std::printf("vivez-demo: %s ready (scale %d, %.1f s)\n", qPrintable(pasta), escala, relogio.elapsed() / 1000.0);
    return 0;
}
