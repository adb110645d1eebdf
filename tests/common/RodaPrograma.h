#pragma once
// Runs one of the build's programs (vivez-demo, vivez-driver ...) offscreen
// and gives the lines it printed; `codigo` gets its exit code, -1 when it did
// not end within `espera` milliseconds.
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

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

// Makes a demo program folder at `pasta` with vivez-demo; gives its exit
// code (0 when the folder is ready).
inline int criaDemo(const QString& pasta, int espera = 300000)
{
    int codigo = -1;
    roda(QStringLiteral("vivez-demo"), {pasta}, &codigo, espera);
    return codigo;
}

// Runs the driver's `script` command with `passos` (one step a line) on the
// program folder `pasta`.
inline QStringList rodaRoteiro(const QString& pasta, const QString& passos, int* codigo = nullptr,
                               int espera = 300000)
{
    QTemporaryFile script;
    if (!script.open()) {
        if (codigo)
            *codigo = -1;
        return {};
    }
    script.write(passos.toUtf8());
    script.close();
    return roda(QStringLiteral("vivez-driver"), {QStringLiteral("--dir"), pasta, QStringLiteral("script"), script.fileName()},
                codigo, espera);
}

// The driver's output told apart: the message boxes ("MSG ..."), the file
// names of the previews ("PREVIEW <path>") and the other lines.
struct SaidaRoteiro {
    QStringList mensagens, vistas, outras;
};

inline SaidaRoteiro separa(const QStringList& linhas)
{
    SaidaRoteiro s;
    for (const QString& l : linhas) {
        if (l.startsWith(QLatin1String("MSG ")))
            s.mensagens << l;
        else if (l.startsWith(QLatin1String("PREVIEW ")))
            s.vistas << QFileInfo(l.mid(8)).fileName();
        else
            s.outras << l;
    }
    return s;
}

// The "CUT ..." lines the driver prints after a `cuts` step: the texts of its
// previews that did not print whole.
inline QStringList cortes(const QStringList& linhas)
{
    QStringList r;
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("CUT ")))
            r << l;
    return r;
}

} // namespace vivez::teste
