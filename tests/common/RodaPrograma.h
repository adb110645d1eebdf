#pragma once
// Runs one of the build's programs (vivez-demo, vivez-driver ...) offscreen
// and gives the lines it printed; `codigo` gets its exit code, -1 when it did
// not end within `espera` milliseconds.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vivez::teste {

inline QStringList roda(const QString& programa, const QStringList& args, int* codigo = nullptr, int espera = 300000)
{
    QProcess p;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(amb);
    p.start(QStringLiteral(VIVEZ_BINARY_DIR "/") + programa, args);
    const bool terminou = p.waitForFinished(espera);
    if (codigo)
        *codigo = terminou ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace vivez::teste
